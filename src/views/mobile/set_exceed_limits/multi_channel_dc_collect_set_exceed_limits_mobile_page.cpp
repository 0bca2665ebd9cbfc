#include "views/mobile/set_exceed_limits/multi_channel_dc_collect_set_exceed_limits_mobile_page.h"

#include "controllers/limits/limit_family.h"
#include "widgets/limits/limit_mobile_region.h"

namespace
{
// Rows 0-2 are channel 1's voltage, current and power, rows 3-5 channel 2's.
QList<LimitMobilePanel> twoChannelPanels(const std::optional<DeviceModel>&)
{
    const QList<LimitRow>& rows = LimitFamily::multiChannelDc().rows;
    const char* tabs[] = { "voltage", "current", "power" };
    QList<LimitMobilePanel> out;
    for (int q = 0; q < 3 && q + 3 < rows.size(); ++q) {
        LimitMobilePanel panel { QString::fromLatin1(tabs[q]), {} };
        for (int ch : { q, q + 3 })
            panel.columns << LimitMobileColumn { rows[ch].channelName, rows[ch].unit,
                LimitMobileRows::named(rows[ch].channelName, ch), {},
                ch < 3 ? QStringLiteral("channel_1") : QStringLiteral("channel_2") };
        out << panel;
    }
    return out;
}
}

MultiChannelDCCollectSetExceedLimitsMobilePage::MultiChannelDCCollectSetExceedLimitsMobilePage(
    QWidget* parent)
    : SetExceedLimitsMobilePageBase(family(), parent)
{
}

const LimitPageFamily& MultiChannelDCCollectSetExceedLimitsMobilePage::family()
{
    static const LimitPageFamily f {
        .core = &LimitFamily::multiChannelDc(),
        .pageClass = QStringLiteral("MultiChannelDCCollectSetExceedLimitsMobilePage"),
        .makeMobileRegion = LimitMobileRegions::tabs(
            { "all_channels_enable_limits", "click_to_switch_channel_D7", "switch_can_close_limit" },
            twoChannelPanels),
        .mobileRegionFullWidth = true,
    };
    return f;
}
