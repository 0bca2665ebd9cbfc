// TimeSeriesChart's thinning to its width and its work on the pool, under the
// offscreen platform: the visible range thinned again at every zoom and pan,
// the marks painted as dots and thinned with the lines, and large updates
// prepared off the window's thread, superseded, let go or committed a turn
// later.
#include "widgets/chart/time_series_chart.h"

#include "platform/off_thread.h"
#include "support/before_next_turn.h"
#include "support/coro.h"
#include "support/ui_chart_probe.h"
#include "time_series_chart_fixture.h"
#include "translations/app_translations.h"
#include "widgets/chart/time_series_chart_p.h"

#include <QChartView>
#include <QCoreApplication>
#include <QGraphicsEllipseItem>
#include <QGraphicsScene>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThreadPool>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <tuple>

namespace time_series_chart_thinning_test
{

using namespace time_series_chart_fixture;

// A chart that thins to its width draws, zoomed or panned, every reading of
// the visible range that fits its columns, and the trackball reaches each.
TEST_F(Chart, AThinnedChartThinsTheVisibleRangeAgainAtEveryZoomAndPan)
{
    TimeSeriesChart chart(thinnedOptions());
    chart.resize(600, 300);
    chart.show();
    const QDateTime t0 = kThinnedStart;
    const int n = 20000;
    const QList<ChartDataPoint> p = thinnedReadings(n, [](int i) { return i == 12345; });
    chart.setSeries({ { "V", Qt::blue, p } });
    EXPECT_EQ(chart.pointCount(0), n);
    EXPECT_LT(chart.drawnPointCount(0), 6 * 600);

    const auto inWindow = [&] {
        int count = 0;
        for (const ChartDataPoint& q : p)
            count += q.time >= chart.visibleMin() && q.time <= chart.visibleMax();
        return count;
    };
    chart.zoomBy(0.1, 0.6);
    EXPECT_GE(chart.drawnPointCount(0), inWindow());
    EXPECT_LE(chart.drawnPointCount(0), inWindow() + 2);
    chart.panBy(-0.3);
    EXPECT_GE(chart.drawnPointCount(0), inWindow());
    EXPECT_LE(chart.drawnPointCount(0), inWindow() + 2);

    // Readings next to one another in the window, each under the pointer in turn.
    QChart* qc = testsupport::chartViewOf(chart)->chart();
    const qint64 first = t0.secsTo(chart.visibleMin()) + 500;
    for (qint64 i = first; i < first + 5; ++i) {
        const QPointF at = qc->mapToPosition(
            QPointF(double(p[i].time.toMSecsSinceEpoch()), p[i].value), testsupport::chartLine(chart));
        chart.showTrackballAt(at.x());
        EXPECT_TRUE(chart.trackballText().contains(p[i].time.toString("HH:mm:ss")))
            << i << " " << chart.trackballText().toStdString();
    }
    chart.resetZoom();
    EXPECT_LT(chart.drawnPointCount(0), 6 * 600);
}

// A thinned chart of straight lines, 600 × 300 and shown.
std::unique_ptr<TimeSeriesChart> shownStraightThinnedChart(bool ownLines = false)
{
    ChartOptions options = thinnedOptions();
    options.curve = ChartOptions::Curve::Straight;
    options.ownLines = ownLines;
    auto chart = std::make_unique<TimeSeriesChart>(options);
    chart->resize(600, 300);
    chart->show();
    return chart;
}

// Marks are painted, not laid out as items of their own (Qt Charts lays
// out and strokes each such item again at every layout, a cost per mark on
// every zoom, pan and resize), and they look as before: a green dot with a
// blue rim at each mark, over Qt Charts' lines or the chart's own.
void marksArePaintedAsDots(bool ownLines)
{
    const std::unique_ptr<TimeSeriesChart> shown = shownStraightThinnedChart(ownLines);
    TimeSeriesChart& chart = *shown;
    const QList<ChartDataPoint> p = thinnedReadings(2000, [](int i) { return i % 100 == 50; });
    // The line drawn clear: only the marks show.
    chart.setSeries({ { "V", QColor(0, 0, 0, 0), p } });
    QCoreApplication::processEvents();
    QChartView* view = testsupport::chartViewOf(chart);
    int markerItems = 0;
    for (QGraphicsItem* item : view->scene()->items())
        if (item->isVisible() && item->type() == QGraphicsEllipseItem::Type)
            ++markerItems;
    EXPECT_EQ(markerItems, 0);
    if (ownLines)
        for (QAbstractSeries* s : view->chart()->series())
            if (s->type() == QAbstractSeries::SeriesTypeScatter)
                EXPECT_EQ(static_cast<QXYSeries*>(s)->count(), 0) << "a scatter item per mark";

    const QImage image = view->viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const auto near = [&](QPoint at, int reach, const std::function<bool(QColor)>& is) {
        for (int dx = -reach; dx <= reach; ++dx)
            for (int dy = -reach; dy <= reach; ++dy)
                if (image.rect().contains(at + QPoint(dx, dy)) && is(image.pixelColor(at + QPoint(dx, dy))))
                    return true;
        return false;
    };
    const auto fill = [](QColor c) { return c.green() > 180 && c.red() < 160 && c.blue() < 120; };
    const auto rim = [](QColor c) { return c.blue() > 180 && c.red() < 90 && c.green() < 90; };
    int marks = 0;
    for (const ChartDataPoint& q : p) {
        if (!q.isMarked)
            continue;
        ++marks;
        const QPointF inChart = view->chart()->mapToPosition(
            QPointF(double(q.time.toMSecsSinceEpoch()), q.value), testsupport::chartLine(chart));
        const QPoint at = view->mapFromScene(inChart);
        EXPECT_TRUE(near(at, 1, fill)) << marks;
        EXPECT_TRUE(near(at, 3, rim)) << marks;
    }
    EXPECT_EQ(marks, 20);
}

TEST_F(Chart, MarksArePaintedAsDotsWithoutAnItemEach)
{
    for (const bool own : { false, true }) {
        SCOPED_TRACE(own ? "own lines" : "Qt Charts' lines");
        marksArePaintedAsDots(own);
    }
}

// Marks thin with the lines: the scatter (or the own lines' layer) is handed
// at most one per pixel column of the plot, and zoomed in or panned there,
// every mark of the visible range, each of which the trackball reaches.
void marksThinToThePlotsColumns(bool ownLines)
{
    const std::unique_ptr<TimeSeriesChart> shown = shownStraightThinnedChart(ownLines);
    TimeSeriesChart& chart = *shown;
    const int n = 20000;
    const QList<ChartDataPoint> p = thinnedReadings(n, [](int i) { return i % 10 == 0; });
    chart.setSeries({ { "V", Qt::blue, p } });
    ASSERT_EQ(chart.markedPointCount(), n / 10);
    QChart* qc = testsupport::chartViewOf(chart)->chart();
    const auto scatter = [&] {
        if (ownLines)
            return testsupport::chartLineLayer(chart)->marks();
        for (QAbstractSeries* s : qc->series())
            if (s->type() == QAbstractSeries::SeriesTypeScatter)
                return static_cast<QXYSeries*>(s)->points();
        return QList<QPointF>();
    };
    const double width = qc->plotArea().width();
    ASSERT_GT(width, 100);
    EXPECT_LE(scatter().size(), qsizetype(width) + 1);
    EXPECT_GE(scatter().size(), qsizetype(width / 2));

    const auto everyMarkOfTheView = [&](const char* what) {
        const QList<QPointF> drawn = scatter();
        int seen = 0;
        for (const ChartDataPoint& q : p) {
            if (!q.isMarked || q.time < chart.visibleMin() || q.time > chart.visibleMax())
                continue;
            ++seen;
            const QPointF mark(double(q.time.toMSecsSinceEpoch()), q.value);
            ASSERT_TRUE(drawn.contains(mark)) << what << " " << q.time.toString().toStdString();
            chart.showTrackballAt(qc->mapToPosition(mark, testsupport::chartLine(chart)).x());
            ASSERT_TRUE(chart.trackballText().contains(q.time.toString("HH:mm:ss")))
                << what << " " << chart.trackballText().toStdString();
        }
        EXPECT_GE(seen, 150) << what;
    };
    chart.zoomBy(0.1, 0.5);
    everyMarkOfTheView("zoomed");
    chart.panBy(-0.3);
    everyMarkOfTheView("panned");
    chart.resetZoom();
    EXPECT_LE(scatter().size(), qsizetype(width) + 1);
}

TEST_F(Chart, MarksDrawAtMostOnePerPixelColumnAndEveryOneOfAZoomedRange)
{
    for (const bool own : { false, true }) {
        SCOPED_TRACE(own ? "own lines" : "Qt Charts' lines");
        marksThinToThePlotsColumns(own);
    }
}

// Everything the pool was handed has ended and its results have reached the
// window's thread: a queued marker comes after them.
void settleThePool()
{
    ASSERT_TRUE(offthread::pool().waitForDone(60000));
    bool marker = false;
    QTimer::singleShot(0, [&marker] { marker = true; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return marker; }));
}

