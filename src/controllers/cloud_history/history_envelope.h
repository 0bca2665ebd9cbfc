#pragma once

#include <QDateTime>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <utility>

struct HistoryEmailTexts;

// What the history pages and the record pages read alike from the history
// service and from a device's stored settings.
namespace HistoryEnvelope
{
// The envelope's "code" when it is an integer.
std::optional<qint64> code(const nlohmann::json& body);
// The envelope's non-empty "message", else the "unknown_error" text.
QString messageOr(const nlohmann::json& body);
// The toast of an e-mail export's answer of code `code`: sent, an empty
// range (5026), a failed export (5027), else "send_failed" with the message.
void showEmailAnswer(std::optional<qint64> code, const nlohmann::json& body, const HistoryEmailTexts& texts);
// The last queried range stored in the device's settings; none when either
// end is missing, and none (written to the debug console after failureLine)
// when either is not an ISO-8601 date-time.
std::optional<std::pair<QDateTime, QDateTime>> lastQueryRange(
    const QString& deviceId, const QString& failureLine);
}
