/*
 * Keeps one loader for the whole process, so load(), isLoaded() and lastError() all answer from
 * the same state.
 */
#include "widgets/camera_module.h"

#include "platform/module_loader.h"

namespace camera_module
{

ModuleLoader::Loaded<CameraModule>& loaded()
{
    static ModuleLoader::Loaded<CameraModule> module;
    return module;
}

}

namespace CameraModuleLoader
{

const CameraModule* load()
{
#ifdef CORVANE_CAMERA_MODULE_NAME
    // Asks for both function pointers, since CameraQrBackend calls them without testing either.
    return camera_module::loaded().load(QStringLiteral(CORVANE_CAMERA_MODULE_NAME), kCameraModuleEntry,
        [](const CameraModule& m) { return m.hasVideoInput && m.open; });
#else
    return camera_module::loaded().none(QStringLiteral("this build has no camera module"));
#endif
}

bool isLoaded()
{
    return camera_module::loaded().isLoaded();
}

QString lastError()
{
    return camera_module::loaded().error();
}

}
