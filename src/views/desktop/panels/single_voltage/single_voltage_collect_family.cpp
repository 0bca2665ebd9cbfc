/*
 * Builds the panel descriptors for the AC and the DC voltage collector with one function that
 * takes the model code. The code selects the core family, the card title, the history page and the
 * chart title, while the outage settings entry is the same for both. family() keeps one instance
 * of each and returns the one that fits the code.
 */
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

PanelFamily makeFamily(const QString& modelCode)
{
    PanelFamily f;
    static_cast<PanelCoreFamily&>(f) = coreFamily(modelCode);
    f.settingsEntries = withEntryActions(f.settingsItems,
        { PanelEntryAction { QStringLiteral("set_outage_report"), [](OtherSettingsPage& page) {
                                page.pushPage(new SingleVoltageOutageSettingsPage(
                                    page.deviceId(), nullptr, page.services()));
                            } } });
    // Leaving the other settings asks for the outage values again, so that
    // what the outage page wrote reaches the card.
    f.onOtherSettingsClosed = requestOutageParams;
    // The model code is captured by value because the factory is called after makeFamily has
    // returned.
    f.makeCards = [modelCode](QWidget* parent) -> PanelCardsView* {
        return new SingleVoltageCollectMeasurementCards(modelCode, parent);
    };
    f.makeCloudDataPage = DesktopPageSet::historyPageOf(FamilyCatalogue::forModel(modelCode).id);
    const QString titleKey = voltageTitleKey(modelCode);
    // Only the key is stored; the translation is looked up each time the title is asked for.
    f.chartTitle = [titleKey] {
        return QStringLiteral("⚡ ") + tr_("waveform_chart") + QStringLiteral(" - ") + tr_(titleKey);
    };
    return f;
}

}

const PanelFamily& family(const QString& modelCode)
{
    // Both descriptors are built on the first call, whichever is asked for, and the returned
    // references stay valid until the program ends.
    static const PanelFamily ac = makeFamily(QStringLiteral("A3"));
    static const PanelFamily dc = makeFamily(QStringLiteral("D3"));
    return isAc(modelCode) ? ac : dc;
}

}
