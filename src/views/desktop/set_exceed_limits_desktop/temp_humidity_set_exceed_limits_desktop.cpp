/*
 * Supplies the base page with one static record holding the temperature/humidity limit family, the
 * page name and the function that builds its cards.
 */
#include "views/desktop/set_exceed_limits_desktop/temp_humidity_set_exceed_limits_desktop.h"

#include "controllers/limits/limit_family.h"
#include "widgets/limits/limit_channel_region.h"

TempHumiditySetExceedLimitsDesktopPage::TempHumiditySetExceedLimitsDesktopPage(QWidget* parent)
    : SetExceedLimitsPageBase(family(), parent)
{
}

const LimitPageFamily& TempHumiditySetExceedLimitsDesktopPage::family()
{
    // Built on the first call and then kept, since callers receive a reference to it.
    static const LimitPageFamily f { &LimitFamily::temperatureHumidity(),
        QStringLiteral("TempHumiditySetExceedLimitsDesktopPage"),
        [](LimitController& c, const std::optional<DeviceModel>&, QWidget* parent) -> LimitChannelRegion* {
            return new LimitChannelCards(
                c, LimitFamily::temperatureHumidity().rows, { .centredRows = true }, parent);
        } };
    return f;
}
