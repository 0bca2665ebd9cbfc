// The desktop history pages against the service stand-in, under the
// offscreen platform: opening, the query and what it fills, the CSV export,
// the e-mail dialog and the deletion.
#include "controllers/cloud_history/cloud_history_controller.h"
#include "controllers/language_controller.h"
#include "controllers/page_services.h"
#include "support/history_env.h"
#include "support/loop_probe.h"
#include "support/ui_chart_probe.h"
#include "translations/app_translations.h"
#include "views/desktop/cloud_history/dc_collect_cloud_data_desktop_page.h"
#include "views/desktop/cloud_history/single_voltage_collect_cloud_data_desktop_page.h"
#include "views/desktop/desktop_page_set.h"
#include "views/desktop/panels/dc/dc_collect_family.h"
#include "views/desktop/panels/panel_test_helpers.h"
#include "widgets/app_theme.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/cloud_history/history_daily_chart.h"
#include "widgets/cloud_history/history_date_time_picker.h"
#include "widgets/cloud_history/history_delete_dialog.h"
#include "widgets/cloud_history/history_email_dialog.h"
#include "widgets/cloud_history/history_list_section.h"
#include "widgets/cloud_history/history_query_card.h"
#include "widgets/cloud_history/history_quick_range_dialog.h"
#include "widgets/cloud_history/history_statistics_card.h"
#include "widgets/cloud_history/history_table_model.h"
#include "widgets/cloud_history/history_waveform_section.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/panel_family.h"
#include "widgets/panel/panel_top_bar.h"
#include "widgets/windowed_table.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace cloud_history_page_test
{

using testsupport::waitUntil;
using Kind = ToastUtil::Kind;

namespace
{

const QString kDc = QStringLiteral("D4A1000001");
const QString kSv = QStringLiteral("D3A1000001");
const QDateTime kEnd(QDate(2026, 3, 2), QTime(12, 0));

class CloudHistoryPageTest : public ::testing::Test
{
protected:
    void SetUp() override { AppTranslations::setLocale(QLocale(QStringLiteral("en_US"))); }
    void TearDown() override { AppTranslations::setLocale(std::nullopt); }

    template <class Page> std::unique_ptr<Page> open(const DeviceModel& device)
    {
        auto page = std::make_unique<Page>(device);
        page->resize(1200, 800);
        page->show();
        return page;
    }

    // Queries [start, end] through the card's button and waits for the answer.
    bool query(CloudHistoryDesktopPage& page, const QDateTime& start, const QDateTime& end)
    {
        page.controller().setStartTime(start);
        page.controller().setEndTime(end);
        QSignalSpy done(&page.controller(), &CloudHistoryController::dataVersionChanged);
        page.queryCard()->button(QStringLiteral("query_data"))->click();
        return done.wait(10000);
    }

    testsupport::HistoryEnv env;
};

}

TEST_F(CloudHistoryPageTest, OpensWithTheDeviceAndFillsTheSummaryFromTheInfoLoad)
{
    auto page = open<DCCollectCloudDataDesktopPage>(env.device(kDc, QStringLiteral("Bench A")));
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("historyDeviceName"))->text(), "Bench A");
    EXPECT_EQ(page->totalLabel()->text(), tr_("total_count")); // before the load: the label alone
    ASSERT_TRUE(waitUntil([&] { return page->totalLabel()->text() != tr_("total_count"); }));
    EXPECT_EQ(page->storageTermLabel()->text(),
        tr_("storage_term_months").replace("@count", page->controller().storageTerm()));
    EXPECT_FALSE(page->controller().storageTerm().isEmpty());
    EXPECT_GE(page->dailyChart()->data().points.size(), 14);
    EXPECT_TRUE(page->storedPeriodLabel()->text().startsWith(tr_("time_range_colon")));
    // No query yet: empty sections and the initial figures.
    EXPECT_TRUE(page->waveformSection()->showsNoData());
    EXPECT_TRUE(page->listSection()->showsNoData());
    EXPECT_EQ(page->statisticsCard()->figure(0, 0), "0 V");
    EXPECT_EQ(page->statisticsCard()->subText(2, 2), "0000-00-00 00:00:00");
    EXPECT_EQ(page->statisticsCard()->countText(), tr_("current_count").replace("@count", "0"));
    EXPECT_EQ(page->queryCard()->width(), 450);
}

