// Screen-flash provisioning on the phone page: a transmission of 793 bits
// (an SSID and password of 95 characters in all) flashed offscreen in the
// 375 x 812 frame, in real time (4 s + 79.3 s). Each bit's first paint is
// recorded against the bit's own start: how late it came (median, p99, max),
// how many came later than 20 ms, and how many bits were never painted.
// Against it, the same page stepped by a plain 16 ms timer (a frame ticker
// that does not aim at the bits' starts).
// CORVANE_BENCH_CHARS sets another number of characters for a shorter run.
#include "controllers/tools/light_sense_controller.h"
#include "platform/screen_util.h"
#include "views/mobile/light_sense/light_sense_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace
{

void quiet(QtMsgType, const QMessageLogContext&, const QString&) { }

void BM_LightSenseFirstPaintOfEachBit(benchmark::State& state)
{
    qInstallMessageHandler(quiet);
    const int chars = qEnvironmentVariableIsSet("CORVANE_BENCH_CHARS")
        ? qEnvironmentVariableIntValue("CORVANE_BENCH_CHARS")
        : 95;
    ScreenUtil::setScreenSize(QSize(375, 812));
    for (auto _ : state) {
        LightSenseView page;
        page.resize(375, 812);
        page.show();
        QApplication::processEvents();
        LightSenseController* c = page.controller();
        const int ssidChars = std::min(chars, 32);
        page.ssidField()->setText(QString(ssidChars, 'n'));
        page.passwordField()->setText(QString(chars - ssidChars, 'p'));

        const qsizetype bits
            = LightSenseController::frameOf(QString(ssidChars, 'n'), QString(chars - ssidChars, 'p'))
                  .bits.size();
        std::vector<double> firstPaint(size_t(bits), -1.0);
        QElapsedTimer clock;
        page.area()->setPaintObserver([&](const QColor&) {
            if (!c->isRunning())
                return;
            const double t = double(clock.nsecsElapsed()) / 1e6;
            const qint64 i = qint64(t - 4000.0) / 100;
            if (t >= 4000.0 && i < bits && firstPaint[size_t(i)] < 0)
                firstPaint[size_t(i)] = t - (4000.0 + 100.0 * double(i));
        });
        clock.start();
        c->setClock([&] { return clock.nsecsElapsed() / 1000; });
        QTimer plain;
        if (state.range(0) == 1) {
            c->setTickerEnabled(false);
            plain.setTimerType(Qt::PreciseTimer);
            plain.setInterval(16);
            QObject::connect(&plain, &QTimer::timeout, c, &LightSenseController::tick);
            plain.start();
        }
        c->startconfigure();
        while (c->isRunning())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);

        std::vector<double> late;
        int skipped = 0;
        for (double v : firstPaint) {
            if (v < 0)
                ++skipped;
            else
                late.push_back(v);
        }
        std::sort(late.begin(), late.end());
        auto pct = [&](double p) { return late.empty() ? 0.0 : late[size_t(p * double(late.size() - 1))]; };
        state.counters["bits"] = double(bits);
        state.counters["skipped"] = skipped;
        state.counters["over_20ms"]
            = double(std::count_if(late.begin(), late.end(), [](double v) { return v > 20.0; }));
        state.counters["first_paint_p50_ms"] = pct(0.50);
        state.counters["first_paint_p99_ms"] = pct(0.99);
        state.counters["first_paint_max_ms"] = late.empty() ? 0.0 : late.back();
    }
}
// 0: the controller's own ticker; 1: a plain 16 ms timer.
BENCHMARK(BM_LightSenseFirstPaintOfEachBit)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
