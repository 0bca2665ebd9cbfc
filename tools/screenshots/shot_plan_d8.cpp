// The D8 battery-pack panel's pictures: the panel with its card area, the
// temperature chart, the mark dialog, the sampling sheet, the other settings
// and the series page with the count the device reported; its cloud history
// after a query, on the voltage and the cell chart.
#include "shot_plan.h"
#include "shot_taker.h"

#include "app/app.h"
#include "controllers/cloud_history/batt_collect_cloud_data_controller.h"
#include "platform/toast_util.h"
#include "support/coro.h"
#include "views/desktop/cloud_history/batt_collect_cloud_data_desktop_page.h"
#include "views/desktop/panels/battery_pack/batt_collect_family.h"
#include "views/desktop/panels/battery_pack/batt_series_settings_page.h"
#include "widgets/cloud_history/history_query_card.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/other_settings_page.h"
#include "widgets/panel/panel_top_bar.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using testsupport::waitUntil;
using namespace std::chrono_literals;

// Photographs the D8 panel and its dialogs and settings, then hands the same panel to a second
// method for its cloud history. The history comes last because it first pops the sub pages the
// settings steps left on the panel. In both methods a page needed by later steps ends the method
// when it is missing, while a dialog or value that does not show is reported and the run
// continues.
void ShotPlan::captureBatteryPanel(const QString& theme)
{
    const QString name = QStringLiteral("d8_panel-") + theme;
    MeasuringPanelView* panel = openLivePanel(QString::fromLatin1(kBatteryDevice), name);
    if (!panel)
        return;
    m_shots.take(name);
    panel->selectChannel(BattCollect::Temperatures);
    m_shots.take(QStringLiteral("d8_panel_temperature-") + theme);
    // Goes back to the total voltage, so the dialogs that follow are shown over that channel and
    // not over the temperatures.
    panel->selectChannel(BattCollect::TotalVoltage);

    panel->markMeasurement();
    if (shownDialog(QStringLiteral("markNoteDialog")))
        m_shots.take(QStringLiteral("d8_mark_dialog-") + theme);
    else
        problem(QStringLiteral("the D8 mark dialog did not open"));
    closeDialogs();

    if (QPushButton* button = panel->actionButton(QStringLiteral("set_sampling_rate")))
        QTest::mouseClick(button, Qt::LeftButton);
    if (shownDialog(QStringLiteral("samplingIntervalSheet")))
        m_shots.take(QStringLiteral("d8_sampling_sheet-") + theme);
    else
        problem(QStringLiteral("the D8 sampling sheet did not open"));
    closeDialogs();

    panel->openOtherSettings();
    auto* settings = qobject_cast<OtherSettingsPage*>(panel->currentSubPage());
    if (!settings) {
        problem(QStringLiteral("the D8 other-settings page did not open"));
        return;
    }
    m_shots.take(QStringLiteral("d8_other_settings-") + theme);
    settings->activate(QStringLiteral("set_series_count"));
    // The entry replaces the current sub page, so it is read again here; null means that the
    // series page did not come up.
    auto* series = qobject_cast<BattSeriesSettingsPage*>(panel->currentSubPage());
    // The simulator answers the page's query with its 16 cells.
    if (!series || !waitUntil([&] { return series->seriesCount() == 16; }, 10s))
        problem(QStringLiteral("the D8 series page did not show the device's count"));
    m_shots.take(QStringLiteral("d8_series_page-") + theme);
    captureBatteryHistory(panel, theme);
}

void ShotPlan::captureBatteryHistory(MeasuringPanelView* panel, const QString& theme)
{
    // Clears the series and settings pages, so that the page read after the click below can only
    // be one the cloud-data button opened.
    while (panel->currentSubPage())
        panel->popPage();
    panel->topBar()->cloudDataButton()->click();
    auto* page = qobject_cast<BattCollectCloudDataDesktopPage*>(panel->currentSubPage());
    if (!page) {
        problem(
            QStringLiteral("d8_cloud_history-%1: the cloud-data entry opened no battery history").arg(theme));
        return;
    }
    CloudHistoryController& c = page->controller();
    // The result is kept and judged later, so the query is still sent when the summary has not
    // come within 15 seconds.
    const bool info = waitUntil([&] { return !c.totalRecords().isEmpty(); }, 15s);
    // Six hours are 6 * 3600 = 21600 seconds: at 14:00 the range runs from 08:00 to 14:00.
    c.setStartTime(c.now().addSecs(-6 * 3600));
    c.setEndTime(c.now());
    QSignalSpy done(&c, &CloudHistoryController::dataVersionChanged);
    page->queryCard()->button(QStringLiteral("query_data"))->click();
    // Evaluated left to right: without the summary the 15-second wait for new data is skipped, and
    // the list is looked at only after the data version has changed.
    if (!info || !done.wait(15000) || c.dataList().empty())
        problem(QStringLiteral("d8_cloud_history-%1: the page did not fill").arg(theme));
    // Toasts left by the query would otherwise lie over the pictures.
    testsupport::runTask(ToastUtil::cancelAllToasts());
    page->selectChart(0);
    m_shots.take(QStringLiteral("d8_cloud_history-") + theme);
    page->selectChart(2);
    m_shots.take(QStringLiteral("d8_cloud_history_cells-") + theme);
    // Leaves the page on its first chart, as it was before the cell chart was chosen.
    page->selectChart(0);
}
