/*
 * Feeds the generic limit page with the single-phase AC limit family and a factory for its channel
 * cards.
 */
#include "views/desktop/set_exceed_limits_desktop/single_phase_ac_collect_set_exceed_limits_desktop.h"

#include "controllers/limits/limit_family.h"
#include "widgets/limits/limit_channel_region.h"

SinglePhaseACCollectSetExceedLimitsDesktopPage::SinglePhaseACCollectSetExceedLimitsDesktopPage(
    QWidget* parent)
    : SetExceedLimitsPageBase(family(), parent)
{
}

const LimitPageFamily& SinglePhaseACCollectSetExceedLimitsDesktopPage::family()
{
    static const LimitPageFamily f { &LimitFamily::singlePhaseAc(),
        QStringLiteral("SinglePhaseACCollectSetExceedLimitsDesktopPage"),
        [](LimitController& c, const std::optional<DeviceModel>&, QWidget* parent) -> LimitChannelRegion* {
            // Only the row size departs from the default options; the rows come straight from the
            // family, so the device argument is left unnamed.
            return new LimitChannelCards(
                c, LimitFamily::singlePhaseAc().rows, { .size = LimitRowSize::Roomy }, parent);
        } };
    return f;
}
