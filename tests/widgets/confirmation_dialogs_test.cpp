// The confirmation and input dialogs share one look: the same margins and
// spacing, and the title in bold at one size, whichever dialog asks.
#include "controllers/group_controller.h"
#include "models/device_model.h"
#include "support/app_look.h"
#include "support/drawn_ink.h"
#include "views/desktop/groups/group_management_desktop.h"
#include "views/desktop/home/device_actions.h"
#include "views/desktop/home/device_list_desktop_drawer.h"
#include "widgets/app_theme.h"
#include "widgets/confirm_dialog.h"
#include "widgets/panel/command_confirm_dialog.h"
#include "widgets/panel/zero_confirm_dialog.h"
#include "widgets/shares/share_page_parts.h"

#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace confirmation_dialogs_test
{

// Two kinds of dialog go through one check. Six are built directly, held in `owned` and never
// shown; the others are opened by the pages and device actions and then looked up by object name
// under their window. Each becomes a row of `cases`, which holds the few values that may differ,
// and expectFrame compares the row with the shared frame.
TEST(ConfirmationDialogs, EachDialogHasTheSameFrameAndTitle)
{
    ConfirmDialog::Options plain;
    plain.title = QStringLiteral("Confirm Delete");
    plain.message = QStringLiteral("Are you sure to delete this email?");
    plain.confirmText = QStringLiteral("Delete");
    plain.cancelText = QStringLiteral("Cancel");
    CommandConfirmSetup energyReset;
    energyReset.titleKey = QStringLiteral("reset_total_energy");
    energyReset.messageKey = QStringLiteral("reset_total_energy_warning");
    energyReset.confirmKey = QStringLiteral("confirm_reset");
    energyReset.command = 0x0A0B;
    // The rows of `cases` pick these by index, so a dialog put in the middle shifts the names of
    // those after it.
    const std::unique_ptr<QDialog> owned[] = {
        std::make_unique<ConfirmDialog>(plain, nullptr),
        std::make_unique<CommandConfirmDialog>(QStringLiteral("A6A1000001"), energyReset),
        std::make_unique<ZeroConfirmDialog>(QStringLiteral("D9A1000001"), ZeroConfirmDialog::dcCommands()),
        std::make_unique<GroupNameDialog>(QStringLiteral("Create Group"), QString(), nullptr),
        std::make_unique<ShareExpiryDialog>(QDate(2027, 1, 31), nullptr),
        std::make_unique<ShareControlDialog>(true, nullptr),
    };

    // The dialogs that the pages and the device actions open on their window.
    QWidget host;
    GroupController groupController;
    PageServices services;
    services.groups = &groupController;
    // The page and the drawer are locals that also have a parent. Declared after `host`, they are
    // destroyed first and leave its child list; in the opposite order `host` would delete objects
    // that live on the stack.
    GroupManagementDesktopPage groups(services, &host);
    DeviceListDesktopDrawer drawer(PageServices {}, &host);
    host.show();
    DeviceModel device;
    device.deviceId = QStringLiteral("A6A1000001");
    device.deviceName = QStringLiteral("<b>Pump</b> room"); // a name is shown as typed
    GroupModel group;
    group.groupId = 7;
    group.groupName = device.deviceName;
    groups._showGroupDevicesDialog(group);
    groups._showAssignDeviceDialog(group);
    drawer._showShareCodeInputDialog();
    DeviceActions::showEditNameDialog(&host, PageServices {}, device, DeviceActions::Side::Row);
    QWidget cardHost; // the card's rename, on a window of its own
    cardHost.show();
    // Both renames are looked up as "editNameDialog", so under one window findChild could not tell
    // the card's from the row's.
    DeviceActions::showEditNameDialog(&cardHost, PageServices {}, device, DeviceActions::Side::Card);
    DeviceActions::showEditAddressDialog(&drawer, PageServices {}, device, DeviceActions::Side::Row);
    DeviceActions::showAddToGroupDialog(&host, services, device);
    DeviceActions::showShareDialog(&host, PageServices {}, device);
    DeviceActions::_showShareResult(&host, device.deviceName, device.deviceId, QStringLiteral("code"), {});
    // findChild searches the whole tree below `host`, which also covers dialogs opened on the page
    // or the drawer. A missing one is reported here by name and still returned as null, so the
    // table can be filled.
    auto opened = [&host](const char* name) {
        auto* d = host.findChild<QDialog*>(QString::fromLatin1(name));
        EXPECT_NE(d, nullptr) << name;
        return d;
    };

    const QString accent = cssColor(AppThemeExtension::current().accentColor);
    // A row with just a name and a dialog gets 280, 16 and false. Values are positional: the card
    // rename has to repeat 280 to reach its title size of 18.
    struct Case {
        const char* name;
        QDialog* dialog;
        int minimumWidth = 280;
        int titlePixels = 16;
        bool accentTitle = false;
    };
    const Case cases[] = {
        { "question", owned[0].get() },
        { "energy reset", owned[1].get() },
        { "zero", owned[2].get() },
        { "group name", owned[3].get() },
        { "share expiry", owned[4].get() },
        { "share control", owned[5].get() },
        { "group devices", opened("GroupDevicesDialog") },
        { "assign devices", opened("AssignDeviceDialog") },
        { "share code entry", opened("shareCodeInputDialog") },
        { "row rename", opened("editNameDialog") },
        // The card's rename keeps its larger title, the share dialogs their fixed width.
        { "card rename", cardHost.findChild<QDialog*>(QStringLiteral("editNameDialog")), 280, 18 },
        { "address", opened("editAddressDialog") },
        { "add to group", opened("addToGroupDialog"), 280, 16, true },
        { "share", opened("shareDialog"), 320, 16, true },
        { "share result", opened("shareResultDialog"), 320, 16, true },
    };
    // A missing part stops only its own dialog's checks.
    auto expectFrame = [&accent](const Case& c) {
        // A failed ASSERT returns from the function it stands in, here the lambda, so the loop
        // below goes on to the next dialog.
        ASSERT_NE(c.dialog, nullptr);
        const QLayout* column = c.dialog->layout();
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->contentsMargins(), QMargins(20, 16, 20, 16));
        EXPECT_EQ(column->spacing(), 12);
        EXPECT_EQ(c.dialog->minimumWidth(), c.minimumWidth);
        const auto* title = c.dialog->findChild<QLabel*>(QStringLiteral("title"));
        ASSERT_NE(title, nullptr);
        // indexOf sees only the layout's direct items and gives -1 for a label in a nested one, so
        // a wrapped title fails too.
        EXPECT_EQ(column->indexOf(const_cast<QLabel*>(title)), 0) << "the title comes first";
        // pixelSize() is -1 for a font set in points, so the title's size has to be given in
        // pixels.
        EXPECT_EQ(title->font().pixelSize(), c.titlePixels);
        EXPECT_TRUE(title->font().bold());
        // With QLabel's default, AutoText, the name "<b>Pump</b> room" would be taken as markup
        // and lose its tags.
        EXPECT_EQ(title->textFormat(), Qt::PlainText);
        // Checked both ways: a title not marked as accented must not carry the colour either.
        EXPECT_EQ(title->styleSheet().contains(accent), c.accentTitle);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectFrame(c);
    }
    // The opened dialogs end here, while the controller, pages and models they were opened with
    // are still in scope.
    for (QWidget* window : { &host, &cardHost })
        for (auto* d : window->findChildren<QDialog*>())
            d->reject();
}

