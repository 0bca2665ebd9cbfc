/*
 * Defines the two-channel temperature limit page as a static record that the constructor passes on
 * to the base class.
 */
#include "views/desktop/set_exceed_limits_desktop/two_channel_temperature_set_exceed_limits_desktop.h"

#include "controllers/limits/limit_family.h"
#include "widgets/limits/limit_channel_region.h"

TwoChannelTemperatureSetExceedLimitsDesktopPage::TwoChannelTemperatureSetExceedLimitsDesktopPage(
    QWidget* parent)
    : SetExceedLimitsPageBase(family(), parent)
{
}

const LimitPageFamily& TwoChannelTemperatureSetExceedLimitsDesktopPage::family()
{
    static const LimitPageFamily f { &LimitFamily::twoChannelTemperature(),
        QStringLiteral("TwoChannelTemperatureSetExceedLimitsDesktopPage"),
        [](LimitController& c, const std::optional<DeviceModel>&, QWidget* parent) -> LimitChannelRegion* {
            // Rows are taken from the family alone; the device argument is unnamed and unused, so
            // the model cannot change the cards.
            return new LimitChannelCards(
                c, LimitFamily::twoChannelTemperature().rows, { .centredRows = true }, parent);
        } };
    return f;
}
