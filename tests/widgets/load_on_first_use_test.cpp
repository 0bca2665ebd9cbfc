// The camera's and Bluetooth's libraries stay out of the process until a page
// first asks for them; then their module loads and answers for them.
#include "platform/ble_client.h"
#include "widgets/camera_module.h"
#include "widgets/camera_qr_backend.h"

#include <QFile>

#include <gtest/gtest.h>

namespace load_on_first_use_test
{

bool mapped(const char* library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

// Nothing else in this program asks for the camera or the Bluetooth LE
// client, so the first look at the process's mappings sees what an idle
// window carries.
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

TEST(BluetoothModule, QtBluetoothLoadsWhenTheClientIsFirstAskedFor)
{
    BleClient* ble = BleClient::instance();
    EXPECT_FALSE(mapped("libQt6Bluetooth.so"));
    EXPECT_FALSE(mapped("libcorvane_ble.so"));

    const BleClient::AdapterState state = ble->adapterState();
    EXPECT_TRUE(mapped("libcorvane_ble.so"));
    EXPECT_TRUE(mapped("libQt6Bluetooth.so"));
    // The test machine may have no adapter: then the client says why, and a
    // scan answers with that reason.
    if (state == BleClient::AdapterState::Unavailable) {
        EXPECT_EQ(ble->unavailableReason(), QStringLiteral("no Bluetooth adapter"));
        EXPECT_EQ(ble->startScan({ BleClient::uuid16(0xFF10) }), ble->unavailableReason());
    }
}

}
