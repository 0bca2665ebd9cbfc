// The history chart without its widgets: thinning, the series each family's
// tabs draw with their axis rules, the energy tab, and a model bound to a
// controller against the service stand-in.
#include "controllers/cloud_history/history_chart_model.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "controllers/cloud_history/history_family.h"
#include "support/coro.h"
#include "support/history_env.h"
#include "translations/app_translations.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

namespace history_chart_model_test
{

using testsupport::runTask;
using Frame = HistoryChartModel::Frame;
using Shows = Frame::Shows;

namespace
{

const QDateTime kT0(QDate(2026, 3, 1), QTime(8, 0));

// Two points per series, a minute apart, starting `offset` seconds after kT0;
// every second point marked.
HistoryChartModel::Drawing drawing(const QString& label, int offset)
{
    HistoryChartModel::Drawing d;
    d.label = label;
    d.points = { { kT0.addSecs(offset), 1.0, label, true, false },
        { kT0.addSecs(offset + 60), 2.0, label, false, false } };
    return d;
}

QList<HistoryChartModel::Drawing> drawingsFor(const QList<int>& series)
{
    QList<HistoryChartModel::Drawing> out;
    for (qsizetype i = 0; i < series.size(); ++i)
        out.append(drawing(QStringLiteral("s%1").arg(series[i]), int(i) * 10));
    return out;
}

class HistoryChartModelTest : public ::testing::Test
{
protected:
    void SetUp() override { AppTranslations::setLocale(QLocale(QStringLiteral("en_US"))); }
    void TearDown() override { AppTranslations::setLocale(std::nullopt); }
};

}

// Every one of ten equal time slices keeps its lowest and highest reading, the
// first and last reading stay, every mark stays, and the rest is dropped.
TEST(HistoryChartThinningTest, KeepsEachSlicesExtremesEveryMarkAndBothEnds)
{
    constexpr int kColumns = 10;
    constexpr int kCount = 5000;
    QList<CloudDataPoint> newestFirst;
    quint32 seed = 12345;
    for (int i = kCount - 1; i >= 0; --i) {
        seed = seed * 1103515245u + 12345u;
        newestFirst.append({ kT0.addSecs(i), double((seed >> 8) % 1000), "V", i % 777 == 3 });
    }
    const QList<ChartDataPoint> thin = thinHistoryPoints(newestFirst, kColumns);
    ASSERT_FALSE(thin.isEmpty());
    EXPECT_EQ(thin.first().time, kT0);
    EXPECT_EQ(thin.last().time, kT0.addSecs(kCount - 1));
    std::set<qint64> kept;
    for (qsizetype i = 0; i < thin.size(); ++i) {
        kept.insert(thin[i].time.toSecsSinceEpoch());
        if (i > 0)
            EXPECT_LT(thin[i - 1].time, thin[i].time);
    }
    const qint64 first = kT0.toSecsSinceEpoch();
    const double width = double(kCount - 1) / kColumns;
    for (int column = 0; column < kColumns; ++column) {
        double lo = std::numeric_limits<double>::max(), hi = std::numeric_limits<double>::lowest();
        bool loKept = false, hiKept = false;
        for (const CloudDataPoint& p : newestFirst)
            if (std::min(int(double(p.time.toMSecsSinceEpoch() / 1000 - first) / width), kColumns - 1)
                == column) {
                lo = std::min(lo, p.value);
                hi = std::max(hi, p.value);
            }
        for (const ChartDataPoint& p : thin)
            if (std::min(int(double(p.time.toSecsSinceEpoch() - first) / width), kColumns - 1) == column) {
                loKept |= p.value == lo;
                hiKept |= p.value == hi;
            }
        EXPECT_TRUE(loKept) << "slice " << column;
        EXPECT_TRUE(hiKept) << "slice " << column;
    }
    int marks = 0;
    for (const CloudDataPoint& p : newestFirst)
        if (p.isMarked) {
            ++marks;
            EXPECT_TRUE(kept.count(p.time.toMSecsSinceEpoch() / 1000)) << p.time.toString().toStdString();
        }
    EXPECT_LE(thin.size(), 4 * kColumns + marks);
    // At most 4 × columns points, and a column count below 1, leave the series whole.
    EXPECT_EQ(thinHistoryPoints(newestFirst.mid(0, 4 * kColumns), kColumns).size(), 4 * kColumns);
    EXPECT_EQ(thinHistoryPoints(newestFirst.mid(0, 4), 0).size(), 4);
}

// What each family's chart draws for a tab: the series, their names and
// colours, the axis title and legend, the tooltip form, and the short time
// axis over the drawn points' bounds.
TEST_F(HistoryChartModelTest, TabsAndAxisRulesPerFamily)
{
    struct Case {
        const char* name;
        const HistoryFamily& family;
        int tab;
        int lines;
        QString title; // "": none
        bool legend;
        bool grouped;
        bool shortAxis;
        bool dots; // marked readings keep their mark
        QString unitOnAxis;
        std::optional<quint32> firstColour;
        QString firstName;
    };
    const Case cases[] = {
        { "DC current mA", dcCollectHistoryFamily(), 1, 1, QStringLiteral("s1"), false, false, false, true,
            {}, 0xFFF44336, QString::fromUtf8("电流mA") },
        { "single voltage", singleVoltageHistoryFamily(), 0, 1, QStringLiteral("s0"), false, false, false,
            true, {}, 0xFF2196F3, QString::fromUtf8("电压") },
        { "D7 current, two channels", multiChannelDCHistoryFamily(), 1, 2, {}, true, true, true, true, {}, {},
            tr_("channel_1_short") },
        { "A6 voltage", singlePhaseACHistoryFamily(), 0, 1, QStringLiteral("s0"), false, false, true, true,
            {}, {}, {} },
        { "A8 power, three phases, bare values", threePhaseHistoryFamily(false), 2, 3, {}, true, true, false,
            false, {}, 0xFFF44336, {} },
        { "A9 temperatures, bare values", threePhaseHistoryFamily(true), 5, 3, {}, true, true, false, false,
            {}, {}, QString::fromUtf8("A相温度") },
        { "E6 humidity by its toggle key", tempHumidityHistoryFamily(), 1, 1, tr_("humidity"), false, false,
            false, true, {}, {}, {} },
        { "E5 under the section's legend", twoChannelTemperatureHistoryFamily(), 0, 2, {}, false, true, true,
            true, {}, {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<int> series = c.family.tabSeries(c.family.hasChannelToggle() ? c.tab : 0);
        ASSERT_EQ(series.size(), c.lines);
        const Frame f = HistoryChartModel::frameOf(c.family, c.tab, series, drawingsFor(series), {});
        ASSERT_EQ(f.shows, Shows::Chart);
        ASSERT_EQ(f.lines.size(), c.lines);
        EXPECT_EQ(f.energyTab, -1);
        EXPECT_EQ(f.axis.series, series.first());
        EXPECT_EQ(f.axis.title, c.title);
        EXPECT_EQ(f.axis.legend, c.legend);
        EXPECT_EQ(f.axis.grouped, c.grouped);
        EXPECT_EQ(f.axis.unit, c.unitOnAxis);
        EXPECT_EQ(f.lines.first().points.first().isMarked, c.dots);
        if (c.firstColour)
            EXPECT_EQ(f.lines.first().argb, *c.firstColour);
        if (!c.firstName.isEmpty())
            EXPECT_EQ(f.lines.first().name, c.firstName);
        EXPECT_TRUE(f.axis.formatValue);
        if (c.shortAxis) {
            // From the earliest point of any series to the latest.
            EXPECT_EQ(f.start, kT0);
            EXPECT_EQ(f.end, kT0.addSecs((c.lines - 1) * 10 + 60));
        } else {
            EXPECT_FALSE(f.start.isValid());
        }
    }
}

// A series without points is left out while the others draw; none with points
// is "no data"; the tooltip names a unit its axis labels carry.
TEST_F(HistoryChartModelTest, EmptySeriesAreLeftOutAndNoneDrawsNoData)
{
    const HistoryFamily& d7 = multiChannelDCHistoryFamily();
    const QList<int> series = d7.tabSeries(0);
    QList<HistoryChartModel::Drawing> drawings = drawingsFor(series);
    drawings[0] = {};
    Frame f = HistoryChartModel::frameOf(d7, 0, series, drawings, {});
    ASSERT_EQ(f.shows, Shows::Chart);
    ASSERT_EQ(f.lines.size(), 1);
    EXPECT_EQ(f.axis.series, series[1]);
    EXPECT_EQ(f.lines.first().name, tr_("channel_2_short"));
    EXPECT_EQ(f.start, kT0.addSecs(10));

    f = HistoryChartModel::frameOf(d7, 0, series, { {}, {} }, {});
    EXPECT_EQ(f.shows, Shows::NoData);
    EXPECT_TRUE(f.lines.isEmpty());

    const HistoryFamily& e6 = tempHumidityHistoryFamily();
    f = HistoryChartModel::frameOf(e6, 0, { 0 }, drawingsFor({ 0 }), {});
    ASSERT_FALSE(e6.values[0].axisLabelFormat.isEmpty());
    EXPECT_TRUE(f.axis.formatValue(21.04).endsWith(QLatin1Char(' ') + e6.values[0].unit))
        << f.axis.formatValue(21.04).toStdString();
    EXPECT_EQ(f.axis.tooltipBorder, e6.values[0].argb);
}

// The phone's stacks: a frame per chart with its own series, names, colours
// and title; dots only on the series the chart marks; a chart without points
// is NoData while the others draw; the stack's bounds over every chart.
TEST_F(HistoryChartModelTest, EachChartOfAStackDrawsItsOwnSeriesNamesColoursAndDots)
{
    const auto stackOf = [](const HistoryFamily& f) {
        QList<int> series;
        for (int s = 0; s < f.seriesCount(); ++s)
            series.append(s);
        return std::pair { series, HistoryChartModel::stackFrameOf(f, series, drawingsFor(series), {}) };
    };

    const HistoryFamily& a9 = threePhaseHistoryFamily(true);
    auto [a9Series, a9Stack] = stackOf(a9);
    ASSERT_EQ(a9Stack.charts.size(), 4);
    const Frame& current = a9Stack.charts[1];
    ASSERT_EQ(current.lines.size(), 4);
    const char* names[] = { "A相", "B相", "C相", "零线电流" };
    const quint32 colours[] = { 0xFFF44336, 0xFFFFC107, 0xFF2196F3, 0xFF9E9E9E };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(current.lines[i].name, QString::fromUtf8(names[i])) << i;
        EXPECT_EQ(current.lines[i].argb, colours[i]) << i;
        // The phases carry their marks, the neutral none.
        EXPECT_EQ(current.lines[i].points.first().isMarked, i < 3) << i;
    }
    EXPECT_TRUE(current.axis.legend);
    EXPECT_TRUE(current.axis.grouped);
    EXPECT_TRUE(current.axis.title.isEmpty());
    EXPECT_EQ(current.axis.formatValue(2.5), QStringLiteral("2.500 A"));
    EXPECT_EQ(a9Stack.charts[3].lines[0].name, QString::fromUtf8("A相温度"));
    EXPECT_EQ(a9Stack.earliest, kT0);
    EXPECT_EQ(a9Stack.latest, kT0.addSecs(int(a9Series.size() - 1) * 10 + 60));

    const HistoryFamily& d8 = battCollectHistoryFamily();
    auto [d8Series, d8Stack] = stackOf(d8);
    ASSERT_EQ(d8Stack.charts.size(), 3);
    EXPECT_EQ(d8Stack.charts[0].axis.title, tr_("total_voltage_label"));
    const Frame& temperatures = d8Stack.charts[2];
    ASSERT_EQ(temperatures.lines.size(), 2);
    EXPECT_EQ(temperatures.lines[0].name, tr_("temperature1"));
    EXPECT_EQ(temperatures.lines[0].argb, 0xFFFF9800);
    EXPECT_EQ(temperatures.lines[1].argb, 0xFF4CAF50);
    EXPECT_TRUE(temperatures.lines[1].points.first().isMarked);

    // E6: the temperature over the humidity, the humidity without a reading.
    const HistoryFamily& e6 = tempHumidityPhoneHistoryFamily();
    const auto e6Stack
        = HistoryChartModel::stackFrameOf(e6, { 0, 1 }, { drawing(QStringLiteral("t"), 30), {} }, {});
    ASSERT_EQ(e6Stack.charts.size(), 2);
    EXPECT_EQ(e6Stack.charts[0].shows, Shows::Chart);
    EXPECT_EQ(e6Stack.charts[0].lines[0].name, tr_("temperature"));
    EXPECT_EQ(e6Stack.charts[0].lines[0].argb, 0xFFFF9800);
    EXPECT_EQ(e6Stack.charts[0].axis.tooltipBorder, 0xFFFF9800);
    EXPECT_EQ(e6Stack.charts[1].shows, Shows::NoData);
    EXPECT_EQ(e6Stack.earliest, kT0.addSecs(30));
    EXPECT_FALSE(e6Stack.isEmpty());

    const HistoryFamily& dc = dcCollectHistoryFamily();
    const auto dcStack = HistoryChartModel::stackFrameOf(dc, { 0, 1, 2 }, { {}, {}, {} }, {});
    EXPECT_TRUE(dcStack.isEmpty());
    for (const Frame& f : dcStack.charts)
        EXPECT_EQ(f.shows, Shows::NoData);
    // A family without a stack has no frames of one.
    EXPECT_TRUE(HistoryChartModel::stackFrameOf(tempHumidityHistoryFamily(), { 0 }, drawingsFor({ 0 }), {})
                    .charts.isEmpty());
}

// The energy tab shows its own counters' columns only while the box is ticked
// and the last energy query found entries.
TEST_F(HistoryChartModelTest, EnergyTabShowsItsOwnSeriesWhileTheBoxIsTicked)
{
    HistoryEnergyResult result;
    result.timeType = QStringLiteral("hourly");
    result.items.push_back({ kT0, 1, { 2, 3, 4, 5, 6, 7, 8 } });
    result.items.push_back({ kT0.addSecs(3600), 10, { 20, 30, 40, 50, 60, 70, 80 } });
    HistoryEnergyResult none = result;
    none.timeType = QStringLiteral("none");

    struct Case {
        const char* name;
        const HistoryFamily& family;
        int tab;
        bool box;
        const HistoryEnergyResult& energy;
        Shows shows;
        std::vector<double> firstEntry; // every series of the first entry
    };
    const HistoryFamily& d7 = multiChannelDCHistoryFamily();
    const HistoryFamily& a9 = threePhaseHistoryFamily(true);
    const Case cases[] = {
        { "D7: all four counters", d7, d7.energyTabIndex(), true, result, Shows::Energy,
            { 1, 2, 3, 4, 5, 6, 7, 8 } },
        { "D7: box not ticked", d7, d7.energyTabIndex(), false, result, Shows::NoData, {} },
        { "D7: no time type", d7, d7.energyTabIndex(), true, none, Shows::NoData, {} },
        { "D7: no entry", d7, d7.energyTabIndex(), true, HistoryEnergyResult {}, Shows::NoData, {} },
        { "A9 active: phases and total", a9, 3, true, result, Shows::Energy, { 1, 2, 3, 4 } },
        { "A9 reactive: phases and total", a9, 4, true, result, Shows::Energy, { 5, 6, 7, 8 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Frame f = HistoryChartModel::energyFrameOf(c.family, c.tab, c.box, c.energy);
        EXPECT_EQ(f.energyTab, c.tab);
        EXPECT_EQ(f.shows, c.shows);
        if (c.shows != Shows::Energy)
            continue;
        ASSERT_EQ(f.energy.items.size(), 2u);
        std::vector<double> first { f.energy.items[0].energy };
        first.insert(first.end(), f.energy.items[0].further.begin(), f.energy.items[0].further.end());
        EXPECT_EQ(first, c.firstEntry);
        EXPECT_EQ(f.energy.timeType, "hourly");
    }
    // Each energy tab's chart asks for its own series and unit.
    EXPECT_EQ(HistoryChartModel::energyQueryOf(a9, 4).unit, "kvarh");
    ASSERT_EQ(HistoryChartModel::energyQueryOf(a9, 4).series.size(), 4);
    EXPECT_EQ(
        HistoryChartModel::energyQueryOf(a9, 4).series[0].dailyKey, a9.energyQuery->allSeries()[4].dailyKey);
    EXPECT_EQ(HistoryChartModel::energyQueryOf(d7, d7.energyTabIndex()).series.size(), 4);
}

// Bound to a controller: a query's commit hands over a frame of the selected
// tab; a tab switch starts the chart afresh before the new tab's frame.
TEST_F(HistoryChartModelTest, FollowsTheControllersQueryAndTabSwitch)
{
    testsupport::HistoryEnv env;
    const QString id = QStringLiteral("D4A1000001");
    const QDateTime end(QDate(2026, 3, 2), QTime(12, 0));
    env.setRecords(id, 30, 60, end);
    DCCollectCloudDataController c(env.device(id));
    c.setStartTime(end.addSecs(-3600));
    c.setEndTime(end);
    HistoryChartModel model(c);
    EXPECT_EQ(model.frame().shows, Shows::NoData);
    QStringList events;
    QObject::connect(&model, &HistoryChartModel::windowReset, [&] { events << "reset"; });
    QObject::connect(&model, &HistoryChartModel::frameChanged,
        [&] { events << QStringLiteral("frame %1").arg(model.frame().axis.series); });
    runTask(c.getCloudData());
    ASSERT_EQ(model.frame().shows, Shows::Chart);
    EXPECT_EQ(model.frame().lines.first().points.size(), 30);
    EXPECT_LT(
        model.frame().lines.first().points.first().time, model.frame().lines.first().points.last().time);
    EXPECT_TRUE(events.contains("frame 0"));
    events.clear();
    c.switchChannel(2);
    EXPECT_EQ(events, QStringList({ "reset", "frame 2" }));
    EXPECT_EQ(model.shownTabSeries(), QList<int> { 2 });
}

}
