// The three-phase AC collectors' logic on the measuring-panel template,
// without widgets or peers: chart thinning with the A9's temperature gaps,
// daily energy by position, list cells and the copied line, the note lines,
// the sign bodies and the CSV text.
#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/panel/families/ac_shared/ac_panel_parameters.h"
#include "controllers/panel/families/three_phase_ac/three_phase_ac_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_core_family.h"
#include "controllers/panel/template/panel_csv.h"
#include "controllers/panel/template/panel_daily_energy.h"
#include "controllers/panel/template/panel_series_cache.h"
#include "models/ac_measurements.h"
#include "models/exceed_limit.h"
#include "platform/registry.h"
#include "support/limit_channel.h"
#include "translations/app_translations.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace three_phase_ac_panel_core_test
{

using namespace paneltest;
using ThreePhaseACCollect::Model;

namespace
{

// Base time of the readings; tests add seconds to it so each entry has its own timestamp. The same
// wall-clock value is expected as "2026-05-01 08:00:00" in the list cells, the copied line and the
// CSV.
const QDateTime kT0(QDate(2026, 5, 1), QTime(8, 0));

// A reading whose every value is distinct, so a cell in the wrong column shows.
ThreePhaseACFields sample()
{
    // Raw integers as the meter counts them: voltage, power and reactive power in tenths, current
    // and power factor in thousandths, energy and frequency in hundredths. So acav 2301 is 230.1
    // V, acac 1500 is 1.500 A and acpl 5000 is 50.00 Hz.
    ThreePhaseACFields f;
    f.acav = 2301, f.acbv = 99, f.accv = 2305;
    f.acac = 1500, f.acbc = 15000, f.accc = 5123;
    // The total aczyggl is deliberately not the sum of the three phases, so a total computed from
    // them instead of read from its own field would fail the expected 12340 W.
    f.acayggl = -1234, f.acbyggl = 9999, f.accyggl = 10000;
    f.aczyggl = 123400, f.acawggl = 1500, f.acbwggl = 5, f.accwggl = -20, f.aczwggl = 1485;
    f.acae = 985, f.acbe = 1000, f.acce = 7;
    f.acaygdl = 12345, f.acbygdl = 1250, f.accygdl = 1, f.acygzdl = 13596;
    f.acawgdl = 200, f.acbwgdl = 30, f.accwgdl = 4, f.acwgzdl = 234;
    f.acpl = 5000;
    return f;
}

// The id sets the reading's device and has no effect on which family handles it; callers pass the
// model separately. The note and sign tests rely on this to give one reading to both models.
MeasurementPtr reading(
    ThreePhaseACFields f, QDateTime at = kT0, const QString& id = QStringLiteral("A8A0000001"))
{
    return std::make_shared<ThreePhaseACMeasurement>(id, at, f);
}

ThreePhaseACFields a9Sample()
{
    ThreePhaseACFields f = sample();
    f.acnc = 120;
    f.acwda = 253, f.acwdb = -51, f.acwdc = std::nullopt;
    return f;
}

const PanelCoreFamily& family(Model m)
{
    return ThreePhaseACCollect::coreFamily(m);
}

class ThreePhasePanelCore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        // The expected labels are English, and two tests switch to Chinese part way through, so
        // the locale is set again before each test and not left to the previous one.
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    }
    void TearDown() override { Registry::resetInstance(); }
};

// Builds the columns for one entry under default settings and runs each column's cell function, so
// the result is in column order. Keys are appended to the caller's list, which must be cleared
// before reuse. A null device is allowed; the name cell is then expected to be empty.
QStringList cells(Model m, const MarkedMeasurement& e, const DeviceModel* d, QStringList* keys = nullptr)
{
    QStringList out;
    for (const PanelListColumn& c : family(m).listColumns(DeviceSettings(), { e }, nullptr)) {
        if (keys)
            *keys << c.key;
        out << c.cell(e, d);
    }
    return out;
}

}

