// The QR decoder module: ZXing-C++. Built as a library of its own (see
// utils/qr_module.h).
#include "utils/qr_module.h"

// Has to stand before the ZXing header, so that text() gives the UTF-8 std::string that
// fromStdString expects.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

namespace qr_decoder_module
{

std::optional<QString> decodeGrey(const unsigned char* pixels, int width, int height, int bytesPerLine)
{
    // The view only refers to the caller's pixels, which must stay valid until ReadBarcode
    // returns. Rows may be padded: bytesPerLine, not width, leads to the next row.
    ZXing::ImageView view(pixels, width, height, ZXing::ImageFormat::Lum, bytesPerLine);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return std::nullopt;
    return QString::fromStdString(result.text());
}

}

extern "C" Q_DECL_EXPORT const QrDecoderModule* corvane_qr_decoder_module()
{
    static const QrDecoderModule module { QrDecoderModule::kVersion, &qr_decoder_module::decodeGrey };
    return &module;
}
