#pragma once

#include "controllers/cloud_history/history_family.h"
#include "controllers/cloud_history/history_records.h"

#include <QByteArray>
#include <QString>

#include <vector>

class DeviceModel;

// The CSV file's bytes for a query's rows: UTF-8 with its byte-order mark,
// the family's header (translated now), then one line per row, oldest first
// (rows come newest first), every line ending in a line feed. result: the
// rows' result, which the header and the cells may name.
QByteArray buildHistoryCsv(const HistoryFamily& family, const std::vector<HistoryRow>& rows,
    const DeviceModel& device, const HistoryResultContext& result = {});

// What a CSV takes from the translation table and the device: read on the
// window's thread, where the table changes, so the rows can be written on
// any other.
struct HistoryCsvTexts {
    QByteArray header; // the header line without its line feed
    HistoryCsvContext context;
    std::vector<int> columns; // the family's CSV columns this device's file has
};
HistoryCsvTexts historyCsvTexts(
    const HistoryFamily& family, const DeviceModel& device, const HistoryResultContext& result = {});
// The same bytes as above from texts read before; safe on any thread.
QByteArray buildHistoryCsv(
    const HistoryFamily& family, const std::vector<HistoryRow>& rows, const HistoryCsvTexts& texts);

// A row's time as "yyyy-MM-dd HH:mm:ss", appended.
void appendHistoryTime(QByteArray& out, const HistoryTime& time);

// The cells every family's file has. A shifted column breaks every later
// cell, so the texts that come from users (id, name, mark note) are quoted by
// the shared rule wherever they hold a separator, a quote or a line break.
namespace HistoryCsvCells
{
void csvTime(QByteArray& out, const HistoryRow& r, const HistoryCsvContext&);
void csvId(QByteArray& out, const HistoryRow&, const HistoryCsvContext& c);
void csvName(QByteArray& out, const HistoryRow&, const HistoryCsvContext& c);
void csvMark(QByteArray& out, const HistoryRow& r, const HistoryCsvContext& c);
void csvRemark(QByteArray& out, const HistoryRow& r, const HistoryCsvContext&);
}
