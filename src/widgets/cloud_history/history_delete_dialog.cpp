/*
 * Lays out a modal question with a live countdown and passes the answer to a HistoryDeleteModel,
 * which holds the time, the texts and the decision. Construction follows one of two layouts, the
 * plain one or the alert, and both end in addButtons(), which connects the model's signals and
 * fills the countdown for the first time. From then on countdownChanged redraws the label, the
 * confirm button calls the model, and the model's accepted signal closes the dialog. Cancelling
 * and accepting both end in done(), which stops the model.
 */
#include "widgets/cloud_history/history_delete_dialog.h"
#include "widgets/dialog_host.h"

#include "controllers/cloud_history/history_delete_model.h"
#include "platform/screen_util.h"
#include "widgets/app_theme.h"
#include "widgets/cloud_history/history_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
// In the plain forms this marks the icon, the running countdown and the confirm text. The alert
// puts it on the question, the countdown and Cancel instead.
const QColor kDeleteRed(0xFFF44336);
const QColor kDoneGreen(0xFF4CAF50);
}

// The model must be non-null and on the heap, since the body uses it at once and the dialog then
// owns it. The label and button pointers get their values only during the layout, so nothing may
// read them before addButtons() runs.
HistoryDeleteDialog::HistoryDeleteDialog(HistoryDeleteModel* model, QWidget* parent, HistoryDialogForm form)
    : QDialog(parent)
    , m_model(model)
    , m_phone(form == HistoryDialogForm::Phone)
{
    m_model->setParent(this);
    const HistoryDeleteTexts& texts = m_model->texts();
    setObjectName(QStringLiteral("historyDeleteDialog"));
    setModal(true);
    DialogHost::setCornerRadius(this, 16);
    // Without a parent there is no window to measure and the desktop form takes 500. With one, a
    // 1000 px window gives min(500, 900) = 500 and a 400 px window min(500, 360) = 360.
    const QWidget* top = parent ? parent->window() : nullptr;
    if (m_phone)
        setFixedWidth(int(ScreenUtil::screenSize().width() * 0.9));
    else
        // 500 px, in a narrower window nine tenths of it.
        setFixedWidth(top ? std::min(500, int(double(top->width()) * 0.9)) : 500);
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* column = new QVBoxLayout(this);
    if (m_phone) {
        const int margin = ScreenUtil::wPx(20);
        column->setContentsMargins(margin, margin, margin, margin);
    } else {
        column->setContentsMargins(24, 24, 24, texts.spaced ? 24 : 20);
    }
    column->setSpacing(texts.spaced ? 16 : 12);
    // The alert replaces everything below, title row and cross included. buildAlert() calls
    // addButtons() itself, so returning here keeps the buttons and the signal connections from
    // being made twice.
    if (texts.alert) {
        buildAlert(column);
        return;
    }

    auto* titleRow = new QHBoxLayout();
    titleRow->addWidget(HistoryStyle::label(QString::fromUtf8("🗑"), 20, this, false, kDeleteRed));
    QLabel* title = HistoryStyle::label(texts.title, 18, this, true);
    title->setObjectName(QStringLiteral("deleteTitle"));
    // The phone's title stands centred between the icon and the cross.
    if (m_phone)
        title->setAlignment(Qt::AlignCenter);
    // The stretch gives the title all spare width, which holds the cross at the right edge and
    // leaves the phone's title room to be centred in.
    titleRow->addWidget(title, 1);
    auto* close = new QPushButton(QString::fromUtf8("✕"), this);
    close->setObjectName(QStringLiteral("deleteClose"));
    close->setFlat(true);
    close->setStyleSheet(QStringLiteral("border: none; font-size: 16px; color: %1;")
                             .arg(HistoryStyle::alpha(ext.textColor, 0.5)));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    titleRow->addWidget(close);
    column->addLayout(titleRow);

    column->addWidget(
        HistoryStyle::label(texts.deviceIdLabel + m_model->deviceId(), texts.spaced ? 16 : 14, this));
    m_question = HistoryStyle::label(texts.question, m_phone ? ScreenUtil::spPx(17) : 15, this);
    m_question->setWordWrap(true);
    column->addWidget(m_question);
    // Empty for now: refreshCountdown() sets both text and style, first at the end of
    // addButtons().
    m_countdown = HistoryStyle::label(QString(), 16, this);
    m_countdown->setObjectName(QStringLiteral("deleteCountdown"));
    column->addWidget(m_countdown);
    if (m_phone) {
        m_question->setAlignment(Qt::AlignHCenter);
        m_countdown->setAlignment(Qt::AlignHCenter);
    }

    // The column already puts its spacing of 16 before the buttons, so 24 - 16 = 8 more makes the
    // gap 24.
    if (texts.spaced)
        column->addSpacing(24 - column->spacing());
    addButtons(column,
        QStringLiteral("border: none; font-size: 14px; color: %1;").arg(cssColor(ext.textColor)),
        QStringLiteral("border: none; font-size: 14px; font-weight: bold; color: %1;")
            .arg(cssColor(kDeleteRed)),
        true);
}

// The new model has no parent yet; the constructor delegated to adopts it, so the caller has
// nothing to delete.
HistoryDeleteDialog::HistoryDeleteDialog(
    HistoryDeleteTarget target, HistoryDeleteTexts texts, QWidget* parent, HistoryDialogForm form)
    : HistoryDeleteDialog(new HistoryDeleteModel(std::move(target), std::move(texts)), parent, form)
{
}

HistoryDeleteDialog::~HistoryDeleteDialog() = default;

