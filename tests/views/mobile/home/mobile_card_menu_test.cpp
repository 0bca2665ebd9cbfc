// The phone card's menu and the phone dialogs it opens, against the service
// stand-in's seeded account, with the drawer beside it.
#include "mobile_home_env.h"

#include "views/mobile/home/device_card_mobile.h"
#include "views/mobile/home/device_list_mobile_drawer.h"
#include "widgets/frame_coalescer.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace mobile_card_menu_test
{

using namespace mobilehometest;
using testsupport::waitUntil;

namespace
{

// Sets single cards straight into the host, with no home page round them, so a test can tap a
// card's menu or hand a choice to its handler directly.
class MobileCardMenu : public MobileHomeEnv
{
protected:
    // Builds the card from the record as it stands now. The fixture owns it, so the returned
    // pointer holds until the test ends.
    DeviceCardMobile* card(const QString& id)
    {
        m_cards.push_back(std::make_unique<DeviceCardMobile>(
            record(id), PageServices::fromRegistry(), [] {}, &host, &m_coalescer));
        DeviceCardMobile* c = m_cards.back().get();
        c->setGeometry(10, 100, 355, DeviceCardMobile::kHeight);
        c->show();
        return c;
    }
    void clickConfirm(QDialog* d) { tap(d->findChild<QPushButton*>("confirm")); }
    // A closed dialog may be deleted or merely hidden, and both count. Null is asked first, so a
    // deleted one isn't touched.
    static bool gone(const QPointer<QDialog>& d) { return d.isNull() || !d->isVisible(); }
    // The entries' values in menu order, taken from the static builder, so the rules can be
    // checked without a card or an open menu.
    static QStringList values(const DeviceModel& d)
    {
        QStringList v;
        for (const auto& [value, text] : DeviceCardMobile::_buildMenuItems(d))
            v << value;
        return v;
    }

    // Its address is handed to the cards, so it's declared ahead of them: members are destroyed in
    // reverse order, and it outlives them.
    FrameCoalescer m_coalescer { 16 };
    // Destroyed before the base fixture's members. Each card takes itself out of its parent's
    // children as it goes, so it isn't deleted twice.
    std::vector<std::unique_ptr<DeviceCardMobile>> m_cards;
};

// Works on its own copy, so one record can serve several cases. Both flags are set, whatever the
// record held before.
DeviceModel sharedCopy(DeviceModel d, bool control)
{
    d.isShared = true;
    d.allowControl = control;
    return d;
}

}

// Two facts decide the list: "share" goes with a device that isn't shared, "remove_from_group"
// with one that has a group. The right to control changes nothing here; it's weighed when an entry
// is chosen.
TEST_F(MobileCardMenu, TheMenuOffersShareToOwnersAndGroupRemovalToGroupedDevices)
{
    const DeviceModel grouped = record("D4A1000001");
    const DeviceModel loose = record("D7A1000001");
    // The cases rest on one device having a group and the other none, so a seed that says
    // otherwise fails here first.
    ASSERT_TRUE(grouped.groupId);
    ASSERT_FALSE(loose.groupId);
    const struct {
        const char* what;
        DeviceModel device;
        // Compared as a whole list, so a changed order fails as well as a missing entry.
        QStringList values;
    } cases[] = {
        { "own, in a group", grouped,
            { "edit_name", "edit_address", "share", "add_to_group", "remove_from_group", "delete" } },
        { "own, in no group", loose, { "edit_name", "edit_address", "share", "add_to_group", "delete" } },
        { "shared without control", sharedCopy(loose, false),
            { "edit_name", "edit_address", "add_to_group", "delete" } },
        { "shared with control, in a group", sharedCopy(grouped, true),
            { "edit_name", "edit_address", "add_to_group", "remove_from_group", "delete" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(values(c.device), c.values) << c.what;

    // The menu button opens them in that order, with their labels and icons.
    DeviceCardMobile* c = card("D4A1000001");
    tap(c->menuButton());
    QMenu* menu = nullptr;
    // The pointer is set inside the condition, and the menu must also be visible, since its
    // geometry is read next.
    ASSERT_TRUE(waitUntil([&] { return (menu = c->findChild<QMenu*>("cardMenu")) && menu->isVisible(); }));
    // The button sits at the card's right edge: the menu opens leftwards, inside the window.
    const QRect window(host.window()->mapToGlobal(QPoint(0, 0)), host.window()->size());
    // A menu is a window of its own with its geometry in screen coordinates, which is why the
    // host's window was mapped to global ones.
    EXPECT_TRUE(window.contains(menu->geometry())) << menu->geometry().x() << "+" << menu->width();
    const QList<QAction*> actions = menu->actions();
    // Fatal, because fixed positions are read below: for an owned device in a group, 2 is "share"
    // and 5 is "delete".
    ASSERT_EQ(actions.size(), 6);
    EXPECT_EQ(actions[2]->text(), tr_("share_this_device"));
    EXPECT_EQ(actions[5]->text(), tr_("delete_card"));
    for (QAction* a : actions)
        EXPECT_FALSE(a->icon().isNull()) << a->text().toStdString();
    // A choice carries itself out: the phone's delete-card dialog.
    actions[5]->trigger();
    EXPECT_TRUE(waitDialog("deleteCardDialog"));
}

// Whether the icon, drawn 48 across, covers the point at (fx, fy) of its box.
bool inked(const QIcon& icon, double fx, double fy)
{
    // The pixmap may come in another size than asked on a scaled screen, so the point is a
    // fraction of the real image: 0.125 is column 6 of 48, or column 12 of 96. Both fractions must
    // stay below 1 to fall inside it.
    const QImage image = icon.pixmap(QSize(48, 48)).toImage();
    // More than half opaque counts as drawn, so the faint rim of a smoothed edge doesn't.
    return qAlpha(image.pixel(int(fx * image.width()), int(fy * image.height()))) > 128;
}

// Tells the icons apart by sampling a few points, not by comparing pictures. The positions follow
// the six-entry menu of an owned device in a group: 1 is the address, 3 adds to a group, 4 removes
// from it.
TEST_F(MobileCardMenu, TheMenuIconsAreTheFolderOutlinesTheEntriesName)
{
    DeviceCardMobile* c = card("D4A1000001");
    tap(c->menuButton());
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (menu = c->findChild<QMenu*>("cardMenu")) && menu->isVisible(); }));
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 6);
    // "Add to Group": a folder's outline, its walls drawn and its inside empty.
    const QIcon add = actions[3]->icon();
    EXPECT_TRUE(inked(add, 0.125, 0.54)) << "the folder's left wall";
    // An empty middle tells the outline from a filled folder, and from the struck one, which has
    // ink at its centre.
    EXPECT_FALSE(inked(add, 0.5, 0.54)) << "the folder's inside";
    // "Remove from Group": the same outline, struck through corner to corner.
    const QIcon remove = actions[4]->icon();
    EXPECT_TRUE(inked(remove, 0.125, 0.54)) << "the folder's left wall";
    EXPECT_TRUE(inked(remove, 0.5, 0.5)) << "the stroke across";
    // A point off the diagonal: ink here would mean a filled shape rather than a single stroke.
    EXPECT_FALSE(inked(remove, 0.7, 0.45)) << "the inside beside the stroke";
    // "Edit Address": a location marker, a pin whose point is at the foot.
    const QIcon place = actions[1]->icon();
    EXPECT_TRUE(inked(place, 0.5, 0.8)) << "the pin's point";
    EXPECT_FALSE(inked(place, 0.5, 0.375)) << "the pin's eye";
    EXPECT_TRUE(inked(place, 0.5, 0.2)) << "the pin's head";
    menu->close();
}

