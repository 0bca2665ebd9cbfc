/*
 * Forwards the static scanning calls to one process-wide backend pointer, which is borrowed and
 * never deleted here. Until a backend is installed, scanning reports itself unavailable with a
 * reason and start() returns false.
 */
#include "platform/device_scanners.h"

namespace
{
QrCameraScanner::Backend* s_camera = nullptr;
}

void QrCameraScanner::setBackend(Backend* backend)
{
    s_camera = backend;
}

ScannerAvailability QrCameraScanner::availability()
{
    if (!s_camera)
        return { false, QStringLiteral("camera scanning is not available in this build") };
    return s_camera->availability();
}

bool QrCameraScanner::start(std::function<void(const QString&)> onCode)
{
    if (!availability().available)
        return false;
    return s_camera->start(std::move(onCode));
}

void QrCameraScanner::stop()
{
    if (s_camera)
        s_camera->stop();
}
