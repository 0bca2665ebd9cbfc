#include "views/desktop/panels/multi_channel_dc/multi_channel_dc_collect_family.h"

#include "utils/multi_channel_dc_format_util.h"
#include "views/desktop/desktop_page_set.h"
#include "views/desktop/panels/multi_channel_dc/multi_channel_dc_collect_measurement_cards.h"
#include "views/desktop/panels/multi_channel_dc/multi_channel_dc_energy_reset_dialog.h"
#include "views/desktop/panels/multi_channel_dc/set_voltage_current_range_page.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/icons.h"
#include "widgets/panel/other_settings_page.h"
#include "widgets/panel/panel_family.h"

namespace MultiChannelDCCollect
{

namespace
{

// Both channels of one quantity in one chart; a legend click hides a channel.
ChartOptions chartOptions(int quantity, const MeasuringPanelBase&)
{
    ChartOptions o;
    o.legendClickHides = true;
    o.trackballMinPoints = 2;
    o.maxZoom = 10;
    o.formatValue = [quantity](double v) { return formatMultiChannelDCValueByChannel(quantity, v); };
    return o;
}

PanelFamily makeFamily()
{
    PanelFamily f;
    static_cast<PanelCoreFamily&>(f) = coreFamily();
    f.chartOptions = chartOptions;
    // The quantity toggle: a bolt, a line chart and a P, each segment at
    // least 90 wide.
    f.toggleIcons = { { QStringLiteral("voltage"), Icons::Kind::LightningBolt },
        { QStringLiteral("current"), Icons::Kind::LineChart },
        { QStringLiteral("power"), Icons::Kind::LetterP } };
    f.toggleMinWidth = 90;
    // The chart 0.95 of the height under the header.
    f.chartShare = 0.95;
    // The list's cells at 13.
    f.listCellPixels = 13;
    f.settingsEntries = withEntryActions(f.settingsItems,
        {
            PanelEntryAction { QStringLiteral("set_voltage_current_range"),
                [](OtherSettingsPage& page) {
                    page.pushPage(new SetVoltageCurrentRangePage(page.deviceId(), nullptr, page.services()));
                } },
            PanelEntryAction { QStringLiteral("reset_total_energy"),
                [](OtherSettingsPage& page) {
                    auto* dialog = new MultiChannelDCEnergyResetDialog(page.deviceId(), page.window());
                    dialog->setAttribute(Qt::WA_DeleteOnClose);
                    dialog->open();
                } },
        });
    f.makeCards = [](QWidget* parent) -> PanelCardsView* {
        return new MultiChannelDCCollectMeasurementCards(parent);
    };
    // The D7 cloud history comes later; until then a page named as it.
    f.makeCloudDataPage = DesktopPageSet::historyPageOf(QStringLiteral("multi_channel_dc"));
    return f;
}

}

const PanelFamily& family()
{
    static const PanelFamily f = makeFamily();
    return f;
}

}
