// The R5 relay panel with the table the simulator holds, its task editor with
// more rows, the column picker of a weekly task, the date picker of a yearly
// one, and the fallback panel of the model without a panel of its own, empty
// and with readings on its chart.
#include "shot_plan.h"
#include "shot_taker.h"

#include "app/app.h"
#include "app/navigator.h"
#include "controllers/panel/relay/relay_panel_core.h"
#include "models/temperature_measurements.h"
#include "platform/registry.h"
#include "services/mqtt_message_service.h"
#include "support/coro.h"
#include "views/desktop/panels/measurement_panel_desktop_page.h"
#include "views/desktop/panels/other/other_panel_desktop_page.h"
#include "views/desktop/panels/relay/relay_panel_desktop_page.h"
#include "views/desktop/panels/relay/relay_timer_task_section.h"
#include "widgets/chart/realtime_chart.h"
#include "widgets/chart/time_series_chart.h"

#include <QApplication>
#include <QDialog>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPushButton>

using testsupport::waitUntil;
using namespace std::chrono_literals;

namespace
{
// Gives the content of the current measurement page as T, or null when there is no navigator,
// another page is on top or the content is of another type. Both halves of captureRelayPanels find
// their panel with it.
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
        // The core is null when the panel is missing, so the tests below need to look at the core
        // alone.
        RelayPanelCore* core = relay ? relay->core() : nullptr;
        // The opening query brings the simulator's three tasks.
        if (!core || !waitUntil([&] { return core->tasks().size() >= 3 && !core->isTimerBusy(); }, 10s))
            problem(QStringLiteral("the relay panel did not show the device's timer table"));
        // Taken in any case. The editing below needs the table, as it addresses tasks by index,
        // and is skipped with fewer than three.
        m_shots.take(QStringLiteral("r5_panel-") + theme);
        if (core && core->tasks().size() >= 3) {
            core->addTask();
            // With the device's three tasks at 0 to 2, the first added task is number 3 and the
            // second number 4. The edits rely on that order.
            core->setTaskRepeat(3, RelayRepeat::monthly);
            core->addTask();
            core->setTaskAction(4, RelayAction::jog, 25);
            core->setTaskChannel(4, RelayChannel::relay2);
            m_shots.take(QStringLiteral("r5_task_editor-") + theme);
            // Task 1 is the weekly one, whose time is chosen in columns. Task 0 below is the
            // yearly one and opens the date picker instead, so the two calls differ in their index
            // alone.
            relay->taskSection()->selectTime(1);
            if (shownDialog(QStringLiteral("relayColumnPicker")))
                m_shots.take(QStringLiteral("r5_picker-") + theme);
            else
                problem(QStringLiteral("the relay column picker did not open"));
            // One picker has to be gone before the next opens, or both would be on the second
            // picture.
            closeDialogs();
            relay->taskSection()->selectTime(0);
            if (shownDialog(QStringLiteral("historyDateTimePicker")))
                m_shots.take(QStringLiteral("r5_date_picker-") + theme);
            else
                problem(QStringLiteral("the relay date picker did not open"));
            closeDialogs();
        }
    }
    if (open(QStringLiteral("/measurement_panel"), deviceArgument(QString::fromLatin1(kFallbackDevice)))) {
        // The empty panel comes first, because the readings added below stay on its chart.
        m_shots.take(QStringLiteral("other_panel-") + theme);
        // The chart with a minute of readings and a clicked point of each
        // series, as a user sees them.
        auto* other = relayShotContent<OtherPanelDesktopPage>();
        auto* mqtt = Registry::instance().find<MqttMessageService>();
        // Without the panel or the message service the chart picture is left out.
        if (other && mqtt) {
            const QString id = QString::fromLatin1(kFallbackDevice);
            // The readings lie one second apart, from 60 s ago up to 1 s ago, so the whole set is
            // in the past.
            const QDateTime start = QDateTime::currentDateTime().addSecs(-60);
            // The first field rises from 21500 to 23860 (21500 + 40 * 59), the second falls from
            // 52000 to 46690, so the two lines slope in opposite directions.
            for (int i = 0; i < 60; ++i)
                mqtt->getDeviceStream(id)->add(std::make_shared<TemperatureHumidityMeasurement>(
                    id, start.addSecs(i), TemperatureHumidityFields { 21500 + 40 * i, 52000 - 90 * i }));
            TimeSeriesChart* chart = other->chart()->chart();
            // Waits for exactly 60 points in series 1, one per reading added above. A change to
            // the loop's count has to be made here too.
            if (waitUntil([&] { return chart->pointCount(1) == 60; }, 5s)) {
                // A QGraphicsView takes its mouse events through its viewport, so the events are
                // sent there and the positions are read in the viewport's coordinates.
                QWidget* viewport = chart->findChild<QGraphicsView*>()->viewport();
                // Series 0 is clicked at point 30 and series 1 at point 40 (30 + 10 * 1), which
                // keeps the two marks apart. A point without a position is passed over.
                for (int series : { 0, 1 })
                    if (const auto at = chart->pointPosition(series, 30 + 10 * series)) {
                        QMouseEvent press(QEvent::MouseButtonPress, *at, viewport->mapToGlobal(*at),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                        // The left button is what changed, but it is no longer held, so the set of
                        // pressed buttons is empty, unlike in the press.
                        QMouseEvent release(QEvent::MouseButtonRelease, *at, viewport->mapToGlobal(*at),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                        // sendEvent() delivers at once and does not take ownership, so events on
                        // the stack will do. The press must come before the release.
                        QApplication::sendEvent(viewport, &press);
                        QApplication::sendEvent(viewport, &release);
                    }
                m_shots.take(QStringLiteral("other_panel_chart-") + theme);
            } else {
                problem(QStringLiteral("the fallback panel's chart did not draw the readings"));
            }
        }
    }
}
