// The terminal kit without widgets: the byte layouts of the sends and
// settings, the serial receive text and its bound, the stored send lists, the
// control-right guard and sends the link does not take. A recording link
// stands in for the broker here; the pages' tests talk to the simulator.
#include "controllers/terminal/can_terminal.h"
#include "controllers/terminal/send_list_store.h"
#include "controllers/terminal/uart_terminal.h"
#include "models/terminal_send_items.h"
#include "support/offline_test.h"
#include "support/temp_storage.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "utils/terminal_codec.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/coro.h"

namespace bus_terminal_core_test
{

namespace
{

// Both overloads give uppercase pairs with single blanks, so command payloads held as integers and
// byte arrays from the codec can be compared with the same kind of literal.
QString hex(const QList<int>& bytes)
{
    return TerminalCodec::spacedHex(bytes);
}

QString hex(const QByteArray& bytes)
{
    return TerminalCodec::spacedHex(bytes);
}

struct Sent {
    int command;
    QList<int> payload;
};

// The command path of a terminal: records what it is given; `connected`
// false stands for a broker that is down (nothing leaves).
struct RecordingLink {
    QList<Sent> sent;
    bool connected = true;
    // There is room for one callback only. When several terminals share a link, the one started
    // last receives the messages, and ending a subscription empties the slot.
    std::function<void(const QVariantMap&)> listener;

