// The A9's phone cards and charts from its core, without widgets or peers:
// the electrical tab with its limits (by name, by the interface language's
// label, the later channel winning), the neutral current's and the
// temperatures' hints, a phase without its sensor; the four charts and
// their series; the alert texts the desktop's rows share.
#include "controllers/panel/families/three_phase_ac/three_phase_ac_a9_panel_logic.h"
#include "controllers/panel/families/three_phase_ac/three_phase_ac_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_chart_model.h"
#include "models/ac_measurements.h"
#include "support/limit_channel.h"
#include "support/offline_test.h"

#include <gtest/gtest.h>

namespace three_phase_ac_a9_mobile_cards_test
{

using testsupport::deviceWithLimits;
using testsupport::limitChannel;
using ThreePhaseACCollect::Model;

namespace
{

const QString kId = QStringLiteral("A9A0000001");
const QDateTime kAt(QDate(2026, 5, 1), QTime(8, 0));

// One reading with a distinct value for nearly each field, in stored units: 2314 is 231.4 V,
// 1'500'000 is 1500 A, 5000 is 50.00 Hz, 12345 of neutral current is 12.345 A and 455 is 45.5 ℃.
// The nullopt stands for a phase without a temperature sensor, which is not the same as a reading
// of zero.
ThreePhaseACFields fields()
{
    ThreePhaseACFields f;
    f.acav = 2314, f.acbv = 2300, f.accv = 99;
    f.acac = 1'500'000, f.acbc = 46, f.accc = 5123;
    f.acayggl = 12345, f.acbyggl = 150000, f.accyggl = 7;
    f.aczyggl = 162352, f.acawggl = 500, f.acbwggl = 0, f.accwggl = 12, f.aczwggl = 512;
    f.acae = 985, f.acbe = 1000, f.acce = 7;
    f.acaygdl = 12345, f.acbygdl = 250, f.accygdl = 1, f.acygzdl = 12596;
    f.acawgdl = 200, f.acbwgdl = 30, f.accwgdl = 4, f.acwgzdl = 234;
    f.acpl = 5000;
    f.acnc = 12345;
    f.acwda = 455, f.acwdb = std::nullopt, f.acwdc = -51;
    return f;
}

// The fields are taken by value, so a test can alter its own copy, for example to remove sensors,
// without touching the shared defaults.
MeasurementPtr reading(ThreePhaseACFields f = fields(), QDateTime at = kAt)
{
    return std::make_shared<ThreePhaseACMeasurement>(kId, at, f);
}

// A card: "[badge] label=value unit ↑upper ↓lower" then "!" over, "¡" under,
// "?hint" when it has one; an empty card "label:no data"; a bar
// "label:column;column"; a lines card its lines "badge text" with "!" for an
// alarm and "?hint".
QString describe(const PanelCardCell& c)
{
    // The badge goes first for every kind of card, while the card's hint is added after the
    // switch, so the expected strings keep one fixed order.
    QString s = c.badge.isEmpty() ? QString() : QStringLiteral("[%1] ").arg(c.badge);
    switch (c.kind) {
    case PanelCardCell::Kind::Value:
        s += QStringLiteral("%1=%2 %3").arg(c.label, c.text.value, c.text.unit);
        // A compact card leaves out its limits but keeps the alarm signs. That is why the neutral
        // current reads "12.35 A!" with no arrows, and why its limit shows up only in the hint.
        if (!c.compact)
            s += QStringLiteral(" ↑%1 ↓%2").arg(c.text.upper, c.text.lower);
        // The two signs are independent, so a state that is both over and under would show both
        // instead of hiding one.
        s += QString(c.text.over ? "!" : "") + (c.text.under ? "¡" : "");
        break;
    case PanelCardCell::Kind::Empty:
        s += c.label + QStringLiteral(":no data");
        break;
    case PanelCardCell::Kind::Bar: {
        QStringList columns;
        // Only the values of a bar's columns are written; their units and limits do not take part
        // in the comparison.
        for (const PanelCardText& t : c.columns)
            columns << t.value;
        s += c.label + QLatin1Char(':') + columns.join(QLatin1Char(';'));
        break;
    }
    case PanelCardCell::Kind::Blank:
        s += QStringLiteral("blank");
        break;
    case PanelCardCell::Kind::Lines: {
        QStringList lines;
        // Each line carries its own alarm and hint, so one phase can raise an alarm while its
        // neighbours stay plain. An arrow seen in an expected line is part of the badge or text
        // itself, not added here.
        for (const PanelCardLine& l : c.lines)
            lines << (l.badge.isEmpty() ? l.text : l.badge + QLatin1Char(' ') + l.text) + (l.alarm ? "!" : "")
                    + (l.hint.isEmpty() ? QString() : "?" + l.hint);
        s += lines.join(QLatin1Char(';'));
        break;
    }
    }
    if (!c.hint.isEmpty())
        s += "?" + c.hint;
    return s;
}

// One string per row, with the cards joined by " | ", so a card that moves to another row or
// column changes the result.
QStringList describe(const PanelCardArea& area)
{
    QStringList rows;
    for (const QList<PanelCardCell>& row : area.rows) {
        QStringList cells;
        for (const PanelCardCell& c : row)
            cells << describe(c);
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows;
}

class A9MobileCards : public testsupport::OfflineTest
{
protected:
    // Builds the A9 panel logic for the phone on a device that already has its last reading and
    // its limits. A null reading stands for a device that has not measured yet.
    std::unique_ptr<MeasuringPanelBase> core(MeasurementPtr last, QList<ExceedLimitChannel> limits = {})
    {
        return std::make_unique<MeasuringPanelBase>(ThreePhaseACCollect::coreFamily(Model::A9),
            deviceWithLimits(kId, std::move(last), std::move(limits)), PanelPlatform::Mobile);
    }
};

}

// Voltages in V (stored µV), currents in A (nA), temperatures in ℃ (m℃).
TEST_F(A9MobileCards, TheElectricalTabShowsEachValueAgainstTheLimitsItsChannelNames)
{
    // The row and column pick one card of the electrical tab: rows 0 to 2 hold the voltage and
    // current of phases A to C, row 3 the frequency and the neutral current, and row 4 the single
    // card with the three temperatures.
    struct Case {
        const char* what;
        QList<ExceedLimitChannel> limits;
        int row;
        int column;
        QString expected;
    };
    // Limits come in finer units than readings, so both are scaled before they are compared:
    // 230'000'000 µV is 230.0 V, below the measured 231.4 V, and 2000'000'000'000 nA is 2000 A,
    // shown as 2.000 kA. A limit that is switched off shows as "Disabled" and raises nothing,
    // whatever number it holds. Phase B has limits but no temperature, so it must stay without an
    // alarm.
    const QList<Case> cases {
        { "231.4 V above 230 V", { limitChannel("A相电压", true, 230'000'000, false, 0) }, 0, 0,
            "[A] Voltage=231.4 V ↑230.0 V ↓Disabled!" },
        { "a side switched off keeps its value unread",
            { limitChannel("A相电压", false, 1, true, 240'000'000) }, 0, 0,
            "[A] Voltage=231.4 V ↑Disabled ↓240.0 V¡" },
        { "the later of two channels of one name",
            { limitChannel("A相电压", true, 200'000'000, false, 0),
                limitChannel("A相电压", true, 250'000'000, false, 0) },
            0, 0, "[A] Voltage=231.4 V ↑250.0 V ↓Disabled" },
        { "the interface language's label counts too",
            { limitChannel("Phase A Voltage", true, 230'000'000, false, 0) }, 0, 0,
            "[A] Voltage=231.4 V ↑230.0 V ↓Disabled!" },
        { "1500 A in kA, its limit in kA with its unit",
            { limitChannel("A相电流", true, 2000'000'000'000, false, 0) }, 0, 1,
            "[A] Current=1.500 kA ↑2.000 kA ↓Disabled" },
        { "0.046 A", {}, 1, 1, "[B] Current=0.046 A ↑Disabled ↓Disabled" },
        { "the neutral current above 10 A: its hint",
            { limitChannel("零线电流", true, 10'000'000'000, false, 0) }, 3, 1,
            "[N] Current=12.35 A!?Above upper limit 10.00A" },
        { "the neutral current by its label on the phone",
            { limitChannel("Neutral Current", false, 0, true, 20'000'000'000) }, 3, 1,
            "[N] Current=12.35 A¡?Below lower limit 20.00A" },
        { "the neutral current within its limits: no hint",
            { limitChannel("零线电流", true, 20'000'000'000, true, 1'000'000'000) }, 3, 1,
            "[N] Current=12.35 A" },
        { "the frequency", {}, 3, 0, "Freq:50.00 Hz" },
        { "temperatures: B without its sensor breaks nothing, a translated name is not theirs",
            { limitChannel("A相温度", true, 45'000, false, 0), limitChannel("B相温度", true, 1, true, 1),
                limitChannel("Phase C Temperature", true, 1, false, 0) },
            4, 0, "A ↑ 45.5 ℃!?Above upper limit 45.0℃;B Not connected;C -5.1 ℃" },
        { "below a temperature's lower limit", { limitChannel("C相温度", false, 0, true, 0) }, 4, 0,
            "A 45.5 ℃;B Not connected;C ↓ -5.1 ℃!?Below lower limit 0.0℃" },
    };
    for (const Case& c : cases) {
        // A new panel is built for each case, so limits from one case cannot reach the next.
        auto k = core(reading(), c.limits);
        const PanelCardArea area = ThreePhaseACCollect::a9MobileCards(*k, 0, 0);
        EXPECT_EQ(area.tabs, QStringList({ "Basic", "Power", "Energy" }));
        // The row count is asserted because the next line indexes straight into the rows.
        ASSERT_EQ(area.rows.size(), 5) << c.what;
        EXPECT_EQ(describe(area.rows[c.row][c.column]), c.expected) << c.what;
    }
}

TEST_F(A9MobileCards, WithoutAReadingEveryPlaceShowsItsEmptyForm)
{
    // Limits are set on purpose here: without a value there is nothing to compare, so neither
    // alarm signs nor hints may appear.
    auto k = core(
        nullptr, { limitChannel("A相电压", true, 1, true, 1), limitChannel("零线电流", true, 1, true, 1) });
    // An empty card has no badge, so the phase moves into its label, as in "Phase A Voltage". The
    // rows are joined into one standard string so that a failure prints readable text.
    EXPECT_EQ(describe(ThreePhaseACCollect::a9MobileCards(*k, 0, 0)).join("\n").toStdString(),
        QStringList({ "Phase A Voltage:no data | Phase A Current:no data",
                        "Phase B Voltage:no data | Phase B Current:no data",
                        "Phase C Voltage:no data | Phase C Current:no data", "Freq:no data | Current:no data",
                        "A No data;B No data;C No data" })
            .join("\n")
            .toStdString());
    // The power and energy views are the A8's.
    EXPECT_EQ(ThreePhaseACCollect::a9MobileCards(*k, 1, 0).rows.size(), 5);
    EXPECT_EQ(ThreePhaseACCollect::a9MobileCards(*k, 2, 0).rows.size(), 5);
    // The area reports the tab it was built for, which must be the one asked for.
    EXPECT_EQ(ThreePhaseACCollect::a9MobileCards(*k, 2, 0).tab, 2);
}

// Four charts whatever the readings hold: the temperatures' without any
// sensor keeps its place with no series; with B and C only, two series
// named after their phases, a marked reading on each.
TEST_F(A9MobileCards, ThePhoneHasFourChartsAndTheTemperaturesOnlyForTheSensorsThere)
{
    // The charts are built from the family and a buffer alone, so no panel object is needed here.
    const PanelCoreFamily& family = ThreePhaseACCollect::coreFamily(Model::A9);
    ThreePhaseACFields none = fields();
    // Clearing all three sensors gives the first case, and the second starts from that copy and
    // adds B and C at 25.0 and 26.0 ℃.
    none.acwda = none.acwdb = none.acwdc = std::nullopt;
    ThreePhaseACFields bc = none;
    bc.acwdb = 250, bc.acwdc = 260;
    struct Case {
        const char* what;
        ThreePhaseACFields f;
        QStringList temperatureSeries;
    };
    for (const Case& c : { Case { "no sensor", none, {} }, Case { "B and C", bc, { "TempB", "TempC" } } }) {
        std::vector<MarkedMeasurement> buffer;
        // Three readings one second apart with only the middle one marked, so a mark that slips to
        // a neighbouring point is noticed.
        for (int i = 0; i < 3; ++i)
            buffer.push_back({ reading(c.f, kAt.addSecs(i)), i == 1, std::nullopt });
        const PanelChartModel::MobileFrame frame
            = PanelChartModel::mobileFrame(family, buffer, DeviceSettings());
        // The count must hold before the loops index charts 0 to 3.
        ASSERT_EQ(frame.charts.size(), 4) << c.what;
        // The first three charts keep a series for each of the three phases in both cases; only
        // the last one depends on the sensors.
        for (int q = 0; q < 3; ++q)
            EXPECT_EQ(frame.charts[q].series.size(), 3) << c.what << q;
        EXPECT_FALSE(frame.charts[0].valueRange.has_value());
        // With no sensor the loop below does not run and the list stays empty, which is exactly
        // what that case expects. Otherwise the names also fix the order of the series.
        QStringList names;
        for (const PanelChartModel::Series& s : frame.charts[3].series) {
            names << s.name;
            ASSERT_EQ(s.points.size(), 3) << c.what;
            EXPECT_TRUE(s.points[1].isMarked);
            EXPECT_FALSE(s.points[0].isMarked);
        }
        EXPECT_EQ(names, c.temperatureSeries) << c.what;
        // The time span runs from the first reading to the last, 08:00:00 to 08:00:02, and is the
        // same when the temperature chart is empty.
        EXPECT_EQ(frame.start, kAt);
        EXPECT_EQ(frame.end, kAt.addSecs(2));
    }
}

// The texts the desktop's alert rows show too.
TEST_F(A9MobileCards, AlertRowTextsAndHints)
{
    using namespace ThreePhaseACCollect;
    EXPECT_EQ(temperatureText(23.5, "--"), "23.5 ℃");
    // The second argument is the text for a missing temperature, so each caller chooses its own
    // wording; the neutral current takes no such argument and gives "--".
    EXPECT_EQ(temperatureText(std::nullopt, "--"), "--");
    EXPECT_EQ(neutralCurrentText(2.345), "2.345 A");
    // The switch to kA moves the decimal point and keeps three decimals: 1500 A becomes 1.500 kA.
    EXPECT_EQ(neutralCurrentText(1500), "1.500 kA");
    EXPECT_EQ(neutralCurrentText(std::nullopt), "--");
    // The members are the upper limit, the lower limit, over and under. With both flags set, the
    // hint names only the upper limit.
    PanelLimitState both { 10.0, 1.0, true, true };
    EXPECT_EQ(neutralCurrentHint(both), "Above upper limit 10.00A");
    // The limit is rounded to one decimal with ties away from zero, so -2.25 reads -2.3.
    EXPECT_EQ(
        temperatureHint(PanelLimitState { std::nullopt, -2.25, false, true }), "Below lower limit -2.3℃");
    // A limit that exists but is not broken gives an empty hint: the flags decide, not the
    // presence of a limit.
    EXPECT_EQ(temperatureHint(PanelLimitState { 40.0, std::nullopt, false, false }), "");
}

}
