// The single-voltage panel's pictures: the D3 panel, its sampling sheet, other
// settings and power-outage page.
#include "shot_plan.h"
#include "shot_taker.h"

#include "app/app.h"
#include "app/navigator.h"
#include "controllers/panel/measuring_panel_base.h"
#include "controllers/panel/single_voltage_collect_panel_logic.h"
#include "support/coro.h"
#include "views/desktop/panels/measurement_panel_desktop_page.h"
#include "views/desktop/panels/single_voltage_collect/single_voltage_collect_panel_desktop_page.h"
#include "views/desktop/panels/single_voltage_collect/single_voltage_outage_settings_page.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/other_settings_page.h"
#include "widgets/panel/reading_table_model.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>

using testsupport::waitUntil;
using namespace std::chrono_literals;

void ShotPlan::captureSingleVoltagePanel(const QString& theme)
{
    if (!open(
            QStringLiteral("/measurement_panel"), deviceArgument(QString::fromLatin1(kSingleVoltageDevice))))
        return;
    Navigator* nav = App::globalNavigatorKey();
    auto* page = nav ? qobject_cast<MeasurementPanelDesktopPage*>(nav->currentPage()) : nullptr;
    auto* d3 = page ? qobject_cast<SingleVoltageCollectPanelDesktopPage*>(page->content()) : nullptr;
    MeasuringPanelView* panel = d3 ? d3->panel() : nullptr;
    const QString name = QStringLiteral("d3_panel-") + theme;
    if (!panel) {
        problem(QStringLiteral("the live panel of %1 did not open")
                    .arg(QString::fromLatin1(kSingleVoltageDevice)));
        m_shots.take(name);
        return;
    }
    const bool filled = waitUntil(
        [&] {
            return panel->core().samplingIntervalReceived() && panel->core().measurements().size() >= 10
                && panel->listModel()->rowCount() >= 6
                && SingleVoltageCollect::outageState(panel->core()).volts.has_value();
        },
        40s);
    if (!filled)
        problem(QStringLiteral("%1: the panel did not fill with readings and outage values").arg(name));
    m_shots.take(name);

    if (QPushButton* button = panel->actionButton(QStringLiteral("set_sampling_rate")))
        QTest::mouseClick(button, Qt::LeftButton);
    QDialog* sheet = nullptr;
    waitUntil(
        [&] {
            for (QWidget* w : QApplication::allWidgets())
                if (auto* d = qobject_cast<QDialog*>(w);
                    d && d->isVisible() && d->objectName() == QLatin1String("samplingIntervalSheet"))
                    sheet = d;
            return sheet != nullptr;
        },
        10s);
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
    if (!outage || !waitUntil([&] { return outage->switchOn(); }, 10s))
        problem(QStringLiteral("the D3 outage page did not show the device's values"));
    m_shots.take(QStringLiteral("d3_outage_page-") + theme);
}
