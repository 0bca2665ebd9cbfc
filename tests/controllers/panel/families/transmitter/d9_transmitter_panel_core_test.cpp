// The logic half of the D9 transmitter's panel: the channel-mode table as the
// list, the clipboard, the note dialog, the chart, the CSV and the sign body
// show it; the cards with their limits and the alarm they decide from their
// own text; "d9Params"; the offset payload and the "measureOffset" fill; the
// sign body as the service stand-in keeps it.
#include "controllers/panel/families/transmitter/d9_transmitter_panel_logic.h"
#include "controllers/panel/template/marked_measurement.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_core_family.h"
#include "controllers/panel/template/panel_csv.h"
#include "controllers/panel/template/panel_series_cache.h"
#include "models/dc_measurements.h"
#include "models/device_model.h"
#include "models/exceed_limit.h"
#include "platform/registry.h"
#include "support/coro.h"
#include "support/fake_service_fixture.h"
#include "support/limit_channel.h"
#include "support/temp_storage.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"

#include <QFile>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace d9_transmitter_panel_core_test
{

using namespace D9Transmitter;
using testsupport::limitChannel;

namespace
{

const QString kId = QStringLiteral("D9A1000001");
const QDateTime kAt(QDate(2026, 3, 14), QTime(9, 26, 53));

MeasurementPtr d9(qint64 channel, qint64 measured, qint64 convertedRaw = 0, qint64 sign = 0,
    qint64 decimals = 2, const QString& unit = QStringLiteral("MPa"), QDateTime at = kAt)
{
    return std::make_shared<TransmitterMeasurement>(
        kId, at, TransmitterFields { channel, measured, convertedRaw, sign, decimals, unit });
}

DeviceModel device(const QString& name = QStringLiteral("Tank 1"))
{
    return DeviceModel(kId, name, DeviceModel::_extractDeviceTypeFromId(kId));
}

QStringList cells(const MarkedMeasurement& e, const DeviceModel& d)
{
    QStringList out;
    for (const PanelListColumn& c : coreFamily().listColumns(DeviceSettings(), { e }, nullptr))
        out << c.cell(e, &d);
    return out;
}

// A panel core without a live link: readings and parameters are handed in.
struct Panel {
    explicit Panel(std::optional<DeviceModel> d = device())
        : core(coreFamily(), std::move(d))
    {
    }
    void feed(const MeasurementPtr& m) { core.acceptReading(m); }
    MeasuringPanelBase core;
};

class D9PanelCore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    }
};

}

TEST_F(D9PanelCore, EveryViewOfAReadingFollowsItsOwnChannelMode)
{
    const DeviceModel d = device();
    struct Case {
        const char* name;
        MeasurementPtr reading;
        QStringList cells; // the list's six cells
        QStringList dialog; // the note dialog's two lines
        QString csv; // the CSV row
    } cases[] = {
        { "mode 0: volts and a converted value", d9(0, -2500000, 1234, 0, 2),
            { "09:26:53", "-2.500 V", "12.34 MPa", "D9A1000001", "Tank 1", "" },
            { "Measured Value: -2.500 V", "Converted Value: 12.34 MPa" },
            "2026-03-14 09:26:53,D9A1000001,Tank 1,-2.500,V,12.34,MPa,No," },
        { "mode 1: milliamps, negative converted value", d9(1, 12000, 12345, 1, 2),
            { "09:26:53", "12.00 mA", "-123.45 MPa", "D9A1000001", "Tank 1", "" },
            { "Measured Value: 12.00 mA", "Converted Value: -123.45 MPa" },
            "2026-03-14 09:26:53,D9A1000001,Tank 1,12.00,mA,-123.45,MPa,No," },
        { "mode 1 with no decimals and no unit", d9(1, 4000, 17, 0, 0, QString()),
            { "09:26:53", "4.000 mA", "17", "D9A1000001", "Tank 1", "" },
            { "Measured Value: 4.000 mA", "Converted Value: 17" },
            "2026-03-14 09:26:53,D9A1000001,Tank 1,4.000,mA,17,,No," },
        { "mode 2: volts, no converted value", d9(2, 123456789, 999, 0, 2),
            { "09:26:53", "123.5 V", "--", "D9A1000001", "Tank 1", "" },
            { "Measured Value: 123.5 V", "Converted Value: --" },
            "2026-03-14 09:26:53,D9A1000001,Tank 1,123.5,V,--,,No," },
        { "mode 3: milliamps, no converted value", d9(3, 20000, 999, 1, 2),
            { "09:26:53", "20.00 mA", "--", "D9A1000001", "Tank 1", "" },
            { "Measured Value: 20.00 mA", "Converted Value: --" },
            "2026-03-14 09:26:53,D9A1000001,Tank 1,20.00,mA,--,,No," },
        { "an unknown mode counts as a current", d9(7, 5000, 1, 0, 0),
            { "09:26:53", "5.000 mA", "--", "D9A1000001", "Tank 1", "" },
            { "Measured Value: 5.000 mA", "Converted Value: --" },
            "2026-03-14 09:26:53,D9A1000001,Tank 1,5.000,mA,--,,No," },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MarkedMeasurement e { c.reading, false, std::nullopt };
        EXPECT_EQ(cells(e, d), c.cells);
        EXPECT_EQ(coreFamily().markDialogLines(*c.reading, DeviceSettings()), c.dialog);
        EXPECT_EQ(coreFamily().csvRow(e, d), c.csv);
    }

    const MarkedMeasurement marked { d9(1, 12000, 12345, 1, 2), true, std::nullopt };
    EXPECT_EQ(coreFamily().copyText(marked, &d, DeviceSettings()),
        QStringLiteral("09:26:53,Tank 1[D9A1000001],12.00 mA,-123.45 MPa,备注:"));
    EXPECT_EQ(cells(marked, DeviceModel()).value(4), QString()) << "no device: an empty name cell";
}

