#pragma once

#include "controllers/cloud_history/cloud_history_controller.h"
#include "controllers/cloud_history/history_cell_group.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <vector>

// The battery-pack collector's history: the template's controller plus the
// choice of visible cells, kept per device, and the extremes of those cells.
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

Q_SIGNALS:
    void visibleCellsChanged();
    // A choice has reached the store (or the store refused it, logged).
    void visibleCellsStored();

protected:
    // The extremes of a new result come with it from the reading thread: a
    // walk over a million rows takes longer than a frame.
    std::optional<ChannelExtremesRead> channelExtremesToRead() const override;
    void committingRead(const HistoryPeriodRead& read) override;

private:
    void recomputeExtremes();
    QCoro::Task<void> storeVisibleCells(quint32 visible);

    quint32 m_visible = 0xFFFFFFFFu;
    HistoryChannelExtremes m_extremes;
    // The rows the extremes were computed from.
    std::shared_ptr<const std::vector<HistoryRow>> m_extremesOf;
};
