#include "controllers/panel/families/three_phase_ac/three_phase_ac_collect_panel_logic.h"

#include "controllers/panel/families/ac_shared/ac_panel_parameters.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_core_family.h"
#include "controllers/panel/template/panel_csv.h"
#include "controllers/panel/template/panel_sign.h"
#include "models/ac_measurements.h"
#include "models/device_model.h"
#include "models/exceed_limit.h"
#include "translations/app_translations.h"
#include "utils/dc_format_util.h"
#include "utils/families/family_catalogue.h"
#include "utils/three_phase_ac_format_util.h"

#include <QDateTime>
#include <QHash>

#include <nlohmann/json.hpp>

namespace ThreePhaseACCollect
{

const DeviceFamily& catalogueFamily(Model model)
{
    return FamilyCatalogue::forModel(model == Model::A9 ? QStringLiteral("A9") : QStringLiteral("A8"));
}

namespace
{

const ThreePhaseACMeasurement& ac(const MeasurementModel& m)
{
    return static_cast<const ThreePhaseACMeasurement&>(m);
}

// The A9 entry holds every A8 quantity; the catalogue lives as long as the
// process, so its quantities can be kept by key.
const FamilyQuantity* quantity(const QString& key)
{
    static const QHash<QString, const FamilyQuantity*> byKey = [] {
        QHash<QString, const FamilyQuantity*> h;
        for (const FamilyQuantity& q : catalogueFamily(Model::A9).quantities)
            h.insert(q.key, &q);
        return h;
    }();
    return byKey.value(key);
}

}

std::optional<double> value(const ThreePhaseACMeasurement& m, const QString& key)
{
    const FamilyQuantity* q = quantity(key);
    if (!q || !q->read)
        return std::nullopt;
    const std::optional<double> raw = q->read(m);
    // A product with the step (0.1, 0.001, ...), as the meter's counts are read.
    return raw ? std::optional<double>(*raw * (1.0 / q->scale)) : std::nullopt;
}

const QStringList& limitKeys(Model model)
{
    static const QStringList a8 { "phase_a_voltage", "phase_a_current", "phase_a_power", "phase_b_voltage",
        "phase_b_current", "phase_b_power", "phase_c_voltage", "phase_c_current", "phase_c_power",
        "total_power" };
    static const QStringList a9 = a8
        + QStringList { "neutral_current", "phase_a_temperature", "phase_b_temperature",
              "phase_c_temperature" };
    return model == Model::A9 ? a9 : a8;
}

namespace
{

// How the panel pairs a stored channel with one of its limit keys.
struct PanelLimitRule {
    QString name; // the stored name
    QString label; // translation key whose text also counts; empty: the name alone counts
    double divisor; // raw limit per display unit
    double perCount; // raw limit per count of the reading
};

PanelLimitRule panelLimitRule(const QString& key)
{
    const DeviceFamily& a9 = catalogueFamily(Model::A9);
    const FamilyQuantity* q = quantity(key);
    const double perCount = q ? q->rawToLimit : 1;
    if (const LimitChannel* c = a9.channelByKey(key)) {
        // The translated name counts only for the channels the A8 shares.
        const bool shared = catalogueFamily(Model::A8).channelByKey(key) != nullptr;
        return { c->name, shared ? c->key : QString(), a9.factor(c->exceedFun), perCount };
    }
    // The total active power has no limit page row; the panel still shows a
    // stored "总有功功率" channel against it, scaled as the phase powers are.
    const LimitChannel* power = a9.channelByKey(QStringLiteral("phase_a_power"));
    return { QStringLiteral("总有功功率"), QStringLiteral("total_active_power"), a9.factor(power->exceedFun),
        perCount };
}

}

QList<PanelLimitState> limitStates(Model model, const std::optional<ExceedLimitV2>& limits,
    const ThreePhaseACMeasurement* reading, PanelPlatform platform)
{
    static const QList<PanelLimitRule> rules = [] {
        QList<PanelLimitRule> out;
        for (const QString& key : limitKeys(Model::A9))
            out.append(panelLimitRule(key));
        return out;
    }();
    const QStringList& keys = limitKeys(model);
    QList<PanelLimitState> out(keys.size());
    if (!limits)
        return out;
    QList<const ExceedLimitChannel*> matched(keys.size(), nullptr);
    const QString neutral = QStringLiteral("neutral_current");
    const bool neutralLabel = platform == PanelPlatform::Mobile;
    for (const ExceedLimitChannel& channel : limits->channels) {
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const PanelLimitRule& r = rules[i];
            const QString& label = neutralLabel && keys[i] == neutral ? neutral : r.label;
            if (channel.channelName == r.name || (!label.isEmpty() && channel.channelName == tr_(label)))
                matched[i] = &channel;
        }
    }
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const ExceedLimitChannel* channel = matched[i];
        if (!channel)
            continue;
        PanelLimitState& state = out[i];
        if (channel->exceedUpperB)
            state.upper = double(channel->exceedUpperValue) / rules[i].divisor;
        if (channel->exceedLowerB)
            state.lower = double(channel->exceedLowerValue) / rules[i].divisor;
        // Compared in the limit's own unit, both sides whole numbers: 230.1 V
        // read as 2301 × 0.1 would land a hair above a 230.1 V limit.
        const FamilyQuantity* q = quantity(keys[i]);
        const std::optional<double> count = reading && q && q->read ? q->read(*reading) : std::nullopt;
        if (count) {
            const double measured = *count * rules[i].perCount;
            state.over = channel->exceedUpperB && measured > double(channel->exceedUpperValue);
            state.under = channel->exceedLowerB && measured < double(channel->exceedLowerValue);
        }
    }
    return out;
}

