/*
 * Supplies the DC collectors' limit family and a plain tab region to the shared phone limit page,
 * which is built from this description.
 */
#include "views/mobile/set_exceed_limits/dc_collect_set_exceed_limits_mobile_page.h"

#include "controllers/limits/limit_family.h"
#include "widgets/limits/limit_mobile_region.h"

DCCollectSetExceedLimitsMobilePage::DCCollectSetExceedLimitsMobilePage(QWidget* parent)
    : SetExceedLimitsMobilePageBase(family(), parent)
{
}

const LimitPageFamily& DCCollectSetExceedLimitsMobilePage::family()
{
    // Fields that are not named here keep the defaults of LimitPageFamily. The core is held by
    // address, so it has to live as long as this static does.
    static const LimitPageFamily f {
        .core = &LimitFamily::dcCollect(LimitPageSet::Mobile),
        .pageClass = QStringLiteral("DCCollectSetExceedLimitsMobilePage"),
        .makeMobileRegion = LimitMobileRegions::tabs(),
    };
    return f;
}
