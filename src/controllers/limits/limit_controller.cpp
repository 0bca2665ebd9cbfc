/*
 * Drives one limit-settings page: it seeds rows and editor texts from the LimitFamily, loads the
 * contacts and then the stored record, and holds the edited state that the setters announce. The
 * load races the request against a timer, decodes the answer off the window's thread and commits
 * it through applyRecord; a failure goes through failLoad, and both ways finish in endLoad. The
 * coroutines hold shared_from_this across their waits, so a shared_ptr must own the controller
 * before onInit runs.
 */
#include "controllers/limits/limit_controller.h"
#include "controllers/limits/limit_answer_read.h"
#include "controllers/limits/limit_live_binding.h"

#include "controllers/auth_controller.h"
#include "controllers/device_controller.h"
#include "models/exceed_limit.h"
#include "platform/off_thread.h"
#include "platform/registry.h"
#include "platform/router.h"
#include "platform/toast_util.h"
#include "services/api_service.h"
#include "translations/app_translations.h"

#include <QCoro/QCoroSignal>
#include <QDebug>

#include <algorithm>
#include <cmath>

const QString LimitController::kRoute = QStringLiteral("/set_exceed_limits");

namespace
{
// Carries the outcome of a read raced against its time bound; shared with the
// request so that a late answer lands somewhere harmless.
class LimitReadRace : public QObject
{
    Q_OBJECT
public:
    // Set once, by the answer or the timer, whichever comes first; after that `answer` is not
    // written any more.
    bool done = false;
    bool arrived = false; // the answer is in: what follows is its reading
    std::optional<ApiResult> answer; // none while the time bound ran out first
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

// The repeat intervals taken over from a record as they are; applyRecord turns any other into 60.
const QList<qint64> kRepeatMinutes = { 10, 30, 60, 360, 720 };

// The key of one editor text, also carried by limitChanged: "A" gives "A_upper" and "A_lower".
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
    // A load that ends within 200 ms stops the timer and never shows the overlay.
    m_loadingTimer.setInterval(200);
    connect(&m_loadingTimer, &QTimer::timeout, this, [this] {
        if (!m_isBusy)
            return;
        m_showLoadingOverlay = true;
        emit updated();
    });
}

LimitController::~LimitController() = default;

// Goes back without loading when there is no device, or when the model is gated and the policy is
// ClosePage. Under another policy a gated model still loads, but with no rows and no texts seeded.
void LimitController::onInit(const std::optional<DeviceModel>& device)
{
    m_device = device;
    if (!m_device) {
        Router::back();
        return;
    }
    // An empty modelGate admits every model.
    const bool gated = !m_family.modelGate.isEmpty() && !m_family.modelGate.contains(m_device->deviceType);
    if (gated && m_family.gatePolicy == LimitGatePolicy::ClosePage) {
        Router::back();
        return;
    }
    if (!gated) {
        for (const LimitRow& row : m_family.rows)
            m_channels.append({ row.channelName, row.exceedFun });
        // One pair of texts per row, or per quantity group where the rows share their editors.
        QStringList prefixes;
        for (const LimitGroup& g : m_family.groups)
            prefixes << g.key;
        if (m_family.groups.isEmpty())
            for (const LimitRow& row : m_family.rows)
                prefixes << row.channelName;
        // setLimitText accepts only keys that exist already, such as these; setLiveText and
        // liveTextFor add theirs when first used.
        for (const QString& prefix : prefixes) {
            m_limitTexts.insert(limitKey(prefix, true), QString());
            m_limitTexts.insert(limitKey(prefix, false), QString());
        }
    }
    m_isBusy = true;
    emit updated();
    // The task is not awaited: it runs on by itself, and startChain keeps the controller alive
    // meanwhile.
    startChain();
}

// A running load is not cancelled. With the texts cleared, the row loop of a late applyRecord
// finds no key to write, and m_closed keeps failLoad from going back a second time.
void LimitController::onClose()
{
    m_closed = true;
    m_loadingTimer.stop();
    m_limitTexts.clear();
}

QCoro::Task<void> LimitController::startChain()
{
    auto keep = shared_from_this();
    // The contacts must come first: applyRecord needs the user information to decide the WeChat
    // switch, and the contact lists to select the stored targets.
    co_await loadContacts();
    co_await loadExceedLimit();
    // Set after a failed load too: it says that the first attempt is over, not that a record is
    // held.
    m_firstLoadEnded = true;
    emit updated();
}

bool LimitController::isWechatBound() const
{
    if (!m_userInfo || !m_userInfo->is_object())
        return false;
    // The first spelling that is present and not null decides alone. A number 2 means bound; a
    // text "2" does not, and later spellings are then not tried.
    for (const char* key : { "WchatBind", "wechat_bind", "wechatBind" }) {
        const auto it = m_userInfo->find(key);
        if (it != m_userInfo->end() && !it->is_null())
            return it->is_number() && it->get<double>() == 2;
    }
    return false;
}

// Finds the contact for a target text. Empty text selects nothing; a text that no contact carries
// gets an entry of its own with -1, so a stored target missing from the list still shows as
// selected.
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
    // A selected contact wins over the typed text, and only the typed text is trimmed.
    return selected ? selected->value : text.trimmed();
}

