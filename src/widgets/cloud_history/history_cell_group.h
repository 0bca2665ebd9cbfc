#pragma once

#include "controllers/cloud_history/history_cell_group.h"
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
class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;
class TimeSeriesChart;

// The views of a history family's channel group (the cells of a battery
// pack): the visible-cell card, the cell chart and its tooltip.

// The colour of a cell's line: 31 colours by index mod 31 (historyCellRgba).
QColor historyCellColour(int cell);
// The cell series as the chart takes them.
QList<ChartSeries> toChartSeries(QList<HistoryCellSeries> cells);
QList<ChartSeries> historyCellSeries(
    const std::vector<HistoryRow>& rows, const QList<int>& cells, int columns);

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
    // The phone's chart: the component's own deepest zoom (100), a series
    // of more than 500 points drawn straight, the phone's tooltip.
    enum class Look { Desktop, Phone };
    explicit HistoryCellChart(
        BattCollectCloudDataController& controller, QWidget* parent = nullptr, Look look = Look::Desktop);

    // The chart's options, but for the tooltip's text (which names the
    // drawn cells).
    static ChartOptions chartOptions(Look look = Look::Desktop);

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

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QCoro::Task<void> prepareOffThread(QList<int> cells, int columns);

    BattCollectCloudDataController& m_controller;
    QStackedLayout* m_stack = nullptr;
    QLabel* m_hint = nullptr;
    TimeSeriesChart* m_chart = nullptr;
    QWidget* m_chartPage = nullptr; // what the stack shows for the chart
    double m_heightShare = 0; // the chart's share of the height (0: all of it)
    QList<int> m_cells;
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
    QLabel* cardValue(int row, int card) const;
    // Narrow: each figure under its label, the cards' insets tighter.
    void setCompact(bool compact);

    void refresh();

private:
    struct RowLook {
        QString label;
        QColor colour;
    };
    void addRow(QVBoxLayout* column, const RowLook& look);
    void evenCards();

    BattCollectCloudDataController& m_controller;
    QLabel* m_count = nullptr;
    QList<QList<std::pair<QLabel*, QLabel*>>> m_cards;
    QList<QHBoxLayout*> m_rows;
    QList<QBoxLayout*> m_cardTops;
    QList<QVBoxLayout*> m_cardLines;
    QList<QWidget*> m_labelBlocks;
    int m_labelWidth = 100;
    int m_compactLabelWidth = 100;
};
