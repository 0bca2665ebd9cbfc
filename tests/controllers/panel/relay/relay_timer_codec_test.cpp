// The relay timer table: records read from the device (each repeat, the
// bytes that decide it, odd state, action and channel bytes), what the panel
// writes back, the code of each repeat, the default task, the time texts in
// two languages, repeat changes, the column picker's rows and final times, typed jog times, and the
// panel core's verdicts on its dialogs without a live link.
#include "controllers/panel/relay/relay_panel_core.h"
#include "controllers/panel/relay/relay_time_picker_model.h"
#include "controllers/panel/relay/relay_timer_codec.h"
#include "platform/registry.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace relay_timer_codec_test
{

using namespace RelayTimerCodec;

namespace
{

QByteArray hex(const char* h)
{
    return QByteArray::fromHex(h);
}

// A fixed moment for the fields a repeat leaves open: 30 June (a 30-day month).
const QDateTime kNow(QDate(2026, 6, 30), QTime(9, 41, 27));

class RelayTimerCodecTest : public ::testing::Test
{
protected:
    void SetUp() override { AppTranslations::setLocale(QLocale(QStringLiteral("en_US"))); }
    void TearDown() override { AppTranslations::setLocale(QLocale(QStringLiteral("en_US"))); }
};

}

TEST_F(RelayTimerCodecTest, RecordsReadAsTheirRepeatAndWriteBackNormalised)
{
    struct Case {
        const char* record;
        RelayRepeat repeat;
        bool enabled;
        RelayChannel channel;
        RelayAction action;
        int jog;
        const char* shown;
        const char* written; // what "Set Timer" sends for the task
    };
    const Case cases[] = {
        // Yearly on 25 December at 08:00:00, on, both relays.
        { "0C19FF08000001010103", RelayRepeat::yearly, true, RelayChannel::both, RelayAction::on, 0,
            "12Month25D 08:00:00", "0C19FF08000001010103" },
        // Weekly on Wednesday at 18:30, relay 2 jogs for 5.0 s.
        { "FFFF03121EFF01013202", RelayRepeat::weekly, true, RelayChannel::relay2, RelayAction::jog, 50,
            "Wednesday 18:30", "FFFF03121EFF01013202" },
        // Minutely at second 10, off, relay 1.
        { "FFFFFFFFFF0A01010001", RelayRepeat::minutely, true, RelayChannel::relay1, RelayAction::off, 0,
            "10s", "FFFFFFFFFF0A01010001" },
        // Repeat byte 0 is once whatever the weekday byte holds; channel 0 is both.
        { "06080407 1E00 00 01 01 00", RelayRepeat::once, true, RelayChannel::both, RelayAction::on, 0,
            "06Month08D 07:30:00", "0608FF071E0000010103" },
        // Day 31 read in a 30-day month stays 31; repeat 5 is repeating, state 7
        // disabled (it keeps its slot as state 2), action 255 a jog of 25.5 s.
        { "FF1FFF0C001E0507FF03", RelayRepeat::monthly, false, RelayChannel::both, RelayAction::jog, 255,
            "31D 12:00:30", "FF1FFF0C001E0102FF03" },
        { "FFFFFF081E0F01010101", RelayRepeat::daily, true, RelayChannel::relay1, RelayAction::on, 0,
            "08:30:15", "FFFFFF081E0F01010101" },
        { "FFFFFFFF051E01010102", RelayRepeat::hourly, true, RelayChannel::relay2, RelayAction::on, 0,
            "05min30s", "FFFFFFFF051E01010102" },
        // A weekday no day has: no name, and the byte goes back as it came.
        { "FFFF0908001E01010003", RelayRepeat::weekly, true, RelayChannel::both, RelayAction::off, 0,
            " 08:00", "FFFF090800FF01010003" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        const auto task = decodeRecord(hex(c.record), kNow);
        ASSERT_TRUE(task);
        EXPECT_EQ(task->repeat, c.repeat);
        EXPECT_EQ(task->enabled, c.enabled);
        EXPECT_EQ(task->channel, c.channel);
        EXPECT_EQ(task->action, c.action);
        EXPECT_EQ(task->jogTime, c.jog);
        EXPECT_EQ(displayTime(*task), QString::fromUtf8(c.shown));
        EXPECT_EQ(encodeRecord(*task).toHex().toUpper(), QByteArray(c.written));
    }
    // State 0 is an empty slot, whatever else the record holds.
    EXPECT_FALSE(decodeRecord(hex("0C19FF08000001000103"), kNow));
}

TEST_F(RelayTimerCodecTest, TablesKeepSlotOrderAndTheDefaultTaskFillsOneSlot)
{
    QByteArray table
        = hex("FFFFFF0C000001010103") + hex("0C19FF08000001000103") + hex("FFFFFF0C000001020001");
    const QList<RelayTimerTask> read = decodeTable(table, kNow); // slots 4-20 missing: read as 0
    ASSERT_EQ(read.size(), 2);
    EXPECT_TRUE(read[0].enabled);
    EXPECT_FALSE(read[1].enabled);
    EXPECT_TRUE(decodeTable(QByteArray(kTableSize, '\0'), kNow).isEmpty());

    // The new task of the editor: daily 12:00:00, both relays, on, enabled.
    const RelayTimerTask fresh = defaultTask();
    EXPECT_EQ(encodeRecord(fresh).toHex().toUpper(), QByteArray("FFFFFF0C000001010103"));
    EXPECT_EQ(displayTime(fresh), QStringLiteral("12:00:00"));

    // Two tasks fill slots 1-2, a disabled one keeps state 2, the rest are empty.
    const QByteArray written = encodeTable(read);
    ASSERT_EQ(written.size(), kTableSize);
    EXPECT_EQ(written.left(20), hex("FFFFFF0C000001010103FFFFFF0C000001020001"));
    for (int slot = 2; slot < kSlots; ++slot)
        EXPECT_EQ(written.mid(slot * kRecordSize, kRecordSize), emptyRecord()) << slot;
    // Read back, the table gives the same tasks, and written again the same bytes.
    EXPECT_EQ(decodeTable(written, kNow), read);
    EXPECT_EQ(encodeTable(decodeTable(written, kNow)), written);

    // The decoder's message form: 20 lists of 10 integers.
    QVariantList message;
    for (int slot = 0; slot < kSlots; ++slot) {
        QVariantList record;
        for (int b = 0; b < kRecordSize; ++b)
            record << int(quint8(written[slot * kRecordSize + b]));
        message << QVariant(record);
    }
    EXPECT_EQ(tableFromMessage(message), written);
}

TEST_F(RelayTimerCodecTest, TimeTextsFollowTheLanguageButTheBytesDoNot)
{
    const RelayTimerTask yearly = *decodeRecord(hex("0608FF071E0001010103"), kNow);
    EXPECT_EQ(displayTime(yearly), QStringLiteral("06Month08D 07:30:00"));
    const QByteArray before = encodeRecord(yearly);
    AppTranslations::setLocale(QLocale(QStringLiteral("zh_CN")));
    EXPECT_EQ(displayTime(yearly), QString::fromUtf8("06月08日 07:30:00"));
    EXPECT_EQ(displayTime(yearly, QStringLiteral("\n")), QString::fromUtf8("06月08日\n07:30:00"));
    EXPECT_EQ(encodeRecord(yearly), before);
}

TEST_F(RelayTimerCodecTest, EachRepeatWritesItsTenByteCodeFromOneSchedule)
{
    // One task on 25 December at 08:30:05, both relays on, turned to each
    // repeat in turn: the repeat picks the bytes, the schedule stays. A weekly
    // task's weekday is its seconds (5: Friday).
    struct Case {
        RelayRepeat repeat;
        const char* written;
        const char* shown;
    };
    const Case cases[] = {
        { RelayRepeat::once, "0C19FF081E0500010103", "12Month25D 08:30:05" },
        { RelayRepeat::yearly, "0C19FF081E0501010103", "12Month25D 08:30:05" },
        { RelayRepeat::monthly, "FF19FF081E0501010103", "25D 08:30:05" },
        { RelayRepeat::daily, "FFFFFF081E0501010103", "08:30:05" },
        { RelayRepeat::weekly, "FFFF05081EFF01010103", "Friday 08:30" },
        { RelayRepeat::hourly, "FFFFFFFF1E0501010103", "30min05s" },
        { RelayRepeat::minutely, "FFFFFFFFFF0501010103", "05s" },
    };
    RelayTimerTask t = defaultTask();
    t.time = { 12, 25, 8, 30, 5 };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.repeat));
        setRepeat(t, c.repeat);
        EXPECT_EQ(encodeRecord(t).toHex().toUpper(), QByteArray(c.written));
        EXPECT_EQ(displayTime(t), QString::fromUtf8(c.shown));
        // What the device reports back is the same task.
        const auto back = decodeRecord(encodeRecord(t), kNow);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->repeat, c.repeat);
        EXPECT_EQ(encodeRecord(*back), encodeRecord(t));
    }
}