TEST_F(CloudHistoryPageTest, TheDcPanelsCloudDataEntryOpensThePageAndItsBackButtonReturns)
{
    MeasuringPanelView panel(DCCollect::family(), env.device(kDc), nullptr, PageServices::fromRegistry());
    panel.resize(1200, 800);
    panel.show();
    panel.topBar()->cloudDataButton()->click();
    auto* page = qobject_cast<DCCollectCloudDataDesktopPage*>(panel.currentSubPage());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->device().deviceId, kDc);
    QPointer<QWidget> alive(page);
    page->backButton()->click();
    EXPECT_FALSE(panel.currentSubPage());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive); // the page and its controller are gone
}

TEST_F(CloudHistoryPageTest, AQueryFillsChartTableAndStatisticsAndTheToggleSwitchesTheChart)
{
    env.setRecords(kDc, 120, 60, kEnd);
    auto page = open<DCCollectCloudDataDesktopPage>(env.device(kDc));
    ASSERT_TRUE(query(*page, kEnd.addSecs(-1800), kEnd));
    CloudHistoryController& c = page->controller();
    ASSERT_EQ(c.dataList().size(), 31u);

    QTableView* table = page->listSection()->table();
    ASSERT_FALSE(page->listSection()->showsNoData());
    EXPECT_EQ(table->model()->rowCount(), 31);
    EXPECT_EQ(table->model()->index(0, 0).data().toString(), "2026-03-02 12:00:00"); // newest first
    EXPECT_GE(page->listSection()->tableWidth(), 1050);

    TimeSeriesChart* chart = page->waveformSection()->chart();
    ASSERT_FALSE(page->waveformSection()->showsNoData());
    EXPECT_EQ(chart->pointCount(0), 31);
    EXPECT_EQ(chart->axisMin(), kEnd.addSecs(-1800));
    EXPECT_EQ(chart->axisMax(), kEnd);
    EXPECT_EQ(chart->options().valueTitle, QString::fromUtf8("电压"));

    const char* const units[3] = { " V", " mA", " A" };
    for (int s = 0; s < 3; ++s) {
        const HistoryStats st = c.statistics(s);
        EXPECT_EQ(page->statisticsCard()->figure(s, 0), st.min + units[s]);
        EXPECT_EQ(page->statisticsCard()->figure(s, 1), st.average + units[s]);
        EXPECT_EQ(page->statisticsCard()->subText(s, 2), st.maxTime);
        EXPECT_EQ(page->statisticsCard()->subText(s, 1), ""); // the average has no second line
    }
    EXPECT_EQ(page->statisticsCard()->countText(), tr_("current_count").replace("@count", "31"));

    // Switching to current in A draws that series afresh, unzoomed.
    chart->zoomBy(0.2);
    page->waveformSection()->channelToggle()->button(2)->click();
    EXPECT_EQ(c.selectedChannel(), 2);
    EXPECT_EQ(chart->options().valueTitle, QString::fromUtf8("电流A"));
    EXPECT_DOUBLE_EQ(chart->zoomFactor(), 1.0);
    EXPECT_EQ(c.selectedStatistics(), c.statistics(2));

    // A second query of another range replaces what the page shows.
    ASSERT_TRUE(query(*page, kEnd.addSecs(-600), kEnd));
    EXPECT_EQ(table->model()->rowCount(), 11);
    EXPECT_EQ(chart->pointCount(0), 11);
}

