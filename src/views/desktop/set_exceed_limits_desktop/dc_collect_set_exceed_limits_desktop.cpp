/*
 * Supplies the generic limit page with the DC collectors' limit family and a factory that shows
 * its rows as channel cards.
 */
#include "views/desktop/set_exceed_limits_desktop/dc_collect_set_exceed_limits_desktop.h"

#include "controllers/limits/limit_family.h"
#include "widgets/limits/limit_channel_region.h"

DcCollectSetExceedLimitsDesktopPage::DcCollectSetExceedLimitsDesktopPage(QWidget* parent)
    : SetExceedLimitsPageBase(family(), parent)
{
}

const LimitPageFamily& DcCollectSetExceedLimitsDesktopPage::family()
{
    // One descriptor serves every instance of the page; what differs between them, the controller
    // and the parent, reaches the factory as arguments.
    static const LimitPageFamily f { &LimitFamily::dcCollect(),
        QStringLiteral("DcCollectSetExceedLimitsDesktopPage"),
        [](LimitController& c, const std::optional<DeviceModel>&, QWidget* parent) -> LimitChannelRegion* {
            return new LimitChannelCards(c, LimitFamily::dcCollect().rows, parent);
        } };
    return f;
}
