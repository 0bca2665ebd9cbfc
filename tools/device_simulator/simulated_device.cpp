/*
 * Plays one measurement device: it parses incoming command frames, keeps the settings they change,
 * and builds reply and measurement frames that leave through the m_send callback. A command passes
 * the checks in handle(), then the switch in handleCommand(), which stores settings and answers.
 * measure() runs on its own path: each call advances m_tick and hands over to the model's
 * measuring method. The two paths meet in shared state: a stored interval, gear, ratio, zero or
 * offset shapes later frames. Readings come from sine waves over m_tick, not from a clock or
 * random numbers, so the same ticks and settings repeat the same values.
 */
#include "simulated_device.h"

#include "services/device_frame.h"

#include <QDateTime>
#include <QTimer>

#include <cmath>

using DeviceFrame::put16;
using DeviceFrame::put32;
using DeviceFrame::u16;
using DeviceFrame::u32;

namespace
{
// Sign byte (1 = negative) and u32 magnitude.
void putSigned(QByteArray& b, qint64 v)
{
    b.append(char(v < 0 ? 1 : 0));
    put32(b, quint32(std::llabs(v)));
}
// A record takes six bytes: the type, then the sign byte and magnitude from putSigned(). Type 2
// with -150 becomes 2, 1 and the u32 150.
void putRecord(QByteArray& b, int type, qint64 v)
{
    b.append(char(type));
    putSigned(b, v);
}
// Gives exactly ten bytes, because the conversion rule is read by position. "5000000" gets three
// NULs after it; longer text is cut to ten.
QByteArray ruleField(const QByteArray& text)
{
    QByteArray f = text.left(10);
    f.resize(10, '\0');
    return f;
}
}

// The model is taken from m_id and not from id, which has already been moved from. Members are
// initialised in the order of their declaration, so m_id must stay declared before m_model.
SimulatedDevice::SimulatedDevice(QString id, Send send)
    : m_id(std::move(id))
    , m_model(m_id.left(2))
    , m_send(std::move(send))
{
    // Twenty entries of ten bytes make the 200 bytes that 0x0B01 expects and 0x0B03 sends back.
    for (int i = 0; i < 20; ++i)
        m_relayTimers += QByteArray::fromHex("FFFFFFFFFFFF00000000");
    // Four fields of ten bytes and the byte after them make 41. That last byte, at index 40, is
    // the number of decimals measureTransmitter() uses, here 2.
    m_rule = ruleField("0") + ruleField("5000000") + ruleField("0") + ruleField("100");
    m_rule.append(char(2));
    if (m_model == QLatin1String("D9"))
        m_interval = 10;
}

// The period counts measurement ticks, not seconds, so a higher measuring rate makes the wave run
// faster. wave(60, 200000, 12000000) gives 12000000 at tick 0, 12200000 at tick 15 and 11800000 at
// tick 45.
double SimulatedDevice::wave(double period, double amplitude, double offset) const
{
    return offset + amplitude * std::sin(2 * M_PI * double(m_tick) / period);
}

// Frames the device sends unasked go through here as well. There is no check of m_silent or
// m_online at this point; handle() and measure() make it before they get here.
void SimulatedDevice::reply(int command, const QByteArray& payload)
{
    m_send(DeviceFrame::build(m_id, command, payload));
}

// The offline frame still goes out after m_online is cleared, since reply() does not look at the
// flag.
void SimulatedDevice::setOnline(bool online)
{
    m_online = online;
    reply(online ? 0x0717 : 0x0718);
}

// The family is the high byte of a command, so 0x0A07 belongs to family 0x0A. A new model must be
// listed here under each family it answers, or handle() drops its commands before the switch sees
// them.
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