// New rows are painted in a step of the window's loop after the one that
// commits them, once the loop has served its timers; a page closed in
// between leaves its window painting as before.
TEST_F(CloudHistoryPageTest, NewRowsPaintAfterTheStepOfTheirCommitAndAClosedPageLeavesItsWindowPainting)
{
    env.setRecords(kDc, 120, 60, kEnd);
    QWidget window;
    window.resize(1200, 800);
    auto* column = new QVBoxLayout(&window);
    auto page = std::make_unique<DCCollectCloudDataDesktopPage>(env.device(kDc));
    column->addWidget(page.get());
    window.show();
    ASSERT_TRUE(waitUntil([&] { return page->listSection()->isVisible(); }));

    struct PaintCount : QObject {
        int paints = 0;
        std::function<void()> onPaint;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint && ++paints && onPaint)
                onPaint();
            return false;
        }
    };
    PaintCount table, whole;
    page->listSection()->table()->viewport()->installEventFilter(&table);
    window.installEventFilter(&whole);
    // A timer due at every step: it fires between the commit and the paint
    // only where they come in steps of their own.
    QTimer ticker;
    ticker.setInterval(0);
    int ticks = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    int paintsAtCommit = -1;
    int ticksAtCommit = -1;
    int ticksAtPaint = -1;
    QObject::connect(&page->controller(), &CloudHistoryController::dataVersionChanged, &window, [&] {
        paintsAtCommit = table.paints;
        ticksAtCommit = ticks;
    });
    table.onPaint = [&] {
        if (paintsAtCommit >= 0 && ticksAtPaint < 0)
            ticksAtPaint = ticks;
    };
    ticker.start();
    ASSERT_TRUE(query(*page, kEnd.addSecs(-1800), kEnd));
    ASSERT_TRUE(waitUntil([&] { return ticksAtPaint >= 0; }));
    table.onPaint = {};
    ticker.stop();
    EXPECT_GT(ticksAtPaint, ticksAtCommit);

    // Closed right after a commit, before its paint.
    QObject::connect(&page->controller(), &CloudHistoryController::dataVersionChanged, &window,
        [&] { QTimer::singleShot(0, &window, [&] { page.reset(); }); });
    QSignalSpy done(&page->controller(), &CloudHistoryController::dataVersionChanged);
    page->controller().setStartTime(kEnd.addSecs(-600));
    page->queryCard()->button(QStringLiteral("query_data"))->click();
    ASSERT_TRUE(done.wait(10000));
    ASSERT_TRUE(waitUntil([&] { return !page; }));
    const int before = whole.paints;
    window.update();
    EXPECT_TRUE(waitUntil([&] { return whole.paints > before; }));
}

// Twelve hours at 10 s: the whole range is drawn thinned; zoomed in ten
// times, the view draws every reading of its range, the trackball reaches
// each, and the last time label stands inside the plot.
TEST_F(CloudHistoryPageTest, AZoomedChartDrawsAndReachesEveryReadingOfItsRange)
{
    env.setRecords(kDc, 4321, 10, kEnd);
    auto page = open<DCCollectCloudDataDesktopPage>(env.device(kDc));
    ASSERT_TRUE(query(*page, kEnd.addSecs(-43200), kEnd));
    const QList<CloudDataPoint> points = page->controller().points(0);
    ASSERT_EQ(points.size(), 4321);
    TimeSeriesChart* chart = page->waveformSection()->chart();
    QXYSeries* line = testsupport::chartLine(*chart);
    ASSERT_NE(line, nullptr);
    const auto drawnTimes = [&] {
        QSet<qint64> out;
        for (const QPointF& p : testsupport::chartLinePoints(*chart))
            out.insert(qint64(p.x()));
        return out;
    };
    EXPECT_LT(drawnTimes().size(), 4321);

    chart->zoomBy(0.1, 0.5);
    const QSet<qint64> drawn = drawnTimes();
    QList<CloudDataPoint> window;
    for (const CloudDataPoint& p : points)
        if (p.time >= chart->visibleMin() && p.time <= chart->visibleMax())
            window.append(p);
    ASSERT_GE(window.size(), 400);
    for (const CloudDataPoint& p : window)
        ASSERT_TRUE(drawn.contains(p.time.toMSecsSinceEpoch())) << p.time.toString().toStdString();

    QChart* qc = testsupport::chartViewOf(*chart)->chart();
    for (qsizetype i = window.size() / 2; i < window.size() / 2 + 6; ++i) {
        const QPointF at
            = qc->mapToPosition(QPointF(double(window[i].time.toMSecsSinceEpoch()), window[i].value), line);
        chart->showTrackballAt(at.x());
        EXPECT_TRUE(chart->trackballText().endsWith(window[i].time.toString("HH:mm:ss")))
            << chart->trackballText().toStdString();
    }

    chart->resetZoom();
    const auto labels = testsupport::chartAxisLabels(*chart, Qt::Horizontal);
    ASSERT_GE(labels.size(), 2);
    for (const testsupport::ChartLabel& l : labels)
        EXPECT_LE(l.rect.right(), qc->plotArea().right() + 1) << l.text.toStdString();
}

