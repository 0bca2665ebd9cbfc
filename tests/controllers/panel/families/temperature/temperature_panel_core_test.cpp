// The logic half of the temperature collectors' panels: chart values with
// rounding and range drops, the thinned series, the card limits, the list,
// clipboard and note lines, the sign bodies (as the service stand-in
// receives them) and the CSV text.
#include "controllers/panel/families/temperature/temperature_collect_panel_logic.h"
#include "controllers/panel/template/marked_measurement.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_core_family.h"
#include "controllers/panel/template/panel_csv.h"
#include "controllers/panel/template/panel_limits.h"
#include "controllers/panel/template/panel_series_cache.h"
#include "models/device_model.h"
#include "models/exceed_limit.h"
#include "models/temperature_measurements.h"
#include "platform/registry.h"
#include "support/coro.h"
#include "support/fake_service_fixture.h"
#include "support/limit_channel.h"
#include "support/temp_storage.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "utils/families/family_catalogue.h"

#include <QFile>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>

namespace temperature_panel_core_test
{

using namespace TemperatureCollect;
using testsupport::limitChannel;

namespace
{

// The list and clipboard tests spell out this time as 09:26:53, so changing it means changing
// their expected strings as well.
const QDateTime kAt(QDate(2026, 3, 14), QTime(9, 26, 53));

MeasurementPtr e6(qint64 temp, qint64 humidity, QDateTime at = kAt)
{
    return std::make_shared<TemperatureHumidityMeasurement>(
        QStringLiteral("E6A0000001"), at, TemperatureHumidityFields { temp, humidity });
}

// Both numbers are temperatures in thousandths, so 150000 is a valid 150 ℃ here, while the same
// number as an E6 humidity is off the range.
MeasurementPtr e5(qint64 t1, qint64 t2, QDateTime at = kAt)
{
    return std::make_shared<TwoChannelTemperatureMeasurement>(
        QStringLiteral("E5A0000001"), at, TwoChannelTemperatureFields { t1, t2 });
}

// Returns the point that the first series of a quantity draws for one reading, or nullopt when the
// value is dropped. The index follows the family's quantity order: 0 and 1 are temperature and
// humidity for the E6, and the first and second temperature for the E5. There is no bounds check,
// so callers must pass an existing index.
std::optional<double> chartPoint(const PanelCoreFamily& f, int quantity, const MeasurementModel& m)
{
    return f.quantities[quantity].series().front().value(m);
}

// Evaluates the channels against one reading without building a panel. The result has one state
// per key in the order of the keys, which is why the tests read l[0] as temperature and l[1] as
// humidity.
QList<PanelLimitState> limitsOf(const DeviceFamily& family, const QStringList& keys,
    QList<ExceedLimitChannel> channels, const MeasurementModel& m)
{
    ExceedLimitV2 limits;
    limits.channels = std::move(channels);
    return PanelLimits::evaluate(family, keys, limits, &m);
}

// Renders one list row as plain strings by asking each column for its cell, so a test can compare
// the whole row, column order included. The settings are the defaults.
QStringList cells(const PanelCoreFamily& f, const MarkedMeasurement& e, const DeviceModel& d)
{
    QStringList out;
    for (const PanelListColumn& c : f.listColumns(DeviceSettings(), { e }, nullptr))
        out << c.cell(e, &d);
    return out;
}

class TemperaturePanelCore : public ::testing::Test
{
protected:
    // The locale is shared by the whole process and one test below switches it to Chinese. Setting
    // it before each test keeps labels such as "Temp" and "Disconnected" independent of the order
    // in which the tests run.
    void SetUp() override { AppTranslations::setLocale(QLocale(QStringLiteral("en_US"))); }
};

}

TEST_F(TemperaturePanelCore, ChartValuesAreRoundedToOneDecimalAndDroppedOutOfRange)
{
    const PanelCoreFamily& th = tempHumidityCoreFamily();
    const PanelCoreFamily& two = twoChannelCoreFamily();
    struct Case {
        const char* name;
        const PanelCoreFamily* family;
        int quantity;
        MeasurementPtr reading;
        // An empty optional means the reading must give no point at all, which differs from a
        // point at zero.
        std::optional<double> point;
    } cases[] = {
        { "E6 temperature on its lower bound", &th, 0, e6(-2000000, 50000), -2000.0 },
        { "E6 temperature just below", &th, 0, e6(-2000001, 50000), std::nullopt },
        { "E6 humidity on its upper bound", &th, 1, e6(20000, 100000), 100.0 },
        { "E6 humidity just above (unrounded test)", &th, 1, e6(20000, 100001), std::nullopt },
        { "E6 humidity below zero", &th, 1, e6(20000, -1), std::nullopt },
        { "E6 tie away from zero", &th, 0, e6(21250, 50000), 21.3 },
        { "E6 negative tie away from zero", &th, 0, e6(-21250, 50000), -21.3 },
        { "E6 rounds down", &th, 0, e6(25049, 50000), 25.0 },
        { "E5 rounded into range (rounded test)", &two, 0, e5(-2000040, 0), -2000.0 },
        { "E5 rounded out of range", &two, 1, e5(0, 2000050), std::nullopt },
        { "E5 tie away from zero", &two, 1, e5(0, -21250), -21.3 },
        { "E5 150 degrees is a temperature", &two, 1, e5(0, 150000), 150.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> v = chartPoint(*c.family, c.quantity, *c.reading);
        // Presence is compared first and ends the test on a mismatch, so both optionals hold a
        // value when they are dereferenced below.
        ASSERT_EQ(v.has_value(), c.point.has_value());
        if (v) {
            EXPECT_DOUBLE_EQ(*v, *c.point);
        }
    }
}

// An E6 chart value (its range tested unrounded) is exactly the number its
// one-decimal text says, ties (the quarters) included, over readings in
// thousandths, tenths, quarters and a hair off the halves, and far values.
TEST_F(TemperaturePanelCore, ChartValueIsTheValueOfItsOneDecimalText)
{
    std::vector<double> values;
    // Each pass adds five values, about 600,000 in total. The raw / 4.0 values matter most: .25
    // and .75 are exact in binary, so they are true ties at one decimal, whereas 0.05 can only be
    // approximated.
    for (int raw = -60000; raw <= 60000; ++raw) {
        const double half = raw / 10.0 + 0.05; // a hair either side of a half
        values.insert(values.end(),
            { raw / 1000.0, raw / 10.0, raw / 4.0, std::nextafter(half, -qInf()),
                std::nextafter(half, qInf()) });
    }
    // These add what the loop misses: both signed zeros, values so small that they round to zero,
    // and magnitudes at which a double has few or no decimals left.
    values.insert(values.end(),
        { 0.05, -0.05, 1e-9, -1e-9, 0.0, -0.0, 123456789.25, -123456789.75, 1e15 + 0.25, 3e17, -7.5e20 });
    for (double v : values) {
        // The infinite bounds take the range test out of play, so only the rounding is under test.
        const std::optional<double> point = chartValue(v, -qInf(), qInf(), RangeTest::Unrounded);
        ASSERT_TRUE(point.has_value()) << v;
        const double text = oneDecimal(v).toDouble();
        // Since 0.0 == -0.0 holds, equality alone would miss a lost or invented minus sign on
        // values such as -1e-9; the sign bits are therefore compared too.
        ASSERT_TRUE(*point == text && std::signbit(*point) == std::signbit(text))
            << std::setprecision(17) << v << " gives " << *point << ", its text " << text;
    }
}

// 501 is the smallest count above the 500 positions the cache is expected to fill, so it shows the
// thinning at its first step.
TEST_F(TemperaturePanelCore, SeriesCacheThins501ReadingsAndLeavesOutInvalidPoints)
{
    std::vector<MarkedMeasurement> buffer;
    for (int i = 0; i < 501; ++i)
        // Every tenth humidity is off its range; the temperatures all count.
        buffer.push_back(
            { e6(20000 + i, i % 10 == 0 ? 150000 : 40000, kAt.addSecs(i)), i == 4, std::nullopt });
    PanelSeriesCache cache;
    cache.rebuild(tempHumidityCoreFamily(), buffer);
    // With 501 readings every second one is taken: position 250 is index 500, the newest. Later
    // positions would run past the end and must stay on 500, which gives 251 + 249 = 500 entries.
    ASSERT_EQ(cache.positions.size(), 500);
    for (int i = 0; i < 251; ++i)
        ASSERT_EQ(cache.positions[i], 2 * i);
    for (int i = 251; i < 500; ++i)
        ASSERT_EQ(cache.positions[i], 500) << "the newest entry repeats 249 times";
    const auto temperature = cache.group(0).front();
    const auto humidity = cache.group(1).front();
    EXPECT_EQ(temperature.size(), 500);
    // Point 2 comes from reading 2 * 2 = 4, the one marked in the buffer. The point index matches
    // the position only because no temperature was dropped.
    EXPECT_EQ(temperature[2].seriesName, QStringLiteral("Temp"));
    EXPECT_TRUE(temperature[2].isMarked);
    // Sampled indices 0, 10, …, 500 (51 of them among the first 251) and the
    // 249 repeats of index 500 have no humidity point.
    EXPECT_EQ(humidity.size(), 500 - 51 - 249);
    // The length counts the readings in the buffer, not the 500 sampled positions.
    EXPECT_EQ(cache.length, 501);
}

// The limitChannel arguments are the name, then the switch and value of the upper limit, then the
// switch and value of the lower one, with values in thousandths like the readings.
TEST_F(TemperaturePanelCore, CardLimitsTakeTheLastMatchingChannelInThousandths)
{
    const DeviceFamily& th = tempHumidityCatalogue();
    const QStringList keys { QStringLiteral("temperature"), QStringLiteral("humidity") };

    // Two "温度" channels: the second one's limits are shown; 80000 is 80.0 %.
    auto l = limitsOf(th, keys,
        { limitChannel("温度", true, 30000, false, 0), limitChannel("湿度", true, 80000, true, 20000),
            limitChannel("温度", true, 25000, true, 10000) },
        *e6(25000, 80000));
    // The later channel replaces the earlier one as a whole: 25000 gives 25.0, and the lower limit
    // of 10.0 comes from it too, as the first channel had none switched on.
    EXPECT_EQ(l[0].upper, 25.0);
    EXPECT_EQ(l[0].lower, 10.0);
    EXPECT_FALSE(l[0].exceeded()) << "a value equal to its limit is not exceeded";
    EXPECT_EQ(l[1].upper, 80.0);
    EXPECT_FALSE(l[1].exceeded());

    // A disconnected humidity of 150 % still breaks an 80 % upper limit.
    l = limitsOf(th, keys, { limitChannel("湿度", true, 80000, false, 0) }, *e6(25000, 150000));
    // The limit check uses the measured 150.0 even though the list would show such a humidity as
    // disconnected.
    EXPECT_TRUE(l[1].over);
    EXPECT_FALSE(l[1].lower.has_value());

    // The English name counts only while the interface is in English.
    const QList<ExceedLimitChannel> english { limitChannel("Temp", true, 20000, false, 0) };
    EXPECT_TRUE(limitsOf(th, keys, english, *e6(25000, 50000))[0].over);
    // This stays in force until the end of the test; SetUp of the next one puts English back.
    AppTranslations::setLocale(QLocale(QStringLiteral("zh_CN")));
    // The channel is unchanged, but its name no longer matches any label, so the card has no limit
    // at all instead of an unbroken one.
    EXPECT_FALSE(limitsOf(th, keys, english, *e6(25000, 50000))[0].upper.has_value());
    EXPECT_TRUE(
        limitsOf(th, keys, { limitChannel("温度", true, 20000, false, 0) }, *e6(25000, 50000))[0].over);

    // The lower limit is 30.0 and the reading 29.999. It would round to 30.0 and pass, so the
    // expected result shows that the comparison is made before rounding. Only the second channel
    // is named, so the first must stay without limits.
    const auto two = limitsOf(twoChannelCatalogue(),
        { QStringLiteral("temperature_1"), QStringLiteral("temperature_2") },
        { limitChannel("温度2", false, 0, true, 30000) }, *e5(25000, 29999));
    EXPECT_FALSE(two[0].upper || two[0].lower);
    EXPECT_TRUE(two[1].under);
}

TEST_F(TemperaturePanelCore, ListClipboardAndNoteLinesShowOneDecimalOrDisconnected)
{
    // The type is derived from the same ID the readings carry, which keeps the device and its
    // readings consistent.
    const DeviceModel e6Device(QStringLiteral("E6A0000001"), QStringLiteral("Cold room"),
        DeviceModel::_extractDeviceTypeFromId(QStringLiteral("E6A0000001")));
    const DeviceModel e5Device(QStringLiteral("E5A0000001"), QStringLiteral("Oven"),
        DeviceModel::_extractDeviceTypeFromId(QStringLiteral("E5A0000001")));
    const PanelCoreFamily& th = tempHumidityCoreFamily();
    const PanelCoreFamily& two = twoChannelCoreFamily();

    // The columns are requested with no entries, so the headers must not depend on there being
    // data. Each is the translated key plus a unit suffix.
    QStringList headers;
    for (const PanelListColumn& c : th.listColumns(DeviceSettings(), {}, nullptr))
        headers << tr_(c.key) + c.headerSuffix;
    EXPECT_EQ(headers.join(QLatin1Char('|')),
        QStringLiteral("Time|Temp(℃)|Humidity(%)|Device ID|Device Name|Remarks"));
    headers.clear();
    for (const PanelListColumn& c : two.listColumns(DeviceSettings(), {}, nullptr))
        headers << tr_(c.key) + c.headerSuffix;
    // The E5 headers write the degree sign and C as two characters, while the E6 headers use the
    // single character ℃. The strings are compared exactly, so the two are not interchangeable.
    EXPECT_EQ(headers.join(QLatin1Char('|')),
        QStringLiteral("Time|Temp1(°C)|Temp2(°C)|Device ID|Device Name|Remarks"));

    // The humidity of 100.001 % is just over its range. The list and the clipboard replace it with
    // "Disconnected", but the lines of the mark dialog print the number regardless, rounded to
    // 100.0.
    const MarkedMeasurement a { e6(21250, 100001), true, QStringLiteral("door open") };
    EXPECT_EQ(cells(th, a, e6Device),
        (QStringList { "09:26:53", "21.3", "Disconnected", "E6A0000001", "Cold room", "door open" }));
    EXPECT_EQ(th.copyText(a, &e6Device, DeviceSettings()),
        QStringLiteral("09:26:53,Cold room[E6A0000001],Temp:21.3℃,Humidity:Disconnected,Remarks:door open"));
    EXPECT_EQ(th.markDialogLines(*a.measurement, DeviceSettings()),
        (QStringList { "Temp: 21.3 ℃", "Humidity: 100.0 %" }));

    // 2000.001 rounds to 2000.0, yet the cell reads "Disconnected": the list tests the unrounded
    // value for the E5 as well, unlike its chart. The missing remark must give an empty last cell,
    // not a shorter row.
    const MarkedMeasurement b { e5(-21250, 2000001), false, std::nullopt };
    EXPECT_EQ(cells(two, b, e5Device),
        (QStringList { "09:26:53", "-21.3", "Disconnected", "E5A0000001", "Oven", "" }));
    // Without a device the name is left empty, while the ID in brackets still appears because it
    // comes from the reading.
    EXPECT_EQ(two.copyText(b, nullptr, DeviceSettings()),
        QStringLiteral("09:26:53,[E5A0000001],T1:-21.3℃,T2:Disconnected℃,备注:"));
    EXPECT_EQ(two.markDialogLines(*b.measurement, DeviceSettings()),
        (QStringList { "T1: -21.3 ℃", "T2: 2000.0 ℃" }));
}

TEST_F(TemperaturePanelCore, SignBodiesCarryRawThousandthsInTheTablesKeyOrder)
{
    // The humidity of 150 % is off its range and is still sent as 150000, since the body carries
    // stored values without rounding or dropping. A null remark becomes an empty string, so the
    // "sign" key is present in each body.
    const auto th
        = tempHumidityCoreFamily().signBody(QStringLiteral("E6A0000001"), *e6(23456, 150000), QString());
    EXPECT_EQ(tempHumidityCoreFamily().signEndpoint, QStringLiteral("/v2/tandh/sign"));
    // Comparing the dumped text instead of parsed JSON makes the order of the keys part of the
    // check.
    EXPECT_EQ(
        th.dump(), R"({"device_id":"E6A0000001","tandh1_value":23456,"tandh2_value":150000,"sign":""})");
    const auto two = twoChannelCoreFamily().signBody(
        QStringLiteral("E5A0000001"), *e5(-5, 31200), QStringLiteral("probe"));
    EXPECT_EQ(twoChannelCoreFamily().signEndpoint, QStringLiteral("/v2/temp2/sign"));
    EXPECT_EQ(
        two.dump(), R"({"device_id":"E5A0000001","temp1_value":-5,"temp2_value":31200,"sign":"probe"})");
}

TEST_F(TemperaturePanelCore, CsvTextsMatchTheGoldenFiles)
{
    // The comma and the quotes in the names, and later in the remarks, are characters that CSV has
    // to quote or double.
    const DeviceModel e6Device(QStringLiteral("E6A0000001"), QStringLiteral("Cold room, \"north\""),
        DeviceModel::_extractDeviceTypeFromId(QStringLiteral("E6A0000001")));
    const DeviceModel e5Device(QStringLiteral("E5A0000001"), QStringLiteral("Oven, left"),
        DeviceModel::_extractDeviceTypeFromId(QStringLiteral("E5A0000001")));
    // The rows sit around the edges: -2000.000 and 0 on their bounds, 2000.001 and 100.001 just
    // outside, 25.049 and 25.051 on either side of a rounding step, and -0.001 just below zero.
    const std::vector<MarkedMeasurement> e6Entries {
        { e6(-2000000, 0), false, std::nullopt },
        { e6(2000001, 100001), true, QStringLiteral("a,b") },
        { e6(25049, 100000, kAt.addSecs(2)), true, QStringLiteral("say \"hi\"") },
        { e6(25051, -1, kAt.addSecs(3)), false, std::nullopt },
    };
    const std::vector<MarkedMeasurement> e5Entries {
        { e5(21250, 150000), true, QStringLiteral("plain") },
        { e5(-21250, -2000001, kAt.addSecs(1)), false, std::nullopt },
    };
    // The cases hold only pointers, so the entries and devices above must outlive the loop.
    struct Case {
        const PanelCoreFamily* family;
        const std::vector<MarkedMeasurement>* entries;
        const DeviceModel* device;
        const char* golden;
    } cases[] = {
        { &tempHumidityCoreFamily(), &e6Entries, &e6Device, "temp_humidity_export.csv" },
        { &twoChannelCoreFamily(), &e5Entries, &e5Device, "two_channel_temperature_export.csv" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        const QString text = PanelCsv::build(*c.family, *c.entries, *c.device);
        // The path starts from a source directory fixed at compile time, so the test does not
        // depend on the directory it is run from.
        QFile golden(QStringLiteral(CORVANE_TEST_SOURCE_DIR "/tests/controllers/panel/data/")
            + QLatin1String(c.golden));
        ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << golden.fileName().toStdString();
        // The file is opened without text translation and compared byte for byte, so encoding and
        // line endings count too.
        EXPECT_EQ(text.toUtf8(), golden.readAll());
        // Skipping the first character and looking at the next catches a mark written twice.
        EXPECT_FALSE(text.mid(1).startsWith(QChar(0xFEFF))) << "one byte-order mark";
    }
}

TEST_F(TemperaturePanelCore, MarksReachTheStandInAndItsRefusalsAreToasted)
{
    // The registry is shared state, so it is cleared before the storage, toast recorder and
    // service fixture are set up, and again at the end, to keep this test apart from its
    // neighbours.
    Registry::resetInstance();
    testsupport::TempStorage storage;
    testsupport::ToastRecorder toasts;
    testsupport::FakeServiceFixture fake;
    fake.signIn(QStringLiteral("13800000001"));
    auto device = [](const char* id) {
        const QString s = QString::fromLatin1(id);
        return DeviceModel(s, QStringLiteral("seeded"), DeviceModel::_extractDeviceTypeFromId(s));
    };
    MeasuringPanelBase th(tempHumidityCoreFamily(), device("E6A1000001"));
    MeasuringPanelBase two(twoChannelCoreFamily(), device("E5A1000001"));

    // runTask drives the coroutine to its end, so the request and any toast can be checked
    // straight after it.
    testsupport::runTask(th.writeSignToDatabase(e6(23456, 45200), QStringLiteral("door")));
    testsupport::runTask(two.writeSignToDatabase(e5(-1250, 31200), QString()));
    ASSERT_TRUE(fake.lastRequest("/v2/tandh/sign").has_value());
    EXPECT_EQ(fake.lastRequest("/v2/tandh/sign")->json.dump(),
        R"({"device_id":"E6A1000001","tandh1_value":23456,"tandh2_value":45200,"sign":"door"})");
    EXPECT_EQ(fake.lastRequest("/v2/tandh/sign")->status, 200);
    ASSERT_TRUE(fake.lastRequest("/v2/temp2/sign").has_value());
    EXPECT_EQ(fake.lastRequest("/v2/temp2/sign")->json.dump(),
        R"({"device_id":"E5A1000001","temp1_value":-1250,"temp2_value":31200,"sign":""})");
    EXPECT_TRUE(toasts.toasts.isEmpty()) << "code 0 ends silently";

    // Each case makes the write fail in another way: a reply code with a message shows that
    // message, a code without one falls back to "Write failed", and an HTTP 500 gets its own
    // wording with no reason attached.
    struct Case {
        const char* name;
        fake::Fault fault;
        QString toast;
    } cases[] = {
        { "code 5 with msg only",
            { .path = "/v2/temp2/sign",
                .replyBody = nlohmann::ordered_json { { "code", 5 }, { "msg", "x" } },
                .times = 1 },
            QStringLiteral("Mark success, but failed to write to database: x") },
        { "code 5 without a text",
            { .path = "/v2/temp2/sign", .replyBody = nlohmann::ordered_json { { "code", 5 } }, .times = 1 },
            QStringLiteral("Mark success, but failed to write to database: Write failed") },
        { "a failed request", { .path = "/v2/temp2/sign", .status = 500, .times = 1 },
            QStringLiteral("Mark success, but error occurred while writing to database") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Toasts accumulate in the recorder, so without clearing them the count of one would fail
        // from the second case on.
        toasts.toasts.clear();
        fake.service().addFault(c.fault);
        testsupport::runTask(two.writeSignToDatabase(e5(1, 2), QString()));
        ASSERT_EQ(toasts.toasts.size(), 1);
        EXPECT_EQ(toasts.toasts.front().second, c.toast);
    }

    // A device that is neither the account's nor shared to it is refused.
    MeasuringPanelBase stranger(twoChannelCoreFamily(), device("E5A9999999"));
    toasts.toasts.clear();
    testsupport::runTask(stranger.writeSignToDatabase(e5(1, 2), QString()));
    ASSERT_EQ(toasts.toasts.size(), 1);
    // Only the start is compared, which leaves the reason given by the service free to change.
    EXPECT_TRUE(toasts.toasts.front().second.startsWith(QStringLiteral("Mark success, but failed")));
    Registry::resetInstance();
}

} // namespace temperature_panel_core_test
