#include "controllers/notice_list_model.h"

#include "platform/toast_util.h"
#include "services/api_service.h"
#include "translations/app_translations.h"
#include "utils/api_answer.h"

#include <QDebug>

#include <nlohmann/json.hpp>

#include <algorithm>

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

QCoro::Task<NoticeListModel::Fetched> NoticeListModel::fetchNotices(
    ApiService& api, QString path, QList<std::pair<QString, QVariant>> query)
{
    const ApiResult answer = co_await api.get(path, query);
    Fetched out;
    try {
        if (!answer.ok())
            throw std::runtime_error(answer.error().toStdString());
        if (ApiAnswer::code(answer.value()) == 0) {
            QList<NoticeRecord> list
                = NoticeListUtil::readNoticeList(answer.value().value("data", nlohmann::json()));
            std::reverse(list.begin(), list.end());
            out.notices = list;
        } else {
            ToastUtil::showError(ApiAnswer::text(answer.value(), "msg").value_or(tr_("fetch_data_failed")));
        }
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("请求错误: ") + QString::fromUtf8(e.what());
        ToastUtil::showError(tr_("server_communication_failed"));
        out.failed = true;
    }
    co_return out;
}
