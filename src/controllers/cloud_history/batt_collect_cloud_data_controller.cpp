/*
 * Keeps a pack's visible-cell choice as a 32-bit mask and derives from it the cell extremes shown
 * beside the base class's statistics. The mask is read from the device settings at construction,
 * and each change is written back by a coroutine nobody waits for. New rows get their extremes by
 * one of two paths: committingRead() adopts those computed by the reading thread if the mask still
 * matches, otherwise the updated() handler recomputes them. m_extremesOf, the list the extremes
 * belong to, decides between the two. Tab taps run through two single-shot timers, one for the
 * switch and one for the pause.
 */
#include "controllers/cloud_history/batt_collect_cloud_data_controller.h"

#include "models/device_settings.h"
#include "services/storage_service.h"

#include <QDebug>
#include <QPointer>

namespace
{
constexpr int kExtremesDecimals = 3;
}

BattCollectCloudDataController::BattCollectCloudDataController(DeviceModel device, QObject* parent)
    : CloudHistoryController(battCollectHistoryFamily(), std::move(device), parent)
{
    const auto settings = StorageService::instance().getDeviceSettings(deviceModel().deviceId);
    // Without stored settings or a stored choice the default mask, all 32 bits set, stays.
    // Otherwise it is rebuilt from zero: flags for cells 1 and 3 alone give binary 101, which is
    // 5.
    if (const auto cells = settings ? settings->battVisibleCells() : std::nullopt) {
        m_visible = 0;
        for (int i = 0; i < kCells; ++i)
            if (cells->at(i))
                m_visible |= 1u << i;
    }
    m_tabTimer.setSingleShot(true);
    m_tabTimer.setInterval(0);
    connect(&m_tabTimer, &QTimer::timeout, this, [this] { switchChannel(m_pendingTab); });
    m_pauseTimer.setSingleShot(true);
    m_pauseTimer.setInterval(kSwitchPauseMs);
    connect(&m_pauseTimer, &QTimer::timeout, this, [this] { setSwitching(false); });
    // Connected before any page: the extremes are current when a page
    // hears of new rows.
    connect(this, &CloudHistoryController::updated, this, [this] {
        // An info load also ends in updated() but leaves the rows alone, so comparing the pointers
        // spares a walk over unchanged rows. After a deletion the pointer differs and the extremes
        // are recomputed for the empty list.
        if (sharedDataList() != m_extremesOf)
            recomputeExtremes();
    });
}

void BattCollectCloudDataController::setVisibleCells(const QList<bool>& flags)
{
    quint32 visible = m_visible;
    // Starts from the present mask: binary 111 with the flags {false, true} clears bit 0, sets bit
    // 1 and leaves bit 2, giving 110.
    for (int i = 0; i < kCells && i < flags.size(); ++i)
        visible = flags[i] ? visible | (1u << i) : visible & ~(1u << i);
    setVisibleCellMask(visible);
}

void BattCollectCloudDataController::setVisibleCellMask(quint32 visible)
{
    // The mask must be set first, because recomputeExtremes() reads it. The store is not awaited,
    // so visibleCellsChanged() can go out before the choice is saved.
    m_visible = visible;
    recomputeExtremes();
    storeVisibleCells(visible);
    Q_EMIT visibleCellsChanged();
}

std::optional<CloudHistoryController::ChannelExtremesRead>
BattCollectCloudDataController::channelExtremesToRead() const
{
    return ChannelExtremesRead { m_visible, kExtremesDecimals };
}

void BattCollectCloudDataController::committingRead(const HistoryPeriodRead& read)
{
    // Cells ticked meanwhile are computed afresh once the rows are in.
    if (read.extremesOf != m_visible)
        return;
    // commitRows() has already swapped in the new list, so this marks it as done and the updated()
    // handler skips its own pass. After the early return above the old pointer stays and the
    // handler recomputes.
    m_extremesOf = sharedDataList();
    m_extremes = read.channelExtremes;
}

