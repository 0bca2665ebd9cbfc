#include "views/desktop/panels/multimeter/multimeter_family.h"

#include "controllers/panel/families/multimeter/multimeter_chart_units.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "models/multimeter_measurement.h"
#include "platform/router.h"
#include "translations/app_translations.h"
#include "views/desktop/desktop_page_set.h"
#include "views/desktop/panels/multimeter/multimeter_colorscreen_tab.h"
#include "views/desktop/panels/multimeter/multimeter_measurement_cards.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/panel/other_settings_page.h"
#include "widgets/panel/panel_family.h"

#include <algorithm>
#include <cmath>

namespace Multimeter
{

namespace
{

// The H5 chart's values: in its gear's chart unit (the raw counts ÷ 1000),
// read on the axis in the unit the card shows the newest reading in.
PanelChartValues colourScreenValues(const MeasuringPanelBase& core)
{
    PanelChartValues v;
    v.decimals = 1;
    const MeasurementPtr newest = core.currentReading();
    if (const auto* r = dynamic_cast<const MultimeterNoLcdMeasurement*>(newest.get())) {
        v.unit = Multimeter::chartUnit(Model::ColourScreen, r->gear);
        axisInCardUnit(v, r->displayValueString());
    }
    return v;
}

// The chart's curve never runs back in time nor beyond its readings: a
// natural spline through readings at uneven times loops and overshoots. The
// H5 chart: its time axis by the short rule, a trackball from the first
// point that goes when the pointer leaves on a plain 1 px line, its plot
// framed 0.7 wide, its values drawn and labelled in the unit of the value
// beside it (3.5 V, never 3500 mV beside "3.5034 V").
ChartOptions chartOptions(Model model, const MeasuringPanelBase& core)
{
    ChartOptions o;
    o.curve = ChartOptions::Curve::MonotonicSpline;
    o.tooltip = ChartOptions::Tooltip::FirstLabel;
    o.valueDecimals = 1;
    o.legend = false;
    o.chartMargin = 10;
    if (model == Model::ColourScreen) {
        o.timeRange = ChartOptions::TimeRange::Short;
        o.trackballMinPoints = 1;
        o.trackballSticky = false;
        o.trackballPlainLine = true;
        o.plotBorderWidth = 0.7;
        const PanelChartValues v = colourScreenValues(core);
        o.valueUnit = v.unit;
        if (!v.axisUnit.isEmpty()) {
            o.valueUnit = v.axisUnit;
            // The values' precision in the card's unit.
            o.valueDecimals = std::max(0, int(std::lround(-std::log10(v.axisScale))) + v.decimals);
        }
    }
    return o;
}

PanelFamily makeFamily(Model model)
{
    PanelFamily f;
    static_cast<PanelCoreFamily&>(f) = coreFamily(model);
    f.chartOptions = [model](int, const MeasuringPanelBase& core) { return chartOptions(model, core); };
    // The colour screen's "No data" with 16 round it while nothing is buffered.
    if (model == Model::ColourScreen)
        f.chartNoReadingsPadding = 16;
    // Its chart's title stands over the waveform without the template's strip.
    f.chartHeaderDivider = false;
    if (model == Model::ColourScreen)
        f.chartValueScale = [](const MeasuringPanelBase& core) {
            const PanelChartValues v = colourScreenValues(core);
            return v.axisUnit.isEmpty() ? 1.0 : v.axisScale;
        };
    if (model == Model::NoLcd) {
        f.chartTitle = [] { return tr_("waveform_chart"); };
        f.chartRefreshButton = true;
        f.unknownConnectionAsWifi = true;
        f.networkAmongStatusItems = true;
    }
    f.settingsEntries = withEntryActions(f.settingsItems,
        { PanelEntryAction { QStringLiteral("set_conversion_rules"), [](OtherSettingsPage& page) {
                                Router::toNamed(QStringLiteral("/set_conversion_rules"),
                                    QVariant::fromValue(page.device()));
                            } } });
    // A rule saved meanwhile takes effect once the user is back on the panel.
    f.onOtherSettingsClosed = [model](MeasuringPanelBase& core) { reloadConversionLine(core, model); };
    if (model == Model::NoLcd) {
        f.makeCards = [model](QWidget* parent) -> PanelCardsView* {
            return new MultimeterMeasurementCards(model, parent);
        };
    } else {
        // The colour screen's multimeter tab: its own header block and
        // button panel around the bare chart and list.
        f.makeFrame = [](MeasuringPanelView& panel, QWidget* chartAndList) -> PanelCardsView* {
            return new MultimeterColorscreenTab(panel, chartAndList);
        };
        f.chartListHeaders = false;
    }
    f.makeCloudDataPage
        = DesktopPageSet::historyPageOf(model == Model::NoLcd ? QStringLiteral("multimeter_no_lcd")
                                                              : QStringLiteral("multimeter_colour_screen"));
    return f;
}

}

const PanelFamily& family(Model model)
{
    static const PanelFamily noLcd = makeFamily(Model::NoLcd);
    static const PanelFamily colour = makeFamily(Model::ColourScreen);
    return model == Model::NoLcd ? noLcd : colour;
}

}
