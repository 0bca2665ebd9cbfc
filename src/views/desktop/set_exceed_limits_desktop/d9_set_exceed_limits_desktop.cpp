#include "views/desktop/set_exceed_limits_desktop/d9_set_exceed_limits_desktop.h"

#include "controllers/limits/limit_family.h"
#include "widgets/limits/limit_channel_region.h"

D9SetExceedLimitsDesktopPage::D9SetExceedLimitsDesktopPage(QWidget* parent)
    : SetExceedLimitsPageBase(family(), parent)
{
}

const LimitPageFamily& D9SetExceedLimitsDesktopPage::family()
{
    static const LimitPageFamily f { &LimitFamily::transmitter(),
        QStringLiteral("D9SetExceedLimitsDesktopPage"),
        [](LimitController& c, QWidget* parent) -> LimitChannelRegion* {
            return new LimitChannelCards(c, LimitFamily::transmitter().rows, parent);
        } };
    return f;
}
