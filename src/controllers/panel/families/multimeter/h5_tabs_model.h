#pragma once

#include "controllers/panel/template/device_streams.h"
#include "models/device_model.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

class DeviceController;
class MeasuringPanelBase;
class PwmController;
class SignalSourceController;

// The five functions of the colour-screen multimeter (H5) and the tab of its
// page that shows each, for the pages of both sets:
//   tab  title                function byte  queries after the switch
//   0    "category_multimeter"   1            0x0803, 0x0806
//   1    "uart_rs485"            15           0x0C03
//   2    "can"                   17           0x0D03
//   3    "dc_signal_source"      18           0x0907
//   4    "pwm"                   19           0x0E07
//
// A tab the user chooses puts the device into its function, 0x0801
// [FF, FF, f], then queries it; a device shared without the control right
// refuses ("device_share_permission_denied") and the tab stays. The
// "currentFunction" of the device's hardware report (0-4 = the tab, any
// other value the multimeter) moves the page after the next frame and sends
// nothing. Opening sends nothing.
//
// The model also owns what the tabs 3 and 4 show (the signal-source and PWM
// controllers) and routes the device's streams to them: signal-source
// reports to the signal source (dropped while the multimeter is paused),
// "pwmParams" to the PWM, "setPwmResult" with success to "set_success".
class H5TabsModel : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTabCount = 5;
    static constexpr int kSwitchCommand = 0x0801;

    struct Tab {
        QString titleKey;
        int functionByte;
        QList<int> queries;
    };
    static const QList<Tab>& tabs();
    static QStringList titleKeys(); // in tab order
    // The function byte of 0x0801 that a tab selects (the multimeter's for
    // any other index).
    static int functionByte(int tab);
    // The tab of a reported "currentFunction".
    static int tabForFunction(qint64 function);

    // Listens to the device's streams (the registry of `devices`, else the
    // app's) until destroyed.
    H5TabsModel(const DeviceModel& device, DeviceController* devices, QObject* parent = nullptr);
    ~H5TabsModel() override;

    int current() const { return m_current; }
    const DeviceModel& device() const { return m_device; }
    SignalSourceController& signalSource() const { return *m_signal; }
    PwmController& pwm() const { return *m_pwm; }

    // The signal source's reports stop while this multimeter core is paused.
    void followPause(const MeasuringPanelBase& multimeter);

    // A tap on a title: false (nothing sent) for the tab shown, an index out
    // of range or a refusal of the guard; else the switch and the queries go
    // and the tab becomes current.
    bool select(int tab);
    // A reported function: the tab follows after the next frame.
    void followFunction(qint64 function);

    // The routing of the device's streams (tests feed them directly).
    void acceptRecord(const MeasurementPtr& record);
    void acceptParameter(const QVariantMap& message);

signals:
    // The tab shown changed (by a tap or the device's report).
    void currentChanged(int tab);

private:
    void setCurrent(int tab);

    DeviceModel m_device;
    int m_current = 0;
    SignalSourceController* m_signal;
    PwmController* m_pwm;
    DeviceStreams m_streams;
};
