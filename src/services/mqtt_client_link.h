#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QString>

#include <memory>

class MqttMessageService;
namespace mqtt {
class async_client;
}

// One Paho async client bound to one connect attempt of MqttMessageService
// (its generation). Paho calls back on its own threads; each callback copies
// what it needs and makes one queued call into the service, tagged with the
// generation, so a callback of a replaced client is recognised and ignored.
// Destroying the link detaches the callbacks first, then disconnects (bounded
// wait) and destroys the client, which also stops Paho's silent retries after a
// refused login.
class MqttClientLink {
public:
    struct Options {
        QString host;
        int port = 0;
        QString clientId;
        QString userName;
        QByteArray password; // never logged
    };

    MqttClientLink(MqttMessageService* owner, quint64 generation, const Options& options);
    ~MqttClientLink();
    MqttClientLink(const MqttClientLink&) = delete;
    MqttClientLink& operator=(const MqttClientLink&) = delete;

    quint64 generation() const { return m_generation; }

    // Starts connecting; the outcome arrives as a queued call (connected or failed).
    Result<void> connect();
    Result<void> subscribe(const QString& topic);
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
