/*
 * Runs the live state of a measuring page: it takes in readings, parameter messages and record
 * changes, updates the page's data and signals when to draw. The constructor picks the platform's
 * rules and wires the throttle; start() then loads the settings, subscribes and sends the open
 * commands, once. Readings pass from acceptReading() through the buffer and the family's hook to
 * the throttle, while most other changes signal at once. close() ends the intake, and the closed
 * flag, the shared alive flag and the generation number let late work notice it.
 */
#include "controllers/panel/template/measuring_panel_base.h"

#include "controllers/device_controller.h"
#include "controllers/panel/template/control_guard.h"
#include "controllers/panel/template/panel_core_family.h"
#include "controllers/panel/template/redraw_throttle.h"
#include "platform/registry.h"
#include "platform/router.h"
#include "platform/toast_util.h"
#include "services/api_service.h"
#include "services/mqtt_message_service.h"
#include "services/storage_service.h"
#include "translations/app_translations.h"

#include <QDebug>
#include <QPointer>

#include <utility>

#include <nlohmann/json.hpp>

namespace
{

RedrawThrottle::Mode throttleMode(const PanelRedrawPace& pace)
{
    return pace.kind == PanelRedrawPace::Kind::Debounce ? RedrawThrottle::Mode::Debounce
                                                        : RedrawThrottle::Mode::Throttle;
}

}

// The family is kept by reference, so it must outlive the panel. Members are built in declaration
// order: m_rules precedes m_throttle in the class, so the throttle can read its interval and mode
// from it.
MeasuringPanelBase::MeasuringPanelBase(
    const PanelCoreFamily& family, std::optional<DeviceModel> device, PanelPlatform platform, QObject* parent)
    : QObject(parent)
    , m_family(family)
    , m_platform(platform)
    , m_rules(family.rules(platform))
    , m_device(std::move(device))
    , m_throttle(new RedrawThrottle(m_rules.redraw.ms, throttleMode(m_rules.redraw), this))
{
    m_throttle->setMaxWait(m_rules.redraw.maxWaitMs);
    connect(m_throttle, &RedrawThrottle::redraw, this, [this] {
        if (m_closed)
            return;
        // m_trimmed is cleared only after the signal, so directly connected slots can still read
        // it while they redraw.
        emit redraw();
        m_trimmed = false;
    });
}

MeasuringPanelBase::~MeasuringPanelBase()
{
    // Covers a panel that was not closed by hand; after an earlier close() this returns at once.
    close();
}

void MeasuringPanelBase::start()
{
    // One start only: a second run would subscribe and send the open commands again. A panel
    // closed before its start stays unstarted.
    if (!m_device || m_started || m_closed)
        return;
    m_started = true;
    // Loaded before the first stateChanged(), so the page's first drawing already has the device's
    // settings.
    m_settings = StorageService::instance().getDeviceSettingsOrDefault(m_device->deviceId);
    emit stateChanged();
    const QString& id = m_device->deviceId;
    m_streams.listenMeasurements(id, this, [this](const MeasurementPtr& r) { acceptReading(r); });
    m_streams.listenParameters(id, this, [this](const QVariantMap& m) { acceptParameter(m); });
    m_streams.listenDeviceUpdates(
        id, this, [this](const DeviceModel& d, DeviceChanges what) { acceptDeviceChange(d, what); },
        m_devices.data());
    // Sent after the streams are subscribed, so that a quick answer finds its listener.
    sendOpenCommands();
    if (m_family.afterOpen)
        m_family.afterOpen(*this);
    if (m_family.dailyEnergy.appliesTo(m_device->deviceId))
        fetchDailyEnergy();
    else if (!m_family.dailyEnergy.endpoint.isEmpty() && m_rules.logsDailyEnergyChecks)
        qDebug().noquote() << QStringLiteral("设备ID不符合要求: ") + id;
}

