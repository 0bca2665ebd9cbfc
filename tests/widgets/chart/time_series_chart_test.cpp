// TimeSeriesChart as the live panels and the history pages configure it,
// under the offscreen platform.
#include "widgets/chart/time_series_chart.h"

#include "platform/off_thread.h"
#include "support/before_next_turn.h"
#include "support/coro.h"
#include "support/ui_chart_probe.h"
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

namespace
{

const QDateTime kT0 = QDateTime::currentDateTime().addSecs(-600);

// n points one second apart from kT0; every index in `absent` has no reading.
QList<ChartDataPoint> points(const QString& name, int n, double base, QList<int> absent = {}, int marked = -1)
{
    QList<ChartDataPoint> out;
    for (int i = 0; i < n; ++i) {
        // Absent slots as the series cache makes them; one as a NaN value.
        const bool gap = absent.contains(i);
        const double v = gap && i == absent.first() ? std::numeric_limits<double>::quiet_NaN() : base + i;
        out.append({ kT0.addSecs(i), v, name, i == marked, gap });
    }
    return out;
}

ChartSeries series(const QString& name, int n, double base, QList<int> absent = {}, int marked = -1)
{
    return { name, QColor(Qt::blue), points(name, n, base, absent, marked) };
}

// A chart that thins to its width over readings of their own times.
ChartOptions thinnedOptions()
{
    ChartOptions options;
    options.thinToWidth = true;
    options.timeRange = ChartOptions::TimeRange::DataDriven;
    options.legend = false;
    options.trackballMinPoints = 1;
    return options;
}

const QDateTime kThinnedStart(QDate(2026, 3, 2), QTime(8, 0));

// n readings a second apart from kThinnedStart, the values scattered.
QList<ChartDataPoint> thinnedReadings(int n, const std::function<bool(int)>& marked)
{
    QList<ChartDataPoint> p;
    for (int i = 0; i < n; ++i)
        p.append({ kThinnedStart.addSecs(i), double((i * 7919) % 1000), "V", marked(i), false });
    return p;
}

class Chart : public ::testing::Test
{
protected:
    void SetUp() override { AppTranslations::setLocale(QLocale(QStringLiteral("en_US"))); }
};

}

TEST_F(Chart, AQuantityOfThreeSeriesDrawsAbsentPointsAsNoPoint)
{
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
    still.setSeries({ series("A", 101, 10, {}, 90) }, kT0, kT0.addSecs(100));
    still.startEntryAnimation();
    EXPECT_EQ(still.entryProgress(), 1.0);
    EXPECT_EQ(testsupport::chartLine(still)->count(), 101);
    EXPECT_EQ(marksOf(still), 1);

    ChartOptions animated = plain;
    animated.entryAnimationMs = 1500;
    TimeSeriesChart chart(animated);
    chart.resize(600, 400);
    auto* entry = chart.findChild<QVariantAnimation*>(QStringLiteral("chartEntry"));
    ASSERT_NE(entry, nullptr);
    // Held at the given time: the share drawn, the points up to the edge
    // (the last on it), the marks up to there.
    const auto holdAt = [&](int ms) {
        if (entry->state() == QAbstractAnimation::Running)
            entry->pause();
        entry->setCurrentTime(ms);
    };
    const auto drawnUpTo = [&](double share) {
        // One copy of the points: begin and end of two copies are of two lists.
        const QList<QPointF> points = testsupport::chartLine(chart)->points();
        const double edge = double(kT0.toMSecsSinceEpoch()) + share * 100000;
        return !points.isEmpty() && points.last().x() == edge
            && std::all_of(points.begin(), points.end(), [&](const QPointF& p) { return p.x() <= edge; });
    };
    const struct {
        int ms;
        double share;
        qsizetype points;
        qsizetype marks;
    } frames[] = { { 0, 0, 1, 0 }, { 375, 0.25, 26, 0 }, { 750, 0.5, 51, 0 }, { 1350, 0.9, 91, 1 } };

    // Data after none: a new chart, drawn in.
    chart.setSeries({ series("A", 101, 10, {}, 90) }, kT0, kT0.addSecs(100));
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
    chart.zoomBy(0.5, 0);
    chart.resetZoom();
    EXPECT_TRUE(drawnUpTo(0.5));
    holdAt(1500);
    EXPECT_EQ(chart.entryProgress(), 1.0);
    EXPECT_EQ(testsupport::chartLine(chart)->count(), 101);
    EXPECT_EQ(marksOf(chart), 1);

    // New data on a chart already drawn draws at once.
    entry->stop();
    chart.setSeries({ series("A", 101, 20, {}, 90) }, kT0, kT0.addSecs(100));
    EXPECT_NE(entry->state(), QAbstractAnimation::Running);
    EXPECT_EQ(testsupport::chartLine(chart)->count(), 101);
    // Asked for again, or after "no data", it plays anew.
    chart.startEntryAnimation();
    EXPECT_EQ(entry->state(), QAbstractAnimation::Running);
    holdAt(750);
    EXPECT_TRUE(drawnUpTo(0.5));
    holdAt(1500);
    chart.setSeries({});
    EXPECT_TRUE(chart.isEmpty());
    chart.setSeries({ series("A", 101, 20) }, kT0, kT0.addSecs(100));
    EXPECT_EQ(entry->state(), QAbstractAnimation::Running);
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = TimeSeriesChart::computeYRange(c.lo, c.hi, *c.options);
        EXPECT_DOUBLE_EQ(r.min, c.min);
        EXPECT_DOUBLE_EQ(r.max, c.max);
        EXPECT_EQ(r.tickCount, c.ticks);
    }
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
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " / " + c.unit);
        ChartOptions o;
        o.valueTitle = QString::fromUtf8(c.title);
        o.unit = QString::fromUtf8(c.unit);
        o.valueLabelFormat = QString::fromUtf8(c.labelFormat);
        o.valueUnit = QString::fromUtf8(c.labelUnit);
        EXPECT_EQ(TimeSeriesChart::valueAxisTitle(o), QString::fromUtf8(c.shown));
    }
    ChartOptions o;
    o.unit = QStringLiteral("A");
    TimeSeriesChart chart(o);
    chart.setSeries({ series("I", 5, 2) });
    EXPECT_EQ(chart.valueAxisTitleText(), QStringLiteral("A")) << "the drawn axis carries it";
}

