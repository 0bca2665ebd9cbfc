/*
 * Hands the base page one static record with the A9 limit family, the page name, a card builder
 * and two display flags.
 */
#include "views/desktop/set_exceed_limits_desktop/three_phase_ac_a9_set_exceed_limits_desktop.h"

#include "controllers/limits/limit_family.h"
#include "widgets/limits/limit_channel_region.h"

ThreePhaseACA9SetExceedLimitsDesktopPage::ThreePhaseACA9SetExceedLimitsDesktopPage(QWidget* parent)
    : SetExceedLimitsPageBase(family(), parent)
{
}

const LimitPageFamily& ThreePhaseACA9SetExceedLimitsDesktopPage::family()
{
    static const LimitPageFamily f { &LimitFamily::threePhaseA9(),
        QStringLiteral("ThreePhaseACA9SetExceedLimitsDesktopPage"),
        [](LimitController& c, const std::optional<DeviceModel>&, QWidget* parent) -> LimitChannelRegion* {
            // The cards come from the family's groups, not its rows; 12 is the gap between them.
            return new LimitPhaseCards(c, LimitFamily::threePhaseA9().groups, 12, parent);
        },
        { .smsOnPageBackground = true, .plainGreyUnbound = true } };
    return f;
}
