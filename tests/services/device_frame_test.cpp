#include "services/device_frame.h"

#include <gtest/gtest.h>

namespace device_frame_test
{

namespace
{
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}
}

TEST(DeviceFrame, BuildsTheKnownFramesByteForByte)
{
    EXPECT_EQ(DeviceFrame::build(QStringLiteral("D3A0000001"), 0x0710, std::nullopt, 0).toHex(' '),
        hex("AA 00 12 44 33 41 30 30 30 30 30 30 31 00 07 10 B9 DD").toHex(' '));
    EXPECT_EQ(
        DeviceFrame::build(QStringLiteral("D4A0000001"), 0x0A01, QList<int> { 0x00, 0x32 }, 2).toHex(' '),
        hex("AA 00 14 44 34 41 30 30 30 30 30 30 31 00 0A 01 00 32 E2 DD").toHex(' '));
}

TEST(DeviceFrame, PayloadFollowsTheGivenLength)
{
    struct Case {
        std::optional<QList<int>> list;
        int length;
        QByteArray payload;
    };
    const Case cases[] = {
        { QList<int> { 1 }, 3, hex("01 00 00") },
        { QList<int> { 1, 2, 3 }, 0, {} },
        { std::nullopt, 2, hex("00 00") },
        { QList<int> { 0x1FF, 256, 7, 9 }, 3, hex("FF 00 07") },
    };
    for (const Case& c : cases) {
        const QByteArray f = DeviceFrame::build(QStringLiteral("D4A0000001"), 0x0A01, c.list, c.length);
        ASSERT_EQ(f.size(), 18 + c.payload.size());
        EXPECT_EQ(f.mid(16, c.payload.size()).toHex(), c.payload.toHex());
        EXPECT_EQ(quint8(f[1]) * 256 + quint8(f[2]), f.size());
        DeviceFrame::View v;
        EXPECT_EQ(DeviceFrame::parse(f, v), DeviceFrame::Check::Ok) << "the builder's frames pass the checks";
    }
}

TEST(DeviceFrame, IdIsCutOrZeroPaddedToTenBytes)
{
    const QByteArray longId = DeviceFrame::build(QStringLiteral("D4A00000012345"), 0x0A03, std::nullopt, 0);
    EXPECT_EQ(longId.mid(3, 10), QByteArray("D4A0000001"));
    const QByteArray shortId = DeviceFrame::build(QStringLiteral("D4A1"), 0x0A03, std::nullopt, 0);
    EXPECT_EQ(shortId.mid(3, 10), QByteArray("D4A1\0\0\0\0\0\0", 10));
    DeviceFrame::View v;
    ASSERT_EQ(DeviceFrame::parse(shortId, v), DeviceFrame::Check::Ok);
    EXPECT_EQ(DeviceFrame::idText(v).size(), 10);
    EXPECT_EQ(DeviceFrame::trimmedIdText(v), QStringLiteral("D4A1"));
}

namespace
{
// A frame of total length n (payload n - 18) with a correct checksum.
QByteArray frameOfLength(int n)
{
    return DeviceFrame::build(QStringLiteral("U4A0000001"), 0x0C05, QByteArray(qMax(0, n - 18), 'x'));
}
QByteArray withLengthField(QByteArray f, int n)
{
    f[1] = char(n >> 8);
    f[2] = char(n & 0xFF);
    return f;
}
void reseal(QByteArray& f, int n)
{
    quint32 sum = 0;
    for (int i = 0; i < n; ++i)
        if (i != n - 2)
            sum += quint8(f[i]);
    f[n - 2] = char(sum & 0xFF);
}
}

TEST(DeviceFrame, ChecksInOrderStartLengthChecksumEnd)
{
    using C = DeviceFrame::Check;
    QByteArray badStart = frameOfLength(18);
    badStart[0] = char(0xAB);
    QByteArray badSum = frameOfLength(20);
    badSum[18] = char(badSum[18] + 1);
    QByteArray badEnd = frameOfLength(20);
    badEnd[19] = char(0xDE);
    reseal(badEnd, 20);
    QByteArray reserved = frameOfLength(20);
    reserved[13] = char(0x55);
    reseal(reserved, 20);
    QByteArray tooShortField = withLengthField(frameOfLength(18), 17);
    reseal(tooShortField, 17);
    QByteArray tooLongField = frameOfLength(1101);

    struct Case {
        const char* name;
        QByteArray bytes;
        C expected;
    };
    const Case cases[] = {
        { "empty payload, N = 18", frameOfLength(18), C::Ok },
        { "N = 1100", frameOfLength(1100), C::Ok },
        { "N = 1101", tooLongField, C::BadLength },
        { "N = 17", tooShortField, C::BadLength },
        { "wrong start byte", badStart, C::BadStart },
        { "wrong checksum", badSum, C::BadChecksum },
        { "wrong end byte", badEnd, C::BadEnd },
        { "reserved byte set", reserved, C::Ok },
        { "extra bytes after the frame", frameOfLength(20) + QByteArray("\xAA\x01\x02", 3), C::Ok },
        { "fewer bytes than N", frameOfLength(30).left(25), C::Truncated },
        { "nothing", QByteArray(), C::BadStart },
    };
    for (const Case& c : cases) {
        DeviceFrame::View v;
        EXPECT_EQ(DeviceFrame::parse(c.bytes, v), c.expected) << c.name;
    }
}

