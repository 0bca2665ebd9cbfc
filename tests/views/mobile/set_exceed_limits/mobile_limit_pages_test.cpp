// The phone's limit pages on the navigator at 375 x 812 against the service
// stand-in: every model code's page (E5, E6 and unknown codes the fallback,
// no device the error page), the frame (doughnut past the day's bound, the
// overlay that takes every tap, a tap on empty space), the tabs of live
// rows and their typing rules, the phase switches, the gear list, and saves
// from the DC, D8, A9, D3 and H5 pages that reach the stand-in and close with
// true.
#include "mobile_limit_pages_fixture.h"

#include "views/mobile/set_exceed_limits/other_set_exceed_limits_mobile_page.h"
#include "views/placeholder_page.h"
#include "widgets/limits/limit_badge.h"
#include "widgets/limits/limit_channel_region.h"
#include "widgets/limits/limit_page_style.h"
#include "widgets/limits/limit_summary_card.h"
#include "widgets/page_app_bar.h"
#include "widgets/toggle_switch.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QStackedWidget>

#include <algorithm>

namespace mobile_limit_pages_test
{

using namespace mobile_limit_pages_fixture;

// Each code is routed with a device built from it, and the dispatcher is asked both for the class
// name it chose and for the page it hosts. Checking the two against one string catches a route
// that names one page but builds another.
TEST_F(MobileLimitPages, EveryModelCodeOpensItsPhonePageAndTheRestTheFallback)
{
    // Several codes may share a page: D4, D5 and D6 all expect the DC page. The match is
    // case-sensitive, so "D4" reaches its family page while "d4" ends at the fallback.
    const struct {
        const char* code;
        const char* page;
    } cases[] = {
        { "D7", "MultiChannelDCCollectSetExceedLimitsMobilePage" },
        { "D3", "SingleVoltageCollectSetExceedLimitsMobilePage" },
        { "A3", "SingleVoltageCollectSetExceedLimitsMobilePage" },
        { "D4", "DCCollectSetExceedLimitsMobilePage" },
        { "D5", "DCCollectSetExceedLimitsMobilePage" },
        { "D6", "DCCollectSetExceedLimitsMobilePage" },
        { "D9", "D9SetExceedLimitsMobilePage" },
        { "D8", "BattCollectSetExceedLimitsMobilePage" },
        { "A6", "SinglePhaseACCollectSetExceedLimitsMobilePage" },
        { "A7", "SinglePhaseACCollectSetExceedLimitsMobilePage" },
        { "A8", "ThreePhaseACCollectSetExceedLimitsMobilePage" },
        { "A9", "ThreePhaseACA9SetExceedLimitsMobilePage" },
        { "H4", "MultimeterNolcdSetExceedLimitsMobilePage" },
        { "H5", "MultimeterColorscreenSetExceedLimitsMobilePage" },
        // The temperature collectors' panels push their own pages; the route has none for them.
        { "E6", "OtherSetExceedLimitsMobilePage" },
        { "E5", "OtherSetExceedLimitsMobilePage" },
        { "R5", "OtherSetExceedLimitsMobilePage" },
        { "G4", "OtherSetExceedLimitsMobilePage" },
        { "d4", "OtherSetExceedLimitsMobilePage" },
    };
    for (const auto& k : cases) {
        const QString code = QString::fromLatin1(k.code);
        // The code is passed twice, once as the start of the first argument, such as "D7Z0000009",
        // and once alone as the last.
        SetExceedLimitsMobilePage* dispatcher
            = route(DeviceModel(code + QStringLiteral("Z0000009"), QStringLiteral("x"), code));
        // A null dispatcher has to end the test here because the next lines dereference it. The
        // streamed code tells which table entry failed.
        ASSERT_TRUE(dispatcher) << k.code;
        EXPECT_EQ(dispatcher->pageClass(), QString::fromLatin1(k.page)) << k.code;
        EXPECT_EQ(dispatcher->page()->objectName(), QString::fromLatin1(k.page)) << k.code;
        // The cast gives null for every family page, so this block runs just for the fallback
        // entries. Their message must begin with the routed code, which shows that the fallback
        // was told the device.
        if (auto* other = qobject_cast<OtherSetExceedLimitsMobilePage*>(dispatcher->page())) {
            EXPECT_FALSE(other->showsError());
            EXPECT_TRUE(other->message().startsWith(code)) << other->message().toStdString();
            EXPECT_TRUE(other->message().contains(QStringLiteral("under development")));
            const auto* bar = other->findChild<PageAppBar*>();
            ASSERT_TRUE(bar);
            EXPECT_EQ(bar->title(), QStringLiteral("Device Alerts"));
            // Alignment is a set of flags, so the horizontal bit is masked out and whatever
            // vertical alignment the label has doesn't matter.
            for (const QLabel* title : bar->findChildren<QLabel*>())
                EXPECT_TRUE(title->alignment() & Qt::AlignHCenter) << k.code;
            EXPECT_TRUE(bar->hasHeaderLook()) << k.code;
        }
        // Leave the page before routing the next code, so that pages don't pile up on the
        // navigator.
        Router::back();
    }
    // With no device the same fallback class is expected, but in its error state: showsError() is
    // true here and false for the unknown codes above.
    SetExceedLimitsMobilePage* none = route(std::nullopt);
    ASSERT_TRUE(none);
    auto* other = qobject_cast<OtherSetExceedLimitsMobilePage*>(none->page());
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->showsError());
    EXPECT_NE(other->findChild<DeviceArgumentErrorPage*>(), nullptr);
    EXPECT_EQ(
        other->findChild<QLabel*>(QStringLiteral("errorText"))->text(), QStringLiteral("Device Info Error"));
    EXPECT_EQ(other->findChild<PageAppBar*>()->title(), QStringLiteral("Device Alerts"));
    // The phone's bar, drawn as a family page's: its title centred on the
    // header's colour.
    const auto ground = [](PageAppBar* bar) {
        // The sample lies 2 px from the left edge at mid height, away from the centred title. A
        // grabbed image counts device pixels, so the logical point is scaled: in a bar 44 high at
        // ratio 2, (2, 22) becomes (4, 44).
        return bar->grab()
            .toImage()
            .pixelColor(QPoint(2, bar->height() / 2) * bar->devicePixelRatioF())
            .rgb();
    };
    PageAppBar* bar = other->findChild<PageAppBar*>();
    EXPECT_TRUE(bar->hasHeaderLook());
    // The colour is read before Router::back(), because the bar belongs to the page that is about
    // to be left.
    const QRgb errorGround = ground(bar);
    Router::back();
    auto* family = open(QStringLiteral("D4A1000001"));
    ASSERT_TRUE(family);
    EXPECT_EQ(errorGround, ground(family->findChild<PageAppBar*>()));
}

