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
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cstdio>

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
    FirstPaint watcher([&] {
        const qint64 ms = clock.elapsed();
        if (idleSeconds < 0) {
            std::printf("first-frame-ms %lld\n", static_cast<long long>(ms));
            qApp->exit(0);
            return;
        }
        QTimer::singleShot(idleSeconds * 1000, qApp, [ms] {
            std::printf("first-frame-ms %lld %s\n", static_cast<long long>(ms),
                residentMemory().toUtf8().constData());
            writeMappedResidents();
            qApp->exit(0);
        });
    });
    app.installEventFilter(&watcher);
    window.show();
    QTimer::singleShot((std::max(idleSeconds, 0) + 10) * 1000, &app, [] {
        std::printf("first-frame-ms none\n");
        qApp->exit(1);
    });
    return app.exec();
}
