// The device simulator answering the client's commands through a real broker.
#include "support/device_client.h"
#include "support/live_link_helpers.h"
#include "support/log_capture.h"
#include "support/reading_lines.h"

#include "models/dc_measurements.h"
#include "models/measurements.h"
#include "models/multimeter_measurement.h"
#include "platform/registry.h"
#include "support/live_peers.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace device_simulator_test
{

using namespace livelink;
using testsupport::runTask;
using testsupport::waitUntil;

namespace
{

// These ids and the phone are written out again in the seed and in the control lines, so a change
// here has to be made there as well.
const QString kPhone = QStringLiteral("13800000001");
const QString kD4 = QStringLiteral("D4A0000001");
const QString kR5 = QStringLiteral("R5A0000001");
const QString kD7 = QStringLiteral("D7A0000001");
const QString kE5 = QStringLiteral("E5A0000001");
const QString kE6 = QStringLiteral("E6A0000001");
const QString kA7 = QStringLiteral("A7A0000001");
const QString kA8 = QStringLiteral("A8A0000001");
const QString kA9 = QStringLiteral("A9A0000001");
const QString kH5 = QStringLiteral("H5A0000001");
const QString kD9 = QStringLiteral("D9A0000001");

// Each test gets its own broker, simulator and service, since gtest builds a new fixture object
// per test. Settings, delays and faults that one test leaves in the simulator therefore do not
// reach the next. Tests send commands through the service and steer the simulated devices with
// control lines.
class DeviceSimulator : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Reset here and again in TearDown, so that a test neither starts with an earlier test's
        // registry nor leaves its own behind.
        Registry::resetInstance();
        // The simulator signs in with the seed's account.
        const QString seed = peers.storage().dir() + QStringLiteral("/seed.json");
        QFile f(seed);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The device list matches the ids handed to the options below, and the simulator's user
        // and password match the extra broker user. Channel 3 in the last device's reading is what
        // the seeded transmitter test expects to see.
        f.write(R"({"accounts":[{"phone":"13800000001","password":"x","devices":[{"device_id":"D4A0000001"},)"
                R"({"device_id":"R5A0000001"},{"device_id":"D7A0000001"},{"device_id":"E5A0000001"},)"
                R"({"device_id":"E6A0000001"},{"device_id":"A7A0000001"},{"device_id":"A8A0000001"},)"
                R"({"device_id":"A9A0000001"},{"device_id":"H5A0000001"},)"
                R"({"device_id":"D9A0000001","last_data":{"channel":3,"meas_value":12000}}]}],)"
                R"("simulator":{"user":"simulator","password":"sim-pw"}})");
        // Closed before the peers start, so that the whole text is on disk when the simulator is
        // given the path.
        f.close();

        testsupport::LivePeers::Options o;
        o.phone = kPhone;
        o.registerMqtt = false;
        o.devices = { kD4, kR5, kD7, kE5, kE6, kA7, kA8, kA9, kH5, kD9 };
        o.simulatorRate = 5;
        o.simulatorSeed = seed;
        o.simulatorSeedAccount = true;
        o.extraUsers = { { QStringLiteral("simulator"), QStringLiteral("sim-pw") } };
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests can use
        // the service pointer without a null check.
        ASSERT_TRUE(peers.start(o)) << peers.error();
        service = &peers.mqtt();
    }
    void TearDown() override { Registry::resetInstance(); }

    // Sends a command until the expected reply type arrives (the first frames
    // may pass before the broker has the service's subscriptions).
    std::optional<QVariantMap> ask(Collector<QVariantMap>& replies, const QString& id, int command,
        const QList<int>& payload, const QString& type)
    {
        // The command is sent again on every attempt, up to ten times with 500 ms to wait for
        // each, so it must be one that may safely arrive more than once. The collector is not
        // cleared here: a reply of the same type that is already in it ends the wait at once. A
        // caller that needs a fresh answer clears the collector first, as query does.
        for (int attempt = 0; attempt < 10; ++attempt) {
            service->dataCombine(id, command, payload, int(payload.size()));
            const bool got = waitUntil(
                [&] {
                    for (const auto& m : replies.values)
                        if (m.value("type") == type)
                            return true;
                    return false;
                },
                std::chrono::milliseconds(500));
            // Searched from the back so that the newest reply is returned when several attempts
            // were answered.
            if (got)
                for (auto it = replies.values.rbegin(); it != replies.values.rend(); ++it)
                    if (it->value("type") == type)
                        return *it;
        }
        return std::nullopt;
    }

    // The result tells whether the simulator accepted the line; the tests of refused lines rely on
    // getting false here.
    bool control(const QByteArray& line) { return peers.simulator().control(line); }

    // The parameter messages of one answer to the query: sent until the
    // answer's last message arrives, the earlier ones of the same frame before it.
    QVariantMap query(Collector<QVariantMap>& replies, const QString& id, int command, const QString& last)
    {
        // Without this, the last message of an earlier answer would end the wait in ask before the
        // new answer came.
        replies.values.clear();
        QVariantMap byType;
        if (!ask(replies, id, command, {}, last))
            return byType;
        // The interval message carries its number under "frequency", the others under "value". A
        // later message of a type replaces an earlier one, so after a repeated query the map holds
        // the newest values. With no answer at all the map is empty.
        for (const auto& m : replies.values)
            byType.insert(m.value("type").toString(), m.value(m.contains("value") ? "value" : "frequency"));
        return byType;
    }

    // The newest measurement of the class that passes the test, waited for.
    template <class R, class Test> bool waitForRecord(Collector<MeasurementPtr>& records, Test test)
    {
        return waitUntil([&] {
            // Each poll looks at the newest record alone, so one that matches briefly can be
            // missed between polls. Tests should wait for a state that lasts. A record of another
            // class gives a null cast and simply does not match.
            const auto* r
                = records.values.empty() ? nullptr : dynamic_cast<const R*>(records.values.back().get());
            return r && test(*r);
        });
    }

    // Owns the service that the pointer below refers to, so the pointer is good only while the
    // peers are running.
    testsupport::LivePeers peers;
    MqttMessageService* service = nullptr;
};

}