// A million readings reach the table, the chart (thinned to a fine grid, then to its width) and the
// statistics while the event loop keeps turning.
TEST_F(CloudHistoryPageTest, AMillionReadingsReachTableChartAndStatisticsWhileTheLoopKeepsTurning)
{
    const QDateTime end(QDate(2026, 1, 20), QTime(12, 0));
    env.fake.service().addFault({ .path = "/v2/history/period",
        .rawBody = testsupport::HistoryEnv::largeDcAnswer(1000000, end),
        .times = 1 });
    auto page = open<DCCollectCloudDataDesktopPage>(env.device(kDc));
    CloudHistoryController& c = page->controller();
    c.setStartTime(end.addDays(-12));
    c.setEndTime(end);
    HistoryWaveformSection* waveform = page->waveformSection();
    // What the chart holds as the commit's notice has reached every view.
    int pointsAtCommit = -1;
    QObject::connect(&c, &CloudHistoryController::dataVersionChanged, page.get(),
        [&] { pointsAtCommit = waveform->chart()->pointCount(0); });

    testsupport::LoopProbe probe;
    probe.start();
    page->queryCard()->button(QStringLiteral("query_data"))->click();
    const bool shown = waitUntil(
        [&] {
            return c.dataList().size() == 1000000u && !waveform->showsNoData()
                && waveform->chart()->pointCount(0) > 0;
        },
        std::chrono::minutes(3));
    probe.stop();
    ASSERT_TRUE(shown);
    EXPECT_EQ(page->listSection()->model()->rowCount(), 1000000);
    EXPECT_EQ(page->listSection()->model()->index(0, 0).data().toString(), "2026-01-20 12:00:00");
    // The table view is handed a window of them, the newest on top.
    QTableView* table = page->listSection()->table();
    EXPECT_LE(table->model()->rowCount(), WindowedTable::kWindowRows);
    EXPECT_LE(table->verticalHeader()->count(), WindowedTable::kWindowRows);
    EXPECT_EQ(table->model()->index(0, 0).data().toString(), "2026-01-20 12:00:00");
    // The chart is handed a fine thinning (first, lowest, highest and last of
    // each of 16,384 time columns) and draws it thinned again to its width.
    EXPECT_GT(waveform->chart()->pointCount(0), 16384);
    EXPECT_LE(waveform->chart()->pointCount(0), 4 * 16384);
    // (a few points per pixel column of the plot, not a million)
    EXPECT_LT(waveform->chart()->drawnPointCount(0), 10000);
    EXPECT_EQ(page->statisticsCard()->figure(0, 1), c.statistics(0).average + " V");
    // A million points are prepared for the chart off the loop's thread: the
    // commit itself draws nothing, the chart follows when they are ready.
    EXPECT_EQ(pointsAtCommit, 0);
    EXPECT_GE(probe.ticks(), 3);
    EXPECT_LT(probe.longestGapMs(), 1000);
}

