// TimeSeriesChart as the live panels and the history pages configure it,
// under the offscreen platform: its series and absent points, the entry, the
// value axis, the trackball, zoom and the touch chart's gestures. Its time
// axis is in time_series_chart_time_axis_test.cpp, its thinning and its work
// on the pool in time_series_chart_thinning_test.cpp.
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

namespace time_series_chart_test
{

using namespace time_series_chart_fixture;

TEST_F(Chart, AQuantityOfThreeSeriesDrawsAbsentPointsAsNoPoint)
{
    // Index 3 of A is a NaN and indices 4 and 199 are finite values flagged as absent; both kinds
    // have to be left out, which makes 200 - 3 = 197. The absent index 0 of C is its NaN.
    TimeSeriesChart chart;
    chart.resize(600, 400);
    chart.setSeries(
        { series("A", 200, 10, { 3, 4, 199 }, 7), series("B", 200, 20), series("C", 200, 0, { 0 }) }, kT0,
        kT0.addSecs(199));
    EXPECT_EQ(chart.seriesCount(), 3);
    EXPECT_EQ(chart.pointCount(0), 197);
    EXPECT_EQ(chart.pointCount(1), 200);
    EXPECT_EQ(chart.pointCount(2), 199);
    EXPECT_EQ(chart.markedPointCount(), 1);
    // The absent readings do not reach the value axis either.
    const auto y = chart.valueAxis();
    // The lowest present value is C's 1 at index 1 and the highest is B's 219 at index 199. The
    // bounds are inequalities because the axis may reach beyond the data.
    EXPECT_LE(y.min, 1);
    EXPECT_GE(y.max, 219);

    // A series whose every reading is absent draws nothing; all absent is "no data".
    chart.setSeries({ series("A", 3, 1, { 0, 1, 2 }) });
    EXPECT_TRUE(chart.isEmpty());
    EXPECT_EQ(chart.pointCount(0), 0);
}

// An entry plays on a chart that asks for one, on its own clock: held here at
// a chosen time, it shows the lines and marks up to that share of the plot.
TEST_F(Chart, AnEntryDrawsTheLinesInFromTheLeftOnlyWhereTheOptionsAskForIt)
{
    // Counts the points of the first scatter series, which holds the marks. With no such series it
    // gives -1, so a missing series is not mistaken for one that has no marks yet.
    const auto marksOf = [](const TimeSeriesChart& chart) {
        for (QAbstractSeries* s : testsupport::chartViewOf(chart)->chart()->series())
            if (s->type() == QAbstractSeries::SeriesTypeScatter)
                return qsizetype(static_cast<QXYSeries*>(s)->count());
        return qsizetype(-1);
    };
    ChartOptions plain;
    plain.curve = ChartOptions::Curve::Straight;
    TimeSeriesChart still(plain);
    still.resize(600, 400);
    // 101 readings over 100 seconds put one reading on each hundredth of the plot, and the marked
    // one at 0.9 of its width. The shares and counts further down rest on this.
    still.setSeries({ series("A", 101, 10, {}, 90) }, kT0, kT0.addSecs(100));
    // With no entry duration asked for, even a direct request leaves the progress at 1.0 and the
    // whole line drawn.
    still.startEntryAnimation();
    EXPECT_EQ(still.entryProgress(), 1.0);
    EXPECT_EQ(testsupport::chartLine(still)->count(), 101);
    EXPECT_EQ(marksOf(still), 1);

    ChartOptions animated = plain;
    animated.entryAnimationMs = 1500;
    TimeSeriesChart chart(animated);
    chart.resize(600, 400);
    // The animation is a child of the chart, found by its object name. Driving it directly lets
    // the test choose the time instead of waiting for it.
    auto* entry = chart.findChild<QVariantAnimation*>(QStringLiteral("chartEntry"));
    ASSERT_NE(entry, nullptr);
    // Held at the given time: the share drawn, the points up to the edge
    // (the last on it), the marks up to there.
    const auto holdAt = [&](int ms) {
        // A running animation would move on from the chosen time with the next timer tick, so it
        // is paused first. Pausing applies to a running animation only, hence the check.
        if (entry->state() == QAbstractAnimation::Running)
            entry->pause();
        entry->setCurrentTime(ms);
    };
    const auto drawnUpTo = [&](double share) {
        // One copy of the points: begin and end of two copies are of two lists.
        const QList<QPointF> points = testsupport::chartLine(chart)->points();
        // The line's x values are milliseconds since the epoch, and the plot is 100 s or 100000 ms
        // wide. A share of 0.25 puts the edge 25000 ms after kT0, exactly on reading 25, so the
        // last point can be compared for equality.
        const double edge = double(kT0.toMSecsSinceEpoch()) + share * 100000;
        return !points.isEmpty() && points.last().x() == edge
            && std::all_of(points.begin(), points.end(), [&](const QPointF& p) { return p.x() <= edge; });
    };
    // The share is the time over 1500 ms: 375 / 1500 = 0.25 draws readings 0 to 25, which are 26
    // points. At 0.9 the edge is on reading 90, the marked one, and a mark on the edge already
    // counts.
    const struct {
        int ms;
        double share;
        qsizetype points;
        qsizetype marks;
    } frames[] = { { 0, 0, 1, 0 }, { 375, 0.25, 26, 0 }, { 750, 0.5, 51, 0 }, { 1350, 0.9, 91, 1 } };

    // Data after none: a new chart, drawn in.
    chart.setSeries({ series("A", 101, 10, {}, 90) }, kT0, kT0.addSecs(100));
    // No call to startEntryAnimation() was made here; the first data start it.
    EXPECT_EQ(entry->state(), QAbstractAnimation::Running);
    for (const auto& f : frames) {
        holdAt(f.ms);
        EXPECT_DOUBLE_EQ(chart.entryProgress(), f.share) << f.ms;
        EXPECT_EQ(testsupport::chartLine(chart)->count(), f.points) << f.ms;
        EXPECT_TRUE(drawnUpTo(f.share)) << f.ms;
        EXPECT_EQ(marksOf(chart), f.marks) << f.ms;
        // What the chart holds is whole all along.
        EXPECT_EQ(chart.pointCount(0), 101);
        EXPECT_EQ(chart.markedPointCount(), 1);
    }
    // A zoom while it plays keeps the edge where the entry has got to.
    holdAt(750);
    // Both calls draw the lines again, and each has to cut them at the current progress. The reset
    // brings the full range back, so the edge can be checked against the same 100 seconds.
    chart.zoomBy(0.5, 0);
    chart.resetZoom();
    EXPECT_TRUE(drawnUpTo(0.5));
    // 1500 ms is the whole duration, so the line is complete and the mark at 0.9 is there.
    holdAt(1500);
    EXPECT_EQ(chart.entryProgress(), 1.0);
    EXPECT_EQ(testsupport::chartLine(chart)->count(), 101);
    EXPECT_EQ(marksOf(chart), 1);

    // New data on a chart already drawn draws at once.
    entry->stop();
    // The values differ but the chart already shows data, so the entry does not play for an
    // ordinary refresh.
    chart.setSeries({ series("A", 101, 20, {}, 90) }, kT0, kT0.addSecs(100));
    EXPECT_NE(entry->state(), QAbstractAnimation::Running);
    EXPECT_EQ(testsupport::chartLine(chart)->count(), 101);
    // Asked for again, or after "no data", it plays anew.
    chart.startEntryAnimation();
    // An explicit request plays the entry even though the chart has data and has played it before.
    EXPECT_EQ(entry->state(), QAbstractAnimation::Running);
    holdAt(750);
    EXPECT_TRUE(drawnUpTo(0.5));
    // Takes the entry to its end before the chart is emptied, so that the running state seen
    // afterwards comes from the new data.
    holdAt(1500);
    chart.setSeries({});
    EXPECT_TRUE(chart.isEmpty());
    chart.setSeries({ series("A", 101, 20) }, kT0, kT0.addSecs(100));
    EXPECT_EQ(entry->state(), QAbstractAnimation::Running);
    // The animation is on its own clock here and not held, so the test asks for a progress below
    // the end and not for an exact one.
    EXPECT_LT(chart.entryProgress(), 1.0);
}

TEST_F(Chart, ValueAxisRules)
{
    ChartOptions automatic;
    ChartOptions eights;
    eights.valueAxis = ChartOptions::ValueAxis::MultiplesOf8;
    ChartOptions centred;
    centred.valueAxis = ChartOptions::ValueAxis::MultiplesOf8Centred;
    struct Case {
        const char* name;
        const ChartOptions* options;
        // lo and hi are the data's extremes, min and max the axis expected for them. A tick count
        // of 0 means the rule fixes none; 9 ticks divide the axis into 8 equal steps, as 8 to 32
        // into steps of 3.
        double lo, hi, min, max;
        int ticks;
    } cases[] = {
        { "padded by 5 % of the span", &automatic, 10, 30, 9, 31, 0 },
        { "zero span widened by 0.5", &automatic, 3, 3, 2.5, 3.5, 0 },
        { "zero span widened by 2 %", &automatic, 100, 100, 98, 102, 0 },
        { "eights round outwards", &eights, 9.5, 30, 8, 32, 9 },
        { "eights below zero", &eights, -3, 1, -8, 8, 9 },
        { "eights on a flat line", &eights, 16, 16, 16, 24, 9 },
        { "centred eights round outwards", &centred, 21.3, 26.9, 16, 32, 9 },
        { "centred eights across zero", &centred, -3.5, 4.0, -8, 8, 9 },
        { "centred eights on a flat multiple", &centred, 16, 16, 8, 24, 9 },
        { "centred eights on a flat line between", &centred, 21.3, 21.3, 16, 24, 9 },
    };
    // The automatic rule pads 10 to 30 by 5 % of 20, giving 9 to 31. A flat line gets the larger
    // of 0.5 and 2 % of its value: 0.5 around 3, but 2 around 100. With eights, 9.5 goes down to 8
    // and 30 up to 32. On a flat 16 the plain rule adds a step above only, the centred one a step
    // on either side; a flat 21.3 already lies between 16 and 24.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = TimeSeriesChart::computeYRange(c.lo, c.hi, *c.options);
        EXPECT_DOUBLE_EQ(r.min, c.min);
        EXPECT_DOUBLE_EQ(r.max, c.max);
        EXPECT_EQ(r.tickCount, c.ticks);
    }
    // The same rule through a drawn chart: the readings are 21 to 25, so the axis runs from 16 to
    // 32.
    TimeSeriesChart chart(eights);
    chart.setSeries({ series("T", 5, 21) });
    EXPECT_EQ(chart.valueAxis().min, 16);
    EXPECT_EQ(chart.valueAxis().max, 32);
    EXPECT_EQ(chart.valueAxis().tickCount, 9);
}

