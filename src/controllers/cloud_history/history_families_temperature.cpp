#include "controllers/cloud_history/history_csv.h"
#include "controllers/cloud_history/history_family.h"

#include "models/device_model.h"
#include "translations/app_translations.h"
#include "utils/csv_util.h"
#include "utils/dc_format_util.h"
#include "utils/families/family_catalogue.h"

#include <cmath>
#include <utility>

// The temperature collectors' history: the E6's temperature and humidity, the
// E5's two temperature channels. A reading outside what the sensor measures
// (the catalogue's bounds, both included) is a probe that is not connected:
// no point, no part in the statistics, "disconnected" in the table and CSV.
namespace temperature_history
{

const QString kTimePattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString oneDecimal(double v)
{
    return formatFixed(v, 1);
}

// A plotted column with the catalogue's scale and valid range.
HistoryValueColumn series(const QString& model, const char* quantity, const char* column, const char* key,
    quint32 argb, const char* axisUnit)
{
    const FamilyQuantity* q = FamilyCatalogue::forModel(model).quantity(QString::fromLatin1(quantity));
    HistoryValueColumn c;
    c.name = QString::fromLatin1(column);
    c.divisor = q ? q->scale : 1000;
    if (q && std::isfinite(q->validMin))
        c.validMin = q->validMin;
    if (q && std::isfinite(q->validMax))
        c.validMax = q->validMax;
    c.unit = QString::fromUtf8(axisUnit);
    c.seriesLabel = QString::fromLatin1(key);
    c.toggleKey = QString::fromLatin1(key);
    c.argb = argb;
    c.format = oneDecimal;
    return c;
}

// A value with one decimal and its unit, or "disconnected" for a reading that
// gives no point.
std::function<QString(const HistoryRow&, const DeviceModel&)> valueCell(int index, const char* unit)
{
    return [index, unit = QString::fromUtf8(unit)](const HistoryRow& r, const DeviceModel&) {
        const double v = r.values[index];
        return std::isnan(v) ? tr_("disconnected") : formatFixed(v, 1) + QLatin1Char(' ') + unit;
    };
}

std::function<void(QByteArray&, const HistoryRow&, const HistoryCsvContext&)> csvValue(int index)
{
    return [index](QByteArray& out, const HistoryRow& r, const HistoryCsvContext& c) {
        const double v = r.values[index];
        if (std::isnan(v))
            out.append(c.disconnected);
        else
            appendFixed(out, v, 1);
    };
}

HistoryTableColumn tableColumn(
    const char* key, double width, std::function<QString(const HistoryRow&, const DeviceModel&)> cell)
{
    return HistoryTableColumn { QString::fromLatin1(key), width, std::move(cell) };
}

std::function<QString()> header(const char* key, const char* suffix = "")
{
    return [key, suffix] { return tr_(QString::fromLatin1(key)) + QString::fromUtf8(suffix); };
}

QList<HistoryTableColumn> tableColumns(const char* first, const char* second, const char* secondUnit)
{
    return {
        tableColumn("time", 160,
            [](const HistoryRow& r, const DeviceModel&) { return r.time.toString(kTimePattern); }),
        tableColumn(first, 100, valueCell(0, "℃")),
        tableColumn(second, 100, valueCell(1, secondUnit)),
        tableColumn("device_id", 120, [](const HistoryRow&, const DeviceModel& d) { return d.deviceId; }),
        tableColumn("device_name", 150, [](const HistoryRow&, const DeviceModel& d) { return d.deviceName; }),
        tableColumn("remarks", 0, [](const HistoryRow& r, const DeviceModel&) { return r.remark; }),
    };
}

// The phone's list: the readings at one decimal under headers that name
// the unit (a key of its own, or the key and the unit after it).
QList<HistoryTableColumn> phoneTableColumns(const char* first, const char* second,
    std::function<QString()> firstHeader = {}, std::function<QString()> secondHeader = {})
{
    const auto reading = [](int index) {
        return [index](const HistoryRow& r, const DeviceModel&) {
            const double v = r.values[index];
            return std::isnan(v) ? tr_("disconnected") : formatFixed(v, 1);
        };
    };
    QList<HistoryTableColumn> columns {
        tableColumn("time", 120,
            [](const HistoryRow& r, const DeviceModel&) { return r.time.toString(kTimePattern); }),
        tableColumn(first, 85, reading(0)),
        tableColumn(second, 85, reading(1)),
        tableColumn("device_id", 95, [](const HistoryRow&, const DeviceModel& d) { return d.deviceId; }),
        tableColumn("device_name", 150, [](const HistoryRow&, const DeviceModel& d) { return d.deviceName; }),
        tableColumn("remarks", 200, [](const HistoryRow& r, const DeviceModel&) { return r.remark; }),
    };
    columns[1].header = std::move(firstHeader);
    columns[2].header = std::move(secondHeader);
    return columns;
}

QList<HistoryCsvColumn> csvColumns(
    const char* first, const char* second, const char* secondUnit, const char* marked, const char* remark)
{
    return {
        { header("time"),
            [](QByteArray& o, const HistoryRow& r, const HistoryCsvContext&) {
                appendHistoryTime(o, r.time);
            } },
        { header("device_id"),
            [](QByteArray& o, const HistoryRow&, const HistoryCsvContext& c) { o.append(c.deviceId); } },
        { header("device_name"),
            [](QByteArray& o, const HistoryRow&, const HistoryCsvContext& c) { o.append(c.deviceName); } },
        { header(first, "(℃)"), csvValue(0) },
        { header(second, secondUnit), csvValue(1) },
        { header(marked),
            [](QByteArray& o, const HistoryRow& r, const HistoryCsvContext& c) {
                o.append(r.isMarked ? c.yes : c.no);
            } },
        { header(remark),
            [](QByteArray& o, const HistoryRow& r, const HistoryCsvContext&) {
                CsvUtil::appendField(o, r.remark);
            } },
    };
}

HistoryFamily makeTempHumidity()
{
    const QString e6 = QStringLiteral("E6");
    HistoryFamily f;
    f.name = QStringLiteral("temp_humidity");
    f.modelCodes = { e6 };
    f.contactsFailureLog = QString::fromUtf8("加载通知联系人失败: ");
    HistoryValueColumn temperature
        = series(e6, "temperature", "tandh1_value", "temperature", 0xFFF44336, "℃");
    HistoryValueColumn humidity = series(e6, "humidity", "tandh2_value", "humidity", 0xFF2196F3, "%RH");
    for (HistoryValueColumn* c : { &temperature, &humidity }) {
        // The chart and the statistics read the value as its one-decimal
        // text does; the table and the CSV round the whole value themselves.
        c->pointDecimals = 1;
        c->axisLabelFormat = QStringLiteral("%.1f ") + c->unit;
        c->statisticsSuffix = QLatin1Char(' ') + c->unit;
    }
    humidity.axisLabelFormat = QStringLiteral("%.1f %%RH");
    f.values = { temperature, humidity };
    f.missingColumn = HistoryFamily::MissingColumn::NoDataFound;
    f.statCount = HistoryFamily::StatCount::PooledPoints;
    f.statisticsByTab = true;
    f.chart.header = HistoryChartSetup::Header::ChannelToggle;
    f.chart.titleByToggleKey = true;
    f.chart.tooltipBorderBySeries = true;
    f.tableColumns = tableColumns("temperature", "humidity", "%RH");
    f.tableMinimumWidth = 800;
    f.csvColumns = csvColumns("temperature", "humidity", "(%)", "marked", "remarks");
    f.email.sentKey = QStringLiteral("email_sent_success");
    // 5026 is the empty range of that endpoint for every family.
    f.email.emptyRangeKey = QStringLiteral("no_data_in_time_range");
    f.email.exportFailedKey = QStringLiteral("email_send_failed");
    f.email.sendingKey = QStringLiteral("sending");
    f.email.logRequestError = false;
    f.rangeSaveFailureLog = QString::fromUtf8("保存上次查询时间范围失败: ");
    f.rangeReadFailureLog = QString::fromUtf8("获取上次查询时间范围失败: ");
    f.quietTimeFailures = true;
    f.mobile.dailyLabelLift = 15;
    // The phone's card: an empty first column beside each tab's figures,
    // which are the bare numbers (the tab names the quantity).
    f.mobile.statistics = HistoryMobileSetup::Statistics { .rowLabels = { QString() }, .figureUnits = false };
    return f;
}

HistoryFamily makeTwoChannelTemperature()
{
    const QString e5 = QStringLiteral("E5");
    HistoryFamily f;
    f.name = QStringLiteral("two_channel_temperature");
    f.modelCodes = { e5 };
    f.values = {
        series(e5, "temperature_1", "temp1_value", "temperature1", 0xFFFF6E40, "℃"),
        series(e5, "temperature_2", "temp2_value", "temperature2", 0xFF00BCD4, "℃"),
    };
    // The statistics are the controller's one-decimal texts as they stand.
    for (HistoryValueColumn& c : f.values)
        c.axisLabelFormat = QStringLiteral("%.1f ℃");
    // Both channels in one chart under the section's legend.
    f.tabs = { { QStringLiteral("temperature"), QString(), { 0, 1 },
        { QStringLiteral("temperature1"), QStringLiteral("temperature2") } } };
    f.missingColumn = HistoryFamily::MissingColumn::NoDataFound;
    f.statCount = HistoryFamily::StatCount::PooledPoints;
    f.chart.header = HistoryChartSetup::Header::Legend;
    f.statisticsChannelRows = true;
    f.chart.valueAxis = HistoryChartSetup::ValueAxis::MultiplesOf8;
    f.chart.transparentGround = true;
    f.chart.shortTimeRange = true;
    f.chart.xRangeGuard = false;
    f.tableColumns = tableColumns("temperature1_c", "temperature2_c", "℃");
    f.tableMinimumWidth = 800;
    f.csvColumns = csvColumns("temperature_1", "temperature_2", "(℃)", "is_marked", "mark_content");
    f.mobile.fourthRowHeight = 400;
    f.mobile.dailyLabelLift = 15;
    // The phone's card: a tab per channel over its table, whose first
    // column stays empty.
    f.mobile.statistics = HistoryMobileSetup::Statistics {
        .rowLabels = { QString(), QString() }, .figureUnits = false, .seriesTabs = true
    };
    return f;
}

}

