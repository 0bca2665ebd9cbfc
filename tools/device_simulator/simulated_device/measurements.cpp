// The measurement frames of every family, with values that move slowly so
// that the panels have something to draw.
#include "simulated_device.h"

#include "services/device_frame.h"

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
    // Zero counts as positive. The magnitude is cut to 32 bits, so callers must keep it below
    // 4294967296.
    b.append(char(v < 0 ? 1 : 0));
    put32(b, quint32(std::llabs(v)));
}
// Six bytes per record: type, sign, magnitude. measureDc() reads its stored offsets in the same
// layout.
void putRecord(QByteArray& b, int type, qint64 v)
{
    b.append(char(type));
    putSigned(b, v);
}
}

// The tick advances only when the device is online and not silent, so the curves resume where they
// stopped. A call from the "measure" control line moves them on just as the timer does. An H5 in a
// function other than 1 or 18 matches no branch and sends nothing.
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

void SimulatedDevice::measureMultimeter()
{
    // The gear's base unit (µV, nA, µΩ, µW, 0.001 ℃), unit code 0.
    qint64 v = 0;
    // Each offset is larger than its amplitude, so these readings stay positive, and the largest,
    // 1300000000, fits in 32 bits. A gear without a case reads 0.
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
    // Overload is told by a magnitude of all ones, and the sign byte is then forced to 0.
    b.append(char(v < 0 && !m_overload ? 1 : 0));
    put32(b, m_overload ? 0xFFFFFFFFu : quint32(std::llabs(v)));
    b.append(char(0));
    reply(0x0805, b);
}

// Reports the stored output values rather than a wave, so the frame stays the same until one of
// them changes.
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
        // Record k starts at byte 1 + 6k, with its sign one byte and its magnitude two bytes
        // further on: for k = 1 that is the sign at 8 and the magnitude from 9. Reading all three
        // records needs at least 19 bytes in m_offsets.
        const auto* p = reinterpret_cast<const quint8*>(m_offsets.constData());
        const qint64 v = u32(p, 1 + 6 * k + 2);
        return p[1 + 6 * k + 1] == 1 ? -v : v;
    };
    QByteArray b(4, 0);
    // The number of records that follow; it has to change together with the putRecord() calls
    // below.
    b.append(char(3));
    putRecord(b, 1, qint64(wave(60, 200000, 12000000)) - m_zero + offset(0));
    // This offset is stored a thousand times finer than the reading, so a stored 5000 adds 5 and
    // anything below 1000 adds nothing. The zero is taken off the first record only.
    putRecord(b, 2, qint64(wave(40, 20000, 150000)) + offset(1) / 1000);
    putRecord(b, 3, qint64(wave(50, 300000, 1500000)) + offset(2));
    reply(0x0A05, b);
}

void SimulatedDevice::measureTwoChannelTemperature()
{
    QByteArray b(4, 0);
    b.append(char(2));
    putRecord(b, 7, qint64(wave(120, 800, 24500)));
    // A fault replaces the second reading with a value far outside its normal range of 30000 to
    // 32400; the first sensor keeps working.
    putRecord(b, 7, m_sensorFault ? qint64(3000000) : qint64(wave(90, 1200, 31200)));
    reply(0x0A05, b);
}

// Every call adds one to the energy counter, so energy grows with the number of readings and not
// with the power or the time between them.
void SimulatedDevice::measureSinglePhase()
{
    m_energy += 1;
    const double volts = wave(60, 3, 230);
    // A ratio of 100 leaves the current as it is; 200 turns the middle value of 2.0 into 4.0, and
    // both power records follow because they are computed from it.
    const double amps = wave(45, 0.5, 2.0) * m_ratio / 100.0;
    const double pf = 0.95;
    QByteArray b(4, 0);
    // The count must agree with the optional frequency record at the end.
    b.append(char(m_frequencyReported ? 7 : 6));
    putRecord(b, 2, qint64(volts * 1e6));
    putRecord(b, 4, qint64(amps * 1e6));
    putRecord(b, 9, qint64(volts * amps * pf * 1000));
    putRecord(b, 10, qint64(volts * amps * 1000));
    putRecord(b, 11, qint64(pf * 1000));
    putRecord(b, 12, (m_energyBase ? 1500 : 0) + m_energy);
    if (m_frequencyReported)
        putRecord(b, 14, qint64(wave(30, 5, 5000)));
    reply(0x0A05, b);
}

void SimulatedDevice::measureTemperatureHumidity()
{
    QByteArray b(4, 0);
    b.append(char(2));
    putRecord(b, 7, qint64(wave(120, 1500, 22800)));
    // The faulty value is three times the 50000 that the normal wave reaches at most.
    putRecord(b, 13, m_sensorFault ? qint64(150000) : qint64(wave(200, 5000, 45000)));
    reply(0x0A05, b);
}

