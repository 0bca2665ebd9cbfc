#include "views/mobile/panels/measurement_panel_mobile_page.h"

#include "views/mobile/mobile_page_set.h"

MeasurementPanelMobilePage::MeasurementPanelMobilePage(PageServices services, QWidget* parent)
    : MeasurementPanelRoute(MobilePageSet::pages(), services, parent)
{
    setObjectName(QStringLiteral("MeasurementPanelMobilePage"));
}