// 200 padded samples at positions every series shares; a temperature the
// reading lacks keeps its slot empty.
TEST_F(ThreePhasePanelCore, ChartThinsToTwoHundredPaddedSlotsSharedByEverySeries)
{
    // The step is n / 200 rounded up, and the distinct samples are n / step rounded up. For 1500
    // entries: 7.5 becomes step 8, and 187.5 becomes 188 samples, the last of them entry 1496; the
    // remaining 12 slots repeat entry 1499.
    struct Case {
        int n;
        int step;
        int distinct; // samples before the newest repeats
        int newest; // the last sample's entry
        int temperatures; // phase A temperature points
    };
    // With 400 entries the 200 slots are filled exactly by step 2, ending at entry 398, so the
    // newest entry 399 is not drawn. With 201, entries 0 to 200 give 101 samples and the other 99
    // slots repeat entry 200. Step 8 meets the temperatures at 0, 8 … 96, which makes 13.
    for (const Case c : { Case { 200, 1, 200, 199, 50 }, Case { 201, 2, 101, 200, 50 },
             Case { 400, 2, 200, 398, 50 }, Case { 1500, 8, 188, 1499, 13 } }) {
        std::vector<MarkedMeasurement> entries;
        for (int i = 0; i < c.n; ++i) {
            ThreePhaseACFields f;
            // The voltage encodes the entry's index, so a chart value of entry × 0.1 tells which
            // entry a slot was taken from.
            f.acav = i;
            // Phase A temperature only on even entries below 100.
            if (i < 100 && i % 2 == 0)
                f.acwda = i;
            entries.push_back({ reading(f, kT0.addSecs(i)), false, std::nullopt });
        }
        PanelSeriesCache cache;
        cache.rebuild(family(Model::A9), entries);
        // Four quantities of three phases each. A group is one quantity with its phases in order:
        // group 2 is power and group 3 temperature.
        ASSERT_EQ(cache.series.size(), 12);
        for (const auto& list : cache.series)
            ASSERT_EQ(list.size(), 200) << c.n;
        const QList<ChartDataPoint> va = cache.group(0)[0];
        for (int i = 0; i < 200; ++i) {
            // Slots before the distinct count step through the entries; later ones fall back to
            // the newest entry, n - 1.
            const int entry = i < c.distinct ? i * c.step : c.n - 1;
            ASSERT_DOUBLE_EQ(va[i].value, entry * 0.1) << c.n << " sample " << i;
        }
        EXPECT_EQ(va.last().time, entries[size_t(c.newest)].measurement->timestamp) << c.n;
        const QList<ChartDataPoint> ta = cache.group(3)[0];
        int present = 0;
        for (int i = 0; i < 200; ++i) {
            const int entry = i < c.distinct ? i * c.step : c.n - 1;
            // The expected gaps come from the same slot-to-entry mapping as the voltage, so a
            // series that dropped its absent points and moved up would fail here even if its
            // number of points were right.
            const bool has = entry < 100 && entry % 2 == 0;
            ASSERT_EQ(!ta[i].absent, has) << c.n << " sample " << i;
            present += has;
        }
        EXPECT_EQ(present, c.temperatures) << c.n;
        // Phase C never gets a temperature in this test, yet its series still has 200 slots, each
        // marked absent.
        const QList<ChartDataPoint> tc = cache.group(3)[2];
        EXPECT_TRUE(std::all_of(tc.begin(), tc.end(), [](const ChartDataPoint& p) { return p.absent; }));
    }
    // The temperature series are "Temp" and the phase letter; the A8 draws three quantities.
    PanelSeriesCache cache;
    cache.rebuild(family(Model::A9), { { reading(a9Sample()), false, std::nullopt } });
    EXPECT_EQ(cache.group(3)[1].first().seriesName, "TempB");
    EXPECT_EQ(cache.group(2)[2].first().seriesName, "Phase C Power");
    EXPECT_EQ(family(Model::A8).quantities.size(), 3);
}

