// The device-notice and system-notice pages against the service stand-in,
// widgets offscreen.
#include "widgets/lists/list_pages_env.h"

#include "controllers/device_notice_controller.h"
#include "controllers/system_notice_controller.h"
#include "support/drawn_icon.h"
#include "views/desktop/notification/device_notice_view_desktop.h"
#include "views/desktop/notification/system_notice_view_desktop.h"
#include "widgets/app_theme.h"
#include "widgets/confirm_dialog.h"
#include "widgets/elided_label.h"
#include "widgets/notices/notice_text.h"
#include "widgets/pull_to_refresh_area.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <nlohmann/json.hpp>

namespace notice_pages_test
{

using listpages::ListPagesTest;
using testsupport::waitUntil;
using Json = nlohmann::ordered_json;

namespace
{

using NoticePagesTest = ListPagesTest;

// A message of `size` characters in words of six letters.
std::string longMessage(size_t size)
{
    // The letter follows the position and every seventh character is a space, so a message starts
    // "abcdef hijklm opqrst vwxyza". The result has exactly `size` characters and no line break,
    // so a break found in a label was put there by the label's own layout.
    std::string out;
    out.reserve(size);
    for (size_t k = 0; k < size; ++k)
        out += k % 7 == 6 ? ' ' : char('a' + k % 26);
    return out;
}

// count device notices as the service lists them (oldest first): notice i
// is from "Collector i".
Json manyDeviceNotices(int count)
{
    // Ids run one ahead of the names: "Collector 0" has Id 1 and, with 3000 notices, "Collector
    // 2999" has Id 3000. All share one date, so the date cannot tell them apart when the page
    // shows the newest first.
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back({ { "Id", i + 1 }, { "Read", false }, { "DeviceId", "D4A" + std::to_string(i) },
            { "DeviceName", "Collector " + std::to_string(i) }, { "Message", "over the limit" },
            { "Date", "2026-12-01 08:00:00" } });
    return list;
}

// Scrolls the page's list to its end (once its layout has taken the new
// rows' height) and lets it build the rows there.
void scrollToEnd(ListPageFrame& page)
{
    // The first pass is what makes maximum() current: read before the layout has run, it would
    // still be the old range and the scroll would stop short of the end.
    QCoreApplication::processEvents();
    QScrollBar* bar = page.listArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
}

// The route argument the page's controller reads.
struct ArgumentRouter : listpages::StackRouter {
    // Left invalid, it stands for opening the page from the menu; a map with "deviceId" and
    // "deviceName" opens it for one device.
    QVariant argument;
    QVariant currentArguments() const override { return argument; }
};

// Swaps the base fixture's router for one that carries an argument, since the same page shows
// either all notices or one device's depending on how it was reached.
class DeviceNoticePageTest : public NoticePagesTest
{
protected:
    // The base set-up comes first so that argRouter is the backend left in place when a page is
    // built.
    void SetUp() override
    {
        NoticePagesTest::SetUp();
        Router::setBackend(&argRouter);
    }
    // The argument is stored before the page is built, because the controller reads it from the
    // route. The checks here are EXPECT and not ASSERT because the helper returns a value, so
    // after a time-out the caller still gets a page.
    std::unique_ptr<DeviceNoticeViewDesktop> openWith(const QVariant& argument)
    {
        argRouter.argument = argument;
        auto page = std::make_unique<DeviceNoticeViewDesktop>();
        page->resize(1000, 800);
        page->show();
        // One device's notices come from the v2 path and the full list from the plain one; waiting
        // on the wrong path would run into the time-out.
        const std::string path = argument.isValid() ? "/v2/devicenotice/query" : "/devicenotice/query";
        // Both halves are needed: isLoading() alone could be false before the query starts, and a
        // recorded request alone does not mean that its answer has been taken in.
        EXPECT_TRUE(
            waitUntil([&] { return !fake.requestsTo(path).empty() && !page->controller()->isLoading(); }));
        return page;
    }
    ArgumentRouter argRouter;
};

TEST_F(DeviceNoticePageTest, FromTheMenuAllNoticesWithSearchNewestFirst)
{
    auto page = openWith({});
    EXPECT_TRUE(page->searchField());
    EXPECT_FALSE(page->deviceHeader());
    ASSERT_EQ(page->controller()->shownList().size(), 40);
    // cards() holds the built cards only, so its size says nothing about the 40 notices; those are
    // counted on the controller's shownList().
    ASSERT_FALSE(page->cards().isEmpty()); // the cards in view and near it
    EXPECT_EQ(page->controller()->shownList().first()->value("Id").toInt(), 1039);
    // Nineteen characters is the length of a full date and time such as "2026-12-01 08:00:00".
    EXPECT_EQ(page->cards()[0]->dateText().size(), 19);

    // The typed text is not part of the name these cards show, so the match has to come from
    // another field of the notice.
    QTest::keyClicks(page->searchField(), "h4a");
    // Without this check the loop below would pass on an empty list.
    ASSERT_FALSE(page->cards().isEmpty());
    for (auto* card : page->cards())
        EXPECT_EQ(card->nameText(), "万用表 H4");
    EXPECT_TRUE(page->clearButton()->isVisibleTo(page.get()));
    page->searchField()->setText("no such device");
    EXPECT_EQ(page->state(), ListPageFrame::State::Empty);
    EXPECT_EQ(page->emptyText(), "No matching notices found");
    // Clearing must undo both the text and the filter, so the count returns to 40 and the first
    // card again belongs to the first notice of the controller's list.
    page->clearButton()->click();
    EXPECT_EQ(page->searchField()->text(), "");
    EXPECT_EQ(page->controller()->shownList().size(), 40);
    EXPECT_EQ(
        page->cards().first()->nameText(), page->controller()->shownList().first()->value("DeviceName"));
}

TEST_F(DeviceNoticePageTest, TheBarsLook)
{
    auto page = openWith({});
    auto* title = page->findChild<QLabel*>("pageTitle");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->font().pixelSize(), 20);
    EXPECT_FALSE(page->markSelectedButton()->icon().isNull());
    EXPECT_FALSE(page->deleteSelectedButton()->icon().isNull());
    // The toggle's text is the accent colour, and red while it reads "Cancel".
    auto textColour = [&] {
        // Qt applies a widget's style lazily; polishing it first makes the palette read here the
        // one the button is drawn with.
        page->selectToggle()->ensurePolished();
        return page->selectToggle()->palette().color(QPalette::ButtonText);
    };
    EXPECT_EQ(textColour(), AppThemeExtension::current().accentColor);
    page->selectToggle()->click();
    ASSERT_EQ(page->selectToggle()->text(), "Cancel");
    EXPECT_EQ(textColour(), QColor(0xFFF44336));
    // A second press leaves select mode, so the colour has to follow the state in both directions
    // and not just change once.
    page->selectToggle()->click();
    EXPECT_EQ(textColour(), AppThemeExtension::current().accentColor);
}

TEST_F(DeviceNoticePageTest, TheToolbarsIconsAreTheShapesTheyName)
{
    auto page = openWith({});
    // Each icon is rendered at 48 by 48 and compared with the shape it should show;
    // iconDepartures() gives its findings as text, so an empty string is a match and anything else
    // appears in the failure message. Both "mark read" buttons share the double check.
    const struct {
        const char* where;
        QPixmap drawn;
        testsupport::IconShape shape;
    } cases[] = {
        { "multi select", page->selectToggle()->icon().pixmap(48, 48), testsupport::IconShape::Checklist },
        { "mark all read", page->markAllButton()->icon().pixmap(48, 48),
            testsupport::IconShape::DoubleCheck },
        { "delete all", page->deleteAllButton()->icon().pixmap(48, 48), testsupport::IconShape::Sweep },
        { "mark selected read", page->markSelectedButton()->icon().pixmap(48, 48),
            testsupport::IconShape::DoubleCheck },
    };
    for (const auto& c : cases)
        EXPECT_EQ(testsupport::iconDepartures(c.drawn, c.shape), "")
            << c.where << " as a " << testsupport::iconShapeName(c.shape);
}

TEST_F(DeviceNoticePageTest, ALongMessageIsTwoLinesEndingInAnEllipsis)
{
    // Pieces are added until the text has at least 600 characters. The running number keeps the
    // pieces from being identical, and the mixed scripts give glyphs of different widths, so a cut
    // made by counting characters would not fit the label.
    QString message;
    for (int i = 0; message.size() < 600; ++i)
        message += QStringLiteral("电压超出上限 voltage above the upper limit %1 ").arg(i);
    // The stored notice is changed before the page opens, because the page only sees what its
    // query returns.
    fake.service().withState([&](fake::FakeState& st) {
        st.accounts.at(listpages::kDemoPhone.toStdString()).deviceNotices[0]["Message"]
            = message.toStdString();
    });
    auto page = openWith({});
    // The service's first notice is the list's last: scrolled to, it is built.
    scrollToEnd(*page);
    // The second width shows that the text is cut again when the page is resized, rather than once
    // when the card is built.
    for (const int width : { 800, 1200 }) {
        page->resize(width, 800);
        QCoreApplication::processEvents();
        // The card is looked up again by its full message at each width, so the test does not rely
        // on the same widget surviving a resize.
        HoverNoticeCard* card = nullptr;
        for (auto* c : page->cards())
            if (c->messageText() == message)
                card = c;
        ASSERT_TRUE(card);
        auto* label = card->findChild<QLabel*>("noticeMessage");
        ASSERT_TRUE(label);
        // The label holds its lines already broken by newlines, so splitting its text gives
        // exactly the lines that are drawn.
        const QStringList lines = label->text().split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 2) << width;
        EXPECT_TRUE(lines[1].endsWith(QChar(0x2026))) << width;
        // The first line must be an unaltered start of the message; only the second may lose text
        // to the ellipsis.
        EXPECT_TRUE(message.startsWith(lines[0])) << width;
        // Both lines fit the label, which fits the card.
        for (const QString& line : lines)
            EXPECT_LE(label->fontMetrics().horizontalAdvance(line), label->contentsRect().width()) << width;
        EXPECT_GE(label->height(), 2 * label->fontMetrics().height()) << width;
        EXPECT_LE(label->mapTo(card, QPoint(label->width(), label->height())).x(), card->width()) << width;
        // The tooltip is where the reader still finds the full text of a cut message.
        EXPECT_EQ(label->toolTip(), message);
    }
    // A short message stays whole, on one line.
    HoverNoticeCard* shortOne = page->cards().first();
    // Guards the checks below: they mean something only if this card belongs to a different notice
    // than the long one.
    ASSERT_NE(shortOne->messageText(), message);
    auto* other = shortOne->findChild<QLabel*>("noticeMessage");
    EXPECT_EQ(other->text(), shortOne->messageText());
    // A tooltip is set only where text was cut, so a message that fits has none.
    EXPECT_TRUE(other->toolTip().isEmpty());
}

