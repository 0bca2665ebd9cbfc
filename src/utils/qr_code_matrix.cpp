/*
 * Loads the QR encoder and decoder modules on demand and forwards calls through their function
 * pointers. Each encode or decode asks for its module first, and that request also rewrites one
 * shared error text. QrModules reports that text and the loaded state without asking for a module.
 */
#include "utils/qr_code_matrix.h"

#include "platform/module_loader.h"
#include "utils/qr_module.h"

namespace qr_code_matrix
{

ModuleLoader::Loaded<QrEncoderModule>& encoder()
{
    static ModuleLoader::Loaded<QrEncoderModule> loaded;
    return loaded;
}

ModuleLoader::Loaded<QrDecoderModule>& decoder()
{
    static ModuleLoader::Loaded<QrDecoderModule> loaded;
    return loaded;
}

// Why the module asked for last is not there (empty when it is).
QString& lastError()
{
    static QString error;
    return error;
}

const QrEncoderModule* loadEncoder()
{
#ifdef CORVANE_QR_ENCODER_MODULE_NAME
    // The check demands an encode pointer because QrCodeMatrix::encode calls it without testing it
    // again.
    const QrEncoderModule* module = encoder().load(QStringLiteral(CORVANE_QR_ENCODER_MODULE_NAME),
        kQrEncoderModuleEntry, [](const QrEncoderModule& m) { return m.encode != nullptr; });
#else
    const QrEncoderModule* module = encoder().none(QStringLiteral("this build has no QR encoder"));
#endif
    // Both loaders write the same text, so a request for one module replaces what was noted for
    // the other.
    lastError() = encoder().error();
    return module;
}

const QrDecoderModule* loadDecoder()
{
#ifdef CORVANE_QR_DECODER_MODULE_NAME
    const QrDecoderModule* module = decoder().load(QStringLiteral(CORVANE_QR_DECODER_MODULE_NAME),
        kQrDecoderModuleEntry, [](const QrDecoderModule& m) { return m.decodeGrey != nullptr; });
#else
    const QrDecoderModule* module = decoder().none(QStringLiteral("this build has no QR decoder"));
#endif
    lastError() = decoder().error();
    return module;
}

}

std::optional<QrCodeMatrix> QrCodeMatrix::encode(const QString& text)
{
    const QrEncoderModule* module = qr_code_matrix::loadEncoder();
    // None has two causes: no module, or an encoder that could not fit the text. Only the first
    // leaves a reason in lastError().
    return module ? module->encode(text.toUtf8()) : std::nullopt;
}

namespace QrCodeDecoder
{

bool isAvailable()
{
    // Asking this can load the module and change lastError(); decoderLoaded() only looks.
    return qr_code_matrix::loadDecoder() != nullptr;
}

std::optional<QString> decodeGrey(const unsigned char* pixels, int width, int height, int bytesPerLine)
{
    const QrDecoderModule* module = qr_code_matrix::loadDecoder();
    return module ? module->decodeGrey(pixels, width, height, bytesPerLine) : std::nullopt;
}

}

namespace QrModules
{

bool encoderLoaded()
{
    return qr_code_matrix::encoder().isLoaded();
}

bool decoderLoaded()
{
    return qr_code_matrix::decoder().isLoaded();
}

QString lastError()
{
    return qr_code_matrix::lastError();
}

}
