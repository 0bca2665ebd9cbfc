// A device's stored CAN frames on their way to the record pages (the desktop's
// at 1200 x 800, the phone's at 375 x 812): 100,000
// frames of one answer read, handed to the table in one reset and shown, with
// how long the event loop stands still at most meanwhile (the shared 5 ms
// probe: lag_max_ms is the longest stall beyond the tick) and the resets the
// table's model went through; and a device's stored serial records read back
// as one text of 5,000 or 10,000 lines on the desktop page, shown, then
// scrolled to its end as a user drags the bar there.
#include "bench_support.h"
#include "controllers/cloud_records/cloud_can_data_controller.h"
#include "controllers/cloud_records/cloud_serial_data_controller.h"
#include "platform/screen_util.h"
#include "support/coro.h"
#include "support/history_env.h"
#include "translations/app_translations.h"
#include "views/desktop/cloud_records/cloud_can_data_desktop_page.h"
#include "views/desktop/cloud_records/cloud_serial_data_desktop_page.h"
#include "views/mobile/cloud_records/cloud_can_data_mobile_page.h"
#include "widgets/cloud_records/mobile_record_frame.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTableView>
#include <QTextEdit>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

const QDateTime kEnd(QDate(2026, 3, 2), QTime(12, 0));

// A records answer of n CAN frames a tenth of a second apart, oldest first,
// the flags alternating between their two forms (booleans and integers).
std::string canAnswer(int n)
{
    std::string out = R"({"code":0,"message":"success","data":[{"Series":[{"values":[)";
    out.reserve(size_t(n) * 64 + out.size());
    const QDateTime first = kEnd.addMSecs(-100LL * n);
    for (int i = 0; i < n; ++i) {
        const std::string time
            = first.addMSecs(100LL * i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
        char frame[128];
        std::snprintf(frame, sizeof frame, R"(%s["%s","%02X %02X %02X %02X","%08X",%s,%s])", i ? "," : "",
            time.c_str(), i & 0xFF, (i >> 8) & 0xFF, 0x5A, 0xA5, 0x18FF0000u + unsigned(i % 4096),
            i % 2 ? "true" : "1", i % 3 ? "false" : "0");
        out += frame;
    }
    return out + "]}]}]}";
}

CloudRecordController& recordController(CloudCanDataDesktopPage& page)
{
    return page.controller();
}

CloudRecordController& recordController(CloudCanDataMobilePage& page)
{
    return page.frame()->controller();
}

template <class Page> void BM_CanFrames(benchmark::State& state, QSize size)
{
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    ScreenUtil::setScreenSize(size);
    testsupport::HistoryEnv env;
    const int n = int(state.range(0));
    const std::string body = canAnswer(n);
    Page page(testsupport::HistoryEnv::device(QStringLiteral("H5A1000001")), nullptr);
    page.resize(size);
    page.show();
    CloudRecordController& controller = recordController(page);
    controller.setStartTime(kEnd.addDays(-1));
    controller.setEndTime(kEnd);
    int resets = 0;
    QObject::connect(page.table()->model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    QElapsedTimer clock;
    clock.start();
    benchsupport::LoopLagProbe probe(clock);
    for (auto _ : state) {
        env.fake.service().addFault({ .path = "/history/period", .rawBody = body, .times = 1 });
        resets = 0;
        probe.start();
        testsupport::runTask(controller.getCloudData(), std::chrono::minutes(2));
        // Shown: the table's first rows laid out and painted.
        page.table()->viewport()->repaint();
        probe.stop();
        if (page.table()->model()->rowCount() != n)
            state.SkipWithError("the frames did not reach the table");
        state.counters["model_resets"] = double(resets);
    }
    probe.report(state);
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_CanFramesOnTheRecordPage(benchmark::State& state)
{
    BM_CanFrames<CloudCanDataDesktopPage>(state, QSize(1200, 800));
}
BENCHMARK(BM_CanFramesOnTheRecordPage)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

void BM_CanFramesOnThePhonePage(benchmark::State& state)
{
    BM_CanFrames<CloudCanDataMobilePage>(state, QSize(375, 812));
}
BENCHMARK(BM_CanFramesOnThePhonePage)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

// A serial records answer of n records a second apart, oldest first, each a
// line of 24 bytes ending in CR LF.
std::string serialAnswer(int n)
{
    std::string out = R"({"code":0,"message":"success","data":[{"Series":[{"values":[)";
    out.reserve(size_t(n) * 96 + out.size());
    const QDateTime first = kEnd.addSecs(-n);
    for (int i = 0; i < n; ++i) {
        const std::string time
            = first.addSecs(i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
        char line[160];
        std::snprintf(line, sizeof line, R"(%s["%s","%s%08X%s0D0A"])", i ? "," : "", time.c_str(),
            "54454D503D32332E3420", unsigned(i), "2048554D3D3536");
        out += line;
    }
    return out + "]}]}]}";
}

void BM_SerialTextOnTheRecordPage(benchmark::State& state)
{
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    testsupport::HistoryEnv env;
    const int n = int(state.range(0));
    const std::string body = serialAnswer(n);
    CloudSerialDataDesktopPage page(testsupport::HistoryEnv::device(QStringLiteral("U4A1000001")), nullptr);
    page.resize(1200, 800);
    page.show();
    CloudRecordController& controller = page.controller();
    controller.setStartTime(kEnd.addDays(-1));
    controller.setEndTime(kEnd);
    QElapsedTimer clock;
    clock.start();
    benchsupport::LoopLagProbe probe(clock);
    std::vector<double> shown;
    std::vector<double> atEnd;
    for (auto _ : state) {
        env.fake.service().addFault({ .path = "/history/period", .rawBody = body, .times = 1 });
        probe.start();
        const qint64 begin = clock.nsecsElapsed();
        testsupport::runTask(controller.getCloudData(), std::chrono::minutes(2));
        page.textView()->viewport()->repaint();
        const qint64 first = clock.nsecsElapsed();
        // Dragged to the end: the whole text laid out up to the last line.
        QScrollBar* bar = page.textView()->verticalScrollBar();
        bar->setValue(bar->maximum());
        page.textView()->viewport()->repaint();
        probe.stop();
        shown.push_back(double(first - begin) / 1e6);
        atEnd.push_back(double(clock.nsecsElapsed() - first) / 1e6);
        if (page.textView()->document()->blockCount() < n)
            state.SkipWithError("the records did not reach the text");
    }
    std::sort(shown.begin(), shown.end());
    std::sort(atEnd.begin(), atEnd.end());
    state.counters["shown_ms"] = shown[shown.size() / 2];
    state.counters["scrolled_to_end_ms"] = atEnd[atEnd.size() / 2];
    probe.report(state);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SerialTextOnTheRecordPage)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

}
