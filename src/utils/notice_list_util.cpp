#include "utils/notice_list_util.h"

#include "models/json_format_error.h"
#include "platform/json_depth.h"

#include <QDateTime>

#include <nlohmann/json.hpp>

namespace NoticeListUtil
{

QVariant toVariant(const nlohmann::json& value)
{
    switch (value.type()) {
    case nlohmann::json::value_t::boolean:
        return value.get<bool>();
    case nlohmann::json::value_t::number_integer:
        return QVariant::fromValue(value.get<qint64>());
    case nlohmann::json::value_t::number_unsigned:
        return QVariant::fromValue(value.get<quint64>());
    case nlohmann::json::value_t::number_float:
        return value.get<double>();
    case nlohmann::json::value_t::string:
        return QString::fromStdString(value.get<std::string>());
    case nlohmann::json::value_t::array: {
        QVariantList list;
        for (const auto& e : value)
            list.append(toVariant(e));
        return list;
    }
    case nlohmann::json::value_t::object: {
        QVariantMap map;
        for (auto it = value.begin(); it != value.end(); ++it)
            map.insert(QString::fromStdString(it.key()), toVariant(it.value()));
        return map;
    }
    default:
        return {};
    }
}

nlohmann::json toJson(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toULongLong();
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::QString:
        return value.toString().toStdString();
    default:
        return nullptr;
    }
}

QList<NoticeRecord> readNoticeList(const nlohmann::json& data)
{
    nlohmann::json list;
    if (data.is_array()) {
        list = data;
    } else if (data.is_string()) {
        list = jsondepth::parseOrDiscarded<nlohmann::json>(data.get_ref<const std::string&>());
        if (!list.is_array())
            throw JsonFormatError("notice list text is not a JSON list");
    } else {
        return {};
    }
    QList<NoticeRecord> out;
    for (const auto& e : list) {
        if (!e.is_object())
            throw JsonFormatError("notice is not an object");
        out.append(std::make_shared<QVariantMap>(toVariant(e).toMap()));
    }
    return out;
}

QString textOf(const QVariantMap& record, const QString& key)
{
    const QVariant v = record.value(key);
    if (!v.isValid() || v.isNull())
        return {};
    return v.toString();
}

QString noticeDateText(const QString& date)
{
    if (date.size() < 19)
        return date;
    const QChar separator = date.at(10);
    const QDate day = QDate::fromString(date.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime clock = QTime::fromString(date.mid(11, 8), QStringLiteral("HH:mm:ss"));
    // Read as date and clock apart: a local time in a daylight-saving gap is
    // still a valid notice time.
    if (!day.isValid() || !clock.isValid()
        || (separator != QLatin1Char('T') && separator != QLatin1Char(' ')))
        return date;
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
        + clock.toString(QStringLiteral("HH:mm:ss"));
}

}
