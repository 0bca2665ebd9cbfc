#pragma once

#include "platform/result.h"
#include "services/mqtt_publish_filter.h"

#include <QByteArray>

#include <thread>

// One connection to the broker, and the library's way to it: the library
// connects to a listener of this tunnel's own on the loopback address, which
// takes exactly one connection, the one whose far end is the library's own
// socket, and closes at once. A pump thread then passes the bytes between
// the two sockets through an MqttPublishFilter (both sockets in one poll):
// the broker's side is read only while what it sent has gone on, so no more
// than a few chunks wait in memory whatever the broker sends.
// Either side's end (or a malformed stream) ends the other once what it had
// sent is written out: a broker's refusal in its CONNACK still reaches the
// library before the connection closes. All calls from one thread, the one
// that runs the library's loop.
class MqttBrokerTunnel
{
public:
    MqttBrokerTunnel(size_t maxTopicBytes, size_t maxPayloadBytes, MqttDropTally& tally);
    ~MqttBrokerTunnel();
    MqttBrokerTunnel(const MqttBrokerTunnel&) = delete;
    MqttBrokerTunnel& operator=(const MqttBrokerTunnel&) = delete;

    // Connects to the broker, waiting at most `timeoutMs` and not past the
    // moment `stopFd` becomes readable. A failure's code is the errno.
    Result<void> connectBroker(const QByteArray& address, int port, int stopFd, int timeoutMs);
    // Opens the listener the library connects to; returns its port.
    Result<int> listen();
    // Takes the library's connection (its socket `librarySocket`), closes the
    // listener and starts the pump.
    Result<void> accept(int librarySocket, int stopFd, int timeoutMs);
    // Ends the pump and closes every socket (also from the destructor).
    void end();

private:
    void _pump();

    MqttPublishFilter m_filter;
    int m_broker = -1;
    int m_listener = -1;
    int m_library = -1;
    int m_endFd = -1;
    std::thread m_pump;
};
