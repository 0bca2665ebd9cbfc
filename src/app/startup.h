#pragma once

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class App;
class QApplication;

// The start-up routine: from nothing to a shown, focused window. The steps run
// in a fixed order in one place (startup.cpp), because registration runs each
// controller's onInit at once and later controllers look earlier ones up.
class Startup
{
public:
    // Runs every step; the returned App owns the window. Completes once the
    // root object runs and the toast binding is scheduled.
    static QCoro::Task<std::unique_ptr<App>> run();

    // The whole process: the toolkit, run() and the event loop, then the
    // services released in order; yields the loop's exit code. started runs
    // once the QApplication exists, before run() (the start-up bench watches
    // the first frame from there).
    static int exec(int argc, char** argv, const std::function<void(QApplication&)>& started = {});

    // The window options and showing (awaited step of the routine).
    static QCoro::Task<void> _initWindow();
};
