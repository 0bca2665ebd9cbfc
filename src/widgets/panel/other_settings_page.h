#pragma once

#include "controllers/page_services.h"
#include "models/device_model.h"
#include "models/device_settings.h"
#include "widgets/panel/panel_family.h"

#include <QHash>
#include <QWidget>

#include <functional>

class PanelSettingsModel;
class QAbstractButton;

// The other-settings page of the measuring-panel template, a view on its
// PanelSettingsModel: the family's entries, the two marking switches, the
// family's display switches and the firmware entry, each switch stored at
// once and handed back to the panel. Entries that change the device refuse a
// device shared without control right. What a family entry opens is the
// family's (PanelSettingsEntry).
class OtherSettingsPage : public QWidget
{
    Q_OBJECT
public:
    struct Args {
        DeviceSettings settings;
        DeviceModel device; // the panel's record of the device
        bool isControlRestricted = false;
        // The panel's services, for its reply toasts and the family pages it
        // shows; none when the panel hands in none.
        PageServices services;
        std::function<void(const DeviceSettings&)> onSettingsChanged;
        // Shows a page over this one (family entries); closing it comes back here.
        std::function<void(QWidget*)> pushPage;
        // Leaves the page (its back arrow).
        std::function<void()> close;
    };

    OtherSettingsPage(const PanelFamily& family, Args args, QWidget* parent = nullptr);

    const DeviceSettings& settings() const;
    const DeviceModel& device() const { return m_args.device; }
    const PageServices& services() const { return m_args.services; }
    const QString& deviceId() const { return m_args.device.deviceId; }
    void pushPage(QWidget* page);

    // What the rows do, by their text key (tests and the rows themselves).
    QStringList entryKeys() const;
    void activate(const QString& key);
    // Moves a switch row to `on`; a refused move leaves it where it was.
    void toggle(const QString& key, bool on);
    bool switchState(const QString& key) const;
    // The row's arrow or switch.
    QAbstractButton* rowButton(const QString& key) const { return m_controls.value(key); }

signals:
    void backRequested();

private:
    void syncSwitches();

    const PanelFamily& m_family;
    Args m_args;
    PanelSettingsModel* m_model;
    QHash<QString, QAbstractButton*> m_controls;
};
