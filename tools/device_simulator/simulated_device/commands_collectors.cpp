// The answers of the collectors' and the transmitter's command groups. Each
// group ignores the commands it has no answer for.
#include "simulated_device.h"

#include "services/device_frame.h"

using DeviceFrame::put16;
using DeviceFrame::put32;
using DeviceFrame::u16;
using DeviceFrame::u32;

// DC, single-phase AC, temperature collectors (0x0A..)
void SimulatedDevice::handleCollector(int command, const quint8* p, int n)
{
    // This group serves several families. Only D4, D5 and D6 count as DC; every other model takes
    // the second branch in 0x0A07, 0x0A09 and 0x0A0B.
    const bool dc
        = m_model == QLatin1String("D4") || m_model == QLatin1String("D5") || m_model == QLatin1String("D6");
    QByteArray out;
    switch (command) {
    case 0x0A01:
        // A payload too short for the field changes nothing but still gets the acknowledgement.
        // Unlike in 0x0F01, 0xFFFF is not a "keep" marker here and is stored like any other value.
        if (n >= 2)
            m_interval = u16(p, 0);
        reply(0x0A02);
        return;
    case 0x0A03:
        put16(out, quint32(m_interval));
        reply(0x0A04, out);
        return;
    case 0x0A07:
        // A DC model takes its zero point from wave() at the moment of the command, cut to a whole
        // number. For the other models the same command clears the energy totals.
        if (dc)
            m_zero = qint64(wave(60, 200000, 12000000));
        else
            resetEnergy();
        reply(0x0A08);
        return;
    case 0x0A09:
        // The conditional yields the member itself, so one assignment writes either the shunt or
        // the ratio. 0x0A0B must use the same condition, or it would read back the wrong one.
        if (n >= 2)
            (dc ? m_shunt : m_ratio) = u16(p, 0);
        reply(0x0A0A);
        return;
    case 0x0A0B:
        put16(out, quint32(dc ? m_shunt : m_ratio));
        reply(0x0A0C, out);
        return;
    case 0x0A0D:
        // Drops the zero point that 0x0A07 took. Energy cleared by that command on the other
        // models does not come back.
        m_zero = 0;
        reply(0x0A0E);
        return;
    case 0x0A0F:
        // The block is stored whole and its fields are not looked at. A shorter one leaves the old
        // 19 bytes for 0x0A11 to return.
        if (n >= 19)
            m_offsets = QByteArray(reinterpret_cast<const char*>(p), 19);
        reply(0x0A10);
        return;
    case 0x0A11:
        reply(0x0A12, m_offsets);
        return;
    default:
        return;
    }
}

// Used by 0x0A07 and 0x0F07. Both members have to change together: with the flag left true, the
// reading at start would stay in the totals.
void SimulatedDevice::resetEnergy()
{
    m_energy = 0;
    m_energyBase = false;
}

// Three-phase AC (0x0F..)
void SimulatedDevice::handleThreePhase(int command, const quint8* p, int n)
{
    const bool a9 = m_model == QLatin1String("A9");
    QByteArray out;
    switch (command) {
    case 0x0F01:
        // One parameter block (A8 5 bytes, A9 7): a sender fills the fields
        // it does not set with 0xFF, and those stay as they are.
        if (n >= 5) {
            // Each field is checked on its own, so an interval of 0xFFFF with a ratio of 200
            // changes only the ratio. Byte 4 is not read.
            if (u16(p, 0) != 0xFFFF)
                m_interval = u16(p, 0);
            if (u16(p, 2) != 0xFFFF)
                m_ratio = u16(p, 2);
        }
        // The neutral ratio sits in bytes 5 and 6, so a five-byte block on an A9 still sets the
        // first two fields and keeps this one.
        if (a9 && n >= 7 && u16(p, 5) != 0xFFFF)
            m_nbbRatio = u16(p, 5);
        reply(0x0F02);
        return;
    case 0x0F03:
        // The same block back; only the A9 has the neutral transformer.
        put16(out, quint32(m_interval));
        put16(out, quint32(m_ratio));
        // Fills byte 4, which 0x0F01 skips, and so keeps the neutral ratio at byte 5.
        out.append(char(0xFF));
        if (a9)
            put16(out, quint32(m_nbbRatio));
        reply(0x0F04, out);
        return;
    case 0x0F07:
        resetEnergy();
        reply(0x0F08);
        return;
    default:
        return;
    }
}