// Each setting is written with one command and read back with another, so the test sees the stored
// state and not just the acknowledgement.
TEST_F(DeviceSimulator, AnswersCommandsAndKeepsTheStateTheySet)
{
    Collector<QVariantMap> d4(*service->getParameterStream(kD4));
    // The value is sent high byte first: 0x00, 0x32 is 50, which the query below must return. In
    // the same way 0x00, 0x96 further down is 150.
    auto set = ask(d4, kD4, 0x0A01, { 0x00, 0x32 }, QStringLiteral("setAcquisitionFrequencyResult"));
    ASSERT_TRUE(set);
    EXPECT_EQ(set->value("success"), true);
    auto interval = ask(d4, kD4, 0x0A03, {}, QStringLiteral("acquisitionFrequency"));
    ASSERT_TRUE(interval);
    EXPECT_EQ(interval->value("frequency").toInt(), 50);

    ASSERT_TRUE(ask(d4, kD4, 0x0A09, { 0x00, 0x96 }, QStringLiteral("setSampRResult")));
    auto shunt = ask(d4, kD4, 0x0A0B, {}, QStringLiteral("sampR"));
    ASSERT_TRUE(shunt);
    EXPECT_EQ(shunt->value("value").toInt(), 150);

    Collector<QVariantMap> r5(*service->getParameterStream(kR5));
    ASSERT_TRUE(ask(r5, kR5, 0x0B05, { 2, 1, 0xFF }, QStringLiteral("controlRelayResult")));
    auto status = ask(r5, kR5, 0x0B07, {}, QStringLiteral("relayStatus"));
    ASSERT_TRUE(status);
    // Only the lowest bit is compared, so the other bits of the status may hold anything.
    EXPECT_EQ(status->value("relayStatus").toInt() & 1, 1);
}

