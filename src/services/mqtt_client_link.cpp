#include "services/mqtt_client_link.h"

#include "services/mqtt_broker_tunnel.h"
#include "services/mqtt_drop_tally.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QMetaObject>
#include <QObject>

#include <mosquitto.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include <sys/eventfd.h>
#include <unistd.h>

// Received publications as bytes: each entry's topic, then its payload, at
// `at` in `bytes`. One buffer for a whole batch: filled on the receive thread,
// swapped whole to the owner's thread and back, so its capacity is reused.
struct MqttClientLink::Inbox {
    struct Entry {
        size_t at;
        quint32 topicSize;
        quint32 payloadSize;
    };
    std::vector<Entry> entries;
    std::string bytes;

    void clear()
    {
        entries.clear();
        bytes.clear();
    }
    // Drops the oldest entries until at most `keep` bytes are left (the
    // rest moved to the front); returns how many went.
    size_t dropOldest(size_t keep)
    {
        size_t n = 0;
        while (n < entries.size() && bytes.size() - entries[n].at > keep)
            ++n;
        if (n == 0)
            return 0;
        const size_t from = n < entries.size() ? entries[n].at : bytes.size();
        bytes.erase(0, from);
        entries.erase(entries.begin(), entries.begin() + qsizetype(n));
        for (Entry& e : entries)
            e.at -= from;
        return n;
    }
};

// The relay is the library's user data: every callback of the client reaches
// it, on the client's network thread. The owner pointer is read and the queued
// call posted under the mutex; the link clears it (under the same mutex) before
// the service can go away, so a late callback posts nothing, and the relay
// outlives the client, so no callback reaches a destroyed object.
// Received publications wait in the inbox; `ownerComing` says the owner will
// take them without a further call (a drain call is on its way, or the owner
// took publications last time and comes back by itself), so arrivals only append.
struct MqttClientLink::Relay {
    std::mutex mutex;
    QObject* owner = nullptr; // the sink's thread context; null once detached
    MqttLinkSink* sink = nullptr;
    quint64 generation = 0;
    Inbox inbox;
    bool ownerComing = false;
    std::atomic<bool> connected { false };
    // Where the broker is: set before the network thread starts.
    QByteArray address;
    int port = 0;
    // Readable once the link goes: wakes the network thread's waits for a
    // socket (the broker's connect, the library's to the tunnel).
    int stopFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // Touched on the network thread only: whether the first attempt's outcome
    // (connected or failed) has been reported, whether the broker refused the
    // login, and the wait before the next reconnect.
    bool outcomeReported = false;
    bool refused = false;
    unsigned reconnectDelay = 0;
    // The network thread waits on `stopped` between attempts; the link sets
    // `stop` when it goes, and the thread sets `ended` when it is done.
    std::mutex stopMutex;
    std::condition_variable stopped;
    bool stop = false;
    bool ended = false;
    MqttDropTally oversized { "MQTT丢弃超长消息" };
    MqttDropTally overflow { "MQTT接收积压已满，丢弃最早的消息" };

    ~Relay()
    {
        if (stopFd >= 0)
            ::close(stopFd);
    }

    template <class F> void post(F&& fn)
    {
        std::lock_guard lock(mutex);
        if (!owner)
            return;
        QMetaObject::invokeMethod(
            owner, [sink = sink, gen = generation, fn = std::forward<F>(fn)]() { fn(sink, gen); },
            Qt::QueuedConnection);
    }
    void detach()
    {
        std::lock_guard lock(mutex);
        owner = nullptr;
        inbox = Inbox();
    }

