/*
 * Converts between what a user types or reads in a serial or CAN terminal and the byte values of
 * the device payloads. Field text is stripped of whitespace where hex is expected, checked, and
 * only then converted; a bad field comes back as an error key or as no value. The payload builders
 * return lists of ints cut to one byte each, with 32-bit values laid out by one shared helper.
 */
#include "utils/terminal_codec.h"

namespace TerminalCodec
{

namespace
{

const char kHexUpper[] = "0123456789ABCDEF";
const char kHexLower[] = "0123456789abcdef";

// ASCII digits only: QChar::isDigit would also accept digits of other scripts, which the hex
// conversions cannot read.
bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

void appendPair(QString& out, int byte, bool upper)
{
    const char* digits = upper ? kHexUpper : kHexLower;
    out += QLatin1Char(digits[(byte >> 4) & 0xF]);
    out += QLatin1Char(digits[byte & 0xF]);
}

template <typename Bytes> QString spaced(const Bytes& bytes, bool upper)
{
    QString out;
    out.reserve(int(bytes.size()) * 3);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(' ');
        // The quint8 cast keeps a byte such as 0xFF from turning negative where char is signed,
        // and cuts list values to their low eight bits.
        appendPair(out, int(quint8(bytes[i])), upper);
    }
    return out;
}

// Highest byte first: 0x12345678 becomes 0x12, 0x34, 0x56, 0x78.
void put32(QList<int>& out, quint32 v)
{
    out << int((v >> 24) & 0xFF) << int((v >> 16) & 0xFF) << int((v >> 8) & 0xFF) << int(v & 0xFF);
}

}

QString spacedHex(const QByteArray& bytes, bool upperCase)
{
    return spaced(bytes, upperCase);
}

QString spacedHex(const QList<int>& bytes, bool upperCase)
{
    return spaced(bytes, upperCase);
}

QString withoutWhitespace(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!c.isSpace())
            out += c;
    return out;
}

bool isHexDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!isHexDigit(c))
            return false;
    return true;
}

// The result carries either bytes or an error key, not both. An empty field is the one case marked
// as info; addNewline has no effect on hex input.
UartSend uartSendBytes(const QString& fieldText, bool hex, bool addNewline)
{
    UartSend r;
    if (fieldText.isEmpty()) {
        r.errorKey = QStringLiteral("please_enter_data_to_send");
        r.errorIsInfo = true;
        return r;
    }
    if (hex) {
        QString digits = withoutWhitespace(fieldText);
        // A field of blanks alone fails here, since isHexDigits refuses empty text.
        if (!isHexDigits(digits)) {
            r.errorKey = QStringLiteral("please_enter_valid_hex");
            return r;
        }
        // An odd last digit becomes the high half of its byte: "ABC" is sent as AB C0, not 0A BC.
        if (digits.size() % 2 != 0)
            digits += QLatin1Char('0');
        r.bytes = QByteArray::fromHex(digits.toLatin1());
    } else {
        r.bytes = fieldText.toUtf8();
        // These two bytes count towards kUartMaxBytes below.
        if (addNewline)
            r.bytes.append("\r\n", 2);
    }
    if (r.bytes.isEmpty())
        r.errorKey = QStringLiteral("data_empty");
    else if (r.bytes.size() > kUartMaxBytes)
        r.errorKey = QStringLiteral("data_length_exceeds_512");
    if (!r.errorKey.isEmpty())
        r.bytes.clear();
    return r;
}

const QStringList& uartBaudRates()
{
    static const QStringList rates { QStringLiteral("1200"), QStringLiteral("2400"), QStringLiteral("4800"),
        QStringLiteral("9600"), QStringLiteral("14400"), QStringLiteral("19200"), QStringLiteral("38400"),
        QStringLiteral("56000"), QStringLiteral("115200"), QStringLiteral("230400"),
        QStringLiteral("256000") };
    return rates;
}

int uartBaudCode(const QString& rate)
{
    const qsizetype i = uartBaudRates().indexOf(rate);
    // The code is the list position plus 4, so the order of the rates matters: "9600" at position
    // 3 gives 7, which is also the answer for an unknown rate.
    return i < 0 ? 7 : int(i) + 4;
}

QString uartBaudText(int code)
{
    // Codes 4 to 14 cover the eleven rates; a change to the list must change these bounds too, or
    // at() runs past the end.
    if (code < 4 || code > 14)
        return QStringLiteral("9600");
    return uartBaudRates().at(code - 4);
}

QList<int> serialParamsPayload(const QString& rate, int parity, int stopBits, int dataBits)
{
    return { uartBaudCode(rate), parity & 0xFF, stopBits & 0xFF, dataBits & 0xFF };
}

QList<int> serialFunctionPayload(bool rs485)
{
    return { 0xFF, 0xFF, rs485 ? 16 : 15 };
}

