#pragma once

#include "platform/result.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <array>
#include <optional>

struct DeviceFamily;
struct PanelCardArea;
struct PanelCoreFamily;
class MeasuringPanelBase;
class TransmitterMeasurement;

// The logic half of the measuring-panel descriptor of the D9 DC transmitter:
// one input measured as a voltage or a current, and on two of its modes a
// value the device converts with its own unit and decimals.
//
// Every view derives from the reading's channel mode:
//
//   mode        measured    scale (raw → shown)   unit   title / key    converted value
//   0           voltage     µV / 1,000,000        "V"    "voltage"      present
//   1           current     µA / 1,000            "mA"   "current_ma"   present
//   2           voltage     µV / 1,000,000        "V"    "voltage"      absent ("--")
//   3, others   current     µA / 1,000            "mA"   "current_ma"   absent ("--")
//
// The list, the clipboard, the note dialog, the sign body and the CSV take
// each reading's own mode; the chart scales every point by the newest
// reading's mode, and draws the converted value only while that mode has one.
namespace D9Transmitter
{

const PanelCoreFamily& coreFamily();
// The family's entry in the catalogue: its limit channels and their normaliser.
const DeviceFamily& catalogueFamily();

struct ChannelMode {
    bool voltage = true;
    bool converts = true;
    double scale = 1e6;
    QString unit; // "V" or "mA"
    QString key; // "voltage" or "current_ma"
};
ChannelMode channelMode(qint64 channel);

// The measured value in V or mA by the given mode (the reading's own unless
// the chart asks for the newest reading's).
double measuredValue(const TransmitterMeasurement& m, qint64 mode);
double measuredValue(const TransmitterMeasurement& m);
// The converted value's text and unit by the reading's own mode: the value
// with exactly `decimals` digits and the device's unit; "--" and no unit on a
// mode without a converted value.
QString convertedText(const TransmitterMeasurement& m);
QString convertedUnit(const TransmitterMeasurement& m);
// "<converted text> <unit>", the blank only before a unit; "--" without a value.
QString convertedWithUnit(const TransmitterMeasurement& m);
// The converted series' name: the translated "converted_value", then the
// unit in parentheses when there is one.
QString convertedSeriesName(const QString& unit);

// The card mode: the newest reading's, else the mode the device last
// reported ("d9Params"), else 0.
qint64 cardMode(const MeasuringPanelBase& core);
// The mode "d9Params" reported, kept in the page's family state.
std::optional<qint64> reportedChannel(const MeasuringPanelBase& core);

// One value card: title, value text, unit, its limits (the first stored
// channel whose normalised name is the card's key; raw / 1,000,000) and the
// alarm it decides from its own text: a text that is not a number ("--")
// is never over or under; otherwise strictly above the upper or below the
// lower limit.
struct Card {
    QString titleKey;
    QString valueText;
    QString unit;
    std::optional<double> upper;
    std::optional<double> lower;
    bool over = false;
    bool under = false;
    bool exceeded() const { return over || under; }
};
// The measured card and the converted card.
std::array<Card, 2> cards(const MeasuringPanelBase& core);
// Over and under of a value text against its limits.
void decideAlarm(Card& card);
// The phone's cards: the measured card stacked over the converted one,
// "--" without a reading (no empty card), a limit that is off "disabled".
PanelCardArea mobileCards(const MeasuringPanelBase& core);

// The chart's two quantities: the measured value (0) and the converted one (1).
enum ChartQuantity { Measured = 0, Converted = 1 };

// The measurement-offset page's values: a sign box and a typed magnitude per
// channel, the voltage in V and the current in mA.
struct OffsetChannel {
    bool negative = false;
    QString text;
};
// The 10 bytes of 0x130B: voltage sign, µV magnitude big-endian, current
// sign, µA magnitude big-endian. A typed sign is dropped. An error names the
// channel (its translated label) whose magnitude is not finite or does not
// fit 32 bits: nothing may be sent then.
Result<QList<int>> buildOffsetData(const OffsetChannel& voltage, const OffsetChannel& current);
// The two channels of a "measureOffset" answer, by position (entry 0 voltage
// in µV, entry 1 current in µA); none with fewer than two entries.
std::optional<std::array<OffsetChannel, 2>> offsetsFromMessage(const QVariantMap& message);

}
