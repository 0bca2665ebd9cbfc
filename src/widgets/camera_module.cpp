#include "widgets/camera_module.h"

#include "platform/module_loader.h"

namespace camera_module
{

struct State {
    bool tried = false;
    const CameraModule* module = nullptr;
    QString error;
};

State& state()
{
    static State s;
    return s;
}

#ifdef CORVANE_CAMERA_MODULE_NAME
const CameraModule* open(QString* error)
{
    const auto entry = reinterpret_cast<CameraModuleEntry>(
        ModuleLoader::resolve(QStringLiteral(CORVANE_CAMERA_MODULE_NAME), kCameraModuleEntry, error));
    if (!entry)
        return nullptr;
    const CameraModule* module = entry();
    if (!module || module->version != CameraModule::kVersion || !module->hasVideoInput || !module->open) {
        *error = QStringLiteral("another version of the camera module");
        return nullptr;
    }
    return module;
}
#endif

}

namespace CameraModuleLoader
{

const CameraModule* load()
{
    camera_module::State& s = camera_module::state();
    if (s.tried)
        return s.module;
    s.tried = true;
#ifdef CORVANE_CAMERA_MODULE_NAME
    s.module = camera_module::open(&s.error);
#else
    s.error = QStringLiteral("this build has no camera module");
#endif
    return s.module;
}

bool isLoaded()
{
    return camera_module::state().module != nullptr;
}

QString lastError()
{
    return camera_module::state().error;
}

}
