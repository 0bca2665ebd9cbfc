#pragma once

#include "controllers/limits/limit_family.h"
#include "models/device_model.h"
#include "models/exceed_limit.h"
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
    // The page's shared settings, each a field of its own; a change through
    // its setter (or the property) notifies updated().
    Q_PROPERTY(qint64 exceedFreq READ exceedFreq WRITE setExceedFreq NOTIFY updated)
    Q_PROPERTY(QString exceedEmail READ exceedEmail WRITE setExceedEmail NOTIFY updated)
    Q_PROPERTY(bool hasExceedEmail READ hasExceedEmail WRITE setHasExceedEmail NOTIFY updated)
    Q_PROPERTY(qint64 dailyExceedCount READ dailyExceedCount WRITE setDailyExceedCount NOTIFY updated)
    Q_PROPERTY(qint64 alertPoints READ alertPoints WRITE setAlertPoints NOTIFY updated)
    Q_PROPERTY(bool onlineAlertEnable READ onlineAlertEnable WRITE setOnlineAlertEnable NOTIFY updated)
    Q_PROPERTY(bool offlineAlertEnable READ offlineAlertEnable WRITE setOfflineAlertEnable NOTIFY updated)
    Q_PROPERTY(bool emailPushEnable READ emailPushEnable WRITE setEmailPushEnable NOTIFY updated)
    Q_PROPERTY(bool wechatPushEnable READ wechatPushEnable WRITE setWechatPushEnable NOTIFY updated)
    Q_PROPERTY(bool phoneNotifyEnable READ phoneNotifyEnable WRITE setPhoneNotifyEnable NOTIFY updated)
    Q_PROPERTY(bool smsNotifyEnable READ smsNotifyEnable WRITE setSmsNotifyEnable NOTIFY updated)
    Q_PROPERTY(QString emailText READ emailText WRITE setEmailText NOTIFY updated)
    Q_PROPERTY(QString smsPhoneText READ smsPhoneText WRITE setSmsPhoneText NOTIFY updated)
    Q_PROPERTY(QString callPhoneText READ callPhoneText WRITE setCallPhoneText NOTIFY updated)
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
    // The save button waits (disabled, with its spinner) while a load or a
    // save runs and until the first load has ended, so nothing can post the
    // starting values over the stored ones.
    bool saveWaits() const { return m_isBusy || !m_firstLoadEnded; }

    const QList<ChannelConfig>& channels() const { return m_channels; }
    // The gear shown by a gear page, a position in channels(); a change
    // through setSelectedGearIndex announces gearChanged.
    int selectedGearIndex() const { return m_selectedGearIndex; }
    void setSelectedGearIndex(int index);
    // The phone gear pages hold the gear shown as its code (1 at the start;
    // after a load the code of the first stored channel that found a row,
    // else 1); a change announces gearChanged and moves selectedGearIndex
    // to the first row of that code.
    qint64 selectedGearCode() const { return m_selectedGearCode; }
    void setSelectedGearCode(qint64 code);
    // The phone page's channel tab shown, 0 at the start; a change announces
    // selectedChannelIndexChanged and touches no row.
    int selectedChannelIndex() const { return m_selectedChannelIndex; }
    void setSelectedChannelIndex(int index);
    // The editors' texts: channelName + "_upper" / "_lower".
    const QHash<QString, QString>& limitTexts() const { return m_limitTexts; }

    qint64 exceedFreq() const { return m_exceedFreq; }
    QString exceedEmail() const { return m_exceedEmail; }
    bool hasExceedEmail() const { return m_hasExceedEmail; }
    qint64 dailyExceedCount() const { return m_dailyExceedCount; }
    qint64 alertPoints() const { return m_alertPoints; }
    bool onlineAlertEnable() const { return m_onlineAlertEnable; }
    bool offlineAlertEnable() const { return m_offlineAlertEnable; }
    bool emailPushEnable() const { return m_emailPushEnable; }
    bool wechatPushEnable() const { return m_wechatPushEnable; }
    bool phoneNotifyEnable() const { return m_phoneNotifyEnable; }
    bool smsNotifyEnable() const { return m_smsNotifyEnable; }
    QString emailText() const { return m_emailText; }
    QString smsPhoneText() const { return m_smsPhoneText; }
    QString callPhoneText() const { return m_callPhoneText; }
    void setExceedFreq(qint64 minutes);
    void setExceedEmail(const QString& address);
    void setHasExceedEmail(bool has);
    void setDailyExceedCount(qint64 count);
    void setAlertPoints(qint64 points);
    void setOnlineAlertEnable(bool on);
    void setOfflineAlertEnable(bool on);
    void setEmailPushEnable(bool on);
    // WeChat pushes need an account bound to WeChat: without one the switch
    // is refused with a toast and stays off.
    void setWechatPushEnable(bool on);
    // The same rule without the toast: the refusal's text, none when taken.
    // Either way the views hear updated(), so the switch that asked shows
    // the field again.
    std::optional<QString> setWechatPush(bool on);
    // The bound account's WeChat avatar address and nickname from the user
    // information; empty while the account is not bound.
    QString wechatAvatarUrl() const;
    QString wechatName() const;
    void setPhoneNotifyEnable(bool on);
    void setSmsNotifyEnable(bool on);
    void setEmailText(const QString& text);
    void setSmsPhoneText(const QString& text);
    void setCallPhoneText(const QString& text);

    const QList<NotificationContact>& emailContacts() const { return m_emailContacts; }
    const QList<NotificationContact>& phoneContacts() const { return m_phoneContacts; }
    const std::optional<NotificationContact>& selectedEmailContact() const { return m_selectedEmailContact; }
    const std::optional<NotificationContact>& selectedSmsContact() const { return m_selectedSmsContact; }
    const std::optional<NotificationContact>& selectedCallContact() const { return m_selectedCallContact; }
    const std::optional<nlohmann::json>& userInfo() const { return m_userInfo; }

    // The three methods with a target (e-mail, phone call, SMS), by kind:
    // their switch, their contact list, the chosen target and its text.
    enum class TargetMethod { Email, Phone, Sms };
    bool targetEnabled(TargetMethod method) const;
    void setTargetEnabled(TargetMethod method, bool on);
    const QList<NotificationContact>& targetContacts(TargetMethod method) const;
    const std::optional<NotificationContact>& selectedTarget(TargetMethod method) const;
    QString targetText(TargetMethod method) const;
    // Chooses a contact as the method's target (its text becomes the contact's value).
    void chooseTarget(TargetMethod method, const NotificationContact& contact);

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
    // A live editor's typed text, kept under its key (a key the rows had not
    // made yet is added); a change emits limitChanged.
    void setLiveText(const QString& key, const QString& text);
    // The text a live editor shows for its rows' value: the kept text while
    // it reads as that value, else the value's own text, which is then kept
    // (a text that follows the value is no change of its own: no notice).
    QString liveTextFor(const QString& key, double value);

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
    void selectedChannelIndexChanged();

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
    QString userInfoText(std::initializer_list<const char*> names) const;
    // The record as the service keeps it after an accepted save of these
    // rows: the last loaded one with the posted settings; the posted
    // channels replace the stored ones, or those of their codes when only
    // some rows were posted (a gear page).
    ExceedLimitV2 savedRecord(const QList<int>& rows, const QList<std::pair<qint64, qint64>>& raw) const;

    friend struct LimitControllerState; // tests set rows and texts up directly

    // Sets a field and notifies updated() when that changed it.
    template <class T> void change(T& field, const T& value);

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

    QList<ChannelConfig> m_channels;
    int m_selectedGearIndex = 0;
    qint64 m_selectedGearCode = 1;
    int m_selectedChannelIndex = 0;
    QHash<QString, QString> m_limitTexts;
    qint64 m_exceedFreq = 60;
    QString m_exceedEmail;
    bool m_hasExceedEmail = false;
    qint64 m_dailyExceedCount = 0;
    qint64 m_alertPoints = 0;
    bool m_onlineAlertEnable = false;
    bool m_offlineAlertEnable = false;
    bool m_emailPushEnable = false;
    bool m_wechatPushEnable = false;
    bool m_phoneNotifyEnable = false;
    bool m_smsNotifyEnable = false;
    QString m_emailText;
    QString m_smsPhoneText;
    QString m_callPhoneText;
    QList<NotificationContact> m_emailContacts;
    QList<NotificationContact> m_phoneContacts;
    std::optional<NotificationContact> m_selectedEmailContact;
    std::optional<NotificationContact> m_selectedSmsContact;
    std::optional<NotificationContact> m_selectedCallContact;
    std::optional<nlohmann::json> m_userInfo;
    std::optional<ExceedLimitV2> m_loadedRecord;
};