TEST_F(Chart, TheValueAxisTitleNamesTheUnitWhereTheLabelsDoNot)
{
    struct Case {
        const char *title, *unit, *labelFormat, *labelUnit, *shown;
    } cases[] = {
        { "", "V", "", "", "V" },
        { "Voltage", "V", "", "", "Voltage (V)" },
        { "Voltage", " kW ", "", "", "Voltage (kW)" },
        { "温度(℃)", "℃", "", "", "温度(℃)" }, // the title names it already
        { "Voltage", "V", "%.1f V", "", "Voltage" }, // the labels carry it
        { "", "mV", "", "mV", "" },
        { "Voltage", "", "", "", "Voltage" },
        { "", "", "", "", "" },
    };
    // The title takes the unit in brackets unless the title or the labels already name it, through
    // the format or through the label unit. Without a title the unit stands alone, and spaces
    // around it are dropped.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " / " + c.unit);
        ChartOptions o;
        o.valueTitle = QString::fromUtf8(c.title);
        o.unit = QString::fromUtf8(c.unit);
        o.valueLabelFormat = QString::fromUtf8(c.labelFormat);
        o.valueUnit = QString::fromUtf8(c.labelUnit);
        EXPECT_EQ(TimeSeriesChart::valueAxisTitle(o), QString::fromUtf8(c.shown));
    }
    // The cases above call the static rule; this one checks that its result gets to the axis on a
    // chart with a unit and no title.
    ChartOptions o;
    o.unit = QStringLiteral("A");
    TimeSeriesChart chart(o);
    chart.setSeries({ series("I", 5, 2) });
    EXPECT_EQ(chart.valueAxisTitleText(), QStringLiteral("A")) << "the drawn axis carries it";
}

