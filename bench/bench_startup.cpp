// Start-up as a whole process: the application's own start (the same calls as
// main()) until its window has painted its first frame, signed in, against the
// service stand-in and a broker on loopback; the idle memory once the home page
// holds the account's cards; and a minimal Qt window as the yardstick. Run by
// bench/startup-bench (which starts the peers and times each process);
// every mode prints one figure line of its own. The application part runs
// through Startup::exec, as main() does.
//
//   bench_startup --prepare PHONE PASSWORD   signs in and stores the account
//   bench_startup --first-frame              exits once the window has painted
//   bench_startup --idle SECONDS             stays SECONDS after the first frame,
//                                            prints the resident memory, exits
//   bench_startup --minimal                  a bare QWidget shown and painted
//   bench_startup --minimal-idle SECONDS     the same, its resident memory
//                                            SECONDS after its first frame
// With CORVANE_IDLE_MAPS=FILE an idle run also writes there what each mapped
// file and the anonymous memory add to the resident set (from
// /proc/self/smaps), largest first.
#include "startup_probe.h"

#include "app/app.h"
#include "app/startup.h"
#include "controllers/auth_controller.h"
#include "controllers/device_controller.h"
#include "controllers/group_controller.h"
#include "platform/registry.h"
#include "services/api_service.h"
#include "services/mqtt_message_service.h"
#include "services/storage_service.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace
{

using namespace startup_probe;

QCoro::Task<void> prepare(QString phone, QString password)
{
    StorageService& storage = StorageService::instance();
    co_await storage.init();
    co_await storage.saveTestMode(true);
    ApiService::instance().init();
    const ApiResult captcha = co_await ApiService::instance().getCaptchaV2();
    QString captchaId;
    if (captcha && captcha->is_object() && captcha->contains("captchaId"))
        captchaId = QString::fromStdString((*captcha)["captchaId"].get<std::string>());
    auto& registry = Registry::instance();
    registry.put(std::make_unique<MqttMessageService>());
    auto* auth = registry.put(std::make_unique<AuthController>());
    registry.put(std::make_unique<DeviceController>());
    registry.put(std::make_unique<GroupController>());
    nlohmann::json dots = nlohmann::json::array();
    dots.push_back(nlohmann::json::array({ 10, 10 }));
    co_await auth->loginV2(captchaId, dots, password, phone);
    // The home cards of the account, as the sign-in page's follow-up stores them.
    const Result<void> followUp = co_await auth->runSignInFollowUp(phone);
    const QByteArray outcome = followUp ? QByteArray("done") : followUp.error().toUtf8();
    std::printf("prepare: signed in %d, follow-up %s\n", auth->isLoggedIn() ? 1 : 0, outcome.constData());
    qApp->exit(auth->isLoggedIn() && followUp ? 0 : 1);
}

int runApp(int argc, char** argv, bool idle, int idleSeconds)
{
    FirstPaint watcher([&] {
        const qint64 ms = App::msSinceStart();
        if (!idle) {
            std::printf("first-frame-ms %lld at %lld\n", static_cast<long long>(ms), wallClockMs());
            qApp->exit(0);
            return;
        }
        QTimer::singleShot(idleSeconds * 1000, qApp, [ms] {
            auto* auth = Registry::instance().find<AuthController>();
            // The home page's cards in view (the desktop or the phone's).
            int cards = 0;
            for (QWidget* w : QApplication::allWidgets()) {
                const char* name = w->metaObject()->className();
                cards += qstrcmp(name, "DeviceCardDesktop") == 0 || qstrcmp(name, "DeviceCardMobile") == 0;
            }
            std::printf("first-frame-ms %lld signed-in %d cards %d %s\n", static_cast<long long>(ms),
                auth && auth->isLoggedIn() ? 1 : 0, cards, residentMemory().toUtf8().constData());
            writeMappedResidents();
            qApp->exit(0);
        });
    });
    return Startup::exec(argc, argv, [&](QApplication& qapp) {
        qapp.installEventFilter(&watcher);
        // A run that never paints ends rather than holding the bench.
        QTimer::singleShot((idleSeconds + 10) * 1000, &qapp, [] {
            std::printf("first-frame-ms none\n");
            qApp->exit(1);
        });
    });
}

// idleSeconds < 0: exits at the first frame.
int runMinimal(int argc, char** argv, int idleSeconds = -1)
{
    QElapsedTimer clock;
    clock.start();
    QApplication qapp(argc, argv);
    QWidget w;
    w.resize(1200, 800);
    return runToFirstFrame(qapp, w, clock, idleSeconds);
}

}

int main(int argc, char** argv)
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "--minimal")
        return runMinimal(argc, argv);
    if (mode == "--minimal-idle" && argc > 2)
        return runMinimal(argc, argv, QByteArray(argv[2]).toInt());
    if (mode == "--first-frame")
        return runApp(argc, argv, false, 0);
    if (mode == "--idle" && argc > 2)
        return runApp(argc, argv, true, QByteArray(argv[2]).toInt());
    if (mode == "--prepare" && argc > 3) {
        QCoreApplication qapp(argc, argv);
        prepare(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
        const int rc = qapp.exec();
        Registry::resetInstance();
        ApiService::resetInstance();
        return rc;
    }
    std::fprintf(stderr,
        "usage: bench_startup --prepare PHONE PASSWORD | --first-frame | --idle SECONDS | --minimal"
        " | --minimal-idle SECONDS\n");
    return 2;
}
