#include "views/route_pages.h"

#include "platform/router.h"

#include <QVBoxLayout>

bool hasDeviceArgument(const QVariant& argument)
{
    return argument.isValid() && argument.metaType().name() == QByteArrayView("DeviceModel");
}

DeviceRoutePage::DeviceRoutePage(const QString& className, const QString& titleKey, QWidget* parent)
    : QWidget(parent)
    , m_device(Router::arguments())
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_error = !hasDeviceArgument(m_device);
    if (m_error)
        column->addWidget(new DeviceArgumentErrorPage(titleKey, this));
    else
        column->addWidget(new PlaceholderPage(className, titleKey, this));
}
