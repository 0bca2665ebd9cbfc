// The share lists with 10,000 entries, on the desktop (900 x 700) and the
// phone (375 x 812): the time from the page's load of a 10,000-share answer
// to its first paint, the longest stall of the event loop meanwhile (the
// shared 5 ms probe: lag_max_ms is the longest stall beyond the tick), the
// rows that exist as widgets, and the resident memory once shown.
#include "bench_support.h"
#include "controllers/page_services.h"
#include "platform/screen_util.h"
#include "support/coro.h"
#include "support/history_env.h"
#include "translations/app_translations.h"
#include "views/desktop/shared/my_shared_devices_desktop.h"
#include "views/desktop/shared/received_shared_devices_desktop.h"
#include "views/mobile/shared/my_shared_devices_page.h"
#include "views/mobile/shared/received_shared_devices_page.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace bench_share_lists
{

// A list answer of n shares; the received list names its sharer as the
// service does.
std::string sharesAnswer(int n, bool received)
{
    std::string out = R"({"code":0,"message":"success","data":[)";
    out.reserve(size_t(n) * 180 + out.size());
    for (int i = 0; i < n; ++i) {
        char entry[256];
        std::snprintf(entry, sizeof entry,
            R"(%s{"device_id":"D4A%07d","device_name":"Bench share %d","%s":"138%08d",)"
            R"("expire_date":"2027-12-31T23:59:59","allow_control":%d})",
            i ? "," : "", i, i, received ? "share_phone_number" : "shared_phone_number", i, i % 2);
        out += entry;
    }
    return out + "]}";
}

template <class Page> void BM_ListOfTenThousand(benchmark::State& state, QSize size, bool received)
{
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    ScreenUtil::setScreenSize(size);
    testsupport::HistoryEnv env;
    const int n = 10000;
    const std::string body = sharesAnswer(n, received);
    const std::string path = received ? "/v2/bind/share/received" : "/v2/bind/share/list";
    QElapsedTimer clock;
    clock.start();
    benchsupport::LoopLagProbe probe(clock);
    double rows = 0;
    for (auto _ : state) {
        env.fake.service().addFault({ .path = path, .rawBody = body, .times = 1 });
        probe.start();
        auto page = std::make_unique<Page>(PageServices::fromRegistry());
        page->resize(size);
        page->show();
        if (!testsupport::waitUntil([&] { return !page->isLoading(); }, std::chrono::minutes(5)))
            state.SkipWithError("the list did not load");
        QCoreApplication::processEvents();
        page->repaint();
        probe.stop();
        state.PauseTiming();
        if (page->entries().size() != n)
            state.SkipWithError("the shares did not reach the page");
        rows = double(page->shareRows().size());
        state.counters["resident_mib"] = benchsupport::residentMiB();
        page.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["row_widgets"] = rows;
    probe.report(state);
    state.SetItemsProcessed(state.iterations() * n);
}

void registerAll()
{
    const QSize phone(375, 812);
    const QSize desktop(900, 700);
    auto add = [](const char* name, auto fn) {
        // One load a run, five runs: the figures are the runs' medians.
        benchmark::RegisterBenchmark(name, fn)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true)
            ->UseRealTime();
    };
    add("BM_PhoneListOfTenThousand/shares",
        [phone](benchmark::State& s) { BM_ListOfTenThousand<MySharedDevicesPage>(s, phone, false); });
    add("BM_PhoneListOfTenThousand/received_shares",
        [phone](benchmark::State& s) { BM_ListOfTenThousand<ReceivedSharedDevicesPage>(s, phone, true); });
    add("BM_DesktopListOfTenThousand/shares", [desktop](benchmark::State& s) {
        BM_ListOfTenThousand<MySharedDevicesDesktopPage>(s, desktop, false);
    });
    add("BM_DesktopListOfTenThousand/received_shares", [desktop](benchmark::State& s) {
        BM_ListOfTenThousand<ReceivedSharedDevicesDesktopPage>(s, desktop, true);
    });
}

const int kRegistered = (registerAll(), 0);

}
