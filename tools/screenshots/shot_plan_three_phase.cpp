// The three-phase AC panels' pictures: the A8 and A9 panels, the A9's
// temperature chart and hint bubble, the sampling sheet and other settings.
#include "shot_plan.h"
#include "shot_taker.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "support/coro.h"
#include "views/desktop/panels/ac_shared/current_transformer_page.h"
#include "views/desktop/panels/three_phase_ac/three_phase_ac_collect_measurement_cards.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/other_settings_page.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>

using testsupport::waitUntil;
using namespace std::chrono_literals;

// Takes the A8 through panel, sampling sheet and other settings, then the A9 through panel, chart,
// hint bubble, settings, reset dialog and transformer page. The steps share one live window, so
// each dialog or bubble is cleared before the next page is shot. Most failed steps are reported
// through problem() and the walk goes on; it ends early only when the A9 panel or its settings
// page is missing.
void ShotPlan::captureThreePhasePanels(const QString& theme)
{
    // Tests that a figure is present, not its size: a day's energy of 0 counts as shown.
    auto energyShown = [](MeasuringPanelView& p) { return p.core().dailyEnergy().today.has_value(); };
    if (MeasuringPanelView* a8 = openLivePanel(
            QString::fromLatin1(kThreePhaseDevice), QStringLiteral("a8_panel-") + theme, energyShown)) {
        m_shots.take(QStringLiteral("a8_panel-") + theme);
        if (QPushButton* button = a8->actionButton(QStringLiteral("set_sampling_rate")))
            QTest::mouseClick(button, Qt::LeftButton);
        if (shownDialog(QStringLiteral("samplingIntervalSheet")))
            m_shots.take(QStringLiteral("a8_sampling_sheet-") + theme);
        else
            problem(QStringLiteral("the A8 sampling sheet did not open"));
        closeDialogs();
        a8->openOtherSettings();
        // The cast gives null both for no sub-page and for one of another type, so either is
        // reported.
        if (qobject_cast<OtherSettingsPage*>(a8->currentSubPage()))
            m_shots.take(QStringLiteral("a8_other_settings-") + theme);
        else
            problem(QStringLiteral("the A8 other-settings page did not open"));
    }

    MeasuringPanelView* a9 = openLivePanel(
        QString::fromLatin1(kThreePhaseA9Device), QStringLiteral("a9_panel-") + theme, energyShown);
    if (!a9)
        return;
    m_shots.take(QStringLiteral("a9_panel-") + theme);
    a9->selectChannel(3);
    m_shots.take(QStringLiteral("a9_temperature_chart-") + theme);
    // The seed's neutral limit is crossed: its row shows the bubble.
    auto* cards = a9->findChild<ThreePhaseACCollectMeasurementCards*>();
    const int row = ThreePhaseACCollectMeasurementCards::kTotals;
    // Missing cards and an empty message both end in the problem below, and no row is clicked.
    if (cards && !cards->alertMessage(row).isEmpty()) {
        QTest::mouseClick(cards->alertRow(row), Qt::LeftButton);
        m_shots.take(QStringLiteral("a9_exceed_bubble-") + theme);
        cards->hideBubble();
    } else {
        problem(QStringLiteral("the A9 neutral current is not flagged"));
    }
    a9->openOtherSettings();
    auto* settings = qobject_cast<OtherSettingsPage*>(a9->currentSubPage());
    // Both activate() calls below go through this pointer, so nothing further can run without it.
    if (!settings) {
        problem(QStringLiteral("the A9 other-settings page did not open"));
        return;
    }
    m_shots.take(QStringLiteral("a9_other_settings-") + theme);
    settings->activate(QStringLiteral("reset_total_energy"));
    if (shownDialog(QStringLiteral("energyZeroConfirmDialog")))
        m_shots.take(QStringLiteral("a9_energy_reset_dialog-") + theme);
    else
        problem(QStringLiteral("the A9 energy reset dialog did not open"));
    closeDialogs();
    settings->activate(QStringLiteral("set_current_transformer"));
    // The simulator answers the page's query with both ratios.
    auto* ct = qobject_cast<CurrentTransformerPage*>(a9->currentSubPage());
    // A ratio of 10 counts as not yet answered, and one differing value is enough: 10 and 20 pass,
    // while 10 and 10 wait out the 10 s and are reported. A null page is caught before the wait
    // reads it. The picture is taken either way.
    if (!ct || !waitUntil([&] { return ct->ratio(0) != 10 || ct->ratio(1) != 10; }, 10s))
        problem(QStringLiteral("the A9 transformer page did not show the device's ratios"));
    m_shots.take(QStringLiteral("a9_current_transformer-") + theme);
}
