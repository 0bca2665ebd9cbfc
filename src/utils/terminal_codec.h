#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The byte layouts and hex texts of the serial (UART/RS485) and CAN
// terminals, as pure functions. Payloads are lists of byte values 0-255, as
// the command path takes them.
namespace TerminalCodec
{

// Bytes as two-digit hex pairs joined by single spaces ("0A FF 00").
QString spacedHex(const QByteArray& bytes, bool upperCase = true);
QString spacedHex(const QList<int>& bytes, bool upperCase = true);
// The text without any white space (spaces, tabs, line breaks).
QString withoutWhitespace(const QString& text);
// One or more hex digits and nothing else.
bool isHexDigits(const QString& text);

// ---- Serial -------------------------------------------------------------

// The most a single serial send (0x0C07) may carry.
constexpr int kUartMaxBytes = 512;

// What the send field gives: the bytes, or the key of the error toast.
struct UartSend {
    QByteArray bytes;
    QString errorKey; // empty: bytes are ready to send
    bool errorIsInfo = false; // an empty field is a hint, not an error
};
// Hex mode: white space removed, hex digits only, an odd count padded with
// a trailing "0" ("ABC" -> AB C0), never a line ending. Text mode: UTF-8,
// CR LF appended when asked. Empty, invalid and over-long sends are refused.
UartSend uartSendBytes(const QString& fieldText, bool hex, bool addNewline);

// The rates of the baud selector, slowest first ("1200" ... "256000").
const QStringList& uartBaudRates();
// Rate text to the device's code (4-14); any other text gives 7 (9600).
int uartBaudCode(const QString& rate);
// The device's code to the rate text; outside 4-14 "9600".
QString uartBaudText(int code);
// 0x0C01: rate code, parity, stop bits, data bits.
QList<int> serialParamsPayload(const QString& rate, int parity, int stopBits, int dataBits);
// 0x0801 of a multimeter: its serial port as UART (15) or RS485 (16).
QList<int> serialFunctionPayload(bool rs485);

// ---- CAN ----------------------------------------------------------------

struct CanBaud {
    QString name;
    int code;
};
// The ten bus rates, "16K" (4) to "1M" (13).
const QList<CanBaud>& canBaudRates();
// The name of a code; "100k" for a code the table lacks.
QString canBaudName(int code);

// The translation key of a frame's kind: (0,0) standard data, (1,0) extended
// data, (0,1) standard remote, every other pair extended remote.
const char* canFrameTypeKey(int format, int type);
// The four kinds as (format, type), in the order above.
struct CanFrameKind {
    const char* key;
    int format;
    int type;
};
const QList<CanFrameKind>& canFrameKinds();

// A frame ID as 8 upper-case hex digits ("00001ABC").
QString canIdText(quint32 id);

// The frame fields of a send: the ID from 1-8 hex digits, the data as eight
// bytes (white space removed, empty = "0", the first 16 digits, zeros added
// at the right). Refused with "invalid_frame_id" or "invalid_hex_data".
struct CanSend {
    quint32 id = 0;
    QList<int> data; // eight bytes
    QString errorKey;
};
CanSend canSendFrame(const QString& idText, const QString& dataText);
// 0x0D07: ID (most significant byte first), format, type, eight data bytes.
QList<int> canSendPayload(quint32 id, int format, int type, const QList<int>& data);
// 0x0D01 for a rate change: the code and eleven 0xFF.
QList<int> canBaudPayload(int code);
// 0x0D01 for a filter change: 0xFF, format, type, ID and mask (most
// significant byte first), 1 on / 0 off.
QList<int> canFilterPayload(int format, int type, quint32 filterId, quint32 mask, bool enabled);
// A filter or mask field's value: white space removed, 1-8 hex digits; none
// for anything else (an empty field keeps the value it had).
std::optional<quint32> canFilterValue(const QString& text);
// The send-list entry made from the fields as they stand, unchecked: the ID
// left-padded with "0" to 8 and upper-cased, the data upper-cased in pairs
// (an odd last digit alone, nothing padded).
QString canListId(const QString& idText);
QString canListData(const QString& dataText);

}
