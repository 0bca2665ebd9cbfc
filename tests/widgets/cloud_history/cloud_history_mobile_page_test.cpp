// The phone's history pages against the service stand-in, offscreen at
// 375 x 812: what each family opens, the four rows, the chart/list toggle and
// full screen, quick to top. The file sheet and the save dialog's share are
// in history_mobile_files_test.cpp.
#include "cloud_history_mobile_page_fixture.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "controllers/cloud_history/history_family.h"
#include "controllers/page_services.h"
#include "platform/orientation.h"
#include "platform/screen_util.h"
#include "support/app_look.h"
#include "support/history_env.h"
#include "translations/app_translations.h"
#include "utils/families/family_pages.h"
#include "views/mobile/cloud_history/batt_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/dc_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/single_phase_ac_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/single_voltage_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/three_phase_ac_collect_cloud_data_mobile_page.h"
#include "views/mobile/mobile_page_set.h"
#include "views/page_set.h"
#include "widgets/app_theme.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/cloud_history/cloud_history_mobile_page.h"
#include "widgets/cloud_history/history_channel_tabs.h"
#include "widgets/cloud_history/history_chart_stack.h"
#include "widgets/cloud_history/history_daily_chart.h"
#include "widgets/cloud_history/history_list_section.h"
#include "widgets/cloud_history/history_mobile_statistics.h"
#include "widgets/cloud_history/history_query_card.h"
#include "widgets/cloud_history/history_statistics_card.h"
#include "widgets/cloud_history/history_table_model.h"
#include "widgets/cloud_history/history_waveform_section.h"
#include "widgets/panel/mobile_panel_view.h"
#include "widgets/panel/sub_page_stack.h"
#include "widgets/windowed_table.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace cloud_history_mobile_page_test
{

using namespace cloud_history_mobile_page_fixture;
using testsupport::waitUntil;

// One table of what each family changes on the phone, read by the page each
// code opens through the mobile page set.
TEST_F(CloudHistoryMobilePageTest, EachFamilyOpensItsOwnPageWithItsRowHeightControlsAndDailyLabels)
{
    using Controls = HistoryMobileSetup::Controls;
    // The chart stack: its charts' series counts (none: the one chart with
    // its tabs), each chart's share of the view or fixed height, the gap.
    struct Stack {
        std::vector<int> series;
        double share = 0;
        int height = 0;
        int gap = 0;
    };
    const Stack none;
    const Stack dc { { 1, 1, 1 }, 0.94 / 3 };
    const Stack a9 { { 3, 4, 3, 3 }, 0, 200 };
    const Stack e6 { { 1, 1 }, 0.45, 0, 8 };
    const Stack d8 { { 1, 1, 2 }, 0.94 / 3 };
    const Stack d7 { { 2, 2, 2 }, 0.94 / 3 };
    const Stack a6 { { 1, 1, 1 }, 0.94 / 3 };
    const Stack a8 { { 3, 3, 3 }, 0, 200 };
    const Stack d9 { { 1, 1 }, 0.94 / 2 };
    const Stack one { { 1 }, 0.94 };
    const Stack e5 { { 2 }, 0.94 };
    const struct {
        const char* id;
        const char* page;
        int height;
        Controls controls;
        int lift;
        const Stack& stack;
        int info = 12; // the device information's size
    } cases[] = {
        { "D4A1000001", "DCCollectCloudDataMobilePage", 600, Controls::Spread, 10, dc },
        { "D6A1000001", "DCCollectCloudDataMobilePage", 600, Controls::Spread, 10, dc },
        { "D3A1000001", "SingleVoltageCollectCloudDataMobilePage", 400, Controls::Grouped, 15, one },
        { "A3A1000001", "SingleVoltageCollectCloudDataMobilePage", 400, Controls::Grouped, 15, one },
        { "D7A1000001", "MultiChannelDCCollectCloudDataMobilePage", 750, Controls::Spread, 15, d7, 13 },
        { "A6A1000001", "SinglePhaseACCollectCloudDataMobilePage", 600, Controls::Spread, 15, a6 },
        { "A7B1000001", "SinglePhaseACCollectCloudDataMobilePage", 600, Controls::Spread, 15, a6 },
        { "A8A1000001", "ThreePhaseACCollectCloudDataMobilePage", 800, Controls::Spread, 15, a8 },
        { "A9A1000001", "ThreePhaseACA9CloudDataMobilePage", 1050, Controls::Spread, 15, a9, 13 },
        { "E6A1000001", "TempHumidityCloudDataMobilePage", 600, Controls::Spread, 15, e6 },
        { "E5A1000001", "TwoChannelTemperatureCloudDataMobilePage", 400, Controls::Spread, 15, e5 },
        { "H5A1000001", "MultimeterColorscreenCloudDataMobilePage", 600, Controls::Grouped, 15, one },
        { "H4A1000001", "MultimeterNolcdCloudDataMobilePage", 600, Controls::Grouped, 15, one },
        { "D8B1000001", "BattCollectCloudDataMobilePage", 600, Controls::Grouped, 10, d8 },
        { "D9A1000001", "D9CloudDataMobilePage", 600, Controls::Spread, 10, d9 },
    };
    for (const auto& c : cases) {
        const QString id = QString::fromLatin1(c.id);
        SCOPED_TRACE(c.id);
        const PageFactory* f = MobilePageSet::pages().resolve(PageKind::History, id.left(2));
        ASSERT_TRUE(f);
        EXPECT_EQ(f->pageClass, QString::fromLatin1(c.page));
        std::unique_ptr<QWidget> widget(f->make(env.device(id), PageServices::fromRegistry(), nullptr));
        auto* page = qobject_cast<CloudHistoryMobilePage*>(widget.get());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->objectName(), QString::fromLatin1(c.page));
        EXPECT_EQ(page->device().deviceId, id);
        const HistoryMobileSetup& mobile = page->controller().family().mobile;
        EXPECT_EQ(mobile.fourthRowHeight, c.height);
        EXPECT_EQ(mobile.controls, c.controls);
        EXPECT_EQ(mobile.dailyLabelLift, c.lift);
        EXPECT_EQ(page->fourthRow()->maximumHeight(), ScreenUtil::hPx(c.height));
        EXPECT_EQ(page->dailyChart()->phoneLabelLift(), c.lift);
        for (QLabel* line : { page->deviceIdLabel(), page->deviceNameLabel(), page->totalLabel() }) {
            line->ensurePolished();
            EXPECT_EQ(line->font().pixelSize(), ScreenUtil::spPx(c.info));
        }
        // A stacking family shows its stack in the chart segment, the others
        // the waveform section with its tabs.
        ASSERT_EQ(mobile.stack.size(), c.stack.series.size());
        EXPECT_EQ(mobile.stackGap, c.stack.gap);
        EXPECT_EQ(page->chartStack() != nullptr, !c.stack.series.empty());
        EXPECT_EQ(page->waveformSection() != nullptr, c.stack.series.empty());
        for (size_t i = 0; i < c.stack.series.size(); ++i) {
            EXPECT_EQ(mobile.stack[int(i)].series.size(), c.stack.series[i]) << i;
            EXPECT_DOUBLE_EQ(mobile.stack[int(i)].heightShare, c.stack.share) << i;
            EXPECT_EQ(mobile.stack[int(i)].height, c.stack.height) << i;
        }
        if (page->chartStack())
            EXPECT_EQ(page->chartStack()->chartCount(), int(c.stack.series.size()));
    }
    // Every family with a desktop history has its phone page too.
    for (const char* code : { "E6", "E5", "H5", "H4", "D8", "D9" })
        EXPECT_TRUE(MobilePageSet::pages().resolve(PageKind::History, QString::fromLatin1(code))) << code;
}

