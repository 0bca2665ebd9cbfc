#pragma once

#include "utils/qr_code_matrix.h"

#include <QByteArray>

// The QR libraries live in two modules of their own, loaded the first time a
// page draws a QR code (qrencode) or reads one (ZXing-C++): a window that does
// neither does not carry them. Each module offers one function through one C
// entry point and uses nothing of the application but this header.
struct QrEncoderModule {
    static constexpr int kVersion = 1;
    int version = kVersion;
    // Byte mode, error correction level M; none when the text does not fit.
    std::optional<QrCodeMatrix> (*encode)(const QByteArray& utf8) = nullptr;
};

struct QrDecoderModule {
    static constexpr int kVersion = 1;
    int version = kVersion;
    std::optional<QString> (*decodeGrey)(const unsigned char* pixels, int width, int height, int bytesPerLine)
        = nullptr;
};

using QrEncoderModuleEntry = const QrEncoderModule* (*)();
using QrDecoderModuleEntry = const QrDecoderModule* (*)();
inline constexpr const char* kQrEncoderModuleEntry = "corvane_qr_encoder_module";
inline constexpr const char* kQrDecoderModuleEntry = "corvane_qr_decoder_module";

namespace QrModules
{
// Whether each module is loaded (a first encode or decode found it), and why
// the last try failed (empty when it did not).
bool encoderLoaded();
bool decoderLoaded();
QString lastError();
}
