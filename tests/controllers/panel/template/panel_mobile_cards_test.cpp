// The phone's card areas the families make of their core: which cards show
// and in which arrangement, their texts ("--", "Disabled", "Close",
// "Unknown"), badges, exceeded limits and units by size; the D7's tabs and
// its raw-key limit names; the single-voltage outage notes and the value
// axis its phone chart takes.
#include "controllers/panel/families/dc/dc_collect_panel_logic.h"
#include "controllers/panel/families/multi_channel_dc/multi_channel_dc_collect_panel_logic.h"
#include "controllers/panel/families/single_voltage/single_voltage_collect_panel_logic.h"
#include "controllers/panel/families/transmitter/d9_transmitter_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_card_model.h"
#include "controllers/panel/template/panel_chart_model.h"
#include "controllers/panel/template/panel_limits.h"
#include "models/dc_measurements.h"
#include "models/device_model.h"
#include "support/limit_channel.h"
#include "support/offline_test.h"

#include <gtest/gtest.h>

namespace panel_mobile_cards_test
{

using testsupport::deviceWithLimits;
using testsupport::limitChannel;

namespace
{

const QDateTime kAt(QDate(2026, 3, 14), QTime(9, 26, 53));

// One line per area: rows split by " / ", cards by " | ". A value card reads
// "[badge] label=value unit ↑upper ↓lower", then "!" over, "¡" under and "*"
// enlarged; an empty card "label:no data"; a lines card "label:line;line".
QString describe(const PanelCardArea& area)
{
    QStringList rows;
    for (const QList<PanelCardCell>& row : area.rows) {
        QStringList cells;
        for (const PanelCardCell& c : row) {
            QString s = c.badge.isEmpty() ? QString() : QStringLiteral("[%1] ").arg(c.badge);
            switch (c.kind) {
            case PanelCardCell::Kind::Value:
                s += QStringLiteral("%1=%2 %3 ↑%4 ↓%5")
                         .arg(c.label, c.text.value, c.text.unit, c.text.upper, c.text.lower);
                s += QString(c.text.over ? "!" : "") + (c.text.under ? "¡" : "");
                break;
            case PanelCardCell::Kind::Empty:
                s += c.label + QStringLiteral(":no data");
                break;
            case PanelCardCell::Kind::Lines: {
                QStringList lines;
                for (const PanelCardLine& l : c.lines) {
                    // A caption stands before its value ("Today: 1.250").
                    const QString text = l.caption.isEmpty() ? l.text : l.caption + QLatin1Char(' ') + l.text;
                    lines << (l.badge.isEmpty() ? text : l.badge + QLatin1Char(' ') + text);
                }
                s += c.label + QLatin1Char(':') + lines.join(QLatin1Char(';'))
                    + (c.foot.isEmpty() ? QString() : QLatin1Char(' ') + c.foot);
                break;
            }
            case PanelCardCell::Kind::Bar:
            case PanelCardCell::Kind::Blank:
                s += QStringLiteral("bar or blank");
                break;
            }
            if (c.enlarged)
                s += QLatin1Char('*');
            cells << s;
        }
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows.join(QStringLiteral(" / "));
}

class PanelMobileCards : public testsupport::OfflineTest
{
};

}

TEST_F(PanelMobileCards, DcCardsFollowTheShownQuantitiesWithTheirLimitsAndPower)
{
    // 12 V, 50 mA, 2 A; the voltage's upper limit at 11 V is broken.
    const MeasurementPtr r = std::make_shared<DCVoltageCurrentMeasurement>(
        QStringLiteral("D4A0000001"), kAt, DCVoltageCurrentFields { 12'000'000, 50'000'000, 2'000'000'000 });
    const QList<ExceedLimitChannel> limits { limitChannel("电压", true, 11'000'000, false, 0),
        limitChannel("current_ma", true, 60'000'000, true, 55'000'000) };
    struct Case {
        const char* what;
        bool reading;
        bool v, ma, a;
        QString expected;
    };
    const QList<Case> cases {
        { "nothing shown: the voltage alone, enlarged", true, false, false, false,
            "Voltage=12.00 V ↑11.00 V ↓Disabled!*" },
        { "voltage and mA: no badges, the mW power under them", true, true, true, false,
            "Voltage=12.00 V ↑11.00 V ↓Disabled! | mA=50.00 mA ↑60.00 mA ↓55.00 mA¡ / Power:600.0 mW" },
        { "both currents only: badged, no power", true, false, true, true,
            "[1] mA=50.00 mA ↑60.00 mA ↓55.00 mA¡ | [2] A=2.000 A ↑Disabled ↓Disabled" },
        { "all three: power and A under voltage and mA", true, true, true, true,
            "Voltage=12.00 V ↑11.00 V ↓Disabled! | [1] mA=50.00 mA ↑60.00 mA ↓55.00 mA¡ / "
            "Power:1 600.0 mW;2 24.00 W | [2] A=2.000 A ↑Disabled ↓Disabled" },
        { "no reading, one shown: its empty card", false, false, false, true, "A:no data*" },
        { "no reading, two shown: empty cards and no power", false, true, false, true,
            "Voltage:no data | A:no data" },
        { "no reading, three shown: the empty power card stays", false, true, true, true,
            "Voltage:no data | mA:no data / Power:no data | A:no data" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeasuringPanelBase core(DCCollect::coreFamily(),
            deviceWithLimits(QStringLiteral("D4A0000001"), c.reading ? r : MeasurementPtr(), limits),
            PanelPlatform::Mobile);
        DeviceSettings s;
        s.showVoltage = c.v;
        s.showCurrentMa = c.ma;
        s.showCurrentA = c.a;
        core.setSettings(s);
        EXPECT_EQ(describe(DCCollect::mobileCards(core)), c.expected);
    }
}

TEST_F(PanelMobileCards, D7TabsShowElectricalPowerOrEnergyAndUnitsFollowTheSize)
{
    // Channel 1: 12.5 V, -0.5 A, 1500 W; channel 2: 3 V, 2000 A, 950 W.
    const MeasurementPtr r = std::make_shared<MultiChannelDCMeasurement>(QStringLiteral("D7A0000001"), kAt,
        MultiChannelDCFields { .dcv1Value = 12'500,
            .dci1Value = -500,
            .dcp1Value = 150'000,
            .dce1ForwardValue = 1'250,
            .dcv2Value = 3'000,
            .dci2Value = 2'000'000,
            .dcp2Value = 95'000 });
    const QList<ExceedLimitChannel> limits { limitChannel("power2", true, 2'000'000, false, 0) };
    MeasuringPanelBase core(MultiChannelDCCollect::coreFamily(),
        deviceWithLimits(QStringLiteral("D7A0000001"), r, limits), PanelPlatform::Mobile);
    using namespace MultiChannelDCCollect;
    const QString electrical = "[1] Voltage=12.50 V ↑Close ↓Close | [2] Voltage=3.000 V ↑Close ↓Close / "
                               "[1] Current=-0.500 A ↑Close ↓Close | [2] Current=2.000 kA ↑Close ↓Close";
    EXPECT_EQ(describe(mobileCards(core, ElectricalTab)), electrical);
    EXPECT_EQ(describe(mobileCards(core, PowerTab)),
        "[1] Power=1.500 kW ↑Close ↓Close | [2] Power=950.0 W ↑2.000 kW ↓Close");
    EXPECT_EQ(describe(mobileCards(core, EnergyTab)),
        "[1] Forward:Today: Unknown;Yesterday: Unknown;Total: 1.250 KWh | "
        "[2] Forward:Today: Unknown;Yesterday: Unknown;Total: 0.000 KWh / "
        "[1] Reverse:Today: Unknown;Yesterday: Unknown;Total: 0.000 KWh | "
        "[2] Reverse:Today: Unknown;Yesterday: Unknown;Total: 0.000 KWh");
    // Any other tab shows the electrical values, and names it the chosen one.
    const PanelCardArea other = mobileCards(core, 7);
    EXPECT_EQ(other.tab, ElectricalTab);
    EXPECT_EQ(describe(other), electrical);
    EXPECT_EQ(other.tabs, QStringList({ "Basic", "Power", "Energy" }));

    MeasuringPanelBase empty(MultiChannelDCCollect::coreFamily(),
        deviceWithLimits(QStringLiteral("D7A0000001")), PanelPlatform::Mobile);
    EXPECT_EQ(describe(mobileCards(empty, ElectricalTab)),
        "Ch1 Voltage:no data | Ch2 Voltage:no data / Ch1 Current:no data | Ch2 Current:no data");
    EXPECT_EQ(describe(mobileCards(empty, PowerTab)), "Ch1 Power:no data | Ch2 Power:no data");
}

TEST_F(PanelMobileCards, D7MatchesRawKeyVoltageNamesOnThePhoneOnly)
{
    // 12.5 V against an upper limit of 10 V stored under the raw key; a power
    // limit under its raw key pairs with nothing on either side.
    const MeasurementPtr r = std::make_shared<MultiChannelDCMeasurement>(QStringLiteral("D7A0000001"), kAt,
        MultiChannelDCFields { .dcv1Value = 12'500, .dcp1Value = 150'000 });
    const QList<ExceedLimitChannel> limits { limitChannel("voltage_1", true, 10'000'000, false, 0),
        limitChannel("power_1", true, 1'000'000, false, 0) };
    MeasuringPanelBase core(MultiChannelDCCollect::coreFamily(),
        deviceWithLimits(QStringLiteral("D7A0000001"), r, limits), PanelPlatform::Mobile);
    const PanelCardCell v1 = MultiChannelDCCollect::mobileCards(core, 0).rows[0][0];
    EXPECT_EQ(v1.text.upper, "10.00 V");
    EXPECT_TRUE(v1.text.over);
    const PanelCardCell p1 = MultiChannelDCCollect::mobileCards(core, 1).rows[0][0];
    EXPECT_EQ(p1.text.upper, "Close");
    EXPECT_FALSE(p1.text.exceeded());
    // The desktop's cards pass the raw key over.
    const QList<PanelLimitState> desktop = PanelLimits::evaluate(MultiChannelDCCollect::catalogueFamily(),
        { "voltage_1" }, core.device()->exceedLimitV2, r.get(), false);
    EXPECT_FALSE(desktop[0].upper);
}

TEST_F(PanelMobileCards, D9StacksTheMeasuredOverTheConvertedCard)
{
    MeasuringPanelBase none(
        D9Transmitter::coreFamily(), deviceWithLimits(QStringLiteral("D9A0000001")), PanelPlatform::Mobile);
    EXPECT_EQ(describe(D9Transmitter::mobileCards(none)),
        "Voltage=-- V ↑Disabled ↓Disabled / Converted Value=--  ↑Disabled ↓Disabled");
    // Mode 1: 12.5 mA measured, 3.75 bar converted, above its 3 bar limit.
    const MeasurementPtr r = std::make_shared<TransmitterMeasurement>(QStringLiteral("D9A0000001"), kAt,
        TransmitterFields { .channel = 1,
            .measuredValue = 12'500,
            .convertedRawValue = 375,
            .decimals = 2,
            .unit = QStringLiteral("bar") });
    MeasuringPanelBase core(D9Transmitter::coreFamily(),
        deviceWithLimits(
            QStringLiteral("D9A0000001"), r, { limitChannel("converted_value", true, 3'000'000, false, 0) }),
        PanelPlatform::Mobile);
    EXPECT_EQ(describe(D9Transmitter::mobileCards(core)),
        "mA=12.50 mA ↑Disabled ↓Disabled / Converted Value=3.75 bar ↑3.000 bar ↓Disabled!");
}

TEST_F(PanelMobileCards, SingleVoltageShowsItsCardAndTheOutageNotes)
{
    MeasuringPanelBase none(SingleVoltageCollect::coreFamily("A3"),
        deviceWithLimits(QStringLiteral("A3A0000001")), PanelPlatform::Mobile);
    PanelCardArea area = SingleVoltageCollect::mobileCards(none);
    EXPECT_EQ(describe(area), "AC Voltage:no data*");
    EXPECT_EQ(area.notes, QStringList({ "Outage report: Unknown", "Outage voltage: Unknown" }));
    EXPECT_TRUE(area.refreshNotes);

    const MeasurementPtr r = std::make_shared<SingleVoltageMeasurement>(
        QStringLiteral("D3A0000001"), kAt, SingleVoltageFields { 750 });
    MeasuringPanelBase core(SingleVoltageCollect::coreFamily("D3"),
        deviceWithLimits(
            QStringLiteral("D3A0000001"), r, { limitChannel("电压", false, 0, true, 1'000'000) }),
        PanelPlatform::Mobile);
    EXPECT_EQ(describe(SingleVoltageCollect::mobileCards(core)), "DC Voltage=0.750 V ↑Disabled ↓1.000 V¡*");
    // The raw key names the desktop card's channel only.
    MeasuringPanelBase raw(SingleVoltageCollect::coreFamily("D3"),
        deviceWithLimits(
            QStringLiteral("D3A0000001"), r, { limitChannel("voltage", false, 0, true, 1'000'000) }),
        PanelPlatform::Mobile);
    EXPECT_EQ(describe(SingleVoltageCollect::mobileCards(raw)), "DC Voltage=0.750 V ↑Disabled ↓Disabled*");
    EXPECT_TRUE(SingleVoltageCollect::evaluateLimits(raw.device()->exceedLimitV2, 0.75).lower);
}

TEST_F(PanelMobileCards, SingleVoltageAxisStepsInEightsAndWidensOneMultiple)
{
    struct Case {
        double lo, hi, from, to;
    };
    const QList<Case> cases {
        { 3.2, 11.9, 0, 16 },
        { 5.3, 5.3, 0, 8 },
        { 0, 0, -8, 8 }, // every value on one multiple of 8
        { 8, 8, 0, 16 },
        { -3, -3, -8, 0 },
        { -16, 8, -16, 8 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1..%2").arg(c.lo).arg(c.hi).toStdString());
        EXPECT_EQ(SingleVoltageCollect::mobileValueAxis(c.lo, c.hi), std::make_pair(c.from, c.to));
    }
    // The phone's chart takes that axis.
    std::vector<MarkedMeasurement> buffer;
    for (int i = 0; i < 3; ++i)
        buffer.push_back({ std::make_shared<SingleVoltageMeasurement>(
                               QStringLiteral("D3A0000001"), kAt.addSecs(i), SingleVoltageFields { 0 }),
            false, std::nullopt });
    const PanelChartModel::MobileFrame f
        = PanelChartModel::mobileFrame(SingleVoltageCollect::coreFamily("D3"), buffer, DeviceSettings {});
    ASSERT_EQ(f.charts.size(), 1);
    EXPECT_EQ(f.charts[0].valueRange, std::make_optional(std::make_pair(-8.0, 8.0)));
}

}
