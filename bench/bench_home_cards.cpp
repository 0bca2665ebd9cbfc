// Home page cards: the first paint of 1,000 to 10,000 live cards in the
// scrolling grid, every card built, and of the desktop home page over a
// registry of as many home cards (only the rows near the view are built),
// the event-loop lag while they all receive readings, and the cost of one card
// update (new record → rebuild → repaint). The phone's home page: its first
// paint over a registry of 1,000 home cards (only those in view are built),
// and the frame lag while every device gets 10 readings a second.
#include "controllers/device_controller.h"
#include "controllers/device_rx.h"
#include "models/dc_measurements.h"
#include "models/device_model.h"
#include "models/home_card_model.h"
#include "platform/registry.h"
#include "services/api_service.h"
#include "services/mqtt_message_service.h"
#include "support/closed_services.h"
#include "support/coro.h"
#include "support/temp_storage.h"
#include "views/desktop/home/device_card_desktop.h"
#include "views/desktop/home/home_desktop_page.h"
#include "views/mobile/home/device_card_mobile.h"
#include "views/mobile/home/home_mobile_page.h"
#include "widgets/frame_coalescer.h"
#include "widgets/reorderable_grid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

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
        auto coalescer = std::make_unique<FrameCoalescer>();
        auto area = std::make_unique<QScrollArea>();
        area->setWidgetResizable(true);
        area->resize(1600, 900);
        auto* grid = new ReorderableGrid;
        grid->setColumnCount(4);
        QList<QWidget*> cards;
        for (const auto& rx : rxs)
            cards << new DeviceCardDesktop(rx, {}, grid, coalescer.get());
        grid->setItems(cards);
        area->setWidget(grid);
        area->show();
        QImage image(area->size(), QImage::Format_ARGB32_Premultiplied);
        area->render(&image);
        benchmark::DoNotOptimize(image.bits());
        // Tearing the page down is not part of its first paint.
        state.PauseTiming();
        area.reset();
        coalescer.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FirstPaint1000Cards)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

// 1,000 live cards, each device sending 10 readings a second (10,000 a second
// in all, spread evenly), for 3 s: how late a 5 ms probe timer fires tells the
// event-loop lag the user would feel.
void BM_LiveCardsLag(benchmark::State& state)
{
    const int n = 1000;
    QList<std::shared_ptr<DeviceRx>> rxs;
    for (int i = 0; i < n; ++i)
        rxs << std::make_shared<DeviceRx>(dcDevice(i, 5000000 + i));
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
    QCoreApplication::processEvents();

    for (auto _ : state) {
        std::vector<double> lags;
        QElapsedTimer clock;
        clock.start();
        qint64 lastProbe = clock.nsecsElapsed();
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            lags.push_back(std::max(0.0, double(now - lastProbe) / 1e6 - 5.0));
            lastProbe = now;
        });
        probe.start(5);
        // Every 10 ms a hundred devices report: 10,000 readings a second.
        // Devices keep their own clocks, so a tick takes every tenth card
        // across the grid rather than a block of neighbours.
        int tick = 0;
        qint64 value = 6000000;
        QTimer feed;
        feed.setTimerType(Qt::PreciseTimer);
        QObject::connect(&feed, &QTimer::timeout, [&] {
            for (int i = tick % 10; i < n; i += 10)
                rxs[i]->setValue(dcDevice(i, ++value));
            ++tick;
        });
        feed.start(10);
        QEventLoop loop;
        QTimer::singleShot(3000, &loop, &QEventLoop::quit);
        loop.exec();
        feed.stop();
        probe.stop();
        std::sort(lags.begin(), lags.end());
        auto pct = [&](double p) { return lags.empty() ? 0.0 : lags[size_t(p * double(lags.size() - 1))]; };
        state.counters["lag_p50_ms"] = pct(0.50);
        state.counters["lag_p99_ms"] = pct(0.99);
        state.counters["lag_max_ms"] = lags.empty() ? 0.0 : lags.back();
        state.counters["readings_per_s"] = double(value - 6000000) / 3.0;
    }
}
BENCHMARK(BM_LiveCardsLag)->Iterations(1)->Unit(benchmark::kMillisecond);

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