// A label format's unit reaches the drawn labels whole, also outside Latin-1.
TEST_F(Chart, TheLabelFormatsUnitReachesTheDrawnLabels)
{
    // The degree sign is a character outside Latin-1. The doubled percent sign is printf's escape
    // for a single one, so the second unit has to appear as %RH.
    for (const char* format : { "%.1f ℃", "%.1f %%RH" }) {
        ChartOptions o;
        o.legend = false;
        o.valueLabelFormat = QString::fromUtf8(format);
        TimeSeriesChart chart(o);
        chart.resize(600, 400);
        chart.show();
        chart.setSeries({ series("T", 10, 20) });
        // Lets the chart lay itself out before its labels are read from the drawn axis.
        QCoreApplication::processEvents();
        const QList<testsupport::ChartLabel> labels = testsupport::chartAxisLabels(chart, Qt::Vertical);
        ASSERT_FALSE(labels.isEmpty()) << format;
        // The first five characters are the number's format and the space after it; what follows
        // is the unit, with the escaped percent sign turned back to one.
        const QString unit
            = QString::fromUtf8(format).mid(5).replace(QStringLiteral("%%"), QStringLiteral("%"));
        for (const testsupport::ChartLabel& l : labels)
            EXPECT_TRUE(l.text.contains(QRegularExpression(
                QStringLiteral("^-?\\d+\\.\\d ") + QRegularExpression::escape(unit) + QLatin1Char('$'))))
                << l.text.toStdString();
    }
}

