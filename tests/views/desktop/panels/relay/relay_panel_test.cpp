// The R5 relay panel and the fallback panel on a real broker. A device
// client records what reaches the device and answers as the device; the
// simulator plays the relay switch for the round trip of the timer table and
// the relay state on the home card. A command that must not go out is
// checked against a later one that must: the broker keeps their order.
#include "relay_panel_fixture.h"
#include "support/app_look.h"
#include "support/ui_look_check.h"
#include "widgets/busy_ring.h"
#include "widgets/elided_label.h"

#include <QRegularExpression>

namespace relay_panel_test
{

using namespace relay_panel_fixture;

// Opening the page is itself the trigger under test: a device that is online gets three queries at
// once, and one that is offline gets none. The inner block closes the online page before the
// offline one opens, so whatever is recorded afterwards can be laid to the second page.
TEST_F(RelayPanelLive, OnlineAtOpenQueriesStatesAndTableOfflineSendsNothing)
{
    {
        RelayPanelDesktopPage page(relayDevice(true), nullptr, PageServices::fromRegistry());
        // The wait ends at three commands, and the comparison after it is of the whole list. A
        // query out of order, or a fourth one already recorded, would fail it as much as a missing
        // one.
        ASSERT_TRUE(waitUntil([&] { return codes().size() >= 3; }));
        EXPECT_EQ(codes(), (QList<int> { 0x0B07, 0x0B0B, 0x0B03 }));
        for (const auto& c : peers.commandsTo(kR5))
            EXPECT_TRUE(c.payload.isEmpty());
        // Nobody answers 0x0B03 here, so the timer query of the opening is still waiting. That
        // wait is what holds the "Query Timer" button, while jog is already free.
        EXPECT_TRUE(page.core()->isTimerBusy());
        EXPECT_FALSE(page.actionButton("query_timer")->isEnabled());
        EXPECT_TRUE(page.relayButton(1, "jog_control")->isEnabled());
        EXPECT_EQ(page.topBar()->statusText(), QStringLiteral("Wi-Fi Online"));
    }
    // The codes of the first page stay in the record, so the offline page is judged by what comes
    // after this count.
    const int base = int(codes().size());
    RelayPanelDesktopPage offline(relayDevice(false), nullptr, PageServices::fromRegistry());
    // Jog waits for a device that was online at opening; switching does not.
    EXPECT_FALSE(offline.relayButton(2, "jog_control")->isEnabled());
    EXPECT_TRUE(offline.relayButton(2, "relay_on")->isEnabled());
    EXPECT_FALSE(offline.core()->isTimerBusy());
    EXPECT_EQ(offline.jogDurationText(1), QStringLiteral("Duration: 3.0 s"));
    // An empty list proves nothing until a command sent by the page has had time to arrive, so
    // settle() has to come before the check.
    ASSERT_TRUE(settle());
    EXPECT_TRUE(codes().mid(base).isEmpty()) << "the offline page queries nothing";
}

// The top bar's status is one item of the template's, the Wi-Fi icon above
// "Online" in the text colour (grey offline), and the network item follows
// the device's name in its row, at both window widths.
TEST_F(RelayPanelLive, TheTopBarsStatusIsAnIconAboveItsTextAndTheNetworkItemFollowsTheName)
{
    const testsupport::AppLook look;
    for (const bool online : { true, false }) {
        for (const int width : { 1200, 800 }) {
            SCOPED_TRACE(testing::Message() << (online ? "online " : "offline ") << width);
            RelayPanelDesktopPage page(relayDevice(online), nullptr, PageServices::fromRegistry());
            page.resize(width, 800);
            page.show();
            QCoreApplication::processEvents();
            auto* items = page.topBar()->findChild<QWidget*>(QStringLiteral("statusItemColumns"));
            ASSERT_NE(items, nullptr);
            ASSERT_TRUE(items->isVisible());
            // The template may hold more items than it shows, so the hidden direct children are
            // left out and exactly one must remain.
            QList<QWidget*> shown;
            for (QWidget* w : items->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (w->isVisible())
                    shown << w;
            ASSERT_EQ(shown.size(), 1);
            const QList<QLabel*> parts = shown[0]->findChildren<QLabel*>();
            ASSERT_EQ(parts.size(), 2);
            EXPECT_FALSE(parts[0]->pixmap().isNull()) << "an icon";
            // The icon's lower edge and the text's upper edge are both mapped to the page, as the
            // labels' own coordinates cannot be compared. Touching edges still pass.
            EXPECT_LE(parts[0]->mapTo(&page, QPoint(0, parts[0]->height())).y(),
                parts[1]->mapTo(&page, QPoint()).y())
                << "above its text";
            EXPECT_EQ(parts[1]->text(), online ? "Online" : "Offline");
            const QColor ink = parts[1]->palette().color(parts[1]->foregroundRole());
            if (online)
                EXPECT_EQ(ink, AppThemeExtension::current().textColor);
            else
                EXPECT_EQ(ink.red(), ink.blue()) << "grey";

            auto* name = page.topBar()->findChild<ElidedLabel*>(QStringLiteral("deviceName"));
            auto* network = page.topBar()->findChild<QPushButton*>(QStringLiteral("connectionBlock"));
            ASSERT_NE(name, nullptr);
            ASSERT_NE(network, nullptr);
            ASSERT_TRUE(network->isVisible());
            // This is where the drawn name ends, not where its label ends: a label stretched by
            // the layout is wider than its text. With the label at 40, no margin and a text 100
            // wide, the name ends at 140 and the network item may begin at 164 at the latest.
            const int nameEnd = name->mapTo(&page, QPoint(0, 0)).x() + name->contentsMargins().left()
                + name->fontMetrics().horizontalAdvance(name->text());
            EXPECT_LE(network->mapTo(&page, QPoint(0, 0)).x() - nameEnd, 24);
        }
    }
}

// The button row's actions are pills in the button colour; while the timer
// query waits, "Query Timer" shows a turning ring in its icon's place beside
// its label, in both themes.
TEST_F(RelayPanelLive, TheActionButtonsArePillsAndAWaitingQueryTurnsARingBesideItsLabel)
{
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const testsupport::ThemedLook look(dark);
        RelayPanelDesktopPage page(relayDevice(true), nullptr, PageServices::fromRegistry());
        page.resize(1200, 800);
        page.show();
        // No answer is sent in this test, so the opening query keeps waiting and the ring can be
        // looked at without racing a reply.
        ASSERT_TRUE(waitUntil([&] { return page.core()->isTimerBusy(); }));
        QCoreApplication::processEvents();
        // One picture of the whole page serves all five buttons. Positions in the page are used
        // directly as pixels of the picture, which holds at a device pixel ratio of 1.
        const QImage shot = page.grab().toImage();
        const QColor fill = AppThemeExtension::current().buttonBackgroundColor;
        for (const char* key :
            { "query_timer", "set_timer", "set_jog_time", "set_relay_init_state", "firmware_update" }) {
            SCOPED_TRACE(key);
            QPushButton* b = page.actionButton(QString::fromLatin1(key));
            ASSERT_NE(b, nullptr);
            const QPoint at = b->mapTo(&page, QPoint());
            // Half the height is the radius of a pill's round end. In a button 36 high, (18, 2)
            // lies just under the top edge where the curve ends, and (3, 3) lies about 21 from the
            // centre of the curve, outside its radius of 18. A button with square corners would
            // show the fill at both points.
            const int r = b->height() / 2;
            EXPECT_EQ(QColor(shot.pixel(at + QPoint(r, 2))), fill) << "inside the round end";
            EXPECT_NE(QColor(shot.pixel(at + QPoint(3, 3))), fill) << "a corner outside the round end";
        }
        QPushButton* query = page.actionButton(QStringLiteral("query_timer"));
        auto* ring = query->findChild<BusyRing*>();
        ASSERT_NE(ring, nullptr);
        EXPECT_TRUE(ring->isVisible());
        EXPECT_TRUE(ring->isTurning());
        // The label is looked up by its text and visibility because the button's children may
        // include other labels, such as one for the icon.
        QLabel* label = nullptr;
        for (QLabel* l : query->findChildren<QLabel*>())
            if (l->isVisible() && l->text() == QLatin1String("Query Timer"))
                label = l;
        ASSERT_NE(label, nullptr) << "the label stays";
        // Both edges are taken in the button's coordinates: the right end of the ring must lie
        // left of where the label starts.
        EXPECT_LT(ring->mapTo(query, QPoint(ring->width(), 0)).x(), label->mapTo(query, QPoint()).x())
            << "the ring before the label";
    }
}

// The state shown follows reports from the device, not clicks. The test therefore sends commands
// first, with both relays still shown as off, and only then lets the device report a state and
// checks what the buttons do with it.
TEST_F(RelayPanelLive, RelayButtonsSendTheirActionsAndTheStateFollowsTheDevice)
{
    RelayPanelDesktopPage page(relayDevice(), nullptr, PageServices::fromRegistry());
    EXPECT_EQ(page.relayStateText(1), "OFF");
    struct Case {
        int relay;
        const char* button;
        QByteArray payload; // empty: nothing goes out
    };
    // The cases run in order on one page. Relay 1 has just been told to switch on when its off
    // button is clicked, but no report has come, so it still counts as off and nothing is sent. In
    // the payloads the second byte belongs to relay 1 and the third to relay 2, with FF for the
    // relay that is not meant; 1E is 30 tenths of a second.
    const Case beforeStatus[] = {
        { 1, "relay_on", QByteArray::fromHex("0201FF") },
        { 1, "relay_off", {} }, // already off: the filled button does nothing
        { 2, "jog_control", QByteArray::fromHex("02FF1E") }, // the default 3.0 s
    };
    for (const Case& c : beforeStatus) {
        SCOPED_TRACE(c.button);
        // Commands of the earlier cases stay in the record, so each case is measured by how much
        // the count grows: by one, or not at all.
        const int before = int(sent(0x0B05).size());
        page.relayButton(c.relay, c.button)->click();
        ASSERT_TRUE(settle());
        const auto now = sent(0x0B05);
        if (c.payload.isEmpty()) {
            EXPECT_EQ(now.size(), before);
        } else {
            ASSERT_EQ(now.size(), before + 1);
            EXPECT_EQ(now.last().payload, c.payload);
        }
    }
    EXPECT_TRUE(toasts.texts().contains("Sending..."));
    ASSERT_TRUE(answer(0x0B06, {}, "controlRelayResult"));
    EXPECT_TRUE(toastShown("Control successful"));

    // Relay 2 only (bits above bit 1 change nothing).
    ASSERT_TRUE(answer(0x0B08, QByteArray::fromHex("06"), "relayStatus"));
    // 0x06 is binary 110: bit 0 is clear, so relay 1 stays OFF, bit 1 is set, so relay 2 turns ON,
    // and bit 2 has no relay. The wait is on relay 2 because its text is the one that changes;
    // relay 1 can be read directly afterwards.
    ASSERT_TRUE(waitUntil([&] { return page.relayStateText(2) == "ON"; }));
    EXPECT_EQ(page.relayStateText(1), "OFF");
    // The off button does send now, since the device has reported relay 2 as on. The byte 00 is
    // off, and FF leaves relay 1 alone.
    page.relayButton(2, "relay_off")->click();
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent(0x0B05).last().payload, QByteArray::fromHex("02FF00"));
}

