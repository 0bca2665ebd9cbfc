#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <string_view>
#include <vector>

class QHostInfo;
class QObject;
struct mosquitto;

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

// One libmosquitto client bound to one connect attempt of MqttMessageService
// (its generation). The client's network loop runs on a thread of the link's
// own, which connects the client again after any end of its connection (a
// lost socket, a packet the library refuses) until the link goes or the
// broker refuses the login (each connection's tunnel, MqttBrokerTunnel, adds
// one pump thread while it lasts). The library calls back on that thread; each
// callback makes a queued call into the
// sink, tagged with the generation, so a callback of a replaced client is
// recognised and ignored. Received publications are the exception to one call
// per callback: the network thread copies each one's topic and payload into one
// shared byte buffer and the owner takes the whole buffer in one swap. Only the
// first publication after the owner found the inbox empty makes a queued call;
// while publications keep coming the owner comes back by itself (see
// takeMessages), so a steady stream crosses threads without an event, an
// allocation or a reference count per message.
// What the broker sends is bounded before it is copied: a publication whose
// topic or payload is longer than anything a device or the service sends is
// dropped (by the tunnel between the broker's socket and the library's, as
// it streams past, so the library never reads it whole), and the inbox holds
// at most kMaxInboxBytes (the oldest go first); each drop is counted in a
// log line.
// A refused login stops the client on its network thread at once: the same
// credentials would be refused again. Destroying the link
// detaches the callbacks first, then disconnects, waits for the network thread
// (a bounded wait on the owner's thread) and destroys the client.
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
    // The longest payload taken: a device frame is at most 1,100 bytes (and
    // may carry a few stray bytes after it), a notice a short text.
    static constexpr size_t kMaxPayloadBytes = 64 * 1024;
    // The longest topic taken: "device_txd/" or "app_notice/" and an id.
    static constexpr size_t kMaxTopicBytes = 256;
    // What the inbox holds while the owner's thread does not take it: a
    // second of thousands of devices streaming is a fraction of it.
    static constexpr size_t kMaxInboxBytes = 8 * 1024 * 1024;

    // The code of a failure of a call made while the connection is down.
    static constexpr int kNoConnection = -4;

    // Initialises the library for the process (once). Each client has its own
    // network thread, so there is nothing shared to keep running: the hold
    // only marks that the owner asked.
    static std::shared_ptr<void> holdLibraryThreads();

    quint64 generation() const { return m_generation; }

    // Moves up to kMaxBatch received publications (fewer once their payloads
    // reach kMaxBatchBytes), oldest first, into `out` (which is cleared first); their bytes stay valid while
    // `hold` lives, even past the link. Called by the service's drain on its own thread. Returns true when
    // publications remain after these (the owner takes them at once). After a call that handed over any
    // publication the link makes no queued call for new ones: the owner calls again (at its own pace) until a
    // call hands over none, which rearms the call for the next arrival.
    bool takeMessages(std::vector<MqttIncoming>& out, std::shared_ptr<const void>& hold);

    // Starts connecting; the outcome arrives as a queued call (connected or
    // failed). A host name is looked up off the owner's thread first. A
    // failure returned here or reported carries the broker's connect return
    // code (4, 5: refused credentials) or a negative number for any other
    // cause (the library's own error codes overlap the broker's).
    Result<void> connect();
    Result<void> subscribe(const QString& topic);
    Result<void> unsubscribe(const QString& topic);
    Result<void> publish(const QString& topic, const QByteArray& data);
    bool isConnected() const;

private:
    struct Relay;
    struct Inbox;

    Result<void> _connectTo(const QString& address);
    void _onLookedUp(const QHostInfo& info);

    quint64 m_generation;
    Options m_options;
    std::shared_ptr<Relay> m_relay;
    // The buffer taken from the inbox last, and how much of it is handed over.
    std::shared_ptr<Inbox> m_taken;
    size_t m_handedOver = 0;
    // Shared with the network thread, which may outlive the link.
    std::shared_ptr<mosquitto> m_client;
    bool m_loopStarted = false;
    // Read by a pending host lookup; null once the link is gone.
    std::shared_ptr<MqttClientLink*> m_self;
};
