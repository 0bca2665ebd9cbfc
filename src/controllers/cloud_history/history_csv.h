#pragma once

#include "controllers/cloud_history/history_records.h"

#include <QString>

#include <vector>

struct HistoryFamily;
class DeviceModel;

// The CSV text of a query's rows: the byte-order mark, the family's header
// (translated now), then one line per row, oldest first (rows come newest
// first), every line ending in a line feed.
QString buildHistoryCsv(
    const HistoryFamily& family, const std::vector<HistoryRow>& rows, const DeviceModel& device);

// The "yes" / "no" cell of a row's mark.
QString historyMarkCell(const HistoryRow& row);
