// TimeSeriesChart's time axis and curves as the live panels and the history
// pages configure it, under the offscreen platform: the axis's bounds, its
// labels and ticks on the desktop and the phone, and the curves' limits.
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

namespace time_series_chart_time_axis_test
{

using namespace time_series_chart_fixture;

// Checks the chart's time axis at two levels. The static helpers for bounds, label patterns, ticks
// and curves are run over tables of fixed inputs, so their results can be compared exactly. Charts
// are then built with the matching options and given data through setSeries, and the bounds, texts
// and positions they end up with are read back, which shows that the options reach those rules.
// Where a chart is shown, it is sized first and its labels or tooltip are read after the data is
// set.
TEST_F(Chart, HistoryTimeAxisFollowsTheDataWithTheGuard)
{
    // A fixed time passed in as the present keeps the expected bounds exact, whatever the real
    // clock says.
    const QDateTime now(QDate(2026, 3, 2), QTime(10, 30));
    const QDateTime ahead = now.addDays(2);
    struct Case {
        const char* what;
        QDateTime earliest, latest;
        QDateTime min, max;
    };
    // With a single reading the axis is a minute wide at most: for one 1800 s old it is the last
    // minute up to now, for one 20 s old it starts 60 s ago and ends at the reading. When past
    // readings are mixed with one two days ahead, the start stays at the earliest and the end is
    // cut to now. If even the first reading is two days ahead, nothing usable is left and the last
    // minute is shown.
    const Case cases[] = {
        { "readings in the past", now.addSecs(-7200), now.addSecs(-600), now.addSecs(-7200),
            now.addSecs(-600) },
        { "one reading half an hour ago", now.addSecs(-1800), now.addSecs(-1800), now.addSecs(-60), now },
        { "one reading 20 s ago", now.addSecs(-20), now.addSecs(-20), now.addSecs(-60), now.addSecs(-20) },
        { "past and far ahead", now.addSecs(-3600), ahead, now.addSecs(-3600), now },
        // Every reading ahead, the latest a day or more: the readings' own bounds.
        { "all ahead", now.addSecs(3600), now.addSecs(30 * 3600), now.addSecs(3600), now.addSecs(30 * 3600) },
        { "all far ahead", ahead, ahead.addSecs(600), now.addSecs(-60), now },
    };
    for (const Case& c : cases) {
        const auto r = TimeSeriesChart::computeDataXRange(c.earliest, c.latest, now);
        EXPECT_EQ(r.min, c.min) << c.what;
        EXPECT_EQ(r.max, c.max) << c.what;
    }
    // Without the guard the points' own bounds serve.
    EXPECT_EQ(TimeSeriesChart::computeDataXRange(now.addSecs(-60), ahead, now, false).max, ahead);

    ChartOptions history;
    history.timeRange = ChartOptions::TimeRange::DataDriven;
    history.timeLabels = ChartOptions::TimeLabels::ByUnit;
    history.curve = ChartOptions::Curve::MonotonicSpline;
    TimeSeriesChart chart(history);
    // Five points that run from kT0 to four seconds later, so the data's own bounds are kT0 and
    // kT0 + 4 s.
    QList<ChartDataPoint> p = points("V", 5, 1);
    // The line drawn clear: only the marks show.
    chart.setSeries({ { "V", QColor(0, 0, 0, 0), p } });
    EXPECT_EQ(chart.axisMin(), kT0);
    EXPECT_EQ(chart.axisMax(), kT0.addSecs(4));
    // This has to be measured from the real clock, because setSeries takes no present time as the
    // static helper does.
    p.append({ QDateTime::currentDateTime().addDays(3), 9, "V", false, false }); // a clock far ahead
    // The line drawn clear: only the marks show.
    chart.setSeries({ { "V", QColor(0, 0, 0, 0), p } });
    EXPECT_EQ(chart.axisMin(), kT0);
    // The chart and this line read the clock at different moments, so the end is compared with a
    // few seconds' tolerance. Without the guard it would be off by three days.
    EXPECT_LE(qAbs(chart.axisMax().secsTo(QDateTime::currentDateTime())), 5);
}

TEST_F(Chart, ShortTimeAxisRunsFromTheStartToTheEndWithoutAGuard)
{
    const QDateTime now(QDate(2026, 3, 2), QTime(10, 30));
    const QDateTime ahead = now.addDays(2);
    struct Case {
        const char* what;
        QDateTime start, end;
        QDateTime min, max;
    };
    // A single reading 120 s old is the odd case: the start is held at 60 s ago, so ending at the
    // reading would turn the axis round, and the end becomes now. A reading 10 s old lies inside
    // that minute and stays the end. Times two days ahead are kept, unlike in the history range
    // above.
    const Case cases[] = {
        { "readings in the past", now.addSecs(-120), now.addSecs(-10), now.addSecs(-120), now.addSecs(-10) },
        { "one reading 10 s ago", now.addSecs(-10), now.addSecs(-10), now.addSecs(-60), now.addSecs(-10) },
        { "one reading 2 min ago", now.addSecs(-120), now.addSecs(-120), now.addSecs(-60), now },
        { "readings far ahead stay", ahead, ahead.addSecs(60), ahead, ahead.addSecs(60) },
    };
    for (const Case& c : cases) {
        const auto r = TimeSeriesChart::computeShortXRange(c.start, c.end, now);
        EXPECT_EQ(r.min, c.min) << c.what;
        EXPECT_EQ(r.max, c.max) << c.what;
    }
}

TEST_F(Chart, HistoryLabelsFollowTheUnitAndNeverShowSeconds)
{
    constexpr qint64 minute = 60000, hour = 60 * minute, day = 24 * hour;
    // Each row is the step between labels in milliseconds, whether the axis spans several days,
    // and the pattern expected. At steps of hours or less the second value decides whether the
    // date stands before the time; a step of 2000 ms still gives minutes, as seconds have to be
    // asked for with a third argument.
    const std::tuple<qint64, bool, const char*> cases[] = {
        { 400 * day, false, "yyyy" },
        { 40 * day, true, "yyyy-MM" },
        { 2 * day, true, "MM-dd" },
        { 3 * hour, false, "HH:mm" },
        { 3 * hour, true, "MM-dd HH:mm" },
        { 10 * minute, false, "HH:mm" },
        { 2000, false, "HH:mm" }, // seconds and milliseconds too
        { 2, true, "MM-dd HH:mm" },
    };
    for (const auto& [step, multiDay, pattern] : cases)
        EXPECT_EQ(TimeSeriesChart::unitLabelFormat(step, multiDay), pattern) << step << multiDay;

    ChartOptions history;
    history.timeRange = ChartOptions::TimeRange::DataDriven;
    history.timeLabels = ChartOptions::TimeLabels::ByUnit;
    history.tooltip = ChartOptions::Tooltip::History;
    history.valueTitle = QString::fromUtf8("电压");
    history.formatValue = [](double v) { return QString::number(v, 'f', 2); };
    TimeSeriesChart chart(history);
    chart.resize(600, 400);
    chart.show();
    // Five readings half an hour apart run from 23:00 to 01:00, so two hours of data are enough to
    // cross midnight and count as several days.
    const QDateTime evening(QDate(2026, 3, 1), QTime(23, 0));
    QList<ChartDataPoint> p;
    for (int i = 0; i <= 4; ++i)
        p.append({ evening.addSecs(i * 1800), 12.34567, QString::fromUtf8("电压"), false, false });
    chart.setSeries({ { QString::fromUtf8("电压"), Qt::blue, p } });
    EXPECT_TRUE(chart.isMultiDay());
    EXPECT_EQ(chart.timeLabelFormat(), "MM-dd HH:mm");
    chart.showTrackballAt(chart.width() / 2.0);
    ASSERT_TRUE(chart.trackballVisible());
    // The expected text stops at "03-0" because the reading nearest the middle may belong to
    // either side of midnight, 03-01 or 03-02. The value 12.34567 appears as 12.35 through
    // formatValue.
    EXPECT_TRUE(chart.trackballText().startsWith(QString::fromUtf8("电压: 12.35\nTime: 03-0")))
        << chart.trackballText().toStdString();
}

TEST_F(Chart, MonotonicCurveNeverLeavesTheRangeOfItsNeighbours)
{
    // A rise, a level stretch, a fall and a wide last gap: the shapes at which an ordinary cubic
    // spline swings past its points.
    const QList<QPointF> steps { { 0, 0 }, { 1, 10 }, { 2, 10 }, { 3, 0 }, { 4, 1 }, { 10, 50 } };
    const QList<QPointF> curve = TimeSeriesChartMath::monotonicCurve(steps, 8);
    // Eight samples for each of the five gaps and one closing point, 41 in all.
    ASSERT_EQ(curve.size(), 5 * 8 + 1);
    EXPECT_EQ(curve.first(), steps.first());
    EXPECT_EQ(curve.last(), steps.last());
    for (const QPointF& p : curve) {
        // The first given point at or after the sample closes its gap. A sample that falls on a
        // given point takes that point as its right neighbour.
        const auto right
            = std::find_if(steps.begin(), steps.end(), [&](const QPointF& s) { return s.x() >= p.x(); });
        // Stops before the end iterator is dereferenced, which would happen if the curve ran on
        // past x = 10.
        ASSERT_NE(right, steps.end());
        // The first sample has nothing to its left, so the first point serves as both neighbours.
        const QPointF left = right == steps.begin() ? *right : *(right - 1);
        // The small margin allows for rounding only. Between (1, 10) and (2, 10) both limits are
        // 10, so the curve has to stay level there.
        EXPECT_GE(p.y(), std::min(left.y(), right->y()) - 1e-9) << p.x();
        EXPECT_LE(p.y(), std::max(left.y(), right->y()) + 1e-9) << p.x();
    }
}

// A curve limit of 500: a series of 500 points keeps its curve (more points
// than it has), one of 501 is drawn straight through its own points.
TEST_F(Chart, ASeriesPastTheCurveLimitIsDrawnStraight)
{
    // Filled completely before the loop below takes the addresses of its elements; appending
    // afterwards could move them and leave the drawn points dangling.
    QList<ChartDataPoint> points;
    for (int i = 0; i < 501; ++i) {
        ChartDataPoint p;
        p.value = std::sin(i / 7.0);
        points.append(p);
    }
    ChartLinesInput input;
    // Both lengths go into one input, so the limit is shown to apply to each series by itself and
    // not to their total of 1001 points.
    for (int n : { 500, 501 }) {
        QList<ChartDrawnPoint> present;
        for (int i = 0; i < n; ++i)
            present.append({ &points[i], double(i) * 1000 });
        input.present.append(present);
        input.visible.append(true);
    }
    input.curve = ChartOptions::Curve::MonotonicSpline;
    input.from = 0;
    // The last point of the longer series stands at 500 * 1000, so the window covers both series
    // whole.
    input.to = 501 * 1000;
    const struct {
        int limit;
        bool curved500, curved501;
    } cases[] = { { 500, true, false }, { 0, true, true } };
    // A limit of 0 means no limit: both series are curved then.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.limit);
        input.curveMaxPoints = k.limit;
        const ChartLines lines = TimeSeriesChartMath::prepareLines(input);
        ASSERT_EQ(lines.points.size(), 2);
        // More points than the series was given can only come from samples added between them, so
        // the count tells a curve from a straight line.
        EXPECT_EQ(lines.points[0].size() > 500, k.curved500);
        EXPECT_EQ(lines.points[1].size() > 501, k.curved501);
    }
}

