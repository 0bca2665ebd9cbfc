#include "widgets/confirm_dialog.h"
#include "widgets/dialog_host.h"

#include "widgets/app_theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <QCoro/QCoroSignal>

ConfirmDialog::ConfirmDialog(Options o, QWidget* parent)
    : QDialog(parent)
{
    setObjectName("ConfirmDialog");
    setWindowTitle(o.title);
    setModal(true);
    QVBoxLayout* layout = buildFrame(this, o.title);
    auto* message = new QLabel(o.message, this);
    message->setObjectName("message");
    message->setWordWrap(true);
    if (o.messageColor.isValid())
        message->setStyleSheet(QString("color: %1;").arg(cssColor(o.messageColor)));
    layout->addWidget(message);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = new QPushButton(o.cancelText, this);
    m_cancel->setObjectName("cancel");
    m_cancel->setVisible(!o.cancelText.isEmpty()); // a notice has only its confirm button
    m_confirm = new QPushButton(o.confirmText, this);
    m_confirm->setObjectName("confirm");
    // The theme's buttons are filled with the accent colour: the confirm text
    // stays white on it (an accent-coloured text would vanish), on red when
    // the action destroys something.
    if (o.textButtons) {
        const QColor accent = AppThemeExtension::current().accentColor;
        m_cancel->setFlat(true);
        m_confirm->setFlat(true);
        const QString look = QStringLiteral(
            "QPushButton { background: transparent; color: %1; border: none; padding: 6px 12px; }");
        m_cancel->setStyleSheet(look.arg(cssColor(accent)));
        m_confirm->setStyleSheet(look.arg(cssColor(o.destructive ? QColor(0xFFF44336) : accent)));
    } else if (o.destructive)
        m_confirm->setStyleSheet(
            QString("QPushButton { background: %1; color: white; }").arg(cssColor(QColor(0xFFF44336))));
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    layout->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
    if (!o.closeOnOutsideClick) {
        setWindowFlag(Qt::WindowCloseButtonHint, false);
        DialogHost::setClosesOnOutsideTap(this, false);
    }
    setAttribute(Qt::WA_DeleteOnClose);
}

QVBoxLayout* ConfirmDialog::buildFrame(QDialog* dialog, const QString& title)
{
    dialog->setMinimumWidth(280);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);
    if (!title.isEmpty()) {
        auto* label = new QLabel(title, dialog);
        label->setObjectName("title");
        label->setTextFormat(Qt::PlainText); // a group or device name is shown as typed
        QFont f = label->font();
        f.setPixelSize(16);
        f.setBold(true);
        label->setFont(f);
        layout->addWidget(label);
    }
    return layout;
}

QCoro::Task<bool> ConfirmDialog::ask(QWidget* parent, Options options)
{
    QPointer<ConfirmDialog> dialog = new ConfirmDialog(std::move(options), parent);
    // Deleted here, after the answer: a dialog deleted on close can go before
    // the queued "finished" reaches this coroutine, which then never resumes.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->open();
    const auto result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (dialog)
        dialog->deleteLater();
    co_return result == QDialog::Accepted;
}