// The time is typed in seconds but kept, stored and sent as whole tenths in one byte. The range of
// 0.2 to 25.4 seconds gives 2 to 254, which keeps a jog apart from 0 for off, 1 for on and 255 for
// a relay that is not meant.
TEST_F(RelayPanelLive, JogTimeDialogStoresTenthsAndTheButtonsJogThatLong)
{
    {
        RelayPanelDesktopPage page(relayDevice(), nullptr, PageServices::fromRegistry());
        page.actionButton("set_jog_time")->click();
        auto* dialog = openDialog<RelayJogTimeDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->field()->text(), "3.0");
        // 25.5 would become 255, the byte that leaves a relay alone. 0.19 would round up to 2
        // tenths, so its refusal shows that the typed value is checked before it is rounded. The
        // empty text stands for input that is no number.
        for (const char* refused : { "25.5", "0.19", "" }) {
            // Without clearing, the message of the first refusal would satisfy the check for the
            // next ones.
            toasts.toasts.clear();
            dialog->field()->setText(QString::fromLatin1(refused));
            dialog->confirmButton()->click();
            EXPECT_TRUE(toasts.texts().contains("Jog time must be between 0.2 and 25.4 seconds")) << refused;
            EXPECT_TRUE(dialog->isVisible()) << refused;
        }
        // 0.25 seconds is 2.5 tenths and rounds up to 3, so the page shows 0.3 s, the storage
        // holds "3" and the jog sends 03.
        dialog->field()->setText("0.25");
        dialog->confirmButton()->click();
        EXPECT_TRUE(toasts.texts().contains("Jog time set"));
        ASSERT_TRUE(waitUntil([&] { return page.core()->jogTime() == 3; }));
        EXPECT_EQ(page.jogDurationText(2), QStringLiteral("Duration: 0.3 s"));
        // The key ends in the device's id, so each device has a jog time of its own, stored as a
        // text of whole tenths.
        EXPECT_EQ(StorageService::instance().getString("relay_jog_time_" + kR5), QStringLiteral("3"));
        page.relayButton(1, "jog_control")->click();
        ASSERT_TRUE(settle());
        EXPECT_EQ(sent(0x0B05).last().payload, QByteArray::fromHex("0203FF"));
    }
    // A later page jogs for the stored time.
    runTask(StorageService::instance().saveString("relay_jog_time_" + kR5, "45"));
    // The first page is gone and the stored value was changed behind it, so 4.5 s can only come
    // from storage. The text is checked straight after construction: the page must have read the
    // value by then. 45 tenths is 2D in the command.
    RelayPanelDesktopPage again(relayDevice(), nullptr, PageServices::fromRegistry());
    EXPECT_EQ(again.jogDurationText(1), QStringLiteral("Duration: 4.5 s"));
    again.relayButton(2, "jog_control")->click();
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent(0x0B05).last().payload, QByteArray::fromHex("02FF2D"));
}

