#pragma once

#include "controllers/cloud_history/history_statistics_rows.h"

#include <QFrame>
#include <QList>

#include <utility>

class CloudHistoryController;
class HistoryEnergyChart;
class QAbstractButton;
class QBoxLayout;
class QGridLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// The statistics card of a family's phone history page: the count of the
// last query and a row of quantity tabs over the selected tab's table (per
// series its minimum and maximum, each over its time, and its average; on
// an energy tab per counter its start, end and accumulated energy), and on
// an energy tab, while the "energy_by_time" box is ticked and the energy
// query found entries, the energy column chart under the table. The
// family's phone statistics (HistoryMobileSetup::Statistics) give the
// shares, tab widths, texts and labels; everything shown is the
// controller's. Where the tabs' texts do not fit beside the count, the
// count goes above them; where they do not fit the width, they scroll. A
// lone series shows no tabs; where the family's one quantity tab draws
// several series, the card may take a tab per series, chosen on the card
// alone. A figure's unit stays on its line.
class HistoryMobileStatistics : public QFrame
{
    Q_OBJECT
public:
    explicit HistoryMobileStatistics(CloudHistoryController& controller, QWidget* parent = nullptr);

    QString countText() const;
    int tabCount() const { return int(m_tabs.size()); }
    QAbstractButton* tab(int index) const { return m_tabs.value(index); }
    // The table as shown: its headers, and a cell's text (column 0 the row's
    // label; 1 to 3 a figure and, on its own line, its time).
    QStringList headerTexts() const;
    int rowCount() const { return int(m_cells.size()); }
    QString cellText(int row, int column) const;
    // The pixel size a figure (column 0 to 2 of the figures) is set in: the
    // family's size (12 units unless it sets its own), less where its cell
    // is too narrow for it.
    int figurePx(int row, int column) const;
    bool showsLabelColumn() const { return m_table.labelShare > 0; }
    // The energy chart of the selected tab, while it shows.
    HistoryEnergyChart* shownEnergyChart() const;
    // Whether the count stands above the tabs (the narrow arrangement).
    bool countAboveTabs() const;

    void refresh();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QWidget* buildHeader();
    // The tabs' translation keys: the family's quantities (and its energy
    // tab), or the series of its one quantity tab.
    QStringList tabKeys() const;
    void styleTabs();
    void arrangeHeader();
    void clearTable();
    // The table's cells for this table: built afresh where its shape (its
    // label column, headers, rows and their labels) differs from the one
    // shown, else the shown cells take its texts; nothing for the same table.
    void showTable(HistoryStatisticsTable table);
    void buildTable();
    void fillTable();
    QWidget* labelCell(const HistoryTableRow& row);
    HistoryEnergyChart* energyChartOf(int tab);

    CloudHistoryController& m_controller;
    QLabel* m_count = nullptr;
    QBoxLayout* m_header = nullptr;
    QScrollArea* m_tabStrip = nullptr;
    QWidget* m_tabRow = nullptr;
    QList<QAbstractButton*> m_tabs;
    int m_series = 0; // the chosen series, where the tabs are the series'
    QStringList m_tabTexts; // on one line
    QWidget* m_tableBox = nullptr;
    QGridLayout* m_grid = nullptr;
    HistoryStatisticsTable m_table;
    bool m_tableShown = false;
    QList<QLabel*> m_headerCells;
    QList<QList<QLabel*>> m_valueCells; // per row its three figures
    QList<QStringList> m_cells;
    QFrame* m_chartBox = nullptr;
    QVBoxLayout* m_chartHost = nullptr;
    QList<std::pair<int, HistoryEnergyChart*>> m_energyCharts; // by tab
};
