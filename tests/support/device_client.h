#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>

#include <memory>
#include <utility>

namespace mqtt
{
class async_client;
}

// A plain broker client standing in for a device in tests: publishes frames on
// "device_txd/<id>" and records what arrives on the topics it subscribes
// (callbacks on Paho's threads; read with received()).
class DeviceClient
{
public:
    DeviceClient(const QString& host, int port, const QString& user, const QString& password);
    ~DeviceClient();

    bool connect();
    bool subscribe(const QString& filter);
    bool publish(const QString& topic, const QByteArray& payload);
    // Fire and forget (QoS 0, nothing awaited): a device streaming as fast as it can.
    bool send(const QString& topic, const QByteArray& payload);
    QList<std::pair<QString, QByteArray>> received() const;

private:
    std::unique_ptr<mqtt::async_client> m_client;
    QString m_user, m_password;
    mutable QMutex m_mutex;
    QList<std::pair<QString, QByteArray>> m_received;
};
