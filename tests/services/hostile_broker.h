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

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>

#include <poll.h>
#include <sys/socket.h>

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

// The fixed header of a packet whose rest is `length` bytes long.
inline QByteArray fixedHeader(quint8 first, qint64 length)
{
    QByteArray out(1, char(first));
    do {
        quint8 b = quint8(length % 128);
        length /= 128;
        out.append(char(length > 0 ? b | 0x80 : b));
    } while (length > 0);
    return out;
}

// A PUBLISH of the given quality of service and packet id.
inline QByteArray publishAt(int qos, quint16 id, const QByteArray& topic, const QByteArray& payload)
{
    QByteArray rest;
    rest.append(char(topic.size() >> 8)).append(char(topic.size() & 0xff)).append(topic);
    if (qos > 0)
        rest.append(char(id >> 8)).append(char(id & 0xff));
    return packet(quint8(0x30 | qos << 1), rest + payload);
}

// An acknowledgement (PUBACK, PUBREC, PUBREL, PUBCOMP: its first byte) of one packet id.
inline QByteArray ack(quint8 first, quint16 id)
{
    return packet(first, QByteArray(1, char(id >> 8)) + char(id & 0xff));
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
    // Every packet the client sent other than CONNECT, SUBSCRIBE and PINGREQ, whole.
    QList<QByteArray> received;

    bool listen() { return m_server.listen(QHostAddress::LocalHost); }
    int port() const { return int(m_server.serverPort()); }
    // Sends to the newest connection.
    void send(const QByteArray& bytes)
    {
        if (m_last)
            m_last->write(bytes);
    }

    // Sends a PUBLISH of `payloadSize` bytes (QoS and id as given)
    // to the newest connection straight through its socket, a piece at a
    // time: the test never holds the publication. Waits on this thread for
    // the socket to take each piece; false when it fails.
    bool sendLongPublication(const QByteArray& topic, qint64 payloadSize, int qos = 0, quint16 id = 0)
    {
        if (!m_last)
            return false;
        m_last->flush();
        if (m_last->bytesToWrite() > 0 && !m_last->waitForBytesWritten(5000))
            return false;
        QByteArray head = QByteArray(1, char(topic.size() >> 8)) + char(topic.size() & 0xff) + topic;
        if (qos > 0)
            head += QByteArray(1, char(id >> 8)) + char(id & 0xff);
        head.prepend(fixedHeader(quint8(0x30 | qos << 1), head.size() + payloadSize));
        const int fd = int(m_last->socketDescriptor());
        const auto sendAll = [fd](const char* data, size_t n) {
            while (n > 0) {
                pollfd out { fd, POLLOUT, 0 };
                if (::poll(&out, 1, 10000) != 1)
                    return false;
                const ssize_t sent = ::send(fd, data, n, MSG_NOSIGNAL | MSG_DONTWAIT);
                if (sent < 0 && errno != EAGAIN && errno != EINTR)
                    return false;
                data += std::max<ssize_t>(sent, 0);
                n -= size_t(std::max<ssize_t>(sent, 0));
            }
            return true;
        };
        // One piece sent again and again: nothing is allocated on the way.
        const QByteArray piece(256 * 1024, 'p');
        bool sent = sendAll(head.constData(), size_t(head.size()));
        for (qint64 left = payloadSize; sent && left > 0; left -= std::min<qint64>(left, piece.size()))
            sent = sendAll(piece.constData(), size_t(std::min<qint64>(left, piece.size())));
        return sent;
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
            const QByteArray whole = buffer.left(*size);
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
            } else {
                received.push_back(whole);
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
