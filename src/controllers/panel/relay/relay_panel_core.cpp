/*
 * Runs the relay page: start subscribes to the device's messages and queries its state, the user's
 * actions send commands, and acceptParameter turns the replies into state, toasts and changed
 * signals. Timer tasks are edited in m_tasks only and reach the device through sendTimerTable,
 * while a "relayParameters" reply replaces the whole list. The timer query and the table write
 * share one busy flag and one timeout, which either reply ends. After close, replies are ignored
 * and nothing more is sent.
 */
#include "controllers/panel/relay/relay_panel_core.h"

#include "controllers/panel/template/control_guard.h"
#include "models/device_identity.h"
#include "models/relay_measurement.h"
#include "platform/registry.h"
#include "platform/router.h"
#include "platform/toast_util.h"
#include "services/device_command_request.h"
#include "services/mqtt_message_service.h"
#include "services/storage_service.h"
#include "translations/app_translations.h"

#include <QDebug>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

namespace
{
// Fills the byte of the relay a command does not address. A typed jog time ends at 254, so it
// cannot take this value.
constexpr int kKeepRelay = 255;
}

RelayPanelCore::RelayPanelCore(std::optional<DeviceModel> device, QObject* parent)
    : QObject(parent)
    , m_device(std::move(device))
    , m_timerWait(new QTimer(this))
{
    m_timerWait->setSingleShot(true);
    connect(m_timerWait, &QTimer::timeout, this, [this] {
        // Only a wait that is still pending reports a timeout.
        if (m_closed || !m_timerBusy)
            return;
        m_timerBusy = false;
        ToastUtil::showError(tr_("operation_timeout"));
        emit changed();
    });
}

RelayPanelCore::~RelayPanelCore()
{
    // Harmless after an explicit close, since a second call returns at once.
    close();
}

void RelayPanelCore::start()
{
    if (m_started || !m_device)
        return;
    m_started = true;
    m_onlineAtOpen = m_device->deviceOnline;
    // Listening starts before the queries below, so their replies find a listener.
    m_streams.listenParameters(
        m_device->deviceId, this, [this](const QVariantMap& m) { acceptParameter(m); });
    // The id becomes part of the storage key, so an unsafe one is not looked up. Then, as with a
    // missing or non-numeric entry, m_jogTime keeps its initial value.
    if (DeviceId::isSafeForPath(m_device->deviceId)) {
        bool ok = false;
        const int stored = StorageService::instance().getString(jogTimeKey()).value_or(QString()).toInt(&ok);
        if (ok)
            m_jogTime = stored;
    }
    m_streams.listenDeviceUpdates(m_device->deviceId, this, [this](const DeviceModel& d, DeviceChanges what) {
        if (m_closed || !(what & kDeviceReportChanges))
            return;
        // The online flag of the opening stays: it decided the queries.
        m_device = d;
        emit changed();
    });
    if (m_onlineAtOpen) {
        send(0x0B07, {}, false);
        send(0x0B0B, {}, false);
        // The opening queries fail without a toast. Only the timer query raises the busy flag, and
        // only once its frame was taken.
        if (send(0x0B03, {}, false))
            startTimerWait();
    }
}

void RelayPanelCore::close()
{
    if (m_closed)
        return;
    m_closed = true;
    m_timerWait->stop();
    m_streams.release();
}

bool RelayPanelCore::controlRestricted() const
{
    return m_device && ControlGuard::isRestricted(*m_device);
}

bool RelayPanelCore::checkControlRight() const
{
    return !m_device || ControlGuard::check(*m_device, QStringLiteral("device_share_permission_denied"));
}

bool RelayPanelCore::send(int command, const QList<int>& payload, bool reportFailure)
{
    if (!m_device || m_closed)
        return false;
    if (sendDeviceCommand(m_device->deviceId, command, payload))
        return true;
    if (reportFailure)
        showCommandNotSent();
    return false;
}

void RelayPanelCore::sendControl(int relay1, int relay2)
{
    if (!m_device || !checkControlRight())
        return;
    // Byte 02 comes first, then one byte per relay: switching relay 1 on sends 02 01 FF.
    if (send(0x0B05, { 0x02, relay1, relay2 }, true))
        ToastUtil::showInfo(tr_("sending"));
}

void RelayPanelCore::switchRelay(int relay, bool on)
{
    const int action = on ? 1 : 0;
    sendControl(relay == 1 ? action : kKeepRelay, relay == 2 ? action : kKeepRelay);
}

void RelayPanelCore::jogRelay(int relay)
{
    // The relay's byte carries the time in tenths of a second, where switchRelay puts 0 or 1: 1.5
    // s on relay 2 sends 02 FF 0F.
    sendControl(relay == 1 ? m_jogTime : kKeepRelay, relay == 2 ? m_jogTime : kKeepRelay);
}

