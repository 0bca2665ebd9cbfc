#pragma once

#include "controllers/cloud_history/history_records.h"

#include <QByteArray>
#include <QString>

#include <vector>

struct HistoryFamily;
class DeviceModel;

// The CSV file's bytes for a query's rows: UTF-8 with its byte-order mark,
// the family's header (translated now), then one line per row, oldest first
// (rows come newest first), every line ending in a line feed.
QByteArray buildHistoryCsv(
    const HistoryFamily& family, const std::vector<HistoryRow>& rows, const DeviceModel& device);

// A row's time as "yyyy-MM-dd HH:mm:ss", appended.
void appendHistoryTime(QByteArray& out, const QDateTime& time);
