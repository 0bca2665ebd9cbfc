/*
 * Reads history answers and a device's stored range so that a missing or mistyped field gives an
 * empty optional or a fallback text. showEmailAnswer takes a code of the kind code() returns and
 * draws its error text through messageOr. No state is kept here; lastQueryRange reads its settings
 * from StorageService.
 */
#include "controllers/cloud_history/history_envelope.h"

#include "controllers/cloud_history/history_family.h"
#include "models/device_settings.h"
#include "platform/toast_util.h"
#include "services/storage_service.h"
#include "translations/app_translations.h"

#include <QDebug>

#include <nlohmann/json.hpp>

std::optional<qint64> HistoryEnvelope::code(const nlohmann::json& body)
{
    const auto it = body.find("code");
    // A body that is no object also ends here, as find then returns end(). A code of "0" or 0.0
    // counts as none.
    if (it == body.end() || !it->is_number_integer())
        return std::nullopt;
    return it->get<qint64>();
}

QString HistoryEnvelope::messageOr(const nlohmann::json& body)
{
    const auto it = body.find("message");
    // The type test must come first: get_ref throws on a value that is no string.
    if (it != body.end() && it->is_string() && !it->get_ref<const std::string&>().empty())
        return QString::fromStdString(it->get<std::string>());
    return tr_("unknown_error");
}

void HistoryEnvelope::showEmailAnswer(
    std::optional<qint64> code, const nlohmann::json& body, const HistoryEmailTexts& texts)
{
    // An empty code equals no number, so it falls through to "send_failed".
    if (code == 0)
        ToastUtil::showSuccess(tr_(texts.sentKey));
    else if (code == 5026)
        ToastUtil::showError(tr_(texts.emptyRangeKey));
    else if (code == 5027)
        ToastUtil::showError(tr_(texts.exportFailedKey));
    else
        ToastUtil::showError(
            trParams(QString::fromUtf8("send_failed"), { { QString::fromUtf8("error"), messageOr(body) } }));
}

std::optional<std::pair<QDateTime, QDateTime>> HistoryEnvelope::lastQueryRange(
    const QString& deviceId, const QString& failureLine)
{
    const auto settings = StorageService::instance().getDeviceSettings(deviceId);
    if (!settings || !settings->lastQueryStartTime || !settings->lastQueryEndTime)
        return std::nullopt;
    const QDateTime start = QDateTime::fromString(*settings->lastQueryStartTime, Qt::ISODateWithMs);
    const QDateTime end = QDateTime::fromString(*settings->lastQueryEndTime, Qt::ISODateWithMs);
    // fromString reports unreadable text by an invalid date-time, not by an exception.
    if (!start.isValid() || !end.isValid()) {
        qDebug().noquote() << failureLine + QString::fromUtf8("not an ISO-8601 date-time: ")
                + *settings->lastQueryStartTime + QString::fromUtf8(", ") + *settings->lastQueryEndTime;
        return std::nullopt;
    }
    return std::make_pair(start, end);
}
