#include "controllers/cloud_records/cloud_serial_data_controller.h"

#include <nlohmann/json.hpp>

namespace
{
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}
}

CloudSerialDataController::CloudSerialDataController(DeviceModel device, QObject* parent)
    : CloudRecordController(RecordKind::Serial, std::move(device), parent)
{
}

void CloudSerialDataController::setHex(bool on)
{
    if (on == m_hex)
        return;
    m_hex = on;
    Q_EMIT switchesChanged();
}

void CloudSerialDataController::setShowTime(bool on)
{
    if (on == m_showTime)
        return;
    m_showTime = on;
    Q_EMIT switchesChanged();
}

std::optional<QByteArray> CloudSerialDataController::decodeHex(const QString& text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    QByteArray bytes;
    bytes.reserve(text.size() / 2);
    for (qsizetype i = 0; i < text.size(); i += 2) {
        const int high = hexDigit(text[i]);
        const int low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.append(char(high * 16 + low));
    }
    return bytes;
}

QString CloudSerialDataController::hexBytesToAscii(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        out.append(u >= 32 && u <= 126 ? QChar(u) : QChar(u'.'));
    }
    return out;
}

std::optional<QString> CloudSerialDataController::textOf(
    const nlohmann::json* values, bool hex, bool showTime)
{
    if (!values)
        return QString();
    if (!values->is_array())
        return std::nullopt;
    QString out;
    for (const nlohmann::json& record : *values) {
        if (!record.is_array())
            return std::nullopt;
        if (showTime)
            out += QString::fromUtf8("\r\n[")
                + RecordHistoryClient::timeOfDay(record.empty() ? nullptr : &record[0])
                + QString::fromUtf8("] ");
        const QString data = record.size() > 1 && record[1].is_string()
            ? QString::fromStdString(record[1].get<std::string>())
            : QString();
        if (hex) {
            out += data;
            continue;
        }
        // Text that is not strict hex is shown as it was stored.
        const auto bytes = decodeHex(data);
        out += bytes ? hexBytesToAscii(*bytes) : data;
    }
    return out;
}

ApiService::Params CloudSerialDataController::emailParamsBeforeSpan() const
{
    return { { QString::fromUtf8("isHEX"), m_hex }, { QString::fromUtf8("show_time"), m_showTime } };
}

CloudRecordController::ReadRecords CloudSerialDataController::recordReader()
{
    // The switches as they stand when the query is answered.
    auto* self = this;
    return [self, hex = m_hex, showTime = m_showTime](
               const nlohmann::json* values) -> std::optional<ShowRecords> {
        auto text = textOf(values, hex, showTime);
        if (!text)
            return std::nullopt;
        return ShowRecords([self, text = std::move(*text)]() mutable {
            self->m_text = std::move(text);
            Q_EMIT self->displayTextChanged();
        });
    };
}
