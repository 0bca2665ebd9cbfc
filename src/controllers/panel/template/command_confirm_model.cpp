/*
 * Runs one confirmed command from click to outcome. confirm() either finishes at once, when no
 * reply types are set, or hands the frame to m_request and stays busy until onVerdict().
 * Immediate, timely and late successes all meet in succeed(), which makes accepted() the one
 * signal a dialog needs for closing.
 */
#include "controllers/panel/template/command_confirm_model.h"

#include "platform/toast_util.h"
#include "translations/app_translations.h"

CommandConfirmModel::CommandConfirmModel(QString deviceId, CommandConfirmSetup setup, QObject* parent)
    : QObject(parent)
    , m_deviceId(std::move(deviceId))
    , m_setup(std::move(setup))
    , m_request(new DeviceCommandRequest(m_deviceId, this))
{
    connect(m_request, &DeviceCommandRequest::finished, this, &CommandConfirmModel::onVerdict);
    connect(m_request, &DeviceCommandRequest::lateSuccess, this, &CommandConfirmModel::succeed);
}

CommandConfirmModel::~CommandConfirmModel()
{
    // The request is a child and outlives this destructor body, so it is cancelled first to keep
    // it from reporting to a model being torn down.
    m_request->cancel();
}

void CommandConfirmModel::confirm()
{
    if (m_busy)
        return;
    // Evaluated at each confirm, so a retry picks up the current state of the dialog's controls.
    const QList<int> payload = m_setup.payload ? m_setup.payload() : QList<int> {};
    if (m_setup.replyTypes.isEmpty()) {
        if (sendDeviceCommand(m_deviceId, m_setup.command, payload)) {
            succeed();
        } else {
            showNotSent();
            if (m_setup.closesWhenNotSent)
                emit accepted();
        }
        return;
    }
    // Set before sending, so a verdict arriving during send() would still clear it.
    setBusy(true);
    // A new command drops the late listener of the previous one.
    m_request->cancel();
    m_request->send(m_setup.command, payload, m_setup.replyTypes,
        { .timeoutMs = m_setup.timeoutMs,
            .lateReply = m_setup.lateReply,
            .refusal = DeviceCommandRequest::Refusal::KeepsWaiting,
            .unsent = m_setup.unsent });
}

void CommandConfirmModel::cancel()
{
    m_request->cancel();
    setBusy(false);
}

void CommandConfirmModel::onVerdict(DeviceCommandRequest::Verdict verdict)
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

void CommandConfirmModel::showNotSent()
{
    if (m_setup.notSentToastKey.isEmpty())
        showCommandNotSent();
    else
        ToastUtil::showError(tr_(m_setup.notSentToastKey));
}

void CommandConfirmModel::succeed()
{
    if (!m_setup.successToastKey.isEmpty())
        ToastUtil::showSuccess(tr_(m_setup.successToastKey));
    emit accepted();
}

void CommandConfirmModel::setBusy(bool busy)
{
    // A late success finds the flag already cleared, and no second busyChanged() follows.
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged(busy);
}