TEST_F(RelayTimerCodecTest, ATaskTurnedWeeklyTakesItsWeekdayFromItsSeconds)
{
    // The new task (12:00:00) turned weekly has weekday 0: no day name, and
    // the 0 goes out as it is, not as Monday.
    RelayTimerTask fresh = defaultTask();
    setRepeat(fresh, RelayRepeat::weekly);
    EXPECT_EQ(displayTime(fresh), QStringLiteral(" 12:00"));
    EXPECT_EQ(encodeRecord(fresh).toHex().toUpper(), QByteArray("FFFF000C00FF01010103"));

    RelayTimerTask t = *decodeRecord(hex("FFFFFF081E0F01010101"), kNow); // daily 08:30:15
    setRepeat(t, RelayRepeat::hourly);
    EXPECT_EQ(displayTime(t), QStringLiteral("30min15s"));
    setRepeat(t, RelayRepeat::daily);
    EXPECT_EQ(displayTime(t), QStringLiteral("08:30:15"));
    // Seconds 15 name no day; the task is sent with weekday 15.
    setRepeat(t, RelayRepeat::weekly);
    EXPECT_EQ(displayTime(t), QStringLiteral(" 08:30"));
    EXPECT_EQ(encodeRecord(t).toHex().toUpper(), QByteArray("FFFF0F081EFF01010101"));
    // A weekly task read from the device keeps its day in its seconds.
    RelayTimerTask wednesday = *decodeRecord(hex("FFFF03121EFF01013202"), kNow);
    EXPECT_EQ(wednesday.time.second, 3);
    setRepeat(wednesday, RelayRepeat::minutely);
    EXPECT_EQ(displayTime(wednesday), QStringLiteral("03s"));
    setRepeat(wednesday, RelayRepeat::weekly);
    EXPECT_EQ(displayTime(wednesday), QStringLiteral("Wednesday 18:30"));
}

