// demo_walk --phone P --password W [--shots DIR] [--device ID] [--service URL --broker-port N]
// Runs the application in this process (its real start-up and pages) and walks
// its main road like a new user, saving one screenshot per step. Exit status 0
// when every step passed. The environment points it at the demo stack, as it
// does the application (test mode, hosts, settings file); --service and
// --broker-port replace the test mode's fixed service address and broker port.
#include "road_walker.h"

#include "app/app.h"
#include "platform/platform_utils.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

int main(int argc, char** argv)
{
    App::prepareToolkit();
    QApplication qapp(argc, argv);
    App::nameApplication();

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption phone(
        QStringLiteral("phone"), QStringLiteral("Account phone number."), QStringLiteral("phone"));
    const QCommandLineOption password(
        QStringLiteral("password"), QStringLiteral("Account password."), QStringLiteral("password"));
    const QCommandLineOption shots(
        QStringLiteral("shots"), QStringLiteral("Folder for the screenshots."), QStringLiteral("dir"));
    const QCommandLineOption device(
        QStringLiteral("device"), QStringLiteral("DC collector to open."), QStringLiteral("id"));
    const QCommandLineOption pageSet(QStringLiteral("page-set"),
        QStringLiteral("desktop (the default) or mobile: the mobile set's road."), QStringLiteral("set"));
    const QCommandLineOption service(QStringLiteral("service"),
        QStringLiteral("Service address (test mode: its own)."), QStringLiteral("url"));
    const QCommandLineOption brokerPort(QStringLiteral("broker-port"),
        QStringLiteral("Broker port (test mode: its own)."), QStringLiteral("port"));
    parser.addOptions({ phone, password, shots, device, pageSet, service, brokerPort });
    parser.process(qapp);
    // Also CORVANE_PAGE_SET=mobile, as for the application.
    PlatformUtils::decidePageSet(qapp.arguments());
    if (!parser.isSet(phone) || !parser.isSet(password)) {
        std::fprintf(stderr, "demo_walk: --phone and --password are required\n");
        return 2;
    }

    RoadWalker::Options options;
    options.phone = parser.value(phone);
    options.password = parser.value(password);
    options.shotsDir = parser.value(shots);
    options.deviceId = parser.value(device);
    options.serviceBaseUrl = parser.value(service);
    if (parser.isSet(brokerPort))
        options.brokerPort = parser.value(brokerPort).toInt();
    options.bound = std::chrono::seconds(30);
    RoadWalker walker(options);
    const bool ok = walker.walk();
    for (const QString& file : walker.shots())
        std::printf("demo: %s\n", qPrintable(file));
    if (!ok) {
        std::fprintf(stderr, "demo_walk: %s\n", qPrintable(walker.error()));
        return 1;
    }
    if (PlatformUtils::isMobile())
        std::printf("demo: walked the mobile road (bubbles and panel, device list, scanner, user menu, "
                    "sign-out, sign-in, panels %s, marked, saved %s, shared %s)\n",
            qPrintable(walker.mobilePanels().join(QStringLiteral(", "))), qPrintable(walker.exportedFile()),
            qPrintable(walker.sharedFile()));
    else
        std::printf("demo: walked the main road (panel %s, interval %.1f s, %s)\n",
            qPrintable(walker.deviceId()), walker.samplingIntervalSet(), qPrintable(walker.exportedFile()));
    walker.close();
    return 0;
}