TEST_F(Chart, TrackballTakesFixedDecimalsOrTheDecimalRule)
{
    // Values 15 … 24: the decimal rule gives them 2 decimals.
    for (auto [decimals, unit, pattern] : { std::tuple { 2, "", "T1: \\d+\\.\\d\\d\\n" },
             std::tuple { 0, "", "T1: \\d+\\n" }, std::tuple { -1, "mA", "T1: \\d+\\.\\d\\d mA\\n" } }) {
        // A decimals value of -1 leaves the choice to the rule, while 0 is a real setting that
        // drops the decimal point. The pattern ends in a line break, which the second series
        // provides, so extra digits or a stray space for an empty unit would not match.
        ChartOptions options;
        options.valueDecimals = decimals;
        options.unit = QString::fromUtf8(unit);
        TimeSeriesChart chart(options);
        chart.resize(600, 400);
        chart.show();
        chart.setSeries({ series("T1", 10, 15), series("T2", 10, 15) });
        chart.showTrackballAt(chart.width() / 2.0);
        ASSERT_TRUE(chart.trackballVisible());
        EXPECT_TRUE(chart.trackballText().contains(QRegularExpression(QString::fromLatin1(pattern))))
            << decimals << ": " << chart.trackballText().toStdString();
    }
}

// Capped lines list the first series that have a point, in their order; a
// series without points takes no line.
TEST_F(Chart, TrackballListsAtMostTheCappedNumberOfSeries)
{
    ChartOptions options;
    options.trackballMaxLines = 3;
    options.trackballMinPoints = 1;
    TimeSeriesChart chart(options);
    chart.resize(600, 400);
    chart.show();
    // All five readings of A are absent. It must not use up one of the three lines, so B, C and D
    // are listed and E falls to the cap.
    chart.setSeries({ series("A", 5, 10, { 0, 1, 2, 3, 4 }), series("B", 5, 20), series("C", 5, 30),
        series("D", 5, 40), series("E", 5, 50) });
    chart.showTrackballAt(chart.width() / 2.0);
    ASSERT_TRUE(chart.trackballVisible());
    const QStringList lines = chart.trackballText().split(QLatin1Char('\n'));
    // Three series lines below one heading line, which is why the series start at index 1.
    ASSERT_EQ(lines.size(), 4) << chart.trackballText().toStdString();
    EXPECT_TRUE(lines[1].startsWith("B: ") && lines[2].startsWith("C: ") && lines[3].startsWith("D: "))
        << chart.trackballText().toStdString();
}

