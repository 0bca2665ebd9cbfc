/*
 * Turns the core's current reading, view settings and limits into the phone's card layout.
 * mobileCards() fills three cells by fixed index (0 voltage, 1 mA, 2 A) and then places them by
 * how many are shown. A hidden quantity leaves its cell with an empty label, which the layout
 * loops take as the sign to skip it. powerCell() multiplies values from the same array.
 */
#include "controllers/panel/families/dc/dc_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_card_model.h"
#include "controllers/panel/template/panel_limits.h"
#include "models/dc_measurements.h"
#include "translations/app_translations.h"
#include "utils/dc_format_util.h"

namespace DCCollect
{

namespace
{

const char* const kKeys[3] = { "voltage", "current_ma", "current_a" };
const char* const kUnits[3] = { "V", "mA", "A" };

// The power card: a mW line from the mA current, a W line from the A
// current, badged "1" and "2" when both are there.
PanelCardCell powerCell(const std::optional<double>* values, bool ma, bool a)
{
    PanelCardCell c;
    c.label = tr_("power");
    // The three values are set together, so testing the voltage also covers the currents read
    // below. 12 V with 500 mA gives 6000 mW, and 12 V with 0.5 A gives 6 W.
    if (!values[0] || !(ma || a))
        return PanelCardModel::emptyCell(c.label);
    c.kind = PanelCardCell::Kind::Lines;
    c.strongLabel = true;
    const bool both = ma && a;
    if (ma)
        c.lines.append({ both ? QStringLiteral("1") : QString(),
            formatDcValue(*values[0] * *values[1]) + QStringLiteral(" mW") });
    if (a)
        c.lines.append({ both ? QStringLiteral("2") : QString(),
            formatDcValue(*values[0] * *values[2]) + QStringLiteral(" W") });
    return c;
}

}

PanelCardArea mobileCards(const MeasuringPanelBase& core)
{
    const DeviceSettings& s = core.settings();
    // With all three switches off the voltage is still shown, so the count below is at least 1.
    const bool shown[3]
        = { s.showVoltage || (!s.showCurrentMa && !s.showCurrentA), s.showCurrentMa, s.showCurrentA };
    const MeasurementPtr reading = core.currentReading();
    // The cast gives null for no reading as well as for another type; both lead to empty cards.
    const auto* dc = dynamic_cast<const DCVoltageCurrentMeasurement*>(reading.get());
    std::optional<double> values[3];
    if (dc) {
        values[0] = volts(*dc);
        values[1] = milliamps(*dc);
        values[2] = amps(*dc);
    }
    const QList<PanelLimitState> limits = PanelLimits::evaluate(catalogueFamily(),
        { QLatin1String(kKeys[0]), QLatin1String(kKeys[1]), QLatin1String(kKeys[2]) },
        core.device() ? core.device()->exceedLimitV2 : std::nullopt, reading.get());
    const QString off = PanelCardModel::limitOff(PanelPlatform::Mobile);
    // The indices 1 and 2 of the currents double as their badges and match the numbers of the
    // power lines.
    const bool bothCurrents = shown[1] && shown[2];
    PanelCardCell cells[3];
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        if (!shown[i])
            continue;
        ++count;
        const QString unit = QLatin1String(kUnits[i]);
        cells[i] = dc ? PanelCardModel::valueCell(tr_(kKeys[i]),
                       PanelCardModel::text(values[i], limits[i], PanelCardModel::fixedUnit(unit), unit, off),
                       (bothCurrents && i > 0) ? QString::number(i) : QString())
                      : PanelCardModel::emptyCell(tr_(kKeys[i]));
    }
    PanelCardArea area;
    // One card 200 wide, two of 155 over a power card of 160, three in a
    // grid of equal shares; 120 high each.
    if (count == 1) {
        for (const PanelCardCell& c : cells)
            if (!c.label.isEmpty()) {
                area.rows.append({ c });
                // The row holds a copy of the cell, so the size is set on that copy.
                area.rows.first().first().enlarged = true;
                area.rows.first().first().width = 200;
            }
        return area;
    }
    if (count == 3) {
        area.rows.append({ cells[0], cells[1] });
        area.rows.append({ powerCell(values, true, true), cells[2] });
        return area;
    }
    QList<PanelCardCell> row;
    for (PanelCardCell c : cells)
        if (!c.label.isEmpty()) {
            c.width = 155;
            row.append(c);
        }
    area.rows.append(row);
    // Two cards that include the voltage mean exactly one current, so this power card has a single
    // line without a badge. Two currents alone get no power card.
    if (dc && shown[0]) {
        PanelCardCell power = powerCell(values, shown[1], shown[2]);
        power.width = 160;
        area.rows.append({ power });
    }
    return area;
}

}
