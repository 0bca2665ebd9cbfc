/*
 * Gives a page its margin-free column, then either unpacks the device from the route's arguments
 * or fills the page with the error page and returns nothing.
 */
#include "views/route_device.h"

#include "platform/router.h"
#include "views/placeholder_page.h"
#include "views/route_pages.h"

#include <QVBoxLayout>

namespace
{

constexpr int kErrorIconSide = 48;

}

std::optional<DeviceModel> routeDeviceOrErrorPage(QWidget* page, const QString& titleKey, bool backArrow)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QVariant argument = Router::arguments();
    if (!hasDeviceArgument(argument)) {
        auto* error = new DeviceArgumentErrorPage(titleKey, page);
        error->showErrorIcon(kErrorIconSide);
        if (!backArrow)
            error->hideBackArrow();
        column->addWidget(error);
        return std::nullopt;
    }
    // The check above has already matched the type, so this unpacks the record itself.
    return argument.value<DeviceModel>();
}