// A label format's unit reaches the drawn labels whole, also outside Latin-1.
TEST_F(Chart, TheLabelFormatsUnitReachesTheDrawnLabels)
{
    for (const char* format : { "%.1f ℃", "%.1f %%RH" }) {
        ChartOptions o;
        o.legend = false;
        o.valueLabelFormat = QString::fromUtf8(format);
        TimeSeriesChart chart(o);
        chart.resize(600, 400);
        chart.show();
        chart.setSeries({ series("T", 10, 20) });
        QCoreApplication::processEvents();
        const QList<testsupport::ChartLabel> labels = testsupport::chartAxisLabels(chart, Qt::Vertical);
        ASSERT_FALSE(labels.isEmpty()) << format;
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
    chart.setSeries({ series("A", 5, 10, { 0, 1, 2, 3, 4 }), series("B", 5, 20), series("C", 5, 30),
        series("D", 5, 40), series("E", 5, 50) });
    chart.showTrackballAt(chart.width() / 2.0);
    ASSERT_TRUE(chart.trackballVisible());
    const QStringList lines = chart.trackballText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4) << chart.trackballText().toStdString();
    EXPECT_TRUE(lines[1].startsWith("B: ") && lines[2].startsWith("C: ") && lines[3].startsWith("D: "))
        << chart.trackballText().toStdString();
}

TEST_F(Chart, TrackballUsesTheFamilysFormatAndUnitAndSkipsHiddenSeries)
{
    ChartOptions options;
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

    QSignalSpy hidden(&chart, &TimeSeriesChart::seriesVisibilityChanged);
    chart.clickLegendEntry(0);
    EXPECT_FALSE(chart.isSeriesVisible(0));
    EXPECT_FALSE(chart.trackballVisible()); // a redraw drops the pinned trackball
    // Hidden stays hidden across new data, and leaves the trackball and axis.
    chart.setSeries({ series("T1", 10, 1000), series("T2", 10, 30) });
    EXPECT_FALSE(chart.isSeriesVisible(0));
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
    fixed.setSeries({ series("V", 10, 1) });
    fixed.clickLegendEntry(0);
    EXPECT_TRUE(fixed.isSeriesVisible(0));
}

