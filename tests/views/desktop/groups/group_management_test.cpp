// The group management page against the service stand-in, widgets offscreen.
#include "widgets/lists/list_pages_env.h"

#include "views/desktop/groups/group_management_desktop.h"
#include "widgets/confirm_dialog.h"
#include "widgets/page_app_bar.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace group_management_test
{

using testsupport::waitUntil;

namespace
{

class GroupPageTest : public listpages::ListPagesTest
{
protected:
    bool withDevices() const override { return true; }
    void SetUp() override
    {
        ListPagesTest::SetUp();
        page = std::make_unique<GroupManagementDesktopPage>(PageServices::fromRegistry());
        page->resize(1000, 800);
        page->show();
        // Two list requests belong to opening the page, and the list must be showing before a test
        // may touch a card. This also fixes the baseline for the tests that count requests. A
        // fatal failure here makes GoogleTest skip the test body.
        ASSERT_TRUE(waitUntil([&] {
            return fake.requestsTo("/v2/group/list").size() >= 2
                && page->state() == GroupManagementDesktopPage::State::List;
        }));
    }
    void TearDown() override
    {
        // The page was built from the registry's services, so it goes before the base class takes
        // its environment down. Left to the member's destructor, it would outlive TearDown.
        page.reset();
        ListPagesTest::TearDown();
    }
    // Searches the cards the page has now and returns null if none carries the name. The tests
    // call it again after each reload instead of keeping a card pointer across one.
    HoverGroupCard* card(const QString& name)
    {
        for (auto* c : page->groupCards())
            if (c->nameText() == name)
                return c;
        return nullptr;
    }
    QStringList dialogRows(QDialog* d)
    {
        QStringList out;
        for (auto* l : d->findChildren<QLabel*>("deviceId"))
            out << l->text();
        return out;
    }
    std::unique_ptr<GroupManagementDesktopPage> page;
};

TEST_F(GroupPageTest, CardsShowTheListAndANameDialogSendsTrimmedNamesOnly)
{
    const auto seeded = testsupport::demoseed::groups();
    ASSERT_EQ(page->groupCards().size(), seeded.size());
    for (const auto& g : seeded) {
        ASSERT_TRUE(card(g.name)) << g.name.toStdString();
        EXPECT_EQ(card(g.name)->countText(), QStringLiteral("Device Count: %1").arg(g.devices));
    }

    page->createButton()->click();
    // The dialog deletes itself once it closed: watched through a guard.
    QPointer<GroupNameDialog> dialog = dialogOf<GroupNameDialog>(page.get());
    ASSERT_TRUE(dialog);
    // A name of blanks only is empty after trimming, so confirming must leave the dialog open and
    // send no request.
    dialog->field()->setText("   ");
    dialog->confirmButton()->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(fake.requestsTo("/v2/group/create").empty());
    EXPECT_FALSE(toasts.texts().contains("分组名称不能为空")); // nothing sent, nothing said

    // 43 characters are typed, two blanks before and one after the 40 letters, and exactly the 40
    // letters must arrive.
    const QString forty = QString(40, QLatin1Char('n'));
    dialog->field()->setText("  " + forty + " ");
    dialog->confirmButton()->click();
    // A null guard and a hidden dialog both count as closed, and the null test comes first so that
    // a deleted dialog is not dereferenced. The card is awaited as well, because it only appears
    // once the list shows the new group.
    ASSERT_TRUE(waitUntil([&] { return (!dialog || !dialog->isVisible()) && card(forty); }));
    EXPECT_EQ(fake.lastRequest("/v2/group/create")->fields,
        (fake::Fields { { "group_name", forty.toStdString() } }));
    EXPECT_TRUE(toasts.texts().contains("创建分组成功"));

    card(forty)->editButton()->click();
    dialog = dialogOf<GroupNameDialog>(page.get());
    ASSERT_TRUE(dialog);
    // The edit button opens the same dialog type as creation, here filled with the current name.
    EXPECT_EQ(dialog->field()->text(), forty);
    dialog->field()->setText("实验室");
    dialog->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return card("实验室") != nullptr; }));

    card("实验室")->deleteButton()->click();
    auto* confirm = dialogOf<ConfirmDialog>(page.get());
    ASSERT_TRUE(confirm);
    EXPECT_TRUE(confirm->findChild<QLabel*>("message")->text().contains("\"实验室\""));
    confirm->confirmButton()->click();
    // Creation had raised the count by one, so it must fall back to the seeded number, and the
    // name that goes must be the renamed one.
    ASSERT_TRUE(waitUntil([&] { return page->groupCards().size() == seeded.size() && !card("实验室"); }));
    // Opening accounts for two requests and each of the three changes for one, 2 + 3 = 5. The
    // exact count also catches a reload too many.
    EXPECT_EQ(fake.requestsTo("/v2/group/list").size(), 5u); // opening, create, rename, delete
}