    void receive(std::string_view topic, std::string_view payload)
    {
        std::lock_guard lock(mutex);
        if (!owner)
            return;
        // A window that cannot keep up loses the oldest publications, not
        // its memory: the inbox keeps half its bound and takes the new one.
        const size_t size = topic.size() + payload.size();
        if (inbox.bytes.size() + size > kMaxInboxBytes)
            if (const size_t dropped = inbox.dropOldest(kMaxInboxBytes / 2 - size))
                overflow.drop(topic, qint64(dropped));
        inbox.entries.push_back({ inbox.bytes.size(), quint32(topic.size()), quint32(payload.size()) });
        inbox.bytes.append(topic);
        inbox.bytes.append(payload);
        if (!ownerComing) {
            ownerComing = true;
            QMetaObject::invokeMethod(
                owner, [sink = sink, gen = generation]() { sink->_onMessages(gen); }, Qt::QueuedConnection);
        }
    }

    // Swaps the inbox with `into` (empty). An empty inbox is left as it is and
    // the next arrival calls the owner again.
    bool swapInbox(Inbox& into)
    {
        std::lock_guard lock(mutex);
        if (inbox.entries.empty()) {
            ownerComing = false;
            return false;
        }
        std::swap(inbox, into);
        return true;
    }

    void reportFailure(int returnCode, const QString& error)
    {
        if (std::exchange(outcomeReported, true))
            return;
        post([returnCode, error](
                 MqttLinkSink* s, quint64 gen) { s->_onConnectFailed(gen, returnCode, error); });
    }

    // Waits `seconds` or until the link goes; true when it went.
    bool waitForStop(unsigned seconds)
    {
        std::unique_lock lock(stopMutex);
        return stopped.wait_for(lock, std::chrono::seconds(seconds), [this] { return stop; });
    }
    bool stopping()
    {
        std::lock_guard lock(stopMutex);
        return stop;
    }

    static void onConnect(mosquitto* client, void* self, int rc);
    static void onDisconnect(mosquitto* client, void* self, int rc);
    static void onMessage(mosquitto* client, void* self, const mosquitto_message* message);
    Result<void> open(mosquitto* client, MqttBrokerTunnel& tunnel);
    static void run(std::shared_ptr<mosquitto> client, std::shared_ptr<Relay> relay);
};

namespace mqtt_client_link
{
constexpr int kBadCredentials = 4;
constexpr int kNotAuthorised = 5;
constexpr int kKeepAliveSeconds = 30;
// Reconnecting after a lost connection: 1 s, then doubling up to 4 s.
constexpr unsigned kReconnectDelayFirst = 1;
constexpr unsigned kReconnectDelayMax = 4;
// How long one turn of the network loop waits for the socket: the longest a
// stop waits when nothing wakes the loop.
constexpr int kLoopWaitMs = 500;
// How long a connect to the broker may take, and the library's to the tunnel
// (on the loopback address, answered at once).
constexpr int kBrokerConnectWaitMs = kKeepAliveSeconds * 1000;
constexpr int kTunnelConnectWaitMs = 5000;
// How long the owner's thread waits for the network thread to end.
constexpr auto kStopWait = std::chrono::seconds(2);

// The library's error codes overlap the broker's connect return codes (4 is
// both "no connection" and "bad credentials"): they travel negated.
Result<void> check(int rc, const char* what)
{
    if (rc == MOSQ_ERR_SUCCESS)
        return Result<void>::success();
    return Result<void>::failure(
        QStringLiteral("%1 failed: %2").arg(QLatin1String(what), QString::fromUtf8(mosquitto_strerror(rc))),
        -rc);
}

static_assert(MqttClientLink::kNoConnection == -MOSQ_ERR_NO_CONN);

void initLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}
}

