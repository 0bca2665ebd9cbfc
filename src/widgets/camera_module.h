#pragma once

#include <QImage>
#include <QString>

#include <functional>

// The camera lives in a library of its own, loaded the first time a page asks
// for the camera: Qt Multimedia and the audio libraries it pulls in stay out
// of the process until then (they add about 1.5 MiB to the resident set of an
// idle window that never scans).
//
// What the module offers, through one C entry point: whether there is a video
// input, and a feed of the default camera's frames, each turned grey
// (QImage::Format_Grayscale8). The feed runs until it is deleted.
class CameraFeed
{
public:
    virtual ~CameraFeed() = default;
};

struct CameraModule {
    static constexpr int kVersion = 1;
    int version = kVersion;
    bool (*hasVideoInput)() = nullptr;
    // Null when there is no camera to open.
    CameraFeed* (*open)(std::function<void(const QImage& grey)> onFrame) = nullptr;
};

// The module's entry point: its table of functions.
using CameraModuleEntry = const CameraModule* (*)();
inline constexpr const char* kCameraModuleEntry = "corvane_camera_module";

namespace CameraModuleLoader
{
// Loads the module on the first call (later calls answer at once); null when
// this build has none, it is not where the application looks, or it is of
// another version. Looks beside the executable, then in the installed
// library folder, and, for a program run from the build tree, in the tree.
const CameraModule* load();
// Whether the module is loaded (a call of load() found it).
bool isLoaded();
// The file load() opened or last tried, and why it failed (empty when it did not).
QString lastError();
}
