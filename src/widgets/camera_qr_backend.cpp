/*
 * Joins the camera module's grey frames to the QR decoder: start() opens a feed whose callback
 * decodes each frame and passes on the text it finds. The session owns the feed, so dropping the
 * session ends the scan.
 */
#include "widgets/camera_qr_backend.h"

#include "utils/qr_code_matrix.h"
#include "widgets/camera_module.h"

struct CameraQrBackend::Session {
    std::unique_ptr<CameraFeed> feed;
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
    // Tested first, so a build without a decoder does not load the camera library here.
    if (!QrCodeDecoder::isAvailable())
        return { false, QStringLiteral("no QR-code decoder in this build") };
    // The camera's libraries load here, when a page first asks for the camera.
    const CameraModule* camera = CameraModuleLoader::load();
    if (!camera)
        return { false, QStringLiteral("camera scanning is not available in this build") };
    if (!camera->hasVideoInput())
        return { false, QStringLiteral("no camera") };
    return { true, QString() };
}

bool CameraQrBackend::start(std::function<void(const QString&)> onCode)
{
    if (!availability().available)
        return false;
    // The old feed goes before the new one opens, so this backend never holds two.
    stop();
    auto session = std::make_unique<Session>();
    // Runs for every frame that decodes, so a code kept in view is reported repeatedly.
    session->feed.reset(CameraModuleLoader::load()->open([onCode = std::move(onCode)](const QImage& grey) {
        if (const auto text = QrCodeDecoder::decodeGrey(
                grey.constBits(), grey.width(), grey.height(), int(grey.bytesPerLine())))
            onCode(*text);
    }));
    if (!session->feed)
        return false;
    m_session = std::move(session);
    return true;
}

void CameraQrBackend::stop()
{
    m_session.reset();
}