// The rows of a large result, of which the table view holds a window, are
// all reached by the scroll bar, the wheel and "to top": each shows its own
// time, its mark and its stripe wherever the window stands.
TEST_F(CloudHistoryPageTest, EveryRowOfALargeResultIsReachedByTheBarTheWheelAndToTop)
{
    constexpr int kRows = 100000;
    const QDateTime end(QDate(2026, 1, 20), QTime(12, 0));
    env.fake.service().addFault({ .path = "/v2/history/period",
        .rawBody = testsupport::HistoryEnv::largeDcAnswer(kRows, end),
        .times = 1 });
    auto page = open<DCCollectCloudDataDesktopPage>(env.device(kDc));
    ASSERT_TRUE(query(*page, end.addDays(-2), end));
    HistoryListSection* list = page->listSection();
    ASSERT_EQ(list->model()->rowCount(), kRows);
    QTableView* table = list->table();
    QScrollBar* bar = list->rows()->scrollBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_LE(table->model()->rowCount(), WindowedTable::kWindowRows);
    const int inView = table->viewport()->height() / 30;
    ASSERT_GT(inView, 3);
    EXPECT_EQ(bar->maximum(), kRows - inView);
    EXPECT_EQ(bar->pageStep(), inView);

    // The list's row shown at height y of the rows (0: the top line).
    const auto shownAt = [&](int y) {
        const QModelIndex at = table->indexAt(QPoint(4, y));
        return at.isValid() ? list->rows()->firstRow() + at.row() : -1;
    };
    const auto shownRow = [&](int line) { return shownAt(line * 30 + 15); };
    const auto timeOf = [&](int row) { return end.addSecs(-row).toString("yyyy-MM-dd HH:mm:ss"); };
    const auto viewIndex = [&](int row) { return table->model()->index(row - list->rows()->firstRow(), 0); };

    // Every 500th reading is marked, counted from the oldest: rows 499, 999, …
    for (const int top : { 0, 490, 12345, 50007, kRows - inView }) {
        bar->setValue(top);
        EXPECT_EQ(viewIndex(top).data().toString(), timeOf(top));
        for (int row = top; row < top + inView; ++row) {
            const QModelIndex own = list->model()->index(row, 0);
            ASSERT_EQ(viewIndex(row).data(HistoryTableModel::MarkedRole).toBool(), row % 500 == 499) << row;
            ASSERT_EQ(viewIndex(row).data(Qt::BackgroundRole), own.data(Qt::BackgroundRole)) << row;
        }
        if (top < kRows - inView) {
            ASSERT_EQ(shownRow(0), top);
        }
    }
    // At the end the oldest reading is the last row, in full at the bottom.
    EXPECT_EQ(shownAt(table->viewport()->height() - 2), kRows - 1);
    EXPECT_EQ(shownAt(table->viewport()->height() - 30), kRows - 1);
    EXPECT_EQ(viewIndex(kRows - 1).data().toString(), timeOf(kRows - 1));

    // The wheel steps three rows a notch, on past the window and back.
    bar->setValue(0);
    const auto turn = [&](int notches) {
        for (int i = 0; i < std::abs(notches); ++i) {
            const QPointF at(20, 20);
            QWheelEvent wheel(at, table->viewport()->mapToGlobal(at), QPoint(),
                QPoint(0, notches < 0 ? -120 : 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(table->viewport(), &wheel);
        }
    };
    turn(-(WindowedTable::kWindowRows / 3 + 10));
    const int down = (WindowedTable::kWindowRows / 3 + 10) * 3;
    EXPECT_EQ(bar->value(), down);
    EXPECT_EQ(shownRow(0), down);
    turn(5);
    EXPECT_EQ(bar->value(), down - 15);
    EXPECT_EQ(shownRow(0), down - 15);
    turn(WindowedTable::kWindowRows);
    EXPECT_EQ(shownRow(0), 0);

    // "To top" from far down the list.
    bar->setValue(77777);
    ASSERT_EQ(shownRow(0), 77777);
    list->button(QStringLiteral("quick_to_top"))->click();
    EXPECT_TRUE(waitUntil([&] { return bar->value() == 0; }));
    EXPECT_EQ(shownRow(0), 0);
    EXPECT_EQ(table->model()->index(0, 0).data().toString(), timeOf(0));
}

TEST_F(CloudHistoryPageTest, TheCardShowsTheRangeWhoeverSetsItAndStartsNoQuery)
{
    auto page = open<DCCollectCloudDataDesktopPage>(env.device(kDc));
    CloudHistoryController& c = page->controller();
    HistoryQueryCard* card = page->queryCard();
    c.setClock([] { return kEnd; });
    env.fake.service().clearRequests();

    // The picker on the start field: a confirmed value has no seconds.
    c.setStartTime(QDateTime(QDate(2026, 3, 2), QTime(10, 23, 45)));
    EXPECT_EQ(card->startField()->text(), "2026-03-02 10:23:45");
    card->startField()->click();
    auto* picker = page->findChild<HistoryDateTimePicker*>();
    ASSERT_TRUE(picker);
    picker->confirm();
    EXPECT_EQ(c.startTime(), QDateTime(QDate(2026, 3, 2), QTime(10, 23)));
    EXPECT_EQ(card->startField()->text(), "2026-03-02 10:23:00");

    // A quick range fills both fields at once.
    HistoryQuickRangeDialog* quick = page->showQuickDateTimeDialog();
    ASSERT_TRUE(quick);
    quick->entryButton(HistoryQuickRange::Hour1)->click();
    EXPECT_EQ(card->startField()->text(), "2026-03-02 11:00:00");
    EXPECT_EQ(card->endField()->text(), "2026-03-02 12:00:00");

    card->markedOnly()->click();
    EXPECT_TRUE(c.onlyMarked());
    EXPECT_TRUE(env.fake.requestsTo("/v2/history/period").empty());
}

TEST_F(CloudHistoryPageTest, SingleVoltagePageShowsOneSeriesOnMultiplesOfEight)
{
    env.setRecords(kSv, 60, 60, kEnd);
    auto page = open<SingleVoltageCollectCloudDataDesktopPage>(env.device(kSv));
    EXPECT_EQ(page->objectName(), "SingleVoltageCollectCloudDataDesktopPage");
    EXPECT_FALSE(page->waveformSection()->channelToggle());
    ASSERT_TRUE(query(*page, kEnd.addSecs(-3600), kEnd));
    const TimeSeriesChart::YRange y = page->waveformSection()->chart()->valueAxis();
    EXPECT_EQ(std::fmod(y.min, 8.0), 0.0);
    EXPECT_EQ(std::fmod(y.max, 8.0), 0.0);
    EXPECT_EQ(page->listSection()->table()->model()->columnCount(), 5);
    EXPECT_EQ(page->statisticsCard()->countText(),
        tr_("current_count").replace("@count", page->controller().statistics(0).count));
}

TEST_F(CloudHistoryPageTest, ThePickerSpeaksTheLanguageTheFactoryHandsIn)
{
    // The registry holds no language controller: only the one handed to the
    // page counts.
    using L = HistoryPickerLanguage;
    const std::pair<const char*, L> cases[] = { { "en_US", L::English }, { "zh_TW", L::TraditionalChinese } };
    for (const auto& [setting, expected] : cases) {
        SCOPED_TRACE(setting);
        LanguageController language(env.temp.storage(), QString::fromLatin1(setting));
        PageServices services;
        services.language = &language;
        std::unique_ptr<QWidget> page(
            DesktopPageSet::historyPageOf(QStringLiteral("dc"))(env.device(kDc), services, nullptr));
        auto* history = qobject_cast<CloudHistoryDesktopPage*>(page.get());
        ASSERT_TRUE(history);
        history->controller().setStartTime(QDateTime(QDate(2026, 3, 2), QTime(10, 23)));
        page->show();
        history->queryCard()->startField()->click();
        auto* picker = page->findChild<HistoryDateTimePicker*>();
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->dayWheel()->text(), HistoryDateTimePicker::dayText(QDate(2026, 3, 2), expected));
    }
}

TEST_F(CloudHistoryPageTest, DownloadQueriesAgainAndWritesTheCardsRange)
{
    env.setRecords(kDc, 30, 60, kEnd);
    auto page = open<DCCollectCloudDataDesktopPage>(env.device(kDc));
    // Nothing queried yet: the record table's save button writes nothing.
    page->listSection()->button(QStringLiteral("save_to_file"))->click();
    EXPECT_EQ(env.toasts.toasts.last(), qMakePair(Kind::Info, tr_("no_data_to_save")));

    page->controller().setStartTime(kEnd.addSecs(-300));
    page->controller().setEndTime(kEnd);
    QSignalSpy saved(page.get(), &CloudHistoryDesktopPage::fileSaved);
    page->queryCard()->button(QStringLiteral("download_file"))->click();
    ASSERT_TRUE(saved.wait(10000));
    QFile file(saved.first().first().toString());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_FALSE(bytes.mid(3).startsWith("\xEF\xBB\xBF")); // exactly one mark
    const QList<QByteArray> lines = bytes.mid(3).split('\n');
    ASSERT_EQ(lines.size(), 1 + 6 + 1); // header, six readings, the empty text after the last line feed
    EXPECT_EQ(lines[0],
        "Time,Device ID,Device Name,Voltage(V),Current mA (mA),Current A (A),mA Power (mW),A Power (W),Is "
        "marked,Remarks");
    EXPECT_TRUE(lines[1].startsWith("2026-03-02 11:55:00,D4A1000001,Bench,")); // oldest first
    EXPECT_TRUE(lines[6].startsWith("2026-03-02 12:00:00,"));
    EXPECT_TRUE(file.fileName().contains(QStringLiteral("D4A1000001_")));

    // A refused re-query saves nothing.
    saved.clear();
    page->controller().setStartTime(kEnd);
    page->queryCard()->button(QStringLiteral("download_file"))->click();
    EXPECT_TRUE(waitUntil([&] { return env.toasts.texts().last() == tr_("end_time_must_be_greater"); }));
    // A valid download after it saves once, its own six readings: the refused
    // one would have saved before it, or kept it from starting.
    page->controller().setStartTime(kEnd.addSecs(-300));
    page->queryCard()->button(QStringLiteral("download_file"))->click();
    ASSERT_TRUE(saved.wait(10000));
    EXPECT_EQ(saved.count(), 1);
    QFile again(saved.first().first().toString());
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll().mid(3).split('\n').size(), 1 + 6 + 1);
}

