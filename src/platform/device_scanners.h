#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The scanners of the provisioning and scanning tools: the camera's QR-code
// reader and the Bluetooth LE search. Each reports first whether it can run
// here; "not available" carries the reason (no camera, no adapter, the build
// without Qt Multimedia or QtBluetooth).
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

// Searches Bluetooth LE devices (QtBluetooth). Without an adapter it is not
// available and a search ends at once with that reason.
class BleScanner
{
public:
    static ScannerAvailability availability();
    // The names (or addresses) found within `timeoutMs`, then `done`; `done`
    // gets the reason instead when no search could run.
    static void search(int timeoutMs, std::function<void(QStringList found, QString error)> done);
};