TEST_F(D9PanelCore, ChartScalesEveryPointByTheNewestReadingsMode)
{
    Panel p;
    // Two volt readings of mode 0, then the input turns to a current (mode 1).
    p.feed(d9(0, 2500000, 1500, 0, 2, QStringLiteral("MPa"), kAt));
    p.feed(d9(0, 3000000, 1600, 1, 2, QStringLiteral("MPa"), kAt.addSecs(1)));
    PanelSeriesCache cache;
    cache.rebuild(coreFamily(), p.core.measurements());
    ASSERT_EQ(cache.series.size(), 2);
    EXPECT_DOUBLE_EQ(cache.series[Measured][1].value, 3.0);
    EXPECT_EQ(cache.series[Measured][1].seriesName, QStringLiteral("Voltage"));

    p.feed(d9(1, 12000, 12345, 1, 2, QStringLiteral("kPa"), kAt.addSecs(2)));
    cache.rebuild(coreFamily(), p.core.measurements());
    const auto& measured = cache.series[Measured];
    ASSERT_EQ(measured.size(), 3);
    // The older volt readings are drawn as milliamps now: µV / 1000.
    EXPECT_DOUBLE_EQ(measured[0].value, 2500.0);
    EXPECT_DOUBLE_EQ(measured[1].value, 3000.0);
    EXPECT_DOUBLE_EQ(measured[2].value, 12.0);
    EXPECT_EQ(measured[0].seriesName, QStringLiteral("mA"));
    const auto& converted = cache.series[Converted];
    ASSERT_EQ(converted.size(), 3);
    EXPECT_DOUBLE_EQ(converted[1].value, -16.0);
    EXPECT_DOUBLE_EQ(converted[2].value, -123.45);
    EXPECT_EQ(converted[0].seriesName, QStringLiteral("Converted Value(MPa)"));
    EXPECT_EQ(converted[2].seriesName, QStringLiteral("Converted Value(kPa)"));
    EXPECT_EQ(coreFamily().chartQuantity(Converted, p.core), int(Converted));
    // The list and the CSV keep each reading's own mode.
    const MarkedMeasurement& oldest = p.core.measurements().front();
    EXPECT_EQ(cells(oldest, device()).value(1), QStringLiteral("2.500 V"));
    EXPECT_TRUE(coreFamily().csvRow(oldest, device()).contains(QStringLiteral(",2.500,V,15.00,MPa,")));

    // A newest reading without a converted value: no converted points, and
    // the converted position falls back to the measured chart.
    p.feed(d9(2, 1000000, 0, 0, 2, QString(), kAt.addSecs(3)));
    cache.rebuild(coreFamily(), p.core.measurements());
    EXPECT_TRUE(cache.series[Converted].isEmpty());
    EXPECT_DOUBLE_EQ(cache.series[Measured][2].value, 0.012) << "12000 µA read as µV";
    EXPECT_EQ(coreFamily().chartQuantity(Converted, p.core), int(Measured));
    EXPECT_EQ(coreFamily().chartQuantity(Measured, p.core), int(Measured));

    // An empty name unit gives the series name without parentheses.
    EXPECT_EQ(convertedSeriesName(QString()), QStringLiteral("Converted Value"));
}

