#include "views/mobile/set_exceed_limits/single_phase_ac_collect_set_exceed_limits_mobile_page.h"

#include "controllers/limits/limit_family.h"
#include "widgets/limits/limit_mobile_region.h"

SinglePhaseACCollectSetExceedLimitsMobilePage::SinglePhaseACCollectSetExceedLimitsMobilePage(QWidget* parent)
    : SetExceedLimitsMobilePageBase(family(), parent)
{
}

const LimitPageFamily& SinglePhaseACCollectSetExceedLimitsMobilePage::family()
{
    static const LimitPageFamily f {
        .core = &LimitFamily::singlePhaseAc(),
        .pageClass = QStringLiteral("SinglePhaseACCollectSetExceedLimitsMobilePage"),
        .makeMobileRegion = LimitMobileRegions::tabs(
            { "all_channels_enable_limits", "click_to_switch_channel_A6", "switch_can_close_limit" },
            [](const auto&) { return LimitMobileRows::rowPanels(LimitFamily::singlePhaseAc().rows); }),
    };
    return f;
}