TEST_F(CloudHistoryMobilePageTest, OpensOnTheChartAtTheTopAndFillsTheDeviceInformation)
{
    auto page = open<DCCollectCloudDataMobilePage>(
        env.device(kDc, QStringLiteral("A bench name far too long to stand on half of a phone's row")));
    EXPECT_TRUE(page->showWaveform());
    EXPECT_FALSE(page->isFullscreen());
    EXPECT_EQ(page->viewArea()->currentWidget(), page->chartStack());
    EXPECT_EQ(page->pageScroll()->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(page->queryCard()->isVisible());
    EXPECT_EQ(page->totalLabel()->text(), tr_("total_count")); // before the load: the label alone
    ASSERT_TRUE(waitUntil([&] { return page->totalLabel()->text() != tr_("total_count"); }));
    EXPECT_EQ(page->storageTermLabel()->text(),
        tr_("storage_term_months").replace("@count", page->controller().storageTerm()));
    EXPECT_TRUE(page->storedPeriodLabel()->text().startsWith(tr_("time_range_colon")));
    // The id stands whole; the long name is cut on its one line.
    EXPECT_EQ(page->deviceIdLabel()->text(), tr_("device_id_colon") + kDc);
    EXPECT_TRUE(page->deviceNameLabel()->text().endsWith(QChar(0x2026)));
    const QLabel* name = page->deviceNameLabel();
    EXPECT_LE(name->fontMetrics().horizontalAdvance(name->text()), name->width());
    // The page is taller than the phone: the fourth row is reached by scrolling.
    EXPECT_GT(page->pageScroll()->verticalScrollBar()->maximum(), 0);
}

TEST_F(CloudHistoryMobilePageTest, AQueryFillsTheListAndChartAndAnotherDevicesPageShowsItsOwn)
{
    const QString other = QStringLiteral("D5B1000001");
    env.setRecords(kDc, 30, 60, kEnd);
    env.setRecords(other, 12, 60, kEnd);
    int rows[2] = { 0, 0 };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        auto page = open<DCCollectCloudDataMobilePage>(env.device(i == 0 ? kDc : other));
        ASSERT_TRUE(query(*page));
        ASSERT_TRUE(waitUntil([&] { return !page->chartStack()->showsNoData(); }));
        rows[i] = page->listSection()->model()->rowCount();
        EXPECT_EQ(page->controller().deviceModel().deviceId, i == 0 ? kDc : other);
        page->setDisplayMode(1);
        EXPECT_FALSE(page->listSection()->showsNoData());
    }
    EXPECT_EQ(rows[0], 30);
    EXPECT_EQ(rows[1], 12);
}