TEST_F(ThreePhasePanelCore, DailyEnergyTakesTodayFirstAndYesterdaySecond)
{
    const PanelDailyEnergy& rule = family(Model::A8).dailyEnergy;
    EXPECT_EQ(rule.endpoint, "/v2/accj-3ph/daily-energy");
    EXPECT_EQ(family(Model::A9).dailyEnergy.endpoint, "/v2/accj-3ph-a9/daily-energy");
    // Refused in turn for nine characters, for eleven, and for the other model's prefix at the
    // right length of ten.
    for (const char* id : { "A8A100000", "A8A10000001", "A9A1000001" })
        EXPECT_FALSE(rule.appliesTo(QString::fromLatin1(id))) << id;
    EXPECT_TRUE(family(Model::A9).dailyEnergy.appliesTo("A9A1000001"));

    struct Case {
        const char* body;
        // The expected return value of the parse. It is false both for a reply with nothing to use
        // and for a malformed one; the error text tells them apart, since an empty list or a
        // non-zero code leaves it empty.
        bool read;
        std::optional<QList<double>> today, yesterday;
        bool error = false;
    };
    const QDate anyDay(2026, 3, 29); // dates are not read
    // Values come out as the total first, then phases A, B and C, in hundredths of a kWh: 1234,
    // 400, null and 434.5 give 12.34, 4.0, 0.0 and 4.345. In the case with the text "7", today's
    // 0.05 is already stored when yesterday fails, so the result is false while today remains set.
    for (const Case& c : {
             // Entries past the second, and their dates, are passed over; an absent or null counter is 0.
             Case { R"({"code":0,"data":{"data":[
                 {"date":"2020-01-01","acygzdl_daily_energy":1234,"acaygdl_daily_energy":400,
                  "acbygdl_daily_energy":null,"accygdl_daily_energy":434.5},
                 {"acygzdl_daily_energy":99},
                 {"acygzdl_daily_energy":1}]}})",
                 true, QList<double> { 12.34, 4.0, 0.0, 4.345 }, QList<double> { 0.99, 0, 0, 0 } },
             Case { R"({"code":0,"data":{"data":[{"acygzdl_daily_energy":5}]}})", true,
                 QList<double> { 0.05, 0, 0, 0 }, std::nullopt },
             Case { R"({"code":0,"data":{"data":[]}})", false, std::nullopt, std::nullopt },
             Case { R"({"code":500,"data":{"data":[{"acygzdl_daily_energy":5}]}})", false, std::nullopt,
                 std::nullopt },
             // A value that is not a number, or a day that is not an object: what was set stays.
             Case { R"({"code":0,"data":{"data":[{"acygzdl_daily_energy":5},{"acygzdl_daily_energy":"7"}]}})",
                 false, QList<double> { 0.05, 0, 0, 0 }, std::nullopt, true },
             Case { R"({"code":0,"data":{"data":[3]}})", false, std::nullopt, std::nullopt, true },
             Case { R"({"code":0,"data":[]})", false, std::nullopt, std::nullopt, true },
         }) {
        // Fresh values and error text for each body, so nothing set by an earlier case can satisfy
        // a later one.
        DailyEnergyValues v;
        QString error;
        EXPECT_EQ(
            PanelDailyEnergyParse::apply(nlohmann::json::parse(c.body), anyDay, rule, v, &error), c.read)
            << c.body;
        EXPECT_EQ(v.today, c.today) << c.body;
        EXPECT_EQ(v.yesterday, c.yesterday) << c.body;
        EXPECT_EQ(!error.isEmpty(), c.error) << c.body;
    }
}