// The network thread. Each attempt connects to the broker through a tunnel
// of its own (see MqttBrokerTunnel): the library connects to the tunnel and
// never reads a publication longer than the link takes. The library's own
// loop (mosquitto_loop_forever) ends for good on a protocol error (a packet
// of a reserved type, a malformed one) and reconnects only after a lost
// socket: this loop connects the same client again after any end of the
// connection, after the back-off, until the link goes or the broker refuses
// the login. A first attempt that cannot reach the broker is reported and
// ends the thread: the owner tries again with a new link. The thread holds
// the client and the relay: a link that could not wait for it leaves them to it.
void MqttClientLink::Relay::run(std::shared_ptr<mosquitto> client, std::shared_ptr<Relay> relay)
{
    using namespace mqtt_client_link;
    relay->reconnectDelay = kReconnectDelayFirst;
    while (!relay->stopping()) {
        MqttBrokerTunnel tunnel(kMaxTopicBytes, kMaxPayloadBytes, relay->oversized);
        const Result<void> opened = relay->open(client.get(), tunnel);
        if (opened) {
            while (!relay->stopping() && mosquitto_loop(client.get(), kLoopWaitMs, 1) == MOSQ_ERR_SUCCESS) { }
        } else if (!relay->outcomeReported) {
            relay->reportFailure(opened.code(), opened.error());
            break;
        }
        tunnel.end();
        if (relay->refused || relay->waitForStop(relay->reconnectDelay))
            break;
        relay->reconnectDelay = std::min(relay->reconnectDelay * 2, kReconnectDelayMax);
    }
    client.reset();
    relay->oversized.flush();
    relay->overflow.flush();
    std::lock_guard lock(relay->stopMutex);
    relay->ended = true;
    relay->stopped.notify_all();
}

// One attempt: the broker's socket first (so an unreachable broker fails as
// it would for the library), then the library's connection to the tunnel.
// A failure carries a negative code (never a broker's return code).
Result<void> MqttClientLink::Relay::open(mosquitto* client, MqttBrokerTunnel& tunnel)
{
    using namespace mqtt_client_link;
    Result<void> r = tunnel.connectBroker(address, port, stopFd, kBrokerConnectWaitMs);
    if (!r)
        return Result<void>::failure(r.error(), -MOSQ_ERR_ERRNO);
    const Result<int> at = tunnel.listen();
    if (!at)
        return Result<void>::failure(at.error(), -MOSQ_ERR_ERRNO);
    r = check(mosquitto_connect(client, "127.0.0.1", *at, kKeepAliveSeconds), "connect");
    if (!r)
        return r;
    r = tunnel.accept(mosquitto_socket(client), stopFd, kTunnelConnectWaitMs);
    if (!r)
        return Result<void>::failure(r.error(), -MOSQ_ERR_ERRNO);
    return r;
}

void MqttClientLink::Relay::onConnect(mosquitto* client, void* self, int rc)
{
    auto* relay = static_cast<Relay*>(self);
    if (rc == 0) {
        relay->outcomeReported = true;
        relay->reconnectDelay = mqtt_client_link::kReconnectDelayFirst;
        relay->connected = true;
        relay->post([](MqttLinkSink* s, quint64 gen) { s->_onConnected(gen); });
        return;
    }
    // The same credentials would be refused again: no further attempt.
    if (rc == mqtt_client_link::kBadCredentials || rc == mqtt_client_link::kNotAuthorised) {
        relay->refused = true;
        mosquitto_disconnect(client);
    }
    relay->reportFailure(rc, QStringLiteral("connect failed, return code %1").arg(rc));
}

void MqttClientLink::Relay::onDisconnect(mosquitto*, void* self, int rc)
{
    auto* relay = static_cast<Relay*>(self);
    if (relay->connected.exchange(false)) {
        relay->post([](MqttLinkSink* s, quint64 gen) { s->_onConnectionLost(gen); });
        return;
    }
    // The first attempt ended before the broker answered (refused, reset).
    relay->reportFailure(rc > 0 ? -rc : -1,
        QStringLiteral("connect failed: %1").arg(QString::fromUtf8(mosquitto_strerror(rc))));
}

