#pragma once

#include "controllers/cloud_records/cloud_record_controller.h"

#include <QByteArray>
#include <QString>

// The serial (UART/RS485) record page's controller: the bytes a device stored
// over a span as one text, the way a serial terminal shows what it received:
// the stored hex text, or the bytes as characters, each record with or
// without its time of day. The two switches apply from the next query on
// (the text shown is not rebuilt) and go with every e-mail export.
class CloudSerialDataController : public CloudRecordController
{
    Q_OBJECT
    Q_PROPERTY(bool isHex READ isHex WRITE setHex NOTIFY switchesChanged)
    Q_PROPERTY(bool showTime READ showTime WRITE setShowTime NOTIFY switchesChanged)
    Q_PROPERTY(QString displayText READ displayText NOTIFY displayTextChanged)
public:
    explicit CloudSerialDataController(DeviceModel device, QObject* parent = nullptr);

    bool isHex() const { return m_hex; }
    bool showTime() const { return m_showTime; }
    void setHex(bool on);
    void setShowTime(bool on);
    QString displayText() const { return m_text; }

    // Two hex digits to a byte, nothing else allowed (no separators, no odd
    // digit, no sign): none for any other text.
    static std::optional<QByteArray> decodeHex(const QString& text);
    // One character per byte: 32..126 as themselves, "." for every other byte.
    static QString hexBytesToAscii(const QByteArray& bytes);
    // The text of a records answer's "values" with these switches; none when
    // they are not a list of records.
    static std::optional<QString> textOf(const nlohmann::json* values, bool hex, bool showTime);

Q_SIGNALS:
    void switchesChanged();
    void displayTextChanged();

protected:
    ApiService::Params queryFilters() const override { return {}; }
    ApiService::Params emailParamsBeforeSpan() const override;
    ApiService::Params emailParamsAfterSpan() const override { return {}; }
    ReadRecords recordReader() override;

private:
    bool m_hex = false;
    bool m_showTime = true;
    QString m_text;
};
