/*
 * Hands the generic limit page a descriptor made of the battery pack's limit family, the page's
 * name and a factory for its channel cards.
 */
#include "views/desktop/set_exceed_limits_desktop/batt_collect_set_exceed_limits_desktop.h"

#include "controllers/limits/limit_family.h"
#include "widgets/limits/limit_channel_region.h"

BattCollectSetExceedLimitsDesktopPage::BattCollectSetExceedLimitsDesktopPage(QWidget* parent)
    : SetExceedLimitsPageBase(family(), parent)
{
}

const LimitPageFamily& BattCollectSetExceedLimitsDesktopPage::family()
{
    static const LimitPageFamily f { &LimitFamily::batteryPack(),
        QStringLiteral("BattCollectSetExceedLimitsDesktopPage"),
        [](LimitController& c, const std::optional<DeviceModel>&, QWidget* parent) -> LimitChannelRegion* {
            // Only the live option is set; the designated initialiser leaves the other options at
            // their defaults.
            return new LimitChannelCards(c, LimitFamily::batteryPack().rows, { .live = true }, parent);
        } };
    return f;
}