// The desktop zero dialog's three actions are text buttons: no fill of their
// own on the dialog's ground, the words in the accent colour, in both themes.
TEST(ConfirmationDialogs, TheZeroDialogsActionsAreAccentTextButtons)
{
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // Stands before the dialog, which is thus built after the theme is chosen and destroyed
        // before `look` is.
        testsupport::ThemedLook look(dark);
        ZeroConfirmDialog dialog(QStringLiteral("D4A1000001"), ZeroConfirmDialog::dcCommands());
        dialog.show();
        QCoreApplication::processEvents();
        const QImage shot = dialog.grab().toImage();
        // Six pixels in lies within the dialog's left margin of 20, so the sample meets no label
        // or button.
        const QColor ground = shot.pixelColor(6, shot.height() / 2);
        const auto buttons = dialog.findChildren<QPushButton*>();
        // Without this count, a dialog with no buttons would pass by running the loop zero times.
        ASSERT_EQ(buttons.size(), 3);
        for (QPushButton* b : buttons) {
            SCOPED_TRACE(b->text().toStdString());
            const QRect r(b->mapTo(&dialog, QPoint()), b->size());
            // Three pixels inside the left edge at mid height, beside the words rather than on
            // them; a button with a fill of its own would differ from the ground here.
            const QColor fill = shot.pixelColor(r.left() + 3, r.center().y());
            EXPECT_TRUE(testsupport::alike(fill, ground)) << qPrintable(fill.name());
            // Two pixels are cut from each side, so an 80 by 30 button is searched over 76 by 26
            // and its edge does not count as ink.
            const QColor ink = testsupport::inkOf(shot, r.adjusted(2, 2, -2, -2), ground);
            // The accent is read while this turn's theme is in force, so each theme is held to its
            // own colour.
            EXPECT_TRUE(testsupport::alike(ink, AppThemeExtension::current().accentColor))
                << qPrintable(ink.name());
        }
    }
}

} // namespace confirmation_dialogs_test
