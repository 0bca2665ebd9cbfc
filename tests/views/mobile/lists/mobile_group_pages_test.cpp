// The phone's group page against the service stand-in, at 375 × 812: its
// delete question, cards, sheet and devices dialog.
#include "phone_list_pages_fixture.h"

#include "views/mobile/groups/group_management_mobile.h"

namespace mobile_group_pages_test
{

using namespace phonelists;
using testsupport::waitUntil;
using Json = nlohmann::ordered_json;

// The phone's delete question answers in words, red for the delete and in the
// accent colour for cancel, on the dialog's own ground; the cards and the
// empty page show a folder.
TEST_F(PhoneGroupsTest, TheDeleteQuestionConfirmsInRedWordsAndTheGroupsShowFolders)
{
    // The card is found by the name on whichever group the page lists first, so the test does not
    // depend on the order of the seeded groups.
    MobileGroupCard* c = card(page->groupCards().first()->nameText());
    ASSERT_TRUE(c);
    EXPECT_EQ(testsupport::iconDepartures(firstPicture(c), testsupport::IconShape::Folder), "");

    // Emitting the signal takes the place of opening the card's menu and choosing its entry.
    emit c->menuChosen("delete");
    auto* dialog = dialogOf<ConfirmDialog>(page.get());
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitUntil([&] { return dialog->isVisible(); }));
    // A single grab serves both buttons. Cutting each button out of it keeps the dialog's ground
    // behind a flat button, which is what the shares below are measured against.
    const QImage whole = dialog->grab().toImage();
    // The sample lies 4 pixels in from the left edge at half height and has to stay clear of text
    // and buttons, or the ground share would be measured against the wrong colour.
    const QColor ground = whole.pixelColor(4, whole.height() / 2);
    const struct {
        const char* name;
        QPushButton* button;
        QColor words;
    } buttons[] = {
        { "confirm", dialog->confirmButton(), QColor(0xFFF44336) },
        { "cancel", dialog->cancelButton(), AppThemeExtension::current().accentColor },
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        const QImage grab = whole.copy(QRect(b.button->mapTo(dialog, QPoint()), b.button->size()));
        // More than 60 % ground rules out a fill. The words' colour must then cover between 1 %
        // and 30 %: less would mean the text is missing or in another colour, more would mean a
        // painted button.
        EXPECT_GT(shareOf(grab, ground), 0.6) << "no filled button";
        EXPECT_GT(shareOf(grab, b.words), 0.01) << "the words in their colour";
        EXPECT_LT(shareOf(grab, b.words), 0.3);
    }
    dialog->cancelButton()->click();

