#pragma once

// The main of a bench that is its own device process too: started with the
// device's flag and its arguments, the program is that process (the bench
// starts it beside itself); otherwise it runs the registered benchmarks in
// the offscreen widget application. A platform the caller chose
// (QT_QPA_PLATFORM) is kept.

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstring>

namespace benchsupport
{

// `deviceProcess` runs, and its result is the program's, when the first
// argument is `flag` and there are at least `leastArgc` arguments (the
// program's name counted).
inline int benchOrDeviceMain(
    int argc, char** argv, const char* flag, int leastArgc, int (*deviceProcess)(int argc, char** argv))
{
    if (argc > 1 && argc >= leastArgc && std::strcmp(argv[1], flag) == 0)
        return deviceProcess(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}
