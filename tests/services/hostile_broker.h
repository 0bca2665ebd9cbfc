// Brokers of the tests' own that misbehave as a broker may: a fake one that
// answers a connect and then sends what the test gives it, and a relay in
// front of a real Mosquitto that spoils the first connection after its
// CONNACK. Both live on the test's thread (its event loop serves them).
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <optional>

namespace hostile_broker
{

// The bytes of one MQTT packet: its first byte, the remaining length, the rest.
inline QByteArray packet(quint8 first, const QByteArray& rest)
{
    QByteArray out(1, char(first));
    quint32 n = quint32(rest.size());
    do {
        quint8 b = n % 128;
        n /= 128;
        out.append(char(n > 0 ? b | 0x80 : b));
    } while (n > 0);
    return out + rest;
}

// A PUBLISH of quality of service 0.
inline QByteArray publish(const QByteArray& topic, const QByteArray& payload)
{
    QByteArray rest;
    rest.append(char(topic.size() >> 8)).append(char(topic.size() & 0xff)).append(topic).append(payload);
    return packet(0x30, rest);
}

// How long the packet at the front of `bytes` is, when it is all there.
inline std::optional<qsizetype> wholePacket(const QByteArray& bytes)
{
    qsizetype length = 0;
    int shift = 0;
    for (qsizetype i = 1; i < bytes.size() && i <= 4; ++i) {
        length |= qsizetype(quint8(bytes[i]) & 0x7f) << shift;
        shift += 7;
        if ((quint8(bytes[i]) & 0x80) == 0)
            return i + 1 + length <= bytes.size() ? std::optional<qsizetype>(i + 1 + length) : std::nullopt;
    }
    return std::nullopt;
}

// Answers CONNECT with CONNACK (accepted), SUBSCRIBE with SUBACK and PINGREQ
// with PINGRESP; after the CONNACK of its first connection it sends
// `afterFirstConnack` and, with `closeAfter`, closes that connection.
class FakeBroker : public QObject
{
public:
    QByteArray afterFirstConnack;
    bool closeAfter = false;
    int connections = 0;

    bool listen() { return m_server.listen(QHostAddress::LocalHost); }
    int port() const { return int(m_server.serverPort()); }
    // Sends to the newest connection.
    void send(const QByteArray& bytes)
    {
        if (m_last)
            m_last->write(bytes);
    }

    FakeBroker()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                const int number = ++connections;
                m_last = socket;
                auto* buffer = new QByteArray;
                connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, this,
                    [this, socket, buffer, number] { _answer(*socket, *buffer, number); });
            }
        });
    }

private:
    void _answer(QTcpSocket& socket, QByteArray& buffer, int number)
    {
        buffer += socket.readAll();
        while (const std::optional<qsizetype> size = wholePacket(buffer)) {
            const quint8 type = quint8(buffer[0]) >> 4;
            const QByteArray body = buffer.mid(2, 2);
            buffer.remove(0, *size);
            if (type == 1) {
                socket.write(QByteArray::fromHex("20020000"));
                if (number == 1) {
                    socket.write(afterFirstConnack);
                    if (closeAfter)
                        socket.disconnectFromHost();
                }
            } else if (type == 8) {
                socket.write(QByteArray::fromHex("9003") + body + QByteArray(1, '\x01'));
            } else if (type == 12) {
                socket.write(QByteArray::fromHex("d000"));
            }
        }
    }

    QTcpServer m_server;
    QPointer<QTcpSocket> m_last;
};

// Relays every connection to a real broker; on the first one it passes the
// broker's CONNACK on, then sends `damage` in place of what follows.
class DamagingRelay : public QObject
{
public:
    QByteArray damage;
    int connections = 0;

    DamagingRelay(QString brokerHost, int brokerPort)
        : m_host(std::move(brokerHost))
        , m_port(brokerPort)
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* client = m_server.nextPendingConnection())
                _relay(client, ++connections == 1);
        });
    }
    bool listen() { return m_server.listen(QHostAddress::LocalHost); }
    int port() const { return int(m_server.serverPort()); }

private:
    void _relay(QTcpSocket* client, bool spoil)
    {
        auto* broker = new QTcpSocket(client);
        broker->connectToHost(m_host, quint16(m_port));
        connect(client, &QTcpSocket::readyRead, broker, [client, broker] {
            if (broker->state() == QAbstractSocket::ConnectedState)
                broker->write(client->readAll());
        });
        connect(
            broker, &QTcpSocket::connected, broker, [client, broker] { broker->write(client->readAll()); });
        connect(broker, &QTcpSocket::readyRead, client, [this, client, broker, spoil] {
            if (!spoil) {
                client->write(broker->readAll());
                return;
            }
            // The CONNACK is four bytes; the damage takes the place of the rest.
            if (broker->bytesAvailable() < 4 || client->property("spoilt").toBool())
                return;
            client->write(broker->read(4));
            client->write(damage);
            client->setProperty("spoilt", true);
        });
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        connect(broker, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
    }

    QTcpServer m_server;
    QString m_host;
    int m_port;
};

} // namespace hostile_broker