QCoro::Task<void> LimitController::loadContacts()
{
    auto keep = shared_from_this();
    auto* auth = Registry::instance().find<AuthController>();
    const QString phone = auth ? auth->userPhone() : QString();
    // Without a signed-in phone number the lists stay as they are, and startChain goes on to the
    // record.
    if (phone.isEmpty())
        co_return;
    // Taken before the lists are replaced: the selections are rebuilt from these values against
    // the new lists, so a reload does not lose them.
    const QString email = currentTarget(m_selectedEmailContact, m_emailText);
    const QString sms = currentTarget(m_selectedSmsContact, m_smsPhoneText);
    const QString call = currentTarget(m_selectedCallContact, m_callPhoneText);
    try {
        const auto contacts = co_await m_api->getNotificationContacts(phone);
        const auto info = co_await m_api->getUserInfoV2(phone);
        if (info) {
            m_userInfo = *info;
            // A missing binding switches the push off; an existing one does not switch it on, as
            // that is up to the record.
            if (!isWechatBound())
                m_wechatPushEnable = false;
        }
        if (contacts) {
            const auto lists = NotificationContactsResponse::fromJson(*contacts);
            m_emailContacts = lists.emails;
            m_phoneContacts = lists.phoneNumbers;
            m_selectedEmailContact = syncDropdownSelection(email, m_emailContacts);
            m_selectedSmsContact = syncDropdownSelection(sms, m_phoneContacts);
            m_selectedCallContact = syncDropdownSelection(call, m_phoneContacts);
        }
    } catch (const std::exception& e) {
        // A failure ends in this log line and never stops the chain. User information stored
        // before the exception stays.
        const QString head = m_family.contactsFailureKey.isEmpty()
            ? m_family.contactsFailureLog
            : tr_(m_family.contactsFailureKey) + QStringLiteral(": ");
        qDebug().noquote() << head + QString::fromUtf8(e.what());
    }
    emit updated();
}

