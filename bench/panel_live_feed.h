// The live panel bench's feeds: what a device of each family sends, and the
// process that publishes the broker bench's feed as a device would, with the
// bench's end of it.
#pragma once

#include "controllers/panel/families/multimeter/multimeter_panel_logic.h"

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <functional>

struct PanelFamily;
namespace testsupport
{
class BrokerFixture;
}

namespace panel_live_feed
{

inline const QString kBenchPhone = QStringLiteral("13800000001");
inline const QString kBenchDevice = QStringLiteral("D4A1000001"); // the seed's D4 of that account

// One DC collector frame (0x0A05): the voltage in µV, 2 mA and 3 A.
QByteArray dcFrame(const QString& id, quint32 uv);
// One D7 frame (0x1105): both channels' mV, mA, 0.01 W, then the counters.
QByteArray d7Frame(const QString& id, quint32 mv);
// One E6 frame (0x0A05): temperature (record 7) and humidity (record 13) in
// thousandths; the humidity follows the temperature's swing.
QByteArray e6Frame(const QString& id, quint32 milli);
// One D8 frame (0x1005) as the simulator sends it: 16 cells near 3.3 V
// around `mv`, the second temperature sensor absent.
QByteArray d8Frame(const QString& id, quint32 mv);
// One A9 frame (0x0F05, 103 bytes): the totals and energies, the three
// phases around `dv` tenths of a volt, the frequency, the neutral current and
// the three temperatures.
QByteArray a9Frame(const QString& id, quint32 dv);
// One H4 or H5 reading (0x0805): interval, gear, sign, magnitude in the gear's base
// unit, unit code 0.
QByteArray h4Frame(const QString& id, int gear, quint32 value);
// A value swinging around `base` by `swing`, frame by frame.
quint32 swingAt(quint32 base, double swing, qint64 n);

// What a device of a family sends: its frame, around `base` by `swing`.
struct BenchFeed {
    const PanelFamily& family;
    QString id;
    std::function<QByteArray(const QString&, quint32)> frame;
    quint32 base;
    double swing;

    // The n-th frame when it depends on more than the value (a gear); empty: `frame`.
    std::function<QByteArray(const QString&, qint64 n)> nth = {};

    QByteArray at(qint64 n) const { return nth ? nth(id, n) : frame(id, swingAt(base, swing, n)); }
    QByteArray filler(int i) const { return frame(id, base + quint32(i)); }
};

// A multimeter's feed: 3.3 V ± 0.5 V, the gear changing between 1 and 4
// every 500 frames (each change empties the buffer and redraws at once).
BenchFeed multimeterFeed(Multimeter::Model model, const QString& id);

// The feed the broker bench's device publishes: the D4's.
const BenchFeed& brokerFeed();

// The broker bench's device: a process of its own (this program with
// --publish-feed host port rate). It connects, says "ready", then takes one
// command a line on its standard input:
//   fill <count>  sends filler frames 0..count-1, answers "filled <refused>";
//   start         publishes the feed's frames at `rate` a second, by the clock
//                 (a late thread catches up in a burst), until
//   stop          (or the end of the input), answered
//                 "sent <frames> <refused> <nanoseconds it published>".
// It runs on the cores CORVANE_PUBLISHER_CPUS names, else on those outside the
// affinity set it was started with (the bench's), when there are any.
int publishFeed(int argc, char** argv);

// The parent's end of the publishing process.
class PublisherProcess
{
public:
    bool start(const testsupport::BrokerFixture& broker, int framesPerSecond);
    // Filler frames 0..count-1; the answer is how many the device's client refused.
    int fill(int count);
    void startFeed();
    struct Sent {
        qint64 frames = 0;
        qint64 refused = 0;
        qint64 publishedNs = 0; // by the publisher's own clock
    };
    // Stops the feed.
    Sent stopFeed();
    ~PublisherProcess();

private:
    void command(const QByteArray& line);
    // Waits in the event loop: the panel keeps taking what the broker
    // delivers meanwhile (a blocked loop would hold the readings back and
    // let a debounced redraw in between them).
    QByteArray answer();
    QProcess m_process;
};

} // namespace panel_live_feed