// The byte holds one bit per relay, bit 0 for relay 1 and bit 1 for relay 2, in the report as in
// the command. The report 02 gives OFF and ON; with relay 1 set to ON as well, the dialog sends
// 03.
TEST_F(RelayPanelLive, PowerUpDialogStartsFromTheReportAndSendsOneByte)
{
    RelayPanelDesktopPage page(relayDevice(), nullptr, PageServices::fromRegistry());
    ASSERT_TRUE(answer(0x0B0C, QByteArray::fromHex("02"), "relayInitState"));
    // The dialog is opened only once the core holds the reported state, since its boxes are
    // checked right after opening and would otherwise show whatever the page had before the
    // report.
    ASSERT_TRUE(waitUntil([&] { return page.core()->initState() == 2; }));
    page.actionButton("set_relay_init_state")->click();
    auto* dialog = openDialog<RelayInitStateDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->relayBox(1)->currentText(), "OFF");
    EXPECT_EQ(dialog->relayBox(2)->currentText(), "ON");
    // Index 0 is OFF and index 1 is ON. Relay 2's box is left untouched, so the bit sent for it
    // must come from the report.
    dialog->relayBox(1)->setCurrentIndex(1);
    dialog->confirmButton()->click();
    EXPECT_TRUE(toasts.texts().contains("Initial state setting command sent"));
    const auto cmd = peers.waitForCommand(kR5, 0x0B09);
    ASSERT_TRUE(cmd);
    EXPECT_EQ(cmd->payload, QByteArray::fromHex("03"));
    ASSERT_TRUE(answer(0x0B0A, {}, "setRelayInitStateResult"));
    EXPECT_TRUE(toastShown("Initial state set successfully"));
}