void SimulatedDevice::measureThreePhase()
{
    m_energy += 1;
    // Multiplying by 0 or 1 switches the starting values off or on. Without them the counters show
    // only what m_energy has added, and the reactive energy of each phase is 0.
    const qint64 base = m_energyBase ? 1 : 0;
    QByteArray b;
    put32(b, quint32(123456 * base + m_energy)); // total active energy, 0.01 kWh
    put32(b, quint32(23456 * base + m_energy / 3));
    const double perPhase = wave(60, 200, 6600); // 0.1 W
    // The total is taken from the same wave that each phase reports below, so the three phases add
    // up to it apart from rounding down.
    put32(b, quint32(perPhase * 3));
    put32(b, quint32(perPhase * 0.9));
    // Voltage and current have a different period in each phase, for instance 60, 67 and 74 ticks
    // for the voltage, so the three curves drift apart.
    for (int phase = 0; phase < 3; ++phase) {
        put32(b, quint32((40000 + phase * 1000) * base + m_energy / 3)); // phase active energy
        put32(b, quint32((8000 + phase * 100) * base)); // phase reactive energy
        put16(b, quint32(wave(60 + phase * 7, 20, 2300))); // 0.1 V
        put32(b, quint32(wave(45 + phase * 5, 300, 3000) * m_ratio / 100.0)); // mA
        put32(b, quint32(perPhase));
        put32(b, quint32(perPhase * 0.3));
        put16(b, 950);
    }
    put16(b, quint32(wave(30, 5, 5000)));
    if (m_model == QLatin1String("A9")) {
        // The neutral ratio is divided by 10 where the phase ratio is divided by 100, so here 10
        // is the value that leaves the current unchanged.
        put32(b, quint32(wave(40, 50, 120) * m_nbbRatio / 10.0));
        for (int phase = 0; phase < 3; ++phase) {
            // A missing sensor still takes its three bytes, which keeps the following phases at
            // their places in the frame.
            if (m_missingSensors & (1 << phase)) {
                b.append(char(0));
                put16(b, 0xFFFF); // no sensor on this phase
                continue;
            }
            const int t = int(wave(100, 20, 350 + phase * 10));
            b.append(char(t < 0 ? 1 : 0));
            put16(b, quint32(std::abs(t)));
        }
    }
    reply(0x0F05, b);
}

// Cells are numbered from 1 outside and from 0 in the map. No value removes the fixed voltage and
// the cell follows its wave again. A cell beyond m_series can be fixed too, and then counts in the
// total.
bool SimulatedDevice::setCellVoltage(int cell, std::optional<int> millivolts)
{
    if (m_model != QLatin1String("D8") || cell < 1 || cell > 32
        || (millivolts && (*millivolts < 0 || *millivolts > 0xFFFF)))
        return false;
    if (millivolts)
        m_cellVoltages.insert(cell - 1, *millivolts);
    else
        m_cellVoltages.remove(cell - 1);
    return true;
}

void SimulatedDevice::measureBattery()
{
    QByteArray b;
    b.append(char(0));
    b.append(char(2));
    b.append(char(0));
    b.append(char(m_series));
    // Swings between about -450 and 150, so the sign byte takes both values over one period.
    const int current = int(wave(60, 300, -150)); // 0.01 A
    b.append(char(current < 0 ? 1 : 0));
    put16(b, quint32(std::abs(current)));
    b.append(char(0));
    put16(b, quint32(wave(200, 20, 265))); // 0.1 ℃
    b.append(char(0));
    put16(b, 0xFFFF); // no second sensor
    qint64 total = 0;
    QByteArray cells;
    // The cells are collected apart because their sum goes into the frame before them. All 32
    // places are filled, unused ones with 0. Sixteen cells at 3300 mV give 52800, sent as 5280.
    for (int c = 0; c < 32; ++c) {
        const int mv = m_cellVoltages.contains(c) ? m_cellVoltages.value(c)
            : c < m_series                        ? int(3300 + 15 * std::sin(m_tick / 20.0 + c))
                                                  : 0;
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
        // The first channel's current stays positive and the second's negative, so only the
        // forward counter of the one and the reverse counter of the other grow, by one per
        // reading.
        m_forward[c] += ma > 0 ? 1 : 0;
        m_reverse[c] += ma < 0 ? 1 : 0;
        putSigned(b, mv);
        putSigned(b, ma);
        // 12000 mV times 1500 mA gives 1800, which is 18 W in steps of 0.01 W. The product takes
        // its sign from the current.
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
    // Stored offsets: voltage sign and µV, then current sign and µA; the
    // input's own offset shifts the reading, as the zero does.
    const auto* o = reinterpret_cast<const quint8*>(m_d9Offsets.constData());
    const int at = voltage ? 0 : 5;
    // The voltage offset takes bytes 0 to 4 and the current offset bytes 5 to 9, each a sign byte
    // before its magnitude, so m_d9Offsets must hold ten bytes.
    const qint64 offset = o[at] == 1 ? -qint64(u32(o, at + 1)) : qint64(u32(o, at + 1));
    const qint64 measured
        = (voltage ? qint64(wave(60, 500000, 2500000)) : qint64(wave(60, 4000, 12000))) - m_zero + offset;
    QByteArray b(4, 0);
    b.append(char(m_channel));
    putSigned(b, measured);
    // Channels 0 and 1 also carry the converted value with its decimals and unit; for 2 and 3 the
    // frame ends after the measured value.
    if (m_channel == 0 || m_channel == 1) {
        const int decimals = m_rule.size() > 40 ? quint8(m_rule[40]) : 2;
        // Full scale is 5 V or 20 mA. A measured 2500000 µV gives 50.0, sent as 5000 when there
        // are two decimals.
        const double scaled = double(measured) / (voltage ? 5e6 : 2e4) * 100.0; // 0..100 engineering units
        const qint64 converted = qint64(scaled * std::pow(10.0, decimals));
        b.append(char(converted < 0 ? 1 : 0));
        put32(b, quint32(std::llabs(converted)));
        b.append(char(decimals));
        b += m_ruleUnit;
    }
    reply(0x1305, b);
}
