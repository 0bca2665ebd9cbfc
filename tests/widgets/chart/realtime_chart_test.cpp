// RealtimeChart under the offscreen platform, driven as a user drives it:
// clicks on points fill the selected-point strip, the zoom buttons, the wheel
// and a drag act on both axes, and reset restores the view and clears the
// selection.
#include "widgets/chart/realtime_chart.h"

#include "models/temperature_measurements.h"
#include "support/coro.h"
#include "translations/app_translations.h"
#include "widgets/chart/time_series_chart.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLegend>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace realtime_chart_test
{

using testsupport::waitUntil;

namespace
{

const QString kDevice = QStringLiteral("X1B1000001");
const QDateTime kT0(QDate(2026, 3, 5), QTime(10, 0, 0));

class RealtimeChartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        chart = std::make_unique<RealtimeChart>(stream);
        chart->resize(800, 500);
        chart->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(chart.get()));
        // Ten readings a second apart: 20.0 ℃ rising by 0.1, 50 % falling by 0.2.
        for (int i = 0; i < 10; ++i)
            stream->add(std::make_shared<TemperatureHumidityMeasurement>(
                kDevice, kT0.addSecs(i), TemperatureHumidityFields { 20000 + 100 * i, 50000 - 200 * i }));
        ASSERT_TRUE(waitUntil([&] { return !chart->showsNoData() && plot()->pointCount(1) == 10; }));
        QApplication::processEvents();
    }

    TimeSeriesChart* plot() const { return chart->chart(); }
    QWidget* viewport() const { return plot()->findChild<QChartView*>()->viewport(); }
    QPoint at(int series, int index) const
    {
        const auto p = plot()->pointPosition(series, index);
        EXPECT_TRUE(p) << series << " " << index;
        return p ? p->toPoint() : QPoint();
    }
    void click(const char* button) const
    {
        QTest::mouseClick(chart->findChild<QToolButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    }
    void wheel(QPoint pos, int delta) const
    {
        QWheelEvent e(pos, viewport()->mapToGlobal(pos), {}, { 0, delta }, Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport(), &e);
    }
    double valueSpan() const { return plot()->visibleValueMax() - plot()->visibleValueMin(); }
    qint64 timeSpan() const { return plot()->visibleMin().msecsTo(plot()->visibleMax()); }

    std::shared_ptr<Broadcast<MeasurementPtr>> stream = std::make_shared<Broadcast<MeasurementPtr>>();
    std::unique_ptr<RealtimeChart> chart;
};

}

TEST_F(RealtimeChartTest, ClickedPointsFillTheStripOnePerSeriesAndResetClearsIt)
{
    QLabel* strip = chart->selectionStrip();
    EXPECT_FALSE(strip->isVisible());

    QTest::mouseClick(viewport(), Qt::LeftButton, {}, at(0, 4));
    ASSERT_TRUE(strip->isVisible());
    EXPECT_EQ(strip->text(), QString::fromUtf8("Temp: 20.400 ℃ (10:00:04)"));

    // Another point of the same series replaces it; the other series adds its own.
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, at(0, 6));
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, at(1, 2));
    EXPECT_EQ(strip->text(), QString::fromUtf8("Temp: 20.600 ℃ (10:00:06)    Humidity: 49.600 % (10:00:02)"));

    // A click far from every line selects nothing new; new readings keep the selection.
    const QPoint empty = (at(0, 0) + at(1, 0)) / 2;
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, empty);
    stream->add(std::make_shared<TemperatureHumidityMeasurement>(
        kDevice, kT0.addSecs(10), TemperatureHumidityFields { 21000, 48000 }));
    ASSERT_TRUE(waitUntil([&] { return plot()->pointCount(0) == 11; }));
    EXPECT_EQ(strip->text(), QString::fromUtf8("Temp: 20.600 ℃ (10:00:06)    Humidity: 49.600 % (10:00:02)"));

    click("zoomReset");
    EXPECT_FALSE(strip->isVisible());
    EXPECT_TRUE(strip->text().isEmpty());
}

// The legend stands above the plot, the value labels carry three decimals,
// and the tooltip over a point shows its value alone.
TEST_F(RealtimeChartTest, LegendOnTopThreeDecimalLabelsAndAValueTooltip)
{
    QChart* qchart = plot()->findChild<QChartView*>()->chart();
    ASSERT_TRUE(qchart->legend()->isVisible());
    EXPECT_EQ(qchart->legend()->alignment(), Qt::AlignTop);
    EXPECT_LT(qchart->legend()->geometry().bottom(), qchart->plotArea().top());
    const QStringList labels = plot()->shownValueLabels();
    ASSERT_FALSE(labels.isEmpty());
    const QRegularExpression threeDecimals(QStringLiteral("^-?\\d+\\.\\d{3}$"));
    for (const QString& l : labels)
        EXPECT_TRUE(threeDecimals.match(l).hasMatch()) << l.toStdString();

    QTest::mouseClick(viewport(), Qt::LeftButton, {}, at(0, 4));
    ASSERT_TRUE(waitUntil([&] { return plot()->trackballVisible(); }));
    EXPECT_EQ(plot()->trackballText(), "20.400");
}

TEST_F(RealtimeChartTest, ZoomAndDragActOnTheValueAxisAsOnTheTimeAxis)
{
    const double fullValues = valueSpan();
    const qint64 fullTime = timeSpan();
    ASSERT_GT(fullValues, 0);

    click("zoomIn");
    EXPECT_NEAR(valueSpan(), fullValues / 1.2, 1e-9);
    EXPECT_NEAR(double(timeSpan()), fullTime / 1.2, 2);
    click("zoomOut");
    EXPECT_NEAR(valueSpan(), fullValues, 1e-9);
    EXPECT_DOUBLE_EQ(plot()->valueZoomFactor(), 1.0);

    // The wheel zooms around the pointer: the value under it stays in view
    // while the span shrinks.
    const QPoint humidityStart = at(1, 0);
    wheel(humidityStart, 120);
    EXPECT_NEAR(valueSpan(), fullValues * 0.8, 1e-9);
    EXPECT_LE(plot()->visibleValueMin(), 50.0);
    EXPECT_GE(plot()->visibleValueMax(), 50.0);
    EXPECT_LT(plot()->visibleValueMin() + valueSpan() / 2, 50.0) << "the top of the axis stays nearer";

    // Dragging up brings lower values in, and the span stays.
    const double bottomBefore = plot()->visibleValueMin();
    const QPoint from = viewport()->rect().center();
    QTest::mousePress(viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(viewport(), from - QPoint(0, 20));
    QTest::mouseMove(viewport(), from - QPoint(0, 40));
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, from - QPoint(0, 40));
    EXPECT_LT(plot()->visibleValueMin(), bottomBefore);
    EXPECT_NEAR(valueSpan(), fullValues * 0.8, 1e-9);

    click("zoomReset");
    EXPECT_DOUBLE_EQ(plot()->valueZoomFactor(), 1.0);
    EXPECT_DOUBLE_EQ(plot()->zoomFactor(), 1.0);
    EXPECT_NEAR(valueSpan(), fullValues, 1e-9);
}

} // namespace realtime_chart_test
