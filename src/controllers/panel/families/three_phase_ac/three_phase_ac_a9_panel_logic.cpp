#include "controllers/panel/families/three_phase_ac/three_phase_ac_a9_panel_logic.h"

#include "controllers/panel/families/ac_shared/ac_panel_parameters.h"
#include "controllers/panel/families/three_phase_ac/three_phase_ac_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "models/ac_measurements.h"
#include "translations/app_translations.h"
#include "utils/dc_format_util.h"
#include "utils/multi_channel_dc_format_util.h"
#include "utils/three_phase_ac_format_util.h"

namespace ThreePhaseACCollect
{

namespace
{

const QString kDash = QStringLiteral("--");
const char* const kPhases[3] = { "a", "b", "c" };
const quint32 kPhaseArgb[3] = { 0xFFF44336, 0xFFFFA000, 0xFF2196F3 };
constexpr quint32 kNeutralArgb = 0xFF757575;

// Positions in limitKeys(Model::A9).
constexpr int kNeutralLimit = 10;
constexpr int kTemperatureLimit = 11;

QString phaseKey(int p, const char* what)
{
    return QStringLiteral("phase_%1_%2").arg(QLatin1String(kPhases[p]), QLatin1String(what));
}

QString letter(int p)
{
    return QString(QLatin1Char(kPhases[p][0])).toUpper();
}

struct Shown {
    const ThreePhaseACMeasurement* m = nullptr;
    QList<PanelLimitState> limits;
    std::optional<double> get(const QString& key) const { return m ? value(*m, key) : std::nullopt; }
};

QString limitNumber(const std::optional<double>& limit, const std::function<QString(double)>& number)
{
    return limit ? number(*limit) : tr_("disabled");
}

PanelCardCell phaseCell(const Shown& s, int p, bool current)
{
    const QString key = phaseKey(p, current ? "current" : "voltage");
    const std::optional<double> v = s.get(key);
    if (!v)
        return PanelCardModel::emptyCell(tr_(key));
    const PanelLimitState& l = s.limits[p * 3 + (current ? 1 : 0)];
    PanelCardText t;
    std::function<QString(double)> number;
    if (current) {
        const QStringList parts = formatMultiChannelDCCurrent(*v);
        t.value = parts.value(0);
        t.unit = parts.value(1);
        number = [](double a) { return formatMultiChannelDCCurrent(a).value(0); };
    } else {
        t.value = formatThreePhaseACVoltage(*v);
        t.unit = QStringLiteral("V");
        number = [](double u) { return formatThreePhaseACVoltage(u); };
    }
    t.upper = limitNumber(l.upper, number);
    t.lower = limitNumber(l.lower, number);
    t.over = l.over;
    t.under = l.under;
    PanelCardCell c = PanelCardModel::valueCell(tr_(current ? "current" : "voltage"), t, letter(p));
    c.badgeArgb = kPhaseArgb[p];
    return c;
}

QList<QList<PanelCardCell>> electricalRows(const Shown& s)
{
    QList<QList<PanelCardCell>> rows;
    for (int p = 0; p < 3; ++p)
        rows << QList<PanelCardCell> { phaseCell(s, p, false), phaseCell(s, p, true) };
    PanelCardCell hz = PanelCardModel::emptyCell(tr_("frequency"));
    PanelCardCell neutral = PanelCardModel::emptyCell(tr_("current"));
    if (s.m) {
        PanelCardText f;
        f.value = formatFixed(*s.get(QStringLiteral("frequency")), 2);
        f.unit = QStringLiteral("Hz");
        hz = PanelCardModel::valueCell(tr_("frequency"), f);
        const PanelLimitState& nl = s.limits[kNeutralLimit];
        const QStringList amps
            = formatMultiChannelDCCurrent(s.get(QStringLiteral("neutral_current")).value_or(0));
        PanelCardText n;
        n.value = amps.value(0);
        n.unit = amps.value(1);
        n.over = nl.over;
        n.under = nl.under;
        neutral = PanelCardModel::valueCell(tr_("current"), n, QStringLiteral("N"));
        neutral.badgeArgb = kNeutralArgb;
        neutral.hint = neutralCurrentHint(nl);
    }
    hz.compact = neutral.compact = true;
    rows << QList<PanelCardCell> { hz, neutral };
    PanelCardCell t;
    t.kind = PanelCardCell::Kind::Lines;
    t.compact = t.across = true;
    for (int p = 0; p < 3; ++p) {
        PanelCardLine line { letter(p), tr_("no_data") };
        line.badgeArgb = kPhaseArgb[p];
        if (s.m) {
            const std::optional<double> c = s.get(phaseKey(p, "temperature"));
            line.text = temperatureText(c, tr_("not_connected"));
            // A phase without its sensor breaks no limit, whatever they are.
            if (c) {
                const PanelLimitState& tl = s.limits[kTemperatureLimit + p];
                line.alarm = tl.exceeded();
                line.hint = temperatureHint(tl);
            }
        }
        t.lines << line;
    }
    rows << QList<PanelCardCell> { t };
    return rows;
}

PanelCardCell bar(const QStringList& texts)
{
    PanelCardCell c;
    c.kind = PanelCardCell::Kind::Lines;
    c.compact = c.across = true;
    for (const QString& text : texts)
        c.lines << PanelCardLine { QString(), text };
    return c;
}

QString watts(const std::optional<double>& w, bool reactive)
{
    if (!w)
        return kDash + QLatin1Char(' ') + (reactive ? QStringLiteral("Var") : QStringLiteral("W"));
    return formatThreePhaseACPower(*w, reactive).join(QLatin1Char(' '));
}

QList<QList<PanelCardCell>> powerRows(const Shown& s)
{
    QList<QList<PanelCardCell>> rows;
    rows << QList<PanelCardCell> { bar(
        { QString(), tr_("active_power"), tr_("reactive_power"), tr_("power_factor") }) };
    for (int p = 0; p < 3; ++p) {
        const std::optional<double> pf = s.get(phaseKey(p, "power_factor"));
        PanelCardCell c = bar({ tr_(QStringLiteral("phase_%1").arg(QLatin1String(kPhases[p]))),
            watts(s.get(phaseKey(p, "power")), false), watts(s.get(phaseKey(p, "reactive_power")), true),
            pf ? formatFixed(*pf, 3) : kDash });
        const PanelLimitState& l = s.limits[p * 3 + 2];
        if (s.m && (l.upper || l.lower)) {
            const auto number = [](double w) { return formatThreePhaseACPower(w).value(0); };
            PanelCardLine& active = c.lines[1];
            active.alarm = active.subAlarm = l.exceeded();
            active.sub = QStringLiteral("↑ ") + limitNumber(l.upper, number) + QStringLiteral("  ↓ ")
                + limitNumber(l.lower, number);
        }
        rows << QList<PanelCardCell> { c };
    }
    rows << QList<PanelCardCell> { bar({ tr_("total"), watts(s.get(QStringLiteral("total_power")), false),
        watts(s.get(QStringLiteral("total_reactive_power")), true), QString() }) };
    return rows;
}

QList<QList<PanelCardCell>> energyRows(const MeasuringPanelBase& core, const Shown& s, int view)
{
    static const char* const titles[3][2] = { { "active_energy", "reactive_energy" },
        { "yesterday_active_energy", "yesterday_reactive_energy" },
        { "today_active_energy", "today_reactive_energy" } };
    QList<QList<PanelCardCell>> rows;
    PanelCardCell header = bar({ QStringLiteral("⇄"), tr_(titles[view][0]), tr_(titles[view][1]) });
    header.action = kEnergyViewAction;
    rows << QList<PanelCardCell> { header };
    const int digits = AcPanelParameters::energyDecimals(core);
    const DailyEnergyValues& daily = core.dailyEnergy();
    const std::optional<QList<double>>& day = view == 1 ? daily.yesterday : daily.today;
    // Row 0-2 the phases, 3 the total; the daily counters run total, A, B, C,
    // then the reactive ones in that order.
    const auto energy = [&](int row, bool reactive) -> std::optional<double> {
        if (view == 0) {
            if (row == 3)
                return s.get(reactive ? QStringLiteral("total_reactive_energy")
                                      : QStringLiteral("total_active_energy"));
            return s.get(phaseKey(row, reactive ? "reactive_energy" : "active_energy"));
        }
        const int at = (reactive ? 4 : 0) + (row == 3 ? 0 : row + 1);
        if (!day || at >= day->size())
            return std::nullopt;
        return day->at(at);
    };
    const auto text = [digits](const std::optional<double>& v, const char* unit) {
        return (v ? formatFixed(*v, digits) : kDash) + QLatin1String(unit);
    };
    for (int row = 0; row < 4; ++row) {
        const QString label
            = row == 3 ? tr_("total") : tr_(QStringLiteral("phase_%1").arg(QLatin1String(kPhases[row])));
        rows << QList<PanelCardCell> { bar(
            { label, text(energy(row, false), " kWh"), text(energy(row, true), " kVarh") }) };
    }
    return rows;
}

}

QString temperatureText(const std::optional<double>& celsius, const QString& absent)
{
    return celsius ? formatThreePhaseACTemperature(celsius) + QStringLiteral(" ℃") : absent;
}

QString neutralCurrentText(const std::optional<double>& amps)
{
    return amps ? formatMultiChannelDCCurrent(*amps).join(QLatin1Char(' ')) : kDash;
}

QString temperatureHint(const PanelLimitState& limits)
{
    return PanelCardModel::exceedHint(limits, 1, QStringLiteral("℃"));
}

QString neutralCurrentHint(const PanelLimitState& limits)
{
    return PanelCardModel::exceedHint(limits, 2, QStringLiteral("A"));
}

PanelCardArea a9MobileCards(const MeasuringPanelBase& core, int tab, int energyView)
{
    PanelCardArea area;
    area.tabs = QStringList { tr_("electrical_measurement"), tr_("power"), tr_("energy") };
    area.tab = tab == 1 || tab == 2 ? tab : 0;
    const MeasurementPtr reading = core.currentReading();
    Shown s;
    s.m = dynamic_cast<const ThreePhaseACMeasurement*>(reading.get());
    if (area.tab == 2) {
        area.rows = energyRows(core, s, energyView >= 0 && energyView < 3 ? energyView : 0);
        return area;
    }
    s.limits = limitStates(
        Model::A9, core.device() ? core.device()->exceedLimitV2 : std::nullopt, s.m, PanelPlatform::Mobile);
    area.rows = area.tab == 1 ? powerRows(s) : electricalRows(s);
    return area;
}

PanelPlatformRules a9MobileRules(const PanelCoreFamily& family)
{
    PanelPlatformRules r = PanelPlatformRules::mobileDefaults();
    r.listEmptyKey = QStringLiteral("no_measurement_data");
    r.listMinWidth = 3400;
    // The list's columns carry their widths in design units.
    for (const PanelListColumn& c : family.listColumns(DeviceSettings(), {}, nullptr))
        r.listColumnWidths.insert(c.key, int(c.relativeWidth));
    r.chartValueWindow = false;
    r.chartKeepsEmpty = true;
    r.dailyEnergyCounterKeys
        = { QStringLiteral("acygzdl_daily_energy"), QStringLiteral("acaygdl_daily_energy"),
              QStringLiteral("acbygdl_daily_energy"), QStringLiteral("accygdl_daily_energy"),
              QStringLiteral("acwgzdl_daily_energy"), QStringLiteral("acawgdl_daily_energy"),
              QStringLiteral("acbwgdl_daily_energy"), QStringLiteral("accwgdl_daily_energy") };
    return r;
}

}