// A registry of n D4 collectors, each on a home card (for either home page), from the stored list
// (the service is not reached: its load fails and the stored list stays).
struct HomeFixture {
    explicit HomeFixture(int n)
    {
        testsupport::runTask(storage.storage().init());
        QList<DeviceModel> list;
        QList<HomeCardModel> cards;
        for (int i = 0; i < n; ++i) {
            list << dcDevice(i, 5000000 + i);
            cards << HomeCardModel(list.last().deviceId, i);
        }
        testsupport::runTask(storage.storage().saveDeviceList(list));
        testsupport::runTask(storage.storage().saveHomeCardList(cards));
        testsupport::installClosedServices();
        devices = Registry::instance().put(std::make_unique<DeviceController>());
        for (const auto& d : list)
            devices->getDeviceRx(d.deviceId)->setValue(d);
    }
    ~HomeFixture()
    {
        Registry::resetInstance();
        ApiService::resetInstance();
    }
    // What the page factory hands a page: the registry's services.
    PageServices services() const { return PageServices::fromRegistry(); }
    testsupport::TempStorage storage;
    DeviceController* devices = nullptr;
};

// From a home page's construction to its first picture at `size`, with the
// cards in view built; `built` counts the cards the page made.
template <class Page> void homeFirstPaint(benchmark::State& state, QSize size, int (*built)(const Page&))
{
    HomeFixture fixture(int(state.range(0)));
    for (auto _ : state) {
        auto page = std::make_unique<Page>(fixture.services());
        page->resize(size);
        page->show();
        // The grid is laid out, then the cards in view are made.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QImage image(page->size(), QImage::Format_ARGB32_Premultiplied);
        page->render(&image);
        benchmark::DoNotOptimize(image.bits());
        state.counters["cards_built"] = double(built(*page));
        state.PauseTiming();
        page.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// The phone frame's size, over 1,000 and 10,000 home cards (10,000 under
// 100 ms): only the cards in view and one beyond either edge are built.
void BM_MobileHomeFirstPaint(benchmark::State& state)
{
    homeFirstPaint<HomeMobilePage>(
        state, QSize(375, 812), [](const HomeMobilePage& p) { return int(p.builtCards().size()); });
}
BENCHMARK(BM_MobileHomeFirstPaint)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The desktop window's size, over 1,000 to 10,000 home cards (10,000 under
// 100 ms): the cards of the rows in view and one row beyond are built.
void BM_DesktopHomeFirstPaint(benchmark::State& state)
{
    homeFirstPaint<HomeDesktopPage>(state, QSize(1600, 900),
        [](const HomeDesktopPage& p) { return int(p.findChildren<DeviceCardDesktop*>().size()); });
}
BENCHMARK(BM_DesktopHomeFirstPaint)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The page over 1,000 home cards, every device reporting 10 readings a second
// for 3 s, a frame painted every 16 ms, while a 5 ms probe measures how late
// the loop turns: the frame lag p99 (under 16 ms).
void BM_MobileHomeFrameLag(benchmark::State& state)
{
    HomeFixture fixture(1000);
    HomeMobilePage page(fixture.services());
    page.resize(375, 812);
    page.show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        QList<DeviceCardMobile*> shown = page.builtCards();
        std::vector<double> lags;
        QElapsedTimer clock;
        clock.start();
        qint64 lastProbe = clock.nsecsElapsed();
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            lags.push_back(std::max(0.0, double(now - lastProbe) / 1e6 - 5.0));
            lastProbe = now;
        });
        probe.start(5);
        QImage frame(page.size(), QImage::Format_ARGB32_Premultiplied);
        QTimer paint;
        QObject::connect(&paint, &QTimer::timeout, [&] { page.render(&frame); });
        paint.start(16);
        // Every device of the registry reports 10 times a second (10,000
        // readings a second in all, spread evenly over 10 ms ticks): the cards
        // in view rebuild, the others only update the registry.
        qint64 value = 6000000;
        int readings = 0;
        int tick = 0;
        QTimer feed;
        feed.setTimerType(Qt::PreciseTimer);
        QObject::connect(&feed, &QTimer::timeout, [&] {
            for (int i = tick % 10; i < 1000; i += 10) {
                fixture.devices->getDeviceRx(dcDevice(i, 0).deviceId)->setValue(dcDevice(i, ++value));
                ++readings;
            }
            ++tick;
        });
        feed.start(10);
        QEventLoop loop;
        QTimer::singleShot(3000, &loop, &QEventLoop::quit);
        loop.exec();
        feed.stop();
        paint.stop();
        probe.stop();
        std::sort(lags.begin(), lags.end());
        auto pct = [&](double p) { return lags.empty() ? 0.0 : lags[size_t(p * double(lags.size() - 1))]; };
        state.counters["lag_p50_ms"] = pct(0.50);
        state.counters["lag_p99_ms"] = pct(0.99);
        state.counters["lag_max_ms"] = lags.empty() ? 0.0 : lags.back();
        state.counters["cards_in_view"] = double(shown.size());
        state.counters["readings_per_s"] = readings / 3.0;
    }
}
BENCHMARK(BM_MobileHomeFrameLag)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
