/*
 * Joins the colour-screen multimeter's limit family to the shared phone limit page, with a region
 * built around gears in place of tabs.
 */
#include "views/mobile/set_exceed_limits/multimeter_colorscreen_set_exceed_limits_mobile_page.h"

#include "controllers/limits/limit_family.h"
#include "widgets/limits/limit_mobile_region.h"

MultimeterColorscreenSetExceedLimitsMobilePage::MultimeterColorscreenSetExceedLimitsMobilePage(
    QWidget* parent)
    : SetExceedLimitsMobilePageBase(family(), parent)
{
}

const LimitPageFamily& MultimeterColorscreenSetExceedLimitsMobilePage::family()
{
    // The description is static because the constructor needs it before any part of the object
    // exists: it is passed to the base class's constructor.
    static const LimitPageFamily f {
        .core = &LimitFamily::multimeterColourScreen(LimitPageSet::Mobile),
        .pageClass = QStringLiteral("MultimeterColorscreenSetExceedLimitsMobilePage"),
        .makeMobileRegion = LimitMobileRegions::gears(),
    };
    return f;
}
