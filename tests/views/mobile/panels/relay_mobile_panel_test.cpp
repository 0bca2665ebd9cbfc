// The phone's R5 relay page at 375 × 812 offscreen, against a real broker
// (a device client records what reaches the device), the service stand-in
// for the registry's devices and the device simulator playing the relay
// switch: the switches and jog buttons greyed offline and live again as the
// registry's copy comes online, the timer table's bytes on the broker and
// read back, every kind of time picker, the dialogs' verdicts from the
// other-settings sheet, the guard of a view-only share, and a frame the live
// link does not take.
#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/device_controller.h"
#include "controllers/device_rx.h"
#include "controllers/panel/relay/relay_panel_core.h"
#include "models/relay_measurement.h"
#include "platform/registry.h"
#include "platform/screen_util.h"
#include "services/mqtt_message_service.h"
#include "services/storage_service.h"
#include "support/live_peers.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "views/mobile/panels/measurement_panel_mobile_page.h"
#include "views/mobile/panels/relay/relay_panel_mobile_page.h"
#include "widgets/app_theme.h"
#include "widgets/bottom_sheet.h"
#include "widgets/cloud_history/history_date_time_picker.h"
#include "widgets/relay/relay_dialogs.h"
#include "widgets/toggle_switch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryFile>
#include <QToolButton>

#include <functional>

#include <gtest/gtest.h>

namespace relay_mobile_panel_test
{

using namespace paneltest;
using testsupport::waitUntil;

namespace
{

// Runs the relay page against live peers and follows an action along its whole path: a click on a
// widget, the command's bytes at the device client, the simulator's answer, and the registry's
// copy or the page's core that the widgets then show. The fixture brings up the peers, a
// DeviceController in the registry and a toast recorder, in an order the tests depend on. Since
// answers come later, a test waits for a state before it compares, and settles the link before it
// reads the last command sent. The device record given to a page decides whether it starts online,
// and changes in the registry reach it afterwards.
const QString kR5 = QStringLiteral("R5A1000001");

// Finds an open dialog by its type among the application's top-level windows. Hidden ones are
// skipped, because a closed dialog may still exist; the result is null when none is visible, and
// the caller does not own it.
template <class T> T* shownDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<T*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// Builds the unused tail of a timer table. A slot is 10 bytes, six FF and four 00, so the 17 slots
// asked for below add 170 bytes to three 10-byte records and make a table of 200 bytes, or 20
// slots.
QByteArray emptySlots(int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += QByteArray::fromHex("FFFFFFFFFFFF00000000");
    return out;
}

// The registry holds the account's devices from the service stand-in; the
// simulator answers as the relay switch (its table: yearly 25 December
// 08:00:00 on, weekly Wednesday 18:30 relay 2 jog 5.0 s, disabled daily
// 12:00:00 relay 1 off); the device client records every command.
class RelayMobilePanel : public ::testing::Test
{
protected:
    // The order matters: the registry is emptied before the new controller goes in, and the seed
    // is on disk before the peers are started with its name. The simulator starts last, when the
    // controller has both the device and its connection.
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        ScreenUtil::setScreenSize(QSize(375, 812));
        ASSERT_TRUE(seed.open());
        seed.write(R"({"accounts":[{"devices":[{"device_id":"R5A1000001"}]}]})");
        // QTemporaryFile buffers its writes; without the flush a reader opening the file by name
        // could find it empty.
        seed.flush();
        testsupport::LivePeers::Options o;
        o.fakeService = true;
        o.connect = false; // the registry connects once it has the list
        o.deviceClient = true;
        o.devices = { kR5 };
        o.simulatorSeed = seed.fileName();
        ASSERT_TRUE(peers.start(o)) << peers.error();
        devices = Registry::instance().put(std::make_unique<DeviceController>());
        ASSERT_TRUE(waitUntil([&] { return devices->getDeviceRx(kR5) && peers.mqtt().isConnected(); }));
        ASSERT_TRUE(peers.startSimulator(1)) << peers.error();
    }
    // Dialogs are top-level windows of the one QApplication that the tests share. One left open by
    // a test that ended early would be found by shownDialog in the next.
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w))
                delete w;
    }
    // Changes the status through the controller, as opposed to record(), which changes only its
    // own copy, and returns once the registry's value shows it.
    void setOnline(bool online)
    {
        devices->updateDeviceOnlineStatus(kR5, online, QDateTime::currentDateTime());
        ASSERT_TRUE(waitUntil([&] { return devices->getDeviceRx(kR5)->value().deviceOnline == online; }));
    }
    // Gives a snapshot of the registry's device with the online flag replaced, so a page can be
    // opened as offline or online without touching the registry.
    DeviceModel record(bool online) const
    {
        DeviceModel d = devices->getDeviceRx(kR5)->value();
        d.deviceOnline = online;
        return d;
    }
    std::unique_ptr<RelayPanelMobilePage> open(const DeviceModel& device)
    {
        auto page = std::make_unique<RelayPanelMobilePage>(device, nullptr, PageServices::fromRegistry());
        page->resize(375, 812);
        page->show();
        return page;
    }
    QList<QByteArray> sent(int code) const { return peers.payloadsTo(kR5, code); }
    // Lists the command codes in the order they arrived, without the peers' own marker commands,
    // which would otherwise upset comparisons of the order.
    QList<int> codes() const
    {
        QList<int> out;
        for (const auto& c : peers.commandsTo(kR5))
            if (c.code != testsupport::LivePeers::kMarkerCommand)
                out << c.code;
        return out;
    }
    // Searches everything recorded since the recorder was last cleared, so an earlier toast with
    // the same text counts too. Where the exact toasts of one action matter, the tests clear the
    // recorder first and compare the whole list.
    bool toastShown(const QString& text)
    {
        return waitUntil([&] { return toasts.texts().contains(text); });
    }
    // QComboBox emits activated only for a user's choice and not for setCurrentIndex, so the
    // signal is emitted by hand. The enum's number is used as the row, which ties the order of
    // RelayRepeat to the order of the box's entries.
    static void chooseRepeat(RelayPanelMobilePage& page, int index, RelayRepeat repeat)
    {
        QComboBox* box = page.taskRows()[index].repeat;
        box->setCurrentIndex(int(repeat));
        emit box->activated(int(repeat));
    }
    // Picks an entry by the value stored in its action, not by its text, which is translated; an
    // unknown value fails the test instead of passing silently.
    static void chooseMenu(RelayPanelMobilePage& page, int index, const QString& value)
    {
        for (QAction* a : page.taskMenu(index)->actions())
            if (a->data().toString() == value)
                return a->trigger();
        FAIL() << "no menu entry " << value.toStdString();
    }

    QTemporaryFile seed;
    testsupport::LivePeers peers;
    testsupport::ToastRecorder toasts;
    // Not owned: the registry holds the controller, and the pointer is good until the registry is
    // next reset.
    DeviceController* devices = nullptr;
};

}