const HistoryFamily& tempHumidityHistoryFamily()
{
    static const HistoryFamily f = temperature_history::makeTempHumidity();
    return f;
}

const HistoryFamily& tempHumidityPhoneHistoryFamily()
{
    static const HistoryFamily f = [] {
        HistoryFamily phone = temperature_history::makeTempHumidity();
        phone.name = QStringLiteral("temp_humidity_phone");
        for (HistoryValueColumn& c : phone.values)
            c.pointDecimals.reset();
        // Temperature over humidity, each chart over its own readings, in
        // the phone's colours.
        const auto chart = [](int series, const char* key, quint32 argb, const char* unitKey) {
            return HistoryStackChart { .series = { series },
                .seriesNames = { QString::fromLatin1(key) },
                .colours = { argb },
                .heightShare = 0.45,
                .valueAxis = HistoryChartSetup::ValueAxis::MultiplesOf8,
                .xRange = HistoryStackChart::XRange::Own,
                .maxZoom = 10,
                .legend = true,
                .legendClickHides = true,
                .tooltip = HistoryStackChart::Tooltip::Grouped,
                .tooltipBorderBySeries = true,
                .unitKey = QString::fromLatin1(unitKey),
                // Bare numbers on an untitled axis: the tooltip names the unit.
                .namesUnit = false,
                .emptyNamesSeries = true };
        };
        phone.mobile.stack = { chart(0, "temperature", 0xFFFF9800, "unit_c"),
            chart(1, "humidity", 0xFF2196F3, "unit_percent") };
        // The two cards 8 apart and nothing more round them.
        phone.mobile.stackGap = 8;
        phone.mobile.stackCardMargin = 0;
        phone.tableColumns = temperature_history::phoneTableColumns("temperature", "humidity",
            temperature_history::header("temperature", "(℃)"),
            temperature_history::header("humidity", "(%)"));
        phone.mobile.table.minimumWidth = 900;
        return phone;
    }();
    return f;
}

