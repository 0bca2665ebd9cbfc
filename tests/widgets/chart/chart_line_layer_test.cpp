// The chart's own line drawing against what QPainter draws for the same 2 px
// lines, its cache, and TimeSeriesChart drawing through it.
#include "widgets/chart/chart_line_layer.h"

#include "support/ui_chart_probe.h"
#include "translations/app_translations.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/chart/time_series_chart_p.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QXYSeries>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace chart_line_layer_test
{

namespace
{

// Both images and the loops of compare() share this size. The drawing comparison keeps its points
// at 10 to 190 across and 10 to 90 up, so that no round cap is cut by an edge of the image.
constexpr int kW = 200, kH = 100;

// The layer over a plot of kW × kH whose axes are its pixels (y upwards).
void setUp(ChartLineLayer& layer, const QList<QPointF>& points, QColor colour = QColor(0xFF2196F3))
{
    layer.setPlot(QRectF(0, 0, kW, kH), 0, kW, 0, kH);
    layer.setLineCount(1);
    layer.setPoints(0, points);
    layer.setStyle(0, colour, 2, true);
}

// The same line as QPainter strokes it: 2 px, round caps and joins.
QImage reference(const QList<QPointF>& points)
{
    // QImage leaves new memory unset, so without the fill the coverage summed later would include
    // whatever was there before.
    QImage image(kW, kH, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xFF2196F3), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path;
    for (qsizetype i = 0; i < points.size(); ++i) {
        // Axis values grow upwards and image rows downwards, so a value of 20 lands on row 100 -
        // 20 = 80.
        const QPointF at(points[i].x(), kH - points[i].y());
        if (i == 0)
            path.moveTo(at);
        else
            path.lineTo(at);
    }
    p.drawPath(path);
    return image;
}

// The sums alone would also agree for a line drawn in the wrong place. The count of far pixels
// catches that, as a shifted line keeps its ink but misses the reference pixel by pixel.
struct Comparison {
    double ours = 0, theirs = 0; // summed coverage, in pixels
    int far = 0; // pixels whose coverage differs by more than half
};

Comparison compare(const QImage& ours, const QImage& theirs)
{
    Comparison c;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // The lines compared are opaque, so alpha is the share of a pixel that is covered.
            // Colour does not enter into this comparison.
            const double a = qAlpha(ours.pixel(x, y)) / 255.0, b = qAlpha(theirs.pixel(x, y)) / 255.0;
            c.ours += a;
            c.theirs += b;
            c.far += std::abs(a - b) > 0.5 ? 1 : 0;
        }
    return c;
}

}

TEST(ChartLineLayer, DrawsTheLinesQPainterDrawsWithinTheirEdges)
{
    struct Case {
        const char* name;
        QList<QPointF> points;
    };
    QList<QPointF> dense, zigzag, steps;
    // A line of four points a pixel (drawn by columns) ...
    for (int i = 0; i < 4 * 180; ++i)
        dense << QPointF(10 + i / 4.0, 50 + 20 * std::sin(i / 60.0));
    // ... noise of a few pixels a column, as a pack's cells give ...
    for (int i = 0; i < 3 * 180; ++i)
        zigzag << QPointF(10 + i / 3.0, 40 + (i * 7) % 13);
    // ... and sparse segments, steep and shallow.
    steps << QPointF(10, 20) << QPointF(60, 25) << QPointF(62, 80) << QPointF(120, 30) << QPointF(190, 31);
    // The dense line has 720 points a quarter of a pixel apart, ending at x 189.75. The noise has
    // 540 points at three a pixel, with values from 40 to 52. The sparse line has four segments,
    // one of them rising 55 pixels within 2.
    const Case cases[] = {
        { "horizontal", { QPointF(10, 50), QPointF(190, 50) } },
        { "vertical", { QPointF(100, 10), QPointF(100, 90) } },
        { "diagonal", { QPointF(10, 10), QPointF(190, 90) } },
        { "dense", dense },
        { "noise", zigzag },
        { "sparse", steps },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartLineLayer layer;
        setUp(layer, c.points);
        const Comparison cmp = compare(layer.image(1.0), reference(c.points));
        // Keeps the division below meaningful and shows that the reference was drawn at all. The
        // shortest line, the vertical one, is 80 pixels long and 2 wide and so covers about 163
        // pixels with its caps.
        ASSERT_GT(cmp.theirs, 50);
        // The same ink, give or take the rounding of caps and joins and the
        // columns of a dense stretch (centred on its pixels, no sideways
        // edge of its own).
        EXPECT_NEAR(cmp.ours / cmp.theirs, 1.0, 0.12) << cmp.ours << " vs " << cmp.theirs;
        // The limit grows with the line: for the vertical one, 12 % of about 163 is cut to 19, so
        // at most 18 pixels may be far off.
        EXPECT_LT(cmp.far, int(cmp.theirs * 0.12)) << "pixels far off the reference: " << cmp.far;
    }
}

TEST(ChartLineLayer, AHorizontalLineIsTwoPixelsOfItsColour)
{
    ChartLineLayer layer;
    // The line spans the whole width, so the column looked at, x 100, is far from either end and
    // its cap.
    setUp(layer, { QPointF(0, 50), QPointF(kW, 50) }, QColor(0xFFF44336));
    const QImage& image = layer.image(1.0);
    // y 50 is the boundary between rows 49 and 50: both whole, none beside.
    EXPECT_EQ(image.pixel(100, 49), QColor(0xFFF44336).rgba());
    EXPECT_EQ(image.pixel(100, 50), QColor(0xFFF44336).rgba());
    // Rows 47 and 52 are each one row further out than the line's direct neighbours, 48 and 51,
    // which are not looked at.
    EXPECT_EQ(qAlpha(image.pixel(100, 47)), 0);
    EXPECT_EQ(qAlpha(image.pixel(100, 52)), 0);
}

