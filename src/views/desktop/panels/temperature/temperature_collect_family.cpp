#include "views/desktop/panels/temperature/temperature_collect_family.h"

#include "controllers/panel/template/panel_core_family.h"
#include "translations/app_translations.h"
#include "views/desktop/desktop_page_set.h"
#include "views/desktop/panels/temperature/temperature_collect_measurement_cards.h"
#include "views/desktop/set_exceed_limits_desktop/temp_humidity_set_exceed_limits_desktop.h"
#include "views/desktop/set_exceed_limits_desktop/two_channel_temperature_set_exceed_limits_desktop.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/panel/panel_family.h"

namespace TemperatureCollect
{

namespace
{

ChartOptions baseChartOptions()
{
    ChartOptions o;
    o.trackballMinPoints = 2;
    o.maxZoom = 10; // the visible span never below a tenth of the whole
    o.legend = true;
    return o;
}

// The family's own limit page (limitsPage): the desktop page set registers
// it for the route, and the panel pushes it itself under that route's name.
PanelFamily makeFamily(const PanelCoreFamily& core)
{
    PanelFamily f;
    static_cast<PanelCoreFamily&>(f) = core;
    return f;
}

PanelFamily makeTempHumidity()
{
    PanelFamily f = makeFamily(tempHumidityCoreFamily());
    f.limitsPage = [] { return new TempHumiditySetExceedLimitsDesktopPage(); };
    // One chart per quantity, stacked; the range is the data's, labels and
    // trackball with one decimal and no unit.
    f.chartLayout = PanelChartLayout { PanelChartLayout::Kind::Stacked, 0.45 };
    f.chartOptions = [](int, const MeasuringPanelBase&) {
        ChartOptions o = baseChartOptions();
        o.curve = ChartOptions::Curve::Spline;
        o.valueAxis = ChartOptions::ValueAxis::Automatic;
        o.valueLabelFormat = QStringLiteral("%.1f");
        o.formatValue = [](double v) { return oneDecimal(v); };
        return o;
    };
    f.makeCards = [](QWidget* parent) -> PanelCardsView* {
        return new TemperatureCollectMeasurementCards(
            { { QStringLiteral("temperature"), [] { return tr_("unit_c"); } },
                { QStringLiteral("humidity"), [] { return tr_("unit_percent"); } } },
            parent);
    };
    f.makeCloudDataPage = DesktopPageSet::historyPageOf(QStringLiteral("temperature_humidity"));
    return f;
}

PanelFamily makeTwoChannel()
{
    PanelFamily f = makeFamily(twoChannelCoreFamily());
    f.limitsPage = [] { return new TwoChannelTemperatureSetExceedLimitsDesktopPage(); };
    // Both probes in one chart on multiples of 8; trackball values in ℃.
    f.chartLayout = PanelChartLayout { PanelChartLayout::Kind::Combined, 0.9 };
    f.chartOptions = [](int, const MeasuringPanelBase&) {
        ChartOptions o = baseChartOptions();
        o.curve = ChartOptions::Curve::MonotonicSpline;
        o.valueAxis = ChartOptions::ValueAxis::MultiplesOf8Centred;
        o.formatValue = [](double v) { return oneDecimal(v) + QStringLiteral("℃"); };
        return o;
    };
    f.makeCards = [](QWidget* parent) -> PanelCardsView* {
        return new TemperatureCollectMeasurementCards(
            { { QStringLiteral("temperature_1"), [] { return QStringLiteral("℃"); } },
                { QStringLiteral("temperature_2"), [] { return QStringLiteral("℃"); } } },
            parent);
    };
    f.makeCloudDataPage = DesktopPageSet::historyPageOf(QStringLiteral("temperature_two_channel"));
    return f;
}

}

const PanelFamily& tempHumidityFamily()
{
    static const PanelFamily f = makeTempHumidity();
    return f;
}

const PanelFamily& twoChannelFamily()
{
    static const PanelFamily f = makeTwoChannel();
    return f;
}

}
