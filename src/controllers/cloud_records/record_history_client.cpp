#include "controllers/cloud_records/record_history_client.h"

#include "controllers/cloud_history/history_envelope.h"
#include "translations/app_translations.h"

#include <nlohmann/json.hpp>

namespace RecordHistoryClient
{

namespace
{
ApiService::Params head(const QString& deviceId, RecordKind kind)
{
    return { { QString::fromUtf8("DeviceId"), deviceId },
        { QString::fromUtf8("DeviceType"), kindText(kind) } };
}
}

QString kindText(RecordKind kind)
{
    return QString::number(int(kind));
}

QString timeText(const QDateTime& t)
{
    return t.toString(QString::fromUtf8("yyyy-MM-dd HH:mm:ss"));
}

QCoro::Task<ApiResult> info(QString deviceId, RecordKind kind)
{
    co_return co_await ApiService::instance().get(QString::fromUtf8("/history/info"), head(deviceId, kind));
}

QCoro::Task<ApiResult> period(
    QString deviceId, RecordKind kind, QDateTime start, QDateTime end, ApiService::Params filters)
{
    ApiService::Params params = head(deviceId, kind);
    params.append({ QString::fromUtf8("start_time"), timeText(start) });
    params.append({ QString::fromUtf8("end_time"), timeText(end) });
    params.append(filters);
    co_return co_await ApiService::instance().get(QString::fromUtf8("/history/period"), params);
}

QCoro::Task<ApiResult> email(QString deviceId, RecordKind kind, ApiService::Params before, QDateTime start,
    QDateTime end, ApiService::Params after, QString address)
{
    ApiService::Params params = head(deviceId, kind);
    params.append(before);
    params.append({ QString::fromUtf8("start_time"), timeText(start) });
    params.append({ QString::fromUtf8("end_time"), timeText(end) });
    params.append(after);
    params.append({ QString::fromUtf8("email"), address });
    co_return co_await ApiService::instance().get(QString::fromUtf8("/history/email"), params);
}

QCoro::Task<ApiResult> remove(QString deviceId, RecordKind kind)
{
    co_return co_await ApiService::instance().postFormData(
        QString::fromUtf8("/history/delete"), head(deviceId, kind));
}

std::optional<qint64> code(const nlohmann::json& body)
{
    return HistoryEnvelope::code(body);
}

QString messageOr(const nlohmann::json& body)
{
    return HistoryEnvelope::messageOr(body);
}

QString cellText(const nlohmann::json* cell)
{
    if (!cell || cell->is_null())
        return QString();
    if (cell->is_string())
        return QString::fromStdString(cell->get<std::string>());
    return QString::fromStdString(cell->dump());
}

QString timeOfDay(const nlohmann::json* cell)
{
    if (!cell || !cell->is_string())
        return QString();
    const QString text = QString::fromStdString(cell->get<std::string>());
    return text.size() >= 19 ? text.mid(11, 8) : text;
}

}