QCoro::Task<void> MeasuringPanelBase::fetchDailyEnergy()
{
    const QString endpoint = m_family.dailyEnergy.endpoint;
    const ApiService::Params query { { QStringLiteral("DeviceId"), m_device->deviceId } };
    // The coroutine shares ownership of the flag, so it can read it even after the panel is
    // destroyed, when no member may be touched.
    const std::shared_ptr<bool> alive = m_alive;
    const ApiResult reply = co_await ApiService::instance().get(endpoint, query);
    // A reply after the page closed changes nothing.
    if (!*alive)
        co_return;
    if (!reply.ok()) {
        qDebug().noquote() << QStringLiteral("获取电量数据异常: ") + reply.error();
        co_return;
    }
    // This block only logs: the reply goes on to the parser whatever its code is. The iterator is
    // dereferenced only when the body is an object that has the key, and a long code is cut to 40
    // characters.
    if (m_rules.logsDailyEnergyChecks) {
        const nlohmann::json& body = reply.value();
        const auto code = body.is_object() ? body.find("code") : body.end();
        const bool zero = body.is_object() && code != body.end() && code->is_number_integer() && *code == 0;
        if (body.is_object() && !zero)
            qDebug().noquote() << QStringLiteral("获取电量数据失败: code=")
                    + QString::fromStdString(code == body.end() ? std::string("null")
                            : code->is_primitive()              ? code->dump().substr(0, 40)
                                                                : std::string(code->type_name()));
    }
    // A copy, since the family is const: the platform's counter keys replace the family's here
    // only when the platform names some.
    PanelDailyEnergy rule = m_family.dailyEnergy;
    if (!m_rules.dailyEnergyCounterKeys.isEmpty())
        rule.counterKeys = m_rules.dailyEnergyCounterKeys;
    QString error;
    const bool read
        = PanelDailyEnergyParse::apply(reply.value(), QDate::currentDate(), rule, m_dailyEnergy, &error);
    if (!error.isEmpty())
        qDebug().noquote() << QStringLiteral("获取电量数据异常: ") + error;
    // An error also signals; a reply that gave neither values nor an error leaves the page as it
    // is.
    if (read || !error.isEmpty())
        emit stateChanged();
}

void MeasuringPanelBase::sendOpenCommands()
{
    auto* mqtt = Registry::instance().find<MqttMessageService>();
    if (!mqtt)
        return;
    for (const PanelCommand& c : m_family.openCommands)
        mqtt->dataCombine(m_device->deviceId, c.code, c.payload, int(c.payload.size()));
}

void MeasuringPanelBase::close()
{
    if (m_closed)
        return;
    // Both flags are set before anything is released, so whatever runs during the steps below
    // already sees a closed panel. The family's hook comes last, and only for a panel that had
    // started.
    m_closed = true;
    *m_alive = false;
    m_streams.release();
    m_throttle->stop();
    ++m_generation;
    if (m_started && m_family.onClose)
        m_family.onClose(*this);
}

MeasurementPtr MeasuringPanelBase::currentReading() const
{
    if (!m_measurements.empty())
        return m_measurements.back().measurement;
    // The record's last measurement may be of another family's class, so it passes the same
    // accepts() test as a streamed reading. A family without that test gets null here.
    if (m_device && m_device->lastMeasurement && m_family.accepts
        && m_family.accepts(*m_device->lastMeasurement))
        return m_device->lastMeasurement;
    return nullptr;
}

bool MeasuringPanelBase::controlRestricted() const
{
    return m_device && ControlGuard::isRestricted(*m_device);
}

bool MeasuringPanelBase::checkControlRight() const
{
    // Without a device there is nothing to guard, so the check passes; callers that need a device
    // test for it themselves.
    return !m_device || ControlGuard::check(*m_device, m_family.guardToastKey);
}

