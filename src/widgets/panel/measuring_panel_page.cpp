#include "widgets/panel/measuring_panel_page.h"

#include "models/device_model.h"
#include "widgets/panel/measuring_panel_view.h"

#include <QVBoxLayout>

MeasuringPanelPage::MeasuringPanelPage(
    const PanelFamily& family, const DeviceModel& device, const QString& pageName, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(pageName);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_panel = new MeasuringPanelView(family, device, this);
    column->addWidget(m_panel);
}
