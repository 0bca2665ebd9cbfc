// The single-phase AC panel's logic without widgets: its daily energy against
// the service stand-in (asked once, only for A6/A7 ids of 10 characters,
// parsed by date, dropped after the panel closed) and from answers of every
// shape, the list's columns and clipboard line, the CSV and the sign body,
// and the transformer ratio the three-phase panels keep.
#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/panel/families/ac_shared/ac_panel_parameters.h"
#include "controllers/panel/families/single_phase_ac/single_phase_ac_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_core_family.h"
#include "controllers/panel/template/panel_csv.h"
#include "models/ac_measurements.h"
#include "platform/registry.h"
#include "support/api_reply_watch.h"
#include "support/coro.h"
#include "support/fake_service_fixture.h"
#include "support/offline_test.h"
#include "support/temp_storage.h"
#include "translations/app_translations.h"

#include <QSignalSpy>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace single_phase_ac_panel_core_test
{

using namespace paneltest;
using testsupport::waitUntil;

namespace
{

// The request counts, the delayed answer and the reply watch are all matched by this one path.
const char* kPath = "/v2/accj/daily-energy";
const QString kA6 = QStringLiteral("A6A1000001");
const QDateTime kAt(QDate(2026, 3, 7), QTime(9, 26, 53));

// The raw integers are scaled only for display: 230123456 µV shows as 230.1 V, 1500000000 nA as
// 1.500 A, 320246 mW as 320.2 W, 12345 Wh as 12.345 kWh, and a frequency of 5001 as 50.01 Hz. A
// nullopt frequency stands for a reading that has none.
MarkedMeasurement entry(std::optional<qint64> freq, bool marked = false, std::optional<QString> note = {},
    qint64 acc = 1500000000, QDateTime at = kAt)
{
    SinglePhaseACFields f { .acvValue = 230123456,
        .accValue = acc,
        .acpValue = 320246,
        .acsValue = 1200000,
        .accosValue = 970,
        .aceValue = 12345,
        .freqValue = freq };
    return MarkedMeasurement { std::make_shared<SinglePhaseACMeasurement>(kA6, at, f), marked, note };
}

// The comma in the default name is there for the CSV, which has to quote it, while the copied line
// leaves it bare.
DeviceModel device(const QString& id = kA6, const QString& name = QStringLiteral("Kitchen, east"))
{
    return dcDevice(id, name);
}

class SinglePhaseCore : public testsupport::OfflineTest
{
protected:
    void TearDown() override
    {
        fake.reset();
        OfflineTest::TearDown();
    }
    // Call this before open(), because a panel asks for its daily energy as it starts.
    void startService()
    {
        fake = std::make_unique<testsupport::FakeServiceFixture>();
        fake->signIn(QStringLiteral("13800000001"));
    }
    // The core comes back started, but its answer arrives later, so a test has to wait before it
    // reads dailyEnergy().
    std::unique_ptr<MeasuringPanelBase> open(const QString& id)
    {
        auto core = std::make_unique<MeasuringPanelBase>(SinglePhaseACCollect::coreFamily(), device(id));
        core->start();
        return core;
    }

    std::unique_ptr<testsupport::FakeServiceFixture> fake;
};

const PanelDailyEnergy& rule()
{
    return SinglePhaseACCollect::coreFamily().dailyEnergy;
}

}

TEST_F(SinglePhaseCore, DailyEnergyIsAskedOnceForA6AndA7IdsAndTheLaterEntryOfADateWins)
{
    startService();
    // The first three ids must not ask: 9 characters, 11 characters, and 10 characters of another
    // model. They are opened before the two valid ones, so a request of theirs would have been
    // started before those the test waits for.
    auto shortId = open(QStringLiteral("A6A100000"));
    auto longId = open(QStringLiteral("A7B10000011"));
    auto otherModel = open(QStringLiteral("A8A1000001"));
    auto a6 = open(kA6);
    auto a7 = open(QStringLiteral("A7B1000001"));
    // The wait is for a different day on each panel, because the A7 has no entry for today and
    // waiting for one would run out of time.
    ASSERT_TRUE(waitUntil([&] { return a6->dailyEnergy().today && a7->dailyEnergy().yesterday; }));
    const auto sent = fake->requestsTo(kPath);
    ASSERT_EQ(sent.size(), 2u);
    // The seed: A6 today twice (12000, then 12345), yesterday 800, an older
    // day; the A7 only yesterday.
    EXPECT_EQ(*a6->dailyEnergy().today, QList<double> { 12.345 });
    // The energy is divided by 1000, so 800 becomes 0.8. For today the later 12345 replaces the
    // 12000 and is not added to it.
    EXPECT_EQ(*a6->dailyEnergy().yesterday, QList<double> { 0.8 });
    EXPECT_EQ(*a7->dailyEnergy().yesterday, QList<double> { 1.5 });
    EXPECT_FALSE(a7->dailyEnergy().today.has_value());
    EXPECT_FALSE(shortId->dailyEnergy().today || longId->dailyEnergy().today);
}

TEST_F(SinglePhaseCore, ADailyEnergyAnswerAfterThePanelClosedChangesNothing)
{
    startService();
    // The 400 ms delay keeps the answer back until after close(), which is the case under test.
    fake->service().addFault({ .path = kPath, .delayMs = 400, .times = 1 });
    testsupport::ApiReplyWatch replies;
    auto core = open(kA6);
    // The spy is made after open() and before close(), so signals of the start are not counted but
    // one from close() or from the late answer would be.
    QSignalSpy changed(core.get(), &MeasuringPanelBase::stateChanged);
    core->close();
    ASSERT_TRUE(waitUntil([&] { return fake->requestsTo(kPath).size() == 1; }));
    // The checks below mean something only once the reply has come in. Without this wait they
    // would pass simply because nothing had arrived yet.
    ASSERT_TRUE(replies.waitFor(kPath));
    EXPECT_FALSE(core->dailyEnergy().today.has_value());
    EXPECT_EQ(changed.count(), 0);
}

// Today is the calendar date of the request; yesterday the calendar day
// before it, also across a change of month or of the clock.
TEST(SinglePhaseDailyEnergy, AnswersOfEveryShape)
{
    // The date is handed in, so the clock plays no part. The first of March puts yesterday in the
    // month before, on 2026-02-28.
    const QDate today(2026, 3, 1);
    struct Case {
        const char* name;
        const char* body;
        std::optional<double> today;
        std::optional<double> yesterday;
        // An error is kept apart from an answer with nothing in it. A code other than 0 or a
        // missing list leaves both days empty without an error, while a wrong type is an error. It
        // also discards the good entries: the 5 for today is not kept when yesterday's 12.0 is no
        // integer.
        bool error;
    } cases[] = {
        { "dates by calendar, later entry wins",
            R"({"code":0,"data":{"data":[{"date":"2026-03-01","daily_energy":1},
               {"date":"2026-02-28","daily_energy":800},{"date":"2026-03-01","daily_energy":12345},
               {"date":"2026-02-27","daily_energy":9}]}})",
            12.345, 0.8, false },
        { "entries without a date or an energy are passed over",
            R"({"code":0,"data":{"data":[{"date":"2026-03-01","daily_energy":5},{"date":"2026-03-01"},
               {"daily_energy":7},{"date":"2026-02-28","daily_energy":null}]}})",
            0.005, std::nullopt, false },
        { "a code other than 0", R"({"code":5001,"data":{"data":[{"date":"2026-03-01","daily_energy":5}]}})",
            std::nullopt, std::nullopt, false },
        { "no list", R"({"code":0,"data":{}})", std::nullopt, std::nullopt, false },
        { "a list that is no list", R"({"code":0,"data":{"data":{"date":"2026-03-01"}}})", std::nullopt,
            std::nullopt, true },
        { "an energy that is no integer sets nothing of the answer",
            R"({"code":0,"data":{"data":[{"date":"2026-03-01","daily_energy":5},
               {"date":"2026-02-28","daily_energy":12.0}]}})",
            std::nullopt, std::nullopt, true },
        { "a date that is no text", R"({"code":0,"data":{"data":[{"date":20260301,"daily_energy":5}]}})",
            std::nullopt, std::nullopt, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DailyEnergyValues values;
        QString error;
        PanelDailyEnergyParse::apply(nlohmann::json::parse(c.body), today, rule(), values, &error);
        EXPECT_EQ(!error.isEmpty(), c.error) << error.toStdString();
        EXPECT_EQ(values.today.has_value(), c.today.has_value());
        // The checks above do not stop the test when they fail, so both optionals are tested
        // before they are read.
        if (c.today && values.today) {
            EXPECT_EQ(values.today->value(0), *c.today);
        }
        EXPECT_EQ(values.yesterday.has_value(), c.yesterday.has_value());
        if (c.yesterday && values.yesterday) {
            EXPECT_EQ(values.yesterday->value(0), *c.yesterday);
        }
    }
}

