#include "controllers/cloud_history/history_csv.h"
#include "controllers/cloud_history/history_family.h"

#include "models/device_model.h"
#include "translations/app_translations.h"
#include "utils/csv_util.h"
#include "utils/dc_format_util.h"
#include "utils/families/family_catalogue.h"
#include "utils/three_phase_ac_format_util.h"

#include <QHash>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

// The three-phase collectors' history: the A8's 27 measured quantities per
// record, and the A9's neutral current and phase temperatures besides.
namespace three_phase_history
{

// The plotted columns come first (HistoryRow::values): the phases' voltage,
// current and active power, then the A9's neutral current and temperatures.
enum Plotted { kVa, kVb, kVc, kIa, kIb, kIc, kPa, kPb, kPc, kIn, kTa, kTb, kTc };

// The columns that feed only the table, the CSV and the energy tabs, after
// the plotted ones (their position depends on the model: see Columns).
enum Further {
    kPtotal,
    kQa,
    kQb,
    kQc,
    kQtotal,
    kFreq,
    kPfa,
    kPfb,
    kPfc,
    kEa,
    kEb,
    kEc,
    kEtotal,
    kRa,
    kRb,
    kRc,
    kRtotal,
    kFurtherCount
};

struct Columns {
    bool a9;
    int plotted() const { return a9 ? kTc + 1 : kPc + 1; }
    int at(Further f) const { return plotted() + int(f); }
};

const QString kTimePattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// A column of the answer, scaled as the catalogue scales the quantity for the
// live panel, by multiplication (cell × 1/scale).
HistoryValueColumn column(const QString& model, const char* quantity, HistoryValueColumn::Need need)
{
    const QString key = QString::fromLatin1(quantity);
    const FamilyQuantity* q = FamilyCatalogue::forModel(model).quantity(key);
    HistoryValueColumn c;
    c.name = q ? q->field : key;
    c.factor = 1.0 / (q ? q->scale : 1.0);
    c.unit = q ? q->unit : QString();
    c.need = need;
    c.nullCell = HistoryValueColumn::NullCell::Zero;
    // An optional column absent from the answer, or cut off, reads as 0.
    if (need == HistoryValueColumn::Need::Optional)
        c.missingValue = 0.0;
    c.toggleKey = key;
    c.plotted = false;
    return c;
}

HistoryValueColumn series(const QString& model, const char* quantity, HistoryValueColumn::Need need,
    const char* label, quint32 argb, const char* channel)
{
    HistoryValueColumn c = column(model, quantity, need);
    c.plotted = true;
    c.seriesLabel = QString::fromUtf8(label);
    c.argb = argb;
    c.format = [name = QString::fromLatin1(channel)](
                   double v) { return formatThreePhaseACValueByChannel(name, v); };
    return c;
}

constexpr quint32 kPhaseA = 0xFFF44336;
constexpr quint32 kPhaseB = 0xFFFFC107;
constexpr quint32 kPhaseC = 0xFF2196F3;
constexpr quint32 kNeutral = 0xFF9E9E9E;
constexpr quint32 kTotal = 0xFF06A713;

QList<HistoryValueColumn> valueColumns(bool a9)
{
    const QString m = a9 ? QStringLiteral("A9") : QStringLiteral("A8");
    using Need = HistoryValueColumn::Need;
    const Need req = Need::Required;
    const Need exp = Need::Expected;
    const Need opt = Need::Optional;
    QList<HistoryValueColumn> v {
        series(m, "phase_a_voltage", req, "A相电压", kPhaseA, "voltage"),
        series(m, "phase_b_voltage", req, "B相电压", kPhaseB, "voltage"),
        series(m, "phase_c_voltage", req, "C相电压", kPhaseC, "voltage"),
        series(m, "phase_a_current", req, "A相电流", kPhaseA, "current"),
        series(m, "phase_b_current", req, "B相电流", kPhaseB, "current"),
        series(m, "phase_c_current", req, "C相电流", kPhaseC, "current"),
        series(m, "phase_a_power", req, "A相功率", kPhaseA, "power"),
        series(m, "phase_b_power", req, "B相功率", kPhaseB, "power"),
        series(m, "phase_c_power", req, "C相功率", kPhaseC, "power"),
    };
    if (a9) {
        v += series(m, "neutral_current", opt, "零线电流", kNeutral, "current");
        const char* labels[] = { "A相温度", "B相温度", "C相温度" };
        const char* keys[] = { "phase_a_temperature", "phase_b_temperature", "phase_c_temperature" };
        const quint32 colours[] = { kPhaseA, kPhaseB, kPhaseC };
        for (int i = 0; i < 3; ++i) {
            // A temperature the meter did not send is no value, not 0 ℃.
            HistoryValueColumn t = series(m, keys[i], opt, labels[i], colours[i], "temperature");
            t.missingValue = std::nullopt;
            t.nullCell = HistoryValueColumn::NullCell::NoValue;
            v += t;
        }
    }
    v += {
        column(m, "total_power", exp),
        column(m, "phase_a_reactive_power", opt),
        column(m, "phase_b_reactive_power", opt),
        column(m, "phase_c_reactive_power", opt),
        column(m, "total_reactive_power", opt),
        column(m, "frequency", exp),
        column(m, "phase_a_power_factor", opt),
        column(m, "phase_b_power_factor", opt),
        column(m, "phase_c_power_factor", opt),
        column(m, "phase_a_active_energy", exp),
        column(m, "phase_b_active_energy", exp),
        column(m, "phase_c_active_energy", exp),
        column(m, "total_active_energy", exp),
        column(m, "phase_a_reactive_energy", exp),
        column(m, "phase_b_reactive_energy", exp),
        column(m, "phase_c_reactive_energy", exp),
        column(m, "total_reactive_energy", exp),
    };
    return v;
}

QList<HistoryQuantityTab> quantityTabs(const Columns& c)
{
    // The phases' names in the legend, the trackball and the statistics are
    // the same in every language.
    const QStringList phases
        = { QString::fromUtf8("A相"), QString::fromUtf8("B相"), QString::fromUtf8("C相") };
    // The tabs are their names alone, without icons.
    HistoryQuantityTab voltage { QStringLiteral("voltage"), {}, { kVa, kVb, kVc }, phases, 3 };
    HistoryQuantityTab current { QStringLiteral("current"), {}, { kIa, kIb, kIc }, phases, 3 };
    if (c.a9) {
        current.series << kIn;
        current.seriesKeys << QString::fromUtf8("零线电流");
    }
    HistoryQuantityTab power { QStringLiteral("power"), {}, { kPa, kPb, kPc }, phases, 3 };
    // Only the power tab has a row of the three phases together.
    power.pooledKey = QStringLiteral("total_short");
    voltage.rowLabels = current.rowLabels = power.rowLabels = phases;
    // The phases by the same fixed texts as in the statistics table.
    const QStringList counterKeys = { QString::fromUtf8("A相"), QString::fromUtf8("B相"),
        QString::fromUtf8("C相"), QStringLiteral("total_short") };
    HistoryEnergyTab active;
    active.labelKey = QStringLiteral("active_energy");
    active.counters = { c.at(kEa), c.at(kEb), c.at(kEc), c.at(kEtotal) };
    active.decimals = 1;
    active.unit = QStringLiteral("kWh");
    active.chartSeries = { 0, 1, 2, 3 };
    active.counterKeys = counterKeys;
    HistoryEnergyTab reactive = active;
    reactive.labelKey = QStringLiteral("reactive_energy");
    reactive.counters = { c.at(kRa), c.at(kRb), c.at(kRc), c.at(kRtotal) };
    reactive.unit = QStringLiteral("kvarh");
    reactive.chartSeries = { 4, 5, 6, 7 };
    HistoryQuantityTab activeTab { active.labelKey, {}, {}, {} };
    activeTab.energy = active;
    HistoryQuantityTab reactiveTab { reactive.labelKey, {}, {}, {} };
    reactiveTab.energy = reactive;
    QList<HistoryQuantityTab> tabs { voltage, current, power, activeTab, reactiveTab };
    if (c.a9)
        tabs += HistoryQuantityTab { QStringLiteral("temperature"), {}, { kTa, kTb, kTc },
            // The temperatures' names are the same in every language.
            { QString::fromUtf8("A相温度"), QString::fromUtf8("B相温度"), QString::fromUtf8("C相温度") }, 3,
            {}, phases };
    return tabs;
}

HistoryEnergyQuery energyQuery(bool a9)
{
    HistoryEnergyQuery q;
    q.path = a9 ? QStringLiteral("/v2/accj-3ph-a9/energy-by-time-range")
                : QStringLiteral("/v2/accj-3ph/energy-by-time-range");
    // Hundredths of a kWh (kvarh); anything but a number counts as 0.
    q.divisor = 100;
    q.nonNumber = HistoryEnergyQuery::NonNumber::CountsAsZero;
    q.fitWidth = true;
    q.wholeLabels = true;
    q.desktopBox = true;
    // The A9's columns alone, their labels telling the values.
    q.valueAxis = !a9;
    // The A8's axis the chart's standard one: its values without a title.
    q.axisUnit = false;
    const char* counters[]
        = { "acaygdl", "acbygdl", "accygdl", "acygzdl", "acawgdl", "acbwgdl", "accwgdl", "acwgzdl" };
    const quint32 colours[] = { kPhaseA, kPhaseB, kPhaseC, kTotal };
    const char* legends[] = { "A相", "B相", "C相", "total_short" };
    for (int i = 0; i < 8; ++i) {
        const QString name = QString::fromLatin1(counters[i]);
        q.series += HistoryEnergySeries { name + QStringLiteral("_daily_energy"),
            name + QStringLiteral("_consumption"), colours[i % 4], QString::fromUtf8(legends[i % 4]) };
    }
    return q;
}

// ---- table and CSV cells ----

using Cell = std::function<QString(const HistoryRow&, const DeviceModel&)>;
using CsvWrite = std::function<void(QByteArray&, const HistoryRow&, const HistoryCsvContext&)>;

Cell decimalRuleCell(int index)
{
    return [index](const HistoryRow& r, const DeviceModel&) { return formatDecimalRule(r.values[index]); };
}
Cell fixedCell(int index, int decimals)
{
    return [index, decimals](
               const HistoryRow& r, const DeviceModel&) { return formatFixed(r.values[index], decimals); };
}
Cell temperatureCell(int index)
{
    return [index](const HistoryRow& r, const DeviceModel&) {
        const double v = r.values[index];
        return formatThreePhaseACTemperature(std::isnan(v) ? std::nullopt : std::optional<double>(v));
    };
}

CsvWrite csvDecimalRule(int index)
{
    return [index](QByteArray& out, const HistoryRow& r, const HistoryCsvContext&) {
        appendDecimalRule(out, r.values[index]);
    };
}
CsvWrite csvFixed(int index, int decimals)
{
    return [index, decimals](QByteArray& out, const HistoryRow& r, const HistoryCsvContext&) {
        appendFixed(out, r.values[index], decimals);
    };
}
CsvWrite csvTemperature(int index)
{
    return [index](QByteArray& out, const HistoryRow& r, const HistoryCsvContext&) {
        if (std::isnan(r.values[index]))
            out.append("--");
        else
            appendFixed(out, r.values[index], 1);
    };
}

// How a measured CSV cell is written: by the decimal rule, a phase
// temperature (1 decimal, "--" without one), or fixed decimals (0 and more).
constexpr int kByRule = -1;
constexpr int kTemperature = -2;

// One measured column of both the table and the CSV.
struct Measured {
    const char* key;
    int width;
    Cell cell;
    CsvWrite csv;
    int index; // HistoryRow::values
    int decimals; // kByRule, kTemperature or a number of decimals
};

QList<Measured> measuredColumns(const Columns& c)
{
    const auto rule = [](const char* key, int width, int index) {
        return Measured { key, width, decimalRuleCell(index), csvDecimalRule(index), index, kByRule };
    };
    const auto fixed = [](const char* key, int width, int index, int decimals) {
        return Measured { key, width, fixedCell(index, decimals), csvFixed(index, decimals), index,
            decimals };
    };
    const auto temperature = [](const char* key, int index) {
        return Measured { key, 90, temperatureCell(index), csvTemperature(index), index, kTemperature };
    };
    QList<Measured> m {
        rule("col_va_v", 75, kVa),
        rule("col_vb_v", 75, kVb),
        rule("col_vc_v", 75, kVc),
        rule("col_ia_a", 75, kIa),
        rule("col_ib_a", 75, kIb),
        rule("col_ic_a", 75, kIc),
    };
    if (c.a9)
        m += rule("col_in_a", 90, kIn);
    m += {
        rule("col_pa_w", 80, kPa),
        rule("col_pb_w", 80, kPb),
        rule("col_pc_w", 80, kPc),
        rule("col_ptotal_w", 90, c.at(kPtotal)),
        rule("col_qa_var", 80, c.at(kQa)),
        rule("col_qb_var", 80, c.at(kQb)),
        rule("col_qc_var", 80, c.at(kQc)),
        rule("col_qtotal_var", 90, c.at(kQtotal)),
        fixed("col_freq_hz", 80, c.at(kFreq), 2),
    };
    if (c.a9)
        m += {
            temperature("col_ta_c", kTa),
            temperature("col_tb_c", kTb),
            temperature("col_tc_c", kTc),
        };
    m += {
        fixed("col_pfa", 80, c.at(kPfa), 3),
        fixed("col_pfb", 80, c.at(kPfb), 3),
        fixed("col_pfc", 80, c.at(kPfc), 3),
        fixed("col_ea_kwh", 100, c.at(kEa), 3),
        fixed("col_eb_kwh", 100, c.at(kEb), 3),
        fixed("col_ec_kwh", 100, c.at(kEc), 3),
        fixed("col_etotal_kwh", 100, c.at(kEtotal), 3),
        fixed("col_qa_kvarh", 100, c.at(kRa), 3),
        fixed("col_qb_kvarh", 100, c.at(kRb), 3),
        fixed("col_qc_kvarh", 100, c.at(kRc), 3),
        fixed("col_qtotal_kvarh", 120, c.at(kRtotal), 3),
    };
    return m;
}

QList<HistoryTableColumn> tableColumns(const QList<Measured>& measured)
{
    QList<HistoryTableColumn> t { { QStringLiteral("time"), 160,
        [](const HistoryRow& r, const DeviceModel&) { return r.time.toString(kTimePattern); } } };
    for (const Measured& m : measured)
        t += HistoryTableColumn { QString::fromLatin1(m.key), double(m.width), m.cell };
    t += {
        { QStringLiteral("device_id"), 100,
            [](const HistoryRow&, const DeviceModel& d) { return d.deviceId; } },
        { QStringLiteral("device_name"), 140,
            [](const HistoryRow&, const DeviceModel& d) { return d.deviceName; } },
        { QStringLiteral("remarks"), 0, [](const HistoryRow& r, const DeviceModel&) { return r.remark; } },
    };
    return t;
}

// The phone's narrower readings and wider energy counters (phase A's
// reactive energy narrower than its neighbours), by the column's key.
int phoneWidth(const QString& key)
{
    static const QHash<QString, int> widths = [] {
        QHash<QString, int> w;
        const auto set = [&w](std::initializer_list<const char*> keys, int width) {
            for (const char* k : keys)
                w.insert(QString::fromLatin1(k), width);
        };
        set({ "time" }, 100);
        set({ "col_va_v", "col_vb_v", "col_vc_v", "col_ia_a", "col_ib_a", "col_ic_a" }, 70);
        set({ "col_in_a", "col_ta_c", "col_tb_c", "col_tc_c" }, 85);
        set({ "col_pa_w", "col_pb_w", "col_pc_w", "col_qa_var", "col_qb_var", "col_qc_var", "col_freq_hz",
                "col_pfa", "col_pfb", "col_pfc" },
            75);
        set({ "col_ptotal_w", "col_qtotal_var" }, 80);
        set({ "col_ea_kwh", "col_eb_kwh", "col_ec_kwh", "col_etotal_kwh", "col_qb_kvarh", "col_qc_kvarh",
                "col_qtotal_kvarh" },
            140);
        set({ "col_qa_kvarh", "device_name" }, 120);
        set({ "device_id" }, 95);
        set({ "remarks" }, 150);
        return w;
    }();
    return widths.value(key, 75);
}

QList<HistoryCsvColumn> csvColumns(const QList<Measured>& measured)
{
    const auto key = [](const char* k) { return [k] { return tr_(QString::fromLatin1(k)); }; };
    QList<HistoryCsvColumn> out { { key("time"),
        [](QByteArray& o, const HistoryRow& r, const HistoryCsvContext&) {
            appendHistoryTime(o, r.time);
        } } };
    for (const Measured& m : measured)
        out += HistoryCsvColumn { key(m.key), m.csv };
    // The user's texts come quoted by the CSV rule wherever they need it.
    out += {
        { key("device_id"),
            [](QByteArray& o, const HistoryRow&, const HistoryCsvContext& c) { o.append(c.deviceId); } },
        { key("device_name"),
            [](QByteArray& o, const HistoryRow&, const HistoryCsvContext& c) { o.append(c.deviceName); } },
        { key("is_marked"),
            [](QByteArray& o, const HistoryRow& r, const HistoryCsvContext& c) {
                o.append(r.isMarked ? c.yes : c.no);
            } },
        { key("device_remarks"),
            [](QByteArray& o, const HistoryRow& r, const HistoryCsvContext&) {
                CsvUtil::appendField(o, r.remark);
            } },
    };
    return out;
}

// A whole CSV line's cells at once, the same text as the columns' writers:
// the numbers go through a buffer of the line, appended in one piece, which
// for 35 columns a row is most of an export's time saved.
CsvWrite csvLine(const QList<Measured>& measured)
{
    std::vector<std::pair<int, int>> plan;
    for (const Measured& m : measured)
        plan.push_back({ m.index, m.decimals });
    return [plan = std::move(plan)](QByteArray& out, const HistoryRow& r, const HistoryCsvContext& c) {
        appendHistoryTime(out, r.time);
        char line[64 * 24];
        char* w = line;
        for (const auto& [index, rule] : plan) {
            const double v = r.values[index];
            *w++ = ',';
            if (rule == kTemperature && std::isnan(v)) {
                *w++ = '-';
                *w++ = '-';
                continue;
            }
            const int decimals = rule == kByRule ? decimalRuleDecimals(v) : rule == kTemperature ? 1 : rule;
            char text[32];
            char* const end = text + sizeof text;
            if (const char* p = writeFixedBefore(end, v, decimals)) {
                std::memcpy(w, p, size_t(end - p));
                w += end - p;
            } else {
                out.append(line, w - line);
                w = line;
                appendFixed(out, v, decimals);
            }
        }
        out.append(line, w - line);
        out.append(',');
        out.append(c.deviceId);
        out.append(',');
        out.append(c.deviceName);
        out.append(',');
        out.append(r.isMarked ? c.yes : c.no);
        out.append(',');
        CsvUtil::appendField(out, r.remark);
    };
}

// The phone's card: the phases by their letters (the neutral line "N"),
// the energy tabs wider than the quantities'.
HistoryMobileSetup::Statistics phoneStatistics(bool a9)
{
    HistoryMobileSetup::Statistics phone;
    phone.countShare = a9 ? 1 : 2;
    phone.tabsShare = a9 ? 2 : 4;
    phone.tabWidths = a9 ? QList<int> { 30, 30, 30, 48, 48, 30 } : QList<int> { 35, 35, 35, 55, 55 };
    phone.rowLabels = { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("N") };
    phone.energyUnits = false; // the tab names the unit
    // The columns labelled in whole numbers; the A9 draws no value axis.
    phone.energyWholeLabels = true;
    phone.energyValueAxis = !a9;
    // The energy columns' hours or days in the text colour at 70 %.
    phone.energyCategoryOpacity = 0.7;
    return phone;
}

// The phone stacks voltage, current, power and (A9) temperature, 200 high
// each, every phase under its fixed name; the A9's neutral line in the
// current chart carries no dots. The selected channel changes only the
// statistics.
QList<HistoryStackChart> phoneStack(bool a9)
{
    const auto chart = [](QList<int> series, QStringList names) {
        return HistoryStackChart { .series = std::move(series),
            .seriesNames = std::move(names),
            .height = 200,
            .xRange = HistoryStackChart::XRange::Own,
            .legend = true,
            .legendClickHides = true,
            .tooltip = HistoryStackChart::Tooltip::Grouped,
            // Untitled axes of bare numbers: the tooltip names the unit.
            .namesUnit = false,
            // The tooltip: its time at 500 over bold phases, 3 inside.
            .timeMedium = true,
            .tooltipInset = 3,
            .dotSeries = 3 };
    };
    const QStringList phases { QStringLiteral("A相"), QStringLiteral("B相"), QStringLiteral("C相") };
    if (a9)
        return {
            chart({ kVa, kVb, kVc }, phases),
            chart({ kIa, kIb, kIc, kIn }, phases + QStringList { QStringLiteral("零线电流") }),
            chart({ kPa, kPb, kPc }, phases),
            chart({ kTa, kTb, kTc },
                { QStringLiteral("A相温度"), QStringLiteral("B相温度"), QStringLiteral("C相温度") }),
        };
    return {
        chart({ kVa, kVb, kVc }, phases),
        chart({ kIa, kIb, kIc }, phases),
        chart({ kPa, kPb, kPc }, phases),
    };
}

HistoryFamily makeFamily(bool a9)
{
    const Columns c { a9 };
    HistoryFamily f;
    f.name = a9 ? QStringLiteral("three_phase_ac_a9") : QStringLiteral("three_phase_ac");
    f.mobile.fourthRowHeight = a9 ? 1050 : 800;
    f.mobile.dailyLabelLift = 15; // the daily counts 5 px higher
    if (a9)
        f.mobile.infoPt = 13;
    f.mobile.statistics = phoneStatistics(a9);
    f.modelCodes = { a9 ? QStringLiteral("A9") : QStringLiteral("A8") };
    f.values = valueColumns(a9);
    f.missingColumn = HistoryFamily::MissingColumn::NoDataFound;
    f.rowRule = HistoryFamily::RowRule::ReachSign;
    f.tabs = quantityTabs(c);
    f.statisticsByTab = true;
    f.dismissToastsBeforeResults = true;
    // An e-mail request that failed shows its toast alone, with no log line.
    f.email.logRequestError = false;
    f.deletionEmptiesEnergy = true;
    f.energyBoxSelectsTab = true;
    f.energyChipsSpanCells = !a9;
    f.tableHeadingsLeft = !a9;
    f.energyQuerySelectsTab = false;
    f.chart.header = HistoryChartSetup::Header::ChannelToggle;
    f.chart.toggleFontPx = 12;
    // The A9's six views on one row that scrolls sideways.
    f.chart.toggleStrip = a9;
    // The phases' legend under the desktop chart names them at 11.
    f.chart.legendPx = 11;
    // The A9's desktop plot framed by a line of 0.7.
    f.chart.plotBorderWidth = a9 ? 0.7 : 0;
    // The A9's line charts keep 10 round their axes on both page sets.
    f.chart.chartMargin = a9 ? 10 : -1;
    f.chart.valueAxis = HistoryChartSetup::ValueAxis::Automatic;
    // No guard: the points' bounds, a lone reading in the two minutes around it.
    f.chart.xRangeGuard = false;
    f.chart.shortTimeRange = false;
    f.chart.maxZoom = 100;
    f.chart.legendClickHides = true;
    f.chart.markedDots = false;
    // The value axis writes bare numbers; the tooltip names the unit.
    f.chart.valueUnitOnAxis = false;
    f.dailyDateAxis = a9;
    f.mobile.stack = phoneStack(a9);
    f.energyQuery = energyQuery(a9);
    const QList<Measured> measured = measuredColumns(c);
    f.tableColumns = tableColumns(measured);
    f.tableMinimumWidth = a9 ? 3560 : 3200;
    for (const HistoryTableColumn& column : f.tableColumns)
        f.mobile.table.widths += phoneWidth(column.key);
    f.mobile.table.minimumWidth = a9 ? 3400 : 3000;
    f.mobile.table.lastKey = QStringLiteral("device_remarks");
    f.csvColumns = csvColumns(measured);
    f.csvLine = csvLine(measured);
    return f;
}
}

const HistoryFamily& threePhaseHistoryFamily(bool a9)
{
    static const HistoryFamily a8Family = three_phase_history::makeFamily(false);
    static const HistoryFamily a9Family = three_phase_history::makeFamily(true);
    return a9 ? a9Family : a8Family;
}
