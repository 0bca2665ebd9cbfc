/*
 * Reduces the values of one or several series to a count, an average and the two extremes with
 * their times, as texts. Both entry points feed a Tally in list order and let it write the texts;
 * they differ in the count they show and in whether values are first rounded as the chart's points
 * are.
 */
#include "controllers/cloud_history/history_statistics.h"

#include "utils/dc_format_util.h"

#include <cmath>

namespace
{
// Count, sum and the first row holding the least and the greatest value.
struct Tally {
    qint64 count = 0;
    double sum = 0;
    double min = 0, max = 0;
    const HistoryRow* minRow = nullptr;
    const HistoryRow* maxRow = nullptr;

    void add(double v, const HistoryRow& row)
    {
        if (std::isnan(v))
            return;
        ++count;
        sum += v;
        // The null row marks that nothing was tallied yet, so the first value is taken whatever
        // its sign. The strict comparison keeps the earlier row when a later one ties.
        if (!minRow || v < min) {
            min = v;
            minRow = &row;
        }
        if (!maxRow || v > max) {
            max = v;
            maxRow = &row;
        }
    }

    HistoryStats stats(qint64 shownCount, const std::function<QString(double)>& format) const
    {
        HistoryStats s;
        // Returns the initial texts before the division by count and the use of the row pointers,
        // which are null here.
        if (count == 0)
            return s;
        const auto text = [&format](double v) { return format ? format(v) : formatDcValue(v); };
        const QString pattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");
        s.count = QString::number(shownCount);
        s.average = text(sum / double(count));
        s.min = text(min);
        s.minTime = minRow->time.toString(pattern);
        s.max = text(max);
        s.maxTime = maxRow->time.toString(pattern);
        return s;
    }
};
} // namespace

HistoryStats computeHistoryStats(const std::vector<HistoryRow>& rows, int valueIndex,
    const std::function<QString(double)>& format, std::optional<int> pointDecimals)
{
    // With two decimals, 1.234 is tallied as 1.23. NaN skips the round trip through text and
    // reaches add(), which drops it.
    const auto point = [&pointDecimals](double v) {
        return pointDecimals && !std::isnan(v) ? formatFixed(v, *pointDecimals).toDouble() : v;
    };
    Tally tally;
    for (const HistoryRow& row : rows)
        tally.add(point(row.values[valueIndex]), row);
    return tally.stats(tally.count, format);
}

HistoryStats computePooledHistoryStats(const std::vector<HistoryRow>& rows, const QList<int>& valueIndexes,
    const std::function<QString(double)>& format)
{
    Tally tally;
    // Series outside, rows inside: this order decides which of several equal extremes gives its
    // time.
    for (const int index : valueIndexes) {
        for (const HistoryRow& row : rows)
            tally.add(row.values[index], row);
    }
    // The pooled count is the rows', not the values': each row is one reading of every series.
    return tally.stats(qint64(rows.size()), format);
}
