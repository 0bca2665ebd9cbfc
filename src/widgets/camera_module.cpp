#include "widgets/camera_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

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

// Fixed folders only: never one taken from the environment or the working
// directory, so that nothing outside the installation can put a library of
// its own in the module's place.
QStringList searchFolders()
{
    QStringList folders;
    const QString appDir = QCoreApplication::applicationDirPath();
    if (!appDir.isEmpty())
        folders << appDir;
#ifdef CORVANE_CAMERA_MODULE_INSTALL_DIR
    // Installed: beside bin/ wherever the installation was moved, then where it was meant to go.
    if (!appDir.isEmpty())
        folders << QDir(appDir).filePath(QStringLiteral(CORVANE_CAMERA_MODULE_INSTALL_RELATIVE_DIR));
    folders << QStringLiteral(CORVANE_CAMERA_MODULE_INSTALL_DIR);
#endif
#ifdef CORVANE_CAMERA_MODULE_BUILD_DIR
    // Tests and benches run from the build tree, each in a folder of its own.
    const QString tree = QDir::cleanPath(QStringLiteral(CORVANE_BUILD_TREE));
    if (!appDir.isEmpty() && QDir::cleanPath(appDir).startsWith(tree + QLatin1Char('/')))
        folders << QStringLiteral(CORVANE_CAMERA_MODULE_BUILD_DIR);
#endif
    return folders;
}

const CameraModule* open(const QString& path, QString* error)
{
    auto* library = new QLibrary(path); // kept loaded for the process's life
    const auto entry = reinterpret_cast<CameraModuleEntry>(library->resolve(kCameraModuleEntry));
    if (!entry) {
        *error = library->errorString();
        delete library;
        return nullptr;
    }
    const CameraModule* module = entry();
    if (!module || module->version != CameraModule::kVersion || !module->hasVideoInput || !module->open) {
        *error = path + QStringLiteral(": another version of the camera module");
        library->unload();
        delete library;
        return nullptr;
    }
    return module;
}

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
    s.error = QStringLiteral("camera module not found");
    for (const QString& folder : camera_module::searchFolders()) {
        const QString path = QDir(folder).filePath(QStringLiteral(CORVANE_CAMERA_MODULE_NAME));
        if (!QFileInfo::exists(path))
            continue;
        if ((s.module = camera_module::open(path, &s.error))) {
            s.error.clear();
            break;
        }
    }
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
