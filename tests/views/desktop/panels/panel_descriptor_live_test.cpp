// The template's logic on the fixture descriptors against a real broker and
// the device simulator: three-phase readings in fixed slots with absent
// values, a gear change from the device that empties the buffer, and a list
// column that follows the newest row.
#include "panel_test_helpers.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_series_cache.h"
#include "controllers/panel/test_panel_families.h"
#include "platform/registry.h"
#include "services/device_frame.h"
#include "services/mqtt_message_service.h"
#include "support/coro.h"
#include "support/device_client.h"
#include "support/live_peers.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "widgets/panel/reading_table_model.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace panel_descriptor_live_test
{

using namespace paneltest;
using testsupport::runTask;
using testsupport::waitUntil;

namespace
{

const QString kThreePhase = QStringLiteral("A8A1000001");
const QString kMultimeter = QStringLiteral("H4A1000001");
// Not simulated: the test publishes its frames itself.
const QString kSinglePhase = QStringLiteral("A6B9000001");

// Runs a broker and simulated devices for each test. The registry is reset before the peers start,
// so no service from an earlier test is reused, and again in `TearDown`, which runs while `peers`
// is still alive.
class PanelDescriptorLive : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        testsupport::LivePeers::Options o;
        o.devices = { kThreePhase, kMultimeter, kSinglePhase };
        o.simulatorRate = 20;
        // A fatal failure in `SetUp` keeps the test body from running, so no test sees `mqtt`
        // while it is still null.
        ASSERT_TRUE(peers.start(o)) << peers.error();
        mqtt = &peers.mqtt();
    }
    void TearDown() override { Registry::resetInstance(); }

    testsupport::LivePeers peers;
    testsupport::ToastRecorder toasts;
    // Borrowed from `peers`, and valid as long as they are.
    MqttMessageService* mqtt = nullptr;
};

// Builds four zero bytes, a record count and then the records, each a type byte, a zero byte and a
// 32-bit value. With a frequency that is 4 + 1 + 7 * 6 = 47 bytes, without one 41.
QByteArray singlePhasePayload(std::optional<qint64> centiHz)
{
    QByteArray p(4, 0);
    const QList<std::pair<int, qint64>> records { { 2, 230000000 }, { 4, 2000000 }, { 9, 437000 },
        { 10, 460000 }, { 11, 950 }, { 12, 1500 } };
    // The count has to match what follows: 6 fixed records, or 7 when the frequency is added.
    p.append(char(records.size() + (centiHz ? 1 : 0)));
    auto put = [&](int type, qint64 v) {
        p.append(char(type));
        p.append(char(0));
        DeviceFrame::put32(p, quint32(v));
    };
    for (const auto& [type, v] : records)
        put(type, v);
    // Without a value the record is left out altogether; a record holding 0 would be a reading of
    // 0 and not an absent one.
    if (centiHz)
        put(14, *centiHz);
    return p;
}
}

TEST_F(PanelDescriptorLive, ThreePhaseReadingsFillFixedSlotsWithAbsentTemperatures)
{
    const PanelCoreFamily family = threePhaseFixture();
    MeasuringPanelBase core(family, dcDevice(kThreePhase));
    core.start();
    ASSERT_TRUE(waitUntil([&] { return core.measurements().size() >= 4; }));
    PanelSeriesCache cache;
    cache.rebuild(family, core.measurements());
    const int slotCount = int(cache.positions.size());
    ASSERT_GE(slotCount, 4);
    // Groups are taken by their position in the fixture: 0 is voltage, 1 is temperature, each with
    // one series per phase.
    const auto voltage = cache.group(0);
    const auto temperature = cache.group(1);
    ASSERT_EQ(voltage.size(), 3);
    ASSERT_EQ(temperature.size(), 3);
    for (int phase = 0; phase < 3; ++phase) {
        // An absent value still takes its slot, so the series have equal lengths and index `i`
        // means the same reading in all six.
        ASSERT_EQ(voltage[phase].size(), slotCount);
        ASSERT_EQ(temperature[phase].size(), slotCount);
        for (int i = 0; i < slotCount; ++i) {
            EXPECT_FALSE(voltage[phase][i].absent);
            EXPECT_GT(voltage[phase][i].value, 100.0); // the simulator's mains voltage
            EXPECT_TRUE(temperature[phase][i].absent); // an A8 has no temperature sensors
        }
    }
    // What the reading lacks is null in the sign body, never a made-up 0.
    const auto body = family.signBody(kThreePhase, *core.measurements().back().measurement, QString());
    EXPECT_TRUE(body["acwda"].is_null());
    // A real number beside the null shows that the body was filled from the reading and is not
    // simply empty.
    EXPECT_TRUE(body["acav"].is_number_integer());
}

