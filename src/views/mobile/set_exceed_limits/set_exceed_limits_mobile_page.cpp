#include "views/mobile/set_exceed_limits/set_exceed_limits_mobile_page.h"

#include "models/device_model.h"
#include "platform/router.h"
#include "views/mobile/mobile_page_set.h"
#include "views/mobile/set_exceed_limits/other_set_exceed_limits_mobile_page.h"
#include "views/route_pages.h"

#include <QVBoxLayout>

SetExceedLimitsMobilePage::SetExceedLimitsMobilePage(PageServices services, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const QVariant argument = Router::arguments();
    const PageFactory* limits = hasDeviceArgument(argument)
        ? MobilePageSet::pages().resolve(PageKind::Limits, argument.value<DeviceModel>().deviceType)
        : nullptr;
    if (limits) {
        m_pageClass = limits->pageClass;
        m_page = limits->make(argument.value<DeviceModel>(), services, this);
    } else {
        // The fallback tells a missing device from a model without a page itself.
        m_page = new OtherSetExceedLimitsMobilePage(this);
        m_pageClass = m_page->objectName();
    }
    column->addWidget(m_page);
}
