// The two share pages against the service stand-in, widgets offscreen.
#include "widgets/lists/list_pages_env.h"

#include "support/app_look.h"
#include "support/drawn_icon.h"
#include "support/ui_look_check.h"

#include "views/desktop/shared/my_shared_devices_desktop.h"
#include "views/desktop/shared/received_shared_devices_desktop.h"
#include "views/mobile/shared/my_shared_devices_page.h"
#include "views/mobile/shared/received_shared_devices_page.h"
#include "widgets/confirm_dialog.h"
#include "widgets/lists/option_dialog.h"
#include "widgets/pull_to_refresh_area.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <nlohmann/json.hpp>

#include <functional>

namespace share_pages_test
{

using listpages::ListPagesTest;
using testsupport::waitUntil;
using Json = nlohmann::ordered_json;

namespace
{

// The right is taken as Json, not as a number, so that a test can send it with the wrong type:
// share(1) gives the number 1, share("1") the text "1". Passing std::nullopt for expire leaves the
// key out altogether instead of sending it as null.
Json share(Json allow, std::optional<std::string> expire = "2027-12-31T23:59:59")
{
    Json s { { "device_id", "D4A1000001" }, { "device_name", "直流采集器 D4" },
        { "shared_phone_number", "13800000002" }, { "allow_control", allow } };
    if (expire)
        s["expire_date"] = *expire;
    return s;
}

// n shares named "Share <i>" with ids D4A<i>.
Json manyShares(int n)
{
    // One body serves both lists, so an entry carries shared_phone_number as well as
    // share_phone_number. The id is padded to seven digits, so i = 12 gives D4A0000012. The right
    // alternates with i: even entries refuse control and odd ones allow it, which lets a test tell
    // from the right alone whether a row shows its own share.
    Json list = Json::array();
    for (int i = 0; i < n; ++i)
        list.push_back({ { "device_id", QString("D4A%1").arg(i, 7, 10, QChar('0')).toStdString() },
            { "device_name", "Share " + std::to_string(i) }, { "shared_phone_number", "13800000002" },
            { "share_phone_number", "13800000002" }, { "expire_date", "2027-12-31T23:59:59" },
            { "allow_control", i % 2 } });
    return list;
}

// Adds the two steps the tests repeat: opening a page until its first load has ended, and picking
// an entry from a row's menu. A test that needs its own list must call answer() before open(),
// since the page loads while open() waits.
class SharePagesTest : public ListPagesTest
{
protected:
    template <class P> std::unique_ptr<P> open()
    {
        // The size is set before show(), so the first layout already has the final width and
        // height. The wait is an EXPECT because a function that returns a value cannot use ASSERT;
        // on a timeout the page is still returned and the test goes on with it.
        auto page = std::make_unique<P>(PageServices::fromRegistry());
        page->resize(900, 700);
        page->show();
        EXPECT_TRUE(waitUntil([&] { return !page->isLoading(); }));
        return page;
    }
    // Opens the row's menu and picks the option.
    void choose(SharePageBase* page, int row, int option)
    {
        // The row's signal is emitted directly, so no mouse event or hit position is involved. The
        // ASSERT below leaves this helper only, not the calling test, which is why callers check
        // for the dialog they expect afterwards.
        emit page->shareRows().at(row)->clicked();
        auto* menu = dialogOf<OptionDialog>(page);
        ASSERT_TRUE(menu);
        menu->optionButtons().at(option)->click();
    }
};

TEST_F(SharePagesTest, MySharesShowTheirTermsAndARightSentAsTextFailsTheLoad)
{
    // The second share has no expire_date and refuses control, so one load covers both rights and
    // the missing date.
    answer("/v2/bind/share/list",
        { { "code", 0 }, { "data", Json::array({ share(1), share(0, std::nullopt) }) } });
    auto page = open<MySharedDevicesDesktopPage>();
    ASSERT_EQ(page->shareRows().size(), 2);
    EXPECT_EQ(page->shareRows()[0]->lineTexts(),
        (QStringList { "直流采集器 D4", "Device ID: D4A1000001", "Shared to: 13800000002",
            "Expire date: 2027-12-31", "Allow control: Yes" }));
    EXPECT_TRUE(page->shareRows()[0]->showsControlAllowed());
    EXPECT_FALSE(page->shareRows()[1]->showsControlAllowed());
    EXPECT_EQ(page->shareRows()[1]->lineTexts()[3],
        "Expire date: " + QDate::currentDate().toString("yyyy-MM-dd")); // no expiry: today

    // The right arrives as the text "1" here. The load fails as a whole instead of reading it as
    // 1, and the two rows of the first load are kept.
    answer("/v2/bind/share/list", { { "code", 0 }, { "data", Json::array({ share("1") }) } });
    page->listArea()->triggerRefresh();
    // Both conditions are needed: the snackbar shows that the failure was reported, and the
    // loading flag shows that the page is ready for the next refresh.
    ASSERT_TRUE(waitUntil([&] { return !snackbars().isEmpty() && !page->isLoading(); }));
    EXPECT_EQ(snackbars(), QStringList { "Error: Load device list failed" });
    EXPECT_EQ(page->shareRows().size(), 2); // the previous entries stay

    // A well-formed answer with code 1 ends differently from the malformed right above: the list
    // goes to its empty state with its own text instead of keeping the old rows.
    answer("/v2/bind/share/list", { { "code", 1 } });
    page->listArea()->triggerRefresh();
    ASSERT_TRUE(waitUntil([&] { return page->state() == ListPageFrame::State::Empty; }));
    EXPECT_EQ(page->emptyText(), "No shared devices");
}

// The control line's check or cross in a disc, and the menu's gear and red
// cross in a disc.
TEST_F(SharePagesTest, TheControlLinesAndTheMenuDrawTheIconsTheyName)
{
    answer("/v2/bind/share/list", { { "code", 0 }, { "data", Json::array({ share(1), share(0) }) } });
    auto page = open<MySharedDevicesDesktopPage>();
    ASSERT_EQ(page->shareRows().size(), 2);
    // The row's pictures: the three dots, the person, the calendar, the right.
    auto picture = [](const QWidget* row, int skip) {
        for (const QLabel* l : row->findChildren<QLabel*>())
            if (!l->pixmap().isNull() && skip-- == 0)
                return l->pixmap();
        return QPixmap();
    };
    emit page->shareRows().at(0)->clicked();
    auto* menu = dialogOf<OptionDialog>(page.get());
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->optionButtons().size(), 3);
    // The menu's entries are addressed by position: 0 is the expiry date, 1 the control right and
    // 2 the cancelling of the share. The same numbers are passed to choose() in the tests below,
    // so reordering the menu means changing them too.
    const struct {
        const char* where;
        QPixmap drawn;
        testsupport::IconShape shape;
    } cases[] = {
        { "control allowed", picture(page->shareRows()[0], 3), testsupport::IconShape::CheckDisc },
        { "control not allowed", picture(page->shareRows()[1], 3), testsupport::IconShape::CancelDisc },
        { "the control entry", menu->optionButtons()[1]->icon().pixmap(48, 48),
            testsupport::IconShape::Gear },
        { "the cancel entry", menu->optionButtons()[2]->icon().pixmap(48, 48),
            testsupport::IconShape::CancelDisc },
    };
    // iconDepartures() describes how the drawn icon differs from the shape, so an empty text means
    // a match and a failure prints the difference itself.
    for (const auto& c : cases)
        EXPECT_EQ(testsupport::iconDepartures(c.drawn, c.shape), "")
            << c.where << " as a " << testsupport::iconShapeName(c.shape);
    menu->reject();
}

// Every list page of both page sets builds only the rows near the view, and a
// row scrolled to acts on its own share.
TEST_F(SharePagesTest, ALongListBuildsTheRowsInViewOnEveryPage)
{
    // With 3000 entries, the limit of 100 rows checked below can only be met if rows are built for
    // a part of the list.
    const int n = 3000;
    const struct {
        const char* name;
        const char* path;
        // A factory for each page lets the loop treat four page classes alike through
        // SharePageBase. The page is made inside the loop, after its path has been given the long
        // answer.
        std::function<std::unique_ptr<SharePageBase>()> make;
    } pages[] = {
        { "desktop_mine", "/v2/bind/share/list",
            [] { return std::make_unique<MySharedDevicesDesktopPage>(PageServices::fromRegistry()); } },
        { "desktop_received", "/v2/bind/share/received",
            [] { return std::make_unique<ReceivedSharedDevicesDesktopPage>(PageServices::fromRegistry()); } },
        { "phone_mine", "/v2/bind/share/list",
            [] { return std::make_unique<MySharedDevicesPage>(PageServices::fromRegistry()); } },
        { "phone_received", "/v2/bind/share/received",
            [] { return std::make_unique<ReceivedSharedDevicesPage>(PageServices::fromRegistry()); } },
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.name);
        answer(p.path, { { "code", 0 }, { "data", manyShares(n) } });
        auto page = p.make();
        page->resize(900, 700);
        page->show();
        ASSERT_TRUE(waitUntil([&] { return !page->isLoading(); }, std::chrono::seconds(60)));
        // entries() holds the whole list while shareRows() holds only the built rows, so the two
        // sizes are meant to differ here.
        ASSERT_EQ(page->entries().size(), n);
        EXPECT_LT(page->shareRows().size(), 100);
        ASSERT_FALSE(page->shareRows().isEmpty());
        EXPECT_EQ(page->shareRows()[0]->nameText(), "Share 0");
        EXPECT_FALSE(page->shareRows()[0]->showsControlAllowed());

        QScrollBar* bar = page->listArea()->verticalScrollBar();
        // The bar must have its full range before it is moved, because setValue() clamps to the
        // current maximum and an early call would stop short of the end. The bound leaves ten rows
        // for the visible part: 2990 row heights for 3000 entries.
        ASSERT_TRUE(waitUntil([&] { return bar->maximum() >= (n - 10) * ShareRow::kHeight; }));
        bar->setValue(bar->maximum());
        // The rows for the new position may be built later than the scroll itself, so the test
        // waits for the last name, "Share 2999". The empty check guards last(), which must not be
        // called on an empty list.
        ASSERT_TRUE(waitUntil([&] {
            return !page->shareRows().isEmpty()
                && page->shareRows().last()->nameText() == QString("Share %1").arg(n - 1);
        }));
        EXPECT_LT(page->shareRows().size(), 100);
        // 2999 is odd, so its right is 1, while row 0 above had 0. A row that kept the state of an
        // earlier share would show here.
        EXPECT_TRUE(page->shareRows().last()->showsControlAllowed());
        // Only the two desktop pages go through the menu check. Its title must name the share
        // scrolled to, not the one that stood at that position before.
        if (!page->isPhone()) {
            emit page->shareRows().last()->clicked();
            auto* menu = dialogOf<OptionDialog>(page.get());
            ASSERT_TRUE(menu);
            EXPECT_EQ(menu->windowTitle(), QString("Share %1").arg(n - 1));
            menu->reject();
        }
    }
}

