#include "controllers/limits/limit_controller.h"

#include "controllers/auth_controller.h"
#include "controllers/device_controller.h"
#include "models/exceed_limit.h"
#include "platform/registry.h"
#include "platform/router.h"
#include "platform/toast_util.h"
#include "services/api_service.h"
#include "translations/app_translations.h"

#include <QCoro/QCoroSignal>
#include <QDebug>

const QString LimitController::kRoute = QStringLiteral("/set_exceed_limits");

namespace
{
// Carries the outcome of a read raced against its time bound; shared with the
// request so that a late answer lands somewhere harmless.
class LimitReadRace : public QObject
{
    Q_OBJECT
public:
    bool done = false;
    bool timedOut = false;
    std::optional<nlohmann::json> record;
    void finish()
    {
        if (done)
            return;
        done = true;
        emit finished();
    }
signals:
    void finished();
};

const QList<qint64> kRepeatMinutes = { 10, 30, 60, 360, 720 };

QString limitKey(const QString& channelName, bool upper)
{
    return channelName + (upper ? QStringLiteral("_upper") : QStringLiteral("_lower"));
}
}

LimitController::LimitController(const LimitFamily& family)
    : m_family(family)
    , m_api(&ApiService::instance())
    , m_devices(Registry::instance().find<DeviceController>())
{
    m_loadingTimer.setSingleShot(true);
    m_loadingTimer.setInterval(200);
    connect(&m_loadingTimer, &QTimer::timeout, this, [this] {
        if (!m_isBusy)
            return;
        m_showLoadingOverlay = true;
        emit updated();
    });
}

LimitController::~LimitController() = default;

void LimitController::onInit(const std::optional<DeviceModel>& device)
{
    m_device = device;
    if (!m_device) {
        Router::back();
        return;
    }
    const bool gated = !m_family.modelGate.isEmpty() && !m_family.modelGate.contains(m_device->deviceType);
    if (gated && m_family.gatePolicy == LimitGatePolicy::ClosePage) {
        Router::back();
        return;
    }
    if (!gated) {
        for (const LimitRow& row : m_family.rows)
            channels.append({ row.channelName, row.exceedFun });
        // One pair of texts per row, or per quantity group where the rows share their editors.
        QStringList prefixes;
        for (const LimitGroup& g : m_family.groups)
            prefixes << g.key;
        if (m_family.groups.isEmpty())
            for (const LimitRow& row : m_family.rows)
                prefixes << row.channelName;
        for (const QString& prefix : prefixes) {
            limitTexts.insert(limitKey(prefix, true), QString());
            limitTexts.insert(limitKey(prefix, false), QString());
        }
    }
    m_isBusy = true;
    emit updated();
    startChain();
}

void LimitController::onClose()
{
    m_closed = true;
    m_loadingTimer.stop();
    limitTexts.clear();
}

QCoro::Task<void> LimitController::startChain()
{
    auto keep = shared_from_this();
    co_await loadContacts();
    co_await loadExceedLimit();
    m_firstLoadEnded = true;
    emit updated();
}

bool LimitController::isWechatBound() const
{
    if (!userInfo || !userInfo->is_object())
        return false;
    for (const char* key : { "WchatBind", "wechat_bind", "wechatBind" }) {
        const auto it = userInfo->find(key);
        if (it != userInfo->end() && !it->is_null())
            return it->is_number() && it->get<double>() == 2;
    }
    return false;
}

std::optional<NotificationContact> LimitController::syncDropdownSelection(
    const QString& value, const QList<NotificationContact>& contacts)
{
    if (value.isEmpty())
        return std::nullopt;
    for (const auto& c : contacts)
        if (c.value == value)
            return c;
    return NotificationContact { -1, value };
}

QString LimitController::currentTarget(
    const std::optional<NotificationContact>& selected, const QString& text) const
{
    return selected ? selected->value : text.trimmed();
}