TEST_F(DeviceNoticePageTest, ThousandsOfNoticesBuildOnlyTheCardsInReach)
{
    answer("/devicenotice/query", { { "code", 0 }, { "data", manyDeviceNotices(3000) } });
    auto page = openWith({});
    ASSERT_EQ(page->controller()->shownList().size(), 3000);
    ASSERT_FALSE(page->cards().isEmpty());
    // The bound only has to be far below 3000: it shows that cards are built for the view and its
    // surroundings, without fixing how many that is.
    EXPECT_LT(page->cards().size(), 60);
    // The service lists the oldest first, so the last of the 3000 entries is at the top.
    EXPECT_EQ(page->cards().first()->nameText(), "Collector 2999");
    // The cards stand one under the other, none over the next.
    for (int i = 1; i < page->cards().size(); ++i)
        EXPECT_GE(page->cards()[i]->y(), page->cards()[i - 1]->geometry().bottom() + 1) << i;

    scrollToEnd(*page);
    // Checked again after the scroll, since cards left behind at the top must not pile up while
    // those at the end are built.
    EXPECT_LT(page->cards().size(), 60);
    EXPECT_EQ(page->cards().last()->nameText(), "Collector 0");
    EXPECT_TRUE(page->cards().last()->isVisible());
    // A card built by scrolling acts for its own position.
    page->selectToggle()->click();
    ASSERT_TRUE(page->cards().last()->checkBox());
    page->cards().last()->checkBox()->click();
    // "Collector 0" has Id 1 but stands last of 3000, so 2999 is its position in the list and not
    // its Id.
    EXPECT_TRUE(page->controller()->isSelected(2999));
    EXPECT_EQ(page->selectedCountText(), "1 items selected");
    EXPECT_TRUE(page->cards().last()->checkBox()->isChecked());
}