TEST_F(Chart, TrackballUsesTheFamilysFormatAndUnitAndSkipsHiddenSeries)
{
    ChartOptions options;
    // The chart's own formatter gives the number and the unit is added after it with a space, as
    // in "24.0 ℃". The readings are 20 to 29 and 30 to 39, so the first digit tells the two series
    // apart wherever the trackball lands.
    options.formatValue = [](double v) { return QString::number(v, 'f', 1); };
    options.unit = QStringLiteral("℃");
    options.legendClickHides = true;
    TimeSeriesChart chart(options);
    chart.resize(600, 400);
    chart.show();
    chart.setSeries({ series("T1", 10, 20), series("T2", 10, 30) });
    chart.showTrackballAt(chart.width() / 2.0);
    ASSERT_TRUE(chart.trackballVisible());
    EXPECT_TRUE(chart.trackballText().contains("T1: 2")) << chart.trackballText().toStdString();
    EXPECT_TRUE(chart.trackballText().contains(".0 ℃\nT2: 3")) << chart.trackballText().toStdString();

    // Set up before the first click. Hiding and showing T1 make the two signals expected below, so
    // new data in between must not send one.
    QSignalSpy hidden(&chart, &TimeSeriesChart::seriesVisibilityChanged);
    chart.clickLegendEntry(0);
    EXPECT_FALSE(chart.isSeriesVisible(0));
    EXPECT_FALSE(chart.trackballVisible()); // a redraw drops the pinned trackball
    // Hidden stays hidden across new data, and leaves the trackball and axis.
    chart.setSeries({ series("T1", 10, 1000), series("T2", 10, 30) });
    EXPECT_FALSE(chart.isSeriesVisible(0));
    // The hidden T1 now holds 1000 to 1009 and T2 ends at 39. A maximum below 100 therefore shows
    // that hidden values do not stretch the axis.
    EXPECT_LT(chart.valueAxis().max, 100);
    chart.showTrackballAt(chart.width() / 2.0);
    EXPECT_FALSE(chart.trackballText().contains("T1")) << chart.trackballText().toStdString();
    chart.clickLegendEntry(0);
    EXPECT_TRUE(chart.isSeriesVisible(0));
    EXPECT_EQ(hidden.size(), 2);
    // A fresh quantity shows every series again.
    chart.clickLegendEntry(1);
    chart.showAllSeries();
    EXPECT_TRUE(chart.isSeriesVisible(1));
    EXPECT_EQ(chart.pointCount(1), 10);

    // Without the family's leave a legend click changes nothing.
    TimeSeriesChart fixed;
    // Default options do not let the legend hide a series.
    fixed.setSeries({ series("V", 10, 1) });
    fixed.clickLegendEntry(0);
    EXPECT_TRUE(fixed.isSeriesVisible(0));
}

TEST_F(Chart, TrackballNeedsTheFamilysPointCount)
{
    // One reading is enough for a minimum of 1 and too few for a minimum of 2, so the trackball
    // shows in the first round only.
    for (int minimum : { 1, 2 }) {
        ChartOptions options;
        options.trackballMinPoints = minimum;
        TimeSeriesChart chart(options);
        chart.resize(600, 400);
        chart.show();
        chart.setSeries({ series("V", 1, 5) });
        chart.showTrackballAt(chart.width() / 2.0);
        EXPECT_EQ(chart.trackballVisible(), minimum == 1) << minimum;
    }
}

