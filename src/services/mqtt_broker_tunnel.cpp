#include "services/mqtt_broker_tunnel.h"

#include <QString>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace mqtt_broker_tunnel
{
// What one read takes, and how much may wait for a socket before the other
// side is read again.
constexpr size_t kChunk = 64 * 1024;

void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

Result<void> failure(const char* what, int error)
{
    return Result<void>::failure(QStringLiteral("connect failed: %1: %2")
                                     .arg(QLatin1String(what), QString::fromUtf8(std::strerror(error))),
        error);
}

// Waits for `events` on `fd` for at most `timeoutMs`; ETIMEDOUT, or ECANCELED
// once `stopFd` is readable.
int waitFor(int fd, short events, int stopFd, int timeoutMs)
{
    pollfd fds[2] = { { fd, events, 0 }, { stopFd, POLLIN, 0 } };
    for (;;) {
        const int n = ::poll(fds, stopFd >= 0 ? 2 : 1, timeoutMs);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ETIMEDOUT;
        if (stopFd >= 0 && (fds[1].revents & POLLIN))
            return ECANCELED;
        return 0;
    }
}

bool sameAddress(const sockaddr_storage& a, socklen_t aSize, const sockaddr_storage& b, socklen_t bSize)
{
    return aSize == bSize && a.ss_family == AF_INET && b.ss_family == AF_INET
        && std::memcmp(&reinterpret_cast<const sockaddr_in&>(a).sin_addr,
               &reinterpret_cast<const sockaddr_in&>(b).sin_addr, sizeof(in_addr))
        == 0
        && reinterpret_cast<const sockaddr_in&>(a).sin_port
        == reinterpret_cast<const sockaddr_in&>(b).sin_port;
}

// Writes what waits in `out` to `fd`, as far as it takes it now; false when
// the socket failed.
bool writeSome(int fd, MqttRelayBytes& out)
{
    while (!out.empty()) {
        const ssize_t n = ::send(fd, out.data(), out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            out.consume(size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
    return true;
}

// Reads one chunk from `fd` into `buffer`: its size, 0 at the end of the
// stream, -1 when there is nothing yet, -2 on a failure.
ssize_t readSome(int fd, char* buffer)
{
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, kChunk, MSG_DONTWAIT);
        if (n >= 0)
            return n;
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? -1 : -2;
    }
}
}

MqttBrokerTunnel::MqttBrokerTunnel(size_t maxTopicBytes, size_t maxPayloadBytes, MqttDropTally& tally)
    : m_filter(maxTopicBytes, maxPayloadBytes, tally)
{
}

MqttBrokerTunnel::~MqttBrokerTunnel()
{
    end();
}

Result<void> MqttBrokerTunnel::connectBroker(const QByteArray& address, int port, int stopFd, int timeoutMs)
{
    using namespace mqtt_broker_tunnel;
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const QByteArray service = QByteArray::number(port);
    if (::getaddrinfo(address.constData(), service.constData(), &hints, &found) != 0 || !found)
        return failure("address", EINVAL);
    const int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0 && ::connect(fd, found->ai_addr, found->ai_addrlen) != 0)
        error = errno == EINPROGRESS ? waitFor(fd, POLLOUT, stopFd, timeoutMs) : errno;
    ::freeaddrinfo(found);
    if (fd >= 0 && error == 0) {
        socklen_t size = sizeof(error);
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
            error = errno;
    }
    if (error != 0) {
        if (fd >= 0)
            ::close(fd);
        return Result<void>::failure(
            QStringLiteral("connect failed: %1").arg(QString::fromUtf8(std::strerror(error))), error);
    }
    m_broker = fd;
    return Result<void>::success();
}

Result<int> MqttBrokerTunnel::listen()
{
    using namespace mqtt_broker_tunnel;
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in at {};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(at);
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&at), sizeof(at)) != 0
        || ::listen(m_listener, 1) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&at), &size) != 0) {
        const int error = errno;
        closeFd(m_listener);
        return Result<int>::failureOf(failure("relay", error));
    }
    return Result<int>::success(int(ntohs(at.sin_port)));
}

