/*
 * Builds the phone's card area for the A9, plus the texts and hints of its temperatures and
 * neutral current. Two of the three views take their rows whole from the shared row builders; the
 * electrical view reads the newest measurement itself. It evaluates the limits once and hands the
 * cells their states by list position. A missing measurement reaches the cells as a null pointer
 * and shows as "no_data", distinct from a phase that has no sensor.
 */
#include "controllers/panel/families/three_phase_ac/three_phase_ac_a9_panel_logic.h"

#include "controllers/panel/families/three_phase_ac/three_phase_ac_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "models/ac_measurements.h"
#include "translations/app_translations.h"
#include "utils/multi_channel_dc_format_util.h"
#include "utils/three_phase_ac_format_util.h"

namespace ThreePhaseACCollect
{

namespace
{

const char* const kLetters[3] = { "A", "B", "C" };
const char* const kTemperatures[3] = { "phase_a_temperature", "phase_b_temperature", "phase_c_temperature" };
// The same values as the series colours in phases(), so a letter matches its chart line; change
// both together.
const quint32 kPhaseArgb[3] = { 0xFFF44336, 0xFFFFA000, 0xFF2196F3 };

// Positions in limitKeys(Model::A9).
constexpr int kNeutralLimit = 10;
// First of three in a row: phase p sits at 11 + p, so C is at 13. Reordering limitKeys shifts
// these silently.
constexpr int kTemperatureLimit = 11;

PanelCardCell neutralCell(const ThreePhaseACMeasurement* m, const PanelLimitState& limits)
{
    if (!m) {
        PanelCardCell c = PanelCardModel::emptyCell(tr_("current"), tr_("no_data"));
        c.compact = true;
        c.height = kSmallCardHeight;
        return c;
    }
    const QStringList amps
        = formatMultiChannelDCCurrent(value(*m, QStringLiteral("neutral_current")).value_or(0));
    PanelCardText t;
    t.value = amps.value(0);
    t.unit = amps.value(1);
    t.over = limits.over;
    t.under = limits.under;
    PanelCardCell c = PanelCardModel::valueCell(tr_("current"), t, QStringLiteral("N"));
    c.compact = true;
    c.height = kSmallCardHeight;
    c.hint = neutralCurrentHint(limits);
    return c;
}

PanelCardCell temperatureCell(const ThreePhaseACMeasurement* m, const QList<PanelLimitState>& limits)
{
    PanelCardCell c;
    c.kind = PanelCardCell::Kind::Lines;
    c.compact = true;
    c.height = kSmallCardHeight;
    for (int p = 0; p < 3; ++p) {
        PanelCardLine line { QLatin1String(kLetters[p]), tr_("no_data") };
        // The phase's letter in its colour, bold, before the value.
        line.badgeArgb = kPhaseArgb[p];
        line.letterInColour = true;
        if (m) {
            const std::optional<double> t = value(*m, QLatin1String(kTemperatures[p]));
            // Replaces the "no_data" default, so "not_connected" appears only when a reading
            // exists but lacks this phase's value.
            line.text = temperatureText(t, tr_("not_connected"));
            // A phase without its sensor breaks no limit, whatever they are.
            const PanelLimitState& l = limits[kTemperatureLimit + p];
            if (t && l.exceeded()) {
                line.alarm = true;
                // Over is tested first: with a lower limit set above the upper, a value between
                // them breaks both and gets "↑".
                line.text = (l.over ? QStringLiteral("↑ ") : QStringLiteral("↓ ")) + line.text;
                line.hint = temperatureHint(l);
            }
        }
        c.lines << line;
    }
    return c;
}

}

QString temperatureText(const std::optional<double>& celsius, const QString& absent)
{
    // The formatter gives the bare number, which the list and CSV use as it is.
    return celsius ? formatThreePhaseACTemperature(celsius) + QStringLiteral(" ℃") : absent;
}

QString neutralCurrentText(const std::optional<double>& amps)
{
    return amps ? formatMultiChannelDCCurrent(*amps).join(QLatin1Char(' ')) : PanelCardModel::noValue();
}

QString temperatureHint(const PanelLimitState& limits)
{
    return PanelCardModel::exceedHint(limits, 1, QStringLiteral("℃"));
}

QString neutralCurrentHint(const PanelLimitState& limits)
{
    // Two decimals here, one for temperatures.
    return PanelCardModel::exceedHint(limits, 2, QStringLiteral("A"));
}

PanelCardArea a9MobileCards(const MeasuringPanelBase& core, int view, int energyPeriod)
{
    PanelCardArea area;
    area.tabs = mobileViewTabs();
    // An unknown view number falls back to the electrical one, so the tab and the rows agree.
    area.tab = view == PowerView || view == EnergyView ? view : ElectricalView;
    if (area.tab == PowerView) {
        area.rows = mobilePowerRows(core, Model::A9);
        return area;
    }
    if (area.tab == EnergyView) {
        area.rows = mobileEnergyRows(core, energyPeriod);
        return area;
    }
    // Held until the return because m points into it.
    const MeasurementPtr reading = core.currentReading();
    const auto* m = dynamic_cast<const ThreePhaseACMeasurement*>(reading.get());
    // Full length even without stored limits, so the fixed positions stay valid.
    const QList<PanelLimitState> limits = limitStates(
        Model::A9, core.device() ? core.device()->exceedLimitV2 : std::nullopt, m, PanelPlatform::Mobile);
    area.rows = mobilePhaseRows(core, Model::A9);
    area.rows << QList<PanelCardCell> { mobileFrequencyCell(core), neutralCell(m, limits[kNeutralLimit]) };
    area.rows << QList<PanelCardCell> { temperatureCell(m, limits) };
    // The A9's placeholders write in white, as its cards' other texts.
    for (QList<PanelCardCell>& row : area.rows)
        for (PanelCardCell& cell : row)
            cell.emptyInWhite = cell.kind == PanelCardCell::Kind::Empty;
    return area;
}

}
