#include "controllers/cloud_history/history_csv.h"
#include "controllers/cloud_history/history_family.h"

#include "models/device_model.h"
#include "models/json_format_error.h"
#include "translations/app_translations.h"
#include "utils/csv_util.h"
#include "utils/dc_format_util.h"
#include "utils/families/family_catalogue.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

// The multimeters' history (H5, H4): one measuring function at a time, its
// raw readings scaled and given their unit only when shown, overloads of the
// resistance and continuity functions kept as "O.L" rows without a point.
// The transmitter's (D9): the measured value in volts or milliamperes by its
// channel, and the converted value of channels 0 and 1 with its own decimals
// and unit.
namespace meter_history
{

using Json = nlohmann::json;
using Ctx = HistoryResultContext;

const QString kTimePattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");

HistoryTableColumn tableColumn(
    const char* key, double width, std::function<QString(const HistoryRow&, const DeviceModel&)> cell)
{
    return HistoryTableColumn { QString::fromLatin1(key), width, std::move(cell) };
}

QString timeCell(const HistoryRow& r, const DeviceModel&)
{
    return r.time.toString(kTimePattern);
}
QString idCell(const HistoryRow&, const DeviceModel& d)
{
    return d.deviceId;
}
QString nameCell(const HistoryRow&, const DeviceModel& d)
{
    return d.deviceName;
}
QString remarkCell(const HistoryRow& r, const DeviceModel&)
{
    return r.remark;
}

using namespace HistoryCsvCells;

std::function<QString()> translated(const char* key)
{
    return [key] { return tr_(QString::fromLatin1(key)); };
}

// ---- multimeters ----

const DeviceFamily& meterFamily(bool colourScreen)
{
    return FamilyCatalogue::forModel(colourScreen ? QStringLiteral("H5") : QStringLiteral("H4"));
}

// The function a result was queried for; null for a code the model lacks.
const MeasuringFunction* functionOf(bool colourScreen, int code)
{
    return meterFamily(colourScreen).measuringFunction(code);
}

QString unitLabel(bool colourScreen, int code)
{
    const MeasuringFunction* f = functionOf(colourScreen, code);
    return f ? f->unitLabel : QString();
}

// A row's value: "O.L" for an overload, else scaled by the result's function.
QString meterValueText(bool colourScreen, const HistoryRow& r, const Ctx& result)
{
    if (r.overRange)
        return QStringLiteral("O.L");
    return MeasuringFunction::textOf(functionOf(colourScreen, result.option), r.values[0]);
}

// The file's columns: each meter's header and the value as the table shows it.
QList<HistoryCsvColumn> meterCsvColumns(bool colourScreen)
{
    const auto csvValue = [colourScreen](QByteArray& out, const HistoryRow& r, const HistoryCsvContext& c) {
        out.append(meterValueText(colourScreen, r, c.result).toUtf8());
    };
    if (colourScreen) {
        // The colour-screen meter's file has a fixed Chinese header, whatever
        // the language, and fixed "是" / "否".
        const auto fixed = [](const char* text) { return [t = QString::fromUtf8(text)] { return t; }; };
        HistoryCsvColumn valueCsv { {}, csvValue };
        valueCsv.resultHeader = [](const Ctx& headers) {
            return QStringLiteral("测量值(") + unitLabel(true, headers.option) + QLatin1Char(')');
        };
        return {
            { fixed("时间"), csvTime },
            valueCsv,
            { fixed("设备ID"), csvId },
            { fixed("设备名称"), csvName },
            { fixed("是否标记"),
                [](QByteArray& out, const HistoryRow& r, const HistoryCsvContext&) {
                    out.append(r.isMarked ? "是" : "否");
                } },
            { fixed("标记内容"), csvRemark },
        };
    }
    // The no-display meter's: translated, with the function's name beside
    // the value.
    const auto functionLabel = [](int code) {
        const MeasuringFunction* m = functionOf(false, code);
        return m ? m->label : tr_("measurement_gear");
    };
    HistoryCsvColumn gear { {},
        [functionLabel](QByteArray& out, const HistoryRow&, const HistoryCsvContext& c) {
            out.append(functionLabel(c.result.option).toUtf8());
        } };
    gear.resultHeader = [functionLabel](const Ctx& headers) {
        return tr_("measurement_gear") + QLatin1Char('(') + functionLabel(headers.option) + QLatin1Char(')');
    };
    HistoryCsvColumn valueCsv { {}, csvValue };
    valueCsv.resultHeader = [](const Ctx& headers) {
        return tr_("measured_value") + QLatin1Char('(') + unitLabel(false, headers.option) + QLatin1Char(')');
    };
    return {
        { translated("time"), csvTime },
        { translated("device_id"), csvId },
        { translated("device_name"), csvName },
        gear,
        valueCsv,
        { translated("is_marked"), csvMark },
        { translated("device_remarks"), csvRemark },
    };
}

HistoryFamily makeMultimeter(bool colourScreen)
{
    const QString model = colourScreen ? QStringLiteral("H5") : QStringLiteral("H4");
    HistoryFamily f;
    f.name = colourScreen ? QStringLiteral("multimeter_colour_screen") : QStringLiteral("multimeter_no_lcd");
    f.modelCodes = { model };

    HistoryQueryOption option;
    for (const MeasuringFunction& m : meterFamily(colourScreen).measuringFunctions)
        option.entries.append({ int(m.code), m.label });
    option.initial = 1;
    f.queryOption = option;
    f.extraQueryParams = [](int code) {
        return QList<std::pair<QString, QString>> { { QStringLiteral("measured_fun"),
            QString::number(code) } };
    };
    f.overRange = [colourScreen](double raw, int code) {
        return MeasuringFunction::isOverload(functionOf(colourScreen, code), raw);
    };

    // The reading as the service stores it: scaled only when shown.
    HistoryValueColumn value;
    value.name = QStringLiteral("value");
    value.fallbacks = { QStringLiteral("measured_value") };
    value.seriesLabel = QStringLiteral("测量值");
    value.toggleKey = QStringLiteral("measured_value");
    value.text = [colourScreen](double v, const Ctx& result) {
        return MeasuringFunction::textOf(functionOf(colourScreen, result.option), v);
    };
    value.labelOf = [colourScreen](const Ctx& result) {
        const MeasuringFunction* m = functionOf(colourScreen, result.option);
        return m ? m->label : QStringLiteral("测量值");
    };
    f.values = { value };
    f.signOptional = true;
    f.missingColumn = HistoryFamily::MissingColumn::NoDataFound;
    f.rowRule = HistoryFamily::RowRule::MinCells;
    f.minCells = 2;
    f.deletionStampsResult = true;
    // The H4's cards break a time under its date; the H5's cut it.
    f.largeCardTimesWrap = !colourScreen;

    f.chart.header = HistoryChartSetup::Header::Legend;
    f.chart.legendText = [colourScreen](const Ctx& headers) {
        return tr_("measured_value") + QStringLiteral(" (") + unitLabel(colourScreen, headers.option)
            + QLatin1Char(')');
    };

    // Wide enough for the header with the resistance units.
    HistoryTableColumn valueColumn = tableColumn("measured_value", 220, {});
    valueColumn.resultCell = [colourScreen](const HistoryRow& r, const Ctx& result) {
        return meterValueText(colourScreen, r, result);
    };
    valueColumn.resultHeader = [colourScreen](const Ctx& headers) {
        return tr_("measured_value") + QLatin1Char('(') + unitLabel(colourScreen, headers.option)
            + QLatin1Char(')');
    };
    f.tableColumns = {
        tableColumn("time", 160, timeCell),
        valueColumn,
        tableColumn("device_id", colourScreen ? 100 : 120, idCell),
        tableColumn("device_name", 150, nameCell),
        tableColumn("remarks", 0, remarkCell),
    };
    f.tableMinimumWidth = colourScreen ? 800 : 750;
    // The phone's least width is its columns' with the spaces and edges.
    f.mobile.table = { .widths = { 120, 100, 95, 150, 200 }, .minimumWidth = 713 };

    f.csvColumns = meterCsvColumns(colourScreen);
    f.mobile.controls = HistoryMobileSetup::Controls::Grouped;
    f.mobile.dailyLabelLift = 15;
    f.mobile.dailySpansScreen = true;
    f.mobile.statistics = HistoryMobileSetup::Statistics {};
    // The phone's one chart of the value, 0.94 of the row's view, titled by
    // the function its points were queried with, labelled in its unit, zoomed
    // down to a hundredth of the range.
    f.mobile.stack = {
        { .series = { 0 }, .title = HistoryStackChart::Title::ByPoints, .heightShare = 0.94, .maxZoom = 100 }
    };
    return f;
}

// ---- transmitter ----

// The transmitter's value columns, in the order of HistoryRow::values.
enum TransmitterColumn { kMeasured, kConverted };
// Positions of HistoryFamily::rowColumns.
enum TransmitterCell { kChannel, kMeasValue, kConvertValue, kDecimals, kUnit };

// A number cell as an integer: null is 0; fractions truncate; beyond the
// range of int it saturates.
int integerCell(const Json& cell, const char* name)
{
    if (cell.is_null())
        return 0;
    if (!cell.is_number())
        throw JsonFormatError(std::string("\"") + name + "\" cell is not a number");
    const double v = cell.get<double>();
    if (std::isnan(v))
        return 0;
    return int(std::clamp(
        std::trunc(v), double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

// A number cell; none for null (the record is skipped).
std::optional<double> numberCell(const Json& cell, const char* name)
{
    if (cell.is_null())
        return std::nullopt;
    if (!cell.is_number())
        throw JsonFormatError(std::string("\"") + name + "\" cell is not a number");
    return cell.get<double>();
}

// Fixed-point text needs 0 to 20 decimals; a record's own count is kept as
// sent and clamped only where it is written.
int writtenDecimals(int decimals)
{
    return std::clamp(decimals, 0, 20);
}

QString convertedText(double v, int decimals)
{
    return formatFixed(v, writtenDecimals(decimals));
}

// The units of a reading (volts or milliamperes, and the converted value's
// unit): a period names the same few unit texts in every record, so each
// distinct text is cleaned and its lists made once per thread, and the rows
// share them instead of a text and a list made for every row.
class TransmitterUnits
{
public:
    const QStringList& of(bool voltage, const Json& unitCell)
    {
        static const QStringList kNone[2] { { QStringLiteral("mA"), QString() },
            { QStringLiteral("V"), QString() } };
        if (!unitCell.is_string())
            return kNone[voltage];
        const std::string& raw = unitCell.get_ref<const std::string&>();
        for (Entry& e : m_entries)
            if (e.raw == raw)
                return e.lists[voltage];
        Entry& e = m_entries.size() < kKept ? m_entries.emplace_back() : m_entries[m_next++ % kKept];
        e.raw = raw;
        const QString unit = cleanUnitString(QString::fromStdString(raw));
        e.lists[0] = { QStringLiteral("mA"), unit };
        e.lists[1] = { QStringLiteral("V"), unit };
        return e.lists[voltage];
    }

private:
    struct Entry {
        std::string raw;
        QStringList lists[2]; // milliamperes, volts
    };
    static constexpr size_t kKept = 8;
    std::vector<Entry> m_entries;
    size_t m_next = 0;
};

bool readTransmitterRow(const Json& row, const std::vector<int>& at, HistoryRow& out)
{
    static const QStringList kVoltage { QStringLiteral("电压") };
    static const QStringList kCurrent { QStringLiteral("电流mA") };
    thread_local TransmitterUnits units;
    const int channel = integerCell(row[size_t(at[kChannel])], "channel");
    const std::optional<double> meas = numberCell(row[size_t(at[kMeasValue])], "meas_value");
    const std::optional<double> convert = numberCell(row[size_t(at[kConvertValue])], "convert_value");
    const int decimals = integerCell(row[size_t(at[kDecimals])], "decimals");
    const Json& unitCell = row[size_t(at[kUnit])];
    if (!unitCell.is_null() && !unitCell.is_string())
        throw JsonFormatError(std::string("\"unit\" cell is not a text"));
    // Every record carries a converted value, also on channels without one.
    if (!meas || !convert)
        return false;
    const bool voltage = channel == 0 || channel == 2;
    const bool converts = channel == 0 || channel == 1;
    out.values[kMeasured] = *meas / (voltage ? 1e6 : 1e3);
    // 10^d in one step: a count past what a double holds divides to 0, not
    // to a loop of a billion steps.
    out.values[kConverted]
        = converts ? *convert / (decimals > 0 ? std::pow(10.0, decimals) : 1.0) : std::nan("");
    out.decimals = decimals;
    out.seriesLabels = voltage ? kVoltage : kCurrent;
    static const Json kNoUnit;
    out.seriesUnits = units.of(voltage, converts ? unitCell : kNoUnit);
    return true;
}

QString measuredText(const HistoryRow& r)
{
    return formatDcValue(r.values[kMeasured]) + QLatin1Char(' ') + r.seriesUnits.value(kMeasured);
}

// The converted value with the record's decimals and unit, "--" for a
// channel without one.
QString convertedCell(const HistoryRow& r)
{
    const double v = r.values[kConverted];
    if (std::isnan(v))
        return QStringLiteral("--");
    const QString unit = r.seriesUnits.value(kConverted);
    return unit.isEmpty() ? convertedText(v, r.decimals)
                          : convertedText(v, r.decimals) + QLatin1Char(' ') + unit;
}

HistoryFamily makeTransmitter()
{
    HistoryFamily f;
    f.name = QStringLiteral("transmitter");
    f.modelCodes = { QStringLiteral("D9") };
    HistoryValueColumn measured;
    measured.name = QStringLiteral("meas_value");
    measured.seriesLabel = QStringLiteral("电压");
    measured.toggleKey = QStringLiteral("measured_value");
    measured.argb = 0xFF2196F3;
    HistoryValueColumn converted;
    converted.name = QStringLiteral("convert_value");
    converted.seriesLabel = QStringLiteral("转换值");
    converted.toggleKey = QStringLiteral("converted_value");
    converted.argb = 0xFFF44336;
    // Written with the decimals of the answer's last record that converts.
    converted.rowDecimals = true;
    converted.text = [](double v, const Ctx& result) { return convertedText(v, result.decimals); };
    measured.statisticsRowUnit = converted.statisticsRowUnit = true;
    f.values = { measured, converted };
    f.rowColumns = { QStringLiteral("channel"), QStringLiteral("meas_value"), QStringLiteral("convert_value"),
        QStringLiteral("decimals"), QStringLiteral("unit") };
    f.rowMapper = readTransmitterRow;
    f.missingColumn = HistoryFamily::MissingColumn::QueryFailed;
    f.chart.header = HistoryChartSetup::Header::ChannelToggle;
    f.mobile.statistics = HistoryMobileSetup::Statistics { .countsSelectedSeries = true };
    // The phone stacks the measured over the converted value on the stack's
    // one time axis, each titled by its newest point's label alone ("电压",
    // "电流mA", "转换值"), as its tooltips are.
    for (const int series : { kMeasured, kConverted })
        f.mobile.stack.append({ .series = { series },
            .title = HistoryStackChart::Title::ByPoints,
            .heightShare = 0.94 / 2,
            .namesUnit = false,
            .dcValueTexts = true });
    f.tableColumns = {
        tableColumn("time", 160, timeCell),
        tableColumn(
            "measured_value", 100, [](const HistoryRow& r, const DeviceModel&) { return measuredText(r); }),
        tableColumn(
            "converted_value", 100, [](const HistoryRow& r, const DeviceModel&) { return convertedCell(r); }),
        tableColumn("device_id", 110, idCell),
        tableColumn("device_name", 130, nameCell),
        tableColumn("remarks", 0, remarkCell),
    };
    f.tableMinimumWidth = 750;
    f.mobile.table = { .widths = { 110, 90, 90, 90, 130, 160 }, .minimumWidth = 700 };
    f.csvColumns = {
        { translated("time"), csvTime },
        { translated("device_id"), csvId },
        { translated("device_name"), csvName },
        { translated("measured_value"),
            [](QByteArray& out, const HistoryRow& r, const HistoryCsvContext&) {
                out.append(measuredText(r).toUtf8());
            } },
        { translated("converted_value"),
            [](QByteArray& out, const HistoryRow& r, const HistoryCsvContext&) {
                CsvUtil::appendField(out, convertedCell(r));
            } },
        { translated("is_marked"), csvMark },
        { translated("device_remarks"), csvRemark },
    };
    return f;
}

}

const HistoryFamily& multimeterHistoryFamily(bool colourScreen)
{
    static const HistoryFamily noLcd = meter_history::makeMultimeter(false);
    static const HistoryFamily colour = meter_history::makeMultimeter(true);
    return colourScreen ? colour : noLcd;
}

const HistoryFamily& transmitterHistoryFamily()
{
    static const HistoryFamily f = meter_history::makeTransmitter();
    return f;
}
