#include "views/desktop/panels/dc_collect/dc_collect_panel_desktop_page.h"

#include "models/device_model.h"
#include "platform/router.h"
#include "views/desktop/panels/dc_collect/dc_collect_family.h"
#include "views/placeholder_page.h"
#include "widgets/panel/measuring_panel_view.h"

#include <QVBoxLayout>

DCCollectPanelDesktopPage::DCCollectPanelDesktopPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DCCollectPanelDesktopPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const QVariant argument = Router::arguments();
    if (argument.metaType() != QMetaType::fromType<DeviceModel>()) {
        column->addWidget(new DeviceArgumentErrorPage(QStringLiteral("measurement_panel"), this));
        return;
    }
    m_panel = new MeasuringPanelView(DCCollect::family(), argument.value<DeviceModel>(), this);
    column->addWidget(m_panel);
}
