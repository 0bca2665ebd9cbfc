#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>

#include <cstdint>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The byte envelope of every message between the application and a device, in
// both directions (all multi-byte integers big-endian):
//
//   offset  size     field
//   0       1        start byte 0xAA
//   1       2        N, the total frame length (payload length + 18)
//   3       10       device id, one byte per character, 0x00-padded
//   13      1        reserved (0x00 when sent, ignored when read)
//   14      2        command code (high byte: family, low byte: operation)
//   16      N - 18   payload
//   N - 2   1        checksum: sum of all N bytes with this one counted as 0, mod 256
//   N - 1   1        end byte 0xDD
//
// Shared by the client and the device simulator: one builder, one reader.
namespace DeviceFrame
{

constexpr quint8 kStart = 0xAA;
constexpr quint8 kEnd = 0xDD;
constexpr int kOverhead = 18;
constexpr int kMaxLength = 1100;
constexpr int kIdLength = 10;

// Builds one frame. Exactly `length` payload bytes are written: byte i is the low
// 8 bits of payload[i], or 0x00 where the list is absent or has no element i. Only
// the first 10 characters of the id are used (low 8 bits of each), 0x00-padded.
QByteArray build(const QString& deviceId, int command, const std::optional<QList<int>>& payload, int length);
// The same from raw bytes (the simulator's form).
QByteArray build(const QString& deviceId, int command, const QByteArray& payload);

enum class Check { Ok, BadStart, BadLength, Truncated, BadChecksum, BadEnd };

// A checked frame, pointing into the caller's buffer (valid while it is).
struct View {
    const quint8* payload = nullptr;
    int payloadLength = 0;
    int command = 0;
    int length = 0; // N
    char id[kIdLength] {}; // the raw id bytes, zero bytes included
};

namespace detail
{
// The low byte of the sum of n >= 16 bytes, which is all the checksum keeps.
// Whole 16-byte blocks, then the last 16 bytes of the frame with the ones
// already summed masked off: no loop per byte and no branch on the remainder.
#if defined(__SSE2__)
// Sixteen zero bytes, then sixteen 0xFF: read at k, it keeps the last k bytes of a block.
// Aligned to its size: a read never splits a cache line.
alignas(32) inline constexpr quint8 kTailMask[32] = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };

// The blocks are added in byte lanes that wrap (each lane keeps its sum's low
// byte, which is all the total's low byte needs), and the lanes summed once.
inline quint8 byteSum(const quint8* p, int n)
{
    // The first block is whole (n >= 16): it starts the sum without a turn of the loop.
    __m128i acc = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    int i = 16;
    for (; i + 16 <= n; i += 16)
        acc = _mm_add_epi8(acc, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)));
    if (const int left = n - i; left > 0) {
        const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n - 16));
        const __m128i mask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kTailMask + left));
        acc = _mm_add_epi8(acc, _mm_and_si128(last, mask));
    }
    const __m128i lanes = _mm_sad_epu8(acc, _mm_setzero_si128());
    return quint8(_mm_cvtsi128_si32(lanes) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(lanes, lanes)));
}
#else
inline quint8 byteSum(const quint8* p, int n)
{
    // Eight bytes a word, the even and the odd bytes in 16-bit lanes of their own.
    constexpr quint64 kEven = 0x00FF00FF00FF00FFull;
    auto word = [p](int at) {
        quint64 w;
        std::memcpy(&w, p + at, sizeof w);
        return qFromLittleEndian(w);
    };
    quint64 even = 0, odd = 0;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const quint64 w = word(i);
        even += w & kEven;
        odd += (w >> 8) & kEven;
    }
    if (const int left = n - i; left > 0) {
        const quint64 w = word(n - 8) >> (8 * (8 - left));
        even += w & kEven;
        odd += (w >> 8) & kEven;
    }
    // No lane reaches 2^16 (a frame has at most kMaxLength bytes); the low
    // byte of the four lane sums is the low byte of these additions.
    auto fold = [](quint64 lanes) { return quint8(lanes + (lanes >> 16) + (lanes >> 32) + (lanes >> 48)); };
    return quint8(fold(even) + fold(odd));
}
#endif
}

// Whether the checksum of a frame of n bytes (18..1100, all present) holds.
inline bool checksumHolds(const quint8* p, int n)
{
    return quint8(detail::byteSum(p, n) - p[n - 2]) == p[n - 2];
}

// Checks a received message in the order start byte, length (18..1100), that the
// message holds N bytes, checksum, end byte, and gives N when all pass. Bytes
// after the frame are ignored. Inline: the live link checks every frame.
inline Check check(const char* data, qsizetype size, int& length)
{
    const auto* p = reinterpret_cast<const quint8*>(data);
    if (size < 1 || p[0] != kStart)
        return Check::BadStart;
    if (size < 3)
        return Check::Truncated;
    const int n = (p[1] << 8) | p[2];
    if (n < kOverhead || n > kMaxLength)
        return Check::BadLength;
    if (size < n)
        return Check::Truncated;
    if (!checksumHolds(p, n))
        return Check::BadChecksum;
    if (p[n - 1] != kEnd)
        return Check::BadEnd;
    length = n;
    return Check::Ok;
}

