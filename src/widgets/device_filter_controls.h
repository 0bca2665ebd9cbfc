#pragma once

#include "models/device_model.h"

#include <QString>

#include <functional>
#include <optional>

class DeviceController;
class GroupController;
class QCheckBox;
class QComboBox;
class QRadioButton;

// The filter controls of a device list drawer and the registry's filters they
// stand for: a category list, a group list, the connection choice (all, Wi-Fi,
// 4G) and "online only". Each drawer builds and styles its own controls; this
// fills them from the registry and reads a chosen entry back into it.
struct DeviceFilterControls {
    QComboBox* category = nullptr;
    QComboBox* group = nullptr;
    QRadioButton* connection[3] = {}; // all, Wi-Fi, 4G
    QCheckBox* onlineOnly = nullptr;

    // A category's name as the lists show it: the stored Chinese category in
    // the interface's language, any other text as it is.
    static QString categoryDisplayName(const QString& category);

    // The connection filter of each of the three choices.
    static std::optional<ConnectionType> connectionAt(int index);

    // Refills both lists (the "all" entry first, a category's entry carrying
    // its name, a group's its id) and sets every control to the registry's
    // filters; a filter whose entry is gone shows "all". Signals of the
    // controls fire: the caller ignores them while this runs.
    void load(DeviceController* devices, GroupController* groups,
        const std::function<QString(const QString&)>& categoryName) const;

    // The category or group filter of the entry at index of its list (no
    // filter for the "all" entry).
    static void applyCategory(DeviceController* devices, const QComboBox* list, int index);
    static void applyGroup(DeviceController* devices, const QComboBox* list, int index);
};
