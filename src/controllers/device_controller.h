#pragma once

#include "controllers/device_rx.h"
#include "models/device_identity.h"
#include "models/device_model.h"
#include "models/device_settings.h"
#include "models/home_card_model.h"
#include "models/measurement_model.h"
#include "platform/broadcast.h"
#include "platform/result.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class MqttMessageService;

// A per-device update listener: receives the device's current record after a
// hardware report (once for its battery, firmware and function together), a
// battery, firmware or colour-screen-multimeter function update. Listeners are
// told apart by the shared pointer, so the same listener added twice runs
// twice and removal drops its first occurrence.
using DeviceUpdateCallback = std::function<void(const DeviceModel&)>;
using DeviceUpdateListener = std::shared_ptr<DeviceUpdateCallback>;
inline DeviceUpdateListener makeDeviceUpdateListener(DeviceUpdateCallback fn)
{
    return std::make_shared<DeviceUpdateCallback>(std::move(fn));
}

// The registry of the signed-in account's devices: the one in-memory device
// list, its cached copy in the preference store, one reactive copy per device,
// each device's last measurement and measurement-stream subscription, the
// per-device update listeners, the home cards and the device-list filters.
//
// Reactivity comes in two grains:
//  - devicesVersion rises by 1 at list-level changes only (cache load at
//    start, a service load that replaced the list, an online/offline report,
//    a deletion, sign-out); the card grid, the device list and the counts
//    rebuild on devicesVersionChanged. It never rises per measurement.
//  - getDeviceRx(id) is the device's own reactive copy; a card or a panel
//    follows exactly its device through DeviceRx::changed, one notice per
//    change with the mask of what it touched (a reading, a link report, a
//    hardware report, a list or limits load each give one).
// homeCardsChanged and filtersChanged tell the list views to rebuild as well.
//
// Registered in the Registry after MqttMessageService, which the constructor
// looks up (and throws std::logic_error when it is missing). Single-threaded:
// everything runs on the GUI event loop.
class DeviceController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int devicesVersion READ devicesVersion NOTIFY devicesVersionChanged)
    Q_PROPERTY(int totalDeviceCount READ totalDeviceCount NOTIFY devicesVersionChanged)
    Q_PROPERTY(int onlineDeviceCount READ onlineDeviceCount NOTIFY devicesVersionChanged)
    Q_PROPERTY(int offlineDeviceCount READ offlineDeviceCount NOTIFY devicesVersionChanged)
    Q_PROPERTY(bool filterOnlineOnly READ filterOnlineOnly NOTIFY filtersChanged)
    Q_PROPERTY(QString filterType READ filterType NOTIFY filtersChanged)
    Q_PROPERTY(bool useTypeFilter READ useTypeFilter NOTIFY filtersChanged)
    Q_PROPERTY(QString searchKeyword READ searchKeyword WRITE setSearchKeyword NOTIFY filtersChanged)
public:
    explicit DeviceController(QObject* parent = nullptr);
    ~DeviceController() override;

    // Registry hooks. onInit loads the cache and the stored cards, then starts
    // the service load without waiting for it.
    void onInit();
    void onClose();

    // ---- list ----
    int devicesVersion() const { return _devicesVersion; }
    // Reloads the list from the service (live link and streams follow), then
    // all alarm limits. Never fails.
    QCoro::Task<void> refreshDevices();
    // Whether the last load from the service failed (the cached list stayed):
    // a page whose user asked for the reload says so.
    bool lastLoadFailed() const { return m_lastLoadFailed; }
    // The registry's own list, unfiltered, in service (or cache) order.
    const QList<DeviceModel>& getDevicesForView() const { return _devices; }
    // The device's reactive copy, made on first request (a placeholder record
    // with the id, an empty name and model code when the registry lacks it).
    std::shared_ptr<DeviceRx> getDeviceRx(const QString& deviceId);
    // The device's view settings as stored (the defaults when none are).
    DeviceSettings viewSettings(const QString& deviceId) const;
    // Unbinds the device on the service and removes it locally whatever the
    // answer; fails with the service's message ("删除失败" without one) or
    // the request's error, after showing that reason as an error toast.
    QCoro::Task<Result<void>> deleteDevice(QString deviceId);
    // Empties the registry at sign-out: devices, copies, cards, subscriptions,
    // last measurements, filters. Update listeners stay; the store is untouched.
    void clearDevices();

    void addDeviceUpdateListener(const QString& deviceId, const DeviceUpdateListener& listener);
    void removeDeviceUpdateListener(const QString& deviceId, const DeviceUpdateListener& listener);

    // ---- live updates (the broker service's handlers and the relay panel) ----
    void updateDeviceMeasurement(const QString& deviceId, const MeasurementPtr& record);
    void updateDeviceOnlineStatus(const QString& deviceId, bool online, const QDateTime& time);
    void updateDeviceBattery(
        const QString& deviceId, std::optional<int> batteryPercent, std::optional<bool> isCharging);
    // One hardware report: battery, firmware and (H5 only) the function in one change.
    void updateDeviceHardware(const QString& deviceId, std::optional<int> batteryPercent, bool isCharging,
        const QString& firmwareVersion, std::optional<int> h5Function);
    void updateDeviceFirmwareVersion(const QString& deviceId, const QString& version);
    void updateDeviceH5CurrentFunction(const QString& deviceId, int function);
    void updateDeviceH5Pwm(const QString& deviceId, int frequency, int duty1, int duty2);
    void updateDeviceH5Can(const QString& deviceId, std::optional<int> baudCode, std::optional<int> rxAdd);
    void updateDeviceH5Uart(const QString& deviceId, std::optional<int> baudRate, std::optional<int> rxAdd);

    // Replaces the list's record of the device with its copy carrying these
    // limits, silently: no version bump, the observable copy untouched, a
    // device missing from the list not added. Limit pages call it after every
    // load so the panel that opened them reads the saved limits.
    void replaceDeviceExceedLimitSilently(const QString& deviceId, const ExceedLimitV2& limits);
    // After an accepted save: the list's record and the device's reactive
    // copy take these limits (and their alert points), with one notice, so
    // cards, panels and limit pages show what was saved. A device missing
    // from the list is not added.
    void takeSavedExceedLimit(const QString& deviceId, const ExceedLimitV2& limits);

    // ---- home cards ----
    const QList<HomeCardModel>& homeCards() const { return _homeCards; }
    // True when a card was added (position max + 1, or 1 for the first card),
    // false when the device already had one; a failed save is the error.
    QCoro::Task<Result<bool>> addToHomeCards(QString deviceId);
    // Replaces the cards by one per device, positions 0, 1, 2, ... in list order.
    QCoro::Task<Result<void>> addAllDevicesToHomeCards();
    QCoro::Task<Result<void>> removeFromHomeCards(QString deviceId);
    // ids[i] gets position i (first card with that id); other cards keep
    // theirs. Returns before the save completes.
    QCoro::Task<void> updateCardPositions(QStringList deviceIds);
    // The cards' devices, filtered, ordered by card position.
    QList<DeviceModel> getHomeCardDevices() const;

    // ---- device list filters ----
    QList<DeviceModel> getFilteredDevices() const;
    // Where those devices stand in getDevicesForView(), in list order: what a
    // long list is shown from without copying its records.
    QList<int> getFilteredDeviceIndices() const;
    bool filterOnlineOnly() const { return m_filterOnlineOnly; }
    QString filterType() const { return m_filterType; }
    bool useTypeFilter() const { return m_useTypeFilter; }
    std::optional<qint64> filterGroupId() const { return m_filterGroupId; }
    std::optional<ConnectionType> filterConnectionType() const { return m_filterConnectionType; }
    QString searchKeyword() const { return m_searchKeyword; }
    void setFilterOnlineOnly(bool onlineOnly);
    // A non-empty text switches the category filter on with it; none or the
    // empty text switches it off and keeps the last category text.
    void setFilterType(const std::optional<QString>& type);
    void setFilterGroupId(std::optional<qint64> groupId);
    void setFilterConnectionType(std::optional<ConnectionType> type);
    // Stored untrimmed: blanks in the keyword must match blanks.
    void setSearchKeyword(const QString& keyword);

    // ---- counts (filters do not apply) ----
    int totalDeviceCount() const;
    int onlineDeviceCount() const;
    int offlineDeviceCount() const;