TEST_F(RelayMobilePanel, TheControlsAreGreyedOfflineAndFollowTheRegistryBackOnline)
{
    setOnline(false);
    RecordingRouter router;
    // The route page's constructor is given only services; the device reaches it as the router's
    // current argument, so that is filled in before the route is built.
    router.argument = QVariant::fromValue(record(false));
    MeasurementPanelMobilePage route(PageServices::fromRegistry());
    route.resize(375, 812);
    route.show();
    auto* page = qobject_cast<RelayPanelMobilePage*>(route.content());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->deviceNameText(), record(false).deviceName);
    // Reads the four controls anew at every call, so the same lambda serves the immediate checks
    // and the waits.
    const auto controls = [page] {
        return QList<bool> { page->relaySwitch(1)->isEnabled(), page->jogButton(1)->isEnabled(),
            page->relaySwitch(2)->isEnabled(), page->jogButton(2)->isEnabled() };
    };
    EXPECT_EQ(controls(), QList<bool>(4, false));
    EXPECT_EQ(page->statusTexts().value(0), "Offline");
    EXPECT_EQ(page->jogDurationText(1), "Duration: 3.0 s");
    ASSERT_NE(page->emptyLabel(), nullptr);

    setOnline(true);
    ASSERT_TRUE(waitUntil([&] { return controls() == QList<bool>(4, true); }));
    EXPECT_EQ(page->statusTexts().value(0), "Online");
    // The switch asks; it moves only when the device reports.
    page->relaySwitch(2)->click();
    EXPECT_FALSE(page->relaySwitch(2)->isChecked());
    ASSERT_TRUE(waitUntil([&] { return page->relaySwitch(2)->isChecked(); }, std::chrono::seconds(10)));
    // The second byte belongs to relay 1 and the third to relay 2. FF stands in the place of the
    // relay that was not clicked, and 01 switches relay 2 on.
    EXPECT_EQ(sent(0x0B05).value(0), QByteArray::fromHex("02FF01"));
    EXPECT_TRUE(toastShown("Control successful"));
    auto* relay
        = dynamic_cast<const RelayMeasurement*>(devices->getDeviceRx(kR5)->value().lastMeasurement.get());
    ASSERT_NE(relay, nullptr);
    // The status holds one bit per relay; relay 2 is the bit of value 2.
    EXPECT_EQ(relay->relayStatus & 2, 2);
    page->jogButton(1)->click();
    ASSERT_TRUE(peers.settle(kR5));
    // A jog puts its duration in the relay's byte in tenths of a second: 3.0 s is 30, or 1E, here
    // in relay 1's place with relay 2 left at FF.
    EXPECT_EQ(sent(0x0B05).last(), QByteArray::fromHex("021EFF"));

    setOnline(false);
    ASSERT_TRUE(waitUntil([&] { return controls() == QList<bool>(4, false); }));
    // Offline at opening: the page asked the device for nothing.
    for (int code : { 0x0B07, 0x0B0B, 0x0B03 })
        EXPECT_FALSE(codes().contains(code)) << code;
}

