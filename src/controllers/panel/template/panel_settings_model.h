#pragma once

#include "controllers/panel/template/panel_core_family.h"
#include "models/device_settings.h"
#include "platform/broadcast.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <functional>

class MqttMessageService;
class StorageService;

// One row of the other-settings list.
struct PanelSettingsRow {
    enum class Kind {
        Entry, // an arrow entry: it opens a page, a dialog or a route
        Switch, // a view setting, stored at once
    };
    QString key; // its text key
    Kind kind = Kind::Entry;
    // Refused, with guardToastKey, on a device shared without control right.
    bool guarded = true;
    QString guardToastKey;

    bool operator==(const PanelSettingsRow&) const = default;
};

// The other-settings page of the measuring-panel template without its
// widgets, for both page sets. Its rows, in this order: the family's entries
// the device shows, the two marking switches, the family's display switches
// (each on while its quantity is hidden), the firmware entry.
//
//   row                       guarded   on use
//   family entry              yes*      the page opens what the entry opens
//   mark without note         no        stored at once
//   list shows marked only    no        stored at once
//   display switch            yes       stored at once; hiding the last shown
//                                       quantity is refused with its toast
//   firmware update           yes       route "/ota_upgrade" with the device
//   * unless the family's item says otherwise
//
// A guarded row used on a device shared without control right shows its
// warning and changes nothing. Every accepted switch change replaces the
// settings at once, is stored for the device and, once stored, the settings
// as they then are go to onSettingsChanged (even when the model is gone by
// then: the panel checks for itself whether it is still shown). While the
// model lives, device answers the family lists (settingsReplyToasts) show
// their success toasts.
class PanelSettingsModel : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* kFirmwareKey = "firmware_update";
    static constexpr const char* kListMarkedOnlyKey = "list_show_marked_only";

    struct Args {
        DeviceSettings settings = {};
        QString deviceId = {};
        QString deviceName = {};
        QString deviceVersion = {}; // "" when the device has none
        bool isControlRestricted = false;
        // Where the changes are stored; none: they only reach the panel.
        StorageService* storage = nullptr;
        // The device's answers for the reply toasts; none: no toasts.
        MqttMessageService* mqtt = nullptr;
        std::function<void(const DeviceSettings&)> onSettingsChanged = {};
    };

    PanelSettingsModel(const PanelCoreFamily& family, Args args, QObject* parent = nullptr);

    // The rows of the family's page for the device, in their order.
    static QList<PanelSettingsRow> rowsFor(const PanelCoreFamily& family, const QString& deviceId);

    const QList<PanelSettingsRow>& rows() const { return m_rows; }
    QStringList keys() const;
    const DeviceSettings& settings() const { return m_settings; }
    const QString& deviceId() const { return m_args.deviceId; }
    bool isSwitch(const QString& key) const;
    // Whether the switch is on (false for a key that is no switch).
    bool switchState(const QString& key) const;

    // Uses an entry: false, with the warning, when it is guarded and the
    // device may not be controlled. The firmware entry goes to its route
    // here; for a family entry true means the page opens what it opens.
    bool useEntry(const QString& key);
    // Moves a switch to `on`: true when the change was taken; a refused move
    // (guard, last shown quantity) shows its toast and changes nothing.
    // settingsChanged() follows either way, for the view to show the settings.
    bool toggle(const QString& key, bool on);

    // The firmware route's argument.
    QVariantMap firmwareArgument() const;

signals:
    void settingsChanged();

private:
    const PanelSettingsRow* row(const QString& key) const;
    bool guard(const PanelSettingsRow& row) const;
    bool apply(const QString& key, bool on);
    QCoro::Task<void> saveAndNotify(DeviceSettings next);

    const PanelCoreFamily& m_family;
    Args m_args;
    DeviceSettings m_settings;
    QList<PanelSettingsRow> m_rows;
    Subscription m_replies;
};
