#include "views/mobile/panels/transmitter/d9_transmitter_panel_mobile_page.h"

#include "controllers/panel/families/transmitter/d9_transmitter_panel_logic.h"
#include "controllers/panel/families/transmitter/d9_zero_model.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "models/device_model.h"
#include "platform/router.h"
#include "views/mobile/panels/transmitter/d9_transmitter_measure_offset_mobile_page.h"
#include "widgets/panel/mobile_panel_cards.h"
#include "widgets/panel/mobile_panel_view.h"
#include "widgets/panel/mobile_setting_parts.h"

D9TransmitterPanelMobilePage::D9TransmitterPanelMobilePage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : MobilePanelPage(D9Transmitter::coreFamily(), device, services, parent)
{
    view()->setCards(makeMobileCards(*core(), view()));
}

QWidget* D9TransmitterPanelMobilePage::makeMobileCards(MeasuringPanelBase& core, QWidget* parent)
{
    return new MobilePanelCards(
        core, [](const MeasuringPanelBase& c, int) { return D9Transmitter::mobileCards(c); }, parent);
}

void D9TransmitterPanelMobilePage::openEntry(const QString& key)
{
    const QString id = core()->device() ? core()->device()->deviceId : QString();
    if (key == QLatin1String("set_conversion_rules") && core()->device())
        Router::toNamed(QStringLiteral("/d9_set_conversion_rules"), QVariant::fromValue(*core()->device()));
    else if (key == QLatin1String("measurement_zero"))
        openTool(new MobileZeroConfirmDialog(id, D9Transmitter::kZeroCommands, this));
    else if (key == QLatin1String("set_measure_offset"))
        openTool(new D9TransmitterMeasureOffsetMobilePage(id, toolParent(), services()));
}