TEST_F(Chart, ChoosingAQuantityResetsZoomPanAndTrackball)
{
    ChartOptions options;
    options.showSelector = true;
    TimeSeriesChart chart(options);
    chart.resize(600, 400);
    chart.show();
    const QList<ChartQuantity> quantities { { "V", { series("Ua", 50, 220), series("Ub", 50, 221) } },
        { "I", { series("Ia", 50, 5) } } };
    chart.setQuantities(quantities);
    EXPECT_EQ(chart.quantityCount(), 2);
    EXPECT_EQ(chart.seriesCount(), 2);
    chart.zoomBy(0.5);
    chart.panBy(0.2);
    chart.showTrackballAt(chart.width() / 2.0);
    ASSERT_TRUE(chart.trackballVisible());
    // New data keeps the view where the user left it.
    chart.setQuantities(quantities);
    // The quantity shown is still the first, so setting the data again counts as a refresh and
    // keeps the zoom.
    EXPECT_DOUBLE_EQ(chart.zoomFactor(), 0.5);

    QSignalSpy chosen(&chart, &TimeSeriesChart::quantitySelected);
    // Choosing another quantity sends one signal and shows the whole time range from its start,
    // since a window chosen for one quantity need not suit the next.
    chart.selectQuantity(1);
    EXPECT_EQ(chosen.size(), 1);
    EXPECT_EQ(chart.selectedQuantity(), 1);
    EXPECT_EQ(chart.seriesCount(), 1);
    EXPECT_EQ(chart.primaryName(), "Ia");
    EXPECT_DOUBLE_EQ(chart.zoomFactor(), 1.0);
    EXPECT_DOUBLE_EQ(chart.zoomPosition(), 0.0);
    EXPECT_FALSE(chart.trackballVisible());
    // An index beyond the two entries is ignored and the choice stays as it was.
    chart.selectQuantity(5); // no such entry
    EXPECT_EQ(chart.selectedQuantity(), 1);
}

TEST_F(Chart, ZoomStopsAtTheFamilysLimit)
{
    for (double limit : { 10.0, 100.0 }) {
        ChartOptions options;
        options.maxZoom = limit;
        TimeSeriesChart chart(options);
        chart.setSeries({ series("V", 20, 1) }, kT0, kT0.addSecs(19));
        // Forty halvings go far past either limit: the fourth would pass a tenth and the seventh a
        // hundredth. The factor has to stop at exactly 1 / limit however often the zoom is asked
        // for.
        for (int i = 0; i < 40; ++i)
            chart.zoomBy(0.5, 1.0);
        EXPECT_DOUBLE_EQ(chart.zoomFactor(), 1 / limit);
        // The position is the window's left end as a share of the range. A window of 0.1 held at
        // the right edge starts at 0.9, and one of 0.01 at 0.99.
        EXPECT_DOUBLE_EQ(chart.zoomPosition(), 1 - 1 / limit); // anchored at the right edge
    }
}

