/*
 * Ties the single-phase AC limit family to the shared phone limit page, with the region laid out
 * as tabs and no layout settings of its own.
 */
#include "views/mobile/set_exceed_limits/single_phase_ac_collect_set_exceed_limits_mobile_page.h"

#include "controllers/limits/limit_family.h"
#include "widgets/limits/limit_mobile_region.h"

SinglePhaseACCollectSetExceedLimitsMobilePage::SinglePhaseACCollectSetExceedLimitsMobilePage(QWidget* parent)
    : SetExceedLimitsMobilePageBase(family(), parent)
{
}

const LimitPageFamily& SinglePhaseACCollectSetExceedLimitsMobilePage::family()
{
    // Asking for the core with LimitPageSet::Mobile selects the phone's set. The static keeps its
    // address, so later pages reuse the same core.
    static const LimitPageFamily f {
        .core = &LimitFamily::singlePhaseAc(LimitPageSet::Mobile),
        .pageClass = QStringLiteral("SinglePhaseACCollectSetExceedLimitsMobilePage"),
        .makeMobileRegion = LimitMobileRegions::tabs(),
    };
    return f;
}
