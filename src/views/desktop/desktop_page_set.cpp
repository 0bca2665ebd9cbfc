#include "views/desktop/desktop_page_set.h"

#include "models/device_model.h"
#include "translations/app_translations.h"
#include "views/desktop/cloud_history/batt_collect_cloud_data_desktop_page.h"
#include "views/desktop/cloud_history/d9_cloud_data_desktop_page.h"
#include "views/desktop/cloud_history/dc_collect_cloud_data_desktop_page.h"
#include "views/desktop/cloud_history/multi_channel_dc_collect_cloud_data_desktop_page.h"
#include "views/desktop/cloud_history/multimeter_colorscreen_cloud_data_desktop_page.h"
#include "views/desktop/cloud_history/multimeter_nolcd_cloud_data_desktop_page.h"
#include "views/desktop/cloud_history/single_phase_ac_collect_cloud_data_desktop_page.h"
#include "views/desktop/cloud_history/single_voltage_collect_cloud_data_desktop_page.h"
#include "views/desktop/cloud_history/temp_humidity_cloud_data_desktop_page.h"
#include "views/desktop/cloud_history/three_phase_ac_a9_cloud_data_desktop_page.h"
#include "views/desktop/cloud_history/three_phase_ac_collect_cloud_data_desktop_page.h"
#include "views/desktop/cloud_history/two_channel_temperature_cloud_data_desktop_page.h"
#include "views/desktop/panels/battery_pack/batt_collect_family.h"
#include "views/desktop/panels/battery_pack/batt_collect_panel_desktop_page.h"
#include "views/desktop/panels/bus_terminal/uart_rs485_panel_desktop_page.h"
#include "views/desktop/panels/dc/dc_collect_family.h"
#include "views/desktop/panels/dc/dc_collect_panel_desktop_page.h"
#include "views/desktop/panels/multi_channel_dc/multi_channel_dc_collect_family.h"
#include "views/desktop/panels/multi_channel_dc/multi_channel_dc_collect_panel_desktop_page.h"
#include "views/desktop/panels/multimeter/multimeter_colorscreen_panel_desktop_page.h"
#include "views/desktop/panels/multimeter/multimeter_family.h"
#include "views/desktop/panels/multimeter/multimeter_nolcd_panel_desktop_page.h"
#include "views/desktop/panels/other/other_panel_desktop_page.h"
#include "views/desktop/panels/relay/relay_panel_desktop_page.h"
#include "views/desktop/panels/signal_source/signal_source_panel_desktop_page.h"
#include "views/desktop/panels/single_phase_ac/single_phase_ac_collect_family.h"
#include "views/desktop/panels/single_phase_ac/single_phase_ac_collect_panel_desktop_page.h"
#include "views/desktop/panels/single_voltage/single_voltage_collect_family.h"
#include "views/desktop/panels/single_voltage/single_voltage_collect_panel_desktop_page.h"
#include "views/desktop/panels/temperature/temp_humidity_panel_desktop_page.h"
#include "views/desktop/panels/temperature/temperature_collect_family.h"
#include "views/desktop/panels/temperature/two_channel_temperature_panel_desktop_page.h"
#include "views/desktop/panels/three_phase_ac/three_phase_ac_a9_collect_panel_desktop_page.h"
#include "views/desktop/panels/three_phase_ac/three_phase_ac_collect_family.h"
#include "views/desktop/panels/three_phase_ac/three_phase_ac_collect_panel_desktop_page.h"
#include "views/desktop/panels/transmitter/d9_transmitter_family.h"
#include "views/desktop/panels/transmitter/d9_transmitter_panel_desktop_page.h"
#include "views/desktop/set_exceed_limits_desktop/batt_collect_set_exceed_limits_desktop.h"
#include "views/desktop/set_exceed_limits_desktop/d9_set_exceed_limits_desktop.h"
#include "views/desktop/set_exceed_limits_desktop/dc_collect_set_exceed_limits_desktop.h"
#include "views/desktop/set_exceed_limits_desktop/multi_channel_dc_collect_set_exceed_limits_desktop.h"
#include "views/desktop/set_exceed_limits_desktop/multimeter_colorscreen_set_exceed_limits_desktop.h"
#include "views/desktop/set_exceed_limits_desktop/multimeter_nolcd_set_exceed_limits_desktop.h"
#include "views/desktop/set_exceed_limits_desktop/other_set_exceed_limits_desktop.h"
#include "views/desktop/set_exceed_limits_desktop/single_phase_ac_collect_set_exceed_limits_desktop.h"
#include "views/desktop/set_exceed_limits_desktop/single_voltage_collect_set_exceed_limits_desktop.h"
#include "views/desktop/set_exceed_limits_desktop/temp_humidity_set_exceed_limits_desktop.h"
#include "views/desktop/set_exceed_limits_desktop/three_phase_ac_a9_set_exceed_limits_desktop.h"
#include "views/desktop/set_exceed_limits_desktop/three_phase_ac_collect_set_exceed_limits_desktop.h"
#include "views/desktop/set_exceed_limits_desktop/two_channel_temperature_set_exceed_limits_desktop.h"
#include "widgets/panel/sub_page_bar.h"

