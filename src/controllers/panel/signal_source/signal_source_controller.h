#pragma once

#include "controllers/panel/template/device_streams.h"
#include "controllers/panel/template/panel_status_model.h"
#include "models/device_model.h"
#include "platform/broadcast.h"

#include <QList>
#include <QObject>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <vector>

// The output of a DC signal source (the G4 module, and the H5 multimeter in
// its signal-source function): the voltage and current set points, the
// commands that set, store and query them and set the device's step, and the
// regulation history of what was sent.
//
// Values are kept as integer tenths (0.1 V, 0.1 mA), so repeated ±0.1 steps
// never drift. The page's values are not bound to the output range: a device
// report may carry more than the maximum; only the command limits them.
//
// Commands (none waits for a reply):
//   0x0905  set output, 9 bytes: V10 hi, V10 lo, FF, FF, I10 hi, I10 lo,
//           01 to store the setting in the device (else FF), FF, FF;
//           V10 limited to 0..100, I10 to 0..300
//   0x0907  query, no payload; the device answers with a report
//   0x0901  step, 1 byte: the step in tenths, 1..50
//
// History: one entry per output command that left, oldest first, the newest
// kHistoryLimit kept: {"dateTime": "yyyy-MM-dd HH:mm:ss", "voltage": V,
// "current_ma": mA}, the page's values rather than the limited ones sent.
// Stored, the whole list is written under "device_signal_history_<id>" at
// every change, without waiting; an unreadable stored list opens empty.
//
// A command the live link did not take (broker not connected) shows
// "send_failed" with "not_connected": no success toast and no entry.
//
// Everything runs on the GUI event loop; after close() nothing changes.
class SignalSourceController : public QObject
{
    Q_OBJECT
public:
    enum class History {
        Stored, // kept per device in the preference store (G4)
        InMemory, // lives with the controller (H5 tab)
    };
    enum class ReadOnlyGuard {
        BlocksSends, // a read-only device: the values move, no command leaves (G4)
        BlocksMovement, // the values do not move either, and the step is not edited (H5 tab)
    };
    enum class Reports {
        // The controller is the page's core: start() registers the device
        // update listener, subscribes the measurement stream, takes the last
        // report and sends the query.
        Subscribed,
        // The host owns the device and its streams: it hands reports to
        // acceptReport() (dropped while paused), device records to
        // setDevice(), and queries when it likes.
        FedByHost,
    };
    struct Options {
        History history = History::Stored;
        ReadOnlyGuard guard = ReadOnlyGuard::BlocksSends;
        Reports reports = Reports::Subscribed;
    };
    static Options g4Options() { return {}; }
    static Options h5TabOptions()
    {
        return { History::InMemory, ReadOnlyGuard::BlocksMovement, Reports::FedByHost };
    }

    enum class Quantity { Voltage, Current };
    enum class StepResult { Sent, OutOfRange, Refused, NotSent };

    static constexpr int kMaxVoltageTenths = 100; // 10.0 V
    static constexpr int kMaxCurrentTenths = 300; // 30.0 mA
    static constexpr int kMinStepTenths = 1;
    static constexpr int kMaxStepTenths = 50;
    static constexpr int kHistoryLimit = 500;
    // The G4 pages' history tables show the newest this many entries.
    static constexpr int kShownHistoryRows = 200;
    static constexpr int kCmdStep = 0x0901;
    static constexpr int kCmdSetOutput = 0x0905;
    static constexpr int kCmdQuery = 0x0907;

    SignalSourceController(std::optional<DeviceModel> device, Options options, QObject* parent = nullptr);
    ~SignalSourceController() override;

    // The opening steps (see Reports); the history is loaded when stored.
    // Nothing without a device.
    void start();
    // Listener and subscription released; nothing is sent or written.
    void close();
    bool isClosed() const { return m_closed; }

    const std::optional<DeviceModel>& device() const { return m_device; }
    void setDevice(DeviceModel device);
    const Options& options() const { return m_options; }

