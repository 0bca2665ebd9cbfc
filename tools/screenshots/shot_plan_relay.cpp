// The R5 relay panel with the table the simulator holds, its task editor with
// more rows, the column picker of a weekly task, the date picker of a yearly
// one, and the fallback panel of the model without a panel of its own.
#include "shot_plan.h"
#include "shot_taker.h"

#include "app/app.h"
#include "app/navigator.h"
#include "controllers/panel/relay_panel_core.h"
#include "support/coro.h"
#include "views/desktop/panels/measurement_panel_desktop_page.h"
#include "views/desktop/panels/relay/relay_panel_desktop_page.h"
#include "views/desktop/panels/relay/relay_timer_task_section.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>

using testsupport::waitUntil;
using namespace std::chrono_literals;

namespace
{
template <class T> T* relayShotContent()
{
    Navigator* nav = App::globalNavigatorKey();
    auto* page = nav ? qobject_cast<MeasurementPanelDesktopPage*>(nav->currentPage()) : nullptr;
    return page ? qobject_cast<T*>(page->content()) : nullptr;
}
}

void ShotPlan::captureRelayPanels(const QString& theme)
{
    if (open(QStringLiteral("/measurement_panel"), deviceArgument(QString::fromLatin1(kRelayDevice)))) {
        auto* relay = relayShotContent<RelayPanelDesktopPage>();
        RelayPanelCore* core = relay ? relay->core() : nullptr;
        // The opening query brings the simulator's three tasks.
        if (!core || !waitUntil([&] { return core->tasks().size() >= 3 && !core->isTimerBusy(); }, 10s))
            problem(QStringLiteral("the relay panel did not show the device's timer table"));
        m_shots.take(QStringLiteral("r5_panel-") + theme);
        if (core && core->tasks().size() >= 3) {
            core->addTask();
            core->setTaskRepeat(3, RelayRepeat::monthly);
            core->addTask();
            core->setTaskAction(4, RelayAction::jog, 25);
            core->setTaskChannel(4, RelayChannel::relay2);
            m_shots.take(QStringLiteral("r5_task_editor-") + theme);
            relay->taskSection()->selectTime(1);
            if (shownDialog(QStringLiteral("relayColumnPicker")))
                m_shots.take(QStringLiteral("r5_picker-") + theme);
            else
                problem(QStringLiteral("the relay column picker did not open"));
            closeDialogs();
            relay->taskSection()->selectTime(0);
            if (shownDialog(QStringLiteral("historyDateTimePicker")))
                m_shots.take(QStringLiteral("r5_date_picker-") + theme);
            else
                problem(QStringLiteral("the relay date picker did not open"));
            closeDialogs();
        }
    }
    if (open(QStringLiteral("/measurement_panel"), deviceArgument(QString::fromLatin1(kFallbackDevice))))
        m_shots.take(QStringLiteral("other_panel-") + theme);
}
