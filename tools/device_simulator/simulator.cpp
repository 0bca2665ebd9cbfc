#include "simulator.h"

#include "simulated_device.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <mqtt/async_client.h>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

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
        if (m_devices.count(id))
            continue;
        auto device
            = std::make_unique<SimulatedDevice>(id, [this, id](const QByteArray& f) { publish(id, f); });
        if (const auto channel = m_options.transmitterChannels.constFind(id);
            channel != m_options.transmitterChannels.cend())
            device->setTransmitterChannel(*channel);
        m_devices.emplace(id, std::move(device));
    }
}

Simulator::~Simulator()
{
    if (m_client) {
        try {
            if (m_client->is_connected())
                m_client->disconnect()->wait_for(std::chrono::seconds(2));
        } catch (const mqtt::exception&) {
        }
    }
}

bool Simulator::start()
{
    const std::string uri
        = QStringLiteral("tcp://%1:%2").arg(m_options.host).arg(m_options.port).toStdString();
    m_client = std::make_unique<mqtt::async_client>(
        uri, "device-simulator-" + std::to_string(QCoreApplication::applicationPid()));
    m_client->set_message_callback([this](mqtt::const_message_ptr msg) {
        QString topic = QString::fromStdString(msg->get_topic());
        const auto& p = msg->get_payload_ref();
        QByteArray payload(p.data(), qsizetype(p.size()));
        QMetaObject::invokeMethod(
            this, [this, topic, payload] { received(topic, payload); }, Qt::QueuedConnection);
    });
    auto builder = mqtt::connect_options_builder()
                       .mqtt_version(MQTTVERSION_3_1_1)
                       .clean_session(true)
                       .keep_alive_interval(std::chrono::seconds(30))
                       .connect_timeout(std::chrono::seconds(5))
                       .automatic_reconnect(std::chrono::seconds(1), std::chrono::seconds(4));
    if (!m_options.user.isEmpty())
        builder.user_name(m_options.user.toStdString()).password(m_options.password.toStdString());
    // Resubscribe after every automatic reconnect (clean session).
    m_client->set_connected_handler([this](const std::string&) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                try {
                    for (const auto& [id, device] : m_devices)
                        m_client->subscribe(("device_rxd/" + id).toStdString(), 1);
                    m_client->subscribe(kControlTopic.toStdString(), 1);
                } catch (const mqtt::exception& e) {
                    std::fprintf(stderr, "subscribe failed: %s\n", e.what());
                }
            },
            Qt::QueuedConnection);
    });
    try {
        if (!m_client->connect(builder.finalize())->wait_for(std::chrono::seconds(6))) {
            std::fprintf(stderr, "connect timed out\n");
            return false;
        }
        std::vector<std::string> topics;
        for (const auto& [id, device] : m_devices)
            topics.push_back(("device_rxd/" + id).toStdString());
        topics.push_back(kControlTopic.toStdString());
        for (const std::string& t : topics)
            m_client->subscribe(t, 1)->wait_for(std::chrono::seconds(5));
    } catch (const mqtt::exception& e) {
        std::fprintf(stderr, "broker: %s\n", e.what());
        return false;
    }

    for (const auto& [id, device] : m_devices) {
        device->setOnline(true);
        device->sendHardwareInfo();
        restartTimer(id);
    }

    m_stdin = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_stdin, &QSocketNotifier::activated, this, &Simulator::readStdin);
    std::printf("READY %d devices\n", int(m_devices.size()));
    std::fflush(stdout);
    return true;
}

void Simulator::readStdin()
{
    char buf[4096];
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n <= 0) {
        m_stdin->setEnabled(false); // end of input: keep running on the control topic
        return;
    }
    m_stdinBuffer.append(buf, n);
    qsizetype nl;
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
    if (!m_client || !m_client->is_connected())
        return;
    try {
        m_client->publish(
            ("device_txd/" + id).toStdString(), frame.constData(), size_t(frame.size()), 1, false);
        ++m_published;
    } catch (const mqtt::exception&) {
        // Dropped while reconnecting; devices on a real link lose frames too.
    }
}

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
    if ((verb == QLatin1String("serial-stream") || verb == QLatin1String("can-stream")) && w.size() == 3) {
        bool ok = false;
        const int rate = w[2].toInt(&ok);
        if (!ok || rate < 0)
            return false;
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
        for (auto* d : devices)
            m_held.insert(d->id(), m_held.value(d->id()));
        return true;
    }
    if (verb == QLatin1String("release") && w.size() == 2) {
        for (auto* d : devices) {
            const QList<QByteArray> held = m_held.take(d->id());
            for (const QByteArray& payload : held)
                answer(d->id(), payload);
        }
        return true;
    }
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
    if (verb == QLatin1String("offline") || verb == QLatin1String("online")) {
        for (auto* d : devices)
            d->setOnline(verb == QLatin1String("online"));
        return true;
    }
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
        const QByteArray json = line.section(QLatin1Char(' '), 2).toUtf8();
        for (auto* d : devices)
            d->sendNotice(json);
        return true;
    }
    return false;
}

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
        if (it == m_devices.end() || !it->second->online() || it->second->silent())
            continue;
        const qint64 due = s.clock.elapsed() * s.perSecond / 1000 - s.sent;
        if (s.can) {
            for (qint64 i = 0; i < due; ++i)
                it->second->sendCanTraffic();
        } else {
            for (qint64 left = due; left > 0; left -= 128)
                it->second->sendSerialTraffic(int(qMin<qint64>(left, 128)));
        }
        s.sent += qMax<qint64>(due, 0);
    }
}
