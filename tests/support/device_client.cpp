/*
 * Runs an MQTT client on libmosquitto's own network thread and puts blocking calls on top of it.
 * The callbacks record the connect result, the acknowledged message ids and the received messages;
 * connect(), subscribe() and publish() wait up to five seconds for the matching record.
 * m_stateMutex guards the connect result and both id sets, m_mutex the message list. connect() has
 * to come first, as it starts the thread that runs the callbacks.
 */
#include "support/device_client.h"

#include <QMutexLocker>
#include <QUuid>

#include <mosquitto.h>

#include <chrono>

namespace device_client
{
constexpr auto kWait = std::chrono::seconds(5);
}

DeviceClient::DeviceClient(const QString& host, int port, const QString& user, const QString& password)
    : m_host(host)
    , m_port(port)
{
    mosquitto_lib_init();
    // A broker drops the older of two connections with the same client id, so each client gets a
    // random one.
    const QByteArray id = "test-device-" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    m_client = mosquitto_new(id.constData(), true, this);
    if (!m_client)
        return;
    mosquitto_int_option(m_client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    mosquitto_username_pw_set(m_client, user.toUtf8().constData(), password.toUtf8().constData());
    mosquitto_connect_callback_set(m_client, &DeviceClient::onConnect);
    mosquitto_publish_callback_set(m_client, &DeviceClient::onAcknowledged);
    mosquitto_subscribe_callback_set(m_client, &DeviceClient::onSubscribed);
    mosquitto_message_callback_set(m_client, &DeviceClient::onMessage);
}

DeviceClient::~DeviceClient()
{
    if (!m_client)
        return;
    // The loop thread ends by itself only after the disconnect, and loop_stop without force joins
    // it. Destroying the client comes last because the callbacks still use it and this object
    // until then.
    if (m_loopStarted) {
        mosquitto_disconnect(m_client);
        mosquitto_loop_stop(m_client, false);
    }
    mosquitto_destroy(m_client);
}

void DeviceClient::onConnect(mosquitto*, void* self, int rc)
{
    auto* d = static_cast<DeviceClient*>(self);
    std::lock_guard lock(d->m_stateMutex);
    d->m_connectResult = rc;
    d->m_stateChanged.notify_all();
}

void DeviceClient::onAcknowledged(mosquitto*, void* self, int mid)
{
    auto* d = static_cast<DeviceClient*>(self);
    std::lock_guard lock(d->m_stateMutex);
    // A frame sent without waiting leaves nothing behind (its id comes round again).
    if (d->m_unawaited.erase(mid) == 0)
        d->m_acknowledged.insert(mid);
    d->m_stateChanged.notify_all();
}

void DeviceClient::onSubscribed(mosquitto* client, void* self, int mid, int, const int*)
{
    // Subscriptions and publishes draw their ids from one counter per client, so one set serves
    // both.
    onAcknowledged(client, self, mid);
}

void DeviceClient::onMessage(mosquitto*, void* self, const mosquitto_message* m)
{
    auto* d = static_cast<DeviceClient*>(self);
    QMutexLocker lock(&d->m_mutex);
    // The library frees the message once the callback returns, hence the deep copies.
    d->m_received.push_back({ QString::fromUtf8(m->topic),
        QByteArray(static_cast<const char*>(m->payload), qsizetype(m->payloadlen)) });
}

bool DeviceClient::waitAcknowledged(int mid)
{
    std::unique_lock lock(m_stateMutex);
    // Erasing uses the id up, so an acknowledgement that came before the wait still counts, but
    // only once.
    return m_stateChanged.wait_for(lock, device_client::kWait, [&] { return m_acknowledged.erase(mid) > 0; });
}

bool DeviceClient::connect()
{
    if (!m_client || m_loopStarted)
        return false;
    if (mosquitto_connect_async(m_client, m_host.toUtf8().constData(), m_port, 60) != MOSQ_ERR_SUCCESS)
        return false;
    if (mosquitto_loop_start(m_client) != MOSQ_ERR_SUCCESS)
        return false;
    m_loopStarted = true;
    std::unique_lock lock(m_stateMutex);
    // -1 keeps waiting, 0 is an accepted connection, and a refusal such as 5 ends the wait at once
    // with false.
    return m_stateChanged.wait_for(lock, device_client::kWait, [&] { return m_connectResult >= 0; })
        && m_connectResult == 0;
}

bool DeviceClient::subscribe(const QString& filter)
{
    int mid = 0;
    if (!m_client || mosquitto_subscribe(m_client, &mid, filter.toUtf8().constData(), 1) != MOSQ_ERR_SUCCESS)
        return false;
    return waitAcknowledged(mid);
}

bool DeviceClient::publish(const QString& topic, const QByteArray& payload)
{
    int mid = 0;
    if (!m_client
        || mosquitto_publish(
               m_client, &mid, topic.toUtf8().constData(), int(payload.size()), payload.constData(), 1, false)
            != MOSQ_ERR_SUCCESS)
        return false;
    return waitAcknowledged(mid);
}

bool DeviceClient::send(const QString& topic, const QByteArray& payload)
{
    int mid = 0;
    if (!m_client
        || mosquitto_publish(
               m_client, &mid, topic.toUtf8().constData(), int(payload.size()), payload.constData(), 0, false)
            != MOSQ_ERR_SUCCESS)
        return false;
    // The callback may have run before this lock is taken. Whichever side comes second removes the
    // id the first one left, so neither set grows.
    std::lock_guard lock(m_stateMutex);
    if (m_acknowledged.erase(mid) == 0)
        m_unawaited.insert(mid);
    return true;
}

QList<std::pair<QString, QByteArray>> DeviceClient::received() const
{
    QMutexLocker lock(&m_mutex);
    return m_received;
}
