/*
 * Describes the DC voltage and current collectors to the shared panel code as one PanelCoreFamily
 * value made of constants and lambdas. The shown, copied and exported numbers all come from volts,
 * milliamps and amps, which ask the family catalogue for the display value of a record. Power is
 * not read from the record but multiplied from those numbers. The device settings choose what the
 * list, the clipboard and the mark dialog contain, whereas the CSV export has a fixed set of
 * columns and the sign request sends the record's own fields.
 */
#include "controllers/panel/dc_collect_panel_logic.h"

#include "controllers/panel/panel_core_family.h"
#include "models/dc_measurements.h"
#include "models/device_model.h"
#include "translations/app_translations.h"
#include "utils/csv_util.h"
#include "utils/dc_format_util.h"
#include "utils/families/family_catalogue.h"

#include <QDateTime>

#include <nlohmann/json.hpp>

#include <cmath>

namespace DCCollect
{

// The entry of D4 stands for the whole family, so D5 and D6 readings are displayed by the same
// catalogue quantities.
const DeviceFamily& catalogueFamily()
{
    return FamilyCatalogue::forModel(QStringLiteral("D4"));
}

// The catalogue lives as long as the process: its entries can be kept.
double volts(const DCVoltageCurrentMeasurement& m)
{
    // The lookup by name runs once, at the first call, and the pointer is reused for each later
    // reading.
    static const auto* q = catalogueFamily().quantity(QStringLiteral("voltage"));
    // A reading without a display value becomes NaN rather than 0, so it cannot be taken for a
    // measured zero. NaN also carries through multiplication: a power with one unknown factor is
    // unknown too.
    return q->display(m).value_or(qQNaN());
}
double milliamps(const DCVoltageCurrentMeasurement& m)
{
    static const auto* q = catalogueFamily().quantity(QStringLiteral("current_ma"));
    return q->display(m).value_or(qQNaN());
}
// Amps and milliamps are two separate quantities of the record, neither converted from the other,
// so one may be NaN while the other has a value.
double amps(const DCVoltageCurrentMeasurement& m)
{
    static const auto* q = catalogueFamily().quantity(QStringLiteral("current_a"));
    return q->display(m).value_or(qQNaN());
}

namespace
{

// The cast is not checked at run time: the record must already have passed the accepts test of the
// family, otherwise the behaviour is undefined.
const DCVoltageCurrentMeasurement& dc(const MeasurementModel& m)
{
    return static_cast<const DCVoltageCurrentMeasurement&>(m);
}

// Three decimals for the CSV cells, so 1.5 gives "1.500". NaN is spelled out here because
// QString::number would write it as "nan".
QString fixed3(double v)
{
    return std::isnan(v) ? QStringLiteral("NaN") : QString::number(v, 'f', 3);
}

// The shown values of a reading, as the list and the clipboard give them.
QStringList shownValues(const DCVoltageCurrentMeasurement& m, const DeviceSettings& s, bool withPowerUnits)
{
    const double v = volts(m), ma = milliamps(m), a = amps(m);
    QStringList out;
    if (s.showVoltage)
        out << formatDcValue(v);
    if (s.showCurrentMa)
        out << formatDcValue(ma);
    if (s.showCurrentA)
        out << formatDcValue(a);
    // Power needs both of its factors on display: hiding the voltage hides both powers. Volts
    // times milliamps gives milliwatts without a conversion, so 12 V and 5 mA make 60 mW.
    if (s.showVoltage && s.showCurrentMa)
        out << formatDcValue(v * ma) + (withPowerUnits ? QStringLiteral(" mW") : QString());
    if (s.showVoltage && s.showCurrentA)
        out << formatDcValue(v * a) + (withPowerUnits ? QStringLiteral(" W") : QString());
    return out;
}

// The columns are rebuilt from the settings given, with time first and device and remarks last.
// The order of the values between them matches shownValues, so a copied line reads like the list
// row.
QList<PanelListColumn> listColumns(const DeviceSettings& s)
{
    // Turns a reader of a DC record into the cell function of a column. The reader is captured by
    // copy because the cell function lives on in the returned list after this call ends.
    auto value = [](std::function<double(const DCVoltageCurrentMeasurement&)> f) {
        return [f](const MarkedMeasurement& e, const DeviceModel*) {
            return formatDcValue(f(dc(*e.measurement)));
        };
    };
    QList<PanelListColumn> c;
    c << PanelListColumn { QStringLiteral("time"), 0.67, [](const MarkedMeasurement& e, const DeviceModel*) {
                              return e.measurement->timestamp.toString(QStringLiteral("HH:mm:ss"));
                          } };
    if (s.showVoltage)
        c << PanelListColumn { QStringLiteral("voltage"), 1.0, value(volts) };
    if (s.showCurrentMa)
        c << PanelListColumn { QStringLiteral("current_ma"), 1.0, value(milliamps) };
    if (s.showCurrentA)
        c << PanelListColumn { QStringLiteral("current_a"), 1.0, value(amps) };
    if (s.showVoltage && s.showCurrentMa)
        c << PanelListColumn { QStringLiteral("power_ma_mw"), 1.2,
            value([](const DCVoltageCurrentMeasurement& m) { return volts(m) * milliamps(m); }) };
    if (s.showVoltage && s.showCurrentA)
        c << PanelListColumn { QStringLiteral("power_a_w"), 1.0,
            value([](const DCVoltageCurrentMeasurement& m) { return volts(m) * amps(m); }) };
    c << PanelListColumn { QStringLiteral("device_id"), 1.0,
        [](const MarkedMeasurement& e, const DeviceModel*) { return e.measurement->deviceId; } };
    // The device may be null, in which case the cell stays empty.
    c << PanelListColumn { QStringLiteral("device_name"), 1.0,
        [](const MarkedMeasurement&, const DeviceModel* d) { return d ? d->deviceName : QString(); } };
    c << PanelListColumn { QStringLiteral("remarks"), 1.2,
        [](const MarkedMeasurement& e, const DeviceModel*) { return e.note.value_or(QString()); } };
    return c;
}

PanelCoreFamily makeCoreFamily()
{
    PanelCoreFamily f;
    f.name = QStringLiteral("DC collector");
    f.modelCodes = { QStringLiteral("D4"), QStringLiteral("D5"), QStringLiteral("D6") };
    f.categoryKey = QStringLiteral("dc_collection");
    // The one place where the type of a record is really tested; the other lambdas reach the DC
    // fields through dc() and rely on it.
    f.accepts = [](const MeasurementModel& m) {
        return dynamic_cast<const DCVoltageCurrentMeasurement*>(&m) != nullptr;
    };
    // Each entry pairs the reader of a value with the setting that shows it. The readers return
    // NaN for a missing value, so whoever uses them has to expect it.
    f.quantities = {
        PanelQuantity { QStringLiteral("voltage"), QStringLiteral("V"), 0xFF2196F3,
            [](const MeasurementModel& m) { return volts(dc(m)); },
            [](const DeviceSettings& s) { return s.showVoltage; }, {} },
        PanelQuantity { QStringLiteral("current_ma"), QStringLiteral("mA"), 0xFFF44336,
            [](const MeasurementModel& m) { return milliamps(dc(m)); },
            [](const DeviceSettings& s) { return s.showCurrentMa; }, {} },
        PanelQuantity { QStringLiteral("current_a"), QStringLiteral("A"), 0xFF4CAF50,
            [](const MeasurementModel& m) { return amps(dc(m)); },
            [](const DeviceSettings& s) { return s.showCurrentA; }, {} },
    };
    f.openCommands = { PanelCommand { 0x0A03, {} }, PanelCommand { 0x0A06, {} } };
    f.listFitsWidth = true;
    f.listColumns = [](const DeviceSettings& s, const std::vector<MarkedMeasurement>&,
                        const MeasuringPanelBase*) { return listColumns(s); };
    // Gives "time,name[id],values,备注:note". An unknown device leaves the name empty but keeps the
    // brackets with the id, and with all values hidden the two commas around them stand side by
    // side.
    f.copyText = [](const MarkedMeasurement& e, const DeviceModel* d, const DeviceSettings& s) {
        const auto& m = dc(*e.measurement);
        return m.timestamp.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(',')
            + (d ? d->deviceName : QString()) + QLatin1Char('[') + m.deviceId + QStringLiteral("],")
            + shownValues(m, s, true).join(QLatin1Char(',')) + QStringLiteral(",备注:")
            + e.note.value_or(QString());
    };
    f.limitsRoute = QStringLiteral("/set_exceed_limits");
    f.signEndpoint = QStringLiteral("/v2/dccj/sign");
    // Sends the fields as the record holds them, not the display values, so the settings and the
    // catalogue have no influence on what is signed. The ordered JSON type keeps the keys in the
    // order of insertion, and the texts go out as UTF-8.
    f.signBody = [](const QString& deviceId, const MeasurementModel& m, const QString& note) {
        const auto& r = dc(m);
        nlohmann::ordered_json body;
        body["device_id"] = deviceId.toStdString();
        body["dcv_value"] = r.dcvValue;
        body["dcma_value"] = r.dcmaValue;
        body["dca_value"] = r.dcaValue;
        body["sign"] = note.toStdString();
        return body;
    };
    // Follows the same conditions and order as shownValues, with a translated label and a unit on
    // each line.
    f.markDialogLines = [](const MeasurementModel& m, const DeviceSettings& s) {
        const auto& r = dc(m);
        const double v = volts(r), ma = milliamps(r), a = amps(r);
        QStringList lines;
        if (s.showVoltage)
            lines << tr_("voltage") + QStringLiteral(": ") + formatDcValue(v) + QStringLiteral(" V");
        if (s.showCurrentMa)
            lines << tr_("current_ma") + QStringLiteral(": ") + formatDcValue(ma) + QStringLiteral(" mA");
        if (s.showCurrentA)
            lines << tr_("current_a") + QStringLiteral(": ") + formatDcValue(a) + QStringLiteral(" A");
        if (s.showVoltage && s.showCurrentMa)
            lines << tr_("power_ma_mw") + QStringLiteral(": ") + formatDcValue(v * ma)
                    + QStringLiteral(" mW");
        if (s.showVoltage && s.showCurrentA)
            lines << tr_("power_a_w") + QStringLiteral(": ") + formatDcValue(v * a) + QStringLiteral(" W");
        return lines;
    };
    // Ten columns whatever the settings hide; csvRow must give its cells in exactly this order and
    // number, as nothing else ties the two together.
    f.csvHeader = [](const std::vector<MarkedMeasurement>&) {
        return QStringList { tr_("time"), tr_("device_id"), tr_("device_name"),
            tr_("voltage") + QStringLiteral("(V)"), tr_("current_ma_ma"), tr_("current_a_a"),
            tr_("power_ma_mw"), tr_("power_a_w"), tr_("is_marked"), tr_("device_remarks") };
    };
    // Unlike the list, a row carries the full date and the powers even when their factors are
    // hidden. With 12 V and 5 mA the milliwatt cell is "60.000"; a missing current makes both its
    // own cell and that power "NaN".
    f.csvRow = [](const MarkedMeasurement& e, const DeviceModel& d) {
        const auto& r = dc(*e.measurement);
        const double v = volts(r), ma = milliamps(r), a = amps(r);
        // Names and notes are quoted by the CSV rule when they hold a comma,
        // a quote or a line break; the numbers never need it.
        return QStringList { r.timestamp.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
            CsvUtil::field(d.deviceId), CsvUtil::field(d.deviceName), fixed3(v), fixed3(ma), fixed3(a),
            fixed3(v * ma), fixed3(v * a), tr_(e.isMarked ? "yes" : "no"),
            CsvUtil::field(e.note.value_or(QString())) }
            .join(QLatin1Char(','));
    };
    return f;
}

}

// Built at the first call and then shared, so the reference stays valid for callers that keep it.
const PanelCoreFamily& coreFamily()
{
    static const PanelCoreFamily f = makeCoreFamily();
    return f;
}

}