Result<void> MqttBrokerTunnel::accept(int librarySocket, int stopFd, int timeoutMs)
{
    using namespace mqtt_broker_tunnel;
    sockaddr_storage expected {};
    socklen_t expectedSize = sizeof(expected);
    if (librarySocket < 0
        || ::getsockname(librarySocket, reinterpret_cast<sockaddr*>(&expected), &expectedSize) != 0)
        return failure("relay", librarySocket < 0 ? ENOTCONN : errno);
    // Anyone else who reaches the port first is turned away.
    while (m_library < 0) {
        if (const int error = waitFor(m_listener, POLLIN, stopFd, timeoutMs); error != 0) {
            closeFd(m_listener);
            return failure("relay", error);
        }
        sockaddr_storage peer {};
        socklen_t peerSize = sizeof(peer);
        const int fd = ::accept4(
            m_listener, reinterpret_cast<sockaddr*>(&peer), &peerSize, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0 && (errno == EAGAIN || errno == EINTR || errno == ECONNABORTED))
            continue;
        if (fd < 0) {
            const int error = errno;
            closeFd(m_listener);
            return failure("relay", error);
        }
        if (sameAddress(peer, peerSize, expected, expectedSize))
            m_library = fd;
        else
            ::close(fd);
    }
    closeFd(m_listener);
    m_endFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_endFd < 0)
        return failure("relay", errno);
    try {
        m_pump = std::thread(&MqttBrokerTunnel::_pump, this);
    } catch (const std::system_error& e) {
        return failure("relay", e.code().value());
    }
    return Result<void>::success();
}

void MqttBrokerTunnel::end()
{
    using namespace mqtt_broker_tunnel;
    if (m_pump.joinable()) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_endFd, &one, sizeof(one));
        m_pump.join();
    }
    closeFd(m_endFd);
    closeFd(m_listener);
    closeFd(m_library);
    closeFd(m_broker);
}

// Passes bytes both ways until either side ends, a socket fails, the broker's
// stream is malformed or end() is called. A side that ended is no longer
// read; what it sent before still goes to the other side, then the pump
// closes both (the library then sees its connection lost).
void MqttBrokerTunnel::_pump()
{
    using namespace mqtt_broker_tunnel;
    MqttRelayBytes toLibrary;
    MqttRelayBytes toBroker;
    std::vector<char> buffer(kChunk);
    bool brokerOpen = true;
    bool libraryOpen = true;
    for (;;) {
        if ((!brokerOpen && toLibrary.empty()) || (!libraryOpen && toBroker.empty()))
            break;
        const bool readBroker
            = brokerOpen && toLibrary.size() < kChunk && toBroker.size() < kChunk && !m_filter.backedUp();
        const bool readLibrary = libraryOpen && toBroker.size() < kChunk;
        // A side waited on for nothing stays out of the poll: its end
        // (POLLHUP) would wake it at once, again and again.
        const short brokerEvents = short((readBroker ? POLLIN : 0) | (toBroker.empty() ? 0 : POLLOUT));
        const short libraryEvents = short((readLibrary ? POLLIN : 0) | (toLibrary.empty() ? 0 : POLLOUT));
        pollfd fds[3] = {
            { brokerEvents != 0 ? m_broker : -1, brokerEvents, 0 },
            { libraryEvents != 0 ? m_library : -1, libraryEvents, 0 },
            { m_endFd, POLLIN, 0 },
        };
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[2].revents & POLLIN) {
            writeSome(m_broker, toBroker);
            break;
        }
        if ((fds[0].revents | fds[1].revents) & POLLNVAL)
            break;
        if ((fds[0].revents & (POLLOUT | POLLERR | POLLHUP)) && !writeSome(m_broker, toBroker))
            break;
        if ((fds[1].revents & (POLLOUT | POLLERR | POLLHUP)) && !writeSome(m_library, toLibrary))
            break;
        if (readBroker && (fds[0].revents & (POLLIN | POLLERR | POLLHUP))) {
            const ssize_t n = readSome(m_broker, buffer.data());
            if (n == 0 || n == -2
                || (n > 0 && !m_filter.fromBroker(buffer.data(), size_t(n), toLibrary, toBroker)))
                brokerOpen = false;
        }
        if (readLibrary && (fds[1].revents & (POLLIN | POLLERR | POLLHUP))) {
            const ssize_t n = readSome(m_library, buffer.data());
            if (n == 0 || n == -2)
                libraryOpen = false;
            else if (n > 0)
                m_filter.fromLibrary(buffer.data(), size_t(n), toBroker);
        }
        // What one side's read made is written at once where the socket takes it.
        if (!writeSome(m_broker, toBroker) || !writeSome(m_library, toLibrary))
            break;
    }
    // The library sees its connection end; the broker's goes with it.
    ::shutdown(m_library, SHUT_RDWR);
    ::shutdown(m_broker, SHUT_RDWR);
}
