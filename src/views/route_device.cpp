#include "views/route_device.h"

#include "platform/router.h"
#include "views/placeholder_page.h"
#include "views/route_pages.h"

#include <QVBoxLayout>

std::optional<DeviceModel> routeDeviceOrErrorPage(QWidget* page, const QString& titleKey)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QVariant argument = Router::arguments();
    if (!hasDeviceArgument(argument)) {
        column->addWidget(new DeviceArgumentErrorPage(titleKey, page));
        return std::nullopt;
    }
    return argument.value<DeviceModel>();
}
