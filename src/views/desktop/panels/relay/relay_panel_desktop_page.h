#pragma once

#include "controllers/page_services.h"
#include "models/device_model.h"

#include <QHash>
#include <QWidget>

#include <memory>
#include <optional>

class DeviceRx;
class PanelTopBar;
class QLabel;
class QPushButton;
class RelayPanelCore;
class RelayTimerTaskSection;
class ShareExpiryLabel;

// The live panel of the R5 relay switch: the top bar with the live online
// state, one card per relay (its state, OFF and ON, jog with the jog time),
// the timer task editor and the row of "query_timer", "set_timer",
// "set_jog_time", "set_relay_init_state" and "firmware_update". Without a
// device it shows the "device_info_error" page and does nothing.
//
// The page only draws; RelayPanelCore holds the state and sends. Every
// changing action is refused for a device shared without the control right;
// reading the timer table is not.
class RelayPanelDesktopPage : public QWidget
{
    Q_OBJECT
public:
    explicit RelayPanelDesktopPage(std::optional<DeviceModel> device, QWidget* parent, PageServices services);
    ~RelayPanelDesktopPage() override;

    // Null without a device.
    RelayPanelCore* core() const { return m_core; }
    PanelTopBar* topBar() const { return m_topBar; }
    RelayTimerTaskSection* taskSection() const { return m_tasks; }
    // The row's buttons by their label key.
    QPushButton* actionButton(const QString& key) const { return m_actions.value(key); }
    // A relay card's buttons ("relay_off", "relay_on", "jog_control"); relay 1 or 2.
    QPushButton* relayButton(int relay, const QString& key) const;
    QString relayStateText(int relay) const;
    QString jogDurationText(int relay) const;
    QString expiryText() const;

    void openJogTimeDialog();
    void openInitStateDialog();
    void openFirmwareUpdate();

protected:
    void changeEvent(QEvent* e) override;

private:
    struct RelayCard {
        QLabel* title;
        QLabel* state;
        QPushButton* off;
        QPushButton* on;
        QPushButton* jog;
        QLabel* duration;
    };
    QWidget* buildRelayCard(int relay);
    QWidget* buildButtonRow();
    void refresh();
    void refreshTopBar();

    RelayPanelCore* m_core = nullptr;
    std::shared_ptr<DeviceRx> m_deviceRx;
    PanelTopBar* m_topBar = nullptr;
    ShareExpiryLabel* m_expiry = nullptr;
    RelayCard m_cards[2] = {};
    RelayTimerTaskSection* m_tasks = nullptr;
    QHash<QString, QPushButton*> m_actions;
};