void MqttClientLink::Relay::onMessage(mosquitto*, void* self, const mosquitto_message* message)
{
    if (!message || !message->topic)
        return;
    auto* relay = static_cast<Relay*>(self);
    const std::string_view topic(message->topic);
    const size_t payloadSize = size_t(qMax(0, message->payloadlen));
    // No device frame and no notice comes near these: what does is dropped
    // before it is copied.
    if (topic.size() > kMaxTopicBytes || payloadSize > kMaxPayloadBytes) {
        relay->oversized.drop(topic);
        return;
    }
    // Copied here: the library frees the message when the callback returns.
    relay->receive(topic, std::string_view(static_cast<const char*>(message->payload), payloadSize));
}

MqttClientLink::MqttClientLink(
    QObject* context, MqttLinkSink* sink, quint64 generation, const Options& options)
    : m_generation(generation)
    , m_options(options)
    , m_relay(std::make_shared<Relay>())
{
    m_relay->owner = context;
    m_relay->sink = sink;
    m_relay->generation = generation;
    mqtt_client_link::initLibrary();
    // A clean session: the broker keeps nothing from earlier connections.
    mosquitto* client = mosquitto_new(options.clientId.toUtf8().constData(), true, m_relay.get());
    if (!client)
        return; // connect() reports it
    m_client = std::shared_ptr<mosquitto>(client, &mosquitto_destroy);
    // The link runs the network loop on a thread of its own: the library
    // queues what the owner's thread sends and wakes that loop.
    mosquitto_threaded_set(client, true);
    mosquitto_connect_callback_set(client, &Relay::onConnect);
    mosquitto_disconnect_callback_set(client, &Relay::onDisconnect);
    mosquitto_message_callback_set(client, &Relay::onMessage);
}

std::shared_ptr<void> MqttClientLink::holdLibraryThreads()
{
    mqtt_client_link::initLibrary();
    static int marker = 0;
    return std::shared_ptr<void>(&marker, [](void*) {});
}

MqttClientLink::~MqttClientLink()
{
    if (m_self)
        *m_self = nullptr;
    m_relay->detach();
    if (!m_client || !m_loopStarted)
        return;
    {
        std::lock_guard lock(m_relay->stopMutex);
        m_relay->stop = true;
        m_relay->stopped.notify_all();
    }
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_relay->stopFd, &one, sizeof(one));
    // Wakes the network loop; "no connection" when it is down already.
    mosquitto_disconnect(m_client.get());
    // The thread may be inside a blocking reconnect: the wait is bounded,
    // and the thread then destroys the client when it ends.
    std::unique_lock lock(m_relay->stopMutex);
    m_relay->stopped.wait_for(lock, mqtt_client_link::kStopWait, [this] { return m_relay->ended; });
}

Result<void> MqttClientLink::connect()
{
    if (!m_client)
        return Result<void>::failure(QStringLiteral("connect failed: no client"), -1);
    if (m_loopStarted || m_self)
        return Result<void>::failure(QStringLiteral("connect failed: already connecting"), -1);
    const QByteArray user = m_options.userName.toUtf8();
    Result<void> r = mqtt_client_link::check(
        mosquitto_int_option(m_client.get(), MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311), "connect");
    if (r)
        r = mqtt_client_link::check(
            mosquitto_username_pw_set(m_client.get(), user.constData(), m_options.password.constData()),
            "connect");
    if (!r)
        return r;
    // The library would look a name up on this thread, and the window would
    // wait as long as the resolver takes: it is looked up apart, and the
    // library gets the address.
    if (QHostAddress address; address.setAddress(m_options.host))
        return _connectTo(m_options.host);
    m_self = std::make_shared<MqttClientLink*>(this);
    QHostInfo::lookupHost(m_options.host, m_relay->owner, [self = m_self](const QHostInfo& info) {
        if (MqttClientLink* link = *self)
            link->_onLookedUp(info);
    });
    return Result<void>::success();
}

