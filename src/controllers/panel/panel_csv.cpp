/*
 * Turns a panel's measurements into CSV text: entriesToSave copies the wanted ones out of the
 * buffer, and build writes a header and the rows through the family's callbacks.
 */
#include "controllers/panel/panel_csv.h"

#include "controllers/panel/measuring_panel_base.h"
#include "controllers/panel/panel_core_family.h"
#include "utils/csv_util.h"

namespace PanelCsv
{

QString build(
    const PanelCoreFamily& family, const std::vector<MarkedMeasurement>& entries, const DeviceModel& device)
{
    QString text;
    text.reserve(int(entries.size()) * 96 + 256);
    text += QChar(0xFEFF);
    text += CsvUtil::row(family.csvHeader ? family.csvHeader(entries) : QStringList());
    text += QLatin1Char('\n');
    for (const MarkedMeasurement& e : entries) {
        // csvRowAmong wins when it is set, for rows that depend on the other entries; otherwise
        // csvRow must be set.
        text += family.csvRowAmong ? family.csvRowAmong(e, device, entries) : family.csvRow(e, device);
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

}
