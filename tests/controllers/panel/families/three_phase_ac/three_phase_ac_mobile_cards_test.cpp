// The A8's phone cards without widgets: the electrical, power and energy
// views drawn from the newest reading, the device's limits and the daily
// energy, the points where currents turn kA and powers kW, the "--" of
// values without a reading, the limit lines; the desktop's limit texts the
// card model now makes; the phone's daily energy reading the reactive
// counters from the service stand-in.
#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/panel/families/three_phase_ac/three_phase_ac_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_card_model.h"
#include "models/ac_measurements.h"
#include "platform/registry.h"
#include "support/coro.h"
#include "support/fake_service_fixture.h"
#include "support/limit_channel.h"
#include "support/temp_storage.h"
#include "translations/app_translations.h"

#include <gtest/gtest.h>

#include <functional>

namespace three_phase_ac_mobile_cards_test
{

using namespace paneltest;
using namespace ThreePhaseACCollect;
using testsupport::limitChannel;
using testsupport::waitUntil;

namespace
{

const QString kA8 = QStringLiteral("A8A1000001");

MeasurementPtr reading(const ThreePhaseACFields& f)
{
    return std::make_shared<ThreePhaseACMeasurement>(kA8, QDateTime(QDate(2026, 5, 1), QTime(8, 0)), f);
}

ThreePhaseACFields sample()
{
    ThreePhaseACFields f;
    f.acav = 2301, f.acbv = 99, f.accv = 2305;
    f.acac = 1500, f.acbc = 15000, f.accc = 46;
    f.acayggl = 9999, f.acbyggl = 10000, f.accyggl = -100000;
    f.aczyggl = 123400, f.acawggl = 1500, f.acbwggl = 5, f.accwggl = -20, f.aczwggl = 100000;
    f.acae = 985, f.acbe = 1000, f.acce = 7;
    f.acaygdl = 12345, f.acbygdl = 1250, f.accygdl = 1, f.acygzdl = 13596;
    f.acawgdl = 200, f.acbwgdl = 30, f.accwgdl = 4, f.acwgzdl = 234;
    f.acpl = 5000;
    return f;
}

// One cell as a line to compare: a value card "[A] Voltage 230.1 V ↑250.0
// ↓Disabled" with "over"/"under" after it, an empty card "empty <label>", a
// bar "<label>: col1 (up / down) over | col2 | …" ("#" heading, "⇄" cycling),
// a blank "blank".
QString render(const PanelCardCell& c)
{
    using Kind = PanelCardCell::Kind;
    const auto flags = [](const PanelCardText& t) {
        return QString(t.over ? QStringLiteral(" over") : QString())
            + (t.under ? QStringLiteral(" under") : QString());
    };
    switch (c.kind) {
    case Kind::Empty:
        return QStringLiteral("empty ") + c.label;
    case Kind::Blank:
        return QStringLiteral("blank");
    case Kind::Bar: {
        QStringList cols;
        for (const PanelCardText& t : c.columns) {
            QString s = t.value;
            if (!t.upper.isEmpty() || !t.lower.isEmpty())
                s += QStringLiteral(" (") + t.upper + QStringLiteral(" / ") + t.lower + QLatin1Char(')');
            cols << s + flags(t);
        }
        return QString(c.cycles ? QStringLiteral("⇄") : QString())
            + (c.heading ? QStringLiteral("#") : QString()) + c.label + QStringLiteral(": ")
            + cols.join(QStringLiteral(" | "));
    }
    default:
        return QStringLiteral("[%1] %2 %3 %4 ↑%5 ↓%6")
                   .arg(c.badge, c.label, c.text.value, c.text.unit, c.text.upper, c.text.lower)
            + flags(c.text);
    }
}

// The rows one a line, so that a difference reads as text.
std::string render(const QList<QList<PanelCardCell>>& rows)
{
    QStringList out;
    for (const QList<PanelCardCell>& row : rows) {
        QStringList cells;
        for (const PanelCardCell& c : row)
            cells << render(c);
        out << cells.join(QStringLiteral(" || "));
    }
    return out.join(QLatin1Char('\n')).toStdString();
}

std::string lines(const QStringList& rows)
{
    return rows.join(QLatin1Char('\n')).toStdString();
}

class ThreePhaseMobileCards : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    }
    void TearDown() override { Registry::resetInstance(); }

