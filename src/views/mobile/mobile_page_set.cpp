#include "views/mobile/mobile_page_set.h"

#include "models/device_model.h"
#include "views/mobile/cloud_history/batt_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/d9_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/dc_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/multi_channel_dc_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/multimeter_colorscreen_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/multimeter_nolcd_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/single_phase_ac_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/single_voltage_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/temp_humidity_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/three_phase_ac_a9_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/three_phase_ac_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/two_channel_temperature_cloud_data_mobile_page.h"
#include "views/mobile/panels/battery_pack/batt_collect_panel_mobile_page.h"
#include "views/mobile/panels/bus_terminal/uart_rs485_panel_mobile_page.h"
#include "views/mobile/panels/dc/dc_collect_panel_mobile_page.h"
#include "views/mobile/panels/multi_channel_dc/multi_channel_dc_collect_panel_mobile_page.h"
#include "views/mobile/panels/multimeter/multimeter_colorscreen_panel_mobile_page.h"
#include "views/mobile/panels/multimeter/multimeter_nolcd_panel_mobile_page.h"
#include "views/mobile/panels/relay/relay_panel_mobile_page.h"
#include "views/mobile/panels/signal_source/signal_source_panel_mobile_page.h"
#include "views/mobile/panels/single_phase_ac/single_phase_ac_collect_panel_mobile_page.h"
#include "views/mobile/panels/single_voltage/single_voltage_collect_panel_mobile_page.h"
#include "views/mobile/panels/temperature/temp_humidity_panel_mobile_page.h"
#include "views/mobile/panels/temperature/two_channel_temperature_panel_mobile_page.h"
#include "views/mobile/panels/three_phase_ac/three_phase_ac_a9_collect_panel_mobile_page.h"
#include "views/mobile/panels/three_phase_ac/three_phase_ac_collect_panel_mobile_page.h"
#include "views/mobile/panels/transmitter/d9_transmitter_panel_mobile_page.h"
#include "views/mobile/set_exceed_limits/batt_collect_set_exceed_limits_mobile_page.h"
#include "views/mobile/set_exceed_limits/d9_set_exceed_limits_mobile_page.h"
#include "views/mobile/set_exceed_limits/dc_collect_set_exceed_limits_mobile_page.h"
#include "views/mobile/set_exceed_limits/multi_channel_dc_collect_set_exceed_limits_mobile_page.h"
#include "views/mobile/set_exceed_limits/multimeter_colorscreen_set_exceed_limits_mobile_page.h"
#include "views/mobile/set_exceed_limits/multimeter_nolcd_set_exceed_limits_mobile_page.h"
#include "views/mobile/set_exceed_limits/single_phase_ac_collect_set_exceed_limits_mobile_page.h"
#include "views/mobile/set_exceed_limits/single_voltage_collect_set_exceed_limits_mobile_page.h"
#include "views/mobile/set_exceed_limits/three_phase_ac_a9_set_exceed_limits_mobile_page.h"
#include "views/mobile/set_exceed_limits/three_phase_ac_collect_set_exceed_limits_mobile_page.h"

