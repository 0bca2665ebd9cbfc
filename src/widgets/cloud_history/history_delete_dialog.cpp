#include "widgets/cloud_history/history_delete_dialog.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/cloud_history/history_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
const QColor kRed(0xFFF44336);
const QColor kGreen(0xFF4CAF50);
}

HistoryDeleteDialog::HistoryDeleteDialog(CloudHistoryController& controller, QWidget* parent)
    : QDialog(parent)
    , m_controller(controller)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("historyDeleteDialog"));
    setModal(true);
    setFixedWidth(500);
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(12);

    auto* titleRow = new QHBoxLayout();
    titleRow->addWidget(HistoryStyle::label(QString::fromUtf8("🗑"), 20, this, false, kRed));
    titleRow->addWidget(HistoryStyle::label(tr_("delete_cloud_data"), 18, this, true), 1);
    auto* close = new QPushButton(QString::fromUtf8("✕"), this);
    close->setObjectName(QStringLiteral("deleteClose"));
    close->setFlat(true);
    close->setStyleSheet(QStringLiteral("border: none; font-size: 16px; color: %1;")
                             .arg(HistoryStyle::alpha(ext.textColor, 0.5)));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    titleRow->addWidget(close);
    column->addLayout(titleRow);

    column->addWidget(
        HistoryStyle::label(tr_("device_id_label_colon") + controller.deviceModel().deviceId, 14, this));
    column->addWidget(HistoryStyle::label(tr_("confirm_delete_cloud_data"), 15, this));
    m_countdown = HistoryStyle::label(QString(), 16, this);
    m_countdown->setObjectName(QStringLiteral("deleteCountdown"));
    column->addWidget(m_countdown);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    m_cancel = new QPushButton(tr_("cancel"), this);
    m_cancel->setFlat(true);
    m_cancel->setStyleSheet(
        QStringLiteral("border: none; font-size: 14px; color: %1;").arg(cssColor(ext.textColor)));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_cancel);
    m_confirm = new QPushButton(tr_("confirm"), this);
    m_confirm->setObjectName(QStringLiteral("deleteConfirm"));
    m_confirm->setFlat(true);
    m_confirm->setStyleSheet(
        QStringLiteral("border: none; font-size: 14px; font-weight: bold; color: %1;").arg(cssColor(kRed)));
    connect(m_confirm, &QPushButton::clicked, this, &HistoryDeleteDialog::confirm);
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);

    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &HistoryDeleteDialog::tick);
    m_timer->start();
    refreshCountdown();
}

HistoryDeleteDialog::~HistoryDeleteDialog() = default;

void HistoryDeleteDialog::tick()
{
    if (m_remaining <= 1) {
        m_remaining = 0;
        m_ready = true;
        m_timer->stop();
    } else {
        --m_remaining;
    }
    refreshCountdown();
}

QString HistoryDeleteDialog::countdownText() const
{
    return m_countdown->text();
}

void HistoryDeleteDialog::refreshCountdown()
{
    if (m_remaining > 0) {
        m_countdown->setText(
            tr_("countdown_can_delete").replace(QStringLiteral("@count"), QString::number(m_remaining)));
        m_countdown->setStyleSheet(QStringLiteral("font-size: 16px; color: %1;").arg(cssColor(kRed)));
    } else {
        m_countdown->setText(tr_("can_delete_now"));
        m_countdown->setStyleSheet(
            QStringLiteral("font-size: 16px; font-weight: bold; color: %1;").arg(cssColor(kGreen)));
    }
}

void HistoryDeleteDialog::confirm()
{
    if (!m_ready) {
        ToastUtil::showInfo(tr_("wait_countdown"));
        return;
    }
    accept();
    m_controller.deleteCloudData();
}

void HistoryDeleteDialog::done(int result)
{
    // However the dialog goes, no tick reaches it afterwards.
    m_timer->stop();
    QDialog::done(result);
}