// A row shows a line of a long text, no wider than the list; the menu the
// row opens shows the whole name.
TEST_F(SharePagesTest, ARowBoundsItsLinesAndTheMenuKeepsTheWholeName)
{
    Json s = share(1);
    const std::string name(100000, 'N');
    s["device_name"] = name;
    s["shared_phone_number"] = std::string(100000, '7');
    answer("/v2/bind/share/list", { { "code", 0 }, { "data", Json::array({ s }) } });
    auto page = open<MySharedDevicesDesktopPage>();
    ASSERT_EQ(page->shareRows().size(), 1);
    const QStringList lines = page->shareRows()[0]->lineTexts();
    for (const QString& line : lines)
        EXPECT_LE(line.size(), ShareRow::kShownLineLength);
    // The ellipsis counts towards the limit: kShownLineLength - 1 letters and one U+2026 make
    // exactly kShownLineLength characters.
    EXPECT_EQ(lines[0], QString(ShareRow::kShownLineLength - 1, 'N') + QChar(0x2026));
    // The cut takes the end of the line, so the label in front of the number stays readable.
    EXPECT_TRUE(lines[2].startsWith("Shared to: 777"));
    // Pending layout work has to run first; otherwise the scroll range and the row's width below
    // could still be those from before the layout.
    QCoreApplication::processEvents();
    EXPECT_EQ(page->listArea()->horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(page->shareRows()[0]->width(), 700);
    // Its one height holds the lines as they lay out.
    EXPECT_LE(page->shareRows()[0]->layout()->sizeHint().height(), ShareRow::kHeight);

    emit page->shareRows()[0]->clicked();
    auto* menu = dialogOf<OptionDialog>(page.get());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->windowTitle(), QString::fromStdString(name));
    menu->reject();
}