TEST_F(CloudHistoryPageTest, EmailDialogNeedsAnAddressAndSendsTheCardsRange)
{
    env.setRecords(kDc, 30 * 60, 60, kEnd);
    auto page = open<DCCollectCloudDataDesktopPage>(env.device(kDc));
    CloudHistoryController& c = page->controller();
    ASSERT_TRUE(waitUntil([&] { return !c.contacts().isEmpty(); }));
    c.setStartTime(kEnd.addSecs(-30));
    c.setEndTime(kEnd);
    HistoryEmailDialog* dialog = page->showSendEmailDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->selector()->currentIndex(), -1);
    EXPECT_EQ(dialog->selector()->count(), c.contacts().size());
    const auto summary = c.getQueryTotalTimeAndInterval();
    EXPECT_EQ(dialog->summary()->text(),
        tr_("query_total_time_interval")
            .replace("@time", summary.value("time"))
            .replace("@interval", tr_("interval_1_second")));
    dialog->confirmButton()->click();
    EXPECT_EQ(env.toasts.toasts.last(), qMakePair(Kind::Warning, tr_("please_select_email")));
    EXPECT_TRUE(dialog->isVisible());

    // Equal ends: the summary warns; the range changes show at once.
    c.setStartTime(kEnd);
    EXPECT_EQ(dialog->summary()->text(), tr_("end_time_must_be_greater"));
    c.setStartTime(kEnd.addSecs(-25 * 3600));

    // The pencil opens the contacts page with the dialog out of its way; back
    // from it the list is loaded again.
    {
        paneltest::RecordingRouter router;
        const size_t loads = env.fake.requestsTo("/v2/alert/notification/contacts").size();
        dialog->editButton()->click();
        EXPECT_EQ(router.pushed, QStringList { "/notification_contacts" });
        EXPECT_FALSE(dialog->isVisible());
        router.lastResult(QVariant());
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(waitUntil(
            [&] { return env.fake.requestsTo("/v2/alert/notification/contacts").size() == loads + 1; }));
    }

    // A kept address no longer listed comes first.
    c.setSelectedContact(NotificationContact { -1, QStringLiteral("gone@example.com") });
    EXPECT_EQ(dialog->selector()->itemText(0), "gone@example.com");
    EXPECT_EQ(dialog->selector()->currentIndex(), 0);
    const QString address = c.contacts().front().value;
    dialog->selector()->setCurrentIndex(1);
    emit dialog->selector()->activated(1);
    ASSERT_EQ(c.selectedContact()->value, address);

    QPointer<HistoryEmailDialog> alive(dialog);
    dialog->confirmButton()->click();
    EXPECT_TRUE(waitUntil([&] { return !alive || !alive->isVisible(); }));
    ASSERT_TRUE(waitUntil([&] { return env.toasts.texts().contains(tr_("sent_to_email_check")); }));
    const auto sent = env.fake.lastRequest("/v2/history/email");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->queryValue("email"), address.toStdString());
    EXPECT_EQ(sent->queryValue("accuracy"), "1m");
    EXPECT_EQ(sent->queryValue("start_time"), "2026-03-01 11:00:00");
}