TEST_F(RelayPanelLive, AViewOnlyShareMayReadTheTableButChangesNothing)
{
    // Declared before the page, the router is destroyed after it and is there for any push the
    // page makes while it lives.
    RecordingRouter router;
    DeviceModel shared = relayDevice();
    shared.isShared = true;
    shared.allowControl = false;
    RelayPanelDesktopPage page(shared, nullptr, PageServices::fromRegistry());
    // The three opening queries go out for a share without control too, as they only read.
    ASSERT_TRUE(waitUntil([&] { return codes().size() >= 3; }));
    const QString denied = tr_("device_share_permission_denied");
    // Every way to change something is tried, including those that would merely open a dialog or a
    // page. The permission is checked at the click, before any of that happens.
    const std::function<void()> actions[] = {
        [&] { page.relayButton(1, "relay_on")->click(); },
        [&] { page.relayButton(2, "jog_control")->click(); },
        [&] { page.actionButton("set_timer")->click(); },
        [&] { page.actionButton("set_jog_time")->click(); },
        [&] { page.actionButton("set_relay_init_state")->click(); },
        [&] { page.actionButton("firmware_update")->click(); },
        [&] { page.taskSection()->addButton()->click(); },
    };
    for (const auto& act : actions) {
        toasts.toasts.clear();
        act();
        // The whole list is compared: one refusal and no other message, so a "Sending..." beside
        // it would fail.
        EXPECT_EQ(toasts.texts(), QStringList { denied });
    }
    EXPECT_EQ(openDialog<RelayJogTimeDialog>(), nullptr);
    EXPECT_EQ(openDialog<RelayInitStateDialog>(), nullptr);
    EXPECT_TRUE(router.pushed.isEmpty());
    // The add button was among the refused actions, so not even the local list may have grown.
    EXPECT_TRUE(page.core()->tasks().isEmpty());
    // The opening query still holds the button; its answer frees it.
    ASSERT_TRUE(answer(0x0B04, fullTable(kSeededTable), "relayParameters"));
    ASSERT_TRUE(waitUntil([&] { return page.core()->tasks().size() == 3; }));
    page.actionButton("query_timer")->click(); // reading is allowed
    // The count is two because the opening query was the first 0x0B03.
    ASSERT_TRUE(waitUntil([&] { return sent(0x0B03).size() == 2; }));
    // The three checks for absent commands need this step, or a command still on its way would go
    // unnoticed.
    ASSERT_TRUE(settle());
    EXPECT_TRUE(sent(0x0B05).isEmpty());
    EXPECT_TRUE(sent(0x0B01).isEmpty());
    EXPECT_TRUE(sent(0x0B09).isEmpty());
}

