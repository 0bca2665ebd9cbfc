// The single-phase AC panels' pictures: the A6 and A7 panels, the sampling
// sheet, other settings, the transformer page (A7) and the energy reset dialog.
#include "shot_plan.h"
#include "shot_taker.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "support/coro.h"
#include "views/desktop/panels/ac_shared/current_transformer_page.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/other_settings_page.h"

#include <QPushButton>
#include <QTest>

using testsupport::waitUntil;
using namespace std::chrono_literals;

// Takes two devices through the same steps on one live panel each, with no route change after
// openLivePanel(). The order matters: each dialog is closed before the next sub-page opens, so it
// does not cover the following picture. A missing panel or settings page skips the rest of that
// device only, while a missing dialog is noted and the steps go on.
void ShotPlan::captureSinglePhasePanels(const QString& theme)
{
    for (const char* id : { kSinglePhaseDevice, kSinglePhaseCtDevice }) {
        // "A6A1000001" gives "a6", so the dark panel picture is named "a6_panel-dark".
        const QString prefix = QString::fromLatin1(id).left(2).toLower();
        const QString name = prefix + QStringLiteral("_panel-") + theme;
        // The A6 has energy stored for today, the A7 only for yesterday.
        MeasuringPanelView* panel = openLivePanel(QString::fromLatin1(id), name, [](MeasuringPanelView& p) {
            // Asking for today's value alone would keep the A7 waiting the full 40 seconds and
            // report it as unfilled.
            return p.core().dailyEnergy().today.has_value() || p.core().dailyEnergy().yesterday.has_value();
        });
        if (!panel)
            continue;
        m_shots.take(name);

        // A missing button needs no report of its own, since the sheet then does not appear and
        // the check below notes it.
        if (QPushButton* button = panel->actionButton(QStringLiteral("set_sampling_rate")))
            QTest::mouseClick(button, Qt::LeftButton);
        if (shownDialog(QStringLiteral("samplingIntervalSheet")))
            m_shots.take(prefix + QStringLiteral("_sampling_sheet-") + theme);
        else
            problem(prefix + QStringLiteral(": the sampling sheet did not open"));
        closeDialogs();

        panel->openOtherSettings();
        auto* settings = qobject_cast<OtherSettingsPage*>(panel->currentSubPage());
        if (!settings) {
            problem(prefix + QStringLiteral(": the other-settings page did not open"));
            continue;
        }
        m_shots.take(prefix + QStringLiteral("_other_settings-") + theme);
        settings->activate(QStringLiteral("reset_total_energy"));
        if (shownDialog(QStringLiteral("energyZeroConfirmDialog")))
            m_shots.take(prefix + QStringLiteral("_energy_reset_dialog-") + theme);
        else
            problem(prefix + QStringLiteral(": the energy reset dialog did not open"));
        // The dialog is rejected, not confirmed. The settings page stays open and is used again
        // below.
        closeDialogs();
        if (!settings->entryKeys().contains(QStringLiteral("set_current_transformer")))
            continue;
        settings->activate(QStringLiteral("set_current_transformer"));
        // The simulator answers the page's query with its ratio (500A/5A).
        auto* ct = qobject_cast<CurrentTransformerPage*>(panel->currentSubPage());
        // Any ratio other than 10 ends the wait, so a device whose real ratio is 10 would run out
        // the ten seconds and be reported. The picture is taken either way.
        if (!ct || !waitUntil([&] { return ct->ratio(0) != 10; }, 10s))
            problem(prefix + QStringLiteral(": the transformer page did not show the device's ratio"));
        m_shots.take(prefix + QStringLiteral("_current_transformer-") + theme);
    }
}
