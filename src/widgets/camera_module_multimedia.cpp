// The camera module: Qt Multimedia's default video input, its frames handed
// on grey. Built as a library of its own (see widgets/camera_module.h); it
// uses nothing of the application but that header.
#include "widgets/camera_module.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

namespace camera_module_multimedia
{

class MultimediaFeed : public CameraFeed
{
public:
    MultimediaFeed(const QCameraDevice& device, std::function<void(const QImage&)> onFrame)
        : m_camera(device)
    {
        m_capture.setCamera(&m_camera);
        m_capture.setVideoSink(&m_sink);
        QObject::connect(&m_sink, &QVideoSink::videoFrameChanged, &m_sink,
            [onFrame = std::move(onFrame)](const QVideoFrame& frame) {
                const QImage grey = frame.toImage().convertToFormat(QImage::Format_Grayscale8);
                if (!grey.isNull())
                    onFrame(grey);
            });
        m_camera.start();
    }

private:
    QCamera m_camera;
    QMediaCaptureSession m_capture;
    QVideoSink m_sink;
};

bool hasVideoInput()
{
    return !QMediaDevices::videoInputs().isEmpty();
}

CameraFeed* open(std::function<void(const QImage&)> onFrame)
{
    if (!hasVideoInput())
        return nullptr;
    return new MultimediaFeed(QMediaDevices::defaultVideoInput(), std::move(onFrame));
}

}

extern "C" Q_DECL_EXPORT const CameraModule* corvane_camera_module()
{
    static const CameraModule module { CameraModule::kVersion, &camera_module_multimedia::hasVideoInput,
        &camera_module_multimedia::open };
    return &module;
}
