#pragma once

#include "controllers/tools/ble_tool_controller.h"

#include <QDateTime>

// The Bluetooth LE page of offline storage devices: the search for devices
// that advertise their service (0xFFF0), the connection, and the device's
// clock and storage interval.
class OfflineStorageController : public BleToolController
{
    Q_OBJECT
public:
    explicit OfflineStorageController(BleClient* client = nullptr, QObject* parent = nullptr);

    void setIntervalInput(const QString& text) { m_intervalInput = text; }

    bool isCalibrated() const { return m_calibrated; }
    std::optional<QDateTime> deviceTime() const { return m_deviceTime; }
    double currentInterval() const { return m_currentInterval; }
    bool isQueryingTime() const { return m_queryingTime; }
    bool isCalibrating() const { return m_calibrating; }
    bool isQueryingInterval() const { return m_queryingInterval; }
    bool isSettingInterval() const { return m_settingInterval; }

    // "device_not_calibrated" until the time is known, "--" without a value,
    // else the local time as 2025-03-05 08:04:09.
    static QString deviceTimeText(bool calibrated, const std::optional<QDateTime>& time);
    // One decimal and the unit ("60.0 s"), "--" for 0 or below.
    static QString intervalText(double seconds);
    QString deviceTimeText() const { return deviceTimeText(m_calibrated, m_deviceTime); }
    QString intervalText() const { return intervalText(m_currentInterval); }

    void queryDeviceTime();
    void calibrateDeviceTime();
    void queryInterval();
    void setStorageInterval();

protected:
    void cleanupConnection() override;
    void resetDeviceState() override;

private:
    bool clockReady();
    bool intervalReady();

    QString m_intervalInput;
    bool m_calibrated = false;
    std::optional<QDateTime> m_deviceTime;
    double m_currentInterval = 0.0;
    bool m_queryingTime = false;
    bool m_calibrating = false;
    bool m_queryingInterval = false;
    bool m_settingInterval = false;
    // Set by the exchange with the device, which no device defines yet.
    bool m_hasCalib = false;
    bool m_hasInterval = false;
    QList<int> m_received;
    int m_expected = 0;
};
