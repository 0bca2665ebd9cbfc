#pragma once

#include "models/device_model.h"

#include <QWidget>

#include <functional>

class QAbstractButton;

// The sheet of one device's actions that the device-list drawer shows when a
// row is tapped: the device's name, id and status over three framed groups of
// entries. It only presents: each entry runs the drawer's callback, which
// decides whether the action is allowed. It shows the device as it was when
// the row was tapped.
class DeviceActionSheet : public QWidget
{
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> enterPanel;
        std::function<void()> addToHome;
        std::function<void()> editName;
        std::function<void()> editAddress;
        std::function<void()> share;
        std::function<void()> remove;
    };

    DeviceActionSheet(const DeviceModel& device, Actions actions, QWidget* parent = nullptr);

    // The entries in order (objectName "action_" + title key); a device that
    // another account shared to this one has no share entry.
    QList<QAbstractButton*> entries() const { return m_entries; }
    QAbstractButton* entry(const QString& titleKey) const;

private:
    QList<QAbstractButton*> m_entries;
};
