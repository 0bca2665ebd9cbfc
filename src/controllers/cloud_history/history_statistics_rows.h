#pragma once

#include "controllers/cloud_history/cloud_history_controller.h"

#include <QList>
#include <QString>

#include <array>
#include <vector>

struct HistoryFamily;
struct HistoryRow;

// One row of a history page's statistics: a series' minimum, average and
// maximum with their unit and the times of the extremes, or an energy
// counter's oldest, newest and accumulated reading with its unit.
struct HistoryStatisticsRow {
    int series = -1; // the value column (-1: an energy row, or none)
    QString name; // the tab's name of the series (empty outside tabs of several)
    quint32 argb = 0xFF2196F3;
    std::array<QString, 3> values;
    // "--": no second line (the average's always, every one of an energy row).
    std::array<QString, 3> times;
    bool operator==(const HistoryStatisticsRow&) const = default;
};

// One cell of a statistics table: a figure and, on its own line under it,
// the time it was read (none: no second line).
struct HistoryTableCell {
    QString value;
    QString time = {};
    bool operator==(const HistoryTableCell&) const = default;
};

// One row of a statistics table: its label (on a chip of its colour, or
// plain) and its three cells.
struct HistoryTableRow {
    QString label;
    quint32 argb = 0xFF2196F3;
    bool chip = true;
    std::array<HistoryTableCell, 3> cells;
    bool operator==(const HistoryTableRow&) const = default;
};

// The table of the selected tab: on a quantity tab per series its minimum
// and maximum (each over its time) and its average, on an energy tab per
// counter its start, end and accumulated energy.
struct HistoryStatisticsTable {
    bool energy = false;
    QStringList headers; // the three value columns' texts
    // The label column's width against one value column's (0: none, the
    // table of a lone series).
    double labelShare = 0.5;
    QList<HistoryTableRow> rows;
    bool operator==(const HistoryStatisticsTable&) const = default;
};

// The statistics' texts without their widgets, the same on every page set.
// A page whose tabs pool their phases shows the phase table instead; the
// count rule holds for it too.
namespace HistoryStatisticsRows
{
// The count of the last query:
//   tabs that pool, or a pooled-points count   CloudHistoryController::statCount
//   a channel toggle                           the rows of the query
//   one series                                 its statistics' count
// On the phone a family may count the selected tab's series' points instead.
QString count(const CloudHistoryController& controller, bool phone = false);
// "current_count" with the count in it.
QString countText(const CloudHistoryController& controller, bool phone = false);
// What follows a series' figures: the family's fixed suffix (" ℃"); nothing
// for a series whose rows name their own units, nor past the plotted series.
QString suffixOf(const HistoryFamily& family, int series);
// A series' row (statistics(series) with its suffix); its tab's name and colour
// are the caller's.
HistoryStatisticsRow seriesRow(const CloudHistoryController& controller, int series, bool withUnit = true);
// An energy counter's row: each text with " " and the unit (bare without one).
HistoryStatisticsRow energyRow(const CloudHistoryController::EnergyStats& texts, const QString& unit);
// The rows shown now:
//   tabs of several series    the selected tab's series (named, coloured),
//                             or the energy tab's counters
//   by tab                    one: the selected series, or the energy row
//   a channel toggle          one per series, then the energy row (if any)
//   one series                its row
QList<HistoryStatisticsRow> rows(const CloudHistoryController& controller);

// The table of the selected tab. The desktop's (families whose tabs pool
// their phases) labels every row on a chip; the phone's takes the labels,
// headers and shares of the family's phone statistics (HistoryMobileSetup),
// its quantity rows' labels plain. Every figure carries its unit; a figure
// the controller has none for reads "--".
enum class TableForm { Desktop, Phone };
HistoryStatisticsTable table(const CloudHistoryController& controller, TableForm form);
}
