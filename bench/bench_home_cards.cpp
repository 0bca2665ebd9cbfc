// Home page cards: the first paint of 1,000 live cards in the scrolling grid,
// and the cost of one card update (new record → rebuild → repaint).
#include "controllers/device_rx.h"
#include "models/dc_measurements.h"
#include "models/device_model.h"
#include "views/desktop/home/device_card_desktop.h"
#include "widgets/frame_coalescer.h"
#include "widgets/reorderable_grid.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollArea>

#include <benchmark/benchmark.h>

namespace
{

DeviceModel dcDevice(int i, qint64 microvolts)
{
    const QString id = QString("D4A%1").arg(i, 7, 10, QChar('0'));
    DeviceModel d(id, QString("Bench %1").arg(i), "D4");
    d.deviceOnline = true;
    d.lastMeasurement = std::make_shared<DCVoltageCurrentMeasurement>(
        id, QDateTime::currentDateTime(), DCVoltageCurrentFields { microvolts, 2000000, 3000000 });
    ExceedLimitV2 limits;
    limits.deviceId = id;
    ExceedLimitChannel v;
    v.channelName = "电压";
    v.exceedFun = 1;
    v.exceedUpperB = true;
    v.exceedUpperValue = 10000000;
    limits.channels = { v };
    d.exceedLimitV2 = limits;
    return d;
}

void BM_FirstPaint1000Cards(benchmark::State& state)
{
    const int n = int(state.range(0));
    QList<std::shared_ptr<DeviceRx>> rxs;
    for (int i = 0; i < n; ++i)
        rxs << std::make_shared<DeviceRx>(dcDevice(i, 5000000 + i));
    for (auto _ : state) {
        FrameCoalescer coalescer;
        QScrollArea area;
        area.setWidgetResizable(true);
        area.resize(1600, 900);
        auto* grid = new ReorderableGrid;
        grid->setColumnCount(4);
        QList<QWidget*> cards;
        for (const auto& rx : rxs)
            cards << new DeviceCardDesktop(rx, {}, grid, &coalescer);
        grid->setItems(cards);
        area.setWidget(grid);
        area.show();
        QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
        area.render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FirstPaint1000Cards)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_OneCardUpdate(benchmark::State& state)
{
    FrameCoalescer coalescer;
    auto rx = std::make_shared<DeviceRx>(dcDevice(1, 5000000));
    DeviceCardDesktop card(rx, {}, nullptr, &coalescer);
    card.resize(396, 198);
    QImage image(card.size(), QImage::Format_ARGB32_Premultiplied);
    qint64 v = 5000000;
    const int buildsBefore = card.buildCount();
    for (auto _ : state) {
        // Ten readings arrive within one frame; the card builds and paints once.
        for (int i = 0; i < 10; ++i)
            rx->setValue(dcDevice(1, ++v));
        coalescer.flush();
        card.render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
    // 1.0 when the ten updates of a frame coalesce into one build.
    state.counters["builds_per_frame"]
        = benchmark::Counter(double(card.buildCount() - buildsBefore) / double(state.iterations()));
}
BENCHMARK(BM_OneCardUpdate)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