// Battery pack (0x10..)
void SimulatedDevice::handleBatteryPack(int command, const quint8* p, int n)
{
    QByteArray out;
    switch (command) {
    case 0x1001:
        if (n >= 3) {
            if (u16(p, 0) != 0xFFFF)
                m_interval = u16(p, 0);
            // The test for 0xFF has to come before the clamp, which would turn 255 into 32 cells.
            // Other values are clamped, not refused: 0 becomes 1 and 40 becomes 32.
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
    default:
        return;
    }
}

// Two-channel DC (0x11..)
void SimulatedDevice::handleTwoChannelDc(int command, const quint8* p, int n)
{
    QByteArray out;
    switch (command) {
    case 0x1101:
        if (n >= 10) {
            if (u16(p, 0) != 0xFFFF)
                m_interval = u16(p, 0);
            // The first range byte decides for both channels: at 0xFF all four values stay,
            // otherwise all four are replaced together.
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
        // Fills byte 5, as the last append fills byte 9, so that ranges and shunts return at the
        // offsets 0x1101 reads: 2, 3, 6 and 7.
        out.append(char(0));
        out.append(char(m_range2));
        put16(out, quint32(m_shunt2));
        out.append(char(0));
        reply(0x1104, out);
        return;
    case 0x1106:
        // Taken without an answer, as the device does.
        return;
    case 0x1107:
        if (n >= 4)
            for (int c = 0; c < 2; ++c) {
                // Bit 0 selects the first channel and bit 1 the second. With p[1] = 2 and p[3] =
                // 1, m_forward[1] and m_reverse[0] are zeroed and the other two totals stay.
                if (p[1] & (1 << c))
                    m_forward[c] = 0;
                if (p[3] & (1 << c))
                    m_reverse[c] = 0;
            }
        reply(0x1108);
        return;
    default:
        return;
    }
}

// Single voltage (0x12..)
void SimulatedDevice::handleSingleVoltage(int command, const quint8* p, int n)
{
    QByteArray out;
    switch (command) {
    case 0x1201:
        // One record for the interval and the outage values: a field of
        // 0xFF (0xFFFF for the interval) stays as it is.
        if (n >= 4) {
            if (u16(p, 0) != 0xFFFF)
                m_interval = u16(p, 0);
            if (p[2] != 0xFF)
                m_outageSwitch = p[2];
            if (p[3] != 0xFF)
                m_outageVoltage = p[3];
        }
        reply(0x1202);
        return;
    case 0x1203:
        put16(out, quint32(m_interval));
        out.append(char(m_outageSwitch));
        out.append(char(m_outageVoltage));
        reply(0x1204, out);
        return;
    default:
        return;
    }
}

// Transmitter (0x13..)
void SimulatedDevice::handleTransmitter(int command, const quint8* p, int n)
{
    QByteArray out;
    switch (command) {
    case 0x1301:
        if (n >= 3) {
            // One frame sets either the interval or the input mode: with an interval of 20 and a
            // mode of 2, only the interval changes.
            if (u16(p, 0) != 0xFFFF) {
                m_interval = u16(p, 0);
            } else if (p[2] == 2 || p[2] == 3) {
                // These two modes leave the stored rule and unit untouched, even if more bytes
                // follow.
                m_channel = p[2];
            } else {
                m_channel = p[2];
                // The rule fills bytes 3 to 43 and the unit takes the rest: 47 bytes give a
                // three-byte unit, exactly 44 an empty one. A shorter frame changes the mode only.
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
        // The unit goes last because it has no length field; it runs to the end of the payload.
        out += m_ruleUnit;
        reply(0x1304, out);
        return;
    case 0x1307:
        // Uses the same m_zero as the DC collectors, but on this model's own scale, around 4000.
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
        return;
    }
}