// Each failed check drops the frame without any answer, so a client sees a time-out and not an
// error. Commands that arrive while the device is silent or offline are not kept for later.
void SimulatedDevice::handle(const QByteArray& bytes)
{
    if (m_silent || !m_online)
        return;
    DeviceFrame::View f;
    if (DeviceFrame::parse(bytes, f) != DeviceFrame::Check::Ok)
        return;
    // Only the first ten characters of the id take part in the comparison, so a longer id still
    // matches its own frames.
    if (DeviceFrame::trimmedIdText(f) != QStringView(m_id).left(10))
        return;
    if (!supports(f.command >> 8))
        return;
    handleCommand(f.command, f.payload, f.payloadLength);
}

// Answers usually carry the command number plus one. A settings command whose payload is too short
// leaves the settings alone but is acknowledged all the same, so an acknowledgement does not show
// that a value was taken. The length checks also keep the reads from p within n.
void SimulatedDevice::handleCommand(int command, const quint8* p, int n)
{
    const bool dc
        = m_model == QLatin1String("D4") || m_model == QLatin1String("D5") || m_model == QLatin1String("D6");
    QByteArray out;
    switch (command) {
    // System
    case 0x0709: {
        // Firmware upgrade: progress in steps, then the new version.
        for (int step = 0; step <= 10; ++step) {
            // Eleven frames report 0, 10 … 100, the last one 1000 ms after the command. The
            // version changes only once 100 has been sent, so a hardware report during the upgrade
            // still shows the old one.
            QTimer::singleShot(100 * step, [this, step] {
                reply(0x070A, QByteArray(1, char(step * 10)));
                if (step == 10) {
                    m_firmware = QStringLiteral("13");
                    sendHardwareInfo();
                }
            });
        }
        return;
    }
    case 0x0710: {
        // The third character of the id picks the form of the text. Both forms are built from the
        // end of the id, so devices with different endings answer differently. In the second form
        // the last number is the id's final two digits plus 10: an id ending in 01 gives 11.
        const QChar kind = m_id.size() > 2 ? m_id.at(2) : QChar();
        const QByteArray text = kind == QLatin1Char('B') ? QByteArray("860000000") + m_id.right(6).toLatin1()
                + ",89860000000000" + m_id.right(5).toLatin1() + ",1390000" + m_id.right(4).toLatin1()
                                                         : QByteArray("AA:BB:CC:")
                + m_id.right(6).left(2).toLatin1() + ":" + m_id.right(4).left(2).toLatin1() + ":"
                + m_id.right(2).toLatin1() + ",192.168.1." + QByteArray::number(m_id.right(2).toInt() + 10);
        reply(0x0711, text);
        return;
    }
    // Multimeter
    case 0x0801:
        if (n >= 3) {
            // 0xFFFF stands for "leave as it is", which lets a client switch the gear without
            // knowing the interval.
            if (u16(p, 0) != 0xFFFF)
                m_interval = u16(p, 0);
            const int code = p[2];
            // Codes 15 to 19 select a function and keep the gear for later. Codes 1 to 14 select a
            // gear and also bring the device back to function 1, the one in which an H5 sends
            // multimeter frames. Other codes change neither.
            if (code >= 15 && code <= 19) {
                m_function = code;
            } else if (code >= 1 && code <= 14) {
                m_gear = code;
                m_function = 1;
            }
        }
        reply(0x0802);
        return;
    case 0x0803:
        put16(out, quint32(m_interval));
        out.append(char(m_gear));
        reply(0x0804, out);
        return;
    case 0x0807:
        reply(0x0808);
        return;
    // Signal source
    case 0x0901:
        if (n >= 1)
            m_step = p[0];
        reply(0x0902);
        return;
    case 0x0905:
        // Voltage is at bytes 0-1 and current at bytes 4-5; 0xFFFF keeps the stored value. The
        // answer is a 0x0908 frame with the resulting outputs, the same one measure() sends.
        if (n >= 9) {
            if (u16(p, 0) != 0xFFFF)
                m_outVoltage = u16(p, 0);
            if (u16(p, 4) != 0xFFFF)
                m_outCurrent = u16(p, 4);
        }
        measureSignalSource();
        return;
    case 0x0907:
        measureSignalSource();
        return;
    // DC, single-phase AC, temperature collectors
    case 0x0A01:
        if (n >= 2)
            m_interval = u16(p, 0);
        reply(0x0A02);
        return;
    case 0x0A03:
        put16(out, quint32(m_interval));
        reply(0x0A04, out);
        return;
    case 0x0A07:
        // For the DC models the zero is the voltage wave at the present tick. Its period,
        // amplitude and offset must match the first record in measureDc(), or that record would
        // not drop to its stored offset. Later frames show how far the wave has moved since. The
        // other models of this family clear their energy count instead.
        if (dc)
            m_zero = qint64(wave(60, 200000, 12000000));
        else
            m_energy = 0;
        reply(0x0A08);
        return;
    case 0x0A09:
        // The conditional picks which member is assigned. The ratio scales the current in
        // measureSinglePhase(), while the shunt is only stored and read back by 0x0A0B.
        if (n >= 2)
            (dc ? m_shunt : m_ratio) = u16(p, 0);
        reply(0x0A0A);
        return;
    case 0x0A0B:
        put16(out, quint32(dc ? m_shunt : m_ratio));
        reply(0x0A0C, out);
        return;
    case 0x0A0D:
        m_zero = 0;
        reply(0x0A0E);
        return;
    case 0x0A0F:
        // The 19 bytes are a leading byte and three six-byte records, the layout measureDc()
        // indexes into. A shorter block is not stored, so it cannot leave the offsets cut short.
        if (n >= 19)
            m_offsets = QByteArray(reinterpret_cast<const char*>(p), 19);
        reply(0x0A10);
        return;
    case 0x0A11:
        reply(0x0A12, m_offsets);
        return;
    // Relay
    case 0x0B01:
        if (n >= 200)
            m_relayTimers = QByteArray(reinterpret_cast<const char*>(p), 200);
        reply(0x0B02);
        return;
    case 0x0B03:
        reply(0x0B04, m_relayTimers);
        return;
    case 0x0B05: {
        if (n >= 3) {
            // Bytes 1 and 2 hold the action for the two relays, which are bits 0 and 1 of the
            // status: both on reads 3. 0 switches off, 1 switches on, 0xFF leaves the relay alone,
            // and any other value jogs it.
            for (int relay = 0; relay < 2; ++relay) {
                const int v = p[1 + relay];
                const int bit = 1 << relay;
                if (v == 0)
                    m_relayStatus &= ~bit;
                else if (v == 1)
                    m_relayStatus |= bit;
                else if (v != 0xFF) {
                    // Jog: on for v tenths of a second, then off.
                    m_relayStatus |= bit;
                    // A value of 5 switches the relay off after 500 ms. The client then gets a
                    // second 0x0B08, because the one sent with the acknowledgement still shows the
                    // relay on.
                    QTimer::singleShot(v * 100, [this, bit] {
                        m_relayStatus &= ~bit;
                        reply(0x0B08, QByteArray(1, char(m_relayStatus)));
                    });
                }
            }
        }
        reply(0x0B06);
        reply(0x0B08, QByteArray(1, char(m_relayStatus)));
        return;
    }
    case 0x0B07:
        reply(0x0B08, QByteArray(1, char(m_relayStatus)));
        return;
    case 0x0B09:
        if (n >= 1)
            m_relayInit = p[0];
        reply(0x0B0A);
        return;
    case 0x0B0B:
        reply(0x0B0C, QByteArray(1, char(m_relayInit)));
        return;
    // Serial
    case 0x0C01:
        if (n >= 4)
            m_serial = QByteArray(reinterpret_cast<const char*>(p), 4);
        reply(0x0C02);
        return;
    case 0x0C03:
        reply(0x0C04, m_serial);
        return;
    case 0x0C07:
        // Loopback: what is sent comes back as received data.
        if (n >= 1)
            reply(0x0C05, QByteArray(reinterpret_cast<const char*>(p), n));
        return;
    // CAN
    case 0x0D01:
        // In the first three bytes 0xFF keeps the stored value. From the fourth byte on 0xFF is
        // ordinary data and is stored.
        if (n >= 12)
            for (int i = 0; i < 12; ++i)
                if (p[i] != 0xFF || i >= 3)
                    m_can[i] = char(p[i]);
        reply(0x0D02);
        return;
    case 0x0D03:
        reply(0x0D04, m_can);
        return;
    case 0x0D07:
        // One CAN frame is 14 bytes here: shorter payloads get no answer, and bytes past the
        // fourteenth are not echoed.
        if (n >= 14)
            reply(0x0D05, QByteArray(reinterpret_cast<const char*>(p), 14));
        return;
    // PWM
    case 0x0E05:
        // Frequency and the two channel values can each be left unchanged with all bits set. The
        // save byte has no such value and is taken every time.
        if (n >= 5) {
            if (u16(p, 0) != 0xFFFF)
                m_pwmFrequency = u16(p, 0);
            if (p[2] != 0xFF)
                m_pwm1 = p[2];
            if (p[3] != 0xFF)
                m_pwm2 = p[3];
            m_pwmSave = p[4];
        }
        reply(0x0E06);
        return;
    case 0x0E07:
        put16(out, quint32(m_pwmFrequency));
        out.append(char(m_pwm1));
        out.append(char(m_pwm2));
        out.append(char(m_pwmSave));
        reply(0x0E08, out);
        return;
    // Three-phase AC
    case 0x0F01:
        if (n >= 5) {
            m_interval = u16(p, 0);
            m_ratio = u16(p, 2);
        }
        // The neutral ratio is at bytes 5-6, after a byte that is skipped here and sent as 0xFF by
        // 0x0F03. A five-byte payload sets the interval and phase ratio and keeps the neutral one.
        if (n >= 7)
            m_nbbRatio = u16(p, 5);
        reply(0x0F02);
        return;
    case 0x0F03:
        put16(out, quint32(m_interval));
        put16(out, quint32(m_ratio));
        out.append(char(0xFF));
        put16(out, quint32(m_nbbRatio));
        reply(0x0F04, out);
        return;
    case 0x0F07:
        m_energy = 0;
        reply(0x0F08);
        return;
    // Battery pack
    case 0x1001:
        if (n >= 3) {
            if (u16(p, 0) != 0xFFFF)
                m_interval = u16(p, 0);
            // The series count is held to 1-32, as a battery frame has room for 32 cells: a
            // request for 40 is stored as 32.
            if (p[2] != 0xFF)
                m_series = qBound(1, int(p[2]), 32);
        }
        reply(0x1002);
        return;
    case 0x1003:
        put16(out, quint32(m_interval));
        out.append(char(m_series));
        reply(0x1004, out);
        return;
    // Two-channel DC
    case 0x1101:
        if (n >= 10) {
            if (u16(p, 0) != 0xFFFF)
                m_interval = u16(p, 0);
            // 0xFF in the first range byte keeps the ranges and shunts of both channels, not just
            // the first. Bytes 5 and 9 are skipped; 0x1103 sends zeros in their places.
            if (p[2] != 0xFF) {
                m_range1 = p[2];
                m_shunt1 = u16(p, 3);
                m_range2 = p[6];
                m_shunt2 = u16(p, 7);
            }
        }
        reply(0x1102);
        return;
    case 0x1103:
        put16(out, quint32(m_interval));
        out.append(char(m_range1));
        put16(out, quint32(m_shunt1));
        out.append(char(0));
        out.append(char(m_range2));
        put16(out, quint32(m_shunt2));
        out.append(char(0));
        reply(0x1104, out);
        return;
    case 0x1107:
        if (n >= 4)
            for (int c = 0; c < 2; ++c) {
                // Byte 1 is a channel mask for the forward counters and byte 3 one for the reverse
                // counters. A mask of 3 clears both channels, 2 only the second.
                if (p[1] & (1 << c))
                    m_forward[c] = 0;
                if (p[3] & (1 << c))
                    m_reverse[c] = 0;
            }
        reply(0x1108);
        return;
    // Single voltage
    case 0x1201:
        if (n >= 4) {
            // One command sets either the interval or the outage values. Bytes 2 and 3 are read
            // only when the interval is 0xFFFF.
            if (u16(p, 0) != 0xFFFF)
                m_interval = u16(p, 0);
            else {
                m_outageSwitch = p[2];
                m_outageVoltage = p[3];
            }
        }
        reply(0x1202);
        return;
    case 0x1203:
        put16(out, quint32(m_interval));
        out.append(char(m_outageSwitch));
        out.append(char(m_outageVoltage));
        reply(0x1204, out);
        return;
    // Transmitter
    case 0x1301:
        if (n >= 3) {
            // A real interval ends the handling, so a channel sent along with it is ignored. To
            // change the channel the first two bytes must be 0xFFFF.
            if (u16(p, 0) != 0xFFFF) {
                // Channels 2 and 3 have no converted value, so the stored rule and unit stay
                // untouched and apply again after a return to channel 0 or 1.
                m_interval = u16(p, 0);
            } else if (p[2] == 2 || p[2] == 3) {
                m_channel = p[2];
            } else {
                m_channel = p[2];
                // The rule fills bytes 3 to 43 and the unit is whatever follows. At exactly 44
                // bytes the unit becomes empty; with fewer, the channel changes and the old rule
                // stays.
                if (n >= 44) {
                    m_rule = QByteArray(reinterpret_cast<const char*>(p + 3), 41);
                    m_ruleUnit = QByteArray(reinterpret_cast<const char*>(p + 44), n - 44);
                }
            }
        }
        reply(0x1302);
        return;
    case 0x1303:
        put16(out, quint32(m_interval));
        out.append(char(m_channel));
        out += m_rule;
        out += m_ruleUnit;
        reply(0x1304, out);
        return;
    case 0x1307:
        // The stored zero is about 4000, give or take 1000, and comes off every later reading
        // until 0x1309 clears it.
        m_zero = qint64(wave(60, 1000, 4000));
        reply(0x1308);
        return;
    case 0x1309:
        m_zero = 0;
        reply(0x130A);
        return;
    case 0x130B:
        if (n >= 10)
            m_d9Offsets = QByteArray(reinterpret_cast<const char*>(p), 10);
        reply(0x130C);
        return;
    case 0x130D:
        reply(0x130E, m_d9Offsets);
        return;
    default:
        return; // xx06 and the clear commands have no reply
    }
}

