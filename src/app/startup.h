#pragma once

#include <QCoro/QCoroTask>

#include <memory>

class App;

// The start-up routine: from nothing to a shown, focused window. The steps run
// in a fixed order in one place (startup.cpp), because registration runs each
// controller's onInit at once and later controllers look earlier ones up.
class Startup
{
public:
    // Runs every step; the returned App owns the window. Completes once the
    // root object runs and the toast binding is scheduled.
    static QCoro::Task<std::unique_ptr<App>> run();

    // The window options and showing (awaited step of the routine).
    static QCoro::Task<void> _initWindow();
};