// Takes the simulator's table through reading, editing, writing and reading again. The edits work
// by row index, and the rows follow the core's tasks with a delay, so each change to the rows is
// waited for before the next index is used.
TEST_F(RelayMobilePanel, TheEditedTableReachesTheDeviceAsItsBytesAndReadsBack)
{
    setOnline(true);
    auto page = open(record(true));
    ASSERT_TRUE(waitUntil([&] { return page->taskRows().size() == 3; }, std::chrono::seconds(10)));
    ASSERT_TRUE(waitUntil([&] { return !page->core().isTimerBusy(); }));
    // Only the first three commands are compared, which fixes the order of the opening queries and
    // leaves room for later ones.
    EXPECT_EQ(codes().mid(0, 3), (QList<int> { 0x0B07, 0x0B0B, 0x0B03 }));
    // The time on two lines; a disabled task's row is locked but its menu works.
    EXPECT_EQ(page->taskRows()[0].timeText->text(), "12Month25D\n08:00:00");
    EXPECT_EQ(page->taskRows()[1].timeText->text(), "Wednesday\n18:30");
    EXPECT_EQ(page->taskRows()[1].jog->text(), "5.0s");
    const auto& locked = page->taskRows()[2];
    EXPECT_FALSE(locked.repeat->isEnabled());
    EXPECT_FALSE(locked.time->isEnabled());
    EXPECT_FALSE(locked.channel->isEnabled());
    EXPECT_FALSE(locked.action->isEnabled());
    EXPECT_EQ(locked.menu->text(), "⋯");
    EXPECT_EQ(page->taskRows()[0].menu->text(), "⋮");

    // The menu: "enable" on an enabled task changes nothing; then disable,
    // delete; a new task turned weekly sends weekday 0 until one is picked.
    const QList<RelayTimerTask> before = page->core().tasks();
    chooseMenu(*page, 0, "enable");
    EXPECT_EQ(page->core().tasks(), before);
    chooseMenu(*page, 0, "disable");
    // The row is fetched again at each try, because a change to the tasks may replace the row
    // widgets.
    ASSERT_TRUE(waitUntil([&] { return !page->taskRows()[0].repeat->isEnabled(); }));
    chooseMenu(*page, 2, "delete");
    ASSERT_TRUE(waitUntil([&] { return page->taskRows().size() == 2; }));
    page->button("add_timer")->click();
    ASSERT_TRUE(waitUntil([&] { return page->taskRows().size() == 3; }));
    chooseRepeat(*page, 2, RelayRepeat::weekly);
    // The part before the line break is the weekday's name, empty while the weekday is 0.
    ASSERT_TRUE(waitUntil([&] { return page->taskRows()[2].timeText->text() == "\n12:00"; }));
    // Three records and the empty slots. In the first, 0C 19 is month 12, day 25, and 08 00 00 the
    // time; its eighth byte is 02 because the task was disabled above, where the two enabled ones
    // have 01. In the second, 03 is Wednesday, 12 1E is 18:30, and 32 is 50 tenths, the 5.0 s jog.
    // The third is the new task with weekday 00 at 12:00. FF fills the time parts a repeat kind
    // does not use.
    const QByteArray expected = QByteArray::fromHex("0C19FF08000001020103"
                                                    "FFFF03121EFF01013202"
                                                    "FFFF000C00FF01010103")
        + emptySlots(17);

    page->button("set_timer")->click();
    // Busy is set within the click itself, before any answer, so a query cannot be started while
    // the write is under way.
    EXPECT_TRUE(page->core().isTimerBusy());
    EXPECT_FALSE(page->button("query_timer")->isEnabled());
    const auto written = peers.waitForCommand(kR5, 0x0B01);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->payload.toHex().toUpper(), expected.toHex().toUpper());
    EXPECT_TRUE(toastShown("Setting successful"));
    ASSERT_TRUE(waitUntil([&] { return page->button("query_timer")->isEnabled(); }));

    page->button("query_timer")->click();
    ASSERT_TRUE(toastShown("Timer parameters received"));
    ASSERT_TRUE(waitUntil([&] { return !page->core().isTimerBusy(); }));
    // Encoding pads the tasks to the full table again, so one comparison covers the three records
    // and the 17 empty slots.
    EXPECT_EQ(RelayTimerCodec::encodeTable(page->core().tasks()), expected);
    EXPECT_FALSE(page->taskRows()[0].time->isEnabled()) << "the disabled task came back disabled";
}

