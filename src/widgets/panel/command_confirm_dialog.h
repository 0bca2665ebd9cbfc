#pragma once

#include "services/device_command_request.h"
#include "widgets/confirm_dialog.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QVBoxLayout;

// What a one-command confirm dialog asks, sends and awaits.
struct CommandConfirmSetup {
    QString titleKey = {};
    QString messageKey = {};
    QString confirmKey = QStringLiteral("confirm");
    QString cancelKey = QStringLiteral("cancel");
    int command = 0;
    // The frame's payload when the user confirms (the dialog's own controls
    // may shape it); empty: no payload.
    std::function<QList<int>()> payload = {};
    // The reply types that end the wait. None: the dialog closes as soon as
    // the frame has left, without waiting.
    QStringList replyTypes = {};
    int timeoutMs = DeviceCommandRequest::kDefaultTimeoutMs;
    // Accept: a success after the time-out, while the dialog is still open,
    // closes it as an answer in time would.
    DeviceCommandRequest::LateReply lateReply = DeviceCommandRequest::LateReply::Ignore;
    QString successToastKey = {}; // empty: no toast
    QString timeoutToastKey = QStringLiteral("operation_timeout");
    // Empty: the live link's shared not-sent toast.
    QString notSentToastKey = QStringLiteral("mqtt_not_ready_or_send_failed");
};

// A confirm dialog that sends one command to a device (an energy reset, a
// counter reset): the title, the question, any controls of the family, and
// cancel and confirm. Confirm sends the frame; with reply types it waits for
// one of them with "success" exactly true (a refusal keeps the wait going),
// every button disabled meanwhile. Success closes the dialog with the success
// toast; a time-out shows its toast and the dialog stays for another try. A
// frame the live link does not take shows the not-sent toast and the dialog
// stays open: nothing reached the device. Closed before the verdict, the
// dialog shows nothing more.
class CommandConfirmDialog : public ConfirmDialog
{
    Q_OBJECT
public:
    CommandConfirmDialog(QString deviceId, CommandConfirmSetup setup, QWidget* parent = nullptr);
    ~CommandConfirmDialog() override;

    // The family's own controls go here, between the question and the buttons.
    QVBoxLayout* content() const { return m_content; }
    bool isBusy() const { return m_busy; }
    void onConfirm();

private:
    void onVerdict(DeviceCommandRequest::Verdict verdict);
    void showNotSent();
    void succeed();
    void setBusy(bool busy);

    QString m_deviceId;
    CommandConfirmSetup m_setup;
    bool m_busy = false;
    DeviceCommandRequest* m_request;
    QVBoxLayout* m_content;
};
