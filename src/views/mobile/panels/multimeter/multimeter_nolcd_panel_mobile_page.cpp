/*
 * Fills the template's page with the shared multimeter parts for the NoLcd model, with the page
 * itself as host of the gear sheet, and answers the conversion rules entry.
 */
#include "views/mobile/panels/multimeter/multimeter_nolcd_panel_mobile_page.h"

#include "controllers/panel/families/multimeter/multimeter_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "models/device_model.h"
#include "platform/router.h"
#include "views/mobile/panels/multimeter/multimeter_mobile_parts.h"
#include "widgets/panel/mobile_panel_view.h"

MultimeterNolcdPanelMobilePage::MultimeterNolcdPanelMobilePage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : MobilePanelPage(Multimeter::coreFamily(Multimeter::Model::NoLcd), device, services, parent)
{
    MultimeterMobileParts::setUp(*view(), Multimeter::Model::NoLcd, this);
}

MultimeterGearMobileSheet* MultimeterNolcdPanelMobilePage::openGearSheet()
{
    return MultimeterMobileParts::openGearSheet(*core(), Multimeter::Model::NoLcd, this);
}

void MultimeterNolcdPanelMobilePage::openEntry(const QString& key)
{
    // Other keys do nothing here. The route receives a copy of the device.
    if (key == QLatin1String("set_conversion_rules") && core()->device())
        Router::toNamed(QStringLiteral("/set_conversion_rules"), QVariant::fromValue(*core()->device()));
}

void MultimeterNolcdPanelMobilePage::settingsClosed()
{
    // The rules may have changed while the settings were open, so the conversion line is loaded
    // again.
    Multimeter::reloadConversionLine(*core(), Multimeter::Model::NoLcd);
}
