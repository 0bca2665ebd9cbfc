/*
 * Builds the texts and cells of the value cards from the panel's current reading. valueCardTexts()
 * pairs voltage, current and active power with their limits, and mobileCards() wraps those texts
 * in cells and adds energy, apparent power, power factor and frequency. Nothing is kept between
 * calls: reading, device limits and daily energy are fetched from the panel each time, so the
 * cards must be built again after any of them changes.
 */
#include "controllers/panel/families/single_phase_ac/single_phase_ac_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_card_model.h"
#include "controllers/panel/template/panel_limits.h"
#include "models/ac_measurements.h"
#include "translations/app_translations.h"
#include "utils/dc_format_util.h"
#include "utils/single_phase_ac_format_util.h"

namespace SinglePhaseACCollect
{

namespace
{

// Catalogue keys, matched by index with the translation keys in kLabels and the cases of
// cardNumber(). The two arrays differ in the third entry, so they cannot be merged.
const char* const kKeys[3] = { "voltage", "current", "power" };
const char* const kLabels[3] = { "voltage", "current", "active_power" };

// A quantity's number and the unit its size takes: 1500 W is 1.500 kW.
PanelCardNumber cardNumber(int quantity, double v)
{
    switch (quantity) {
    case 0:
        return { formatSinglePhaseACVoltage(v), QStringLiteral("V") };
    case 1: {
        const QStringList t = formatSinglePhaseACCurrent(v);
        return { t.value(0), t.value(1) };
    }
    // Index 2, active power.
    default: {
        const QStringList t = formatSinglePhaseACPower(v);
        return { t.value(0), t.value(1) };
    }
    }
}

// Gives null both without a reading and for a reading of another type. The result is only
// borrowed, so callers hold the MeasurementPtr in a local for as long as they use it.
const SinglePhaseACMeasurement* shownReading(const MeasurementPtr& reading)
{
    return dynamic_cast<const SinglePhaseACMeasurement*>(reading.get());
}

// A day not yet given and a day with an empty list are treated alike, and dayValue() shows both as
// unknown.
std::optional<double> firstOf(const std::optional<QList<double>>& day)
{
    if (!day || day->isEmpty())
        return std::nullopt;
    return day->first();
}

// A label in white at 80 % before its value in bold white.
PanelCardLine energyLine(const char* key, const QString& value)
{
    return PanelCardLine { {}, value, tr_(key).trimmed() };
}

// Zero is a real value and prints as "0.000"; only an absent one becomes the unknown text.
QString dayValue(const std::optional<double>& kwh)
{
    return kwh ? formatFixed(*kwh, 3) : tr_("unknown");
}

PanelCardCell small(QList<PanelCardLine> lines)
{
    PanelCardCell c;
    c.kind = PanelCardCell::Kind::Lines;
    c.compact = true;
    c.lines = std::move(lines);
    return c;
}

PanelCardCell empty(const char* key, bool compact)
{
    PanelCardCell c = PanelCardModel::emptyCell(tr_(key));
    c.compact = compact;
    // A small placeholder shows its title alone.
    if (!compact)
        c.emptyText = tr_("no_measurement_data");
    return c;
}

}

QList<PanelCardText> valueCardTexts(const MeasuringPanelBase& core, const QString& off)
{
    const MeasurementPtr reading = core.currentReading();
    const SinglePhaseACMeasurement* m = shownReading(reading);
    const std::optional<double> values[3] = { m ? std::optional(volts(*m)) : std::nullopt,
        m ? std::optional(amps(*m)) : std::nullopt, m ? std::optional(watts(*m)) : std::nullopt };
    // The limits come back by position, so the keys must be in the order of values above. Without
    // a device there are no stored limits to evaluate.
    const QList<PanelLimitState> limits = PanelLimits::evaluate(catalogueFamily(),
        { QLatin1String(kKeys[0]), QLatin1String(kKeys[1]), QLatin1String(kKeys[2]) },
        core.device() ? core.device()->exceedLimitV2 : std::nullopt, reading.get());
    QList<PanelCardText> out;
    // Formatting 0 yields the unit for a card without a number: V, A or W, since a zero never
    // reaches the kilo range.
    for (int q = 0; q < 3; ++q)
        out << PanelCardModel::text(
            values[q], limits[q], [q](double v) { return cardNumber(q, v); }, cardNumber(q, 0).unit, off);
    return out;
}

PanelCardArea mobileCards(const MeasuringPanelBase& core)
{
    PanelCardArea area;
    const MeasurementPtr reading = core.currentReading();
    const SinglePhaseACMeasurement* m = shownReading(reading);
    if (!m) {
        // Same rows and same compact flags as the filled area at the end, so the layout does not
        // jump when the first reading arrives.
        area.rows = { { empty("voltage", false), empty("current", false) },
            { empty("active_power", false), empty("total_energy", false) },
            { empty("apparent_power", true), empty("power_factor", true) } };
        return area;
    }
    const QList<PanelCardText> texts = valueCardTexts(core, PanelCardModel::limitOff(PanelPlatform::Mobile));
    PanelCardCell cells[3];
    for (int q = 0; q < 3; ++q) {
        cells[q] = PanelCardModel::valueCell(tr_(kLabels[q]), texts[q]);
        // The arrows at 15 beside limit texts of 12.
        cells[q].arrowSize = 15;
    }

    PanelCardCell energy;
    energy.kind = PanelCardCell::Kind::Lines;
    energy.label = tr_("total_energy");
    // The fixed unit text of this card, in every language.
    energy.foot = QStringLiteral("KWh");
    // Today and yesterday come from the daily energy, but the total is the reading's own counter,
    // so it is shown even while both days are unknown.
    const DailyEnergyValues& daily = core.dailyEnergy();
    energy.lines = { energyLine("today_colon", dayValue(firstOf(daily.today))),
        energyLine("yesterday_colon", dayValue(firstOf(daily.yesterday))),
        energyLine("total_colon", formatFixed(kilowattHours(*m), 3)) };

    const QStringList va = formatSinglePhaseACPower(voltAmperes(*m), true);
    // Two decimals here against three in the list: 0.950 prints as "0.95". The card has one line,
    // or two when the reading carries a frequency.
    QList<PanelCardLine> factor { { {}, formatFixed(powerFactor(*m), 2), tr_("power_factor") } };
    if (const std::optional<double> hz = hertz(*m))
        factor.append({ {}, formatFixed(*hz, 2) + QStringLiteral(" Hz"), tr_("frequency") });
    area.rows = { { cells[0], cells[1] }, { cells[2], energy },
        { small({ { {}, va.join(QLatin1Char(' ')), tr_("apparent_power") } }), small(factor) } };
    return area;
}

}
