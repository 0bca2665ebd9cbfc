// The answers of the system, multimeter, signal-source, relay and bus command
// groups. Each group ignores the commands it has no answer for (the xx06
// frames and the clear commands).
#include "simulated_device.h"

#include "services/device_frame.h"

#include <QTimer>

#include <utility>

using DeviceFrame::put16;
using DeviceFrame::put32;
using DeviceFrame::u16;
using DeviceFrame::u32;

// System (0x07..)
void SimulatedDevice::handleSystem(int command, const quint8* p, int n)
{
    switch (command) {
    case 0x0709: {
        // Taken and reset in one step before any branch, so a failing or stalling upgrade also
        // uses up the choice.
        const Upgrade outcome = std::exchange(m_nextUpgrade, Upgrade::Completes);
        if (outcome == Upgrade::Fails) {
            // Starts, gets somewhere, then gives up: 0 after a positive value.
            const int percents[] = { 0, 35, 0 };
            // The timers let the handler return at once and send the replies about 100 ms apart.
            // Each lambda copies its percentage, since the array is gone by the time it runs.
            for (int i = 0; i < 3; ++i)
                QTimer::singleShot(
                    100 * i, [this, percent = percents[i]] { reply(0x070A, QByteArray(1, char(percent))); });
            return;
        }
        if (outcome == Upgrade::Stalls) {
            // Reports that it started and is never heard of again.
            for (int i = 0; i < 2; ++i)
                QTimer::singleShot(100 * i, [this] { reply(0x070A, QByteArray(1, char(0))); });
            return;
        }
        // Progress in steps, then the new version.
        for (int step = 0; step <= 10; ++step) {
            QTimer::singleShot(100 * step, [this, step] {
                reply(0x070A, QByteArray(1, char(step * 10)));
                if (step == 10) {
                    // Set before the hardware report, which carries the version, and only once 100
                    // has been sent.
                    m_firmware = QStringLiteral("13");
                    sendHardwareInfo();
                }
            });
        }
        return;
    }
    case 0x0710: {
        // The third character of the id picks the form of the text. A shorter id gives a null
        // character, which is not 'B', and so takes the second form.
        const QChar kind = m_id.size() > 2 ? m_id.at(2) : QChar();
        // The text is built from the end of the id, so the same id gives the same answer each
        // time. In the second form an id ending in 123456 gives the groups 12, 34 and 56 and a
        // last number of 66 (56 + 10). If the last two characters are not a decimal number,
        // toInt() returns 0 and the last number is 10.
        const QByteArray text = kind == QLatin1Char('B') ? QByteArray("860000000") + m_id.right(6).toLatin1()
                + ",89860000000000" + m_id.right(5).toLatin1() + ",1390000" + m_id.right(4).toLatin1()
                                                         : QByteArray("AA:BB:CC:")
                + m_id.right(6).left(2).toLatin1() + ":" + m_id.right(4).left(2).toLatin1() + ":"
                + m_id.right(2).toLatin1() + ",192.168.1." + QByteArray::number(m_id.right(2).toInt() + 10);
        reply(0x0711, text);
        return;
    }
    default:
        return;
    }
}

// Multimeter (0x08..)
void SimulatedDevice::handleMultimeter(int command, const quint8* p, int n)
{
    QByteArray out;
    switch (command) {
    case 0x0801:
        if (n >= 3) {
            if (u16(p, 0) != 0xFFFF)
                m_interval = u16(p, 0);
            const int code = p[2];
            // One byte carries two settings. 15 to 19 choose a function and keep the gear; 1 to 14
            // choose a gear and put the function back to 1. So 17 followed by 4 ends with gear 4
            // and function 1. Other codes, such as 0 or 0xFF, change neither.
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
        // Only the gear is read back here, so a function chosen with 15 to 19 does not show in
        // this reply.
        out.append(char(m_gear));
        reply(0x0804, out);
        return;
    case 0x0807:
        reply(0x0808);
        return;
    default:
        return;
    }
}

// Signal source (0x09..)
void SimulatedDevice::handleSignalSource(int command, const quint8* p, int n)
{
    switch (command) {
    case 0x0901:
        if (n >= 1)
            m_step = p[0];
        reply(0x0902);
        return;
    case 0x0905:
        // Nine bytes are required although only the voltage (bytes 0 and 1) and the current (bytes
        // 4 and 5) are used. Either one stays as it is at 0xFFFF.
        if (n >= 9) {
            if (u16(p, 0) != 0xFFFF)
                m_outVoltage = u16(p, 0);
            if (u16(p, 4) != 0xFFFF)
                m_outCurrent = u16(p, 4);
        }
        // Comes after the new values are stored, and stands in for an acknowledgement. A frame too
        // short to set anything gets it too.
        measureSignalSource();
        return;
    case 0x0907:
        measureSignalSource();
        return;
    default:
        return;
    }
}

// Relay (0x0B..)
void SimulatedDevice::handleRelay(int command, const quint8* p, int n)
{
    switch (command) {
    case 0x0B01:
        // The timer table is replaced only as a whole; a shorter payload is acknowledged but
        // leaves the old table.
        if (n >= 200)
            m_relayTimers = QByteArray(reinterpret_cast<const char*>(p), 200);
        reply(0x0B02);
        return;
    case 0x0B03:
        reply(0x0B04, m_relayTimers);
        return;
    case 0x0B05: {
        if (n >= 3) {
            // p[1] drives bit 0 and p[2] bit 1, while p[0] is not read. 0xFF leaves a relay alone:
            // with a status of 2, the values 1 and 0xFF give 3.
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
                    // A v of 5 ends the jog after 500 ms. The status is read when the timer fires,
                    // so a change made to the other relay meanwhile is kept and reported.
                    QTimer::singleShot(v * 100, [this, bit] {
                        m_relayStatus &= ~bit;
                        reply(0x0B08, QByteArray(1, char(m_relayStatus)));
                    });
                }
            }
        }
        // The acknowledgement goes first, then the new state. A jogged relay already shows as on
        // here; its timer sends another 0x0B08 when it drops.
        reply(0x0B06);
        reply(0x0B08, QByteArray(1, char(m_relayStatus)));
        return;
    }
    case 0x0B07:
        reply(0x0B08, QByteArray(1, char(m_relayStatus)));
        return;
    case 0x0B09:
        // Only stored for 0x0B0B to read back; the present relay status does not change.
        if (n >= 1)
            m_relayInit = p[0];
        reply(0x0B0A);
        return;
    case 0x0B0B:
        reply(0x0B0C, QByteArray(1, char(m_relayInit)));
        return;
    default:
        return;
    }
}

