// The phone's list pages by their routes: groups (cards, the card menu, the
// name and devices dialogs, the assignment sheet), both share lists with their
// menu sheet, the contacts, and both notice lists (select mode too).
#include "shot_plan.h"
#include "shot_taker.h"

#include "app/app.h"
#include "app/navigator.h"
#include "controllers/group_controller.h"
#include "platform/registry.h"
#include "support/coro.h"
#include "views/mobile/contacts/notification_contacts_mobile.h"
#include "views/mobile/groups/group_management_mobile.h"
#include "views/mobile/notification/device_notice_view.h"
#include "views/mobile/notification/system_notice_view.h"
#include "views/mobile/shared/my_shared_devices_page.h"
#include "views/mobile/shared/received_shared_devices_page.h"
#include "widgets/bottom_sheet.h"

#include <QApplication>
#include <QMenu>
#include <QToolButton>

using testsupport::waitUntil;
using namespace std::chrono_literals;

namespace
{
// Captures the phone's list pages one route at a time, each section opening its route, finding the
// page, waiting for its content and then stepping through menus, dialogs or sheets. The helpers at
// the top serve all sections: one finds a page of a given type, one closes open sheets, one builds
// shot names. Sections do not depend on each other's results, but each overlay is closed before
// the next is opened, so that it does not show in the following shot.
template <class P> P* shownPage()
{
    QWidget* page = App::globalNavigatorKey()->currentPage();
    // The route's page may be the wanted type itself or only wrap it, so the cast is tried first
    // and the child search second. With no current page both give null, which callers check.
    if (auto* p = qobject_cast<P*>(page))
        return p;
    return page ? page->findChild<P*>() : nullptr;
}

// Closes each open sheet in the application, whichever page owns it, then lets pending events run
// so that the closing can take effect before the next step.
void closeSheets()
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* s = qobject_cast<BottomSheet*>(w); s && s->isOpen())
            s->close();
    QCoreApplication::processEvents();
}

// "mobile_<page>[_<what>]-<theme>".
QString mobileListShot(const char* page, const QString& what, const QString& theme)
{
    // For example "group_management" with "card_menu" and theme "dark" gives
    // "mobile_group_management_card_menu-dark"; an empty second part drops its underscore as well.
    // All three values go into one arg() call, so a percent sign in one of them is not taken for a
    // placeholder.
    return QStringLiteral("mobile_%1%2-%3")
        .arg(QString::fromLatin1(page), what.isEmpty() ? QString() : QLatin1Char('_') + what, theme);
}
}

// Runs the three groups in a fixed order; each opens its own routes, so none needs the page
// another one left behind.
void ShotPlan::captureMobileLists(const QString& theme)
{
    captureMobileGroupList(theme);
    captureMobileShareLists(theme);
    captureMobileNoticeLists(theme);
}

// The group list, a card's menu, the group's devices, the name dialog and the
// assignment sheet.
void ShotPlan::captureMobileGroupList(const QString& theme)
{
    const auto name
        = [&theme](const char* page, const QString& what = {}) { return mobileListShot(page, what, theme); };

    // The seed holds names a card must show whole (8 CJK characters, 16 Latin
    // ones) and a device whose group id names no group.
    if (open(QStringLiteral("/group_management"))) {
        auto* page = shownPage<GroupManagementMobilePage>();
        auto* groups = Registry::instance().find<GroupController>();
        // Page and controller may each be null, and are tested first so that the rest of the
        // condition can use them. Loading must be over, the frame must show its list, and at least
        // one card must exist.
        const auto listed = [&] {
            return page && groups && !groups->isLoading() && page->state() == ListPageFrame::State::List
                && !page->groupCards().isEmpty();
        };
        if (!waitUntil(listed, 10s)) {
            problem(name("group_management") + QStringLiteral(": no group cards"));
        } else {
            m_shots.take(name("group_management"));
            // Prefers the group with id 2 and falls back to the first one when no group has that
            // id. It is held as a local model, because the dialogs below are opened with it after
            // the cards may have been rebuilt.
            GroupModel machineRoom = groups->groups().first();
            for (const GroupModel& g : groups->groups())
                if (g.groupId == 2)
                    machineRoom = g;
            waitUntil(listed, 5s); // the shot may have started a rebuild
            // The cards are fetched again rather than kept from before the shot, since a rebuild
            // would have replaced them.
            if (!page->groupCards().isEmpty())
                page->groupCards().first()->menuButton()->click();
            QMenu* menu = nullptr;
            waitUntil(
                [&] {
                    // The menu is found among the visible top-level windows, not through the card.
                    // The pointer stays null if none appears within the wait; the shot is then
                    // taken anyway and there is nothing to close.
                    for (QWidget* w : QApplication::topLevelWidgets())
                        if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
                            menu = m;
                    return menu != nullptr;
                },
                3s);
            m_shots.take(name("group_management", QStringLiteral("card_menu")));
            if (menu)
                menu->close();
            page->_showGroupDevicesDialog(machineRoom);
            // A dialog that does not appear is passed over without a shot or a report, unlike a
            // list that fails to load.
            if (shownDialog(QStringLiteral("GroupDevicesDialog")))
                m_shots.take(name("group_management", QStringLiteral("devices_dialog")));
            // Closed before the name dialog is requested, so that only one dialog is up for its
            // shot.
            closeDialogs();
            page->_showCreateGroupDialog();
            if (shownDialog(QStringLiteral("GroupNameDialog")))
                m_shots.take(name("group_management", QStringLiteral("name_dialog")));
            closeDialogs();
            page->_showAssignDeviceDialog(machineRoom);
            // The assignment view is a sheet rather than a dialog, so it is asked for from the
            // page and closed with closeSheets().
            if (page->assignSheet())
                m_shots.take(name("group_management", QStringLiteral("assign_sheet")));
            closeSheets();
        }
    }
}

