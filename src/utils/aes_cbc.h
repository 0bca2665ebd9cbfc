#pragma once

#include "platform/result.h"

#include <QByteArray>

// AES in CBC mode with PKCS7 padding (OpenSSL EVP). The key length picks
// AES-128, -192 or -256; any other length, an IV that is not 16 bytes, or bad
// padding is a failure, never a partial buffer. Valid padding does not prove
// that the key was right (about one wrong key in 256 passes).
namespace AesCbc
{
Result<QByteArray> decrypt(const QByteArray& key, const QByteArray& iv, const QByteArray& cipherText);
Result<QByteArray> encrypt(const QByteArray& key, const QByteArray& iv, const QByteArray& plainText);
}