const HistoryFamily& twoChannelTemperatureHistoryFamily()
{
    static const HistoryFamily f = temperature_history::makeTwoChannelTemperature();
    return f;
}

const HistoryFamily& twoChannelTemperaturePhoneHistoryFamily()
{
    static const HistoryFamily f = [] {
        HistoryFamily phone = temperature_history::makeTwoChannelTemperature();
        phone.name = QStringLiteral("two_channel_temperature_phone");
        // One chart of both channels, 0.94 of the row's view, over the
        // points' own bounds, its legend under the plot (a tap hides a
        // channel), one tooltip for both at a time, zoomed down to a
        // hundredth: no header of the desktop's over it.
        phone.mobile.stack = { { .series = { 0, 1 },
            .seriesNames = { QStringLiteral("temperature1"), QStringLiteral("temperature2") },
            .heightShare = 0.94,
            .valueAxis = HistoryChartSetup::ValueAxis::MultiplesOf8,
            .xRange = HistoryStackChart::XRange::Own,
            .maxZoom = 100,
            .legend = true,
            .legendClickHides = true,
            .tooltip = HistoryStackChart::Tooltip::Grouped,
            .unitKey = QStringLiteral("unit_c"),
            .decimals = 1,
            .timeLead = QString::fromUtf8("时间: ") } };
        phone.tableColumns = temperature_history::phoneTableColumns("temperature1_c", "temperature2_c");
        phone.mobile.table.minimumWidth = 900;
        return phone;
    }();
    return f;
}

double HistoryValueColumn::pointValue(double v) const
{
    return pointDecimals && std::isfinite(v) ? formatFixed(v, *pointDecimals).toDouble() : v;
}

QString HistoryValueColumn::valueText(double v, const HistoryResultContext& result) const
{
    if (text)
        return text(v, result);
    return format ? format(v) : formatDcValue(v);
}
