#pragma once

#include "models/device_model.h"
#include "models/measurement_model.h"

#include <QObject>

// The reactive copy of one device: the registry replaces its value on every
// update of that device, and a view of the device (a card, a panel's status
// bar) connects to changed() and rebuilds from value().
//
// Records are values without identity, so every setValue() notifies: each
// replacement stands for a new record. One instance per device, never one per
// reading. Shared with the views: a view that holds one keeps it even after the
// registry has dropped its entry.
class DeviceRx : public QObject
{
    Q_OBJECT
public:
    explicit DeviceRx(DeviceModel value)
        : m_value(std::move(value))
    {
    }

    const DeviceModel& value() const { return m_value; }
    void setValue(DeviceModel value)
    {
        m_value = std::move(value);
        emit changed();
    }
    // A new reading: only the last measurement and its time change.
    void setLastMeasurement(const MeasurementPtr& record)
    {
        m_value.lastMeasurement = record;
        m_value.lastUpdateTime = record->timestamp;
        emit changed();
    }

signals:
    void changed();

private:
    DeviceModel m_value;
};
