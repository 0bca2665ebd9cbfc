#include "controllers/cloud_history/history_csv.h"
#include "controllers/cloud_history/history_family.h"

#include "models/device_model.h"
#include "translations/app_translations.h"
#include "utils/csv_util.h"
#include "utils/dc_format_util.h"
#include "utils/families/family_catalogue.h"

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

// The CSV cells. A shifted column breaks every later cell, so the texts that
// come from users (id, name, mark note) are quoted by the shared rule
// wherever they hold a separator, a quote or a line break.
void csvTime(QByteArray& out, const HistoryRow& r, const HistoryCsvContext&)
{
    appendHistoryTime(out, r.time);
}
void csvId(QByteArray& out, const HistoryRow&, const HistoryCsvContext& c)
{
    out.append(c.deviceId);
}
void csvName(QByteArray& out, const HistoryRow&, const HistoryCsvContext& c)
{
    out.append(c.deviceName);
}
void csvMark(QByteArray& out, const HistoryRow& r, const HistoryCsvContext& c)
{
    out.append(r.isMarked ? c.yes : c.no);
}
void csvRemark(QByteArray& out, const HistoryRow& r, const HistoryCsvContext&)
{
    CsvUtil::appendField(out, r.remark);
}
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
    f.missingColumn = HistoryFamily::MissingColumn::QueryFailed;
    f.minCells = 0;
    f.chart.header = HistoryChartSetup::Header::ChannelToggle;
    f.chart.valueAxis = HistoryChartSetup::ValueAxis::Automatic;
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
    f.modelCodes = { QStringLiteral("D3"), QStringLiteral("A3") };
    f.values = { historyColumn(QStringLiteral("D3"), "voltage", "voltage", "电压", "voltage", 0xFF2196F3) };
    f.missingColumn = HistoryFamily::MissingColumn::NoDataFound;
    f.minCells = 3;
    f.chart.header = HistoryChartSetup::Header::Legend;
    f.chart.legendKey = QStringLiteral("voltage_v");
    f.chart.valueAxis = HistoryChartSetup::ValueAxis::MultiplesOf8;
    f.tableColumns = {
        historyTableColumn("time", 160, historyTimeCell),
        historyTableColumn("voltage_v", 100, historyValueCell(0)),
        historyTableColumn(
            "device_id", 120, [](const HistoryRow&, const DeviceModel& d) { return d.deviceId; }),
        historyTableColumn(
            "device_name", 150, [](const HistoryRow&, const DeviceModel& d) { return d.deviceName; }),
        historyTableColumn("remarks", 0, [](const HistoryRow& r, const DeviceModel&) { return r.remark; }),
    };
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