const QList<CanBaud>& canBaudRates()
{
    static const QList<CanBaud> rates { { QStringLiteral("16K"), 4 }, { QStringLiteral("20K"), 5 },
        { QStringLiteral("25k"), 6 }, { QStringLiteral("50k"), 7 }, { QStringLiteral("100k"), 8 },
        { QStringLiteral("125k"), 9 }, { QStringLiteral("250k"), 10 }, { QStringLiteral("500k"), 11 },
        { QStringLiteral("800k"), 12 }, { QStringLiteral("1M"), 13 } };
    return rates;
}

QString canBaudName(int code)
{
    for (const CanBaud& b : canBaudRates())
        if (b.code == code)
            return b.name;
    // An unknown code reads as the rate of code 8.
    return QStringLiteral("100k");
}

const char* canFrameTypeKey(int format, int type)
{
    if (format == 0 && type == 0)
        return "standard_data_frame";
    if (format == 1 && type == 0)
        return "extended_data_frame";
    if (format == 0 && type == 1)
        return "standard_remote_frame";
    // Any other combination also ends here, such as format 2 with type 0.
    return "extended_remote_frame";
}

const QList<CanFrameKind>& canFrameKinds()
{
    static const QList<CanFrameKind> kinds { { "standard_data_frame", 0, 0 }, { "extended_data_frame", 1, 0 },
        { "standard_remote_frame", 0, 1 }, { "extended_remote_frame", 1, 1 } };
    return kinds;
}

QString canIdText(quint32 id)
{
    // Eight upper-case digits, written straight (a row per received frame).
    QString out(8, Qt::Uninitialized);
    QChar* d = out.data();
    // Goes from the last digit to the first, four bits at a time, and must fill all eight places
    // because the string starts uninitialised: 0x7DF gives "000007DF".
    for (int i = 7; i >= 0; --i, id >>= 4)
        d[i] = QLatin1Char(kHexUpper[id & 0xF]);
    return out;
}

CanSend canSendFrame(const QString& idText, const QString& dataText)
{
    CanSend r;
    const QString id = withoutWhitespace(idText);
    // Eight digits are the most that fit 32 bits, so toUInt below cannot overflow; an empty id is
    // refused as well.
    if (!isHexDigits(id) || id.size() > 8) {
        r.errorKey = QStringLiteral("invalid_frame_id");
        return r;
    }
    r.id = id.toUInt(nullptr, 16);
    QString data = withoutWhitespace(dataText);
    // Empty data is allowed and, after the padding below, becomes eight zero bytes.
    if (data.isEmpty())
        data = QStringLiteral("0");
    if (!isHexDigits(data)) {
        r.errorKey = QStringLiteral("invalid_hex_data");
        return r;
    }
    // Digits past the sixteenth are dropped and short data is filled on the right: "123" gives 12
    // 30 and six zero bytes.
    data = data.left(16).leftJustified(16, QLatin1Char('0'));
    for (int i = 0; i < 16; i += 2)
        r.data << data.mid(i, 2).toInt(nullptr, 16);
    return r;
}

QList<int> canSendPayload(quint32 id, int format, int type, const QList<int>& data)
{
    QList<int> out;
    // Four id bytes, format, type and eight data bytes.
    out.reserve(14);
    put32(out, id);
    out << (format & 0xFF) << (type & 0xFF);
    // Missing data bytes are sent as 0; values after the eighth are left out.
    for (int i = 0; i < 8; ++i)
        out << (i < data.size() ? data[i] & 0xFF : 0);
    return out;
}

QList<int> canBaudPayload(int code)
{
    // Twelve values in all, as in canFilterPayload: the code, then eleven of 0xFF.
    QList<int> out { code & 0xFF };
    for (int i = 0; i < 11; ++i)
        out << 0xFF;
    return out;
}

QList<int> canFilterPayload(int format, int type, quint32 filterId, quint32 mask, bool enabled)
{
    QList<int> out { 0xFF, format & 0xFF, type & 0xFF };
    put32(out, filterId);
    put32(out, mask);
    out << (enabled ? 1 : 0);
    return out;
}

std::optional<quint32> canFilterValue(const QString& text)
{
    const QString digits = withoutWhitespace(text);
    // Empty text gives no value rather than 0, so a caller can tell a blank field from a typed
    // zero.
    if (!isHexDigits(digits) || digits.size() > 8)
        return std::nullopt;
    return digits.toUInt(nullptr, 16);
}

QString canListId(const QString& idText)
{
    // Only pads: "1ab" becomes "000001AB", while a text longer than eight characters keeps its
    // full length.
    return idText.rightJustified(8, QLatin1Char('0')).toUpper();
}

QString canListData(const QString& dataText)
{
    const QString upper = dataText.toUpper();
    QStringList pairs;
    // With an odd length the last group has one character: "abc" gives "AB C".
    for (int i = 0; i < upper.size(); i += 2)
        pairs << upper.mid(i, 2);
    return pairs.join(QLatin1Char(' '));
}

}
