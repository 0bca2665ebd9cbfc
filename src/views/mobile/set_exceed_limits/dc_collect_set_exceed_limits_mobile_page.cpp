#include "views/mobile/set_exceed_limits/dc_collect_set_exceed_limits_mobile_page.h"

#include "controllers/limits/limit_family.h"
#include "widgets/limits/limit_mobile_region.h"

DCCollectSetExceedLimitsMobilePage::DCCollectSetExceedLimitsMobilePage(QWidget* parent)
    : SetExceedLimitsMobilePageBase(family(), parent)
{
}

const LimitPageFamily& DCCollectSetExceedLimitsMobilePage::family()
{
    static const LimitPageFamily f {
        .core = &LimitFamily::dcCollect(),
        .pageClass = QStringLiteral("DCCollectSetExceedLimitsMobilePage"),
        .makeMobileRegion = LimitMobileRegions::tabs(
            { "all_channels_enable_limits", "click_to_switch_channel_D4", "switch_can_close_limit" },
            [](const auto&) {
                return LimitMobileRows::rowPanels(
                    LimitFamily::dcCollect().rows, { "voltage", "current_ma", "current_a" });
            }),
    };
    return f;
}
