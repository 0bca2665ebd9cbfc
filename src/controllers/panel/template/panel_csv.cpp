/*
 * Turns a panel's measurements into CSV text, driven by the family's list of column descriptors.
 * The header and the rows walk that list in the same order and test each column's condition
 * against the same full entry list, so a conditional column is in or out for the whole table. The
 * small factory functions make descriptors whose lambdas pull one cell's text from an entry or its
 * device.
 */
#include "controllers/panel/template/panel_csv.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_core_family.h"
#include "models/device_model.h"
#include "translations/app_translations.h"
#include "utils/csv_util.h"
#include "utils/dc_format_util.h"

namespace
{

// A column without a condition is exported unconditionally; otherwise the condition judges the
// whole list, not the row being written.
bool exported(const PanelCsvColumn& c, const std::vector<MarkedMeasurement>& entries)
{
    return !c.when || c.when(entries);
}

}

QStringList PanelCoreFamily::csvHeader(
    const std::vector<MarkedMeasurement>& entries, PanelPlatform platform) const
{
    // Off mobile the map is empty, so the lookup below falls back to the column's own key.
    const QHash<QString, QString> keys
        = platform == PanelPlatform::Mobile ? mobile.csvHeaderKeys : QHash<QString, QString>();
    QStringList h;
    // A headerText callback takes precedence over the translated key, and the suffix is appended
    // after translation in both cases.
    for (const PanelCsvColumn& c : csvColumns)
        if (exported(c, entries))
            h << (c.headerText ? c.headerText() : tr_(keys.value(c.key, c.key))) + c.headerSuffix;
    return h;
}

QString PanelCoreFamily::csvRow(const MarkedMeasurement& entry, const DeviceModel& device,
    const std::vector<MarkedMeasurement>& entries) const
{
    QStringList f;
    for (const PanelCsvColumn& c : csvColumns) {
        if (!c.cell || !exported(c, entries))
            continue;
        const QString text = c.cell(entry, device);
        // Unquoted text is joined as it stands, so a comma inside it would split the field and
        // shift later columns.
        f << (c.quoted ? CsvUtil::field(text) : text);
    }
    return f.join(QLatin1Char(','));
}

namespace PanelCsv
{

QString build(const PanelCoreFamily& family, const std::vector<MarkedMeasurement>& entries,
    const DeviceModel& device, PanelPlatform platform)
{
    QString text;
    // Only a size estimate to limit reallocations: 10 entries reserve 1216 characters, and longer
    // text still grows.
    text.reserve(int(entries.size()) * 96 + 256);
    // The byte order mark must come first, as it helps spreadsheet programs recognise Unicode.
    text += QChar(0xFEFF);
    text += CsvUtil::row(family.csvHeader(entries, platform));
    text += QLatin1Char('\n');
    for (const MarkedMeasurement& e : entries) {
        text += family.csvRow(e, device, entries);
        text += QLatin1Char('\n');
    }
    return text;
}

std::vector<MarkedMeasurement> entriesToSave(const MeasuringPanelBase& core)
{
    std::vector<MarkedMeasurement> out;
    for (const MarkedMeasurement& e : core.measurements())
        if (!core.settings().listOnlyMarked || e.isMarked)
            out.push_back(e);
    return out;
}

PanelCsvColumn time()
{
    return PanelCsvColumn { QStringLiteral("time"), {}, {},
        [](const MarkedMeasurement& e, const DeviceModel&) {
            return e.measurement->timestamp.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        } };
}

PanelCsvColumn deviceId()
{
    return PanelCsvColumn { QStringLiteral("device_id"), {}, {},
        [](const MarkedMeasurement&, const DeviceModel& d) { return d.deviceId; }, true };
}

PanelCsvColumn deviceName()
{
    return PanelCsvColumn { QStringLiteral("device_name"), {}, {},
        [](const MarkedMeasurement&, const DeviceModel& d) { return d.deviceName; }, true };
}

// Shares its key with deviceId() but reads the id stored in the measurement, not the device
// model's.
PanelCsvColumn readingId(bool quoted)
{
    return PanelCsvColumn { QStringLiteral("device_id"), {}, {},
        [](const MarkedMeasurement& e, const DeviceModel&) { return e.measurement->deviceId; }, quoted };
}

PanelCsvColumn marked(const QString& key, bool quoted)
{
    return PanelCsvColumn { key, {}, {},
        [](const MarkedMeasurement& e, const DeviceModel&) { return tr_(e.isMarked ? "yes" : "no"); },
        quoted };
}

PanelCsvColumn note(const QString& key)
{
    // A missing note yields empty text, so the row keeps its field count.
    return PanelCsvColumn { key, {}, {},
        [](const MarkedMeasurement& e, const DeviceModel&) { return e.note.value_or(QString()); }, true };
}

PanelCsvColumn number(const QString& key, const QString& suffix,
    std::function<double(const MeasurementModel&)> value, int decimals)
{
    return PanelCsvColumn { key, suffix, {},
        [value = std::move(value), decimals](const MarkedMeasurement& e, const DeviceModel&) {
            const double v = value(*e.measurement);
            // kDecimalRule is a sentinel that selects the rule-based format instead of a digit
            // count.
            return decimals == kDecimalRule ? formatDecimalRule(v) : formatFixed(v, decimals);
        } };
}

PanelCsvColumn plain(const QString& key,
    std::function<QString(const MarkedMeasurement&, const DeviceModel&)> cell, const QString& suffix)
{
    return PanelCsvColumn { key, suffix, {}, std::move(cell) };
}

}