void MeasuringPanelBase::acceptReading(const MeasurementPtr& record)
{
    // Marking blocks readings only in families that ask for it. Readings dropped here or during a
    // pause are not kept for later: they reach neither the buffer, the reset key nor the count.
    const bool dropWhileMarking = m_isMarking && m_family.marking.stopsIntake;
    if (m_closed || m_isPaused || dropWhileMarking || !record || !m_family.accepts
        || !m_family.accepts(*record))
        return;
    bool changed = false;
    if (m_family.buffer.resetKey) {
        QVariant key = m_family.buffer.resetKey(*record);
        // The first key has nothing to compare with, so it is only stored. With keys 1, 1, 2 the
        // third reading empties the buffer and then becomes its first entry.
        changed = m_resetKey.isValid() && key != m_resetKey;
        m_resetKey = std::move(key);
        if (changed) {
            m_measurements.clear();
            m_trimmed = true;
            emit bufferReset();
        }
    }
    // The buffer comes before the hook, so onReading already finds this reading as the newest
    // entry and in the count.
    takeIntoBuffer(record);
    if (m_family.onReading)
        m_family.onReading(*this, *record);
    // A new series redraws at once, whatever the last redraw was and
    // whatever the page's pace.
    if (changed)
        m_throttle->redrawNow();
    else
        m_throttle->request();
}

void MeasuringPanelBase::takeIntoBuffer(const MeasurementPtr& record)
{
    m_measurements.push_back(MarkedMeasurement { record, false, std::nullopt });
    // Trim cuts down to bufferKeep, so the next cut is some readings away; otherwise just the
    // oldest entry goes. With a maximum of 10 and a keep of 6, the eleventh entry drops 5 under
    // Trim and 1 without it.
    if (int(m_measurements.size()) > m_rules.bufferMax) {
        const size_t keep = size_t(
            m_rules.overflow == PanelBufferPolicy::Overflow::Trim ? m_rules.bufferKeep : m_rules.bufferMax);
        const auto drop = m_measurements.size() - keep;
        m_measurements.erase(m_measurements.begin(), m_measurements.begin() + qsizetype(drop));
        m_trimmed = true;
    }
    // Counts accepted readings, not buffered ones: trims, resets and clears do not lower it.
    ++m_receivedCount;
}

void MeasuringPanelBase::acceptParameter(const QVariantMap& message)
{
    if (m_closed)
        return;
    const QString type = message.value(QStringLiteral("type")).toString();
    bool changed = false;
    // The interval rule and the family's handlers are not exclusive: every handler registered for
    // the type runs, and however many report a change, the page gets one stateChanged().
    if (type == m_family.intervalMessageType)
        changed = applyFrequency(message);
    for (const PanelParameterHandler& h : m_family.parameterHandlers)
        if (h.type == type && h.apply && h.apply(message, *this))
            changed = true;
    if (changed)
        emit stateChanged();
}

bool MeasuringPanelBase::applyFrequency(const QVariantMap& message)
{
    const QVariant f = message.value(QStringLiteral("frequency"));
    // Only whole numbers: a real or a text keeps the previous interval.
    const auto id = f.metaType().id();
    if (id != QMetaType::Int && id != QMetaType::LongLong && id != QMetaType::UInt
        && id != QMetaType::ULongLong)
        return false;
    // The message counts in tenths of a second: a frequency of 25 gives 2.5 seconds.
    m_samplingInterval = double(f.toLongLong()) / 10.0;
    m_samplingIntervalReceived = true;
    if (m_rules.logsIntervalReport)
        qDebug().noquote() << QStringLiteral("收到采样间隔: ") + QString::number(m_samplingInterval, 'f', 1)
                + QStringLiteral("秒");
    if (!m_rules.intervalLogKey.isEmpty())
        qDebug().noquote() << tr_(m_rules.intervalLogKey) + QStringLiteral(": ")
                + QString::number(m_samplingInterval, 'f', 1) + tr_(QStringLiteral("seconds"));
    return true;
}

void MeasuringPanelBase::togglePause()
{
    m_isPaused = !m_isPaused;
    emit stateChanged();
}

void MeasuringPanelBase::clearLocalData()
{
    m_measurements.clear();
    // Forgetting the key makes the next reading count as the first of its series, so it does not
    // raise bufferReset() even if its key differs from the last one.
    m_resetKey = QVariant();
    // Raised before the hook runs, so requests the hook starts belong to the new generation.
    ++m_generation;
    if (m_family.onClear)
        m_family.onClear(*this);
    emit stateChanged();
    const QString& toast = m_rules.clearToastKey.isEmpty() ? m_family.clearToastKey : m_rules.clearToastKey;
    if (!toast.isEmpty())
        ToastUtil::showSuccess(tr_(toast));
}