TEST_F(DeviceNoticePageTest, AHugeMessageIsCutOnItsCardAndOpensWhole)
{
    const std::string huge = longMessage(100000);
    answer("/devicenotice/query",
        { { "code", 0 },
            { "data",
                Json::array({ { { "Id", 1 }, { "Read", true }, { "DeviceName", "a" }, { "Message", huge } },
                    { { "Id", 2 }, { "Read", false }, { "DeviceName", "b" }, { "Message", "short" } } }) } });
    // Listed second, the short notice is the newer one and becomes card 0; the huge one becomes
    // card 1.
    auto page = openWith({});
    ASSERT_EQ(page->cards().size(), 2);
    emit page->cards()[0]->clicked(); // a short message: marked read, nothing opens
    ASSERT_TRUE(waitUntil([&] { return fake.lastRequest("/v2/devicenotice/read").has_value(); }));
    EXPECT_TRUE(page->findChildren<NoticeTextDialog*>().isEmpty());

    // The card keeps the whole message while its label is given a bounded piece of it, which keeps
    // layout cheap and still lets a click open everything.
    HoverNoticeCard* card = page->cards()[1];
    EXPECT_EQ(card->messageText().size(), 100000);
    auto* label = card->findChild<ElidedLabel*>("noticeMessage");
    ASSERT_TRUE(label);
    EXPECT_LE(label->fullText().size(), NoticeText::kRowChars);
    // One newline means two lines, the same limit as for any other message on a card.
    EXPECT_EQ(label->text().count(QLatin1Char('\n')), 1);
    emit card->clicked(); // read already: no request, but the whole message opens
    auto* whole = dialogOf<NoticeTextDialog>(page.get());
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->text(), QString::fromStdString(huge));
    // The one request is the short notice's; opening the huge one added none.
    EXPECT_EQ(fake.requestsTo("/v2/devicenotice/read").size(), 1u);
}