TEST_F(ThreePhasePanelCore, ListCellsFollowTheMagnitudeRuleAndTheCopiedLineThreeDecimals)
{
    const DeviceModel device = dcDevice(QStringLiteral("A8A0000001"), QStringLiteral("Bench A8"));
    // The remark holds a comma and a colon, the copied line's own separators. It is expected
    // unchanged and unquoted there, as the last field.
    const MarkedMeasurement e { reading(sample(), kT0.addSecs(5)), true, QStringLiteral("a, b: c") };
    QStringList keys;
    // Voltages, currents and powers show three decimals below 10, two below 100 and one from there
    // on, by size without the sign: 9.900, 15.00, 230.1, -123.4. Frequency keeps two decimals,
    // power factor and energy three. Powers stay in W here, so 10000 raw is "1000.0".
    EXPECT_EQ(cells(Model::A8, e, &device, &keys),
        (QStringList { "2026-05-01 08:00:05", "230.1", "9.900", "230.5", "1.500", "15.00", "5.123", "-123.4",
            "999.9", "1000.0", "12340.0", "150.0", "0.500", "-2.000", "148.5", "50.00", "0.985", "1.000",
            "0.007", "123.450", "12.500", "0.010", "135.960", "2.000", "0.300", "0.040", "2.340",
            "A8A0000001", "Bench A8", "a, b: c" }));
    EXPECT_EQ(keys.size(), 30);
    EXPECT_EQ(family(Model::A8).listRowLimit, 50);
    EXPECT_EQ(family(Model::A8).copyToastKey, "record_copied");
    EXPECT_EQ(family(Model::A8).copyText(e, &device, DeviceSettings()),
        "2026-05-01 08:00:05,VA:230.100V,VB:9.900V,VC:230.500V,IA:1.500A,IB:15.000A,IC:5.123A,"
        "PA:-123.400W,PB:999.900W,PC:1000.000W,Ptotal:12340.000W,QA:150.000Var,QB:0.500Var,QC:-2.000Var,"
        "Qtotal:148.500Var,Freq:50.00Hz,PFA:0.985,PFB:1.000,PFC:0.007,"
        "Pa:123.450kWh,Pb:12.500kWh,Pc:0.010kWh,Ptotal:135.960kWh,"
        "Qa:2.000kVarh,Qb:0.300kVarh,Qc:0.040kVarh,Qtotal:2.340kVarh,"
        "Device ID:A8A0000001,Device Name:Bench A8,Remarks:a, b: c");

    // The A9 adds the neutral current after the currents and the temperatures after the frequency.
    ThreePhaseACFields f = a9Sample();
    // 15 A instead of 0.12 A makes the two formats differ: "15.00" in the list, "15.000" in the
    // copied line.
    f.acnc = 15000;
    const MarkedMeasurement a9 { reading(f, kT0, QStringLiteral("A9A0000001")), false, std::nullopt };
    keys.clear();
    // Without a device the id cell is still filled, because it comes from the reading; the name
    // and the remark are empty.
    const QStringList a9Cells = cells(Model::A9, a9, nullptr, &keys);
    // The A8's 30 columns plus the neutral current and three temperatures. The neutral current at
    // index 7 moves the frequency to 16, the temperatures to 17 to 19 and the id to 31.
    ASSERT_EQ(keys.size(), 34);
    EXPECT_EQ(keys.mid(6, 3), (QStringList { "col_ic_a", "col_in_a", "col_pa_w" }));
    EXPECT_EQ(
        keys.mid(16, 5), (QStringList { "col_freq_hz", "col_ta_c", "col_tb_c", "col_tc_c", "col_pfa" }));
    EXPECT_EQ(a9Cells[7], "15.00");
    EXPECT_EQ(a9Cells.mid(17, 3), (QStringList { "25.3", "-5.1", "--" }));
    EXPECT_EQ(a9Cells.mid(31), (QStringList { "A9A0000001", "", "" }));
    const QString line = family(Model::A9).copyText(a9, nullptr, DeviceSettings());
    EXPECT_TRUE(line.contains("IC:5.123A,IN:15.000A,PA:-123.400W")) << line.toStdString();
    // An absent temperature keeps its label and unit around the dashes, so the line has the same
    // fields whatever sensors are fitted.
    EXPECT_TRUE(line.contains("Freq:50.00Hz,TempA:25.3℃,TempB:-5.1℃,TempC:--℃,PFA:0.985"))
        << line.toStdString();
    EXPECT_TRUE(line.endsWith("Device Name:,Remarks:")) << line.toStdString();
}

TEST_F(ThreePhasePanelCore, NoteLinesShowEveryPhaseWhateverTheSettings)
{
    DeviceSettings hidden;
    hidden.showVoltage = false;
    hidden.showCurrentA = false;
    // Decimals are fixed per quantity here, unlike in the list: phase B's voltage is "9.9", not
    // "9.900", and its current "15.000", not "15.00". The A9's neutral current and temperatures
    // get no line, so both models share this expectation.
    const QStringList expected { "Phase A - Voltage: 230.1 V  Current: 1.500 A",
        "Phase B - Voltage: 9.9 V  Current: 15.000 A", "Phase C - Voltage: 230.5 V  Current: 5.123 A",
        "Total Active Power: 12340.0 W  Freq: 50.00 Hz" };
    for (Model m : { Model::A8, Model::A9 })
        EXPECT_EQ(family(m).markDialogLines(*reading(a9Sample()), hidden), expected);
}