    // The functions handed out hold a pointer to this recorder, so it has to outlive the terminals
    // and stay where it is. The tests declare it before them for that reason.
    TerminalLink link()
    {
        return { [this](const QString&, std::function<void(const QVariantMap&)> fn) {
                    listener = std::move(fn);
                    return Subscription([this] { listener = nullptr; });
                },
            [this](const QString&, int command, const QList<int>& payload) {
                // A refused send is reported by the return value and leaves no record, so the list
                // holds only what would have left the app.
                if (!connected)
                    return false;
                sent.append({ command, payload });
                return true;
            } };
    }
    // Just the command numbers, in the order of sending, for checks that do not care about the
    // payload.
    QList<int> codes() const
    {
        QList<int> out;
        for (const Sent& s : sent)
            out << s.command;
        return out;
    }
};

DeviceModel terminalDevice(const QString& id, bool shared = false, bool allowControl = false)
{
    // The first two characters of the id serve as the device type: U4A1000001 gives U4 and
    // H5A1000001 gives H5. Some behaviour, such as the function selector, differs between the two.
    DeviceModel d(id, QStringLiteral("Bus ") + id, id.left(2));
    d.isShared = shared;
    d.allowControl = allowControl;
    return d;
}

class TerminalFixture : public testsupport::OfflineTest
{
protected:
    // These are the same settings the terminals read, so a value set here before start() acts as
    // one stored by an earlier run.
    QSettings& prefs() { return *storage.storage().preferences(); }
};

}

TEST(TerminalCodec, SerialSendFieldBytesAndRefusals)
{
    // Hex input loses its white space and is padded on the right, so ABC becomes AB C0 and not 0A
    // BC. CR LF is added only to text. An empty field has its own message, different from the one
    // for blanks in hex mode, and the newline option does not turn an empty field into a sendable
    // one.
    struct Case {
        const char* name;
        QString text;
        bool hex;
        bool newline;
        const char* bytes; // spaced hex; empty when refused
        const char* error;
    } cases[] = {
        { "two spaces as hex", QStringLiteral("  "), true, false, "", "please_enter_valid_hex" },
        { "two spaces as text", QStringLiteral("  "), false, false, "20 20", "" },
        { "mixed case hex", QStringLiteral("0a 1B"), true, false, "0A 1B", "" },
        { "odd digit count", QStringLiteral("ABC"), true, false, "AB C0", "" },
        { "not a hex digit", QStringLiteral("0G"), true, false, "", "please_enter_valid_hex" },
        { "hex never gets CR LF", QStringLiteral("01"), true, true, "01", "" },
        { "e-acute as UTF-8", QStringLiteral("\u00e9"), false, false, "C3 A9", "" },
        { "with newline", QStringLiteral("\u00e9"), false, true, "C3 A9 0D 0A", "" },
        { "line break in text", QStringLiteral("a\nb"), false, false, "61 0A 62", "" },
        { "line break in hex", QStringLiteral("0a\n1b"), true, false, "0A 1B", "" },
        { "empty field", QString(), false, false, "", "please_enter_data_to_send" },
        { "only a newline option", QString(), false, true, "", "please_enter_data_to_send" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = TerminalCodec::uartSendBytes(c.text, c.hex, c.newline);
        EXPECT_EQ(r.errorKey, QString::fromLatin1(c.error));
        EXPECT_EQ(hex(r.bytes), QString::fromLatin1(c.bytes));
    }
    // The 512-byte bound counts the appended CR LF.
    EXPECT_EQ(TerminalCodec::uartSendBytes(QString(511, QLatin1Char('x')), false, true).errorKey,
        "data_length_exceeds_512");
    // 510 characters plus the two bytes fill the bound exactly and are accepted.
    EXPECT_EQ(TerminalCodec::uartSendBytes(QString(510, QLatin1Char('x')), false, true).bytes.size(), 512);
    // In hex mode the bytes count, not the digits: 1024 digits are 512 bytes, and the 1026 of the
    // next check are 513.
    EXPECT_EQ(TerminalCodec::uartSendBytes(QString(1024, QLatin1Char('f')), true, false).bytes.size(), 512);
    EXPECT_EQ(TerminalCodec::uartSendBytes(QString(1026, QLatin1Char('f')), true, false).errorKey,
        "data_length_exceeds_512");
}

TEST(TerminalCodec, CanFramePayloadsAndRefusals)
{
    // An accepted frame is 14 bytes: four for the ID, highest byte first, then the format, the
    // type and eight for the data. Missing data is filled with zeros on the right, so one digit 1
    // is sent as 10. Digits after the sixteenth are cut without an error, but a ninth ID digit is
    // refused. The payload holds no data length, so empty data and 00 look the same.
    struct Case {
        const char* name;
        const char* id;
        const char* data;
        int format;
        int type;
        const char* payload; // empty when refused
        const char* error;
    } cases[] = {
        { "one data digit", "11", "1", 0, 0, "00 00 00 11 00 00 10 00 00 00 00 00 00 00", "" },
        { "three data digits", "11", "123", 0, 0, "00 00 00 11 00 00 12 30 00 00 00 00 00 00", "" },
        { "empty data", "11", "", 0, 0, "00 00 00 11 00 00 00 00 00 00 00 00 00 00", "" },
        { "FF in the first byte", "11", "FF", 0, 1, "00 00 00 11 00 01 FF 00 00 00 00 00 00 00", "" },
        { "extended 7ff", "7ff", "00", 1, 0, "00 00 07 FF 01 00 00 00 00 00 00 00 00 00", "" },
        { "blanks in the data", "1ABC", "11 22 33", 0, 0, "00 00 1A BC 00 00 11 22 33 00 00 00 00 00", "" },
        { "more than 16 digits", "1", "00112233445566778899", 0, 0,
            "00 00 00 01 00 00 00 11 22 33 44 55 66 77", "" },
        { "all 32 ID bits", "FFFFFFFF", "", 1, 1, "FF FF FF FF 01 01 00 00 00 00 00 00 00 00", "" },
        { "nine ID digits", "123456789", "00", 0, 0, "", "invalid_frame_id" },
        { "no ID", " ", "00", 0, 0, "", "invalid_frame_id" },
        { "bad data", "11", "0G", 0, 0, "", "invalid_hex_data" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The check of the typed text and the building of the payload are separate steps:
        // canSendFrame() gives either an error key or an ID and data, and only the latter may go
        // on to canSendPayload().
        const auto f = TerminalCodec::canSendFrame(QString::fromLatin1(c.id), QString::fromLatin1(c.data));
        EXPECT_EQ(f.errorKey, QString::fromLatin1(c.error));
        if (f.errorKey.isEmpty()) {
            EXPECT_EQ(hex(TerminalCodec::canSendPayload(f.id, c.format, c.type, f.data)), c.payload);
        }
    }
    EXPECT_EQ(TerminalCodec::canIdText(0x1ABC), "00001ABC");
    EXPECT_EQ(TerminalCodec::canIdText(0), "00000000");
    // With the top bit set the ID must still be read as unsigned and keep its eight digits.
    EXPECT_EQ(TerminalCodec::canIdText(0xFEDCBA98u), "FEDCBA98");
    EXPECT_EQ(TerminalCodec::canListId(QStringLiteral("7ff")), "000007FF");
    // List text is only grouped in pairs; the odd last digit stays alone, unlike in a frame, where
    // it is padded.
    EXPECT_EQ(TerminalCodec::canListData(QStringLiteral("aabbc")), "AA BB C");
    // An empty ID becomes zeros for the list, although the send check above refuses a missing one.
    EXPECT_EQ(TerminalCodec::canListId(QString()), "00000000");
}

TEST(TerminalCodec, CanSettingsPayloadsAndNames)
{
    // Both settings share one layout of 12 bytes: baud code, frame format, frame type, four ID
    // bytes, four mask bytes and the switch. A baud command fills the eleven filter places with
    // FF, and a filter command puts FF in the place of the baud code.
    EXPECT_EQ(hex(TerminalCodec::canBaudPayload(13)), "0D FF FF FF FF FF FF FF FF FF FF FF");
    // Extended data frames, ID 1A2B3C4D, mask 7FF, on.
    EXPECT_EQ(hex(TerminalCodec::canFilterPayload(1, 0, 0x1A2B3C4D, 0x7FF, true)),
        "FF 01 00 1A 2B 3C 4D 00 00 07 FF 01");
    EXPECT_EQ(
        hex(TerminalCodec::canFilterPayload(0, 0, 0x7FF, 0, true)), "FF 00 00 00 00 07 FF 00 00 00 00 01");
    EXPECT_EQ(hex(TerminalCodec::canFilterPayload(1, 1, 0x1FFFFFFF, 0, false)),
        "FF 01 01 1F FF FF FF 00 00 00 00 00");
    // The codes do not follow the rates: 3 is 100k and 4 is 16K. The mixed case of the K is part
    // of the expected names.
    EXPECT_EQ(TerminalCodec::canBaudName(3), "100k");
    EXPECT_EQ(TerminalCodec::canBaudName(4), "16K");
    EXPECT_EQ(TerminalCodec::canBaudName(13), "1M");
    // Only three pairs have a key of their own. The rest, including values out of range such as
    // format 2 or type 7, end up as an extended remote frame.
    struct Kind {
        int format, type;
        const char* key;
    } kinds[] = { { 0, 0, "standard_data_frame" }, { 1, 0, "extended_data_frame" },
        { 0, 1, "standard_remote_frame" }, { 1, 1, "extended_remote_frame" },
        { 2, 0, "extended_remote_frame" }, { 0, 7, "extended_remote_frame" } };
    for (const Kind& k : kinds)
        EXPECT_STREQ(TerminalCodec::canFrameTypeKey(k.format, k.type), k.key) << k.format << "," << k.type;
    // The filter fields: white space dropped, 1-8 hex digits, an empty text keeps the value.
    EXPECT_EQ(TerminalCodec::canFilterValue(QStringLiteral("7 FF")), 0x7FFu);
    EXPECT_EQ(TerminalCodec::canFilterValue(QStringLiteral("FFFFFFFF")), 0xFFFFFFFFu);
    // An empty field and bad text give the same empty result, so a caller cannot tell them apart
    // by it.
    EXPECT_EQ(TerminalCodec::canFilterValue(QString()), std::nullopt);
    EXPECT_EQ(TerminalCodec::canFilterValue(QStringLiteral("12x")), std::nullopt);
}

TEST(TerminalCodec, SerialParameterPayloads)
{
    // The first byte is the code of the rate, not the rate itself: 9600 is 07, 115200 is 0C and
    // 256000 is 0E. The other three values are passed on as they are.
    EXPECT_EQ(hex(TerminalCodec::serialParamsPayload(QStringLiteral("9600"), 0, 0, 3)), "07 00 00 03");
    EXPECT_EQ(hex(TerminalCodec::serialParamsPayload(QStringLiteral("115200"), 2, 2, 3)), "0C 02 02 03");
    EXPECT_EQ(hex(TerminalCodec::serialParamsPayload(QStringLiteral("256000"), 0, 0, 0)), "0E 00 00 00");
    // A rate outside the list is sent as 9600.
    EXPECT_EQ(hex(TerminalCodec::serialParamsPayload(QStringLiteral("300"), 0, 0, 3)), "07 00 00 03");
    // The first two bytes stay FF for both functions; only the last one tells them apart, 0F for
    // false and 10 hex for true.
    EXPECT_EQ(hex(TerminalCodec::serialFunctionPayload(false)), "FF FF 0F");
    EXPECT_EQ(hex(TerminalCodec::serialFunctionPayload(true)), "FF FF 10");
    // This is the way back from code to rate: 12 is 0C hex, the code sent for 115200. Codes 3 and
    // 15 read as 9600 although its own code is 7, so the fallback works in this direction too.
    EXPECT_EQ(TerminalCodec::uartBaudText(12), "115200");
    EXPECT_EQ(TerminalCodec::uartBaudText(3), "9600");
    EXPECT_EQ(TerminalCodec::uartBaudText(15), "9600");
}

TEST(UartRxCache, ReceiveTextOfEachOption)
{
    // A fixed time with single digits shows that hours, minutes and seconds are padded to two
    // places.
    const QDateTime at(QDate(2026, 3, 4), QTime(9, 5, 7));
    // The three option flags are hex, spaced and time, in that order. Received hex is lowercase,
    // while the hex of sends is uppercase. The bytes C3 A9 show as two characters, although the
    // send side produces the same two bytes from a single e-acute.
    struct Case {
        const char* name;
        QByteArray data;
        UartRxOptions options;
        QString text;
    } cases[] = {
        { "text", QByteArray("Hi"), {}, QStringLiteral("Hi\n") },
        { "text with time", QByteArray("Hi"), { false, false, true }, QStringLiteral("[09:05:07] Hi\n") },
        { "hex", QByteArray::fromHex("00ab"), { true, false, false }, QStringLiteral("00ab\n") },
        { "spaced hex", QByteArray::fromHex("0a1bff"), { true, true, false }, QStringLiteral("0a 1b ff\n") },
        { "bytes above 127 are Latin-1", QByteArray::fromHex("c3a9"), {}, QStringLiteral("\u00c3\u00a9\n") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UartRxCache cache;
        cache.append(at, c.data);
        EXPECT_EQ(cache.render(c.options), c.text);
    }
    // Two chunks, two lines in arrival order; switching to hex shows both as hex.
    UartRxCache cache;
    cache.append(at, "ab");
    cache.append(at, "c");
    EXPECT_EQ(cache.render({}), "ab\nc\n");
    // The cache keeps raw bytes and applies the options on each call, so changing the display also
    // changes the chunks that came before.
    EXPECT_EQ(cache.render({ true, true, false }), "61 62\n63\n");
}

TEST(UartRxCache, KeepsTheNewestMebibyteInWholeChunks)
{
    UartRxCache cache;
    const QDateTime now = QDateTime::currentDateTime();
    const QByteArray chunk(1000, 'x');
    int dropped = 0;
    // 1048 chunks of 1000 bytes make 1,048,000, which leaves 576 bytes up to the bound of
    // 1,048,576. append() returns how many old chunks it had to drop, so the sum stays 0.
    for (int i = 0; i < 1048; ++i)
        dropped += cache.append(now, chunk);
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(cache.bytes(), 1048000);
    // The chunk that takes the total over the bound pushes out the oldest one.
    EXPECT_EQ(cache.append(now, QByteArray(600, 'y')), 1);
    // With 600 more bytes the total would be 1,048,600, which is 24 too many. A whole chunk goes
    // even for so little: 1,048,600 less 1000 is 1,047,600.
    EXPECT_EQ(cache.bytes(), 1047600);
    EXPECT_LE(cache.bytes(), UartRxCache::kMaxBytes);
    EXPECT_EQ(cache.chunks().back().data, QByteArray(600, 'y'));
    // A chunk larger than many old ones removes as many as it needs.
    EXPECT_EQ(cache.append(now, QByteArray(3500, 'z')), 3);
    EXPECT_LE(cache.bytes(), UartRxCache::kMaxBytes);
}

TEST_F(TerminalFixture, SerialReceiveCountsEverythingButKeepsOnlyTheBound)
{
    RecordingLink link;
    UartTerminal t(terminalDevice(QStringLiteral("U4A1000001")), link.link());
    t.start();
    // start() sends exactly one command, the query for the current serial parameters.
    EXPECT_EQ(link.codes(), QList<int> { 0x0C03 });
    QSignalSpy appended(&t, &UartTerminal::chunkAppended);
    // The payload arrives as a list of numbers inside a variant map, the shape in which the link
    // hands messages to its listener.
    QVariantList chunk;
    for (int i = 0; i < 512; ++i)
        chunk << 0x41;
    const QVariantMap message { { "type", "serialRxData" }, { "data", chunk } };
    // 2100 chunks of 512 bytes are 1,075,200 bytes, more than the cache holds. Exactly 2048 of
    // them fit, so the oldest 52 are dropped, while the receive counter goes on counting all of
    // them.
    for (int i = 0; i < 2100; ++i)
        link.listener(message);
    EXPECT_EQ(t.rxCount(), 2100 * 512);
    EXPECT_EQ(t.cache().bytes(), UartRxCache::kMaxBytes);
    ASSERT_EQ(appended.size(), 2100);
    // The second signal argument is the number of chunks dropped. Once the cache is full each new
    // chunk pushes out one old one, and a view has to remove as many from its top.
    EXPECT_EQ(appended.last().at(1).toInt(), 1);

    // Paused: neither counted nor kept, and nothing comes back afterwards.
    t.setPauseDisplay(true);
    link.listener(message);
    t.setPauseDisplay(false);
    EXPECT_EQ(t.rxCount(), 2100 * 512);

    // Clearing zeroes both counters and sends the clear command.
    t.setSendText(QStringLiteral("x"));
    // One send makes the transmit counter nonzero, so that its reset below is really tested.
    ASSERT_TRUE(t.sendNow());
    t.clearReceive();
    EXPECT_EQ(t.rxCount(), 0);
    EXPECT_EQ(t.txCount(), 0);
    EXPECT_EQ(t.cache().bytes(), 0);
    EXPECT_EQ(link.codes().last(), 0x0C09);
}

TEST_F(TerminalFixture, SerialParametersFromTheDevice)
{
    RecordingLink link;
    UartTerminal t(terminalDevice(QStringLiteral("H5A1000001")), link.link());
    t.start();
    // The device answers with codes, and the terminal turns the baud code back into its text: 12
    // gives 115200.
    link.listener({ { "type", "serialParams" }, { "baudRate", 12 }, { "parity", 2 }, { "stopBits", 2 },
        { "dataBits", 3 } });
    EXPECT_EQ(t.baudRate(), "115200");
    EXPECT_EQ(t.parity(), 2);
    EXPECT_EQ(t.stopBits(), 2);
    EXPECT_EQ(t.dataBits(), 3);
    // A rate code without an entry falls back to 9600. Members missing from a message take their
    // defaults and do not keep the earlier value: parity was 2 and becomes 0. The data bits read 3
    // either way.
    link.listener({ { "type", "serialParams" }, { "baudRate", 99 } });
    EXPECT_EQ(t.baudRate(), "9600");
    EXPECT_EQ(t.parity(), 0);
    EXPECT_EQ(t.dataBits(), 3);
    // The result message needs no further members; its type alone brings up the success toast.
    link.listener({ { "type", "serialSetParamResult" } });
    EXPECT_TRUE(toasts.texts().contains("Set Success"));
    // The function selector is the multimeter's only.
    EXPECT_TRUE(t.hasFunctionSelector());
    t.selectFunction(QStringLiteral("RS485"));
    EXPECT_EQ(link.sent.last().command, 0x0801);
    EXPECT_EQ(hex(link.sent.last().payload), "FF FF 10");
    // This terminal is never started, so it does not take the listener slot from the one under
    // test.
    EXPECT_FALSE(
        UartTerminal(terminalDevice(QStringLiteral("U4A1000001")), link.link()).hasFunctionSelector());
}

TEST_F(TerminalFixture, SerialSendCountsRecordsOnceAndFollowsListEntries)
{
    RecordingLink link;
    UartTerminal t(terminalDevice(QStringLiteral("U4A1000001")), link.link());
    t.start();
    t.setHexSend(true);
    t.setSendText(QStringLiteral("0a 1b"));
    ASSERT_TRUE(t.sendNow());
    ASSERT_TRUE(t.sendNow());
    EXPECT_EQ(hex(link.sent.last().payload), "0A 1B");
    // Each send puts out the two bytes 0A and 1B, so two sends count four. The counter follows
    // bytes, not typed characters or calls.
    EXPECT_EQ(t.txCount(), 4);
    ASSERT_EQ(t.historyList().items().size(), 1);
    // The entry is stored in the normal form, uppercase and spaced, not as it was typed. That is
    // how a repeat of the same bytes is recognised.
    EXPECT_EQ(t.historyList().items()[0], (UartSendItem { true, QStringLiteral("0A 1B") }));
    // The same text as plain text is another entry.
    t.setHexSend(false);
    t.setSendText(QStringLiteral("0A 1B"));
    ASSERT_TRUE(t.sendNow());
    // The mode is part of an entry's identity, so 0A 1B as five text characters does not match 0A
    // 1B as two bytes.
    EXPECT_EQ(t.historyList().items().size(), 2);
    // A hex entry chosen in text mode switches the page to hex for that send and after.
    ASSERT_TRUE(t.sendFromList({ true, QStringLiteral("FF") }));
    EXPECT_TRUE(t.hexSend());
    EXPECT_EQ(hex(link.sent.last().payload), "FF");
    // A history entry already in the common list is not added twice.
    t.addToCommon({ true, QStringLiteral("FF") });
    // The second call leads to the message below instead of a second entry.
    t.addToCommon({ true, QStringLiteral("FF") });
    EXPECT_TRUE(toasts.texts().contains("Record already exists"));
}

TEST_F(TerminalFixture, SendsTheBrokerDoesNotTakeChangeNothing)
{
    RecordingLink link;
    // The link is down before start(), so the opening query is refused as well; the terminal has
    // to cope with that.
    link.connected = false;
    UartTerminal serial(terminalDevice(QStringLiteral("U4A1000001")), link.link());
    serial.start();
    serial.setSendText(QStringLiteral("hello"));
    // The counter and the history are updated only after the link has accepted the bytes, so a
    // refused send leaves no trace in either.
    EXPECT_FALSE(serial.sendNow());
    EXPECT_EQ(serial.txCount(), 0);
    EXPECT_TRUE(serial.historyList().items().isEmpty());
    EXPECT_TRUE(toasts.texts().contains("Send failed: Not connected"));

    CanTerminal can(terminalDevice(QStringLiteral("H5A1000001")), link.link());
    can.start();
    // The serial terminal has already shown the same text, so the list is emptied to make sure the
    // next one comes from the CAN terminal.
    toasts.toasts.clear();
    EXPECT_FALSE(can.sendNow());
    EXPECT_EQ(can.txCount(), 0);
    EXPECT_TRUE(can.frames().empty());
    EXPECT_TRUE(can.historyList().items().isEmpty());
    EXPECT_TRUE(toasts.texts().contains("Send failed: Not connected"));

    // Local clears and settings still apply, without a message.
    link.connected = true;
    // The CAN terminal was started last and therefore holds the listener slot. The received row
    // gives the clear below something to remove.
    link.listener({ { "type", "canRxData" }, { "frameId", 1 }, { "data", QVariantList { 1, 2 } } });
    link.connected = false;
    toasts.toasts.clear();
    can.clearReceive();
    EXPECT_TRUE(can.frames().empty());
    EXPECT_EQ(can.rxCount(), 0);
    can.selectBaudRate(13);
    // The choice is kept and stored although the command did not leave, so the page and the
    // preferences may differ from the device until a later command gets through.
    EXPECT_EQ(can.baudCode(), 13);
    EXPECT_EQ(prefs().value("can_baud_rate").toInt(), 13);
    can.switchFilter(true);
    EXPECT_TRUE(can.filterEnabled());
    EXPECT_TRUE(toasts.texts().isEmpty());
}

TEST_F(TerminalFixture, ViewOnlyShareMayWatchButNotCommand)
{
    RecordingLink link;
    const DeviceModel shared = terminalDevice(QStringLiteral("H5A1000001"), true, false);
    CanTerminal can(shared, link.link());
    can.start();
    UartTerminal serial(shared, link.link());
    serial.start();
    // What start() sent is dropped, so that the empty list at the end speaks only for the refused
    // actions.
    link.sent.clear();
    // The two terminals refuse with different texts, so each row names the one it expects.
    const QString canDenied = tr_("share_permission_not_controllable");
    const QString serialDenied = tr_("device_share_permission_denied");
    struct Case {
        const char* name;
        std::function<void()> act;
        QString toast;
    } cases[] = {
        { "CAN baud rate", [&] { can.selectBaudRate(13); }, canDenied },
        { "CAN filter switch", [&] { can.switchFilter(true); }, canDenied },
        { "CAN clear", [&] { can.clearReceive(); }, canDenied },
        { "CAN send", [&] { can.sendNow(); }, canDenied },
        { "CAN list entry",
            [&] {
                can.sendFromList({ QString(), QStringLiteral("1"), QStringLiteral("2") });
            },
            canDenied },
        { "CAN cycle", [&] { can.setCycleSending(true); }, canDenied },
        { "serial function", [&] { serial.selectFunction(QStringLiteral("RS485")); }, serialDenied },
        { "serial baud rate", [&] { serial.selectBaudRate(QStringLiteral("115200")); }, serialDenied },
        { "serial clear", [&] { serial.clearReceive(); }, serialDenied },
        { "serial send",
            [&] {
                serial.setSendText(QStringLiteral("x"));
                serial.sendNow();
            },
            serialDenied },
        { "serial cycle", [&] { serial.setCycleSending(true); }, serialDenied },
    };
    // Each action must show exactly one toast. A guard passed twice on the way, for example in a
    // switch that also sends, would show two.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toasts.toasts.clear();
        c.act();
        EXPECT_EQ(toasts.texts(), QStringList { c.toast });
    }
    EXPECT_TRUE(link.sent.isEmpty());
    // 8 is the code a CAN terminal starts with. It shows that a refused choice is not kept locally
    // either, unlike a choice made by the owner while the broker is down.
    EXPECT_EQ(can.baudCode(), 8);
    EXPECT_FALSE(can.filterEnabled());
    EXPECT_FALSE(can.isCycleSending());
    EXPECT_EQ(serial.baudRate(), "9600");
    EXPECT_EQ(serial.serialFunction(), "UART");
    // Watching stays: the filter selectors and the lists.
    can.setRxFrameFormat(1);
    EXPECT_EQ(can.rxFrameFormat(), 1);
    can.addCurrentToCommon();
    // Two default entries and the one just added. Lists are kept on this side and send no command,
    // so the guard does not cover them.
    EXPECT_EQ(can.commonList().items().size(), 3);
}

TEST_F(TerminalFixture, CanReceiveRowsParametersOnceAndTheBound)
{
    RecordingLink link;
    CanTerminal t(terminalDevice(QStringLiteral("H5A1000001")), link.link());
    t.start();
    // As on the serial side, start() asks once for the current parameters, here with the CAN
    // command.
    EXPECT_EQ(link.codes(), QList<int> { 0x0D03 });
    link.listener({ { "type", "canParams" }, { "frameFormat", 1 }, { "filterId", 0x7E8 }, { "maskId", 0x7FF },
        { "filterEnabled", true } });
    // Only the first parameter message counts. This later one is ignored, so the baud code stays
    // at 8 instead of becoming 13.
    link.listener({ { "type", "canParams" }, { "baudRate", 13 } });
    EXPECT_EQ(t.baudCode(), 8);
    EXPECT_EQ(t.rxFrameFormat(), 1);
    EXPECT_EQ(t.filterId(), 0x7E8u);
    EXPECT_EQ(t.maskId(), 0x7FFu);
    EXPECT_TRUE(t.filterEnabled());
    // While the filter is on, the selectors keep their values.
    t.setRxFrameType(1);
    // The call has no effect while the filter is on; the filter would have to be switched off
    // first.
    EXPECT_EQ(t.rxFrameType(), 0);

    link.listener({ { "type", "canRxData" }, { "frameId", 0x1ABC }, { "frameFormat", 1 }, { "frameType", 1 },
        { "data", QVariantList { 0x0A, 0xFF, 0 } } });
    ASSERT_EQ(t.frames().size(), 1u);
    const CanDataItem& row = t.frames().front();
    EXPECT_EQ(row.direction, "Receive");
    EXPECT_EQ(row.frameTypeText, "Extended Remote Frame");
    EXPECT_EQ(row.frameIdText, "00001ABC");
    // Bytes are shown with two digits each, a trailing zero byte included, so the text also tells
    // how many bytes came in.
    EXPECT_EQ(row.dataText, "0A FF 00");
    // The copied line starts with the time, the kind and the ID. Its captions are fixed Chinese
    // text, while the kind follows the language in use.
    EXPECT_TRUE(row.copyText().startsWith(
        row.time.toString("HH:mm:ss") + ",帧类型:Extended Remote Frame,帧ID:00001ABC"));
    EXPECT_FALSE(row.copyText().contains("Receive"));

    // Received and sent rows together never pass 500, the oldest go first.
    for (int i = 0; i < 600; ++i) {
        // Odd steps send and even steps receive, 300 of each, so both kinds share one bound. With
        // the row from above, 601 rows are made and the oldest 101 are dropped.
        if (i % 2)
            t.sendCanData();
        else
            link.listener({ { "type", "canRxData" }, { "frameId", i }, { "data", QVariantList { 1 } } });
    }
    EXPECT_EQ(t.frames().size(), 500u);
    // The newest row is at the front: it comes from step 599, which is odd and so a send.
    EXPECT_TRUE(t.frames().front().sent);
    // The row from above and those of steps 0 to 99 are the 101 that went, so the oldest one left
    // is the frame received in step 100.
    EXPECT_EQ(t.frames().back().frameIdText, TerminalCodec::canIdText(100));
    // The counters are not tied to the bound: one frame from before the loop and 300 from it.
    EXPECT_EQ(t.rxCount(), 301);
    EXPECT_EQ(t.txCount(), 300);
    // A sent frame records one history entry however often it is sent.
    EXPECT_EQ(t.historyList().items().size(), 1);
}

TEST_F(TerminalFixture, CanListEntriesKeepTheirKindAcrossLanguages)
{
    RecordingLink link;
    // The label is made in one language and used in another, as with an entry stored before the
    // user changed the language.
    AppTranslations::setLocale(QLocale(QStringLiteral("zh_CN")));
    const QString chinese = CanTerminal::frameTypeLabel(1, 1);
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    // If both languages gave the same text, the rest of the test would pass without looking up a
    // foreign label.
    ASSERT_NE(chinese, CanTerminal::frameTypeLabel(1, 1));
    CanTerminal t(terminalDevice(QStringLiteral("H5A1000001")), link.link());
    t.start();
    // An entry carries its kind only as a label. The terminal has to find the format and type
    // behind it, whichever language it was written in.
    t.setCanDataFromItem({ chinese, QStringLiteral("7FF"), QStringLiteral("11 22") });
    EXPECT_EQ(t.txFrameFormat(), 1);
    EXPECT_EQ(t.txFrameType(), 1);
    EXPECT_EQ(t.frameIdText(), "7FF");
    // The data goes into the field without its blanks, while the ID is taken over as written and
    // not padded.
    EXPECT_EQ(t.dataText(), "1122");
    // A label of no language leaves the kind as it was.
    t.setCanDataFromItem({ QStringLiteral("whatever"), QStringLiteral("1"), QString() });
    EXPECT_EQ(t.txFrameFormat(), 1);
}

TEST_F(TerminalFixture, StoredListsLoadSkipAndSave)
{
    RecordingLink link;
    // First start: the defaults, nothing written.
    {
        // The inner block ends the first pair of terminals before the preferences are changed, so
        // the later ones start from the stored values alone.
        CanTerminal can(terminalDevice(QStringLiteral("H5A1000001")), link.link());
        can.start();
        ASSERT_EQ(can.commonList().items().size(), 2);
        EXPECT_EQ(can.commonList().items()[0],
            (CanSendItem { "Standard Data Frame", "00000011", "35 45 87 89 5A 1B 25 DE" }));
        EXPECT_EQ(can.commonList().items()[1].type, "Extended Data Frame");
        // The CAN list has a key for each device, while the serial list below has one key without
        // a device id, so serial devices share it. Defaults reach the preferences only once the
        // list changes.
        EXPECT_FALSE(prefs().contains("can_common_list_H5A1000001"));
        UartTerminal serial(terminalDevice(QStringLiteral("U4A1000001")), link.link());
        serial.start();
        ASSERT_EQ(serial.commonList().items().size(), 2);
        EXPECT_TRUE(serial.commonList().items()[0].isHex);
        // Both serial defaults carry the same bytes, once as hex and once as plain text.
        EXPECT_EQ(serial.commonList().items()[0].data,
            TerminalCodec::spacedHex(serial.commonList().items()[1].data.toUtf8()));
        EXPECT_FALSE(serial.commonList().items()[1].isHex);
        EXPECT_TRUE(serial.historyList().items().isEmpty());
        EXPECT_EQ(serial.cyclePeriod(), 1000);
        EXPECT_FALSE(prefs().contains("uart_common_list"));
    }
    // Stored entries: undecodable ones skipped, missing members empty or false.
    prefs().setValue("can_common_list_H5A1000001",
        QStringList { R"({"id":"00000001"})", "not json", R"({"type":1,"id":"2","data":"3"})",
            R"({"type":"Standard Data Frame","id":"00000004","data":"01"})" });
    // The second entry is valid JSON but an array, so it is skipped like broken text.
    prefs().setValue(
        "uart_common_list", QStringList { R"({"data":"abc"})", "[1,2]", R"({"isHex":true,"data":"0A"})" });
    prefs().setValue("uart_history_list", QStringList {});
    prefs().setValue("serial_cycle_period", 250);
    prefs().setValue("serial_hex_rx", true);
    CanTerminal can(terminalDevice(QStringLiteral("H5A1000001")), link.link());
    can.start();
    // Four entries were stored. The broken text goes, and so does the one whose type is a number,
    // since a member of the wrong kind is not treated as a missing one. Two defaults would give
    // the same count, so the next check looks at the content.
    ASSERT_EQ(can.commonList().items().size(), 2);
    EXPECT_EQ(can.commonList().items()[0], (CanSendItem { "", "00000001", "" }));
    UartTerminal serial(terminalDevice(QStringLiteral("U4A1000001")), link.link());
    serial.start();
    ASSERT_EQ(serial.commonList().items().size(), 2);
    // Without an isHex member the entry counts as text.
    EXPECT_EQ(serial.commonList().items()[0], (UartSendItem { false, "abc" }));
    EXPECT_EQ(serial.cyclePeriod(), 250);
    EXPECT_TRUE(serial.rxOptions().hex);

    // A change writes the whole list in order; deleting everything stores an
    // empty list, which the next start replaces by the defaults.
    can.commonList().removeAt(0);
    // The entry is written as compact JSON with type, id and data in that order. The two
    // undecodable entries are no longer in the list, so the first save also removes them from the
    // preferences.
    EXPECT_EQ(prefs().value("can_common_list_H5A1000001").toStringList(),
        QStringList { R"({"type":"Standard Data Frame","id":"00000004","data":"01"})" });
    can.commonList().removeAt(0);
    EXPECT_EQ(prefs().value("can_common_list_H5A1000001").toStringList(), QStringList {});
    CanTerminal again(terminalDevice(QStringLiteral("H5A1000001")), link.link());
    again.start();
    EXPECT_EQ(again.commonList().items().size(), 2);

    // An id that may not form a key keeps its lists in memory only.
    EXPECT_TRUE(CanTerminal::commonListKey(QStringLiteral("H5/../x")).isEmpty());
    // The blank in the id is enough to rule out a key. The terminal still gets its two defaults
    // and accepts additions, but they end with it.
    CanTerminal odd(terminalDevice(QStringLiteral("H5 1")), link.link());
    odd.start();
    odd.addCurrentToCommon();
    EXPECT_EQ(odd.commonList().items().size(), 3);
    // All keys are searched, not just the list key, so the id must not turn up in a key for the
    // history or a setting either.
    for (const QString& key : prefs().allKeys())
        EXPECT_FALSE(key.contains("H5 1")) << key.toStdString();
}

TEST_F(TerminalFixture, ADeeplyNestedStoredEntryIsSkippedLikeAnyUndecodableOne)
{
    // The brackets match, so the text is well-formed and only its 30,000 levels set it apart from
    // a normal entry. Loading has to survive that depth as well as reject it.
    const QString deep = QStringLiteral(R"({"data":)") + QString(30000, QLatin1Char('['))
        + QString(30000, QLatin1Char(']')) + QLatin1Char('}');
    prefs().setValue("uart_common_list", QStringList { deep, R"({"data":"abc"})" });
    prefs().setValue("can_common_list_H5A1000001", QStringList { deep, R"({"id":"00000001"})" });
    RecordingLink link;
    UartTerminal serial(terminalDevice(QStringLiteral("U4A1000001")), link.link());
    serial.start();
    // The good entry after the deep one is still loaded: a skipped entry does not end the reading
    // of the list.
    EXPECT_EQ(serial.commonList().items(), (QList<UartSendItem> { { false, "abc" } }));
    CanTerminal can(terminalDevice(QStringLiteral("H5A1000001")), link.link());
    can.start();
    EXPECT_EQ(can.commonList().items(), (QList<CanSendItem> { { "", "00000001", "" } }));
}

TEST_F(TerminalFixture, CyclicSendingNeedsTheMinimumAndStopsOnAPeriodEdit)
{
    RecordingLink link;
    UartTerminal t(terminalDevice(QStringLiteral("U4A1000001")), link.link());
    // The value has to be stored before start(), which reads it. A period of 99 is loaded as it
    // is, and the minimum is checked only when the cycle is switched on.
    prefs().setValue("serial_cycle_period", 99);
    t.start();
    t.setCycleSending(true);
    EXPECT_FALSE(t.isCycleSending());
    EXPECT_TRUE(toasts.texts().contains("min_cycle_100ms"));
    // 100 is the smallest period accepted, and an accepted edit is stored at once.
    t.editPeriod(QStringLiteral("100"));
    EXPECT_EQ(t.cyclePeriod(), 100);
    EXPECT_EQ(prefs().value("serial_cycle_period").toInt(), 100);
    // An empty field: every tick shows its hint, and the cycle goes on.
    t.setCycleSending(true);
    ASSERT_TRUE(t.isCycleSending());
    toasts.toasts.clear();
    // Two hints are needed: the second one proves that the timer kept running after a tick that
    // could not send.
    EXPECT_TRUE(
        testsupport::waitUntil([&] { return toasts.texts().count("Please enter data to send") >= 2; }));
    EXPECT_TRUE(t.isCycleSending());
    t.setSendText(QStringLiteral("A"));
    // The query from start() is already in the list, so it is not enough that something was sent;
    // the last command has to be the serial send.
    EXPECT_TRUE(
        testsupport::waitUntil([&] { return !link.sent.isEmpty() && link.sent.last().command == 0x0C07; }));
    // Any edit of the period stops it, a valid one too; 99 leaves the period.
    t.editPeriod(QStringLiteral("99"));
    // Stopping and storing are separate: the refused 99 ends the cycle but leaves the period at
    // 100.
    EXPECT_FALSE(t.isCycleSending());
    EXPECT_EQ(t.cyclePeriod(), 100);

    CanTerminal can(terminalDevice(QStringLiteral("H5A1000001")), link.link());
    // The CAN terminal has a period key of its own, so the edits of the serial period above do not
    // affect it.
    prefs().setValue("can_cycle_period", 50);
    can.start();
    toasts.toasts.clear();
    can.setCycleSending(true);
    // One toast and nothing else: the cycle is refused before a first frame is tried.
    EXPECT_EQ(toasts.texts(), QStringList { "Minimum cycle is 100ms" });
}

} // namespace bus_terminal_core_test
