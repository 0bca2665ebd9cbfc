// The single-voltage panel's pictures: the D3 panel, its sampling sheet, other
// settings and power-outage page.
#include "shot_plan.h"
#include "shot_taker.h"

#include "app/app.h"
#include "app/navigator.h"
#include "controllers/panel/families/single_voltage/single_voltage_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "support/coro.h"
#include "views/desktop/panels/measurement_panel_desktop_page.h"
#include "views/desktop/panels/single_voltage/single_voltage_collect_panel_desktop_page.h"
#include "views/desktop/panels/single_voltage/single_voltage_outage_settings_page.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/other_settings_page.h"
#include "widgets/panel/reading_table_model.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>

using testsupport::waitUntil;
using namespace std::chrono_literals;

// Walks the live D3 panel through its sampling sheet, other settings and outage page, taking a
// picture at each stop. The order matters: the sheet is closed before the settings page opens, and
// the outage page is reached through an entry of that settings page. A panel or settings page that
// does not open ends the method, while a missing sheet or late outage values are reported and the
// walk goes on.
void ShotPlan::captureSingleVoltagePanel(const QString& theme)
{
    const QString name = QStringLiteral("d3_panel-") + theme;
    // The condition holds once the core has an outage voltage, which ordinary readings alone do
    // not prove.
    MeasuringPanelView* panel = openLivePanel(QString::fromLatin1(kSingleVoltageDevice), name,
        [](MeasuringPanelView& p) { return SingleVoltageCollect::outageState(p.core()).volts.has_value(); });
    if (!panel)
        return;
    m_shots.take(name);

    // Without the button nothing is clicked, and the missing sheet is then reported below.
    if (QPushButton* button = panel->actionButton(QStringLiteral("set_sampling_rate")))
        QTest::mouseClick(button, Qt::LeftButton);
    QDialog* sheet = shownDialog(QStringLiteral("samplingIntervalSheet"));
    if (sheet)
        m_shots.take(QStringLiteral("d3_sampling_sheet-") + theme);
    else
        problem(QStringLiteral("the D3 sampling sheet did not open"));
    closeDialogs();

    panel->openOtherSettings();
    auto* settings = qobject_cast<OtherSettingsPage*>(panel->currentSubPage());
    if (!settings) {
        problem(QStringLiteral("the D3 other-settings page did not open"));
        return;
    }
    m_shots.take(QStringLiteral("d3_other_settings-") + theme);
    settings->activate(QStringLiteral("set_outage_report"));
    // The simulator answers the page's query with its outage values.
    auto* outage = qobject_cast<SingleVoltageOutageSettingsPage*>(panel->currentSubPage());
    // The null test comes first, so the wait never runs on a missing page. The wait ends when the
    // switch reads on, so it relies on the simulator reporting it on.
    if (!outage || !waitUntil([&] { return outage->switchOn(); }, 10s))
        problem(QStringLiteral("the D3 outage page did not show the device's values"));
    m_shots.take(QStringLiteral("d3_outage_page-") + theme);
}
