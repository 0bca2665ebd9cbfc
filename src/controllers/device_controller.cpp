/*
 * Holds the account's devices in one list and feeds it from three sides: the stored cache, the
 * device service and the broker's live reports. A service load runs in a fixed order: fetch, index
 * and save, commit, alarm limits, stream subscriptions, then the broker's init. Live reports find
 * their record through the id index, change it in place and pass it to the device's reactive copy
 * if one was made. List-level changes raise the version as well. Coroutines here can outlive the
 * controller or their list, so they test a QPointer, and where needed m_listGeneration, after
 * waiting.
 */
#include "controllers/device_controller.h"

#include "models/exceed_limit.h"
#include "platform/off_thread.h"
#include "platform/registry.h"
#include "platform/toast_util.h"
#include "services/api_service.h"
#include "services/mqtt_message_service.h"
#include "services/storage_service.h"

#include <QDebug>
#include <QPointer>

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <utility>
#include <vector>

namespace
{

// Keeps list order and duplicates. It serves the cached fallback, where no DeviceIndex with its
// unique firstIds has been built.
QStringList idsOf(const QList<DeviceModel>& devices)
{
    QStringList ids;
    ids.reserve(devices.size());
    for (const auto& d : devices)
        ids.append(d.deviceId);
    return ids;
}

void logLine(const QString& text)
{
    // noquote() prints the text as it is; QDebug would otherwise wrap a QString in quotes and
    // escape parts of it.
    qDebug().noquote() << text;
}

// The error text of a delivered answer that is not a success, or the empty
// text for "code" 0.
QString deleteAnswerError(const nlohmann::json& body)
{
    // Only an integer 0 counts as success: a missing code or the string "0" falls through to the
    // error texts. "message" goes before "msg", and an empty or non-string value is passed over,
    // so {"code":1,"message":"","msg":"x"} gives "x". A body that is not an object gets the fixed
    // text at the end.
    if (body.is_object()) {
        const auto code = body.find("code");
        if (code != body.end() && code->is_number_integer() && code->get<long long>() == 0)
            return QString();
        for (const char* key : { "message", "msg" }) {
            const auto m = body.find(key);
            if (m != body.end() && m->is_string() && !m->get<std::string>().empty())
                return QString::fromStdString(m->get<std::string>());
        }
    }
    return QStringLiteral("删除失败");
}

} // namespace

DeviceController::DeviceController(QObject* parent)
    : QObject(parent)
{
    m_mqtt = Registry::instance().find<MqttMessageService>();
    if (!m_mqtt)
        throw std::logic_error("DeviceController needs a registered MqttMessageService");
    // Connected only once m_mqtt is known to be set. A report that arrives before onInit finds an
    // empty index and is dropped by the handlers' lookups.
    _connectLiveLink();
}

DeviceController::~DeviceController()
{
    // After onClose the map is already empty and this does nothing; it covers a controller
    // destroyed without that call.
    for (auto& s : _measurementSubscriptions)
        s->cancel();
}

void DeviceController::_connectLiveLink()
{
    // With `this` as the receiver, Qt drops these connections when the controller is destroyed, so
    // they need no disconnect of their own.
    connect(m_mqtt, &MqttMessageService::deviceOnlineStatusChanged, this,
        &DeviceController::updateDeviceOnlineStatus);
    connect(
        m_mqtt, &MqttMessageService::deviceHardwareReported, this, &DeviceController::updateDeviceHardware);
    connect(m_mqtt, &MqttMessageService::deviceH5PwmReported, this, &DeviceController::updateDeviceH5Pwm);
    connect(m_mqtt, &MqttMessageService::deviceH5CanReported, this, &DeviceController::updateDeviceH5Can);
    connect(m_mqtt, &MqttMessageService::deviceH5UartReported, this, &DeviceController::updateDeviceH5Uart);
}

