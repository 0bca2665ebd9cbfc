/*
 * Turns the route's argument into one child page that fills this widget: an error page if it
 * carries no device, otherwise the limit page registered for the device's family. The argument is
 * read only in the constructor, so the page stays with that device.
 */
#include "views/desktop/set_exceed_limits_desktop/set_exceed_limits_desktop.h"

#include "controllers/limits/limit_page_dispatch.h"
#include "models/device_model.h"
#include "platform/router.h"
#include "views/desktop/desktop_page_set.h"
#include "views/placeholder_page.h"
#include "views/route_pages.h"

#include <QVBoxLayout>

SetExceedLimitsDesktopPage::SetExceedLimitsDesktopPage(PageServices services, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const QVariant argument = Router::arguments();
    if (!hasDeviceArgument(argument)) {
        m_error = true;
        m_page = new DeviceArgumentErrorPage(QStringLiteral("device_notification_settings"), this);
        column->addWidget(m_page);
        // The page class stays empty on this path.
        return;
    }
    // Every code has a limit page: the fallback family's for the codes without one of their own.
    const DeviceModel device = argument.value<DeviceModel>();
    const LimitPageRoute route = limitPageRoute(device, LimitPageSet::Desktop);
    // A new familyId from limitPageRoute needs its Limits entry in the page set first, as the next
    // lines rely on finding one.
    const PageFactory* limits = DesktopPageSet::pages().find(PageKind::Limits, route.familyId);
    m_pageClass = limits->pageClass;
    m_page = limits->make(device, services, this);
    column->addWidget(m_page);
}