// The DC page stacks its three channels, each in its own colour at its share
// of the view, on one time axis; full screen shows the same stack, taller.
TEST_F(CloudHistoryMobilePageTest, TheDcStackDrawsEachChannelInItsColourOnOneTimeAxisAlsoFullScreen)
{
    auto page = open<DCCollectCloudDataMobilePage>(env.device(kDc));
    HistoryChartStack* stack = page->chartStack();
    ASSERT_TRUE(stack);
    EXPECT_TRUE(stack->showsNoData()); // before any query: one "no_data" for the view
    env.setRecords(kDc, 40, 60, kEnd);
    ASSERT_TRUE(query(*page));
    ASSERT_TRUE(waitUntil([&] { return !stack->showsNoData(); }));
    const HistoryChartModel::StackFrame& frame = stack->model().stack();
    const quint32 colours[] = { 0xFF2196F3, 0xFFF44336, 0xFF4CAF50 };
    // Each titled by its points' label alone, as the desktop's.
    const char* titles[] = { "电压", "电流mA", "电流A" };
    const auto heightsFollowTheView = [&] {
        const int view = stack->viewport()->height();
        for (int i = 0; i < 3; ++i)
            if (stack->chartBox(i)->height() != int(0.94 / 3 * view))
                return false;
        return true;
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(frame.charts[i].lines.size(), 1);
        EXPECT_EQ(frame.charts[i].lines[0].argb, colours[i]);
        TimeSeriesChart* chart = stack->chart(i);
        EXPECT_FALSE(stack->chartShowsNoData(i));
        EXPECT_EQ(chart->seriesCount(), 1);
        EXPECT_EQ(chart->pointCount(0), 40);
        EXPECT_EQ(chart->options().valueTitle, QString::fromUtf8(titles[i]));
        EXPECT_TRUE(chart->hasTouchForm());
        EXPECT_EQ(chart->axisMin(), stack->chart(0)->axisMin());
        EXPECT_EQ(chart->axisMax(), stack->chart(0)->axisMax());
    }
    EXPECT_EQ(stack->chart(0)->axisMin(), frame.earliest);
    EXPECT_EQ(stack->chart(0)->axisMax(), frame.latest);
    ASSERT_TRUE(waitUntil(heightsFollowTheView));
    const int normalHeight = stack->chartBox(0)->height();

    // The statistics' channel is chosen by the tabs over the card; the stack
    // keeps every chart and its zoom.
    HistoryChannelTabs* tabs = page->channelTabs();
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->tabs()->buttons().size(), 3);
    EXPECT_TRUE(tabs->tab(0)->isChecked());
    stack->chart(0)->zoomBy(0.5);
    tabs->tab(2)->click();
    EXPECT_EQ(page->controller().selectedChannel(), 2);
    EXPECT_TRUE(tabs->tab(2)->isChecked());
    EXPECT_DOUBLE_EQ(stack->chart(0)->zoomFactor(), 0.5);
    EXPECT_EQ(stack->chart(0)->pointCount(0), 40);
    stack->chart(0)->resetZoom();

    page->showFullscreen();
    EXPECT_EQ(page->viewArea()->currentWidget(), stack);
    EXPECT_TRUE(stack->isVisible());
    ASSERT_TRUE(
        waitUntil([&] { return heightsFollowTheView() && stack->chartBox(0)->height() > normalHeight; }));
    EXPECT_EQ(stack->chart(2)->pointCount(0), 40);
    page->exitFullscreen();
    EXPECT_EQ(page->viewArea()->currentWidget(), stack);
    EXPECT_TRUE(waitUntil([&] { return stack->chartBox(0)->height() == normalHeight; }));
}