// The same checks, and the view of a frame that passes them.
inline Check parse(const char* data, qsizetype size, View& out)
{
    int n = 0;
    if (const Check c = check(data, size, n); c != Check::Ok)
        return c;
    const auto* p = reinterpret_cast<const quint8*>(data);
    out.length = n;
    out.command = (p[14] << 8) | p[15];
    out.payload = p + 16;
    out.payloadLength = n - kOverhead;
    std::memcpy(out.id, p + 3, kIdLength);
    return Check::Ok;
}
inline Check parse(const QByteArray& bytes, View& out)
{
    return parse(bytes.constData(), bytes.size(), out);
}

// The 10 id bytes as text, one character per byte, zero bytes included.
QString idText(const View& frame);
// The id bytes without their trailing zero padding.
QString trimmedIdText(const View& frame);
// Whether the id bytes without their padding are the first 10 characters of
// `id` (the comparison of trimmedIdText with id.left(10), without building text).
bool idMatches(const View& frame, QStringView id);

// The id as text held in a table that lives as long as the process: every copy
// of the returned text (each record of the device carries one) shares the
// table's characters without a reference count, so a record made and dropped
// per frame touches no shared counter for its id. Each distinct id is stored
// once; past kInternedIds distinct ids (only a fuzzer or a broken peer sends
// that many) the text is an ordinary copy. Thread-safe.
QString internedId(QStringView id);
constexpr int kInternedIds = 4096;

// Sequential big-endian reader over a payload. Reads past the end yield 0 and
// mark the reader as overrun; callers check lengths first, this keeps a slip harmless.
class Reader
{
public:
    Reader(const quint8* data, int size, int offset = 0)
        : m_data(data)
        , m_size(size)
        , m_pos(offset)
    {
    }

    int pos() const { return m_pos; }
    void seek(int pos) { m_pos = pos; }
    bool overrun() const { return m_overrun; }

    quint8 read1() { return m_pos + 1 <= m_size ? m_data[m_pos++] : fail(1); }
    quint16 read2()
    {
        if (m_pos + 2 > m_size)
            return fail(2);
        const quint16 v = quint16((m_data[m_pos] << 8) | m_data[m_pos + 1]);
        m_pos += 2;
        return v;
    }
    quint32 read4()
    {
        if (m_pos + 4 > m_size)
            return fail(4);
        const quint32 v = (quint32(m_data[m_pos]) << 24) | (quint32(m_data[m_pos + 1]) << 16)
            | (quint32(m_data[m_pos + 2]) << 8) | quint32(m_data[m_pos + 3]);
        m_pos += 4;
        return v;
    }
    // Sign byte (1 = negative) and a u16 read as two's complement.
    qint64 readSigned16()
    {
        const quint8 s = read1();
        qint64 v = qint16(read2());
        return s == 1 ? -v : v;
    }
    // As readSigned16, but 0xFFFF is the not-connected sentinel 65535 (sign not applied).
    qint64 readTemp16()
    {
        const quint8 s = read1();
        const quint16 raw = read2();
        if (raw == 0xFFFF)
            return 65535;
        const qint64 v = qint16(raw);
        return s == 1 ? -v : v;
    }
    // Sign byte (1 = negative) and an unsigned u16; 0xFFFF is the sentinel 65535.
    qint64 readTemp()
    {
        const quint8 s = read1();
        const quint16 raw = read2();
        if (raw == 0xFFFF)
            return 65535;
        return s == 1 ? -qint64(raw) : qint64(raw);
    }
    // Sign byte (1 = negative, any other value positive) and a u32 magnitude.
    qint64 readSignMagnitude()
    {
        const quint8 s = read1();
        const qint64 v = read4();
        return s == 1 ? -v : v;
    }

private:
    quint8 fail(int n)
    {
        m_overrun = true;
        m_pos += n;
        return 0;
    }
    const quint8* m_data;
    int m_size;
    int m_pos;
    bool m_overrun = false;
};

// Big-endian readers at a fixed offset (the caller has checked the length).
inline quint16 u16(const quint8* p, int at)
{
    return quint16((p[at] << 8) | p[at + 1]);
}
inline quint32 u32(const quint8* p, int at)
{
    return (quint32(p[at]) << 24) | (quint32(p[at + 1]) << 16) | (quint32(p[at + 2]) << 8)
        | quint32(p[at + 3]);
}
// Appends big-endian values to a payload under construction.
inline void put16(QByteArray& b, quint32 v)
{
    b.append(char((v >> 8) & 0xFF));
    b.append(char(v & 0xFF));
}
inline void put32(QByteArray& b, quint32 v)
{
    put16(b, v >> 16);
    put16(b, v & 0xFFFF);
}

}
