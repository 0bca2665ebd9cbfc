#include "app/app.h"
#include "app/startup.h"
#include "controllers/exe_update.h"
#include "platform/platform_utils.h"

#include <QApplication>

#include <memory>

int main(int argc, char** argv)
{
    App::prepareToolkit();
    QApplication qapp(argc, argv);
    App::nameApplication();
    PlatformUtils::decidePageSet(qapp.arguments());

    std::unique_ptr<App> app;
    Startup::run().then([&app](std::unique_ptr<App> started) { app = std::move(started); });
    const int rc = qapp.exec();
    // The self-update's dialogs lived on the window that goes now.
    ExeUpdate::setUi(nullptr);
    app.reset();
    App::releaseServices();
    return rc;
}
