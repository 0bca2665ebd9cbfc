// The phone's list pages (groups, shares, contacts, notices) against the
// service stand-in, offscreen in the phone's 375 × 812 frame: what each shows
// differently from the desktop page over the same controllers.
#include "phone_list_pages_fixture.h"

#include "platform/screen_util.h"
#include "services/api_service.h"
#include "support/drawn_icon.h"
#include "support/drawn_ink.h"
#include "views/mobile/contacts/notification_contacts_mobile.h"
#include "views/mobile/groups/group_management_mobile.h"
#include "views/mobile/notification/device_notice_view.h"
#include "views/mobile/notification/system_notice_view.h"
#include "views/mobile/shared/my_shared_devices_page.h"
#include "views/mobile/shared/received_shared_devices_page.h"
#include "widgets/app_theme.h"
#include "widgets/bottom_sheet.h"
#include "widgets/confirm_dialog.h"
#include "widgets/elided_label.h"
#include "widgets/lists/option_sheet.h"
#include "widgets/lists/windowed_rows.h"
#include "widgets/notices/notice_text.h"
#include "widgets/page_app_bar.h"
#include "widgets/pull_to_refresh_area.h"
#include "widgets/shares/share_page_parts.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <nlohmann/json.hpp>

namespace mobile_list_pages_test
{

using namespace phonelists;
using testsupport::waitUntil;
using Json = nlohmann::ordered_json;

// The received share's bin and calendar, and the phone contacts' handset.
TEST_F(PhonePagesTest, TheShareAndContactIconsDrawTheShapesTheyName)
{
    // The shares shown depend on the account, so the sign-in comes before the page is built and
    // loads them.
    fake.signIn("13800000002");
    auto received = std::make_unique<ReceivedSharedDevicesPage>(PageServices::fromRegistry());
    place(*received);
    // An idle page is not enough: without a row, first() below would have no element to return.
    ASSERT_TRUE(waitUntil([&] { return !received->isLoading() && !received->shareRows().isEmpty(); }));
    emit received->shareRows().first()->clicked();
    OptionSheet* sheet = sheetOf(received.get());
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->optionButtons().size(), 1);
    const QPixmap bin = sheet->optionButtons()[0]->icon().pixmap(48, 48);

    // The second page needs the demo account. The received page stays alive meanwhile, because the
    // table below still takes a picture from its first row.
    fake.signIn(listpages::kDemoPhone);
    auto contacts = std::make_unique<NotificationContactsMobilePage>();
    place(*contacts);
    ASSERT_TRUE(waitUntil([&] { return !contacts->controller()->isLoading(); }));
    contacts->phoneField()->setText("13800000042");
    contacts->addPhoneButton()->click();
    // The number must be listed and its row widget must exist, since the row's picture is read
    // next.
    ASSERT_TRUE(waitUntil([&] {
        return contacts->phoneRowTexts().contains("13800000042") && !contacts->phoneRows()->rows().isEmpty();
    }));

    // Each picture is paired with the shape it should draw, and a failure names the place as well
    // as the shape.
    const struct {
        const char* where;
        QPixmap drawn;
        testsupport::IconShape shape;
    } cases[] = {
        { "the delete entry", bin, testsupport::IconShape::Bin },
        { "the expiry line", firstPicture(received->shareRows().first(), 2),
            testsupport::IconShape::Calendar },
        { "a phone contact", firstPicture(contacts->phoneRows()->rows().first()),
            testsupport::IconShape::Handset },
    };
    for (const auto& c : cases)
        EXPECT_EQ(testsupport::iconDepartures(c.drawn, c.shape), "")
            << c.where << " as a " << testsupport::iconShapeName(c.shape);
}