// Readings a second apart from kThinnedStart at `base` plus a few, every
// `markEvery`th marked: enough to be prepared on the pool.
QList<ChartDataPoint> largeReadings(int n, double base, int markEvery)
{
    QList<ChartDataPoint> p;
    p.reserve(n);
    for (int i = 0; i < n; ++i)
        p.append({ kThinnedStart.addSecs(i), base + double((qint64(i) * 7919) % 100), "V", i % markEvery == 0,
            false });
    return p;
}

// A large update is prepared off the window's thread and committed in one
// step: the chart shows what it showed until then, and of two updates in a
// row only the newer one is ever drawn.
TEST_F(Chart, ANewerLargeUpdateSupersedesOneStillBeingPrepared)
{
    const std::unique_ptr<TimeSeriesChart> shown = shownStraightThinnedChart();
    TimeSeriesChart& chart = *shown;
    chart.setSeries({ { "V", Qt::blue, thinnedReadings(100, [](int) { return false; }) } });
    ASSERT_EQ(chart.pointCount(0), 100);

    const int older = int(kChartOffThreadPoints) * 2, newer = int(kChartOffThreadPoints) + 1000;
    struct Frame {
        int points;
        int marks;
        double valueMin;
    };
    QList<Frame> frames;
    QObject::connect(&chart, &TimeSeriesChart::drawingCommitted, &chart, [&] {
        frames.append({ chart.pointCount(0), chart.markedPointCount(), chart.valueAxis().min });
    });
    chart.setSeries({ { "V", Qt::blue, largeReadings(older, 0, 10) } });
    EXPECT_TRUE(chart.isPreparing());
    EXPECT_EQ(chart.pointCount(0), 100);
    chart.setSeries({ { "V", Qt::red, largeReadings(newer, 5000, 100) } });
    EXPECT_EQ(chart.pointCount(0), 100);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !chart.isPreparing(); }, std::chrono::seconds(60)));
    settleThePool();

    ASSERT_FALSE(frames.isEmpty());
    for (const Frame& f : frames) {
        EXPECT_EQ(f.points, newer);
        EXPECT_EQ(f.marks, (newer + 99) / 100);
        EXPECT_GT(f.valueMin, 4000);
    }
    EXPECT_EQ(chart.pointCount(0), newer);
    EXPECT_LE(chart.drawnPointCount(0), 6 * 600);
    EXPECT_GT(chart.drawnPointCount(0), 100);
    // A small update after a large one still preparing wins as well.
    chart.setSeries({ { "V", Qt::blue, largeReadings(older, 0, 10) } });
    chart.setSeries({ { "V", Qt::blue, thinnedReadings(50, [](int) { return false; }) } });
    EXPECT_EQ(chart.pointCount(0), 50);
    settleThePool();
    EXPECT_EQ(chart.pointCount(0), 50);
}

