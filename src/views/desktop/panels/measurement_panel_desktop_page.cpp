#include "views/desktop/panels/measurement_panel_desktop_page.h"

#include "views/desktop/desktop_page_set.h"

MeasurementPanelDesktopPage::MeasurementPanelDesktopPage(PageServices services, QWidget* parent)
    : MeasurementPanelRoute(DesktopPageSet::pages(), services, parent)
{
    setObjectName(QStringLiteral("MeasurementPanelDesktopPage"));
}
