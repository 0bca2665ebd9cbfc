/*
 * Picks the limit page for the route's device when the page is constructed. The dispatcher names a
 * family, the mobile page set looks up its factory, and the result is shown under its class name;
 * otherwise the fallback page is shown.
 */
#include "views/mobile/set_exceed_limits/set_exceed_limits_mobile_page.h"

#include "controllers/limits/limit_page_dispatch.h"
#include "models/device_model.h"
#include "platform/router.h"
#include "views/mobile/mobile_page_set.h"
#include "views/mobile/set_exceed_limits/other_set_exceed_limits_mobile_page.h"
#include "views/route_pages.h"

SetExceedLimitsMobilePage::SetExceedLimitsMobilePage(PageServices services, QWidget* parent)
    : ShownPageRoute(parent)
{
    const QVariant argument = Router::arguments();
    std::optional<DeviceModel> device;
    if (hasDeviceArgument(argument))
        device = argument.value<DeviceModel>();
    const LimitPageRoute route = limitPageRoute(device, LimitPageSet::Mobile);
    // Null has two causes that end alike: the dispatcher names no family, or the page set has no
    // limit page for it. A factory found here implies a device, which the dereference below relies
    // on.
    const PageFactory* limits = route.kind == LimitPageRoute::Kind::Family
        ? MobilePageSet::pages().find(PageKind::Limits, route.familyId)
        : nullptr;
    // The fallback tells a missing device from a model without a page itself.
    if (limits)
        show(limits->make(*device, services, this), limits->pageClass);
    else
        show(new OtherSetExceedLimitsMobilePage(this), QStringLiteral("OtherSetExceedLimitsMobilePage"));
}
