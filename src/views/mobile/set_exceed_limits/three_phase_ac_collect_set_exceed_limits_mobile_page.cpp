/*
 * Ties the three-phase AC limit family to the shared phone limit page, with tabs over the full
 * width.
 */
#include "views/mobile/set_exceed_limits/three_phase_ac_collect_set_exceed_limits_mobile_page.h"

#include "controllers/limits/limit_family.h"
#include "widgets/limits/limit_mobile_region.h"

ThreePhaseACCollectSetExceedLimitsMobilePage::ThreePhaseACCollectSetExceedLimitsMobilePage(QWidget* parent)
    : SetExceedLimitsMobilePageBase(family(), parent)
{
}

const LimitPageFamily& ThreePhaseACCollectSetExceedLimitsMobilePage::family()
{
    // Unlike the A9's description this one sets no phone frame and leaves that field at its
    // default. A change to one of the two does not reach the other.
    static const LimitPageFamily f {
        .core = &LimitFamily::threePhase(LimitPageSet::Mobile),
        .pageClass = QStringLiteral("ThreePhaseACCollectSetExceedLimitsMobilePage"),
        .makeMobileRegion = LimitMobileRegions::tabs(),
        .mobileRegionFullWidth = true,
    };
    return f;
}