// The rows of both panels are fetched once and used across the tab changes, so the test also
// relies on switching tabs to hide and show panels without rebuilding them.
TEST_F(MobileLimitPages, TheDcTabsShowOnePanelAtATimeAndKeepWhatWasTyped)
{
    auto* page = open(QStringLiteral("D4A1000001"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->objectName(), QStringLiteral("DCCollectSetExceedLimitsMobilePage"));
    EXPECT_TRUE(page->saveButton()->isEnabled());
    EXPECT_FALSE(page->showsOverlay());
    LimitMobileChannelTabs* tabs = tabsOf(page);
    ASSERT_TRUE(tabs);
    QStringList labels;
    for (QAbstractButton* t : tabs->tabs())
        labels << t->text();
    EXPECT_EQ(labels, (QStringList { "Voltage", "mA", "A" }));
    EXPECT_EQ(page->controller().selectedChannelIndex(), 0);
    // The seed's stored 15 V upper limit, on; the mA limits off but editable.
    LimitLiveRowView* upper = row(page, QStringLiteral("voltage_upper"));
    // A row can be fetched by its key while its panel is hidden, so no tab has to be opened first.
    LimitLiveRowView* maUpper = row(page, QStringLiteral("current_ma_upper"));
    ASSERT_TRUE(upper && maUpper);
    EXPECT_EQ(upper->field()->text(), QStringLiteral("15.0"));
    EXPECT_TRUE(upper->arrowIsRed());
    EXPECT_EQ(upper->field()->size(), QSize(80, 30));
    EXPECT_EQ(upper->field()->placeholderText(), QStringLiteral("0.000"));
    EXPECT_TRUE(upper->field()->isVisible());
    // isVisible() also takes the ancestors into account, so a field in a panel that isn't showing
    // reports false without being hidden itself.
    EXPECT_FALSE(maUpper->field()->isVisible());
    EXPECT_FALSE(maUpper->toggle()->isChecked());
    EXPECT_TRUE(maUpper->field()->isEnabled());

    tabs->tabs()[1]->click();
    EXPECT_EQ(page->controller().selectedChannelIndex(), 1);
    EXPECT_TRUE(maUpper->field()->isVisible());
    EXPECT_FALSE(upper->field()->isVisible());
    // The typed number must reach the controller's row at once, before any save or change of tab.
    type(maUpper->field(), QStringLiteral("12.5"));
    EXPECT_EQ(page->controller().channels()[1].upperValue, 12.5);
    tabs->tabs()[0]->click();
    tabs->tabs()[1]->click();
    EXPECT_EQ(maUpper->field()->text(), QStringLiteral("12.5"));
}

// The cases share one field and run in order, each starting from the value the last one left. "-"
// and "1.2.3" expect -5 only because "-5" came before them, so reordering the table changes the
// right answers.
TEST_F(MobileLimitPages, ALiveFieldTakesNumbersAsTypedAndLeavesTheRestAlone)
{
    auto* page = open(QStringLiteral("D4A1000001"));
    ASSERT_TRUE(page);
    LimitLiveRowView* upper = row(page, QStringLiteral("voltage_upper"));
    ASSERT_TRUE(upper);
    const struct {
        const char* typed;
        const char* shown;
        double value;
    } cases[] = {
        { "3.", "3.", 3 }, // not rewritten to 3.0
        { "1.50", "1.50", 1.5 },
        { "1,5", "15", 15 }, // a pasted comma is dropped
        { "", "", 0 },
        { "-5", "-5", -5 },
        { "-", "-", -5 }, // not a number: the row keeps its value
        { "1.2.3", "1.2.3", -5 },
    };
    for (const auto& k : cases) {
        // Each text arrives as one edit, as a paste does.
        upper->field()->selectAll();
        // With the old text selected, insert() replaces all of it, so the empty case leaves an
        // empty field.
        upper->field()->insert(QString::fromLatin1(k.typed));
        emit upper->field()->textEdited(upper->field()->text());
        EXPECT_EQ(upper->field()->text(), QString::fromLatin1(k.shown)) << k.typed;
        // Empty text counts as 0, while text that can't be read as a number leaves the stored
        // value as it was.
        EXPECT_EQ(page->controller().channels()[0].upperValue, k.value) << k.typed;
    }
    // The next refresh shows the row's value again.
    page->channelRegion()->refresh();
    // The field still held "1.2.3"; the refresh writes the kept -5 over it, formatted with one
    // decimal.
    EXPECT_EQ(upper->field()->text(), QStringLiteral("-5.0"));
}

// The steps follow one load: no overlay at first, then the overlay with its look and its hold on
// taps, and last the filled page. The overlay checks must all come before the wait for the end of
// the load.
TEST_F(MobileLimitPages, TheDoughnutShowsADayPastItsBoundAndTheOverlayTakesEveryTap)
{
    // The stored 12000000 is in millionths and shows as 12.0 further down; the 23 comes back as
    // the day's count on the summary card.
    serveLimit(limitRecord("D4A1000001", Json::array({ channel("电压", 1, 1, 12000000, 0, 0) }), 23), 1200);
    SetExceedLimitsMobilePage* dispatcher = route(deviceOf(QStringLiteral("D4A1000001")));
    auto* page = qobject_cast<SetExceedLimitsMobilePageBase*>(dispatcher->page());
    ASSERT_TRUE(page);
    // This has to follow the route directly, since any wait in between could let the overlay's
    // delay run out.
    EXPECT_FALSE(page->showsOverlay()) << "not before 200 ms";
    ASSERT_TRUE(waitUntil([&] { return page->showsOverlay(); }));
    EXPECT_TRUE(page->saveShowsSpinner());
    EXPECT_EQ(page->overlay()->geometry(), page->overlay()->parentWidget()->rect());
    // The phone's veil: black at 30 %, a spinner of 50 and the text 16 below it.
    auto* spinner = page->overlay()->findChild<LimitSpinner*>();
    auto* loading = page->overlay()->findChild<QLabel*>(QStringLiteral("limitOverlayText"));
    ASSERT_TRUE(spinner && loading);
    EXPECT_EQ(spinner->size(), QSize(50, 50));
    // QRect::bottom() is top + height - 1, hence the extra 1. A spinner at y 100 with height 50
    // has its bottom at 149, so a text at y 166 gives 166 - 149 - 1 = 16.
    EXPECT_EQ(loading->y() - spinner->geometry().bottom() - 1, 16);
    QWidget* body = page->overlay()->parentWidget();
    const QPoint corner(body->width() / 2, 20); // on the summary card
    // The same point is grabbed with the overlay and again without it, so the veil is measured
    // against the real colour beneath instead of a fixed one. The overlay is then shown again, as
    // the tap check needs it.
    const QColor veiled = body->grab().toImage().pixelColor(corner * body->devicePixelRatioF());
    page->overlay()->hide();
    const QColor bare = body->grab().toImage().pixelColor(corner * body->devicePixelRatioF());
    page->overlay()->show();
    const int brightest = std::max({ bare.red(), bare.green(), bare.blue() });
    // On a dark pixel a 30 % veil would vanish in the tolerance of 3: a channel of 8 drops only to
    // 5.6. Above 100 it takes off at least 30.
    ASSERT_GT(brightest, 100);
    // Compare the same channel that was brightest in the bare colour, with red and then green
    // winning a tie. A bare 200 should read about 140 under the veil.
    const int under = brightest == bare.red() ? veiled.red()
        : brightest == bare.green()           ? veiled.green()
                                              : veiled.blue();
    EXPECT_NEAR(under, brightest * 0.7, 3);
    // A tap on the second tab lands on the overlay, which keeps it from the tab.
    LimitMobileChannelTabs* tabs = tabsOf(page);
    QAbstractButton* tab = tabs->tabs()[1];
    // The tab's centre goes through global coordinates into the overlay's own, then into the
    // parent's, which is what childAt() expects.
    const QPoint at = page->overlay()->mapFromGlobal(tab->mapToGlobal(tab->rect().center()));
    // childAt() returns the topmost visible child, so it would find the tab if the overlay weren't
    // above it. It may also return a widget inside the overlay, which the next check accepts too.
    QWidget* hit = page->overlay()->parentWidget()->childAt(page->overlay()->mapToParent(at));
    EXPECT_TRUE(hit == page->overlay() || page->overlay()->isAncestorOf(hit));
    // mouseClick() delivers straight to the widget it is given, so the click goes to the one found
    // at that point; aimed at the tab itself it would bypass the overlay.
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(page->overlay(), at));
    EXPECT_EQ(page->controller().selectedChannelIndex(), 0);

    ASSERT_TRUE(waitUntil([&] { return page->controller().firstLoadEnded(); }));
    EXPECT_FALSE(page->showsOverlay());
    EXPECT_EQ(page->summaryCard()->centreText(), QStringLiteral("23/20"));
    // The remaining slice stops at 0 past the bound: 20 - 23 would be -3, yet the slices are 23
    // and 0.
    EXPECT_EQ(page->summaryCard()->sliceValues(), (QList<int> { 23, 0 }));
    EXPECT_EQ(page->summaryCard()->sliceLabels(), (QStringList { "已发送", "剩余" }))
        << "fixed on the DC page";
    EXPECT_EQ(page->summaryCard()->countText(), QStringLiteral("Sent 23 notifications today"));
    // Loaded 12 shows as 12.0; a tap on the card's empty space ends the editing.
    LimitLiveRowView* upper = row(page, QStringLiteral("voltage_upper"));
    EXPECT_EQ(upper->field()->text(), QStringLiteral("12.0"));
    upper->field()->setFocus();
    // Without focus to begin with, the later check that it was lost would pass for nothing.
    ASSERT_TRUE(upper->field()->hasFocus());
    QWidget* content = page->findChild<QWidget*>(QStringLiteral("page"));
    QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(3, content->height() - 3));
    EXPECT_FALSE(upper->field()->hasFocus());
}

