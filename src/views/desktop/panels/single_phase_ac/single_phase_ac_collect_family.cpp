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
    const QString name = QString::fromLatin1(names[qBound(0, quantity, 2)]);
    ChartOptions o;
    o.trackballMinPoints = 2;
    o.tooltip = ChartOptions::Tooltip::ValuesThenDate;
    o.formatValue = [name](double v) { return formatSinglePhaseACValueByChannel(name, v); };
    return o;
}

PanelFamily makeFamily()
{
    PanelFamily f;
    static_cast<PanelCoreFamily&>(f) = coreFamily();
    // 0x0A01 [t hi, t lo], the slider by 0.5 s: the template's sheet as it is.
    f.sampling = SamplingCommand {};
    f.chartOptions = chartOptions;
    f.settingsEntries = {
        PanelSettingsEntry { QStringLiteral("set_current_transformer"), true,
            [](const QString& id) { return id.startsWith(QLatin1String("A7")); },
            [](OtherSettingsPage& page) {
                page.pushPage(new CurrentTransformerPage(
                    page.deviceId(), CurrentTransformerSetup::singlePhase(), nullptr, page.services()));
            } },
        PanelSettingsEntry { QStringLiteral("reset_total_energy"), true, {},
            [](OtherSettingsPage& page) {
                auto* dialog = new EnergyZeroConfirmDialog(
                    page.deviceId(), EnergyZeroConfirmDialog::kSinglePhaseCommand, page.window());
                dialog->setAttribute(Qt::WA_DeleteOnClose);
                dialog->open();
            },
            // This refusal is one fixed text in every language.
            QStringLiteral("该设备分享权限不可控，不能执行这个操作") },
    };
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
