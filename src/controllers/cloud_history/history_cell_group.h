#pragma once

#include "controllers/cloud_history/history_records.h"
#include "controllers/panel/template/chart_data_point.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <utility>
#include <vector>

// A group of like channels that a reading carries after its value columns: the
// cells of a battery pack. The answer names them one column per channel
// ("djdy1", else "djdy_01"), used only when every channel has its column, or
// puts them in one list column ("djdy") of at least `count` entries. A
// channel the reading has no value for reads 0 and is left out of the
// present mask, so the extremes skip it.
struct HistoryChannelGroup {
    QString prefix = QStringLiteral("djdy");
    int count = 32; // at most 32: the present mask has a bit per channel
    double divisor = 1000; // display value = raw ÷ divisor
    QString unit = QStringLiteral("V");
};

// Where one answer keeps the group: every channel's column, or the list
// column (-1: none), or neither (every channel 0).
struct HistoryChannelColumns {
    std::vector<int> channels; // all `count` positions, or empty
    int list = -1;
    // The largest position the group is read from (-1: nothing to read).
    int highest() const;
};

// Looks the group's columns up once per answer.
HistoryChannelColumns findHistoryChannelColumns(
    const HistoryChannelGroup& group, const nlohmann::json& columns);

// Fills values[first .. first + count) and the present mask of a row. A
// channel column or the list past the row's end, or a channel cell that is
// neither a number nor null, throws std::exception (JsonFormatError); a list
// entry that is no number leaves its channel absent.
void readHistoryChannels(const HistoryChannelGroup& group, const HistoryChannelColumns& columns,
    const nlohmann::json& row, int first, HistoryRow& out);

// The lowest and highest present value of the visible channels: rows in their
// order (newest first), channels ascending, the first of equal extremes kept.
struct HistoryChannelExtremes {
    QString min = QStringLiteral("0");
    QString minTime = HistoryStats::kNoTime;
    QString minChannel = QStringLiteral("0"); // two digits, "05"
    QString max = QStringLiteral("0");
    QString maxTime = HistoryStats::kNoTime;
    QString maxChannel = QStringLiteral("0");
    bool operator==(const HistoryChannelExtremes&) const = default;
};
HistoryChannelExtremes computeHistoryChannelExtremes(
    const std::vector<HistoryRow>& rows, int first, int count, quint32 visible, int decimals);

// The visibility flags as stored: one "1" or "0" per channel, no separator.
QString historyChannelMaskText(quint32 visible, int count);

// The phone's extreme of the cells: "05串 3.28V", the cell's number, "串 "
// and the voltage at two decimals; a voltage that is no number reads 0.00V.
QString historyCellExtremeText(const QString& cellNumber, const QString& voltage);

// "05": a cell's number (cell 4 counted from 0).
QString historyCellNumber(int cell);
// "05串": a cell's label in the table, the chart and the tooltip.
QString historyCellLabel(int cell);
// The colour of a cell's line (ARGB): 31 colours by index mod 31.
quint32 historyCellRgba(int cell);
// The cell chart's tooltip: "Time: …" (with the date when the range spans
// days), then "01串: 3.281V" per visible cell near the pointer, in one
// column up to 16 rows, else in two (the first ⌈n/2⌉ rows on the left).
QString historyCellTooltip(const QDateTime& time, const QList<std::pair<int, double>>& cells, bool multiDay);
// The phone's: the fixed "时间: " before the time, then the first 16 rows
// in one column and a last line "..." when there are more.
QString historyCellPhoneTooltip(
    const QDateTime& time, const QList<std::pair<int, double>>& cells, bool multiDay);

// One cell's line of the cell chart: its label, colour and voltages.
struct HistoryCellSeries {
    QString name;
    quint32 rgba = 0;
    QList<ChartDataPoint> points;
};

// The series of the cell chart: per cell, its voltages oldest first, thinned
// to `columns` time columns (each keeps its first, lowest, highest and last
// reading).
QList<HistoryCellSeries> buildHistoryCellSeries(
    const std::vector<HistoryRow>& rows, const QList<int>& cells, int columns);

// Each cell's series of one result, built when first asked for: a ticked
// cell then costs its own series, not all of them again. Another result
// (another list of rows, even of the same times) or another width starts
// afresh.
class HistoryCellSeriesCache
{
public:
    QList<HistoryCellSeries> series(
        const std::shared_ptr<const std::vector<HistoryRow>>& rows, const QList<int>& cells, int columns);
    // The same in two steps, for series built elsewhere: the cells whose
    // series these rows and width still need, then those series taken in
    // (buildHistoryCellSeries of the same rows, cells and width).
    QList<int> missing(
        const std::shared_ptr<const std::vector<HistoryRow>>& rows, const QList<int>& cells, int columns);
    void add(const QList<int>& cells, QList<HistoryCellSeries> built);

private:
    // Held weakly: the rows' block stays known (no other list can take its
    // place) without keeping the rows.
    std::weak_ptr<const std::vector<HistoryRow>> m_rows;
    int m_columns = 0;
    QHash<int, HistoryCellSeries> m_byCell;
};
