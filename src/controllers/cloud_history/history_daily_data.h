#pragma once

#include "controllers/cloud_history/history_records.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

// One column of the daily record chart: a day's records.
struct DailyChartPoint {
    qint64 count = 0;
    QString label; // "MM-dd"
    QDate date = {};
};

struct DailyChartData {
    QList<DailyChartPoint> points;
    qint64 largest = 1; // the greatest count, at least 1
    // The top of the value axis: largest × 1.3 below 1000, × 1.2 from 1000 on.
    double axisMax() const { return double(largest) * (largest < 1000 ? 1.3 : 1.2); }
    // The days a strip shows before it scrolls: a chart of more is brought to
    // the newest whenever it is built.
    static constexpr int shownDays = 7;
    bool jumpsToNewest() const { return points.size() > shownDays; }
    // The column at the strip's left edge after that jump (0 without one).
    int firstShownColumn() const { return jumpsToNewest() ? int(points.size()) - shownDays : 0; }
};

// A date read leniently: three numbers in its three places make a calendar
// date however they overflow (month 13 runs into the next year, day 32 into
// the next month); none without them.
std::optional<QDate> lenientDate(const QString& text);
// The columns of the days, in list order. A text without a date costs only
// its own column ("日期解析失败: " on the debug console) and does not count
// towards the largest.
DailyChartData buildDailyChartData(const std::vector<DailyStat>& stats);
// The label over a column: none at or below 0.1, the count below 1000,
// else thousands with one decimal and "K+" (1234 → "1.2K+").
QString dailyColumnLabel(double value);
