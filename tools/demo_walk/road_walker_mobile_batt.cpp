// The D8's phone panel on the walk: every button, sheet and page of it.
#include "road_walker.h"
#include "road_walker_parts.h"

#include "controllers/panel/families/battery_pack/batt_collect_panel_logic.h"
#include "controllers/panel/families/battery_pack/series_count_model.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "platform/router.h"
#include "views/mobile/panels/battery_pack/batt_collect_mobile_cards.h"
#include "views/mobile/panels/battery_pack/batt_series_settings_mobile_page.h"
#include "views/mobile/panels/mobile_panel_page.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/panel/mobile_file_sheet.h"
#include "widgets/panel/mobile_other_settings_page.h"
#include "widgets/panel/mobile_panel_chart.h"
#include "widgets/panel/mobile_panel_view.h"
#include "widgets/panel/mobile_sampling_sheet.h"
#include "widgets/panel/mobile_save_dialog.h"
#include "widgets/panel/sub_page_bar.h"
#include "widgets/panel/sub_page_stack.h"
#include "widgets/speech_bubble.h"

#include <QPointer>

#include <algorithm>

using road_walker_parts::click;
using road_walker_parts::findVisible;

// Needs the D8 panel page to be open already. The steps are chained with &&, so the first one that
// fails ends the walk of this panel and the later ones do not run. The clearing stands last,
// because the marking before it needs readings in the buffer.
bool RoadWalker::useEveryBattControl(MobilePanelPage* page)
{
    auto* cards = page->findChild<BattCollectMobileCards*>();
    if (!cards)
        return fail(QStringLiteral("the D8 panel has no cell tiles"));
    if (!waitFor([&] { return cards->shown().hasReading; }, QStringLiteral("the D8 panel got no reading")))
        return false;
    return showD8Hint(cards) && useD8Buttons(page) && setD8SeriesCount(page) && useD8ViewArea(page)
        && openD8FileSheets(page) && openD8LimitsAndClear(page);
}

// The D8's button of that key when it is in sight; null (and the walk
// failed) otherwise.
QAbstractButton* RoadWalker::visibleD8Button(MobilePanelView* view, const char* key)
{
    QAbstractButton* b = view->button(QString::fromLatin1(key));
    if (!b || !b->isVisible()) {
        fail(QStringLiteral("the D8 panel shows no %1 button").arg(QLatin1String(key)));
        return nullptr;
    }
    return b;
}

// The D8's button of that key, in sight, clicked.
bool RoadWalker::pressD8Button(MobilePanelView* view, const char* key)
{
    QAbstractButton* b = visibleD8Button(view, key);
    if (b)
        click(b);
    // True says only that the click was sent. Whether the panel obeyed is for the caller to wait
    // for.
    return b != nullptr;
}

// A cell in alarm (the demo pack's cells cross 3.31 V): its hint.
bool RoadWalker::showD8Hint(BattCollectMobileCards* cards)
{
    const auto& tiles = cards->shown().tiles;
    const auto alarm = std::find_if(tiles.cbegin(), tiles.cend(), [](const auto& t) { return t.alarm; });
    // A pack with no cell in alarm passes this step without a hint, so the walk does not depend on
    // the pack's voltages.
    if (alarm != tiles.cend()) {
        BattMobileCellGrid* grid = cards->grid();
        // The distance from the first tile is the tile's index in the grid: an alarm on the fourth
        // tile gives 3, and the click lands in the middle of tileRect(3).
        click(grid, grid->tileRect(int(alarm - tiles.cbegin())).center());
        if (!waitFor([&] { return cards->hintBubble() && cards->hintBubble()->isVisible(); },
                QStringLiteral("a touch on a D8 cell in alarm showed no hint")))
            return false;
        shot(QStringLiteral("d8-hint"));
        cards->hideHint();
    }
    return true;
}

