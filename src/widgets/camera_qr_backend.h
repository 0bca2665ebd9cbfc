#pragma once

#include "platform/device_scanners.h"

#include <QObject>

#include <memory>

// The camera behind QrCameraScanner: the first video input of Qt Multimedia,
// its frames turned grey and handed to the ZXing-C++ decoder. Qt Multimedia
// runs in the camera module (widgets/camera_module.h), loaded when a page
// first asks whether the camera is available. Without the module, a camera
// or the decoder it reports "not available".
class CameraQrBackend : public QObject, public QrCameraScanner::Backend
{
    Q_OBJECT
public:
    explicit CameraQrBackend(QObject* parent = nullptr);
    ~CameraQrBackend() override;

    ScannerAvailability availability() const override;
    bool start(std::function<void(const QString&)> onCode) override;
    void stop() override;

private:
    struct Session;
    std::unique_ptr<Session> m_session;
};
