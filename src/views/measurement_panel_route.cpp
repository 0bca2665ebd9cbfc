/*
 * Picks the content of the measurement route once, on construction: the router argument decides
 * between a live panel and an error page, which then fills the widget without margins.
 */
#include "views/measurement_panel_route.h"

#include "models/device_model.h"
#include "platform/router.h"
#include "views/page_set.h"
#include "views/placeholder_page.h"

#include <QVBoxLayout>

MeasurementPanelRoute::MeasurementPanelRoute(
    const PageSet& pages, const PageServices& services, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const QVariant argument = Router::arguments();
    // The type must match exactly; value<DeviceModel>() on another type could quietly give a
    // default-constructed device. An absent argument fails this test too.
    if (argument.metaType() != QMetaType::fromType<DeviceModel>()) {
        m_panelName = QStringLiteral("DeviceArgumentErrorPage");
        m_content = new DeviceArgumentErrorPage(QStringLiteral("measurement_panel"), this);
    } else {
        const DeviceModel device = argument.value<DeviceModel>();
        // Every code has a live panel: the fallback family's for codes outside the
        // catalogue.
        const PageFactory* panel = pages.resolve(PageKind::LivePanel, device.deviceType);
        m_panelName = panel->pageClass;
        m_content = panel->make(device, services, this);
    }
    column->addWidget(m_content);
}
