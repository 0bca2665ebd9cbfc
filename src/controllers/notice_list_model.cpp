#include "controllers/notice_list_model.h"

#include "platform/json_split.h"
#include "platform/off_thread.h"
#include "platform/toast_util.h"
#include "services/api_service.h"
#include "translations/app_translations.h"
#include "utils/api_answer.h"

#include <QDebug>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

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

// The reader of a notice answer's text: a long "data" list is read into
// records straight from the text, in parts side by side (no JSON value of
// the 100,000 notices is made, nor freed), and the answer is given back
// with that list empty; any other text is parsed as every answer is, and
// its "data" read from the value.
struct TextRead {
    std::optional<ReadNotices> read; // the list read from the text
};

std::optional<nlohmann::json> readNoticeAnswer(std::string_view text, TextRead& into)
{
    into = TextRead {};
    std::vector<QList<NoticeRecord>> parts;
    std::vector<std::optional<std::string>> errors;
    // As many parts as the split makes (both ask the same count).
    const size_t count = size_t(offthread::parallelParts());
    parts.resize(count);
    errors.resize(count);
    auto readRun = [&](int part, int runs, const std::string& run) {
        if (size_t(runs) != count)
            return false; // read plainly instead
        return NoticeListUtil::readNoticeRun(run, parts[size_t(part)], errors[size_t(part)]);
    };
    std::optional<nlohmann::json> answer = jsonsplit::parseAround<nlohmann::json>(text, "data", readRun);
    if (!answer)
        return jsonsplit::parse<nlohmann::json>(text);
    for (const auto& error : errors)
        if (error) {
            into.read = ReadNotices { std::nullopt, QString::fromStdString(*error) };
            return answer;
        }
    QList<NoticeRecord> list = std::move(parts[0]);
    for (size_t part = 1; part < parts.size(); ++part)
        list.append(std::move(parts[part]));
    std::reverse(list.begin(), list.end());
    into.read = ReadNotices { std::move(list), {} };
    return answer;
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
    auto text = std::make_shared<TextRead>();
    ApiService::BodyReader reader = [text](std::string_view body) { return readNoticeAnswer(body, *text); };
    ApiResult answer = co_await api.get(path, query, std::move(reader));
    Fetched out;
    if (!answer.ok()) {
        reportFailure(answer.error());
        out.failed = true;
        co_return out;
    }
    try {
        if (ApiAnswer::code(answer.value()) != 0) {
            ToastUtil::showError(ApiAnswer::text(answer.value(), "msg").value_or(tr_("fetch_data_failed")));
            offthread::release(std::move(text)); // notices read from the text go unused
            co_return out;
        }
    } catch (const std::exception& e) {
        offthread::release(std::move(text));
        reportFailure(QString::fromUtf8(e.what()));
        out.failed = true;
        co_return out;
    }
    if (text->read) {
        // Read from the text already; the answer's list is empty.
        offthread::release(std::move(answer));
        if (!text->read->notices) {
            reportFailure(text->read->error);
            out.failed = true;
            co_return out;
        }
        out.notices = std::move(text->read->notices);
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
