#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The camera's QR-code reader of the scanning tools (the Bluetooth LE search
// is platform/ble_client.h). It reports first whether it can run
// here; "not available" carries the reason (no camera, the build without Qt
// Multimedia).
struct ScannerAvailability {
    bool available = false;
    QString reason; // empty when available
};

// Reads QR codes from the camera's frames (Qt Multimedia, decoded by
// ZXing-C++). The UI installs the backend that owns the camera.
class QrCameraScanner
{
public:
    class Backend
    {
    public:
        virtual ~Backend() = default;
        virtual ScannerAvailability availability() const = 0;
        // Starts the camera; each decoded text is handed to `onCode`.
        virtual bool start(std::function<void(const QString&)> onCode) = 0;
        virtual void stop() = 0;
    };
    static void setBackend(Backend* backend);
    static ScannerAvailability availability();
    // False (and nothing started) when not available.
    static bool start(std::function<void(const QString&)> onCode);
    static void stop();
};