TEST_F(ThreePhasePanelCore, SignBodiesKeepTheirKeysInOrderAsRawIntegers)
{
    // The dumped text is compared, not parsed objects, because key order is part of the check. The
    // keys are not alphabetical, so a JSON type that sorts its keys would fail. Totals come first,
    // then each phase's seven values, then the frequency.
    const QString a8Keys
        = R"({"device_id":"A8A0000001","acygzdl":13596,"acwgzdl":234,"aczyggl":123400,)"
          R"("aczwggl":1485,"acav":2301,"acac":1500,"acayggl":-1234,"acawggl":1500,"acae":985,)"
          R"("acaygdl":12345,"acawgdl":200,"acbv":99,"acbc":15000,"acbyggl":9999,"acbwggl":5,)"
          R"("acbe":1000,"acbygdl":1250,"acbwgdl":30,"accv":2305,"accc":5123,"accyggl":10000,)"
          R"("accwggl":-20,"acce":7,"accygdl":1,"accwgdl":4,"acpl":5000)";
    // The reading carries neutral current and temperatures, but the A8 body must leave them out.
    // An empty remark is still sent as "sign".
    EXPECT_EQ(
        QString::fromStdString(family(Model::A8).signBody("A8A0000001", *reading(a9Sample()), "").dump()),
        a8Keys + R"(,"sign":""})");
    // The A9 puts its four extra keys between the frequency and the remark. An absent temperature
    // goes out as null instead of being dropped, and the remark keeps its outer blanks.
    EXPECT_EQ(
        QString::fromStdString(family(Model::A9).signBody("A8A0000001", *reading(a9Sample()), " x ").dump()),
        a8Keys + R"(,"acnc":120,"acwda":253,"acwdb":-51,"acwdc":null,"sign":" x "})");
    EXPECT_EQ(family(Model::A8).signEndpoint, "/v2/accj-3ph/sign");
    EXPECT_EQ(family(Model::A9).signEndpoint, "/v2/accj-3ph-a9/sign");
    EXPECT_FALSE(family(Model::A8).signRefusalToast); // the template's "mark_success_db_error"
}

