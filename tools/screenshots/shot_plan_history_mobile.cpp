// The phone's cloud-history pages, each opened by its live panel's Cloud
// Data after a query of the last six hours: the top of the page, the list,
// the energy tab where the family has one, full screen, the file sheet and
// the save dialog.
#include "shot_plan.h"
#include "shot_taker.h"

#include "app/app.h"
#include "app/navigator.h"
#include "controllers/cloud_history/batt_collect_cloud_data_controller.h"
#include "controllers/cloud_history/cloud_history_controller.h"
#include "platform/toast_util.h"
#include "support/coro.h"
#include "support/csv_folder.h"
#include "views/mobile/cloud_history/batt_cell_mobile_views.h"
#include "views/mobile/cloud_history/batt_collect_cloud_data_mobile_page.h"
#include "views/mobile/panels/measurement_panel_mobile_page.h"
#include "views/mobile/panels/mobile_panel_page.h"
#include "widgets/bottom_sheet.h"
#include "widgets/cloud_history/cloud_history_mobile_page.h"
#include "widgets/cloud_history/history_mobile_statistics.h"
#include "widgets/cloud_history/history_query_card.h"
#include "widgets/cloud_history/history_statistics_card.h"
#include "widgets/cloud_history/history_waveform_section.h"
#include "widgets/panel/mobile_file_sheet.h"
#include "widgets/panel/mobile_panel_view.h"
#include "widgets/panel/mobile_save_dialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

using testsupport::waitUntil;
using namespace std::chrono_literals;

namespace
{

// Waits for the summary, then queries the last six hours (with the energy
// by time range where the family has it).
bool fillMobileHistory(CloudHistoryMobilePage& page)
{
    CloudHistoryController& c = page.controller();
    const bool info = waitUntil([&] { return !c.totalRecords().isEmpty(); }, 15s);
    c.setStartTime(c.now().addSecs(-6 * 3600));
    c.setEndTime(c.now());
    if (c.family().energyQuery)
        c.setEnergyByTime(true);
    QSignalSpy done(&c, &CloudHistoryController::dataVersionChanged);
    page.queryCard()->button(QStringLiteral("query_data"))->click();
    const bool filled = info && done.wait(15000) && !c.dataList().empty();
    testsupport::runTask(ToastUtil::cancelAllToasts());
    return filled;
}

// What a family shows beyond the template's shots: the gear list, the
// second chart of a toggle, the pack's cell tab and cell sheet.
template <class Shot> void captureMobileHistoryExtras(CloudHistoryMobilePage& page, Shot& shot)
{
    QScrollArea* scroll = page.pageScroll();
    if (QComboBox* gear = page.queryCard()->optionBox()) {
        scroll->ensureWidgetVisible(gear, 0, 0);
        gear->showPopup();
        shot(QStringLiteral("gear_list"));
        gear->hidePopup();
    }
    if (auto* batt = qobject_cast<BattCollectCloudDataMobilePage*>(&page)) {
        BattCollectCloudDataController& c = batt->battController();
        c.switchTab(2);
        waitUntil([&] { return !c.isSwitchingChannel(); }, 3s);
        scroll->ensureWidgetVisible(batt->battStatistics(), 0, 0);
        shot(QStringLiteral("cell_tab"));
        scroll->ensureWidgetVisible(page.fourthRow(), 0, 0);
        shot(QStringLiteral("cell_chart"));
        batt->battStatistics()->showCellSheet();
        shot(QStringLiteral("cell_sheet"));
        batt->battStatistics()->cellSheet()->close();
        c.switchTab(0);
        waitUntil([&] { return !c.isSwitchingChannel(); }, 3s);
    } else if (QButtonGroup* toggle
               = page.waveformSection() ? page.waveformSection()->channelToggle() : nullptr;
               toggle && toggle->buttons().size() == 2 && !page.controller().family().hasEnergyTab()) {
        scroll->ensureWidgetVisible(page.fourthRow(), 0, 0);
        toggle->button(1)->click();
        shot(QStringLiteral("second_chart"));
        toggle->button(0)->click();
    }
    scroll->verticalScrollBar()->setValue(0);
}

// The phone's dialogs of the query card and the top bar, over one page:
// every family opens the same ones.
template <class Shot, class Close>
void captureMobileHistoryDialogs(CloudHistoryMobilePage& page, Shot& shot, Close close)
{
    page.queryCard()->startField()->click();
    shot(QStringLiteral("date_picker"));
    close();
    page.showQuickDateTimeDialog();
    shot(QStringLiteral("quick_ranges"));
    close();
    page.queryCard()->showTimeIntervalDialog();
    shot(QStringLiteral("interval_help"));
    close();
    page.showSendEmailDialog();
    waitUntil([&] { return !page.controller().contacts().isEmpty(); }, 5s);
    shot(QStringLiteral("email_dialog"));
    close();
    page.showDeleteDialog();
    shot(QStringLiteral("delete_dialog"));
    close();
}

// The family's own statistics card where it has one, and the energy tab
// where the family has one.
template <class Shot> void showMobileHistoryStatistics(CloudHistoryMobilePage& page, Shot& shot)
{
    QScrollBar* bar = page.pageScroll()->verticalScrollBar();
    QWidget* statistics = page.ownStatistics() ? static_cast<QWidget*>(page.ownStatistics())
                                               : static_cast<QWidget*>(page.statisticsCard());
    const int energy = page.controller().family().energyTabIndex();
    if (page.ownStatistics()) {
        page.controller().switchChannel(energy == 0 ? 1 : 0);
        bar->setValue(statistics->y() - 8);
        shot(QStringLiteral("statistics"));
    }
    if (energy >= 0) {
        page.controller().switchChannel(energy);
        bar->setValue(0);
        page.pageScroll()->ensureWidgetVisible(statistics, 0, 0);
        // An own card from its top, the chart under its table, once the
        // rows are laid out for the tab's table.
        if (page.ownStatistics()) {
            // The tab's table and chart change the rows' heights: let
            // every pending layout settle before reading the card's place.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            page.pageScroll()->widget()->layout()->activate();
            bar->setValue(statistics->mapTo(page.pageScroll()->widget(), QPoint()).y() - 8);
        }
        shot(QStringLiteral("energy"));
        page.controller().switchChannel(0);
    }
}

}

