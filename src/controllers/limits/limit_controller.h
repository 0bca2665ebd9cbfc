#pragma once

#include "controllers/limits/limit_family.h"
#include "models/device_model.h"
#include "models/notification_contact.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <nlohmann/json.hpp>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

class ApiService;
class DeviceController;

// The state of one open limit page and its load and save, for every family:
// the rows come from a LimitFamily, everything else (repeat time, notices,
// notification methods and their targets) is shared. Held by a shared
// pointer: requests still running keep it alive after the page has gone.
class LimitController : public QObject, public std::enable_shared_from_this<LimitController>
{
    Q_OBJECT
    // The page's shared settings, each a field of its own; a write through
    // the property notifies updated().
    Q_PROPERTY(qint64 exceedFreq MEMBER exceedFreq NOTIFY updated)
    Q_PROPERTY(QString exceedEmail MEMBER exceedEmail NOTIFY updated)
    Q_PROPERTY(bool hasExceedEmail MEMBER hasExceedEmail NOTIFY updated)
    Q_PROPERTY(qint64 dailyExceedCount MEMBER dailyExceedCount NOTIFY updated)
    Q_PROPERTY(qint64 alertPoints MEMBER alertPoints NOTIFY updated)
    Q_PROPERTY(bool onlineAlertEnable MEMBER onlineAlertEnable NOTIFY updated)
    Q_PROPERTY(bool offlineAlertEnable MEMBER offlineAlertEnable NOTIFY updated)
    Q_PROPERTY(bool emailPushEnable MEMBER emailPushEnable NOTIFY updated)
    Q_PROPERTY(bool wechatPushEnable MEMBER wechatPushEnable NOTIFY updated)
    Q_PROPERTY(bool phoneNotifyEnable MEMBER phoneNotifyEnable NOTIFY updated)
    Q_PROPERTY(bool smsNotifyEnable MEMBER smsNotifyEnable NOTIFY updated)
    Q_PROPERTY(QString emailText MEMBER emailText NOTIFY updated)
    Q_PROPERTY(QString smsPhoneText MEMBER smsPhoneText NOTIFY updated)
    Q_PROPERTY(QString callPhoneText MEMBER callPhoneText NOTIFY updated)
public:
    explicit LimitController(const LimitFamily& family);
    ~LimitController() override;

    static const QString kRoute; // "/set_exceed_limits"

    // Takes the page's device (none closes the page at once), builds the rows
    // and starts loading the contacts, then the configuration. Busy from here
    // until that first load has ended, so nothing can post the starting
    // values over the stored ones.
    void onInit(const std::optional<DeviceModel>& device);
    void onClose();

    QCoro::Task<void> loadContacts();
    QCoro::Task<void> loadExceedLimit();
    QCoro::Task<void> saveSettings();

    // The 5 s bound of the configuration read and the 200 ms before the
    // overlay; tests shorten the first.
    void setLoadTimeout(std::chrono::milliseconds timeout) { m_loadTimeout = timeout; }

    const LimitFamily& family() const { return m_family; }
    const std::optional<DeviceModel>& device() const { return m_device; }
    bool isBusy() const { return m_isBusy; }
    bool showLoadingOverlay() const { return m_showLoadingOverlay; }
    bool firstLoadEnded() const { return m_firstLoadEnded; }

    QList<ChannelConfig> channels;
    // The gear shown by a gear page, a position in `channels`; a write
    // through setSelectedGearIndex announces gearChanged.
    int selectedGearIndex = 0;
    void setSelectedGearIndex(int index);
    QHash<QString, QString> limitTexts; // channelName + "_upper" / "_lower"
    qint64 exceedFreq = 60;
    QString exceedEmail;
    bool hasExceedEmail = false;
    qint64 dailyExceedCount = 0;
    qint64 alertPoints = 0;
    bool onlineAlertEnable = false;
    bool offlineAlertEnable = false;
    bool emailPushEnable = false;
    bool wechatPushEnable = false;
    bool phoneNotifyEnable = false;
    bool smsNotifyEnable = false;
    QString emailText;
    QString smsPhoneText;
    QString callPhoneText;
    QList<NotificationContact> emailContacts;
    QList<NotificationContact> phoneContacts;
    std::optional<NotificationContact> selectedEmailContact;
    std::optional<NotificationContact> selectedSmsContact;
    std::optional<NotificationContact> selectedCallContact;
    std::optional<nlohmann::json> userInfo;

    // The limit editors' fields, one side of one row each. A row is found by
    // its channel name, else it is the first row (a family of one row whose
    // editors carry no name); a write that changes the field emits
    // limitChanged with the side's key (channelName + "_upper" / "_lower"),
    // and a key that holds no limit text is left alone.
    ChannelConfig* channelRow(const QString& channelName);
    void setLimitEnabled(const QString& channelName, bool upper, bool on);
    void setLimitText(const QString& key, const QString& text);
    // The live editors' writes, by row position: a value is written in
    // place (the editor then announces the rows once for all the rows it
    // wrote, with channelsChanged); a flag that changes announces the rows.
    void setRowValue(int row, bool upper, double value);
    void setRowEnabled(int row, bool upper, bool on);
    // The position of the first row of that stored name, -1 for none.
    int rowIndex(const QString& channelName) const;
    void announceRows() { emit channelsChanged(); }

    // The WeChat-binding value of the user information (2 = bound).
    bool isWechatBound() const;
    // A selection for a target: none for "", the list's contact with that
    // value, else a contact with id -1 that keeps the target.
    static std::optional<NotificationContact> syncDropdownSelection(
        const QString& value, const QList<NotificationContact>& contacts);

signals:
    void updated(); // busy, overlay or loaded values changed
    void channelsChanged();
    void limitChanged(const QString& key);
    void gearChanged();

private:
    QCoro::Task<void> startChain();
    QCoro::Task<void> failLoad(const QString& message);
    void applyRecord(const ExceedLimitV2& record);
    void endLoad();
    // The rows' limits as raw integers, read from the limit texts or taken
    // from the rows' values (the family's value source); reports the first
    // refused row itself and gives none then.
    std::optional<QList<std::pair<qint64, qint64>>> readRowsForSave(const QList<int>& rows);
    nlohmann::ordered_json channelEntries(
        const QList<int>& rows, const QList<std::pair<qint64, qint64>>& raw) const;
    QString currentTarget(const std::optional<NotificationContact>& selected, const QString& text) const;

    const LimitFamily& m_family;
    ApiService* m_api = nullptr;
    DeviceController* m_devices = nullptr;
    std::optional<DeviceModel> m_device;
    bool m_isBusy = false;
    bool m_showLoadingOverlay = false;
    bool m_firstLoadEnded = false;
    bool m_closed = false;
    bool m_saving = false; // a reload after an accepted save leaves the closing to the save
    QTimer m_loadingTimer;
    std::chrono::milliseconds m_loadTimeout { 5000 };
};