TEST_F(PhonePagesTest, PhoneShareMenusRiseInASheetAndKeepTheirListWhenTheServiceGivesNone)
{
    auto page = std::make_unique<MySharedDevicesPage>(PageServices::fromRegistry());
    place(*page);
    ASSERT_TRUE(waitUntil([&] { return !page->isLoading(); }));
    EXPECT_TRUE(page->appBar()->hasHeaderLook());
    ASSERT_FALSE(page->shareRows().isEmpty());
    // The number of rows before the failed refresh, which must be the same after it.
    const int shown = page->shareRows().size();

    // The fault holds for one request only, so it hits the refresh below and no later load.
    fake.service().addFault({ .path = "/v2/bind/share/list", .code = 1, .times = 1 });
    page->listArea()->triggerRefresh();
    // The first request came from building the page and the second comes from the refresh. Waiting
    // for both keeps the check from passing on the idle page before the refresh has begun.
    ASSERT_TRUE(
        waitUntil([&] { return fake.requestsTo("/v2/bind/share/list").size() == 2 && !page->isLoading(); }));
    EXPECT_EQ(page->shareRows().size(), shown); // kept, unlike the desktop's empty text

    emit page->shareRows().first()->clicked();
    OptionSheet* sheet = sheetOf(page.get());
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->optionButtons().size(), 3);
    EXPECT_EQ(sheet->optionButtons()[2]->text(), "Cancel share");
    EXPECT_TRUE(page->findChildren<QDialog*>("OptionDialog").isEmpty()); // no titled dialog on the phone
    // Choosing the entry must not cancel the share at once; it leads to a question first, and only
    // a yes there may reach the service.
    sheet->optionButtons()[2]->click();
    auto* confirm = dialogOf<ConfirmDialog>(page.get());
    ASSERT_TRUE(confirm);
    // The buttons answer in Chinese although the entry that led here is in English.
    EXPECT_EQ(confirm->confirmButton()->text(), "确定");
    EXPECT_EQ(confirm->cancelButton()->text(), "取消");
    confirm->cancelButton()->click();
    EXPECT_TRUE(fake.requestsTo("/v2/bind/share/cancel").empty());

    // The service answers this update with a refusal code in its reply body. The failure is
    // expected in a snackbar, not among the toasts the other tests read.
    fake.service().addFault(
        { .path = "/v2/bind/share/update", .replyBody = Json { { "code", 5022 } }, .times = 1 });
    // Called directly with the first share's device, in place of working through the option sheet.
    page->_updateControl(page->entries().first().deviceId, false);
    ASSERT_TRUE(waitUntil([&] { return !snackbars().isEmpty(); }));
    EXPECT_EQ(snackbars(), QStringList { "错误: 修改失败" });
}

TEST_F(PhonePagesTest, TheReceivedDeleteQuestionEndsTheChineseWayAndAnEmptyListCannotBePulled)
{
    fake.signIn("13800000002");
    auto page = std::make_unique<ReceivedSharedDevicesPage>(PageServices::fromRegistry());
    place(*page);
    ASSERT_TRUE(waitUntil([&] { return !page->isLoading(); }));
    ASSERT_FALSE(page->shareRows().isEmpty());
    // A copy of the first entry, which supplies the name the question must quote.
    const DeviceShareModel first = page->entries().first();
    emit page->shareRows().first()->clicked();
    OptionSheet* sheet = sheetOf(page.get());
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->optionButtons().size(), 1);
    sheet->optionButtons()[0]->click();
    auto* confirm = dialogOf<ConfirmDialog>(page.get());
    ASSERT_TRUE(confirm);
    // The sentence starts in English, quotes the device's name and closes with the Chinese
    // question ending; this mixture is the expected text.
    EXPECT_EQ(confirmText(confirm), "Are you sure to delete shared device \"" + first.deviceName + "\" 吗？");
    confirm->cancelButton()->click();

    // Set before the refresh, so that the reload succeeds with no shares and the page turns to its
    // Empty state.
    answer("/v2/bind/share/received", { { "code", 0 }, { "data", Json::array() } });
    page->listArea()->triggerRefresh();
    ASSERT_TRUE(waitUntil([&] { return page->state() == ListPageFrame::State::Empty; }));
    EXPECT_EQ(page->emptyText(), "No shared devices");
    EXPECT_FALSE(page->listArea()->isVisibleTo(page.get())); // the empty text is no pullable list
}

