#pragma once

#include "platform/broadcast.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QTimer;

// One command to a device and the wait for its reply: the frame goes out
// through the live link, the device's parameter stream is watched for one of
// the reply types, and the request ends in exactly one verdict.
//
//   Success   a reply of an awaited type with "success" exactly true
//   Refused   a reply of an awaited type with any other "success" (only when
//             refusals end the wait; otherwise the wait goes on)
//   TimedOut  nothing decisive within the time-out
//   NotSent   the frame did not leave (no live link, broker not connected,
//             publish failed); reported at once, nothing is awaited, unless
//             the request waits out its time-out as if the frame had left
//             (Unsent::TimesOut: the verdict is then TimedOut)
//
// A late reply is one that succeeds after the time-out verdict. By default it
// is ignored; with LateReply::Accept the request keeps listening and reports
// it once through lateSuccess(), the verdict staying TimedOut. Sending again
// (or cancel()) drops whatever the previous command still listened for, so a
// late reply of an earlier command never lands on a later one.
//
// finished() is emitted from send() itself for NotSent, and from the event
// loop otherwise; a destroyed or cancelled request emits nothing.
class DeviceCommandRequest : public QObject
{
    Q_OBJECT
public:
    enum class Verdict { Success, Refused, TimedOut, NotSent };
    Q_ENUM(Verdict)
    enum class LateReply { Ignore, Accept };
    enum class Refusal { Ends, KeepsWaiting };
    enum class Unsent { Reported, TimesOut };

    static constexpr int kDefaultTimeoutMs = 5000;

    struct Options {
        int timeoutMs = kDefaultTimeoutMs;
        LateReply lateReply = LateReply::Ignore;
        Refusal refusal = Refusal::Ends;
        Unsent unsent = Unsent::Reported;
    };

    explicit DeviceCommandRequest(QString deviceId, QObject* parent = nullptr);
    ~DeviceCommandRequest() override;

    // Sends the command and starts the wait; true when the frame left. While a
    // command is pending nothing is sent and false is returned. A frame that
    // did not leave is still awaited with Unsent::TimesOut.
    bool send(int command, const QList<int>& payload, const QStringList& replyTypes, Options options);
    bool send(int command, const QList<int>& payload, const QStringList& replyTypes)
    {
        return send(command, payload, replyTypes, Options());
    }
    // Stops waiting and listening; no verdict follows.
    void cancel();

    bool isPending() const { return m_pending; }
    const QString& deviceId() const { return m_deviceId; }

    // The message is of one of these types and its "success" is exactly true.
    static bool isSuccess(const QVariantMap& message, const QStringList& types);

signals:
    void finished(DeviceCommandRequest::Verdict verdict, const QVariantMap& reply);
    void lateSuccess(const QVariantMap& reply);

private:
    void onMessage(const QVariantMap& message);
    void onTimeout();
    void finish(Verdict verdict, const QVariantMap& reply);

    QString m_deviceId;
    QStringList m_replyTypes;
    Options m_options;
    bool m_pending = false;
    bool m_lateOpen = false;
    Subscription m_reply;
    QTimer* m_timer;
};

// Sends one command without awaiting a reply (queries, open commands); true
// when the frame left.
bool sendDeviceCommand(const QString& deviceId, int command, const QList<int>& payload);
// The error toast of a command the user asked for that did not leave:
// "send_failed" naming "not_connected".
void showCommandNotSent();
// The error toast of a command the user asked for that ended without success:
// the not-sent toast, at once, for a frame that did not leave (no time-out
// went by, nothing reached the device), else the caller's time-out text.
void showCommandFailure(DeviceCommandRequest::Verdict verdict, const QString& timeoutText);
