// The daily record chart's data without its widgets: the columns of the days,
// their labels, the lenient date and the jump to the newest days.
#include "controllers/cloud_history/history_daily_data.h"

#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace history_daily_data_test
{

namespace
{

std::vector<DailyStat> days(int n, qint64 first = 1)
{
    std::vector<DailyStat> out;
    for (int i = 0; i < n; ++i)
        out.push_back({ QDate(2026, 3, 1).addDays(i).toString(QStringLiteral("yyyy-MM-dd")), first + i });
    return out;
}

}

// Seven days fit the strip; an eighth makes it jump so that the newest seven
// show, the first of them the second day.
TEST(HistoryDailyDataTest, SevenDaysStayEightJumpToTheNewest)
{
    const DailyChartData seven = buildDailyChartData(days(7));
    ASSERT_EQ(seven.points.size(), 7);
    EXPECT_FALSE(seven.jumpsToNewest());
    EXPECT_EQ(seven.firstShownColumn(), 0);
    EXPECT_EQ(seven.points.first().label, "03-01");
    EXPECT_EQ(seven.points.last().label, "03-07");
    EXPECT_EQ(seven.largest, 7);

    const DailyChartData eight = buildDailyChartData(days(8, 995));
    ASSERT_EQ(eight.points.size(), 8);
    EXPECT_TRUE(eight.jumpsToNewest());
    EXPECT_EQ(eight.firstShownColumn(), 1);
    EXPECT_EQ(eight.points.last().date, QDate(2026, 3, 8));
    EXPECT_EQ(eight.largest, 1002);
    EXPECT_DOUBLE_EQ(eight.axisMax(), 1002 * 1.2);
    EXPECT_EQ(dailyColumnLabel(double(eight.points.last().count)), "1.0K+");
    EXPECT_EQ(dailyColumnLabel(double(eight.points.first().count)), "995");

    // No day: nothing to draw, nothing to jump to.
    EXPECT_TRUE(buildDailyChartData({}).points.isEmpty());
    EXPECT_FALSE(buildDailyChartData({}).jumpsToNewest());
}

// Three numbers in their places make a date however they overflow; a text
// without them is no date and costs only its own column, with its line.
TEST(HistoryDailyDataTest, LenientDatesAndTheDayThatCannotBeRead)
{
    const std::pair<const char*, std::optional<QDate>> cases[] = {
        { "2026-03-05", QDate(2026, 3, 5) },
        { "2026-13-02", QDate(2027, 1, 2) },
        { "2026-02-30", QDate(2026, 3, 2) },
        { " 2026/3/5 ", QDate(2026, 3, 5) },
        { "2026-03-05 00:00:00", std::nullopt },
        { "no date", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& [text, date] : cases)
        EXPECT_EQ(lenientDate(QString::fromLatin1(text)), date) << text;

    LogCapture log;
    const DailyChartData data
        = buildDailyChartData({ { "2026-03-01", 3 }, { "no date", 900 }, { "2026-03-02", 4 } });
    ASSERT_EQ(data.points.size(), 2);
    EXPECT_EQ(data.points[1].label, "03-02");
    EXPECT_EQ(data.largest, 4); // the unread day does not count
    EXPECT_TRUE(log.containsPart(QString::fromUtf8("日期解析失败: no date")));
}

}