namespace
{

const char* const kPhases[] = { "a", "b", "c" };

double num(const MeasurementModel& m, const QString& key)
{
    return value(ac(m), key).value_or(qQNaN());
}

QString phaseKey(const char* phase, const char* what)
{
    return QStringLiteral("phase_%1_%2").arg(QLatin1String(phase), QLatin1String(what));
}

PanelQuantity phases(const char* key, const char* unit, const char* what, const QString& suffixBase = {})
{
    static const quint32 colours[] = { 0xFFF44336, 0xFFFFA000, 0xFF2196F3 };
    PanelQuantity q;
    q.key = QString::fromLatin1(key);
    q.unit = QString::fromUtf8(unit);
    for (int i = 0; i < 3; ++i) {
        const QString field = phaseKey(kPhases[i], what);
        PanelSeries s { suffixBase.isEmpty() ? field : suffixBase, colours[i],
            [field](const MeasurementModel& m) { return value(ac(m), field); } };
        // The temperatures are named "Temp" + the phase letter.
        if (!suffixBase.isEmpty())
            s.keySuffix = QString(QLatin1Char(kPhases[i][0])).toUpper();
        q.group.append(s);
    }
    return q;
}

// One cell of a list row or a CSV line, from the entry and the page's device.
using Cell = std::function<QString(const MarkedMeasurement&, const DeviceModel*)>;

struct Column {
    QString key;
    double width; // pixels
    Cell cell;
    bool text = false; // written by the CSV rule
};

Cell byRule(const QString& key)
{
    return [key](const MarkedMeasurement& e, const DeviceModel*) {
        return formatDecimalRule(num(*e.measurement, key));
    };
}

Cell fixed(const QString& key, int decimals)
{
    return [key, decimals](const MarkedMeasurement& e, const DeviceModel*) {
        return formatFixed(num(*e.measurement, key), decimals);
    };
}

Cell temperature(const QString& key)
{
    return [key](const MarkedMeasurement& e, const DeviceModel*) {
        return formatThreePhaseACTemperature(value(ac(*e.measurement), key));
    };
}

// The list's columns, which the CSV writes too (with "is_marked" before the
// remark): the A9 adds the neutral current after the currents and the
// temperatures after the frequency.
QList<Column> columns(Model model)
{
    const bool a9 = model == Model::A9;
    auto perPhase = [](QList<Column>& out, const char* header, const char* what, double width, auto make) {
        for (const char* p : kPhases)
            out << Column { QString::fromLatin1(header).arg(QLatin1String(p)), width,
                make(phaseKey(p, what)) };
    };
    auto rule = [](const QString& k) { return byRule(k); };
    auto three = [](const QString& k) { return fixed(k, 3); };
    QList<Column> c;
    c << Column { QStringLiteral("time"), 100, [](const MarkedMeasurement& e, const DeviceModel*) {
                     return e.measurement->timestamp.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                 } };
    perPhase(c, "col_v%1_v", "voltage", 70, rule);
    perPhase(c, "col_i%1_a", "current", 70, rule);
    if (a9)
        c << Column { QStringLiteral("col_in_a"), 85, byRule(QStringLiteral("neutral_current")) };
    perPhase(c, "col_p%1_w", "power", 75, rule);
    c << Column { QStringLiteral("col_ptotal_w"), 80, byRule(QStringLiteral("total_power")) };
    perPhase(c, "col_q%1_var", "reactive_power", 75, rule);
    c << Column { QStringLiteral("col_qtotal_var"), 80, byRule(QStringLiteral("total_reactive_power")) };
    c << Column { QStringLiteral("col_freq_hz"), 75, fixed(QStringLiteral("frequency"), 2) };
    if (a9)
        perPhase(c, "col_t%1_c", "temperature", 85, [](const QString& k) { return temperature(k); });
    perPhase(c, "col_pf%1", "power_factor", 75, three);
    perPhase(c, "col_e%1_kwh", "active_energy", 140, three);
    c << Column { QStringLiteral("col_etotal_kwh"), 140, fixed(QStringLiteral("total_active_energy"), 3) };
    perPhase(c, "col_q%1_kvarh", "reactive_energy", 140, three);
    c[c.size() - 3].width = 120; // "col_qa_kvarh" is the narrower one
    c << Column { QStringLiteral("col_qtotal_kvarh"), 140,
        fixed(QStringLiteral("total_reactive_energy"), 3) };
    c << Column { QStringLiteral("device_id"), 95,
        [](const MarkedMeasurement& e, const DeviceModel*) { return e.measurement->deviceId; }, true };
    c << Column { QStringLiteral("device_name"), 120,
        [](const MarkedMeasurement&, const DeviceModel* d) { return d ? d->deviceName : QString(); }, true };
    c << Column { QStringLiteral("device_remarks"), 150,
        [](const MarkedMeasurement& e, const DeviceModel*) { return e.note.value_or(QString()); }, true };
    return c;
}

const QList<Column>& columnsOf(Model model)
{
    static const QList<Column> a8 = columns(Model::A8);
    static const QList<Column> a9 = columns(Model::A9);
    return model == Model::A9 ? a9 : a8;
}

QList<PanelListColumn> listColumns(Model model)
{
    QList<PanelListColumn> out;
    for (const Column& c : columnsOf(model)) {
        out << PanelListColumn { c.key, c.width, c.cell };
        out.back().fixedWidth = int(c.width);
    }
    return out;
}

// The list's columns, "is_marked" before the note.
QList<PanelCsvColumn> csvColumns(Model model)
{
    QList<PanelCsvColumn> out;
    for (const Column& c : columnsOf(model)) {
        if (c.key == QLatin1String("device_remarks"))
            out << PanelCsv::marked();
        out << PanelCsvColumn { c.key, {}, {},
            [cell = c.cell](const MarkedMeasurement& e, const DeviceModel& d) { return cell(e, &d); },
            c.text };
    }
    return out;
}

// The clipboard line: the full date, every value with 3 decimals (the
// frequency 2, the temperatures 1 or "--"), nothing escaped, the device after
// the values.
PanelCopyLine copyLine(Model model)
{
    using Text = std::function<QString(const MeasurementModel&)>;
    QList<PanelCopyField> f;
    auto add = [&f](const QString& label, Text value, const QString& unit) {
        f << PanelCopyField { [label, value, unit](const MarkedMeasurement& e) {
            return label + QLatin1Char(':') + value(*e.measurement) + unit;
        } };
    };
    // A label that is a translation key, translated when the line is made.
    auto addTr = [&f](const QString& key, const QString& suffix, Text value, const QString& unit) {
        f << PanelCopyField { [key, suffix, value, unit](const MarkedMeasurement& e) {
            return tr_(key) + suffix + QLatin1Char(':') + value(*e.measurement) + unit;
        } };
    };
    auto n3 = [](const QString& key) -> Text {
        return [key](const MeasurementModel& m) { return formatFixed(num(m, key), 3); };
    };
    auto upper = [](int i) { return QString(QLatin1Char(kPhases[i][0])).toUpper(); };
    auto perPhase = [&](const char* label, const char* what, const QString& unit) {
        for (int i = 0; i < 3; ++i)
            add(QLatin1String(label) + upper(i), n3(phaseKey(kPhases[i], what)), unit);
    };
    perPhase("V", "voltage", QStringLiteral("V"));
    perPhase("I", "current", QStringLiteral("A"));
    if (model == Model::A9)
        add(QStringLiteral("IN"), n3(QStringLiteral("neutral_current")), QStringLiteral("A"));
    perPhase("P", "power", QStringLiteral("W"));
    addTr(QStringLiteral("total_power"), {}, n3(QStringLiteral("total_power")), QStringLiteral("W"));
    perPhase("Q", "reactive_power", QStringLiteral("Var"));
    addTr(QStringLiteral("reactive_power_total"), {}, n3(QStringLiteral("total_reactive_power")),
        QStringLiteral("Var"));
    addTr(
        QStringLiteral("frequency"), {},
        [](const MeasurementModel& m) { return formatFixed(num(m, QStringLiteral("frequency")), 2); },
        QStringLiteral("Hz"));
    if (model == Model::A9)
        for (int i = 0; i < 3; ++i) {
            const QString key = phaseKey(kPhases[i], "temperature");
            addTr(
                QStringLiteral("temperature"), upper(i),
                [key](const MeasurementModel& m) { return formatThreePhaseACTemperature(value(ac(m), key)); },
                QStringLiteral("℃"));
        }
    for (int i = 0; i < 3; ++i)
        addTr(QStringLiteral("power_factor"), upper(i), n3(phaseKey(kPhases[i], "power_factor")), {});
    for (int i = 0; i < 3; ++i)
        addTr(QStringLiteral("active_power_%1").arg(QLatin1String(kPhases[i])), {},
            n3(phaseKey(kPhases[i], "active_energy")), QStringLiteral("kWh"));
    addTr(QStringLiteral("active_power_total"), {}, n3(QStringLiteral("total_active_energy")),
        QStringLiteral("kWh"));
    for (int i = 0; i < 3; ++i)
        addTr(QStringLiteral("reactive_power_%1").arg(QLatin1String(kPhases[i])), {},
            n3(phaseKey(kPhases[i], "reactive_energy")), QStringLiteral("kVarh"));
    addTr(QStringLiteral("reactive_power_total"), {}, n3(QStringLiteral("total_reactive_energy")),
        QStringLiteral("kVarh"));
    return PanelCopyLine { QStringLiteral("yyyy-MM-dd HH:mm:ss"), f, true, QStringLiteral("remarks") };
}

// The raw counts as the reading holds them; an A9 temperature without its
// sensor is null.
QList<PanelSignField> signFields(Model model)
{
    using F = ThreePhaseACFields;
    auto raw = [](const char* key, auto F::*field) {
        return PanelSign::member<ThreePhaseACMeasurement>(key, field);
    };
    QList<PanelSignField> out { raw("acygzdl", &F::acygzdl), raw("acwgzdl", &F::acwgzdl),
        raw("aczyggl", &F::aczyggl), raw("aczwggl", &F::aczwggl), raw("acav", &F::acav),
        raw("acac", &F::acac), raw("acayggl", &F::acayggl), raw("acawggl", &F::acawggl),
        raw("acae", &F::acae), raw("acaygdl", &F::acaygdl), raw("acawgdl", &F::acawgdl),
        raw("acbv", &F::acbv), raw("acbc", &F::acbc), raw("acbyggl", &F::acbyggl),
        raw("acbwggl", &F::acbwggl), raw("acbe", &F::acbe), raw("acbygdl", &F::acbygdl),
        raw("acbwgdl", &F::acbwgdl), raw("accv", &F::accv), raw("accc", &F::accc),
        raw("accyggl", &F::accyggl), raw("accwggl", &F::accwggl), raw("acce", &F::acce),
        raw("accygdl", &F::accygdl), raw("accwgdl", &F::accwgdl), raw("acpl", &F::acpl) };
    if (model == Model::A9)
        out << raw("acnc", &F::acnc) << raw("acwda", &F::acwda) << raw("acwdb", &F::acwdb)
            << raw("acwdc", &F::acwdc);
    return out;
}

// The note dialog's lines: every phase whatever the view settings.
QStringList markLines(const MeasurementModel& m)
{
    QStringList lines;
    for (const char* p : kPhases)
        lines << tr_(QStringLiteral("phase_%1").arg(QLatin1String(p))) + QStringLiteral(" - ")
                + tr_("voltage") + QStringLiteral(": ") + formatFixed(num(m, phaseKey(p, "voltage")), 1)
                + QStringLiteral(" V  ") + tr_("current") + QStringLiteral(": ")
                + formatFixed(num(m, phaseKey(p, "current")), 3) + QStringLiteral(" A");
    lines << tr_("total_active_power") + QStringLiteral(": ")
            + formatFixed(num(m, QStringLiteral("total_power")), 1) + QStringLiteral(" W  ")
            + tr_("frequency") + QStringLiteral(": ") + formatFixed(num(m, QStringLiteral("frequency")), 2)
            + QStringLiteral(" Hz");
    return lines;
}

// The interval and, for the A9, the neutral ratio as 0xFF: fields the
// device keeps as they are.
SamplingCommand samplingCommand(Model model)
{
    SamplingCommand s;
    s.command = 0x0F01;
    s.trailingFF = model == Model::A9 ? 5 : 3;
    s.minTenths = 10;
    s.maxTenths = 60000;
    s.sliderSteps = 9; // 1-10 s by 1 s
    s.replyTypes = { QStringLiteral("setAcquisitionFrequencyResult") };
    s.successToastKey = QStringLiteral("set_success");
    s.timeoutToastKey = QStringLiteral("set_timeout");
    s.rangeToastKey = QStringLiteral("out_of_range_1_6000");
    s.unitKey = QStringLiteral("seconds");
    return s;
}

PanelDailyEnergy dailyEnergy(bool a9)
{
    return PanelDailyEnergy { .endpoint
        = a9 ? QStringLiteral("/v2/accj-3ph-a9/daily-energy") : QStringLiteral("/v2/accj-3ph/daily-energy"),
        .idPrefix = a9 ? QStringLiteral("A9") : QStringLiteral("A8"),
        .counterKeys = { QStringLiteral("acygzdl_daily_energy"), QStringLiteral("acaygdl_daily_energy"),
            QStringLiteral("acbygdl_daily_energy"), QStringLiteral("accygdl_daily_energy") },
        .divisor = 100,
        .days = PanelDailyEnergy::Days::ByPosition };
}

QStringList reactiveDailyCounterKeys()
{
    return { QStringLiteral("acwgzdl_daily_energy"), QStringLiteral("acawgdl_daily_energy"),
        QStringLiteral("acbwgdl_daily_energy"), QStringLiteral("accwgdl_daily_energy") };
}

void setPhoneListAndCharts(PanelCoreFamily& f, Model model)
{
    // The phone's list: the desktop's columns in the same widths, as wide a
    // table, the same empty text; its charts take their automatic value range,
    // join their points by straight segments and tell each value in its
    // quantity's unit.
    f.mobile.listEmptyKey = f.listEmptyKey;
    f.mobile.listMinWidth = f.listMinWidth;
    for (const Column& c : columnsOf(model))
        f.mobile.listColumnWidths.insert(c.key, int(c.width));
    f.mobile.chartValueWindow = false;
    f.mobile.chartStraightLines = true;
    // A closer trackball box than the desktop's.
    f.mobile.chartTooltipInset = 3;
    // Its charts stand 8 apart.
    f.mobile.chartGap = 8;
    // Only the phone says that the local data is gone.
    f.mobile.clearToastKey = QStringLiteral("local_data_cleared");
}

PanelCoreFamily makeCoreFamily(Model model)
{
    const bool a9 = model == Model::A9;
    PanelCoreFamily f;
    f.name = a9 ? QStringLiteral("three-phase AC collector A9") : QStringLiteral("three-phase AC collector");
    f.modelCodes = { a9 ? QStringLiteral("A9") : QStringLiteral("A8") };
    f.categoryKey = QStringLiteral("three_phase_ac_collection");
    f.accepts = [](const MeasurementModel& m) {
        return dynamic_cast<const ThreePhaseACMeasurement*>(&m) != nullptr;
    };
    f.quantities = { phases("voltage", "V", "voltage"), phases("current", "A", "current"),
        phases("power", "W", "power") };
    if (a9)
        f.quantities << phases("temperature", "℃", "temperature", QStringLiteral("temperature"));
    f.openCommands = { PanelCommand { 0x0F03, {} }, PanelCommand { 0x0F06, {} } };
    // One slot per sample in every series: a phase without a temperature
    // keeps its slot empty, so all series share the sampled positions.
    f.thinning = PanelThinning { .maxPoints = 200, .padded = true, .fixedSlots = true };
    f.parameterHandlers = { AcPanelParameters::turnsRatioHandler() };
    f.dailyEnergy = dailyEnergy(a9);
    // The phone reads each day's reactive counters as well, after the active ones.
    f.mobile.dailyEnergyCounterKeys = f.dailyEnergy.counterKeys + reactiveDailyCounterKeys();
    f.mobile.logsIntervalReport = true;
    f.listRowLimit = 50;
    f.listMinWidth = a9 ? 3500 : 3000;
    f.copyToastKey = QStringLiteral("record_copied");
    f.listColumns = [model](const DeviceSettings&, const std::vector<MarkedMeasurement>&,
                        const MeasuringPanelBase*) { return listColumns(model); };
    f.copyLine = copyLine(model);
    setPhoneListAndCharts(f, model);
    f.chartValues = [keys = QStringList { "voltage", "current", "power", "temperature" }](
                        int quantity, const std::vector<MarkedMeasurement>&) {
        const QString name = keys.value(quantity);
        return PanelChartValues { {}, -1,
            [name](double v) { return formatThreePhaseACValueByChannel(name, v); } };
    };
    f.limitsRoute = QStringLiteral("/set_exceed_limits");
    f.signEndpoint = a9 ? QStringLiteral("/v2/accj-3ph-a9/sign") : QStringLiteral("/v2/accj-3ph/sign");
    f.signFields = signFields(model);
    f.markDialogLines = [](const MeasurementModel& m, const DeviceSettings&) { return markLines(m); };
    f.csvColumns = csvColumns(model);
    f.sampling = samplingCommand(model);
    // The A9's phone list is at least 3400 wide; its temperature chart keeps
    // its place while no phase has a sensor; its four charts of three phases
    // draw per pixel column.
    // The A8's phone buttons stand 16 apart in their columns.
    if (!a9)
        f.mobile.buttonRowGap = 16;
    // Both lists' headers keep the language they were made in until the
    // other settings are handed back; the phone's cells keep their columns'
    // fixed widths, the time on two lines.
    f.mobile.listHeaderKept = true;
    f.listHeaderKept = true;
    f.mobile.listCellsWrap = true;
    // The A9's area of four charts is 1100 high, each chart a readable
    // quarter of it; the page scrolls.
    if (a9) {
        f.mobile.viewAreaHeight = 1100;
        f.mobile.chartMinHeight = 200;
        f.mobile.listMinWidth = 3400;
        f.mobile.chartKeepsEmpty = true;
        f.mobile.chartThinsToWidth = true;
    }
    // "1.0 S": the number, a blank and the unit.
    f.intervalText = [](const MeasuringPanelBase& core) {
        return core.samplingIntervalReceived()
            ? QString::number(core.samplingInterval(), 'f', 1) + QLatin1Char(' ') + tr_("seconds")
            : tr_("unknown");
    };
    // The transformer entry only for the model's own ids.
    const QString prefix = a9 ? QStringLiteral("A9") : QStringLiteral("A8");
    f.settingsItems = {
        PanelSettingsItem { QStringLiteral("set_current_transformer"), true,
            [prefix](const QString& id) { return id.startsWith(prefix); } },
        PanelSettingsItem { QStringLiteral("reset_total_energy") },
    };
    return f;
}

}

const PanelCoreFamily& coreFamily(Model model)
{
    static const PanelCoreFamily a8 = makeCoreFamily(Model::A8);
    static const PanelCoreFamily a9 = makeCoreFamily(Model::A9);
    return model == Model::A9 ? a9 : a8;
}

}