    // A panel on the phone whose device last read `last` under `limits`.
    std::unique_ptr<MeasuringPanelBase> panel(
        std::optional<ThreePhaseACFields> last, QList<ExceedLimitChannel> limits = {})
    {
        DeviceModel d
            = testsupport::deviceWithLimits(kA8, last ? reading(*last) : MeasurementPtr(), std::move(limits));
        return std::make_unique<MeasuringPanelBase>(coreFamily(Model::A8), d, PanelPlatform::Mobile);
    }
};

}

// Every view of a reading in one table: the kA and kW switch points, the
// limits in the value's format and unit, each side coloured alone.
TEST_F(ThreePhaseMobileCards, EachViewTellsTheReadingAgainstItsLimits)
{
    const auto upper = [](const QString& n, qint64 raw) { return limitChannel(n, true, raw, false, 0); };
    const QList<ExceedLimitChannel> limits {
        // 230.1 V against 250.0 V above and 231.0 V below: the lower broken.
        limitChannel(QStringLiteral("A相电压"), true, 250'000'000, true, 231'000'000),
        // 1.5 A under 2000 A: the limit in kA, its unit beside it.
        upper(QStringLiteral("Phase A Current"), 2'000'000'000'000),
        upper(QStringLiteral("B相电流"), 5'000'000'000), // 15 A above 5 A
        upper(QStringLiteral("A相功率"), 1'500'000), // 999.9 W under 1500 W: "↑ 1.500 kW", lower "Disabled"
        limitChannel(QStringLiteral("C相功率"), false, 0, true, 2'000'000), // -10 kW below 2 kW
    };
    struct Case {
        const char* name;
        int view;
        int period;
        QStringList rows;
    };
    const QList<Case> cases {
        { "electrical", ElectricalView, 0,
            { "[A] Voltage 230.1 V ↑250.0 V ↓231.0 V under || [A] Current 1.500 A ↑2.000 kA ↓Disabled",
                "[B] Voltage 9.900 V ↑Disabled ↓Disabled || [B] Current 15.00 A ↑5.000 A ↓Disabled over",
                "[C] Voltage 230.5 V ↑Disabled ↓Disabled || [C] Current 0.046 A ↑Disabled ↓Disabled",
                "Freq: 50.00 Hz || blank" } },
        { "power", PowerView, 0,
            { "#: Active | Reactive | PF", "Phase A: 999.9 W (↑ 1.500 kW / Disabled) | 150.0 Var | 0.985",
                "Phase B: 1.000 kW | 0.500 Var | 1.000",
                "Phase C: -10.00 kW (Disabled / ↓ 2.000 kW) under | -2.000 Var | 0.007",
                "Total: 12.34 kW | 10.00 kVar | " } },
        // The meter's own counters; one decimal until a ratio is reported.
        { "energy", EnergyView, MeterTotals,
            { "⇄#: Active Energy | Reactive Energy", "Phase A: 123.5 kWh | 2.0 kVarh",
                "Phase B: 12.5 kWh | 0.3 kVarh", "Phase C: 0.0 kWh | 0.0 kVarh",
                "Total: 136.0 kWh | 2.3 kVarh" } },
        // No daily energy yet: the dashes keep their units.
        { "yesterday", EnergyView, Yesterday,
            { "⇄#: Yesterday Active | Yesterday Reactive", "Phase A: -- kWh | -- kVarh",
                "Phase B: -- kWh | -- kVarh", "Phase C: -- kWh | -- kVarh", "Total: -- kWh | -- kVarh" } },
        { "today", EnergyView, Today,
            { "⇄#: Today Active | Today Reactive", "Phase A: -- kWh | -- kVarh", "Phase B: -- kWh | -- kVarh",
                "Phase C: -- kWh | -- kVarh", "Total: -- kWh | -- kVarh" } },
        // Any other view is the electrical one.
        { "view 7", 7, 0,
            { "[A] Voltage 230.1 V ↑250.0 V ↓231.0 V under || [A] Current 1.500 A ↑2.000 kA ↓Disabled",
                "[B] Voltage 9.900 V ↑Disabled ↓Disabled || [B] Current 15.00 A ↑5.000 A ↓Disabled over",
                "[C] Voltage 230.5 V ↑Disabled ↓Disabled || [C] Current 0.046 A ↑Disabled ↓Disabled",
                "Freq: 50.00 Hz || blank" } },
    };
    auto core = panel(sample(), limits);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PanelCardArea area = mobileCards(*core, c.view, c.period);
        EXPECT_EQ(area.tabs, (QStringList { "Basic", "Power", "Energy" }));
        EXPECT_EQ(area.tab, c.view == 7 ? 0 : c.view);
        EXPECT_EQ(render(area.rows), lines(c.rows));
    }
    // The phase letters stand on their phase's colour.
    const PanelCardArea electrical = mobileCards(*core, ElectricalView, 0);
    EXPECT_EQ(electrical.rows[0][0].badgeArgb, 0xFFF44336u);
    EXPECT_EQ(electrical.rows[1][1].badgeArgb, 0xFFFFA000u);
    EXPECT_EQ(electrical.rows[2][0].badgeArgb, 0xFF2196F3u);
}

