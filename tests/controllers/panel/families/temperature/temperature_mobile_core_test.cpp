// The temperature collectors' phone side of the panel core: the buffer's
// bound and the redraw after a burst, the cards at the range edges and
// against their limits, the charts' axes on multiples of 8, the CSV text and
// header of the phone, the clear toast, a save that fails and the copied
// line.
#include "controllers/panel/families/temperature/temperature_collect_panel_logic.h"
#include "controllers/panel/template/marked_measurement.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_card_model.h"
#include "controllers/panel/template/panel_chart_model.h"
#include "controllers/panel/template/panel_core_family.h"
#include "controllers/panel/template/panel_csv.h"
#include "controllers/panel/template/panel_export_frame.h"
#include "controllers/panel/template/redraw_throttle.h"
#include "models/device_model.h"
#include "models/exceed_limit.h"
#include "models/temperature_measurements.h"
#include "support/limit_channel.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <stdexcept>

namespace temperature_mobile_core_test
{

using namespace TemperatureCollect;
using testsupport::limitChannel;

namespace
{

const QDateTime kAt(QDate(2026, 3, 14), QTime(9, 26, 53));
const QString kE6 = QStringLiteral("E6A0000001");
const QString kE5 = QStringLiteral("E5A0000001");

MeasurementPtr e6(qint64 temp, qint64 humidity, QDateTime at = kAt)
{
    return std::make_shared<TemperatureHumidityMeasurement>(
        kE6, at, TemperatureHumidityFields { temp, humidity });
}

MeasurementPtr e5(qint64 t1, qint64 t2, QDateTime at = kAt)
{
    return std::make_shared<TwoChannelTemperatureMeasurement>(
        kE5, at, TwoChannelTemperatureFields { t1, t2 });
}

DeviceModel deviceOf(const QString& id, const QString& name = QStringLiteral("Cold room"))
{
    return DeviceModel(id, name, DeviceModel::_extractDeviceTypeFromId(id));
}

// A card as the phone shows it: "value unit" or "label/disconnected".
QString shown(const PanelCardCell& c)
{
    if (c.kind == PanelCardCell::Kind::Empty)
        return c.label + QLatin1Char('/') + c.emptyText;
    return c.badge + QLatin1Char(' ') + c.text.value + QLatin1Char(' ') + c.text.unit;
}

class TemperatureMobileCore : public ::testing::Test
{
protected:
    void SetUp() override { AppTranslations::setLocale(QLocale(QStringLiteral("en_US"))); }
    void TearDown() override { AppTranslations::setLocale(std::nullopt); }
};

}

// Readings that come together: the 1001st drops the oldest, and one redraw
// follows 100 ms after the last of them, none during the burst.
TEST_F(TemperatureMobileCore, TheThousandAndFirstReadingDropsTheOldestAndOneRedrawFollowsTheBurst)
{
    struct Case {
        const char* name;
        const PanelCoreFamily* family;
        QString device;
        std::function<MeasurementPtr(int)> reading;
        std::function<qint64(const MeasurementModel&)> first;
    };
    const QList<Case> cases {
        { "E6", &tempHumidityCoreFamily(PanelPlatform::Mobile), kE6, [](int i) { return e6(i, 50000); },
            [](const MeasurementModel& m) {
                return static_cast<const TemperatureHumidityMeasurement&>(m).tempValue;
            } },
        { "E5", &twoChannelCoreFamily(PanelPlatform::Mobile), kE5, [](int i) { return e5(i, 0); },
            [](const MeasurementModel& m) {
                return static_cast<const TwoChannelTemperatureMeasurement&>(m).temp1;
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeasuringPanelBase core(*c.family, deviceOf(c.device), PanelPlatform::Mobile);
        core.start();
        QSignalSpy redraws(&core, &MeasuringPanelBase::redraw);
        for (int i = 0; i <= 1000; ++i)
            core.acceptReading(c.reading(i));
        ASSERT_EQ(core.measurements().size(), 1000u);
        EXPECT_EQ(c.first(*core.measurements().front().measurement), 1);
        EXPECT_EQ(c.first(*core.measurements().back().measurement), 1000);
        EXPECT_EQ(redraws.size(), 0) << "no redraw while readings come";
        EXPECT_TRUE(core.throttle().hasPending()) << "the redraw waits for the burst to end";
        ASSERT_TRUE(redraws.wait(2000));
        EXPECT_EQ(redraws.size(), 1);
        EXPECT_TRUE(core.rules().redraw == (PanelRedrawPace { PanelRedrawPace::Kind::Debounce, 100 }));
        EXPECT_FALSE(core.throttle().hasPending());
        core.close();
    }
}

// Values on the range's edges show; a thousandth beyond gives the card its
// label over "Disconnected", each side on its own.
TEST_F(TemperatureMobileCore, CardsShowTheRangeEdgesAndADisconnectedCardJustBeyond)
{
    struct Case {
        const char* name;
        MeasurementPtr reading;
        QString left;
        QString right;
    };
    const QList<Case> cases {
        { "lowest", e6(-2000000, 0), "1 -2000.0 ℃", "2 0.0 %" },
        { "highest", e6(2000000, 100000), "1 2000.0 ℃", "2 100.0 %" },
        { "just below", e6(-2000001, -1), "Temp/Disconnected", "Humidity/Disconnected" },
        { "just above", e6(2000001, 100001), "Temp/Disconnected", "Humidity/Disconnected" },
        { "one side off", e6(23456, 100001), "1 23.5 ℃", "Humidity/Disconnected" },
        { "a tie away from zero", e6(-21250, 45250), "1 -21.3 ℃", "2 45.3 %" },
        { "no reading", nullptr, "Temp/Disconnected", "Humidity/Disconnected" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeasuringPanelBase core(
            tempHumidityCoreFamily(PanelPlatform::Mobile), deviceOf(kE6), PanelPlatform::Mobile);
        if (c.reading)
            core.acceptReading(c.reading);
        const PanelCardArea area = mobileCards(core);
        ASSERT_EQ(area.rows.size(), 1);
        ASSERT_EQ(area.rows[0].size(), 2);
        EXPECT_EQ(shown(area.rows[0][0]), c.left);
        EXPECT_EQ(shown(area.rows[0][1]), c.right);
    }
    MeasuringPanelBase two(twoChannelCoreFamily(PanelPlatform::Mobile), deviceOf(kE5), PanelPlatform::Mobile);
    two.acceptReading(e5(150000, -2000001));
    const PanelCardArea area = mobileCards(two);
    EXPECT_EQ(shown(area.rows[0][0]), "1 150.0 ℃");
    EXPECT_EQ(shown(area.rows[0][1]), "T2/Disconnected");
}

// A value equal to its limit is inside; a thousandth beyond breaks it; a limit
// reads its bare number with one decimal and one that is off "Disabled" on the phone (the E5 desktop keeps
// "关闭"); the later of two channels of one name counts.
TEST_F(TemperatureMobileCore, CardLimitsBreakStrictlyAndALimitOffReadsDisabledOnThePhone)
{
    DeviceModel device = deviceOf(kE6);
    ExceedLimitV2 limits;
    limits.channels = { limitChannel(QStringLiteral("温度"), true, 10000, true, 0),
        limitChannel(QStringLiteral("温度"), true, 30000, false, 5000),
        limitChannel(QStringLiteral("Humidity"), false, 0, true, 40000) };
    device.exceedLimitV2 = limits;
    struct Case {
        qint64 temp;
        qint64 humidity;
        bool tempOver;
        bool humidityUnder;
    };
    for (const Case& c : { Case { 30000, 40000, false, false }, Case { 30001, 39999, true, true } }) {
        SCOPED_TRACE(c.temp);
        MeasuringPanelBase core(tempHumidityCoreFamily(PanelPlatform::Mobile), device, PanelPlatform::Mobile);
        core.acceptReading(e6(c.temp, c.humidity));
        const QList<PanelCardCell> row = mobileCards(core).rows[0];
        EXPECT_EQ(row[0].text.upper, "30.0");
        EXPECT_EQ(row[0].text.lower, "Disabled");
        EXPECT_EQ(row[0].text.over, c.tempOver);
        EXPECT_EQ(row[1].text.upper, "Disabled");
        EXPECT_EQ(row[1].text.lower, "40.0");
        EXPECT_EQ(row[1].text.under, c.humidityUnder);
        EXPECT_FALSE(row[1].text.over);
    }
    MeasuringPanelBase two(twoChannelCoreFamily(), deviceOf(kE5));
    two.acceptReading(e5(1000, 2000));
    EXPECT_EQ(cardTexts(two, PanelPlatform::Desktop)[0].upper, "关闭");
    EXPECT_EQ(cardTexts(two, PanelPlatform::Mobile)[0].upper, "Disabled");
}

// Each phone chart's value axis runs over the multiples of 8 around its
// points; the phone's charts test the range on the value rounded to one
// decimal (the E6 desktop's on the value itself).
TEST_F(TemperatureMobileCore, ThePhoneChartsSitOnMultiplesOf8AndTestTheRoundedValue)
{
    struct Axis {
        const char* name;
        std::vector<MarkedMeasurement> buffer;
        const PanelCoreFamily* family;
        int chart;
        double from;
        double to;
    };
    const auto entries = [](std::initializer_list<MeasurementPtr> readings) {
        std::vector<MarkedMeasurement> out;
        for (const MeasurementPtr& m : readings)
            out.push_back({ m, false, std::nullopt });
        return out;
    };
    const PanelCoreFamily& th = tempHumidityCoreFamily(PanelPlatform::Mobile);
    const PanelCoreFamily& two = twoChannelCoreFamily(PanelPlatform::Mobile);
    const QList<Axis> axes {
        { "E6 21.3-26.9", entries({ e6(21300, 45200), e6(26900, 58700) }), &th, 0, 16, 32 },
        { "E6 humidity 45.2-58.7", entries({ e6(21300, 45200), e6(26900, 58700) }), &th, 1, 40, 64 },
        { "E5 21.3-26.9 over both channels", entries({ e5(21300, 22000), e5(24000, 26900) }), &two, 0, 16,
            32 },
        { "E5 -3.5-4.0", entries({ e5(-3500, 0), e5(4000, 1000) }), &two, 0, -8, 8 },
        { "all on 16.0", entries({ e6(16000, 50000), e6(16000, 50000) }), &th, 0, 8, 24 },
    };
    for (const Axis& a : axes) {
        SCOPED_TRACE(a.name);
        const PanelChartModel::MobileFrame f
            = PanelChartModel::mobileFrame(*a.family, a.buffer, DeviceSettings());
        ASSERT_GT(f.charts.size(), a.chart);
        const PanelChartModel::MobileChart& c = f.charts[a.chart];
        ASSERT_TRUE(c.valueRange.has_value());
        EXPECT_TRUE(c.fixedAxis);
        EXPECT_DOUBLE_EQ(c.valueRange->first, a.from);
        EXPECT_DOUBLE_EQ(c.valueRange->second, a.to);
        EXPECT_EQ(c.values.decimals, 1);
    }
    EXPECT_EQ(PanelChartModel::mobileFrame(th, entries({ e6(1, 1) }), DeviceSettings()).charts.size(), 2)
        << "one chart each for temperature and humidity";
    EXPECT_EQ(PanelChartModel::mobileFrame(two, entries({ e5(1, 1) }), DeviceSettings()).charts.size(), 1)
        << "one chart of both channels";

    struct Point {
        const char* name;
        MeasurementPtr reading;
        int quantity;
        std::optional<double> phone;
        std::optional<double> desktop;
    };
    const QList<Point> points {
        { "humidity 100.04", e6(0, 100040), 1, 100.0, std::nullopt },
        { "humidity 100.06", e6(0, 100060), 1, std::nullopt, std::nullopt },
        { "temperature -2000.04", e6(-2000040, 0), 0, -2000.0, std::nullopt },
        { "temperature 2000.06", e6(2000060, 0), 0, std::nullopt, std::nullopt },
    };
    for (const Point& p : points) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(th.quantities[p.quantity].series().front().value(*p.reading), p.phone);
        EXPECT_EQ(
            tempHumidityCoreFamily().quantities[p.quantity].series().front().value(*p.reading), p.desktop);
    }
}

// The phone's files: its own header words, every row as the desktop writes
// it, the name and the note by the CSV rule (a comma, a quote or a line break
// in them shifts no column).
TEST_F(TemperatureMobileCore, ThePhonesCsvHasItsHeaderAndQuotesNameAndNote)
{
    const std::vector<MarkedMeasurement> e6Entries {
        { e6(-2000000, 0), false, std::nullopt },
        { e6(2000001, 100001, kAt.addSecs(1)), true, QStringLiteral("a,b") },
        { e6(25049, 100000, kAt.addSecs(2)), true, QStringLiteral("say \"hi\"\nthen go") },
    };
    const std::vector<MarkedMeasurement> e5Entries {
        { e5(21250, 150000), true, QStringLiteral("one, \"two\"\nthree") },
        { e5(-21250, -2000001, kAt.addSecs(1)), false, std::nullopt },
    };
    struct Case {
        const char* name;
        const PanelCoreFamily* family;
        PanelPlatform platform;
        const std::vector<MarkedMeasurement>* entries;
        DeviceModel device;
        QString golden;
    };
    const QString bom = QString(QChar(0xFEFF));
    const QList<Case> cases {
        { "E6 phone", &tempHumidityCoreFamily(PanelPlatform::Mobile), PanelPlatform::Mobile, &e6Entries,
            deviceOf(kE6, QStringLiteral("Cold room, \"north\"")),
            bom
                + "Time,Device ID,Device Name,Temp(℃),Humidity(%),Marked,Remarks\n"
                  "2026-03-14 09:26:53,E6A0000001,\"Cold room, \"\"north\"\"\",-2000.0,0.0,No,\n"
                  "2026-03-14 09:26:54,E6A0000001,\"Cold room, \"\"north\"\"\",Disconnected,Disconnected,Yes,"
                  "\"a,b\"\n"
                  "2026-03-14 09:26:55,E6A0000001,\"Cold room, \"\"north\"\"\",25.0,100.0,Yes,"
                  "\"say \"\"hi\"\"\nthen go\"\n" },
        { "E5 phone", &twoChannelCoreFamily(PanelPlatform::Mobile), PanelPlatform::Mobile, &e5Entries,
            deviceOf(kE5, QStringLiteral("Oven, left")),
            bom
                + "Time,Device ID,Device Name,T1(℃),T2(℃),Is marked,Mark Content\n"
                  "2026-03-14 09:26:53,E5A0000001,\"Oven, left\",21.3,150.0,Yes,\"one, \"\"two\"\"\nthree\"\n"
                  "2026-03-14 09:26:54,E5A0000001,\"Oven, left\",-21.3,Disconnected,No,\n" },
        { "E6 desktop header", &tempHumidityCoreFamily(), PanelPlatform::Desktop, &e6Entries, deviceOf(kE6),
            {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = PanelCsv::build(*c.family, *c.entries, c.device, c.platform);
        if (c.golden.isEmpty()) {
            EXPECT_TRUE(
                text.startsWith(bom + "Time,Device ID,Device Name,Temp(℃),Humidity(%),Is marked,Remarks\n"))
                << text.left(80).toStdString();
            continue;
        }
        EXPECT_EQ(text.toStdString(), c.golden.toStdString());
    }
    // What the phone's save writes: the page's platform picks the header.
    MeasuringPanelBase core(
        tempHumidityCoreFamily(PanelPlatform::Mobile), deviceOf(kE6), PanelPlatform::Mobile);
    core.acceptReading(e6(1000, 2000));
    const PanelExportFrame frame = PanelExportFrame::of(core, kAt);
    ASSERT_EQ(frame.outcome, PanelExportFrame::Outcome::Ready);
    EXPECT_TRUE(frame.text.contains("Marked,Remarks\n")) << frame.text.toStdString();
    EXPECT_EQ(frame.fileName, "E6A0000001_20260314_092653.csv");
}

// Clearing on the phone says so (E6 "Clear Data", E5 "Local data cleared");
// the desktop clears without a toast.
TEST_F(TemperatureMobileCore, ClearingOnThePhoneToastsTheFamilysText)
{
    struct Case {
        const char* name;
        const PanelCoreFamily* family;
        QString device;
        PanelPlatform platform;
        QStringList toasts;
    };
    const QList<Case> cases {
        { "E6 phone", &tempHumidityCoreFamily(PanelPlatform::Mobile), kE6, PanelPlatform::Mobile,
            { "Clear Data" } },
        { "E5 phone", &twoChannelCoreFamily(PanelPlatform::Mobile), kE5, PanelPlatform::Mobile,
            { "Local data cleared" } },
        { "E6 desktop", &tempHumidityCoreFamily(), kE6, PanelPlatform::Desktop, {} },
        { "E5 desktop", &twoChannelCoreFamily(), kE5, PanelPlatform::Desktop, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ToastRecorder toasts;
        MeasuringPanelBase core(*c.family, deviceOf(c.device), c.platform);
        core.acceptReading(c.device == kE6 ? e6(1, 1) : e5(1, 1));
        core.clearLocalData();
        EXPECT_TRUE(core.measurements().empty());
        EXPECT_EQ(toasts.texts(), c.toasts);
        for (const auto& t : toasts.toasts)
            EXPECT_EQ(t.first, ToastUtil::Kind::Success);
    }
}

// A file that cannot be made: "Save failed" alone on the E6 phone, with its
// reason everywhere else.
TEST_F(TemperatureMobileCore, AFailedSaveReadsSaveFailedAloneOnTheE6Phone)
{
    const auto failing = [](const PanelCoreFamily& family) {
        PanelCoreFamily f = family;
        f.csvColumns.append(PanelCsv::plain(
            QStringLiteral("time"), [](const MarkedMeasurement&, const DeviceModel&) -> QString {
                throw std::runtime_error("disk full");
            }));
        return f;
    };
    struct Case {
        const char* name;
        PanelCoreFamily family;
        QString device;
        PanelPlatform platform;
        QString error;
    };
    const QList<Case> cases {
        { "E6 phone", failing(tempHumidityCoreFamily(PanelPlatform::Mobile)), kE6, PanelPlatform::Mobile,
            "Save failed" },
        { "E5 phone", failing(twoChannelCoreFamily(PanelPlatform::Mobile)), kE5, PanelPlatform::Mobile,
            "Save failed: disk full" },
        { "E6 desktop", failing(tempHumidityCoreFamily()), kE6, PanelPlatform::Desktop,
            "Save failed: disk full" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeasuringPanelBase core(c.family, deviceOf(c.device), c.platform);
        core.acceptReading(c.device == kE6 ? e6(1, 1) : e5(1, 1));
        const PanelExportFrame frame = PanelExportFrame::of(core, kAt);
        EXPECT_EQ(frame.outcome, PanelExportFrame::Outcome::Failed);
        EXPECT_EQ(frame.error, c.error);
    }
}

// A tapped row's line: the E5 phone copies a channel's number even off its
// range, under the translated "Remarks"; the E6 says "Disconnected".
TEST_F(TemperatureMobileCore, TheCopiedLineOfTheE5PhoneKeepsTheNumberOffItsRange)
{
    const DeviceModel e5Device = deviceOf(kE5, QStringLiteral("Oven"));
    const MarkedMeasurement off { e5(21250, 2000001), true, QStringLiteral("n") };
    EXPECT_EQ(twoChannelCoreFamily(PanelPlatform::Mobile)
                  .copyText(off, &e5Device, DeviceSettings(), {}, PanelPlatform::Mobile),
        "09:26:53,Oven[E5A0000001],T1:21.3℃,T2:2000.0℃,Remarks:n");
    EXPECT_EQ(twoChannelCoreFamily().copyText(off, &e5Device, DeviceSettings()),
        "09:26:53,Oven[E5A0000001],T1:21.3℃,T2:Disconnected℃,备注:n");
    const DeviceModel e6Device = deviceOf(kE6, QStringLiteral("Room"));
    const MarkedMeasurement humid { e6(21250, 100001), false, std::nullopt };
    EXPECT_EQ(tempHumidityCoreFamily(PanelPlatform::Mobile)
                  .copyText(humid, &e6Device, DeviceSettings(), {}, PanelPlatform::Mobile),
        "09:26:53,Room[E6A0000001],Temp:21.3℃,Humidity:Disconnected,Remarks:");
}

} // namespace temperature_mobile_core_test
