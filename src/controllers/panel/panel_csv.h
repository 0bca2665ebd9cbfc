#pragma once

#include "controllers/panel/marked_measurement.h"

#include <QString>

#include <vector>

struct PanelCoreFamily;
class DeviceModel;
class MeasuringPanelBase;

// The CSV text of a live panel's export.
namespace PanelCsv
{

// A byte-order mark, the family's translated header for these entries and one
// line per entry (oldest first), every line ending in a line feed.
QString build(
    const PanelCoreFamily& family, const std::vector<MarkedMeasurement>& entries, const DeviceModel& device);

// The entries to save: the marked ones when the settings list only marked
// entries, else the whole buffer.
std::vector<MarkedMeasurement> entriesToSave(const MeasuringPanelBase& core);

}
