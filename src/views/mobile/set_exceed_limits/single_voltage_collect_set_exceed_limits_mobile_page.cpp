#include "views/mobile/set_exceed_limits/single_voltage_collect_set_exceed_limits_mobile_page.h"

#include "controllers/limits/limit_family.h"
#include "widgets/limits/limit_mobile_region.h"

SingleVoltageCollectSetExceedLimitsMobilePage::SingleVoltageCollectSetExceedLimitsMobilePage(QWidget* parent)
    : SetExceedLimitsMobilePageBase(family(), parent)
{
}

const LimitPageFamily& SingleVoltageCollectSetExceedLimitsMobilePage::family()
{
    static const LimitPageFamily f {
        .core = &LimitFamily::singleVoltage(),
        .pageClass = QStringLiteral("SingleVoltageCollectSetExceedLimitsMobilePage"),
        .makeMobileRegion = LimitMobileRegions::tabs({ "single_voltage_channel_limits" },
            [](const auto&) { return LimitMobileRows::rowPanels(LimitFamily::singleVoltage().rows); }),
    };
    return f;
}