TEST_F(RelayTimerCodecTest, ColumnPickersOfferTheirRowsAndGiveTheirFinalTimes)
{
    const RelaySchedule at { 6, 30, 8, 30, 15 };
    struct Case {
        RelayRepeat repeat;
        int widths[3];
        const char* left;
        const char* right;
        int start[3];
    };
    const Case cases[] = {
        { RelayRepeat::monthly, { 1, 1, 1 }, "", "", { 30, 8, 30 } },
        // The weekday column starts on the seconds (15: a row without a label).
        { RelayRepeat::weekly, { 2, 1, 1 }, "|", "", { 15, 8, 30 } },
        { RelayRepeat::daily, { 1, 2, 1 }, "", "", { 8, 30, 15 } },
        { RelayRepeat::hourly, { 0, 2, 1 }, "", ":", { 8, 30, 15 } },
        { RelayRepeat::minutely, { 0, 0, 1 }, "", "", { 8, 30, 15 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.repeat));
        RelayTimePickerModel m(c.repeat, at);
        for (int col = 0; col < 3; ++col) {
            EXPECT_EQ(m.width(col), c.widths[col]) << col;
            EXPECT_EQ(m.index(col), c.start[col]) << col;
        }
        EXPECT_EQ(m.leftDivider(), QString::fromLatin1(c.left));
        EXPECT_EQ(m.rightDivider(), QString::fromLatin1(c.right));
        // Without a move the picker gives the task's time back (monthly: second 0).
        RelaySchedule same = at;
        if (c.repeat == RelayRepeat::monthly)
            same.second = 0;
        EXPECT_EQ(m.finalTime(), same);
    }

    RelayTimePickerModel monthly(RelayRepeat::monthly, at);
    EXPECT_EQ(monthly.label(0, 5), QStringLiteral("05 Day"));
    EXPECT_EQ(monthly.label(1, 23), QStringLiteral("23 Hr"));
    EXPECT_EQ(monthly.label(1, 24), QString());
    EXPECT_EQ(monthly.label(0, 0), QString());
    monthly.setIndex(0, 31); // June has 30 days: 31 stays
    EXPECT_EQ(monthly.finalTime(), (RelaySchedule { 6, 31, 8, 30, 0 }));

    RelayTimePickerModel weekly(RelayRepeat::weekly, at);
    EXPECT_EQ(weekly.label(0, 1), QStringLiteral("Monday"));
    EXPECT_EQ(weekly.label(0, 8), QString());
    weekly.setIndex(0, 7);
    weekly.setIndex(1, 22);
    EXPECT_EQ(weekly.label(0, 15), QString());
    // The picked day goes into the seconds.
    EXPECT_EQ(weekly.finalTime(), (RelaySchedule { 6, 30, 22, 30, 7 }));

    // The hidden hour column keeps its value; a move of it changes nothing.
    RelayTimePickerModel hourly(RelayRepeat::hourly, at);
    hourly.setIndex(0, 20);
    hourly.setIndex(1, 45);
    hourly.setIndex(2, 10);
    EXPECT_EQ(hourly.finalTime(), (RelaySchedule { 6, 30, 8, 45, 10 }));
    EXPECT_EQ(hourly.label(0, 8), QString());
    EXPECT_EQ(hourly.label(2, 10), QStringLiteral("10 Sec"));
}