QCoro::Task<void> LimitController::loadExceedLimit()
{
    auto keep = shared_from_this();
    if (!m_device) {
        // A phone page, or a three-phase page, without a device leaves
        // nothing waiting on a load.
        if (m_family.isMobile() || m_family.loadWithoutDeviceEnds) {
            m_loadingTimer.stop();
            m_isBusy = false;
            m_showLoadingOverlay = false;
            emit updated();
        }
        co_return;
    }
    m_isBusy = true;
    m_showLoadingOverlay = false;
    m_loadingTimer.stop();
    emit updated();
    // Started after the reset above, so a repeated load hides the earlier overlay and counts its
    // 200 ms anew.
    m_loadingTimer.start();

    auto race = std::make_shared<LimitReadRace>();
    m_api->getDeviceExceedLimit(m_device->deviceId, [race] { race->arrived = true; })
        .then([race](ApiResult r) {
            if (race->done)
                return; // came after the time bound: ignored
            // Stored before finish(), whose signal wakes the waiting coroutine.
            race->answer = std::move(r);
            race->finish();
        });
    // The lambda shares the race, which therefore lives at least until the bound fires; if the
    // answer came first, finish() then does nothing.
    QTimer::singleShot(m_loadTimeout, race.get(), [race] { race->finish(); });
    // The race may already be decided here, and waiting for a signal that has been emitted would
    // never end.
    if (!race->done)
        co_await qCoro(race.get(), &LimitReadRace::finished);

    // The bound ran out while the network was still awaited, or the request
    // itself timed out: the time-out text; a refusal, an unreadable answer,
    // no record, or an answer that came in time but whose reading outlasted
    // the bound: the load failure text.
    if (!race->answer || !*race->answer) {
        if (!race->answer && race->arrived)
            qDebug().noquote() << QStringLiteral(
                "上下限配置无法读取: the answer came, its reading outlasted %1 ms")
                                      .arg(m_loadTimeout.count());
        const bool timedOut = race->answer ? race->answer->kind() == FailureKind::TimedOut : !race->arrived;
        // Named, not a temporary of the co_await: GCC 12 destroys such a
        // temporary twice.
        const QString message = tr_(timedOut ? "request_timeout_check_network" : "load_config_failed");
        co_await failLoad(message);
        co_return;
    }
    // The record is read off the window's thread (it may be megabytes) and
    // committed in a turn of its own, in one step.
    auto decode = [data = std::move(*race->answer).value()] { return LimitAnswerRead::of(data); };
    QCoro::Task<LimitAnswerRead> decoding = offthread::run(std::move(decode));
    LimitAnswerRead read = co_await decoding;
    if (!read.record) {
        qDebug().noquote() << QStringLiteral("上下限配置无法读取: ") + read.error;
        co_await failLoad(tr_("load_config_failed"));
        co_return;
    }
    co_await offthread::nextTurn();
    applyRecord(*read.record);
    // Kept as read, beside the edited fields: a repeat interval of 45 stays 45 here while
    // m_exceedFreq holds 60.
    m_loadedRecord = read.record;
    if (m_devices) {
        // After an accepted save every view of the device takes what was
        // saved; a plain load changes only the list's record.
        if (m_saving)
            m_devices->takeSavedExceedLimit(m_device->deviceId, *read.record);
        else
            m_devices->replaceDeviceExceedLimitSilently(m_device->deviceId, *read.record);
    }
    endLoad();
}

