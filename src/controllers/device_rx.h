#pragma once

#include "models/device_model.h"
#include "models/measurement_model.h"

#include <QFlags>
#include <QObject>

// What one change of a device's record touched. A change is one notice that
// carries all of it: a hardware report (battery, firmware and, on the
// colour-screen multimeter, its function) is one notice with three parts.
// A part is named when the change wrote it, even with the value it had.
enum class DeviceChange : quint8 {
    Link = 0x01, // online state, connection type, the time of the link report
    Alert = 0x02, // alarm limits and alert points
    Battery = 0x04, // battery level, charging
    Firmware = 0x08, // firmware version
    Mode = 0x10, // the colour-screen multimeter's function and its bus and PWM settings
    Measurement = 0x20, // the last reading and its time
};
Q_DECLARE_FLAGS(DeviceChanges, DeviceChange)
Q_DECLARE_OPERATORS_FOR_FLAGS(DeviceChanges)

// Every part: a record replaced as a whole (a list load).
inline constexpr DeviceChanges kEveryDeviceChange = DeviceChanges(0x3F);

// The reactive copy of one device: the registry replaces its value on every
// change of that device, and a view of the device (a card, a panel) connects
// to changed() and rebuilds from value() what the mask says changed.
//
// One notice per change: every setValue() and setLastMeasurement() notifies
// once, with the parts the change touched. Records are values without
// identity, so a replacement always notifies. One instance per device, never
// one per reading. Shared with the views: a view that holds one keeps it even
// after the registry has dropped its entry.
class DeviceRx : public QObject
{
    Q_OBJECT
public:
    explicit DeviceRx(DeviceModel value)
        : m_value(std::move(value))
    {
    }

    const DeviceModel& value() const { return m_value; }
    void setValue(DeviceModel value, DeviceChanges what = kEveryDeviceChange)
    {
        m_value = std::move(value);
        emit changed(what);
    }
    // A new reading: only the last measurement and its time change.
    void setLastMeasurement(const MeasurementPtr& record)
    {
        m_value.lastMeasurement = record;
        m_value.lastUpdateTime = record->timestamp;
        emit changed(DeviceChange::Measurement);
    }

signals:
    void changed(DeviceChanges what);

private:
    DeviceModel m_value;
};
