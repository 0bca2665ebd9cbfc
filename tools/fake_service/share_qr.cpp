/*
 * Turns a text into a PNG data URL of its QR code, with libqrencode for the modules and OpenSSL
 * for the base64. The PNG is assembled by hand: pixel rows are packed into bits, wrapped in a zlib
 * stream without compression and framed as chunks, each with its length and checksum. The helpers
 * append to or return byte strings that may hold zero bytes, so lengths come from the string's
 * size and not from a terminator.
 */
#include "share_qr.h"

#include <openssl/evp.h>
#include <qrencode.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace fake
{

namespace
{

constexpr int kQuietZone = 4; // modules of white around the code

std::uint32_t crc32(const std::string& bytes)
{
    // Built once, at the first call: entry n is the remainder of the byte n after eight shifts, so
    // the loop below takes a whole byte per step.
    static const auto table = [] {
        std::array<std::uint32_t, 256> t {};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
        c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void putBigEndian(std::string& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char((v >> shift) & 0xFF);
}

// The length counts the data alone, while the checksum covers the type and the data. An empty
// chunk such as IEND thus has length 0 but still a checksum over its four letters.
void putChunk(std::string& png, const char* type, const std::string& data)
{
    putBigEndian(png, std::uint32_t(data.size()));
    const std::string typed = std::string(type, 4) + data;
    png += typed;
    putBigEndian(png, crc32(typed));
}

// A zlib stream of stored (uncompressed) deflate blocks: no compressor needed,
// and a QR picture of one bit per pixel is small anyway.
std::string storedZlib(const std::string& raw)
{
    std::string out { '\x78', '\x01' };
    std::size_t at = 0;
    // A block holds at most 65535 bytes: 70000 bytes give one of 65535 with flag 0, then one of
    // 4465 with flag 1. Testing at the end gives empty input its final block too.
    do {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        out += char(last ? 1 : 0);
        // The length and its complement go low byte first, unlike the Adler-32 sum that closes the
        // stream.
        out += char(n & 0xFF);
        out += char(n >> 8);
        out += char(~n & 0xFF);
        out += char((~n >> 8) & 0xFF);
        out.append(raw, at, n);
        at += n;
    } while (at < raw.size());
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    putBigEndian(out, (b << 16) | a);
    return out;
}

std::string base64(const std::string& bytes)
{
    // Four characters per started group of three bytes, plus one for the NUL that EVP_EncodeBlock
    // writes but leaves out of its result: 10 bytes need 17.
    std::vector<unsigned char> out(4 * ((bytes.size() + 2) / 3) + 1);
    const int n = EVP_EncodeBlock(
        out.data(), reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
    return std::string(reinterpret_cast<const char*>(out.data()), std::size_t(n));
}

}

std::string qrPngDataUrl(const std::string& text, int scale)
{
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(
            int(text.size()), reinterpret_cast<const unsigned char*>(text.data()), 0, QR_ECLEVEL_M),
        QRcode_free);
    if (!code || scale < 1)
        return {};
    // A code 21 modules wide at scale 6 gives 29 modules, 174 pixels and 22 bytes a row.
    const int modules = code->width + 2 * kQuietZone;
    const int side = modules * scale;
    const int rowBytes = (side + 7) / 8;
    // Grey, one bit per pixel: 1 is white, 0 black; each row opens with filter byte 0.
    std::string raw;
    raw.reserve(std::size_t(side) * std::size_t(rowBytes + 1));
    for (int y = 0; y < side; ++y) {
        std::string row(std::size_t(rowBytes), '\0');
        // Negative inside the leading quiet zone: at scale 6, pixels 0 to 23 give -4 to -1.
        const int my = y / scale - kQuietZone;
        for (int x = 0; x < side; ++x) {
            const int mx = x / scale - kQuietZone;
            const bool inside = mx >= 0 && my >= 0 && mx < code->width && my < code->width;
            // Only the lowest bit of a module byte is its colour; libqrencode keeps other
            // information in the higher ones.
            const bool dark = inside && (code->data[my * code->width + mx] & 1);
            if (!dark)
                row[std::size_t(x / 8)] = char(row[std::size_t(x / 8)] | (0x80 >> (x % 8)));
        }
        raw += '\0';
        raw += row;
    }
    std::string header;
    putBigEndian(header, std::uint32_t(side));
    putBigEndian(header, std::uint32_t(side));
    header
        += { '\x01', '\x00', '\x00', '\x00', '\x00' }; // bit depth 1, grey, deflate, no filter, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", storedZlib(raw));
    putChunk(png, "IEND", {});
    return "data:image/png;base64," + base64(png);
}

}
