/*
 * Sets up the generic limit page for the two-channel collector, with a factory for channel cards.
 */
#include "views/desktop/set_exceed_limits_desktop/multi_channel_dc_collect_set_exceed_limits_desktop.h"

#include "controllers/limits/limit_family.h"
#include "widgets/limits/limit_channel_region.h"

MultiChannelDCCollectSetExceedLimitsDesktopPage::MultiChannelDCCollectSetExceedLimitsDesktopPage(
    QWidget* parent)
    : SetExceedLimitsPageBase(family(), parent)
{
}

const LimitPageFamily& MultiChannelDCCollectSetExceedLimitsDesktopPage::family()
{
    static const LimitPageFamily f { &LimitFamily::multiChannelDc(),
        QStringLiteral("MultiChannelDCCollectSetExceedLimitsDesktopPage"),
        [](LimitController& c, const std::optional<DeviceModel>&, QWidget* parent) -> LimitChannelRegion* {
            // Three cards per line put rows 1 to 3 on the first line and 4 to 6 on the second,
            // which matches the channels only while the family lists its rows channel by channel.
            return new LimitChannelCards(c, LimitFamily::multiChannelDc().rows, { .perLine = 3 }, parent);
        } };
    return f;
}