void MeasuringPanelBase::setSamplingInterval(double seconds, bool reported)
{
    if (m_closed)
        return;
    m_samplingInterval = seconds;
    if (reported)
        m_samplingIntervalReceived = true;
    emit stateChanged();
}

void MeasuringPanelBase::acceptDeviceChange(const DeviceModel& device, DeviceChanges what)
{
    if (m_closed)
        return;
    // What the device reports of itself goes into the page's copy, and the
    // page redraws at once.
    if (what & kDeviceReportChanges) {
        // Tested first, so a notice with both battery and link bits ends here and gives
        // stateChanged() alone.
        setDevice(device);
        return;
    }
    // Only the signal goes out; the page's own copy in m_device stays as it was.
    if (what & (DeviceChange::Link | DeviceChange::Alert)) {
        emit deviceChanged(what);
        return;
    }
    // A reading alone: while readings are taken the stream has woken the
    // redraw already; while paused the frame follows the registry's copy at
    // the redraw pace.
    if (m_isPaused)
        m_throttle->request();
}

void MeasuringPanelBase::setDevice(DeviceModel device)
{
    m_device = std::move(device);
    emit stateChanged();
}

void MeasuringPanelBase::setSettings(DeviceSettings settings)
{
    if (m_closed)
        return;
    m_settings = std::move(settings);
    emit stateChanged();
}

QCoro::Task<void> MeasuringPanelBase::saveSettings()
{
    if (!m_device)
        co_return;
    // Both values are copied before the wait, so the save does not depend on members that may
    // change or vanish meanwhile.
    const QString id = m_device->deviceId;
    const DeviceSettings s = m_settings;
    co_await StorageService::instance().saveDeviceSettings(id, s);
}

MeasuringPanelBase::MarkStart MeasuringPanelBase::beginMark()
{
    if (m_measurements.empty()) {
        ToastUtil::showInfo(tr_("no_measurement_data"));
        return MarkStart::EmptyBuffer;
    }
    if (!m_device) {
        ToastUtil::showInfo(tr_("device_info_not_exist"));
        return MarkStart::NoDevice;
    }
    m_isMarking = true;
    m_markTarget = m_measurements.back().measurement;
    emit stateChanged();
    return MarkStart::Started;
}

void MeasuringPanelBase::completeMark(const std::optional<QString>& note)
{
    m_isMarking = false;
    // Takes the target and clears it in one step, so markTarget() is null before any signal below.
    const MeasurementPtr noted = std::exchange(m_markTarget, nullptr);
    MarkedMeasurement* entry = nullptr;
    if (note && !m_measurements.empty() && !m_closed) {
        // Identity compares pointers, not contents, so an equal reading that arrived separately
        // does not match. The search runs from the newest entry back.
        if (m_family.marking.target == PanelMarkPolicy::Target::Newest)
            entry = &m_measurements.back();
        else
            for (auto it = m_measurements.rbegin(); it != m_measurements.rend() && !entry; ++it)
                if (it->measurement == noted)
                    entry = &*it;
    }
    const bool byIdentity = m_family.marking.target == PanelMarkPolicy::Target::Identity;
    // The reading shown in the dialog is marked even when it already left the
    // buffer: the service still gets it.
    const bool markGone = byIdentity && note && noted && !m_closed;
    // Reached on cancel, after close, or when the newest entry is wanted from an empty buffer. The
    // signal is still needed because m_isMarking has changed.
    if (!entry && !markGone) {
        emit stateChanged();
        return;
    }
    const MeasurementPtr target = entry ? entry->measurement : noted;
    // An empty note marks the entry without a note, while the service below receives the empty
    // text itself.
    if (entry)
        *entry = MarkedMeasurement { target, true,
            note->isEmpty() ? std::nullopt : std::optional<QString>(*note) };
    emit stateChanged();
    if (m_family.marking.successToast)
        ToastUtil::showSuccess(tr_("marked"));
    else
        ToastUtil::showInfo(tr_("marked"));
    writeSignToDatabase(target, *note);
}

