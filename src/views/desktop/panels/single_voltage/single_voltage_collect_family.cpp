#include "views/desktop/panels/single_voltage/single_voltage_collect_family.h"

#include "controllers/panel/families/single_voltage/single_voltage_collect_panel_logic.h"
#include "translations/app_translations.h"
#include "utils/families/family_catalogue.h"
#include "views/desktop/desktop_page_set.h"
#include "views/desktop/panels/single_voltage/single_voltage_collect_measurement_cards.h"
#include "views/desktop/panels/single_voltage/single_voltage_outage_settings_page.h"
#include "widgets/panel/other_settings_page.h"
#include "widgets/panel/panel_family.h"

namespace SingleVoltageCollect
{

namespace
{

// The interval shares 0x1201 with the outage values: [t hi, t lo, FF, FF],
// t 10-60000; the device answers "setParamResult".
SamplingCommand samplingCommand()
{
    return SamplingCommand {
        .command = 0x1201,
        .trailingFF = 2,
        .minTenths = 10,
        .maxTenths = 60000,
        .sliderMinTenths = 10,
        .sliderMaxTenths = 100,
        .sliderSteps = 18,
        .typedMinTenths = 10,
        .typedMaxTenths = 60000,
        .replyTypes = { QStringLiteral("setParamResult"), QStringLiteral("setAcquisitionFrequencyResult") },
        .successToastKey = QStringLiteral("settings_saved"),
        .timeoutToastKey = QStringLiteral("set_timeout"),
        .rangeToastKey = QStringLiteral("out_of_range"),
        .titleKey = QStringLiteral("set_acquisition_rate"),
        .confirmSetsIntervalReceived = false,
    };
}

PanelFamily makeFamily(const QString& modelCode)
{
    PanelFamily f;
    static_cast<PanelCoreFamily&>(f) = coreFamily(modelCode);
    f.sampling = samplingCommand();
    f.settingsEntries = {
        PanelSettingsEntry { QStringLiteral("set_outage_report"), true, {},
            [](OtherSettingsPage& page) {
                page.pushPage(new SingleVoltageOutageSettingsPage(page.deviceId(), nullptr, page.services()));
            } },
    };
    // Leaving the other settings asks for the outage values again, so that
    // what the outage page wrote reaches the card.
    f.onOtherSettingsClosed = requestOutageParams;
    f.makeCards = [modelCode](QWidget* parent) -> PanelCardsView* {
        return new SingleVoltageCollectMeasurementCards(modelCode, parent);
    };
    f.makeCloudDataPage = DesktopPageSet::historyPageOf(FamilyCatalogue::forModel(modelCode).id);
    const QString titleKey = voltageTitleKey(modelCode);
    f.chartTitle = [titleKey] {
        return QStringLiteral("⚡ ") + tr_("waveform_chart") + QStringLiteral(" - ") + tr_(titleKey);
    };
    return f;
}

}

const PanelFamily& family(const QString& modelCode)
{
    static const PanelFamily ac = makeFamily(QStringLiteral("A3"));
    static const PanelFamily dc = makeFamily(QStringLiteral("D3"));
    return isAc(modelCode) ? ac : dc;
}

}
