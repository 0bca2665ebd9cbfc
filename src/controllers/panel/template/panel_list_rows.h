#pragma once

#include "controllers/panel/template/marked_measurement.h"
#include "controllers/panel/template/panel_core_family.h"

#include <QList>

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

// The widths of a list whose platform fixes column widths: a fixed column
// keeps its width; the others share by their relative sizes what the fixed
// ones leave of the list's width (at least the platform's least width),
// each at least `least` wide. Without fixed widths: none.
QList<int> columnWidths(
    const QList<PanelListColumn>& columns, const PanelPlatformRules& rules, int width, int least = 60);

}