// Serial (0x0C..)
void SimulatedDevice::handleSerial(int command, const quint8* p, int n)
{
    switch (command) {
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
        m_serialRx += n;
        // An empty payload gets no echo, and adds nothing to the count above.
        if (n >= 1)
            reply(0x0C05, QByteArray(reinterpret_cast<const char*>(p), n));
        return;
    case 0x0C09:
        m_serialRx = 0;
        return;
    default:
        return;
    }
}

// CAN (0x0D..)
void SimulatedDevice::handleCan(int command, const quint8* p, int n)
{
    switch (command) {
    case 0x0D01:
        // 0xFF means "keep" only in bytes 0 to 2. From byte 3 on it is an ordinary value and is
        // stored.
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
        // Loopback as on the serial port, for whole frames of 14 bytes: a shorter payload is
        // neither counted nor echoed, and bytes past the 14th are dropped.
        if (n >= 14) {
            ++m_canRx;
            reply(0x0D05, QByteArray(reinterpret_cast<const char*>(p), 14));
        }
        return;
    case 0x0D09:
        m_canRx = 0;
        return;
    default:
        return;
    }
}

bool SimulatedDevice::sendSerialTraffic(int bytes)
{
    // The length is checked before the buffer is created, so a zero or negative count sends
    // nothing.
    if (!supports(0x0C) || bytes < 1)
        return false;
    QByteArray data(bytes, Qt::Uninitialized);
    // The counter runs on between calls, so the pattern continues from frame to frame and a lost
    // one shows as a jump. From zero, 95 bytes run from 0x20 to 0x7E and the next is 0x20 again.
    for (int i = 0; i < bytes; ++i)
        data[i] = char(0x20 + (m_trafficCount++ % 95)); // printable ASCII, counting
    reply(0x0C05, data);
    return true;
}

bool SimulatedDevice::sendCanTraffic()
{
    if (!supports(0x0D))
        return false;
    // Shares its counter with the serial traffic but moves it by one per frame, not per byte.
    const quint32 n = m_trafficCount++;
    QByteArray frame;
    // The ID goes out high byte first. With n = 258 it is 00 00 01 02, and the eight data bytes
    // below count from 02 to 09.
    frame.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    frame.append(char(1)).append(char(0)); // extended data frame
    for (int i = 0; i < 8; ++i)
        frame.append(char((n + quint32(i)) & 0xFF));
    reply(0x0D05, frame);
    return true;
}

// PWM (0x0E..)
void SimulatedDevice::handlePwm(int command, const quint8* p, int n)
{
    QByteArray out;
    switch (command) {
    case 0x0E05:
        if (n >= 5) {
            if (u16(p, 0) != 0xFFFF)
                m_pwmFrequency = u16(p, 0);
            if (p[2] != 0xFF)
                m_pwm1 = p[2];
            if (p[3] != 0xFF)
                m_pwm2 = p[3];
            // Unlike the three fields before it, this one is taken as sent, 0xFF included.
            m_pwmSave = p[4];
        }
        reply(0x0E06);
        return;
    case 0x0E07:
        // Sends the fields in the order 0x0E05 takes them, so a client can change one value and
        // send the block back.
        put16(out, quint32(m_pwmFrequency));
        out.append(char(m_pwm1));
        out.append(char(m_pwm2));
        out.append(char(m_pwmSave));
        reply(0x0E08, out);
        return;
    default:
        return;
    }
}
