// The share lists with 10,000 and 100,000 entries, on the desktop (900 x 700)
// and the phone (375 x 812): the time from the page's load of the answer to
// its first paint, the longest stall of the event loop meanwhile (the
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
#include <utility>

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

template <class Page> void BM_ShareList(benchmark::State& state, QSize size, bool received, int n)
{
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    ScreenUtil::setScreenSize(size);
    testsupport::HistoryEnv env;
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
    auto add = [](const std::string& name, auto fn) {
        // One load a run, five runs: the figures are the runs' medians.
        benchmark::RegisterBenchmark(name.c_str(), fn)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true)
            ->UseRealTime();
    };
    for (const auto& [count, name] :
        { std::pair(10000, "TenThousand"), std::pair(100000, "HundredThousand") }) {
        const int n = count;
        const std::string phoneList = std::string("BM_PhoneListOf") + name;
        const std::string desktopList = std::string("BM_DesktopListOf") + name;
        add(phoneList + "/shares",
            [phone, n](benchmark::State& s) { BM_ShareList<MySharedDevicesPage>(s, phone, false, n); });
        add(phoneList + "/received_shares",
            [phone, n](benchmark::State& s) { BM_ShareList<ReceivedSharedDevicesPage>(s, phone, true, n); });
        add(desktopList + "/shares", [desktop, n](benchmark::State& s) {
            BM_ShareList<MySharedDevicesDesktopPage>(s, desktop, false, n);
        });
        add(desktopList + "/received_shares", [desktop, n](benchmark::State& s) {
            BM_ShareList<ReceivedSharedDevicesDesktopPage>(s, desktop, true, n);
        });
    }
}

const int kRegistered = (registerAll(), 0);

}