// The shares given and received, each with a row's menu sheet.
void ShotPlan::captureMobileShareLists(const QString& theme)
{
    const auto name
        = [&theme](const char* page, const QString& what = {}) { return mobileListShot(page, what, theme); };
    // The page parameter is generic because the two share pages are different types; both only
    // need isLoading(), shareRows() and findChild(). A null page is reported like a list that did
    // not load.
    const auto shareShots = [&](const char* route, const char* shot, auto* page) {
        if (!page || !waitUntil([&] { return !page->isLoading(); }, 10s)) {
            problem(name(shot) + QStringLiteral(": the list did not load"));
            return;
        }
        m_shots.take(name(shot));
        // An empty list is a valid picture but has no row to open a menu for.
        if (page->shareRows().isEmpty())
            return;
        // Emits the row's own signal instead of simulating a mouse press, so whatever is connected
        // to it opens the sheet.
        emit page->shareRows().first()->clicked();
        if (waitUntil([&] { return page->template findChild<BottomSheet*>() != nullptr; }, 3s))
            m_shots.take(name(shot, QStringLiteral("menu_sheet")));
        // Called even when no sheet was found in time, so that one opening late does not remain
        // over the next page.
        closeSheets();
        Q_UNUSED(route);
    };
    if (open(QStringLiteral("/my_shared_devices")))
        shareShots("/my_shared_devices", "my_shared_devices", shownPage<MySharedDevicesPage>());
    if (open(QStringLiteral("/received_shared_devices")))
        shareShots(
            "/received_shared_devices", "received_shared_devices", shownPage<ReceivedSharedDevicesPage>());
}

// The notification contacts, the device notices (all, in select mode, one
// device's) and the system notices.
void ShotPlan::captureMobileNoticeLists(const QString& theme)
{
    const auto name
        = [&theme](const char* page, const QString& what = {}) { return mobileListShot(page, what, theme); };
    if (open(QStringLiteral("/notification_contacts"))) {
        auto* page = shownPage<NotificationContactsMobilePage>();
        // A null page ends the test before the wait and is reported the same way; the shot is
        // taken in either case.
        if (!page
            || !waitUntil([&] { return !page->controller()->isLoading() && !page->showsSpinner(); }, 10s))
            problem(name("notification_contacts") + QStringLiteral(": the contacts did not load"));
        m_shots.take(name("notification_contacts"));
    }

    if (open(QStringLiteral("/device_notices"))) {
        auto* page = shownPage<DeviceNoticeView>();
        if (!page || !waitUntil([&] { return !page->cards().isEmpty(); }, 10s)) {
            problem(name("device_notices") + QStringLiteral(": no notice cards"));
        } else {
            m_shots.take(name("device_notices"));
            // The page's first menu action is what leads to select mode. The cards are then waited
            // for and fetched afresh, and the first is tapped so that the shot shows the mode in
            // use.
            page->menuActions().first()->trigger();
            waitUntil([&] { return !page->cards().isEmpty(); }, 5s);
            if (!page->cards().isEmpty())
                emit page->cards().first()->tapped();
            m_shots.take(name("device_notices", QStringLiteral("select_mode")));
            // Leaves select mode before the route is opened again for a single device.
            page->cancelButton()->click();
        }
    }
    if (open(QStringLiteral("/device_notices"),
            QVariantMap { { QStringLiteral("deviceId"), QString::fromLatin1(kPanelDevice) },
                { QStringLiteral("deviceName"), QStringLiteral("直流采集器 D4") } })) {
        auto* page = shownPage<DeviceNoticeView>();
        // No report here: a list that stays empty or loading is still shot after the wait.
        if (page)
            waitUntil([&] { return !page->controller()->isLoading() && !page->cards().isEmpty(); }, 10s);
        m_shots.take(name("device_notices", QStringLiteral("one_device")));
    }

    if (open(QStringLiteral("/system_notices"))) {
        auto* page = shownPage<SystemNoticeView>();
        // Null and empty are reported alike, and the shot follows either way, so the picture shows
        // what the page held.
        if (!page || !waitUntil([&] { return !page->items().isEmpty(); }, 10s))
            problem(name("system_notices") + QStringLiteral(": no system notices"));
        m_shots.take(name("system_notices"));
    }
}