QCoro::Task<void> MeasuringPanelBase::writeSignToDatabase(MeasurementPtr measurement, QString note)
{
    // The toasts may come after the page has closed: nothing here touches it
    // after the request.
    if (!m_device || !measurement || m_family.signFields.isEmpty()) {
        ToastUtil::showInfo(tr_("mark_success_db_exception"));
        co_return;
    }
    const nlohmann::ordered_json body = m_family.signBody(m_device->deviceId, *measurement, note);
    const QString endpoint = m_family.signEndpoint;
    // Copied out of the family before the wait, because it is called after the reply, when the
    // panel may be gone.
    const auto refusalToast = m_family.signRefusalToast;
    const ApiResult reply = co_await ApiService::instance().postJson(endpoint, body);
    if (!reply.ok() || !reply.value().is_object()) {
        qDebug() << "写入标记失败:" << (reply.ok() ? QStringLiteral("not an object") : reply.error());
        ToastUtil::showInfo(tr_("mark_success_db_exception"));
        co_return;
    }
    const nlohmann::json& j = reply.value();
    const auto code = j.find("code");
    // Success stays silent: completeMark() has already shown its "marked" toast.
    if (code != j.end() && code->is_number_integer() && code->get<qint64>() == 0)
        co_return;
    QString message = tr_("write_failed");
    // A missing or null key leaves handled false, so the next key is tried. A key with a
    // non-string value sets handled but returns false. So a null "message" with "msg" set to
    // "full" yields "full", while a "message" of 5 stops the search and leads to the exception
    // toast.
    auto pick = [&](const char* key, bool& handled) -> bool {
        const auto it = j.find(key);
        if (it == j.end() || it->is_null())
            return false;
        handled = true;
        if (!it->is_string())
            return false;
        message = QString::fromStdString(it->get<std::string>());
        return true;
    };
    bool handled = false;
    bool ok = pick("message", handled);
    if (!handled)
        ok = pick("msg", handled);
    if (handled && !ok) {
        ToastUtil::showInfo(tr_("mark_success_db_exception"));
        co_return;
    }
    // The family's own wording gets no text when the reply had neither key, so it can tell that
    // from a real message.
    if (refusalToast) {
        ToastUtil::showInfo(refusalToast(handled ? std::optional<QString>(message) : std::nullopt));
        co_return;
    }
    ToastUtil::showInfo(
        trParams(QStringLiteral("mark_success_db_error"), { { QStringLiteral("error"), message } }));
}

void MeasuringPanelBase::openNotificationSettings()
{
    // The right is checked last, so a panel without a device or a limits route shows no guard
    // toast.
    if (!m_device || m_family.limitsRoute.isEmpty() || !checkControlRight())
        return;
    // The limits page may outlive this panel; the guarded pointer turns the callback into a no-op
    // then.
    QPointer<MeasuringPanelBase> self(this);
    auto refresh = [self](const QVariant& result) {
        if (self && !self->m_closed && result.typeId() == QMetaType::Bool && result.toBool()
            && self->m_device)
            self->refreshDeviceInfo();
    };
    if (m_family.limitsPage)
        Router::toPage(m_family.limitsRoute, QVariant::fromValue(*m_device), m_family.limitsPage, refresh);
    else
        Router::toNamed(m_family.limitsRoute, QVariant::fromValue(*m_device), refresh);
}

void MeasuringPanelBase::refreshDeviceInfo()
{
    if (!m_device || m_closed)
        return;
    try {
        DeviceController* devices
            = m_devices ? m_devices.data() : Registry::instance().find<DeviceController>();
        // Thrown only to reach the catch below, so a missing controller and a failed lookup share
        // one log line.
        if (!devices)
            throw std::runtime_error("DeviceController not registered");
        for (const DeviceModel& d : devices->getDevicesForView()) {
            if (d.deviceId == m_device->deviceId) {
                // The first match ends the search; a device no longer in the list keeps the page's
                // present copy.
                setDevice(d);
                return;
            }
        }
    } catch (const std::exception& e) {
        if (m_platform == PanelPlatform::Mobile || m_family.refreshFailedLineOnDesktop)
            qDebug().noquote() << m_family.refreshFailedLine + QString::fromUtf8(e.what());
    }
}