// Every text on a notice's row is cut to the rows' bound, a "Date" that
// reads as no date as much as the message: a megabyte laid out in one label
// held the list still for a second as the row came into view.
void expectEveryTextBounded(const QWidget* row)
{
    // The search goes through all levels below the row, so a label added to the row later is
    // covered too; its object name tells which one broke the bound.
    for (const QLabel* label : row->findChildren<const QLabel*>()) {
        // The shown text gets a margin of 64 over the bound because it can hold line breaks and an
        // ellipsis that its source text does not have.
        EXPECT_LE(label->text().size(), NoticeText::kRowChars + 64) << label->objectName().toStdString();
        if (const auto* elided = qobject_cast<const ElidedLabel*>(label)) {
            EXPECT_LE(elided->fullText().size(), NoticeText::kRowChars) << label->objectName().toStdString();
        }
    }
}

TEST_F(NoticePagesTest, EveryTextOfANoticesCardIsBoundedItsDateToo)
{
    const std::string huge = longMessage(1024 * 1024);
    // A readable date and time fills the first 19 characters and a megabyte of letters follows, so
    // this entry tests the tail, while the entries whose date is `huge` test a date that cannot be
    // read at all.
    const std::string date = "2026-12-01 08:00:00" + huge;
    const Json devices = Json::array({ { { "Id", 1 }, { "Read", false }, { "DeviceId", huge },
        { "DeviceName", huge }, { "Message", huge }, { "Date", huge } } });
    const Json systems = Json::array(
        { { { "Id", 1 }, { "Read", false }, { "Title", huge }, { "Message", huge }, { "Date", huge } },
            { { "Id", 2 }, { "Read", false }, { "Title", "t" }, { "Message", "m" }, { "Date", date } } });
    answer("/devicenotice/query", { { "code", 0 }, { "data", devices } });
    answer("/systemnotice/query", { { "code", 0 }, { "data", systems } });
    // A hundred characters are enough to recognise the huge text at the start of a field that has
    // been cut.
    const QString opening = QString::fromStdString(huge.substr(0, 100));

    DeviceNoticeViewDesktop notices;
    notices.resize(1000, 800);
    notices.show();
    ASSERT_TRUE(waitUntil([&] { return notices.cards().size() == 1; }));
    EXPECT_TRUE(notices.cards()[0]->dateText().startsWith(opening));
    expectEveryTextBounded(notices.cards()[0]);

    // The route is switched before the page is built, as for the other system-notice tests.
    router.current = "/system_notices";
    SystemNoticeViewDesktop system;
    system.resize(900, 800);
    system.show();
    ASSERT_TRUE(waitUntil([&] { return system.items().size() == 2; }));
    for (const SystemNoticeItem* item : system.items())
        expectEveryTextBounded(item);
    // Newest first: a date that reads keeps its own form, what follows it dropped.
    EXPECT_EQ(system.items()[0]->dateText(), "2026-12-01 08:00:00");
    EXPECT_TRUE(system.items()[1]->dateText().startsWith(opening));
}

TEST_F(DeviceNoticePageTest, FromACardOneDeviceWithItsHeader)
{
    // The header's name and ID come from this argument, and the ID also goes to the service as
    // "device_id", so the narrowing is done by the query and no search field is offered.
    auto page = openWith(QVariantMap { { "deviceId", "D4A1000001" }, { "deviceName", "直流采集器 D4" } });
    EXPECT_FALSE(page->searchField());
    ASSERT_TRUE(page->deviceHeader());
    EXPECT_EQ(page->headerName(), "直流采集器 D4");
    EXPECT_EQ(page->headerId(), "Device ID: D4A1000001");
    ASSERT_FALSE(page->cards().isEmpty());
    for (auto* card : page->cards())
        EXPECT_EQ(card->nameText(), "直流采集器 D4");
    // The optional can be dereferenced because openWith() has already waited for a request on this
    // path.
    EXPECT_EQ(fake.lastRequest("/v2/devicenotice/query")->queryValue("device_id").value_or(""), "D4A1000001");
}

