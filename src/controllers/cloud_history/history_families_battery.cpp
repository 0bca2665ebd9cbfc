#include "controllers/cloud_history/history_csv.h"
#include "controllers/cloud_history/history_family.h"

#include "models/device_model.h"
#include "translations/app_translations.h"
#include "utils/csv_util.h"
#include "utils/dc_format_util.h"

#include <algorithm>
#include <cmath>

// The battery-pack collector's history: pack voltage, current and two
// temperatures per record, then its 32 cells as a channel group.
namespace batt_history
{

enum Value { kVoltage, kCurrent, kTemperature1, kTemperature2, kValueCount };
constexpr int kCells = 32;
constexpr int kFirstCell = kValueCount;

const QString kTimePattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString cellLabel(int cell)
{
    return QStringLiteral("%1").arg(cell + 1, 2, 10, QLatin1Char('0')) + QString::fromUtf8("串");
}

HistoryValueColumn quantity(const char* name, const char* fallback, double divisor, const char* label,
    const char* toggleKey, quint32 argb, const char* unit, int decimals)
{
    HistoryValueColumn c;
    c.name = QString::fromLatin1(name);
    c.fallbacks = { QString::fromLatin1(fallback) };
    c.divisor = divisor;
    c.seriesLabel = QString::fromUtf8(label);
    c.toggleKey = QString::fromLatin1(toggleKey);
    c.argb = argb;
    c.unit = QString::fromUtf8(unit);
    c.format = [decimals](double v) { return formatFixed(v, decimals); };
    return c;
}

// A temperature: optional, no value when null or the sensor's 65535 (6553.5
// ℃), kept whatever it reads otherwise; a row that ends before its column
// cannot be read.
HistoryValueColumn temperature(const char* name, const char* fallback, const char* label, quint32 argb)
{
    HistoryValueColumn c = quantity(name, fallback, 10, label, "temperature", argb, "℃", 1);
    c.need = HistoryValueColumn::Need::Optional;
    c.nullCell = HistoryValueColumn::NullCell::NoValue;
    c.noneValue = 6553.5;
    c.countsTowardRowLength = false;
    return c;
}

constexpr quint32 kBlue = 0xFF2196F3;
constexpr quint32 kRed = 0xFFF44336;
constexpr quint32 kOrange = 0xFFFF9800;
constexpr quint32 kYellow = 0xFFDBCD06;

QList<HistoryValueColumn> valueColumns()
{
    return {
        quantity("zdy", "total_voltage", 100, "总电压", "total_voltage_label", kBlue, "V", 3),
        quantity("dianliu", "current", 100, "电流", "current_label", kRed, "A", 3),
        temperature("wendu1", "temp1_value", "温度1", kOrange),
        temperature("wendu2", "temp2_value", "温度2", kYellow),
    };
}

// A temperature's CSV text: the sensor's range bounds what it writes, not
// what the rows keep.
bool temperatureWritten(double v)
{
    return !std::isnan(v) && v >= -100 && v <= 500;
}

using Cell = std::function<QString(const HistoryRow&, const DeviceModel&)>;

Cell fixedCell(int index, int decimals)
{
    return [index, decimals](
               const HistoryRow& r, const DeviceModel&) { return formatFixed(r.values[index], decimals); };
}

Cell temperatureCell(int index)
{
    return [index](const HistoryRow& r, const DeviceModel&) {
        const double v = r.values[index];
        return std::isnan(v) ? tr_("disconnected") : formatFixed(v, 1);
    };
}

QList<HistoryTableColumn> tableColumns()
{
    QList<HistoryTableColumn> t {
        // The time, the temperatures' "disconnected", "Voltage(V)" and
        // "Current(A)" (single words) wide enough for one line in every
        // language; a heading wider than its column goes on in a second line.
        { QStringLiteral("time"), 150,
            [](const HistoryRow& r, const DeviceModel&) { return r.time.toString(kTimePattern); } },
        { QStringLiteral("total_voltage_v"), 95, fixedCell(kVoltage, 3) },
        { QStringLiteral("current_a_unit"), 95, fixedCell(kCurrent, 3) },
        { QStringLiteral("temperature1_c"), 100, temperatureCell(kTemperature1) },
        { QStringLiteral("temperature2_c"), 100, temperatureCell(kTemperature2) },
    };
    for (int i = 0; i < kCells; ++i) {
        HistoryTableColumn c { QString(), 52, fixedCell(kFirstCell + i, 3) };
        c.header = [i] { return cellLabel(i); };
        t += c;
    }
    t += {
        { QStringLiteral("device_id"), 95,
            [](const HistoryRow&, const DeviceModel& d) { return d.deviceId; } },
        { QStringLiteral("device_name"), 120,
            [](const HistoryRow&, const DeviceModel& d) { return d.deviceName; } },
        { QStringLiteral("remarks"), 160, [](const HistoryRow& r, const DeviceModel&) { return r.remark; } },
    };
    return t;
}

using CsvWrite = std::function<void(QByteArray&, const HistoryRow&, const HistoryCsvContext&)>;

CsvWrite csvFixed(int index)
{
    return [index](QByteArray& out, const HistoryRow& r, const HistoryCsvContext&) {
        appendFixed(out, r.values[index], 3);
    };
}

CsvWrite csvTemperature(int index)
{
    return [index](QByteArray& out, const HistoryRow& r, const HistoryCsvContext&) {
        const double v = r.values[index];
        if (temperatureWritten(v))
            appendFixed(out, v, 1);
        else
            CsvUtil::appendField(out, tr_("disconnected"));
    };
}

QList<HistoryCsvColumn> csvColumns()
{
    const auto key = [](const char* k) { return [k] { return tr_(QString::fromLatin1(k)); }; };
    QList<HistoryCsvColumn> out {
        { key("time"),
            [](QByteArray& o, const HistoryRow& r, const HistoryCsvContext&) {
                appendHistoryTime(o, r.time);
            } },
        // The user's texts come quoted by the CSV rule wherever they need it.
        { key("device_id"),
            [](QByteArray& o, const HistoryRow&, const HistoryCsvContext& c) { o.append(c.deviceId); } },
        { key("device_name"),
            [](QByteArray& o, const HistoryRow&, const HistoryCsvContext& c) { o.append(c.deviceName); } },
        { key("total_voltage_v"), csvFixed(kVoltage) },
        { key("total_current_a"), csvFixed(kCurrent) },
        { key("temperature1_c"), csvTemperature(kTemperature1) },
        { key("temperature2_c"), csvTemperature(kTemperature2) },
    };
    for (int i = 0; i < kCells; ++i)
        out += HistoryCsvColumn { [i] {
                                     return tr_("cell_number")
                                         .replace(QStringLiteral("@index"),
                                             QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')));
                                 },
            csvFixed(kFirstCell + i) };
    out += {
        { key("is_marked"),
            [](QByteArray& o, const HistoryRow& r, const HistoryCsvContext& c) {
                o.append(r.isMarked ? c.yes : c.no);
            } },
        { key("remarks"),
            [](QByteArray& o, const HistoryRow& r, const HistoryCsvContext&) {
                CsvUtil::appendField(o, r.remark);
            } },
    };
    return out;
}

HistoryFamily makeFamily()
{
    HistoryFamily f;
    f.name = QStringLiteral("batt_collect");
    f.modelCodes = { QStringLiteral("D8") };
    f.values = valueColumns();
    f.missingColumn = HistoryFamily::MissingColumn::NoDataFound;
    f.signOptional = true;
    f.channelGroup = HistoryChannelGroup {};
    // The page's chart shows voltage or current, one series at a time under
    // its own name; the temperatures feed the statistics and the table, the
    // cells a chart of their own.
    f.chart.header = HistoryChartSetup::Header::ChannelToggle;
    f.chart.maxZoom = 10;
    f.tableColumns = tableColumns();
    // At least 2871 wide, and the remarks keep their own 160 of it (each
    // column is shown with 12 of space beside it).
    f.tableMinimumWidth = 2871;
    int fixed = 0;
    for (const HistoryTableColumn& c : f.tableColumns)
        fixed += int(c.relativeWidth) + 12;
    f.tableMinimumWidth = std::max(f.tableMinimumWidth, fixed);
    f.tableStripes = { 0.10, 0.20 };
    // The phone's own widths: narrower than the desktop's, a heading or a
    // time wider than its column wrapping onto a second line.
    f.mobile.table.widths = { 120, 80, 80, 80, 80 };
    for (int i = 0; i < kCells; ++i)
        f.mobile.table.widths += 52;
    f.mobile.table.widths += { 95, 120, 160 };
    f.mobile.table.minimumWidth = 2871;
    f.csvColumns = csvColumns();
    f.mobile.controls = HistoryMobileSetup::Controls::Grouped;
    f.mobile.toggleTextPt = 14;
    f.mobile.toggleMinWidth = 80;
    f.mobile.savedShareLead = QStringLiteral("分享文件: ");
    // The phone stacks the pack's voltage, its current and both
    // temperatures, their time axes aligned on the readings' own bounds. Their
    // tooltips put "时间: " before the time in every language, the pack's
    // values with 3 decimals and the temperatures with 1.
    const auto chart = [](QList<int> series, const char* titleKey, QList<quint32> colours, int decimals,
                           QStringList names = {}) {
        return HistoryStackChart { .series = std::move(series),
            .seriesNames = std::move(names),
            .colours = std::move(colours),
            .title = HistoryStackChart::Title::ByKey,
            .titleKey = QString::fromLatin1(titleKey),
            .heightShare = 0.94 / 3,
            .xRange = HistoryStackChart::XRange::SharedAsIs,
            .decimals = decimals,
            .timeLead = QStringLiteral("时间: ") };
    };
    f.mobile.stack = {
        chart({ kVoltage }, "total_voltage_label", { kBlue }, 3),
        chart({ kCurrent }, "current_label", { kRed }, 3),
        chart({ kTemperature1, kTemperature2 }, "temperature_label", { kOrange, 0xFF4CAF50 }, 1,
            { QStringLiteral("temperature1"), QStringLiteral("temperature2") }),
    };
    return f;
}

}

const HistoryFamily& battCollectHistoryFamily()
{
    static const HistoryFamily family = batt_history::makeFamily();
    return family;
}
