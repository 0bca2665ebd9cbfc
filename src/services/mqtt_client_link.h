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
// `hold` (the client's own message) lives: nothing is copied on the way in.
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
// exception to one call per callback: they collect in an inbox, and one queued
// call drains what has arrived by the time it runs (at most kMaxBatch per turn,
// the rest in the next one), so a burst costs one event instead of one per message.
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

    // Paho stops its shared threads when its last client is destroyed, and
    // that stop waits on the calling thread in steps of 100 ms. An owner that
    // replaces its links (every retry while the broker cannot be reached)
    // holds this idle client, never connected, so a replacement never leaves
    // the library without a client and costs the UI thread no such wait.
    static std::shared_ptr<void> holdLibraryThreads();

    quint64 generation() const { return m_generation; }

    // Moves up to kMaxBatch received publications, oldest first, into `out`
    // (which is cleared first). Called by the service's drain on its own thread.
    void takeMessages(std::vector<MqttIncoming>& out);

    // Starts connecting; the outcome arrives as a queued call (connected or failed).
    Result<void> connect();
    Result<void> subscribe(const QString& topic);
    Result<void> unsubscribe(const QString& topic);
    Result<void> publish(const QString& topic, const QByteArray& data);
    bool isConnected() const;

private:
    struct Relay;
    class ConnectListener;

    quint64 m_generation;
    Options m_options;
    std::shared_ptr<Relay> m_relay;
    std::unique_ptr<ConnectListener> m_listener;
    std::unique_ptr<mqtt::async_client> m_client;
};
