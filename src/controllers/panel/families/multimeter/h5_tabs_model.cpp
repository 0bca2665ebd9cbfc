/*
 * Keeps the current tab of five and passes a device's records, messages and updates on to the
 * signal-source and PWM controllers it owns. The tab changes in two ways: select() checks the
 * control right and sends commands first, while followFunction() follows the device's own report
 * and sends nothing. Both end in setCurrent(), which emits only on a real change.
 */
#include "controllers/panel/families/multimeter/h5_tabs_model.h"

#include "controllers/panel/pwm/pwm_controller.h"
#include "controllers/panel/signal_source/signal_source_controller.h"
#include "controllers/panel/template/control_guard.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_commands.h"
#include "models/dc_measurements.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"

#include <QTimer>

const QList<H5TabsModel::Tab>& H5TabsModel::tabs()
{
    // The position in this table is the tab index by which titles, function bytes and queries are
    // looked up. The function byte is a separate number: tab 1 is switched to with 15.
    static const QList<Tab> table {
        { QStringLiteral("category_multimeter"), 1, { 0x0803, 0x0806 } },
        { QStringLiteral("uart_rs485"), 15, { 0x0C03 } },
        { QStringLiteral("can"), 17, { 0x0D03 } },
        { QStringLiteral("dc_signal_source"), 18, { SignalSourceController::kCmdQuery } },
        { QStringLiteral("pwm"), 19, { PwmController::kCmdQuery } },
    };
    return table;
}

QStringList H5TabsModel::titleKeys()
{
    QStringList keys;
    for (const Tab& t : tabs())
        keys << t.titleKey;
    return keys;
}

int H5TabsModel::functionByte(int tab)
{
    return tab >= 0 && tab < kTabCount ? tabs()[tab].functionByte : tabs()[0].functionByte;
}

int H5TabsModel::tabForFunction(qint64 function)
{
    // The reported function is compared with tab indexes, not with the function bytes: 3 gives tab
    // 3, while 0, negative numbers and those from kTabCount up give the first tab.
    return function >= 1 && function < kTabCount ? int(function) : 0;
}

H5TabsModel::H5TabsModel(const DeviceModel& device, DeviceController* devices, QObject* parent)
    : QObject(parent)
    , m_device(device)
    , m_signal(new SignalSourceController(device, SignalSourceController::h5TabOptions(), this))
    , m_pwm(new PwmController(device, this))
{
    m_signal->start();
    // The multimeter's core reads its own records and messages; the model
    // takes the rest: signal-source reports, the hardware and PWM messages.
    m_streams.listenMeasurements(device.deviceId, this, [this](const MeasurementPtr& r) { acceptRecord(r); });
    m_streams.listenParameters(device.deviceId, this, [this](const QVariantMap& m) { acceptParameter(m); });
    m_streams.listenDeviceUpdates(
        device.deviceId, this,
        [this](const DeviceModel& d, DeviceChanges what) {
            // Other updates are skipped. A report change replaces all three copies together, so
            // the control check in select() and both controllers work from the same device state.
            if (!(what & kDeviceReportChanges))
                return;
            m_device = d;
            m_signal->setDevice(d);
            m_pwm->setDevice(d);
        },
        devices);
}

H5TabsModel::~H5TabsModel()
{
    // The listeners go first, as their callbacks reach into the controllers.
    m_streams.release();
    m_signal->close();
}

void H5TabsModel::followPause(const MeasuringPanelBase& multimeter)
{
    // The connection ends with either object, so the captured reference is not used after the
    // multimeter is gone. The pause state is passed on at the next stateChanged, not at this call.
    connect(&multimeter, &MeasuringPanelBase::stateChanged, m_signal,
        [this, &multimeter] { m_signal->setPaused(multimeter.isPaused()); });
}

bool H5TabsModel::select(int tab)
{
    // Choosing the tab that is already current returns false too, and the device hears nothing.
    if (tab < 0 || tab >= kTabCount || tab == m_current)
        return false;
    // A device watched without the control right stays in its function.
    if (!ControlGuard::check(m_device, QStringLiteral("device_share_permission_denied")))
        return false;
    // The device hears of the switch before a bus page made for the tab asks
    // for its own settings.
    const QString& id = m_device.deviceId;
    PanelCommands::send(id, kSwitchCommand, { 0xFF, 0xFF, tabs()[tab].functionByte });
    for (int query : tabs()[tab].queries)
        PanelCommands::send(id, query, {});
    setCurrent(tab);
    return true;
}

void H5TabsModel::followFunction(qint64 function)
{
    const int target = tabForFunction(function);
    // The target is compared here and again in setCurrent() when the timer fires, because a
    // select() in between may already have moved the tab.
    if (target == m_current)
        return;
    // After the next frame; a model gone meanwhile takes the timer with it.
    QTimer::singleShot(0, this, [this, target] { setCurrent(target); });
}

void H5TabsModel::setCurrent(int tab)
{
    if (tab == m_current)
        return;
    m_current = tab;
    emit currentChanged(tab);
}

void H5TabsModel::acceptRecord(const MeasurementPtr& record)
{
    // Records of other types are ignored, and a null record fails the cast as well.
    if (dynamic_cast<const DCSignalSourceMeasurement*>(record.get()))
        m_signal->acceptReport(record);
}

void H5TabsModel::acceptParameter(const QVariantMap& message)
{
    const QString type = message.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("hardwareInfo")) {
        // A message without this field leaves the tab alone; reading it anyway would give 0 and
        // lead to the first tab.
        if (message.contains(QStringLiteral("currentFunction")))
            followFunction(message.value(QStringLiteral("currentFunction")).toLongLong());
    } else if (type == QLatin1String("pwmParams")) {
        m_pwm->applyParams(message);
    } else if (type == QLatin1String("setPwmResult")) {
        if (PanelCommands::isSuccess(message, type))
            ToastUtil::showSuccess(tr_("set_success"));
    }
}
