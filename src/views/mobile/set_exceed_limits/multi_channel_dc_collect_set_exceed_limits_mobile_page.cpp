/*
 * Gives the shared phone limit page the multi-channel DC family, with a tab region that takes the
 * full width and has its repeat setting in the region's header.
 */
#include "views/mobile/set_exceed_limits/multi_channel_dc_collect_set_exceed_limits_mobile_page.h"

#include "controllers/limits/limit_family.h"
#include "widgets/limits/limit_mobile_region.h"

MultiChannelDCCollectSetExceedLimitsMobilePage::MultiChannelDCCollectSetExceedLimitsMobilePage(
    QWidget* parent)
    : SetExceedLimitsMobilePageBase(family(), parent)
{
}

const LimitPageFamily& MultiChannelDCCollectSetExceedLimitsMobilePage::family()
{
    // Both layout switches are part of the shared description, so a change here reaches every page
    // of this class, while the other families keep their own settings.
    static const LimitPageFamily f {
        .core = &LimitFamily::multiChannelDc(LimitPageSet::Mobile),
        .pageClass = QStringLiteral("MultiChannelDCCollectSetExceedLimitsMobilePage"),
        .makeMobileRegion = LimitMobileRegions::tabs(),
        .mobileRegionFullWidth = true,
        .mobileRepeatInRegionHeader = true,
    };
    return f;
}
