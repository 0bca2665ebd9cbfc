#include "controllers/panel/template/panel_list_rows.h"

#include "models/device_settings.h"

#include <algorithm>

namespace PanelListRows
{

std::vector<MarkedMeasurement> select(
    const std::vector<MarkedMeasurement>& buffer, const DeviceSettings& settings, int limit)
{
    std::vector<MarkedMeasurement> rows;
    rows.reserve(size_t(std::max(0, std::min(limit, int(buffer.size())))));
    for (auto it = buffer.rbegin(); it != buffer.rend() && int(rows.size()) < limit; ++it) {
        if (settings.listOnlyMarked && !it->isMarked)
            continue;
        rows.push_back(*it);
    }
    return rows;
}

}
