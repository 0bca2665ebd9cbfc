#pragma once

#include "controllers/cloud_history/cloud_history_controller.h"
#include "controllers/cloud_history/history_cell_group.h"

#include <QTimer>

#include <QCoro/QCoroTask>

#include <array>
#include <memory>
#include <utility>
#include <vector>

// The battery-pack collector's history: the template's controller plus the
// choice of visible cells, kept per device, the extremes of those cells, the
// cell chart's series of the last result, and the statistics tabs' switch
// behind its short "loading" pause.
class BattCollectCloudDataController : public CloudHistoryController
{
    Q_OBJECT
public:
    static constexpr int kCells = 32;

    // Reads the stored choice of visible cells (all visible without one).
    explicit BattCollectCloudDataController(DeviceModel device, QObject* parent = nullptr);

    // Bit i: cell i + 1 is shown in the cell chart and counted in the extremes.
    quint32 visibleCells() const { return m_visible; }
    bool isCellVisible(int cell) const { return cell >= 0 && cell < kCells && (m_visible & (1u << cell)); }
    // The cells of flags[i] for i below 32 and the list's length take its
    // value; the others keep theirs. Stores the choice and recomputes the
    // cell extremes only.
    void setVisibleCells(const QList<bool>& flags);
    void setVisibleCellMask(quint32 visible);

    // The lowest and highest visible cell of the last query's rows.
    const HistoryChannelExtremes& cellExtremes() const { return m_extremes; }

    // The cell chart's series of the last result, each built once and kept
    // until the next result (or another width): `columns` time columns.
    QList<HistoryCellSeries> cellSeries(const QList<int>& cells, int columns);
    // The cells still to build, and series built elsewhere (off the window's
    // thread) taken in, when they are of the rows still shown.
    QList<int> missingCellSeries(const QList<int>& cells, int columns);
    void addCellSeries(const std::shared_ptr<const std::vector<HistoryRow>>& rows, const QList<int>& cells,
        QList<HistoryCellSeries> built);

    // The statistics card's figures: rows pack voltage, current, the two
    // temperatures and the visible cells; cards lowest, average, highest;
    // each its value with its unit and its second line ("--": none). The
    // cells have no average.
    static constexpr int kStatisticsRows = 5;
    using StatisticsFigures = std::array<std::array<std::pair<QString, QString>, 3>, kStatisticsRows>;
    StatisticsFigures statisticsFigures() const;

    // The statistics tab (0 pack voltage, 1 current, 2 cells, 3
    // temperatures) behind the "loading" pause: switching shows at once,
    // the tab follows in the next turn of the loop, and the pause ends
    // kSwitchPauseMs after the last tap (a new tap restarts it). Closing
    // stops both, so neither fires into a page that has gone.
    static constexpr int kSwitchPauseMs = 500;
    void switchTab(int tab);
    bool isSwitchingChannel() const { return m_switching; }
    void onClose();

Q_SIGNALS:
    void visibleCellsChanged();
    // A choice has reached the store (or the store refused it, logged).
    void visibleCellsStored();
    void switchingChannelChanged();

protected:
    // The extremes of a new result come with it from the reading thread: a
    // walk over a million rows takes longer than a frame.
    std::optional<ChannelExtremesRead> channelExtremesToRead() const override;
    void committingRead(const HistoryPeriodRead& read) override;

private:
    void recomputeExtremes();
    QCoro::Task<void> storeVisibleCells(quint32 visible);

    void setSwitching(bool on);

    quint32 m_visible = 0xFFFFFFFFu;
    HistoryCellSeriesCache m_cellSeries;
    bool m_switching = false;
    int m_pendingTab = 0;
    QTimer m_tabTimer;
    QTimer m_pauseTimer;
    HistoryChannelExtremes m_extremes;
    // The rows the extremes were computed from.
    std::shared_ptr<const std::vector<HistoryRow>> m_extremesOf;
};
