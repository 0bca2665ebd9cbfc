#include "widgets/panel/command_confirm_dialog.h"

#include "platform/toast_util.h"
#include "translations/app_translations.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace
{
ConfirmDialog::Options commandConfirmOptions(const CommandConfirmSetup& setup)
{
    ConfirmDialog::Options o;
    o.title = tr_(setup.titleKey);
    o.message = tr_(setup.messageKey);
    o.confirmText = tr_(setup.confirmKey);
    o.cancelText = tr_(setup.cancelKey);
    return o;
}
}

CommandConfirmDialog::CommandConfirmDialog(QString deviceId, CommandConfirmSetup setup, QWidget* parent)
    : ConfirmDialog(commandConfirmOptions(setup), parent)
    , m_deviceId(std::move(deviceId))
    , m_setup(std::move(setup))
    , m_request(new DeviceCommandRequest(m_deviceId, this))
{
    setObjectName(QStringLiteral("commandConfirmDialog"));
    // Confirm sends; the dialog closes on the verdict, not on the click.
    disconnect(confirmButton(), &QPushButton::clicked, this, &QDialog::accept);
    connect(confirmButton(), &QPushButton::clicked, this, &CommandConfirmDialog::onConfirm);
    m_content = new QVBoxLayout();
    m_content->setContentsMargins(0, 0, 0, 0);
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->insertLayout(column->count() - 1, m_content);
    connect(m_request, &DeviceCommandRequest::finished, this, &CommandConfirmDialog::onVerdict);
    connect(m_request, &DeviceCommandRequest::lateSuccess, this, &CommandConfirmDialog::succeed);
    // Once closed, a reply or time-out that comes later shows nothing.
    connect(this, &QDialog::finished, m_request, &DeviceCommandRequest::cancel);
}

CommandConfirmDialog::~CommandConfirmDialog()
{
    m_request->cancel();
}

void CommandConfirmDialog::onConfirm()
{
    if (m_busy)
        return;
    const QList<int> payload = m_setup.payload ? m_setup.payload() : QList<int> {};
    if (m_setup.replyTypes.isEmpty()) {
        if (sendDeviceCommand(m_deviceId, m_setup.command, payload))
            succeed();
        else
            showNotSent();
        return;
    }
    setBusy(true);
    // A new command drops the late listener of the previous one.
    m_request->cancel();
    m_request->send(m_setup.command, payload, m_setup.replyTypes,
        { .timeoutMs = m_setup.timeoutMs,
            .lateReply = m_setup.lateReply,
            .refusal = DeviceCommandRequest::Refusal::KeepsWaiting });
}

void CommandConfirmDialog::onVerdict(DeviceCommandRequest::Verdict verdict)
{
    setBusy(false);
    switch (verdict) {
    case DeviceCommandRequest::Verdict::Success:
        succeed();
        return;
    case DeviceCommandRequest::Verdict::NotSent:
        showNotSent();
        return;
    case DeviceCommandRequest::Verdict::TimedOut:
    case DeviceCommandRequest::Verdict::Refused:
        ToastUtil::showError(tr_(m_setup.timeoutToastKey));
        return;
    }
}

void CommandConfirmDialog::showNotSent()
{
    if (m_setup.notSentToastKey.isEmpty())
        showCommandNotSent();
    else
        ToastUtil::showError(tr_(m_setup.notSentToastKey));
}

void CommandConfirmDialog::succeed()
{
    if (!m_setup.successToastKey.isEmpty())
        ToastUtil::showSuccess(tr_(m_setup.successToastKey));
    accept();
}

void CommandConfirmDialog::setBusy(bool busy)
{
    m_busy = busy;
    confirmButton()->setEnabled(!busy);
    cancelButton()->setEnabled(!busy);
    confirmButton()->setText(busy ? QStringLiteral("…") : tr_(m_setup.confirmKey));
}
