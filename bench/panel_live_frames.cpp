// The live panel bench's frames, one builder a family, and its feeds.
#include "panel_live_feed.h"

#include "services/device_frame.h"
#include "views/desktop/panels/dc/dc_collect_family.h"
#include "views/desktop/panels/multimeter/multimeter_family.h"

#include <cmath>
#include <utility>

namespace panel_live_feed
{

QByteArray dcFrame(const QString& id, quint32 uv)
{
    // The head's last byte matches the number of records the loop appends, 3 here and 2 in
    // e6Frame, so a new record means changing both.
    QByteArray p = QByteArray::fromHex("0000000003");
    // The u suffixes matter: the three pairs must share one type with the quint32 value, or the
    // braced list has no type to loop over.
    for (auto [type, value] : { std::pair { 1, uv }, std::pair { 3, 2000000u }, std::pair { 4, 3000000u } }) {
        p.append(char(type));
        p.append(char(0));
        DeviceFrame::put32(p, value);
    }
    return DeviceFrame::build(id, 0x0A05, p);
}

QByteArray d7Frame(const QString& id, quint32 mv)
{
    QByteArray p(5, 0);
    // Sign and magnitude take five bytes: 1 for a negative value, else 0, then the absolute value,
    // so -5 goes out as 1 and 5.
    auto signedValue = [&](qint64 v) {
        p.append(char(v < 0 ? 1 : 0));
        DeviceFrame::put32(p, quint32(std::llabs(v)));
    };
    for (qint64 ch : { 1, 2 }) {
        signedValue(qint64(mv) * ch);
        signedValue(1500 * ch);
        // Hundredths of a watt: on channel 1, 12000 mV at 1500 mA is 18 W, and 12000 * 15 / 100
        // gives 1800.
        signedValue(qint64(mv) * 15 / 100 * ch);
        DeviceFrame::put32(p, 1200);
        DeviceFrame::put32(p, 30);
    }
    return DeviceFrame::build(id, 0x1105, p);
}

QByteArray e6Frame(const QString& id, quint32 milli)
{
    QByteArray p = QByteArray::fromHex("0000000002");
    // Only the part below a whole degree moves the humidity: 25300 gives 45300, 25999 gives 45999,
    // and 26000 drops back to 45000.
    for (auto [type, value] : { std::pair { 7, milli }, std::pair { 13, 45000u + (milli % 1000) } }) {
        p.append(char(type));
        p.append(char(0));
        DeviceFrame::put32(p, value);
    }
    return DeviceFrame::build(id, 0x0A05, p);
}

QByteArray d8Frame(const QString& id, quint32 mv)
{
    QByteArray p = QByteArray::fromHex("00020010");
    p += QByteArray::fromHex("00012c"); // 3.00 A
    p += QByteArray::fromHex("000109"); // 26.5 ℃
    p += QByteArray::fromHex("00ffff");
    // Collected apart because the pack total, known only after the loop, precedes the cells in the
    // frame.
    QByteArray cells;
    quint32 total = 0;
    // The frame has 32 two-byte slots; the unused 16 are zero and add nothing to the total. With
    // mv = 3300 the total is 16 * 3300 + 120 = 52920, sent as 5292.
    for (int c = 0; c < 32; ++c) {
        const quint32 v = c < 16 ? mv + quint32(c) : 0;
        total += v;
        cells.append(char((v >> 8) & 0xFF));
        cells.append(char(v & 0xFF));
    }
    p.append(char(((total / 10) >> 8) & 0xFF));
    p.append(char((total / 10) & 0xFF));
    return DeviceFrame::build(id, 0x1005, p + cells);
}

QByteArray a9Frame(const QString& id, quint32 dv)
{
    QByteArray p;
    auto put2 = [&](quint32 v) {
        p.append(char((v >> 8) & 0xFF));
        p.append(char(v & 0xFF));
    };
    for (quint32 v : { 123456u, 2345u, 34500u, 1200u })
        DeviceFrame::put32(p, v);
    DeviceFrame::put32(p, 41000); // phase A energies
    DeviceFrame::put32(p, 780);
    for (int phase = 0; phase < 3; ++phase) {
        // Phase A's energies are already written above. Each phase thus takes 24 bytes, and 16 + 3
        // * 24 + 6 + 9 makes the 103.
        if (phase > 0) {
            DeviceFrame::put32(p, 41000 + 10 * phase);
            DeviceFrame::put32(p, 780);
        }
        put2(dv + 10 * phase);
        DeviceFrame::put32(p, 5000 + 100 * phase);
        DeviceFrame::put32(p, 11500);
        DeviceFrame::put32(p, 400);
        put2(985);
    }
    put2(5000);
    DeviceFrame::put32(p, 120);
    for (int phase = 0; phase < 3; ++phase) {
        p.append(char(0));
        put2(250 + quint32(phase));
    }
    return DeviceFrame::build(id, 0x0F05, p);
}

QByteArray h4Frame(const QString& id, int gear, quint32 value)
{
    QByteArray p = QByteArray::fromHex("000a");
    p.append(char(gear));
    p.append(char(0));
    DeviceFrame::put32(p, value);
    p.append(char(0));
    return DeviceFrame::build(id, 0x0805, p);
}

quint32 swingAt(quint32 base, double swing, qint64 n)
{
    return base + quint32(swing * std::sin(double(n) / 40.0));
}

BenchFeed multimeterFeed(Multimeter::Model model, const QString& id)
{
    // With nth set below, at() no longer uses this fixed-gear builder; filler() still does,
    // sending 3300000 + i in gear 1.
    BenchFeed feed { Multimeter::family(model), id,
        [](const QString& id, quint32 uv) { return h4Frame(id, 1, uv); }, 3300000, 500000 };
    feed.nth = [](const QString& id, qint64 n) {
        // Frames 0 to 499 use gear 1, 500 to 999 gear 4, and frame 1000 is back to 1.
        const int gear = (n / 500) % 2 ? 4 : 1;
        // A full swing takes about 251 frames (2π * 40), so each gear sees nearly two.
        return h4Frame(id, gear, quint32(3300000 + 500000 * std::sin(double(n) / 40.0)));
    };
    return feed;
}

const BenchFeed& brokerFeed()
{
    // Built on the first call and kept until the program ends, so the reference may be held, as
    // publishFeed() does across its sender thread.
    static const BenchFeed feed { DCCollect::family(), kBenchDevice, dcFrame, 12000000, 1e6 };
    return feed;
}

} // namespace panel_live_feed
