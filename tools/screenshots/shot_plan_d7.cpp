// The two-channel DC panel's pictures: the panel, its sampling sheet, other
// settings, range page and energy reset dialog.
#include "shot_plan.h"
#include "shot_taker.h"

#include "app/app.h"
#include "app/navigator.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "support/coro.h"
#include "views/desktop/panels/measurement_panel_desktop_page.h"
#include "views/desktop/panels/multi_channel_dc/multi_channel_dc_collect_panel_desktop_page.h"
#include "views/desktop/panels/multi_channel_dc/set_voltage_current_range_page.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/other_settings_page.h"
#include "widgets/panel/reading_table_model.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>

using testsupport::waitUntil;
using namespace std::chrono_literals;

// Photographs the live D7 panel, then its sampling sheet, other settings, energy reset dialog and
// range page. The settings page is the hub of the second half: two of its entries are activated in
// turn, the first giving a dialog over it and the second a sub page of the panel. Dialogs are
// closed before the next step whether or not they appeared, and only a missing panel or settings
// page stops the method early.
void ShotPlan::captureMultiChannelPanel(const QString& theme)
{
    const QString name = QStringLiteral("d7_panel-") + theme;
    // The panel counts as ready here only when today's energy has a value, so the picture does not
    // show that figure still empty.
    MeasuringPanelView* panel = openLivePanel(QString::fromLatin1(kMultiChannelDevice), name,
        [](MeasuringPanelView& p) { return p.core().dailyEnergy().today.has_value(); });
    if (!panel)
        return;
    m_shots.take(name);

    if (QPushButton* button = panel->actionButton(QStringLiteral("set_sampling_rate")))
        QTest::mouseClick(button, Qt::LeftButton);
    if (shownDialog(QStringLiteral("samplingIntervalSheet")))
        m_shots.take(QStringLiteral("d7_sampling_sheet-") + theme);
    else
        problem(QStringLiteral("the D7 sampling sheet did not open"));
    closeDialogs();

    panel->openOtherSettings();
    // The cast gives null both when there is no sub page and when another kind of page is on top,
    // so one test covers both.
    auto* settings = qobject_cast<OtherSettingsPage*>(panel->currentSubPage());
    if (!settings) {
        problem(QStringLiteral("the D7 other-settings page did not open"));
        return;
    }
    m_shots.take(QStringLiteral("d7_other_settings-") + theme);
    settings->activate(QStringLiteral("reset_total_energy"));
    if (shownDialog(QStringLiteral("energyResetDialog")))
        m_shots.take(QStringLiteral("d7_energy_reset_dialog-") + theme);
    else
        problem(QStringLiteral("the D7 energy reset dialog did not open"));
    // The reset dialog must be gone before the same settings page is asked for its next entry.
    closeDialogs();
    settings->activate(QStringLiteral("set_voltage_current_range"));
    // The simulator answers the page's query with its listed shunts.
    auto* range = qobject_cast<SetVoltageCurrentRangePage*>(panel->currentSubPage());
    // A shunt other than 20 A on channel 0 is taken as the sign that the answer has arrived. If
    // the simulator listed 20 there, the wait would run its full 10 seconds and report a problem.
    if (!range || !waitUntil([&] { return range->channel(0).shuntAmps != 20; }, 10s))
        problem(QStringLiteral("the D7 range page did not show the device's values"));
    m_shots.take(QStringLiteral("d7_range_page-") + theme);
}
