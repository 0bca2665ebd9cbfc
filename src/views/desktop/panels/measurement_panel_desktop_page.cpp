#include "views/desktop/panels/measurement_panel_desktop_page.h"

#include "models/device_model.h"
#include "platform/router.h"
#include "views/desktop/desktop_page_set.h"
#include "views/placeholder_page.h"

#include <QVBoxLayout>

MeasurementPanelDesktopPage::MeasurementPanelDesktopPage(PageServices services, QWidget* parent)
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
        // Every code has a live panel: the fallback family's for codes outside the
        // catalogue.
        const PageFactory* panel = DesktopPageSet::resolve(PageKind::LivePanel, device.deviceType);
        m_panelName = panel->pageClass;
        m_content = panel->make(device, services, this);
    }
    column->addWidget(m_content);
}
