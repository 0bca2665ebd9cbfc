#pragma once

#include "models/device_model.h"

#include <QHash>
#include <QStringList>
#include <QWidget>

#include <functional>

class QDialog;
class QVBoxLayout;

// The other-settings page of a bus terminal, opened over it: the bar with
// its way back, then one arrow entry per action (the terminal's settings
// dialogs, the firmware upgrade last). Each entry runs its action; tests run
// them by their text key.
class TerminalSettingsPage : public QWidget
{
    Q_OBJECT
public:
    TerminalSettingsPage(DeviceModel device, bool controlDenied, QWidget* parent = nullptr);

    const DeviceModel& device() const { return m_device; }
    bool controlDenied() const { return m_controlDenied; }
    QStringList entryKeys() const { return m_keys; }
    void activate(const QString& key);
    // An entry's row: its "name" and "value" labels and its "arrow".
    QWidget* entry(const QString& key) const;

protected:
    // An entry with an optional text left of the arrow (a current value).
    void addEntry(const QString& key, std::function<void()> action, const QString& value = {});
    void setEntryValue(const QString& key, const QString& value);
    // A dialog over the page with its title as a bold heading; `column` gets
    // its layout. It deletes itself when closed.
    QDialog* makeDialog(const QString& objectName, const QString& titleKey, QVBoxLayout** column);
    // "cancel" and "confirm" at the end of a dialog: confirm closes it when
    // `onConfirm` answers true.
    static void addConfirmButtons(QDialog* dialog, QVBoxLayout* column, std::function<bool()> onConfirm);
    // The firmware entry: "/ota_upgrade" with the device's id, name and version.
    void addFirmwareEntry(std::function<bool()> guard);

private:
    DeviceModel m_device;
    bool m_controlDenied;
    QVBoxLayout* m_list;
    QStringList m_keys;
    QHash<QString, std::function<void()>> m_actions;
    QHash<QString, QWidget*> m_entries;
};