// A row's id, partner and expiry lines are plain lines: they read on the row
// in both themes, on both lists (the grey of a refused control line and of
// the more icon is the page's own).
TEST_F(SharePagesTest, ARowsDetailLinesReadInBothThemes)
{
    answer("/v2/bind/share/list", { { "code", 0 }, { "data", Json::array({ share(0) }) } });
    for (const bool dark : { false, true }) {
        // The theme is declared before the pages, so they are built under it and, destroyed in
        // reverse order, are gone before it ends.
        testsupport::ThemedLook theme(dark);
        std::unique_ptr<SharePageBase> pages[]
            = { open<MySharedDevicesDesktopPage>(), open<ReceivedSharedDevicesDesktopPage>() };
        for (const auto& page : pages) {
            ASSERT_FALSE(page->shareRows().isEmpty());
            QStringList unread;
            // The check looks at the whole page, so its findings are narrowed to legibility
            // reports on the three detail lines. "Shared " with the space matches both "Shared to"
            // and "Shared by".
            for (const QString& p : testsupport::LookCheck().problems(page.get()))
                if (p.contains(" reads ")
                    && (p.contains("Device ID") || p.contains("Shared ") || p.contains("Expire date")))
                    unread << p;
            EXPECT_TRUE(unread.isEmpty()) << (dark ? "dark: " : "light: ") << unread.join('\n').toStdString();
        }
    }
}

