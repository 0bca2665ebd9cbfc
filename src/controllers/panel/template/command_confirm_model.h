#pragma once

#include "services/device_command_request.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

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
    // Without reply types: a frame that could not leave still closes the
    // dialog after its toast, as one that left does (false: it stays for
    // another try).
    bool closesWhenNotSent = false;
    // With reply types: TimesOut waits out the time-out for a frame that did
    // not leave too, ending in the time-out toast (no not-sent toast).
    DeviceCommandRequest::Unsent unsent = DeviceCommandRequest::Unsent::Reported;
};

// The send and verdict of a confirm dialog that sends one command to a device
// (an energy reset, a counter reset), for both page sets; the dialog shows
// the texts, the busy state and closes on accepted().
//
//   confirm, no reply types     the frame left: success toast, accepted()
//   confirm, reply types        busy until the verdict:
//     Success                   success toast, accepted()
//     Refused                   (a refusal keeps the wait going)
//     TimedOut                  time-out toast, ready for another try; a
//                               success after it is ignored, or with
//                               LateReply::Accept taken as a success
//   the frame did not leave     not-sent toast at once, ready for another try:
//                               nothing reached the device (closesWhenNotSent:
//                               the dialog closes after the toast)
//
// cancel() (the dialog closed) or the model's end drops whatever the wait
// would still report.
class CommandConfirmModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
public:
    CommandConfirmModel(QString deviceId, CommandConfirmSetup setup, QObject* parent = nullptr);
    ~CommandConfirmModel() override;

    const CommandConfirmSetup& setup() const { return m_setup; }
    const QString& deviceId() const { return m_deviceId; }
    bool isBusy() const { return m_busy; }

    // Sends the command (nothing while busy).
    void confirm();
    void cancel();

signals:
    void busyChanged(bool busy);
    // The command went through: the dialog closes.
    void accepted();

private:
    void onVerdict(DeviceCommandRequest::Verdict verdict);
    void showNotSent();
    void succeed();
    void setBusy(bool busy);

    QString m_deviceId;
    CommandConfirmSetup m_setup;
    bool m_busy = false;
    DeviceCommandRequest* m_request;
};