TEST_F(PanelDescriptorLive, AGearChosenOnTheDeviceEmptiesTheBufferOnce)
{
    const PanelCoreFamily family = gearFixture();
    MeasuringPanelBase core(family, dcDevice(kMultimeter));
    // Connected before `start()`, so a reset during the start would be counted too.
    QSignalSpy resets(&core, &MeasuringPanelBase::bufferReset);
    core.start();
    ASSERT_TRUE(waitUntil([&] { return core.measurements().size() >= 3; }));
    auto gear = [](const MarkedMeasurement& e) {
        // The cast is unchecked and relies on this family's readings being of that type.
        return static_cast<const MultimeterNoLcdMeasurement&>(*e.measurement).gear;
    };
    const qint64 before = gear(core.measurements().back());
    // Has to differ from the present gear or nothing would change: 3 becomes 5, anything else
    // becomes 3.
    const int next = before == 3 ? 5 : 3;
    // The first readings fill an empty buffer and must not pass for a gear change.
    EXPECT_EQ(resets.count(), 0);
    // The command goes out through the service, and the core is not told of it; it has to notice
    // the new gear in the readings that come back.
    mqtt->dataCombine(kMultimeter, 0x0801, QList<int> { 0xFF, 0xFF, next }, 3);
    // `wait` reports a signal that arrives after it is called, so nothing that runs the event loop
    // may be put between the command and this line.
    ASSERT_TRUE(resets.wait(5000));
    ASSERT_TRUE(waitUntil([&] { return core.measurements().size() >= 3; }));
    for (const MarkedMeasurement& e : core.measurements())
        EXPECT_EQ(gear(e), next);
    // Counted after the buffer has refilled, so a second reset caused by the later readings of the
    // new gear would show.
    EXPECT_EQ(resets.count(), 1);
}

TEST_F(PanelDescriptorLive, TheFrequencyColumnFollowsTheNewestRow)
{
    DeviceClient device(
        peers.broker().host(), peers.broker().port(), QStringLiteral("device"), QStringLiteral("devpw"));
    ASSERT_TRUE(device.connect());
    const PanelCoreFamily family = singlePhaseFixture();
    MeasuringPanelBase core(family, dcDevice(kSinglePhase));
    core.start();
    ReadingTableModel list(family);
    // The service's subscription may still be on its way: the first reading
    // is published until one arrives.
    auto publish = [&](std::optional<qint64> centiHz, int attempts) {
        // Taken once per call, so success means growth since the call began, whichever attempt
        // brought it. With 20 attempts of 500 ms the loop gives up after about 10 seconds, and the
        // last wait adds up to 5.
        const size_t had = core.measurements().size();
        for (int i = 0; i < attempts && core.measurements().size() == had; ++i) {
            EXPECT_TRUE(device.publish(QStringLiteral("device_txd/") + kSinglePhase,
                DeviceFrame::build(kSinglePhase, 0x0A05, singlePhasePayload(centiHz))));
            waitUntil([&] { return core.measurements().size() > had; }, std::chrono::milliseconds(500));
        }
        return waitUntil([&] { return core.measurements().size() > had; }, std::chrono::seconds(5));
    };
    ASSERT_TRUE(publish(5000, 20));
    // The test refreshes the list by hand after each reading, before it looks at the columns.
    list.refresh(core.measurements(), core.settings(), core.device(), &core);
    EXPECT_EQ(list.columnKeys(), (QStringList { "voltage", "frequency" }));
    // Row 0 is the newest reading and column 1 the frequency: 5000 hundredths of a hertz are shown
    // as 50.0.
    EXPECT_EQ(list.data(list.index(0, 1), Qt::DisplayRole).toString(), "50.0");

    // One attempt is enough now that a reading has arrived, and a repeat could add a second row
    // and shift the row numbers checked below.
    ASSERT_TRUE(publish(std::nullopt, 1));
    list.refresh(core.measurements(), core.settings(), core.device(), &core);
    // The older row with 50.0 is still in the buffer, but it does not keep the column: the newest
    // row decides. The row count shows that no reading was dropped with it.
    EXPECT_EQ(list.columnKeys(), (QStringList { "voltage" }));
    EXPECT_EQ(list.rowCount(), int(core.measurements().size()));

    ASSERT_TRUE(publish(4990, 1));
    list.refresh(core.measurements(), core.settings(), core.device(), &core);
    // The column returns with the newest reading, 4990 or 49.9 in row 0, and the reading without a
    // frequency has moved down to row 1.
    EXPECT_EQ(list.columnKeys(), (QStringList { "voltage", "frequency" }));
    EXPECT_EQ(list.data(list.index(1, 1), Qt::DisplayRole).toString(), "--"); // the row without one
    EXPECT_EQ(list.data(list.index(0, 1), Qt::DisplayRole).toString(), "49.9");
}

} // namespace panel_descriptor_live_test