namespace DesktopPageSet
{

namespace
{

using PageFactories::devicePage;

// A limit page: it reads the device from the route itself.
template <class Page> PageFactory limitPage(const char* pageClass)
{
    return { QString::fromLatin1(pageClass),
        [](const DeviceModel&, const PageServices&, QWidget* parent) -> QWidget* {
            return new Page(parent);
        } };
}

void addLivePanels(PageSet& s)
{
    const auto add = [&s](const char* familyId, PageFactory f) {
        s.add(PageKind::LivePanel, QString::fromLatin1(familyId), std::move(f));
    };
    add("multimeter_no_lcd",
        devicePage<MultimeterNolcdPanelDesktopPage>(
            "MultimeterNolcdPanelDesktopPage", &Multimeter::family(Multimeter::Model::NoLcd)));
    add("multimeter_colour_screen",
        devicePage<MultimeterColorscreenPanelDesktopPage>(
            "MultimeterColorscreenPanelDesktopPage", &Multimeter::family(Multimeter::Model::ColourScreen)));
    add("multi_channel_dc",
        devicePage<MultiChannelDCCollectPanelDesktopPage>(
            "MultiChannelDCCollectPanelDesktopPage", &MultiChannelDCCollect::family()));
    // D3 and A3: one page, the descriptor chosen by the family.
    add("single_voltage_d3",
        devicePage<SingleVoltageCollectPanelDesktopPage>(
            "SingleVoltageCollectPanelDesktopPage", &SingleVoltageCollect::family(QStringLiteral("D3"))));
    add("single_voltage_a3",
        devicePage<SingleVoltageCollectPanelDesktopPage>(
            "SingleVoltageCollectPanelDesktopPage", &SingleVoltageCollect::family(QStringLiteral("A3"))));
    add("dc", devicePage<DCCollectPanelDesktopPage>("DCCollectPanelDesktopPage", &DCCollect::family()));
    add("transmitter",
        devicePage<D9TransmitterPanelDesktopPage>("D9TransmitterPanelDesktopPage", &D9Transmitter::family()));
    add("battery_pack",
        devicePage<BattCollectPanelDesktopPage>("BattCollectPanelDesktopPage", &BattCollect::family()));
    add("single_phase_ac",
        devicePage<SinglePhaseACCollectPanelDesktopPage>(
            "SinglePhaseACCollectPanelDesktopPage", &SinglePhaseACCollect::family()));
    add("three_phase_ac",
        devicePage<ThreePhaseACCollectPanelDesktopPage>("ThreePhaseACCollectPanelDesktopPage",
            &ThreePhaseACCollect::family(ThreePhaseACCollect::Model::A8)));
    add("three_phase_ac_a9",
        devicePage<ThreePhaseACA9CollectPanelDesktopPage>("ThreePhaseACA9CollectPanelDesktopPage",
            &ThreePhaseACCollect::family(ThreePhaseACCollect::Model::A9)));
    add("temperature_two_channel",
        devicePage<TwoChannelTemperaturePanelDesktopPage>(
            "TwoChannelTemperaturePanelDesktopPage", &TemperatureCollect::twoChannelFamily()));
    add("temperature_humidity",
        devicePage<TempHumidityPanelDesktopPage>(
            "TempHumidityPanelDesktopPage", &TemperatureCollect::tempHumidityFamily()));
    // Not on the measuring-panel template: pages of their own.
    add("signal_source", devicePage<SignalSourcePanelDesktopPage>("SignalSourcePanelDesktopPage"));
    add("relay", devicePage<RelayPanelDesktopPage>("RelayPanelDesktopPage"));
    add("serial", devicePage<UartRs485PanelDesktopPage>("UartRs485PanelDesktopPage"));
    add("unknown", devicePage<OtherPanelDesktopPage>("OtherPanelDesktopPage"));
}

void addHistories(PageSet& s)
{
    const auto add = [&s](const char* familyId, PageFactory f) {
        s.add(PageKind::History, QString::fromLatin1(familyId), std::move(f));
    };
    add("dc", devicePage<DCCollectCloudDataDesktopPage>("DCCollectCloudDataDesktopPage"));
    add("single_voltage_d3",
        devicePage<SingleVoltageCollectCloudDataDesktopPage>("SingleVoltageCollectCloudDataDesktopPage"));
    add("single_voltage_a3",
        devicePage<SingleVoltageCollectCloudDataDesktopPage>("SingleVoltageCollectCloudDataDesktopPage"));
    add("multimeter_no_lcd",
        devicePage<MultimeterNolcdCloudDataDesktopPage>("MultimeterNolcdCloudDataDesktopPage"));
    add("multimeter_colour_screen",
        devicePage<MultimeterColorscreenCloudDataDesktopPage>("MultimeterColorscreenCloudDataDesktopPage"));
    add("multi_channel_dc",
        devicePage<MultiChannelDCCollectCloudDataDesktopPage>("MultiChannelDCCollectCloudDataDesktopPage"));
    add("transmitter", devicePage<D9CloudDataDesktopPage>("D9CloudDataDesktopPage"));
    add("battery_pack", devicePage<BattCollectCloudDataDesktopPage>("BattCollectCloudDataDesktopPage"));
    add("single_phase_ac",
        devicePage<SinglePhaseACCollectCloudDataDesktopPage>("SinglePhaseACCollectCloudDataDesktopPage"));
    add("three_phase_ac",
        devicePage<ThreePhaseACCollectCloudDataDesktopPage>("ThreePhaseACCollectCloudDataDesktopPage"));
    add("three_phase_ac_a9",
        devicePage<ThreePhaseACA9CloudDataDesktopPage>("ThreePhaseACA9CloudDataDesktopPage"));
    add("temperature_two_channel",
        devicePage<TwoChannelTemperatureCloudDataDesktopPage>("TwoChannelTemperatureCloudDataDesktopPage"));
    add("temperature_humidity",
        devicePage<TempHumidityCloudDataDesktopPage>("TempHumidityCloudDataDesktopPage"));
}

void addLimitPages(PageSet& s)
{
    const auto add = [&s](const char* familyId, PageFactory f) {
        s.add(PageKind::Limits, QString::fromLatin1(familyId), std::move(f));
    };
    add("multi_channel_dc",
        limitPage<MultiChannelDCCollectSetExceedLimitsDesktopPage>(
            "MultiChannelDCCollectSetExceedLimitsDesktopPage"));
    add("single_voltage_d3",
        limitPage<SingleVoltageCollectSetExceedLimitsDesktopPage>(
            "SingleVoltageCollectSetExceedLimitsDesktopPage"));
    add("single_voltage_a3",
        limitPage<SingleVoltageCollectSetExceedLimitsDesktopPage>(
            "SingleVoltageCollectSetExceedLimitsDesktopPage"));
    add("dc", limitPage<DcCollectSetExceedLimitsDesktopPage>("DcCollectSetExceedLimitsDesktopPage"));
    add("transmitter", limitPage<D9SetExceedLimitsDesktopPage>("D9SetExceedLimitsDesktopPage"));
    add("battery_pack",
        limitPage<BattCollectSetExceedLimitsDesktopPage>("BattCollectSetExceedLimitsDesktopPage"));
    add("single_phase_ac",
        limitPage<SinglePhaseACCollectSetExceedLimitsDesktopPage>(
            "SinglePhaseACCollectSetExceedLimitsDesktopPage"));
    add("three_phase_ac",
        limitPage<ThreePhaseACCollectSetExceedLimitsDesktopPage>(
            "ThreePhaseACCollectSetExceedLimitsDesktopPage"));
    add("three_phase_ac_a9",
        limitPage<ThreePhaseACA9SetExceedLimitsDesktopPage>("ThreePhaseACA9SetExceedLimitsDesktopPage"));
    add("multimeter_no_lcd",
        limitPage<MultimeterNolcdSetExceedLimitsDesktopPage>("MultimeterNolcdSetExceedLimitsDesktopPage"));
    add("multimeter_colour_screen",
        limitPage<MultimeterColorscreenSetExceedLimitsDesktopPage>(
            "MultimeterColorscreenSetExceedLimitsDesktopPage"));
    add("temperature_humidity",
        limitPage<TempHumiditySetExceedLimitsDesktopPage>("TempHumiditySetExceedLimitsDesktopPage"));
    add("temperature_two_channel",
        limitPage<TwoChannelTemperatureSetExceedLimitsDesktopPage>(
            "TwoChannelTemperatureSetExceedLimitsDesktopPage"));
    // Every other code: the under-development page naming the code.
    add("unknown",
        { QStringLiteral("OtherSetExceedLimitsDesktopPage"),
            [](const DeviceModel& device, const PageServices&, QWidget* parent) -> QWidget* {
                return new OtherSetExceedLimitsDesktopPage(device.deviceType, parent);
            } });
}

PageSet makePages()
{
    PageSet s;
    addLivePanels(s);
    addHistories(s);
    addLimitPages(s);
    return s;
}

}

const PageSet& pages()
{
    static const PageSet s = makePages();
    return s;
}

const PageFactory* resolve(PageKind kind, const QString& modelCode)
{
    return pages().resolve(kind, modelCode);
}

std::function<QWidget*(const DeviceModel& device, const PageServices& services, QWidget* parent)>
historyPageOf(const QString& familyId)
{
    return [familyId](const DeviceModel& device, const PageServices& services, QWidget* parent) -> QWidget* {
        const PageFactory* f = pages().find(PageKind::History, familyId);
        return f ? f->make(device, services, parent) : nullptr;
    };
}

}