namespace
{
// Hands the page under test whatever argument the test has set. A default QVariant is invalid and
// stands for opening the page without a device.
struct ArgumentRouter : listpages::StackRouter {
    QVariant argument;
    QVariant currentArguments() const override { return argument; }
};

// Adds to the phone fixture a router with a settable argument, a way to open the device notices
// and a real long press.
class PhoneNoticesTest : public PhonePagesTest
{
protected:
    void SetUp() override
    {
        PhonePagesTest::SetUp();
        // Installed after the base set-up, so that this router is the one in force when a page is
        // opened.
        Router::setBackend(&argRouter);
    }
    std::unique_ptr<DeviceNoticeView> open(const QVariant& argument = {})
    {
        // The argument must be set before the page is constructed, since the page's first load
        // already depends on it.
        argRouter.argument = argument;
        auto page = std::make_unique<DeviceNoticeView>();
        place(*page);
        // A page opened for one device asks the /v2 path, one opened without an argument asks the
        // plain path. Waiting on the wrong one would run into the time limit.
        const std::string path = argument.isValid() ? "/v2/devicenotice/query" : "/devicenotice/query";
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns the page. Waiting for a request as well as for the end of loading keeps a
        // page that has not yet asked from counting as loaded.
        EXPECT_TRUE(
            waitUntil([&] { return !fake.requestsTo(path).empty() && !page->controller()->isLoading(); }));
        return page;
    }
    // Holds the card pressed until it reports the long press.
    void longPress(MobileNoticeCard* card)
    {
        // The spy is attached before the press so that it cannot miss the signal. Its wait runs
        // the event loop for up to 3000 ms, which lets the hold be timed while the button is still
        // down. A failed ASSERT leaves only this helper, not the calling test.
        QSignalSpy held(card, &MobileNoticeCard::longPressed);
        QTest::mousePress(card->card(), Qt::LeftButton, {}, QPoint(20, 20));
        ASSERT_TRUE(held.wait(3000));
        QTest::mouseRelease(card->card(), Qt::LeftButton, {}, QPoint(20, 20));
    }
    ArgumentRouter argRouter;
};
}

TEST_F(PhoneNoticesTest, TheMenuHeaderAndCardsOfTheDevicePage)
{
    auto page = open(QVariantMap { { "deviceId", "D4A1000001" }, { "deviceName", "直流采集器 D4" } });
    // Opened for a single device, the page has no search field; opened without an argument it has
    // one.
    EXPECT_FALSE(page->searchField());
    // The spacing is part of the expected text: no space after "Device Name:", one after "Device
    // ID:".
    EXPECT_EQ(page->headerTexts(), (QStringList { "Device Name:直流采集器 D4", "Device ID: D4A1000001" }));
    QStringList entries;
    for (QAction* a : page->menuActions())
        entries << a->text();
    // The order matters beyond this test, since others trigger multi-select as the first action.
    EXPECT_EQ(entries, (QStringList { "Multi Select", "Delete All", "Mark All Read" }));
    ASSERT_FALSE(page->cards().isEmpty());
    EXPECT_EQ(page->cards()[0]->idText(), "Device ID: D4A1000001");
    EXPECT_EQ(page->cards()[0]->nameText(), "Device Name:直流采集器 D4");
}