QCoro::Task<void> LimitController::loadContacts()
{
    auto keep = shared_from_this();
    auto* auth = Registry::instance().find<AuthController>();
    const QString phone = auth ? auth->userPhone() : QString();
    if (phone.isEmpty())
        co_return;
    const QString email = currentTarget(selectedEmailContact, emailText);
    const QString sms = currentTarget(selectedSmsContact, smsPhoneText);
    const QString call = currentTarget(selectedCallContact, callPhoneText);
    try {
        const auto contacts = co_await m_api->getNotificationContacts(phone);
        const auto info = co_await m_api->getUserInfoV2(phone);
        if (info) {
            userInfo = *info;
            if (!isWechatBound())
                wechatPushEnable = false;
        }
        if (contacts) {
            const auto lists = NotificationContactsResponse::fromJson(*contacts);
            emailContacts = lists.emails;
            phoneContacts = lists.phoneNumbers;
            selectedEmailContact = syncDropdownSelection(email, emailContacts);
            selectedSmsContact = syncDropdownSelection(sms, phoneContacts);
            selectedCallContact = syncDropdownSelection(call, phoneContacts);
        }
    } catch (const std::exception& e) {
        qDebug().noquote() << m_family.contactsFailureLog + QString::fromUtf8(e.what());
    }
    emit updated();
}

QCoro::Task<void> LimitController::loadExceedLimit()
{
    auto keep = shared_from_this();
    if (!m_device)
        co_return;
    m_isBusy = true;
    m_showLoadingOverlay = false;
    m_loadingTimer.stop();
    emit updated();
    m_loadingTimer.start();

    auto race = std::make_shared<LimitReadRace>();
    m_api->getDeviceExceedLimit(m_device->deviceId).then([race](std::optional<nlohmann::json> r) {
        race->record = std::move(r);
        race->finish();
    });
    QTimer::singleShot(m_loadTimeout, race.get(), [race] {
        race->timedOut = true;
        race->finish();
    });
    if (!race->done)
        co_await qCoro(race.get(), &LimitReadRace::finished);

    if (race->timedOut && !race->record) {
        co_await failLoad(tr_("request_timeout_check_network"));
        co_return;
    }
    if (!race->record) {
        co_await failLoad(tr_("load_config_failed"));
        co_return;
    }
    std::optional<ExceedLimitV2> record;
    try {
        record = ExceedLimitV2::fromJson(*race->record);
    } catch (const std::exception&) {
    }
    if (!record) {
        co_await failLoad(tr_("load_config_failed"));
        co_return;
    }
    applyRecord(*record);
    if (m_devices)
        m_devices->replaceDeviceExceedLimitSilently(m_device->deviceId, *record);
    endLoad();
}

