/*
 * Assembles the one PanelFamily that describes the DC collector panel: the core half from
 * coreFamily(), plus the actions behind the settings entries, the cards and the cloud data page.
 * makeFamily() builds it and family() hands it out. The entry actions are stored as functions and
 * create their page or dialog only when called.
 */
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
    // Assigns through the base reference, so only the core part of f is replaced. It must come
    // first, as the next statement reads f.settingsItems.
    static_cast<PanelCoreFamily&>(f) = coreFamily();
    f.settingsEntries = withEntryActions(f.settingsItems,
        {
            PanelEntryAction { QStringLiteral("set_shunt"),
                [](OtherSettingsPage& page) {
                    page.pushPage(new SetDccjSampRDesktopPage(page.deviceId(), nullptr, page.services()));
                } },
            PanelEntryAction { QStringLiteral("measurement_zero"),
                [](OtherSettingsPage& page) {
                    auto* dialog = new ZeroConfirmDialog(
                        page.deviceId(), ZeroConfirmDialog::dcCommands(), page.window());
                    dialog->setAttribute(Qt::WA_DeleteOnClose);
                    dialog->open();
                } },
            PanelEntryAction { QStringLiteral("set_measure_offset"),
                [](OtherSettingsPage& page) {
                    page.pushPage(new DCCollectMeasureOffsetPage(
                        page.deviceId(), page.settings(), nullptr, page.services()));
                } },
        });
    f.makeCards = [](QWidget* parent) -> PanelCardsView* { return new DCCollectMeasurementCards(parent); };
    f.makeCloudDataPage = DesktopPageSet::historyPageOf(QStringLiteral("dc"));
    return f;
}

}

const PanelFamily& family()
{
    // Built on the first call and then kept, so callers may hold the reference.
    static const PanelFamily f = makeFamily();
    return f;
}

}