TEST_F(CloudHistoryPageTest, DeletionNeedsTheRightAndTheCountdownThenEmptiesThePage)
{
    DeviceModel viewOnly = env.device(kDc);
    viewOnly.isShared = true;
    viewOnly.allowControl = false;
    {
        auto shared = open<DCCollectCloudDataDesktopPage>(viewOnly);
        EXPECT_FALSE(shared->showDeleteDialog());
        EXPECT_EQ(env.toasts.toasts.last(), qMakePair(Kind::Warning, tr_("device_share_permission_denied")));
    }
    DeviceModel controllable = viewOnly;
    controllable.allowControl = true;
    {
        auto shared = open<DCCollectCloudDataDesktopPage>(controllable);
        HistoryDeleteDialog* d = shared->showDeleteDialog();
        ASSERT_TRUE(d);
        d->reject();
        EXPECT_FALSE(d->countdownTimer()->isActive()); // closing stops the countdown
    }

    env.setRecords(kDc, 60, 60, kEnd);
    auto page = open<DCCollectCloudDataDesktopPage>(env.device(kDc));
    ASSERT_TRUE(query(*page, kEnd.addSecs(-3600), kEnd));
    ASSERT_FALSE(page->listSection()->showsNoData());

    HistoryDeleteDialog* dialog = page->showDeleteDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->countdownTimer()->isActive());
    EXPECT_EQ(dialog->countdownText(), tr_("countdown_can_delete").replace("@count", "5"));
    QStringList shown;
    for (int i = 0; i < 4; ++i) {
        dialog->confirmButton()->click();
        EXPECT_EQ(env.toasts.toasts.last(), qMakePair(Kind::Info, tr_("wait_countdown")));
        dialog->tick();
        shown << dialog->countdownText();
    }
    EXPECT_EQ(shown.last(), tr_("countdown_can_delete").replace("@count", "1"));
    EXPECT_FALSE(dialog->isReady());
    dialog->tick(); // from 1 straight to the ready text, never 0
    EXPECT_TRUE(dialog->isReady());
    EXPECT_EQ(dialog->countdownText(), tr_("can_delete_now"));
    EXPECT_FALSE(dialog->countdownTimer()->isActive());
    EXPECT_TRUE(env.fake.requestsTo("/history/delete").empty());

    dialog->confirmButton()->click();
    // The page's opening answers may still notify meanwhile: the deletion has
    // ended once the page is empty.
    ASSERT_TRUE(waitUntil(
        [&] { return page->listSection()->showsNoData() && page->waveformSection()->showsNoData(); }));
    const auto sent = env.fake.lastRequest("/history/delete");
    ASSERT_TRUE(sent);
    EXPECT_EQ(env.toasts.toasts.last(), qMakePair(Kind::Success, tr_("delete_success")));
    EXPECT_TRUE(page->listSection()->showsNoData());
    EXPECT_TRUE(page->waveformSection()->showsNoData());
    EXPECT_EQ(page->statisticsCard()->figure(1, 2), "0 mA");
    EXPECT_EQ(page->statisticsCard()->subText(1, 0), "0000-00-00 00:00:00");
    EXPECT_EQ(page->totalLabel()->text(), tr_("total_count") + page->controller().totalRecords());
}

} // namespace cloud_history_page_test
