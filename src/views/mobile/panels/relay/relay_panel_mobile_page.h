#pragma once

#include "controllers/page_services.h"
#include "controllers/panel/relay/relay_timer_codec.h"
#include "models/device_model.h"
#include "widgets/panel/mobile_header_look.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class BottomSheet;
class DeviceRx;
class QAbstractButton;
class QComboBox;
class QLabel;
class QMenu;
class QMouseEvent;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class RelayPanelCore;
class ToggleSwitch;

// The phone's live panel of the R5 relay switch: the header on the panel
// gradient (the way back, the device's name over its id), then on a panel
// with curved top corners one scrolling column: the control card (per relay
// its switch and a jog button over the jog time, then the status row of the
// link, the connection and the network entry), "query_timer", "set_timer"
// and "other_settings", the timer hint with "add_timer", and one row per
// task (repeat, the time on two lines, channel, action, jog time, a menu to
// enable, disable or delete it).
//
// A view over RelayPanelCore, the desktop page's core: it holds the states
// and the list, sends, and guards a device shared without control. Unlike
// the desktop page the switches and jog buttons follow the registry's live
// online flag; the queries at opening still follow the flag of the opening.
class RelayPanelMobilePage : public QWidget
{
    Q_OBJECT
public:
    RelayPanelMobilePage(const DeviceModel& device, QWidget* parent, const PageServices& services);
    ~RelayPanelMobilePage() override;

    RelayPanelCore& core() const { return *m_core; }

    // relay: 1 or 2.
    ToggleSwitch* relaySwitch(int relay) const { return m_relays[relay - 1].toggle; }
    QPushButton* jogButton(int relay) const { return m_relays[relay - 1].jog; }
    QString jogDurationText(int relay) const;
    // "query_timer", "set_timer", "other_settings", "add_timer"; "back_to_home".
    QAbstractButton* button(const QString& key) const { return m_buttons.value(key); }
    // The status row's texts, left to right.
    QStringList statusTexts() const;
    QToolButton* networkItem() const { return m_status[2].button; }
    QString deviceNameText() const;

    struct TaskRow {
        QComboBox* repeat;
        QPushButton* time;
        QLabel* timeText;
        QComboBox* channel;
        QComboBox* action;
        QLabel* jog;
        QToolButton* menu;
    };
    const QList<TaskRow>& taskRows() const { return m_rows; }
    // "no_timer_tasks" while the list is empty; null otherwise.
    QLabel* emptyLabel() const { return m_empty; }
    // A task's menu ("enable", "disable", "delete" and the dividers between).
    QMenu* taskMenu(int index) const;
    QMenu* showTaskMenu(int index);
    void chooseMenuEntry(int index, const QString& value);

    // The other-settings sheet ("set_jog_time", "set_relay_init_state",
    // "firmware_update"); its entries close it, then run the guard.
    BottomSheet* showOtherSettingsSheet();
    QAbstractButton* sheetEntry(const QString& key) const;
    void openJogTimeDialog();
    void openInitStateDialog();
    void openFirmwareUpdate();
    void selectTime(int index);

protected:
    void changeEvent(QEvent* e) override;
    // A tap beside the fields takes the keyboard focus away.
    void mousePressEvent(QMouseEvent* e) override;

private:
    struct RelayRow {
        QLabel* title;
        ToggleSwitch* toggle;
        QPushButton* jog;
        QLabel* duration;
    };
    struct StatusItem {
        QToolButton* button;
    };
    QWidget* buildHeader(QWidget* parent);
    QWidget* buildControlCard(QWidget* parent);
    QWidget* buildRelayRow(int relay, QWidget* parent);
    QWidget* buildStatusRow(QWidget* parent);
    QWidget* buildFunctionButtons(QWidget* parent);
    QWidget* buildTimerHeader(QWidget* parent);
    QWidget* buildTaskRow(int index, const RelayTimerTask& task, QWidget* parent);
    void rebuildTasks(bool force = false);
    void applyTheme();
    void refresh();
    void refreshStatus();
    bool liveOnline() const;
    void runSheetEntry(const QString& key);

    RelayPanelCore* m_core;
    PageServices m_services;
    std::shared_ptr<DeviceRx> m_deviceRx;
    QWidget* m_header = nullptr;
    MobileHeaderLook::Identity m_identity;
    QWidget* m_body = nullptr;
    QScrollArea* m_scroll = nullptr;
    RelayRow m_relays[2] = {};
    StatusItem m_status[3] = {};
    QLabel* m_hint = nullptr;
    QVBoxLayout* m_list = nullptr;
    QWidget* m_listBox = nullptr;
    QLabel* m_empty = nullptr;
    QList<TaskRow> m_rows;
    QList<QMenu*> m_menus;
    QList<RelayTimerTask> m_shown;
    int m_shownGeneration = -1;
    bool m_built = false;
    bool m_theming = false;
    QHash<QString, QAbstractButton*> m_buttons;
    QPointer<BottomSheet> m_sheet;
    QHash<QString, QAbstractButton*> m_sheetEntries;
};