TEST_F(MobileLimitPages, TheDcAndBatterySavesSendTheTypedRowsAndCloseWithTrue)
{
    auto* page = open(QStringLiteral("D4A1000001"));
    ASSERT_TRUE(page);
    LimitMobileChannelTabs* tabs = tabsOf(page);
    tabs->tabs()[2]->click();
    LimitLiveRowView* aLower = row(page, QStringLiteral("current_a_lower"));
    // The row starts off, so this one click switches it on and the sent exceed_lower_b is 1.
    aLower->toggle()->click();
    type(aLower->field(), QStringLiteral("-1.5"));
    saveAndClose(page);
    Json sent = sentChannels();
    const Json* a = sentNamed(sent, "电流A");
    ASSERT_TRUE(a) << sent.dump();
    EXPECT_EQ((*a)["exceed_lower_b"], 1);
    // Currents in A are sent in billionths, and the sign is kept: -1.5 becomes -1500000000. The
    // voltages below use millionths, 3.65 becoming 3650000.
    EXPECT_EQ((*a)["exceed_lower_value"], -1500000000);

    // The new record has to be in place before the D8 page opens, since the page shows what it
    // loads.
    serveLimit(limitRecord("D8B1000001",
        { channel("总电压", 1, 1, 60000000, 0, 0), channel("单串电压", 1, 1, 3600000, 0, 0),
            channel("电流", 5, 0, 0, 0, 0) }));
    page = open(QStringLiteral("D8B1000001"));
    ASSERT_TRUE(page);
    EXPECT_EQ(row(page, QStringLiteral("cell_voltage_upper"))->field()->text(), QStringLiteral("3.6"));
    tabsOf(page)->tabs()[1]->click();
    type(row(page, QStringLiteral("cell_voltage_upper"))->field(), QStringLiteral("3.65"));
    saveAndClose(page);
    sent = sentChannels();
    const Json* cell = sentNamed(sent, "单串电压");
    ASSERT_TRUE(cell) << sent.dump();
    EXPECT_EQ((*cell)["exceed_upper_value"], 3650000);
    // This row was never edited, but the save still carries it with its loaded value.
    EXPECT_EQ((*sentNamed(sent, "总电压"))["exceed_upper_value"], 60000000);
}

