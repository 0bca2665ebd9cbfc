#pragma once

#include <QFrame>

#include <array>

class CloudHistoryController;
class HistoryPhaseStatistics;
class QBoxLayout;
class QGridLayout;
class QLabel;
class QStackedLayout;
class QVBoxLayout;

// The statistics card of a desktop history page: per series its minimum with
// the time, average and maximum with the time, as the controller formatted
// them, and the count of the last query. A family with a channel toggle
// draws one row of small cards per channel in its colour; a family with one
// series one row of three large blue cards.
class HistoryStatisticsCard : public QFrame
{
    Q_OBJECT
public:
    explicit HistoryStatisticsCard(CloudHistoryController& controller, QWidget* parent = nullptr);

    // The energy tab's texts of a counter: 0 start, 1 end, 2 accumulated.
    QString energyFigure(int counter, int which) const;
    bool showsEnergyBlocks() const;
    // The table of a family whose tabs pool their phases (none otherwise).
    HistoryPhaseStatistics* phaseTable() const { return m_phaseTable; }

    QString countText() const;
    // The value and second line of a figure card: series, 0 min / 1 avg / 2 max.
    QString figure(int series, int which) const;
    QString subText(int series, int which) const; // empty when the card has no second line

    void refresh();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    struct Figure {
        QLabel* value = nullptr;
        QLabel* sub = nullptr;
        QLabel* label = nullptr; // large cards only
        QFrame* card = nullptr; // large cards only
    };
    // One row: the channel's dot and name, then its three figure cards.
    void addChannelRow(QVBoxLayout* bodyColumn, QWidget* body, const QString& name, const QColor& color,
        const std::array<QString, 3>& labels);
    QWidget* miniCard(const QString& label, QColor color, Figure& out);
    QWidget* largeCard(const QString& labelKey, Figure& out);
    // By tab: the large cards' labels and colour for a series, or the energy tab (-1).
    void showTab(int series);
    // A family of quantity tabs of several series: a block per series of the
    // selected tab, or the energy tab's block per counter.
    void buildTabBlocks(QVBoxLayout* bodyColumn, QWidget* body);
    void refreshTabs();
    QWidget* tabCard(const QString& label, Figure& out);
    // A row per series of the one tab: its dot and name, then three compact
    // cards (history_statistics_channel_rows.cpp).
    void buildCompactRows(QVBoxLayout* bodyColumn, QWidget* body);
    void refreshCompactRows();
    void arrangeEnergyBlocks();

    CloudHistoryController& m_controller;
    QLabel* m_count;
    // The title at the left and the count at the right, the count under the
    // title only where the card cannot hold both on one line.
    QBoxLayout* m_headerRow = nullptr;
    QLabel* m_title = nullptr;
    void arrangeHeader();
    QList<std::array<Figure, 3>> m_figures;
    // The channel rows, side by side or stacked by the width.
    QList<QBoxLayout*> m_channelRows;
    // Each small card's label and figure: side by side, or the figure under
    // its label in a narrow card, where it then has the card's width.
    QList<QBoxLayout*> m_miniRows;
    QList<QWidget*> m_labelBlocks; // each row's name, one width for all
    bool m_largeRow = false; // one row of three large figures
    void sizeLargeFigures();
    int m_labelWidth = 100;
    QBoxLayout* m_body = nullptr;
    bool m_narrow = false;
    int m_tabShown = -2;
    int m_tabPixels = 0;
    QStackedLayout* m_tabStack = nullptr;
    QBoxLayout* m_channelBlocks = nullptr;
    QList<QFrame*> m_blockFrames;
    QList<QFrame*> m_energyBlocks;
    QList<std::array<QLabel*, 3>> m_energyValues;
    QList<std::array<QLabel*, 3>> m_energyLabels;
    QList<QFrame*> m_energyDividers;
    QList<QLabel*> m_blockTitles;
    QList<QLabel*> m_blockIcons;
    // Each energy block's rows: the name left of its figure, or above it in
    // a narrow card; a line before the accumulated row.
    void placeEnergyRows();
    QGridLayout* m_energyGrid = nullptr;
    HistoryPhaseStatistics* m_phaseTable = nullptr;
};