// The strip hides the buttons and brings them back; pause and resume, a
// reading marked, the sampling sheet.
bool RoadWalker::useD8Buttons(MobilePanelPage* page)
{
    MobilePanelView* view = page->view();
    const auto button = [&](const char* key) { return visibleD8Button(view, key); };
    const auto press = [&](const char* key) { return pressD8Button(view, key); };
    // One strip does both jobs, so the second click waits until the first has taken effect. The
    // buttons have to be back before going on, since visibleD8Button fails the walk on a hidden
    // one.
    click(view->hideStrip());
    if (!waitFor([&] { return !view->buttonPanelShown(); }, QStringLiteral("the D8 buttons did not hide")))
        return false;
    click(view->hideStrip());
    if (!waitFor(
            [&] { return view->buttonPanelShown(); }, QStringLiteral("the D8 buttons did not come back")))
        return false;

    // The same key pauses and resumes. Each press is followed by a wait on the core, so the second
    // press is not sent before the pause has taken hold, and the panel leaves here measuring,
    // which the next wait for a reading relies on.
    if (!press("pause_measurement")
        || !waitFor([&] { return page->core()->isPaused(); }, QStringLiteral("the D8 panel did not pause"))
        || !press("pause_measurement")
        || !waitFor([&] { return !page->core()->isPaused(); }, QStringLiteral("the D8 panel did not resume")))
        return false;
    // A reading taken since the page opened (the cards show the device's last one before).
    if (!waitFor([&] { return !page->core()->measurements().empty(); },
            QStringLiteral("the D8 panel took no reading")))
        return false;
    if (QAbstractButton* mark = button("mark_measurement"); !mark || !markWith(mark, *page->core()))
        return false;

    if (!press("set_sampling_rate"))
        return false;
    MobileSamplingSheet* sheet = nullptr;
    // findChild also returns a sheet that is hidden, so the pointer alone proves nothing and
    // isVisible is asked too. The assignment inside the condition keeps the pointer for use after
    // the wait.
    if (!waitFor([&] { return (sheet = page->findChild<MobileSamplingSheet*>()) && sheet->isVisible(); },
            QStringLiteral("the D8 sampling sheet did not open")))
        return false;
    shot(QStringLiteral("d8-sampling"));
    sheet->close();
    return true;
}

// Other settings, and the series page: the device's count sent back to it.
bool RoadWalker::setD8SeriesCount(MobilePanelPage* page)
{
    MobilePanelView* view = page->view();
    const auto press = [&](const char* key) { return pressD8Button(view, key); };
    if (!press("other_settings"))
        return false;
    auto* stack = page->findChild<SubPageStack*>();
    MobileOtherSettingsPage* settings = nullptr;
    // A page without a stack fails here with the same message. Once this wait has passed, stack
    // and settings are both non-null for the rest of the method.
    if (!waitFor(
            [&] {
                return stack && (settings = qobject_cast<MobileOtherSettingsPage*>(stack->currentSubPage()));
            },
            QStringLiteral("the D8 other settings did not open")))
        return false;
    settings->activate(QStringLiteral("set_series_count"));
    // Confirming may destroy the page. The QPointer then turns null by itself, where a raw pointer
    // would dangle in the wait after the click.
    QPointer<BattSeriesSettingsMobilePage> series;
    if (!waitFor(
            [&] {
                series = qobject_cast<BattSeriesSettingsMobilePage*>(stack->currentSubPage());
                return series && series->isVisible();
            },
            QStringLiteral("the D8 series page did not open")))
        return false;
    const auto* newest = BattCollect::battery(page->core()->currentReading().get());
    // The expected count comes from the current reading: 13 live cells must make the page show 13,
    // and a reading with no battery part counts as 0. It is taken once, before the wait, while the
    // model's count is read again at each test.
    const int reported = newest ? BattCollect::liveCells(*newest) : 0;
    if (!waitFor([&] { return series->model()->count() == reported; },
            QStringLiteral("the D8 series page did not show the pack's %1 cells").arg(reported)))
        return false;
    shot(QStringLiteral("d8-series"));
    click(series->confirmButton());
    // Either outcome counts as taken: the page is gone, or the stack shows the settings again. The
    // number confirmed is the one the reading gave, so the walk sends no new setting to the pack.
    if (!waitFor([&] { return series.isNull() || stack->currentSubPage() == settings; },
            QStringLiteral("the D8 device did not take its series count")))
        return false;
    closeSubPage(settings);
    if (!waitFor([&] { return !stack->currentSubPage(); }, QStringLiteral("the D8 other settings stayed")))
        return false;
    return true;
}