void DeviceController::onInit()
{
    // The cached list is in place before the service is asked, so a failed load leaves the views
    // with something to show.
    _loadDevices();
    _loadHomeCards();
    // Registration returns while the service is asked.
    auto pending = _loadDevicesFromServer();
    Q_UNUSED(pending);
}

void DeviceController::onClose()
{
    // Raised together with the cancelling: a _subscribeDevices pass waiting between slices sees
    // the new number and stops, where it would otherwise refill the map cleared below. The device
    // list itself stays, unlike in clearDevices.
    ++m_listGeneration;
    for (auto& s : _measurementSubscriptions)
        s->cancel();
    _measurementSubscriptions.clear();
}

// ---- loading ----

void DeviceController::_loadDevices()
{
    // The order matters: the copies find their records through the index, so it must match the new
    // list before the sync, and the views are told last.
    _devices = StorageService::instance().getDeviceList();
    _reindexDevices();
    _syncDeviceRxMap();
    _bumpVersion();
}

QCoro::Task<void> DeviceController::_loadDevicesFromServer()
{
    // The controller or the broker service may be destroyed during any co_await below. Both
    // pointers are therefore tested after a wait before members or the service are used.
    QPointer<DeviceController> self(this);
    QPointer<MqttMessageService> mqtt(m_mqtt);
    QString failure;
    try {
        Result<QList<DeviceModel>> list = co_await ApiService::instance().getDeviceListV2();
        if (!self || !mqtt)
            co_return;
        // Reflects the service's answer alone; a list that arrives but cannot be cached still
        // leaves this false.
        m_lastLoadFailed = !list;
        // Every failure of the request or of its answer, whatever its kind, is
        // a failed load, which keeps the cached live link.
        if (!list) {
            // Setting the text and leaving the try block leads to the shared fallback at the end,
            // which connects the broker with the cached ids.
            failure = QStringLiteral("没有取得设备列表");
        } else if (list->isEmpty()) {
            co_await mqtt->init({});
            co_return;
        } else {
            // A list of any length costs the window nothing: it is cached and
            // indexed on other threads while nothing else holds it (so no
            // change on this thread copies it meanwhile), then the registry
            // takes list and index in one step.
            QList<DeviceModel> devices = std::move(list).value();
            // QList is implicitly shared, so capturing the list costs a reference count, not a
            // copy of its records.
            auto index = [devices] { return DeviceIndex::of(devices); };
            // Created before the save is awaited, so indexing and saving can overlap; its result
            // is collected after the save.
            QCoro::Task<DeviceIndex> indexing = offthread::run(std::move(index));
            const bool saved = co_await StorageService::instance().saveDeviceList(devices);
            DeviceIndex indexed = co_await indexing;
            if (!self || !mqtt)
                co_return;
            // Taken out before `indexed` is moved into the commit, which uses only the other two
            // members. These ids are unique even when the service repeats a device.
            const QStringList ids = std::move(indexed.firstIds);
            // The registry takes the new list whether or not it could be saved.
            _commitDevices(std::move(devices), std::move(indexed));
            if (!saved) {
                failure = QStringLiteral("设备列表未能写入缓存");
            } else {
                co_await _loadExceedLimits();
                if (!self || !mqtt)
                    co_return;
                // The streams are listened to before the broker is asked for
                // the devices' topics: no reading of theirs finds no listener.
                const quint64 list = m_listGeneration;
                // The generation is read just before this wait. If another list, a sign-out or a
                // close raises it meanwhile, this load ends without asking the broker for the
                // topics of a list that was replaced.
                co_await _subscribeDevices(ids);
                if (!self || !mqtt || list != m_listGeneration)
                    co_return;
                co_await mqtt->init(ids);
                co_return;
            }
        }
    } catch (const std::exception& e) {
        // Catches a throw from any step above, the broker's init included. C++ allows no co_await
        // inside a handler, so only the text is kept here and the fallback waits below.
        failure = QString::fromUtf8(e.what());
    }
    if (!self || !mqtt)
        co_return;
    // Only failures get this far; a completed load and an empty answer have returned above.
    logLine(QStringLiteral("从服务器加载设备列表失败: ") + failure);
    const QList<DeviceModel> cached = co_await StorageService::instance().loadDeviceList();
    if (!self || !mqtt)
        co_return;
    // With an empty cache the broker is not asked for anything. The fallback leaves _devices as it
    // is.
    if (!cached.isEmpty())
        co_await mqtt->init(idsOf(cached));
}