TEST_F(SharePagesTest, ExpiryPickerRangeAndAnUnchangedDateIsStillSent)
{
    auto page = open<MySharedDevicesDesktopPage>();
    ASSERT_EQ(page->entries().size(), 6); // the seeded shares of the demo account
    choose(page.get(), 0, 0);
    auto* dialog = dialogOf<ShareExpiryDialog>(page.get());
    ASSERT_TRUE(dialog);
    // The selected date and the day the picker starts on are separate values. If today were
    // 2026-03-10, the picker would start on 2027-03-10, its last day, while the selection stayed
    // 2027-12-31.
    EXPECT_EQ(dialog->selectedDate(), QDate(2027, 12, 31));
    EXPECT_EQ(dialog->pickerStartDay(), ShareExpiryDialog::lastDay()); // outside the range: its nearest day
    EXPECT_EQ(ShareExpiryDialog::firstDay(), QDate::currentDate());
    EXPECT_EQ(ShareExpiryDialog::lastDay(), QDateTime::currentDateTime().addSecs(365 * 24 * 3600).date());

    dialog->selectButton()->click();
    ASSERT_TRUE(waitUntil([&] { return dialog->picker() && dialog->picker()->isVisible(); }));
    auto* calendar = dialog->picker()->findChild<QCalendarWidget*>();
    EXPECT_EQ(calendar->minimumDate(), ShareExpiryDialog::firstDay());
    EXPECT_EQ(calendar->maximumDate(), ShareExpiryDialog::lastDay());
    dialog->picker()->reject(); // dismissed: the selected date stays
    // The picker may be either destroyed or just hidden after it is dismissed, so both count as
    // closed.
    ASSERT_TRUE(waitUntil([&] { return !dialog->picker() || !dialog->picker()->isVisible(); }));
    EXPECT_EQ(dialog->selectedDate(), QDate(2027, 12, 31));
    dialog->confirmButton()->click();

    ASSERT_TRUE(waitUntil([&] { return !snackbars().isEmpty(); }));
    EXPECT_EQ(snackbars(), QStringList { "Success: Update expire date successful" });
    const auto sent = fake.lastRequest("/v2/bind/share/update");
    ASSERT_TRUE(sent);
    // The request carries the date without its time and names no control right, so an expiry
    // change leaves the other term out.
    EXPECT_EQ(sent->fields, (fake::Fields { { "DeviceId", "D4A1000001" }, { "ExpireDate", "2027-12-31" } }));
    // The first list request is the opening load and the second the reload after the update.
    // Waiting for both also keeps the test from ending in the middle of a load.
    ASSERT_TRUE(
        waitUntil([&] { return fake.requestsTo("/v2/bind/share/list").size() == 2 && !page->isLoading(); }));
}