// The checksum is summed in blocks with the frame's last bytes masked: every
// length (every remainder of a block) is checked over varied bytes, with bytes
// after the frame that must not count, and a change of any one byte of the
// frame's last block or its first one is caught.
TEST(DeviceFrame, ChecksumHoldsAtEveryFrameLength)
{
    quint32 seed = 12345;
    auto nextByte = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return char(seed >> 23);
    };
    for (int n = DeviceFrame::kOverhead; n <= DeviceFrame::kMaxLength; ++n) {
        QByteArray payload(n - DeviceFrame::kOverhead, Qt::Uninitialized);
        for (char& c : payload)
            c = nextByte();
        QByteArray f = DeviceFrame::build(QStringLiteral("D4A0000001"), 0x0A05, payload);
        ASSERT_EQ(f.size(), n);
        f.append(QByteArray(16, char(0x7F))); // bytes past the frame
        DeviceFrame::View v;
        ASSERT_EQ(DeviceFrame::parse(f, v), DeviceFrame::Check::Ok) << "N = " << n;
        ASSERT_EQ(v.length, n);
        for (int at : { 3, n - 17, n - 9, n - 3 }) {
            if (at < 3 || at == n - 2)
                continue;
            QByteArray changed = f;
            changed[at] = char(changed[at] ^ 0x01);
            ASSERT_EQ(DeviceFrame::parse(changed, v), DeviceFrame::Check::BadChecksum)
                << "N = " << n << ", byte " << at;
        }
    }
}

TEST(DeviceFrame, ParsedViewPointsAtThePayload)
{
    const QByteArray f
        = DeviceFrame::build(QStringLiteral("D7A0000001"), 0x1104, QByteArray("\x00\x32\x01", 3))
        + QByteArray("trailing");
    DeviceFrame::View v;
    ASSERT_EQ(DeviceFrame::parse(f, v), DeviceFrame::Check::Ok);
    EXPECT_EQ(v.command, 0x1104);
    EXPECT_EQ(v.length, 21);
    ASSERT_EQ(v.payloadLength, 3);
    EXPECT_EQ(DeviceFrame::u16(v.payload, 0), 0x32);
    EXPECT_EQ(v.payload[2], 1);
}

TEST(DeviceFrame, ReaderConventions)
{
    struct Case {
        const char* bytes;
        qint64 signed16, temp16, temp;
    };
    // readSigned16 / readTemp16 / readTemp over the same three bytes.
    const Case cases[] = {
        { "01 FF FF", 1, 65535, 65535 },
        { "01 00 10", -16, -16, -16 },
        { "00 FF EC", -20, -20, 65516 },
        { "02 00 0A", 10, 10, 10 },
        { "01 00 0A", -10, -10, -10 },
    };
    for (const Case& c : cases) {
        const QByteArray b = hex(c.bytes);
        const auto* p = reinterpret_cast<const quint8*>(b.constData());
        DeviceFrame::Reader a(p, 3), t(p, 3), u(p, 3);
        EXPECT_EQ(a.readSigned16(), c.signed16) << c.bytes;
        EXPECT_EQ(t.readTemp16(), c.temp16) << c.bytes;
        EXPECT_EQ(u.readTemp(), c.temp) << c.bytes;
        EXPECT_EQ(u.pos(), 3);
    }
    const QByteArray two = hex("12 34");
    DeviceFrame::Reader r(reinterpret_cast<const quint8*>(two.constData()), 2);
    EXPECT_EQ(r.read4(), 0u) << "a read past the end yields 0";
    EXPECT_TRUE(r.overrun());
}

} // namespace device_frame_test
