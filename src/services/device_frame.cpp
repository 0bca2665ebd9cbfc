#include "services/device_frame.h"

#include <QHash>
#include <QMutex>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace DeviceFrame
{

namespace
{
QByteArray header(const QString& deviceId, int command, int payloadLength)
{
    QByteArray f;
    f.reserve(payloadLength + kOverhead);
    const int n = payloadLength + kOverhead;
    f.append(char(kStart));
    f.append(char((n >> 8) & 0xFF));
    f.append(char(n & 0xFF));
    for (int i = 0; i < kIdLength; ++i)
        f.append(i < deviceId.size() ? char(deviceId.at(i).unicode() & 0xFF) : char(0));
    f.append(char(0));
    f.append(char((command >> 8) & 0xFF));
    f.append(char(command & 0xFF));
    return f;
}

// The low byte of the sum of n >= 16 bytes, which is all the checksum keeps.
// Whole 16-byte blocks, then the last 16 bytes of the frame with the ones
// already summed masked off: no loop per byte and no branch on the remainder.
#if defined(__SSE2__)
quint8 byteSum(const quint8* p, int n)
{
    // Sixteen zero bytes, then sixteen 0xFF: read at k, it keeps the last k bytes of a block.
    // Aligned to its size: a read never splits a cache line.
    alignas(32) static constexpr quint8 kTailMask[32] = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };
    const __m128i zero = _mm_setzero_si128();
    __m128i acc = zero;
    int i = 0;
    for (; i + 16 <= n; i += 16)
        acc = _mm_add_epi64(
            acc, _mm_sad_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), zero));
    if (const int left = n - i; left > 0) {
        const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n - 16));
        const __m128i mask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kTailMask + left));
        acc = _mm_add_epi64(acc, _mm_sad_epu8(_mm_and_si128(last, mask), zero));
    }
    return quint8(_mm_cvtsi128_si32(acc) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(acc, acc)));
}
#else
quint8 byteSum(const quint8* p, int n)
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

void seal(QByteArray& f)
{
    f.append(char(0));
    f.append(char(kEnd));
    quint32 sum = 0;
    for (char c : f)
        sum += quint8(c);
    f[f.size() - 2] = char(sum & 0xFF);
}
}

QByteArray build(const QString& deviceId, int command, const std::optional<QList<int>>& payload, int length)
{
    length = qMax(0, length);
    QByteArray f = header(deviceId, command, length);
    for (int i = 0; i < length; ++i) {
        const bool has = payload && i < payload->size();
        f.append(has ? char(payload->at(i) & 0xFF) : char(0));
    }
    seal(f);
    return f;
}

QByteArray build(const QString& deviceId, int command, const QByteArray& payload)
{
    QByteArray f = header(deviceId, command, int(payload.size()));
    f.append(payload);
    seal(f);
    return f;
}

Check parse(const char* data, qsizetype size, View& out)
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
    const quint8 sum = quint8(byteSum(p, n) - p[n - 2]);
    if (sum != p[n - 2])
        return Check::BadChecksum;
    if (p[n - 1] != kEnd)
        return Check::BadEnd;
    out.length = n;
    out.command = (p[14] << 8) | p[15];
    out.payload = p + 16;
    out.payloadLength = n - kOverhead;
    std::memcpy(out.id, p + 3, kIdLength);
    return Check::Ok;
}

QString idText(const View& frame)
{
    return QString::fromLatin1(frame.id, kIdLength);
}

QString trimmedIdText(const View& frame)
{
    int n = kIdLength;
    while (n > 0 && frame.id[n - 1] == 0)
        --n;
    return QString::fromLatin1(frame.id, n);
}

bool idMatches(const View& frame, QStringView id)
{
    int n = kIdLength;
    while (n > 0 && frame.id[n - 1] == 0)
        --n;
    const QStringView head = id.left(kIdLength);
    if (head.size() != n)
        return false;
    for (int i = 0; i < n; ++i)
        if (head[i].unicode() != quint8(frame.id[i]))
            return false;
    return true;
}

QString internedId(QStringView id)
{
    if (id.isEmpty())
        return id.toString();
    // Buffers are never freed: the texts handed out point into them.
    struct Table {
        QMutex lock;
        QHash<QString, QString> texts;
        std::vector<std::unique_ptr<QChar[]>> buffers;
    };
    static Table* const table = new Table;
    QMutexLocker locker(&table->lock);
    if (auto it = table->texts.constFind(id.toString()); it != table->texts.constEnd())
        return it.value();
    if (table->texts.size() >= kInternedIds)
        return id.toString();
    auto buffer = std::make_unique<QChar[]>(size_t(id.size()));
    std::copy(id.begin(), id.end(), buffer.get());
    const QString text = QString::fromRawData(buffer.get(), id.size());
    table->buffers.push_back(std::move(buffer));
    table->texts.insert(text, text);
    return text;
}

}
