#include "views/desktop/panels/panel_dispatch.h"

#include "models/device_model.h"
#include "views/desktop/panels/batt_collect/batt_collect_family.h"
#include "views/desktop/panels/batt_collect/batt_collect_panel_desktop_page.h"
#include "views/desktop/panels/bus_terminal/uart_rs485_panel_desktop_page.h"
#include "views/desktop/panels/d9_transmitter/d9_transmitter_family.h"
#include "views/desktop/panels/d9_transmitter/d9_transmitter_panel_desktop_page.h"
#include "views/desktop/panels/dc_collect/dc_collect_family.h"
#include "views/desktop/panels/dc_collect/dc_collect_panel_desktop_page.h"
#include "views/desktop/panels/multi_channel_dc_collect/multi_channel_dc_collect_family.h"
#include "views/desktop/panels/multi_channel_dc_collect/multi_channel_dc_collect_panel_desktop_page.h"
#include "views/desktop/panels/multimeter/multimeter_colorscreen_panel_desktop_page.h"
#include "views/desktop/panels/multimeter/multimeter_family.h"
#include "views/desktop/panels/multimeter/multimeter_nolcd_panel_desktop_page.h"
#include "views/desktop/panels/other/other_panel_desktop_page.h"
#include "views/desktop/panels/relay/relay_panel_desktop_page.h"
#include "views/desktop/panels/signal_source/signal_source_panel_desktop_page.h"
#include "views/desktop/panels/single_phase_ac_collect/single_phase_ac_collect_family.h"
#include "views/desktop/panels/single_phase_ac_collect/single_phase_ac_collect_panel_desktop_page.h"
#include "views/desktop/panels/single_voltage_collect/single_voltage_collect_family.h"
#include "views/desktop/panels/single_voltage_collect/single_voltage_collect_panel_desktop_page.h"
#include "views/desktop/panels/temperature_collect/temp_humidity_panel_desktop_page.h"
#include "views/desktop/panels/temperature_collect/temperature_collect_family.h"
#include "views/desktop/panels/temperature_collect/two_channel_temperature_panel_desktop_page.h"
#include "views/desktop/panels/three_phase_ac_collect/three_phase_ac_a9_collect_panel_desktop_page.h"
#include "views/desktop/panels/three_phase_ac_collect/three_phase_ac_collect_family.h"
#include "views/desktop/panels/three_phase_ac_collect/three_phase_ac_collect_panel_desktop_page.h"