// The add button and an enabled task's dots in the accent colour, a
// disabled task's in grey, each as it is.
TEST_F(RelayMobilePanel, TheAddButtonAndTheMenuDotsKeepTheirColours)
{
    setOnline(true);
    auto page = open(record(true));
    ASSERT_TRUE(waitUntil([&] { return page->taskRows().size() == 3; }, std::chrono::seconds(10)));
    // Colours from a style sheet enter the palette when the widget is polished, so that is forced
    // before the palette is read.
    const auto colourOf = [](QWidget* w) {
        w->ensurePolished();
        return w->palette().color(QPalette::ButtonText);
    };
    const QColor accent = AppThemeExtension::current().accentColor;
    EXPECT_EQ(colourOf(page->button("add_timer")), accent);
    EXPECT_EQ(colourOf(page->taskRows()[0].menu), accent);
    EXPECT_EQ(colourOf(page->taskRows()[2].menu), QColor(0xFF9E9E9E));
}

// Opened offline, the page reads no table from the device, so the tasks are those added here, one
// per repeat kind. Each round adds a task, sets its repeat, picks a time, and then compares both
// the row's text and the encoded record, since either could be wrong alone.
TEST_F(RelayMobilePanel, EveryPickerKindStartsOnItsTaskAndWritesThePickedTime)
{
    auto page = open(record(false));
    struct Case {
        RelayRepeat repeat;
        QList<int> rows; // column picker: the row chosen per visible column; date picker: hour, minute
        QList<bool> visible;
        QString shown;
        QByteArray record;
    };
    const QDate today = QDate::currentDate();
    const QString day = QStringLiteral("%1Month%2D")
                            .arg(today.month(), 2, 10, QChar('0'))
                            .arg(today.day(), 2, 10, QChar('0'));
    // Bytes 0 to 4 are filled in below as month, day, no weekday, hour and minute. Byte 5, the
    // seconds, keeps its 00, which is why the row shows 09:15:00.
    QByteArray once = QByteArray::fromHex("00000000000000010103");
    once[0] = char(today.month());
    once[1] = char(today.day());
    once[2] = char(0xFF);
    once[3] = 9;
    once[4] = 15;
    // An empty `visible` list selects the date picker, the others the column picker. The record
    // starts with month, day, weekday, hour, minute and second, FF where unused: monthly on day 31
    // at 23:59:00 gives FF 1F FF 17 3B 00, and hourly at 45 min 10 s gives FF FF FF FF 2D 0A.
    const Case cases[] = {
        { RelayRepeat::once, { 9, 15 }, {}, day + "\n09:15:00", once },
        { RelayRepeat::yearly, { 7, 5 }, {}, "08Month06D\n07:05:00",
            QByteArray::fromHex("0806FF07050001010103") },
        { RelayRepeat::monthly, { 31, 23, 59 }, { true, true, true }, "31D\n23:59:00",
            QByteArray::fromHex("FF1FFF173B0001010103") },
        { RelayRepeat::weekly, { 3, 18, 30 }, { true, true, true }, "Wednesday\n18:30",
            QByteArray::fromHex("FFFF03121EFF01010103") },
        { RelayRepeat::daily, { 8, 30, 15 }, { true, true, true }, "08:30:15",
            QByteArray::fromHex("FFFFFF081E0F01010103") },
        { RelayRepeat::hourly, { 45, 10 }, { false, true, true }, "45min10s",
            QByteArray::fromHex("FFFFFFFF2D0A01010103") },
        { RelayRepeat::minutely, { 59 }, { false, false, true }, "59s",
            QByteArray::fromHex("FFFFFFFFFF3B01010103") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.repeat));
        page->button("add_timer")->click();
        ASSERT_TRUE(waitUntil([&] { return page->taskRows().size() == page->core().tasks().size(); }));
        const int index = int(page->core().tasks().size()) - 1;
        chooseRepeat(*page, index, c.repeat);
        // The repeat kind decides which picker opens, so the core must have taken it before the
        // time is clicked.
        ASSERT_TRUE(waitUntil([&] { return page->core().tasks()[index].repeat == c.repeat; }));
        page->taskRows()[index].time->click();
        // The picker is looked up right after the click, which works only while the page opens it
        // without blocking; a dialog run with exec() would hold the click until it was closed.
        if (c.visible.isEmpty()) {
            auto* dates = shownDialog<HistoryDateTimePicker>();
            ASSERT_NE(dates, nullptr);
            // Once starts now; yearly on the task's own day.
            const QDate start = c.repeat == RelayRepeat::once ? today : QDate(today.year(), 8, 6);
            // The test picks no date, so the date the picker starts on goes into the record: for
            // yearly 6 August, the 08 06 of its expected bytes.
            EXPECT_EQ(dates->value().date(), start);
            dates->hourWheel()->setValue(c.rows[0]);
            dates->minuteWheel()->setValue(c.rows[1]);
            dates->findChild<QPushButton*>("pickerDone")->click();
        } else {
            auto* picker = shownDialog<RelayColumnPickerDialog>();
            ASSERT_NE(picker, nullptr);
            EXPECT_LE(picker->sizeHint().width(), 375) << "fits the phone";
            // No lone bar in the text font, which reads as a text caret: the
            // weekday divider is a line as high as the columns.
            for (QLabel* l : picker->findChildren<QLabel*>())
                EXPECT_NE(l->text(), QStringLiteral("|"));
            if (c.repeat == RelayRepeat::weekly) {
                auto* divider = picker->findChild<QFrame*>(QStringLiteral("pickerDivider"));
                ASSERT_NE(divider, nullptr);
                ASSERT_TRUE(waitUntil([&] { return divider->isVisible(); }));
                // Four fifths of the column's height is enough: beside a column 200 high the
                // divider must measure at least 160.
                EXPECT_GE(divider->height(), picker->column(1)->height() * 4 / 5);
            }
            // `rows` has entries for visible columns only, so this index moves on just for those:
            // hourly's 45 and 10 go to columns 1 and 2 while column 0 is hidden.
            int next = 0;
            for (int col = 0; col < 3; ++col) {
                EXPECT_EQ(picker->column(col)->isVisible(), c.visible[col]) << col;
                if (!c.visible[col])
                    continue;
                QListWidget* list = picker->column(col);
                const int row = c.rows[next++];
                // The item is found by its stored value and not by its row number, as the two
                // differ in a column that does not begin at zero.
                for (int i = 0; i < list->count(); ++i)
                    if (list->item(i)->data(Qt::UserRole).toInt() == row)
                        list->setCurrentRow(i);
            }
            picker->confirmButton()->click();
        }
        ASSERT_TRUE(waitUntil([&] { return page->taskRows()[index].timeText->text() == c.shown; }))
            << page->taskRows()[index].timeText->text().toStdString();
        EXPECT_EQ(RelayTimerCodec::encodeRecord(page->core().tasks()[index]).toHex().toUpper(),
            c.record.toHex().toUpper());
    }
    // Cancelled, a picker changes nothing.
    const RelayTimerTask last = page->core().tasks().last();
    page->taskRows().last().time->click();
    auto* picker = shownDialog<RelayColumnPickerDialog>();
    ASSERT_NE(picker, nullptr);
    // The last task is the minutely one at 59 s, so choosing the first row is a real change, which
    // cancelling has to drop.
    picker->column(2)->setCurrentRow(0);
    picker->cancelButton()->click();
    EXPECT_EQ(page->core().tasks().last(), last);
}