// The page opens on an offline device so that no opening query occupies the button. The click
// still sends the query, and the wait can then be followed from its start to its time-out.
TEST_F(RelayPanelLive, ABusyTimerQueryEndsAfterItsTimeOutAndALateReplyStillApplies)
{
    RelayPanelDesktopPage page(relayDevice(false), nullptr, PageServices::fromRegistry());
    // The shorter wait is set before the click, because the click is what starts the waiting.
    page.core()->setTimerReplyTimeout(300);
    page.actionButton("query_timer")->click();
    EXPECT_TRUE(page.core()->isTimerBusy());
    EXPECT_FALSE(page.actionButton("query_timer")->isEnabled());
    // No answer is given, so this message comes from the time-out. The checks after it show that
    // the time-out also ends the busy state and frees the button.
    ASSERT_TRUE(toastShown("Operation timeout, please retry"));
    EXPECT_FALSE(page.core()->isTimerBusy());
    EXPECT_TRUE(page.actionButton("query_timer")->isEnabled());
    // The page is no longer waiting at this point. The table must be taken all the same, since the
    // device may simply have been slow.
    ASSERT_TRUE(answer(0x0B04, fullTable(kSeededTable), "relayParameters"));
    ASSERT_TRUE(waitUntil([&] { return page.core()->tasks().size() == 3; }));
    EXPECT_TRUE(toastShown("Timer parameters received"));
    const auto& rows = page.taskSection()->rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].time->text(), QStringLiteral("12Month25D 08:00:00  ▾"));
    EXPECT_EQ(rows[1].jog->text(), "5.0s");
    // The third task is off: its repeat box is locked, but it can still be removed.
    EXPECT_FALSE(rows[2].enabled->isChecked());
    EXPECT_FALSE(rows[2].repeat->isEnabled());
    EXPECT_TRUE(rows[2].remove->isEnabled());
    EXPECT_EQ(page.taskSection()->countLabel()->text(), "Total: 3");

    // A write ends the same way, by its own answer.
    page.actionButton("set_timer")->click();
    // Writing the table uses the same busy flag as reading it, so a query and a write cannot be
    // told apart by the flag alone; here it is the answer 0x0B02 that clears it.
    EXPECT_TRUE(page.core()->isTimerBusy());
    ASSERT_TRUE(answer(0x0B02, {}, "setRelayParametersResult"));
    EXPECT_TRUE(toastShown("Setting successful"));
    EXPECT_FALSE(page.core()->isTimerBusy());
}

// The table is read in one language and written in another. A language switch gives the rows new
// texts, and none of that may find its way back into the tasks.
TEST_F(RelayPanelLive, ALanguageSwitchBeforeSetTimerWritesTheTableAsRead)
{
    RelayPanelDesktopPage page(relayDevice(false), nullptr, PageServices::fromRegistry());
    page.actionButton("query_timer")->click();
    ASSERT_TRUE(answer(0x0B04, fullTable(kSeededTable), "relayParameters"));
    ASSERT_TRUE(waitUntil([&] { return page.core()->tasks().size() == 3; }));
    AppTranslations::setLocale(QLocale(QStringLiteral("zh_CN")));
    // The event is sent to each widget directly, so every one has handled it by the time the loop
    // ends and the texts can be checked without waiting.
    for (QWidget* w : QApplication::allWidgets()) {
        QEvent e(QEvent::LanguageChange);
        QCoreApplication::sendEvent(w, &e);
    }
    EXPECT_EQ(page.taskSection()->rows()[1].repeat->currentText(), tr_("timer_weekly"));
    EXPECT_EQ(page.taskSection()->rows()[1].time->text(), QString::fromUtf8("星期三 18:30  ▾"));
    page.actionButton("set_timer")->click();
    const auto written = peers.waitForCommand(kR5, 0x0B01);
    ASSERT_TRUE(written);
    // The comparison covers the full table byte for byte, so a field altered by refilling a
    // dropdown would show up even in a task whose text still looks right.
    EXPECT_EQ(written->payload, fullTable(kSeededTable));
}

