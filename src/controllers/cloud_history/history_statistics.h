#pragma once

#include "controllers/cloud_history/history_records.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// Statistics of one series of a query: count, average (summed in list order),
// minimum and maximum with the time of their first occurrence in list order
// (the newest, as rows come newest first); figures by format (none:
// formatDcValue), times
// "yyyy-MM-dd HH:mm:ss". Values that give no point (NaN) are not counted. An
// empty series gives the initial texts ("0", "0000-00-00 00:00:00"). With
// pointDecimals every value is first taken as its fixed-point text of that many
// decimals reads back, as the chart's points take it.
HistoryStats computeHistoryStats(const std::vector<HistoryRow>& rows, int valueIndex,
    const std::function<QString(double)>& format = {}, std::optional<int> pointDecimals = std::nullopt);

// The pooled statistics of several series of the same rows: every point of
// the first series (newest first), then of the next, taken as one list, so
// of equal extremes the first series' newest wins. Its count is the number
// of rows, not of points; no point at all gives the initial texts.
HistoryStats computePooledHistoryStats(const std::vector<HistoryRow>& rows, const QList<int>& valueIndexes,
    const std::function<QString(double)>& format = {});
