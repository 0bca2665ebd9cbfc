#pragma once

#include "platform/broadcast.h"
#include "platform/result.h"
#include "services/device_command_request.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class MqttMessageService;

// What a device tool awaits once it sends its set command: the reply types
// that acknowledge it, the toasts of the two outcomes and whether an
// acknowledgement after the time-out still counts.
struct DeviceSettingReplies {
    QStringList replyTypes = {};
    QString successToastKey = QStringLiteral("settings_saved");
    QString timeoutToastKey = QStringLiteral("set_timeout");
    DeviceCommandRequest::LateReply lateReply = DeviceCommandRequest::LateReply::Ignore;
};

// The command flow shared by the live panels' device tools (zeroing,
// offsets, shunt, ranges, outage): the tool listens to the device's
// parameter stream for its whole life, queries without a wait, and sends
// its set command with a wait for one of its reply types.
//
//   outcome of a set command                      toast                    then
//   a reply of an awaited type, "success" true    success (its key)        succeeded(): the view closes
//   a reply of that type with any other success   none                     the wait goes on
//   nothing within the time-out (5 s), also when  the time-out key         failed(), ready again
//   the frame did not leave (broker not connected)
//   success after the time-out                    ignored, unless the tool accepts late replies
//                                                 (then as a success)
//
// Sending again drops what the previous command still listened for. The
// tools derive from it: each holds its values, what it refuses to send, its
// bytes and how it reads the device's answers; its views only show them.
class DeviceSettingModel : public QObject
{
    Q_OBJECT
public:
    // The reply wait's length; tests shorten it.
    static constexpr int kDefaultTimeoutMs = DeviceCommandRequest::kDefaultTimeoutMs;

    DeviceSettingModel(QString deviceId, DeviceSettingReplies replies, QObject* parent = nullptr);
    ~DeviceSettingModel() override;

    const QString& deviceId() const { return m_deviceId; }
    const DeviceSettingReplies& replies() const { return m_replies; }
    bool isSaving() const { return m_saving; }
    int timeoutMs() const { return m_timeoutMs; }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }

    // Listens to the device's parameter stream through the page's broker
    // service (nothing without one) until destroyed; before the first query.
    void listen(MqttMessageService* mqtt);
    // What the tool sends when its view opens (its queries); none by default.
    virtual void open() { }
    // "Query Params": asks the device for its values, with no wait.
    virtual void query() { }
    // "Complete Settings": checks and sends the values (nothing while saving).
    virtual void confirm() { }
    // Starts saving and sends a set command awaited with the tool's replies;
    // false (nothing sent, no toast) while a command is awaited.
    bool send(int command, const QList<int>& payload);
    // The same with replies of this command's own.
    bool send(int command, const QList<int>& payload, const DeviceSettingReplies& replies);
    // Stops waiting and listening for the set command; no toast follows.
    void cancel();

signals:
    // The saving flag changed.
    void savingChanged();
    // A value the views show changed (an answer, an edit).
    void changed();
    // Every message of the device's parameter stream, after the tool read it.
    void messageReceived(const QVariantMap& message);
    // The device acknowledged: the success toast is shown, the view closes.
    void succeeded();
    // The command ended without success; its toast is shown.
    void failed(DeviceCommandRequest::Verdict verdict);

protected:
    // Each message of the parameter stream while the tool lives.
    virtual void onMessage(const QVariantMap& message) { Q_UNUSED(message) }
    // send() of a payload built from what the user typed; one that could not
    // be built is refused with the error toast "out_of_range_value" naming
    // what failed (the error), and nothing is sent.
    bool sendBuilt(int command, const Result<QList<int>>& payload);
    // A query or open command: no wait; true when the frame left.
    bool sendQuery(int command, const QList<int>& payload = {}) const;

private:
    void setSaving(bool saving);
    void succeed();

    QString m_deviceId;
    DeviceSettingReplies m_replies;
    QString m_successToastKey;
    QString m_timeoutToastKey;
    bool m_saving = false;
    int m_timeoutMs = kDefaultTimeoutMs;
    Subscription m_messages;
    DeviceCommandRequest* m_request;
};