// The record has phases A and B but no C, which gives the save a phase to add. A is on at 250 and
// B is off at 240, so one shared field stands over different stored values.
TEST_F(MobileLimitPages, PhaseSwitchesKeepTheLoadedPhasesAndTheNeutralStandsAlone)
{
    serveLimit(limitRecord("A9A1000001",
        { channel("A相电压", 2, 1, 250000000, 0, 0), channel("B相电压", 2, 0, 240000000, 0, 0),
            channel("零线电流", 7, 0, 100000000000, 0, 0) }));
    auto* page = open(QStringLiteral("A9A1000001"));
    ASSERT_TRUE(page);
    LimitMobileChannelTabs* tabs = tabsOf(page);
    EXPECT_EQ(tabs->tabs().size(), 5);
    LimitLiveRowView* voltage = row(page, QStringLiteral("voltage_upper"));
    LimitLiveRowView* neutral = row(page, QStringLiteral("neutral_upper"));
    ASSERT_TRUE(voltage && neutral);
    ASSERT_EQ(voltage->chips().size(), 3);
    for (LimitPhaseChip* chip : voltage->chips()) {
        EXPECT_NE(qobject_cast<PhaseSwitch*>(chip), nullptr);
        EXPECT_EQ(chip->size(), QSize(44, 24));
        EXPECT_EQ(chip->letterFont().pixelSize(), 10);
        EXPECT_EQ(chip->letterFont().weight(), QFont::DemiBold);
    }
    ASSERT_EQ(neutral->chips().size(), 1);
    EXPECT_EQ(neutral->chips()[0]->text(), QStringLiteral("N"));
    // The shared field shows phase A's 250, not B's 240.
    EXPECT_EQ(voltage->field()->text(), QStringLiteral("250.0"));
    EXPECT_TRUE(voltage->chips()[0]->isOn());
    EXPECT_FALSE(voltage->chips()[1]->isOn());
    LimitController& c = page->controller();
    const int b = c.rowIndex(QStringLiteral("B相电压"));
    EXPECT_EQ(c.channels()[b].upperValue, 240) << "each phase keeps its own until typed";

    voltage->chips()[2]->click();
    EXPECT_TRUE(voltage->chips()[2]->isOn());
    type(voltage->field(), QStringLiteral("260"));
    // Typing writes to B even though its switch is off. Only the value changes: the save below
    // still sends B with exceed_upper_b 0.
    EXPECT_EQ(c.channels()[b].upperValue, 260);
    saveAndClose(page);
    const Json sent = sentChannels();
    EXPECT_EQ((*sentNamed(sent, "C相电压"))["exceed_upper_b"], 1);
    EXPECT_EQ((*sentNamed(sent, "C相电压"))["exceed_upper_value"], 260000000);
    EXPECT_EQ((*sentNamed(sent, "B相电压"))["exceed_upper_b"], 0);
    // The phase edits leave the neutral alone. Its 100000000000 is past the 32-bit range, so the
    // value needs a 64-bit integer all the way through loading and saving.
    EXPECT_EQ((*sentNamed(sent, "零线电流"))["exceed_upper_value"], 100000000000);
}

