#include "views/mobile/panels/temperature/temperature_set_exceed_limits_mobile_page.h"

#include "controllers/limits/limit_family.h"
#include "widgets/limits/limit_mobile_region.h"

TempHumiditySetExceedLimitsMobilePage::TempHumiditySetExceedLimitsMobilePage(QWidget* parent)
    : TemperatureSetExceedLimitsMobilePage(family(), parent)
{
}

const LimitPageFamily& TempHumiditySetExceedLimitsMobilePage::family()
{
    static const LimitPageFamily f {
        .core = &LimitFamily::temperatureHumidity(LimitPageSet::Mobile),
        .pageClass = QStringLiteral("TempHumiditySetExceedLimitsMobilePage"),
        .makeMobileRegion = LimitMobileRegions::tabs(),
    };
    return f;
}

TwoChannelTempSetExceedLimitsMobilePage::TwoChannelTempSetExceedLimitsMobilePage(QWidget* parent)
    : TemperatureSetExceedLimitsMobilePage(family(), parent)
{
}

const LimitPageFamily& TwoChannelTempSetExceedLimitsMobilePage::family()
{
    static const LimitPageFamily f {
        .core = &LimitFamily::twoChannelTemperature(LimitPageSet::Mobile),
        .pageClass = QStringLiteral("TwoChannelTempSetExceedLimitsMobilePage"),
        .makeMobileRegion = LimitMobileRegions::tabs(),
    };
    return f;
}