// A chart destroyed while its update or a redraw is prepared on the pool:
// the result, when it comes, is let go.
TEST_F(Chart, AChartDestroyedWhileItsPointsArePreparedIsLeftAlone)
{
    const int n = int(kChartOffThreadPoints) * 2;
    // Every thread of the pool held while the chart goes: a fast pool would
    // otherwise finish the preparation before the chart is destroyed.
    QThreadPool& pool = offthread::pool();
    const int threads = pool.maxThreadCount();
    QSemaphore held, gate;
    const auto holdThePool = [&] {
        for (int i = 0; i < threads; ++i)
            pool.start([&held, &gate] {
                held.release();
                gate.acquire();
            });
        held.acquire(threads);
    };
    {
        std::unique_ptr<TimeSeriesChart> chart = shownStraightThinnedChart();
        holdThePool();
        chart->setSeries({ { "V", Qt::blue, largeReadings(n, 0, 100) } });
        EXPECT_TRUE(chart->isPreparing()); // the pool is released below either way
    }
    gate.release(threads);
    settleThePool();
    {
        std::unique_ptr<TimeSeriesChart> chart = shownStraightThinnedChart();
        QSignalSpy committed(chart.get(), &TimeSeriesChart::drawingCommitted);
        chart->setSeries({ { "V", Qt::blue, largeReadings(int(kChartOffThreadRedrawPoints) * 2, 0, 100) } });
        ASSERT_TRUE(committed.wait(60000));
        holdThePool();
        chart->zoomBy(0.8);
        EXPECT_TRUE(chart->isPreparing()); // the pool is released below either way
    }
    gate.release(threads);
    settleThePool();
}