// The picture's stand-in rings a blue bell for an unread notice and outlines
// a grey one for a read notice; the empty list shows the outline, and the
// search field leads with a magnifier.
TEST_F(PhoneNoticesTest, TheTileRingsItsBellWhenUnreadAndOutlinesItWhenRead)
{
    for (const bool read : { false, true }) {
        SCOPED_TRACE(read ? "read" : "unread");
        // The card is built on its own, without a page or a service answer, so only its "Read"
        // value differs between the two rounds.
        MobileNoticeCard card(
            { { "Read", read }, { "DeviceId", "D4A1" }, { "Message", "m" } }, false, nullptr);
        auto* tile = card.findChild<QLabel*>("mobileNoticeTile");
        ASSERT_TRUE(tile);
        const auto shape = read ? testsupport::IconShape::BellOutline : testsupport::IconShape::BellRinging;
        EXPECT_EQ(testsupport::iconDepartures(tile->pixmap(), shape), "")
            << "as a " << testsupport::iconShapeName(shape);
    }
    // The page loads as it opens, so the empty answer has to be ready beforehand.
    answer("/devicenotice/query", { { "code", 0 }, { "data", Json::array() } });
    auto page = open();
    ASSERT_EQ(page->state(), ListPageFrame::State::Empty);
    auto* empty = page->findChild<QLabel*>("emptyIcon");
    ASSERT_TRUE(empty);
    EXPECT_EQ(testsupport::iconDepartures(empty->pixmap(), testsupport::IconShape::BellOutline), "");
    ASSERT_FALSE(page->searchField()->actions().isEmpty());
    // The icon is drawn at 48 × 48 so that there are enough pixels to compare its shape.
    EXPECT_EQ(testsupport::iconDepartures(page->searchField()->actions().first()->icon().pixmap(48, 48),
                  testsupport::IconShape::Magnifier),
        "")
        << "the search field's lead";
}

TEST_F(PhoneNoticesTest, ALongPressDeletesOnlyOutsideSelectModeAndCancelEndsIt)
{
    // The two dates come in different forms, one with a "T", a fraction and a "Z", the other with
    // a plain space.
    answer("/devicenotice/query",
        { { "code", 0 },
            { "data",
                Json::array({ { { "Id", 1 }, { "Read", false }, { "DeviceId", "A1" }, { "DeviceName", "a" },
                                  { "Message", "m1" }, { "Date", "2024-05-06T07:08:09.123Z" } },
                    { { "Id", 2 }, { "Read", false }, { "DeviceId", "B2" }, { "DeviceName", "b" },
                        { "Message", "m2" }, { "Date", "2024-05-07 07:08:09" } } }) } });
    auto page = open();
    ASSERT_EQ(page->cards().size(), 2);
    // Card 0 is the second notice of the answer, dated 7 May; card 1 is the one of 6 May.
    EXPECT_EQ(page->cards()[0]->dateText(), "2024-05-07 07:08:09");
    EXPECT_TRUE(page->searchField());

    // A real press and hold, which outside select mode must bring up the delete question.
    longPress(page->cards()[0]);
    auto* ask = dialogOf<ConfirmDialog>(page.get());
    ASSERT_TRUE(ask);
    ask->cancelButton()->click();
    EXPECT_TRUE(fake.requestsTo("/v2/devicenotice/delete").empty());

    page->menuActions()[0]->trigger(); // multi-select
    EXPECT_TRUE(page->selectionBar()->isVisibleTo(page.get()));
    EXPECT_EQ(page->selectedCountText(), "0");
    emit page->cards()[1]->longPressed(); // in select mode: nothing
    // The question cancelled earlier may still exist as a hidden child, so the check is that no
    // dialog is visible, not that none is found.
    for (auto* d : page->findChildren<ConfirmDialog*>())
        EXPECT_FALSE(d->isVisible());
    // In select mode a tap selects the card: the count goes from 0 to 1 and the card is drawn
    // lifted.
    emit page->cards()[1]->tapped();
    ASSERT_EQ(page->selectedCountText(), "1");
    EXPECT_TRUE(page->cards()[1]->isLifted());
    // This is the page's own button for leaving select mode, not the one of a dialog.
    page->cancelButton()->click();
    EXPECT_FALSE(page->controller()->isSelectMode());
    EXPECT_FALSE(page->selectionBar()->isVisibleTo(page.get()));
    EXPECT_FALSE(page->cards()[1]->isLifted()); // leaving select mode clears the selection
    EXPECT_TRUE(fake.requestsTo("/v2/devicenotice/delete").empty());

    // No wait is needed after typing, as the text filters the notices already loaded. Neither of
    // the two contains "zzz".
    page->searchField()->setText("zzz");
    EXPECT_EQ(page->emptyText(), "No matching notices found");
    EXPECT_FALSE(page->listArea()->isVisibleTo(page.get()));
}