QCoro::Task<void> DeviceController::refreshDevices()
{
    QPointer<DeviceController> self(this);
    co_await _loadDevicesFromServer();
    if (!self)
        co_return;
    // Also runs after a failed load or an empty list, where _loadDevicesFromServer returns without
    // loading the limits.
    co_await _loadExceedLimits();
}

void DeviceController::_syncDeviceRxMap(DeviceChanges what)
{
    // Copies exist for the devices someone asked about (getDeviceRx makes
    // them from the list's record), so a pass costs what is in view, not what
    // the list holds. Gathered first: a listener may ask for another copy.
    std::vector<std::pair<QString, std::shared_ptr<DeviceRx>>> kept;
    kept.reserve(size_t(_deviceRxMap.size()));
    for (auto it = _deviceRxMap.begin(); it != _deviceRxMap.end();) {
        // A copy whose device left the list is dropped from the map only. Whoever still holds the
        // pointer keeps a valid object, but it gets no further updates from here.
        if (m_indexById.contains(it.key())) {
            kept.emplace_back(it.key(), it.value());
            ++it;
        } else {
            it = _deviceRxMap.erase(it);
        }
    }
    // The index is asked again for each copy because a listener run by setValue may have changed
    // the list; a device gone by then is skipped. The shared pointers in `kept` keep the copies
    // alive meanwhile.
    for (const auto& [id, rx] : kept)
        if (const int at = _indexOf(id); at >= 0)
            rx->setValue(_devices[at], what);
}

// The ids come by value because the coroutine outlives the caller's expression: a reference could
// dangle after the first wait.
QCoro::Task<void> DeviceController::_subscribeDevices(QStringList deviceIds)
{
    QPointer<DeviceController> self(this);
    QPointer<MqttMessageService> mqtt(m_mqtt);
    const quint64 list = m_listGeneration;
    // Room for every stream first: a map growing past 100,000 entries
    // rehashes them all in one step, tens of milliseconds.
    _measurementSubscriptions.reserve(deviceIds.size());
    m_mqtt->reserveDeviceStreams(deviceIds.size());
    offthread::Slices slices;
    // as_const keeps the loop from detaching, and so copying, the implicitly shared list.
    for (const QString& id : std::as_const(deviceIds)) {
        _subscribeDevice(id);
        if (slices.spent()) {
            co_await slices.turn();
            // A newer list (or sign-out) owns the subscriptions now.
            if (!self || !mqtt || list != m_listGeneration)
                co_return;
        }
    }
}

void DeviceController::_subscribeDevice(const QString& id)
{
    // The old subscription is cancelled before the new one starts; with both alive each reading
    // would be handled twice.
    if (auto old = _measurementSubscriptions.take(id))
        old->cancel();
    QPointer<DeviceController> self(this);
    // The callback holds the id by value and the controller weakly, so a reading delivered after
    // the controller's destruction does nothing.
    Subscription sub = m_mqtt->getDeviceStream(id)->listen([self, id](const MeasurementPtr& record) {
        if (self)
            self->updateDeviceMeasurement(id, record);
    });
    _measurementSubscriptions.insert(id, std::make_shared<Subscription>(std::move(sub)));
}

DeviceSettings DeviceController::viewSettings(const QString& deviceId) const
{
    return StorageService::instance().getDeviceSettingsOrDefault(deviceId);
}