TEST(ChartLineLayer, NothingToDrawDrawsNothingAndOffPlotPointsAreCut)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        QList<QPointF> points;
        bool visible;
        bool drawsSomething;
    };
    // A segment needs two points with values. The NaN leaves 10 and 30 as lone points with nothing
    // to join, so the gap case draws as little as the single point. The huge coordinates are
    // beyond any integer pixel, so they have to be cut before they become one. The last case
    // leaves the part from x 0 to 100 on the plot.
    const Case cases[] = {
        { "one point", { QPointF(50, 50) }, true, false },
        { "hidden", { QPointF(0, 50), QPointF(kW, 50) }, false, false },
        { "far off the plot", { QPointF(-1e300, 1e300), QPointF(-1e299, -1e300) }, true, false },
        { "a gap of no value", { QPointF(10, 50), QPointF(20, nan), QPointF(30, 50) }, true, false },
        { "from far off into the plot", { QPointF(-1e12, 50), QPointF(100, 50) }, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartLineLayer layer;
        setUp(layer, c.points);
        // Replaces the visible style that setUp() gave the line, so the hidden case differs from a
        // drawn one in this flag alone.
        layer.setStyle(0, QColor(0xFF2196F3), 2, c.visible);
        const QImage& image = layer.image(1.0);
        int inked = 0;
        // Counts a pixel with the faintest alpha too, so "draws nothing" means a wholly
        // transparent image.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                inked += qAlpha(image.pixel(x, y)) ? 1 : 0;
        EXPECT_EQ(inked > 0, c.drawsSomething) << inked;
    }
}

TEST(ChartLineLayer, DrawsAnewOnlyWhenALineTheAxesOrThePixelRatioChange)
{
    ChartLineLayer layer;
    setUp(layer, { QPointF(0, 10), QPointF(kW, 90) });
    layer.image(1.0);
    layer.image(1.0);
    EXPECT_EQ(layer.renderCount(), 1) << "an unchanged layer is copied, not drawn";
    layer.setStyle(0, QColor(0xFF2196F3), 2, true);
    layer.image(1.0);
    EXPECT_EQ(layer.renderCount(), 1) << "the same style again changes nothing";
    // Same plot and same points, but the time axis now ends at 100 instead of 200. The points land
    // on other pixels, so the kept image no longer fits.
    layer.setPlot(QRectF(0, 0, kW, kH), 0, kW / 2.0, 0, kH);
    layer.image(1.0);
    EXPECT_EQ(layer.renderCount(), 2);
    // This call is itself the third drawing, which the count below relies on. At ratio 2.0 the
    // plot of 200 by 100 becomes an image of 400 by 200.
    EXPECT_EQ(layer.image(2.0).size(), QSize(2 * kW, 2 * kH)) << "device pixels";
    EXPECT_EQ(layer.renderCount(), 3);
}

TEST(ChartLineLayer, AChartThatDrawsItsOwnLinesKeepsItsSeriesEmptyAndFollowsZoomAndHiding)
{
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    ChartOptions options;
    options.curve = ChartOptions::Curve::Straight;
    options.timeRange = ChartOptions::TimeRange::DataDriven;
    options.thinToWidth = true;
    options.ownLines = true;
    options.legendClickHides = true;
    TimeSeriesChart chart(options);
    chart.resize(800, 400);
    chart.show();
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-7200);
    QList<ChartSeries> series;
    for (int s = 0; s < 3; ++s) {
        QList<ChartDataPoint> points;
        // 5000 readings on a chart 800 pixels wide are several for each pixel, so there is
        // something to thin. The series lie 10 apart and swing by 1, so they never cross.
        for (int i = 0; i < 5000; ++i)
            points.append({ t0.addSecs(i), 10.0 * s + std::sin(i / 100.0), QStringLiteral("S%1").arg(s),
                false, false });
        series << ChartSeries { QStringLiteral("S%1").arg(s), QColor::fromHsv(s * 100, 200, 200), points };
    }
    chart.setSeries(series);
    // The same pointer is read after the zoom, the legend click and the emptying, so the chart has
    // to update its layer in place rather than replace it.
    const ChartLineLayer* drawn = testsupport::chartLineLayer(chart);
    ASSERT_NE(drawn, nullptr);
    ASSERT_EQ(drawn->lineCount(), 3);
    for (int s = 0; s < 3; ++s) {
        // The Qt Charts series still exists but holds no points. If it held them, each line would
        // be stroked twice.
        EXPECT_EQ(testsupport::chartLine(chart, s)->count(), 0) << "Qt Charts strokes nothing";
        EXPECT_EQ(drawn->line(s).points.size(), chart.drawnPointCount(s));
        EXPECT_GT(chart.drawnPointCount(s), 0);
        EXPECT_TRUE(drawn->line(s).visible);
    }
    const qsizetype before = drawn->line(0).points.size();
    // A twentieth of about 5000 seconds leaves some 250 readings in view.
    chart.zoomBy(0.05);
    EXPECT_LT(drawn->line(0).points.size(), before) << "a deep zoom draws the points in view, thinned anew";
    EXPECT_EQ(drawn->line(0).points.size(), chart.drawnPointCount(0));

    chart.clickLegendEntry(1);
    EXPECT_FALSE(drawn->line(1).visible) << "a hidden series is not drawn";
    EXPECT_TRUE(drawn->line(0).visible);
    chart.setSeries({});
    EXPECT_EQ(drawn->lineCount(), 0);
}

}