void LimitController::applyRecord(const ExceedLimitV2& record)
{
    exceedFreq = kRepeatMinutes.contains(record.exceedFreq) ? record.exceedFreq : 60;
    exceedEmail = record.exceedEmail.value_or(QString());
    hasExceedEmail = !exceedEmail.isEmpty();
    emailText = exceedEmail;
    dailyExceedCount = record.dailyExceedCount;
    alertPoints = record.alertPoints;
    onlineAlertEnable = record.onlineAlertEnable;
    offlineAlertEnable = record.offlineAlertEnable;
    emailPushEnable = record.emailPushEnable;
    wechatPushEnable = record.wechatPushEnable && isWechatBound();
    phoneNotifyEnable = record.phoneNotifyEnable;
    smsNotifyEnable = record.smsNotifyEnable;
    smsPhoneText = record.smsNotifyPhone.value_or(QString());
    callPhoneText = record.phoneNotifyPhone.value_or(QString());
    selectedEmailContact = syncDropdownSelection(exceedEmail, emailContacts);
    selectedSmsContact = syncDropdownSelection(smsPhoneText, phoneContacts);
    selectedCallContact = syncDropdownSelection(callPhoneText, phoneContacts);

    int firstMatched = -1;
    for (const ExceedLimitChannel& stored : record.channels) {
        const int at = m_family.rowFor(channels, stored);
        if (at < 0)
            continue;
        if (firstMatched < 0)
            firstMatched = at;
        const qint64 factor = m_family.factor(stored.exceedFun);
        ChannelConfig row { channels[at].channelName, stored.exceedFun, stored.exceedUpperB,
            double(stored.exceedUpperValue) / double(factor), stored.exceedLowerB,
            double(stored.exceedLowerValue) / double(factor) };
        channels[at] = row;
        for (bool upper : { true, false }) {
            const auto it = limitTexts.find(limitKey(row.channelName, upper));
            if (it != limitTexts.end())
                *it = limitValueText(upper ? row.upperValue : row.lowerValue);
        }
        emit channelsChanged();
    }
    if (m_family.postLoad)
        m_family.postLoad(channels, limitTexts, !record.channels.isEmpty());
    int gear = -1;
    if (m_family.gearSelection == LimitGearSelection::FirstMatched)
        gear = firstMatched;
    if (m_family.gearSelection == LimitGearSelection::FirstStoredCode && !record.channels.isEmpty()) {
        const qint64 code = record.channels.first().exceedFun;
        for (int i = 0; i < channels.size() && gear < 0; ++i)
            if (channels[i].exceedFun == code)
                gear = i;
    }
    if (gear >= 0)
        setSelectedGearIndex(gear);
    emit channelsChanged();
}

void LimitController::setSelectedGearIndex(int index)
{
    if (selectedGearIndex == index)
        return;
    selectedGearIndex = index;
    emit gearChanged();
}

QCoro::Task<void> LimitController::failLoad(const QString& message)
{
    ToastUtil::showError(message);
    QTimer pause;
    pause.setSingleShot(true);
    pause.start(500);
    co_await qCoro(&pause, &QTimer::timeout);
    // Close only this page, once, and only while it is still the one shown.
    if (!m_closed && !m_saving && Router::currentRoute() == kRoute) {
        m_closed = true;
        Router::back();
    }
    endLoad();
}

ChannelConfig* LimitController::channelRow(const QString& channelName)
{
    for (ChannelConfig& r : channels)
        if (r.channelName == channelName)
            return &r;
    return channels.isEmpty() ? nullptr : &channels.first();
}

void LimitController::setLimitEnabled(const QString& channelName, bool upper, bool on)
{
    ChannelConfig* r = channelRow(channelName);
    if (!r)
        return;
    bool& enabled = upper ? r->upperEnabled : r->lowerEnabled;
    if (enabled == on)
        return;
    enabled = on;
    emit limitChanged(limitKey(channelName, upper));
}

void LimitController::setRowValue(int row, bool upper, double value)
{
    if (row < 0 || row >= channels.size())
        return;
    (upper ? channels[row].upperValue : channels[row].lowerValue) = value;
}

void LimitController::setRowEnabled(int row, bool upper, bool on)
{
    if (row < 0 || row >= channels.size())
        return;
    bool& enabled = upper ? channels[row].upperEnabled : channels[row].lowerEnabled;
    if (enabled == on)
        return;
    enabled = on;
    emit channelsChanged();
}

int LimitController::rowIndex(const QString& channelName) const
{
    for (int i = 0; i < channels.size(); ++i)
        if (channels[i].channelName == channelName)
            return i;
    return -1;
}

void LimitController::setLimitText(const QString& key, const QString& text)
{
    const auto it = limitTexts.find(key);
    if (it == limitTexts.end() || *it == text)
        return;
    *it = text;
    emit limitChanged(key);
}

void LimitController::endLoad()
{
    m_loadingTimer.stop();
    m_isBusy = false;
    m_showLoadingOverlay = false;
    emit updated();
}

#include "limit_controller.moc"