namespace PanelDispatch
{

namespace
{

QList<Row> makeTable()
{
    // A family on the measuring-panel template: its page class with the
    // device the route carried.
    auto dc = [](const char* code) {
        return Row { QString::fromLatin1(code), QStringLiteral("DCCollectPanelDesktopPage"),
            &DCCollect::family(), [](const DeviceModel& device, QWidget* parent) -> QWidget* {
                return new DCCollectPanelDesktopPage(device, parent);
            } };
    };
    // D3 and A3: one page, the descriptor chosen by the exact model code.
    auto singleVoltage = [](const char* code) {
        return Row { QString::fromLatin1(code), QStringLiteral("SingleVoltageCollectPanelDesktopPage"),
            &SingleVoltageCollect::family(QString::fromLatin1(code)),
            [](const DeviceModel& device, QWidget* parent) -> QWidget* {
                return new SingleVoltageCollectPanelDesktopPage(device, parent);
            } };
    };
    auto singlePhase = [](const char* code) {
        return Row { QString::fromLatin1(code), QStringLiteral("SinglePhaseACCollectPanelDesktopPage"),
            &SinglePhaseACCollect::family(), [](const DeviceModel& device, QWidget* parent) -> QWidget* {
                return new SinglePhaseACCollectPanelDesktopPage(device, parent);
            } };
    };
    return {
        Row { QStringLiteral("H4"), QStringLiteral("MultimeterNolcdPanelDesktopPage"),
            &Multimeter::family(Multimeter::Model::NoLcd),
            [](const DeviceModel& device, QWidget* parent) -> QWidget* {
                return new MultimeterNolcdPanelDesktopPage(device, parent);
            } },
        Row { QStringLiteral("H5"), QStringLiteral("MultimeterColorscreenPanelDesktopPage"),
            &Multimeter::family(Multimeter::Model::ColourScreen),
            [](const DeviceModel& device, QWidget* parent) -> QWidget* {
                return new MultimeterColorscreenPanelDesktopPage(device, parent);
            } },
        Row { QStringLiteral("D7"), QStringLiteral("MultiChannelDCCollectPanelDesktopPage"),
            &MultiChannelDCCollect::family(),
            [](const DeviceModel& device, QWidget* parent) -> QWidget* {
                return new MultiChannelDCCollectPanelDesktopPage(device, parent);
            } },
        singleVoltage("D3"),
        singleVoltage("A3"),
        dc("D4"),
        dc("D5"),
        dc("D6"),
        Row { QStringLiteral("D9"), QStringLiteral("D9TransmitterPanelDesktopPage"), &D9Transmitter::family(),
            [](const DeviceModel& device, QWidget* parent) -> QWidget* {
                return new D9TransmitterPanelDesktopPage(device, parent);
            } },
        Row { QStringLiteral("D8"), QStringLiteral("BattCollectPanelDesktopPage"), &BattCollect::family(),
            [](const DeviceModel& device, QWidget* parent) -> QWidget* {
                return new BattCollectPanelDesktopPage(device, parent);
            } },
        singlePhase("A6"),
        singlePhase("A7"),
        Row { QStringLiteral("A8"), QStringLiteral("ThreePhaseACCollectPanelDesktopPage"),
            &ThreePhaseACCollect::family(ThreePhaseACCollect::Model::A8),
            [](const DeviceModel& device, QWidget* parent) -> QWidget* {
                return new ThreePhaseACCollectPanelDesktopPage(device, parent);
            } },
        Row { QStringLiteral("A9"), QStringLiteral("ThreePhaseACA9CollectPanelDesktopPage"),
            &ThreePhaseACCollect::family(ThreePhaseACCollect::Model::A9),
            [](const DeviceModel& device, QWidget* parent) -> QWidget* {
                return new ThreePhaseACA9CollectPanelDesktopPage(device, parent);
            } },
        Row { QStringLiteral("E5"), QStringLiteral("TwoChannelTemperaturePanelDesktopPage"),
            &TemperatureCollect::twoChannelFamily(),
            [](const DeviceModel& device, QWidget* parent) -> QWidget* {
                return new TwoChannelTemperaturePanelDesktopPage(device, parent);
            } },
        Row { QStringLiteral("E6"), QStringLiteral("TempHumidityPanelDesktopPage"),
            &TemperatureCollect::tempHumidityFamily(),
            [](const DeviceModel& device, QWidget* parent) -> QWidget* {
                return new TempHumidityPanelDesktopPage(device, parent);
            } },
        // Not on the measuring-panel template: its own page over the signal-source controller.
        Row { QStringLiteral("G4"), QStringLiteral("SignalSourcePanelDesktopPage"), nullptr,
            [](const DeviceModel& device, QWidget* parent) -> QWidget* {
                return new SignalSourcePanelDesktopPage(device, parent);
            } },
        Row { QStringLiteral("R5"), QStringLiteral("RelayPanelDesktopPage"), nullptr,
            [](const DeviceModel& device, QWidget* parent) -> QWidget* {
                return new RelayPanelDesktopPage(device, parent);
            } },
        // Built with the device rather than from the route argument.
        Row { QStringLiteral("U4"), QStringLiteral("UartRs485PanelDesktopPage"), nullptr,
            [](const DeviceModel& device, QWidget* parent) -> QWidget* {
                return new UartRs485PanelDesktopPage(device, parent);
            } },
    };
}

}

const QList<Row>& table()
{
    static const QList<Row> t = makeTable();
    return t;
}

const Row& fallback()
{
    static const Row r { QString(), QStringLiteral("OtherPanelDesktopPage"), nullptr,
        [](const DeviceModel& device, QWidget* parent) -> QWidget* {
            return new OtherPanelDesktopPage(device, parent);
        } };
    return r;
}

const Row& resolve(const QString& deviceType)
{
    for (const Row& r : table())
        if (r.modelCode == deviceType)
            return r;
    return fallback();
}

}