TEST_F(RelayPanelLive, TimerTimesAndTheirPickersReadInTheChosenLanguage)
{
    // Yearly 25 December 08:00:00, monthly on the 25th at 08:00:30, weekly
    // Wednesday 18:30, hourly at 05:30, minutely at second 30.
    const QByteArray table = fullTable(QByteArray::fromHex("0C19FF08000001010103"
                                                           "FF19FF08001E01010103"
                                                           "FFFF03121EFF01013202"
                                                           "FFFFFFFF051E01010102"
                                                           "FFFFFFFFFF1E01010001"));
    // The expected texts are written out for each language instead of being looked up, so a wrong
    // or missing translation fails here.
    struct Case {
        const char* language;
        const char* rows[5];
        const char* pickerRows[3]; // the monthly picker's day, hour and minute
        const char* weekdays[7]; // the date picker's day names
        const char* cancel;
        const char* done;
        const char* pickedRow; // the yearly row once 09:15 is picked
    };
    const Case cases[] = {
        { "zh_CN", { "12月25日 08:00:00", "25日 08:00:30", "星期三 18:30", "05分30秒", "30秒" },
            { "25 日", "08 时", "00 分" }, { "周一", "周二", "周三", "周四", "周五", "周六", "周日" }, "取消",
            "完成", "12月25日 09:15:00" },
        { "zh_TW", { "12月25日 08:00:00", "25日 08:00:30", "星期三 18:30", "05分30秒", "30秒" },
            { "25 日", "08 時", "00 分" }, { "週一", "週二", "週三", "週四", "週五", "週六", "週日" }, "取消",
            "完成", "12月25日 09:15:00" },
        { "en_US", { "12Month25D 08:00:00", "25D 08:00:30", "Wednesday 18:30", "05min30s", "30s" },
            { "25 Day", "08 Hr", "00 Min" }, { "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun" }, "Cancel",
            "Done", "12Month25D 09:15:00" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The controller is replaced and applied before the page is built, so that the page is
        // made in the language of the case and takes nothing over from the one before.
        auto* language = Registry::instance().put(
            std::make_unique<LanguageController>(peers.storage().storage(), QString::fromLatin1(c.language)));
        language->_applyLanguage(QString::fromLatin1(c.language));
        RelayPanelDesktopPage page(relayDevice(false), nullptr, PageServices::fromRegistry());
        page.actionButton("query_timer")->click();
        ASSERT_TRUE(answer(0x0B04, table, "relayParameters"));
        ASSERT_TRUE(waitUntil([&] { return page.taskSection()->rows().size() == 5; }));
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(page.taskSection()->rows()[i].time->text(), QString::fromUtf8(c.rows[i]) + "  ▾") << i;

        // Task 1 is the monthly one. Its picker must open on the task's own day, hour and minute;
        // with no current row the text could not be read, hence the check for null first.
        page.taskSection()->selectTime(1);
        auto* columns = openDialog<RelayColumnPickerDialog>();
        ASSERT_NE(columns, nullptr);
        for (int col = 0; col < 3; ++col) {
            ASSERT_NE(columns->column(col)->currentItem(), nullptr) << col;
            EXPECT_EQ(columns->column(col)->currentItem()->text(), QString::fromUtf8(c.pickerRows[col]))
                << col;
        }
        EXPECT_EQ(columns->confirmButton()->text(), tr_("confirm"));
        columns->cancelButton()->click();
        // The dialog must be gone before the next one is opened: both are of the same class, and
        // openDialog() could otherwise return the old one.
        ASSERT_TRUE(waitUntil([&] { return openDialog<RelayColumnPickerDialog>() == nullptr; }));
        // The widest picker, the weekly one, fits the smallest window.
        page.taskSection()->selectTime(2);
        columns = openDialog<RelayColumnPickerDialog>();
        ASSERT_NE(columns, nullptr);
        // (The size it asks for: a small screen would squeeze it silently.)
        EXPECT_LT(columns->sizeHint().width(), 800);
        EXPECT_LT(columns->sizeHint().height(), 800);
        columns->cancelButton()->click();
        ASSERT_TRUE(waitUntil([&] { return openDialog<RelayColumnPickerDialog>() == nullptr; }));

        // The yearly task's date picker starts on its day of this year.
        page.taskSection()->selectTime(0);
        auto* dates = openDialog<HistoryDateTimePicker>();
        ASSERT_NE(dates, nullptr);
        const QDate day(QDate::currentDate().year(), 12, 25);
        // The task stores no year, so the weekday depends on when the test runs. dayOfWeek()
        // counts from 1 for Monday and the array from 0: in a year when 25 December is a Thursday,
        // 4 - 1 = 3 picks "Thu".
        const QString weekday = QString::fromUtf8(c.weekdays[day.dayOfWeek() - 1]);
        // Both Chinese cases share one date pattern with the weekday at the end; English puts the
        // weekday first.
        const QString dayText = QString::fromLatin1(c.language).startsWith("zh")
            ? QString::number(day.year()) + QString::fromUtf8("年12月25日 ") + weekday
            : weekday + ", Dec 25, " + QString::number(day.year());
        EXPECT_EQ(dates->dayWheel()->text(), dayText);
        EXPECT_EQ(dates->hourWheel()->text(), "08");
        EXPECT_EQ(dates->findChild<QPushButton*>("pickerCancel")->text(), QString::fromUtf8(c.cancel));
        EXPECT_EQ(dates->findChild<QPushButton*>("pickerDone")->text(), QString::fromUtf8(c.done));
        dates->hourWheel()->setValue(9);
        dates->minuteWheel()->setValue(15);
        dates->findChild<QPushButton*>("pickerDone")->click();
        ASSERT_TRUE(waitUntil([&] {
            return page.taskSection()->rows()[0].time->text() == QString::fromUtf8(c.pickedRow) + "  ▾";
        }));
        // Only the hour and the minute differ from the record that was read: 9 is 09 and 15 is 0F.
        // The picker works on a full date, yet its year must leave no trace in the record. toHex()
        // gives small letters, hence toUpper().
        EXPECT_EQ(RelayTimerCodec::encodeRecord(page.core()->tasks()[0]).toHex().toUpper(),
            QByteArray("0C19FF090F0001010103"));
    }
}

// Edits change the list in the page's core, and nothing reaches the device until "Set Timer" is
// clicked. The test follows one task through every editor and then compares its record in the
// command.
TEST_F(RelayPanelLive, TheEditorAddsUpToTwentyTasksAndEditsOnlyTheList)
{
    RelayPanelDesktopPage page(relayDevice(false), nullptr, PageServices::fromRegistry());
    RelayTimerTaskSection* section = page.taskSection();
    ASSERT_NE(section->emptyLabel(), nullptr);
    EXPECT_EQ(section->countLabel()->text(), "Total: 0");
    section->addButton()->click();
    ASSERT_EQ(section->rows().size(), 1);
    // This reference serves for the defaults only. After an edit rows() is asked again, so the
    // checks do not depend on whether the section rebuilds its rows.
    const auto& fresh = section->rows()[0];
    EXPECT_EQ(fresh.repeat->currentText(), "Daily");
    EXPECT_EQ(fresh.time->text(), QStringLiteral("12:00:00  ▾"));
    EXPECT_EQ(fresh.channel->currentText(), "All");
    EXPECT_EQ(fresh.action->currentText(), "ON");
    EXPECT_EQ(fresh.jog->text(), " ");

    // Turned weekly, the task takes its day from its seconds: 0, no day yet.
    section->rows()[0].repeat->setCurrentIndex(4);
    // QComboBox emits activated() when a user picks an entry, not when setCurrentIndex() is
    // called, so the signal is emitted by hand to play the user's choice.
    emit section->rows()[0].repeat->activated(4);
    // The text begins with a blank because the weekday's name before it is empty.
    ASSERT_TRUE(waitUntil([&] { return section->rows()[0].time->text() == QStringLiteral(" 12:00  ▾"); }));

    // A jog asks for its time; cancelled, the task keeps its action.
    section->chooseAction(0, 2);
    auto* jog = openDialog<RelayJogTimeDialog>();
    ASSERT_NE(jog, nullptr);
    EXPECT_EQ(jog->field()->text(), "3.0");
    jog->cancelButton()->click();
    // The first round cancels and must leave "ON" in place; the second one chooses the same entry
    // again, which must ask for the time once more.
    ASSERT_TRUE(waitUntil([&] { return section->rows()[0].action->currentText() == "ON"; }));
    section->chooseAction(0, 2);
    jog = openDialog<RelayJogTimeDialog>();
    ASSERT_NE(jog, nullptr);
    jog->field()->setText("2.5");
    jog->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return section->rows()[0].jog->text() == "2.5s"; }));

    // The weekly picker: Sunday at 07:05.
    section->selectTime(0);
    auto* picker = openDialog<RelayColumnPickerDialog>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->column(0)->currentItem(), nullptr) << "weekday 0 is no row";
    // Weekdays count from 1, so row 6 is day 7, Sunday. Hours and minutes count from 0, so rows 7
    // and 5 are 07:05 as they stand.
    picker->column(0)->setCurrentRow(6);
    picker->column(1)->setCurrentRow(7);
    picker->column(2)->setCurrentRow(5);
    picker->confirmButton()->click();
    ASSERT_TRUE(
        waitUntil([&] { return section->rows()[0].time->text() == QStringLiteral("Sunday 07:05  ▾"); }));

    while (page.core()->tasks().size() < RelayPanelCore::kMaxTasks)
        section->addButton()->click();
    toasts.toasts.clear();
    // The list is full, so this click must add nothing and say why.
    section->addButton()->click();
    EXPECT_EQ(toasts.texts(), QStringList { "Maximum 20 timer tasks can be added" });
    EXPECT_EQ(page.core()->tasks().size(), 20);
    // The last task is removed, which leaves the edited one at index 0. The freed place can be
    // filled again, so the limit is on the present count and not on how many were ever added.
    section->rows()[19].remove->click();
    EXPECT_EQ(page.core()->tasks().size(), 19);
    section->addButton()->click();
    EXPECT_EQ(page.core()->tasks().size(), 20);
    section->rows()[0].enabled->click();
    EXPECT_FALSE(page.core()->tasks()[0].enabled);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(sent(0x0B01).isEmpty()) << "editing sends nothing";

    page.actionButton("set_timer")->click();
    // A record is ten bytes long, so the first ten are the edited task. Its 19 is 25 tenths, the
    // 2.5 s typed above.
    const auto written = peers.waitForCommand(kR5, 0x0B01);
    ASSERT_TRUE(written);
    // Sunday 07:05, relay jog 2.5 s, disabled but kept in its slot.
    EXPECT_EQ(written->payload.left(10), QByteArray::fromHex("FFFF070705FF01021903"));
}

