/*
 * Pairs the generic limit page with the no-display multimeter's limit family and a factory that
 * returns one gear card.
 */
#include "views/desktop/set_exceed_limits_desktop/multimeter_nolcd_set_exceed_limits_desktop.h"

#include "controllers/limits/limit_family.h"
#include "widgets/limits/limit_channel_region.h"

// family() can be called before the base exists because it is static and touches no member of the
// page.
MultimeterNolcdSetExceedLimitsDesktopPage::MultimeterNolcdSetExceedLimitsDesktopPage(QWidget* parent)
    : SetExceedLimitsPageBase(family(), parent)
{
}

const LimitPageFamily& MultimeterNolcdSetExceedLimitsDesktopPage::family()
{
    static const LimitPageFamily f { &LimitFamily::multimeterNoLcd(),
        QStringLiteral("MultimeterNolcdSetExceedLimitsDesktopPage"),
        [](LimitController& c, const std::optional<DeviceModel>&, QWidget* parent) -> LimitChannelRegion* {
            return new LimitGearCard(c, parent);
        } };
    return f;
}