// The time axis of a chart in a stack, by its rule.
TEST(HistoryChartStackAxis, EachRuleSettlesTheBoundsItsFamilyNeeds)
{
    using XRange = HistoryStackChart::XRange;
    const QDateTime now(QDate(2026, 3, 2), QTime(12, 0));
    const QDateTime t10 = now.addSecs(-7200), t11 = now.addSecs(-3600), t1130 = now.addSecs(-1800);
    const QDateTime ahead = now.addDays(2), soon = now.addSecs(3600), later = now.addSecs(7200);
    const struct {
        const char* what;
        XRange rule;
        QDateTime stackFirst, stackLast, ownFirst, ownLast, min, max;
    } cases[] = {
        { "shared: the stack's bounds, not the chart's", XRange::Shared, t10, t1130, t11, t1130, t10, t1130 },
        { "shared: a clock far ahead ends at now", XRange::Shared, t10, ahead, t10, ahead, t10, now },
        { "shared: one instant from now - 60 s", XRange::Shared, t11, t11, t11, t11, now.addSecs(-60), now },
        { "shared: all ahead, the latest a day or more: the chart's own", XRange::Shared, soon, ahead, soon,
            later, soon, later },
        { "shared: all ahead, the chart's at one time: +- 60 s", XRange::Shared, soon, ahead, later, later,
            later.addSecs(-60), later.addSecs(60) },
        { "as is: the stack's bounds", XRange::SharedAsIs, t10, t1130, t11, t1130, t10, t1130 },
        { "as is: far ahead kept", XRange::SharedAsIs, t10, ahead, t10, ahead, t10, ahead },
        { "as is: one instant +- 60 s", XRange::SharedAsIs, t11, t11, t11, t11, t11.addSecs(-60),
            t11.addSecs(60) },
        { "own: the chart's bounds", XRange::Own, t10, t1130, t11, t1130, t11, t1130 },
        { "own: one instant from now - 60 s", XRange::Own, t10, t11, t11, t11, now.addSecs(-60), now },
    };
    for (const auto& c : cases) {
        const auto [min, max]
            = HistoryChartStack::axisRange(c.rule, c.stackFirst, c.stackLast, c.ownFirst, c.ownLast, now);
        EXPECT_EQ(min, c.min) << c.what;
        EXPECT_EQ(max, c.max) << c.what;
    }
}