// Takes over the notice settings, fills the rows, lets the family adjust rows and texts, and picks
// the gear last so that it sees the adjusted rows. There is no wait inside, but channelsChanged
// goes out after each matched row, so a slot may see later rows not yet filled.
void LimitController::applyRecord(const ExceedLimitV2& record)
{
    // 360 is kept, 45 becomes 60.
    m_exceedFreq = kRepeatMinutes.contains(record.exceedFreq) ? record.exceedFreq : 60;
    m_exceedEmail = record.exceedEmail.value_or(QString());
    m_hasExceedEmail = !m_exceedEmail.isEmpty();
    m_emailText = m_exceedEmail;
    m_dailyExceedCount = record.dailyExceedCount;
    m_alertPoints = record.alertPoints;
    m_onlineAlertEnable = record.onlineAlertEnable;
    m_offlineAlertEnable = record.offlineAlertEnable;
    m_emailPushEnable = record.emailPushEnable;
    // A push stored as on shows as on only while the account is bound, judged by the user
    // information that loadContacts left.
    m_wechatPushEnable = record.wechatPushEnable && isWechatBound();
    m_phoneNotifyEnable = record.phoneNotifyEnable;
    m_smsNotifyEnable = record.smsNotifyEnable;
    m_smsPhoneText = record.smsNotifyPhone.value_or(QString());
    m_callPhoneText = record.phoneNotifyPhone.value_or(QString());
    // Each selection is looked up from the text just set, so both name the same target.
    m_selectedEmailContact = syncDropdownSelection(m_exceedEmail, m_emailContacts);
    m_selectedSmsContact = syncDropdownSelection(m_smsPhoneText, m_phoneContacts);
    m_selectedCallContact = syncDropdownSelection(m_callPhoneText, m_phoneContacts);

    int firstMatched = -1;
    for (const ExceedLimitChannel& stored : record.channels) {
        // Matched against the rows as they stand now: an earlier stored channel may already have
        // changed the code of its row. A channel without a row is skipped.
        const int at = m_family.rowFor(m_channels, stored);
        if (at < 0)
            continue;
        if (firstMatched < 0)
            firstMatched = at;
        // The factor belongs to the stored code, not to the code the row had before. With a factor
        // of 1000, a stored 2500 becomes 2.5 in the row.
        const qint64 factor = m_family.factor(stored.exceedFun);
        ChannelConfig row { m_channels[at].channelName, stored.exceedFun, stored.exceedUpperB,
            double(stored.exceedUpperValue) / double(factor), stored.exceedLowerB,
            double(stored.exceedLowerValue) / double(factor) };
        m_channels[at] = row;
        for (bool upper : { true, false }) {
            // Where the texts are keyed by quantity group, a row's name may find none, and its
            // value then goes into the row only.
            const auto it = m_limitTexts.find(limitKey(row.channelName, upper));
            if (it != m_limitTexts.end())
                *it = limitValueText(upper ? row.upperValue : row.lowerValue);
        }
        emit channelsChanged();
    }
    // The last argument tells whether the record held any channel at all, matched to a row or not.
    if (m_family.postLoad)
        m_family.postLoad(m_channels, m_limitTexts, !record.channels.isEmpty());
    // -1 leaves the selected gear as it is.
    int gear = -1;
    if (m_family.gearSelection == LimitGearSelection::FirstMatched)
        gear = firstMatched;
    // Goes by the code of the first stored channel, even if that channel matched no row; the first
    // row with this code is taken.
    if (m_family.gearSelection == LimitGearSelection::FirstStoredCode && !record.channels.isEmpty()) {
        const qint64 code = record.channels.first().exceedFun;
        for (int i = 0; i < m_channels.size() && gear < 0; ++i)
            if (m_channels[i].exceedFun == code)
                gear = i;
    }
    if (gear >= 0)
        setSelectedGearIndex(gear);
    // Code 1 is selected when no stored channel matched a row.
    if (m_family.gearSelection == LimitGearSelection::FirstMatchedCode)
        setSelectedGearCode(firstMatched >= 0 ? m_channels[firstMatched].exceedFun : 1);
    emit channelsChanged();
}

void LimitController::setSelectedGearIndex(int index)
{
    if (m_selectedGearIndex == index)
        return;
    m_selectedGearIndex = index;
    emit gearChanged();
}

// Selects by code and moves the index to the first row that has it: with codes 5, 7, 7, code 7
// gives row 1. A code without a row is still stored, while the index stays. One gearChanged covers
// both changes.
void LimitController::setSelectedGearCode(qint64 code)
{
    const int row = std::find_if(m_channels.cbegin(), m_channels.cend(), [code](const ChannelConfig& r) {
        return r.exceedFun == code;
    }) - m_channels.cbegin();
    // find_if gives the end when nothing matches, so row then equals the size and counts as not
    // moved.
    const bool moved = row < m_channels.size() && row != m_selectedGearIndex;
    if (moved)
        m_selectedGearIndex = int(row);
    if (m_selectedGearCode == code && !moved)
        return;
    m_selectedGearCode = code;
    emit gearChanged();
}

void LimitController::setSelectedChannelIndex(int index)
{
    if (m_selectedChannelIndex == index)
        return;
    m_selectedChannelIndex = index;
    emit selectedChannelIndexChanged();
}

// Shows the message, waits 500 ms and then leaves the page. It holds no shared pointer of its own,
// so a caller must await it while holding the controller, as loadExceedLimit does.
QCoro::Task<void> LimitController::failLoad(const QString& message)
{
    ToastUtil::showError(message);
    // Lives in the coroutine's frame and so survives the wait.
    QTimer pause;
    pause.setSingleShot(true);
    pause.start(500);
    co_await qCoro(&pause, &QTimer::timeout);
    // Close only this page, once, and only while it is still the one shown.
    if (!m_closed && !m_saving && Router::currentRoute() == kRoute) {
        // Set before going back, so that another failed load still in its pause does not go back
        // again.
        m_closed = true;
        Router::back();
    }
    // Runs even when the page stays open, which would otherwise remain busy.
    endLoad();
}