// Hands the choices straight to the handler, so it can also be asked for what the menu wouldn't
// list, such as "share" on a shared device. The handler has to hold the rule by itself.
TEST_F(MobileCardMenu, WithoutControlRightRenameAndAddressOnlyWarn)
{
    DeviceCardMobile* c = card("D4A1000001");
    const DeviceModel own = record("D4A1000001");
    const struct {
        const char* value;
        DeviceModel device;
        const char* dialogName; // nullptr: a warning and no dialog
    } cases[] = {
        { "edit_name", sharedCopy(own, false), nullptr },
        { "edit_address", sharedCopy(own, false), nullptr },
        { "share", sharedCopy(own, true), nullptr }, // a shared device is not shared on
        { "edit_name", sharedCopy(own, true), "editNameDialog" },
        { "edit_address", own, "editAddressDialog" },
        { "share", own, "shareDialog" },
    };
    for (const auto& k : cases) {
        // The toasts pile up over the cases, so each case is measured against the count just
        // before its call.
        const auto toastsBefore = toasts.texts().size();
        c->_handleMenuSelection(k.value, k.device);
        if (k.dialogName) {
            QDialog* d = waitDialog(k.dialogName);
            ASSERT_TRUE(d) << k.value;
            // The dialog belongs to the window, not to the card that asked for it.
            EXPECT_EQ(d->parentWidget(), host.window()) << k.value;
            d->reject();
            // The next case must not find this dialog still standing and take it for its own.
            ASSERT_TRUE(waitUntil([&] { return !dialog(k.dialogName); }));
        } else {
            // Looks for each of the three dialogs, so opening the wrong one fails too.
            EXPECT_FALSE(dialog("editNameDialog") || dialog("editAddressDialog") || dialog("shareDialog"))
                << k.value;
            // Renaming and the address warn once, while sharing on does nothing at all, not even a
            // toast. The QString makes this a comparison of text, not of pointers.
            if (QString(k.value) != "share") {
                ASSERT_EQ(toasts.texts().size(), toastsBefore + 1) << k.value;
                EXPECT_EQ(toasts.texts().last(), tr_("share_permission_not_controllable")) << k.value;
            } else {
                EXPECT_EQ(toasts.texts().size(), toastsBefore) << k.value;
            }
        }
    }
}

