#include "views/mobile/set_exceed_limits/set_exceed_limits_mobile_page.h"

#include "models/device_model.h"
#include "platform/router.h"
#include "views/mobile/mobile_page_set.h"
#include "views/mobile/set_exceed_limits/other_set_exceed_limits_mobile_page.h"
#include "views/route_pages.h"

SetExceedLimitsMobilePage::SetExceedLimitsMobilePage(PageServices services, QWidget* parent)
    : ShownPageRoute(parent)
{
    const QVariant argument = Router::arguments();
    const PageFactory* limits = hasDeviceArgument(argument)
        ? MobilePageSet::pages().resolve(PageKind::Limits, argument.value<DeviceModel>().deviceType)
        : nullptr;
    // The fallback tells a missing device from a model without a page itself.
    if (limits)
        show(limits->make(argument.value<DeviceModel>(), services, this), limits->pageClass);
    else
        show(new OtherSetExceedLimitsMobilePage(this), QStringLiteral("OtherSetExceedLimitsMobilePage"));
}
