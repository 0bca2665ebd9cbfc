// The single-phase AC collector's cards as the phone shows them, made of the
// core without widgets: the six-card grid with and without the frequency,
// the empty grid without a reading, limits in the unit of their own size,
// "Disabled" for a limit off, a broken limit, and the card texts the
// desktop's cards take from the same place ("关闭" there); the phone's
// copied line and the units of its list.
#include "controllers/panel/families/single_phase_ac/single_phase_ac_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_card_model.h"
#include "controllers/panel/template/panel_core_family.h"
#include "models/ac_measurements.h"
#include "models/device_model.h"
#include "support/limit_channel.h"
#include "support/offline_test.h"

#include <gtest/gtest.h>

namespace single_phase_ac_mobile_cards_test
{

using testsupport::deviceWithLimits;
using testsupport::limitChannel;

namespace
{

const QString kA6 = QStringLiteral("A6A1000001");
const QString kA7 = QStringLiteral("A7B1000001");
const QDateTime kAt(QDate(2026, 3, 7), QTime(9, 26, 53));

MeasurementPtr reading(const QString& id, qint64 nanoamps, qint64 milliwatts, std::optional<qint64> freq)
{
    SinglePhaseACFields f { .acvValue = 230'100'000,
        .accValue = nanoamps,
        .acpValue = milliwatts,
        .acsValue = 1'200'000,
        .accosValue = 957,
        .aceValue = 12345,
        .freqValue = freq };
    return std::make_shared<SinglePhaseACMeasurement>(id, kAt, f);
}

// Rows split by " / ", cards by " | ": a value card "label=value unit
// ↑upper ↓lower" with "!" when broken; an empty card "label:" and its text
// ("(small)" for a small one); a lines card "label:line;line foot", each
// line of a small card "caption value".
QString describe(const PanelCardArea& area)
{
    QStringList rows;
    for (const QList<PanelCardCell>& row : area.rows) {
        QStringList cells;
        for (const PanelCardCell& c : row) {
            if (c.kind == PanelCardCell::Kind::Value) {
                cells << QStringLiteral("%1=%2 %3 ↑%4 ↓%5%6")
                             .arg(c.label, c.text.value, c.text.unit, c.text.upper, c.text.lower,
                                 c.text.exceeded() ? QStringLiteral("!") : QString());
            } else if (c.kind == PanelCardCell::Kind::Empty) {
                cells << c.label + QLatin1Char(':') + (c.compact ? QStringLiteral("(small)") : c.emptyText);
            } else {
                QStringList lines;
                for (const PanelCardLine& l : c.lines)
                    lines << (l.caption.isEmpty() ? l.text : l.caption + QLatin1Char(' ') + l.text);
                cells << c.label + QLatin1Char(':') + lines.join(QLatin1Char(';'))
                        + (c.foot.isEmpty() ? QString() : QLatin1Char(' ') + c.foot);
            }
        }
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows.join(QStringLiteral(" / "));
}

class SinglePhaseMobileCards : public testsupport::OfflineTest
{
};

}

TEST_F(SinglePhaseMobileCards, TheSixCardGridWithAndWithoutTheFrequency)
{
    // The voltage's upper limit at 230 V is broken; the current's upper one
    // is 1500 A beside a value of 1.5 A; the power has none.
    const QList<ExceedLimitChannel> limits { limitChannel("电压", true, 230'000'000, false, 0),
        limitChannel("current", true, 1'500'000'000'000, true, 100'000'000) };
    struct Case {
        const char* what;
        QString id;
        MeasurementPtr last;
        QString expected;
    };
    const QString energy = "Energy:Today: Unknown;Yesterday: Unknown;Total: 12.345 KWh";
    const QList<Case> cases {
        { "A6 with its frequency beside the power factor", kA6, reading(kA6, 1'500'000'000, 320'246, 5000),
            "Voltage=230.1 V ↑230.0 V ↓Disabled! | Current=1.500 A ↑1.500 kA ↓0.100 A / "
            "Active=320.2 W ↑Disabled ↓Disabled | "
                + energy + " / :S 1.200 kVA | :PF 0.96;Freq 50.00 Hz" },
        { "A7 without a frequency: the power factor alone; kA and kW from 1000", kA7,
            reading(kA7, 1'500'000'000'000, -1'500'000, std::nullopt),
            "Voltage=230.1 V ↑230.0 V ↓Disabled! | Current=1.500 kA ↑1.500 kA ↓0.100 A / "
            "Active=-1.500 kW ↑Disabled ↓Disabled | "
                + energy + " / :S 1.200 kVA | :PF 0.96" },
        { "no reading: six empty cards, the two small ones without their text", kA6, {},
            "Voltage:No measurement data | Current:No measurement data / "
            "Active:No measurement data | Energy:No measurement data / S:(small) | PF:(small)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeasuringPanelBase core(SinglePhaseACCollect::coreFamily(), deviceWithLimits(c.id, c.last, limits),
            PanelPlatform::Mobile);
        EXPECT_EQ(describe(SinglePhaseACCollect::mobileCards(core)), c.expected);
    }
}

TEST_F(SinglePhaseMobileCards, BothPageSetsTakeTheValueCardsFromTheCoreWithTheirOwnLimitOffText)
{
    const QList<ExceedLimitChannel> limits { limitChannel("power", false, 0, true, 400'000) };
    MeasuringPanelBase core(SinglePhaseACCollect::coreFamily(),
        deviceWithLimits(kA6, reading(kA6, 2'000'000'000, 320'246, 5000), limits), PanelPlatform::Mobile);
    const QList<PanelCardText> desktop
        = SinglePhaseACCollect::valueCardTexts(core, PanelCardModel::desktopLimitOff());
    ASSERT_EQ(desktop.size(), 3);
    EXPECT_EQ(desktop[2], (PanelCardText { "320.2", "W", QStringLiteral("关闭"), "400.0 W", false, true }));
    EXPECT_EQ(desktop[1], (PanelCardText { "2.000", "A", QStringLiteral("关闭"), QStringLiteral("关闭") }));
    // No reading: "--" in the units of small values.
    MeasuringPanelBase none(SinglePhaseACCollect::coreFamily(), deviceWithLimits(kA6), PanelPlatform::Mobile);
    const QList<PanelCardText> empty = SinglePhaseACCollect::valueCardTexts(none, QStringLiteral("off"));
    ASSERT_EQ(empty.size(), 3);
    EXPECT_EQ(empty[0].value, "--");
    EXPECT_EQ(empty[0].unit, "V");
    EXPECT_EQ(empty[1].unit, "A");
    EXPECT_EQ(empty[2].unit, "W");
    EXPECT_EQ(empty[2].upper, "off");
}

TEST_F(SinglePhaseMobileCards, ThePhonesCopiedLineNamesEachValueAndTheDesktopsStaysAsItWas)
{
    const DeviceModel device = deviceWithLimits(kA6);
    const PanelCoreFamily& f = SinglePhaseACCollect::coreFamily();
    const MarkedMeasurement withHz { reading(kA6, 1'500'000'000, 320'246, 5000), true,
        QStringLiteral("a, b") };
    const MarkedMeasurement withoutHz { reading(kA6, 1'500'000'000, 320'246, std::nullopt), false, {} };
    const QStringList withColumn { "time", "voltage", "frequency", "energy" };
    const QStringList withoutColumn { "time", "voltage", "energy" };
    const QString values = "230.1V,1.500A,320.2W,1200.0VA,0.957";
    const QString labelled = "Voltage:230.1V,Current:1.500A,Active:320.2W,S:1200.0VA,PF:0.957";
    struct Case {
        const char* what;
        PanelPlatform platform;
        const MarkedMeasurement* entry;
        QStringList columns;
        QString expected;
    };
    const QList<Case> cases {
        { "desktop", PanelPlatform::Desktop, &withHz, withColumn,
            "09:26:53,Bench[A6A1000001]," + values + ",50.00Hz,12.345kWh,备注:a, b" },
        { "desktop, a row without its frequency", PanelPlatform::Desktop, &withoutHz, withColumn,
            "09:26:53,Bench[A6A1000001]," + values + ",12.345kWh,备注:" },
        { "phone", PanelPlatform::Mobile, &withHz, withColumn,
            "09:26:53,Bench[A6A1000001]," + labelled + ",Freq:50.00Hz,Energy:12.345kWh,Remarks:a, b" },
        { "phone, a row without its frequency", PanelPlatform::Mobile, &withoutHz, withColumn,
            "09:26:53,Bench[A6A1000001]," + labelled + ",Freq:--Hz,Energy:12.345kWh,Remarks:" },
        { "phone, a list without the column", PanelPlatform::Mobile, &withHz, withoutColumn,
            "09:26:53,Bench[A6A1000001]," + labelled + ",Energy:12.345kWh,Remarks:a, b" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(f.copyText(*c.entry, &device, DeviceSettings(), c.columns, c.platform), c.expected);
    }
    // No unit stands in a cell of either list.
    EXPECT_TRUE(f.rules(PanelPlatform::Mobile).listCellSuffixes.isEmpty());
    EXPECT_TRUE(f.rules(PanelPlatform::Desktop).listCellSuffixes.isEmpty());
}

} // namespace single_phase_ac_mobile_cards_test
