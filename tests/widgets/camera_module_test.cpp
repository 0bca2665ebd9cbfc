// The camera's libraries stay out of the process until a page first asks for
// the camera; then the camera module loads and answers for it.
#include "widgets/camera_module.h"
#include "widgets/camera_qr_backend.h"

#include <QFile>

#include <gtest/gtest.h>

namespace camera_module_test
{

bool mapped(const char* library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

// Nothing else in this program asks for the camera, so the first look at the
// process's mappings sees what an idle window carries.
TEST(CameraModule, QtMultimediaLoadsWhenTheCameraIsFirstAskedFor)
{
    ASSERT_FALSE(CameraModuleLoader::isLoaded());
    EXPECT_FALSE(mapped("libQt6Multimedia.so"));
    EXPECT_FALSE(mapped("libpulse.so"));

    CameraQrBackend backend;
    const ScannerAvailability camera = backend.availability();
    ASSERT_TRUE(CameraModuleLoader::isLoaded()) << CameraModuleLoader::lastError().toStdString();
    EXPECT_TRUE(mapped("libcorvane_camera.so"));
    EXPECT_TRUE(mapped("libQt6Multimedia.so"));
    // The test machine may or may not have a camera; without one it says so.
    if (!camera.available)
        EXPECT_EQ(camera.reason, QStringLiteral("no camera"));
    // Asked again: the same module, no second load.
    EXPECT_EQ(CameraModuleLoader::load(), CameraModuleLoader::load());
}

}
