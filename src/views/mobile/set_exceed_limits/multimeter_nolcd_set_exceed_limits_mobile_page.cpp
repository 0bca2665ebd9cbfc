/*
 * Joins the no-display multimeter's limit family to the shared phone limit page. It uses the same
 * gear region as the colour-screen model, over a different core.
 */
#include "views/mobile/set_exceed_limits/multimeter_nolcd_set_exceed_limits_mobile_page.h"

#include "controllers/limits/limit_family.h"
#include "widgets/limits/limit_mobile_region.h"

MultimeterNolcdSetExceedLimitsMobilePage::MultimeterNolcdSetExceedLimitsMobilePage(QWidget* parent)
    : SetExceedLimitsMobilePageBase(family(), parent)
{
}

const LimitPageFamily& MultimeterNolcdSetExceedLimitsMobilePage::family()
{
    // Made once, on first use, and returned by reference from then on. The page class name is
    // plain text, so renaming the class means changing it too.
    static const LimitPageFamily f {
        .core = &LimitFamily::multimeterNoLcd(LimitPageSet::Mobile),
        .pageClass = QStringLiteral("MultimeterNolcdSetExceedLimitsMobilePage"),
        .makeMobileRegion = LimitMobileRegions::gears(),
    };
    return f;
}
