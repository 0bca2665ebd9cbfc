#pragma once

#include <QString>

#include <optional>
#include <vector>

// A QR code as a square of modules, free of any image type: the widgets paint
// it at whatever scale they need.
struct QrCodeMatrix {
    int size = 0; // modules per side, without the quiet zone
    std::vector<bool> dark; // row-major, size * size

    bool isDark(int x, int y) const { return dark[std::size_t(y) * std::size_t(size) + std::size_t(x)]; }

    // Byte-mode QR code of the UTF-8 text, error correction level M.
    static std::optional<QrCodeMatrix> encode(const QString& text);
};

// Reads a QR code from an 8-bit grey image (0 black, 255 white); none when no
// code is found. Available when the build has ZXing-C++.
namespace QrCodeDecoder
{
bool isAvailable();
std::optional<QString> decodeGrey(const unsigned char* pixels, int width, int height, int bytesPerLine);
}
