/*
 * Encrypts and decrypts whole buffers in one go: both public functions hand over to run() and
 * differ only in its direction flag. It checks the key and IV sizes, sets up an OpenSSL context,
 * feeds the input through one update and one final step, and trims the buffer to the bytes
 * written. No state outlives a call.
 */
#include "utils/aes_cbc.h"

#include <openssl/evp.h>

#include <memory>

namespace
{

const EVP_CIPHER* cipherFor(int keyLength)
{
    switch (keyLength) {
    case 16:
        return EVP_aes_128_cbc();
    case 24:
        return EVP_aes_192_cbc();
    case 32:
        return EVP_aes_256_cbc();
    default:
        return nullptr;
    }
}

Result<QByteArray> run(bool encrypting, const QByteArray& key, const QByteArray& iv, const QByteArray& input)
{
    const EVP_CIPHER* cipher = cipherFor(int(key.size()));
    if (!cipher)
        return Result<QByteArray>::failure(QStringLiteral("invalid AES key length %1").arg(key.size()));
    // OpenSSL gets bare pointers without lengths, so a shorter IV would be read past its end.
    if (iv.size() != 16)
        return Result<QByteArray>::failure(QStringLiteral("invalid IV length %1").arg(iv.size()));
    // The deleter frees the context on every return below, failures included.
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(
        EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx)
        return Result<QByteArray>::failure(QStringLiteral("cipher context unavailable"));
    const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
    const auto* v = reinterpret_cast<const unsigned char*>(iv.constData());
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, k, v, encrypting ? 1 : 0) != 1)
        return Result<QByteArray>::failure(QStringLiteral("cipher set-up failed"));
    EVP_CIPHER_CTX_set_padding(ctx.get(), 1);
    // Padding adds 1 to 16 bytes on encryption, which the 32 spare bytes cover: 5 bytes in give 16
    // out, 16 give 32.
    QByteArray out(input.size() + 32, Qt::Uninitialized);
    int written = 0;
    int tail = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), o, &written, reinterpret_cast<const unsigned char*>(input.constData()),
            int(input.size()))
        != 1)
        return Result<QByteArray>::failure(QStringLiteral("cipher update failed"));
    // Completes the data the update held back, so its output must follow at o + written.
    if (EVP_CipherFinal_ex(ctx.get(), o + written, &tail) != 1)
        return Result<QByteArray>::failure(encrypting ? QStringLiteral("cipher final failed")
                                                      : QStringLiteral("bad padding or truncated input"));
    out.truncate(written + tail);
    return Result<QByteArray>::success(out);
}

}

namespace AesCbc
{
Result<QByteArray> decrypt(const QByteArray& key, const QByteArray& iv, const QByteArray& cipherText)
{
    return run(false, key, iv, cipherText);
}
Result<QByteArray> encrypt(const QByteArray& key, const QByteArray& iv, const QByteArray& plainText)
{
    return run(true, key, iv, plainText);
}
}