std::shared_ptr<DeviceRx> DeviceController::getDeviceRx(const QString& deviceId)
{
    // All callers asking for one id share one object, so a change reaches every view of that
    // device.
    auto it = _deviceRxMap.find(deviceId);
    if (it != _deviceRxMap.end())
        return it.value();
    const int at = _indexOf(deviceId);
    auto rx
        = std::make_shared<DeviceRx>(at >= 0 ? _devices[at] : DeviceModel(deviceId, QString(), QString()));
    // A placeholder for an unknown id is stored too. The next _syncDeviceRxMap fills it if the
    // list has the device by then, and otherwise drops it from the map.
    _deviceRxMap.insert(deviceId, rx);
    return rx;
}

int DeviceController::_indexOf(const QString& deviceId) const
{
    return m_indexById.value(deviceId, -1);
}

DeviceController::DeviceIndex DeviceController::DeviceIndex::of(const QList<DeviceModel>& devices)
{
    // Works on its argument alone, which lets it run on another thread. For the ids A, B, A, C it
    // gives byId A=0, B=1, C=3, firstRecords 0, 1, 3 and firstIds A, B, C.
    DeviceIndex index;
    index.byId.reserve(devices.size());
    // The first record of an id answers for it, as a search from the front would.
    for (int i = 0; i < int(devices.size()); ++i) {
        if (index.byId.contains(devices[i].deviceId))
            continue;
        index.byId.insert(devices[i].deviceId, i);
        index.firstRecords.append(i);
        index.firstIds.append(devices[i].deviceId);
    }
    return index;
}

void DeviceController::_reindexDevices()
{
    // Must follow every change of membership or order: a stale index would send updates to another
    // device's record or past the end of the list.
    DeviceIndex index = DeviceIndex::of(_devices);
    m_indexById = std::move(index.byId);
    m_firstRecords = std::move(index.firstRecords);
}

void DeviceController::_commitDevices(QList<DeviceModel> devices, DeviceIndex index)
{
    // Raised before any listener runs, so passes over the former list can already tell that they
    // are outdated.
    ++m_listGeneration;
    // What they replace is freed on the pool.
    offthread::release(std::exchange(_devices, std::move(devices)));
    offthread::release(std::exchange(m_indexById, std::move(index.byId)));
    m_firstRecords = std::move(index.firstRecords);
    // Runs after both list and index are replaced, since it reads a record through its index.
    // Watchers of single devices are told before the list views.
    _syncDeviceRxMap();
    _bumpVersion();
}

void DeviceController::_bumpVersion()
{
    // Counted up before the signal, so a slot that reads devicesVersion() sees the new number.
    ++_devicesVersion;
    emit devicesVersionChanged(_devicesVersion);
}

// ---- deletion and sign-out ----

void DeviceController::_removeLocally(const QString& deviceId)
{
    // Removes duplicates of the id as well. Later records move forward, so the index is rebuilt at
    // once: without A, the list A, B, C has B at 0 and C at 1.
    _devices.removeIf([&](const DeviceModel& d) { return d.deviceId == deviceId; });
    _reindexDevices();
    _deviceRxMap.remove(deviceId);
    // removeIf returns how many cards went; the card views are told only when there was one.
    const auto removed = _homeCards.removeIf([&](const HomeCardModel& c) { return c.deviceId == deviceId; });
    _bumpVersion();
    if (removed > 0)
        emit homeCardsChanged();
}

QCoro::Task<void> DeviceController::_saveAfterRemoval()
{
    QPointer<DeviceController> self(this);
    // A cheap shared copy that stays fixed during the save: a live update in the meantime makes
    // _devices detach and leaves this one alone.
    const QList<DeviceModel> devices = _devices;
    co_await StorageService::instance().saveDeviceList(devices);
    if (!self)
        co_return;
    // Copied only now, so card changes made during the first save are included.
    const QList<HomeCardModel> cards = _homeCards;
    co_await StorageService::instance().saveHomeCardList(cards);
}