TEST_F(DeviceNoticePageTest, ClicksReadAndSelectModeDeletesTheSelection)
{
    // Reversed on the page, these become card 0 with Id 3, card 1 with Id 2 and card 2 with Id 1.
    // Id 2 has no device name and Id 3 no date, so missing fields are covered as well.
    answer("/devicenotice/query",
        { { "code", 0 },
            { "data",
                Json::array({ { { "Id", 1 }, { "Read", true }, { "DeviceId", "A1" }, { "DeviceName", "a" },
                                  { "Message", "m1" }, { "Date", "2024-05-06T07:08:09.123Z" } },
                    { { "Id", 2 }, { "Read", false }, { "DeviceId", "B2" }, { "Message", "m2" },
                        { "Date", "short" } },
                    { { "Id", 3 }, { "Read", false }, { "DeviceId", "C3" }, { "DeviceName", "c" } } }) } });
    auto page = openWith({});
    ASSERT_EQ(page->cards().size(), 3);
    EXPECT_EQ(page->cards()[1]->nameText(), "Unknown device");
    // A date that cannot be read is shown as it came instead of being left out.
    EXPECT_EQ(page->cards()[1]->dateText(), "short");
    // The "T" becomes a space and the fraction and "Z" are dropped; the hour stays as sent.
    EXPECT_EQ(page->cards()[2]->dateText(), "2024-05-06 07:08:09");
    EXPECT_FALSE(page->cards()[2]->readButton()); // a read notice offers delete only
    EXPECT_TRUE(page->cards()[2]->deleteButton());

    // The read card is clicked first so that the single request counted below, with Id 3, proves
    // that this click sent nothing.
    emit page->cards()[2]->clicked(); // read: nothing sent
    emit page->cards()[0]->clicked();
    ASSERT_TRUE(waitUntil([&] { return fake.lastRequest("/v2/devicenotice/read").has_value(); }));
    EXPECT_EQ(fake.requestsTo("/v2/devicenotice/read").size(), 1u);
    EXPECT_EQ(fake.lastRequest("/v2/devicenotice/read")->json, Json({ { "Id", 3 } }));
    ASSERT_TRUE(waitUntil([&] { return !page->cards()[0]->isUnread(); }));

    page->selectToggle()->click();
    EXPECT_EQ(page->selectToggle()->text(), "Cancel");
    EXPECT_TRUE(page->selectionBar()->isVisible());
    ASSERT_TRUE(page->cards()[0]->checkBox());
    EXPECT_FALSE(page->cards()[0]->deleteButton()); // no action buttons in select mode
    // In select mode a click on the card selects it instead of marking it read. One card is chosen
    // by its body and the other by its check box, so both ways must count.
    emit page->cards()[0]->clicked();
    page->cards()[2]->checkBox()->click();
    EXPECT_EQ(page->selectedCountText(), "2 items selected");
    page->deleteSelectedButton()->click();
    auto* confirm = dialogOf<ConfirmDialog>(page.get());
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->findChild<QLabel*>("message")->text(), "Are you sure to delete selected notices?");
    confirm->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return page->cards().size() == 1; }));
    // The Ids follow the order of the list, so card 0 gives 3 and card 2 gives 1; Id 2 was not
    // chosen and is the card that remains.
    EXPECT_EQ(fake.lastRequest("/v2/devicenotice/delete")->json, Json({ { "Ids", Json::array({ 3, 1 }) } }));
    EXPECT_FALSE(page->selectionBar()->isVisible());
    EXPECT_EQ(page->selectToggle()->text(), "Multi Select");

    page->deleteAllButton()->click();
    confirm = dialogOf<ConfirmDialog>(page.get());
    ASSERT_TRUE(confirm);
    // Cancelling must leave both the list and the service alone: the one delete request counted
    // below is the earlier one.
    confirm->cancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !confirm->isVisible(); }));
    EXPECT_EQ(page->cards().size(), 1);
    EXPECT_EQ(fake.requestsTo("/v2/devicenotice/delete").size(), 1u);
}

TEST_F(DeviceNoticePageTest, TheControllerLivesAsLongAsThePage)
{
    auto page = openWith({});
    EXPECT_EQ(Registry::instance().find<DeviceNoticeController>(), page->controller());
    // Destroying the page has to take its controller out of the registry too, or the next page
    // would find the old one.
    page.reset();
    EXPECT_FALSE(Registry::instance().isRegistered<DeviceNoticeController>());
}

// ---- system notices ----

class SystemNoticePageTest : public NoticePagesTest
{
protected:
    void SetUp() override
    {
        NoticePagesTest::SetUp();
        // The page acts on a failed query according to the current route, so the router has to
        // name this page while it is shown.
        router.current = "/system_notices";
        // The opener is set on the class, not on one page, so it is in place before any page
        // exists. It records the link and reports success, so no browser is started.
        SystemNoticeViewDesktop::setUrlOpener([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });
    }
    void TearDown() override
    {
        // The opener captures this fixture and would outlive it; clearing it keeps a later test
        // from calling into a destroyed object.
        SystemNoticeViewDesktop::setUrlOpener({});
        NoticePagesTest::TearDown();
    }
    std::unique_ptr<SystemNoticeViewDesktop> openPage()
    {
        auto page = std::make_unique<SystemNoticeViewDesktop>();
        page->resize(900, 800);
        page->show();
        // Counting from here lets a test open several pages: each opening waits for its own query
        // instead of being satisfied by an earlier one.
        const auto before = fake.requestsTo("/systemnotice/query").size();
        EXPECT_TRUE(waitUntil([&] {
            return fake.requestsTo("/systemnotice/query").size() > before && !page->controller()->isLoading();
        }));
        return page;
    }
    QStringList opened;
};