// Where a current turns kA and a power kW, and how many decimals each side has.
TEST_F(ThreePhaseMobileCards, CurrentsTurnKiloAmperesAndPowersKilowattsAtAThousand)
{
    struct Case {
        qint64 amps; // mA
        qint64 watts; // 0.1 W
        const char* current; // the current card's value and unit
        const char* power; // phase A's active column
        const char* reactive; // the total reactive column (the same count)
    };
    for (const Case& c : { Case { 999'900, 9'999, "999.9 A", "999.9 W", "999.9 Var" },
             Case { 1'000'000, 10'000, "1.000 kA", "1.000 kW", "1.000 kVar" },
             Case { 9'999'000, 99'990, "9.999 kA", "9.999 kW", "9.999 kVar" },
             Case { 10'000'000, 100'000, "10.00 kA", "10.00 kW", "10.00 kVar" },
             Case { -1'000'000, -10'000, "-1.000 kA", "-1.000 kW", "-1.000 kVar" },
             Case { 99, 99, "0.099 A", "9.900 W", "9.900 Var" } }) {
        SCOPED_TRACE(c.current);
        ThreePhaseACFields f = sample();
        f.acac = c.amps;
        f.acayggl = c.watts;
        f.aczwggl = c.watts;
        auto core = panel(f);
        const PanelCardCell current = mobileCards(*core, ElectricalView, 0).rows[0][1];
        EXPECT_EQ(current.text.value + QLatin1Char(' ') + current.text.unit, QLatin1String(c.current));
        const QList<QList<PanelCardCell>> power = mobileCards(*core, PowerView, 0).rows;
        EXPECT_EQ(power[1][0].columns[0].value, QLatin1String(c.power));
        EXPECT_EQ(power[4][0].columns[1].value, QLatin1String(c.reactive));
    }
}

// Without a reading: the empty cards, "-- W" and "-- Var", "--" for the
// power factor and the meter's counters; nothing broken, whatever the limits.
TEST_F(ThreePhaseMobileCards, WithoutAReadingEveryValueIsDashedAndNothingIsBroken)
{
    auto core = panel(std::nullopt, { limitChannel(QStringLiteral("A相功率"), true, 1, true, 0) });
    EXPECT_EQ(render(mobileCards(*core, ElectricalView, 0).rows),
        lines(QStringList { "empty Phase A Voltage || empty Phase A Current",
            "empty Phase B Voltage || empty Phase B Current",
            "empty Phase C Voltage || empty Phase C Current", "empty Freq || blank" }));
    EXPECT_EQ(render(mobileCards(*core, PowerView, 0).rows),
        lines(
            QStringList { "#: Active | Reactive | PF", "Phase A: -- W (↑ 0.001 W / ↓ 0.000 W) | -- Var | --",
                "Phase B: -- W | -- Var | --", "Phase C: -- W | -- Var | --", "Total: -- W | -- Var | " }));
    EXPECT_EQ(render(mobileCards(*core, EnergyView, MeterTotals).rows.mid(1)),
        lines(QStringList { "Phase A: -- kWh | -- kVarh", "Phase B: -- kWh | -- kVarh",
            "Phase C: -- kWh | -- kVarh", "Total: -- kWh | -- kVarh" }));
}

// The switch's texts in each language. The simplified Chinese table has no
// text for "power": its middle segment shows what the lookup gives for a key
// missing there (the other Chinese table's text).
TEST_F(ThreePhaseMobileCards, TheSwitchNamesItsViewsInEachLanguage)
{
    struct Case {
        const char* locale;
        QStringList tabs;
    };
    for (const Case& c :
        { Case { "en_US", { "Basic", "Power", "Energy" } }, Case { "zh_TW", { "電參量", "功率", "電能" } },
            Case { "zh_CN", { "电参量", "功率", "电能" } } }) {
        AppTranslations::setLocale(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(mobileViewTabs(), c.tabs) << c.locale;
    }
    const QStringList& zhCN = AppTranslations::keyOrder(QStringLiteral("zh_CN"));
    EXPECT_TRUE(zhCN.contains(QStringLiteral("energy")));
    EXPECT_FALSE(zhCN.contains(QStringLiteral("power")));
}

// The desktop cards' limit texts, now the card model's.
TEST_F(ThreePhaseMobileCards, TheDesktopLimitLineListsTheLimitsThatExistUpperFirst)
{
    struct Case {
        std::optional<double> upper, lower;
        const char* line;
    };
    for (const Case& c :
        { Case { 250.04, 180, "↑ 250.0 W  ↓ 180.0 W" }, Case { std::nullopt, -3.25, "↓ -3.3 W" },
            Case { 0.0, std::nullopt, "↑ 0.0 W" }, Case { std::nullopt, std::nullopt, "" } }) {
        PanelLimitState l;
        l.upper = c.upper;
        l.lower = c.lower;
        EXPECT_EQ(PanelCardModel::limitLine(l, QStringLiteral("W")), QString::fromUtf8(c.line));
    }
    EXPECT_EQ(PanelCardModel::limitNumber(2.25), "2.3");
    EXPECT_EQ(PanelCardModel::noValue(), "--");
}

// The phone's panel asks for each day's reactive counters too; the desktop's
// only the active ones. The stand-in lists today first.
TEST_F(ThreePhaseMobileCards, ThePhonesDailyEnergyReadsTheReactiveCountersAfterTheActiveOnes)
{
    testsupport::TempStorage storage;
    testsupport::runTask(storage.storage().init());
    testsupport::FakeServiceFixture fake;
    fake.signIn(QStringLiteral("13800000001"));
    struct Case {
        PanelPlatform platform;
        QList<double> today, yesterday;
    };
    for (const Case& c :
        { Case { PanelPlatform::Desktop, { 12.35, 4.13, 4.02, 4.20 }, { 35.60, 11.80, 12.04, 11.76 } },
            Case { PanelPlatform::Mobile, { 12.35, 4.13, 4.02, 4.20, 0.93, 0.31, 0.29, 0.33 },
                { 35.60, 11.80, 12.04, 11.76, 2.59, 0.85, 0.90, 0.0 } } }) {
        SCOPED_TRACE(c.platform == PanelPlatform::Mobile ? "mobile" : "desktop");
        MeasuringPanelBase core(coreFamily(Model::A8), dcDevice(kA8, QStringLiteral("A8")), c.platform);
        core.start();
        ASSERT_TRUE(waitUntil([&] { return core.dailyEnergy().today.has_value(); }));
        const auto near = [](const QList<double>& a, const QList<double>& b) {
            if (a.size() != b.size())
                return false;
            for (qsizetype i = 0; i < a.size(); ++i)
                if (std::abs(a[i] - b[i]) > 1e-9)
                    return false;
            return true;
        };
        EXPECT_TRUE(near(*core.dailyEnergy().today, c.today));
        EXPECT_TRUE(near(*core.dailyEnergy().yesterday, c.yesterday));
        if (c.platform != PanelPlatform::Mobile)
            continue;
        // The energy view's periods show them with the meter's decimals.
        EXPECT_EQ(render(mobileCards(core, EnergyView, Yesterday).rows.mid(1)),
            lines(QStringList { "Phase A: 11.8 kWh | 0.8 kVarh", "Phase B: 12.0 kWh | 0.9 kVarh",
                "Phase C: 11.8 kWh | 0.0 kVarh", "Total: 35.6 kWh | 2.6 kVarh" }));
        core.acceptParameter({ { "type", "turnsRatio" }, { "value", 100 } });
        EXPECT_EQ(render(mobileCards(core, EnergyView, Today).rows.mid(1)),
            lines(QStringList { "Phase A: 4 kWh | 0 kVarh", "Phase B: 4 kWh | 0 kVarh",
                "Phase C: 4 kWh | 0 kVarh", "Total: 12 kWh | 1 kVarh" }));
    }
}

} // namespace three_phase_ac_mobile_cards_test
