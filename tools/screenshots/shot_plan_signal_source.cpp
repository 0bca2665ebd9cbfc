// The signal-source panel's pictures: opened from its home card, outputs set
// and stored, the history found again after reopening, and the step sheet.
#include "shot_plan.h"
#include "shot_taker.h"

#include "app/app.h"
#include "app/navigator.h"
#include "controllers/panel/signal_source/signal_source_controller.h"
#include "support/coro.h"
#include "views/desktop/home/device_card_desktop.h"
#include "views/desktop/home/home_desktop_page.h"
#include "views/desktop/panels/measurement_panel_desktop_page.h"
#include "views/desktop/panels/signal_source/signal_source_panel_desktop_page.h"
#include "widgets/pull_to_refresh_area.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>

using testsupport::waitUntil;
using namespace std::chrono_literals;

namespace
{
// Null until the route's page is on top and holds the signal-source panel, so it serves both as
// the getter and as the condition polled after the card's click.
SignalSourcePanelDesktopPage* shownSignalSourcePage()
{
    Navigator* nav = App::globalNavigatorKey();
    auto* route = nav ? qobject_cast<MeasurementPanelDesktopPage*>(nav->currentPage()) : nullptr;
    return route ? qobject_cast<SignalSourcePanelDesktopPage*>(route->content()) : nullptr;
}
}

// Visits the panel twice. The first visit sets and stores outputs, the second must show them again
// in its history, and the pictures are taken there.
void ShotPlan::captureSignalSourcePanel(const QString& theme)
{
    const QString id = QString::fromLatin1(kSignalSourceDevice);
    // As a user: the device's card on the home page.
    if (!open(QStringLiteral("/home")))
        return;
    Navigator* nav = App::globalNavigatorKey();
    // The card is found by device id. A page that is not the home page and a home page without
    // this card both lead to the message below.
    auto* home = qobject_cast<HomeDesktopPage*>(nav->currentPage());
    DeviceCardDesktop* card = home ? home->cardFor(id) : nullptr;
    if (!card) {
        problem(QStringLiteral("the home page has no card for %1").arg(id));
        return;
    }
    // A card further down the list is scrolled into view before it is clicked.
    home->refreshArea()->ensureWidgetVisible(card);
    // Lets pending layout and scroll events run, so that the card's size and place are settled
    // when the click point is worked out from them.
    QCoreApplication::processEvents();
    // The left half of the value area: no button there.
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 4, card->height() / 2));
    SignalSourcePanelDesktopPage* page = nullptr;
    // The lambda also stores the page it finds, so page is set once the wait succeeds.
    if (!waitUntil([&] { return (page = shownSignalSourcePage()) != nullptr; }, 10s)) {
        problem(QStringLiteral("the signal-source panel did not open from its card"));
        return;
    }
    // The opening query brings the device's present setting.
    if (!waitUntil([&] { return page->controller().voltageTenths() > 0; }, 15s))
        problem(QStringLiteral("the signal source did not report its setting"));
    // Four outputs, one per click. Together with the stored one below they make the five entries
    // that the reopened page is checked for.
    for (const char* button : { "voltage+1", "voltage+0.1", "current-1", "current+0.1" })
        if (QPushButton* b = page->valueButton(QString::fromLatin1(button)))
            QTest::mouseClick(b, Qt::LeftButton);
    if (QPushButton* save = page->actionButton(QStringLiteral("save_params")))
        QTest::mouseClick(save, Qt::LeftButton);

    // Reopened, the page finds its history.
    if (!open(QStringLiteral("/measurement_panel"), deviceArgument(id))
        || !(page = shownSignalSourcePage())) {
        // The open() above replaced the page, so page was fetched again there. The old pointer
        // must not be used after it.
        problem(QStringLiteral("the signal-source panel did not reopen"));
        return;
    }
    // Needs both the five or more history entries and a voltage above zero, so the picture shows
    // neither an empty table nor a header without its setting.
    if (!waitUntil(
            [&] { return page->controller().historyCount() >= 5 && page->controller().voltageTenths() > 0; },
            15s))
        problem(QStringLiteral("the reopened signal-source panel has no history"));
    m_shots.take(QStringLiteral("g4_panel-") + theme);

    // When the call gives no sheet, the search for the dialog is skipped and the problem is
    // reported at once.
    if (!page->showSetStepBottomSheet() || !shownDialog(QStringLiteral("signalSourceStepSheet")))
        problem(QStringLiteral("the signal-source step sheet did not open"));
    else
        m_shots.take(QStringLiteral("g4_step_sheet-") + theme);
    closeDialogs();
}