// Two kinds of failure take the same path to the user: a reply carrying an error code, whose own
// message is told, and a bare HTTP 500, for which the app's translated text stands in.
TEST_F(MobileCardMenu, AFailedShareFromTheCardIsToldInAnErrorSnackbar)
{
    DeviceCardMobile* c = card("D4A1000001");
    const struct {
        const char* what;
        fake::Fault fault;
        // A part the snackbar must contain. For the HTTP failure it's the translated text up to
        // its first "@", where the placeholder for the reason begins.
        QString told;
    } cases[] = {
        { "refused",
            { .path = "/v2/bind/share/create",
                .replyBody = nlohmann::ordered_json { { "code", 5001 }, { "msg", "分享次数已满" } },
                .times = 1 },
            QStringLiteral("分享次数已满") },
        { "transport", { .path = "/v2/bind/share/create", .status = 500, .times = 1 },
            tr_("create_share_failed_with_reason").section(QLatin1Char('@'), 0, 0) },
    };
    for (const auto& k : cases) {
        // Emptied for each case, or the wait below would be met at once by the snackbar of the
        // case before.
        toasts.toasts.clear();
        toasts.snackbars.clear();
        // Set before the dialog is confirmed, so that it's waiting when the share request goes
        // out.
        fake.service().addFault(k.fault);
        c->_handleMenuSelection("share", record("D4A1000001"));
        QDialog* d = waitDialog("shareDialog");
        ASSERT_TRUE(d) << k.what;
        clickConfirm(d);
        ASSERT_TRUE(waitUntil([&] { return !toasts.snackbars.isEmpty(); })) << k.what;
        EXPECT_EQ(toasts.snackbars.last().first, ToastUtil::Kind::Error) << k.what;
        EXPECT_TRUE(toasts.snackbars.last().second.startsWith(tr_("error"))) << k.what;
        EXPECT_TRUE(toasts.snackbars.last().second.contains(k.told)) << k.what;
        // The failure is told once, in the snackbar, and not again in a toast.
        EXPECT_TRUE(toasts.toasts.isEmpty()) << k.what;
        EXPECT_FALSE(dialog("shareResultDialog")) << k.what;
    }
}

