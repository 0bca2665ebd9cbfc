#include "views/mobile/panels/single_voltage/single_voltage_collect_panel_mobile_page.h"

#include "controllers/panel/families/single_voltage/single_voltage_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "models/device_model.h"
#include "platform/screen_util.h"
#include "views/mobile/panels/single_voltage/single_voltage_outage_settings_mobile_page.h"
#include "widgets/panel/mobile_panel_cards.h"
#include "widgets/panel/mobile_panel_view.h"

SingleVoltageCollectPanelMobilePage::SingleVoltageCollectPanelMobilePage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : MobilePanelPage(SingleVoltageCollect::coreFamily(device.deviceType), device, services, parent)
{
    view()->setCards(makeMobileCards(*core(), view()));
}

QWidget* SingleVoltageCollectPanelMobilePage::makeMobileCards(MeasuringPanelBase& core, QWidget* parent)
{
    auto* cards = new MobilePanelCards(
        core, [](const MeasuringPanelBase& c, int) { return SingleVoltageCollect::mobileCards(c); }, parent);
    cards->setNotesRefresh([&core] { SingleVoltageCollect::requestOutageParams(core); });
    // A reading shows in one card of 200 × 120, centred; the empty card is
    // the template's. After the cards' own refresh, which made the card.
    const auto size = [cards] {
        MobilePanelCard* card = cards->card(0, 0);
        if (!card)
            return;
        if (card->cell().kind == PanelCardCell::Kind::Value) {
            card->setFixedSize(ScreenUtil::wPx(200), ScreenUtil::hPx(120));
        } else {
            card->setMinimumSize(0, 0);
            card->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
    };
    QObject::connect(&core, &MeasuringPanelBase::redraw, cards, size);
    QObject::connect(&core, &MeasuringPanelBase::stateChanged, cards, size);
    QObject::connect(&core, &MeasuringPanelBase::deviceChanged, cards, size);
    size();
    return cards;
}

void SingleVoltageCollectPanelMobilePage::openEntry(const QString& key)
{
    if (key == QLatin1String("set_outage_report") && core()->device())
        openTool(
            new SingleVoltageOutageSettingsMobilePage(core()->device()->deviceId, toolParent(), services()));
}

void SingleVoltageCollectPanelMobilePage::settingsClosed()
{
    if (!core()->isClosed())
        SingleVoltageCollect::requestOutageParams(*core());
}
