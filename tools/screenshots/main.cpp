// Renders the application's pages into PNG files for review and the README:
//
//   corvane_screenshots [--out DIR] [--seed FILE]
//
// It starts a private stack (store, service and web host stand-ins, broker, simulator; see
// DemoStack), runs the application's own start-up against it, signs in through
// the sign-in page and walks ShotPlan's road. Run it under an X server
// (scripts/screenshots uses Xvfb) inside a keyring session (scripts/with-keyring).
// Exit status: 0 when every picture was written, 1 when the road broke off or
// a picture is missing, 2 when the stack did not start.
#include "demo_stack.h"
#include "shot_plan.h"
#include "shot_taker.h"

#include "app/app.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "platform/platform_utils.h"
#include "platform/registry.h"
#include "services/api_service.h"
#include "services/mqtt_message_service.h"
#include "support/coro.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QSize>

#include <cstdio>
#include <memory>
#include <optional>

namespace
{

void addShotOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral("Renders every page of Corvane into PNG files."));
    parser.addHelpOption();
    parser.addOption({ QStringLiteral("out"), QStringLiteral("Folder of the pictures."),
        QStringLiteral("DIR"), QStringLiteral("out/screenshots") });
    parser.addOption({ QStringLiteral("seed"), QStringLiteral("Seed of the stand-in and simulator."),
        QStringLiteral("FILE"), QStringLiteral(CORVANE_DEMO_SEED) });
    parser.addOption({ QStringLiteral("size"),
        QStringLiteral("Window size WxH for every picture (the minimum is 800x800); file names end in -WxH."),
        QStringLiteral("WxH") });
    parser.addOption({ QStringLiteral("page-set"),
        QStringLiteral("The page set: desktop (the default) or mobile (the 375x812 phone frame)."),
        QStringLiteral("SET") });
}

// The --size option's window size (invalid without it); false when it is not WxH.
bool windowSizeOf(const QCommandLineParser& parser, QSize& windowSize)
{
    if (!parser.isSet(QStringLiteral("size")))
        return true;
    const QStringList parts = parser.value(QStringLiteral("size")).split(QLatin1Char('x'));
    if (parts.size() == 2)
        windowSize = QSize(parts[0].toInt(), parts[1].toInt());
    if (windowSize.width() <= 0 || windowSize.height() <= 0) {
        std::fprintf(stderr, "screenshots: --size wants WxH, e.g. 800x800\n");
        return false;
    }
    return true;
}

// The application started against the stack, the road taken through it; the
// program's exit code, none when the start-up did not finish.
std::optional<int> takeShots(DemoStack& stack, const QDir& folder, const QSize& windowSize)
{
    std::unique_ptr<App> app;
    try {
        app = testsupport::runTask(Startup::run(), std::chrono::seconds(30));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "screenshots: the start-up did not finish: %s\n", e.what());
        return std::nullopt;
    }
    // The broker of this run listens on a port of its own; no account is
    // signed in yet, so nothing has connected before this.
    if (auto* mqtt = Registry::instance().find<MqttMessageService>())
        mqtt->setPortOverride(stack.brokerPort());

    QString suffix;
    if (windowSize.isValid()) {
        app->window()->resize(windowSize);
        suffix = QStringLiteral("-%1x%2").arg(windowSize.width()).arg(windowSize.height());
    }
    ShotTaker shots(app->window(), app->toastLayer(), folder, suffix);
    ShotPlan plan(*app, stack, shots);
    bool finished = false;
    try {
        finished = plan.run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "screenshots: %s\n", e.what());
    }
    std::printf("screenshots: %lld pictures in %s\n", static_cast<long long>(shots.written().size()),
        qPrintable(folder.absolutePath()));
    for (const QString& p : plan.problems())
        std::printf("screenshots: problem: %s\n", qPrintable(p));
    const int rc = finished && shots.failed().isEmpty() ? 0 : 1;
    app.reset();
    return rc;
}

}

int main(int argc, char** argv)
{
    // Every peer is on loopback; nothing of the run leaves this machine.
    for (const char* name : { "CORVANE_SERVICE_HOST", "CORVANE_BROKER_HOST", "CORVANE_TEST_HOST" })
        qputenv(name, "127.0.0.1");
    App::prepareToolkit();
    QApplication qapp(argc, argv);
    App::nameApplication();

    QCommandLineParser parser;
    addShotOptions(parser);
    parser.process(qapp);
    // Also CORVANE_PAGE_SET=mobile; decided before the start-up builds any page.
    PlatformUtils::decidePageSet(qapp.arguments());
    QSize windowSize;
    if (!windowSizeOf(parser, windowSize))
        return 2;

    QDir folder(parser.value(QStringLiteral("out")));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "screenshots: cannot make %s\n", qPrintable(folder.absolutePath()));
        return 2;
    }

    DemoStack stack(parser.value(QStringLiteral("seed")));
    if (!stack.start()) {
        std::fprintf(stderr, "screenshots: %s\n", qPrintable(stack.error()));
        return 2;
    }
    const std::optional<int> rc = takeShots(stack, folder, windowSize);
    if (!rc)
        return 1;
    // Controllers and services go before the stack they talk to.
    App::releaseServices();
    return *rc;
}
