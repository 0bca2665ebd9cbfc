#include "controllers/notice_list_model.h"

#include "platform/off_thread.h"
#include "platform/toast_util.h"
#include "services/api_service.h"
#include "translations/app_translations.h"
#include "utils/api_answer.h"

#include <QDebug>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

NoticeListModel::NoticeListModel(ApiService* api)
    : m_api(api ? *api : ApiService::instance())
{
}

void NoticeListModel::setLoading(bool loading)
{
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged(loading);
}

QCoro::Task<bool> NoticeListModel::confirm(QString question) const
{
    if (!m_confirm)
        co_return false;
    const Confirmer confirmer = m_confirm; // its closure outlives the question (the page may close)
    co_return co_await confirmer(question);
}

namespace
{
// A notice list read on the pool: the records, newest first, or the reason
// they could not be read.
struct ReadNotices {
    std::optional<QList<NoticeRecord>> notices;
    QString error;
};

ReadNotices readNewestFirst(const nlohmann::json& data)
{
    try {
        QList<NoticeRecord> list = NoticeListUtil::readNoticeList(data);
        std::reverse(list.begin(), list.end());
        return { std::move(list), {} };
    } catch (const std::exception& e) {
        return { std::nullopt, QString::fromUtf8(e.what()) };
    }
}

void reportFailure(const QString& error)
{
    qDebug().noquote() << QStringLiteral("请求错误: ") + error;
    ToastUtil::showError(tr_("server_communication_failed"));
}
}

// The list of a large answer is read on the pool: its records, and the
// answer's own values freed after them, would hold the window for as long.
QCoro::Task<NoticeListModel::Fetched> NoticeListModel::fetchNotices(
    ApiService& api, QString path, QList<std::pair<QString, QVariant>> query)
{
    ApiResult answer = co_await api.get(path, query);
    Fetched out;
    if (!answer.ok()) {
        reportFailure(answer.error());
        out.failed = true;
        co_return out;
    }
    try {
        if (ApiAnswer::code(answer.value()) != 0) {
            ToastUtil::showError(ApiAnswer::text(answer.value(), "msg").value_or(tr_("fetch_data_failed")));
            co_return out;
        }
    } catch (const std::exception& e) {
        reportFailure(QString::fromUtf8(e.what()));
        out.failed = true;
        co_return out;
    }
    nlohmann::json data;
    if (answer.value().is_object())
        if (const auto at = answer.value().find("data"); at != answer.value().end())
            data = std::move(*at);
    // The answer's values are freed in a task of their own: freeing 100,000
    // of them took as long as a third of their reading, and the records
    // need not wait for it.
    auto read = [data = std::move(data)]() mutable {
        ReadNotices got = readNewestFirst(data);
        offthread::release(std::move(data));
        return got;
    };
    QCoro::Task<ReadNotices> reading = offthread::run(std::move(read));
    ReadNotices got = co_await reading;
    if (!got.notices) {
        reportFailure(got.error);
        out.failed = true;
        co_return out;
    }
    out.notices = std::move(got.notices);
    co_return out;
}
