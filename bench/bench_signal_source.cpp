// The write a signal-source panel makes at every output command: the whole
// regulation history (full: 500 entries) as one JSON text into the preference
// store, on the UI thread. BM_SignalHistorySave is the store's save as the
// panel calls it (text, QSettings write and sync to the settings file);
// BM_SignalHistoryText is the JSON text alone, to tell the two costs apart.
#include "controllers/panel/signal_source/signal_source_controller.h"
#include "services/storage_service.h"
#include "support/coro.h"
#include "support/temp_storage.h"

#include <QCoreApplication>
#include <QDateTime>

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

void quietBench(QtMsgType, const QMessageLogContext&, const QString&) { }

std::vector<nlohmann::ordered_json> fullHistory()
{
    std::vector<nlohmann::ordered_json> list;
    const QDateTime start = QDateTime::currentDateTime();
    for (int i = 0; i < SignalSourceController::kHistoryLimit; ++i) {
        nlohmann::ordered_json e;
        e["dateTime"] = start.addSecs(i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
        e["voltage"] = (i % 101) / 10.0;
        e["current_ma"] = (i % 301) / 10.0;
        list.push_back(std::move(e));
    }
    return list;
}

void BM_SignalHistorySave(benchmark::State& state)
{
    testsupport::TempStorage storage;
    testsupport::runTask(storage.storage().init());
    const std::vector<nlohmann::ordered_json> history = fullHistory();
    const QString id = QStringLiteral("G4A1000001");
    qint64 bytes = 0;
    for (auto _ : state) {
        const bool saved
            = testsupport::runTask(StorageService::instance().saveSignalSourceHistory(id, history));
        if (!saved) {
            state.SkipWithError("the store did not take the history");
            break;
        }
        bytes = StorageService::instance().getString(QStringLiteral("device_signal_history_") + id)->size();
    }
    state.counters["text_chars"] = double(bytes);
}
BENCHMARK(BM_SignalHistorySave)->Unit(benchmark::kMicrosecond);

void BM_SignalHistoryText(benchmark::State& state)
{
    const std::vector<nlohmann::ordered_json> history = fullHistory();
    for (auto _ : state) {
        std::string text = nlohmann::ordered_json(history).dump();
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_SignalHistoryText)->Unit(benchmark::kMicrosecond);

}

int main(int argc, char** argv)
{
    qInstallMessageHandler(quietBench);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