bool RelayPanelCore::sendInitState(bool relay1On, bool relay2On)
{
    if (!m_device)
        return false;
    // Bit 0 stands for relay 1 and bit 1 for relay 2: both on gives 3, relay 2 alone gives 2.
    return send(0x0B09, { (relay1On ? 1 : 0) | (relay2On ? 2 : 0) }, true);
}

bool RelayPanelCore::confirmInitState(bool relay1On, bool relay2On)
{
    if (!sendInitState(relay1On, relay2On))
        return false;
    ToastUtil::showInfo(tr_("init_state_command_sent"));
    return true;
}

std::optional<int> RelayPanelCore::jogVerdict(const QString& text) const
{
    // Shared by both jog confirmations, so they accept the same texts and show the same range on a
    // bad one.
    const std::optional<int> tenths = jogTenthsFromText(text);
    if (!tenths)
        ToastUtil::showInfo(trParams(QStringLiteral("jog_time_invalid"),
            { { QStringLiteral("min"), QStringLiteral("0.2") },
                { QStringLiteral("max"), QStringLiteral("25.4") } }));
    return tenths;
}

bool RelayPanelCore::confirmJogTime(const QString& text)
{
    const std::optional<int> tenths = jogVerdict(text);
    if (!tenths)
        return false;
    // The save is a coroutine that is not awaited here, so m_jogTime may change only after this
    // method has returned.
    saveJogTime(*tenths);
    ToastUtil::showSuccess(tr_("jog_time_set"));
    return true;
}

bool RelayPanelCore::confirmTaskJogTime(int index, int generation, const QString& text)
{
    const std::optional<int> tenths = jogVerdict(text);
    if (!tenths)
        return false;
    // Each received table raises m_tasksGeneration. An index picked from an earlier table may
    // point to a different task by now, so it is not applied.
    if (generation == m_tasksGeneration)
        setTaskAction(index, RelayAction::jog, *tenths);
    ToastUtil::showSuccess(tr_("jog_time_set"));
    return true;
}

QString RelayPanelCore::jogTimeKey() const
{
    // Dereferences m_device, so callers must have checked it.
    return QStringLiteral("relay_jog_time_") + m_device->deviceId;
}

QCoro::Task<void> RelayPanelCore::saveJogTime(int tenths)
{
    if (!m_device)
        co_return;
    // The object can be destroyed while the write is pending. The pointer is then null, and no
    // member may be touched after the co_await until it has been tested.
    QPointer<RelayPanelCore> self(this);
    if (DeviceId::isSafeForPath(m_device->deviceId)) {
        co_await StorageService::instance().saveString(jogTimeKey(), QString::number(tenths));
        if (!self || self->m_closed)
            co_return;
    } else {
        // With an unsafe id nothing is stored, and the new time lasts only as long as this object.
        qDebug() << DeviceId::unsafeIdError(m_device->deviceId);
    }
    m_jogTime = tenths;
    emit changed();
}

void RelayPanelCore::openFirmwareUpdate()
{
    if (!m_device || !checkControlRight())
        return;
    Router::toNamed(QStringLiteral("/ota_upgrade"),
        QVariantMap { { QStringLiteral("deviceId"), m_device->deviceId },
            { QStringLiteral("deviceName"), m_device->deviceName },
            { QStringLiteral("deviceVersion"), m_device->deviceVersion.value_or(QString()) } });
}

void RelayPanelCore::startTimerWait()
{
    m_timerBusy = true;
    // Starting a running timer begins its interval anew, so a table sent during a query's wait
    // gets the full time.
    m_timerWait->start(m_timerReplyTimeoutMs);
    emit changed();
}

// Emits nothing itself: callers emit changed after their own updates.
void RelayPanelCore::endTimerWait()
{
    m_timerBusy = false;
    m_timerWait->stop();
}

void RelayPanelCore::queryTimer()
{
    if (m_timerBusy)
        return;
    // A frame that was not taken gets no reply, so it must not start a wait.
    if (send(0x0B03, {}, true))
        startTimerWait();
}

void RelayPanelCore::sendTimerTable()
{
    if (!m_device || !checkControlRight())
        return;
    const QByteArray table = RelayTimerCodec::encodeTable(m_tasks);
    QList<int> payload;
    payload.reserve(table.size());
    // A plain char may be signed; without the cast a byte such as 0xFF could enter the list as -1.
    for (char b : table)
        payload.append(quint8(b));
    if (send(0x0B01, payload, true))
        startTimerWait();
}

bool RelayPanelCore::addTask()
{
    if (!checkControlRight())
        return false;
    if (m_tasks.size() >= kMaxTasks) {
        ToastUtil::showInfo(trParams(
            QStringLiteral("max_timer_tasks"), { { QStringLiteral("count"), QString::number(kMaxTasks) } }));
        return false;
    }
    m_tasks.append(RelayTimerCodec::defaultTask());
    ToastUtil::showInfo(tr_("timer_added"));
    emit changed();
    return true;
}