TEST_F(SystemNoticePageTest, NewestFirstCountedAndOnlyWebLinksOpen)
{
    auto page = openPage();
    ASSERT_EQ(page->items().size(), 4);
    // The count covers all notices, read or not: it is 4 here and still 4 after two have been
    // marked read.
    EXPECT_EQ(Registry::instance().find<UserMenuController>()->systemNoticeCount(), 4);
    // Newest first: the file: link, the blank link, no link, the https link.
    EXPECT_EQ(page->items()[0]->titleText(), "本地文件");
    EXPECT_EQ(page->items()[0]->dateText(), "2026-12-15 18:00:00");
    EXPECT_TRUE(page->items()[0]->detailsLine());
    EXPECT_FALSE(page->items()[1]->detailsLine()); // blank
    EXPECT_FALSE(page->items()[2]->detailsLine()); // none
    EXPECT_TRUE(page->items()[3]->detailsLine());

    emit page->items()[3]->activated(); // already read: no request, the link still opens
    EXPECT_EQ(opened, QStringList { "https://example.com/welcome" });
    // The request counted below is this notice's, which also shows that the read one before it
    // sent nothing.
    emit page->items()[2]->activated(); // no link: marked read, nothing opened
    ASSERT_TRUE(waitUntil([&] { return fake.lastRequest("/systemnotice/read").has_value(); }));
    EXPECT_EQ(fake.requestsTo("/systemnotice/read").size(), 1u);
    EXPECT_EQ(opened.size(), 1);

    emit page->items()[0]->activated(); // file: never opened, still marked read
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(toasts.texts().last(), "Cannot open link");
    ASSERT_TRUE(waitUntil([&] { return fake.requestsTo("/systemnotice/read").size() == 2u; }));
    // Id 4 is the newest notice. It travels as text in the request's fields, whereas a device
    // notice's Id goes as a JSON number.
    EXPECT_EQ(fake.lastRequest("/systemnotice/read")->fields, (fake::Fields { { "Id", "4" } }));
    EXPECT_EQ(Registry::instance().find<UserMenuController>()->systemNoticeCount(), 4);
}

TEST_F(SystemNoticePageTest, ThousandsOfNoticesBuildOnlyTheItemsInReachAndALongOneOpensWhole)
{
    const std::string huge = longMessage(100000);
    Json list = Json::array();
    // Only the last entry, which becomes the newest, has the huge message. None has a "Read"
    // field, and the requests below show that such a notice counts as unread.
    for (int i = 0; i < 3000; ++i)
        list.push_back({ { "Id", i + 1 }, { "Title", "Notice " + std::to_string(i) },
            { "Message", i == 2999 ? huge : "tonight" }, { "Date", "2026-12-01 08:00:00" } });
    answer("/systemnotice/query", { { "code", 0 }, { "data", list } });
    auto page = openPage();
    ASSERT_EQ(page->controller()->notices().size(), 3000);
    ASSERT_FALSE(page->items().isEmpty());
    EXPECT_LT(page->items().size(), 60);
    SystemNoticeItem* newest = page->items().first();
    EXPECT_EQ(newest->titleText(), "Notice 2999");
    auto* label = newest->findChild<ElidedLabel*>("systemNoticeMessage");
    ASSERT_TRUE(label);
    EXPECT_LE(label->fullText().size(), NoticeText::kRowChars);
    // Breaks are counted, so one is added to get lines: two newlines are three lines.
    EXPECT_LE(label->text().count(QLatin1Char('\n')) + 1, SystemNoticeItem::kMessageLines);
    // Every line it shows is drawn whole: none is cut at the label's foot.
    const QRect drawn = label->fontMetrics().boundingRect(
        QRect(0, 0, label->width(), 1 << 20), Qt::AlignLeft | Qt::AlignTop, label->text());
    EXPECT_GE(label->contentsRect().height(), drawn.height());
    emit newest->activated();
    auto* whole = dialogOf<NoticeTextDialog>(page.get());
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->text(), QString::fromStdString(huge));
    ASSERT_TRUE(waitUntil([&] { return fake.lastRequest("/systemnotice/read").has_value(); }));
    // The huge notice is unread, so one click both opens it and marks it read; entry 2999 has Id
    // 3000.
    EXPECT_EQ(fake.lastRequest("/systemnotice/read")->fields, (fake::Fields { { "Id", "3000" } }));
    whole->close();

    scrollToEnd(*page);
    EXPECT_LT(page->items().size(), 60);
    EXPECT_EQ(page->items().last()->titleText(), "Notice 0");
    emit page->items().last()->activated(); // a short message opens nothing
    ASSERT_TRUE(waitUntil([&] { return fake.requestsTo("/systemnotice/read").size() == 2u; }));
    EXPECT_EQ(fake.lastRequest("/systemnotice/read")->fields, (fake::Fields { { "Id", "1" } }));
    // A closed dialog may still exist as a child of the page, so visibility is checked rather than
    // absence.
    for (auto* d : page->findChildren<NoticeTextDialog*>())
        EXPECT_FALSE(d->isVisible());
}