void MqttClientLink::_onLookedUp(const QHostInfo& info)
{
    const QList<QHostAddress> addresses = info.addresses();
    if (info.error() != QHostInfo::NoError || addresses.isEmpty()) {
        m_relay->reportFailure(-1, QStringLiteral("connect failed: %1").arg(info.errorString()));
        return;
    }
    // IPv4 first, as the broker listens there.
    auto v4 = std::find_if(addresses.cbegin(), addresses.cend(),
        [](const QHostAddress& a) { return a.protocol() == QAbstractSocket::IPv4Protocol; });
    const QHostAddress& address = v4 != addresses.cend() ? *v4 : addresses.first();
    if (auto r = _connectTo(address.toString()); !r)
        m_relay->reportFailure(r.code(), r.error());
}

Result<void> MqttClientLink::_connectTo(const QString& address)
{
    if (m_relay->stopFd < 0)
        return Result<void>::failure(QStringLiteral("connect failed: no event descriptor"), -1);
    // The network thread connects; any outcome arrives as a queued call.
    m_relay->address = address.toUtf8();
    m_relay->port = m_options.port;
    try {
        std::thread(&Relay::run, m_client, m_relay).detach();
    } catch (const std::system_error& e) {
        return Result<void>::failure(
            QStringLiteral("connect failed: %1").arg(QString::fromUtf8(e.what())), -1);
    }
    m_loopStarted = true;
    return Result<void>::success();
}

Result<void> MqttClientLink::subscribe(const QString& topic)
{
    if (!m_client)
        return Result<void>::failure(QStringLiteral("subscribe failed: no client"), -1);
    return mqtt_client_link::check(
        mosquitto_subscribe(m_client.get(), nullptr, topic.toUtf8().constData(), 1), "subscribe");
}

Result<void> MqttClientLink::unsubscribe(const QString& topic)
{
    if (!m_client)
        return Result<void>::failure(QStringLiteral("unsubscribe failed: no client"), -1);
    return mqtt_client_link::check(
        mosquitto_unsubscribe(m_client.get(), nullptr, topic.toUtf8().constData()), "unsubscribe");
}

Result<void> MqttClientLink::publish(const QString& topic, const QByteArray& data)
{
    if (!m_client)
        return Result<void>::failure(QStringLiteral("publish failed: no client"), -1);
    return mqtt_client_link::check(mosquitto_publish(m_client.get(), nullptr, topic.toUtf8().constData(),
                                       int(data.size()), data.constData(), 1, false),
        "publish");
}

bool MqttClientLink::takeMessages(std::vector<MqttIncoming>& out, std::shared_ptr<const void>& hold)
{
    out.clear();
    hold.reset();
    if (!m_taken || m_handedOver >= m_taken->entries.size()) {
        // A buffer still held by an earlier batch stays with it.
        constexpr size_t kKeepBytes = size_t(1) << 20;
        if (!m_taken || m_taken.use_count() > 1 || m_taken->bytes.capacity() > kKeepBytes)
            m_taken = std::make_shared<Inbox>();
        else
            m_taken->clear();
        m_handedOver = 0;
        if (!m_relay->swapInbox(*m_taken))
            return false;
    }
    // A backlog: this turn takes the oldest part, the next one the rest; a
    // part of long payloads ends at kMaxBatchBytes (one publication at least).
    const size_t last = std::min(m_taken->entries.size(), m_handedOver + kMaxBatch);
    size_t end = m_handedOver;
    for (size_t bytes = 0; end < last && (end == m_handedOver || bytes < kMaxBatchBytes); ++end)
        bytes += m_taken->entries[end].payloadSize;
    out.reserve(end - m_handedOver);
    const char* bytes = m_taken->bytes.data();
    for (size_t i = m_handedOver; i < end; ++i) {
        const Inbox::Entry& e = m_taken->entries[i];
        const char* topic = bytes + e.at;
        out.push_back(MqttIncoming { nullptr, std::string_view(topic, e.topicSize),
            std::string_view(topic + e.topicSize, e.payloadSize) });
    }
    m_handedOver = end;
    hold = m_taken;
    return end < m_taken->entries.size();
}

bool MqttClientLink::isConnected() const
{
    return m_relay->connected.load();
}