TEST_F(CloudHistoryMobilePageTest, TheToggleAndFullScreenKeepTheChoiceAndTheOrientationFollows)
{
    auto page = open<SingleVoltageCollectCloudDataMobilePage>(env.device(kSv));
    const QString list = QStringLiteral("measurement_list_short");
    const QString chart = QStringLiteral("waveform_chart");

    // The segment already chosen changes nothing.
    page->control(chart)->click();
    EXPECT_TRUE(page->showWaveform());
    page->control(QStringLiteral("fullscreen"))->click();
    EXPECT_TRUE(page->isFullscreen());
    EXPECT_EQ(Orientation::current(), Orientation::Lock::Portrait);
    EXPECT_FALSE(page->queryCard()->isVisible());
    EXPECT_FALSE(page->statisticsCard()->isVisible());
    EXPECT_EQ(page->fullscreenBar()->height(), ScreenUtil::hPx(60));
    // The chosen view takes all the height under the bar.
    EXPECT_TRUE(page->viewArea()->isVisible());
    EXPECT_EQ(page->viewArea()->height(), page->height() - page->fullscreenBar()->height());

    // The list chosen in full screen stays chosen on the normal page.
    page->control(list, true)->click();
    EXPECT_EQ(page->displayModeIndex(), 1);
    EXPECT_EQ(page->viewArea()->currentWidget(), page->listSection());
    page->control(QStringLiteral("exit_fullscreen"), true)->click();
    EXPECT_FALSE(page->isFullscreen());
    EXPECT_EQ(Orientation::current(), Orientation::Lock::All);
    EXPECT_TRUE(page->control(list)->isChecked());
    EXPECT_FALSE(page->control(chart)->isChecked());
    EXPECT_EQ(page->viewArea()->currentWidget(), page->listSection());
    EXPECT_TRUE(page->fourthRow()->isAncestorOf(page->viewArea()));
    EXPECT_EQ(page->fourthRow()->height(), ScreenUtil::hPx(400)); // the same whether chart or list

    // Leaving the page in full screen keeps portrait only.
    page->control(QStringLiteral("fullscreen"))->click();
    page.reset();
    EXPECT_EQ(Orientation::current(), Orientation::Lock::Portrait);
}

// The normal bar's row is padded 10 all round; the full-screen toggle's
// colours are fixed: the chosen segment's label in white on its light blue,
// however little they contrast.
TEST_F(CloudHistoryMobilePageTest, TheBarsPaddingAndTheFullScreenTogglesFixedWhiteOnLightBlue)
{
    auto page = open<SingleVoltageCollectCloudDataMobilePage>(env.device(kSv));
    QAbstractButton* files = page->control(QStringLiteral("file_list"));
    EXPECT_EQ(files->x(), ScreenUtil::wPx(10));
    EXPECT_GE(files->y(), ScreenUtil::hPx(10));
    page->showFullscreen();
    QAbstractButton* chosen = page->control(QStringLiteral("waveform_chart"), true);
    ASSERT_TRUE(chosen && chosen->isChecked());
    const QImage shot = chosen->grab().toImage();
    const QColor fill = shot.pixelColor(3, shot.height() / 2);
    EXPECT_EQ(fill.rgb(), QColor(0x49, 0xA1, 0xFF).rgb());
    // The label's strokes reach pure white somewhere.
    int brightest = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            brightest = std::max(brightest, std::min({ c.red(), c.green(), c.blue() }));
        }
    EXPECT_GE(brightest, 250);
    QAbstractButton* other = page->control(QStringLiteral("measurement_list_short"), true);
    const QImage rest = other->grab().toImage();
    EXPECT_EQ(rest.pixelColor(3, rest.height() / 2).rgb(), QColor(0xE0, 0xE0, 0xE0).rgb());
}

