#include "controllers/shared_devices_controller.h"

#include "platform/off_thread.h"
#include "platform/shown_text.h"
#include "platform/toast_util.h"
#include "services/api_service.h"
#include "translations/app_translations.h"
#include "utils/api_answer.h"

#include <QDebug>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace
{
using Verdict = SharedDevicesController::Verdict;
using PageSet = SharedDevicesController::PageSet;

enum class Change { Expiry, Control, Cancel, Delete };

// The texts of a change that did not go through. `refused` is the service's
// "message" (none: it sent none); `error` the text of a request that failed or
// of an answer that could not be read (empty when the service refused).
Verdict failureOf(PageSet set, Change change, const std::optional<QString>& fullRefusal, const QString& error)
{
    // The service's own words are shown as they came, up to what a toast shows.
    std::optional<QString> refused;
    if (fullRefusal)
        refused = shownText(*fullRefusal, ToastUtil::kMaxMessageLength);
    const bool phone = set == PageSet::Mobile;
    const bool thrown = !error.isNull();
    Verdict v;
    switch (change) {
    case Change::Expiry:
    case Change::Control:
        // The phone's texts of a refused or failed change are fixed Chinese ones.
        v.title = phone ? QStringLiteral("错误") : tr_("error");
        if (thrown)
            v.message = phone ? QStringLiteral("修改失败: ") + error : tr_("update_failed");
        else
            v.message = refused.value_or(phone ? QStringLiteral("修改失败") : tr_("update_failed"));
        break;
    case Change::Cancel:
        v.title = tr_("error");
        if (thrown)
            v.message = phone
                ? tr_("cancel_share_failed_with_error").replace(QStringLiteral("{error}"), error)
                : tr_("cancel_share_failed");
        else
            v.message = refused.value_or(tr_("cancel_share_failed"));
        break;
    case Change::Delete:
        // "delete_failed" speaks of a file and carries an unfilled placeholder.
        v.title = tr_("error");
        if (thrown)
            v.message = phone ? tr_("delete_failed_plain") + QStringLiteral(": ") + error
                              : tr_("delete_failed_plain");
        else
            v.message = refused.value_or(tr_("delete_failed_plain"));
        break;
    }
    return v;
}

const char* successKey(Change change)
{
    switch (change) {
    case Change::Expiry:
        return "update_expire_date_success";
    case Change::Control:
        return "update_control_success";
    case Change::Cancel:
        return "cancel_share_success";
    case Change::Delete:
        return "delete_device_success";
    }
    return "";
}

Verdict verdictOf(PageSet set, Change change, const ApiResult& answer)
{
    if (!answer.ok())
        return failureOf(
            set, change, std::nullopt, answer.error().isNull() ? QStringLiteral("") : answer.error());
    try {
        if (ApiAnswer::code(answer.value()) == 0)
            return { true, tr_("success"), tr_(successKey(change)) };
        return failureOf(set, change, ApiAnswer::text(answer.value(), "message"), QString());
    } catch (const std::exception& e) {
        // A "message" that is not text counts as a failed request.
        const QString error = QString::fromUtf8(e.what()).left(300);
        qDebug().noquote() << QStringLiteral("分享操作的回答无法读取: ") + error;
        return failureOf(set, change, std::nullopt, error);
    }
}

// The entries of a list answer, or the error's text (at most a log line)
// when the answer or one of its elements cannot be read (the first such
// element's). A long list is read in parts side by side.
Result<QList<DeviceShareModel>> entriesOf(bool mine, const ApiResult& list)
{
    using Entries = Result<QList<DeviceShareModel>>;
    if (!list.ok())
        return Entries::failure(list.error().left(300), list.code(), list.kind());
    const nlohmann::json& elements = list.value();
    if (!elements.is_array())
        return Entries::success({}); // the query gives none such: only lists of objects
    const qsizetype count = qsizetype(elements.size());
    const int parts = count >= 4096 ? offthread::parallelParts() : 1;
    std::vector<QList<DeviceShareModel>> read(static_cast<size_t>(parts));
    std::vector<std::optional<QString>> errors(static_cast<size_t>(parts));
    offthread::inParallel(parts, [&](int part) {
        const qsizetype first = count * part / parts;
        const qsizetype last = count * (part + 1) / parts;
        QList<DeviceShareModel>& out = read[size_t(part)];
        out.reserve(last - first);
        try {
            for (qsizetype i = first; i < last; ++i) {
                const nlohmann::json& element = elements[size_t(i)];
                out << (mine ? DeviceShareModel::fromMySharedJson(element)
                             : DeviceShareModel::fromReceivedJson(element));
            }
        } catch (const std::exception& e) {
            errors[size_t(part)] = QString::fromUtf8(e.what()).left(300);
        }
    });
    for (const auto& error : errors)
        if (error)
            return Entries::failure(*error, -1, FailureKind::Unreadable);
    QList<DeviceShareModel> entries = std::move(read[0]);
    entries.reserve(count);
    for (size_t part = 1; part < read.size(); ++part)
        entries.append(std::move(read[part]));
    return Entries::success(std::move(entries));
}

// Awaits the request, shows its verdict (also after the page closed) and
// reloads the list after a success while the controller lives.
QCoro::Task<Verdict> report(
    QPointer<SharedDevicesController> self, PageSet set, Change change, QCoro::Task<ApiResult> request)
{
    const ApiResult answer = co_await std::move(request);
    const Verdict v = verdictOf(set, change, answer);
    ToastUtil::showTitledSnackbar(
        v.ok ? ToastUtil::Kind::Success : ToastUtil::Kind::Error, v.title, v.message);
    if (v.ok && self)
        self->load();
    co_return v;
}
}

