#pragma once

#include "controllers/panel/template/marked_measurement.h"

#include <vector>

class DeviceSettings;

// Which rows a live panel's measurement list shows, whatever draws it.
namespace PanelListRows
{

// The newest entries of the buffer (only the marked ones while the settings
// list only marked entries), newest first, at most `limit` of them: the
// family's list length on the platform the list is shown on.
std::vector<MarkedMeasurement> select(
    const std::vector<MarkedMeasurement>& buffer, const DeviceSettings& settings, int limit);

}