// The single-phase card sets its figures at 14 and their times at 10, 4
// units under them; the other families' cards keep 12 and 9 without a gap.
TEST_F(CloudHistoryMobilePageTest, TheSinglePhaseCardsFiguresAndTimesTakeTheirOwnSizesAndGap)
{
    const struct {
        QString id;
        int figurePt, timePt, gap;
    } cases[] = { { QStringLiteral("A6A1000001"), 14, 10, 4 }, { QStringLiteral("A8A1000001"), 12, 9, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        env.setRecords(c.id, 30, 60, kEnd);
        std::unique_ptr<CloudHistoryMobilePage> page;
        if (c.id.startsWith(QLatin1String("A6")))
            page = open<SinglePhaseACCollectCloudDataMobilePage>(env.device(c.id));
        else
            page = open<ThreePhaseACCollectCloudDataMobilePage>(env.device(c.id));
        ASSERT_TRUE(query(*page));
        HistoryMobileStatistics* s = page->ownStatistics();
        ASSERT_TRUE(s);
        s->tab(0)->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_EQ(s->figurePx(0, 0), ScreenUtil::spPx(c.figurePt));
        // The minimum's cell: its figure, the gap and its time, one over the other.
        QLabel* minimum = nullptr;
        for (QLabel* cell : s->findChildren<QLabel*>())
            if (cell->property("figurePx").isValid() && cell->isVisibleTo(s)) {
                minimum = cell;
                break;
            }
        ASSERT_TRUE(minimum);
        // The time's own text: its size, and the margin of the block that
        // carries it (a block of its own under the gap, else the figure's).
        const QString shown = s->cellText(0, s->showsLabelColumn() ? 1 : 0);
        const QString timeText = shown.section(QLatin1Char('\n'), 1);
        ASSERT_FALSE(timeText.isEmpty()) << shown.toStdString();
        QTextDocument doc;
        doc.setHtml(minimum->text());
        bool found = false;
        for (QTextBlock b = doc.begin(); b.isValid() && !found; b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().text().contains(timeText)) {
                    found = true;
                    EXPECT_EQ(it.fragment().charFormat().font().pixelSize(), ScreenUtil::spPx(c.timePt));
                    EXPECT_EQ(int(b.blockFormat().topMargin()), ScreenUtil::hPx(c.gap));
                    EXPECT_EQ(b != doc.begin(), c.gap > 0);
                }
        EXPECT_TRUE(found);
    }
}

TEST_F(CloudHistoryMobilePageTest, QuickToTopRestartsTheChartOrScrollsTheListAndLeavesThePage)
{
    env.setRecords(kDc, 300, 10, kEnd);
    auto page = open<DCCollectCloudDataMobilePage>(env.device(kDc));
    // With no rows nothing moves.
    page->setDisplayMode(1);
    page->control(QStringLiteral("quick_to_top"))->click();
    ASSERT_TRUE(query(*page));
    QScrollBar* rows = page->listSection()->rows()->scrollBar();
    ASSERT_TRUE(waitUntil([&] { return rows->maximum() > 0; }));
    rows->setValue(rows->maximum());
    QScrollBar* pageBar = page->pageScroll()->verticalScrollBar();
    pageBar->setValue(pageBar->maximum() / 2);
    const int pageAt = pageBar->value();
    page->control(QStringLiteral("quick_to_top"))->click();
    EXPECT_GT(rows->value(), 0); // animated, not at once
    ASSERT_TRUE(waitUntil([&] { return rows->value() == 0; }, std::chrono::seconds(2)));
    EXPECT_EQ(pageBar->value(), pageAt);

    // On the chart: zoom and pan undone, the list left where it was.
    rows->setValue(5);
    page->setDisplayMode(0);
    HistoryChartStack* stack = page->chartStack();
    TimeSeriesChart* chart = stack->chart(1);
    ASSERT_TRUE(waitUntil([&] { return chart->isVisible() && !stack->showsNoData(); }));
    // Each chart of the stack zooms on its own; quick to top undoes them all.
    chart->zoomBy(0.25);
    chart->panBy(0.1);
    stack->chart(2)->zoomBy(0.5);
    EXPECT_DOUBLE_EQ(stack->chart(0)->zoomFactor(), 1.0);
    QSignalSpy renewed(page.get(), &CloudHistoryMobilePage::chartRenewed);
    page->control(QStringLiteral("quick_to_top"))->click();
    EXPECT_EQ(renewed.size(), 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(stack->chart(i)->zoomFactor(), 1.0) << i;
        EXPECT_DOUBLE_EQ(stack->chart(i)->zoomPosition(), 0.0) << i;
    }
    EXPECT_EQ(rows->value(), 5);
    EXPECT_EQ(pageBar->value(), pageAt);
    // The phone's chart: a pinch zooms, the labels reach seconds.
    EXPECT_TRUE(chart->hasTouchForm());
    EXPECT_EQ(chart->options().zoomInput, ChartOptions::ZoomInput::Pinch);
    EXPECT_EQ(chart->options().timeLabels, ChartOptions::TimeLabels::ByUnitWithSeconds);
}

TEST_F(CloudHistoryMobilePageTest, ThePanelsCloudDataOpensTheFamilysPageAndItsBackReturns)
{
    for (const char* code : { "D4", "D3", "D7", "A6", "A9", "E6", "E5", "H5", "H4", "D8", "D9" }) {
        SCOPED_TRACE(code);
        const QString id = QString::fromLatin1(code) + QStringLiteral("A1000001");
        const PageFactory* panelPage
            = MobilePageSet::pages().resolve(PageKind::LivePanel, QString::fromLatin1(code));
        ASSERT_TRUE(panelPage);
        std::unique_ptr<QWidget> panel(
            panelPage->make(env.device(id), PageServices::fromRegistry(), nullptr));
        panel->resize(375, 812);
        panel->show();
        auto* view = panel->findChild<MobilePanelView*>();
        ASSERT_TRUE(view);
        emit view->cloudDataAsked();
        auto* page = panel->findChild<CloudHistoryMobilePage*>();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->objectName(),
            MobilePageSet::pages().resolve(PageKind::History, QString::fromLatin1(code))->pageClass);
        EXPECT_EQ(page->device().deviceId, id);
        QPointer<CloudHistoryMobilePage> guard(page);
        page->backButton()->click();
        ASSERT_TRUE(waitUntil([&] { return !guard || !guard->isVisible(); }));
        EXPECT_TRUE(view->isVisible());
    }
}

