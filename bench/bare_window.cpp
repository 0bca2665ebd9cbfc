// The yardstick of the start-up bench: a bare Qt window in a program that
// links Qt Widgets alone (none of the application's libraries), shown with a
// line of text, as bench_startup --minimal does inside the application's
// binary.
//
//   bench_bare_window                 exits once the window has painted
//   bench_bare_window --idle SECONDS  prints its resident memory SECONDS after
//                                     its first frame, then exits
// With CORVANE_IDLE_MAPS=FILE the idle run also writes there what each mapped
// file and the anonymous memory add to its resident set, largest first.
#include "startup_probe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

using namespace startup_probe;

int main(int argc, char** argv)
{
    QElapsedTimer clock;
    clock.start();
    const int idleSeconds = argc > 2 && QByteArray(argv[1]) == "--idle" ? QByteArray(argv[2]).toInt() : -1;
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1200, 800);
    auto* column = new QVBoxLayout(&window);
    column->addWidget(new QLabel(QStringLiteral("Corvane")));
    return runToFirstFrame(app, window, clock, idleSeconds);
}