TEST_F(PhoneNoticesTest, ThousandsOfNoticesBuildOnlyTheCardsInReachAndAHugeOneOpensWhole)
{
    std::string huge;
    // Every seventh character is a space: k = 0 to 5 gives "abcdef", k = 6 the space, k = 7 goes
    // on with "h". The text therefore has words to wrap at.
    for (size_t k = 0; k < 100000; ++k)
        huge += k % 7 == 6 ? ' ' : char('a' + k % 26);
    Json list = Json::array();
    // Ids run from 1 to 3000, and only the first notice, with Id 1, carries the huge message.
    for (int i = 0; i < 3000; ++i)
        list.push_back({ { "Id", i + 1 }, { "Read", false }, { "DeviceId", "D4A" + std::to_string(i) },
            { "DeviceName", "Collector " + std::to_string(i) }, { "Message", i == 0 ? huge : "over" } });
    answer("/devicenotice/query", { { "code", 0 }, { "data", list } });
    auto page = open();
    ASSERT_EQ(page->controller()->shownList().size(), 3000);
    ASSERT_FALSE(page->cards().isEmpty());
    // All 3000 notices are in the controller's list, yet only the cards near the visible part may
    // exist as widgets.
    EXPECT_LT(page->cards().size(), 60);
    // The list shows the answer from its end, so the last notice sent, Collector 2999, comes first
    // and the huge one last.
    EXPECT_EQ(page->cards().first()->nameText(), "Device Name:Collector 2999");
    emit page->cards().first()->tapped(); // a short message: marked read, nothing opens
    EXPECT_TRUE(page->findChildren<NoticeTextDialog*>().isEmpty());

    // The layout has to settle first, or the maximum read from the scroll bar would not yet be the
    // end of the list.
    QCoreApplication::processEvents();
    QScrollBar* bar = page->listArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    // Lets the list build the cards for the new position. Cards fetched before the jump must not
    // be used after it, so the last one is read anew.
    QCoreApplication::processEvents();
    EXPECT_LT(page->cards().size(), 60);
    MobileNoticeCard* last = page->cards().last();
    EXPECT_EQ(last->nameText(), "Device Name:Collector 0");
    // The card keeps all 100000 characters for the dialog, while its label is given at most
    // NoticeText::kRowChars of them. Laying out the whole text in a row would be slow.
    EXPECT_EQ(last->messageText().size(), 100000);
    EXPECT_LE(last->findChild<ElidedLabel*>("mobileNoticeMessage")->fullText().size(), NoticeText::kRowChars);
    emit last->tapped();
    auto* whole = dialogOf<NoticeTextDialog>(page.get());
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->text(), QString::fromStdString(huge));
    // Two requests are due: one for the short notice tapped at the top, with Id 3000, and one for
    // the huge notice, whose Id 1 the last request must carry.
    ASSERT_TRUE(waitUntil([&] { return fake.requestsTo("/v2/devicenotice/read").size() == 2u; }));
    EXPECT_EQ(fake.lastRequest("/v2/devicenotice/read")->json, Json({ { "Id", 1 } }));
    whole->close();

    // In select mode a card built by scrolling toggles its own position.
    page->menuActions()[0]->trigger();
    emit page->cards().last()->tapped();
    // The controller counts positions from 0 in the shown order, so the last of 3000 cards is
    // 2999, although its notice has Id 1.
    EXPECT_TRUE(page->controller()->isSelected(2999));
    EXPECT_TRUE(page->cards().last()->isLifted());
}