// A column picker speaks its own language, whatever the interface's: a
// Singapore Chinese phone on the "system" setting gets simplified Chinese
// ("05 时", never the traditional "05 時" a fallback table would give).
TEST_F(RelayTimerCodecTest, AColumnPickerWritesItsLabelsInThePickersLanguage)
{
    AppTranslations::setLocale(QLocale(QStringLiteral("zh_TW")));
    RelaySchedule at;
    at.hour = 5;
    at.second = 1;
    const struct {
        QLocale language;
        const char* hour;
        const char* weekday;
        const char* confirm;
    } cases[] = {
        { QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China), "05 时", "星期一",
            "确认" },
        { QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan), "05 時", "星期一",
            "確認" },
        { QLocale(QLocale::English, QLocale::UnitedStates), "05 Hr", "Monday", "Confirm" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language.name().toStdString());
        const RelayTimePickerModel daily(RelayRepeat::daily, at, c.language);
        EXPECT_EQ(daily.label(0, 5), QString::fromUtf8(c.hour));
        const RelayTimePickerModel weekly(RelayRepeat::weekly, at, c.language);
        EXPECT_EQ(weekly.label(0, 1), QString::fromUtf8(c.weekday));
        EXPECT_EQ(daily.text(QStringLiteral("confirm")), QString::fromUtf8(c.confirm));
    }
    AppTranslations::setLocale(std::nullopt);
}

TEST_F(RelayTimerCodecTest, TypedJogTimesBecomeTenthsRoundedHalfUp)
{
    const std::pair<const char*, std::optional<int>> cases[] = {
        { "0.2", 2 },
        { "25.4", 254 },
        { "0.25", 3 },
        { "12.34", 123 },
        { "3", 30 },
        { "4.5", 45 },
        { ".5", 5 },
        { "0.19", std::nullopt },
        { "0.1", std::nullopt },
        { "25.5", std::nullopt },
        { "25.41", std::nullopt },
        { "", std::nullopt },
        { ".", std::nullopt },
        { "-1", std::nullopt },
        { "1,5", std::nullopt },
        { "abc", std::nullopt },
    };
    for (const auto& [text, tenths] : cases)
        EXPECT_EQ(RelayPanelCore::jogTenthsFromText(QString::fromLatin1(text)), tenths) << text;
}

// The dialogs close only on the core's verdict; a frame that does not leave
// is reported and never toasted as sent.
TEST_F(RelayTimerCodecTest, DialogVerdictsToastAndRefuseWhatTheCoreCannotTake)
{
    Registry::resetInstance(); // no live link
    testsupport::ToastRecorder toasts;
    DeviceModel device(QStringLiteral("R5A1000001"), QStringLiteral("Pump relay"), QStringLiteral("R5"));
    RelayPanelCore core(device);
    const QString invalid = QStringLiteral("Jog time must be between 0.2 and 25.4 seconds");

    EXPECT_FALSE(core.confirmInitState(true, false));
    EXPECT_EQ(toasts.texts(), QStringList { QStringLiteral("Send failed: Not connected") });

    struct Case {
        const char* text;
        bool accepted;
        QString toast;
    };
    const Case pageCases[]
        = { { "25.5", false, invalid }, { "", false, invalid }, { "4.5", true, "Jog time set" } };
    for (const Case& c : pageCases) {
        toasts.toasts.clear();
        EXPECT_EQ(core.confirmJogTime(QString::fromLatin1(c.text)), c.accepted) << c.text;
        EXPECT_EQ(toasts.texts(), QStringList { c.toast }) << c.text;
    }

    core.start();
    ASSERT_TRUE(core.addTask());
    const int generation = core.tasksGeneration();
    EXPECT_FALSE(core.confirmTaskJogTime(0, generation, QStringLiteral("0.1")));
    EXPECT_EQ(core.tasks()[0].action, RelayAction::on);
    EXPECT_TRUE(core.confirmTaskJogTime(0, generation, QStringLiteral("2.5")));
    EXPECT_EQ(core.tasks()[0].action, RelayAction::jog);
    EXPECT_EQ(core.tasks()[0].jogTime, 25);
    // A dialog opened on a list the device has replaced since changes nothing.
    core.acceptParameter({ { QStringLiteral("type"), QStringLiteral("relayParameters") },
        { QStringLiteral("relayTimers"), QVariantList {} } });
    ASSERT_TRUE(core.addTask());
    toasts.toasts.clear();
    EXPECT_TRUE(core.confirmTaskJogTime(0, generation, QStringLiteral("3")));
    EXPECT_EQ(core.tasks()[0].action, RelayAction::on);
    EXPECT_EQ(toasts.texts(), QStringList { QStringLiteral("Jog time set") });
}

} // namespace relay_timer_codec_test