TEST_F(GroupPageTest, ATickAssignsReloadsDevicesAndReopensWhileCountsWait)
{
    card("机房")->assignButton()->click();
    auto* dialog = dialogOf<QDialog>(page.get(), "AssignDeviceDialog");
    ASSERT_TRUE(dialog);
    QCheckBox* h4 = nullptr;
    for (auto* row : dialog->findChildren<QWidget*>("assignRow"))
        if (row->property("deviceId").toString() == "H4A1000001")
            h4 = row->findChild<QCheckBox*>("assignBox");
    ASSERT_TRUE(h4);
    EXPECT_FALSE(h4->isChecked()); // in another group: unticked, unmarked
    // Taken before the click, so that a later, larger count proves the devices were loaded again
    // because of the assignment.
    const auto devicesBefore = fake.requestsTo("/v2/bind/query").size();
    h4->click();
    // The tick replaces the dialog with a new object, so the wait is for a different address. From
    // here on the old pointer is only compared, and the old checkbox is not used again.
    ASSERT_TRUE(waitUntil([&] {
        auto* again = dialogOf<QDialog>(page.get(), "AssignDeviceDialog");
        return again && again != dialog;
    }));
    EXPECT_EQ(fake.lastRequest("/v2/group/assign")->fields,
        (fake::Fields { { "device_id", "H4A1000001" }, { "group_id", "2" } }));
    EXPECT_TRUE(toasts.texts().contains("分配设备成功"));
    EXPECT_GT(fake.requestsTo("/v2/bind/query").size(), devicesBefore);
    auto* reopened = dialogOf<QDialog>(page.get(), "AssignDeviceDialog");
    for (auto* row : reopened->findChildren<QWidget*>("assignRow")) {
        if (row->property("deviceId").toString() == "H4A1000001") {
            EXPECT_TRUE(row->findChild<QCheckBox*>("assignBox")->isChecked());
        }
    }
    // Assigning reloads the devices but not the groups, and the card's number comes from the group
    // list. It therefore stays at 2 here and becomes 3 after the refresh below.
    EXPECT_EQ(card("机房")->countText(), "Device Count: 2"); // until the next group-list load
    reopened->reject();

    page->refreshButton()->click();
    // The card is checked for null on each poll, since the list may not hold it while the reload
    // is running.
    ASSERT_TRUE(waitUntil([&] { return card("机房") && card("机房")->countText() == "Device Count: 3"; }));
}

TEST_F(GroupPageTest, TheDevicesDialogIsASnapshotOfTheRegistry)
{
    emit card("机房")->openDevices();
    auto* dialog = dialogOf<QDialog>(page.get(), "GroupDevicesDialog");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialogRows(dialog), (QStringList { "D4A1000001", "E6A1000001" }));
    // Passing no group takes the device out of its group. The refresh then brings the change to
    // the device list, yet the open dialog must keep both rows.
    testsupport::runTask(groups->assignDeviceToGroup("D4A1000001", std::nullopt));
    testsupport::runTask(devices->refreshDevices());
    EXPECT_EQ(dialogRows(dialog), (QStringList { "D4A1000001", "E6A1000001" }));
    dialog->reject();
}

TEST_F(GroupPageTest, AFailedDeletionKeepsItsConfirmationOpen)
{
    // The fault answers one request only, so the first deletion is refused with this message and
    // the second one gets through.
    fake.service().addFault({ .path = "/v2/group/delete",
        .replyBody = nlohmann::ordered_json { { "code", 5001 }, { "msg", "分组不存在" } },
        .times = 1 });
    card("机房")->deleteButton()->click();
    QPointer<ConfirmDialog> confirm = dialogOf<ConfirmDialog>(page.get());
    ASSERT_TRUE(confirm);
    confirm->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return toasts.texts().contains("分组不存在"); }));
    ASSERT_TRUE(confirm && confirm->isVisible());
    EXPECT_TRUE(card("机房"));

    // A second try that works closes it.
    confirm->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !confirm || !confirm->isVisible(); }));
    // The dialog closing and the card disappearing are awaited separately, as the card goes only
    // when the list has been updated.
    ASSERT_TRUE(waitUntil([&] {
        return page->groupCards().size() == testsupport::demoseed::groupCount() - 1 && !card("机房");
    }));
    EXPECT_EQ(fake.requestsTo("/v2/group/delete").size(), 2u);
}