    int voltageTenths() const { return m_voltage; }
    int currentTenths() const { return m_current; }
    double voltage() const { return m_voltage / 10.0; }
    double currentMa() const { return m_current / 10.0; }
    double step() const { return m_step / 10.0; }
    static int maxTenths(Quantity q)
    {
        return q == Quantity::Voltage ? kMaxVoltageTenths : kMaxCurrentTenths;
    }
    int tenths(Quantity q) const { return q == Quantity::Voltage ? m_voltage : m_current; }

    // Shared to this account without the control right.
    bool isReadOnly() const;

    // A value button: by ±1 or ±0.1 (deltaTenths ±10 or ±1). It acts only
    // while the value can move that way inside 0..max; acting, the value
    // moves (limited to the range) and the output is sent. False when it did
    // not act.
    bool nudge(Quantity q, int deltaTenths);
    // A slider being dragged: the value follows, nothing is sent. False when
    // the guard holds the value.
    bool drag(Quantity q, int tenths);
    // The slider let go: the value is set and the output sent once.
    bool release(Quantity q, int tenths);
    // "all_min" / "all_max".
    void setAll(bool max);
    // "save_params": the output with the store flag, then "params_saved".
    void saveParams();
    // Sends the output as it stands; true when the command left.
    bool sendOutput(bool saveParam = false);
    // "query_params": 0x0907; a frame that did not leave is reported.
    bool queryParams();
    // Whether the step may be edited now (false with the guard's toast).
    bool beginStepEdit();
    // Confirms a step in units (0.1..5): "step_set" once sent.
    StepResult setStep(double value);
    // Where a step editor starts: the step, within 0.1..5.
    double stepEditStart() const;
    // The step sheet's title: "set_step_value" with the value to one decimal.
    // A step with its units, one decimal ("2.5 V/mA"): one step moves the
    // voltage by that many volts, the current by that many milliamperes.
    static QString stepText(double value);
    static QString stepSheetTitle(double value);

    // A device report (DCSignalSourceMeasurement): sets both values; other
    // records, and reports while paused, change nothing.
    void acceptReport(const MeasurementPtr& record);
    void setPaused(bool paused) { m_paused = paused; }
    bool isPaused() const { return m_paused; }

    // The history, display form: index 0 is the newest entry. A missing
    // time shows "", a value that is missing or not a number 0.0.
    struct HistoryRow {
        QString dateTime;
        double voltage = 0;
        double currentMa = 0;
    };
    int historyCount() const;
    HistoryRow historyRow(int fromNewest) const;
    // The newest `limit` entries, newest first.
    QList<HistoryRow> newestHistory(int limit = kShownHistoryRows) const;
    // "clear_history": empties and stores the list, then "history_cleared".
    void clearHistory();

    // The status items over the registry's copy of the device (the page's
    // own copy without one): link and badge, "dc_signal_source", and the
    // time of the copy's last report when it is a signal-source report.
    PanelStatusModel::Status status(const DeviceModel* registryCopy) const;

    // "firmware_update": guarded; opens "/ota_upgrade" with the device.
    void openFirmwareUpdate();

    // The payload of 0x0905 for these values (each rounded half away from
    // zero to tenths, then limited to the output range).
    static QList<int> outputPayload(double volts, double milliamps, bool saveParam);
    // The payload of 0x0901 for a step in units, rounded and limited to 1..50.
    static QList<int> stepPayload(double value);
    // A value in units as tenths, halves away from zero.
    static int toTenths(double value);

signals:
    // Values, step or the device changed.
    void changed();
    // The history changed (loaded, appended, cleared).
    void historyChanged();

private:
    bool guardRefuses(bool movement) const;
    void setTenths(Quantity q, int tenths);
    void addHistory();
    void saveHistory();
    void loadHistory();
    void showNotSent() const;

    std::optional<DeviceModel> m_device;
    Options m_options;
    int m_voltage = 0;
    int m_current = 0;
    int m_step = 1;
    bool m_paused = false;
    bool m_started = false;
    bool m_closed = false;
    std::vector<nlohmann::ordered_json> m_history;
    DeviceStreams m_streams;
};
