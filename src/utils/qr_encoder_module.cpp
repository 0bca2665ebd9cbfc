// The QR encoder module: qrencode. Built as a library of its own (see
// utils/qr_module.h).
#include "utils/qr_module.h"

#include <qrencode.h>

#include <memory>

namespace qr_encoder_module
{

std::optional<QrCodeMatrix> encode(const QByteArray& utf8)
{
    // The unique_ptr calls QRcode_free on every way out. Version 0 lets qrencode choose the
    // smallest symbol that holds the data.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(
            int(utf8.size()), reinterpret_cast<const unsigned char*>(utf8.constData()), 0, QR_ECLEVEL_M),
        QRcode_free);
    // Empty input gives null too, not just data that is too long.
    if (!code)
        return std::nullopt;
    QrCodeMatrix m;
    m.size = code->width;
    m.dark.resize(std::size_t(m.size) * std::size_t(m.size));
    // qrencode keeps one byte per module, row by row; only its lowest bit means dark.
    for (std::size_t i = 0; i < m.dark.size(); ++i)
        m.dark[i] = (code->data[i] & 1) != 0;
    return m;
}

}

extern "C" Q_DECL_EXPORT const QrEncoderModule* corvane_qr_encoder_module()
{
    static const QrEncoderModule module { QrEncoderModule::kVersion, &qr_encoder_module::encode };
    return &module;
}