TEST_F(ThreePhasePanelCore, CsvPutsTheIdAndNameAfterTheValuesAndQuotesEveryTextField)
{
    // A name with both a comma and quotes forces quoting: the field is wrapped and each inner
    // quote doubled. Fields without such characters, like the ids here and the name "A9" below,
    // are written bare.
    const DeviceModel device = dcDevice(QStringLiteral("A8A0000001"), QStringLiteral("Roof, \"east\""));
    // Every counter defaults to 0, while temperatures default to absent. Setting just acwda to 0
    // lets the A9 part below tell a measured zero ("0.0") from no sensor ("--").
    ThreePhaseACFields zero;
    zero.acwda = 0;
    const std::vector<MarkedMeasurement> entries {
        { reading(sample(), kT0), false, std::nullopt },
        { reading(zero, kT0.addSecs(1), QStringLiteral("A8A0000002")), true,
            QStringLiteral("say \"hi\"\nbye") },
    };
    // The id is taken from each reading but the name from the device passed in, so the second row
    // shows another id under the same name. The line feed in its remark stays inside the quotes,
    // making that record span two text lines. The text opens with a byte order mark.
    EXPECT_EQ(PanelCsv::build(family(Model::A8), entries, device),
        QStringLiteral("\uFEFF")
            + "Time,VA(V),VB(V),VC(V),IA(A),IB(A),IC(A),PA(W),PB(W),PC(W),Ptotal(W),Qa(Var),Qb(Var),Qc(Var),"
              "Qtotal(Var),Freq(Hz),PFa,PFb,PFc,Ea(kWh),Eb(kWh),Ec(kWh),Etotal(kWh),Qa(kVarh),Qb(kVarh),"
              "Qc(kVarh),Qtotal(kVarh),Device ID,Device Name,Is marked,Remarks\n"
              "2026-05-01 "
              "08:00:00,230.1,9.900,230.5,1.500,15.00,5.123,-123.4,999.9,1000.0,12340.0,150.0,0.500,"
              "-2.000,148.5,50.00,0.985,1.000,0.007,123.450,12.500,0.010,135.960,2.000,0.300,0.040,2.340,"
              "A8A0000001,\"Roof, \"\"east\"\"\",No,\n"
              "2026-05-01 08:00:01,0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000,"
              "0.000,0.000,0.00,0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000,"
              "A8A0000002,\"Roof, \"\"east\"\"\",Yes,\"say \"\"hi\"\"\nbye\"\n");

    ThreePhaseACFields f = a9Sample();
    // 234.567 A is shown as "234.6", so the CSV cell follows the list's magnitude rule.
    f.acnc = 234567;
    const std::vector<MarkedMeasurement> a9 { { reading(f, kT0, QStringLiteral("A9A0000001")), false, {} },
        { reading(zero, kT0.addSecs(1), QStringLiteral("A9A0000001")), false, {} } };
    // The header texts and the yes/no cell are looked up when the CSV is built, so the language
    // has to change before the call.
    AppTranslations::setLocale(QLocale(QStringLiteral("zh_CN")));
    const QString text = PanelCsv::build(family(Model::A9), a9, dcDevice(QStringLiteral("A9A0000001"), "A9"));
    // Plain splitting on line feeds and commas works because these rows have no remark and a
    // simple name; a quoted field would break the indexes below.
    const QStringList lines = text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4); // header, two rows, the empty text after the last line feed
    const QStringList header = lines[0].split(QLatin1Char(','));
    // The A9's 34 list columns plus the "is marked" one, which the list does not have.
    ASSERT_EQ(header.size(), 35);
    EXPECT_EQ(header[7], "零线电流(A)");
    EXPECT_EQ(header.mid(17, 3), (QStringList { "温度A(℃)", "温度B(℃)", "温度C(℃)" }));
    const QStringList row = lines[1].split(QLatin1Char(','));
    ASSERT_EQ(row.size(), 35);
    EXPECT_EQ(row[7], "234.6");
    EXPECT_EQ(row.mid(17, 3), (QStringList { "25.3", "-5.1", "--" }));
    EXPECT_EQ(row.mid(31), (QStringList { "A9A0000001", "A9", "否", "" }));
    EXPECT_EQ(lines[2].split(QLatin1Char(',')).mid(17, 3), (QStringList { "0.0", "--", "--" }));
}

// The panel keeps the phase ratio the device reports; the A9's neutral ratio
// is for its transformer page only.
TEST_F(ThreePhasePanelCore, ThePanelKeepsThePhaseRatioAndPassesTheNeutralOneOver)
{
    MeasuringPanelBase core(family(Model::A9), dcDevice(QStringLiteral("A9A0000001")));
    // A report whose value is null leaves the ratio unset rather than storing 0.
    core.acceptParameter({ { "type", "turnsRatio" }, { "value", QVariant() } });
    EXPECT_FALSE(AcPanelParameters::turnsRatio(core));
    core.acceptParameter({ { "type", "turnsRatio" }, { "value", 120 } });
    // The whole family state is compared before and after, so a neutral ratio stored under any key
    // would be noticed, not just one overwriting the phase ratio.
    const QVariantMap before = core.familyState();
    core.acceptParameter({ { "type", "nbbRatio" }, { "value", 40 } });
    EXPECT_EQ(AcPanelParameters::turnsRatio(core), 120);
    EXPECT_EQ(core.familyState(), before);
}