TEST_F(Chart, TrackballNeedsTheFamilysPointCount)
{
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
    EXPECT_DOUBLE_EQ(chart.zoomFactor(), 0.5);

    QSignalSpy chosen(&chart, &TimeSeriesChart::quantitySelected);
    chart.selectQuantity(1);
    EXPECT_EQ(chosen.size(), 1);
    EXPECT_EQ(chart.selectedQuantity(), 1);
    EXPECT_EQ(chart.seriesCount(), 1);
    EXPECT_EQ(chart.primaryName(), "Ia");
    EXPECT_DOUBLE_EQ(chart.zoomFactor(), 1.0);
    EXPECT_DOUBLE_EQ(chart.zoomPosition(), 0.0);
    EXPECT_FALSE(chart.trackballVisible());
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
        for (int i = 0; i < 40; ++i)
            chart.zoomBy(0.5, 1.0);
        EXPECT_DOUBLE_EQ(chart.zoomFactor(), 1 / limit);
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
        chart.zoomBy(0.5, 0.5, 1.0); // anchored at the top
        EXPECT_DOUBLE_EQ(chart.zoomFactor(), 0.5);
        EXPECT_DOUBLE_EQ(chart.valueZoomFactor(), values ? 0.5 : 1.0);
        EXPECT_DOUBLE_EQ(chart.visibleValueMax(), whole.max);
        const auto upperHalf
            = [&](const TimeSeriesChart::YRange& r) { return values ? r.max - (r.max - r.min) / 2 : r.min; };
        EXPECT_NEAR(chart.visibleValueMin(), upperHalf(whole), 1e-9);
        // New data keeps the zoomed window, over the new range.
        chart.setSeries({ series("V", 30, 1) });
        const TimeSeriesChart::YRange wider = chart.valueAxis();
        EXPECT_DOUBLE_EQ(chart.visibleValueMax(), wider.max);
        EXPECT_NEAR(chart.visibleValueMin(), upperHalf(wider), 1e-9);
        chart.resetZoom();
        EXPECT_DOUBLE_EQ(chart.visibleValueMin(), wider.min);
    }
}

TEST_F(Chart, HistoryTimeAxisFollowsTheDataWithTheGuard)
{
    const QDateTime now(QDate(2026, 3, 2), QTime(10, 30));
    const QDateTime ahead = now.addDays(2);
    struct Case {
        const char* what;
        QDateTime earliest, latest;
        QDateTime min, max;
    };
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
    QList<ChartDataPoint> p = points("V", 5, 1);
    // The line drawn clear: only the marks show.
    chart.setSeries({ { "V", QColor(0, 0, 0, 0), p } });
    EXPECT_EQ(chart.axisMin(), kT0);
    EXPECT_EQ(chart.axisMax(), kT0.addSecs(4));
    p.append({ QDateTime::currentDateTime().addDays(3), 9, "V", false, false }); // a clock far ahead
    // The line drawn clear: only the marks show.
    chart.setSeries({ { "V", QColor(0, 0, 0, 0), p } });
    EXPECT_EQ(chart.axisMin(), kT0);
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
    const QDateTime evening(QDate(2026, 3, 1), QTime(23, 0));
    QList<ChartDataPoint> p;
    for (int i = 0; i <= 4; ++i)
        p.append({ evening.addSecs(i * 1800), 12.34567, QString::fromUtf8("电压"), false, false });
    chart.setSeries({ { QString::fromUtf8("电压"), Qt::blue, p } });
    EXPECT_TRUE(chart.isMultiDay());
    EXPECT_EQ(chart.timeLabelFormat(), "MM-dd HH:mm");
    chart.showTrackballAt(chart.width() / 2.0);
    ASSERT_TRUE(chart.trackballVisible());
    EXPECT_TRUE(chart.trackballText().startsWith(QString::fromUtf8("电压: 12.35\nTime: 03-0")))
        << chart.trackballText().toStdString();
}

TEST_F(Chart, MonotonicCurveNeverLeavesTheRangeOfItsNeighbours)
{
    const QList<QPointF> steps { { 0, 0 }, { 1, 10 }, { 2, 10 }, { 3, 0 }, { 4, 1 }, { 10, 50 } };
    const QList<QPointF> curve = TimeSeriesChartMath::monotonicCurve(steps, 8);
    ASSERT_EQ(curve.size(), 5 * 8 + 1);
    EXPECT_EQ(curve.first(), steps.first());
    EXPECT_EQ(curve.last(), steps.last());
    for (const QPointF& p : curve) {
        const auto right
            = std::find_if(steps.begin(), steps.end(), [&](const QPointF& s) { return s.x() >= p.x(); });
        ASSERT_NE(right, steps.end());
        const QPointF left = right == steps.begin() ? *right : *(right - 1);
        EXPECT_GE(p.y(), std::min(left.y(), right->y()) - 1e-9) << p.x();
        EXPECT_LE(p.y(), std::max(left.y(), right->y()) + 1e-9) << p.x();
    }
}

