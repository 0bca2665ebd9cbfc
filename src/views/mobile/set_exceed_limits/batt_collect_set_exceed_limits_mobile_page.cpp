/*
 * Ties the battery pack's limit family to the shared phone limit page. The constructor only hands
 * the static description from family() to the base, which does the rest.
 */
#include "views/mobile/set_exceed_limits/batt_collect_set_exceed_limits_mobile_page.h"

#include "controllers/limits/limit_family.h"
#include "widgets/limits/limit_mobile_region.h"

BattCollectSetExceedLimitsMobilePage::BattCollectSetExceedLimitsMobilePage(QWidget* parent)
    : SetExceedLimitsMobilePageBase(family(), parent)
{
}

const LimitPageFamily& BattCollectSetExceedLimitsMobilePage::family()
{
    // Built on the first call and kept until the program ends, so the reference stays valid for
    // every page. Designated fields must follow the order in which the struct declares them.
    static const LimitPageFamily f {
        .core = &LimitFamily::batteryPack(LimitPageSet::Mobile),
        .pageClass = QStringLiteral("BattCollectSetExceedLimitsMobilePage"),
        .makeMobileRegion = LimitMobileRegions::tabs(),
        // The template's gaps, with the blocks' light shadows 2 down.
        .phoneFrame = LimitPageFamily::PhoneFrame { .fixedGaps = false },
    };
    return f;
}