// Channels are the cards' by exact name, the last match winning; a reading
// equal to a limit breaks nothing, even where 2301 × 0.1 is not 230.1.
TEST_F(ThreePhasePanelCore, LimitsPairByExactNameLastWinsAndEqualBreaksNothing)
{
    // Makes a channel with one side enabled and the other switched off, so each entry below sets
    // exactly one limit.
    auto side = [](bool isUpper) {
        return [isUpper](const QString& name, qint64 raw) {
            return isUpper ? testsupport::limitChannel(name, true, raw, false, 0)
                           : testsupport::limitChannel(name, false, 0, true, raw);
        };
    };
    const auto upper = side(true);
    const auto lower = side(false);
    ExceedLimitV2 limits;
    // Raw limits have their own scale per quantity, finer than the readings: millionths of a volt,
    // billionths of an ampere, thousandths of a watt and of a degree. So 230'100'000 is 230.1 V,
    // 2'000'000'000 is 2 A and 10'000'000 is 10000 W.
    limits.channels = {
        upper(tr_("phase_a_voltage"), 230'100'000), // 230.1 V, the reading exactly
        upper(QStringLiteral("A相电流"), 1'000'000'000),
        upper(tr_("phase_a_current"), 2'000'000'000), // later: 2 A, not broken by 1.5 A
        upper(QStringLiteral("总有功功率"), 10'000'000), // 10000 W against 12340 W
        upper(QStringLiteral("电压"), 0), // the catalogue's generic name is no card's
        upper(QStringLiteral("Neutral Current"), 0), // only the Chinese name counts
        lower(QStringLiteral("零线电流"), 200'000'000), // 0.2 A against 0.12 A
        upper(QStringLiteral("A相温度"), 25'300), // 25.3 ℃, the reading exactly
        upper(QStringLiteral("C相温度"), 0), // the phase has no sensor
    };
    // Owns the reading that m points into, so it must stay in scope as long as m is used.
    const MeasurementPtr a9 = reading(a9Sample(), kT0, QStringLiteral("A9A0000001"));
    const auto* m = static_cast<const ThreePhaseACMeasurement*>(a9.get());
    const QStringList& keys = ThreePhaseACCollect::limitKeys(Model::A9);
    const QList<PanelLimitState> s = ThreePhaseACCollect::limitStates(Model::A9, limits, m);
    // One state per card, in the order of the keys: the A8's ten, the neutral current and three
    // temperatures. Cards without a limit keep an empty state, which is what lets a key's index be
    // used on this list.
    ASSERT_EQ(s.size(), 14);
    // The key must be one of the model's: an unknown one gives index -1, which is out of range for
    // the list.
    auto at = [&](const char* key) { return s[keys.indexOf(QString::fromLatin1(key))]; };
    EXPECT_EQ(at("phase_a_voltage").upper, 230.1);
    EXPECT_FALSE(at("phase_a_voltage").exceeded());
    EXPECT_EQ(at("phase_a_current").upper, 2.0);
    EXPECT_FALSE(at("phase_a_current").exceeded());
    EXPECT_EQ(at("total_power").upper, 10000.0);
    EXPECT_TRUE(at("total_power").over);
    // The generic voltage channel must not spread to phases B and C, which have no channel of
    // their own.
    for (const char* none : { "phase_b_voltage", "phase_c_voltage", "phase_a_power" })
        EXPECT_FALSE(at(none).upper || at(none).lower) << none;
    // Had the English name counted, its limit of 0 would show here as an upper side. The lower
    // one, given under the Chinese name, is broken because 0.12 A is below 0.2 A.
    EXPECT_FALSE(at("neutral_current").upper);
    EXPECT_EQ(at("neutral_current").lower, 0.2);
    EXPECT_TRUE(at("neutral_current").under);
    EXPECT_FALSE(at("phase_a_temperature").exceeded());
    // The limit is still reported for a phase without a reading; there is just nothing to compare,
    // so even a limit of 0 is not broken.
    EXPECT_EQ(at("phase_c_temperature").upper, 0.0);
    EXPECT_FALSE(at("phase_c_temperature").exceeded());

    // The A8 reads the ten of its cards; no limits, or no reading, break nothing.
    EXPECT_EQ(ThreePhaseACCollect::limitStates(Model::A8, limits, m).size(), 10);
    EXPECT_FALSE(ThreePhaseACCollect::limitStates(Model::A9, limits, nullptr)[9].exceeded());
    EXPECT_FALSE(ThreePhaseACCollect::limitStates(Model::A9, std::nullopt, m)[9].upper);

    // A label counts in the interface language it is shown in.
    AppTranslations::setLocale(QLocale(QStringLiteral("zh_CN")));
    // The interface is Chinese now, so the English label no longer names the phase A voltage card,
    // although the same label text matched through tr_ at the start of this test.
    limits.channels = { upper(QStringLiteral("Phase A Voltage"), 1) };
    EXPECT_FALSE(ThreePhaseACCollect::limitStates(Model::A8, limits, m)[0].upper);
}

} // namespace three_phase_ac_panel_core_test