TEST_F(CloudHistoryMobilePageTest, ThePhonesDailyChartShowsTheLastSevenDaysAtFiftyPxADay)
{
    // Narrower than seven days, and the phone's own strip: the jump reaches
    // its offset even where it leaves room after the last day (8 days: 50).
    for (const auto& [days, width] :
        { std::pair { 7, 300 }, { 8, 300 }, { 12, 300 }, { 8, 375 }, { 10, 375 } }) {
        SCOPED_TRACE(days);
        SCOPED_TRACE(width);
        QWidget host;
        host.resize(375, 200);
        auto* chart = new HistoryDailyChart(&host);
        chart->setPhoneForm(100, 15);
        chart->setGeometry(0, 0, width, ScreenUtil::hPx(100));
        host.show();
        std::vector<DailyStat> stats;
        for (int i = 0; i < days; ++i)
            stats.push_back({ QDate(2026, 3, 1).addDays(i).toString(Qt::ISODate), 10 + i });
        chart->setStats(stats);
        EXPECT_EQ(chart->contentWidth(), days * ScreenUtil::wPx(50));
        EXPECT_EQ(chart->height(), ScreenUtil::hPx(100));
        const int expected = std::max(0, days - 7) * ScreenUtil::wPx(50);
        QScrollBar* bar = chart->horizontalScrollBar();
        ASSERT_TRUE(waitUntil([&] { return bar->value() == expected; })) << bar->value();
        EXPECT_EQ(chart->contentWidth(), days * ScreenUtil::wPx(50)) << "the days keep their width";
    }
}

// The phone's days under the columns in white at half strength: over the
// page's gradient the brightest of their pixels is half way to white, never
// white itself.
TEST_F(CloudHistoryMobilePageTest, ThePhonesDaysAreWhiteAtHalfStrength)
{
    QWidget host;
    host.setAutoFillBackground(true);
    QPalette p = host.palette();
    const QColor under = AppThemeExtension::current().gradientStartColor;
    p.setColor(QPalette::Window, under);
    host.setPalette(p);
    host.resize(375, 200);
    auto* chart = new HistoryDailyChart(&host);
    chart->setPhoneForm(100, 15);
    chart->setGeometry(0, 0, 375, ScreenUtil::hPx(100));
    host.show();
    std::vector<DailyStat> stats;
    for (int i = 0; i < 3; ++i)
        stats.push_back({ QDate(2026, 3, 1).addDays(i).toString(Qt::ISODate), 0 });
    chart->setStats(stats);
    QApplication::processEvents();
    const QImage shot = host.grab().toImage();
    // The band of the days: the strip's lowest fifth, where no column of a
    // zero count reaches.
    int brightest = 0;
    for (int y = chart->height() * 4 / 5; y < chart->height(); ++y)
        for (int x = 0; x < chart->width(); ++x)
            brightest = std::max(brightest, shot.pixelColor(x, y).red());
    EXPECT_GT(brightest, under.red() + 40) << "the days are drawn";
    EXPECT_LT(brightest, (under.red() + 255) / 2 + 20) << "at half strength";
}

// The rows are taller than the phone: each still gets the height its lines
// ask for (a narrow statistics card's figures and times take two lines).
TEST_F(CloudHistoryMobilePageTest, AfterAQueryNoLineOfTheRowsIsCutInHeight)
{
    env.setRecords(kSv, 30, 60, kEnd);
    auto page = open<SingleVoltageCollectCloudDataMobilePage>(env.device(kSv));
    ASSERT_TRUE(query(*page));
    QWidget* rows = page->pageScroll()->widget();
    // A wrapping line asks for its height at its width.
    const auto asked = [](const QWidget* w) {
        return w->hasHeightForWidth() ? w->heightForWidth(w->width()) : w->sizeHint().height();
    };
    ASSERT_TRUE(
        waitUntil([&] { return rows->height() == std::max(asked(rows), rows->minimumSizeHint().height()); }));
    ASSERT_TRUE(page->ownStatistics());
    QStringList cut;
    for (const QLabel* l : page->ownStatistics()->findChildren<QLabel*>())
        if (l->isVisibleTo(page.get()) && !l->text().isEmpty() && l->height() < asked(l))
            cut << l->text();
    EXPECT_EQ(cut, QStringList());
}

