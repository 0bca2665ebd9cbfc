/*
 * Sets up the generic limit page with the colour-screen multimeter's limit family and one gear
 * card in place of channel cards.
 */
#include "views/desktop/set_exceed_limits_desktop/multimeter_colorscreen_set_exceed_limits_desktop.h"

#include "controllers/limits/limit_family.h"
#include "widgets/limits/limit_channel_region.h"

MultimeterColorscreenSetExceedLimitsDesktopPage::MultimeterColorscreenSetExceedLimitsDesktopPage(
    QWidget* parent)
    : SetExceedLimitsPageBase(family(), parent)
{
}

const LimitPageFamily& MultimeterColorscreenSetExceedLimitsDesktopPage::family()
{
    static const LimitPageFamily f { &LimitFamily::multimeterColourScreen(),
        QStringLiteral("MultimeterColorscreenSetExceedLimitsDesktopPage"),
        [](LimitController& c, const std::optional<DeviceModel>&, QWidget* parent) -> LimitChannelRegion* {
            // The card is given no rows, only the controller, so the gear data has to reach it
            // that way.
            return new LimitGearCard(c, parent);
        } };
    return f;
}
