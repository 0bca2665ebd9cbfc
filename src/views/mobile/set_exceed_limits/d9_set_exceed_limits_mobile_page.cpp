#include "views/mobile/set_exceed_limits/d9_set_exceed_limits_mobile_page.h"

#include "controllers/limits/limit_family.h"
#include "controllers/panel/families/transmitter/d9_transmitter_panel_logic.h"
#include "models/dc_measurements.h"
#include "widgets/limits/limit_mobile_region.h"

namespace
{
QList<LimitMobilePanel> transmitterPanels(const std::optional<DeviceModel>& device)
{
    auto out = LimitMobileRows::rowPanels(
        LimitFamily::transmitter().rows, { "voltage", "current_ma", "converted_value" });
    const auto* reading
        = device ? dynamic_cast<const TransmitterMeasurement*>(device->lastMeasurement.get()) : nullptr;
    if (reading && out.size() > 2 && out[2].columns[0].unit.isEmpty())
        out[2].columns[0].unit = D9Transmitter::convertedUnit(*reading);
    return out;
}
}

D9SetExceedLimitsMobilePage::D9SetExceedLimitsMobilePage(QWidget* parent)
    : SetExceedLimitsMobilePageBase(family(), parent)
{
}

const LimitPageFamily& D9SetExceedLimitsMobilePage::family()
{
    static const LimitPageFamily f {
        .core = &LimitFamily::transmitter(),
        .pageClass = QStringLiteral("D9SetExceedLimitsMobilePage"),
        .makeMobileRegion = LimitMobileRegions::tabs(
            { "all_channels_enable_limits", "click_to_switch_channel_D9", "switch_can_close_limit" },
            transmitterPanels),
    };
    return f;
}