// A CJK character weighs 2 and a Latin letter 1, against a limit of 20: 11 CJK make 22 and are
// refused, 10 make 20 and pass. Ten astral characters also fill the limit, so one more letter is
// too much. The padded case comes to 9 x 2 + 2 = 20 once its blanks are trimmed.
TEST_F(MobileCardMenu, RenameWeighsTheTrimmedNameAndSendsWhatFits)
{
    const QString han = QString(QChar(0x6C34));
    const QString astral = QString::fromUcs4(U"\U0001F600"); // two code units
    const struct {
        const char* what;
        QString typed;
        std::optional<QString> warning; // none: accepted and sent trimmed
    } cases[] = {
        { "11 CJK", han.repeated(11), trParams("device_name_too_long", { { "count", "20" } }) },
        { "21 Latin", QString("a").repeated(21), trParams("device_name_too_long", { { "count", "20" } }) },
        { "10 astral + 1", astral.repeated(10) + "a",
            trParams("device_name_too_long", { { "count", "20" } }) },
        { "blanks", "   ", tr_("device_name_empty") },
        { "10 CJK", han.repeated(10), std::nullopt },
        { "20 Latin", QString("b").repeated(20), std::nullopt },
        { "9 CJK + 2, padded", "  " + han.repeated(9) + "cd ", std::nullopt },
        { "10 astral", astral.repeated(10), std::nullopt },
    };
    DeviceCardMobile* c = card("D4A1000001");
    for (const auto& k : cases) {
        // The record is read again each time, since an accepted name has changed it for the next
        // case.
        c->_handleMenuSelection("edit_name", record("D4A1000001"));
        QPointer<QDialog> d = waitDialog("editNameDialog");
        ASSERT_TRUE(d) << k.what;
        auto* field = d->findChild<QLineEdit*>("field");
        field->setText(k.typed);
        // Emptied before confirming, so the toast read afterwards comes from this case.
        toasts.toasts.clear();
        clickConfirm(d);
        if (k.warning) {
            EXPECT_EQ(toasts.texts().last(), *k.warning) << k.what;
            ASSERT_TRUE(d && d->isVisible()) << k.what;
            EXPECT_EQ(field->text(), k.typed) << k.what; // kept as typed
            // A refused name leaves the dialog open, so the test closes it and waits before the
            // next one opens.
            d->reject();
            ASSERT_TRUE(waitUntil([&] { return gone(d); }));
            continue;
        }
        EXPECT_TRUE(gone(d)) << k.what; // closed before the request
        const QString sent = k.typed.trimmed();
        // Waits for the new name in the device list, not just for the request; by then the
        // request's field can be read below.
        ASSERT_TRUE(waitUntil([&] { return record("D4A1000001").deviceName == sent; })) << k.what;
        EXPECT_EQ(lastField("/device/name", "DeviceName"), sent.toStdString()) << k.what;
        EXPECT_TRUE(toastShown(tr_("update_success"))) << k.what;
    }
}

// The address is weighed like the name but against 40: 21 CJK make 42 and are refused, 20 make
// exactly 40. Unlike a name, it may be blank, and is then sent as an empty text.
TEST_F(MobileCardMenu, TheAddressTakesTwentyCjkAndBlanksClearIt)
{
    const QString han = QString(QChar(0x6C34));
    const struct {
        const char* what;
        QString typed;
        bool accepted;
    } cases[] = {
        { "21 CJK", han.repeated(21), false },
        { "20 CJK", han.repeated(20), true },
        { "blanks", "  \n ", true },
    };
    DeviceCardMobile* c = card("D4A1000001");
    for (const auto& k : cases) {
        c->_handleMenuSelection("edit_address", record("D4A1000001"));
        QPointer<QDialog> d = waitDialog("editAddressDialog");
        ASSERT_TRUE(d) << k.what;
        auto* field = d->findChild<QPlainTextEdit*>("field");
        // The field opens with the stored address, so the second case's text has to show up in the
        // third; a record with no address opens empty.
        EXPECT_EQ(field->toPlainText(), record("D4A1000001").address.value_or(QString())) << k.what;
        field->setPlainText(k.typed);
        clickConfirm(d);
        if (!k.accepted) {
            EXPECT_EQ(toasts.texts().last(), trParams("remark_address_too_long", { { "count", "40" } }));
            ASSERT_TRUE(d && d->isVisible());
            d->reject();
            ASSERT_TRUE(waitUntil([&] { return gone(d); }));
            continue;
        }
        const std::string sent = k.typed.trimmed().toStdString();
        // The blanks come right after the twenty CJK, so the last field sent is not empty until
        // the new request arrives, and the wait can't be met too early.
        ASSERT_TRUE(waitUntil([&] { return lastField("/v2/device/update-address", "address") == sent; }))
            << k.what;
        ASSERT_TRUE(toastShown(tr_("update_success")));
        // Otherwise the next case's check for the same success toast could be met by this one.
        toasts.toasts.clear();
    }
}