TEST_F(DeviceSimulator, PublishesMeasurementsAndObeysControlLines)
{
    testsupport::ReadingLines readingLines;
    LogCapture logs;
    Collector<MeasurementPtr> records(*service->getDeviceStream(kD4));
    ASSERT_TRUE(records.waitFor(2));
    EXPECT_NE(dynamic_cast<const DCVoltageCurrentMeasurement*>(records.values.back().get()), nullptr);

    // Made after measurements have arrived, so that it counts changes from this point on; the
    // exact count of 1 at the end depends on that.
    QSignalSpy online(service, &MqttMessageService::deviceOnlineStatusChanged);
    ASSERT_TRUE(control("offline D4A0000001"));
    ASSERT_TRUE(waitUntil([&] { return online.count() >= 1; }));
    EXPECT_EQ(online.last()[0].toString(), kD4);
    EXPECT_FALSE(online.last()[1].toBool());

    ASSERT_TRUE(control("malformed D4A0000001"));
    // The two log texts say "checksum error" and "device ID does not match the topic". Waiting for
    // both means both bad frames have been handled by the time the online count is read, so an
    // unchanged count shows that neither brought the device back online.
    EXPECT_TRUE(waitUntil([&] { return logs.contains(QStringLiteral("校验和错误")); }));
    EXPECT_TRUE(waitUntil([&] { return logs.containsPart(QStringLiteral("设备ID与主题不符")); }));
    EXPECT_EQ(online.count(), 1) << "the frame naming another device changed nothing";
}

TEST_F(DeviceSimulator, TwoChannelCollectorStartsAtListedShuntsAndAnswersLateWhenTold)
{
    Collector<QVariantMap> d7(*service->getParameterStream(kD7));
    auto range = ask(d7, kD7, 0x1103, {}, QStringLiteral("voltageCurrentRangeParams"));
    ASSERT_TRUE(range);
    EXPECT_EQ(range->value("sampR1").toInt(), 100);
    EXPECT_EQ(range->value("sampR2").toInt(), 50);

    // 0x1106 is taken without an answer: the next query's answer, which the
    // simulator sends after whatever it had for 0x1106, is all that arrives
    // (its interval, then its ranges).
    const size_t before = d7.values.size();
    // Sent directly and once, because ask could repeat the query and add further messages to the
    // exact list compared below.
    service->dataCombine(kD7, 0x1106, {}, 0);
    service->dataCombine(kD7, 0x1103, {}, 0);
    ASSERT_TRUE(waitUntil([&] {
        return d7.values.size() > before
            && d7.values.back().value("type") == QLatin1String("voltageCurrentRangeParams");
    }));
    QStringList types;
    // Starts at the size noted before sending, which skips the answers to the first query.
    for (size_t i = before; i < d7.values.size(); ++i)
        types << d7.values[i].value("type").toString();
    EXPECT_EQ(types, (QStringList { "acquisitionFrequency", "voltageCurrentRangeParams" }));

    // Told to answer late, the acknowledgement comes after the delay.
    ASSERT_TRUE(control("delay D7A0000001 800"));
    QElapsedTimer clock;
    // Started before the command goes out, so the measured time includes the whole delay. The
    // check for 700 ms leaves 100 ms of slack under the 800 that was set.
    clock.start();
    // From the third byte on, 0x01 is the first voltage range and 0x0B, 0xB8 its shunt, 3000;
    // after the next 0x00 come 0x00 for the second range and 0x02, 0xEE for its shunt, 750. The
    // query at the end reads these four values back.
    const QList<int> payload { 0xFF, 0xFF, 0x01, 0x0B, 0xB8, 0x00, 0x00, 0x02, 0xEE, 0x00 };
    service->dataCombine(kD7, 0x1101, payload, 10);
    auto acked = [&] {
        for (const auto& m : d7.values)
            if (m.value("type") == QLatin1String("setAcquisitionFrequencyResult"))
                return true;
        return false;
    };
    ASSERT_TRUE(waitUntil(acked, std::chrono::seconds(5)));
    EXPECT_GE(clock.elapsed(), 700);
    // Taken off before the next query: an answer held for 800 ms would outlast the 500 ms that ask
    // waits, and the query would be sent again.
    ASSERT_TRUE(control("delay D7A0000001 0"));
    // The collector still holds the ranges from before the change, and ask would return those at
    // once.
    d7.values.clear();
    auto after = ask(d7, kD7, 0x1103, {}, QStringLiteral("voltageCurrentRangeParams"));
    ASSERT_TRUE(after);
    EXPECT_EQ(after->value("rangeV1").toInt(), 1);
    EXPECT_EQ(after->value("sampR1").toInt(), 3000);
    EXPECT_EQ(after->value("rangeV2").toInt(), 0);
    EXPECT_EQ(after->value("sampR2").toInt(), 750);
}