// A task that is off is deleted as one that is on: its delete cross, an
// icon, stands out from the row by 3 : 1 in both themes (as the red one of a
// task that is on does) and still removes the task.
TEST_F(RelayPanelLive, AnOffTasksDeleteButtonStandsOutAndDeletes)
{
    // Takes the measured contrast out of a problem's text: " reads 2.4 : 1" gives 2.4.
    static const QRegularExpression ratio(QStringLiteral(" reads ([0-9.]+) : 1"));
    for (const bool dark : { false, true }) {
        testsupport::ThemedLook theme(dark);
        const auto page = openWithTheFirstOfTwoTasksOff();
        RelayTimerTaskSection* section = page->taskSection();
        ASSERT_FALSE(page->core()->tasks()[0].enabled);
        QCoreApplication::processEvents();
        QStringList faint;
        // Only problems that name the delete button and carry a contrast below 3 are kept. One
        // that reads 3.4 : 1 passes here, and one without a ratio is skipped before its number
        // would be read.
        for (const QString& p : testsupport::LookCheck().problems(page.get()))
            if (const auto m = ratio.match(p);
                p.contains("deleteTimer") && m.hasMatch() && m.captured(1).toDouble() < 3.0)
                faint << p;
        EXPECT_TRUE(faint.isEmpty()) << (dark ? "dark: " : "light: ") << faint.join('\n').toStdString();
        section->rows()[0].remove->click();
        EXPECT_EQ(page->core()->tasks().size(), 1);
        // The task left over is the one that is on, so the click removed its own row and not the
        // other.
        EXPECT_TRUE(page->core()->tasks()[0].enabled);
    }
}

