#include "widgets/camera_qr_backend.h"

#include "utils/qr_code_matrix.h"

#ifdef CORVANE_HAVE_MULTIMEDIA
#include <QCamera>
#include <QImage>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>
#endif

struct CameraQrBackend::Session {
#ifdef CORVANE_HAVE_MULTIMEDIA
    QCamera camera;
    QMediaCaptureSession capture;
    QVideoSink sink;
    explicit Session(const QCameraDevice& device)
        : camera(device)
    {
    }
#endif
};

CameraQrBackend::CameraQrBackend(QObject* parent)
    : QObject(parent)
{
}

CameraQrBackend::~CameraQrBackend()
{
    stop();
}

ScannerAvailability CameraQrBackend::availability() const
{
    if (!QrCodeDecoder::isAvailable())
        return { false, QStringLiteral("no QR-code decoder in this build") };
#ifdef CORVANE_HAVE_MULTIMEDIA
    if (QMediaDevices::videoInputs().isEmpty())
        return { false, QStringLiteral("no camera") };
    return { true, QString() };
#else
    return { false, QStringLiteral("camera scanning is not available in this build") };
#endif
}

bool CameraQrBackend::start(std::function<void(const QString&)> onCode)
{
#ifdef CORVANE_HAVE_MULTIMEDIA
    if (!availability().available)
        return false;
    stop();
    m_session = std::make_unique<Session>(QMediaDevices::defaultVideoInput());
    m_session->capture.setCamera(&m_session->camera);
    m_session->capture.setVideoSink(&m_session->sink);
    connect(&m_session->sink, &QVideoSink::videoFrameChanged, this, [onCode](const QVideoFrame& frame) {
        const QImage grey = frame.toImage().convertToFormat(QImage::Format_Grayscale8);
        if (grey.isNull())
            return;
        if (const auto text = QrCodeDecoder::decodeGrey(
                grey.constBits(), grey.width(), grey.height(), int(grey.bytesPerLine())))
            onCode(*text);
    });
    m_session->camera.start();
    return true;
#else
    Q_UNUSED(onCode);
    return false;
#endif
}

void CameraQrBackend::stop()
{
    m_session.reset();
}
