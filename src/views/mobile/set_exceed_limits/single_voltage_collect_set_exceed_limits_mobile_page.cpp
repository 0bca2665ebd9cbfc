/*
 * Ties the single-voltage limit family to the shared phone limit page, using the same region maker
 * as the families with several tabs.
 */
#include "views/mobile/set_exceed_limits/single_voltage_collect_set_exceed_limits_mobile_page.h"

#include "controllers/limits/limit_family.h"
#include "widgets/limits/limit_mobile_region.h"

SingleVoltageCollectSetExceedLimitsMobilePage::SingleVoltageCollectSetExceedLimitsMobilePage(QWidget* parent)
    : SetExceedLimitsMobilePageBase(family(), parent)
{
}

const LimitPageFamily& SingleVoltageCollectSetExceedLimitsMobilePage::family()
{
    // Nothing here says that there is one quantity: the tab maker is the ordinary one, so the
    // difference has to come from the core.
    static const LimitPageFamily f {
        .core = &LimitFamily::singleVoltage(LimitPageSet::Mobile),
        .pageClass = QStringLiteral("SingleVoltageCollectSetExceedLimitsMobilePage"),
        .makeMobileRegion = LimitMobileRegions::tabs(),
    };
    return f;
}