// The view area: list and chart, to top, full screen and back.
bool RoadWalker::useD8ViewArea(MobilePanelPage* page)
{
    MobilePanelView* view = page->view();
    const auto press = [&](const char* key) { return pressD8Button(view, key); };
    // Order matters: quick_to_top is pressed once on the list and once on the chart, and the chart
    // is chosen last so that full screen opens on it.
    for (const char* key : { "list", "quick_to_top", "waveform_chart", "quick_to_top", "fullscreen" })
        if (!press(key))
            return false;
    // The charts made afresh by "quick_to_top" show once the layout placed them.
    if (!waitFor(
            [&] {
                const QList<TimeSeriesChart*>& charts = view->chart()->charts();
                // The size test is needed beside all_of, which is true for an empty list. With it,
                // a moment without any chart does not pass as a filled screen.
                return view->isFullscreen() && charts.size() == 3
                    && std::all_of(
                        charts.cbegin(), charts.cend(), [](TimeSeriesChart* c) { return c->isVisible(); });
            },
            QStringLiteral("the D8 charts did not fill the screen")))
        return false;
    shot(QStringLiteral("d8-fullscreen"));
    if (!press("exit_fullscreen@full")
        || !waitFor([&] { return !view->isFullscreen(); }, QStringLiteral("the D8 full screen did not end")))
        return false;
    return true;
}

// The file sheet and the save dialog.
bool RoadWalker::openD8FileSheets(MobilePanelPage* page)
{
    MobilePanelView* view = page->view();
    const auto press = [&](const char* key) { return pressD8Button(view, key); };
    if (!press("file_list"))
        return false;
    MobileFileSheet* files = nullptr;
    if (!waitFor(
            [&] {
                files = page->findChild<MobileFileSheet*>();
                return files && files->state() != MobileFileSheet::State::Closed
                    && files->state() != MobileFileSheet::State::Loading;
            },
            QStringLiteral("the D8 file sheet did not list the folder")))
        return false;
    files->close();
    if (!press("save_to_file"))
        return false;
    MobileSaveDialog* dialog = nullptr;
    if (!waitFor([&] { return (dialog = findVisible<MobileSaveDialog>(QString())); },
            QStringLiteral("the D8 save dialog did not open")))
        return false;
    shot(QStringLiteral("d8-saved"));
    dialog->close();
    return true;
}

// The alarm limits open their route; back returns to the panel.
bool RoadWalker::openD8LimitsAndClear(MobilePanelPage* page)
{
    MobilePanelView* view = page->view();
    const auto press = [&](const char* key) { return pressD8Button(view, key); };
    if (!press("device_notification_settings")
        || !waitFor([&] { return Router::currentRoute() == QLatin1String("/set_exceed_limits"); },
            QStringLiteral("the D8 alarm limits did not open")))
        return false;
    Router::back();
    if (!waitFor(
            [&] {
                // The route alone is not enough: the next step presses a button, and that needs
                // the view itself in sight.
                return Router::currentRoute() == QLatin1String("/measurement_panel") && view->isVisible();
            },
            QStringLiteral("back from the D8 alarm limits did not return to the panel")))
        return false;
    // Counted before the press. The wait asks for fewer readings, not for none, because measuring
    // goes on and a new one may land right after the clearing: 40 falling to 1 passes.
    const size_t buffered = page->core()->measurements().size();
    // Its Cloud Data opens the phone history, walked before these controls.
    if (!press("clear_local_data")
        || !waitFor([&] { return page->core()->measurements().size() < buffered; },
            QStringLiteral("the D8 data was not cleared")))
        return false;
    return true;
}