TEST_F(DeviceSimulator, TheNextUpgradeFailsOrStallsWhenToldAndLaterOnesComplete)
{
    Collector<int> progress(*service->getOtaProgressStream(kD4));
    // The order matters: the untold case comes last to show that the fail and stall orders each
    // held for one upgrade only. A failure reports 0, 35 and then 0 again, a stall stays at 0, and
    // a normal run climbs in tens to 100.
    const struct {
        QByteArray line;
        std::vector<int> reported;
    } cases[] = {
        { "upgrade D4A0000001 fail", { 0, 35, 0 } }, { "upgrade D4A0000001 stall", { 0, 0 } },
        { {}, { 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100 } }, // untold: completes
    };
    for (const auto& c : cases) {
        if (!c.line.isEmpty()) {
            ASSERT_TRUE(control(c.line));
        }
        // Each case compares the complete list, so reports from the previous upgrade must be gone
        // before the next one starts.
        progress.values.clear();
        service->dataCombine(kD4, 0x0709, {}, 0);
        ASSERT_TRUE(progress.waitFor(c.reported.size())) << c.line.constData();
        // Nothing follows a failure or a stall.
        EXPECT_FALSE(progress.waitFor(c.reported.size() + 1, std::chrono::milliseconds(400)));
        EXPECT_EQ(progress.values, c.reported) << c.line.constData();
    }
}

// A seeded transmitter measures the input of its last reading, frame after
// frame (a transmitter is set to one input).
TEST_F(DeviceSimulator, ASeededTransmitterMeasuresTheChannelOfItsLastReading)
{
    Collector<MeasurementPtr> d9(*service->getDeviceStream(kD9));
    ASSERT_TRUE(d9.waitFor(3));
    // All the frames received are checked, not just the newest, since a device moving through its
    // inputs would show another channel in some of them. The 3 comes from the seed's last reading.
    for (const MeasurementPtr& m : d9.values) {
        const auto* t = dynamic_cast<const TransmitterMeasurement*>(m.get());
        ASSERT_TRUE(t);
        EXPECT_EQ(t->channel, 3);
    }
}

TEST_F(DeviceSimulator, ASensorFaultSendsOutOfRangeTemperatureAndHumidity)
{
    Collector<MeasurementPtr> e5(*service->getDeviceStream(kE5));
    Collector<MeasurementPtr> e6(*service->getDeviceStream(kE6));
    ASSERT_TRUE(e5.waitFor(1));
    ASSERT_TRUE(e6.waitFor(1));
    const auto* two = dynamic_cast<const TwoChannelTemperatureMeasurement*>(e5.values.back().get());
    const auto* th = dynamic_cast<const TemperatureHumidityMeasurement*>(e6.values.back().get());
    // Both casts are required to succeed because the pointers are dereferenced on the next lines.
    ASSERT_TRUE(two && th);
    // Readings start inside the limits, so the values of 3000000 and 150000 seen later must come
    // from the fault line.
    EXPECT_LE(two->temp2, 2000000);
    EXPECT_LE(th->humidityValue, 100000);

    ASSERT_TRUE(control("sensor all fault"));
    // Calling back() needs a record in the collector, which the two waits for a first measurement
    // have made sure of.
    auto latest = [](const Collector<MeasurementPtr>& c) { return c.values.back().get(); };
    EXPECT_TRUE(waitUntil([&] {
        const auto* r = dynamic_cast<const TwoChannelTemperatureMeasurement*>(latest(e5));
        return r && r->temp2 == 3000000;
    }));
    EXPECT_TRUE(waitUntil([&] {
        const auto* r = dynamic_cast<const TemperatureHumidityMeasurement*>(latest(e6));
        // The fault on this device shows in the humidity alone; its temperature stays under the
        // limit.
        return r && r->humidityValue == 150000 && r->tempValue < 2000000;
    }));

    ASSERT_TRUE(control("sensor all ok"));
    EXPECT_TRUE(waitUntil([&] {
        const auto* r = dynamic_cast<const TemperatureHumidityMeasurement*>(latest(e6));
        return r && r->humidityValue <= 100000;
    }));
}

