#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

// One simulated device: the state that the commands set and the frames it
// sends. Frames are built with the client's own frame builder; the device
// hands each finished frame to `send` (which publishes it on "device_txd/<id>").
class SimulatedDevice
{
public:
    using Send = std::function<void(const QByteArray& frame)>;

    SimulatedDevice(QString id, Send send);

    const QString& id() const { return m_id; }
    const QString& model() const { return m_model; }

    bool online() const { return m_online; }
    bool silent() const { return m_silent; }
    void setSilent(bool silent) { m_silent = silent; }
    // A sensor off its range: E5 channel 2 reports a disconnected probe
    // (3000 ℃) and E6 a humidity of 150 %, until switched back.
    bool sensorFault() const { return m_sensorFault; }
    void setSensorFault(bool fault) { m_sensorFault = fault; }
    // Sends the online (0x0717) or offline (0x0718) frame and starts or stops measuring.
    void setOnline(bool online);

    // How the next firmware upgrade (0x0709) goes; later ones complete again.
    enum class Upgrade { Completes, Fails, Stalls };
    void setNextUpgrade(Upgrade outcome) { m_nextUpgrade = outcome; }

    // A transmitter's (D9) input mode 0-3; false for another model or mode.
    bool setTransmitterChannel(int channel);
    // Whether a single-phase meter's (A6, A7) frames carry the frequency, as
    // older meters' do not; false for another model.
    bool setFrequencyReported(bool reported);
    // A multimeter (H4, H5) whose gear or function the user changed on the
    // device itself, and whose readings overload; false on other models.
    bool setGear(int gear);
    bool setFunction(int function);
    bool setOverload(bool overload);
    // The A9 phases (any of "abc"; "none" for all present) whose temperature
    // sensor is missing: their temperature goes out as 0xFFFF. False for
    // another model or text.
    bool setMissingSensors(const QString& phases);
    // The transformer ratios the device holds, as if set at the device, also
    // one the client's table does not list; the neutral one only on an A9.
    // False for a model without a transformer or a value outside 0-65534.
    bool setRatios(int phase, std::optional<int> neutral);

    // One battery cell (1-32) held at a voltage in mV, also past the pack's
    // series count; none: it follows the simulated pack again. False for
    // another model, cell or voltage (0-65535).
    bool setCellVoltage(int cell, std::optional<int> millivolts);

    // The sampling interval the device was told, in tenths of a second.
    int intervalTenths() const { return m_interval; }

    // Answers one received frame (ignored when silent, offline or not a valid frame for this device).
    void handle(const QByteArray& bytes);
    // One measurement frame of the device's family (nothing for models without one).
    void measure();
    // Hardware report: firmware version, battery, current function.
    void sendHardwareInfo();
    // Frames that fail the client's checks, one of each kind, plus one that
    // names another device.
    void sendMalformed();
    // A device notice (0x0719) with the given JSON text.
    void sendNotice(const QByteArray& json);
    // Background bus traffic: serial data the port received (0x0C05, a
    // counting byte pattern) and a received CAN frame (0x0D05, a counting ID);
    // false for a model without that port.
    bool sendSerialTraffic(int bytes);
    bool sendCanTraffic();
    // What the device took from the client since the start or the last clear
    // (0x0C09 / 0x0D09): serial bytes sent to it (0x0C07) and CAN frames (0x0D07).
    qint64 serialBytesReceived() const { return m_serialRx; }
    qint64 canFramesReceived() const { return m_canRx; }

private:
    void reply(int command, const QByteArray& payload = {});
    // Hands a command to the handler of its group (the command's high byte).
    void handleCommand(int command, const quint8* p, int n);
    void handleSystem(int command, const quint8* p, int n);
    void handleMultimeter(int command, const quint8* p, int n);
    void handleSignalSource(int command, const quint8* p, int n);
    void handleCollector(int command, const quint8* p, int n);
    void handleRelay(int command, const quint8* p, int n);
    void handleSerial(int command, const quint8* p, int n);
    void handleCan(int command, const quint8* p, int n);
    void handlePwm(int command, const quint8* p, int n);
    void handleThreePhase(int command, const quint8* p, int n);
    void handleBatteryPack(int command, const quint8* p, int n);
    void handleTwoChannelDc(int command, const quint8* p, int n);
    void handleSingleVoltage(int command, const quint8* p, int n);
    void handleTransmitter(int command, const quint8* p, int n);
    bool supports(int family) const;
    double wave(double period, double amplitude, double offset) const;

    void measureMultimeter();
    void measureSignalSource();
    void measureDc();
    void measureTwoChannelTemperature();
    void resetEnergy();
    void measureSinglePhase();
    void measureTemperatureHumidity();
    void measureThreePhase();
    void measureBattery();
    void measureTwoChannelDc();
    void measureSingleVoltage();
    void measureTransmitter();

    QString m_id;
    QString m_model;
    Send m_send;
    bool m_online = true;
    bool m_silent = false;
    bool m_sensorFault = false;
    quint64 m_tick = 0;
    Upgrade m_nextUpgrade = Upgrade::Completes;

    int m_interval = 10; // tenths of a second
    // Multimeter / H5
    int m_gear = 1;
    int m_function = 1;
    bool m_overload = false;
    // Signal source
    int m_step = 10;
    int m_outVoltage = 50; // 0.1 V
    int m_outCurrent = 100; // 0.1 mA
    // Collectors
    int m_shunt = 75;
    int m_ratio = 100;
    int m_nbbRatio = 10;
    bool m_frequencyReported = true; // A6, A7
    int m_missingSensors = 0; // A9: bit 0 phase A, 1 B, 2 C
    qint64 m_zero = 0;
    QByteArray m_offsets = QByteArray::fromHex("03010000000000020000000000030000000000");
    // Energy counted since the start on top of a meter's reading at start;
    // a reset zeroes both, so the totals start again from zero.
    qint64 m_energy = 0;
    bool m_energyBase = true;
    // Relay
    QByteArray m_relayTimers;
    int m_relayStatus = 0;
    int m_relayInit = 0;
    // Serial, CAN, PWM
    // Baud code, parity, stop-bit code and data-bit code, as the port reports
    // them: 9600, none, one stop bit, eight data bits.
    QByteArray m_serial = QByteArray::fromHex("07000003");
    QByteArray m_can = QByteArray::fromHex("0500000000000000000000"
                                           "00");
    qint64 m_serialRx = 0;
    qint64 m_canRx = 0;
    quint32 m_trafficCount = 0;
    int m_pwmFrequency = 1000, m_pwm1 = 50, m_pwm2 = 50, m_pwmSave = 0xFF;
    // Battery pack
    int m_series = 16;
    QMap<int, int> m_cellVoltages; // cell index 0-31 → mV, held by a control line
    // Two-channel DC
    // Shunts at ratings the range page lists (100 V range, 100 A and 50 A).
    int m_range1 = 1, m_range2 = 1, m_shunt1 = 100, m_shunt2 = 50;
    qint64 m_forward[2] = { 1200, 800 }, m_reverse[2] = { 30, 10 };
    // Single voltage
    // Outage reporting on, below 3 V.
    int m_outageSwitch = 1, m_outageVoltage = 3;
    // Transmitter
    int m_channel = 0;
    QByteArray m_rule; // 41 bytes: four 10-byte fields and the decimals
    QByteArray m_ruleUnit = "MPa";
    QByteArray m_d9Offsets = QByteArray(10, 0);
    QString m_firmware = QStringLiteral("12");
};
