/*
 * Assembles the D9 transmitter's panel descriptor once and hands out that same object from then
 * on. It begins as a copy of the logic half and is then filled with the view side: chart options
 * worked out from the panel's newest buffered reading, actions for the settings entries, and
 * factories for the cards and the history page. The lambdas capture nothing, so each works only
 * from the page or parent it is called with.
 */
#include "views/desktop/panels/transmitter/d9_transmitter_family.h"

#include "controllers/panel/families/transmitter/d9_zero_model.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "models/dc_measurements.h"
#include "platform/router.h"
#include "views/desktop/desktop_page_set.h"
#include "views/desktop/panels/transmitter/d9_transmitter_measure_offset_page.h"
#include "views/desktop/panels/transmitter/d9_transmitter_measurement_cards.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/panel/other_settings_page.h"
#include "widgets/panel/panel_family.h"
#include "widgets/panel/zero_confirm_dialog.h"

#include <algorithm>

namespace D9Transmitter
{

namespace
{

// The trackball follows the newest reading: the measured chart in its unit
// with the DC decimal rule, the converted chart with the reading's decimals
// (its unit is part of the series name).
ChartOptions chartOptions(int quantity, const MeasuringPanelBase& core)
{
    ChartOptions o;
    const auto& buffer = core.measurements();
    // Null for an empty buffer and also for a reading of another type, so both branches below need
    // a fallback.
    const auto* newest = buffer.empty()
        ? nullptr
        : dynamic_cast<const TransmitterMeasurement*>(buffer.back().measurement.get());
    if (quantity == Converted) {
        // The clamp comes before the narrowing to int: 25 decimals become 20 and -3 become 0. The
        // value -1 is used only when there is no reading.
        o.valueDecimals = newest ? int(std::clamp<qint64>(newest->decimals, 0, 20)) : -1;
    } else {
        // With no reading yet, the unit follows the panel's card mode instead of a channel.
        o.unit = channelMode(newest ? newest->channel : cardMode(core)).unit;
    }
    return o;
}

PanelFamily makeFamily()
{
    PanelFamily f;
    // The base reference limits this assignment to the logic half. It has to come before
    // settingsEntries, which is built from f.settingsItems.
    static_cast<PanelCoreFamily&>(f) = coreFamily();
    f.chartOptions = chartOptions;
    f.toggleIcons = { { QStringLiteral("measured_value"), Icons::Kind::LineChart },
        { QStringLiteral("converted_value"), Icons::Kind::StackedLineChart } };
    f.settingsEntries = withEntryActions(f.settingsItems,
        {
            PanelEntryAction { QStringLiteral("set_conversion_rules"),
                [](OtherSettingsPage& page) {
                    Router::toNamed(
                        QStringLiteral("/d9_set_conversion_rules"), QVariant::fromValue(page.device()));
                } },
            PanelEntryAction { QStringLiteral("measurement_zero"),
                [](OtherSettingsPage& page) {
                    auto* dialog
                        = new ZeroConfirmDialog(page.deviceId(), D9Transmitter::kZeroCommands, page.window());
                    // open() returns at once and the pointer is not kept, so the dialog has to
                    // delete itself when it closes.
                    dialog->setAttribute(Qt::WA_DeleteOnClose);
                    dialog->open();
                } },
            PanelEntryAction { QStringLiteral("set_measure_offset"),
                [](OtherSettingsPage& page) {
                    page.pushPage(
                        new D9TransmitterMeasureOffsetPage(page.deviceId(), nullptr, page.services()));
                } },
        });
    f.makeCards
        = [](QWidget* parent) -> PanelCardsView* { return new D9TransmitterMeasurementCards(parent); };
    f.makeCloudDataPage = DesktopPageSet::historyPageOf(QStringLiteral("transmitter"));
    return f;
}

}

const PanelFamily& family()
{
    // Built on the first call; the language makes this happen once even with concurrent callers,
    // and the reference stays valid until static destruction.
    static const PanelFamily f = makeFamily();
    return f;
}

}