// The multimeters' days spread over the screen less 24 when they would take
// less; the other families keep 50 a day from the strip's left. Measured on
// the page's strip: where its first column stands.
TEST_F(CloudHistoryMobilePageTest, TheMultimetersFewDaysSpanTheScreen)
{
    const struct {
        const char* id;
        int days;
        int width; // the days' width together
    } cases[] = { { "H5A1000001", 1, 351 }, { "H4A1000001", 3, 351 }, { "D4A1000001", 1, 50 },
        { "D4A1000001", 3, 150 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        SCOPED_TRACE(c.days);
        const QString id = QString::fromLatin1(c.id);
        // One reading a day, the last at noon of the query's day.
        env.setRecords(id, c.days, 86400, kEnd);
        const PageFactory* f = MobilePageSet::pages().resolve(PageKind::History, id.left(2));
        ASSERT_TRUE(f);
        std::unique_ptr<QWidget> widget(f->make(env.device(id), PageServices::fromRegistry(), nullptr));
        auto* page = qobject_cast<CloudHistoryMobilePage*>(widget.get());
        ASSERT_TRUE(page);
        QSignalSpy loaded(&page->controller(), &CloudHistoryController::dailyStatsVersionChanged);
        page->resize(375, 812);
        page->show();
        ASSERT_TRUE(loaded.wait(10000));
        HistoryDailyChart* chart = page->dailyChart();
        ASSERT_EQ(chart->data().points.size(), c.days);
        EXPECT_EQ(chart->horizontalScrollBar()->value(), 0);
        // The first column: its run of light pixels, three quarters down.
        const QImage shot = chart->grab().toImage();
        const int y = chart->height() * 3 / 4;
        const QColor strip = shot.pixelColor(2, y);
        int left = -1;
        int right = -1;
        for (int x = chart->viewport()->x(); x < shot.width(); ++x) {
            const bool lit = shot.pixelColor(x, y).red() > strip.red() + 30;
            if (lit && left < 0)
                left = x;
            if (left >= 0 && !lit) {
                right = x;
                break;
            }
        }
        ASSERT_GE(left, 0);
        // The chart keeps 10 free at either side of the days' width and its
        // plot 10 more.
        const double slot = double(c.width - 40) / c.days;
        EXPECT_NEAR((left + right) / 2.0, chart->viewport()->x() + 20 + slot / 2, 2) << left << ".." << right;
    }
}

// The full-screen bar stands on the page's background with a faint accent
// line along its foot, in either theme.
TEST_F(CloudHistoryMobilePageTest, TheFullScreenBarHasAFaintAccentLineAlongItsFoot)
{
    for (bool dark : { false, true }) {
        SCOPED_TRACE(dark);
        testsupport::ThemedLook look(dark);
        auto page = open<DCCollectCloudDataMobilePage>(env.device(kDc));
        page->showFullscreen();
        QWidget* bar = page->fullscreenBar();
        ASSERT_TRUE(bar->isVisible());
        const QImage shot = page->grab().toImage();
        const QColor ground = QApplication::palette().color(QPalette::Window);
        const QColor accent = AppThemeExtension::current().accentColor;
        const auto over = [&](int a, int b) { return int(std::lround(a * 0.1 + b * 0.9)); };
        const QColor line(over(accent.red(), ground.red()), over(accent.green(), ground.green()),
            over(accent.blue(), ground.blue()));
        const QPoint foot = bar->mapTo(page.get(), QPoint(4, bar->height() - 1));
        const QColor drawn = shot.pixelColor(foot);
        const QColor above = shot.pixelColor(foot - QPoint(0, 2));
        EXPECT_EQ(above.rgb(), ground.rgb()) << above.name().toStdString();
        for (const auto& [got, want] : { std::pair { drawn.red(), line.red() },
                 { drawn.green(), line.green() }, { drawn.blue(), line.blue() } })
            EXPECT_NEAR(got, want, 2) << drawn.name().toStdString() << " for " << line.name().toStdString();
    }
}

}