void ShotPlan::captureMobileHistories(const QString& theme)
{
    const std::pair<const char*, const char*> devices[] = {
        { "D4A1000001", "dc" },
        { "D3A1000001", "single_voltage" },
        { "D7A1000001", "multi_channel_dc" },
        { "A6A1000001", "single_phase_ac" },
        { "A8A1000001", "three_phase_ac" },
        { "A9A1000001", "three_phase_ac_a9" },
        { "E6A1000001", "temperature_humidity" },
        { "E5A1000001", "temperature_two_channel" },
        { "H5A1000001", "multimeter_colour_screen" },
        { "H4A1000001", "multimeter_no_lcd" },
        { "D8B1000001", "battery_pack" },
        { "D9A1000001", "transmitter" },
    };
    for (const auto& [id, family] : devices)
        captureMobileHistory(QString::fromLatin1(id), QString::fromLatin1(family), theme);
}

// One family's history page from its live panel: filled, its chart, list,
// statistics and energy, its extras, full screen, the save dialog and the
// file sheet.
void ShotPlan::captureMobileHistory(const QString& id, const QString& family, const QString& theme)
{
    const QString name = QStringLiteral("mobile_cloud_history_") + family;
    auto shot = [&](const QString& what) {
        m_shots.take(
            name + (what.isEmpty() ? QString() : QLatin1Char('_') + what) + QLatin1Char('-') + theme);
    };
    if (!open(QStringLiteral("/measurement_panel"), deviceArgument(id)))
        return;
    auto* route = qobject_cast<MeasurementPanelMobilePage*>(App::globalNavigatorKey()->currentPage());
    auto* panel = route ? route->findChild<MobilePanelPage*>() : nullptr;
    if (!panel) {
        problem(name + QStringLiteral(": the live panel did not open"));
        return;
    }
    emit panel->view()->cloudDataAsked();
    auto* page = panel->findChild<CloudHistoryMobilePage*>();
    if (!page) {
        problem(name + QStringLiteral(": Cloud Data opened no history page"));
        return;
    }
    if (!fillMobileHistory(*page))
        problem(name + QStringLiteral(": the page did not fill"));
    shot(QString());

    // The fourth row in view, with the list.
    QScrollBar* bar = page->pageScroll()->verticalScrollBar();
    page->pageScroll()->ensureWidgetVisible(page->fourthRow(), 0, 0);
    shot(QStringLiteral("chart"));
    page->setDisplayMode(1);
    shot(QStringLiteral("list"));
    page->setDisplayMode(0);
    showMobileHistoryStatistics(*page, shot);
    bar->setValue(0);
    captureMobileHistoryExtras(*page, shot);
    if (id.startsWith(QLatin1String("E6")))
        captureMobileHistoryDialogs(*page, shot, [] { closeDialogs(); });

    page->showFullscreen();
    shot(QStringLiteral("fullscreen"));
    page->exitFullscreen();

    // The file's text is written on the pool, which on a small machine
    // shares its cores with other work: a generous bound.
    QSignalSpy saved(page, &CloudHistoryMobilePage::fileSaved);
    page->saveToFile();
    if (saved.wait(30000) && page->saveDialog())
        shot(QStringLiteral("save_dialog"));
    else
        problem(name + QStringLiteral(": the save dialog did not open"));
    closeDialogs();
    // The sheet over a folder of a few earlier saves besides this one.
    testsupport::CsvFolder(id).fill(3, QDateTime::currentDateTime().addDays(-1));
    MobileFileSheet* files = page->showFileList();
    if (waitUntil([&] { return files->state() == MobileFileSheet::State::Listed; }, 5s))
        shot(QStringLiteral("file_sheet"));
    else
        problem(name + QStringLiteral(": the file sheet listed nothing"));
    files->close();
}
