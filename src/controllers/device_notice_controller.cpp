#include "controllers/device_notice_controller.h"

#include "platform/off_thread.h"
#include "platform/router.h"
#include "platform/toast_util.h"
#include "services/api_service.h"
#include "translations/app_translations.h"
#include "utils/api_answer.h"

#include <QDebug>
#include <QPointer>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

namespace
{
const QString kId = QStringLiteral("Id");
const QString kRead = QStringLiteral("Read");

nlohmann::ordered_json idsJson(const QList<QVariant>& ids)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const QVariant& id : ids)
        list.push_back(nlohmann::ordered_json(NoticeListUtil::toJson(id)));
    return list;
}

bool isUnread(const QVariantMap& notice)
{
    const QVariant read = notice.value(kRead);
    return read.typeId() == QMetaType::Bool && !read.toBool();
}
}

DeviceNoticeController::DeviceNoticeController()
    : DeviceNoticeController(Router::arguments())
{
}

DeviceNoticeController::DeviceNoticeController(const QVariant& argument, ApiService* api)
    : NoticeListModel(api)
{
    if (argument.typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap map = argument.toMap();
    if (map.value(QStringLiteral("deviceId")).typeId() == QMetaType::QString)
        m_deviceId = map.value(QStringLiteral("deviceId")).toString();
    if (map.value(QStringLiteral("deviceName")).typeId() == QMetaType::QString)
        m_deviceName = map.value(QStringLiteral("deviceName")).toString();
}

QCoro::Task<void> DeviceNoticeController::onReady()
{
    co_await queryDeviceNotices();
}

void DeviceNoticeController::setSelectMode(bool on)
{
    if (on == m_selectMode)
        return;
    m_selectMode = on;
    emit selectModeChanged(on);
}

QCoro::Task<void> DeviceNoticeController::queryDeviceNotices()
{
    QPointer<DeviceNoticeController> self(this);
    setLoading(true);
    QList<std::pair<QString, QVariant>> query;
    if (hasDevice())
        query.append({ QStringLiteral("device_id"), *m_deviceId });
    const QString path
        = hasDevice() ? QStringLiteral("/v2/devicenotice/query") : QStringLiteral("/devicenotice/query");
    QCoro::Task<Fetched> fetching = fetchNotices(m_api, path, query);
    Fetched got = co_await fetching;
    if (!self)
        co_return;
    if (got.notices) {
        // The lists they replace are freed on the pool, as they were read there.
        offthread::release(std::exchange(m_full, std::move(*got.notices)));
        offthread::release(std::exchange(m_shown, m_full));
        if (!m_keyword.isEmpty())
            filterNotices();
        else
            resetFlags();
        emit changed();
    }
    setLoading(false);
}

void DeviceNoticeController::setSearchKeyword(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed != m_keyword) {
        m_keyword = trimmed;
        emit searchKeywordChanged(m_keyword);
    }
    filterNotices();
}

void DeviceNoticeController::clearSearch()
{
    if (!m_keyword.isEmpty()) {
        m_keyword.clear();
        emit searchKeywordChanged(m_keyword);
    }
    m_shown = m_full;
    resetFlags();
    emit changed();
}

void DeviceNoticeController::filterNotices()
{
    if (m_keyword.isEmpty()) {
        m_shown = m_full;
    } else {
        const QString key = m_keyword.toLower();
        m_shown.clear();
        for (const NoticeRecord& n : m_full)
            if (NoticeListUtil::textOf(*n, QStringLiteral("DeviceId")).toLower().contains(key)
                || NoticeListUtil::textOf(*n, QStringLiteral("DeviceName")).toLower().contains(key))
                m_shown.append(n);
    }
    resetFlags();
    emit changed();
}

void DeviceNoticeController::ensureLength(int count)
{
    while (m_flags.size() < count)
        m_flags.append(false);
}

void DeviceNoticeController::resetFlags()
{
    m_flags.clear();
    ensureLength(int(m_shown.size()));
    emit selectionChanged();
}

void DeviceNoticeController::toggleSelectMode()
{
    setSelectMode(!m_selectMode);
    resetFlags();
    emit changed();
}

void DeviceNoticeController::toggleSelected(int position)
{
    if (!m_selectMode || position < 0 || position >= m_shown.size())
        return;
    ensureLength(position + 1);
    m_flags[position] = !m_flags[position];
    emit selectionChanged();
    emit changed();
}

void DeviceNoticeController::readDeviceNotice(int position)
{
    if (position < 0 || position >= m_shown.size() || !isUnread(*m_shown[position]))
        return;
    QVariantMap& notice = *m_shown[position];
    notice.insert(kRead, true);
    emit changed();
    sendRead(QStringLiteral("Id"), { notice.value(kId) });
}

