// The axes of the two-channel DC, single-phase and three-phase phone
// histories as drawn at 375 x 812: each stacked chart's title and value
// labels, and the energy columns' value axis under the statistics card.
#include "phone_history_page_fixture.h"

#include "views/mobile/cloud_history/multi_channel_dc_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/single_phase_ac_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/three_phase_ac_a9_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/three_phase_ac_collect_cloud_data_mobile_page.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/cloud_history/history_chart_stack.h"
#include "widgets/cloud_history/history_energy_chart.h"
#include "widgets/cloud_history/history_mobile_statistics.h"

#include <QGraphicsView>
#include <QtCharts/QChart>

#include <gtest/gtest.h>

namespace history_phone_axes_test
{

using testsupport::waitUntil;

class HistoryPhoneAxesTest : public phone_history_page_fixture::PhoneHistoryPageTest
{
protected:
    std::unique_ptr<CloudHistoryMobilePage> openFamily(const QString& id)
    {
        env.setRecords(id, 60, 60, phone_history_page_fixture::kQueryEnd);
        if (id.startsWith(QLatin1String("D7")))
            return open<MultiChannelDCCollectCloudDataMobilePage>(id);
        if (id.startsWith(QLatin1String("A6")))
            return open<SinglePhaseACCollectCloudDataMobilePage>(id);
        if (id.startsWith(QLatin1String("A9")))
            return open<ThreePhaseACA9CloudDataMobilePage>(id);
        return open<ThreePhaseACCollectCloudDataMobilePage>(id);
    }
};

// The D7, A8 and A9 charts are untitled, the A6's titled by their points' label
// alone ("电压", not "电压 (V)"); every value label is a bare number, the
// tooltip naming the unit. The D7's and A6's energy columns stand without a
// value axis.
TEST_F(HistoryPhoneAxesTest, TheStackedChartsAndEnergyColumnsDrawTheirAxesBare)
{
    const struct {
        const char* id;
        QStringList titles;
        bool bareEnergyColumns; // checked here: shown under the card without a value axis
    } cases[] = {
        { "D7A1000001", { QString(), QString(), QString() }, true },
        { "A6A1000001", { QStringLiteral("电压"), QStringLiteral("电流"), QStringLiteral("功率") }, true },
        { "A8A1000001", { QString(), QString(), QString() }, false },
        // (the A9's energy columns are measured with its statistics tabs)
        { "A9A1000001", { QString(), QString(), QString(), QString() }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto page = openFamily(QString::fromLatin1(c.id));
        page->controller().setEnergyByTime(true);
        ASSERT_TRUE(query(*page));
        HistoryChartStack* stack = page->chartStack();
        ASSERT_TRUE(stack);
        ASSERT_TRUE(waitUntil([&] { return !stack->showsNoData(); }));
        page->pageScroll()->ensureWidgetVisible(page->fourthRow(), 0, 0);
        ASSERT_EQ(stack->chartCount(), c.titles.size());
        for (int i = 0; i < stack->chartCount(); ++i) {
            SCOPED_TRACE(i);
            TimeSeriesChart* chart = stack->chart(i);
            EXPECT_EQ(chart->options().valueTitle, c.titles[i]);
            ASSERT_TRUE(waitUntil([&] { return chart->shownValueLabels().size() >= 2; }));
            for (const QString& label : chart->shownValueLabels()) {
                bool number = false;
                label.toDouble(&number);
                EXPECT_TRUE(number) << label.toStdString();
            }
        }
        HistoryMobileStatistics* s = page->ownStatistics();
        ASSERT_TRUE(s);
        if (c.bareEnergyColumns) {
            ASSERT_TRUE(waitUntil([&] { return s->shownEnergyChart() != nullptr; }));
            EXPECT_EQ(s->shownEnergyChart()->axisTexts(), QStringList());
        }
    }
}

// The grouped tooltips: the time line at weight 500 over bold value lines,
// the D7's 8 inside its box and the A8's and A9's 3; the A6's all bold;
// the A9's charts 10 inside their edges.
TEST_F(HistoryPhoneAxesTest, TheTooltipsSetTheirTimeLineAndInsetAsTheirPagesGiveThem)
{
    const struct {
        const char* id;
        QList<int> weights;
        int inset;
        QMargins chartMargins = { 4, 5, 4, 5 }; // the chart's own
    } cases[] = {
        { "D7A1000001", { 500, 700, 700 }, 8 },
        { "A6A1000001", { 700, 700 }, 8 },
        { "A8A1000001", { 500, 700, 700, 700 }, 3 },
        { "A9A1000001", { 500, 700, 700, 700 }, 3, { 10, 10, 10, 10 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto page = openFamily(QString::fromLatin1(c.id));
        ASSERT_TRUE(query(*page));
        HistoryChartStack* stack = page->chartStack();
        ASSERT_TRUE(waitUntil([&] { return !stack->showsNoData(); }));
        TimeSeriesChart* chart = stack->chart(0);
        chart->showTrackballAt(chart->plotArea().center().x());
        ASSERT_TRUE(chart->trackballVisible());
        EXPECT_EQ(chart->trackballLineWeights(), c.weights) << chart->trackballText().toStdString();
        EXPECT_DOUBLE_EQ(chart->trackballTextRect().left(), c.inset);
        EXPECT_DOUBLE_EQ(chart->trackballTextRect().top(), c.inset);
        QChart* drawn = nullptr;
        for (QGraphicsItem* item : chart->findChild<QGraphicsView*>()->scene()->items())
            if (auto* q = dynamic_cast<QChart*>(item))
                drawn = q;
        ASSERT_TRUE(drawn);
        EXPECT_EQ(drawn->margins(), c.chartMargins);
    }
}

// How many of the value axis's labels a short plot skips: the least even
// step that leaves each label its room.
TEST(ValueLabelEvery, TheLeastStepThatLeavesTheLabelsTheirRoom)
{
    struct Case {
        double plotHeight;
        int intervals;
        double spacing;
        int every;
    } const cases[] = {
        { 400, 8, 28, 1 }, // 50 apart
        { 224, 8, 28, 1 }, // exactly 28 apart
        { 130, 8, 28, 2 }, { 60, 8, 28, 4 }, { 20, 8, 28, 8 }, // no finer step divides 8
        { 0, 8, 28, 1 }, // not laid out yet
        { 100, 5, 28, 1 }, // an odd count has no even step
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeSeriesChart::valueLabelEvery(c.plotHeight, c.intervals, c.spacing), c.every)
            << c.plotHeight << " " << c.intervals;
}

} // namespace history_phone_axes_test
