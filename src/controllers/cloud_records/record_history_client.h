#pragma once

#include "services/api_service.h"

#include <QDateTime>
#include <QString>

#include <QCoro/QCoroTask>

#include <nlohmann/json_fwd.hpp>

// The kinds of stored records that the older history requests serve, by the
// "DeviceType" they send.
enum class RecordKind { Serial = 6, Can = 7 };

// The four older history requests of the CAN and serial record pages: the
// stored-data summary, the records of a span, the e-mail export of a span and
// the deletion of every stored record of one kind. Times travel as local
// "yyyy-MM-dd HH:mm:ss"; every answer comes back as the envelope the service
// sent, failures as the ApiService reports them.
namespace RecordHistoryClient
{
QString kindText(RecordKind kind);
QString timeText(const QDateTime& t);

// GET "/history/info": DeviceId, DeviceType.
QCoro::Task<ApiResult> info(QString deviceId, RecordKind kind);
// GET "/history/period": DeviceId, DeviceType, start_time, end_time, then `filters`.
QCoro::Task<ApiResult> period(
    QString deviceId, RecordKind kind, QDateTime start, QDateTime end, ApiService::Params filters);
// GET "/history/email": DeviceId, DeviceType, `before`, start_time, end_time, `after`, email.
QCoro::Task<ApiResult> email(QString deviceId, RecordKind kind, ApiService::Params before, QDateTime start,
    QDateTime end, ApiService::Params after, QString address);
// POST form "/history/delete": DeviceId, DeviceType.
QCoro::Task<ApiResult> remove(QString deviceId, RecordKind kind);

// The envelope's "code" when it is an integer.
std::optional<qint64> code(const nlohmann::json& body);
// The envelope's non-empty "message", else the "unknown_error" text.
QString messageOr(const nlohmann::json& body);
// A value shown as its text: a text as it is, null or absent as "", anything
// else as its JSON.
QString cellText(const nlohmann::json* cell);
// The time of day of a record's time cell: characters 12 to 19 of a text of
// at least 19 characters, a shorter text whole, "" for any other cell.
QString timeOfDay(const nlohmann::json* cell);
}