TEST_F(SinglePhaseCore, ListColumnsFollowTheNewestRowAndTheCopyLineItsColumns)
{
    const PanelCoreFamily& f = SinglePhaseACCollect::coreFamily();
    const QStringList withoutF { "time", "voltage", "current", "active_power", "apparent_power",
        "power_factor", "energy", "device_id", "device_name", "remarks" };
    QStringList withF = withoutF;
    // The frequency goes in at index 6, between the power factor and the energy.
    withF.insert(6, "frequency");
    const DeviceModel d = device();
    auto keys = [&](const std::vector<MarkedMeasurement>& rows) {
        QStringList k;
        for (const PanelListColumn& c : f.listColumns({}, rows, nullptr))
            k << c.key;
        return k;
    };
    // Rows newest first: the newest decides.
    const MarkedMeasurement withFreq = entry(5001, true, QStringLiteral("hot"));
    const MarkedMeasurement noFreq = entry(std::nullopt);
    EXPECT_EQ(keys({ noFreq, withFreq }), withoutF);
    EXPECT_EQ(keys({ withFreq, noFreq }), withF);

    // The columns come from a list whose newest row has a frequency, and the cells from the row
    // without one. That cell shows "--", whereas the copied line leaves the value out altogether.
    const QList<PanelListColumn> columns = f.listColumns({}, { withFreq, noFreq }, nullptr);
    QStringList cells;
    for (const PanelListColumn& c : columns)
        cells << c.cell(noFreq, &d);
    EXPECT_EQ(cells,
        (QStringList { "09:26:53", "230.1", "1.500", "320.2", "1200.0", "0.970", "--", "12.345", kA6,
            "Kitchen, east", "" }));

    // The frequency only where the column is listed and the row has one.
    EXPECT_EQ(f.copyText(withFreq, &d, DeviceSettings(), withF),
        "09:26:53,Kitchen, east[A6A1000001],230.1V,1.500A,320.2W,1200.0VA,0.970,50.01Hz,12.345kWh,备注:hot");
    EXPECT_EQ(f.copyText(withFreq, &d, DeviceSettings(), withoutF),
        "09:26:53,Kitchen, east[A6A1000001],230.1V,1.500A,320.2W,1200.0VA,0.970,12.345kWh,备注:hot");
    // Without a device the name is empty, but the id stays, since it comes from the measurement.
    EXPECT_EQ(f.copyText(noFreq, nullptr, DeviceSettings(), withF),
        "09:26:53,[A6A1000001],230.1V,1.500A,320.2W,1200.0VA,0.970,12.345kWh,备注:");
}

