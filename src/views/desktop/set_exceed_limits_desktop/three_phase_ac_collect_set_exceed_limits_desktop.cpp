/*
 * Sets up the three-phase limit page by passing the base class a static record whose function
 * builds cards from the family's groups.
 */
#include "views/desktop/set_exceed_limits_desktop/three_phase_ac_collect_set_exceed_limits_desktop.h"

#include "controllers/limits/limit_family.h"
#include "widgets/limits/limit_channel_region.h"

// family() is static, so it can be called here before the base class exists.
ThreePhaseACCollectSetExceedLimitsDesktopPage::ThreePhaseACCollectSetExceedLimitsDesktopPage(QWidget* parent)
    : SetExceedLimitsPageBase(family(), parent)
{
}

const LimitPageFamily& ThreePhaseACCollectSetExceedLimitsDesktopPage::family()
{
    static const LimitPageFamily f { &LimitFamily::threePhase(),
        QStringLiteral("ThreePhaseACCollectSetExceedLimitsDesktopPage"),
        [](LimitController& c, const std::optional<DeviceModel>&, QWidget* parent) -> LimitChannelRegion* {
            return new LimitPhaseCards(c, LimitFamily::threePhase().groups, 16, parent);
        } };
    return f;
}
