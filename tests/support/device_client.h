#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <set>
#include <utility>

struct mosquitto;
struct mosquitto_message;

// A plain broker client standing in for a device in tests: publishes frames on
// "device_txd/<id>" and records what arrives on the topics it subscribes
// (callbacks on the client's network thread; read with received()).
class DeviceClient
{
public:
    DeviceClient(const QString& host, int port, const QString& user, const QString& password);
    ~DeviceClient();
    DeviceClient(const DeviceClient&) = delete;
    DeviceClient& operator=(const DeviceClient&) = delete;

    bool connect();
    bool subscribe(const QString& filter);
    bool publish(const QString& topic, const QByteArray& payload);
    // Fire and forget (QoS 0, nothing awaited): a device streaming as fast as it can.
    bool send(const QString& topic, const QByteArray& payload);
    QList<std::pair<QString, QByteArray>> received() const;

private:
    static void onConnect(mosquitto*, void* self, int rc);
    static void onAcknowledged(mosquitto*, void* self, int mid);
    static void onSubscribed(mosquitto*, void* self, int mid, int, const int*);
    static void onMessage(mosquitto*, void* self, const mosquitto_message* message);
    // Waits (bounded) until the broker acknowledged message id `mid`.
    bool waitAcknowledged(int mid);

    mosquitto* m_client = nullptr;
    QString m_host;
    int m_port = 0;
    bool m_loopStarted = false;

    std::mutex m_stateMutex;
    std::condition_variable m_stateChanged;
    int m_connectResult = -1; // the broker's connect return code once it answered
    std::set<int> m_acknowledged; // acknowledged, not yet awaited
    std::set<int> m_unawaited; // sent without waiting, not yet acknowledged

    mutable QMutex m_mutex;
    QList<std::pair<QString, QByteArray>> m_received;
};