void BattCollectCloudDataController::recomputeExtremes()
{
    // Holding the shared pointer keeps that list alive, so its address cannot be reused by a later
    // list and the comparison stays reliable.
    m_extremesOf = sharedDataList();
    m_extremes = computeHistoryChannelExtremes(
        *m_extremesOf, int(family().values.size()), kCells, m_visible, kExtremesDecimals);
    Q_EMIT statisticsChanged();
}

QCoro::Task<void> BattCollectCloudDataController::storeVisibleCells(quint32 visible)
{
    // The controller may be destroyed while the save is awaited; after that only locals and this
    // guarded pointer are used.
    QPointer<BattCollectCloudDataController> self(this);
    StorageService& storage = StorageService::instance();
    const QString id = deviceModel().deviceId;
    // Only this field changes: the last query range beside it stays.
    const DeviceSettings settings = storage.getDeviceSettingsOrDefault(id).copyWith(
        { .battVisibleCellIndices = historyChannelMaskText(visible, kCells) });
    if (!co_await storage.saveDeviceSettings(id, settings))
        qDebug().noquote() << QString::fromUtf8("保存可见串号配置失败: ")
                + QString::fromUtf8("the store refused it");
    if (self)
        Q_EMIT self->visibleCellsStored();
}

QList<HistoryCellSeries> BattCollectCloudDataController::cellSeries(const QList<int>& cells, int columns)
{
    return m_cellSeries.series(sharedDataList(), cells, columns);
}

QList<int> BattCollectCloudDataController::missingCellSeries(const QList<int>& cells, int columns)
{
    return m_cellSeries.missing(sharedDataList(), cells, columns);
}

void BattCollectCloudDataController::addCellSeries(const std::shared_ptr<const std::vector<HistoryRow>>& rows,
    const QList<int>& cells, QList<HistoryCellSeries> built)
{
    // Series of rows a newer result has replaced are dropped.
    if (rows == sharedDataList())
        m_cellSeries.add(cells, std::move(built));
}

BattCollectCloudDataController::StatisticsFigures BattCollectCloudDataController::statisticsFigures() const
{
    StatisticsFigures out;
    const QString none = QStringLiteral("--");
    // Every figure with its unit.
    const QStringList units { QStringLiteral(" V"), QStringLiteral(" A"), QString::fromUtf8(" ℃"),
        QString::fromUtf8(" ℃") };
    for (int row = 0; row < 4; ++row) {
        // Rows 0 to 3 are the family's series of the same index, and units follows that order.
        const HistoryStats s = statistics(row);
        out[size_t(row)] = { std::make_pair(s.min + units[row], s.minTime),
            std::make_pair(s.average + units[row], none), std::make_pair(s.max + units[row], s.maxTime) };
    }
    const HistoryChannelExtremes& e = m_extremes;
    const QString cell = QString::fromUtf8("串 ");
    // A lowest channel "5" at "3.201" reads "5串 3.201 V".
    out[4] = { std::make_pair(e.minChannel + cell + e.min + units[0], e.minTime), std::make_pair(none, none),
        std::make_pair(e.maxChannel + cell + e.max + units[0], e.maxTime) };
    return out;
}

void BattCollectCloudDataController::switchTab(int tab)
{
    // start() restarts a running timer, so two taps before the loop turns lead to one switch, to
    // the later tab.
    m_pendingTab = tab;
    setSwitching(true);
    m_tabTimer.start();
    m_pauseTimer.start(); // a new tap starts the pause again
}

void BattCollectCloudDataController::onClose()
{
    m_tabTimer.stop();
    m_pauseTimer.stop();
}

void BattCollectCloudDataController::setSwitching(bool on)
{
    // Further taps within a pause send no second signal.
    if (on == m_switching)
        return;
    m_switching = on;
    Q_EMIT switchingChannelChanged();
}
