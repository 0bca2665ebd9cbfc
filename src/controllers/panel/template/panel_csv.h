#pragma once

#include "controllers/panel/template/marked_measurement.h"
#include "controllers/panel/template/panel_core_family.h"

#include <QString>

#include <functional>
#include <vector>

struct PanelCoreFamily;
struct PanelCsvColumn;
class DeviceModel;
class MeasuringPanelBase;
class MeasurementModel;

// The CSV text of a live panel's export.
namespace PanelCsv
{

// A byte-order mark, the family's translated header for these entries (the
// platform's header keys) and one line per entry (oldest first), every line
// ending in a line feed.
QString build(const PanelCoreFamily& family, const std::vector<MarkedMeasurement>& entries,
    const DeviceModel& device, PanelPlatform platform = PanelPlatform::Desktop);

// The entries to save: the marked ones when the settings list only marked
// entries, else the whole buffer.
std::vector<MarkedMeasurement> entriesToSave(const MeasuringPanelBase& core);

// The columns families share. The reading's time "yyyy-MM-dd HH:mm:ss".
PanelCsvColumn time();
// The panel's device id and name, by the CSV rule.
PanelCsvColumn deviceId();
PanelCsvColumn deviceName();
// The id the reading carries; by the CSV rule when `quoted`.
PanelCsvColumn readingId(bool quoted);
// The translated "yes" / "no" of the mark; by the CSV rule when `quoted`.
PanelCsvColumn marked(const QString& key = "is_marked", bool quoted = false);
// The note (empty without one), by the CSV rule.
PanelCsvColumn note(const QString& key = "device_remarks");
// The decimals of number(): the shared decimal rule (3 below 10, 2 below
// 100, else 1) rather than a fixed count.
inline constexpr int kDecimalRule = -1;

// A number with `decimals` digits after the point (or by kDecimalRule).
PanelCsvColumn number(const QString& key, const QString& suffix,
    std::function<double(const MeasurementModel&)> value, int decimals);
// A column of a text that needs no quoting (a number or a fixed text).
PanelCsvColumn plain(const QString& key,
    std::function<QString(const MarkedMeasurement&, const DeviceModel&)> cell, const QString& suffix = {});

}