// The seed's names at the name rule's limit (8 CJK, 16 Latin) are shown whole,
// at both window widths.
TEST_F(GroupPageTest, NamesAtTheLengthLimitAreShownWhole)
{
    QList<qsizetype> lengths;
    for (const auto& g : testsupport::demoseed::groups())
        lengths << g.name.size();
    // Without names of both lengths in the seed, the loop below would pass without testing the
    // limits.
    ASSERT_TRUE(lengths.contains(8) && lengths.contains(16)) << "the seed has a name at each limit";
    for (const QSize size : { QSize(800, 800), QSize(1200, 800) }) {
        page->resize(size);
        // Delivers the pending resize and layout events, so the label is measured at its new
        // width.
        QCoreApplication::processEvents();
        for (const auto& g : testsupport::demoseed::groups()) {
            HoverGroupCard* c = card(g.name);
            ASSERT_TRUE(c) << g.name.toStdString();
            auto* label = c->findChild<QLabel*>("groupName");
            ASSERT_TRUE(label);
            // A shortened name would show up in the label's own text, as the next test
            // demonstrates, so equal text means nothing was cut. The width check then makes sure
            // the text is not clipped when painted.
            EXPECT_EQ(label->text(), g.name) << size.width();
            EXPECT_LE(label->fontMetrics().horizontalAdvance(g.name), label->contentsRect().width())
                << g.name.toStdString() << " at " << size.width();
        }
    }
}

TEST_F(GroupPageTest, ALongGroupNameIsOneLineEndingInAnEllipsis)
{
    const QString name = QString(60, QChar(0x5206)); // 60 × "分"
    // Created through the controller rather than the dialog, so the page has to pick the new group
    // up by itself, hence the wait in the loop.
    ASSERT_TRUE(testsupport::runTask(groups->createGroup(name)));
    for (const QSize size : { QSize(800, 800), QSize(1200, 800) }) {
        page->resize(size);
        ASSERT_TRUE(waitUntil([&] { return card(name) != nullptr; }));
        QCoreApplication::processEvents();
        HoverGroupCard* c = card(name);
        auto* label = c->findChild<QLabel*>("groupName");
        ASSERT_TRUE(label);
        const QString shown = label->text();
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << size.width();
        EXPECT_LT(shown.size(), name.size());
        EXPECT_FALSE(shown.contains(QLatin1Char('\n')));
        // The whole shown text, ellipsis included, fits the label inside the card.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width())
            << size.width();
        // Maps the label's right edge into the card's coordinates, because a label could hold its
        // text and still stick out of the card.
        EXPECT_LE(label->mapTo(c, QPoint(label->width(), 0)).x(), c->width()) << size.width();
        // The tooltip is where the user can still read the full name.
        EXPECT_EQ(label->toolTip(), name);
    }
}

TEST_F(GroupPageTest, TheBackArrowEscapeAndTheMouseBackButtonLeaveThePage)
{
    QToolButton* back = page->appBar()->backButton();
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isVisible());
    back->click();
    EXPECT_EQ(router.calls, QStringList { "pop" });

    // Escape wherever the focus is on the page, also on one of its buttons.
    QTest::keyClick(page.get(), Qt::Key_Escape);
    // The key goes to the focused button itself, so this passes only if Escape gets from a child
    // widget to the page. With the arrow and the first Escape that makes three pops.
    page->refreshButton()->setFocus();
    QTest::keyClick(page->refreshButton(), Qt::Key_Escape);
    EXPECT_EQ(router.calls, QStringList({ "pop", "pop", "pop" }));

    // The mouse's back button over a card: the card leaves it to the page.
    QTest::mouseClick(page->groupCards().first(), Qt::BackButton);
    EXPECT_EQ(router.calls.size(), 4);
    EXPECT_TRUE(fake.requestsTo("/v2/group/delete").empty());
    // Other keys and buttons do not leave.
    QTest::keyClick(page.get(), Qt::Key_A);
    QTest::mouseClick(page->groupCards().first(), Qt::RightButton);
    EXPECT_EQ(router.calls.size(), 4);
}

TEST_F(GroupPageTest, NoGroupsShowTheEmptyStateAndALoadShowsTheSpinner)
{
    // The delay keeps the reload pending long enough for the polling below to see the Loading
    // state. It applies to one request, so the next refresh is answered without it.
    fake.service().addFault({ .path = "/v2/group/list", .delayMs = 400, .times = 1 });
    page->refreshButton()->click();
    ASSERT_TRUE(waitUntil([&] { return page->state() == GroupManagementDesktopPage::State::Loading; }));
    ASSERT_TRUE(waitUntil([&] { return page->state() == GroupManagementDesktopPage::State::List; }));
    answer("/v2/group/list", { { "code", 0 }, { "data", nlohmann::ordered_json::array() } });
    page->refreshButton()->click();
    ASSERT_TRUE(waitUntil([&] { return page->state() == GroupManagementDesktopPage::State::Empty; }));
    EXPECT_TRUE(page->emptyCreateButton()->isVisible());
}

}

} // namespace group_management_test