TEST_F(MobileCardMenu, TheGroupDialogMarksTheCurrentGroupAndMovesTheDevice)
{
    DeviceCardMobile* c = card("D4A1000001");
    // The rest relies on the device starting in group 2: its button must be the marked one, and
    // group 1 the place to move to.
    ASSERT_EQ(record("D4A1000001").groupId, 2);
    c->_handleMenuSelection("add_to_group", record("D4A1000001"));
    QPointer<QDialog> d = waitDialog("selectGroupDialog");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->findChild<QLabel*>("title")->text(), tr_("select_group"));
    auto* first = d->findChild<QToolButton*>("group_1");
    auto* current = d->findChild<QToolButton*>("group_2");
    ASSERT_TRUE(first && current);
    EXPECT_FALSE(first->property("current").toBool());
    EXPECT_TRUE(current->property("current").toBool());
    // The name alone is compared, from the start, which leaves room for more text after it on the
    // button.
    EXPECT_TRUE(current->text().startsWith(QStringLiteral("机房")));
    EXPECT_FALSE(d->findChild<QLabel*>("noGroups"));

    // The list follows the group controller while the dialog is open.
    ASSERT_TRUE(testsupport::runTask(groups->createGroup(QStringLiteral("仓库"))));
    // Each group has one tool button, so a group created meanwhile must bring the count to the
    // seeded number plus one, without reopening the dialog.
    ASSERT_TRUE(waitUntil([&] {
        return d && d->findChildren<QToolButton*>().size() == testsupport::demoseed::groupCount() + 1;
    }));

    // The current group does nothing; another one moves the device there.
    const auto assigns = fake.requestsTo("/v2/group/assign").size();
    tap(d->findChild<QToolButton*>("group_2"));
    EXPECT_TRUE(d && d->isVisible());
    // Compared with the count taken before the tap: choosing the group the device is already in
    // sends no request and leaves the dialog open.
    EXPECT_EQ(fake.requestsTo("/v2/group/assign").size(), assigns);
    tap(d->findChild<QToolButton*>("group_1"));
    EXPECT_TRUE(gone(d));
    // The dialog closes at the tap; the record follows later, once the move has gone through, so
    // it's waited for.
    ASSERT_TRUE(waitUntil([&] { return record("D4A1000001").groupId == 1; }));
    EXPECT_EQ(lastField("/v2/group/assign", "group_id"), "1");

    // Out of the group without a dialog; the registry reloads.
    c->_handleMenuSelection("remove_from_group", record("D4A1000001"));
    ASSERT_TRUE(waitUntil([&] { return !record("D4A1000001").groupId; }));
    // Leaving a group goes through the same request as joining one, with the group's field empty.
    EXPECT_EQ(lastField("/v2/group/assign", "group_id"), "");
    EXPECT_FALSE(dialog("selectGroupDialog"));
}

// The groups are emptied in the controller before the dialog opens, so it's built with nothing to
// list: a hint takes the place of the buttons, and cancelling is the way out.
TEST_F(MobileCardMenu, WithNoGroupsTheDialogSaysSoAndOffersOnlyCancel)
{
    DeviceCardMobile* c = card("D7A1000001");
    groups->clearGroups();
    c->_handleMenuSelection("add_to_group", record("D7A1000001"));
    QPointer<QDialog> d = waitDialog("selectGroupDialog");
    ASSERT_TRUE(d);
    auto* hint = d->findChild<QLabel*>("noGroups");
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->text(), tr_("no_groups_available"));
    EXPECT_TRUE(d->findChildren<QToolButton*>().isEmpty());
    QStringList buttons;
    for (auto* b : d->findChildren<QPushButton*>())
        buttons << b->objectName();
    // The exact list, so a confirm button with nothing to confirm would fail.
    EXPECT_EQ(buttons, QStringList { "cancel" });
    tap(d->findChild<QPushButton*>("cancel"));
    EXPECT_TRUE(gone(d));
}

// Deleting the card takes it off the home and leaves the device bound to the account: the home
// list loses the id, no unbind request goes out, and the drawer still has a row for it.
TEST_F(MobileCardMenu, DeletingTheCardKeepsTheDeviceInTheDrawer)
{
    DeviceCardMobile* c = card("E6A1000001");
    c->_handleMenuSelection("delete", record("E6A1000001"));
    QPointer<QDialog> d = waitDialog("deleteCardDialog");
    ASSERT_TRUE(d);
    clickConfirm(d);
    // Met once no home card carries the id; an empty home list would meet it too.
    ASSERT_TRUE(waitUntil([&] {
        for (const auto& h : devices->homeCards())
            if (h.deviceId == "E6A1000001")
                return false;
        return true;
    }));
    EXPECT_EQ(fake.requestsTo("/v2/bind/delete").size(), 0u); // nothing unbound
    DeviceListMobileDrawer* drawer = DeviceListMobileDrawer::open(&host, PageServices::fromRegistry());
    QStringList ids;
    // A row's object name holds the device id after a prefix of four characters, which is cut off
    // here.
    for (QWidget* r : drawer->rows())
        ids << r->objectName().mid(4);
    // The full seeded count, so no other device has dropped out of the drawer either.
    EXPECT_EQ(ids.size(), seededDevices);
    EXPECT_TRUE(ids.contains("E6A1000001"));
}

} // namespace mobile_card_menu_test