TEST_F(DeviceSimulator, ThreePhaseBlockKeepsFieldsSentAsFFAndComesBackAtTheModelsLength)
{
    // A second client reads the raw frames from the broker, because the length of an answer's
    // payload has to be taken from the frame itself.
    DeviceClient watch(peers.broker().host(), peers.broker().port(), QString::fromLatin1(peers.kDeviceUser),
        QString::fromLatin1(peers.kDevicePassword));
    ASSERT_TRUE(watch.connect());
    ASSERT_TRUE(watch.subscribe(QStringLiteral("device_txd/#")));
    // The payload length of the device's last answer to the query.
    const auto answerLength = [&](const QString& id) {
        // Later matches overwrite earlier ones, so the last answer counts; -1 means none has been
        // seen. Frames for other devices, frames that fail to parse and frames with another
        // command are passed over. The query is 0x0F03 and its answer 0x0F04.
        int length = -1;
        for (const auto& [topic, bytes] : watch.received()) {
            DeviceFrame::View f;
            if (topic.endsWith(id) && DeviceFrame::parse(bytes, f) == DeviceFrame::Check::Ok
                && f.command == 0x0F04)
                length = f.payloadLength;
        }
        return length;
    };

    const struct {
        QString id;
        int length;
        // Waiting for the last message ensures that the earlier ones of the same answer are
        // already in the collector. It differs by model, since only the seven-byte block carries
        // the second ratio.
        QString last; // the answer's last message
    } models[] = { { kA8, 5, QStringLiteral("turnsRatio") }, { kA9, 7, QStringLiteral("nbbRatio") } };
    for (const auto& m : models) {
        SCOPED_TRACE(m.id.toStdString());
        const bool a9 = m.length == 7;
        Collector<QVariantMap> replies(*service->getParameterStream(m.id));
        const QVariantMap before = query(replies, m.id, 0x0F03, m.last);
        ASSERT_FALSE(before.isEmpty());

        // The ratios alone: the interval stays as it was.
        QList<int> ratios { 0xFF, 0xFF, 0x00, 0x14, 0xFF };
        // The longer block adds two bytes for the second ratio, 0x00, 0x19, which is 25. The first
        // ratio, 0x00, 0x14, is 20, and the leading 0xFF, 0xFF leaves the interval alone.
        if (a9)
            ratios << 0x00 << 0x19;
        ASSERT_TRUE(ask(replies, m.id, 0x0F01, ratios, QStringLiteral("setTurnsRatioResult")));
        QVariantMap now = query(replies, m.id, 0x0F03, m.last);
        EXPECT_EQ(now.value("acquisitionFrequency"), before.value("acquisitionFrequency"));
        EXPECT_EQ(now.value("turnsRatio").toInt(), 20);
        if (a9) {
            EXPECT_EQ(now.value("nbbRatio").toInt(), 25);
        }

        // The interval alone: both ratios stay.
        QList<int> interval { 0x00, 0x32, 0xFF, 0xFF, 0xFF };
        // The second ratio needs its own pair of 0xFF bytes, or this block would be two bytes
        // short for the model.
        if (a9)
            interval << 0xFF << 0xFF;
        ASSERT_TRUE(ask(replies, m.id, 0x0F01, interval, QStringLiteral("setAcquisitionFrequencyResult")));
        now = query(replies, m.id, 0x0F03, m.last);
        EXPECT_EQ(now.value("acquisitionFrequency").toInt(), 50);
        // These are the ratios set in the step before, so the check shows that they survive a
        // write that changes only the interval to 50.
        EXPECT_EQ(now.value("turnsRatio").toInt(), 20);
        if (a9) {
            EXPECT_EQ(now.value("nbbRatio").toInt(), 25);
        }

        // The watching client has its own connection and may receive the answer later than the
        // service does, so the length is waited for.
        EXPECT_TRUE(waitUntil([&] { return answerLength(m.id) == m.length; })) << answerLength(m.id);
    }
}