// Updates handed to a busy pool one after another (a chart redrawn faster
// than the pool prepares), and a chart closed with its update still queued:
// of each chart still there only the latest update is walked, however many
// came before it, so a later chart's preparation costs its own points.
TEST_F(Chart, QueuedUpdatesThatNewerOnesOvertookAreNeverPrepared)
{
    settleThePool();
    const int n = int(kChartOffThreadPoints) * 2;
    const QList<ChartDataPoint> large = largeReadings(n, 0, 100);
    // Every thread of the pool held until all the updates are queued.
    QThreadPool& pool = offthread::pool();
    const int threads = pool.maxThreadCount();
    QSemaphore held, gate;
    for (int i = 0; i < threads; ++i)
        pool.start([&held, &gate] {
            held.release();
            gate.acquire();
        });
    held.acquire(threads);
    const qint64 before = TimeSeriesChartMath::preparedPointCount();
    const std::unique_ptr<TimeSeriesChart> kept = shownStraightThinnedChart();
    for (int i = 0; i < 20; ++i)
        kept->setSeries({ { "V", Qt::blue, large } });
    {
        const std::unique_ptr<TimeSeriesChart> closed = shownStraightThinnedChart();
        closed->setSeries({ { "V", Qt::blue, large } });
        ASSERT_TRUE(closed->isPreparing());
    }
    const std::unique_ptr<TimeSeriesChart> later = shownStraightThinnedChart();
    later->setSeries({ { "V", Qt::red, largeReadings(n / 2 + 1, 10, 100) } });
    gate.release(threads);
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return !kept->isPreparing() && !later->isPreparing(); }, std::chrono::seconds(60)));
    settleThePool();
    EXPECT_EQ(TimeSeriesChartMath::preparedPointCount() - before, n + n / 2 + 1);
    EXPECT_EQ(kept->pointCount(0), n);
    EXPECT_EQ(later->pointCount(0), n / 2 + 1);
}

// A zoom whose window holds many points redraws its lines on the pool, from
// the whole data kept: the lines cover the new window thinned to its
// columns, and every mark stays within the trackball's reach.
TEST_F(Chart, AZoomOfManyPointsIsRedrawnOffTheThreadAndEveryMarkStaysReachable)
{
    const std::unique_ptr<TimeSeriesChart> shown = shownStraightThinnedChart();
    TimeSeriesChart& chart = *shown;
    const int n = int(kChartOffThreadRedrawPoints) * 3;
    const QList<ChartDataPoint> p = largeReadings(n, 0, 100);
    QSignalSpy committed(&chart, &TimeSeriesChart::drawingCommitted);
    chart.setSeries({ { "V", Qt::blue, p } });
    ASSERT_TRUE(committed.wait(60000));
    QChart* qc = testsupport::chartViewOf(chart)->chart();

    const qsizetype commitsBefore = committed.count();
    chart.zoomBy(0.5, 0.3);
    // Prepared on the pool: still preparing, or already committed from there
    // when the pool was done before the window's thread came to wait for it
    // (only the pool's path commits a redraw).
    ASSERT_TRUE(chart.isPreparing() || committed.count() > commitsBefore);
    if (chart.isPreparing())
        ASSERT_TRUE(committed.wait(60000));
    const QList<QPointF> line = testsupport::chartLinePoints(chart);
    ASSERT_FALSE(line.isEmpty());
    EXPECT_LE(line.first().x(), double(chart.visibleMin().toMSecsSinceEpoch()));
    EXPECT_GE(line.last().x(), double(chart.visibleMax().toMSecsSinceEpoch()) - 1000);
    EXPECT_LE(chart.drawnPointCount(0), 6 * 600);
    EXPECT_GT(chart.drawnPointCount(0), int(qc->plotArea().width()));

    // The deepest zoom: few enough points to draw at once, every mark shown
    // and reached.
    chart.zoomBy(0.2, 0.5);
    EXPECT_FALSE(chart.isPreparing());
    const QList<QPointF> marks = [&] {
        for (QAbstractSeries* s : qc->series())
            if (s->type() == QAbstractSeries::SeriesTypeScatter)
                return static_cast<QXYSeries*>(s)->points();
        return QList<QPointF>();
    }();
    int seen = 0;
    for (qsizetype i = 0; i < p.size(); i += 100) {
        const ChartDataPoint& q = p[i];
        if (q.time < chart.visibleMin() || q.time > chart.visibleMax())
            continue;
        const QPointF mark(double(q.time.toMSecsSinceEpoch()), q.value);
        ASSERT_TRUE(marks.contains(mark)) << q.time.toString().toStdString();
        if (++seen % 25 == 0) {
            chart.showTrackballAt(qc->mapToPosition(mark, testsupport::chartLine(chart)).x());
            ASSERT_TRUE(chart.trackballText().contains(q.time.toString("HH:mm:ss")))
                << chart.trackballText().toStdString();
        }
    }
    EXPECT_GE(seen, 250);
}

