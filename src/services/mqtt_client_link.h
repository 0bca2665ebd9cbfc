#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <string_view>
#include <vector>

class QObject;
namespace mqtt
{
class async_client;
}

// One publication as the client received it. The views stay valid while
// `hold` lives (for a batch from takeMessages, the batch's own hold).
struct MqttIncoming {
    std::shared_ptr<const void> hold;
    std::string_view topic;
    std::string_view payload;
};

// What a link reports to its owner, always on the owner's thread, each call
// tagged with the generation of the link that made it.
class MqttLinkSink
{
public:
    virtual void _onConnected(quint64 generation) = 0;
    virtual void _onConnectionLost(quint64 generation) = 0;
    virtual void _onConnectFailed(quint64 generation, int returnCode, const QString& error) = 0;
    // Publications are waiting: the owner takes them with takeMessages().
    virtual void _onMessages(quint64 generation) = 0;

protected:
    ~MqttLinkSink() = default;
};

// One Paho async client bound to one connect attempt of MqttMessageService
// (its generation). Paho calls back on its own threads; each callback makes a
// queued call into the sink, tagged with the generation, so a callback of a
// replaced client is recognised and ignored. Received publications are the
// exception to one call per callback: the receive thread copies each one's
// topic and payload into one shared byte buffer (its own message is released
// on its own thread, where it was made) and the owner takes the whole buffer
// in one swap. Only the first publication after the owner found the inbox
// empty makes a queued call; while publications keep coming the owner comes
// back by itself (see takeMessages), so a steady stream crosses threads without
// an event, an allocation or a reference count per message.
// Destroying the link detaches the callbacks first, then disconnects (bounded
// wait) and destroys the client, which also stops Paho's silent retries after a
// refused login.
class MqttClientLink
{
public:
    struct Options {
        QString host;
        int port = 0;
        QString clientId;
        QString userName;
        QByteArray password; // never logged
    };

    // context: the QObject whose thread the sink's calls are queued to; it
    // outlives the link.
    MqttClientLink(QObject* context, MqttLinkSink* sink, quint64 generation, const Options& options);
    ~MqttClientLink();
    MqttClientLink(const MqttClientLink&) = delete;
    MqttClientLink& operator=(const MqttClientLink&) = delete;

    static constexpr size_t kMaxBatch = 512;
    // The payload bytes a batch takes before it ends: 512 long frames (a
    // streaming serial port's) were half a megabyte for one turn of the
    // owner's thread, where 512 measurement frames are a few dozen kilobytes.
    static constexpr size_t kMaxBatchBytes = 64 * 1024;

    // Paho stops its shared threads when its last client is destroyed, and
    // that stop waits on the calling thread in steps of 100 ms. An owner that
    // replaces its links (every retry while the broker cannot be reached)
    // holds this idle client, never connected, so a replacement never leaves
    // the library without a client and costs the UI thread no such wait.
    static std::shared_ptr<void> holdLibraryThreads();

    quint64 generation() const { return m_generation; }

    // Moves up to kMaxBatch received publications (fewer once their payloads
    // reach kMaxBatchBytes), oldest first, into `out` (which is cleared first); their bytes stay valid while
    // `hold` lives, even past the link. Called by the service's drain on its own thread. Returns true when
    // publications remain after these (the owner takes them at once). After a call that handed over any
    // publication the link makes no queued call for new ones: the owner calls again (at its own pace) until a
    // call hands over none, which rearms the call for the next arrival.
    bool takeMessages(std::vector<MqttIncoming>& out, std::shared_ptr<const void>& hold);

    // Starts connecting; the outcome arrives as a queued call (connected or failed).
    Result<void> connect();
    Result<void> subscribe(const QString& topic);
    Result<void> unsubscribe(const QString& topic);
    Result<void> publish(const QString& topic, const QByteArray& data);
    bool isConnected() const;

private:
    struct Relay;
    struct Inbox;
    class ConnectListener;

    quint64 m_generation;
    Options m_options;
    std::shared_ptr<Relay> m_relay;
    // The buffer taken from the inbox last, and how much of it is handed over.
    std::shared_ptr<Inbox> m_taken;
    size_t m_handedOver = 0;
    std::unique_ptr<ConnectListener> m_listener;
    std::unique_ptr<mqtt::async_client> m_client;
};
