// The phone's relay panel by the route: the page with the device's timer
// table, its other-settings sheet, a task's menu, every kind of time picker
// and the dialogs (the jog time, the power-up states, a task's jog time).
#include "shot_plan.h"
#include "shot_taker.h"

#include "app/app.h"
#include "app/navigator.h"
#include "controllers/panel/relay/relay_panel_core.h"
#include "support/coro.h"
#include "views/mobile/panels/measurement_panel_mobile_page.h"
#include "views/mobile/panels/relay/relay_panel_mobile_page.h"
#include "widgets/bottom_sheet.h"
#include "widgets/relay/relay_task_editing.h"

#include <QAbstractButton>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

using testsupport::waitUntil;
using namespace std::chrono_literals;

// Works on the page's live core and changes its task table along the way: one jog task is added,
// and the first task's repeat is switched for each picker. A sheet entry or menu that is not there
// just skips its picture.
void ShotPlan::captureMobileRelay(const QString& theme)
{
    const QString name = QStringLiteral("mobile_panel_relay");
    // shot("task_menu") gives mobile_panel_relay_task_menu- and then the theme; an empty string
    // drops the underscore as well.
    auto shot = [&](const QString& what) {
        m_shots.take(
            name + (what.isEmpty() ? QString() : QLatin1Char('_') + what) + QLatin1Char('-') + theme);
    };
    if (!open(QStringLiteral("/measurement_panel"), deviceArgument(QString::fromLatin1(kRelayDevice))))
        return;
    auto* route = qobject_cast<MeasurementPanelMobilePage*>(App::globalNavigatorKey()->currentPage());
    auto* page = route ? qobject_cast<RelayPanelMobilePage*>(route->content()) : nullptr;
    if (!page) {
        problem(name + QStringLiteral(": the route showed no RelayPanelMobilePage"));
        return;
    }
    // Rows alone are not enough: the core must also have finished its timer traffic before the
    // table is edited below.
    if (!waitUntil([&] { return !page->taskRows().isEmpty() && !page->core().isTimerBusy(); }, 15s))
        problem(name + QStringLiteral(": the relay's timer table did not come"));
    // A jog task beside the device's own, so the row's jog time shows.
    page->core().addTask();
    // Relies on addTask() appending: with 3 tasks before, the size is now 4 and the new index 3.
    const int added = int(page->core().tasks().size()) - 1;
    page->core().setTaskAction(added, RelayAction::jog, 25);
    page->core().setTaskRepeat(added, RelayRepeat::hourly);
    shot(QString());
    // A maximum of 0 means the whole page fits, and the picture just taken already shows all of
    // it.
    if (QScrollBar* bar = page->findChild<QScrollArea*>()->verticalScrollBar(); bar->maximum() > 0) {
        bar->setValue(bar->maximum());
        shot(QStringLiteral("tasks"));
        bar->setValue(0);
    }

    BottomSheet* sheet = page->showOtherSettingsSheet();
    if (!sheet || !waitUntil([&] { return sheet->isVisible(); }, 3s))
        problem(name + QStringLiteral(": the other-settings sheet did not open"));
    else
        shot(QStringLiteral("settings_sheet"));
    if (QAbstractButton* jog = page->sheetEntry(QStringLiteral("set_jog_time"))) {
        jog->click();
        shot(QStringLiteral("jog_time_dialog"));
        closeDialogs();
    }
    // Shown again before the second lookup, so the entry does not depend on what the first dialog
    // and closeDialogs() left of the sheet.
    page->showOtherSettingsSheet();
    if (QAbstractButton* init = page->sheetEntry(QStringLiteral("set_relay_init_state"))) {
        init->click();
        shot(QStringLiteral("init_state_dialog"));
        closeDialogs();
    }

    if (QMenu* menu = page->showTaskMenu(0)) {
        if (waitUntil([&] { return menu->isVisible(); }, 3s))
            shot(QStringLiteral("task_menu"));
        menu->hide();
    }
    if (RelayTaskEditing::chooseAction(
            page->core(), 0, RelayAction::jog, page->window(), RelayDialogLook::phone)) {
        shot(QStringLiteral("task_jog_dialog"));
        closeDialogs();
    }

    // Every picker on the first task, its repeat changed for each.
    const RelayTimerTask first = page->core().tasks()[0];
    for (RelayRepeat repeat : RelayTaskEditing::kRepeats) {
        // Set before selectTime(), which opens the picker for the repeat the task has at that
        // moment.
        page->core().setTaskRepeat(0, repeat);
        page->selectTime(0);
        // mid(6) drops the first six characters of the key. The rest must differ between repeats,
        // or two pickers would share a picture name.
        shot(QStringLiteral("picker_") + RelayTimerCodec::repeatKey(repeat).mid(6));
        closeDialogs();
    }
    // Only the first task's repeat is put back; the added jog task stays in the table.
    page->core().setTaskRepeat(0, first.repeat);
}
