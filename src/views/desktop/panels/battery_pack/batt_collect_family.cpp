/*
 * Describes the battery collector's panel as data: chart options, settings entries, measurement
 * cards and the cloud data page. makeFamily starts from coreFamily and adds the desktop widgets
 * through callbacks, and family() hands out the one shared result.
 */
#include "views/desktop/panels/battery_pack/batt_collect_family.h"

#include "controllers/panel/template/panel_core_family.h"
#include "views/desktop/desktop_page_set.h"
#include "views/desktop/panels/battery_pack/batt_collect_measurement_cards.h"
#include "views/desktop/panels/battery_pack/batt_series_settings_page.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/panel/other_settings_page.h"
#include "widgets/panel/panel_family.h"

namespace BattCollect
{

namespace
{

// Every quantity draws natural splines on a range of the data's own; the
// trackball gives each value with one decimal.
ChartOptions chartOptions(int, const MeasuringPanelBase&)
{
    ChartOptions o;
    o.curve = ChartOptions::Curve::Spline;
    o.valueAxis = ChartOptions::ValueAxis::Automatic;
    o.trackballMinPoints = 2;
    o.maxZoom = 10;
    o.legend = true;
    // Fixed notation with one decimal: 52.36 reads "52.4" and 52 reads "52.0".
    o.formatValue = [](double v) { return QString::number(v, 'f', 1); };
    return o;
}

PanelFamily makeFamily()
{
    PanelFamily f;
    // Assigns only the PanelCoreFamily part of f. It comes first because a later assignment would
    // overwrite anything set in that part.
    static_cast<PanelCoreFamily&>(f) = coreFamily();
    f.chartOptions = chartOptions;
    f.windowQuantity = TotalVoltage;
    f.settingsEntries = withEntryActions(f.settingsItems,
        { PanelEntryAction { QStringLiteral("set_series_count"), [](OtherSettingsPage& page) {
                                page.pushPage(
                                    new BattSeriesSettingsPage(page.deviceId(), nullptr, page.services()));
                            } } });
    f.makeCards = [](QWidget* parent) -> PanelCardsView* { return new BattCollectMeasurementCards(parent); };
    f.makeCloudDataPage = DesktopPageSet::historyPageOf(QStringLiteral("battery_pack"));
    // The table is the list card's width less 32, centred in it.
    f.listSideMargin = 16;
    return f;
}

}

const PanelFamily& family()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const PanelFamily f = makeFamily();
    return f;
}

}