TEST_F(RelayMobilePanel, TheSheetsDialogsTakeOnlyWhatTheCoreAccepts)
{
    setOnline(true);
    auto page = open(record(true));
    ASSERT_TRUE(waitUntil([&] { return !page->core().isTimerBusy(); }, std::chrono::seconds(10)));
    // Lets the opening queries finish, so that the commands read later come from the dialogs and
    // buttons used here.
    ASSERT_TRUE(peers.settle(kR5));
    BottomSheet* sheet = page->showOtherSettingsSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(page->sheetEntry("set_jog_time"), nullptr);
    ASSERT_NE(page->sheetEntry("firmware_update"), nullptr);
    page->sheetEntry("set_jog_time")->click();
    EXPECT_FALSE(sheet->isOpen()) << "the entry closes the sheet first";
    auto* jog = shownDialog<RelayJogTimeDialog>();
    ASSERT_NE(jog, nullptr);
    EXPECT_NE(jog->findChild<QFrame*>("titleDivider"), nullptr);
    EXPECT_EQ(jog->field()->text(), "3.0");
    // The time is sent as one byte of tenths, so 0.2 to 25.4 s is 2 to 254. 25.5 s would be 255,
    // the FF that marks a relay left alone, and 0.1 lies just below the lower end; an empty field
    // is refused with the same words.
    for (const char* refused : { "0.1", "25.5", "" }) {
        // Cleared in each round, so the comparison proves exactly one toast for this attempt and
        // not one left from the round before.
        toasts.toasts.clear();
        jog->field()->setText(QString::fromLatin1(refused));
        jog->confirmButton()->click();
        EXPECT_EQ(toasts.texts(), QStringList { "Jog time must be between 0.2 and 25.4 seconds" }) << refused;
        EXPECT_TRUE(jog->isVisible()) << refused;
    }
    jog->field()->setText("4.5");
    jog->confirmButton()->click();
    EXPECT_TRUE(toastShown("Jog time set"));
    ASSERT_TRUE(waitUntil([&] { return page->jogDurationText(2) == "Duration: 4.5 s"; }));
    // Stored as tenths in text, 4.5 s as "45", under a key that ends in the device's id, so
    // devices keep separate times.
    EXPECT_EQ(StorageService::instance().getString("relay_jog_time_" + kR5), QStringLiteral("45"));
    page->jogButton(2)->click();
    ASSERT_TRUE(peers.settle(kR5));
    // The new time is used at once: 45 tenths is 2D, now in relay 2's place.
    EXPECT_EQ(sent(0x0B05).last(), QByteArray::fromHex("02FF2D"));

    page->showOtherSettingsSheet();
    page->sheetEntry("set_relay_init_state")->click();
    auto* init = shownDialog<RelayInitStateDialog>();
    ASSERT_NE(init, nullptr);
    // Relay 2 alone is changed, and the payload 02 checked below has just that relay's bit set.
    init->relayBox(2)->setCurrentIndex(1);
    init->confirmButton()->click();
    EXPECT_TRUE(toastShown("Initial state setting command sent"));
    const auto power = peers.waitForCommand(kR5, 0x0B09);
    ASSERT_TRUE(power);
    EXPECT_EQ(power->payload, QByteArray::fromHex("02"));
    // A second toast, apart from the one for sending: the first says the command went out, this
    // one that the setting succeeded.
    EXPECT_TRUE(toastShown("Initial state set successfully"));
}