TEST_F(MobileLimitPages, TheGearListSavesTheGearShown)
{
    auto* page = open(QStringLiteral("H5A1000001"));
    ASSERT_TRUE(page);
    auto* card = qobject_cast<LimitMobileGearSection*>(page->channelRegion());
    ASSERT_TRUE(card);
    const int gear = page->controller().rowIndex(QStringLiteral("直流电流mA"));
    // A negative index means the channel wasn't found, and it must not be used to pick a gear.
    ASSERT_GE(gear, 0);
    // Setting the index from code doesn't send activated, the signal of a user's choice, so it is
    // emitted by hand to make the card switch to this gear.
    card->gearList()->setCurrentIndex(gear);
    emit card->gearList()->activated(gear);
    ASSERT_EQ(card->liveRows().size(), 2);
    EXPECT_TRUE(card->findChildren<LimitRowView*>().isEmpty()) << "the phone's gear rows are live";
    LimitLiveRowView* upper = card->liveRows()[0];
    // A click flips the toggle, so it is made only when the limit is off; otherwise it would
    // switch a stored limit off.
    if (!upper->toggle()->isChecked())
        upper->toggle()->click();
    type(upper->field(), QStringLiteral("20"));
    saveAndClose(page);
    const Json sent = sentChannels();
    // Only the gear on show is sent, unlike the DC and battery pages, whose saves carry several
    // channels.
    ASSERT_EQ(sent.size(), 1u) << sent.dump();
    EXPECT_EQ(sent[0]["channel_name"], "直流电流mA");
    // A limit in mA is sent in millionths, so 20 becomes 20000000, where a limit in A is scaled by
    // a billion.
    EXPECT_EQ(sent[0]["exceed_upper_value"], 20000000);
}

