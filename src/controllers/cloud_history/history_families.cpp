#include "controllers/cloud_history/history_csv.h"
#include "controllers/cloud_history/history_family.h"

#include "models/device_model.h"
#include "translations/app_translations.h"
#include "utils/csv_util.h"
#include "utils/dc_format_util.h"
#include "utils/families/family_catalogue.h"
#include "utils/multi_channel_dc_format_util.h"
#include "utils/single_phase_ac_format_util.h"

#include <cmath>

namespace
{

const QString kHistoryTimePattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");

HistoryTableColumn historyTableColumn(
    const char* key, double width, std::function<QString(const HistoryRow&, const DeviceModel&)> cell)
{
    return HistoryTableColumn { QString::fromLatin1(key), width, std::move(cell) };
}

HistoryCsvColumn historyCsvColumn(std::function<QString()> header,
    std::function<void(QByteArray&, const HistoryRow&, const HistoryCsvContext&)> write)
{
    return HistoryCsvColumn { std::move(header), std::move(write) };
}

QString historyTimeCell(const HistoryRow& r, const DeviceModel&)
{
    return r.time.toString(kHistoryTimePattern);
}

std::function<QString(const HistoryRow&, const DeviceModel&)> historyValueCell(int index)
{
    return [index](const HistoryRow& r, const DeviceModel&) { return formatDcValue(r.values[index]); };
}
std::function<QString(const HistoryRow&, const DeviceModel&)> historyProductCell(int a, int b)
{
    return
        [a, b](const HistoryRow& r, const DeviceModel&) { return formatDcValue(r.values[a] * r.values[b]); };
}

using namespace HistoryCsvCells;
std::function<void(QByteArray&, const HistoryRow&, const HistoryCsvContext&)> csvValue(int index)
{
    return [index](QByteArray& out, const HistoryRow& r, const HistoryCsvContext&) {
        appendDecimalRule(out, r.values[index]);
    };
}
std::function<void(QByteArray&, const HistoryRow&, const HistoryCsvContext&)> csvProduct(int a, int b)
{
    return [a, b](QByteArray& out, const HistoryRow& r, const HistoryCsvContext&) {
        appendDecimalRule(out, r.values[a] * r.values[b]);
    };
}

// A value column of the period answer; its scale and unit are those of the
// catalogue's quantity, which the live panel and the cards read too.
HistoryValueColumn historyColumn(const QString& modelCode, const char* quantityKey, const char* column,
    const char* seriesLabel, const char* toggleKey, quint32 argb)
{
    const FamilyQuantity* q = FamilyCatalogue::forModel(modelCode).quantity(QString::fromLatin1(quantityKey));
    HistoryValueColumn c;
    c.name = QString::fromLatin1(column);
    c.divisor = q ? q->scale : 1;
    c.unit = q ? q->unit : QString();
    c.seriesLabel = QString::fromUtf8(seriesLabel);
    c.toggleKey = QString::fromLatin1(toggleKey);
    c.argb = argb;
    return c;
}

HistoryFamily makeDcCollectHistoryFamily()
{
    HistoryFamily f;
    f.name = QStringLiteral("dc_collect");
    f.modelCodes = { QStringLiteral("D4"), QStringLiteral("D5"), QStringLiteral("D6") };
    const QString dc = QStringLiteral("D4");
    f.values = {
        historyColumn(dc, "voltage", "dcv_value", "电压", "voltage", 0xFF2196F3),
        historyColumn(dc, "current_ma", "dcma_value", "电流mA", "channel_current_ma", 0xFFF44336),
        historyColumn(dc, "current_a", "dca_value", "电流A", "channel_current_a", 0xFF4CAF50),
    };
    // Each figure of the statistics with its unit, as every other family's.
    for (HistoryValueColumn& c : f.values)
        c.statisticsSuffix = QLatin1Char(' ') + c.unit;
    f.missingColumn = HistoryFamily::MissingColumn::QueryFailed;
    f.minCells = 0;
    // The phone's card: the selected channel's table under the channel tabs.
    f.mobile.statistics = HistoryMobileSetup::Statistics {};
    f.chart.header = HistoryChartSetup::Header::ChannelToggle;
    f.chart.valueAxis = HistoryChartSetup::ValueAxis::Automatic;
    // The phone stacks the three channels, each named by its points' label
    // alone and labelled with bare numbers, all on the stack's one time axis.
    for (int channel = 0; channel < 3; ++channel)
        f.mobile.stack.append({ .series = { channel },
            .title = HistoryStackChart::Title::ByPoints,
            .heightShare = 0.94 / 3,
            .namesUnit = false });
    f.tableColumns = {
        historyTableColumn("time", 160, historyTimeCell),
        historyTableColumn("voltage", 80, historyValueCell(0)),
        historyTableColumn("current_ma", 90, historyValueCell(1)),
        historyTableColumn("current_a", 80, historyValueCell(2)),
        historyTableColumn("power_ma_mw", 130, historyProductCell(0, 1)),
        historyTableColumn("power_a_w", 110, historyProductCell(0, 2)),
        historyTableColumn(
            "device_id", 110, [](const HistoryRow&, const DeviceModel& d) { return d.deviceId; }),
        historyTableColumn(
            "device_name", 130, [](const HistoryRow&, const DeviceModel& d) { return d.deviceName; }),
        historyTableColumn("remarks", 0, [](const HistoryRow& r, const DeviceModel&) { return r.remark; }),
    };
    f.mobile.table = { .widths = { 120, 75, 85, 75, 120, 110, 95, 150, 200 }, .minimumWidth = 1100 };
    f.csvColumns = {
        historyCsvColumn([] { return tr_("time"); }, csvTime),
        historyCsvColumn([] { return tr_("device_id"); }, csvId),
        historyCsvColumn([] { return tr_("device_name"); }, csvName),
        historyCsvColumn([] { return tr_("voltage") + QStringLiteral("(V)"); }, csvValue(0)),
        historyCsvColumn([] { return tr_("current_ma_ma"); }, csvValue(1)),
        historyCsvColumn([] { return tr_("current_a_a"); }, csvValue(2)),
        historyCsvColumn([] { return tr_("power_ma_mw"); }, csvProduct(0, 1)),
        historyCsvColumn([] { return tr_("power_a_w"); }, csvProduct(0, 2)),
        historyCsvColumn([] { return tr_("is_marked"); }, csvMark),
        historyCsvColumn([] { return tr_("device_remarks"); }, csvRemark),
    };
    return f;
}

HistoryFamily makeSingleVoltageHistoryFamily()
{
    HistoryFamily f;
    f.name = QStringLiteral("single_voltage");
    f.mobile.fourthRowHeight = 400;
    f.mobile.controls = HistoryMobileSetup::Controls::Grouped;
    f.mobile.dailyLabelLift = 15;
    f.mobile.statistics = HistoryMobileSetup::Statistics {};
    f.modelCodes = { QStringLiteral("D3"), QStringLiteral("A3") };
    f.values = { historyColumn(QStringLiteral("D3"), "voltage", "voltage", "电压", "voltage", 0xFF2196F3) };
    f.values[0].statisticsSuffix = QLatin1Char(' ') + f.values[0].unit;
    f.missingColumn = HistoryFamily::MissingColumn::NoDataFound;
    f.minCells = 3;
    f.chart.header = HistoryChartSetup::Header::Legend;
    f.chart.legendKey = QStringLiteral("voltage_v");
    f.chart.valueAxis = HistoryChartSetup::ValueAxis::MultiplesOf8;
    // The phone's one chart, 0.94 of the row's view, titled by its points'
    // label alone over bare numbers: no header, legend or tabs over it.
    f.mobile.stack = { { .series = { 0 },
        .title = HistoryStackChart::Title::ByPoints,
        .heightShare = 0.94,
        .valueAxis = HistoryChartSetup::ValueAxis::MultiplesOf8,
        .namesUnit = false } };
    f.tableColumns = {
        historyTableColumn("time", 160, historyTimeCell),
        historyTableColumn("voltage_v", 100, historyValueCell(0)),
        historyTableColumn(
            "device_id", 120, [](const HistoryRow&, const DeviceModel& d) { return d.deviceId; }),
        historyTableColumn(
            "device_name", 150, [](const HistoryRow&, const DeviceModel& d) { return d.deviceName; }),
        historyTableColumn("remarks", 0, [](const HistoryRow& r, const DeviceModel&) { return r.remark; }),
    };
    // The phone's least width is its columns' with the spaces and edges.
    f.mobile.table = { .widths = { 120, 90, 95, 150, 200 }, .minimumWidth = 703, .bare = true };
    f.csvColumns = {
        historyCsvColumn([] { return tr_("time"); }, csvTime),
        historyCsvColumn([] { return tr_("voltage") + QStringLiteral("(V)"); }, csvValue(0)),
        historyCsvColumn([] { return tr_("device_id"); }, csvId),
        historyCsvColumn([] { return tr_("device_name"); }, csvName),
        historyCsvColumn([] { return tr_("is_marked"); }, csvMark),
        historyCsvColumn([] { return tr_("device_remarks"); }, csvRemark),
    };
    return f;
}

// The single-phase value columns, in the order of HistoryRow::values.
enum SinglePhaseColumn {
    kAcVoltage,
    kAcCurrent,
    kAcPower,
    kAcApparent,
    kAcPowerFactor,
    kAcFrequency,
    kAcEnergy
};

// The frequency column of a CSV: meters whose id has "0" or "1" as its fourth
// character measure no frequency.
bool singlePhaseHasFrequency(const DeviceModel& d)
{
    const QString& id = d.deviceId;
    return !(id.size() >= 4 && (id[3] == QLatin1Char('0') || id[3] == QLatin1Char('1')));
}

std::function<void(QByteArray&, const HistoryRow&, const HistoryCsvContext&)> csvFixed(
    int index, int decimals)
{
    return [index, decimals](QByteArray& out, const HistoryRow& r, const HistoryCsvContext&) {
        // A value the row has none of (the frequency of an older meter) is an empty cell.
        if (!std::isnan(r.values[index]))
            appendFixed(out, r.values[index], decimals);
    };
}

std::function<QString(const HistoryRow&, const DeviceModel&)> historyCell(
    int index, std::function<QString(double)> format)
{
    return [index, format = std::move(format)](const HistoryRow& r, const DeviceModel&) {
        const double v = r.values[index];
        return std::isnan(v) ? QString() : format(v);
    };
}

// A header: the key's text and, fixed in every language, its unit ("(V)").
std::function<QString()> headerWithUnit(const char* key, const char* unit)
{
    return [key, unit] { return tr_(QString::fromLatin1(key)) + QString::fromLatin1(unit); };
}

// A table column of bare numbers whose header names their unit.
HistoryTableColumn unitTableColumn(const char* key, const char* unit, double width,
    std::function<QString(const HistoryRow&, const DeviceModel&)> cell)
{
    HistoryTableColumn c = historyTableColumn(key, width, std::move(cell));
    c.header = headerWithUnit(key, unit);
    return c;
}

// The single-phase table: the frequency column only while the newest row has
// a frequency.
QList<HistoryTableColumn> singlePhaseACTableColumns()
{
    HistoryTableColumn frequency = unitTableColumn(
        "frequency", "(Hz)", 70, historyCell(kAcFrequency, [](double v) { return formatFixed(v, 2); }));
    frequency.shownWhen = [](const HistoryRow& newest) { return !std::isnan(newest.values[kAcFrequency]); };
    return {
        historyTableColumn("time", 160, historyTimeCell),
        unitTableColumn("voltage", "(V)", 80, historyCell(kAcVoltage, formatSinglePhaseACVoltage)),
        unitTableColumn("current", "(A)", 80, historyCell(kAcCurrent, formatSinglePhaseACCurrentNoK)),
        unitTableColumn("active_power", "(W)", 100, historyCell(kAcPower, formatSinglePhaseACPowerNoK)),
        unitTableColumn("apparent_power", "(VA)", 100, historyCell(kAcApparent, formatSinglePhaseACPowerNoK)),
        historyTableColumn(
            "power_factor", 90, historyCell(kAcPowerFactor, [](double v) { return formatFixed(v, 3); })),
        frequency,
        unitTableColumn(
            "energy", "(kWh)", 90, historyCell(kAcEnergy, [](double v) { return formatFixed(v, 3); })),
        historyTableColumn(
            "device_id", 100, [](const HistoryRow&, const DeviceModel& d) { return d.deviceId; }),
        historyTableColumn(
            "device_name", 140, [](const HistoryRow&, const DeviceModel& d) { return d.deviceName; }),
        historyTableColumn("remarks", 0, [](const HistoryRow& r, const DeviceModel&) { return r.remark; }),
    };
}

// The value columns, in the order of HistoryRow::values: voltage, current
// and power plotted, the other readings only listed.
QList<HistoryValueColumn> singlePhaseACValues()
{
    const QString ac = QStringLiteral("A6");
    const auto byChannel = [](const char* channel) {
        return [name = QString::fromLatin1(channel)](
                   double v) { return formatSinglePhaseACValueByChannel(name, v); };
    };
    HistoryValueColumn voltage = historyColumn(ac, "voltage", "acv_value", "电压", "voltage", 0xFF2196F3);
    voltage.format = byChannel("voltage");
    HistoryValueColumn current = historyColumn(ac, "current", "acc_value", "电流", "current", 0xFFF44336);
    current.format = byChannel("current");
    HistoryValueColumn power = historyColumn(ac, "power", "acp_value", "功率", "power", 0xFF4CAF50);
    power.format = byChannel("power");
    const auto extra = [&ac](const char* quantity, const char* column, std::optional<double> missing,
                           HistoryValueColumn::Need need) {
        HistoryValueColumn c = historyColumn(ac, quantity, column, "", quantity, 0xFF06A713);
        c.plotted = false;
        c.need = need;
        c.missingValue = missing;
        return c;
    };
    using Need = HistoryValueColumn::Need;
    HistoryValueColumn frequency = extra("frequency", "freq_value", std::nullopt, Need::Optional);
    frequency.logLead = QString::fromUtf8("解析到频率值: ");
    return {
        voltage,
        current,
        power,
        extra("apparent_power", "acs_value", 0.0, Need::Optional),
        extra("power_factor", "accos_value", 0.0, Need::Optional),
        frequency,
        extra("energy", "ace_value", std::nullopt, Need::Required),
    };
}

// The phone's page: its chart stack, daily chart, statistics card and table.
void setSinglePhaseACPhone(HistoryMobileSetup& mobile)
{
    // The phone stacks voltage, current and power, each titled by its points'
    // label, on the stack's one time axis; the tabs choose only the statistics.
    for (int quantity : { kAcVoltage, kAcCurrent, kAcPower })
        // The tooltip's time word is the same in every language.
        mobile.stack.append({ .series = { quantity },
            .title = HistoryStackChart::Title::ByPoints,
            .heightShare = 0.94 / 3,
            .timeLead = QStringLiteral("时间: "),
            // Titled by the points' label alone, its values bare.
            .namesUnit = false });
    // A failed share of the save dialog by a fixed lead before the error.
    mobile.savedShareFailedLead = QStringLiteral("分享文件失败: ");
    // The phone's daily chart is taller, its counts 5 px higher.
    mobile.dailyChartHeight = 120;
    mobile.dailyLabelLift = 15;
    // The phone's card: the energy tab and its headers by fixed texts, the
    // same in every language; a lone series' table; narrow columns.
    mobile.statistics
        = HistoryMobileSetup::Statistics { .tabTexts = { {}, {}, {}, QString::fromUtf8("电能") },
              .energyHeaders
              = { QString::fromUtf8("起始电量"), QString::fromUtf8("结束电量"), QString::fromUtf8("累计") },
              .energyEntryWidth = 70,
              // A column fills its slot but for a fifth left between
              // neighbours; its figure at 10 units, its hour or day in
              // the text colour at 70 %.
              .energyColumnShare = 0.8,
              .energyLabelPt = 10,
              .energyCategoryOpacity = 0.7,
              // The columns alone: no value axis beside them.
              .energyValueAxis = false,
              .figurePt = 14,
              .timePt = 10,
              .timeGap = 4 };
    // The frequency column is there or not; the phone's least width is the same.
    mobile.table = { .widths = { 100, 80, 80, 100, 100, 90, 70, 90, 95, 140, 200 }, .minimumWidth = 1800 };
}

QList<HistoryCsvColumn> singlePhaseACCsvColumns()
{
    return {
        historyCsvColumn([] { return tr_("time"); }, csvTime),
        historyCsvColumn([] { return tr_("device_id"); }, csvId),
        historyCsvColumn([] { return tr_("device_name"); }, csvName),
        historyCsvColumn(headerWithUnit("voltage", "(V)"), csvFixed(kAcVoltage, 3)),
        historyCsvColumn(headerWithUnit("current", "(A)"), csvFixed(kAcCurrent, 3)),
        historyCsvColumn(headerWithUnit("active_power", "(W)"), csvFixed(kAcPower, 3)),
        historyCsvColumn(headerWithUnit("apparent_power", "(VA)"), csvFixed(kAcApparent, 3)),
        historyCsvColumn([] { return tr_("power_factor"); }, csvFixed(kAcPowerFactor, 3)),
        HistoryCsvColumn {
            headerWithUnit("frequency", "(Hz)"), csvFixed(kAcFrequency, 1), singlePhaseHasFrequency },
        historyCsvColumn(headerWithUnit("energy", "(kWh)"), csvFixed(kAcEnergy, 3)),
        historyCsvColumn([] { return tr_("is_marked"); }, csvMark),
        historyCsvColumn([] { return tr_("device_remarks"); }, csvRemark),
    };
}

HistoryFamily makeSinglePhaseACHistoryFamily()
{
    HistoryFamily f;
    f.name = QStringLiteral("single_phase_ac");
    f.modelCodes = { QStringLiteral("A6"), QStringLiteral("A7") };
    f.values = singlePhaseACValues();
    // A missing required column skips every row: the query succeeds with
    // none (its range kept, its energy asked for as after any other).
    f.missingColumn = HistoryFamily::MissingColumn::NoRows;
    f.minCells = 0;
    f.chart.header = HistoryChartSetup::Header::ChannelToggle;
    f.chart.valueAxis = HistoryChartSetup::ValueAxis::Automatic;
    f.chart.maxZoom = 100;
    f.chart.shortTimeRange = true;
    // A bolt, a line, then power and energy by their letters.
    f.chart.toggleIcons
        = { QString::fromUtf8("⚡ "), QString::fromUtf8("≋ "), QStringLiteral("P "), QStringLiteral("E ") };
    f.statisticsByTab = true;
    f.tableColumns = singlePhaseACTableColumns();
    f.energyTab = HistoryEnergyTab { .counters = { kAcEnergy } };
    // The columns alone: no value axis beside them.
    f.energyQuery
        = HistoryEnergyQuery { .path = QStringLiteral("/v2/accj/energy-by-time-range"), .valueAxis = false };
    setSinglePhaseACPhone(f.mobile);
    // 1400 px with the frequency column.
    f.tableMinimumWidth = 1330;
    f.csvColumns = singlePhaseACCsvColumns();
    return f;
}

// The two-channel value columns, in the order of HistoryRow::values: the six
// plotted series first, then the four energy counters.
enum MultiChannelColumn {
    kDcVoltage1,
    kDcVoltage2,
    kDcCurrent1,
    kDcCurrent2,
    kDcPower1,
    kDcPower2,
    kDcForward1,
    kDcReverse1,
    kDcForward2,
    kDcReverse2
};

// The record table: time, each channel's readings and counters, the device, the remark.
QList<HistoryTableColumn> multiChannelDCTableColumns()
{
    const auto pair = [](QStringList p) { return p.join(QLatin1Char(' ')); };
    const auto energyHeader = [](const char* key) {
        return [key] { return tr_(QString::fromLatin1(key)) + QStringLiteral("(kWh)"); };
    };
    const auto fixed3 = [](double v) { return formatFixed(v, 3); };
    const auto energyColumn = [&](const char* key, int index) {
        // The header's translated name and unit go on in a second line
        // where they are wider than the column.
        HistoryTableColumn c = historyTableColumn(key, 110, historyCell(index, fixed3));
        c.header = energyHeader(key);
        return c;
    };
    const auto channelColumns = [&](int voltage, int current, int power) {
        return QList<HistoryTableColumn> {
            historyTableColumn(voltage == kDcVoltage1 ? "V1(V)" : "V2(V)", 80,
                historyCell(
                    voltage, [](double v) { return formatMultiChannelDCVoltage(v) + QStringLiteral(" V"); })),
            historyTableColumn(current == kDcCurrent1 ? "I1(A)" : "I2(A)", 80,
                historyCell(current, [pair](double v) { return pair(formatMultiChannelDCCurrent(v)); })),
            historyTableColumn(power == kDcPower1 ? "P1(W)" : "P2(W)", 90,
                historyCell(power, [pair](double v) { return pair(formatMultiChannelDCPower(v)); })),
        };
    };
    QList<HistoryTableColumn> columns = { historyTableColumn("time", 160, historyTimeCell) };
    columns += channelColumns(kDcVoltage1, kDcCurrent1, kDcPower1);
    columns
        += { energyColumn("channel_1_forward", kDcForward1), energyColumn("channel_1_reverse", kDcReverse1) };
    columns += channelColumns(kDcVoltage2, kDcCurrent2, kDcPower2);
    columns += { energyColumn("channel_2_forward", kDcForward2),
        energyColumn("channel_2_reverse", kDcReverse2),
        historyTableColumn(
            "device_id", 100, [](const HistoryRow&, const DeviceModel& d) { return d.deviceId; }),
        historyTableColumn(
            "device_name", 140, [](const HistoryRow&, const DeviceModel& d) { return d.deviceName; }),
        historyTableColumn("remarks", 0, [](const HistoryRow& r, const DeviceModel&) { return r.remark; }) };
    return columns;
}

QList<HistoryCsvColumn> multiChannelDCCsvColumns()
{
    const auto key = [](const char* k) { return [k] { return tr_(QString::fromLatin1(k)); }; };
    return {
        historyCsvColumn(key("time"), csvTime),
        historyCsvColumn(key("device_id"), csvId),
        historyCsvColumn(key("device_name"), csvName),
        historyCsvColumn(key("csv_ch1_voltage"), csvValue(kDcVoltage1)),
        historyCsvColumn(key("csv_ch1_current"), csvValue(kDcCurrent1)),
        historyCsvColumn(key("csv_ch1_power"), csvValue(kDcPower1)),
        historyCsvColumn(key("csv_ch1_forward_energy"), csvFixed(kDcForward1, 3)),
        historyCsvColumn(key("csv_ch1_reverse_energy"), csvFixed(kDcReverse1, 3)),
        historyCsvColumn(key("csv_ch2_voltage"), csvValue(kDcVoltage2)),
        historyCsvColumn(key("csv_ch2_current"), csvValue(kDcCurrent2)),
        historyCsvColumn(key("csv_ch2_power"), csvValue(kDcPower2)),
        historyCsvColumn(key("csv_ch2_forward_energy"), csvFixed(kDcForward2, 3)),
        historyCsvColumn(key("csv_ch2_reverse_energy"), csvFixed(kDcReverse2, 3)),
        historyCsvColumn(key("is_marked"), csvMark),
        historyCsvColumn(key("mark_content"), csvRemark),
    };
}

// The value columns, in the order of MultiChannelColumn.
QList<HistoryValueColumn> multiChannelDCValues()
{
    const QString d7 = QStringLiteral("D7");
    const auto series = [&d7](const char* quantity, const char* column, const char* label, const char* key,
                            quint32 argb, int tab) {
        HistoryValueColumn c = historyColumn(d7, quantity, column, label, key, argb);
        c.format = [tab](double v) { return formatMultiChannelDCValueByChannel(tab, v); };
        return c;
    };
    const auto counter = [&d7](const char* quantity, const char* column) {
        HistoryValueColumn c = historyColumn(d7, quantity, column, "", quantity, 0xFF06A713);
        c.plotted = false;
        return c;
    };
    return {
        series("voltage_1", "dcv1", "电压1", "channel_1_short", 0xFF2196F3, 0),
        series("voltage_2", "dcv2", "电压2", "channel_2_short", 0xFFFF9800, 0),
        series("current_1", "dca1", "电流1", "channel_1_short", 0xFFE68021, 1),
        series("current_2", "dca2", "电流2", "channel_2_short", 0xFFE91E63, 1),
        series("power_1", "dcp1", "功率1", "channel_1_short", 0xFF4D96B3, 2),
        series("power_2", "dcp2", "功率2", "channel_2_short", 0xFF34E961, 2),
        counter("forward_energy_1", "forward1"),
        counter("reverse_energy_1", "reverse1"),
        counter("forward_energy_2", "forward2"),
        counter("reverse_energy_2", "reverse2"),
    };
}

// The energy query of the four counters, each series with its own colour.
HistoryEnergyQuery multiChannelDCEnergyQuery()
{
    HistoryEnergyQuery query;
    query.path = QStringLiteral("/v2/dccj-multi/energy-by-time-range");
    // A text where a counter belongs makes the answer unreadable.
    query.nonNumber = HistoryEnergyQuery::NonNumber::Unreadable;
    query.series = {
        { "forward1_energy", "forward1_consumption", 0xFF06A713, "channel_1_forward" },
        { "reverse1_energy", "reverse1_consumption", 0xFFC85050, "channel_1_reverse" },
        { "forward2_energy", "forward2_consumption", 0xFF1E78C8, "channel_2_forward" },
        { "reverse2_energy", "reverse2_consumption", 0xFFC89632, "channel_2_reverse" },
    };
    query.fitWidth = true;
    // The columns alone: no value axis beside them.
    query.valueAxis = false;
    return query;
}

HistoryFamily makeMultiChannelDCHistoryFamily()
{
    HistoryFamily f;
    f.name = QStringLiteral("multi_channel_dc");
    f.mobile.fourthRowHeight = 750;
    f.mobile.dailyLabelLift = 15;
    f.mobile.infoPt = 13;
    // The phone's card names the channels by their numbers, its energy
    // figures without their unit; under them the columns' figures at 9
    // units, their hours in the text colour at 70 %.
    f.mobile.statistics = HistoryMobileSetup::Statistics {
        .rowLabels = { QStringLiteral("1"), QStringLiteral("2") },
        .energyLabelPt = 9,
        .energyCategoryOpacity = 0.7,
        .energyUnits = false,
        // The columns alone: no value axis beside them.
        .energyValueAxis = false,
    };
    f.modelCodes = { QStringLiteral("D7") };
    f.values = multiChannelDCValues();
    const QStringList channels = { QStringLiteral("channel_1_short"), QStringLiteral("channel_2_short") };
    f.tabs = {
        { QStringLiteral("voltage"), QString::fromUtf8("⚡ "), { kDcVoltage1, kDcVoltage2 }, channels },
        { QStringLiteral("current"), QString::fromUtf8("≋ "), { kDcCurrent1, kDcCurrent2 }, channels },
        { QStringLiteral("power"), QStringLiteral("P "), { kDcPower1, kDcPower2 }, channels },
    };
    // The phone stacks voltage, current and power, both channels in each
    // under a legend, each on its own points' bounds; the card's tabs choose
    // only the statistics.
    for (const HistoryQuantityTab& tab : f.tabs)
        f.mobile.stack.append({ .series = tab.series,
            .seriesNames = channels,
            .heightShare = 0.94 / 3,
            .xRange = HistoryStackChart::XRange::Own,
            .legend = true,
            .tooltip = HistoryStackChart::Tooltip::Grouped,
            // Untitled, its values bare: the tooltip names the unit.
            .namesUnit = false,
            .timeMedium = true });
    f.missingColumn = HistoryFamily::MissingColumn::NoDataFound;
    f.minCells = 0;
    f.chart.header = HistoryChartSetup::Header::ChannelToggle;
    f.chart.valueAxis = HistoryChartSetup::ValueAxis::Automatic;
    f.chart.maxZoom = 100;
    f.chart.shortTimeRange = true;
    f.chart.entryAnimationMs = 1500;
    // The energy by its letter, after the quantity tabs' own icons.
    f.chart.toggleIcons = { {}, {}, {}, QStringLiteral("E ") };
    f.statisticsByTab = true;
    f.tableColumns = multiChannelDCTableColumns();
    f.tableMinimumWidth = 1400;
    f.statisticsBlockIcon = true;
    f.mobile.table
        = { .widths = { 100, 80, 80, 90, 95, 95, 80, 80, 90, 95, 95, 95, 140, 200 }, .minimumWidth = 2120 };
    HistoryEnergyTab energy;
    energy.counters = { kDcForward1, kDcReverse1, kDcForward2, kDcReverse2 };
    // The desktop's energy blocks write their kilowatt-hours bare.
    energy.bareFigures = true;
    f.energyTab = energy;
    f.energyQuery = multiChannelDCEnergyQuery();
    // A failed e-mailed export is told by its toast alone; a row of an
    // unreadable time is left out without a line.
    f.email.logRequestError = false;
    f.quietTimeFailures = true;
    f.csvColumns = multiChannelDCCsvColumns();
    return f;
}
}

const HistoryFamily& multiChannelDCHistoryFamily()
{
    static const HistoryFamily f = makeMultiChannelDCHistoryFamily();
    return f;
}

const HistoryFamily& singlePhaseACHistoryFamily()
{
    static const HistoryFamily f = makeSinglePhaseACHistoryFamily();
    return f;
}

const HistoryFamily& dcCollectHistoryFamily()
{
    static const HistoryFamily f = makeDcCollectHistoryFamily();
    return f;
}

const HistoryFamily& singleVoltageHistoryFamily()
{
    static const HistoryFamily f = makeSingleVoltageHistoryFamily();
    return f;
}