TEST_F(SinglePhaseCore, CsvHasTheFrequencyColumnWhenTheOldestEntryHasOne)
{
    const PanelCoreFamily& f = SinglePhaseACCollect::coreFamily();
    const DeviceModel d = device();
    const QString bom = QString(QChar(0xFEFF));
    // Here the rows run oldest first, so the first one again decides on the column. The second has
    // no frequency and leaves its cell blank. Its 1500000000000 nA prints as 1500.0, with one
    // decimal where 1.500 has three.
    const QString withF = PanelCsv::build(f,
        { entry(5000, true, QStringLiteral("a, \"b\"")), entry(std::nullopt, false, {}, 1500000000000) }, d);
    EXPECT_EQ(withF,
        bom
            + "Time,Device ID,Device Name,Voltage(V),Current(A),Active(W),S(VA),PF,Freq(Hz),Energy(kWh),"
              "Is marked,Remarks\n"
              "2026-03-07 09:26:53,A6A1000001,\"Kitchen, east\",230.1,1.500,320.2,1200.0,0.970,50.00,12.345,"
              "Yes,\"a, \"\"b\"\"\"\n"
              "2026-03-07 09:26:53,A6A1000001,\"Kitchen, "
              "east\",230.1,1500.0,320.2,1200.0,0.970,,12.345,No,\n");
    // With the order turned round the column is gone, and the 5000 of the newer entry is not
    // exported.
    const QString withoutF = PanelCsv::build(f, { entry(std::nullopt), entry(5000) }, d);
    EXPECT_EQ(withoutF,
        bom
            + "Time,Device ID,Device Name,Voltage(V),Current(A),Active(W),S(VA),PF,Energy(kWh),Is "
              "marked,Remarks\n"
              "2026-03-07 09:26:53,A6A1000001,\"Kitchen, east\",230.1,1.500,320.2,1200.0,0.970,12.345,No,\n"
              "2026-03-07 09:26:53,A6A1000001,\"Kitchen, east\",230.1,1.500,320.2,1200.0,0.970,12.345,No,\n");
}