int HistoryDeleteDialog::remainingSeconds() const
{
    return m_model->remainingSeconds();
}

bool HistoryDeleteDialog::isReady() const
{
    return m_model->isReady();
}

// The timer belongs to the model, and the dialog keeps none of its own.
QTimer* HistoryDeleteDialog::countdownTimer() const
{
    return m_model->countdownTimer();
}

// Must create m_countdown before it calls addButtons(), which writes to that label straight away.
void HistoryDeleteDialog::buildAlert(QVBoxLayout* column)
{
    const HistoryDeleteTexts& texts = m_model->texts();
    // The selector names the dialog's own object name, so the white background does not spread to
    // the child widgets. The colour is fixed and does not follow the theme.
    setStyleSheet(QStringLiteral("QDialog#historyDeleteDialog { background: white; border-radius: 16px; }"));
    QLabel* title = HistoryStyle::label(texts.deviceIdLabel + m_model->deviceId(), 18, this, true);
    title->setObjectName(QStringLiteral("deleteTitle"));
    column->addWidget(title);
    // The question at 17 and, 8 under it, the countdown at 15, both red.
    auto* content = new QVBoxLayout();
    content->setSpacing(ScreenUtil::hPx(8));
    m_question = HistoryStyle::label(texts.question, ScreenUtil::spPx(17), this, false, kDeleteRed);
    m_question->setWordWrap(true);
    content->addWidget(m_question);
    m_countdown = HistoryStyle::label(QString(), ScreenUtil::spPx(15), this);
    m_countdown->setObjectName(QStringLiteral("deleteCountdown"));
    m_countdown->setWordWrap(true);
    content->addWidget(m_countdown);
    column->addLayout(content);
    // The raised confirm: the theme's filled button, white on the accent.
    addButtons(column,
        QStringLiteral("border: none; font-size: 14px; color: %1; padding: 6px 12px;")
            .arg(cssColor(kDeleteRed)),
        QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                       " border-radius: 6px; font-size: 14px; padding: 6px 16px; }")
            .arg(cssColor(AppThemeExtension::current().accentColor)),
        false);
}

// Runs once per dialog, as its last layout step. The signals are connected before the first
// refresh, so no later change of the countdown is missed. The alert passes false for flatConfirm
// because most styles leave a flat button's background undrawn until it is pressed, and its
// confirm is a filled one.
void HistoryDeleteDialog::addButtons(
    QVBoxLayout* column, const QString& cancelStyle, const QString& confirmStyle, bool flatConfirm)
{
    auto* buttons = new QHBoxLayout();
    if (m_model->texts().spaced)
        buttons->setSpacing(16);
    buttons->addStretch(1);
    m_cancel = new QPushButton(m_model->texts().cancel, this);
    m_cancel->setFlat(true);
    m_cancel->setStyleSheet(cancelStyle);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_cancel);
    m_confirm = new QPushButton(m_model->texts().confirm, this);
    m_confirm->setObjectName(QStringLiteral("deleteConfirm"));
    m_confirm->setFlat(flatConfirm);
    m_confirm->setStyleSheet(confirmStyle);
    connect(m_confirm, &QPushButton::clicked, this, &HistoryDeleteDialog::confirm);
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);
    connect(m_model, &HistoryDeleteModel::countdownChanged, this, &HistoryDeleteDialog::refreshCountdown);
    // The confirm button is not tied to accept(): a click reaches the model, and the dialog stays
    // open until this signal comes back.
    connect(m_model, &HistoryDeleteModel::accepted, this, &QDialog::accept);
    refreshCountdown();
}

void HistoryDeleteDialog::tick()
{
    m_model->tick();
}

QString HistoryDeleteDialog::countdownText() const
{
    return m_countdown->text();
}

// Each setStyleSheet() replaces the label's whole sheet, so size, weight and colour are always
// given together. The alert leaves early and keeps one look, whether or not the model is ready.
void HistoryDeleteDialog::refreshCountdown()
{
    m_countdown->setText(m_model->countdownText());
    if (m_model->texts().alert) {
        // Both texts red in the alert.
        m_countdown->setStyleSheet(QStringLiteral("font-size: %1px; color: %2;")
                                       .arg(ScreenUtil::spPx(15))
                                       .arg(cssColor(kDeleteRed)));
        return;
    }
    const bool spaced = m_model->texts().spaced;
    if (!m_model->isReady()) {
        // The phone is tested before the spacing, so a phone dialog with spaced texts still gets
        // its own size: 20 units while waiting, 18 and bold once ready. Elsewhere the size stays
        // at 14 or 16 and only weight and colour change.
        const int size = m_phone ? ScreenUtil::spPx(20) : spaced ? 14 : 16;
        m_countdown->setStyleSheet(
            QStringLiteral("font-size: %1px; color: %2;").arg(size).arg(cssColor(kDeleteRed)));
    } else {
        const int size = m_phone ? ScreenUtil::spPx(18) : spaced ? 14 : 16;
        m_countdown->setStyleSheet(QStringLiteral("font-size: %1px; font-weight: bold; color: %2;")
                                       .arg(size)
                                       .arg(cssColor(kDoneGreen)));
    }
}

void HistoryDeleteDialog::confirm()
{
    m_model->confirm();
}

// QDialog's accept() and reject() both end here, which makes this the one place where the
// countdown has to be stopped.
void HistoryDeleteDialog::done(int result)
{
    // However the dialog goes, no tick reaches it afterwards.
    m_model->stop();
    QDialog::done(result);
}
