// The phone card's menu and each dialog it opens.
#include "shot_plan.h"

#include "shot_taker.h"

#include "app/app.h"
#include "app/navigator.h"
#include "support/coro.h"
#include "views/mobile/home/device_card_mobile.h"
#include "views/mobile/home/home_mobile_page.h"
#include "widgets/pull_to_refresh_area.h"
#include "widgets/reorderable_grid.h"

#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QToolButton>

#include <chrono>

using namespace std::chrono_literals;
using testsupport::waitUntil;

// Scrolls one device's card into view on the home page, shoots its open menu, then shoots one
// dialog per row of a table. The same card serves both halves: its menu button is clicked for the
// menu, while each dialog is requested by handing the entry's value straight to the card. A page
// without that card, or a card that never gets built, ends the run before any shot. A menu or
// dialog that fails to appear is only reported, and the run goes on.
void ShotPlan::captureMobileCardMenu(const QString& theme)
{
    if (!open(QStringLiteral("/home")))
        return;
    auto* page = dynamic_cast<HomeMobilePage*>(App::globalNavigatorKey()->currentPage());
    const QString id = QString::fromLatin1(kPanelDevice); // an own device in a group: every entry
    // A current page of another type gives -1, just like an id that is not shown, so one check
    // covers both.
    const int index = page ? int(page->shownDeviceIds().indexOf(id)) : -1;
    if (index < 0) {
        problem(QStringLiteral("mobile_card_menu-%1: no card of %2").arg(theme, id));
        return;
    }
    QScrollBar* bar = page->refreshArea()->verticalScrollBar();
    // The grid's top plus the cell's top inside the grid: with 300 and 520 the bar goes to 820, or
    // to its maximum if that is smaller.
    bar->setValue(
        std::min(bar->maximum(), page->grid()->geometry().top() + page->grid()->cellRect(index).top()));
    QPointer<DeviceCardMobile> card;
    if (!waitUntil([&] { return (card = page->cardFor(id)) != nullptr; }, 5s)) {
        problem(QStringLiteral("mobile_card_menu-%1: the card of %2 was not built").arg(theme, id));
        return;
    }
    card->menuButton()->click();
    QPointer<QMenu> menu;
    if (waitUntil(
            [&] { return (menu = card->findChild<QMenu*>(QStringLiteral("cardMenu"))) && menu->isVisible(); },
            5s))
        m_shots.take(QStringLiteral("mobile_card_menu-") + theme);
    else
        problem(QStringLiteral("mobile_card_menu-%1 did not open").arg(theme));
    // The lookup may have found the menu without it being visible, so it is closed here whichever
    // branch ran.
    if (menu)
        menu->close();

    const struct {
        const char* name;
        const char* value;
        const char* dialog;
    } dialogs[] = {
        { "mobile_card_rename_dialog", "edit_name", "editNameDialog" },
        { "mobile_card_address_dialog", "edit_address", "editAddressDialog" },
        { "mobile_card_share_dialog", "share", "shareDialog" },
        { "mobile_card_group_dialog", "add_to_group", "selectGroupDialog" },
        { "mobile_card_delete_dialog", "delete", "deleteCardDialog" },
    };
    for (const auto& d : dialogs) {
        // The guarded pointer turns null if the card is destroyed while a dialog is handled; the
        // remaining rows are then skipped without a report.
        if (!card)
            break;
        card->_handleMenuSelection(QString::fromLatin1(d.value), card->record());
        if (!shownDialog(QString::fromLatin1(d.dialog)))
            problem(QStringLiteral("%1-%2 did not open").arg(QString::fromLatin1(d.name), theme));
        m_shots.take(QString::fromLatin1(d.name) + QLatin1Char('-') + theme);
        closeDialogs();
    }
    bar->setValue(0);
}
