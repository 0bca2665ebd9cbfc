/*
 * Builds the descriptor that the measuring panel works from for the DC collectors, and the display
 * values it uses. coreFamily() has makeCoreFamily() fill it once, with the settings part left to
 * addSettings(). The list, the copied line, the mark dialog and the CSV all read volts(),
 * milliamps() and amps(), so they share the catalogue's scales and differ only in formatting.
 * Power is not read from the device but multiplied where it is needed. A missing value travels as
 * NaN, also through these products.
 */
#include "controllers/panel/families/dc/dc_collect_panel_logic.h"

#include "controllers/panel/template/panel_core_family.h"
#include "controllers/panel/template/panel_csv.h"
#include "controllers/panel/template/panel_sign.h"
#include "models/dc_measurements.h"
#include "models/device_model.h"
#include "translations/app_translations.h"
#include "utils/dc_format_util.h"
#include "utils/families/family_catalogue.h"

#include <QDateTime>

#include <nlohmann/json.hpp>

#include <cmath>

namespace DCCollect
{

const DeviceFamily& catalogueFamily()
{
    // The D4 entry serves D5 and D6 as well, since one descriptor covers all three models.
    return FamilyCatalogue::forModel(QStringLiteral("D4"));
}

// The catalogue lives as long as the process: its entries can be kept.
double volts(const DCVoltageCurrentMeasurement& m)
{
    // The static pointer is looked up on the first call only. It is used without a null test, so
    // the catalogue must keep this key. A raw 12 500 000 µV reads as 12.5 V.
    static const auto* q = catalogueFamily().quantity(QStringLiteral("voltage"));
    return q->display(m).value_or(qQNaN());
}
double milliamps(const DCVoltageCurrentMeasurement& m)
{
    static const auto* q = catalogueFamily().quantity(QStringLiteral("current_ma"));
    return q->display(m).value_or(qQNaN());
}
double amps(const DCVoltageCurrentMeasurement& m)
{
    // The A current has a catalogue entry of its own; it is not milliamps() divided by 1000.
    static const auto* q = catalogueFamily().quantity(QStringLiteral("current_a"));
    return q->display(m).value_or(qQNaN());
}

namespace
{

const DCVoltageCurrentMeasurement& dc(const MeasurementModel& m)
{
    // The cast is unchecked, so it may be given only readings that pass the accepts test in
    // makeCoreFamily().
    return static_cast<const DCVoltageCurrentMeasurement&>(m);
}

QString fixed3(double v)
{
    // QString::number would write "nan" in lower case, so the text for a missing value is spelled
    // out. 1.23456 becomes "1.235".
    return std::isnan(v) ? QStringLiteral("NaN") : QString::number(v, 'f', 3);
}

QList<PanelListColumn> listColumns(const DeviceSettings& s)
{
    // Adapts a function of a reading to a list cell. f is captured by copy because the returned
    // lambda outlives this call.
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
    // A power column needs both of its factors on show. It multiplies the unrounded values: 12 V
    // and 250 mA give 3000 mW.
    if (s.showVoltage && s.showCurrentMa)
        c << PanelListColumn { QStringLiteral("power_ma_mw"), 1.2,
            value([](const DCVoltageCurrentMeasurement& m) { return volts(m) * milliamps(m); }) };
    if (s.showVoltage && s.showCurrentA)
        c << PanelListColumn { QStringLiteral("power_a_w"), 1.0,
            value([](const DCVoltageCurrentMeasurement& m) { return volts(m) * amps(m); }) };
    c << PanelListColumn { QStringLiteral("device_id"), 1.0,
        [](const MarkedMeasurement& e, const DeviceModel*) { return e.measurement->deviceId; } };
    // The device may be null here, which leaves the name empty.
    c << PanelListColumn { QStringLiteral("device_name"), 1.0,
        [](const MarkedMeasurement&, const DeviceModel* d) { return d ? d->deviceName : QString(); } };
    c << PanelListColumn { QStringLiteral("remarks"), 1.2,
        [](const MarkedMeasurement& e, const DeviceModel*) { return e.note.value_or(QString()); } };
    return c;
}

// The mark dialog's lines: the values the view settings show.
QStringList markDialogLines(const MeasurementModel& m, const DeviceSettings& s)
{
    const auto& r = dc(m);
    // All three are read whatever the settings show, because the power lines below reuse them.
    const double v = volts(r), ma = milliamps(r), a = amps(r);
    QStringList lines;
    if (s.showVoltage)
        lines << tr_("voltage") + QStringLiteral(": ") + formatDcValue(v) + QStringLiteral(" V");
    if (s.showCurrentMa)
        lines << tr_("current_ma") + QStringLiteral(": ") + formatDcValue(ma) + QStringLiteral(" mA");
    if (s.showCurrentA)
        lines << tr_("current_a") + QStringLiteral(": ") + formatDcValue(a) + QStringLiteral(" A");
    if (s.showVoltage && s.showCurrentMa)
        lines << tr_("power_ma_mw") + QStringLiteral(": ") + formatDcValue(v * ma) + QStringLiteral(" mW");
    if (s.showVoltage && s.showCurrentA)
        lines << tr_("power_a_w") + QStringLiteral(": ") + formatDcValue(v * a) + QStringLiteral(" W");
    return lines;
}

// The sampling sheet, the settings items and the display switches.
void addSettings(PanelCoreFamily& f)
{
    // 0x0A01 [t hi, t lo], t 10-60000; slider 1-10 s by 0.5 s, whole seconds
    // typed: the template's sheet as it is.
    f.sampling = SamplingCommand {};
    // The phone's list: fixed widths, the device's name and the note share the rest.
    f.mobile.listColumnWidths = { { QStringLiteral("time"), 60 }, { QStringLiteral("voltage"), 70 },
        { QStringLiteral("current_ma"), 70 }, { QStringLiteral("current_a"), 70 },
        { QStringLiteral("power_ma_mw"), 120 }, { QStringLiteral("power_a_w"), 110 },
        { QStringLiteral("device_id"), 85 } };
    // The column names in the widths above must equal the keys in listColumns(); a name changed in
    // one place has to change in the other.
    f.mobile.intervalLogKey = QStringLiteral("received_acquisition_frequency");
    // The shunt entry carries a test on the start of the device id, which ties it to ids beginning
    // with D6; the other two entries have no such test.
    f.settingsItems = {
        PanelSettingsItem { QStringLiteral("set_shunt"), true,
            [](const QString& id) { return id.startsWith(QLatin1String("D6")); } },
        PanelSettingsItem { QStringLiteral("measurement_zero") },
        PanelSettingsItem { QStringLiteral("set_measure_offset") },
    };
    // The keys speak of hiding, but the flag handed over means show: true makes the quantity
    // visible. Each switch returns a changed copy of the settings and names just its own flag.
    f.displaySwitches = {
        PanelDisplaySwitch { QStringLiteral("hide_voltage"), QStringLiteral("at_least_one_display"),
            [](const DeviceSettings& s) { return s.showVoltage; },
            [](const DeviceSettings& s, bool show) { return s.copyWith({ .showVoltage = show }); } },
        PanelDisplaySwitch { QStringLiteral("hide_current_ma"), QStringLiteral("cannot_hide_all"),
            [](const DeviceSettings& s) { return s.showCurrentMa; },
            [](const DeviceSettings& s, bool show) { return s.copyWith({ .showCurrentMa = show }); } },
        PanelDisplaySwitch { QStringLiteral("hide_current_a"), QStringLiteral("cannot_hide_all"),
            [](const DeviceSettings& s) { return s.showCurrentA; },
            [](const DeviceSettings& s, bool show) { return s.copyWith({ .showCurrentA = show }); } },
    };
}

PanelCoreFamily makeCoreFamily()
{
    PanelCoreFamily f;
    f.name = QStringLiteral("DC collector");
    f.modelCodes = { QStringLiteral("D4"), QStringLiteral("D5"), QStringLiteral("D6") };
    f.categoryKey = QStringLiteral("dc_collection");
    // This test is what makes the unchecked cast in dc() valid for the functions below.
    f.accepts = [](const MeasurementModel& m) {
        return dynamic_cast<const DCVoltageCurrentMeasurement*>(&m) != nullptr;
    };
    // Each quantity pairs its value with the view setting that shows it. The names match the
    // catalogue keys read by volts(), milliamps() and amps().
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
    // The columns follow from the view settings alone; the entries and the panel passed in are
    // ignored.
    f.listColumns = [](const DeviceSettings& s, const std::vector<MarkedMeasurement>&,
                        const MeasuringPanelBase*) { return listColumns(s); };
    // The values the view settings show, as the list gives them.
    auto copied = [](double (*v)(const DCVoltageCurrentMeasurement&), const char* unit,
                      bool (*shown)(const DeviceSettings&)) {
        // v and unit are captured by value because the field stays in the descriptor after this
        // function ends. The unit pointer remains valid since the callers pass string literals.
        return PanelCopyField { [v, unit](const MarkedMeasurement& e) {
                                   return formatDcValue(v(dc(*e.measurement))) + QString::fromLatin1(unit);
                               },
            shown };
    };
    // Voltage and currents are copied without a unit, while the two powers carry " mW" and " W",
    // which tells them apart. A power is copied only when both of its factors are shown.
    f.copyLine.fields = {
        copied(volts, "", [](const DeviceSettings& s) { return s.showVoltage; }),
        copied(milliamps, "", [](const DeviceSettings& s) { return s.showCurrentMa; }),
        copied(amps, "", [](const DeviceSettings& s) { return s.showCurrentA; }),
        copied([](const DCVoltageCurrentMeasurement& r) { return volts(r) * milliamps(r); }, " mW",
            [](const DeviceSettings& s) { return s.showVoltage && s.showCurrentMa; }),
        copied([](const DCVoltageCurrentMeasurement& r) { return volts(r) * amps(r); }, " W",
            [](const DeviceSettings& s) { return s.showVoltage && s.showCurrentA; }),
    };
    f.limitsRoute = QStringLiteral("/set_exceed_limits");
    f.signEndpoint = QStringLiteral("/v2/dccj/sign");
    using F = DCVoltageCurrentFields;
    // These are the reading's stored fields, not the scaled display values, and no view setting
    // leaves one out.
    f.signFields = { PanelSign::member<DCVoltageCurrentMeasurement>("dcv_value", &F::dcvValue),
        PanelSign::member<DCVoltageCurrentMeasurement>("dcma_value", &F::dcmaValue),
        PanelSign::member<DCVoltageCurrentMeasurement>("dca_value", &F::dcaValue) };
    f.markDialogLines = markDialogLines;
    // Every value with 3 decimals, whatever the view settings show.
    auto value = [](const char* key, const QString& suffix, double (*v)(const DCVoltageCurrentMeasurement&)) {
        // Captures the value function by copy, as the column is kept in the descriptor. A missing
        // value is written as "NaN" by fixed3().
        return PanelCsv::plain(
            key,
            [v](const MarkedMeasurement& e, const DeviceModel&) { return fixed3(v(dc(*e.measurement))); },
            suffix);
    };
    // The powers are multiplied first and rounded last: 1.2346 V times 2 A is written as 2.469,
    // where rounding the voltage first would give 2.470.
    f.csvColumns = { PanelCsv::time(), PanelCsv::deviceId(), PanelCsv::deviceName(),
        value("voltage", QStringLiteral("(V)"), volts), value("current_ma_ma", {}, milliamps),
        value("current_a_a", {}, amps),
        value(
            "power_ma_mw", {}, [](const DCVoltageCurrentMeasurement& r) { return volts(r) * milliamps(r); }),
        value("power_a_w", {}, [](const DCVoltageCurrentMeasurement& r) { return volts(r) * amps(r); }),
        PanelCsv::marked(), PanelCsv::note() };
    // Fills the remaining fields of the same object, so it has to run before f is returned.
    addSettings(f);
    return f;
}

}

const PanelCoreFamily& coreFamily()
{
    // Built on the first call and shared from then on; C++ runs this initialisation once even when
    // threads race for it. Settings that change later reach the descriptor as arguments of its
    // lambdas, not by building it again.
    static const PanelCoreFamily f = makeCoreFamily();
    return f;
}

}
