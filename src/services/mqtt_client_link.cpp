#include "services/mqtt_client_link.h"

#include <QDebug>
#include <QMetaObject>
#include <QObject>

#include <mqtt/async_client.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>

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
};

// The relay is shared with every Paho callback. The owner pointer is read and
// the queued call posted under the mutex; the link clears it (under the same
// mutex) before the service can go away, so a late callback posts nothing.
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
};

// Failures of the connect call itself. Success is taken from the connected
// handler: Paho's connect listener fires twice on a first connect.
class MqttClientLink::ConnectListener : public virtual mqtt::iaction_listener
{
public:
    explicit ConnectListener(std::shared_ptr<Relay> relay)
        : m_relay(std::move(relay))
    {
    }
    void on_failure(const mqtt::token& tok) override
    {
        const int rc = tok.get_return_code();
        const QString error = QStringLiteral("connect failed, return code %1").arg(rc);
        m_relay->post([rc, error](MqttLinkSink* s, quint64 gen) { s->_onConnectFailed(gen, rc, error); });
    }
    void on_success(const mqtt::token&) override { }

private:
    std::shared_ptr<Relay> m_relay;
};

namespace
{
QString describe(const mqtt::exception& e)
{
    return QString::fromStdString(e.what());
}

// The C library records its protocol events and every function it enters in
// an in-memory trace, formatted as text, whether or not anyone reads it: on a
// busy stream that was a fifth of its receive thread. Nothing here reads the
// trace, so only errors are recorded, unless a developer asked for a trace
// through the library's own variables. Set after the library made its first
// client (which reads those variables).
void quietLibraryTrace()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (qEnvironmentVariableIsEmpty("MQTT_C_CLIENT_TRACE")
            && qEnvironmentVariableIsEmpty("MQTT_C_CLIENT_TRACE_LEVEL"))
            MQTTAsync_setTraceLevel(MQTTASYNC_TRACE_ERROR);
    });
}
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
    m_listener = std::make_unique<ConnectListener>(m_relay);
    const std::string uri = QStringLiteral("tcp://%1:%2").arg(options.host).arg(options.port).toStdString();
    // No persistence: nothing is written to the working directory.
    m_client = std::make_unique<mqtt::async_client>(uri, options.clientId.toStdString(), 0, nullptr);
    quietLibraryTrace();

    auto relay = m_relay;
    m_client->set_connected_handler([relay](const std::string&) {
        relay->post([](MqttLinkSink* s, quint64 gen) { s->_onConnected(gen); });
    });
    m_client->set_connection_lost_handler([relay](const std::string&) {
        relay->post([](MqttLinkSink* s, quint64 gen) { s->_onConnectionLost(gen); });
    });
    m_client->set_message_callback([relay](mqtt::const_message_ptr msg) {
        // Copied here: the message is then released on the thread that made it.
        if (msg)
            relay->receive(msg->get_topic(), msg->get_payload());
    });
}

std::shared_ptr<void> MqttClientLink::holdLibraryThreads()
{
    try {
        // Never connected: no socket, no thread of its own.
        return std::make_shared<mqtt::async_client>("tcp://127.0.0.1:1", "corvane-idle-holder", 0, nullptr);
    } catch (const mqtt::exception&) {
        return nullptr; // without it, only the waits come back
    }
}

MqttClientLink::~MqttClientLink()
{
    m_relay->detach();
    if (!m_client)
        return;
    try {
        if (m_client->is_connected())
            m_client->disconnect(0)->wait_for(std::chrono::seconds(2));
    } catch (const mqtt::exception&) {
        // Already disconnected or refused: destroying the client is what matters.
    }
    m_client.reset();
}

Result<void> MqttClientLink::connect()
{
    const auto opts
        = mqtt::connect_options_builder()
              .mqtt_version(MQTTVERSION_3_1_1)
              .clean_session(true)
              .keep_alive_interval(std::chrono::seconds(30))
              .connect_timeout(std::chrono::seconds(5))
              .automatic_reconnect(std::chrono::seconds(1), std::chrono::seconds(4))
              .user_name(m_options.userName.toStdString())
              .password(mqtt::binary_ref(m_options.password.constData(), m_options.password.size()))
              .finalize();
    try {
        m_client->connect(opts, nullptr, *m_listener);
    } catch (const mqtt::exception& e) {
        return Result<void>::failure(describe(e), e.get_return_code());
    }
    return Result<void>::success();
}

Result<void> MqttClientLink::subscribe(const QString& topic)
{
    try {
        m_client->subscribe(topic.toStdString(), 1);
    } catch (const mqtt::exception& e) {
        return Result<void>::failure(describe(e), e.get_return_code());
    }
    return Result<void>::success();
}

Result<void> MqttClientLink::unsubscribe(const QString& topic)
{
    try {
        m_client->unsubscribe(topic.toStdString());
    } catch (const mqtt::exception& e) {
        return Result<void>::failure(describe(e), e.get_return_code());
    }
    return Result<void>::success();
}

Result<void> MqttClientLink::publish(const QString& topic, const QByteArray& data)
{
    try {
        m_client->publish(topic.toStdString(), data.constData(), size_t(data.size()), 1, false);
    } catch (const mqtt::exception& e) {
        return Result<void>::failure(describe(e), e.get_return_code());
    }
    return Result<void>::success();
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
    return m_client && m_client->is_connected();
}