// A curve limit of 500: a series of 500 points keeps its curve (more points
// than it has), one of 501 is drawn straight through its own points.
TEST_F(Chart, ASeriesPastTheCurveLimitIsDrawnStraight)
{
    QList<ChartDataPoint> points;
    for (int i = 0; i < 501; ++i) {
        ChartDataPoint p;
        p.value = std::sin(i / 7.0);
        points.append(p);
    }
    ChartLinesInput input;
    for (int n : { 500, 501 }) {
        QList<ChartDrawnPoint> present;
        for (int i = 0; i < n; ++i)
            present.append({ &points[i], double(i) * 1000 });
        input.present.append(present);
        input.visible.append(true);
    }
    input.curve = ChartOptions::Curve::MonotonicSpline;
    input.from = 0;
    input.to = 501 * 1000;
    const struct {
        int limit;
        bool curved500, curved501;
    } cases[] = { { 500, true, false }, { 0, true, true } };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.limit);
        input.curveMaxPoints = k.limit;
        const ChartLines lines = TimeSeriesChartMath::prepareLines(input);
        ASSERT_EQ(lines.points.size(), 2);
        EXPECT_EQ(lines.points[0].size() > 500, k.curved500);
        EXPECT_EQ(lines.points[1].size() > 501, k.curved501);
    }
}

// Live panels and history pages alike: each label once, standing at the
// time it names (a whole step of its finest field), and none past the
// plot's right edge.
TEST_F(Chart, TimeLabelsStandAtTheTimeTheyNameOnceEachAndInsideThePlot)
{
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
        for (int i = 0; i <= 20; ++i)
            p.append({ t0.addMSecs(c.spanMs * i / 20), double(i % 3), "V", false, false });
        chart.setSeries({ { "V", Qt::blue, p } }, p.first().time, p.last().time);
        const QString pattern = chart.timeLabelFormat();
        // A label's time, read back with the year (and the date) it leaves out.
        const auto named = [&](const QString& text) {
            const bool time = pattern.startsWith(QLatin1String("HH"));
            const QString prefix = t0.toString(time ? "yyyy-MM-dd " : "yyyy-");
            return QDateTime::fromString(prefix + text, (time ? "yyyy-MM-dd " : "yyyy-") + pattern);
        };
        // Labels laid out for the data (not those of the empty chart before it).
        ASSERT_TRUE(testsupport::waitUntil([&] {
            const auto labels = testsupport::chartAxisLabels(chart, Qt::Horizontal);
            return !labels.isEmpty() && std::all_of(labels.begin(), labels.end(), [&](const auto& l) {
                return named(QString(l.text).remove(QChar(0x200B))).isValid();
            });
        }));
        QChart* qc = testsupport::chartViewOf(chart)->chart();
        const QRectF plot = qc->plotArea();
        const QList<testsupport::ChartLabel> labels = testsupport::chartAxisLabels(chart, Qt::Horizontal);
        EXPECT_GE(labels.size(), 2);
        QStringList texts;
        for (const testsupport::ChartLabel& l : labels) {
            const QString text = QString(l.text).remove(QChar(0x200B));
            EXPECT_FALSE(texts.contains(text)) << text.toStdString();
            texts << text;
            EXPECT_LE(l.rect.right(), plot.right() + 1) << text.toStdString();
            const double x = qc->mapToPosition(QPointF(double(named(text).toMSecsSinceEpoch()), 0),
                                   testsupport::chartLine(chart))
                                 .x();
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
        qint64 minStep;
        QList<qint64> ticks;
    };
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

TEST_F(Chart, ThePhonesLabelsReachSecondsAndMillisecondsAtWholeSteps)
{
    constexpr qint64 minute = 60000, day = 24 * 60 * minute;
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
    const QList<qint64> ticks = TimeSeriesChart::timeTicks(t0 + 50, t0 + 1050, "HH:mm:ss.zzz", 180);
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
    EXPECT_EQ(chart.options().timeLabels, ChartOptions::TimeLabels::ByUnitWithSeconds);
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
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    const auto wheel = [&](Qt::KeyboardModifiers modifiers) {
        QWheelEvent e(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, modifiers,
            Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &e);
    };
    wheel(Qt::NoModifier);
    EXPECT_DOUBLE_EQ(chart.zoomFactor(), 1.0);
    wheel(Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(chart.zoomFactor(), 0.8);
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
        chart.setTouchForm(true);
        chart.resize(375, 300);
        chart.show();
        chart.setSeries({ { "V", Qt::blue, thinnedReadings(n, [](int) { return false; }) } });
        chart.showTrackballAt(chart.width() / 2.0);
        EXPECT_EQ(chart.trackballVisible(), n == 2) << n;
        EXPECT_TRUE(chart.options().trackballSticky);
    }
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

} // namespace time_series_chart_test