// Every text on a phone's notice card is cut to the rows' bound, a "Date"
// of a megabyte that reads as no date as much as the message.
TEST_F(PhoneNoticesTest, EveryTextOfANoticesCardIsBoundedItsDateToo)
{
    // 1024 × 1024 makes 1,048,576 digits, used for every text field so that none can escape the
    // bound unnoticed.
    const std::string huge(1024 * 1024, '7');
    answer("/devicenotice/query",
        { { "code", 0 },
            { "data",
                Json::array({ { { "Id", 1 }, { "Read", false }, { "DeviceId", huge }, { "DeviceName", huge },
                    { "Message", huge }, { "Date", huge } } }) } });
    answer("/systemnotice/query",
        { { "code", 0 },
            { "data",
                Json::array(
                    { { { "Id", 1 }, { "Title", huge }, { "Message", huge }, { "Date", huge } } }) } });
    // Checks any notice card. The date must still begin with the first 100 digits, so an
    // unreadable date is cut and not dropped. Labels get 64 characters beyond the bound, room for
    // a lead such as "Device Name:".
    auto expectBounded = [&huge](const QWidget* card, const QString& date) {
        EXPECT_TRUE(date.startsWith(QString::fromStdString(huge.substr(0, 100))));
        for (const QLabel* label : card->findChildren<const QLabel*>()) {
            EXPECT_LE(label->text().size(), NoticeText::kRowChars + 64) << label->objectName().toStdString();
            // An elided label shows a short text even when it holds a long one, so its full text
            // is measured as well.
            if (const auto* elided = qobject_cast<const ElidedLabel*>(label)) {
                EXPECT_LE(elided->fullText().size(), NoticeText::kRowChars)
                    << label->objectName().toStdString();
            }
        }
    };
    auto page = open();
    ASSERT_EQ(page->cards().size(), 1);
    expectBounded(page->cards()[0], page->cards()[0]->dateText());

    // The same bound is then checked on the system notices, which have their own page and item
    // widgets.
    auto system = std::make_unique<SystemNoticeView>();
    place(*system);
    ASSERT_TRUE(waitUntil([&] { return system->items().size() == 1; }));
    expectBounded(system->items()[0], system->items()[0]->dateText());
}

TEST_F(PhoneNoticesTest, SystemNoticesOnThePhoneOpenTheirLinkThroughTheController)
{
    // The address has spaces around it and a scheme that is not of the web, so it must be refused
    // even after trimming.
    answer("/systemnotice/query",
        { { "code", 0 },
            { "data",
                Json::array({ { { "Id", 7 }, { "Title", "t" }, { "Message", "m" },
                    { "Url", " ftp://x.example/a " }, { "Date", "2024-05-06T07:08:09Z" } } }) } });
    // The opener claims success and opens nothing. The toast below can therefore come only from
    // the check of the address, not from a failed opening.
    SystemNoticeListPage::setUrlOpener([](const QUrl&) { return true; });
    auto page = std::make_unique<SystemNoticeView>();
    place(*page);
    ASSERT_TRUE(waitUntil(
        [&] { return !fake.requestsTo("/systemnotice/query").empty() && !page->items().isEmpty(); }));
    EXPECT_TRUE(page->appBar()->hasHeaderLook());
    page->activate(0);
    EXPECT_EQ(toasts.texts(), QStringList { "Cannot open link" }); // not a web address
    // The notice counts as read even though its link was refused.
    EXPECT_TRUE(page->controller()->notices()[0]->value("Read").toBool());
    // The opener is static and would otherwise stay replaced for the tests that follow.
    SystemNoticeListPage::setUrlOpener({});
}

// A system notice's time in black at 38 % and its "View Details" in black
// at 45 %, as they are, in both themes.
TEST_F(PhoneNoticesTest, ASystemNoticesPaleLinesAreFadedBlackInBothThemes)
{
    answer("/systemnotice/query",
        { { "code", 0 },
            { "data",
                Json::array({ { { "Id", 7 }, { "Title", "t" }, { "Message", "m" },
                    { "Url", "https://x.example/a" }, { "Date", "2024-05-06T07:08:09Z" } } }) } });
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // The theme is set before the page is built, and each round builds a new page, so no
        // colour carries over from the other theme.
        AppTheme::setCurrentDark(dark);
        auto page = std::make_unique<SystemNoticeView>();
        place(*page);
        ASSERT_TRUE(waitUntil([&] { return !page->items().isEmpty(); }));
        // A missing label gives an invalid colour, so the comparison fails with a message and no
        // null pointer is followed.
        const auto colourOf = [&](const char* name) {
            auto* label = page->findChild<QLabel*>(QString::fromLatin1(name));
            if (!label)
                return QColor();
            // Applies the style to the label now; before that, its palette may still hold the
            // default text colour.
            label->ensurePolished();
            return label->palette().color(QPalette::WindowText);
        };
        // Comparing rgba() values sets 8 bits per channel side by side, so finer rounding inside
        // QColor does not matter.
        EXPECT_EQ(colourOf("systemNoticeDate").rgba(), withAlpha(QColor(Qt::black), 0.38).rgba());
        EXPECT_EQ(colourOf("systemNoticeDetails").rgba(), withAlpha(QColor(Qt::black), 0.45).rgba());
    }
    // The theme is shared by the whole process, so it goes back to light for the tests that
    // follow.
    AppTheme::setCurrentDark(false);
}