// An update prepared on the pool is committed in a turn of its own, after
// the turn its result arrived in: a newer update set in between wins, and a
// chart gone in between is left alone.
TEST_F(Chart, AnUpdateFromThePoolYieldsToANewerOneOrTheChartsEndBeforeItsCommit)
{
    const QList<ChartDataPoint> large
        = thinnedReadings(int(kChartOffThreadPoints) + 1000, [](int i) { return i % 100 == 0; });

    std::unique_ptr<TimeSeriesChart> chart = shownStraightThinnedChart();
    QSignalSpy committed(chart.get(), &TimeSeriesChart::drawingCommitted);
    const testsupport::BeforeNextTurn newer([&] {
        chart->setSeries({ { "B", Qt::blue, thinnedReadings(101, [](int) { return false; }) } });
    });
    chart->setSeries({ { "A", Qt::blue, large } });
    ASSERT_TRUE(chart->isPreparing());
    ASSERT_TRUE(testsupport::waitUntil([&] { return newer.ran(); }, std::chrono::minutes(1)));
    // The turn the older update would have been committed in is over.
    QCoreApplication::processEvents();
    EXPECT_FALSE(chart->isPreparing());
    EXPECT_EQ(chart->pointCount(0), 101);
    EXPECT_EQ(chart->markedPointCount(), 0);
    EXPECT_EQ(committed.count(), 1);

    std::unique_ptr<TimeSeriesChart> closing = shownStraightThinnedChart();
    const testsupport::BeforeNextTurn gone([&] { closing.reset(); });
    closing->setSeries({ { "A", Qt::blue, large } });
    ASSERT_TRUE(testsupport::waitUntil([&] { return gone.ran(); }, std::chrono::minutes(1)));
    QCoreApplication::processEvents();
    EXPECT_EQ(closing, nullptr);
}

// The plot paints what a large update brings a turn after its commit: it
// paints again once that turn has come, and a chart gone before it is left
// alone.
TEST_F(Chart, APlotPaintsAgainAfterTheTurnItsLargeUpdateWasCommittedIn)
{
    const QList<ChartDataPoint> large
        = thinnedReadings(int(kChartOffThreadPoints) + 1000, [](int i) { return i % 100 == 0; });
    std::unique_ptr<TimeSeriesChart> chart = shownStraightThinnedChart(true);
    QSignalSpy committed(chart.get(), &TimeSeriesChart::drawingCommitted);
    chart->setSeries({ { "A", Qt::blue, large } });
    ASSERT_TRUE(testsupport::waitUntil([&] { return committed.count() > 0; }, std::chrono::minutes(1)));
    QChartView* view = testsupport::chartViewOf(*chart);
    // Left without updates, the plot would never show a zoom, a pan or a trackball.
    EXPECT_TRUE(testsupport::waitUntil([&] { return view->updatesEnabled(); }, std::chrono::seconds(10)));

    std::unique_ptr<TimeSeriesChart> closing = shownStraightThinnedChart(true);
    QSignalSpy closingCommitted(closing.get(), &TimeSeriesChart::drawingCommitted);
    const testsupport::BeforeNextTurn gone(
        [&] { closing.reset(); }, [&] { return closing && closingCommitted.count() > 0; });
    closing->setSeries({ { "A", Qt::blue, large } });
    ASSERT_TRUE(testsupport::waitUntil([&] { return gone.ran(); }, std::chrono::minutes(1)));
    QCoreApplication::processEvents();
    EXPECT_EQ(closing, nullptr);
}

} // namespace time_series_chart_thinning_test