TEST_F(SharePagesTest, ControlChangeAndRefusalsReportInTheSnackbar)
{
    auto page = open<MySharedDevicesDesktopPage>();
    choose(page.get(), 1, 1); // H4 shared view-only
    auto* dialog = dialogOf<ShareControlDialog>(page.get());
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->denyButton()->isChecked());
    dialog->allowButton()->click();
    dialog->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !snackbars().isEmpty(); }));
    // The right is sent as the text "1", although the list delivers it as a number, and the expiry
    // date is not sent along.
    EXPECT_EQ(fake.lastRequest("/v2/bind/share/update")->fields,
        (fake::Fields { { "DeviceId", "H4A1000001" }, { "AllowControl", "1" } }));
    EXPECT_EQ(snackbars().last(), "Success: Update control permission successful");
    ASSERT_TRUE(waitUntil([&] { return !page->isLoading() && page->entries().size() == 6; }));
    EXPECT_TRUE(page->entries()[1].allowControl);

    // The service's own message is shown only if it is a text; with no message, or with the number
    // 12, the general one appears. The two general cases stand on either side of the specific one,
    // so each step changes the last snackbar and the wait cannot be met by the one before.
    const struct {
        Json body;
        const char* shown;
    } refusals[] = {
        { Json { { "code", 5 } }, "Error: Update failed" },
        { Json { { "code", 5 }, { "message", "分享已过期" } }, "Error: 分享已过期" },
        { Json { { "code", 5 }, { "message", 12 } }, "Error: Update failed" },
    };
    for (const auto& r : refusals) {
        answer("/v2/bind/share/update", r.body);
        // The update is called directly, without the dialogs, since only the report of the refusal
        // matters here.
        page->_updateControl("H4A1000001", false);
        ASSERT_TRUE(waitUntil([&] { return snackbars().last() == r.shown; }))
            << snackbars().last().toStdString();
    }

    choose(page.get(), 0, 2);
    auto* confirm = dialogOf<ConfirmDialog>(page.get());
    ASSERT_TRUE(confirm);
    confirm->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return snackbars().last() == "Success: Cancel share successful"; }));
    ASSERT_TRUE(waitUntil([&] { return !page->isLoading() && page->entries().size() == 5; }));
}

TEST_F(SharePagesTest, AChangeEndingAfterThePageClosedStillReports)
{
    auto page = open<MySharedDevicesDesktopPage>();
    // The delay of 300 ms holds the answer back so that the page is destroyed while the request is
    // still under way. The fault applies to one request only.
    fake.service().addFault({ .path = "/v2/bind/share/cancel", .delayMs = 300, .times = 1 });
    page->_cancelShare("D4A1000001");
    page.reset();
    ASSERT_TRUE(waitUntil([&] { return !snackbars().isEmpty(); }));
    EXPECT_EQ(snackbars(), QStringList { "Success: Cancel share successful" });
    EXPECT_EQ(fake.requestsTo("/v2/bind/share/list").size(), 1u); // no reload for a closed page
}

TEST_F(SharePagesTest, AReceivedDeviceIsRemovedThroughItsBinding)
{
    fake.service().withState([](fake::FakeState& s) {
        // This share alone, in place of the seeded ones.
        std::erase_if(s.shares, [](const fake::Share& x) { return x.receiver == "13800000001"; });
        fake::Share received;
        received.deviceId = "E6A1000002";
        received.owner = "13800000002";
        received.receiver = "13800000001";
        received.expireDate = "2027-01-31";
        s.shares.push_back(received);
        return 0;
    });
    auto page = open<ReceivedSharedDevicesDesktopPage>();
    ASSERT_EQ(page->shareRows().size(), 1);
    EXPECT_EQ(page->shareRows()[0]->lineTexts(),
        (QStringList { "第二账号 E6", "Device ID: E6A1000002", "Shared by: 13800000002",
            "Expire date: 2027-01-31", "Allow control: No" }));
    choose(page.get(), 0, 0);
    auto* confirm = dialogOf<ConfirmDialog>(page.get());
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->findChild<QLabel*>("message")->text(),
        "Are you sure to delete shared device \"第二账号 E6\"？");
    confirm->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !snackbars().isEmpty(); }));
    EXPECT_EQ(snackbars(), QStringList { "Success: Delete device successful" });
    // A received share is removed through the path for bindings with the device id alone, not
    // through the share/cancel path used by the owner's page.
    EXPECT_EQ(fake.lastRequest("/v2/bind/delete")->fields, (fake::Fields { { "DeviceId", "E6A1000002" } }));
    ASSERT_TRUE(waitUntil([&] { return page->state() == ListPageFrame::State::Empty; }));

    answer("/v2/bind/delete", { { "code", 4 } });
    // The page is empty by now, so there is no row to click and the deletion is called directly.
    // Code 4 without a message leads to the general error text.
    page->_deleteDevice("E6A1000002");
    ASSERT_TRUE(waitUntil([&] { return snackbars().size() == 2; }));
    EXPECT_EQ(snackbars().last(), "Error: Delete failed");
}

}

} // namespace share_pages_test
