#include "views/desktop/panels/measurement_panel_desktop_page.h"

#include "models/device_model.h"
#include "platform/router.h"
#include "views/desktop/panels/panel_dispatch.h"
#include "views/placeholder_page.h"

#include <QVBoxLayout>

MeasurementPanelDesktopPage::MeasurementPanelDesktopPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MeasurementPanelDesktopPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const QVariant argument = Router::arguments();
    if (argument.metaType() != QMetaType::fromType<DeviceModel>()) {
        m_panelName = QStringLiteral("DeviceArgumentErrorPage");
        m_content = new DeviceArgumentErrorPage(QStringLiteral("measurement_panel"), this);
    } else {
        const DeviceModel device = argument.value<DeviceModel>();
        const PanelDispatch::Row& row = PanelDispatch::resolve(device.deviceType);
        m_panelName = row.desktopPage;
        m_content = row.make(device, this);
    }
    column->addWidget(m_content);
}
