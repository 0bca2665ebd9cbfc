/*
 * Keeps the state of one simulated device and turns incoming frames into handler calls. A frame
 * passes handle(), which drops it silently unless the device is online, not silent, addressed and
 * of a model that knows the command family; handleCommand() then picks the handler by the
 * command's high byte. Outgoing frames leave through the m_send callback, mostly by way of
 * reply(), which puts the device's own id on them. The model is the first two characters of the
 * id, and setters that apply only to some models check it and return false with the state
 * unchanged.
 */
#include "simulated_device.h"

#include "services/device_frame.h"

#include <QDateTime>
#include <QHash>
#include <QTimer>

#include <cmath>

using DeviceFrame::put16;
using DeviceFrame::put32;
using DeviceFrame::u16;
using DeviceFrame::u32;

namespace
{
// Gives exactly ten bytes: longer text is cut and shorter text is filled with zero bytes, so "100"
// becomes three digits and seven zeros. The fixed width keeps the fields of m_rule at known
// positions.
QByteArray ruleField(const QByteArray& text)
{
    QByteArray f = text.left(10);
    f.resize(10, '\0');
    return f;
}
}

// The id parameter has been moved from by the time m_model is set, so m_model reads the member
// m_id instead. That works only while m_id is declared before m_model in the class.
SimulatedDevice::SimulatedDevice(QString id, Send send)
    : m_id(std::move(id))
    , m_model(m_id.left(2))
    , m_send(std::move(send))
{
    // A relay switch starts with three tasks in its table: yearly on 25 December
    // at 08:00:00 (both relays on), weekly on Wednesday at 18:30 (relay 2 jogs
    // for 5.0 s) and a disabled daily one at 12:00:00 (relay 1 off).
    if (m_model == QLatin1String("R5"))
        m_relayTimers = QByteArray::fromHex("0C19FF08000001010103"
                                            "FFFF03121EFF01013202"
                                            "FFFFFF0C000001020001");
    // A table row is ten bytes, so the table ends at exactly 200 bytes, or 20 rows. With the three
    // tasks above, 17 empty rows are added.
    while (m_relayTimers.size() < 200)
        m_relayTimers += QByteArray::fromHex("FFFFFFFFFFFF00000000");
    // Four ten-byte fields fill bytes 0 to 39, which puts the number of decimals at byte 40, where
    // measureTransmitter() looks for it.
    m_rule = ruleField("0") + ruleField("5000000") + ruleField("0") + ruleField("100");
    m_rule.append(char(2));
    if (m_model == QLatin1String("D9"))
        m_interval = 10;
}

// The period counts measure() calls, not seconds. wave(60, 3, 230) gives 233 at tick 15 and 227 at
// tick 45.
double SimulatedDevice::wave(double period, double amplitude, double offset) const
{
    return offset + amplitude * std::sin(2 * M_PI * double(m_tick) / period);
}

void SimulatedDevice::reply(int command, const QByteArray& payload)
{
    m_send(DeviceFrame::build(m_id, command, payload));
}

// reply() does not look at m_online, so the offline report still goes out after the flag is
// cleared. From then on handle() and measure() do nothing.
void SimulatedDevice::setOnline(bool online)
{
    m_online = online;
    reply(online ? 0x0717 : 0x0718);
}

bool SimulatedDevice::setTransmitterChannel(int channel)
{
    if (m_model != QLatin1String("D9") || channel < 0 || channel > 3)
        return false;
    m_channel = channel;
    return true;
}

bool SimulatedDevice::setFrequencyReported(bool reported)
{
    if (m_model != QLatin1String("A6") && m_model != QLatin1String("A7"))
        return false;
    m_frequencyReported = reported;
    return true;
}

namespace
{
bool isMultimeter(const QString& model)
{
    return model == QLatin1String("H4") || model == QLatin1String("H5");
}
}

// The gear travels as one byte, hence the upper limit. Choosing a gear also returns an H5 to the
// multimeter function, so that measure() sends multimeter frames again; unlike setFunction(), it
// sends no hardware report.
bool SimulatedDevice::setGear(int gear)
{
    if (!isMultimeter(m_model) || gear < 0 || gear > 255)
        return false;
    m_gear = gear;
    m_function = 1;
    return true;
}

// The function as 0x0801 selects it (1 multimeter, 15-19 the others); the
// device tells it at once in its hardware report.
bool SimulatedDevice::setFunction(int function)
{
    if (m_model != QLatin1String("H5") || (function != 1 && (function < 15 || function > 19)))
        return false;
    m_function = function;
    sendHardwareInfo();
    return true;
}

bool SimulatedDevice::setOverload(bool overload)
{
    if (!isMultimeter(m_model))
        return false;
    m_overload = overload;
    return true;
}

// Bit 0 stands for a, bit 1 for b and bit 2 for c, so "ac" gives 5. The mask is built in a local
// first: an unknown letter or an empty text is refused and leaves the old mask in force.
bool SimulatedDevice::setMissingSensors(const QString& phases)
{
    if (m_model != QLatin1String("A9"))
        return false;
    if (phases == QLatin1String("none")) {
        m_missingSensors = 0;
        return true;
    }
    int mask = 0;
    for (const QChar c : phases) {
        const int phase = QStringLiteral("abc").indexOf(c);
        if (phase < 0)
            return false;
        mask |= 1 << phase;
    }
    if (mask == 0)
        return false;
    m_missingSensors = mask;
    return true;
}