// Each fault is switched on and off again, with the normal state checked at both ends, so a
// field's absence can be put down to the control line. At the end come lines that must be refused,
// either for the device or for the argument: "frequency" works for A7 but not for A8, and
// "nosensor" on A9 takes phase b but not d.
TEST_F(DeviceSimulator, ControlLinesDropTheFrequencyASensorOrSetAnUnlistedRatio)
{
    Collector<MeasurementPtr> a7(*service->getDeviceStream(kA7));
    Collector<MeasurementPtr> a9(*service->getDeviceStream(kA9));
    using Single = SinglePhaseACMeasurement;
    using Three = ThreePhaseACMeasurement;
    ASSERT_TRUE(waitForRecord<Single>(a7, [](const Single& r) { return r.freqValue.has_value(); }));
    ASSERT_TRUE(control("frequency A7A0000001 off"));
    // A voltage above zero shows that the device still measures and has lost only its frequency.
    EXPECT_TRUE(waitForRecord<Single>(a7, [](const Single& r) { return !r.freqValue && r.acvValue > 0; }));
    ASSERT_TRUE(control("frequency A7A0000001 on"));
    EXPECT_TRUE(waitForRecord<Single>(a7, [](const Single& r) { return r.freqValue.has_value(); }));

    ASSERT_TRUE(control("nosensor A9A0000001 b"));
    // Phases a and c must still be there, so that a record with all three missing does not pass.
    EXPECT_TRUE(waitForRecord<Three>(a9, [](const Three& r) { return r.acwda && !r.acwdb && r.acwdc; }));
    ASSERT_TRUE(control("nosensor A9A0000001 none"));
    EXPECT_TRUE(waitForRecord<Three>(a9, [](const Three& r) { return r.acwda && r.acwdb && r.acwdc; }));

    // Ratios no table lists, as the device reports them.
    ASSERT_TRUE(control("ratio A9A0000001 250 25"));
    Collector<QVariantMap> replies(*service->getParameterStream(kA9));
    // Both ratios arrive in one answer, so waiting for the second one also covers the first.
    const QVariantMap three = query(replies, kA9, 0x0F03, QStringLiteral("nbbRatio"));
    EXPECT_EQ(three.value("turnsRatio").toInt(), 250);
    EXPECT_EQ(three.value("nbbRatio").toInt(), 25);
    ASSERT_TRUE(control("ratio A7A0000001 250"));
    Collector<QVariantMap> single(*service->getParameterStream(kA7));
    EXPECT_EQ(query(single, kA7, 0x0A0B, QStringLiteral("turnsRatio")).value("turnsRatio").toInt(), 250);

    // Lines that fit no selected device are refused.
    for (const char* refused : { "frequency A8A0000001 off", "nosensor A9A0000001 d", "nosensor A8A0000001 a",
             "ratio A8A0000001 250 25", "ratio A9A0000001 65535", "ratio D4A0000001 20" })
        EXPECT_FALSE(control(refused)) << refused;
}

// The meters start from a reading well above zero; a reset starts every
// total again from zero rather than falling back to that reading.
TEST_F(DeviceSimulator, AnEnergyResetStartsTheTotalsFromZero)
{
    using Single = SinglePhaseACMeasurement;
    using Three = ThreePhaseACMeasurement;
    Collector<MeasurementPtr> a7(*service->getDeviceStream(kA7));
    Collector<MeasurementPtr> a8(*service->getDeviceStream(kA8));
    // The high starting totals are seen before the reset is sent. Otherwise the low values checked
    // later would not prove that the reset caused them.
    ASSERT_TRUE(waitForRecord<Single>(a7, [](const Single& r) { return r.aceValue >= 1500; }));
    ASSERT_TRUE(waitForRecord<Three>(a8, [](const Three& r) { return r.acygzdl >= 123456; }));
    Collector<QVariantMap> a7Replies(*service->getParameterStream(kA7));
    Collector<QVariantMap> a8Replies(*service->getParameterStream(kA8));
    ASSERT_TRUE(ask(a7Replies, kA7, 0x0A07, {}, QStringLiteral("zeroConfirmResult")));
    ASSERT_TRUE(ask(a8Replies, kA8, 0x0F07, {}, QStringLiteral("zeroConfirmResult")));
    // The limit is 100 and not 0 because the meter keeps counting after the reset and some energy
    // may already have been added when the record arrives.
    EXPECT_TRUE(waitForRecord<Single>(a7, [](const Single& r) { return r.aceValue < 100; }));
    EXPECT_TRUE(waitForRecord<Three>(a8, [](const Three& r) {
        return r.acygzdl < 100 && r.acwgzdl < 100 && r.acaygdl < 100 && r.accwgdl == 0;
    }));
}