TEST_F(Chart, OnlyAChartThatAsksZoomsItsValueAxis)
{
    for (bool values : { false, true }) {
        SCOPED_TRACE(values);
        ChartOptions options;
        options.zoomValueAxis = values;
        TimeSeriesChart chart(options);
        chart.resize(600, 400);
        chart.show();
        chart.setSeries({ series("V", 20, 1) });
        const TimeSeriesChart::YRange whole = chart.valueAxis();
        // The arguments are the factor, the time anchor and the value anchor. An anchor of 1.0
        // keeps the maximum in place and moves the minimum up, so the upper half of the axis stays
        // in view.
        chart.zoomBy(0.5, 0.5, 1.0); // anchored at the top
        EXPECT_DOUBLE_EQ(chart.zoomFactor(), 0.5);
        EXPECT_DOUBLE_EQ(chart.valueZoomFactor(), values ? 0.5 : 1.0);
        EXPECT_DOUBLE_EQ(chart.visibleValueMax(), whole.max);
        // The expected lower end is the middle of the range where the value axis zooms, and the
        // range's own minimum where it does not.
        const auto upperHalf
            = [&](const TimeSeriesChart::YRange& r) { return values ? r.max - (r.max - r.min) / 2 : r.min; };
        EXPECT_NEAR(chart.visibleValueMin(), upperHalf(whole), 1e-9);
        // New data keeps the zoomed window, over the new range.
        chart.setSeries({ series("V", 30, 1) });
        // The readings now reach 30 instead of 20. The zoom is kept as a share of the range, so
        // the window is again the upper half, but of the new range.
        const TimeSeriesChart::YRange wider = chart.valueAxis();
        EXPECT_DOUBLE_EQ(chart.visibleValueMax(), wider.max);
        EXPECT_NEAR(chart.visibleValueMin(), upperHalf(wider), 1e-9);
        chart.resetZoom();
        EXPECT_DOUBLE_EQ(chart.visibleValueMin(), wider.min);
    }
}

TEST_F(Chart, ATouchChartZoomsByPinchOrCtrlWheelToItsLimitAndLeavesThePlainWheelToThePage)
{
    ChartOptions options = thinnedOptions();
    options.maxZoom = 10;
    TimeSeriesChart chart(options);
    chart.setTouchForm(true);
    chart.resize(375, 300);
    chart.show();
    chart.setSeries({ { "V", Qt::blue, thinnedReadings(200, [](int) { return false; }) } });
    QWidget* viewport = chart.findChild<QChartView*>()->viewport();
    // The middle of the plot, within the viewport. The second chart has the same size, so the
    // point serves there too.
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    const auto wheel = [&](Qt::KeyboardModifiers modifiers) {
        // 120 is one notch of a wheel. The event goes to the view's viewport, where Qt delivers
        // real wheel events to a graphics view.
        QWheelEvent e(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, modifiers,
            Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &e);
    };
    wheel(Qt::NoModifier);
    // An unchanged factor shows that the plain wheel is left alone, so a page can scroll while the
    // pointer is over the chart.
    EXPECT_DOUBLE_EQ(chart.zoomFactor(), 1.0);
    wheel(Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(chart.zoomFactor(), 0.8);
    // Twenty pinches ask for far more than the limit of 10 allows, so the factor ends at a tenth
    // and not below.
    for (int i = 0; i < 20; ++i) {
        QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, at, at,
            viewport->mapToGlobal(at), 0.5, QPointF());
        QCoreApplication::sendEvent(viewport, &pinch);
    }
    EXPECT_DOUBLE_EQ(chart.zoomFactor(), 0.1);

    // The desktop chart zooms by the plain wheel.
    TimeSeriesChart desk(options);
    desk.resize(375, 300);
    desk.show();
    desk.setSeries({ { "V", Qt::blue, thinnedReadings(200, [](int) { return false; }) } });
    QWheelEvent e(at, at, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(desk.findChild<QChartView*>()->viewport(), &e);
    EXPECT_DOUBLE_EQ(desk.zoomFactor(), 0.8);
}

TEST_F(Chart, ATouchChartsTrackballNeedsTwoPointsAndStays)
{
    for (int n : { 1, 2 }) {
        TimeSeriesChart chart(thinnedOptions()); // one point would do on the desktop
        // The options ask for a single point, but the touch form raises that to two. It also makes
        // the trackball sticky, which is read back from the chart's options below.
        chart.setTouchForm(true);
        chart.resize(375, 300);
        chart.show();
        chart.setSeries({ { "V", Qt::blue, thinnedReadings(n, [](int) { return false; }) } });
        chart.showTrackballAt(chart.width() / 2.0);
        EXPECT_EQ(chart.trackballVisible(), n == 2) << n;
        EXPECT_TRUE(chart.options().trackballSticky);
    }
}

} // namespace time_series_chart_test