TEST_F(SystemNoticePageTest, ALongTitleIsOneLineEndingInAnEllipsis)
{
    const std::string title = longMessage(400);
    answer("/systemnotice/query",
        { { "code", 0 },
            { "data", Json::array({ { { "Id", 1 }, { "Title", title }, { "Message", "tonight" } } }) } });
    auto page = openPage();
    ASSERT_EQ(page->items().size(), 1);
    SystemNoticeItem* item = page->items().first();
    EXPECT_EQ(item->titleText(), QString::fromStdString(title));
    auto* label = item->findChild<QLabel*>("systemNoticeTitle");
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026)));
    // The title itself has no line break, so a newline here would mean it had been wrapped instead
    // of cut.
    EXPECT_FALSE(label->text().contains(QLatin1Char('\n')));
    // Within its card, which is within the page.
    QWidget* card = label->parentWidget();
    // The label's geometry is in its parent's coordinates, as is the parent's contentsRect(), so
    // the two right edges compare directly.
    EXPECT_LE(label->geometry().right(), card->contentsRect().right());
    EXPECT_LE(card->width(), page->width());
}

TEST_F(SystemNoticePageTest, ViewDetailsStandsRightBelowAShortMessage)
{
    auto page = openPage();
    SystemNoticeItem* item = page->items()[0]; // one line of message, and a link
    ASSERT_TRUE(item->detailsLine());
    auto* message = item->findChild<QLabel*>("systemNoticeMessage");
    ASSERT_TRUE(message);
    EXPECT_FALSE(message->text().contains(QLatin1Char('\n')));
    // The message takes its shown lines once it has its width, and the row's
    // layout follows in a later pass.
    const auto gap = [&] { return item->detailsLine()->geometry().top() - message->geometry().bottom() - 1; };
    EXPECT_TRUE(waitUntil([&] { return gap() == 8; })) << gap();
    // Less than two line heights rules out a label that keeps room for the lines its short message
    // does not use.
    EXPECT_LT(message->height(), 2 * message->fontMetrics().lineSpacing());
}

// Each card is as tall as what it holds: 12 under its last line (or under
// the picture, where that reaches lower), whatever the message's length,
// and the next time line 8 below it (4 under the card, 4 more above the
// line); a message of many lines keeps three.
TEST_F(SystemNoticePageTest, EachCardIsAsTallAsItsLinesWithTwelveUnderThem)
{
    // A fresh page is opened for each width, because the width decides how the long message breaks
    // and so how tall its card is.
    for (const int width : { 1200, 800 }) {
        SCOPED_TRACE(width);
        answer("/systemnotice/query",
            { { "code", 0 },
                { "data",
                    Json::array({ { { "Id", 1 }, { "Title", "Short" }, { "Message", "tonight" } },
                        { { "Id", 2 }, { "Title", "Linked" }, { "Message", "tonight" },
                            { "Url", "https://example.com/a" } },
                        { { "Id", 3 }, { "Title", "Long" }, { "Message", longMessage(2000) } } }) } });
        auto page = openPage();
        page->resize(width, 800);
        QCoreApplication::processEvents();
        const QList<SystemNoticeItem*> items = page->items();
        ASSERT_EQ(items.size(), 3);
        // Maps the point just past the widget's last row, so subtracting two such values gives the
        // free space without a correction by 1.
        auto bottomOf
            = [](const QWidget* w, const QWidget* in) { return w->mapTo(in, QPoint(0, w->height())).y(); };
        for (SystemNoticeItem* item : items) {
            SCOPED_TRACE(item->titleText().toStdString());
            auto* message = item->findChild<QLabel*>("systemNoticeMessage");
            auto* tile = item->findChild<QLabel*>("systemNoticeTile");
            ASSERT_TRUE(message && tile);
            ClickableCard* card = item->card();
            // 12 inside the card's edge (its 1-wide border), above as below.
            const int above = tile->mapTo(card, QPoint(0, 0)).y();
            EXPECT_EQ(above, 12 + 1);
            ASSERT_TRUE(waitUntil([&] {
                // The last line is the link where there is one and the message otherwise; the tile
                // counts as well because beside a short text it can reach lower.
                const int last = std::max(bottomOf(item->detailsLine() ? item->detailsLine() : message, card),
                    bottomOf(tile, card));
                return card->height() - last == above;
            })) << card->height()
                << " for the last line at "
                << bottomOf(item->detailsLine() ? item->detailsLine() : message, card);
            EXPECT_LE(message->text().count(QLatin1Char('\n')), 2);
        }
        // Rows follow each other: the card, 4 under it, the next row.
        for (int i = 0; i + 1 < items.size(); ++i)
            EXPECT_EQ(items[i + 1]->geometry().top(), items[i]->geometry().bottom() + 1);
        for (SystemNoticeItem* item : items)
            EXPECT_EQ(item->height() - bottomOf(item->card(), item), 4);
    }
}

