/*
 * Builds the phone's card area for a three-phase AC panel from the reading, device limits and
 * daily counters that the panel core holds at that moment. mobileCards chooses one of three views
 * and calls its row builders, which fetch the reading themselves and so can also be called
 * separately. Values are looked up by catalogue key, formatted into card texts and laid out as
 * rows of cells, with a placeholder wherever a value is missing. Only constant formatters survive
 * between calls, so a new reading shows once the cards are built again.
 */
#include "controllers/panel/families/ac_shared/ac_panel_parameters.h"
#include "controllers/panel/families/three_phase_ac/three_phase_ac_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_card_model.h"
#include "models/ac_measurements.h"
#include "translations/app_translations.h"
#include "utils/dc_format_util.h"
#include "utils/multi_channel_dc_format_util.h"
#include "utils/three_phase_ac_format_util.h"

namespace ThreePhaseACCollect
{

namespace
{

// Index 0 to 2 means the same phase in all three arrays, and in the order of limitKeys too.
// Reordering one of them alone would put a phase's values under another's letter, colour or
// limits.
const char* const kPhases[3] = { "a", "b", "c" };
const char* const kLetters[3] = { "A", "B", "C" };
const quint32 kPhaseColours[3] = { 0xFFF44336, 0xFFFFA000, 0xFF2196F3 };

// The result serves both as the catalogue key for value() and as a translation key: phase 1 with
// "power" gives "phase_b_power".
QString phaseKey(int phase, const char* what)
{
    return QStringLiteral("phase_%1_%2").arg(QLatin1String(kPhases[phase]), QLatin1String(what));
}

// The returned pointer is borrowed from holder, so the caller must keep holder alive as long as it
// uses the pointer. The result is null when there is no reading or when the reading is of another
// type.
const ThreePhaseACMeasurement* shownReading(const MeasuringPanelBase& core, MeasurementPtr& holder)
{
    holder = core.currentReading();
    return dynamic_cast<const ThreePhaseACMeasurement*>(holder.get());
}

// Without a device the limits are passed as none. A null reading is allowed as well, so the limits
// can still be shown while no value is there.
QList<PanelLimitState> limitsOf(Model model, const MeasuringPanelBase& core, const ThreePhaseACMeasurement* m)
{
    return limitStates(model, core.device() ? core.device()->exceedLimitV2 : std::nullopt, m);
}

// The formatters return number and unit as a list. QStringList::value gives an empty string for a
// missing entry, where at() would go out of range.
PanelCardNumber pair(const QStringList& parts)
{
    return PanelCardNumber { parts.value(0), parts.value(1) };
}

// A value's card text with its limits in the value's own format and unit: a
// current limit of 1000 A or more reads in kA, so its unit must stand with it
// (a bare "2.000" beside "999.9 A" would read as a limit the value is over).
PanelCardText cardText(double value, const PanelLimitState& limits, const PanelCardFormat& format)
{
    const QString off = PanelCardModel::limitOff(PanelPlatform::Mobile);
    return PanelCardModel::text(value, limits, format, {}, off);
}

// A bar column: the whole text, white.
PanelCardText column(const QString& text)
{
    PanelCardText t;
    t.value = text;
    return t;
}

// A number without a unit gets no trailing space: "1.500" and "kW" become "1.500 kW", while
// "0.987" alone stays as it is.
QString joined(const PanelCardNumber& n)
{
    return n.unit.isEmpty() ? n.number : n.number + QLatin1Char(' ') + n.unit;
}

// Returns references, which stay valid because both formatters are static and capture nothing.
const PanelCardFormat& powerFormat(bool reactive)
{
    static const PanelCardFormat active = [](double v) { return pair(formatThreePhaseACPower(v, false)); };
    static const PanelCardFormat reactiveFormat
        = [](double v) { return pair(formatThreePhaseACPower(v, true)); };
    return reactive ? reactiveFormat : active;
}

// The active power's column: its text against the phase's power limits,
// and under it, when a limit exists, "↑ 1.500 kW" or "disabled" on each side.
PanelCardText activePowerColumn(const std::optional<double>& watts, const PanelLimitState& limits)
{
    PanelCardText t = column(watts ? joined(powerFormat(false)(*watts)) : QStringLiteral("-- W"));
    // With neither limit set the column keeps a single line. Once one exists both lines are
    // filled, so an upper limit of 1500 W alone gives "↑ 1.500 kW" above and the "disabled" text
    // below.
    if (!limits.upper && !limits.lower)
        return t;
    const QString off = PanelCardModel::limitOff(PanelPlatform::Mobile);
    const PanelCardFormat& withUnit = powerFormat(false);
    t.upper
        = limits.upper ? QStringLiteral("↑ ") + PanelCardModel::limitText(limits.upper, withUnit, off) : off;
    t.lower
        = limits.lower ? QStringLiteral("↓ ") + PanelCardModel::limitText(limits.lower, withUnit, off) : off;
    // Without a value the limit lines still show, but neither alarm flag is copied.
    if (watts) {
        t.over = limits.over;
        t.under = limits.under;
    }
    return t;
}

// The titles become columns behind an empty label, so title n stands over column n of the bars
// below. Callers pass as many titles as those bars have columns.
PanelCardCell headingBar(const QStringList& titles)
{
    QList<PanelCardText> columns;
    for (const QString& title : titles)
        columns << column(title);
    PanelCardCell c = PanelCardModel::barCell({}, columns);
    c.heading = true;
    return c;
}

}

// The order must follow MobileView, because mobileCards stores the view's number as the index of
// the selected tab.
QStringList mobileViewTabs()
{
    return { tr_("electrical_measurement"), tr_("power"), tr_("energy") };
}

QList<QList<PanelCardCell>> mobilePhaseRows(const MeasuringPanelBase& core, Model model)
{
    MeasurementPtr holder;
    const ThreePhaseACMeasurement* m = shownReading(core, holder);
    // The list has at least nine entries, three per phase in the order voltage, current, power;
    // the index sums here and in mobilePowerRows depend on that.
    const QList<PanelLimitState> limits = limitsOf(model, core, m);
    static const PanelCardFormat volts = [](double v) {
        return PanelCardNumber { formatThreePhaseACVoltage(v), QStringLiteral("V") };
    };
    static const PanelCardFormat amps = [](double v) { return pair(formatMultiChannelDCCurrent(v)); };
    QList<QList<PanelCardCell>> rows;
    for (int p = 0; p < 3; ++p) {
        QList<PanelCardCell> row;
        for (int q = 0; q < 2; ++q) {
            const char* what = q == 0 ? "voltage" : "current";
            const std::optional<double> v = m ? value(*m, phaseKey(p, what)) : std::nullopt;
            // The empty card has no phase badge, so its title is the full phase key; a card with a
            // value is titled just "voltage" or "current" and leaves the phase to the badge.
            if (!v) {
                PanelCardCell c = PanelCardModel::emptyCell(tr_(phaseKey(p, what)));
                c.height = kPhaseCardHeight;
                row << c;
                continue;
            }
            // For phase b's current, p = 1 and q = 1 give limits[4].
            PanelCardCell c = PanelCardModel::valueCell(tr_(what),
                cardText(*v, limits[p * 3 + q], q == 0 ? volts : amps), QLatin1String(kLetters[p]));
            c.badgeArgb = kPhaseColours[p];
            c.height = kPhaseCardHeight;
            c.valueSize = kPhaseValueSize;
            row << c;
        }
        rows << row;
    }
    return rows;
}

PanelCardCell mobileFrequencyCell(const MeasuringPanelBase& core)
{
    MeasurementPtr holder;
    const ThreePhaseACMeasurement* m = shownReading(core, holder);
    const std::optional<double> hz = m ? value(*m, QStringLiteral("frequency")) : std::nullopt;
    // Without a reading: the label and "no_data" side by side, a placeholder.
    PanelCardCell c = hz
        ? PanelCardModel::barCell(tr_("frequency"), { column(formatFixed(*hz, 2) + QStringLiteral(" Hz")) })
        : PanelCardModel::emptyCell(tr_("frequency"), tr_("no_data"));
    // Only the placeholder is compact; a known frequency is a normal bar of the same height.
    c.compact = !hz;
    c.height = kSmallCardHeight;
    return c;
}

// The power view's lines keep their labels in one column of 60 units, so
// that the three value columns stand under their titles.
PanelCardCell powerBar(const QString& label, const QList<PanelCardText>& columns)
{
    PanelCardCell c = PanelCardModel::barCell(label, columns);
    c.labelWidth = 60;
    return c;
}

QList<QList<PanelCardCell>> mobilePowerRows(const MeasuringPanelBase& core, Model model)
{
    MeasurementPtr holder;
    const ThreePhaseACMeasurement* m = shownReading(core, holder);
    const QList<PanelLimitState> limits = limitsOf(model, core, m);
    // Folds "no reading" and "the reading lacks this value" into one empty optional, so the
    // columns below need a single test.
    const auto get = [m](const QString& key) { return m ? value(*m, key) : std::nullopt; };
    const auto reactive = [&](const QString& key) {
        const std::optional<double> v = get(key);
        return column(v ? joined(powerFormat(true)(*v)) : QStringLiteral("-- Var"));
    };
    QList<QList<PanelCardCell>> rows;
    PanelCardCell heading = headingBar({ tr_("active_power"), tr_("reactive_power"), tr_("power_factor") });
    // Must equal the label width in powerBar, or the titles shift away from their columns.
    heading.labelWidth = 60;
    rows << QList<PanelCardCell> { heading };
    for (int p = 0; p < 3; ++p) {
        const std::optional<double> pf = get(phaseKey(p, "power_factor"));
        // The active power is the third limit of each phase, so phase c reads limits[8].
        rows << QList<PanelCardCell> { powerBar(tr_(QStringLiteral("phase_") + QLatin1String(kPhases[p])),
            { activePowerColumn(get(phaseKey(p, "power")), limits[p * 3 + 2]),
                reactive(phaseKey(p, "reactive_power")),
                column(pf ? formatFixed(*pf, 3) : QStringLiteral("--")) }) };
    }
    const std::optional<double> total = get(QStringLiteral("total_power"));
    // The total is shown without limit lines, and its blank third column keeps the other two under
    // their titles.
    rows << QList<PanelCardCell> { powerBar(tr_("total"),
        { column(total ? joined(powerFormat(false)(*total)) : QStringLiteral("-- W")),
            reactive(QStringLiteral("total_reactive_power")), column({}) }) };
    return rows;
}

QList<QList<PanelCardCell>> mobileEnergyRows(const MeasuringPanelBase& core, int energyPeriod)
{
    MeasurementPtr holder;
    const ThreePhaseACMeasurement* m = shownReading(core, holder);
    const int digits = AcPanelParameters::energyDecimals(core);
    const auto text = [digits](const std::optional<double>& v, const char* unit) {
        return column((v ? formatFixed(*v, digits) : PanelCardModel::noValue()) + QLatin1Char(' ')
            + QLatin1String(unit));
    };
    const DailyEnergyValues& daily = core.dailyEnergy();
    // In the meter totals view this refers to today's counters, but dailyAt is not called then.
    const std::optional<QList<double>>& day = energyPeriod == Yesterday ? daily.yesterday : daily.today;
    // The phone's daily counters run total, A, B, C active, then the same reactive.
    const auto dailyAt = [&day](int at) -> std::optional<double> {
        // A short or absent list gives no value, which the bar shows as "--".
        if (!day || at >= day->size())
            return std::nullopt;
        return day->at(at);
    };
    const char* const titles[3][2] = { { "active_energy", "reactive_energy" },
        { "yesterday_active_energy", "yesterday_reactive_energy" },
        { "today_active_energy", "today_reactive_energy" } };
    // Any other number falls back to the meter totals, which also keeps the index into titles
    // within 0 to 2.
    const int period = energyPeriod == Yesterday || energyPeriod == Today ? energyPeriod : MeterTotals;
    PanelCardCell header = headingBar({ tr_(titles[period][0]), tr_(titles[period][1]) });
    header.cycles = true;
    QList<QList<PanelCardCell>> rows { { header } };
    for (int line = 0; line < 4; ++line) {
        const bool total = line == 3;
        std::optional<double> active, reactive;
        if (period == MeterTotals) {
            if (m) {
                active = value(
                    *m, total ? QStringLiteral("total_active_energy") : phaseKey(line, "active_energy"));
                reactive = value(
                    *m, total ? QStringLiteral("total_reactive_energy") : phaseKey(line, "reactive_energy"));
            }
        } else {
            const int at = total ? 0 : line + 1;
            active = dailyAt(at);
            reactive = dailyAt(at + 4);
        }
        rows << QList<PanelCardCell> { PanelCardModel::barCell(
            tr_(total ? QStringLiteral("total") : QStringLiteral("phase_") + QLatin1String(kPhases[line])),
            { text(active, "kWh"), text(reactive, "kVarh") }) };
    }
    return rows;
}

PanelCardArea mobileCards(const MeasuringPanelBase& core, int view, int energyPeriod)
{
    PanelCardArea area;
    area.tabs = mobileViewTabs();
    // An unknown view number becomes the electrical view, so the selected tab and the rows built
    // below agree.
    area.tab = view == PowerView || view == EnergyView ? view : ElectricalView;
    if (area.tab == PowerView) {
        area.rows = mobilePowerRows(core, Model::A8);
    } else if (area.tab == EnergyView) {
        area.rows = mobileEnergyRows(core, energyPeriod);
    } else {
        area.rows = mobilePhaseRows(core, Model::A8);
        area.rows << QList<PanelCardCell> { mobileFrequencyCell(core), PanelCardModel::blankCell() };
    }
    return area;
}

}
