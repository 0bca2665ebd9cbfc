#include "utils/qr_code_matrix.h"

#include <qrencode.h>

#ifdef CORVANE_HAVE_ZXING
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#endif

#include <memory>

std::optional<QrCodeMatrix> QrCodeMatrix::encode(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(
            int(utf8.size()), reinterpret_cast<const unsigned char*>(utf8.constData()), 0, QR_ECLEVEL_M),
        QRcode_free);
    if (!code)
        return std::nullopt;
    QrCodeMatrix m;
    m.size = code->width;
    m.dark.resize(std::size_t(m.size) * std::size_t(m.size));
    for (std::size_t i = 0; i < m.dark.size(); ++i)
        m.dark[i] = (code->data[i] & 1) != 0;
    return m;
}

namespace QrCodeDecoder
{

bool isAvailable()
{
#ifdef CORVANE_HAVE_ZXING
    return true;
#else
    return false;
#endif
}

std::optional<QString> decodeGrey(const unsigned char* pixels, int width, int height, int bytesPerLine)
{
#ifdef CORVANE_HAVE_ZXING
    ZXing::ImageView view(pixels, width, height, ZXing::ImageFormat::Lum, bytesPerLine);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return std::nullopt;
    return QString::fromStdString(result.text());
#else
    Q_UNUSED(pixels)
    Q_UNUSED(width)
    Q_UNUSED(height)
    Q_UNUSED(bytesPerLine)
    return std::nullopt;
#endif
}

}
