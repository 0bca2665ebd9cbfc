/*
 * Connects the simulated devices to an MQTT broker and lets them be steered by text lines. Frames
 * go out through publish() on a topic for each device; commands come in through onMessage() and
 * received() and reach the device in answer(). The mosquitto callbacks run on the library's own
 * thread, so they pass connection results on under m_stateMutex and queue messages to this
 * object's thread. start() must succeed before the devices report online and their timers run.
 * Lines from standard input and from the control topic both end in control().
 */
#include "simulator.h"

#include "simulated_device.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <mosquitto.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace
{
const QString kControlTopic = QStringLiteral("simulator/control");
}

Simulator::Simulator(Options options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
{
    connect(&m_streamTimer, &QTimer::timeout, this, &Simulator::streamTick);
    for (const QString& id : std::as_const(m_options.deviceIds)) {
        // An id listed twice gives one device; the first one stays.
        if (m_devices.count(id))
            continue;
        // The id is captured by value because the callback outlives the loop.
        auto device
            = std::make_unique<SimulatedDevice>(id, [this, id](const QByteArray& f) { publish(id, f); });
        if (const auto channel = m_options.transmitterChannels.constFind(id);
            channel != m_options.transmitterChannels.cend())
            device->setTransmitterChannel(*channel);
        m_devices.emplace(id, std::move(device));
    }
}

// Disconnecting lets the network loop end, and mosquitto_loop_stop() without force waits for its
// thread. Only then may the client be destroyed, as a callback could otherwise still be using it.
// If the loop was not started, there is no thread to wait for.
Simulator::~Simulator()
{
    if (!m_client)
        return;
    if (m_loopStarted) {
        mosquitto_disconnect(m_client);
        mosquitto_loop_stop(m_client, false);
    }
    mosquitto_destroy(m_client);
}

void Simulator::onConnect(mosquitto*, void* self, int rc)
{
    auto* sim = static_cast<Simulator*>(self);
    std::unique_lock lock(sim->m_stateMutex);
    sim->m_connectResult = rc;
    sim->m_connected = rc == 0;
    // exchange() returns the earlier value, so the first successful connection gives false and
    // leaves the subscribing to start(). A refused connection does not touch m_everConnected.
    const bool again = rc == 0 && std::exchange(sim->m_everConnected, true);
    lock.unlock();
    sim->m_stateChanged.notify_all();
    // A clean session: after an automatic reconnect the broker has forgotten
    // the subscriptions.
    if (again && !sim->subscribeAll())
        std::fprintf(stderr, "subscribe failed after reconnect\n");
}

void Simulator::onDisconnect(mosquitto*, void* self, int)
{
    static_cast<Simulator*>(self)->m_connected = false;
}

// Stores the id of the acknowledged request, which start() compares with the one it sent. After a
// reconnect nobody waits for it.
void Simulator::onSubscribed(mosquitto*, void* self, int mid, int, const int*)
{
    auto* sim = static_cast<Simulator*>(self);
    {
        std::lock_guard lock(sim->m_stateMutex);
        sim->m_subscribedMid = mid;
    }
    sim->m_stateChanged.notify_all();
}

// The library frees the message once the callback returns, so topic and payload are copied first.
// The queued call then runs received() on this object's thread, where the devices and timers are
// used without a lock.
void Simulator::onMessage(mosquitto*, void* self, const mosquitto_message* msg)
{
    auto* sim = static_cast<Simulator*>(self);
    QString topic = QString::fromUtf8(msg->topic);
    QByteArray payload(static_cast<const char*>(msg->payload), qsizetype(msg->payloadlen));
    QMetaObject::invokeMethod(
        sim, [sim, topic, payload] { sim->received(topic, payload); }, Qt::QueuedConnection);
}

// Every device's command topic and the control topic, in one request.
int Simulator::subscribeAll()
{
    std::vector<QByteArray> topics;
    for (const auto& [id, device] : m_devices)
        topics.push_back(("device_rxd/" + id).toUtf8());
    topics.push_back(kControlTopic.toUtf8());
    // These pointers lead into the strings held by topics, so that vector has to be complete by
    // now and must live until the call returns.
    std::vector<char*> names;
    for (QByteArray& t : topics)
        names.push_back(t.data());
    int mid = 0;
    const int rc
        = mosquitto_subscribe_multiple(m_client, &mid, int(names.size()), names.data(), 1, 0, nullptr);
    return rc == MOSQ_ERR_SUCCESS ? mid : 0;
}

// Waits in turn for the connection and for the subscription, and returns false at the first
// failure. It blocks the calling thread for up to 6 and then 5 seconds.
bool Simulator::start()
{
    mosquitto_lib_init();
    // A broker drops an older client when a new one arrives with the same id; the process id keeps
    // simulators running side by side on one machine apart.
    const QByteArray id = "device-simulator-" + QByteArray::number(QCoreApplication::applicationPid());
    m_client = mosquitto_new(id.constData(), true, this);
    if (!m_client) {
        std::fprintf(stderr, "broker: no client\n");
        return false;
    }
    mosquitto_int_option(m_client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    mosquitto_reconnect_delay_set(m_client, 1, 4, false);
    if (!m_options.user.isEmpty())
        mosquitto_username_pw_set(
            m_client, m_options.user.toUtf8().constData(), m_options.password.toUtf8().constData());
    // The callbacks are in place before the loop starts, so the first connection result cannot be
    // missed.
    mosquitto_connect_callback_set(m_client, &Simulator::onConnect);
    mosquitto_disconnect_callback_set(m_client, &Simulator::onDisconnect);
    mosquitto_subscribe_callback_set(m_client, &Simulator::onSubscribed);
    mosquitto_message_callback_set(m_client, &Simulator::onMessage);
    int rc = mosquitto_connect_async(m_client, m_options.host.toUtf8().constData(), m_options.port, 30);
    if (rc == MOSQ_ERR_SUCCESS)
        rc = mosquitto_loop_start(m_client);
    if (rc != MOSQ_ERR_SUCCESS) {
        std::fprintf(stderr, "broker: %s\n", mosquitto_strerror(rc));
        return false;
    }
    m_loopStarted = true;
    std::unique_lock lock(m_stateMutex);
    // The condition is tested before waiting, so a result that arrived before this line is seen at
    // once.
    if (!m_stateChanged.wait_for(lock, std::chrono::seconds(6), [&] { return m_connectResult >= 0; })) {
        std::fprintf(stderr, "connect timed out\n");
        return false;
    }
    if (m_connectResult != 0) {
        std::fprintf(stderr, "broker: %s\n", mosquitto_connack_string(m_connectResult));
        return false;
    }
    // The lock is not held during the library call. An acknowledgement that comes before the wait
    // below is not lost, because its id is kept in m_subscribedMid.
    lock.unlock();
    const int mid = subscribeAll();
    lock.lock();
    if (mid == 0
        || !m_stateChanged.wait_for(lock, std::chrono::seconds(5), [&] { return m_subscribedMid == mid; })) {
        std::fprintf(stderr, "subscribe failed\n");
        return false;
    }
    lock.unlock();

    // The devices announce themselves only once the subscription is confirmed, so whoever reacts
    // to the online report can send a command straight away.
    for (const auto& [id, device] : m_devices) {
        device->setOnline(true);
        device->sendHardwareInfo();
        restartTimer(id);
    }

    m_stdin = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_stdin, &QSocketNotifier::activated, this, &Simulator::readStdin);
    std::printf("READY %d devices\n", int(m_devices.size()));
    // Standard output is buffered when it is a pipe, so without the flush a waiting program would
    // not see the line.
    std::fflush(stdout);
    return true;
}

void Simulator::readStdin()
{
    char buf[4096];
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n <= 0) {
        // A descriptor at its end stays readable, so an enabled notifier would fire again and
        // again.
        m_stdin->setEnabled(false); // end of input: keep running on the control topic
        return;
    }
    m_stdinBuffer.append(buf, n);
    qsizetype nl;
    // One read may bring several lines or only part of one. Complete lines are run in order, and
    // the rest stays in the buffer for the next read.
    while ((nl = m_stdinBuffer.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(m_stdinBuffer.left(nl)).trimmed();
        m_stdinBuffer.remove(0, nl + 1);
        if (line.isEmpty())
            continue;
        if (!control(line)) {
            std::fprintf(stderr, "unknown control line: %s\n", qPrintable(line));
            continue;
        }
        // Tests wait for this before they rely on the line's effect.
        std::printf("DONE %s\n", qPrintable(line));
        std::fflush(stdout);
    }
}

void Simulator::publish(const QString& id, const QByteArray& frame)
{
    // Dropped while reconnecting; devices on a real link lose frames too.
    if (!m_client || !m_connected)
        return;
    const QByteArray topic = ("device_txd/" + id).toUtf8();
    // Sent with quality of service 1 and not retained. The counter counts frames that the library
    // accepted, not those delivered.
    if (mosquitto_publish(
            m_client, nullptr, topic.constData(), int(frame.size()), frame.constData(), 1, false)
        == MOSQ_ERR_SUCCESS)
        ++m_published;
}

// A payload for a held device goes into the queue before the delay is looked at, so a later
// release answers it without delay.
void Simulator::received(const QString& topic, const QByteArray& payload)
{
    if (topic == kControlTopic) {
        const QString line = QString::fromUtf8(payload).trimmed();
        if (!control(line))
            std::fprintf(stderr, "unknown control line: %s\n", qPrintable(line));
        return;
    }
    const QString id = topic.mid(QStringLiteral("device_rxd/").size());
    if (m_devices.find(id) == m_devices.end())
        return;
    if (auto held = m_held.find(id); held != m_held.end()) {
        held->append(payload);
        return;
    }
    const int delay = m_replyDelays.value(id);
    if (delay > 0) {
        // Each payload gets its own timer with the delay in force when it arrived. If the delay is
        // shortened in between, a later command can be answered before an earlier one.
        QTimer::singleShot(delay, this, [this, id, payload] { answer(id, payload); });
        return;
    }
    answer(id, payload);
}

void Simulator::answer(const QString& id, const QByteArray& payload)
{
    auto it = m_devices.find(id);
    if (it == m_devices.end())
        return;
    // Handling a command may change the device's reporting interval, which shows only by comparing
    // before and after. The timer is restarted just for a real change, since a restart begins the
    // waiting time anew.
    const int before = it->second->intervalTenths();
    it->second->handle(payload);
    if (it->second->intervalTenths() != before) {
        m_intervals.insert(id, it->second->intervalTenths());
        restartTimer(id);
    }
}

void Simulator::restartTimer(const QString& id)
{
    auto& timer = m_timers[id];
    // The timer is made and connected on the first call; later calls only start it again with the
    // new period.
    if (!timer) {
        timer = std::make_unique<QTimer>();
        SimulatedDevice* device = m_devices.at(id).get();
        connect(timer.get(), &QTimer::timeout, this, [device] { device->measure(); });
    }
    // A device keeps the interval it was told; until then the chosen rate.
    const int ms = m_intervals.contains(id) ? qMax(100, m_intervals.value(id) * 100)
                                            : qMax(1, int(1000.0 / qMax(0.001, m_options.rate)));
    timer->start(ms);
}

QList<SimulatedDevice*> Simulator::select(const QString& which)
{
    QList<SimulatedDevice*> out;
    for (const auto& [id, device] : m_devices)
        if (which == QLatin1String("all") || which == id)
            out.push_back(device.get());
    return out;
}

// Handles "quit" and "rate" first because they name no device; for the other verbs the second word
// must be "all" or a known id. The three helpers are then asked in turn: an empty result means the
// verb is not theirs, while true or false settles the line.
bool Simulator::control(const QString& line)
{
    const QStringList w = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (w.isEmpty())
        return false;
    const QString& verb = w[0];
    if (verb == QLatin1String("quit")) {
        QCoreApplication::quit();
        return true;
    }
    if (verb == QLatin1String("rate") && w.size() == 2) {
        bool ok = false;
        const double hz = w[1].toDouble(&ok);
        if (!ok || hz <= 0)
            return false;
        m_options.rate = hz;
        // A new rate overrides the intervals that devices were told earlier, so all of them follow
        // it from now on.
        m_intervals.clear();
        for (const auto& [id, device] : m_devices)
            restartTimer(id);
        return true;
    }
    if (w.size() < 2)
        return false;
    const QList<SimulatedDevice*> devices = select(w[1]);
    if (devices.isEmpty())
        return false;
    if (const auto done = controlLink(verb, w, devices))
        return *done;
    if (const auto done = controlReadings(verb, w, devices))
        return *done;
    if (const auto done = controlEvents(verb, w, line, devices))
        return *done;
    return false;
}

// The link's side: the streams, the counters, the replies' delay and hold, online and offline.
std::optional<bool> Simulator::controlLink(
    const QString& verb, const QStringList& w, const QList<SimulatedDevice*>& devices)
{
    if ((verb == QLatin1String("serial-stream") || verb == QLatin1String("can-stream")) && w.size() == 3) {
        bool ok = false;
        const int rate = w[2].toInt(&ok);
        if (!ok || rate < 0)
            return false;
        // A rate of 0 is valid and stops the stream.
        for (auto* d : devices)
            setStream(d->id(), verb == QLatin1String("can-stream"), rate);
        return true;
    }
    if (verb == QLatin1String("counters") && w.size() == 2) {
        for (auto* d : devices)
            std::printf("COUNTERS %s serial %lld can %lld\n", qPrintable(d->id()),
                static_cast<long long>(d->serialBytesReceived()),
                static_cast<long long>(d->canFramesReceived()));
        std::fflush(stdout);
        return true;
    }
    if (verb == QLatin1String("delay") && w.size() == 3) {
        bool ok = false;
        const int ms = w[2].toInt(&ok);
        if (!ok || ms < 0)
            return false;
        for (auto* d : devices)
            m_replyDelays.insert(d->id(), ms);
        return true;
    }
    if (verb == QLatin1String("hold") && w.size() == 2) {
        // Inserting the list that is already there keeps queued payloads when a device is held a
        // second time; a device not yet held gets an empty list.
        for (auto* d : devices)
            m_held.insert(d->id(), m_held.value(d->id()));
        return true;
    }
    if (verb == QLatin1String("release") && w.size() == 2) {
        for (auto* d : devices) {
            // take() ends the hold before the payloads are answered, in the order in which they
            // came.
            const QList<QByteArray> held = m_held.take(d->id());
            for (const QByteArray& payload : held)
                answer(d->id(), payload);
        }
        return true;
    }
    if (verb == QLatin1String("offline") || verb == QLatin1String("online")) {
        for (auto* d : devices)
            d->setOnline(verb == QLatin1String("online"));
        return true;
    }
    return std::nullopt;
}

// What the device measures and reports: its frequency, gear, function, overload, sensors, ratios, cells and
// channel.
std::optional<bool> Simulator::controlReadings(
    const QString& verb, const QStringList& w, const QList<SimulatedDevice*>& devices)
{
    if (verb == QLatin1String("frequency") && w.size() == 3
        && (w[2] == QLatin1String("on") || w[2] == QLatin1String("off"))) {
        bool any = false;
        for (auto* d : devices)
            any = d->setFrequencyReported(w[2] == QLatin1String("on")) || any;
        return any;
    }
    if ((verb == QLatin1String("gear") || verb == QLatin1String("function")) && w.size() == 3) {
        bool ok = false;
        const int code = w[2].toInt(&ok);
        bool any = false;
        for (auto* d : devices)
            any = (ok && (verb == QLatin1String("gear") ? d->setGear(code) : d->setFunction(code))) || any;
        return any;
    }
    if (verb == QLatin1String("overload") && w.size() == 3
        && (w[2] == QLatin1String("on") || w[2] == QLatin1String("off"))) {
        bool any = false;
        for (auto* d : devices)
            any = d->setOverload(w[2] == QLatin1String("on")) || any;
        return any;
    }
    if (verb == QLatin1String("nosensor") && w.size() == 3) {
        bool any = false;
        for (auto* d : devices)
            any = d->setMissingSensors(w[2]) || any;
        return any;
    }
    if (verb == QLatin1String("ratio") && (w.size() == 3 || w.size() == 4)) {
        bool ok = false;
        const int phase = w[2].toInt(&ok);
        std::optional<int> neutral;
        if (ok && w.size() == 4)
            neutral = w[3].toInt(&ok);
        bool any = false;
        for (auto* d : devices)
            any = (ok && d->setRatios(phase, neutral)) || any;
        return any;
    }
    if (verb == QLatin1String("silent") && w.size() == 3) {
        for (auto* d : devices)
            d->setSilent(w[2] == QLatin1String("on"));
        return true;
    }
    if (verb == QLatin1String("sensor") && w.size() == 3) {
        for (auto* d : devices)
            d->setSensorFault(w[2] == QLatin1String("fault"));
        return true;
    }
    if (verb == QLatin1String("cell") && w.size() == 4) {
        bool ok = false;
        const int cell = w[2].toInt(&ok);
        std::optional<int> mv;
        // "auto" leaves mv empty, which makes setCellVoltage() drop the fixed value.
        if (ok && w[3] != QLatin1String("auto"))
            mv = w[3].toInt(&ok);
        bool any = false;
        for (auto* d : devices)
            any = (ok && d->setCellVoltage(cell, mv)) || any;
        return any;
    }
    if (verb == QLatin1String("channel") && w.size() == 3) {
        bool ok = false;
        const int channel = w[2].toInt(&ok);
        bool any = false;
        for (auto* d : devices)
            any = (ok && d->setTransmitterChannel(channel)) || any;
        return any;
    }
    return std::nullopt;
}

// What the device sends once: an upgrade's outcome, a malformed frame, its hardware, a reading, a notice.
std::optional<bool> Simulator::controlEvents(
    const QString& verb, const QStringList& w, const QString& line, const QList<SimulatedDevice*>& devices)
{
    if (verb == QLatin1String("upgrade") && w.size() == 3) {
        SimulatedDevice::Upgrade outcome;
        if (w[2] == QLatin1String("ok"))
            outcome = SimulatedDevice::Upgrade::Completes;
        else if (w[2] == QLatin1String("fail"))
            outcome = SimulatedDevice::Upgrade::Fails;
        else if (w[2] == QLatin1String("stall"))
            outcome = SimulatedDevice::Upgrade::Stalls;
        else
            return false;
        for (auto* d : devices)
            d->setNextUpgrade(outcome);
        return true;
    }
    if (verb == QLatin1String("malformed")) {
        for (auto* d : devices)
            d->sendMalformed();
        return true;
    }
    if (verb == QLatin1String("hardware")) {
        for (auto* d : devices)
            d->sendHardwareInfo();
        return true;
    }
    if (verb == QLatin1String("measure")) {
        for (auto* d : devices)
            d->measure();
        return true;
    }
    if (verb == QLatin1String("notice") && w.size() >= 3) {
        // Taken from the whole line instead of the split words, so that spaces inside the text are
        // kept.
        const QByteArray json = line.section(QLatin1Char(' '), 2).toUtf8();
        for (auto* d : devices)
            d->sendNotice(json);
        return true;
    }
    return std::nullopt;
}

// Keeps at most one stream per device and kind. The old one is removed first, so changing the rate
// starts the clock and the sent count from zero. One timer serves all streams and runs only while
// there are some.
void Simulator::setStream(const QString& id, bool can, int perSecond)
{
    m_streams.erase(std::remove_if(m_streams.begin(), m_streams.end(),
                        [&](const Stream& s) { return s.id == id && s.can == can; }),
        m_streams.end());
    if (perSecond > 0) {
        Stream s { id, can, perSecond, 0, {} };
        s.clock.start();
        m_streams.append(s);
    }
    if (m_streams.isEmpty()) {
        m_streamTimer.stop();
    } else if (!m_streamTimer.isActive()) {
        // The default timer type may be off by some percent; a precise one keeps the 10 ms ticks
        // even.
        m_streamTimer.setTimerType(Qt::PreciseTimer);
        m_streamTimer.start(10);
    }
}

void Simulator::streamTick()
{
    // What is due by now at the stream's rate goes out, serial data in chunks
    // of at most 128 bytes, so a late tick catches up instead of drifting.
    for (Stream& s : m_streams) {
        auto it = m_devices.find(s.id);
        // The clock keeps running while a device is skipped and its sent count stands still, so
        // what fell due in the meantime goes out in the first tick after it returns.
        if (it == m_devices.end() || !it->second->online() || it->second->silent())
            continue;
        // At 1000 per second, 250 ms after the start, 250 are due in all; if 200 have gone, 50
        // remain. The unit is bytes for serial data and calls of sendCanTraffic() for CAN.
        const qint64 due = s.clock.elapsed() * s.perSecond / 1000 - s.sent;
        if (s.can) {
            for (qint64 i = 0; i < due; ++i)
                it->second->sendCanTraffic();
        } else {
            // 300 bytes go out as 128, 128 and 44.
            for (qint64 left = due; left > 0; left -= 128)
                it->second->sendSerialTraffic(int(qMin<qint64>(left, 128)));
        }
        s.sent += qMax<qint64>(due, 0);
    }
}