// A task that is off greys the texts of its row: its dropdowns' values as
// they stand on screen, against the same dropdowns of a task that is on.
TEST_F(RelayPanelLive, AnOffTasksRowShowsItsValuesInGrey)
{
    // How far a control's text stands from its own background: the pixel
    // farthest from the colour at its left edge.
    const auto ink = [](QWidget* w) {
        const QImage img = w->grab().toImage();
        // The sample is taken 3 pixels in at half height, past the frame and before the text, so
        // that it shows the plain background.
        const QColor bg = img.pixelColor(3, img.height() / 2);
        int most = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width() * 2 / 3; ++x) {
                const QColor c = img.pixelColor(x, y);
                // The distance is taken without its sign, so light text on a dark ground measures
                // like dark text on a light one.
                most = std::max(most, std::abs(c.lightness() - bg.lightness()));
            }
        return most;
    };
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark);
        testsupport::ThemedLook theme(dark);
        const auto page = openWithTheFirstOfTwoTasksOff();
        RelayTimerTaskSection* section = page->taskSection();
        ASSERT_FALSE(page->core()->tasks()[0].enabled);
        QCoreApplication::processEvents();
        const auto& off = section->rows()[0];
        const auto& on = section->rows()[1];
        const std::pair<QWidget*, QWidget*> pairs[]
            = { { off.repeat, on.repeat }, { off.channel, on.channel }, { off.action, on.action } };
        for (const auto& [dimmed, normal] : pairs) {
            SCOPED_TRACE(normal->objectName().toStdString());
            // The grey text must keep less than 80 % of the normal contrast: against a normal 200,
            // 159 passes and 160 fails. Multiplying both sides keeps the comparison in whole
            // numbers.
            EXPECT_LT(ink(dimmed) * 10, ink(normal) * 8) << ink(dimmed) << " vs " << ink(normal);
        }
    }
}

TEST_F(RelayPanelLive, WithTheBrokerDownSendsAreReportedAsFailedAndNothingIsRecorded)
{
    RelayPanelDesktopPage page(relayDevice(false), nullptr, PageServices::fromRegistry());
    peers.broker().stop();
    // The client learns of the stop with a delay. Clicking sooner could meet a connection that
    // still counts as up, and the send would not be refused at once.
    ASSERT_TRUE(waitUntil([&] { return !peers.mqtt().isConnected(); }));
    const QString failed = QStringLiteral("Send failed: Not connected");
    const std::function<void()> actions[] = {
        [&] { page.relayButton(1, "relay_on")->click(); },
        [&] { page.actionButton("query_timer")->click(); },
        [&] { page.actionButton("set_timer")->click(); },
    };
    for (const auto& act : actions) {
        toasts.toasts.clear();
        act();
        // The message is expected as soon as the click returns, and alone. A query or a write that
        // fails to go out must not leave the page waiting for an answer either.
        EXPECT_EQ(toasts.texts(), QStringList { failed });
        EXPECT_FALSE(page.core()->isTimerBusy());
    }
    page.actionButton("set_relay_init_state")->click();
    auto* dialog = openDialog<RelayInitStateDialog>();
    ASSERT_NE(dialog, nullptr);
    toasts.toasts.clear();
    // The dialog is opened without a connection and meets the failure only when confirmed.
    dialog->confirmButton()->click();
    EXPECT_EQ(toasts.texts(), QStringList { failed });
    EXPECT_TRUE(dialog->isVisible()) << "kept open for another try";
}

} // namespace relay_panel_test