// With a single panel there is nothing to switch between, so the tab list is empty while the panel
// area still holds its one panel.
TEST_F(MobileLimitPages, TheSingleVoltagePageHasOnePanelAndATypedLimitSaves)
{
    auto* page = open(QStringLiteral("D3A1000001"));
    ASSERT_TRUE(page);
    LimitMobileChannelTabs* tabs = tabsOf(page);
    EXPECT_TRUE(tabs->tabs().isEmpty());
    EXPECT_EQ(tabs->panelArea()->count(), 1);
    EXPECT_EQ(page->summaryCard()->sliceLabels(), (QStringList { tr_("sent"), tr_("remaining") }));
    // The first row is the upper limit, as the exceed_upper_value checked at the end confirms.
    LimitLiveRowView* upper = tabs->rows().first();
    if (!upper->toggle()->isChecked())
        upper->toggle()->click();
    type(upper->field(), QStringLiteral("4.2"));
    saveAndClose(page);
    const Json sent = sentChannels();
    ASSERT_EQ(sent.size(), 1u) << sent.dump();
    // The typed 4.2 must arrive as exactly 4200000, with no fraction left over from the scaling.
    EXPECT_EQ(sent[0]["exceed_upper_value"], 4200000);
}

} // namespace mobile_limit_pages_test