// The version travels as two ASCII characters in bytes 4 and 5, so "13" is sent as '1' and '3'.
// Byte 8 falls from 80 to 61 over twenty ticks and then starts again at 80.
void SimulatedDevice::sendHardwareInfo()
{
    QByteArray b(12, 0);
    b[4] = m_firmware.size() > 0 ? char(m_firmware.at(0).unicode()) : '1';
    b[5] = m_firmware.size() > 1 ? char(m_firmware.at(1).unicode()) : '0';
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

// Every bad frame starts from the same well-formed one and breaks it in a single place, so each
// can trip a different check. They go straight to m_send, as reply() would build a correct frame.
void SimulatedDevice::sendMalformed()
{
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
    // The last character becomes 9, or 8 if it is 9 already, so the id is sure to differ while
    // keeping its length: D4A1000001 turns into D4A1000009.
    other[other.size() - 1]
        = other.at(other.size() - 1) == QLatin1Char('9') ? QLatin1Char('8') : QLatin1Char('9');
    m_send(DeviceFrame::build(other, 0x0717, QByteArray()));
}

void SimulatedDevice::sendNotice(const QByteArray& json)
{
    reply(0x0719, json);
}

// The tick stands still while the device is silent or offline, so the waves resume where they
// stopped. An H5 sends frames only in functions 1 and 18. Models without a branch, such as R5 and
// U4, advance the tick and send nothing.
void SimulatedDevice::measure()
{
    if (m_silent || !m_online)
        return;
    ++m_tick;
    const QString& m = m_model;
    if (m == QLatin1String("H4") || (m == QLatin1String("H5") && m_function == 1))
        measureMultimeter();
    else if (m == QLatin1String("G4") || (m == QLatin1String("H5") && m_function == 18))
        measureSignalSource();
    else if (m == QLatin1String("D4") || m == QLatin1String("D5") || m == QLatin1String("D6"))
        measureDc();
    else if (m == QLatin1String("E5"))
        measureTwoChannelTemperature();
    else if (m == QLatin1String("A6") || m == QLatin1String("A7"))
        measureSinglePhase();
    else if (m == QLatin1String("E6"))
        measureTemperatureHumidity();
    else if (m == QLatin1String("A8") || m == QLatin1String("A9"))
        measureThreePhase();
    else if (m == QLatin1String("D8"))
        measureBattery();
    else if (m == QLatin1String("D7"))
        measureTwoChannelDc();
    else if (m == QLatin1String("D3") || m == QLatin1String("A3"))
        measureSingleVoltage();
    else if (m == QLatin1String("D9"))
        measureTransmitter();
}

// Sends interval, gear, sign, magnitude and unit code, nine bytes in all. Gear 1 swings around
// 3300000 µV, which is 3.3 V, and gear 14 around 25340, which is 25.34 ℃.
void SimulatedDevice::measureMultimeter()
{
    // The gear's base unit (µV, nA, µΩ, µW, 0.001 ℃), unit code 0.
    qint64 v = 0;
    switch (m_gear) {
    case 1:
    case 10:
        v = qint64(wave(30, 500000, 3300000));
        break;
    case 2:
        v = qint64(wave(30, 2000000, 230000000));
        break;
    case 3:
    case 4:
    case 6:
        v = qint64(wave(30, 200000, 1500000));
        break;
    case 5:
    case 7:
        v = qint64(wave(30, 100000000, 1200000000));
        break;
    case 8:
    case 9:
    case 11:
        v = qint64(wave(30, 5000000, 470000000));
        break;
    case 12:
    case 13:
        v = qint64(wave(30, 400000, 5000000));
        break;
    case 14:
        v = qint64(wave(120, 1500, 25340));
        break;
    default:
        break;
    }
    QByteArray b;
    put16(b, quint32(m_interval));
    b.append(char(m_gear));
    b.append(char(v < 0 ? 1 : 0));
    put32(b, quint32(std::llabs(v)));
    b.append(char(0));
    reply(0x0805, b);
}

void SimulatedDevice::measureSignalSource()
{
    QByteArray b;
    put16(b, quint32(m_outVoltage));
    put16(b, 0xFFFF);
    put16(b, quint32(m_outCurrent));
    reply(0x0908, b);
}

void SimulatedDevice::measureDc()
{
    // Stored offsets: records of channel type, sign and magnitude (µV, µA·1000, µA).
    auto offset = [&](int k) {
        // Record k starts at byte 1 + 6k with its type, then the sign and the magnitude. For k = 2
        // the sign is byte 14 and the magnitude bytes 15-18, the end of the 19-byte block.
        const auto* p = reinterpret_cast<const quint8*>(m_offsets.constData());
        const qint64 v = u32(p, 1 + 6 * k + 2);
        return p[1 + 6 * k + 1] == 1 ? -v : v;
    };
    QByteArray b(4, 0);
    b.append(char(3));
    putRecord(b, 1, qint64(wave(60, 200000, 12000000)) - m_zero + offset(0));
    // The second offset is stored a thousand times finer than the reading, hence the division:
    // 5000 adds 5.
    putRecord(b, 2, qint64(wave(40, 20000, 150000)) + offset(1) / 1000);
    putRecord(b, 3, qint64(wave(50, 300000, 1500000)) + offset(2));
    reply(0x0A05, b);
}

void SimulatedDevice::measureTwoChannelTemperature()
{
    // Four zero bytes and a record count come first; the count must match the records appended.
    // Both records have type 7, so only their order tells the channels apart.
    QByteArray b(4, 0);
    b.append(char(2));
    putRecord(b, 7, qint64(wave(120, 800, 24500)));
    putRecord(b, 7, qint64(wave(90, 1200, 31200)));
    reply(0x0A05, b);
}

void SimulatedDevice::measureSinglePhase()
{
    m_energy += 1;
    const double volts = wave(60, 3, 230);
    // The ratio counts in hundredths: 100 leaves the current as it is and 200 doubles it. Both
    // power records follow, as they are computed from the scaled current.
    const double amps = wave(45, 0.5, 2.0) * m_ratio / 100.0;
    const double pf = 0.95;
    QByteArray b(4, 0);
    b.append(char(7));
    putRecord(b, 2, qint64(volts * 1e6));
    putRecord(b, 4, qint64(amps * 1e6));
    putRecord(b, 9, qint64(volts * amps * pf * 1000));
    putRecord(b, 10, qint64(volts * amps * 1000));
    putRecord(b, 11, qint64(pf * 1000));
    putRecord(b, 12, 1500 + m_energy);
    putRecord(b, 14, qint64(wave(30, 5, 5000)));
    reply(0x0A05, b);
}

void SimulatedDevice::measureTemperatureHumidity()
{
    QByteArray b(4, 0);
    b.append(char(2));
    putRecord(b, 7, qint64(wave(120, 1500, 22800)));
    putRecord(b, 13, qint64(wave(200, 5000, 45000)));
    reply(0x0A05, b);
}

void SimulatedDevice::measureThreePhase()
{
    m_energy += 1;
    QByteArray b;
    put32(b, quint32(123456 + m_energy)); // total active energy, 0.01 kWh
    put32(b, quint32(23456 + m_energy / 3));
    const double perPhase = wave(60, 200, 6600); // 0.1 W
    // The totals are kept in step with the phases: three times the active power, and 0.9 for the
    // reactive power, which is 3 × 0.3. At 6600 per phase the active total is 19800, or 1980.0 W.
    put32(b, quint32(perPhase * 3));
    put32(b, quint32(perPhase * 0.9));
    for (int phase = 0; phase < 3; ++phase) {
        put32(b, quint32(40000 + phase * 1000 + m_energy / 3)); // phase active energy
        put32(b, quint32(8000 + phase * 100)); // phase reactive energy
        put16(b, quint32(wave(60 + phase * 7, 20, 2300))); // 0.1 V
        put32(b, quint32(wave(45 + phase * 5, 300, 3000) * m_ratio / 100.0)); // mA
        put32(b, quint32(perPhase));
        put32(b, quint32(perPhase * 0.3));
        put16(b, 950);
    }
    put16(b, quint32(wave(30, 5, 5000)));
    if (m_model == QLatin1String("A9")) {
        // The neutral ratio counts in tenths, unlike the phase ratio: 10 leaves the wave
        // unchanged. This value and three signed temperatures follow only for an A9.
        put32(b, quint32(wave(40, 50, 120) * m_nbbRatio / 10.0));
        for (int phase = 0; phase < 3; ++phase) {
            const int t = int(wave(100, 20, 350 + phase * 10));
            b.append(char(t < 0 ? 1 : 0));
            put16(b, quint32(std::abs(t)));
        }
    }
    reply(0x0F05, b);
}

void SimulatedDevice::measureBattery()
{
    QByteArray b;
    b.append(char(0));
    b.append(char(2));
    b.append(char(0));
    b.append(char(m_series));
    const int current = int(wave(60, 300, -150)); // 0.01 A
    b.append(char(current < 0 ? 1 : 0));
    put16(b, quint32(std::abs(current)));
    b.append(char(0));
    put16(b, quint32(wave(200, 20, 265))); // 0.1 ℃
    b.append(char(0));
    put16(b, 0xFFFF); // no second sensor
    // The cells are collected apart because their sum stands before them in the frame. All 32
    // places are sent, with 0 past the series count. The sum is in mV, so 16 cells of 3300 give
    // 52800 and go out as 5280, or 52.80 V.
    qint64 total = 0;
    QByteArray cells;
    for (int c = 0; c < 32; ++c) {
        const int mv = c < m_series ? int(3300 + 15 * std::sin(m_tick / 20.0 + c)) : 0;
        total += mv;
        put16(cells, quint32(mv));
    }
    put16(b, quint32(total / 10)); // 0.01 V
    b += cells;
    reply(0x1005, b);
}

void SimulatedDevice::measureTwoChannelDc()
{
    QByteArray b(5, 0);
    for (int c = 0; c < 2; ++c) {
        const qint64 mv = qint64(wave(60 + 10 * c, 300, 12000 + 12000 * c));
        const qint64 ma = qint64(wave(45, 400, c == 0 ? 1500 : -800));
        // The first channel's current stays between 1100 and 1900 and the second's between -1200
        // and -400. So the first adds only to its forward counter and the second only to its
        // reverse one, one step per frame.
        m_forward[c] += ma > 0 ? 1 : 0;
        m_reverse[c] += ma < 0 ? 1 : 0;
        putSigned(b, mv);
        putSigned(b, ma);
        // mV times mA is µW, and dividing by 10000 leaves 0.01 W: 12000 × 1500 gives 1800, or
        // 18.00 W. A negative current makes the power negative too.
        putSigned(b, mv * ma / 10000);
        put32(b, quint32(m_forward[c]));
        put32(b, quint32(m_reverse[c]));
    }
    reply(0x1105, b);
}

void SimulatedDevice::measureSingleVoltage()
{
    QByteArray b;
    putSigned(b, qint64(m_model == QLatin1String("A3") ? wave(60, 3000, 230000) : wave(60, 500, 24000)));
    reply(0x1205, b);
}

void SimulatedDevice::measureTransmitter()
{
    const bool voltage = m_channel == 0 || m_channel == 2;
    const qint64 measured
        = voltage ? qint64(wave(60, 500000, 2500000)) - m_zero : qint64(wave(60, 4000, 12000)) - m_zero;
    QByteArray b(4, 0);
    b.append(char(m_channel));
    putSigned(b, measured);
    // Only channels 0 and 1 carry a converted value. Of the rule just the decimals byte is used;
    // full scale is fixed at 5000000 for voltage and 20000 for current. With two decimals, a
    // reading of 2500000 is 50 percent and goes out as 5000, followed by the 2 that places the
    // decimal point and then the unit text.
    if (m_channel == 0 || m_channel == 1) {
        const int decimals = m_rule.size() > 40 ? quint8(m_rule[40]) : 2;
        const double scaled = double(measured) / (voltage ? 5e6 : 2e4) * 100.0; // 0..100 engineering units
        const qint64 converted = qint64(scaled * std::pow(10.0, decimals));
        b.append(char(converted < 0 ? 1 : 0));
        put32(b, quint32(std::llabs(converted)));
        b.append(char(decimals));
        b += m_ruleUnit;
    }
    reply(0x1305, b);
}
