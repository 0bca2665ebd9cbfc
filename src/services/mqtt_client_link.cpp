#include "services/mqtt_client_link.h"

#include <QDebug>
#include <QMetaObject>
#include <QObject>

#include <mqtt/async_client.h>

#include <chrono>
#include <mutex>

// The relay is shared with every Paho callback. The owner pointer is read and
// the queued call posted under the mutex; the link clears it (under the same
// mutex) before the service can go away, so a late callback posts nothing.
// Received publications wait in the inbox; `drainPosted` says a drain call is
// on its way, so further arrivals only append.
struct MqttClientLink::Relay {
    std::mutex mutex;
    QObject* owner = nullptr; // the sink's thread context; null once detached
    MqttLinkSink* sink = nullptr;
    quint64 generation = 0;
    std::vector<MqttIncoming> inbox;
    bool drainPosted = false;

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
        inbox.clear();
    }

    void receive(MqttIncoming message)
    {
        std::lock_guard lock(mutex);
        if (!owner)
            return;
        inbox.push_back(std::move(message));
        if (!drainPosted) {
            drainPosted = true;
            postDrain();
        }
    }

    void take(std::vector<MqttIncoming>& out)
    {
        out.clear();
        std::lock_guard lock(mutex);
        if (inbox.size() <= kMaxBatch) {
            out.swap(inbox);
            drainPosted = false;
            return;
        }
        // A backlog: this turn takes the oldest part, the next drain the rest.
        out.assign(
            std::make_move_iterator(inbox.begin()), std::make_move_iterator(inbox.begin() + kMaxBatch));
        inbox.erase(inbox.begin(), inbox.begin() + kMaxBatch);
        if (owner)
            postDrain();
    }

private:
    static constexpr size_t kMaxBatch = MqttClientLink::kMaxBatch;

    // Under the mutex.
    void postDrain()
    {
        QMetaObject::invokeMethod(
            owner, [sink = sink, gen = generation]() { sink->_onMessages(gen); }, Qt::QueuedConnection);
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
        if (!msg)
            return;
        const std::string& topic = msg->get_topic();
        const std::string& payload = msg->get_payload(); // a static empty string when there is none
        MqttIncoming in;
        in.topic = std::string_view(topic);
        in.payload = std::string_view(payload.data(), payload.size());
        in.hold = std::move(msg);
        relay->receive(std::move(in));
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

void MqttClientLink::takeMessages(std::vector<MqttIncoming>& out)
{
    m_relay->take(out);
}

bool MqttClientLink::isConnected() const
{
    return m_client && m_client->is_connected();
}