TEST_F(D9PanelCore, ChartCacheThinsTwoThousandReadingsIntoTwoPaddedSeries)
{
    std::vector<MarkedMeasurement> buffer;
    for (int i = 0; i < 2000; ++i)
        buffer.push_back({ d9(1, 4000 + i, 100 + i, 0, 1, QStringLiteral("m"), kAt.addMSecs(100 * i)), i == 8,
            std::nullopt });
    PanelSeriesCache cache;
    cache.rebuild(coreFamily(), buffer);
    ASSERT_EQ(cache.positions.size(), 500);
    EXPECT_EQ(cache.positions[1], 4);
    EXPECT_EQ(cache.series[Measured].size(), 500);
    EXPECT_EQ(cache.series[Converted].size(), 500);
    EXPECT_TRUE(cache.series[Measured][2].isMarked);
    EXPECT_DOUBLE_EQ(cache.series[Converted][499].value, 209.6) << "entry 1996: 2096 tenths";
}

TEST_F(D9PanelCore, CardsShowTheModeTheirLimitsAndDecideTheAlarmFromTheirText)
{
    // Before any reading: the reported mode titles the measured card.
    {
        Panel p;
        auto c = cards(p.core);
        EXPECT_EQ(c[0].titleKey, QStringLiteral("voltage"));
        EXPECT_EQ(c[0].valueText, QStringLiteral("--"));
        EXPECT_EQ(c[1].valueText, QStringLiteral("--"));
        EXPECT_EQ(c[1].unit, QString());
        p.core.acceptParameter(
            { { "type", "d9Params" }, { "frequency", 25 }, { "channel", 3 }, { "unit", "MPa" } });
        c = cards(p.core);
        EXPECT_EQ(c[0].titleKey, QStringLiteral("current_ma"));
        EXPECT_EQ(c[0].unit, QStringLiteral("mA"));
        EXPECT_DOUBLE_EQ(p.core.samplingInterval(), 2.5);
        EXPECT_TRUE(p.core.samplingIntervalReceived());
        // A channel that is not a whole number leaves the reported one.
        p.core.acceptParameter({ { "type", "d9Params" }, { "frequency", 30 }, { "channel", "0" } });
        EXPECT_EQ(reportedChannel(p.core), 3);
        EXPECT_DOUBLE_EQ(p.core.samplingInterval(), 3.0);
    }

    DeviceModel d = device();
    d.exceedLimitV2 = ExceedLimitV2 {};
    d.exceedLimitV2->channels = {
        limitChannel("电流mA", true, 12000000, true, 4000000), // 12 mA / 4 mA: the first match counts
        limitChannel("current_ma", true, 1000000, false, 0),
        limitChannel("Converted Value", true, 100000000, true, 0), // 100 / 0, by its English text
        limitChannel("Voltage", false, 0, true, 2000000), // lower 2 V
    };
    struct Case {
        const char* name;
        MeasurementPtr reading;
        QString measuredText;
        bool measuredOver, measuredUnder;
        QString convertedText;
        bool convertedOver, convertedUnder;
    } cases[] = {
        { "a current equal to its upper limit is not over", d9(1, 12000, 10000, 0, 2), "12.00", false, false,
            "100.00", false, false },
        { "above the first match's upper limit", d9(1, 12001, 10001, 0, 2), "12.00", false, false, "100.01",
            true, false },
        { "below the lower limits", d9(1, 3999, 1, 1, 2), "3.999", false, true, "-0.01", false, true },
        { "mode 3: the converted card shows -- and never alarms", d9(3, 20000, 1, 1, 2), "20.00", true, false,
            "--", false, false },
        { "mode 2: volts against the voltage channel", d9(2, 1999999, 0, 0, 2), "2.000", false, false, "--",
            false, false },
        { "mode 0 below its lower limit", d9(0, 1500000, 0, 0, 0), "1.500", false, true, "0", false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Panel p(d);
        p.feed(c.reading);
        const auto k = cards(p.core);
        EXPECT_EQ(k[0].valueText, c.measuredText);
        EXPECT_EQ(k[0].over, c.measuredOver);
        EXPECT_EQ(k[0].under, c.measuredUnder);
        EXPECT_EQ(k[1].valueText, c.convertedText);
        EXPECT_EQ(k[1].over, c.convertedOver);
        EXPECT_EQ(k[1].under, c.convertedUnder);
    }
    Panel p(d);
    p.feed(d9(1, 5000, 1, 0, 2, QString()));
    const auto k = cards(p.core);
    EXPECT_EQ(k[0].upper, 12.0) << "the first stored 电流mA channel, not the later current_ma";
    EXPECT_EQ(k[0].lower, 4.0);
    EXPECT_EQ(k[1].upper, 100.0);
    EXPECT_EQ(k[1].unit, QString()) << "an empty unit shows no unit";
    Panel volts(d);
    volts.feed(d9(0, 5000000));
    const auto v = cards(volts.core);
    EXPECT_FALSE(v[0].upper.has_value()) << "a limit that is off";
    EXPECT_EQ(v[0].lower, 2.0);
    EXPECT_EQ(v[1].unit, QStringLiteral("MPa"));

    // Without a buffered reading the device's last measurement serves.
    DeviceModel withLast = device();
    withLast.lastMeasurement = d9(2, 7000000);
    Panel last(withLast);
    EXPECT_EQ(cards(last.core)[0].valueText, QStringLiteral("7.000"));
    EXPECT_EQ(cards(last.core)[1].valueText, QStringLiteral("--"));
}

TEST_F(D9PanelCore, OffsetPayloadDropsTheTypedSignAndRefusesWhatDoesNotFit)
{
    struct Case {
        const char* name;
        OffsetChannel voltage, current;
        QList<int> bytes; // empty: refused
        QString error = {};
    } cases[] = {
        { "-1.5 V under positive, 20 mA under negative", { false, "-1.5" }, { true, "20" },
            { 0x00, 0x00, 0x16, 0xE3, 0x60, 0x01, 0x00, 0x00, 0x4E, 0x20 } },
        { "both fields empty", { false, "" }, { false, "" }, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { "not a number counts as 0", { true, "abc" }, { false, "0.0005" },
            { 0x01, 0, 0, 0, 0, 0x00, 0, 0, 0, 0x01 } },
        { "the largest voltage that fits", { false, "4294.967295" }, { false, "4294967.295" },
            { 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0xFF } },
        { "a voltage past 32 bits", { false, "4294.9673" }, { false, "1" }, {}, "Voltage Offset" },
        { "a current past 32 bits", { false, "1" }, { true, "4294967.3" }, {}, "Current mA Offset" },
        { "not a number", { false, "nan" }, { false, "1" }, {}, "Voltage Offset" },
        { "infinite", { false, "1" }, { false, "-inf" }, {}, "Current mA Offset" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<QList<int>> r = buildOffsetData(c.voltage, c.current);
        ASSERT_EQ(r.ok(), !c.bytes.isEmpty()) << r.error().toStdString();
        if (r.ok()) {
            EXPECT_EQ(r.value(), c.bytes);
        } else {
            EXPECT_EQ(r.error(), c.error);
        }
    }
}

TEST_F(D9PanelCore, MeasureOffsetAnswerFillsBothRowsByPosition)
{
    auto message = [](QVariantList channels) {
        return QVariantMap { { "type", "measureOffset" }, { "channels", channels } };
    };
    auto entry = [](int type, int sign, qint64 raw) {
        return QVariantMap { { "channelType", type }, { "sign", sign }, { "rawValue", raw } };
    };
    auto filled = offsetsFromMessage(message({ entry(1, 1, 1500000), entry(0, 0, 2500) }));
    ASSERT_TRUE(filled.has_value());
    EXPECT_TRUE((*filled)[0].negative);
    EXPECT_EQ((*filled)[0].text, QStringLiteral("1.5"));
    EXPECT_FALSE((*filled)[1].negative);
    EXPECT_EQ((*filled)[1].text, QStringLiteral("2.5"));
    filled = offsetsFromMessage(message({ entry(0, 0, 0), entry(1, 0, 4294967295) }));
    EXPECT_EQ((*filled)[0].text, QStringLiteral("0"));
    EXPECT_EQ((*filled)[1].text, QStringLiteral("4294967.295"));
    filled = offsetsFromMessage(message({ entry(0, 0, 100000000), entry(1, 0, 1) }));
    EXPECT_EQ((*filled)[0].text, QStringLiteral("100"));
    EXPECT_EQ((*filled)[1].text, QStringLiteral("0.001"));
    EXPECT_FALSE(offsetsFromMessage(message({ entry(0, 1, 5) })).has_value()) << "one entry fills nothing";
}

TEST_F(D9PanelCore, CsvTextMatchesTheGoldenFile)
{
    const DeviceModel d = device(QStringLiteral("Tank, \"north\""));
    const std::vector<MarkedMeasurement> entries {
        { d9(0, -2500000, 1234, 0, 2, QStringLiteral("kg,m")), false, std::nullopt },
        { d9(1, 4000, 1234, 1, 2, QStringLiteral("MPa"), kAt.addSecs(1)), true, QStringLiteral("a,b") },
        { d9(2, 99999, 7, 0, 0, QStringLiteral("x"), kAt.addSecs(2)), true, QStringLiteral("say \"hi\"") },
        { d9(1, 123456, 5, 0, 0, QString(), kAt.addSecs(3)), false, QStringLiteral("plain") },
    };
    const QString text = PanelCsv::build(coreFamily(), entries, d);
    QFile golden(
        QStringLiteral(CORVANE_TEST_SOURCE_DIR "/tests/controllers/panel/data/d9_transmitter_export.csv"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(text.toUtf8(), golden.readAll());
}

TEST_F(D9PanelCore, MarksReachTheStandInInTheBodysKeyOrderAndAreKept)
{
    testsupport::TempStorage storage;
    testsupport::ToastRecorder toasts;
    testsupport::FakeServiceFixture fake;
    fake.signIn(QStringLiteral("13800000001"));
    MeasuringPanelBase core(coreFamily(), device());

    testsupport::runTask(core.writeSignToDatabase(d9(1, 4000, 1234, 1, 2, QStringLiteral("MPa")), QString()));
    testsupport::runTask(core.writeSignToDatabase(d9(2, -7, 0, 0, 0, QString()), QStringLiteral("valve")));
    const auto sent = fake.requestsTo("/v2/dccj/d9/sign");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].json.dump(),
        R"({"device_id":"D9A1000001","channel":1,"meas_value":4000,)"
        R"("convert_value":-1234,"decimals":2,"unit":"MPa","sign":""})");
    EXPECT_EQ(sent[1].json.dump(),
        R"({"device_id":"D9A1000001","channel":2,"meas_value":-7,)"
        R"("convert_value":0,"decimals":0,"unit":"","sign":"valve"})");
    EXPECT_EQ(sent[0].status, 200);
    EXPECT_TRUE(toasts.toasts.isEmpty()) << "code 0 ends silently";
    const auto kept
        = fake.service().withState([](fake::FakeState& s) { return s.accounts.at("13800000001").d9Signs; });
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1].dump(), sent[1].json.dump());

    // A device the account may not see is refused and the refusal toasted.
    const QString foreign = QStringLiteral("D9Z9999999");
    MeasuringPanelBase other(coreFamily(),
        DeviceModel(foreign, QStringLiteral("x"), DeviceModel::_extractDeviceTypeFromId(foreign)));
    testsupport::runTask(other.writeSignToDatabase(d9(0, 1), QString()));
    ASSERT_EQ(toasts.toasts.size(), 1);
    EXPECT_EQ(toasts.toasts.last().second,
        QStringLiteral("Mark success, but failed to write to database: 设备不存在或无权限"));
}

} // namespace d9_transmitter_panel_core_test
