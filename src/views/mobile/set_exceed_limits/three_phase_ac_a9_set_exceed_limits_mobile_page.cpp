/*
 * Ties the A9's own three-phase limit family to the shared phone limit page, with a full-width tab
 * region and a phone frame.
 */
#include "views/mobile/set_exceed_limits/three_phase_ac_a9_set_exceed_limits_mobile_page.h"

#include "controllers/limits/limit_family.h"
#include "widgets/limits/limit_mobile_region.h"

ThreePhaseACA9SetExceedLimitsMobilePage::ThreePhaseACA9SetExceedLimitsMobilePage(QWidget* parent)
    : SetExceedLimitsMobilePageBase(family(), parent)
{
}

const LimitPageFamily& ThreePhaseACA9SetExceedLimitsMobilePage::family()
{
    // The frame is given with its default settings, whereas the battery pack's page turns
    // fixedGaps off. The description is built once and shared by all pages of this class.
    static const LimitPageFamily f {
        .core = &LimitFamily::threePhaseA9(LimitPageSet::Mobile),
        .pageClass = QStringLiteral("ThreePhaseACA9SetExceedLimitsMobilePage"),
        .makeMobileRegion = LimitMobileRegions::tabs(),
        .mobileRegionFullWidth = true,
        .phoneFrame = LimitPageFamily::PhoneFrame {},
    };
    return f;
}
