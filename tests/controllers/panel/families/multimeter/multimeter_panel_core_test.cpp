// The logic half of the multimeter panels: the conversion line's boundaries,
// the chart's value per model, the limits of the reading's gear, the buffer
// rules of the two models, the parameter messages, marking while readings go
// on (also across a gear change) with the bodies the stand-in keeps, the
// conversion rule as stored, and the CSV of each model.
#include "controllers/panel/families/multimeter/multimeter_panel_logic.h"
#include "controllers/panel/template/marked_measurement.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_csv.h"
#include "controllers/panel/template/panel_series_cache.h"
#include "models/device_model.h"
#include "models/exceed_limit.h"
#include "models/multimeter_measurement.h"
#include "services/api_service.h"
#include "services/storage_service.h"
#include "support/coro.h"
#include "support/fake_service_fixture.h"
#include "support/limit_channel.h"
#include "support/log_capture.h"
#include "support/temp_storage.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "utils/families/family_catalogue.h"

#include <QFile>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace multimeter_panel_core_test
{

using namespace Multimeter;
using testsupport::limitChannel;

namespace
{

const QString kH4 = QStringLiteral("H4A1000001");
const QDateTime kAt(QDate(2026, 3, 14), QTime(9, 26, 53));
// The value is 4294967295, as the sign bodies further down show. It is a marker in the raw value
// and not a size, so the chart, the limits and the conversion line each treat it apart from a
// measured number.
constexpr qint64 kOL = MultimeterNoLcdMeasurement::kOverload;

// Raw is the size without its sign: a sign of 1 makes the value negative, so raw 1234 with sign 1
// is posted as -1234 below. Raw counts µV on a voltage gear such as 1, nA on a current gear such
// as 3 or 4, and µΩ on a resistance gear such as 8. The defaults give a positive H4 reading at one
// fixed time.
std::shared_ptr<MultimeterNoLcdMeasurement> reading(
    qint64 gear, qint64 raw, qint64 sign = 0, QDateTime at = kAt, const QString& id = kH4)
{
    return std::make_shared<MultimeterNoLcdMeasurement>(
        id, at, MultimeterNoLcdFields { 0, gear, sign, raw, 0 });
}

DeviceModel device(const QString& id = kH4, const QString& name = QStringLiteral("Bench meter"))
{
    return DeviceModel(id, name, DeviceModel::_extractDeviceTypeFromId(id));
}

// The cast is unchecked. It holds because the buffers in these tests are filled by reading(),
// which makes nothing but MultimeterNoLcdMeasurement.
qint64 gearOf(const MarkedMeasurement& e)
{
    return static_cast<const MultimeterNoLcdMeasurement&>(*e.measurement).gear;
}

// The tests compare English texts such as "Conversion: " and "Marked", so SetUp sets the locale
// before each of them. GoogleTest builds a new fixture per test, so each test has its own
// recorder.
class MultimeterCore : public ::testing::Test
{
protected:
    void SetUp() override { AppTranslations::setLocale(QLocale(QStringLiteral("en_US"))); }
    testsupport::ToastRecorder toasts;
};

}

TEST_F(MultimeterCore, ConversionLineAtTheBoundariesOfEveryRule)
{
    // A linear rule reads ranges[rule - 6]: rule 6 takes entry 0 and rule 11 entry 5. Rule 6 spans
    // 0 to 5 V, so 2500000 µV is half of 0..100 and gives 50.000%. Rule 11 spans 4 to 20 mA, so 12
    // mA gives (12 - 4) / 16 * 1.6 = 0.800 MPa, and 2 mA falls below the start to -0.200 MPa.
    std::array<ConversionLinearEntry, 6> ranges {};
    ranges[0] = { 0, 100, QStringLiteral("%") };
    ranges[5] = { 0, 1.6, QStringLiteral("MPa") };
    const ConversionTexts t = ConversionTexts::translated();
    const QString prefix = QStringLiteral("Conversion: ");
    const QString oor = tr_("transform_value_out_of_range");
    // The out-of-range text is compared without the prefix, because the translation is the whole
    // line.
    struct Case {
        int rule;
        qint64 gear;
        // Rules 3, 4 and 5 have their zero at 100, 200 and 1000 Ω, which is why those three print
        // -0.00℃. Rule 3 ends between 138.5 Ω (99.99℃) and 138.506 Ω (out of range). Rule 1 runs
        // the other way, colder with more resistance: 32754.7 Ω still prints 0.00℃, 32755 Ω
        // already -0.00℃.
        qint64 base; // µV, nA, µΩ
        // An empty text means that no conversion line is shown: no rule, a reading of zero or an
        // overload under a linear rule, or a gear the rule does not fit.
        QString line;
    } cases[] = {
        { 0, 1, 2500000, "" },
        { 6, 1, 2500000, prefix + "50.000%" },
        { 6, 1, 6000000, prefix + "120.000%" }, // not clamped
        { 6, 1, 0, "" },
        { 6, 1, kOL, "" },
        { 11, 4, 12000000, prefix + "0.800MPa" },
        { 11, 4, 2000000, prefix + "-0.200MPa" },
        { 7, 4, 2000000, "" }, // a voltage rule on a current gear
        { 9, 1, 2000000, "" },
        { 12, 1, 2000000, "" }, // no such rule
        { 1, 8, 32754700000, prefix + "0.00℃" },
        { 1, 8, 32755000000, prefix + "-0.00℃" },
        { 1, 8, 693073600000, oor },
        { 1, 8, 667600000, oor },
        { 1, 1, 10000000000, "" }, // a sensor rule on a voltage gear
        { 2, 9, 100000000000, prefix + "-" }, // cold table: minus form, checked below
        { 3, 8, 138500000, prefix + "99.99℃" },
        { 3, 8, 138506000, oor },
        { 3, 8, 96086000, prefix + "-10.00℃" },
        { 3, 8, 60256000, prefix + "-100.00℃" },
        { 3, 8, 100000000, prefix + "-0.00℃" },
        { 4, 8, 200000000, prefix + "-0.00℃" },
        { 5, 9, 1000000000, prefix + "-0.00℃" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rule " << c.rule << " gear " << c.gear << " value " << c.base);
        const QString line = conversionLine(c.rule, ranges, c.gear, c.base, t);
        // An expected text that ends in a minus is only the start of the line, for the case whose
        // digits are not spelled out; there the start and the closing ℃ are checked. The other
        // cases, the empty ones too, are compared whole.
        if (c.line.endsWith(QLatin1Char('-')))
            EXPECT_TRUE(line.startsWith(c.line) && line.endsWith(QStringLiteral("℃"))) << line.toStdString();
        else
            EXPECT_EQ(line, c.line);
    }
    // Between the NTC 3435 tables' ends every resistance is a temperature.
    for (qint64 ohms : { 27281, 33916, 200000, 437138 }) {
        // Ohms times 10^6 gives the µΩ the function takes. Even 27281 Ω becomes 27281000000, more
        // than 32 bits hold, so the loop variable has to be a qint64.
        const QString line = conversionLine(2, ranges, 8, ohms * 1000000, t);
        ASSERT_TRUE(line.startsWith(prefix + "-")) << ohms;
        const double magnitude = line.mid(prefix.size() + 1).chopped(1).toDouble();
        EXPECT_GE(magnitude, 0.0);
        EXPECT_LE(magnitude, 55.0);
    }
    // The colour-screen texts are fixed.
    EXPECT_EQ(conversionLine(3, ranges, 8, 138506000, ConversionTexts::fixedChinese()),
        QStringLiteral("转换值：超出范围"));
}

// The H4 divides by 10^6 and the H5 by 10^3, so raw 1250000 is 1.25 on the H4, drawn as 1.3, and
// 1250.0 on the H5. A nullopt means no point at all, while 0.0 is a point like any other.
TEST_F(MultimeterCore, ChartValueByModelDivisorWithOverloads)
{
    struct Case {
        qint64 gear, raw, sign;
        std::optional<double> h4, h5;
    } cases[] = {
        { 1, 1250000, 0, 1.3, 1250.0 },
        { 1, 1250000, 1, -1.3, -1250.0 }, // halves away from zero
        { 14, 25000, 0, 0.0, 25.0 }, // 25 ℃: the H4 divides every gear by 10^6
        { 8, kOL, 0, std::nullopt, std::nullopt }, // resistance overloads are left out
        { 11, kOL, 0, std::nullopt, std::nullopt },
        { 1, kOL, 0, 0.0, 0.0 }, // any other overload is drawn as 0
        { 10, kOL, 0, 0.0, 0.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gear " << c.gear << " raw " << c.raw);
        const auto r = reading(c.gear, c.raw, c.sign);
        EXPECT_EQ(chartValue(*r, traits(Model::NoLcd).chartDivisor), c.h4);
        EXPECT_EQ(chartValue(*r, traits(Model::ColourScreen).chartDivisor), c.h5);
    }
    // The cache labels each point with the gear's name and leaves overloads of 8 out.
    std::vector<MarkedMeasurement> buffer { { reading(8, 5000000), false, std::nullopt },
        { reading(8, kOL), false, std::nullopt }, { reading(8, 7000000), true, std::nullopt } };
    PanelSeriesCache cache;
    cache.rebuild(coreFamily(Model::NoLcd), buffer);
    ASSERT_EQ(cache.series.size(), 1);
    // The overload is skipped, so a point's place in the series is not its place in the buffer:
    // series[0][1] is the third entry, with 7000000 / 10^6 = 7.0 and that entry's mark.
    ASSERT_EQ(cache.series[0].size(), 2);
    EXPECT_EQ(cache.series[0][0].seriesName, QStringLiteral("两线电阻"));
    EXPECT_DOUBLE_EQ(cache.series[0][1].value, 7.0);
    EXPECT_TRUE(cache.series[0][1].isMarked);
}

// The comparison uses the raw integers, and only the limit for display is divided. On gear 1 a raw
// 5000000 is not above the limit of 5000000, shown as 5.0, but 5000001 is. Gear 3 divides by 10^9,
// so 2500000000 nA shows as 2.5.
TEST_F(MultimeterCore, LimitsOfTheReadingsGearComparedStrictlyWithTheRawLimit)
{
    const DeviceFamily& catalogue = FamilyCatalogue::forModel(QStringLiteral("H4"));
    ExceedLimitV2 limits;
    // Gear 1 has two channels, and the cases expect the limit of the first, 5000000 and not 1. The
    // channels share the name "x", so the match has to rest on the gear number in the last
    // argument.
    limits.channels = { limitChannel("x", true, 1, true, 0, 4), limitChannel("x", true, 5000000, false, 7, 1),
        limitChannel("x", true, 1, true, 1, 1), limitChannel("x", false, 9000000, true, 1000000, 8),
        limitChannel("x", true, 2500000000, false, 0, 3), limitChannel("x", true, 1234, false, 0, 21) };
    struct Case {
        const char* name;
        qint64 gear, raw;
        std::optional<double> upper, lower;
        // Each flag depends on the switch of its own side. Raw 9500000 on gear 8 is over the
        // stored 9000000, but that upper limit is off, so neither flag is set.
        bool above, below;
    } cases[] = {
        { "at the limit", 1, 5000000, 5.0, std::nullopt, false, false },
        { "one above", 1, 5000001, 5.0, std::nullopt, true, false },
        { "an overload compares as 0, below a positive lower limit", 8, kOL, std::nullopt, 1.0, false, true },
        { "a limit switched off shows nothing", 8, 9500000, std::nullopt, 1.0, false, false },
        { "nA limits / 10^9", 3, 1, 2.5, std::nullopt, false, false },
        { "a code outside 1-14 is shown raw", 21, 1235, 1234.0, std::nullopt, true, false },
        { "no channel for the gear", 12, 99, std::nullopt, std::nullopt, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GearLimits g = gearLimits(*reading(c.gear, c.raw), limits, catalogue);
        EXPECT_EQ(g.upper, c.upper);
        EXPECT_EQ(g.lower, c.lower);
        EXPECT_EQ(g.above, c.above);
        EXPECT_EQ(g.below, c.below);
    }
    // A device may have no limits at all. The empty optional is accepted, and even a large reading
    // then counts as not exceeded.
    EXPECT_FALSE(gearLimits(*reading(1, 9999999), std::nullopt, catalogue).exceeded());
}

TEST_F(MultimeterCore, BufferRulesOfTheTwoModels)
{
    struct Case {
        Model model;
        size_t length;
        // The 2001 readings carry raw 0 to 2000. The H4 keeps the newest 1500, so the oldest left
        // is 2001 - 1500 = 501. The H5 keeps 2000, so only raw 0 has gone.
        qint64 oldest;
    } cases[] = { { Model::NoLcd, 1500, 501 }, { Model::ColourScreen, 2000, 1 } };
    for (const Case& c : cases) {
        MeasuringPanelBase core(coreFamily(c.model), device());
        for (int i = 0; i < 2001; ++i)
            core.acceptReading(reading(1, i));
        ASSERT_EQ(core.measurements().size(), c.length);
        EXPECT_EQ(
            static_cast<const MultimeterNoLcdMeasurement&>(*core.measurements().front().measurement).rawValue,
            c.oldest);
        // A reading of another gear leaves itself alone in the buffer.
        core.acceptReading(reading(4, 7));
        ASSERT_EQ(core.measurements().size(), 1u);
        EXPECT_EQ(gearOf(core.measurements().front()), 4);
        // The gear for sampling follows the buffer: it is 4 as soon as the gear 4 reading is in,
        // and back at the default once the buffer is cleared.
        EXPECT_EQ(gearByteForSampling(core), 4);
        core.clearLocalData();
        EXPECT_EQ(gearByteForSampling(core), 1); // no gear known: 1
    }
    EXPECT_EQ(toasts.texts(), (QStringList { "Local data cleared", tr_("clear_local_data") }));
}

TEST_F(MultimeterCore, ParameterMessagesSetTheIntervalAndToastTheReplies)
{
    MeasuringPanelBase core(coreFamily(Model::NoLcd), device());
    EXPECT_FALSE(core.samplingIntervalReceived());
    core.acceptParameter({ { "type", "multimeterParams" }, { "frequency", 25 } });
    EXPECT_DOUBLE_EQ(core.samplingInterval(), 2.5);
    // A message without a frequency does not keep the 2.5 from before but sets 1.0, and it still
    // counts as received. The frequency itself counts tenths, so 25 gave 2.5.
    core.acceptParameter({ { "type", "multimeterParams" } });
    EXPECT_DOUBLE_EQ(core.samplingInterval(), 1.0);
    EXPECT_TRUE(core.samplingIntervalReceived());
    // Only the boolean true earns a toast: false, a missing success and the number 1 stay silent.
    // These come first, so that the recorder can be checked while it must still be empty.
    core.acceptParameter({ { "type", "setParamResult" }, { "success", false } });
    core.acceptParameter({ { "type", "setParamResult" } });
    core.acceptParameter({ { "type", "zeroConfirmResult" }, { "success", 1 } });
    EXPECT_TRUE(toasts.toasts.isEmpty());
    core.acceptParameter({ { "type", "setParamResult" }, { "success", true } });
    core.acceptParameter({ { "type", "zeroConfirmResult" }, { "success", true } });
    EXPECT_EQ(toasts.texts(), (QStringList { "Setting successful", "Zero success" }));
}

// Without a device registry the refresh fails: one line, in each model's own
// words, and the page keeps its device.
// The H4's pages and the H5's phone page write their model's line; the
// H5's desktop page searches the same way and writes none.
TEST_F(MultimeterCore, AFailedDeviceRefreshWritesTheModelsLine)
{
    struct Case {
        Model model;
        PanelPlatform platform;
        const char* line; // none: nothing written
    } cases[] = { { Model::NoLcd, PanelPlatform::Desktop, "refresh_device_info_failed: " },
        { Model::NoLcd, PanelPlatform::Mobile, "refresh_device_info_failed: " },
        { Model::ColourScreen, PanelPlatform::Mobile, "刷新设备信息失败: " },
        { Model::ColourScreen, PanelPlatform::Desktop, nullptr } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.model) << " " << int(c.platform));
        MeasuringPanelBase core(coreFamily(c.model), device(), c.platform);
        LogCapture log;
        core.refreshDeviceInfo();
        const QStringList lines = log.lines();
        // A case without a line ends here, once nothing was logged and the device is still there,
        // so the text check below runs only with a real text.
        if (!c.line) {
            EXPECT_TRUE(lines.isEmpty()) << lines.join('|').toStdString();
            ASSERT_TRUE(core.device());
            continue;
        }
        ASSERT_EQ(lines.size(), 1) << lines.join('|').toStdString();
        EXPECT_TRUE(lines.front().startsWith(QString::fromUtf8(c.line))) << lines.front().toStdString();
        ASSERT_TRUE(core.device());
        EXPECT_EQ(core.device()->deviceId, kH4);
    }
}

TEST_F(MultimeterCore, AMarkLandsOnTheReadingShownWhileReadingsGoOnAndReachesTheStandIn)
{
    testsupport::TempStorage storage;
    testsupport::FakeServiceFixture fake;
    fake.signIn(QStringLiteral("13800000001"));
    MeasuringPanelBase core(coreFamily(Model::NoLcd), device());
    auto scaled = reading(3, 10);
    scaled->unit = 6; // ×10^6: shown as 10 mA, posted as the raw 10 all the same
    core.acceptReading(scaled);

    // beginMark() holds on to the reading shown at that moment. Two more arrive before
    // completeMark(), so the mark has to land on entry 0 and not on entry 2, the newest by then.
    ASSERT_EQ(core.beginMark(), MeasuringPanelBase::MarkStart::Started);
    core.acceptReading(reading(3, 11)); // intake goes on while the dialog is open
    core.acceptReading(reading(3, 12));
    ASSERT_EQ(core.measurements().size(), 3u);
    auto posted = [&](size_t n) {
        // The post runs asynchronously, so the test waits for it. The count has to equal n, so a
        // mark that posted twice would not pass unnoticed.
        return testsupport::waitUntil([&] { return fake.requestsTo("/v2/multimeter/sign").size() == n; });
    };
    core.completeMark(QStringLiteral("peak"));
    ASSERT_TRUE(posted(1));
    EXPECT_TRUE(core.measurements()[0].isMarked);
    EXPECT_EQ(core.measurements()[0].note, QStringLiteral("peak"));
    EXPECT_FALSE(core.measurements()[2].isMarked);

    // A gear change while the dialog is open: nothing in the buffer is marked,
    // yet "marked" shows and the reading shown still goes to the service.
    core.acceptReading(reading(1, 1234, 1));
    ASSERT_EQ(core.beginMark(), MeasuringPanelBase::MarkStart::Started);
    // This reading of another gear pushes the gear 1 reading out of the buffer. The held reading
    // is still posted, as -1234 in sent[1], and the newcomer must not inherit its mark.
    core.acceptReading(reading(8, kOL));
    core.completeMark(QString());
    ASSERT_TRUE(posted(2));
    ASSERT_EQ(core.measurements().size(), 1u);
    EXPECT_FALSE(core.measurements()[0].isMarked);

    core.acceptReading(reading(8, kOL, 0, kAt.addSecs(1)));
    ASSERT_EQ(core.beginMark(), MeasuringPanelBase::MarkStart::Started);
    core.completeMark(QStringLiteral("open circuit"));
    ASSERT_TRUE(posted(3));

    const auto sent = fake.requestsTo("/v2/multimeter/sign");
    EXPECT_EQ(sent[0].json.dump(),
        R"({"device_id":"H4A1000001","measured_fun":"3","measured_value":10,"sign":"peak"})");
    EXPECT_EQ(sent[1].json.dump(),
        R"({"device_id":"H4A1000001","measured_fun":"1","measured_value":-1234,"sign":""})");
    // An overload is posted as its raw marker, not as the 0 that the limits compare.
    EXPECT_EQ(sent[2].json.dump(),
        R"({"device_id":"H4A1000001","measured_fun":"8","measured_value":4294967295,"sign":"open circuit"})");
    const auto kept = fake.service().withState(
        [](fake::FakeState& s) { return s.accounts.at("13800000001").multimeterSigns; });
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(toasts.texts().count(QStringLiteral("Marked")), 3);
    for (const auto& t : toasts.toasts)
        EXPECT_EQ(t.first, ToastUtil::Kind::Success) << t.second.toStdString();

    // The stand-in refuses a body the service could not read.
    nlohmann::ordered_json wrong { { "device_id", "H4A1000001" }, { "measured_fun", 3 },
        { "measured_value", 1 }, { "sign", "" } };
    const ApiResult refused
        = testsupport::runTask(ApiService::instance().postJson("/v2/multimeter/sign", wrong));
    // The refused body has measured_fun as the number 3, where the panel's own bodies carry it as
    // text. The refusal is a code inside an answer that arrived, so ok() is still true and the
    // code has to be checked as well.
    ASSERT_TRUE(refused.ok());
    EXPECT_EQ(refused.value().value("code", 0), 5000);
}

TEST_F(MultimeterCore, TheStoredRuleIsReadAsStoredAndKeptWhenUnreadable)
{
    testsupport::TempStorage storage;
    testsupport::runTask(storage.storage().init());
    // ASSERT macros return from the function they stand in, so this lambda has to return void, and
    // a failed save leaves the lambda and not the test body.
    auto store = [&](const nlohmann::json& j) {
        ASSERT_TRUE(testsupport::runTask(StorageService::instance().saveConversionRules(kH4, j)));
    };
    nlohmann::json six = nlohmann::json::array();
    // Data2 runs from 100 to 105, so the percentage shown tells which of the six entries was used.
    for (int i = 0; i < 6; ++i)
        six.push_back({ { "Data1", 0 }, { "Data2", 100 + i }, { "Unit", "%" } });
    store({ { "conversionCheck", 6 }, { "conversionList", six } });
    MeasuringPanelBase core(coreFamily(Model::NoLcd), device());
    core.start();
    core.acceptReading(reading(1, 2500000));
    EXPECT_EQ(transformText(core), QStringLiteral("Conversion: 50.000%"));

    // Five ranges: the rule number is taken, the ranges in force stay.
    nlohmann::json five = six;
    five.erase(five.begin());
    five[0] = { { "Data1", 0 }, { "Data2", 1 }, { "Unit", "x" } };
    // Had the five ranges been taken, entry 2 would end at 103 and the line would read 25.750%.
    // The old entry 2 gives 2.5 / 10 * 102 = 25.500%, which shows that the rule number and the
    // ranges are taken separately.
    store({ { "conversionCheck", 8 }, { "conversionList", five } });
    // No new reading is needed here: the line is worked out again from the 2.5 V still in the
    // buffer.
    reloadConversionLine(core, Model::NoLcd);
    EXPECT_EQ(conversionRules(core).conversionCheck, 8);
    EXPECT_EQ(transformText(core), QStringLiteral("Conversion: 25.500%")); // entry 2: 0..102 over 0-10 V

    // Back to no conversion with an empty buffer: the line stays until the next reading.
    store({ { "conversionCheck", 0 } });
    core.clearLocalData();
    reloadConversionLine(core, Model::NoLcd);
    EXPECT_EQ(transformText(core), QStringLiteral("Conversion: 25.500%"));
    core.acceptReading(reading(1, 2500000));
    EXPECT_EQ(transformText(core), QString());
}

TEST_F(MultimeterCore, CsvOfEachModelMatchesItsGoldenFile)
{
    const std::pair<Model, const char*> models[] = {
        { Model::NoLcd, "multimeter_nolcd_export.csv" },
        { Model::ColourScreen, "multimeter_colorscreen_export.csv" },
    };
    for (const auto& [model, file] : models) {
        SCOPED_TRACE(file);
        const QString id = traits(model).modelCode + QStringLiteral("A1000001");
        const DeviceModel d = device(id, QStringLiteral("Bench, left"));
        // The rows cover what a writer can get wrong: a negative marked value, a note with a
        // comma, an overload with an empty note, and gear 0, outside the named gears 1 to 14, with
        // quotes in the note of an unmarked row.
        const std::vector<MarkedMeasurement> entries {
            { reading(1, 1234567, 0, kAt, id), false, std::nullopt },
            { reading(1, 1234, 1, kAt.addSecs(1), id), true, QStringLiteral("dip, short") },
            { reading(8, kOL, 0, kAt.addSecs(2), id), true, QString() },
            { reading(0, 5, 0, kAt.addSecs(3), id), false, QStringLiteral("say \"hi\"") },
        };
        const QString text = PanelCsv::build(coreFamily(model), entries, d);
        QFile golden(
            QStringLiteral(CORVANE_TEST_SOURCE_DIR "/tests/controllers/panel/data/") + QLatin1String(file));
        // The file is opened without text mode, so the comparison is byte for byte, line ends
        // included.
        ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
        EXPECT_EQ(text.toUtf8(), golden.readAll());
    }
}

} // namespace multimeter_panel_core_test
