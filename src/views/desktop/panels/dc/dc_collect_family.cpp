#include "views/desktop/panels/dc/dc_collect_family.h"

#include "controllers/panel/families/dc/dc_collect_panel_logic.h"
#include "views/desktop/desktop_page_set.h"
#include "views/desktop/panels/dc/dc_collect_measure_offset_page.h"
#include "views/desktop/panels/dc/dc_collect_measurement_cards.h"
#include "views/desktop/panels/dc/set_dccj_samp_r_desktop_page.h"
#include "widgets/panel/other_settings_page.h"
#include "widgets/panel/panel_family.h"
#include "widgets/panel/zero_confirm_dialog.h"

namespace DCCollect
{

namespace
{

PanelFamily makeFamily()
{
    PanelFamily f;
    static_cast<PanelCoreFamily&>(f) = coreFamily();
    // 0x0A01 [t hi, t lo], t 10-60000; slider 1-10 s by 0.5 s, whole seconds typed.
    f.sampling = SamplingCommand {
        .command = 0x0A01,
        .minTenths = 10,
        .maxTenths = 60000,
        .sliderMinTenths = 10,
        .sliderMaxTenths = 100,
        .sliderSteps = 18,
        .typedMinTenths = 10,
        .typedMaxTenths = 60000,
        .replyTypes = { QStringLiteral("setAcquisitionFrequencyResult") },
        .successToastKey = QStringLiteral("settings_saved"),
        .timeoutToastKey = QStringLiteral("set_timeout"),
        .rangeToastKey = QStringLiteral("out_of_range"),
        .titleKey = QStringLiteral("set_acquisition_rate"),
        .confirmSetsIntervalReceived = false,
    };
    f.settingsEntries = {
        PanelSettingsEntry { QStringLiteral("set_shunt"), true,
            [](const QString& id) { return id.startsWith(QLatin1String("D6")); },
            [](OtherSettingsPage& page) {
                page.pushPage(new SetDccjSampRDesktopPage(page.deviceId(), nullptr, page.services()));
            } },
        PanelSettingsEntry { QStringLiteral("measurement_zero"), true, {},
            [](OtherSettingsPage& page) {
                auto* dialog
                    = new ZeroConfirmDialog(page.deviceId(), ZeroConfirmDialog::dcCommands(), page.window());
                dialog->setAttribute(Qt::WA_DeleteOnClose);
                dialog->open();
            } },
        PanelSettingsEntry { QStringLiteral("set_measure_offset"), true, {},
            [](OtherSettingsPage& page) {
                page.pushPage(new DCCollectMeasureOffsetPage(
                    page.deviceId(), page.settings(), nullptr, page.services()));
            } },
    };
    f.displaySwitches = {
        PanelDisplaySwitch { QStringLiteral("hide_voltage"), QStringLiteral("at_least_one_display"),
            [](const DeviceSettings& s) { return s.showVoltage; },
            [](const DeviceSettings& s, bool show) { return s.copyWith({ .showVoltage = show }); } },
        PanelDisplaySwitch { QStringLiteral("hide_current_ma"), QStringLiteral("cannot_hide_all"),
            [](const DeviceSettings& s) { return s.showCurrentMa; },
            [](const DeviceSettings& s, bool show) { return s.copyWith({ .showCurrentMa = show }); } },
        PanelDisplaySwitch { QStringLiteral("hide_current_a"), QStringLiteral("cannot_hide_all"),
            [](const DeviceSettings& s) { return s.showCurrentA; },
            [](const DeviceSettings& s, bool show) { return s.copyWith({ .showCurrentA = show }); } },
    };
    f.makeCards = [](QWidget* parent) -> PanelCardsView* { return new DCCollectMeasurementCards(parent); };
    f.makeCloudDataPage = DesktopPageSet::historyPageOf(QStringLiteral("dc"));
    return f;
}

}

const PanelFamily& family()
{
    static const PanelFamily f = makeFamily();
    return f;
}

}