// Two refusals that must not be confused. Without control rights an action stops at the page with
// the permission toast and sends nothing, though reading stays allowed; with rights but no
// connection it gets as far as sending, reports the failure and leaves no state behind.
TEST_F(RelayMobilePanel, AViewOnlyShareReadsTheTableAndAFrameWithoutTheLinkIsReportedAsNotSent)
{
    DeviceModel shared = record(false);
    shared.isShared = true;
    shared.allowControl = false;
    {
        // Offline at opening, then live in the registry's copy of the share.
        auto page = open(shared);
        shared.deviceOnline = true;
        devices->getDeviceRx(kR5)->setValue(shared);
        // The controls of a view-only share are enabled like the owner's; the guard acts on the
        // click, which is why the actions below can be clicked at all.
        ASSERT_TRUE(waitUntil([&] { return page->relaySwitch(1)->isEnabled(); }));
        const QString denied = tr_("device_share_permission_denied");
        const std::function<void()> guarded[] = {
            [&] { page->relaySwitch(1)->click(); },
            [&] { page->jogButton(2)->click(); },
            [&] { page->button("set_timer")->click(); },
            [&] { page->button("add_timer")->click(); },
            [&] {
                page->showOtherSettingsSheet();
                page->sheetEntry("set_jog_time")->click();
            },
            [&] {
                page->showOtherSettingsSheet();
                page->sheetEntry("set_relay_init_state")->click();
            },
            [&] {
                page->showOtherSettingsSheet();
                page->sheetEntry("firmware_update")->click();
            },
        };
        // Records the pages pushed from here on, so that an opening of the firmware page would
        // show in `pushed`.
        RecordingRouter router;
        for (const auto& act : guarded) {
            toasts.toasts.clear();
            act();
            EXPECT_EQ(toasts.texts(), QStringList { denied });
        }
        EXPECT_EQ(shownDialog<RelayJogTimeDialog>(), nullptr);
        EXPECT_EQ(shownDialog<RelayInitStateDialog>(), nullptr);
        EXPECT_TRUE(router.pushed.isEmpty());
        // The refused "add" must not leave a task in the core either, and the table has not been
        // read yet because the page was opened offline.
        EXPECT_TRUE(page->core().tasks().isEmpty());
        page->button("query_timer")->click();
        ASSERT_TRUE(waitUntil([&] { return page->taskRows().size() == 3; }, std::chrono::seconds(10)));
        // Asked after the table has come back, so a command from the earlier clicks has had time
        // to arrive and would be seen.
        EXPECT_TRUE(sent(0x0B05).isEmpty());
        EXPECT_TRUE(sent(0x0B01).isEmpty());
        EXPECT_EQ(sent(0x0B03).size(), 1) << "reading is allowed";
    }

    setOnline(true);
    auto page = open(record(true));
    // The opening read has to end before the broker stops; otherwise its busy state could be
    // mistaken below for one left by a failed action.
    ASSERT_TRUE(waitUntil([&] { return !page->core().isTimerBusy(); }, std::chrono::seconds(10)));
    peers.broker().stop();
    ASSERT_TRUE(waitUntil([&] { return !peers.mqtt().isConnected(); }));
    const QString failed = QStringLiteral("Send failed: Not connected");
    const std::function<void()> actions[] = {
        [&] { page->relaySwitch(1)->click(); },
        [&] { page->jogButton(1)->click(); },
        [&] { page->button("query_timer")->click(); },
        [&] { page->button("set_timer")->click(); },
    };
    for (const auto& act : actions) {
        toasts.toasts.clear();
        act();
        EXPECT_EQ(toasts.texts(), QStringList { failed });
        // A failed send must not leave the timer busy, or the query and set buttons would stay
        // locked with no answer to release them.
        EXPECT_FALSE(page->core().isTimerBusy());
    }
    // The switch follows the device's reports, so a click that never reached the device leaves it
    // off.
    EXPECT_FALSE(page->relaySwitch(1)->isChecked());
    page->showOtherSettingsSheet();
    page->sheetEntry("set_relay_init_state")->click();
    auto* init = shownDialog<RelayInitStateDialog>();
    ASSERT_NE(init, nullptr);
    toasts.toasts.clear();
    init->confirmButton()->click();
    EXPECT_EQ(toasts.texts(), QStringList { failed });
    EXPECT_TRUE(init->isVisible()) << "kept open for another try";
}

} // namespace relay_mobile_panel_test
