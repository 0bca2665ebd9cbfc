#include "utils/qr_code_matrix.h"

#include "platform/module_loader.h"
#include "utils/qr_module.h"

namespace qr_code_matrix
{

// One module's table, looked for on the first call only.
template <typename Module> struct Loaded {
    bool tried = false;
    const Module* module = nullptr;
};

QString& lastError()
{
    static QString error;
    return error;
}

template <typename Module, typename Entry>
const Module* load(Loaded<Module>& loaded, const char* fileName, const char* entryName)
{
    if (loaded.tried)
        return loaded.module;
    loaded.tried = true;
    QString error;
    const auto entry
        = reinterpret_cast<Entry>(ModuleLoader::resolve(QString::fromLatin1(fileName), entryName, &error));
    const Module* module = entry ? entry() : nullptr;
    if (entry && (!module || module->version != Module::kVersion))
        error = QStringLiteral("another version of ") + QString::fromLatin1(fileName);
    else
        loaded.module = module;
    lastError() = error;
    return loaded.module;
}

Loaded<QrEncoderModule>& encoder()
{
    static Loaded<QrEncoderModule> loaded;
    return loaded;
}

Loaded<QrDecoderModule>& decoder()
{
    static Loaded<QrDecoderModule> loaded;
    return loaded;
}

const QrEncoderModule* loadEncoder()
{
#ifdef CORVANE_QR_ENCODER_MODULE_NAME
    const QrEncoderModule* module = load<QrEncoderModule, QrEncoderModuleEntry>(
        encoder(), CORVANE_QR_ENCODER_MODULE_NAME, kQrEncoderModuleEntry);
    return module && module->encode ? module : nullptr;
#else
    lastError() = QStringLiteral("this build has no QR encoder");
    return nullptr;
#endif
}

const QrDecoderModule* loadDecoder()
{
#ifdef CORVANE_QR_DECODER_MODULE_NAME
    const QrDecoderModule* module = load<QrDecoderModule, QrDecoderModuleEntry>(
        decoder(), CORVANE_QR_DECODER_MODULE_NAME, kQrDecoderModuleEntry);
    return module && module->decodeGrey ? module : nullptr;
#else
    lastError() = QStringLiteral("this build has no QR decoder");
    return nullptr;
#endif
}

}

std::optional<QrCodeMatrix> QrCodeMatrix::encode(const QString& text)
{
    const QrEncoderModule* module = qr_code_matrix::loadEncoder();
    return module ? module->encode(text.toUtf8()) : std::nullopt;
}

namespace QrCodeDecoder
{

bool isAvailable()
{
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
    return qr_code_matrix::encoder().module != nullptr;
}

bool decoderLoaded()
{
    return qr_code_matrix::decoder().module != nullptr;
}

QString lastError()
{
    return qr_code_matrix::lastError();
}

}