void RelayPanelCore::deleteTask(int index)
{
    // A reply can replace the list with a shorter one at any time, so this method and the setters
    // below drop an index that is no longer valid.
    if (!validIndex(index))
        return;
    m_tasks.removeAt(index);
    ToastUtil::showInfo(tr_("timer_deleted"));
    emit changed();
}

void RelayPanelCore::setTaskEnabled(int index, bool enabled)
{
    if (!validIndex(index))
        return;
    m_tasks[index].enabled = enabled;
    emit changed();
}

void RelayPanelCore::setTaskRepeat(int index, RelayRepeat repeat)
{
    if (!validIndex(index))
        return;
    RelayTimerCodec::setRepeat(m_tasks[index], repeat);
    emit changed();
}

void RelayPanelCore::setTaskChannel(int index, RelayChannel channel)
{
    if (!validIndex(index))
        return;
    m_tasks[index].channel = channel;
    emit changed();
}

void RelayPanelCore::setTaskAction(int index, RelayAction action, int jogTime)
{
    // A jog needs 2 to 254 tenths. For other actions the argument is ignored and 0 stored, so a
    // task keeps no stale jog time.
    if (!validIndex(index) || (action == RelayAction::jog && (jogTime < 2 || jogTime > 254)))
        return;
    m_tasks[index].action = action;
    m_tasks[index].jogTime = action == RelayAction::jog ? jogTime : 0;
    emit changed();
}

void RelayPanelCore::setTaskTime(int index, const RelaySchedule& time)
{
    if (!validIndex(index))
        return;
    m_tasks[index].time = time;
    emit changed();
}

std::optional<int> RelayPanelCore::jogTenthsFromText(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d*\\.?\\d*$"));
    const QString t = text.trimmed();
    if (!pattern.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double seconds = t.toDouble(&ok);
    // The limits apply before rounding: 0.19 is refused although it would round to 0.2, and 25.39
    // becomes 254, so the result stays within 2 to 254.
    if (!ok || seconds < 0.2 || seconds > 25.4)
        return std::nullopt;
    // Rounded on the digits as typed rather than on the binary value, so a
    // typed half always goes up.
    const int point = t.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? t : t.left(point);
    const QString fraction = point < 0 ? QString() : t.mid(point + 1);
    // "1.25" gives 10 + 2, and the second decimal 5 lifts it to 13; "0.96" carries over to 10.
    // Later decimals do not count, so "1.249" gives 12. An empty whole part, as in ".5", reads as
    // 0.
    int tenths = whole.toInt() * 10 + (fraction.size() > 0 ? fraction[0].digitValue() : 0);
    if (fraction.size() > 1 && fraction[1].digitValue() >= 5)
        ++tenths;
    return tenths;
}

void RelayPanelCore::applyRelayStatus(int status)
{
    m_relayStatus = status;
    emit changed();
    // Relies on acceptParameter having checked m_device. The record is stamped with the local time
    // of arrival, not a time from the message.
    auto record = std::make_shared<RelayMeasurement>(
        m_device->deviceId, QDateTime::currentDateTime(), RelayFields { status });
    // The home card and the device's last measurement follow the relay state.
    if (auto* devices = Registry::instance().find<DeviceController>())
        devices->updateDeviceMeasurement(m_device->deviceId, record);
}

void RelayPanelCore::acceptParameter(const QVariantMap& message)
{
    if (m_closed || !m_device)
        return;
    const QString type = message.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("relayStatus")) {
        applyRelayStatus(message.value(QStringLiteral("relayStatus")).toInt());
    } else if (type == QLatin1String("relayParameters")) {
        // Ended before the list is replaced, so the single changed below shows the new tasks and
        // the idle state together.
        endTimerWait();
        m_tasks = RelayTimerCodec::decodeTable(
            RelayTimerCodec::tableFromMessage(message.value(QStringLiteral("relayTimers")).toList()),
            QDateTime::currentDateTime());
        ++m_tasksGeneration;
        emit changed();
        ToastUtil::showInfo(tr_("timer_params_received"));
    } else if (type == QLatin1String("setRelayParametersResult")) {
        endTimerWait();
        emit changed();
        ToastUtil::showSuccess(tr_("setting_success"));
    } else if (type == QLatin1String("controlRelayResult")) {
        // Removes the "sending" toast that sendControl may have left, so the success does not
        // appear beside it.
        ToastUtil::cancelAllToasts();
        ToastUtil::showSuccess(tr_("control_success"));
    } else if (type == QLatin1String("relayInitState")) {
        m_initState = message.value(QStringLiteral("initState")).toInt();
        emit changed();
    } else if (type == QLatin1String("setRelayInitStateResult")) {
        ToastUtil::showSuccess(tr_("init_state_set_success"));
    }
}
