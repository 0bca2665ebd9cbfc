// The dialogs of the home, group, sharing, contact and notice pages and of a
// live panel's export, each over the page it opens from (CORVANE_SHOTS_ONLY=dialogs).
#include "shot_plan.h"
#include "shot_taker.h"

#include "app/app.h"
#include "app/main_window.h"
#include "app/navigator.h"
#include "controllers/home_controller.h"
#include "platform/registry.h"
#include "support/coro.h"
#include "views/desktop/contacts/notification_contacts_desktop.h"
#include "views/desktop/groups/group_management_desktop.h"
#include "views/desktop/home/device_list_desktop_drawer.h"
#include "views/desktop/home/home_desktop_page.h"
#include "views/desktop/home/user_menu_desktop_drawer.h"
#include "views/desktop/notification/device_notice_view_desktop.h"
#include "widgets/panel/panel_export.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVariantMap>

using testsupport::waitUntil;
using namespace std::chrono_literals;

namespace
{
// Photographs dialogs over the pages they belong to and, in a separate method, the account forms
// and the user menu. A dialog step opens a route, takes the navigator's current page as the type
// it expects, clicks the page's button and passes the dialog's object name to a shared lambda,
// which takes the picture and closes the dialog. Steps do not depend on each other, so one that
// cannot open its page leaves the later ones to run. Drawers are opened through the home
// controller but watched through the page.
template <class T> T* pageAs()
{
    Navigator* nav = App::globalNavigatorKey();
    return nav ? qobject_cast<T*>(nav->currentPage()) : nullptr;
}
}

void ShotPlan::captureDialogs(const QString& theme)
{
    captureHomeDialogs(theme);
    captureListDialogs(theme);

    // The first name finds the dialog and the second names the picture: "code_add_dialog" gives
    // "code_add_dialog-" plus the theme. Closing happens on failure too, so an unexpected dialog
    // does not stay over the next page.
    auto shoot = [&](const QString& objectName, const QString& shot) {
        if (shownDialog(objectName))
            m_shots.take(shot + QLatin1Char('-') + theme);
        else
            problem(QStringLiteral("%1 did not open").arg(shot));
        closeDialogs();
    };
    if (open(QStringLiteral("/home"))) {
        // From the device list drawer, opened as its menu button opens it.
        auto* home = Registry::instance().find<HomeController>();
        auto* page = pageAs<HomeDesktopPage>();
        if (home && page) {
            home->openLeftDrawer();
            // The panel is tested for null on each poll, since it may not exist yet when the
            // drawer is asked to open.
            if (waitUntil([&] { return page->leftPanel() && page->leftPanel()->isVisible(); }, 5s)) {
                ShotTaker::settle(400); // the drawer slides in
                page->leftPanel()->codeAddButton()->click();
                shoot(QStringLiteral("shareCodeInputDialog"), QStringLiteral("code_add_dialog"));
            } else {
                problem(QStringLiteral("the device list drawer did not open"));
            }
            // Closed on both paths, so the drawer does not stay open on the home page that is used
            // again further down.
            home->closeLeftDrawer();
        }
    }
    if (open(QStringLiteral("/group_management"))) {
        waitForLists();
        if (auto* page = pageAs<GroupManagementDesktopPage>()) {
            page->createButton()->click();
            shoot(QStringLiteral("GroupNameDialog"), QStringLiteral("group_create_dialog"));
        }
    }
    if (open(QStringLiteral("/notification_contacts"))) {
        waitForLists();
        auto* page = pageAs<NotificationContactsDesktopPage>();
        // The list must hold a button before first() is called, which is not allowed on an empty
        // list.
        if (page && !page->deleteButtons().isEmpty()) {
            page->deleteButtons().first()->click();
            shoot(QStringLiteral("ConfirmDialog"), QStringLiteral("contact_delete_dialog"));
        } else {
            problem(QStringLiteral("the contact page has no contact to delete"));
        }
    }
    // The notice page takes its device as a map with an id and a name, not as a device record.
    const QVariantMap card { { QStringLiteral("deviceId"), QStringLiteral("H4A1000001") },
        { QStringLiteral("deviceName"), QStringLiteral("万用表 H4") } };
    if (open(QStringLiteral("/device_notices"), card)) {
        waitForLists();
        if (auto* page = pageAs<DeviceNoticeViewDesktop>()) {
            page->deleteAllButton()->click();
            shoot(QStringLiteral("ConfirmDialog"), QStringLiteral("notice_delete_dialog"));
        }
    }
    // The export's answer over the live panel, for a file of the usual name.
    if (open(QStringLiteral("/home"))) {
        // The directory and its file are deleted when this block ends, so the file exists for as
        // long as the dialog is on screen.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("D4A1000001_20270105_080000.csv"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(2048, 'x'));
        // Closing writes out the 2048 bytes before the file information is read for the dialog.
        file.close();
        auto* dialog
            = new SaveSuccessDialog(QFileInfo(path), QString::fromLatin1(kPanelDevice), m_app.window());
        // The dialog deletes itself when it is closed, so the pointer must not be used after the
        // shoot call.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // open() returns at once, where exec() would block here and the picture would never be
        // reached.
        dialog->open();
        shoot(QStringLiteral("saveSuccessDialog"), QStringLiteral("save_success_dialog"));
    }
}

// The account forms and the user menu over the home page (with its user
// information loaded), to compare them before and after a change.
void ShotPlan::captureAuthPages(const QString& theme)
{
    // The leading slash is dropped for the picture's name: "/login" becomes "login-" plus the
    // theme.
    for (const char* route : { "/login", "/register", "/retrieve_password", "/change_password",
             "/cancellation", "/wechat_bind_phone" })
        capturePage(QString::fromLatin1(route), QString::fromLatin1(route).mid(1) + QLatin1Char('-') + theme);
    if (!open(QStringLiteral("/home")))
        return;
    auto* home = Registry::instance().find<HomeController>();
    auto* page = pageAs<HomeDesktopPage>();
    if (!home || !page)
        return;
    home->openRightDrawer();
    // A visible panel is not enough; the wait also asks for the user information, which can arrive
    // after the panel.
    if (waitUntil([&] { return page->rightPanel() && page->rightPanel()->hasUserInfo(); }, 5s)) {
        ShotTaker::settle(400); // the panel slides in
        m_shots.take(QStringLiteral("user_menu-") + theme);
    } else {
        problem(QStringLiteral("the user menu did not show its user information"));
    }
    home->closeRightDrawer();
}
