// The phone's home page: full, with alarm bubbles, with no card to show, and
// each family's card scrolled into view.
#include "shot_plan.h"

#include "shot_taker.h"

#include "app/app.h"
#include "app/navigator.h"
#include "controllers/device_controller.h"
#include "platform/registry.h"
#include "support/coro.h"
#include "views/mobile/home/device_card_mobile.h"
#include "views/mobile/home/home_mobile_page.h"
#include "widgets/pull_to_refresh_area.h"
#include "widgets/reorderable_grid.h"

#include <QLineEdit>
#include <QScrollBar>

#include <chrono>

using namespace std::chrono_literals;
using testsupport::waitUntil;

// Walks the home page through its states in one visit: the full page, each device's card scrolled
// into view, a card with its bubbles on, and the list emptied by a search. The ids shown at the
// start drive the card loop and also tell when the list is whole again at the end. Failed waits
// for live values, a card or bubbles are reported through problem() and the later states are still
// shot. The scroll position and search text are put back along the way, since each step builds on
// the page the previous one left.
void ShotPlan::captureMobileHome(const QString& theme)
{
    if (!open(QStringLiteral("/home")))
        return;
    auto* page = dynamic_cast<HomeMobilePage*>(App::globalNavigatorKey()->currentPage());
    auto* devices = Registry::instance().find<DeviceController>();
    if (!page || !devices) {
        problem(QStringLiteral("mobile_home-%1: no mobile home page").arg(theme));
        return;
    }
    const QStringList ids = page->shownDeviceIds();
    // Ready means at least half of the built cards hold a measurement and the carousel exists.
    // With 5 cards, 2 live ones give 4 >= 5 and keep waiting, while 3 give 6 >= 5 and pass. The
    // empty check matters because 0 >= 0 would pass too.
    const bool ready = waitUntil(
        [&] {
            const auto cards = page->builtCards();
            int live = 0;
            for (DeviceCardMobile* c : cards)
                live += c->record().lastMeasurement ? 1 : 0;
            return !cards.isEmpty() && live * 2 >= cards.size() && page->carousel();
        },
        15s);
    if (!ready)
        problem(QStringLiteral("mobile_home-%1: the cards did not show live values").arg(theme));
    m_shots.take(QStringLiteral("mobile_home-") + theme);

    QScrollBar* bar = page->refreshArea()->verticalScrollBar();
    // Each family's card, scrolled into view (its bubbles on when it has any).
    DeviceCardMobile* withBubbles = nullptr;
    for (int i = 0; i < ids.size(); ++i) {
        bar->setValue(
            std::min(bar->maximum(), page->grid()->geometry().top() + page->grid()->cellRect(i).top()));
        DeviceCardMobile* card = nullptr;
        // The wait's result is not needed, since a timeout leaves the pointer null and the next
        // check handles that.
        waitUntil([&] { return (card = page->cardFor(ids[i])) != nullptr; }, 5s);
        if (!card) {
            problem(QStringLiteral("mobile_card %1: not built in view").arg(ids[i]));
            continue;
        }
        // Keeps the first card that has something to show for the bubble shot after the loop;
        // later ones only get their hint switched on.
        if (!card->exceedInfos().isEmpty()) {
            card->_toggleExceedHint(true);
            withBubbles = withBubbles ? withBubbles : card;
        }
        // A family may have a card of its own and a shared one.
        const QString shared = card->record().isShared ? QStringLiteral("_shared") : QString();
        m_shots.take(QStringLiteral("mobile_card_%1%2-%3").arg(card->record().deviceType, shared, theme));
    }
    if (!withBubbles)
        problem(QStringLiteral("mobile_home_bubbles-%1: no card crosses a limit").arg(theme));
    else {
        bar->setValue(0);
        // Leaves 200 pixels of page above the card's parent widget. A parent at 150 would give
        // -50, so the value is held at 0.
        bar->setValue(std::max(0, withBubbles->parentWidget()->geometry().top() - 200));
        withBubbles->_toggleExceedHint(true);
        m_shots.take(QStringLiteral("mobile_home_bubbles-") + theme);
    }

    bar->setValue(0);
    page->searchField()->setText(QStringLiteral("no-such-device"));
    // The search text matches no device, so an empty id list is the sign that the filter has been
    // applied.
    waitUntil([&] { return page->shownDeviceIds().isEmpty(); }, 5s);
    m_shots.take(QStringLiteral("mobile_home_empty-") + theme);
    page->searchField()->clear();
    // Clearing the field restores the list; the count taken at the start is what it has to reach.
    waitUntil([&] { return page->shownDeviceIds().size() == ids.size(); }, 5s);
}
