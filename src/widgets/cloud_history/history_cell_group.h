#pragma once

#include "controllers/cloud_history/history_records.h"
#include "widgets/chart/time_series_chart.h"

#include <QColor>
#include <QDateTime>
#include <QFrame>
#include <QHash>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <utility>
#include <vector>

class BattCollectCloudDataController;
class QCheckBox;
class QLabel;
class QPushButton;
class QStackedLayout;
class TimeSeriesChart;

// The views of a history family's channel group (the cells of a battery
// pack): the visible-cell card, the cell chart and its tooltip.

// "05串": a cell's label in the table, the chart and the tooltip.
QString historyCellLabel(int cell);
// The colour of a cell's line: 31 colours by index mod 31.
QColor historyCellColour(int cell);
// The cell chart's tooltip: "Time: …" (with the date when the range spans
// days), then "01串: 3.281V" per visible cell near the pointer, in one
// column up to 16 rows, else in two (the first ⌈n/2⌉ rows on the left).
QString historyCellTooltip(const QDateTime& time, const QList<std::pair<int, double>>& cells, bool multiDay);

// The series of the cell chart: per cell, its voltages oldest first, thinned
// to `columns` time columns (each keeps its first, lowest, highest and last
// reading).
QList<ChartSeries> historyCellSeries(
    const std::vector<HistoryRow>& rows, const QList<int>& cells, int columns);

// Each cell's series of one result, built when first asked for: a ticked
// cell then costs its own series, not all of them again. Another result
// (another list of rows, even of the same times) or another width starts
// afresh.
class HistoryCellSeriesCache
{
public:
    QList<ChartSeries> series(
        const std::shared_ptr<const std::vector<HistoryRow>>& rows, const QList<int>& cells, int columns);
    // The same in two steps, for series built elsewhere: the cells whose
    // series these rows and width still need, then those series taken in
    // (historyCellSeries of the same rows, cells and width).
    QList<int> missing(
        const std::shared_ptr<const std::vector<HistoryRow>>& rows, const QList<int>& cells, int columns);
    void add(const QList<int>& cells, QList<ChartSeries> built);

private:
    // Held weakly: the rows' block stays known (no other list can take its
    // place) without keeping the rows.
    std::weak_ptr<const std::vector<HistoryRow>> m_rows;
    int m_columns = 0;
    QHash<int, ChartSeries> m_byCell;
};

// The visible-series card: "select_all", "clear_all" and a 4 × 8 grid of
// the 32 cells' boxes; every change goes to the controller, which keeps it.
class HistoryVisibleCellsCard : public QFrame
{
    Q_OBJECT
public:
    explicit HistoryVisibleCellsCard(BattCollectCloudDataController& controller, QWidget* parent = nullptr);

    QCheckBox* cellBox(int cell) const { return m_boxes.value(cell); }
    QPushButton* selectAllButton() const { return m_selectAll; }
    QPushButton* clearAllButton() const { return m_clearAll; }
    // 4 columns of 8 (the card beside the query), or 8 of 4 (a strip across
    // a narrow page).
    void setColumns(int columns);
    int columns() const { return m_columns; }

private:
    void refresh();

    BattCollectCloudDataController& m_controller;
    QWidget* m_body = nullptr;
    int m_columns = 4;
    QList<QCheckBox*> m_boxes;
    QPushButton* m_selectAll = nullptr;
    QPushButton* m_clearAll = nullptr;
};

// The chart of the visible cells' voltages over the last query's rows,
// drawn afresh for each result and each change of the visible cells.
class HistoryCellChart : public QWidget
{
    Q_OBJECT
public:
    explicit HistoryCellChart(BattCollectCloudDataController& controller, QWidget* parent = nullptr);

    // The chart's options, but for the tooltip's text (which names the
    // drawn cells).
    static ChartOptions chartOptions();

    TimeSeriesChart* chart() const { return m_chart; }
    // The hint shown instead of the chart ("no_data", or the hint to select
    // cells); empty while the chart shows.
    QString hintText() const;
    // The cells drawn, in order (the chart's series).
    const QList<int>& drawnCells() const { return m_cells; }

    // A result of many rows has its series built on the thread pool, drawn
    // when they are done (the last drawing asked for wins); a short one at
    // once.
    void refresh();

private:
    QCoro::Task<void> prepareOffThread(QList<int> cells, int columns);

    BattCollectCloudDataController& m_controller;
    QStackedLayout* m_stack = nullptr;
    QLabel* m_hint = nullptr;
    TimeSeriesChart* m_chart = nullptr;
    QList<int> m_cells;
    HistoryCellSeriesCache m_series;
    quint64 m_drawing = 0; // renewed by every drawing asked for
};

// The statistics card of the battery pack: "statistics_analysis" with the
// query's record count, and rows of lowest, average and highest for the pack
// voltage, the current, both temperatures and the visible cells.
class HistoryBattStatisticsCard : public QFrame
{
    Q_OBJECT
public:
    explicit HistoryBattStatisticsCard(BattCollectCloudDataController& controller, QWidget* parent = nullptr);

    QString countText() const;
    // A row's three figures as shown, each "value|second line" (rows: 0
    // voltage, 1 current, 2 and 3 temperatures, 4 cells; cards 0 min, 1 avg, 2 max).
    QString cardText(int row, int card) const;
    // Narrow: the average cards give their room to the extremes and times.
    void setCompact(bool compact);

    void refresh();

private:
    BattCollectCloudDataController& m_controller;
    QLabel* m_count = nullptr;
    QList<QList<std::pair<QLabel*, QLabel*>>> m_cards;
};