QCoro::Task<Result<void>> DeviceController::deleteDevice(QString deviceId)
{
    QPointer<DeviceController> self(this);
    QString error;
    try {
        const ApiResult answer = co_await ApiService::instance().deleteDeviceV2(deviceId);
        // An empty text means success from here on. Two things must hold: the request was
        // delivered, and the body's own code is 0.
        error = answer.ok() ? deleteAnswerError(answer.value()) : answer.error();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    // Without the controller there is no registry to update, so the outcome is returned with no
    // local removal and no toast.
    if (!self)
        co_return error.isEmpty() ? Result<void>::success() : Result<void>::failure(error);
    if (!error.isEmpty())
        logLine(QStringLiteral("删除设备失败: ") + error);
    // The device leaves the registry, the cards and the cache in every case;
    // the outcome tells the caller whether the service unbound it.
    _removeLocally(deviceId);
    // The removal comes first because this saves what the members hold. Nothing after the wait
    // touches the controller, so it needs no further test of `self`.
    co_await _saveAfterRemoval();
    if (error.isEmpty())
        co_return Result<void>::success();
    // The delete confirmation does not wait for this call, so the user learns
    // of the refusal here rather than seeing the device vanish silently.
    ToastUtil::showError(error);
    co_return Result<void>::failure(error);
}

void DeviceController::clearDevices()
{
    // Stops a subscription pass still under way, which would otherwise add streams of the former
    // account after the map is cleared.
    ++m_listGeneration;
    for (auto& s : _measurementSubscriptions)
        s->cancel();
    _measurementSubscriptions.clear();
    _devices.clear();
    _reindexDevices();
    _deviceRxMap.clear();
    _homeCards.clear();
    _bumpVersion();
    // All filter fields are reset before the single filtersChanged below, so a slot reading them
    // sees the complete cleared state.
    m_filterGroupId.reset();
    m_filterType.clear();
    m_useTypeFilter = false;
    m_filterConnectionType.reset();
    m_filterOnlineOnly = false;
    m_searchKeyword.clear();
    emit homeCardsChanged();
    emit filtersChanged();
}

// ---- update listeners ----

void DeviceController::addDeviceUpdateListener(const QString& deviceId, const DeviceUpdateListener& listener)
{
    // A null pointer is not stored, because _notifyDeviceUpdated calls through each entry without
    // testing it.
    if (listener)
        _deviceUpdateListeners[deviceId].append(listener);
}

void DeviceController::removeDeviceUpdateListener(
    const QString& deviceId, const DeviceUpdateListener& listener)
{
    auto it = _deviceUpdateListeners.find(deviceId);
    if (it != _deviceUpdateListeners.end())
        it.value().removeOne(listener);
}

void DeviceController::_notifyDeviceUpdated(const QString& deviceId)
{
    const int at = _indexOf(deviceId);
    if (at < 0)
        return;
    // A copy, since a callback may change the list and a reference into it would then dangle. All
    // listeners of one round get the same record.
    const DeviceModel record = _devices[at];
    // A copy: a callback may add or remove listeners of this device.
    const QList<DeviceUpdateListener> listeners = _deviceUpdateListeners.value(deviceId);
    // Because the round walks the copy, a listener removed during it is still called this once,
    // and one added during it waits for the next update.
    for (const auto& l : listeners) {
        try {
            (*l)(record);
        } catch (const std::exception& e) {
            // A failing listener must not keep the others from their update.
            logLine(QStringLiteral("设备更新监听失败: ") + QString::fromUtf8(e.what()).left(300));
        }
    }
}

// ---- live updates ----

void DeviceController::_silentUpdateDevice(
    const QString& deviceId, DeviceChanges what, const std::function<DeviceModel(const DeviceModel&)>& change)
{
    const int at = _indexOf(deviceId);
    if (at < 0)
        return;
    // The change builds a whole new record from the current one, so it can carry on from old
    // values, as the received totals of CAN and UART do.
    _devices[at] = change(_devices[at]);
    // A device nobody asked about has no copy, and only its list record changes.
    auto it = _deviceRxMap.find(deviceId);
    if (it != _deviceRxMap.end())
        it.value()->setValue(_devices[at], what);
}

void DeviceController::replaceDeviceExceedLimitSilently(const QString& deviceId, const ExceedLimitV2& limits)
{
    const int at = _indexOf(deviceId);
    if (at >= 0)
        _devices[at] = _devices[at].copyWith({ .exceedLimitV2 = limits });
}

void DeviceController::takeSavedExceedLimit(const QString& deviceId, const ExceedLimitV2& limits)
{
    if (_indexOf(deviceId) < 0)
        return;
    _silentUpdateDevice(deviceId, DeviceChange::Alert, [&](const DeviceModel& d) {
        DeviceModelChanges changes;
        changes.exceedLimitV2 = limits;
        changes.alertPoints = limits.alertPoints;
        return d.copyWith(changes);
    });
    // Comes after the write, because listeners are handed the record as it stands in the list.
    _notifyDeviceUpdated(deviceId);
}

void DeviceController::updateDeviceMeasurement(const QString& deviceId, const MeasurementPtr& record)
{
    // Tested first, as the timestamp is read through this pointer.
    if (!record)
        return;
    const int at = _indexOf(deviceId);
    if (at < 0)
        return;
    // The hot path of every reading: two fields in place, no copy of the record.
    DeviceModel& d = _devices[at];
    d.lastMeasurement = record;
    // The time comes from the reading itself, not from its arrival. Neither the version nor the
    // update listeners are involved in a reading.
    d.lastUpdateTime = record->timestamp;
    auto it = _deviceRxMap.find(deviceId);
    if (it != _deviceRxMap.end())
        it.value()->setLastMeasurement(record);
}

void DeviceController::updateDeviceOnlineStatus(const QString& deviceId, bool online, const QDateTime& time)
{
    if (_indexOf(deviceId) < 0)
        return;
    // lastUpdateTime takes the report's time for offline reports too, so it is not only the time
    // of the last reading.
    _silentUpdateDevice(deviceId, DeviceChange::Link, [&](const DeviceModel& d) {
        DeviceModelChanges c;
        c.deviceOnline = online;
        c.lastUpdateTime = time;
        return d.copyWith(c);
    });
    // The online and offline counts announce themselves through devicesVersionChanged, so they
    // depend on this. It rises for every report of a known device, even one that repeats the
    // current state.
    _bumpVersion();
}

void DeviceController::updateDeviceBattery(
    const QString& deviceId, std::optional<int> batteryPercent, std::optional<bool> isCharging)
{
    // Needs no lookup of its own: this call and the notification below both ignore an unknown id.
    _silentUpdateDevice(deviceId, DeviceChange::Battery, [&](const DeviceModel& d) {
        DeviceModelChanges c;
        c.batteryPercent = batteryPercent;
        c.isCharging = isCharging;
        return d.copyWith(c);
    });
    _notifyDeviceUpdated(deviceId);
}

void DeviceController::updateDeviceHardware(const QString& deviceId, std::optional<int> batteryPercent,
    bool isCharging, const QString& firmwareVersion, std::optional<int> h5Function)
{
    const int at = _indexOf(deviceId);
    if (at < 0)
        return;
    // The function counts for the colour-screen multimeter only.
    const bool function = h5Function && _devices[at].deviceType == QLatin1String("H5");
    // The mask names Mode only when a function is really taken over, so a plain battery and
    // firmware report does not announce a mode change.
    DeviceChanges what = DeviceChange::Battery | DeviceChange::Firmware;
    if (function)
        what |= DeviceChange::Mode;
    _silentUpdateDevice(deviceId, what, [&](const DeviceModel& d) {
        DeviceModelChanges c;
        c.batteryPercent = batteryPercent;
        c.isCharging = isCharging;
        c.deviceVersion = firmwareVersion;
        // `function` is true only when h5Function holds a value, which makes the dereference
        // valid.
        if (function)
            c.h5CurrentFunction = *h5Function;
        return d.copyWith(c);
    });
    _notifyDeviceUpdated(deviceId);
}

void DeviceController::updateDeviceFirmwareVersion(const QString& deviceId, const QString& version)
{
    _silentUpdateDevice(deviceId, DeviceChange::Firmware, [&](const DeviceModel& d) {
        DeviceModelChanges c;
        c.deviceVersion = version;
        return d.copyWith(c);
    });
    _notifyDeviceUpdated(deviceId);
}

void DeviceController::updateDeviceH5CurrentFunction(const QString& deviceId, int function)
{
    const int at = _indexOf(deviceId);
    if (at < 0 || _devices[at].deviceType != QLatin1String("H5"))
        return;
    // The type was checked above, so the function is written to H5 records only; the same report
    // for another device changes nothing and calls no listener.
    _silentUpdateDevice(deviceId, DeviceChange::Mode, [&](const DeviceModel& d) {
        DeviceModelChanges c;
        c.h5CurrentFunction = function;
        return d.copyWith(c);
    });
    _notifyDeviceUpdated(deviceId);
}

void DeviceController::updateDeviceH5Pwm(const QString& deviceId, int frequency, int duty1, int duty2)
{
    const int at = _indexOf(deviceId);
    // The position is tested first; with -1 the second condition is not evaluated and the list is
    // not read.
    if (at < 0 || _devices[at].deviceType != QLatin1String("H5"))
        return;
    // Reaches watchers through the reactive copy alone: unlike a function update, PWM, CAN and
    // UART reports do not run the update listeners.
    _silentUpdateDevice(deviceId, DeviceChange::Mode, [&](const DeviceModel& d) {
        DeviceModelChanges c;
        c.h5PwmFreq = frequency;
        c.h5Pwm1Duty = duty1;
        c.h5Pwm2Duty = duty2;
        return d.copyWith(c);
    });
}

void DeviceController::updateDeviceH5Can(
    const QString& deviceId, std::optional<int> baudCode, std::optional<int> rxAdd)
{
    const int at = _indexOf(deviceId);
    if (at < 0 || _devices[at].deviceType != QLatin1String("H5"))
        return;
    _silentUpdateDevice(deviceId, DeviceChange::Mode, [&](const DeviceModel& d) {
        DeviceModelChanges c;
        c.h5CanBaudCode = baudCode;
        // rxAdd is an increment, not a total. With no total yet, reports of 8 and then 5 give 8
        // and then 13; a report without it leaves the total out of the change.
        if (rxAdd)
            c.h5CanRxCumulative = d.h5CanRxCumulative.value_or(0) + *rxAdd;
        return d.copyWith(c);
    });
}

void DeviceController::updateDeviceH5Uart(
    const QString& deviceId, std::optional<int> baudRate, std::optional<int> rxAdd)
{
    const int at = _indexOf(deviceId);
    // UART reports are taken for two types, H5 and U4, while PWM and CAN are limited to H5. Both
    // types use the same h5Uart fields.
    if (at < 0
        || (_devices[at].deviceType != QLatin1String("H5") && _devices[at].deviceType != QLatin1String("U4")))
        return;
    _silentUpdateDevice(deviceId, DeviceChange::Mode, [&](const DeviceModel& d) {
        DeviceModelChanges c;
        c.h5UartBaud = baudRate;
        // Adds to the total of the record being replaced: 120 received so far and an increment of
        // 30 give 150.
        if (rxAdd)
            c.h5UartRxCumulative = d.h5UartRxCumulative.value_or(0) + *rxAdd;
        return d.copyWith(c);
    });
}
