#pragma once

#include "controllers/cloud_history/history_records.h"

#include <QString>

#include <functional>
#include <vector>

// Statistics of one series of a query: count, average (summed in list order),
// minimum and maximum with the time of their first occurrence in list order
// (the newest, as rows come newest first); figures by format (none:
// formatDcValue), times
// "yyyy-MM-dd HH:mm:ss". Values that give no point (NaN) are not counted. An
// empty series gives the initial texts ("0", "0000-00-00 00:00:00").
HistoryStats computeHistoryStats(
    const std::vector<HistoryRow>& rows, int valueIndex, const std::function<QString(double)>& format = {});
