/*
 * Builds the value sections of single-phase and three-phase AC meters from the device's last
 * measurement. Both entry points first cast the record to their own type and fall back to a grey
 * "no_measurement" text when that fails. Single-phase readings become one row of items with a
 * totals line below; three-phase readings become one row per phase, with device-wide values placed
 * in the last column. Alarm entries are looked up by channel name, so the names used here must
 * agree with those in the context's entries.
 */
#include "utils/device_card/section/card_section_parts.h"

#include "models/device_model.h"
#include "models/measurements.h"
#include "translations/app_translations.h"
#include "utils/families/family_catalogue.h"
#include "utils/single_phase_ac_format_util.h"

#include <cmath>

namespace CardSectionParts
{

namespace
{

// The bottom line of the single-phase section: energy, and the frequency
// when the meter sends one.
CardCell singlePhaseTotals(const Ctx& c, const SinglePhaseACMeasurement& r)
{
    const CardColor num = c.offline ? kGrey600 : CardColor::text();
    const CardColor unit = c.offline ? kGrey600 : CardColor::text(70);
    QList<CardSpan> bottom
        = { span(QString::number(c.shownOr0("energy", r), 'f', 3), num, 14, CardWeight::Bold),
              span(" " + c.unit("energy"), unit, 12) };
    // Without a frequency the line holds just the energy, with no gap or unit left behind.
    if (const std::optional<double> hz = c.shown("frequency", r)) {
        CardSpan value = span(QString::number(*hz, 'f', 2), num, 14, CardWeight::Bold);
        value.gapBefore = 20;
        bottom.append(value);
        bottom.append(span(" " + c.unit("frequency"), unit, 12));
    }
    // The line keeps 10 clear at its end.
    CardSpan end = span(QString(), unit, 12);
    // The span has no text, so its gap alone makes the space; it must stay last in the line.
    end.gapBefore = 10;
    bottom.append(end);
    CardCell cell;
    cell.lines.append(line(bottom, Qt::AlignRight));
    return cell;
}

QStringList threePhasePowerText(double w)
{
    // The size is judged without the sign, so -1500 W becomes "-1.500" kW. It is also judged
    // before rounding: 999.96 W stays in watts and reads "1000.0".
    if (std::fabs(w) >= 1000)
        return { QString::number(w / 1000, 'f', 3), "kW" };
    return { QString::number(w, 'f', 1), "W" };
}

QStringList threePhaseCurrentText(double a)
{
    const double m = std::fabs(a);
    // Decimals shrink as the current grows, then the unit changes: 12.5 gives "12.500" A, 250
    // gives "250.00" A and 1200 gives "1.200" kA.
    if (m < 100)
        return { QString::number(a, 'f', 3), "A" };
    if (m < 1000)
        return { QString::number(a, 'f', 2), "A" };
    return { QString::number(a / 1000, 'f', 3), "kA" };
}

// Total power beside phase A, frequency beside phase B.
CardCell threePhaseSide(const Ctx& c, const ThreePhaseACMeasurement& r, int index)
{
    const CardColor val = c.offline ? kGrey600 : CardColor::text();
    const CardColor cap = c.offline ? kGrey600 : CardColor::accent();
    CardCell right;
    // Slightly narrower than the value cells, which have a stretch of 7. Phase C gets this cell
    // without lines, which keeps its columns in line with the rows above.
    right.stretch = 6;
    if (index == 0) {
        const QStringList total = threePhasePowerText(c.shownOr0("total_power", r));
        right.lines.append(
            line({ span(total[0], val, 12, CardWeight::DemiBold), span(" " + total[1], kGrey600, 9) }));
        right.lines.append(line({ span(tr_("total_power"), cap, 9) }));
    } else if (index == 1) {
        right.lines.append(
            line({ span(QString::number(c.shownOr0("frequency", r), 'f', 2), val, 12, CardWeight::DemiBold),
                span(" " + c.unit("frequency"), kGrey600, 9) }));
        right.lines.append(line({ span(tr_("frequency"), cap, 9) }));
    }
    return right;
}

CardRow threePhaseRow(const Ctx& c, const ThreePhaseACMeasurement& r, int index)
{
    // Indexed by phase, so index must stay within 0 to 2.
    static constexpr CardColor colours[]
        = { CardColor::fixed(0xFFF44336), kAmber700, CardColor::fixed(0xFF2196F3) };
    // Index 1 gives the letter "B" and the key prefix "phase_b_", from which the quantity keys
    // below are put together.
    const QString letter = QString(QChar(u'A' + index));
    const QString key = "phase_" + letter.toLower() + "_";
    CardRow row;
    row.gapAbove = index ? 2 : 0;
    CardCell head;
    // A fixed width with no stretch keeps the letter out of the sharing of free width among the
    // other cells.
    head.fixedWidth = 28;
    head.stretch = 0;
    head.lines.append(line({ span(letter, c.offline ? kGrey600 : colours[index], 14, CardWeight::Bold) }));
    row.cells.append(head);
    // The name finds the alarm entry, while text holds the number and its unit. The catalogue unit
    // goes only into the empty entry used when there is no alarm; the unit passed for display is
    // text[1], which may be the kilo form.
    auto cell = [&](const QString& name, const QString& quantity, const QStringList& text) {
        CardCell cc = valueCell(DeviceCardExceed::_getExceedInfo(c.entries, name, name, c.unit(quantity)),
            c.offline, text[0], text[1], 16, 10);
        cc.stretch = 7;
        return cc;
    };
    const double volts = c.shownOr0(key + "voltage", r);
    row.cells.append(cell(letter + "相电压", key + "voltage", { QString::number(volts, 'f', 1), "V" }));
    row.cells.append(
        cell(letter + "相电流", key + "current", threePhaseCurrentText(c.shownOr0(key + "current", r))));
    row.cells.append(
        cell(letter + "相功率", key + "power", threePhasePowerText(c.shownOr0(key + "power", r))));
    row.cells.append(threePhaseSide(c, r, index));
    return row;
}

} // namespace

CardSection singlePhaseSection(const Ctx& c)
{
    auto* r = recordAs<SinglePhaseACMeasurement>(c.d.lastMeasurement);
    if (!r)
        return greyText("no_measurement");
    const double volts = c.shownOr0("voltage", *r);
    // Number and unit are produced together, as the formatter may choose the unit by the size of
    // the value.
    const QStringList cur = formatSinglePhaseACCurrent(c.shownOr0("current", *r));
    const QStringList pow = formatSinglePhaseACPower(c.shownOr0("power", *r));
    QList<CardCell> cells;
    cells.append(DeviceCardSection::_buildMeasurementItem(
        DeviceCardExceed::_getExceedInfoSinglePhase(c.entries, "voltage", "电压", c.unit("voltage")),
        c.offline, "电压", c.unit("voltage"), volts, 0, formatSinglePhaseACVoltage));
    // The item gets the raw current, but its formatter ignores the argument and returns the number
    // already made, so that number and unit come from the same formatting call. The list is
    // captured by copy, so the formatter does not depend on this function's locals. Power below
    // works the same way.
    cells.append(DeviceCardSection::_buildMeasurementItem(
        DeviceCardExceed::_getExceedInfoSinglePhase(c.entries, "current", "电流", c.unit("current")),
        c.offline, "电流", cur.value(1), c.shownOr0("current", *r), 0,
        [cur](double) { return cur.value(0); }));
    cells.append(DeviceCardSection::_buildMeasurementItem(
        DeviceCardExceed::_getExceedInfoSinglePhase(c.entries, "power", "功率", c.unit("power")), c.offline,
        "功率", pow.value(1), c.shownOr0("power", *r), 0, [pow](double) { return pow.value(0); }));
    CardSection s = itemsRow(cells);
    // The totals form a row of their own with one cell, 10 units below the items.
    s.rows.append(CardRow { { singlePhaseTotals(c, *r) }, 10 });
    return s;
}

CardSection threePhaseSection(const Ctx& c)
{
    auto* r = recordAs<ThreePhaseACMeasurement>(c.d.lastMeasurement);
    if (!r)
        return greyText("no_measurement");
    CardSection s;
    // One row each for phases A, B and C, in that order, even when a phase has no reading.
    for (int i = 0; i < 3; ++i)
        s.rows.append(threePhaseRow(c, *r, i));
    return s;
}

}
