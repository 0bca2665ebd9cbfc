#pragma once

#include "controllers/panel/relay/relay_timer_codec.h"
#include "controllers/panel/template/device_streams.h"
#include "models/device_model.h"
#include "platform/broadcast.h"

#include <QObject>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class QTimer;

// The live core of the R5 relay panel, without widgets: the relay states and
// power-up states the device reports, its timer table with the user's unsent
// edits, the jog time kept per device, and every command the panel sends.
//
// Opening (start()) subscribes to the device's parameter stream, loads the jog
// time, registers the device-update listener and, only when the device was
// online at that moment, queries the relay states (0x0B07), the power-up
// states (0x0B0B) and the timer table (0x0B03). The panel waits for no reply,
// except that a timer query or write keeps the timer busy until its answer or
// for the reply time-out ("operation_timeout"); an answer that comes later
// still applies.
//
// Sends the user asks for report a frame that did not leave (no live link,
// broker not connected) as "send_failed" with "not_connected" and change
// nothing; the queries at opening stay silent. Everything runs on the GUI
// event loop; after close() late stream events change nothing.
class RelayPanelCore : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxTasks = 20;
    static constexpr int kDefaultJogTime = 30; // tenths of a second
    static constexpr int kTimerReplyTimeoutMs = 5000;

    explicit RelayPanelCore(std::optional<DeviceModel> device, QObject* parent = nullptr);
    ~RelayPanelCore() override;

    void start();
    void close();

    const std::optional<DeviceModel>& device() const { return m_device; }
    int relayStatus() const { return m_relayStatus; }
    // relay: 1 or 2.
    bool isRelayOn(int relay) const { return m_relayStatus & (1 << (relay - 1)); }
    int initState() const { return m_initState; }
    int jogTime() const { return m_jogTime; }
    // The device's online flag when the page opened; it gates the jog buttons.
    bool wasOnlineAtOpen() const { return m_onlineAtOpen; }
    bool isTimerBusy() const { return m_timerBusy; }
    const QList<RelayTimerTask>& tasks() const { return m_tasks; }
    // Rises whenever the device replaced the whole task list: an editor opened
    // for a task of the old list must not land on the new one.
    int tasksGeneration() const { return m_tasksGeneration; }

    // Shared to this account without the control right.
    bool controlRestricted() const;
    // Shows "device_share_permission_denied" and returns false for such a device.
    bool checkControlRight() const;

    // Relay controls (guarded): 0x0B05 [2, relay 1 action, relay 2 action],
    // 255 leaving a relay as it is; "sending" once the frame left.
    void switchRelay(int relay, bool on);
    void jogRelay(int relay);
    // 0x0B09 with bit 0 relay 1 on, bit 1 relay 2 on after power-up; true
    // when the frame left.
    bool sendInitState(bool relay1On, bool relay2On);

    // The verdicts of the panel's dialogs: true when the dialog may close.
    // The power-up states: sent, then "init_state_command_sent"; false (the
    // dialog stays) without a device or when the frame did not leave.
    bool confirmInitState(bool relay1On, bool relay2On);
    // The panel's jog time as typed: a valid one is stored (saveJogTime,
    // not awaited) and "jog_time_set" shown; otherwise "jog_time_invalid"
    // and false.
    bool confirmJogTime(const QString& text);
    // A task's own jog time as typed: a valid one makes the task at index
    // jog that long, unless the device has replaced the list since the
    // dialog opened (generation, see tasksGeneration()); then as above.
    bool confirmTaskJogTime(int index, int generation, const QString& text);
    // Stores the jog time (tenths) for the device and takes it; a device id
    // that cannot be a preference key keeps it for this page only.
    QCoro::Task<void> saveJogTime(int tenths);

    // Guarded: the firmware upgrade of the device ("/ota_upgrade").
    void openFirmwareUpdate();

    // Timer table. queryTimer is not guarded; sendTimerTable is.
    void queryTimer();
    void sendTimerTable();

    // Editing changes only the list; "set_timer" sends it.
    // Guarded; false with "max_timer_tasks" at 20 tasks.
    bool addTask();
    void deleteTask(int index);
    void setTaskEnabled(int index, bool enabled);
    void setTaskRepeat(int index, RelayRepeat repeat);
    void setTaskChannel(int index, RelayChannel channel);
    // A jog needs its time (tenths, 2-254); off and on clear it.
    void setTaskAction(int index, RelayAction action, int jogTime = 0);
    void setTaskTime(int index, const RelaySchedule& time);

    // A typed jog time in seconds (digits with at most one point) as tenths,
    // rounded half away from zero; none outside 0.2-25.4 s or when unreadable.
    static std::optional<int> jogTenthsFromText(const QString& text);

    void setTimerReplyTimeout(int ms) { m_timerReplyTimeoutMs = ms; }

    // The handler of the parameter stream.
    void acceptParameter(const QVariantMap& message);

signals:
    void changed();

private:
    std::optional<int> jogVerdict(const QString& text) const;
    bool send(int command, const QList<int>& payload, bool reportFailure);
    void sendControl(int relay1, int relay2);
    void startTimerWait();
    void endTimerWait();
    void applyRelayStatus(int status);
    bool validIndex(int index) const { return index >= 0 && index < m_tasks.size(); }
    QString jogTimeKey() const;

    std::optional<DeviceModel> m_device;
    DeviceStreams m_streams;
    int m_relayStatus = 0;
    int m_initState = 0;
    int m_jogTime = kDefaultJogTime;
    bool m_onlineAtOpen = false;
    bool m_timerBusy = false;
    int m_timerReplyTimeoutMs = kTimerReplyTimeoutMs;
    QTimer* m_timerWait;
    QList<RelayTimerTask> m_tasks;
    int m_tasksGeneration = 0;
    bool m_started = false;
    bool m_closed = false;
};