void DeviceNoticeController::readSelectedNotices()
{
    QList<QVariant> ids;
    for (int i = 0; i < m_shown.size(); ++i)
        if (isSelected(i)) {
            ids.append(m_shown[i]->value(kId));
            m_shown[i]->insert(kRead, true);
        }
    emit changed();
    resetFlags();
    setSelectMode(false);
    sendRead(QStringLiteral("Ids"), ids);
}

void DeviceNoticeController::readAllNotices()
{
    QList<QVariant> ids;
    for (const NoticeRecord& n : m_shown) {
        ids.append(n->value(kId));
        n->insert(kRead, true);
    }
    emit changed();
    resetFlags();
    sendRead(QStringLiteral("Ids"), ids);
}

QCoro::Task<void> DeviceNoticeController::sendRead(QString key, QList<QVariant> ids)
{
    nlohmann::ordered_json body;
    if (key == QLatin1String("Id"))
        body["Id"] = nlohmann::ordered_json(NoticeListUtil::toJson(ids.value(0)));
    else
        body["Ids"] = idsJson(ids);
    const ApiResult answer = co_await m_api.postJson(QStringLiteral("/v2/devicenotice/read"), body);
    if (!answer.ok()) {
        qDebug().noquote() << QStringLiteral("请求错误: ") + answer.error();
    } else if (ApiAnswer::code(answer.value()) != 0) {
        const auto msg = answer.value().value("msg", nlohmann::json());
        qDebug().noquote() << QStringLiteral("标记已读失败: ")
                + (msg.is_string() ? QString::fromStdString(msg.get<std::string>()) : QString());
    }
}

QCoro::Task<void> DeviceNoticeController::deleteDeviceNotice(int position)
{
    QPointer<DeviceNoticeController> self(this);
    if (position < 0 || position >= m_shown.size())
        co_return;
    const QVariant id = m_shown[position]->value(kId);
    const bool confirmed = co_await confirm(tr_("confirm_delete_notice"));
    if (!confirmed || !self)
        co_return;
    const QList<QVariant> one { id };
    co_await _performDelete(one, DeleteKind::One);
}

QCoro::Task<void> DeviceNoticeController::deleteSelectedNotices()
{
    QPointer<DeviceNoticeController> self(this);
    const bool confirmed = co_await confirm(tr_("confirm_delete_selected_notices"));
    if (!confirmed || !self)
        co_return;
    QList<QVariant> ids;
    for (int i = 0; i < m_shown.size(); ++i)
        if (isSelected(i))
            ids.append(m_shown[i]->value(kId));
    co_await _performDelete(ids, DeleteKind::Selected);
}

QCoro::Task<void> DeviceNoticeController::deleteAllNotices()
{
    QPointer<DeviceNoticeController> self(this);
    const bool confirmed = co_await confirm(tr_("confirm_delete_all_notices"));
    if (!confirmed || !self)
        co_return;
    QList<QVariant> ids;
    for (const NoticeRecord& n : m_shown)
        ids.append(n->value(kId));
    co_await _performDelete(ids, DeleteKind::All);
}

void DeviceNoticeController::removeFromLists(const QList<QVariant>& ids)
{
    auto sent = [&ids](const NoticeRecord& n) { return ids.contains(n->value(kId)); };
    m_shown.removeIf(sent);
    m_full.removeIf(sent);
}

// The answer is applied by the ids sent, not by positions: the lists may have
// been queried, filtered or shortened by another delete meanwhile, and ids
// that are already gone are simply not found.
QCoro::Task<void> DeviceNoticeController::_performDelete(QList<QVariant> ids, DeleteKind kind)
{
    QPointer<DeviceNoticeController> self(this);
    nlohmann::ordered_json body;
    body["Ids"] = idsJson(ids);
    const ApiResult answer = co_await m_api.postJson(QStringLiteral("/v2/devicenotice/delete"), body);
    if (!self)
        co_return;
    if (!answer.ok()) {
        qDebug().noquote() << QStringLiteral("请求错误: ") + answer.error();
        ToastUtil::showError(tr_("server_communication_failed_retry"));
        co_return;
    }
    if (ApiAnswer::code(answer.value()) != 0) {
        const auto msg = answer.value().value("msg", nlohmann::json());
        // The shared "delete_failed" speaks of a file and has an unfilled placeholder.
        ToastUtil::showError(
            msg.is_string() ? QString::fromStdString(msg.get<std::string>()) : tr_("delete_failed_plain"));
        co_return;
    }
    removeFromLists(ids);
    if (kind == DeleteKind::Selected)
        setSelectMode(false);
    resetFlags();
    emit changed();
}