TEST_F(PhonePagesTest, ContactsStandInOneColumnWithTheHeaderLook)
{
    auto page = std::make_unique<NotificationContactsMobilePage>();
    place(*page);
    ASSERT_TRUE(
        waitUntil([&] { return !page->controller()->isLoading() && !page->emailRowTexts().isEmpty(); }));
    EXPECT_TRUE(page->appBar()->hasHeaderLook());
    EXPECT_EQ(page->emailRowTexts(), QStringList { "demo@example.com" });
    // One column: the phone card lies below the e-mail list, and nothing is wider than the screen.
    EXPECT_GT(page->phoneField()->mapTo(page.get(), QPoint()).y(),
        page->emailField()->mapTo(page.get(), QPoint()).y());
    // Maps the button's right edge, not its origin, into the page: this is where a second column
    // or a wide row would run off the screen.
    EXPECT_LE(page->addPhoneButton()->mapTo(page.get(), QPoint(page->addPhoneButton()->width(), 0)).x(), 375);
    // The drawn cards (their shadows aside) 16 from the bar and the sides and 24 apart.
    QCoreApplication::processEvents();
    const QImage shot = page->grab().toImage();
    const QColor card = AppThemeExtension::current().cardBackgroundColor;
    const int barBottom = page->appBar()->mapTo(page.get(), QPoint(0, page->appBar()->height())).y();
    // A row of pixels 6 above the e-mail field lies within its card but misses the field's own
    // frame.
    const int across = page->emailField()->mapTo(page.get(), QPoint()).y() - 6;
    int left = -1, right = -1;
    // The first pixel in the card's colour sets left and the last one sets right, so gaps between
    // them do no harm. A value of -1 would mean that no card was met.
    for (int x = 0; x < shot.width(); ++x)
        if (testsupport::alike(shot.pixelColor(x, across), card)) {
            left = left < 0 ? x : left;
            right = x;
        }
    QList<int> edges; // the tops and bottoms of the cards, beside what they hold
    bool inside = false;
    // The column 10 pixels inside the card's left edge runs beside its contents, so the colour
    // changes only where a card begins or ends.
    for (int y = barBottom; y < shot.height(); ++y) {
        const bool now = testsupport::alike(shot.pixelColor(left + 10, y), card);
        if (now != inside)
            edges << y;
        inside = now;
    }
    // The checks below need three edges: the top of the first card, the first row beneath it, and
    // the top of the second card.
    ASSERT_GE(edges.size(), 3);
    EXPECT_NEAR(left, 16, 1);
    // Both ends are pixel positions, hence the 1: on a shot 375 wide with right at 358, 375 - 1 -
    // 358 leaves 16. The tolerance of 1 allows for smoothed edges.
    EXPECT_NEAR(shot.width() - 1 - right, 16, 1);
    EXPECT_NEAR(edges[0] - barBottom, 16, 1);
    // An edge after a card is the first row outside it, so the difference is the bare gap: 300 and
    // 324 would give 24.
    EXPECT_NEAR(edges[2] - edges[1], 24, 1);
    // The field drops whatever is not a digit, here the "a" and the "-", which leaves the eleven
    // digits of a number.
    page->phoneField()->setText("138a0000-0042");
    EXPECT_EQ(page->phoneField()->text(), "13800000042");
    page->addPhoneButton()->click();
    // The cleaned number is what must arrive in the list once the service has accepted it.
    ASSERT_TRUE(waitUntil([&] { return page->phoneRowTexts().contains("13800000042"); }));
}

}