    // The empty answer has to be in place before the refresh asks for it. With code 0 it counts as
    // a successful load of no groups, so the page ends in the Empty state.
    answer("/v2/group/list", { { "code", 0 }, { "data", Json::array() } });
    page->listArea()->triggerRefresh();
    ASSERT_TRUE(waitUntil([&] { return page->state() == ListPageFrame::State::Empty; }));
    const auto* empty = page->findChild<QLabel*>(QStringLiteral("emptyIcon"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(testsupport::iconDepartures(empty->pixmap(), testsupport::IconShape::Folder), "");
}

TEST_F(PhoneGroupsTest, TheHeaderLookCardsAndTheNameRule)
{
    EXPECT_TRUE(page->appBar()->hasHeaderLook());
    // Every seeded group, the names at the length limit (8 CJK, 16 Latin) whole.
    for (const auto& g : testsupport::demoseed::groups()) {
        MobileGroupCard* c = card(g.name);
        ASSERT_TRUE(c) << g.name.toStdString();
        EXPECT_EQ(c->countText(), QStringLiteral("Device Count: %1").arg(g.devices));
        // Pending layout work has to run first, since the label widths measured next are only
        // final after it.
        QCoreApplication::processEvents();
        for (auto* label : c->findChildren<QLabel*>())
            if (label->text() == g.name)
                EXPECT_LE(label->fontMetrics().horizontalAdvance(g.name), label->contentsRect().width())
                    << g.name.toStdString();
    }
    EXPECT_EQ(MobileGroupCard::menuValues(), (QStringList { "edit", "assign", "delete" }));

    page->addButton()->click();
    auto* dialog = dialogOf<QDialog>(page.get(), "GroupNameDialog");
    ASSERT_TRUE(dialog);
    auto* field = dialog->findChild<QLineEdit*>("groupName");
    auto* confirm = dialog->findChild<QPushButton*>("confirm");
    // Each entry breaks the rule just barely: three spaces trim to nothing, 17 Latin letters count
    // 17, and 9 Chinese characters count 9 × 2 = 18, against a limit of 16.
    const struct {
        QString typed;
        const char* warning;
    } refused[] = {
        { "   ", "Group name cannot be empty" },
        { QString(17, 'a'), "Group name cannot exceed 16 characters (Chinese characters count as 2)" },
        { QString(9, QChar(0x4E2D)),
            "Group name cannot exceed 16 characters (Chinese characters count as 2)" },
    };
    for (const auto& r : refused) {
        // Clearing the toasts for each case lets the comparison demand exactly one warning, with
        // none left over from the case before.
        toasts.toasts.clear();
        field->setText(r.typed);
        confirm->click();
        EXPECT_EQ(toasts.texts(), QStringList { r.warning });
        EXPECT_TRUE(dialog->isVisible());
    }
    // The refusals must happen before the service is asked, so three failed confirms leave no
    // create request behind.
    EXPECT_TRUE(fake.requestsTo("/v2/group/create").empty());
    // Eight Chinese characters count 16, exactly the limit. The three spaces around them would
    // make 19, so the name passes only if it is trimmed before it is counted, and the request must
    // carry the trimmed name too.
    field->setText("  " + QString(8, QChar(0x4E2D)) + " ");
    confirm->click();
    ASSERT_TRUE(waitUntil([&] { return card(QString(8, QChar(0x4E2D))) != nullptr; }));
    EXPECT_EQ(
        fake.lastRequest("/v2/group/create")->field("group_name"), QString(8, QChar(0x4E2D)).toStdString());
}

TEST_F(PhoneGroupsTest, TheSheetSearchesMarksOtherGroupsAndAFailedAssignmentChangesNothing)
{
    emit card("机房")->menuChosen("assign");
    AssignDeviceDialogContent* sheet = page->assignSheet();
    ASSERT_TRUE(sheet);
    QWidget* h4 = row(sheet, "H4A1000001");
    ASSERT_TRUE(h4);
    auto* mark = h4->findChild<QToolButton*>("otherGroup");
    ASSERT_TRUE(mark); // in 万用表, not in 机房
    EXPECT_EQ(mark->toolTip(), "Assigned to group: 万用表");
    // The phone has no hover to show a tooltip, so a tap on the mark must say the same words in a
    // toast.
    mark->click();
    EXPECT_EQ(toasts.texts().last(), "Assigned to group: 万用表");
    // A group id that names no group of the list: the fallback name.
    QWidget* orphan = row(sheet, "X1A1000001");
    ASSERT_TRUE(orphan && orphan->findChild<QToolButton*>("otherGroup"));
    EXPECT_EQ(orphan->findChild<QToolButton*>("otherGroup")->toolTip(), "Assigned to group: Unknown Group");
    EXPECT_FALSE(orphan->findChild<QCheckBox*>("assignBox")->isChecked());
    EXPECT_FALSE(row(sheet, "D4A1000001")->findChild<QToolButton*>("otherGroup")); // in this group
    EXPECT_TRUE(row(sheet, "D4A1000001")->findChild<QCheckBox*>("assignBox")->isChecked());

    // The outer spaces must not take part in the match. The next query mixes Chinese with
    // lower-case letters and must still single out one row.
    sheet->searchField()->setText("  H4A ");
    ASSERT_EQ(sheet->rows().size(), 1);
    sheet->searchField()->setText("万用表 h4");
    ASSERT_EQ(sheet->rows().size(), 1);
    sheet->searchField()->setText("no such device");
    EXPECT_TRUE(sheet->rows().isEmpty());
    EXPECT_EQ(sheet->emptyText(), "No matching devices");
    // The last query matched nothing, so the field must be cleared before row() can find
    // H4A1000001 again.
    sheet->searchField()->clear();

    // The fault is spent after one request: the first click on the box fails and the second,
    // further down, goes through.
    fake.service().addFault({ .path = "/v2/group/assign", .code = 5000, .times = 1 });
    const auto loads = fake.requestsTo("/v2/bind/query").size();
    row(sheet, "H4A1000001")->findChild<QCheckBox*>("assignBox")->click();
    // Counted after the click, so the wait is for the toast that arrives with the service's reply.
    const auto said = toasts.texts().size();
    ASSERT_TRUE(waitUntil([&] { return toasts.texts().size() > said; }));
    EXPECT_NE(toasts.texts().last(), "分配设备成功");
    ASSERT_TRUE(waitUntil([&] {
        // The row is looked up afresh on every poll because the sheet may rebuild its rows, which
        // would leave an earlier pointer dangling.
        auto* r = row(sheet, "H4A1000001");
        return r && !r->findChild<QCheckBox*>("assignBox")->isChecked();
    }));
    EXPECT_EQ(fake.requestsTo("/v2/bind/query").size(), loads); // no registry reload

    row(sheet, "H4A1000001")->findChild<QCheckBox*>("assignBox")->click();
    // A successful assignment shows twice in the row: the box stays checked and the mark for
    // another group goes away.
    ASSERT_TRUE(waitUntil([&] {
        auto* r = row(sheet, "H4A1000001");
        return r && r->findChild<QCheckBox*>("assignBox")->isChecked()
            && !r->findChild<QToolButton*>("otherGroup");
    }));
    EXPECT_GT(fake.requestsTo("/v2/bind/query").size(), loads);
    EXPECT_EQ(page->assignSheet(), sheet); // the sheet stays open
    sheet->closeButton()->click();
    EXPECT_FALSE(page->assignSheet());
}

TEST_F(PhoneGroupsTest, TheDevicesDialogStaysOnTheScreenWithLongNamesAndEveryDevice)
{
    // Four times 17 characters less the trailing space makes a name of 67, too wide for a 375
    // pixel screen.
    const QString longName = QString("Long device name ").repeated(4).trimmed();
    testsupport::runTask(ApiService::instance().updateDeviceName("D4A1000001", longName));
    const int groupId = card("机房")->group().groupId;
    for (const DeviceModel& d : devices->getDevicesForView())
        testsupport::runTask(groups->assignDeviceToGroup(d.deviceId, groupId));
    // The name and the groups were changed at the service, so the controller needs a reload before
    // its devices show either.
    testsupport::runTask(devices->refreshDevices());
    qsizetype all = 0; // the stand-in keeps a shared device out of the account's groups
    for (const DeviceModel& d : devices->getDevicesForView())
        all += d.groupId == groupId;
    // The scrolling check at the end needs more devices than the dialog can show at once.
    ASSERT_GE(all, 8);

    emit card("机房")->clicked();
    auto* dialog = dialogOf<QDialog>(page.get(), "GroupDevicesDialog");
    ASSERT_TRUE(dialog);
    QCoreApplication::processEvents();
    EXPECT_LE(dialog->width(), 375);
    EXPECT_LE(dialog->height(), 812);
    // Labels scrolled out of view are found too, so their number proves that every device of the
    // group has a row.
    const auto names = dialog->findChildren<ElidedLabel*>("deviceName");
    EXPECT_EQ(names.size(), all);
    for (ElidedLabel* n : names)
        if (n->fullText() == longName)
            EXPECT_TRUE(n->text().endsWith(QChar(0x2026))) << n->text().toStdString();
    auto* list = dialog->findChild<QScrollArea*>("groupDevices");
    ASSERT_TRUE(list);
    EXPECT_GT(list->widget()->height(), list->viewport()->height()); // the rest scrolls
    dialog->reject();
}

TEST_F(PhoneGroupsTest, AnEmptyRegistryShowsNoDevicesWhateverTheQuery)
{
    auto& r = Registry::instance();
    // The controller has to go before the page is built, because PageServices::fromRegistry()
    // collects the services at that moment.
    r.remove<DeviceController>();
    page = std::make_unique<GroupManagementMobilePage>(PageServices::fromRegistry());
    place(*page);
    ASSERT_TRUE(waitUntil([&] { return page->state() == ListPageFrame::State::List; }));
    page->_showAssignDeviceDialog(page->groupCards().first()->group());
    auto* sheet = page->assignSheet();
    ASSERT_TRUE(sheet);
    sheet->searchField()->setText("abc");
    // With no devices at all the query makes no difference: the text stays "No devices" and does
    // not turn into "No matching devices".
    EXPECT_EQ(sheet->emptyText(), "No devices");
}

}
