#include "controllers/cloud_history/history_statistics.h"

#include "utils/dc_format_util.h"

#include <cmath>

HistoryStats computeHistoryStats(const std::vector<HistoryRow>& rows, int valueIndex,
    const std::function<QString(double)>& format, std::optional<int> pointDecimals)
{
    const auto text = [&format](double v) { return format ? format(v) : formatDcValue(v); };
    const auto point = [&pointDecimals](double v) {
        return pointDecimals && !std::isnan(v) ? formatFixed(v, *pointDecimals).toDouble() : v;
    };
    qint64 count = 0;
    double sum = 0;
    double min = 0, max = 0;
    const HistoryRow* minRow = nullptr;
    const HistoryRow* maxRow = nullptr;
    for (const HistoryRow& row : rows) {
        const double v = point(row.values[valueIndex]);
        if (std::isnan(v))
            continue;
        ++count;
        sum += v;
        if (!minRow || v < min) {
            min = v;
            minRow = &row;
        }
        if (!maxRow || v > max) {
            max = v;
            maxRow = &row;
        }
    }
    HistoryStats s;
    if (count == 0)
        return s;
    const QString pattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    s.count = QString::number(count);
    s.average = text(sum / double(count));
    s.min = text(min);
    s.minTime = minRow->time.toString(pattern);
    s.max = text(max);
    s.maxTime = maxRow->time.toString(pattern);
    return s;
}

HistoryStats computePooledHistoryStats(const std::vector<HistoryRow>& rows, const QList<int>& valueIndexes,
    const std::function<QString(double)>& format)
{
    const auto text = [&format](double v) { return format ? format(v) : formatDcValue(v); };
    qint64 count = 0;
    double sum = 0;
    double min = 0, max = 0;
    const HistoryRow* minRow = nullptr;
    const HistoryRow* maxRow = nullptr;
    for (const int index : valueIndexes) {
        for (const HistoryRow& row : rows) {
            const double v = row.values[index];
            if (std::isnan(v))
                continue;
            ++count;
            sum += v;
            if (!minRow || v < min) {
                min = v;
                minRow = &row;
            }
            if (!maxRow || v > max) {
                max = v;
                maxRow = &row;
            }
        }
    }
    HistoryStats s;
    if (count == 0)
        return s;
    const QString pattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    s.count = QString::number(rows.size());
    s.average = text(sum / double(count));
    s.min = text(min);
    s.minTime = minRow->time.toString(pattern);
    s.max = text(max);
    s.maxTime = maxRow->time.toString(pattern);
    return s;
}
