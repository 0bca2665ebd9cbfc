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

// The interval shares 0x1001 with the series count: [t hi, t lo, FF],
// t 10-60000; slider 1-10 s by 0.5 s, whole seconds typed.
SamplingCommand samplingCommand()
{
    return SamplingCommand {
        .command = 0x1001,
        .trailingFF = 1,
        .minTenths = 10,
        .maxTenths = 60000,
        .sliderMinTenths = 10,
        .sliderMaxTenths = 100,
        .sliderSteps = 18,
        .typedMinTenths = 10,
        .typedMaxTenths = 60000,
        .replyTypes = { QStringLiteral("setAcquisitionFrequencyResult") },
        .successToastKey = QStringLiteral("set_success"),
        .timeoutToastKey = QStringLiteral("set_timeout"),
        .rangeToastKey = QStringLiteral("out_of_range_1_6000"),
        .titleKey = QStringLiteral("set_acquisition_rate"),
        .confirmSetsIntervalReceived = false,
    };
}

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
    o.formatValue = [](double v) { return QString::number(v, 'f', 1); };
    return o;
}

PanelFamily makeFamily()
{
    PanelFamily f;
    static_cast<PanelCoreFamily&>(f) = coreFamily();
    f.sampling = samplingCommand();
    f.chartOptions = chartOptions;
    f.windowQuantity = TotalVoltage;
    f.settingsEntries = {
        PanelSettingsEntry { QStringLiteral("set_series_count"), true, {},
            [](OtherSettingsPage& page) {
                page.pushPage(new BattSeriesSettingsPage(page.deviceId(), nullptr, page.services()));
            } },
    };
    f.markWithoutNoteKey = QStringLiteral("mark_without_remark");
    f.makeCards = [](QWidget* parent) -> PanelCardsView* { return new BattCollectMeasurementCards(parent); };
    f.makeCloudDataPage = DesktopPageSet::historyPageOf(QStringLiteral("battery_pack"));
    return f;
}

}

const PanelFamily& family()
{
    static const PanelFamily f = makeFamily();
    return f;
}

}
