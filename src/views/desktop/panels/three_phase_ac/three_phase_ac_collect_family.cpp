#include "views/desktop/panels/three_phase_ac/three_phase_ac_collect_family.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "utils/three_phase_ac_format_util.h"
#include "views/desktop/desktop_page_set.h"
#include "views/desktop/panels/ac_shared/current_transformer_page.h"
#include "views/desktop/panels/ac_shared/energy_zero_confirm_dialog.h"
#include "views/desktop/panels/three_phase_ac/three_phase_ac_collect_measurement_cards.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/icons.h"
#include "widgets/panel/other_settings_page.h"
#include "widgets/panel/panel_family.h"

namespace ThreePhaseACCollect
{

namespace
{

// Three phases of one quantity; the trackball lists the first three with
// the quantity's unit, from the first point on.
ChartOptions chartOptions(const PanelFamily& family, int quantity)
{
    ChartOptions o;
    o.trackballMinPoints = 1;
    o.trackballMaxLines = 3;
    o.maxZoom = 10;
    // The box 5 round its text: the time at medium weight over bold values.
    o.tooltipInset = 5;
    o.trackballTimeMedium = true;
    o.plotBorderWidth = 0.7;
    // The chart 0.95 of the height under the header.
    o.heightShare = 0.95;
    const QString name = family.quantities.value(quantity).key;
    o.formatValue = [name](double v) { return formatThreePhaseACValueByChannel(name, v); };
    return o;
}

PanelFamily makeFamily(Model model)
{
    const bool a9 = model == Model::A9;
    PanelFamily f;
    static_cast<PanelCoreFamily&>(f) = coreFamily(model);
    f.chartOptions
        = [model](int quantity, const MeasuringPanelBase&) { return chartOptions(family(model), quantity); };
    // The quantity toggle's glyphs: a bolt, stacked lines, a P and, on the
    // A9, a thermometer.
    f.toggleIcons = { { QStringLiteral("voltage"), Icons::Kind::LightningBolt },
        { QStringLiteral("current"), Icons::Kind::StackedLineChart },
        { QStringLiteral("power"), Icons::Kind::LetterP },
        { QStringLiteral("temperature"), Icons::Kind::Thermometer } };
    f.chartHeaderDivider = true;
    f.settingsEntries = withEntryActions(f.settingsItems,
        {
            // The A9 sets its phase and neutral transformers on one page.
            PanelEntryAction { QStringLiteral("set_current_transformer"),
                [a9](OtherSettingsPage& page) {
                    page.pushPage(new CurrentTransformerPage(page.deviceId(),
                        a9 ? CurrentTransformerSetup::threePhaseWithNeutral()
                           : CurrentTransformerSetup::threePhase(),
                        nullptr, page.services()));
                } },
            PanelEntryAction { QStringLiteral("reset_total_energy"),
                [](OtherSettingsPage& page) {
                    auto* dialog = new EnergyZeroConfirmDialog(
                        page.deviceId(), EnergyZeroConfirmDialog::kThreePhaseCommand, page.window());
                    dialog->setAttribute(Qt::WA_DeleteOnClose);
                    dialog->open();
                } },
        });
    // At 800 × 800 the stacked cards need their full height: the chart and
    // the list beside it share what is left, never less than a plot that
    // still reads between its axes, its toggle and its legend.
    f.chartMinimumHeight = 180;
    f.listCellPixels = 14;
    f.makeCards = [model](QWidget* parent) -> PanelCardsView* {
        return new ThreePhaseACCollectMeasurementCards(model, parent);
    };
    f.makeCloudDataPage = DesktopPageSet::historyPageOf(
        a9 ? QStringLiteral("three_phase_ac_a9") : QStringLiteral("three_phase_ac"));
    return f;
}

}

const PanelFamily& family(Model model)
{
    static const PanelFamily a8 = makeFamily(Model::A8);
    static const PanelFamily a9 = makeFamily(Model::A9);
    return model == Model::A9 ? a9 : a8;
}

}
