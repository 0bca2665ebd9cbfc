/*
 * Fills the page edge to edge with one panel view, handing the family, device and services
 * straight on to it; the page's own name becomes its object name.
 */
#include "widgets/panel/measuring_panel_page.h"

#include "models/device_model.h"
#include "widgets/panel/measuring_panel_view.h"

#include <QVBoxLayout>

MeasuringPanelPage::MeasuringPanelPage(const PanelFamily& family, const DeviceModel& device,
    const QString& pageName, QWidget* parent, PageServices services)
    : QWidget(parent)
{
    setObjectName(pageName);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_panel = new MeasuringPanelView(family, device, this, std::move(services));
    column->addWidget(m_panel);
}