TEST_F(SystemNoticePageTest, AReadNoticesTileIsTheInputColourFadedOverTheCard)
{
    auto page = openPage();
    SystemNoticeItem* read = page->items()[3]; // the oldest notice is read
    auto* tile = read->findChild<QLabel*>("systemNoticeTile");
    ASSERT_TRUE(tile);
    // The grabbed image is in device pixels, so the point below is scaled by the image's ratio
    // before its pixel is read.
    const QImage shot = read->grab().toImage();
    // The tile's top edge, clear of its icon.
    const QPoint at = tile->mapTo(read, QPoint(tile->width() / 2, 3)) * shot.devicePixelRatio();
    const auto& theme = AppThemeExtension::current();
    // At 0.8 a channel of 100 over a card of 200 gives 0.8 * 100 + 0.2 * 200 = 120; the tolerance
    // of 2 leaves room for rounding, so 118 to 122 would pass.
    const QColor want = composite(withAlpha(theme.inputBackgroundColor, 0.8), theme.cardBackgroundColor);
    const QColor got = shot.pixelColor(at);
    EXPECT_NEAR(got.red(), want.red(), 2);
    EXPECT_NEAR(got.green(), want.green(), 2);
    EXPECT_NEAR(got.blue(), want.blue(), 2);
}

TEST_F(SystemNoticePageTest, TheTilesShowASheetFilledWhenUnreadAndOutlinedWhenRead)
{
    auto page = openPage();
    ASSERT_EQ(page->items().size(), 4);
    auto tile = [](SystemNoticeItem* item) {
        auto* t = item->findChild<QLabel*>("systemNoticeTile");
        // A missing tile gives an empty pixmap, so the comparison reports it instead of the test
        // crashing on a null pointer.
        return t ? t->pixmap() : QPixmap();
    };
    EXPECT_EQ(testsupport::iconDepartures(tile(page->items()[0]), testsupport::IconShape::FeedFilled), "");
    EXPECT_EQ(testsupport::iconDepartures(tile(page->items()[3]), testsupport::IconShape::FeedOutline), "");
}

TEST_F(SystemNoticePageTest, HoldingANoticeDeletesItAfterConfirmation)
{
    auto page = openPage();
    // The four notices have Ids 4 to 1 from the top, so the second item is Id 3, the one the
    // delete request must name.
    emit page->items()[1]->longPressed();
    auto* confirm = dialogOf<ConfirmDialog>(page.get());
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->findChild<QLabel*>("message")->text(), "Are you sure to delete this notice?");
    confirm->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return page->items().size() == 3; }));
    EXPECT_EQ(fake.lastRequest("/systemnotice/delete")->fields, (fake::Fields { { "Id", "3" } }));
    // Deleting lowers the count, unlike marking as read, which leaves it alone.
    EXPECT_EQ(Registry::instance().find<UserMenuController>()->systemNoticeCount(), 3);
}

TEST_F(SystemNoticePageTest, AFailedQueryClosesThePageOnceAndOnlyWhileShown)
{
    // The fault stays in place for the whole test, so all three queries below fail. openPage()
    // still returns, since a failed query also counts as a request and ends the loading.
    fake.service().addFault({ .path = "/systemnotice/query", .status = 500 });
    auto page = openPage();
    ASSERT_TRUE(waitUntil([&] { return router.calls.contains("pop"); }));
    EXPECT_EQ(toasts.texts(), QStringList { "Server communication failed, please re-enter" });
    // The recorded pop does not remove the page, so it can fail a second time: that adds a toast
    // but must not go back again, which would close the page beneath.
    page->controller()->querySystemNotices();
    ASSERT_TRUE(waitUntil([&] { return toasts.texts().size() == 2; }));
    EXPECT_EQ(router.calls.count("pop"), 1);

    router.calls.clear();
    router.current = "/home"; // the user has moved on
    // The failure is still announced by a third toast, but with another route in front a pop would
    // close the wrong page.
    auto second = openPage();
    ASSERT_TRUE(waitUntil([&] { return toasts.texts().size() == 3; }));
    EXPECT_TRUE(router.calls.isEmpty());
}

}

} // namespace notice_pages_test