SharedDevicesController::SharedDevicesController(Side side, PageSet set, ApiService* api, QObject* parent)
    : QObject(parent)
    , m_side(side)
    , m_set(set)
    , m_api(api)
{
}

void SharedDevicesController::setLoading(bool loading)
{
    m_loading = loading;
    emit changed();
}

QCoro::Task<SharedDevicesController::Verdict> SharedDevicesController::load()
{
    QPointer<SharedDevicesController> self(this);
    setLoading(true);
    if (!m_api) {
        // Without a service nothing loads: as after a load that got no list.
        if (m_set == PageSet::Desktop)
            m_entries.clear();
        setLoading(false);
        co_return Verdict { true, {}, {} };
    }
    const bool mine = m_side == Side::Mine;
    // The task is named before it is awaited: GCC 12 ends the life of a task
    // awaited as a conditional's operand while its last step still runs.
    auto load = mine ? m_api->getMySharedDevices() : m_api->getReceivedSharedDevices();
    ApiResult list = co_await std::move(load);
    if (!self)
        co_return Verdict {}; // the page closed: nothing changes and nothing shows
    Verdict v { true, {}, {} };
    if (!list.ok() && list.kind() != FailureKind::Unreadable) {
        if (m_set == PageSet::Desktop)
            m_entries.clear(); // the phone keeps what it showed
        setLoading(false);
        co_return v;
    }
    // Thousands of shares are read off the window's thread.
    // The answer is freed in a task of its own, so the entries need not wait for it.
    auto reading = offthread::run([mine, answer = std::move(list)]() mutable {
        auto entries = entriesOf(mine, answer);
        offthread::release(std::move(answer));
        return entries;
    });
    auto read = co_await std::move(reading);
    if (!self)
        co_return Verdict {};
    if (read.ok()) {
        // The list it replaces (after a change, a reload) is freed on the pool.
        offthread::release(std::exchange(m_entries, std::move(read.value())));
    } else {
        // An element the record refuses, or an answer that came but cannot
        // be read (no empty list): the user is told and what was shown stays.
        if (m_set == PageSet::Mobile)
            qDebug().noquote() << QString::fromUtf8(
                                      mine ? "加载我分享的设备失败: " : "加载分享给我的设备失败: ")
                    + read.error();
        v = { false, tr_("error"), tr_("load_device_list_failed") };
        ToastUtil::showTitledSnackbar(ToastUtil::Kind::Error, v.title, v.message);
    }
    setLoading(false);
    co_return v;
}

// Without a service nothing is sent and nothing shows.
QCoro::Task<SharedDevicesController::Verdict> SharedDevicesController::updateExpireDate(
    QString deviceId, QDate date)
{
    if (!m_api)
        co_return Verdict {};
    co_return co_await report(this, m_set, Change::Expiry,
        m_api->updateDeviceShare(deviceId, date.toString(QStringLiteral("yyyy-MM-dd"))));
}

QCoro::Task<SharedDevicesController::Verdict> SharedDevicesController::updateControl(
    QString deviceId, bool allow)
{
    if (!m_api)
        co_return Verdict {};
    co_return co_await report(
        this, m_set, Change::Control, m_api->updateDeviceShare(deviceId, std::nullopt, allow ? 1 : 0));
}

QCoro::Task<SharedDevicesController::Verdict> SharedDevicesController::cancelShare(QString deviceId)
{
    if (!m_api)
        co_return Verdict {};
    co_return co_await report(this, m_set, Change::Cancel, m_api->cancelDeviceShare(deviceId));
}

QCoro::Task<SharedDevicesController::Verdict> SharedDevicesController::deleteDevice(QString deviceId)
{
    if (!m_api)
        co_return Verdict {};
    co_return co_await report(this, m_set, Change::Delete, m_api->deleteDeviceV2(deviceId));
}

QDate SharedDevicesController::firstPickableDay()
{
    return QDate::currentDate();
}

QDate SharedDevicesController::lastPickableDay()
{
    return QDateTime::currentDateTime().addSecs(31536000).date();
}

QDate SharedDevicesController::pickerStartDay(const QDate& selected)
{
    return std::clamp(selected, firstPickableDay(), lastPickableDay());
}
