// Redraw cost of the D8 battery-pack panel over a full buffer of 2,000
// readings of 32 cells: the chart cache of its four series (thinned to 500
// samples, disconnected temperatures left out), the alarms and statistics of
// the newest reading, and the list's refresh of 100 rows with every cell
// column read; and the CSV text of the 2,000 readings (41 columns). The
// phone's redraw over its full buffer of 1,000: the three straight-line
// charts made from every entry and painted at 375 × 812, and the list's 200
// newest rows in 40 columns refreshed and painted.
#include "controllers/panel/families/battery_pack/batt_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_csv.h"
#include "controllers/panel/template/panel_series_cache.h"
#include "models/dc_measurements.h"
#include "models/device_model.h"
#include "models/exceed_limit.h"
#include "platform/screen_util.h"
#include "views/desktop/panels/battery_pack/batt_collect_family.h"
#include "widgets/panel/mobile_panel_chart.h"
#include "widgets/panel/mobile_panel_list.h"
#include "widgets/panel/mobile_panel_view.h"
#include "widgets/panel/panel_family.h"
#include "widgets/panel/reading_table_model.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{

const QString kId = QStringLiteral("D8B1000001");

std::vector<MarkedMeasurement> buffer(int n)
{
    std::vector<MarkedMeasurement> out;
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-n);
    for (int i = 0; i < n; ++i) {
        BatteryVoltageFields f;
        f.cellCount = 32;
        f.currentRaw = qint64(-150 + 300 * std::sin(i / 30.0));
        f.temp1Raw = 250 + i % 20;
        // Every 50th reading has its second sensor off.
        f.temp2Raw = i % 50 == 0 ? BatteryVoltageFields::kNoSensor : 240 + i % 10;
        qint64 total = 0;
        for (int c = 0; c < 32; ++c)
            total += (f.cellVoltageRaw[c] = qint64(3300 + 15 * std::sin(i / 20.0 + c)));
        f.totalVoltageRaw = total / 10;
        out.push_back({ std::make_shared<BatteryVoltageMeasurement>(kId, t0.addSecs(i), f), i % 97 == 0,
            i % 97 == 0 ? std::optional<QString>(QStringLiteral("note, %1").arg(i)) : std::nullopt });
    }
    return out;
}

DeviceModel device()
{
    DeviceModel d(kId, QStringLiteral("Pack A"), DeviceModel::_extractDeviceTypeFromId(kId));
    d.deviceOnline = true;
    ExceedLimitV2 limits;
    for (auto [name, upper, lower] : { std::tuple { "总电压", 110000000LL, 100000000LL },
             std::tuple { "单串电压", 3310000LL, 3000000LL }, std::tuple { "电流", 1000000000LL, 0LL } }) {
        ExceedLimitChannel c;
        c.channelName = QString::fromUtf8(name);
        c.exceedUpperB = true;
        c.exceedUpperValue = upper;
        c.exceedLowerB = lower != 0;
        c.exceedLowerValue = lower;
        limits.channels.append(c);
    }
    d.exceedLimitV2 = limits;
    return d;
}

void BM_BattPanelRedraw(benchmark::State& state)
{
    const PanelFamily& family = BattCollect::family();
    const auto readings = buffer(2000);
    const DeviceModel d = device();
    PanelSeriesCache cache;
    ReadingTableModel list(family);
    for (auto _ : state) {
        cache.rebuild(family, readings);
        const auto* newest = BattCollect::battery(readings.back().measurement.get());
        const auto alarms = BattCollect::alarmView(BattCollect::computeBattExceedInfos(d, newest));
        const auto stats = BattCollect::cellStatistics(*newest);
        list.refresh(readings, DeviceSettings(), d);
        int chars = 0;
        for (int r = 0; r < list.rowCount(); ++r)
            for (int c = 0; c < list.columnCount(); ++c)
                chars += int(list.data(list.index(r, c), Qt::DisplayRole).toString().size());
        benchmark::DoNotOptimize(cache.series.data());
        benchmark::DoNotOptimize(alarms.cells.size() + stats.maxCell + chars);
    }
    state.counters["list_columns"] = list.columnCount();
    state.counters["list_rows"] = list.rowCount();
}
BENCHMARK(BM_BattPanelRedraw)->Unit(benchmark::kMillisecond);

void BM_BattCsv(benchmark::State& state)
{
    const auto readings = buffer(2000);
    const DeviceModel d = device();
    for (auto _ : state) {
        const QString text = PanelCsv::build(BattCollect::coreFamily(), readings, d);
        benchmark::DoNotOptimize(text.size());
    }
}
BENCHMARK(BM_BattCsv)->Unit(benchmark::kMillisecond);

// One redraw of the phone's view area: Arg 0 the charts, 1 the list. The
// page's frame is the phone's; the view area's widget is painted whole.
void BM_BattMobileRedraw(benchmark::State& state)
{
    ScreenUtil::setScreenSize(QSize(375, 812));
    MeasuringPanelBase core(BattCollect::coreFamily(), device(), PanelPlatform::Mobile);
    core.start();
    for (const MarkedMeasurement& e : buffer(1000))
        core.acceptReading(e.measurement);
    MobilePanelView view(core, PageServices {});
    view.resize(375, 812);
    view.showFullscreen();
    view.show();
    view.selectView(int(state.range(0)));
    QCoreApplication::processEvents();
    QWidget* area = state.range(0) == 0 ? static_cast<QWidget*>(view.chart()) : view.list();
    QImage image(area->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        emit core.redraw();
        QPainter painter(&image);
        area->render(&painter);
    }
    state.counters["buffer"] = double(core.measurements().size());
    if (state.range(0) == 0) {
        state.counters["charts"] = double(view.chart()->charts().size());
    } else {
        state.counters["list_rows"] = view.list()->model()->rowCount();
        state.counters["list_columns"] = view.list()->model()->columnCount();
    }
    state.counters["height"] = area->height();
}
BENCHMARK(BM_BattMobileRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}
