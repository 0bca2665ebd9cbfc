#pragma once

#include "controllers/panel/template/device_streams.h"
#include "controllers/panel/template/marked_measurement.h"
#include "controllers/panel/template/panel_core_family.h"
#include "controllers/panel/template/panel_daily_energy.h"
#include "models/device_model.h"
#include "models/device_settings.h"
#include "platform/broadcast.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class RedrawThrottle;
class DeviceUpdateCallbackHolder;

// The live core of a measuring panel, the same for every family: the device
// from the route, its measurement and parameter subscriptions, the bounded
// buffer, the redraw throttle, pause, clear, the local side of marking, the
// sampling interval the device reports and the alarm-limit entry.
//
// No widgets: the page draws from the state here. Its signals tell it when:
// redraw() comes at the throttled pace after readings (chart cache and list
// rebuild then); stateChanged() comes at once after every other change of the
// page's own state; deviceChanged() at once when the registry's copy of the
// device changed its link or alarm state;
// bufferReset() comes when the family's reset key emptied the buffer (the
// chart resets its zoom), followed by an immediate redraw().
// The buffer's bound and trim rule and the redraw pace are those of the
// platform the page is on (the family's rules(platform)): the desktop trims
// and throttles, the phone drops its oldest entry and debounces.
// Everything runs on the GUI event loop; once close() ran, late stream
// events and timer firings change nothing.
class MeasuringPanelBase : public QObject
{
    Q_OBJECT
public:
    enum class MarkStart { Started, EmptyBuffer, NoDevice };

    MeasuringPanelBase(const PanelCoreFamily& family, std::optional<DeviceModel> device,
        PanelPlatform platform = PanelPlatform::Desktop, QObject* parent = nullptr);
    ~MeasuringPanelBase() override;

    // The device controller whose change notices the panel follows (the one
    // its page was handed); without one, the registry's. Before start().
    void useDevices(DeviceController* devices) { m_devices = devices; }
    // Set-up after the device was taken: settings, subscriptions, the device
    // update listener, the family's open commands. Nothing without a device.
    void start();
    // Release: listener, subscriptions, timer, then the family's close hook.
    // Sends nothing of its own.
    void close();
    bool isClosed() const { return m_closed; }

    const PanelCoreFamily& family() const { return m_family; }
    PanelPlatform platform() const { return m_platform; }
    // The family's rules for that platform: buffer, redraw pace, list.
    const PanelPlatformRules& rules() const { return m_rules; }
    const std::optional<DeviceModel>& device() const { return m_device; }
    const std::vector<MarkedMeasurement>& measurements() const { return m_measurements; }
    // The newest buffered reading, else the device's last measurement when it
    // is of the family's class, else null.
    MeasurementPtr currentReading() const;
    double samplingInterval() const { return m_samplingInterval; }
    bool samplingIntervalReceived() const { return m_samplingIntervalReceived; }
    const DeviceSettings& settings() const { return m_settings; }
    bool isPaused() const { return m_isPaused; }
    bool isMarking() const { return m_isMarking; }
    qint64 receivedCount() const { return m_receivedCount; }
    // Set after every trim of the buffer; the chart rebuilds its cache then.
    bool trimmedSinceLastRedraw() const { return m_trimmed; }
    RedrawThrottle& throttle() { return *m_throttle; }
    // Per-page state of the family's parameter handlers and hooks ("d9Params",
    // a series count, a cached parameter set, ...). Starts empty.
    QVariantMap& familyState() { return m_familyState; }
    const QVariantMap& familyState() const { return m_familyState; }
    // The family's daily energy, once the service answered: one value per
    // counter of the platform's rules (dailyEnergyCounterKeys, else the family's).
    const DailyEnergyValues& dailyEnergy() const { return m_dailyEnergy; }
    // Bumped at every clear and at close: an answer of the service started
    // under an older generation comes too late and is dropped by its hook.
    int generation() const { return m_generation; }

    // Shared to this account without the control right.
    bool controlRestricted() const;
    // Shows the guard toast and returns false for a restricted device.
    bool checkControlRight() const;

    // The reading rule and the parameter rule (the subscriptions call them).
    void acceptReading(const MeasurementPtr& record);
    void acceptParameter(const QVariantMap& message);
    // The rule for the registry's change notices of the device (one per
    // change): reported parts (battery, firmware, mode) replace the device and
    // give stateChanged(); a link or alert change gives deviceChanged(); a
    // reading alone waits for the redraw pace.
    void acceptDeviceChange(const DeviceModel& device, DeviceChanges what);

    void togglePause();
    void clearLocalData();
    // The sampling sheet's confirmed value. The "received" flag stays unless
    // the family counts a confirmed value as reported (`reported`).
    void setSamplingInterval(double seconds, bool reported = false);
    void setDevice(DeviceModel device);
    void setSettings(DeviceSettings settings);
    // Stores the current settings for the device (nothing without one).
    QCoro::Task<void> saveSettings();

    // Marking in two steps. beginMark() checks the buffer and device (with the
    // info toasts), notes the newest entry as the target and, when the family
    // says so, starts dropping readings; completeMark() ends that and, with a
    // note (empty: none), marks the family's target (the newest entry, or the
    // noted one while it is still buffered), toasts "marked" and posts the
    // sign without waiting. No note, or the noted entry gone: nothing changes.
    MarkStart beginMark();
    // The entry beginMark() noted (null when not marking).
    MeasurementPtr markTarget() const { return m_markTarget; }
    void completeMark(const std::optional<QString>& note);
    // Posts one marked reading to the family's sign endpoint; outcome by toasts.
    QCoro::Task<void> writeSignToDatabase(MeasurementPtr measurement, QString note);

    // Alarm limits: guarded; opens the family's limits route and refreshes
    // the device record when it closes with true.
    void openNotificationSettings();
    void refreshDeviceInfo();

signals:
    void redraw();
    void stateChanged();
    // The registry's copy changed in its link or alarm state: the frame's
    // status items redraw at once.
    void deviceChanged(DeviceChanges what);
    void bufferReset();

private:
    void sendOpenCommands();
    void takeIntoBuffer(const MeasurementPtr& record);
    bool applyFrequency(const QVariantMap& message);
    QCoro::Task<void> fetchDailyEnergy();

    const PanelCoreFamily& m_family;
    const PanelPlatform m_platform;
    const PanelPlatformRules m_rules;
    std::optional<DeviceModel> m_device;
    DeviceStreams m_streams;
    QPointer<DeviceController> m_devices;
    std::vector<MarkedMeasurement> m_measurements;
    double m_samplingInterval = 1.0;
    bool m_samplingIntervalReceived = false;
    DeviceSettings m_settings;
    bool m_isPaused = false;
    bool m_isMarking = false;
    MeasurementPtr m_markTarget;
    QVariant m_resetKey;
    QVariantMap m_familyState;
    DailyEnergyValues m_dailyEnergy;
    int m_generation = 0;
    qint64 m_receivedCount = 0;
    bool m_trimmed = false;
    bool m_started = false;
    bool m_closed = false;
    RedrawThrottle* m_throttle;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