// An unknown name falls back to the first row; null comes back only when there are no rows. The
// pointer holds only until the list is next changed.
ChannelConfig* LimitController::channelRow(const QString& channelName)
{
    for (ChannelConfig& r : m_channels)
        if (r.channelName == channelName)
            return &r;
    return m_channels.isEmpty() ? nullptr : &m_channels.first();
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

// Writes the value without a signal, unlike setRowEnabled; an index out of range is ignored.
void LimitController::setRowValue(int row, bool upper, double value)
{
    if (row < 0 || row >= m_channels.size())
        return;
    (upper ? m_channels[row].upperValue : m_channels[row].lowerValue) = value;
}

void LimitController::setRowEnabled(int row, bool upper, bool on)
{
    if (row < 0 || row >= m_channels.size())
        return;
    bool& enabled = upper ? m_channels[row].upperEnabled : m_channels[row].lowerEnabled;
    if (enabled == on)
        return;
    enabled = on;
    emit channelsChanged();
}

// An exact search without the fallback of channelRow: an unknown name gives -1.
int LimitController::rowIndex(const QString& channelName) const
{
    for (int i = 0; i < m_channels.size(); ++i)
        if (m_channels[i].channelName == channelName)
            return i;
    return -1;
}

void LimitController::setLimitText(const QString& key, const QString& text)
{
    const auto it = m_limitTexts.find(key);
    // An unknown key is ignored, not added; after onClose that holds for every key.
    if (it == m_limitTexts.end() || *it == text)
        return;
    *it = text;
    emit limitChanged(key);
}

// Assigns and emits only on a real difference, so a view that writes back the value it was just
// given starts no loop.
template <class T> void LimitController::change(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    emit updated();
}

void LimitController::setExceedFreq(qint64 minutes)
{
    change(m_exceedFreq, minutes);
}
void LimitController::setExceedEmail(const QString& address)
{
    change(m_exceedEmail, address);
}
void LimitController::setHasExceedEmail(bool has)
{
    change(m_hasExceedEmail, has);
}
void LimitController::setDailyExceedCount(qint64 count)
{
    change(m_dailyExceedCount, count);
}
void LimitController::setAlertPoints(qint64 points)
{
    change(m_alertPoints, points);
}
void LimitController::setOnlineAlertEnable(bool on)
{
    change(m_onlineAlertEnable, on);
}
void LimitController::setOfflineAlertEnable(bool on)
{
    change(m_offlineAlertEnable, on);
}
void LimitController::setEmailPushEnable(bool on)
{
    change(m_emailPushEnable, on);
}
void LimitController::setPhoneNotifyEnable(bool on)
{
    change(m_phoneNotifyEnable, on);
}
void LimitController::setSmsNotifyEnable(bool on)
{
    change(m_smsNotifyEnable, on);
}
// Changes the typed text only: while a contact is selected, currentTarget keeps giving that
// contact's value.
void LimitController::setEmailText(const QString& text)
{
    change(m_emailText, text);
}
void LimitController::setSmsPhoneText(const QString& text)
{
    change(m_smsPhoneText, text);
}
void LimitController::setCallPhoneText(const QString& text)
{
    change(m_callPhoneText, text);
}

// Shows the refusal as a toast; setWechatPush returns it for a caller that shows it in another
// way.
void LimitController::setWechatPushEnable(bool on)
{
    if (const auto refusal = setWechatPush(on))
        ToastUtil::showError(*refusal);
}

// While the account is unbound, both switching on and switching off are refused. None means
// accepted, also when the value was already the same.
std::optional<QString> LimitController::setWechatPush(bool on)
{
    if (!isWechatBound()) {
        // The switch that asked shows the field again.
        emit updated();
        return tr_("please_bind_wechat_first");
    }
    change(m_wechatPushEnable, on);
    return std::nullopt;
}

QString LimitController::userInfoText(std::initializer_list<const char*> names) const
{
    if (!m_userInfo || !m_userInfo->is_object())
        return QString();
    // The first name present and not null decides: if it holds no text the result is empty, and
    // later spellings are not tried. A null "NickName" beside a "nick_name" of "A" gives "A".
    for (const char* n : names) {
        const auto it = m_userInfo->find(n);
        if (it != m_userInfo->end() && !it->is_null())
            return it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
    }
    return QString();
}

QString LimitController::wechatAvatarUrl() const
{
    return isWechatBound() ? userInfoText({ "HeadImgUrl", "head_img_url", "headImgUrl" }) : QString();
}

QString LimitController::wechatName() const
{
    return isWechatBound() ? userInfoText({ "NickName", "nick_name", "nickName" }) : QString();
}

// Email and Phone are tested by name and whatever remains counts as SMS; the target methods below
// follow the same rule, and a new method would fall into that branch.
bool LimitController::targetEnabled(TargetMethod method) const
{
    return method == TargetMethod::Email ? m_emailPushEnable
        : method == TargetMethod::Phone  ? m_phoneNotifyEnable
                                         : m_smsNotifyEnable;
}

void LimitController::setTargetEnabled(TargetMethod method, bool on)
{
    if (method == TargetMethod::Email)
        setEmailPushEnable(on);
    else if (method == TargetMethod::Phone)
        setPhoneNotifyEnable(on);
    else
        setSmsNotifyEnable(on);
}

const QList<NotificationContact>& LimitController::targetContacts(TargetMethod method) const
{
    // Calls and SMS offer the same phone list, though their selections and texts are separate.
    return method == TargetMethod::Email ? m_emailContacts : m_phoneContacts;
}

const std::optional<NotificationContact>& LimitController::selectedTarget(TargetMethod method) const
{
    return method == TargetMethod::Email ? m_selectedEmailContact
        : method == TargetMethod::Phone  ? m_selectedCallContact
                                         : m_selectedSmsContact;
}

QString LimitController::targetText(TargetMethod method) const
{
    return method == TargetMethod::Email ? m_emailText
        : method == TargetMethod::Phone  ? m_callPhoneText
                                         : m_smsPhoneText;
}

void LimitController::chooseTarget(TargetMethod method, const NotificationContact& contact)
{
    auto& selected = method == TargetMethod::Email ? m_selectedEmailContact
        : method == TargetMethod::Phone            ? m_selectedCallContact
                                                   : m_selectedSmsContact;
    QString& text = method == TargetMethod::Email ? m_emailText
        : method == TargetMethod::Phone           ? m_callPhoneText
                                                  : m_smsPhoneText;
    // The text is compared too, so choosing the selected contact again puts its value back over a
    // typed text.
    if (selected == contact && text == contact.value)
        return;
    // Set together with the text, so that currentTarget and targetText agree.
    selected = contact;
    text = contact.value;
    emit updated();
}

// Unlike setLimitText this adds a missing key, and it emits even when the first text is empty.
void LimitController::setLiveText(const QString& key, const QString& text)
{
    const auto it = m_limitTexts.find(key);
    if (it != m_limitTexts.end() && *it == text)
        return;
    m_limitTexts.insert(key, text);
    emit limitChanged(key);
}

// Gives the editor's text for a value and keeps what was typed while it reads as the same number.
// It emits nothing, so a view can call it while handling limitChanged.
QString LimitController::liveTextFor(const QString& key, double value)
{
    auto it = m_limitTexts.find(key);
    if (it == m_limitTexts.end())
        return *m_limitTexts.insert(key, limitValueText(value));
    const std::optional<double> shown = readLiveLimit(*it);
    const QString text = limitValueText(value);
    // For a value of 2.5, a text reading as 2.50005 stays as typed; one reading as 2.6, or not
    // readable, is replaced.
    if ((!shown || std::fabs(*shown - value) > 0.0001) && *it != text)
        *it = text;
    return *it;
}

void LimitController::endLoad()
{
    // Stopped along with m_isBusy, so the overlay cannot appear after the load has ended.
    m_loadingTimer.stop();
    m_isBusy = false;
    m_showLoadingOverlay = false;
    emit updated();
}

#include "limit_controller.moc"