// Live panels and history pages alike: each label once, standing at the
// time it names (a whole step of its finest field), and none past the
// plot's right edge.
TEST_F(Chart, TimeLabelsStandAtTheTimeTheyNameOnceEachAndInsideThePlot)
{
    // The start lies 300 ms past a whole second, so labels simply counted from the first reading
    // would not stand at the times they name.
    const QDateTime t0(QDate(2026, 3, 2), QTime(10, 0, 0, 300));
    struct Case {
        const char* what;
        bool history;
        qint64 spanMs;
        int width;
    };
    const Case cases[] = {
        { "live, 3 s", false, 3000, 600 },
        { "live, 100 s", false, 100000, 600 },
        { "live, 3 min", false, 180000, 600 },
        { "live, 7 min, narrow", false, 420000, 320 },
        { "history, 47 min", true, 47 * 60000 + 13000, 600 },
        { "history, 5 h", true, 5 * 3600000 + 7000, 900 },
        { "history, 9 days", true, 9 * 86400000LL + 3600000, 600 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChartOptions options;
        options.legend = false;
        if (c.history) {
            options.timeRange = ChartOptions::TimeRange::DataDriven;
            options.timeLabels = ChartOptions::TimeLabels::ByUnit;
        }
        TimeSeriesChart chart(options);
        chart.resize(c.width, 300);
        chart.show();
        QList<ChartDataPoint> p;
        // Twenty-one readings from the start to exactly the end of the span; multiplying before
        // dividing keeps the last one at t0 + spanMs.
        for (int i = 0; i <= 20; ++i)
            p.append({ t0.addMSecs(c.spanMs * i / 20), double(i % 3), "V", false, false });
        chart.setSeries({ { "V", Qt::blue, p } }, p.first().time, p.last().time);
        const QString pattern = chart.timeLabelFormat();
        // A label's time, read back with the year (and the date) it leaves out.
        const auto named = [&](const QString& text) {
            // A pattern that begins with the hour lacks the date, the others here lack only the
            // year. "10:05" is read as "2026-03-02 10:05"; this works because the spans labelled
            // by time alone end on the day they start.
            const bool time = pattern.startsWith(QLatin1String("HH"));
            const QString prefix = t0.toString(time ? "yyyy-MM-dd " : "yyyy-");
            return QDateTime::fromString(prefix + text, (time ? "yyyy-MM-dd " : "yyyy-") + pattern);
        };
        // Labels laid out for the data (not those of the empty chart before it).
        ASSERT_TRUE(testsupport::waitUntil([&] {
            const auto labels = testsupport::chartAxisLabels(chart, Qt::Horizontal);
            return !labels.isEmpty() && std::all_of(labels.begin(), labels.end(), [&](const auto& l) {
                // The zero-width spaces in a label's text have to go first, or it would not match
                // the pattern and would not parse.
                return named(QString(l.text).remove(QChar(0x200B))).isValid();
            });
        }));
        QChart* qc = testsupport::chartViewOf(chart)->chart();
        const QRectF plot = qc->plotArea();
        const QList<testsupport::ChartLabel> labels = testsupport::chartAxisLabels(chart, Qt::Horizontal);
        // Also keeps the loop below from passing without having checked a label.
        EXPECT_GE(labels.size(), 2);
        QStringList texts;
        for (const testsupport::ChartLabel& l : labels) {
            const QString text = QString(l.text).remove(QChar(0x200B));
            EXPECT_FALSE(texts.contains(text)) << text.toStdString();
            texts << text;
            EXPECT_LE(l.rect.right(), plot.right() + 1) << text.toStdString();
            // The named time is turned into a pixel position through the chart's own mapping, so
            // the label is compared with where the data of that moment is drawn.
            const double x = qc->mapToPosition(QPointF(double(named(text).toMSecsSinceEpoch()), 0),
                                   testsupport::chartLine(chart))
                                 .x();
            // On the 3 s chart an error of 300 ms would be about a tenth of the plot's width, far
            // more than the pixels allowed here.
            EXPECT_NEAR(l.rect.center().x(), x, 2.5) << text.toStdString();
        }
    }
}

TEST_F(Chart, TimeTicksAreWholeStepsOfThePatternsFinestField)
{
    const auto at = [](int month, int day, int h, int m, int s = 0, int ms = 0) {
        return QDateTime(QDate(2026, month, day), QTime(h, m, s, ms)).toMSecsSinceEpoch();
    };
    struct Case {
        const char* what;
        qint64 from, to;
        const char* pattern;
        // The smallest step allowed, in milliseconds. The step used is the next round one: 600
        // gives one second, 3000 gives five, nine minutes give ten and four hours give six.
        qint64 minStep;
        QList<qint64> ticks;
    };
    // Ticks are aligned to the clock and the calendar, not to the start of the range: from 20:00
    // in steps of six hours the first is midnight. Months are stepped by the calendar too, as 1
    // February, 1 March and 1 April are 28 and 31 days apart.
    const Case cases[] = {
        { "seconds", at(3, 2, 10, 0, 0, 300), at(3, 2, 10, 0, 3, 300), "HH:mm:ss", 600,
            { at(3, 2, 10, 0, 1), at(3, 2, 10, 0, 2), at(3, 2, 10, 0, 3) } },
        { "five seconds", at(3, 2, 10, 0, 1), at(3, 2, 10, 0, 16), "HH:mm:ss", 3000,
            { at(3, 2, 10, 0, 5), at(3, 2, 10, 0, 10), at(3, 2, 10, 0, 15) } },
        { "minutes never below one", at(3, 2, 10, 0, 30), at(3, 2, 10, 2, 40), "HH:mm", 20000,
            { at(3, 2, 10, 1), at(3, 2, 10, 2) } },
        { "ten minutes", at(3, 2, 10, 0, 7), at(3, 2, 10, 47, 13), "HH:mm", 9 * 60000,
            { at(3, 2, 10, 10), at(3, 2, 10, 20), at(3, 2, 10, 30), at(3, 2, 10, 40) } },
        { "six hours over midnight", at(3, 1, 20, 0), at(3, 2, 13, 0), "MM-dd HH:mm", 4 * 3600000,
            { at(3, 2, 0, 0), at(3, 2, 6, 0), at(3, 2, 12, 0) } },
        { "days", at(3, 1, 12, 0), at(3, 4, 12, 0), "MM-dd", 86400000,
            { at(3, 2, 0, 0), at(3, 3, 0, 0), at(3, 4, 0, 0) } },
        { "months", at(1, 15, 0, 0), at(4, 20, 0, 0), "yyyy-MM", 25 * 86400000LL,
            { at(2, 1, 0, 0), at(3, 1, 0, 0), at(4, 1, 0, 0) } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            TimeSeriesChart::timeTicks(c.from, c.to, QString::fromLatin1(c.pattern), c.minStep), c.ticks)
            << c.what;
}

TEST_F(Chart, ThePhonesLabelsReachSecondsAndMillisecondsAtWholeSteps)
{
    constexpr qint64 minute = 60000, day = 24 * 60 * minute;
    // The same rows as for the history labels down to minutes; below that, the third argument lets
    // the pattern go on to seconds and, for steps under a second, to milliseconds.
    const std::tuple<qint64, bool, const char*> cases[] = {
        { 2 * day, true, "MM-dd" },
        { 10 * minute, false, "HH:mm" },
        { 10 * minute, true, "MM-dd HH:mm" },
        { 30000, false, "HH:mm:ss" },
        { 30000, true, "MM-dd HH:mm:ss" },
        { 500, false, "HH:mm:ss.zzz" },
        { 200, true, "MM-dd HH:mm:ss.zzz" },
    };
    for (const auto& [step, multiDay, pattern] : cases)
        EXPECT_EQ(TimeSeriesChart::unitLabelFormat(step, multiDay, true), pattern) << step << multiDay;
    // Below a second the labels stand at whole tenths, fifths or halves.
    const qint64 t0 = QDateTime(QDate(2026, 3, 2), QTime(8, 0)).toMSecsSinceEpoch();
    // A least step of 180 ms becomes 200, and the ticks are multiples of it from the whole second:
    // t0 itself lies before the range, so the first is t0 + 200 and the last, t0 + 1000, still
    // fits below t0 + 1050.
    const QList<qint64> ticks = TimeSeriesChart::timeTicks(t0 + 50, t0 + 1050, "HH:mm:ss.zzz", 180);
    // The parentheses around the list keep the preprocessor from splitting the macro's arguments
    // at its commas.
    EXPECT_EQ(ticks, (QList<qint64> { t0 + 200, t0 + 400, t0 + 600, t0 + 800, t0 + 1000 }));

    // A touch chart zoomed into a few seconds labels them.
    ChartOptions options = thinnedOptions();
    options.timeLabels = ChartOptions::TimeLabels::ByUnit;
    TimeSeriesChart chart(options);
    chart.setTouchForm(true);
    chart.resize(375, 300);
    chart.show();
    chart.setSeries({ { "V", Qt::blue, thinnedReadings(60, [](int) { return false; }) } });
    EXPECT_EQ(chart.timeLabelFormat(), "HH:mm:ss");
    // ByUnit was set above, yet the chart in touch form reports the variant with seconds, so code
    // that reads the option back must expect the changed value.
    EXPECT_EQ(chart.options().timeLabels, ChartOptions::TimeLabels::ByUnitWithSeconds);
}

} // namespace time_series_chart_time_axis_test
