// The entry point of the benches of pages and widgets: an offscreen
// application around the registered benchmarks. A bench with needs of its
// own (a core application, arguments, a stand-in) keeps its own main. A
// platform the caller chose (QT_QPA_PLATFORM) is kept.
#include <QApplication>

#include <benchmark/benchmark.h>

#include "platform/local_time_zone.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    LocalTimeZone::readOnce();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