namespace MobilePageSet
{

namespace
{

using PageFactories::devicePage;

void addLivePanels(PageSet& s)
{
    const auto add = [&s](const char* familyId, PageFactory f) {
        s.add(PageKind::LivePanel, QString::fromLatin1(familyId), std::move(f));
    };
    add("dc", devicePage<DCCollectPanelMobilePage>("DCCollectPanelMobilePage"));
    add("multi_channel_dc",
        devicePage<MultiChannelDCCollectPanelMobilePage>("MultiChannelDCCollectPanelMobilePage"));
    add("transmitter", devicePage<D9TransmitterPanelMobilePage>("D9TransmitterPanelMobilePage"));
    // D3 and A3: one page, the descriptor chosen by the model code.
    add("single_voltage_d3",
        devicePage<SingleVoltageCollectPanelMobilePage>("SingleVoltageCollectPanelMobilePage"));
    add("single_voltage_a3",
        devicePage<SingleVoltageCollectPanelMobilePage>("SingleVoltageCollectPanelMobilePage"));
    add("multimeter_no_lcd", devicePage<MultimeterNolcdPanelMobilePage>("MultimeterNolcdPanelMobilePage"));
    add("multimeter_colour_screen",
        devicePage<MultimeterColorscreenPanelMobilePage>("MultimeterColorscreenPanelMobilePage"));
    add("battery_pack", devicePage<BattCollectPanelMobilePage>("BattCollectPanelMobilePage"));
    add("single_phase_ac",
        devicePage<SinglePhaseACCollectPanelMobilePage>("SinglePhaseACCollectPanelMobilePage"));
    add("three_phase_ac",
        devicePage<ThreePhaseACCollectPanelMobilePage>("ThreePhaseACCollectPanelMobilePage"));
    add("three_phase_ac_a9",
        devicePage<ThreePhaseACA9CollectPanelMobilePage>("ThreePhaseACA9CollectPanelMobilePage"));
    add("temperature_two_channel",
        devicePage<TwoChannelTemperaturePanelMobilePage>("TwoChannelTemperaturePanelMobilePage"));
    add("temperature_humidity", devicePage<TempHumidityPanelMobilePage>("TempHumidityPanelMobilePage"));
    add("signal_source", devicePage<SignalSourcePanelMobilePage>("SignalSourcePanelMobilePage"));
    add("relay", devicePage<RelayPanelMobilePage>("RelayPanelMobilePage"));
    // The serial collector's one family is the UART/RS485 terminal, as on the
    // desktop; the CAN terminal is a tab of the colour-screen multimeter.
    add("serial", devicePage<UartRs485PanelMobilePage>("UartRs485PanelMobilePage"));
    // The phone has no panel of its own for other codes: the no-display
    // multimeter's panel serves them.
    add("unknown", devicePage<MultimeterNolcdPanelMobilePage>("MultimeterNolcdPanelMobilePage"));
}

void addHistories(PageSet& s)
{
    const auto add = [&s](const char* familyId, PageFactory f) {
        s.add(PageKind::History, QString::fromLatin1(familyId), std::move(f));
    };
    add("dc", devicePage<DCCollectCloudDataMobilePage>("DCCollectCloudDataMobilePage"));
    add("single_voltage_d3",
        devicePage<SingleVoltageCollectCloudDataMobilePage>("SingleVoltageCollectCloudDataMobilePage"));
    add("single_voltage_a3",
        devicePage<SingleVoltageCollectCloudDataMobilePage>("SingleVoltageCollectCloudDataMobilePage"));
    add("multi_channel_dc",
        devicePage<MultiChannelDCCollectCloudDataMobilePage>("MultiChannelDCCollectCloudDataMobilePage"));
    add("single_phase_ac",
        devicePage<SinglePhaseACCollectCloudDataMobilePage>("SinglePhaseACCollectCloudDataMobilePage"));
    add("three_phase_ac",
        devicePage<ThreePhaseACCollectCloudDataMobilePage>("ThreePhaseACCollectCloudDataMobilePage"));
    add("three_phase_ac_a9",
        devicePage<ThreePhaseACA9CloudDataMobilePage>("ThreePhaseACA9CloudDataMobilePage"));
    add("temperature_humidity",
        devicePage<TempHumidityCloudDataMobilePage>("TempHumidityCloudDataMobilePage"));
    add("temperature_two_channel",
        devicePage<TwoChannelTemperatureCloudDataMobilePage>("TwoChannelTemperatureCloudDataMobilePage"));
    add("multimeter_colour_screen",
        devicePage<MultimeterColorscreenCloudDataMobilePage>("MultimeterColorscreenCloudDataMobilePage"));
    add("multimeter_no_lcd",
        devicePage<MultimeterNolcdCloudDataMobilePage>("MultimeterNolcdCloudDataMobilePage"));
    add("battery_pack", devicePage<BattCollectCloudDataMobilePage>("BattCollectCloudDataMobilePage"));
    add("transmitter", devicePage<D9CloudDataMobilePage>("D9CloudDataMobilePage"));
}

// The phone's limit pages by family; E5 and E6 have none here (their
// panels push their own), so they and every other code get the fallback.
void addLimits(PageSet& s)
{
    const auto add = [&s](const char* familyId, const char* pageClass, auto make) {
        s.add(PageKind::Limits, QString::fromLatin1(familyId),
            { QString::fromLatin1(pageClass),
                [make](const DeviceModel&, const PageServices&, QWidget* parent) -> QWidget* {
                    return make(parent);
                } });
    };
    add("multi_channel_dc", "MultiChannelDCCollectSetExceedLimitsMobilePage",
        [](QWidget* p) { return new MultiChannelDCCollectSetExceedLimitsMobilePage(p); });
    add("single_voltage_d3", "SingleVoltageCollectSetExceedLimitsMobilePage",
        [](QWidget* p) { return new SingleVoltageCollectSetExceedLimitsMobilePage(p); });
    add("single_voltage_a3", "SingleVoltageCollectSetExceedLimitsMobilePage",
        [](QWidget* p) { return new SingleVoltageCollectSetExceedLimitsMobilePage(p); });
    add("dc", "DCCollectSetExceedLimitsMobilePage",
        [](QWidget* p) { return new DCCollectSetExceedLimitsMobilePage(p); });
    add("transmitter", "D9SetExceedLimitsMobilePage",
        [](QWidget* p) { return new D9SetExceedLimitsMobilePage(p); });
    add("battery_pack", "BattCollectSetExceedLimitsMobilePage",
        [](QWidget* p) { return new BattCollectSetExceedLimitsMobilePage(p); });
    add("single_phase_ac", "SinglePhaseACCollectSetExceedLimitsMobilePage",
        [](QWidget* p) { return new SinglePhaseACCollectSetExceedLimitsMobilePage(p); });
    add("three_phase_ac", "ThreePhaseACCollectSetExceedLimitsMobilePage",
        [](QWidget* p) { return new ThreePhaseACCollectSetExceedLimitsMobilePage(p); });
    add("three_phase_ac_a9", "ThreePhaseACA9SetExceedLimitsMobilePage",
        [](QWidget* p) { return new ThreePhaseACA9SetExceedLimitsMobilePage(p); });
    add("multimeter_no_lcd", "MultimeterNolcdSetExceedLimitsMobilePage",
        [](QWidget* p) { return new MultimeterNolcdSetExceedLimitsMobilePage(p); });
    add("multimeter_colour_screen", "MultimeterColorscreenSetExceedLimitsMobilePage",
        [](QWidget* p) { return new MultimeterColorscreenSetExceedLimitsMobilePage(p); });
}

PageSet makePages()
{
    PageSet s;
    addLivePanels(s);
    addHistories(s);
    addLimits(s);
    return s;
}

}

const PageSet& pages()
{
    static const PageSet s = makePages();
    return s;
}

}
