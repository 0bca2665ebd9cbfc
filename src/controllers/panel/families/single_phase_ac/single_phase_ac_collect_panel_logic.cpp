/*
 * Turns single-phase AC readings into chart points, list cells, clipboard and note text, CSV
 * columns and upload fields, and hands these to the panel template as one PanelCoreFamily. A
 * reading's raw counts pass through the catalogue's scales in shown(), readers such as volts() and
 * hertz() return the result, and the builders below format it. The sign fields bypass that path
 * and take the raw counts. makeCoreFamily() runs once, while the callbacks it stores are called
 * later, so their lambdas capture by value.
 */
#include "controllers/panel/families/single_phase_ac/single_phase_ac_collect_panel_logic.h"

#include "controllers/panel/template/panel_core_family.h"
#include "controllers/panel/template/panel_csv.h"
#include "controllers/panel/template/panel_sign.h"
#include "models/ac_measurements.h"
#include "models/device_model.h"
#include "translations/app_translations.h"
#include "utils/dc_format_util.h"
#include "utils/families/family_catalogue.h"
#include "utils/single_phase_ac_format_util.h"

#include <QDateTime>

#include <nlohmann/json.hpp>

namespace SinglePhaseACCollect
{

// Both models share the A6 entry: an A7 reading is scaled and checked against limits by the same
// quantities, so a change to that entry changes both.
const DeviceFamily& catalogueFamily()
{
    return FamilyCatalogue::forModel(QStringLiteral("A6"));
}

namespace
{

// The catalogue lives as long as the process: its entries can be kept.
std::optional<double> shown(const SinglePhaseACMeasurement& m, const char* key)
{
    // A key the catalogue does not know ends as nullopt, just like a value the reading lacks, so a
    // mistyped key shows up as a missing number and not as an error.
    const FamilyQuantity* q = catalogueFamily().quantity(QString::fromLatin1(key));
    return q ? q->display(m) : std::nullopt;
}

// The cast is unchecked, so the caller must already know that the record is a
// SinglePhaseACMeasurement; for another type the behaviour is undefined. The accepts callback in
// makeCoreFamily() is the matching test.
const SinglePhaseACMeasurement& ac(const MeasurementModel& m)
{
    return static_cast<const SinglePhaseACMeasurement&>(m);
}

}

// A missing value becomes NaN, which lets this reader and the next five return a plain double and
// fit the Reading signature. NaN is unequal even to itself, so test for it with qIsNaN() and not
// with ==.
double volts(const SinglePhaseACMeasurement& m)
{
    return shown(m, "voltage").value_or(qQNaN());
}
double amps(const SinglePhaseACMeasurement& m)
{
    return shown(m, "current").value_or(qQNaN());
}
double watts(const SinglePhaseACMeasurement& m)
{
    return shown(m, "power").value_or(qQNaN());
}
double voltAmperes(const SinglePhaseACMeasurement& m)
{
    return shown(m, "apparent_power").value_or(qQNaN());
}
double powerFactor(const SinglePhaseACMeasurement& m)
{
    return shown(m, "power_factor").value_or(qQNaN());
}
double kilowattHours(const SinglePhaseACMeasurement& m)
{
    return shown(m, "energy").value_or(qQNaN());
}
// Stays optional, unlike the other readers, because a reading may come without a frequency and
// each output words that gap its own way: "--" in the list, "--Hz" as the clipboard's missing
// text, an empty cell in the CSV.
std::optional<double> hertz(const SinglePhaseACMeasurement& m)
{
    return shown(m, "frequency");
}

namespace
{

using Reading = double (*)(const SinglePhaseACMeasurement&);

// Builds a quantity with a single series in the same colour. The two keys can differ: power is
// looked up as "power" but its series is named "active_power". A missing value reaches the series
// as NaN inside a filled optional, since the reader returns a plain double.
PanelQuantity charted(const char* key, const char* seriesKey, const char* unit, quint32 argb, Reading value)
{
    PanelQuantity q;
    q.key = QString::fromLatin1(key);
    q.unit = QString::fromLatin1(unit);
    q.argb = argb;
    q.group = { PanelSeries { QString::fromLatin1(seriesKey), argb,
        [value](const MeasurementModel& m) -> std::optional<double> { return value(ac(m)); } } };
    return q;
}

QString timeText(const MarkedMeasurement& e)
{
    return e.measurement->timestamp.toString(QStringLiteral("HH:mm:ss"));
}

// The "--" is needed because the newest row alone decides whether the column exists, so older rows
// without a frequency can stand under it.
QString frequencyCell(const SinglePhaseACMeasurement& m)
{
    const std::optional<double> f = hertz(m);
    return f ? formatFixed(*f, 2) : QStringLiteral("--");
}

// The list shows the frequency while its newest row carries one.
QList<PanelListColumn> listColumns(const std::vector<MarkedMeasurement>& rows)
{
    using Cell = std::function<QString(const SinglePhaseACMeasurement&)>;
    // Adapts a formatter that knows only the reading to the cell callback, which receives the
    // marked row and the device. The formatter is copied into the lambda because the columns
    // outlive this call.
    auto value = [](Cell f) {
        return [f](const MarkedMeasurement& e, const DeviceModel*) { return f(ac(*e.measurement)); };
    };
    // Three width classes for the columns. They add up to 9.54 without the frequency column and to
    // 10.21 with it.
    const double s = 0.67, m = 1.0, l = 1.2;
    QList<PanelListColumn> c {
        { QStringLiteral("time"), s,
            [](const MarkedMeasurement& e, const DeviceModel*) { return timeText(e); } },
        { QStringLiteral("voltage"), m,
            value([](const SinglePhaseACMeasurement& r) { return formatSinglePhaseACVoltage(volts(r)); }) },
        { QStringLiteral("current"), m,
            value([](const SinglePhaseACMeasurement& r) { return formatSinglePhaseACCurrentNoK(amps(r)); }) },
        { QStringLiteral("active_power"), m,
            value([](const SinglePhaseACMeasurement& r) { return formatSinglePhaseACPowerNoK(watts(r)); }) },
        { QStringLiteral("apparent_power"), m, value([](const SinglePhaseACMeasurement& r) {
             return formatSinglePhaseACPowerNoK(voltAmperes(r));
         }) },
        { QStringLiteral("power_factor"), s,
            value([](const SinglePhaseACMeasurement& r) { return formatFixed(powerFactor(r), 3); }) },
    };
    // The emptiness test must come first, as front() on an empty vector is undefined. The order of
    // these appends is the column order, so the frequency lands between power factor and energy.
    if (!rows.empty() && ac(*rows.front().measurement).freqValue)
        c << PanelListColumn { QStringLiteral("frequency"), s, value(frequencyCell) };
    c << PanelListColumn { QStringLiteral("energy"), m,
        value([](const SinglePhaseACMeasurement& r) { return formatFixed(kilowattHours(r), 3); }) };
    c << PanelListColumn { QStringLiteral("device_id"), m,
        [](const MarkedMeasurement& e, const DeviceModel*) { return e.measurement->deviceId; } };
    // The device may be null, in which case the name cell stays empty.
    c << PanelListColumn { QStringLiteral("device_name"), m,
        [](const MarkedMeasurement&, const DeviceModel* d) { return d ? d->deviceName : QString(); } };
    c << PanelListColumn { QStringLiteral("remarks"), l,
        [](const MarkedMeasurement& e, const DeviceModel*) { return e.note.value_or(QString()); } };
    return c;
}

// "12:00:01,Kitchen[A6A1000001],230.0V,2.000A,440.0W,460.0VA,0.950,50.00Hz,1.500kWh,备注:note";
// the frequency only while the list shows its column and the row has one.
QList<PanelCopyField> copyFields()
{
    auto field = [](std::function<QString(const SinglePhaseACMeasurement&)> text) {
        return PanelCopyField { [text](const MarkedMeasurement& e) { return text(ac(*e.measurement)); } };
    };
    using M = const SinglePhaseACMeasurement&;
    // The 0 only gives the formatter a number to work with; has, set below, reports such a row as
    // having no frequency.
    PanelCopyField frequency
        = field([](M m) { return formatFixed(hertz(m).value_or(0), 2) + QStringLiteral("Hz"); });
    frequency.has = [](const MarkedMeasurement& e) { return hertz(ac(*e.measurement)).has_value(); };
    // Must be the same key that listColumns() gives the column, since it ties this field to the
    // column's presence in the list.
    frequency.listColumn = QStringLiteral("frequency");
    frequency.missingText = QStringLiteral("--Hz");
    QList<PanelCopyField> fields {
        field([](M m) { return formatSinglePhaseACVoltage(volts(m)) + QLatin1Char('V'); }),
        field([](M m) { return formatSinglePhaseACCurrentNoK(amps(m)) + QLatin1Char('A'); }),
        field([](M m) { return formatSinglePhaseACPowerNoK(watts(m)) + QLatin1Char('W'); }),
        field([](M m) { return formatSinglePhaseACPowerNoK(voltAmperes(m)) + QStringLiteral("VA"); }),
        field([](M m) { return formatFixed(powerFactor(m), 3); }), frequency,
        field([](M m) { return formatFixed(kilowattHours(m), 3) + QStringLiteral("kWh"); })
    };
    // The phone's line names each value by its column.
    const char* const labels[]
        = { "voltage", "current", "active_power", "apparent_power", "power_factor", "frequency", "energy" };
    // Labels are matched to fields by position, seven of each. A field added or moved needs the
    // same change in labels, otherwise values get the wrong name or the loop reads past the array.
    for (qsizetype i = 0; i < fields.size(); ++i)
        fields[i].labelKey = QLatin1String(labels[i]);
    return fields;
}

// The phone's list: the fixed widths of its columns in a list at least 1800
// wide, its cells bare numbers as on the desktop; its interval item "1.5s"
// in every language.
void addMobileList(PanelPlatformRules& m)
{
    m.listMinWidth = 1800;
    m.logsIntervalReport = true;
    m.frame.intervalUnitText = QStringLiteral("s");
    m.frame.intervalUnitSpaced = false;
    // The keys must match those in listColumns(). The widths add up to 1110, or 1040 while the
    // frequency column is absent, both below the minimum list width of 1800.
    const std::pair<const char*, int> widths[] = { { "time", 65 }, { "voltage", 80 }, { "current", 80 },
        { "active_power", 100 }, { "apparent_power", 100 }, { "power_factor", 90 }, { "frequency", 70 },
        { "energy", 90 }, { "device_id", 95 }, { "device_name", 140 }, { "remarks", 200 } };
    for (auto [key, width] : widths)
        m.listColumnWidths.insert(QLatin1String(key), width);
    // The labels come from the labelKey that copyFields() sets on each field.
    m.copyLabelled = true;
    m.copyNoteKey = QStringLiteral("remarks");
}

// The raw counts; a reading without a frequency sends a null one.
QList<PanelSignField> signFields()
{
    using F = SinglePhaseACFields;
    // The member pointer's type is deduced, so the optional freqValue goes through the same helper
    // as the other counts. Reading the stored counts directly keeps the scaling to double out of
    // the signed values.
    auto raw = [](const char* key, auto F::*field) {
        return PanelSign::member<SinglePhaseACMeasurement>(key, field);
    };
    return { raw("acv_value", &F::acvValue), raw("acc_value", &F::accValue), raw("acp_value", &F::acpValue),
        raw("acs_value", &F::acsValue), raw("accos_value", &F::accosValue), raw("ace_value", &F::aceValue),
        raw("freq_value", &F::freqValue) };
}

QString valueLine(const char* key, const QString& value, const QString& unit)
{
    return trParams(
        QString::fromLatin1(key), { { QStringLiteral("value"), value }, { QStringLiteral("unit"), unit } });
}

QStringList markLines(const MeasurementModel& record)
{
    const auto& m = ac(record);
    // This formatter picks the unit by size and returns number and unit as a pair, 1500 A giving
    // "1.500" and "kA". The list and the clipboard use the NoK forms instead, because their unit
    // is fixed. value() yields an empty string if an entry is absent.
    const QStringList current = formatSinglePhaseACCurrent(amps(m));
    const QStringList power = formatSinglePhaseACPower(watts(m));
    return { valueLine("voltage_value", formatSinglePhaseACVoltage(volts(m)), QStringLiteral("V")),
        valueLine("current_value", current.value(0), current.value(1)),
        valueLine("active_power_value", power.value(0), power.value(1)) };
}

// The frequency column follows the oldest exported entry.
bool exportsFrequency(const std::vector<MarkedMeasurement>& entries)
{
    // The front entry counts as the oldest here, while listColumns() takes its front row as the
    // newest. If the oldest entry has no frequency, the column is left out even when later entries
    // have one.
    return !entries.empty() && ac(*entries.front().measurement).freqValue.has_value();
}

QList<PanelCsvColumn> csvColumns()
{
    // A null unit, as for the power factor, gives a heading without a bracketed suffix; "V" gives
    // "(V)".
    auto value
        = [](const char* key, const char* unit, double (*v)(const SinglePhaseACMeasurement&), int decimals) {
              return PanelCsv::number(
                  key, unit ? QStringLiteral("(%1)").arg(QLatin1String(unit)) : QString(),
                  [v](const MeasurementModel& m) { return v(ac(m)); }, decimals);
          };
    // Built with plain() because the value helper needs a reader returning double, which could not
    // leave the cell empty for an entry without a frequency.
    PanelCsvColumn frequency = PanelCsv::plain(
        "frequency",
        [](const MarkedMeasurement& e, const DeviceModel&) {
            const std::optional<double> hz = hertz(ac(*e.measurement));
            return hz ? formatFixed(*hz, 2) : QString();
        },
        QStringLiteral("(Hz)"));
    frequency.when = exportsFrequency;
    return { PanelCsv::time(), PanelCsv::deviceId(), PanelCsv::deviceName(),
        value("voltage", "V", volts, PanelCsv::kDecimalRule),
        value("current", "A", amps, PanelCsv::kDecimalRule),
        value("active_power", "W", watts, PanelCsv::kDecimalRule),
        value("apparent_power", "VA", voltAmperes, PanelCsv::kDecimalRule),
        value("power_factor", nullptr, powerFactor, 3), frequency, value("energy", "kWh", kilowattHours, 3),
        PanelCsv::marked("is_marked", true), PanelCsv::note() };
}

PanelCoreFamily makeCoreFamily()
{
    PanelCoreFamily f;
    f.name = QStringLiteral("single-phase AC collector");
    f.modelCodes = { QStringLiteral("A6"), QStringLiteral("A7") };
    f.categoryKey = QStringLiteral("category_ac_collect");
    // The cast is done on the address so that a foreign type gives null; a cast to a reference
    // would throw std::bad_cast.
    f.accepts = [](const MeasurementModel& m) {
        return dynamic_cast<const SinglePhaseACMeasurement*>(&m) != nullptr;
    };
    f.quantities = {
        charted("voltage", "voltage", "V", 0xFF2196F3, volts),
        charted("current", "current", "A", 0xFFF44336, amps),
        charted("power", "active_power", "W", 0xFF4CAF50, watts),
    };
    // The parameter query alone: these meters have no 0x0A06.
    f.openCommands = { PanelCommand { 0x0A03, {} } };
    // The divisor turns a counter of 1500 into 1.5.
    f.dailyEnergy = PanelDailyEnergy { .endpoint = QStringLiteral("/v2/accj/daily-energy"),
        .idPrefix = QStringLiteral("A6"),
        .counterKeys = { QStringLiteral("daily_energy") },
        .divisor = 1000,
        .otherIdPrefixes = { QStringLiteral("A7") },
        .absentCounterSkipsDay = true,
        .wholeAnswerOrNothing = true };
    f.listFitsWidth = true;
    f.textTintedSaveDialog = true;
    f.saveDialogContentWidth = 400;
    // The columns depend on the rows alone, so they have to be asked for again when the newest row
    // changes.
    f.listColumns = [](const DeviceSettings&, const std::vector<MarkedMeasurement>& rows,
                        const MeasuringPanelBase*) { return listColumns(rows); };
    f.copyLine.fields = copyFields();
    f.limitsRoute = QStringLiteral("/set_exceed_limits");
    f.signEndpoint = QStringLiteral("/v2/accj/sign");
    f.signFields = signFields();
    f.markDialogLines = [](const MeasurementModel& m, const DeviceSettings&) { return markLines(m); };
    // The note dialog's lines and field 8 apart.
    f.marking.partGap = 8;
    f.csvColumns = csvColumns();
    // 0x0A01 [t hi, t lo], the slider by 0.5 s: the template's sheet as it is.
    f.sampling = SamplingCommand {};
    f.mobile.samplingTimeoutKey = QStringLiteral("operation_timeout");
    f.mobile.buttonPanelFoot = 20;
    // The phone's two columns of buttons side by side, 8 apart.
    f.mobile.buttonColumnsHug = true;
    // The phone's charts, empty or without a point, say that no measurement came.
    f.mobile.chartEmptyKey = QStringLiteral("no_measurement_data");
    f.mobile.chartNoPointsKey = QStringLiteral("no_measurement_data");
    addMobileList(f.mobile);
    // The transformer item tests the device id and not the model code: an id such as "A6A1000001"
    // fails the prefix test, which is case-sensitive.
    f.settingsItems = {
        PanelSettingsItem { QStringLiteral("set_current_transformer"), true,
            [](const QString& id) { return id.startsWith(QLatin1String("A7")); } },
        // This refusal is one fixed text in every language.
        PanelSettingsItem { QStringLiteral("reset_total_energy"), true, {},
            QStringLiteral("该设备分享权限不可控，不能执行这个操作") },
    };
    return f;
}

}

const PanelCoreFamily& coreFamily()
{
    // Built on the first call; the language guarantees a single initialisation even with several
    // threads. Callers may keep the reference, as the object lasts until the program ends.
    static const PanelCoreFamily f = makeCoreFamily();
    return f;
}

}