TEST_F(SinglePhaseCore, SignBodyCarriesTheRawIntegersAndANullFrequency)
{
    const PanelCoreFamily& f = SinglePhaseACCollect::coreFamily();
    // The comparison is of the dumped text, so the order of the keys counts as well as their
    // values. The numbers go out unscaled, 5001 and not 50.01.
    EXPECT_EQ(f.signBody(kA6, *entry(5001).measurement, QStringLiteral("n")).dump(),
        R"({"device_id":"A6A1000001","acv_value":230123456,"acc_value":1500000000,"acp_value":320246,)"
        R"("acs_value":1200000,"accos_value":970,"ace_value":12345,"freq_value":5001,"sign":"n"})");
    EXPECT_EQ(f.signBody(kA6, *entry(std::nullopt).measurement, QString())["freq_value"], nullptr);
    EXPECT_EQ(f.markDialogLines(*entry(5001, false, {}, 1500000000000).measurement, {}),
        (QStringList { "Voltage: 230.1 V", "Current: 1.500 kA", "Active Power: 320.2 W" }));
}

TEST_F(SinglePhaseCore, TheTransformerRatioSetsTheEnergyDecimals)
{
    // The family is copied, so that the handler set on the next line stays out of the shared
    // single-phase family.
    PanelCoreFamily family = SinglePhaseACCollect::coreFamily();
    family.parameterHandlers = { AcPanelParameters::turnsRatioHandler() };
    MeasuringPanelBase core(family, device());
    const auto ratio = [](QVariant v) {
        return QVariantMap { { QStringLiteral("type"), QStringLiteral("turnsRatio") },
            { QStringLiteral("value"), v } };
    };
    EXPECT_EQ(AcPanelParameters::energyDecimals(core), 1) << "nothing reported yet";
    struct Case {
        // The cases run in order on one core, so the rows that keep 100 rely on the row before
        // them. The decimals drop from 1 to 0 between a ratio of 99 and 100, and come back at 20.
        QVariant value;
        std::optional<int> kept;
        int decimals;
    } cases[] = {
        { 99, 99, 1 },
        { 100, 100, 0 },
        { QVariant(), 100, 0 }, // no value: the last one stays
        { 12.5, 100, 0 }, // no integer
        { 20, 20, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        core.acceptParameter(ratio(c.value));
        EXPECT_EQ(AcPanelParameters::turnsRatio(core), c.kept);
        EXPECT_EQ(AcPanelParameters::energyDecimals(core), c.decimals);
    }
}

} // namespace single_phase_ac_panel_core_test