// Both values are checked before either is stored, so a refused call changes nothing. Without a
// neutral value the stored one stays, and giving one to a model other than A9 refuses the whole
// call.
bool SimulatedDevice::setRatios(int phase, std::optional<int> neutral)
{
    const bool a9 = m_model == QLatin1String("A9");
    if (!a9 && m_model != QLatin1String("A7") && m_model != QLatin1String("A8"))
        return false;
    const auto valid = [](int v) { return v >= 0 && v < 0xFFFF; };
    if (!valid(phase) || (neutral && (!a9 || !valid(*neutral))))
        return false;
    m_ratio = phase;
    if (neutral)
        m_nbbRatio = *neutral;
    return true;
}

bool SimulatedDevice::supports(int family) const
{
    auto is = [&](std::initializer_list<const char*> codes) {
        for (const char* c : codes)
            if (m_model == QLatin1String(c))
                return true;
        return false;
    };
    switch (family) {
    case 0x07:
        return true;
    case 0x08:
        return is({ "H4", "H5" });
    case 0x09:
        return is({ "G4", "H5" });
    case 0x0A:
        return is({ "D4", "D5", "D6", "A6", "A7", "E5", "E6" });
    case 0x0B:
        return is({ "R5" });
    case 0x0C:
        return is({ "H5", "U4" });
    case 0x0D:
        return is({ "H5" });
    case 0x0E:
        return is({ "H5" });
    case 0x0F:
        return is({ "A8", "A9" });
    case 0x10:
        return is({ "D8" });
    case 0x11:
        return is({ "D7" });
    case 0x12:
        return is({ "D3", "A3" });
    case 0x13:
        return is({ "D9" });
    default:
        return false;
    }
}

void SimulatedDevice::handle(const QByteArray& bytes)
{
    if (m_silent || !m_online)
        return;
    DeviceFrame::View f;
    if (DeviceFrame::parse(bytes, f) != DeviceFrame::Check::Ok)
        return;
    if (DeviceFrame::trimmedIdText(f) != QStringView(m_id).left(10))
        return;
    if (!supports(f.command >> 8))
        return;
    handleCommand(f.command, f.payload, f.payloadLength);
}

// value() gives a null pointer for a group that is not in the table, and such a command is
// ignored. The table holds member pointers only, so one copy serves all devices.
void SimulatedDevice::handleCommand(int command, const quint8* p, int n)
{
    using Handler = void (SimulatedDevice::*)(int, const quint8*, int);
    static const QHash<int, Handler> groups {
        { 0x07, &SimulatedDevice::handleSystem },
        { 0x08, &SimulatedDevice::handleMultimeter },
        { 0x09, &SimulatedDevice::handleSignalSource },
        { 0x0A, &SimulatedDevice::handleCollector },
        { 0x0B, &SimulatedDevice::handleRelay },
        { 0x0C, &SimulatedDevice::handleSerial },
        { 0x0D, &SimulatedDevice::handleCan },
        { 0x0E, &SimulatedDevice::handlePwm },
        { 0x0F, &SimulatedDevice::handleThreePhase },
        { 0x10, &SimulatedDevice::handleBatteryPack },
        { 0x11, &SimulatedDevice::handleTwoChannelDc },
        { 0x12, &SimulatedDevice::handleSingleVoltage },
        { 0x13, &SimulatedDevice::handleTransmitter },
    };
    if (const Handler handler = groups.value(command >> 8))
        (this->*handler)(command, p, n);
}

void SimulatedDevice::sendHardwareInfo()
{
    QByteArray b(12, 0);
    b[4] = m_firmware.size() > 0 ? char(m_firmware.at(0).unicode()) : '1';
    b[5] = m_firmware.size() > 1 ? char(m_firmware.at(1).unicode()) : '0';
    // Falls from 80 to 61 over twenty ticks and then starts again at 80.
    b[8] = char(80 - int(m_tick % 20));
    // The report numbers functions as the panel's tabs do, not as 0x0801 selects them.
    int reported = 0; // multimeter
    switch (m_function) {
    case 15:
    case 16:
        reported = 1;
        break; // UART / RS485
    case 17:
        reported = 2;
        break; // CAN
    case 18:
        reported = 3;
        break; // DC signal source
    case 19:
        reported = 4;
        break; // PWM
    default:
        break;
    }
    b[11] = char(reported);
    reply(0x0702, b);
}

void SimulatedDevice::sendMalformed()
{
    // The valid frame is only a pattern and is not sent whole. Writing to a copy detaches it, so
    // each bad frame differs from the pattern in its own single place.
    const QByteArray good = DeviceFrame::build(m_id, 0x0A04, QByteArray::fromHex("0032"));
    QByteArray badSum = good;
    badSum[16] = char(badSum[16] ^ 0x5A);
    QByteArray badStart = good;
    badStart[0] = char(0xAB);
    QByteArray badEnd = good;
    badEnd[badEnd.size() - 1] = char(0xDC);
    m_send(badSum);
    m_send(badStart);
    m_send(badEnd);
    m_send(good.left(good.size() - 3)); // truncated
    m_send(QByteArray::fromHex("AA0011"));
    // A frame naming another device, sent on this device's topic.
    QString other = m_id;
    // An id ending in 9 gets an 8 and any other gets a 9, so the last character always changes.
    other[other.size() - 1]
        = other.at(other.size() - 1) == QLatin1Char('9') ? QLatin1Char('8') : QLatin1Char('9');
    m_send(DeviceFrame::build(other, 0x0717, QByteArray()));
}

void SimulatedDevice::sendNotice(const QByteArray& json)
{
    reply(0x0719, json);
}
