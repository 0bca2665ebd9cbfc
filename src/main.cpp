#include "app/app.h"
#include "app/startup.h"
#include "controllers/exe_update.h"
#include "platform/platform_utils.h"
#include "platform/registry.h"
#include "services/api_service.h"
#include "services/image_service.h"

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
    // Controllers and services go before the application object they rely on.
    // The image refresh may still be under way: its downloads are aborted.
    Registry::resetInstance();
    ImageService::resetInstance();
    ApiService::resetInstance();
    return rc;
}
