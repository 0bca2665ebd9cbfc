// The logic half of the single-voltage collectors' panel (D3, A3): what the
// exact model code decides, the card limits by exact channel name, the list,
// clipboard and note line, the sign bodies as the service stand-in receives
// them, the CSV text, and the power-outage fields with their per-device cache.
#include "controllers/panel/families/single_voltage/single_voltage_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_core_family.h"
#include "controllers/panel/template/panel_csv.h"
#include "models/dc_measurements.h"
#include "models/device_model.h"
#include "models/exceed_limit.h"
#include "platform/registry.h"
#include "support/coro.h"
#include "support/fake_service_fixture.h"
#include "support/limit_channel.h"
#include "support/offline_test.h"
#include "support/temp_storage.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"

#include <QFile>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace single_voltage_panel_core_test
{

using namespace SingleVoltageCollect;
using testsupport::limitChannel;

namespace
{

const QDateTime kAt(QDate(2026, 3, 14), QTime(9, 26, 53));

MeasurementPtr reading(qint64 mv, const QString& id = QStringLiteral("D3A0000001"), QDateTime at = kAt)
{
    return std::make_shared<SingleVoltageMeasurement>(id, at, SingleVoltageFields { mv });
}

DeviceModel device(const QString& id, const QString& name = QStringLiteral("Bench"))
{
    return DeviceModel(id, name, DeviceModel::_extractDeviceTypeFromId(id));
}

std::optional<ExceedLimitV2> limitsOf(QList<ExceedLimitChannel> channels)
{
    ExceedLimitV2 l;
    l.channels = std::move(channels);
    return l;
}

QVariantMap outageMessage(QVariant sw, QVariant volts)
{
    QVariantMap m { { QStringLiteral("type"), QStringLiteral("outageParams") } };
    if (sw.isValid())
        m.insert(QStringLiteral("outageSwitch"), sw);
    if (volts.isValid())
        m.insert(QStringLiteral("outageVoltage"), volts);
    return m;
}

class SingleVoltagePanelCore : public testsupport::OfflineTest
{
};

}

TEST_F(SingleVoltagePanelCore, TheExactModelCodeChoosesLabelsCategoryAndEndpoint)
{
    struct Case {
        const char* code;
        const char* title;
        const char* category;
        const char* endpoint;
    } cases[] = {
        { "A3", "ac_voltage", "category_ac_collect", "/v2/a3/sign" },
        { "D3", "dc_voltage", "category_dc_collect", "/v2/d3/sign" },
        // Only "A3" is AC; anything else is treated as the DC model.
        { "a3", "dc_voltage", "category_dc_collect", "/v2/d3/sign" },
        { "A33", "dc_voltage", "category_dc_collect", "/v2/d3/sign" },
        { "", "dc_voltage", "category_dc_collect", "/v2/d3/sign" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = QString::fromLatin1(c.code);
        EXPECT_EQ(voltageTitleKey(code), QLatin1String(c.title));
        EXPECT_EQ(coreFamily(code).categoryKey, QLatin1String(c.category));
        EXPECT_EQ(coreFamily(code).signEndpoint, QLatin1String(c.endpoint));
    }
    EXPECT_EQ(tr_(voltageTitleKey(QStringLiteral("A3"))), QStringLiteral("AC Voltage"));
    EXPECT_EQ(tr_(coreFamily(QStringLiteral("D3")).categoryKey), QStringLiteral("DC Collection"));
    // Both ask for the parameters, then send 0x1206, each without a payload.
    const auto& open = coreFamily(QStringLiteral("A3")).openCommands;
    ASSERT_EQ(open.size(), 2);
    EXPECT_EQ(open[0].code, 0x1203);
    EXPECT_EQ(open[1].code, 0x1206);
    EXPECT_TRUE(open[0].payload.isEmpty() && open[1].payload.isEmpty());
    // Only the exact record class is taken.
    const auto& f = coreFamily(QStringLiteral("D3"));
    EXPECT_TRUE(f.accepts(*reading(1)));
    EXPECT_FALSE(f.accepts(DCVoltageCurrentMeasurement(QStringLiteral("D3A0000001"), kAt, {})));
}

TEST_F(SingleVoltagePanelCore, CardLimitsComeFromTheFirstChannelNamedExactlyInMicrovolts)
{
    struct Case {
        const char* name;
        QList<ExceedLimitChannel> channels;
        std::optional<double> value;
        std::optional<double> upper;
        std::optional<double> lower;
        bool over;
        bool under;
    } cases[] = {
        { "equal to the upper limit is inside", { limitChannel("电压", true, 26000000, true, 22000000, 1) },
            26.0, 26.0, 22.0, false, false },
        { "one millivolt above breaks it", { limitChannel("电压", true, 26000000, true, 22000000, 1) },
            26.001, 26.0, 22.0, true, false },
        { "below the lower limit", { limitChannel("电压", true, 26000000, true, 22000000, 1) }, 21.999, 26.0,
            22.0, false, true },
        { "only the upper limit on", { limitChannel("电压", true, 5000000, false, 9000000, 1) }, 1.0, 5.0,
            std::nullopt, false, false },
        { "the first of two matching channels",
            { limitChannel("电压", true, 1000000, false, 0, 1),
                limitChannel("电压", true, 9000000, false, 0, 1) },
            5.0, 1.0, std::nullopt, true, false },
        { "the untranslated key counts", { limitChannel("voltage", true, 1000000, false, 0, 1) }, 5.0, 1.0,
            std::nullopt, true, false },
        { "the translated key counts", { limitChannel("Voltage", false, 0, true, 7000000, 1) }, 5.0,
            std::nullopt, 7.0, false, true },
        { "a name that only normalises to voltage does not",
            { limitChannel("电压 ", true, 1000000, false, 0, 1),
                limitChannel("VOLTAGE", true, 1000000, false, 0, 1) },
            5.0, std::nullopt, std::nullopt, false, false },
        { "no reading breaks nothing", { limitChannel("电压", true, 1000000, true, 0, 1) }, std::nullopt, 1.0,
            0.0, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VoltageLimits l = evaluateLimits(limitsOf(c.channels), c.value);
        EXPECT_EQ(l.upper, c.upper);
        EXPECT_EQ(l.lower, c.lower);
        EXPECT_EQ(l.over, c.over);
        EXPECT_EQ(l.under, c.under);
    }
    const VoltageLimits none = evaluateLimits(std::nullopt, 100.0);
    EXPECT_FALSE(none.upper || none.lower || none.over || none.under);
}

TEST_F(SingleVoltagePanelCore, ListClipboardAndNoteLineShowVoltsByTheDcRule)
{
    const PanelCoreFamily& f = coreFamily(QStringLiteral("D3"));
    const DeviceModel d = device(QStringLiteral("D3A0000001"), QStringLiteral("Rack 4"));
    QStringList headers;
    for (const PanelListColumn& c : f.listColumns(DeviceSettings(), {}, nullptr))
        headers << tr_(c.key) + c.headerSuffix;
    EXPECT_EQ(
        headers.join(QLatin1Char('|')), QStringLiteral("Time|Voltage (V)|Device ID|Device Name|Remarks"));

    struct Case {
        qint64 mv;
        const char* shown;
    } cases[] = { { 1234, "1.234" }, { -1234, "-1.234" }, { 750, "0.750" }, { 12345, "12.35" },
        { 230456, "230.5" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mv);
        const MarkedMeasurement e { reading(c.mv), true, QStringLiteral("ok") };
        QStringList cells;
        for (const PanelListColumn& col : f.listColumns(DeviceSettings(), { e }, nullptr))
            cells << col.cell(e, &d);
        EXPECT_EQ(cells, (QStringList { "09:26:53", c.shown, "D3A0000001", "Rack 4", "ok" }));
    }
    const MarkedMeasurement plain { reading(750), false, std::nullopt };
    EXPECT_EQ(
        f.copyText(plain, &d, DeviceSettings()), QStringLiteral("09:26:53,Rack 4[D3A0000001],0.750,备注:"));
    EXPECT_EQ(
        f.copyText(plain, nullptr, DeviceSettings()), QStringLiteral("09:26:53,[D3A0000001],0.750,备注:"));
    // The one line shows whatever the per-quantity switches say.
    DeviceSettings hidden;
    hidden.showVoltage = false;
    EXPECT_EQ(f.markDialogLines(*plain.measurement, hidden), QStringList { "Voltage: 0.750 V" });
}

TEST_F(SingleVoltagePanelCore, CsvTextMatchesTheGoldenFile)
{
    const DeviceModel d = device(QStringLiteral("A3A0000001"), QStringLiteral("Pump, \"west\""));
    const std::vector<MarkedMeasurement> entries {
        { reading(230456, d.deviceId), false, std::nullopt },
        { reading(-1500, d.deviceId, kAt.addSecs(1)), true, QStringLiteral("a,b") },
        { reading(5, d.deviceId, kAt.addSecs(2)), true, QStringLiteral("say \"hi\"") },
        { reading(12345, d.deviceId, kAt.addSecs(3)), true, std::nullopt },
    };
    const QString text = PanelCsv::build(coreFamily(QStringLiteral("A3")), entries, d);
    QFile golden(
        QStringLiteral(CORVANE_TEST_SOURCE_DIR "/tests/controllers/panel/data/single_voltage_export.csv"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << golden.fileName().toStdString();
    EXPECT_EQ(text.toUtf8(), golden.readAll());
    EXPECT_FALSE(text.mid(1).startsWith(QChar(0xFEFF))) << "one byte-order mark";
}

TEST_F(SingleVoltagePanelCore, MarksReachTheStandInWithRawMillivoltsAtTheModelsEndpoint)
{
    testsupport::FakeServiceFixture fake;
    fake.signIn(QStringLiteral("13800000001"));
    MeasuringPanelBase d3(coreFamily(QStringLiteral("D3")), device(QStringLiteral("D3A1000001")));
    MeasuringPanelBase a3(coreFamily(QStringLiteral("A3")), device(QStringLiteral("A3A1000001")));

    testsupport::runTask(d3.writeSignToDatabase(reading(750, QStringLiteral("D3A1000001")), QString()));
    testsupport::runTask(a3.writeSignToDatabase(
        reading(-230456, QStringLiteral("A3A1000001")), QStringLiteral("surge, east")));
    ASSERT_TRUE(fake.lastRequest("/v2/d3/sign").has_value());
    EXPECT_EQ(fake.lastRequest("/v2/d3/sign")->json.dump(),
        R"({"device_id":"D3A1000001","voltage":750,"sign":""})");
    ASSERT_TRUE(fake.lastRequest("/v2/a3/sign").has_value());
    EXPECT_EQ(fake.lastRequest("/v2/a3/sign")->json.dump(),
        R"({"device_id":"A3A1000001","voltage":-230456,"sign":"surge, east"})");
    EXPECT_EQ(fake.requestsTo("/v2/d3/sign").size(), 1u);
    EXPECT_EQ(fake.requestsTo("/v2/a3/sign").size(), 1u);
    EXPECT_TRUE(toasts.toasts.isEmpty()) << "code 0 ends silently";
    const size_t kept = fake.service().withState(
        [](fake::FakeState& s) { return s.accounts.at("13800000001").singleVoltageSigns.size(); });
    EXPECT_EQ(kept, 2u);

    // A device the account may not use is refused, and the refusal toasted.
    MeasuringPanelBase stranger(coreFamily(QStringLiteral("D3")), device(QStringLiteral("D3A9999999")));
    testsupport::runTask(stranger.writeSignToDatabase(reading(1, QStringLiteral("D3A9999999")), QString()));
    ASSERT_EQ(toasts.toasts.size(), 1);
    EXPECT_TRUE(toasts.toasts.front().second.startsWith(QStringLiteral("Mark success, but failed")));
}

TEST_F(SingleVoltagePanelCore, OutageValuesRoundTripThroughTheCacheAndShowOnTheCard)
{
    const QString id = QStringLiteral("D3A0000001");
    struct Case {
        QVariant sw;
        QVariant volts;
        const char* switchText;
        const char* voltageText;
    } cases[] = {
        { 1, 3, "Outage report: ON", "Outage voltage: 3V" },
        { 0, 5, "Outage report: OFF", "Outage voltage: 5V" },
        { 2, 255, "Outage report: Unknown", "Outage voltage: Unknown" },
        { 1, 9, "Outage report: ON", "Outage voltage: Unknown" },
        { 1, 0, "Outage report: ON", "Outage voltage: Unknown" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.switchText) + " / " + c.voltageText);
        MeasuringPanelBase core(coreFamily(QStringLiteral("D3")), device(id));
        core.start();
        core.acceptParameter(outageMessage(c.sw, c.volts));
        EXPECT_EQ(outageSwitchText(outageState(core)), QLatin1String(c.switchText));
        EXPECT_EQ(outageVoltageText(outageState(core)), QLatin1String(c.voltageText));
        // Cached raw, as the device reported the values.
        const auto cached = storage.storage().getOutageParamsCache(id);
        ASSERT_TRUE(cached.has_value());
        EXPECT_EQ(cached->outageSwitch, c.sw.toInt());
        EXPECT_EQ(cached->outageVoltage, c.volts.toInt());
        // A panel opened later shows the cached values before the device answers.
        MeasuringPanelBase reopened(coreFamily(QStringLiteral("D3")), device(id));
        EXPECT_FALSE(outageState(reopened).on.has_value());
        reopened.start();
        EXPECT_EQ(outageSwitchText(outageState(reopened)), QLatin1String(c.switchText));
        EXPECT_EQ(outageVoltageText(outageState(reopened)), QLatin1String(c.voltageText));
    }
    EXPECT_EQ(storage.storage().getString(QStringLiteral("outage_params_") + id),
        QStringLiteral(R"({"outageSwitch":1,"outageVoltage":0})"));
    EXPECT_TRUE(toasts.toasts.isEmpty()) << "answers nobody asked for are not toasted";

    // Messages without both integer members change neither the card nor the cache.
    MeasuringPanelBase core(coreFamily(QStringLiteral("D3")), device(id));
    core.start();
    for (const QVariantMap& m : { outageMessage(1, QVariant()), outageMessage(QVariant(), 3),
             outageMessage(1.0, 3), outageMessage(QStringLiteral("1"), 3) })
        core.acceptParameter(m);
    EXPECT_EQ(outageSwitchText(outageState(core)), QStringLiteral("Outage report: ON"));
    EXPECT_EQ(storage.storage().getString(QStringLiteral("outage_params_") + id),
        QStringLiteral(R"({"outageSwitch":1,"outageVoltage":0})"));

    // An unreadable cache entry counts as none.
    ASSERT_TRUE(testsupport::runTask(storage.storage().saveString(QStringLiteral("outage_params_D3A0000002"),
        QStringLiteral(R"({"outageSwitch":1,"outageVoltage":"3"})"))));
    MeasuringPanelBase broken(coreFamily(QStringLiteral("D3")), device(QStringLiteral("D3A0000002")));
    broken.start();
    EXPECT_EQ(outageSwitchText(outageState(broken)), QStringLiteral("Outage report: Unknown"));
}

TEST_F(SingleVoltagePanelCore, TwoRefreshesBeforeTheAnswerGiveOneToast)
{
    MeasuringPanelBase core(coreFamily(QStringLiteral("A3")), device(QStringLiteral("A3A0000001")));
    core.start();
    requestOutageParams(core);
    requestOutageParams(core);
    EXPECT_TRUE(outageState(core).refreshPending);
    core.acceptParameter(outageMessage(1, 4));
    core.acceptParameter(outageMessage(1, 4));
    EXPECT_EQ(toasts.texts(), QStringList { "已获取断电上报参数" });
    EXPECT_EQ(toasts.toasts.front().first, ToastUtil::Kind::Success);
    EXPECT_FALSE(outageState(core).refreshPending);

    // Without a device nothing is pending, so nothing is toasted.
    MeasuringPanelBase none(coreFamily(QStringLiteral("A3")), std::nullopt);
    requestOutageParams(none);
    EXPECT_FALSE(outageState(none).refreshPending);
}

TEST_F(SingleVoltagePanelCore, OutagePageClampsReportedVoltagesAndBuildsItsPayload)
{
    struct Case {
        QVariant reported;
        std::optional<int> page;
    } cases[] = { { 3, 3 }, { 9, 5 }, { 0, 1 }, { -4, 1 }, { 255, std::nullopt },
        { QVariant(), std::nullopt }, { 2.0, std::nullopt } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reported.toString().toStdString());
        EXPECT_EQ(outagePageVoltage(c.reported), c.page);
    }
    EXPECT_EQ(outagePayload(true, 4), (QList<int> { 0xFF, 0xFF, 0x01, 0x04 }));
    EXPECT_EQ(outagePayload(false, 1), (QList<int> { 0xFF, 0xFF, 0x00, 0x01 }));
    for (const char* t : { "", "0", "6", "x", "12" })
        EXPECT_FALSE(parseOutageVoltage(QString::fromLatin1(t)).has_value()) << t;
    EXPECT_EQ(parseOutageVoltage(QStringLiteral("5")), 5);
}

} // namespace single_voltage_panel_core_test