TEST_F(DeviceSimulator, AMultimeterChangesGearAndFunctionOnTheDeviceAndOverloads)
{
    using M = MultimeterNoLcdMeasurement;
    Collector<MeasurementPtr> readings(*service->getDeviceStream(kH5));
    Collector<QVariantMap> reports(*service->getParameterStream(kH5));
    // Gear 8 is set first and checked again during the overload, which shows that an overload
    // replaces the raw value and leaves the gear as it was.
    ASSERT_TRUE(control("gear H5A0000001 8"));
    EXPECT_TRUE(
        waitForRecord<M>(readings, [](const M& r) { return r.gear == 8 && r.rawValue != M::kOverload; }));
    ASSERT_TRUE(control("overload H5A0000001 on"));
    EXPECT_TRUE(
        waitForRecord<M>(readings, [](const M& r) { return r.gear == 8 && r.rawValue == M::kOverload; }));
    ASSERT_TRUE(control("overload H5A0000001 off"));
    EXPECT_TRUE(waitForRecord<M>(readings, [](const M& r) { return r.rawValue != M::kOverload; }));
    // The function as 0x0801 names it; the report numbers it as the tabs do.
    ASSERT_TRUE(control("function H5A0000001 19"));
    // All reports are searched, not just the newest, because other parameter messages may follow
    // the one that matters. Function 19 in the control line must appear as 4 in the report.
    EXPECT_TRUE(waitUntil([&] {
        for (const QVariantMap& m : reports.values)
            if (m.value("type") == "hardwareInfo" && m.value("currentFunction").toInt() == 4)
                return true;
        return false;
    }));
    // "function 4" is refused because the control line takes the numbers of 0x0801, not those of
    // the report. The others name a device of the wrong kind or a word that is neither on nor off.
    for (const char* refused : { "function H5A0000001 4", "gear D4A0000001 1", "overload D4A0000001 on",
             "overload H5A0000001 maybe" })
        EXPECT_FALSE(control(refused)) << refused;
}

TEST_F(DeviceSimulator, HeldCommandsAreAnsweredOnlyOnRelease)
{
    Collector<QVariantMap> a8(*service->getParameterStream(kA8));
    ASSERT_TRUE(ask(a8, kA8, 0x0F03, {}, QStringLiteral("acquisitionFrequency"))); // the path is up
    const auto reset = [&] {
        for (const auto& m : a8.values)
            if (m.value("type") == QLatin1String("zeroConfirmResult"))
                return true;
        return false;
    };
    ASSERT_TRUE(control("hold A8A0000001"));
    // Sent once with dataCombine, since ask would wait for an answer that is being held and repeat
    // the reset up to ten times.
    service->dataCombine(kA8, 0x0F07, {}, 0);
    // Another device's query, taken and answered after the held command: any
    // answer to that would have come before this one.
    Collector<QVariantMap> d7(*service->getParameterStream(kD7));
    ASSERT_TRUE(ask(d7, kD7, 0x1103, {}, QStringLiteral("voltageCurrentRangeParams")));
    EXPECT_FALSE(reset());
    ASSERT_TRUE(control("release A8A0000001"));
    // The reset is not sent again, so this answer belongs to the held command: holding delays a
    // command and does not drop it.
    EXPECT_TRUE(waitUntil(reset));
    // Answered at once again.
    EXPECT_TRUE(
        ask(a8, kA8, 0x0F01, { 0x00, 0x0A, 0xFF, 0xFF, 0xFF }, QStringLiteral("setTurnsRatioResult")));
}

} // namespace device_simulator_test
