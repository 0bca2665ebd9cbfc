/*
 * Builds the descriptor that configures the measuring panel for this device family. makeFamily
 * starts from the controller-side core family and adds the desktop parts: chart options, actions
 * for two settings entries, the card row and the history page. The cards, the transformer page and
 * the dialog are created inside lambdas, so building the descriptor creates none of them. Callers
 * go through family(), which hands out one shared instance.
 */
#include "views/desktop/panels/single_phase_ac/single_phase_ac_collect_family.h"

#include "controllers/panel/families/single_phase_ac/single_phase_ac_collect_panel_logic.h"
#include "utils/single_phase_ac_format_util.h"
#include "views/desktop/desktop_page_set.h"
#include "views/desktop/panels/ac_shared/current_transformer_page.h"
#include "views/desktop/panels/ac_shared/energy_zero_confirm_dialog.h"
#include "views/desktop/panels/single_phase_ac/single_phase_ac_collect_measurement_cards.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/panel/other_settings_page.h"
#include "widgets/panel/panel_family.h"

namespace SinglePhaseACCollect
{

namespace
{

// The trackball writes each quantity by its own rule, in every language,
// and then the reading's date and time.
ChartOptions chartOptions(int quantity, const MeasuringPanelBase&)
{
    static const char* const names[3] = { "voltage", "current", "power" };
    // An index outside 0..2 is clamped to the nearest name, so 5 formats as power instead of
    // reading past the array.
    const QString name = QString::fromLatin1(names[qBound(0, quantity, 2)]);
    ChartOptions o;
    o.trackballMinPoints = 2;
    o.tooltip = ChartOptions::Tooltip::ValuesThenDate;
    // The name is captured by value because the formatter outlives this call.
    o.formatValue = [name](double v) { return formatSinglePhaseACValueByChannel(name, v); };
    return o;
}

PanelFamily makeFamily()
{
    PanelFamily f;
    static_cast<PanelCoreFamily&>(f) = coreFamily();
    f.chartOptions = chartOptions;
    f.settingsEntries = withEntryActions(f.settingsItems,
        {
            PanelEntryAction { QStringLiteral("set_current_transformer"),
                [](OtherSettingsPage& page) {
                    page.pushPage(new CurrentTransformerPage(
                        page.deviceId(), CurrentTransformerSetup::singlePhase(), nullptr, page.services()));
                } },
            PanelEntryAction { QStringLiteral("reset_total_energy"),
                [](OtherSettingsPage& page) {
                    auto* dialog = new EnergyZeroConfirmDialog(
                        page.deviceId(), EnergyZeroConfirmDialog::kSinglePhaseCommand, page.window());
                    // open() returns at once, so the dialog outlives this lambda and has to delete
                    // itself when it is closed.
                    dialog->setAttribute(Qt::WA_DeleteOnClose);
                    dialog->open();
                } },
        });
    f.makeCards
        = [](QWidget* parent) -> PanelCardsView* { return new SinglePhaseACCollectMeasurementCards(parent); };
    f.makeCloudDataPage = DesktopPageSet::historyPageOf(QStringLiteral("single_phase_ac"));
    return f;
}

}

const PanelFamily& family()
{
    static const PanelFamily f = makeFamily();
    return f;
}

}
