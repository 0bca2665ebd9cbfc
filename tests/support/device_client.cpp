#include "support/device_client.h"

#include <QMutexLocker>
#include <QUuid>

#include <mqtt/async_client.h>

DeviceClient::DeviceClient(const QString& host, int port, const QString& user, const QString& password)
    : m_user(user)
    , m_password(password)
{
    // Paho refuses a publication once 100 wait to be written (its default):
    // a streaming device keeps far more under way.
    constexpr int kBuffered = 100000;
    m_client = std::make_unique<mqtt::async_client>(
        QStringLiteral("tcp://%1:%2").arg(host).arg(port).toStdString(),
        "test-device-" + QUuid::createUuid().toString().toStdString(), kBuffered, nullptr);
    m_client->set_message_callback([this](mqtt::const_message_ptr m) {
        QMutexLocker lock(&m_mutex);
        const auto& p = m->get_payload_ref();
        m_received.push_back(
            { QString::fromStdString(m->get_topic()), QByteArray(p.data(), qsizetype(p.size())) });
    });
}

DeviceClient::~DeviceClient()
{
    try {
        if (m_client->is_connected())
            m_client->disconnect()->wait_for(std::chrono::seconds(2));
    } catch (const mqtt::exception&) {
    }
}

bool DeviceClient::connect()
{
    auto opts = mqtt::connect_options_builder()
                    .mqtt_version(MQTTVERSION_3_1_1)
                    .clean_session(true)
                    .user_name(m_user.toStdString())
                    .password(m_password.toStdString())
                    .connect_timeout(std::chrono::seconds(5))
                    .finalize();
    try {
        return m_client->connect(opts)->wait_for(std::chrono::seconds(5));
    } catch (const mqtt::exception&) {
        return false;
    }
}

bool DeviceClient::subscribe(const QString& filter)
{
    try {
        return m_client->subscribe(filter.toStdString(), 1)->wait_for(std::chrono::seconds(5));
    } catch (const mqtt::exception&) {
        return false;
    }
}

bool DeviceClient::publish(const QString& topic, const QByteArray& payload)
{
    try {
        return m_client->publish(topic.toStdString(), payload.constData(), size_t(payload.size()), 1, false)
            ->wait_for(std::chrono::seconds(5));
    } catch (const mqtt::exception&) {
        return false;
    }
}

bool DeviceClient::send(const QString& topic, const QByteArray& payload)
{
    try {
        m_client->publish(topic.toStdString(), payload.constData(), size_t(payload.size()), 0, false);
        return true;
    } catch (const mqtt::exception&) {
        return false;
    }
}

QList<std::pair<QString, QByteArray>> DeviceClient::received() const
{
    QMutexLocker lock(&m_mutex);
    return m_received;
}