signals:
    void devicesVersionChanged(int version);
    void homeCardsChanged();
    void filtersChanged();

private:
    void _loadDevices();
    QCoro::Task<void> _loadDevicesFromServer();
    QCoro::Task<void> _loadExceedLimits();
    void _loadHomeCards();
    // Listens to each device's measurement stream, in slices (see
    // offthread::Slices); a newer list or sign-out ends the pass.
    QCoro::Task<void> _subscribeDevices(QStringList deviceIds);
    void _subscribeDevice(const QString& deviceId);
    // Every reactive copy takes its device's record (one notice each, naming `what`).
    void _syncDeviceRxMap(DeviceChanges what = kEveryDeviceChange);
    // Changes the device's record in the list and its reactive copy, which
    // gives the change's one notice; the version stays.
    void _silentUpdateDevice(const QString& deviceId, DeviceChanges what,
        const std::function<DeviceModel(const DeviceModel&)>& change);
    void _notifyDeviceUpdated(const QString& deviceId);
    void _bumpVersion();
    void _removeLocally(const QString& deviceId);
    QCoro::Task<void> _saveAfterRemoval();
    bool _passesFilters(const DeviceModel& device) const;
    // Index of the device's record in _devices, -1 when absent: a hash kept by
    // _reindexDevices() at every change of the list's membership or order.
    int _indexOf(const QString& deviceId) const;
    void _reindexDevices();
    // The list, its index and the first record of each id, taken in one step.
    struct DeviceIndex {
        QHash<QString, int> byId;
        QList<int> firstRecords;
        QStringList firstIds; // the ids of the first records, in list order
        static DeviceIndex of(const QList<DeviceModel>& devices);
    };
    void _commitDevices(QList<DeviceModel> devices, DeviceIndex index);
    void _connectLiveLink();

    MqttMessageService* m_mqtt = nullptr;
    bool m_lastLoadFailed = false;
    QList<DeviceModel> _devices;
    QHash<QString, int> m_indexById;
    // Positions of each id's first record (the device's record), in list
    // order: what every per-device pass walks, however many duplicates follow.
    QList<int> m_firstRecords;
    int _devicesVersion = 0;
    // Rises with every list the registry takes (and at sign-out and close):
    // a pass over one list that awaits stops when a newer one came.
    quint64 m_listGeneration = 0;
    QHash<QString, std::shared_ptr<DeviceRx>> _deviceRxMap;
    QHash<QString, std::shared_ptr<Subscription>> _measurementSubscriptions;
    QHash<QString, QList<DeviceUpdateListener>> _deviceUpdateListeners;

    QList<HomeCardModel> _homeCards;
    bool m_filterOnlineOnly = false;
    QString m_filterType;
    bool m_useTypeFilter = false;
    std::optional<qint64> m_filterGroupId;
    std::optional<ConnectionType> m_filterConnectionType;
    QString m_searchKeyword;
};
