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
    if (const auto cells = settings ? settings->battVisibleCells() : std::nullopt) {
        m_visible = 0;
        for (int i = 0; i < kCells; ++i)
            if (cells->at(i))
                m_visible |= 1u << i;
    }
    // Connected before any page: the extremes are current when a page
    // hears of new rows.
    connect(this, &CloudHistoryController::updated, this, [this] {
        if (sharedDataList() != m_extremesOf)
            recomputeExtremes();
    });
}

void BattCollectCloudDataController::setVisibleCells(const QList<bool>& flags)
{
    quint32 visible = m_visible;
    for (int i = 0; i < kCells && i < flags.size(); ++i)
        visible = flags[i] ? visible | (1u << i) : visible & ~(1u << i);
    setVisibleCellMask(visible);
}

void BattCollectCloudDataController::setVisibleCellMask(quint32 visible)
{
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
    m_extremesOf = sharedDataList();
    m_extremes = read.channelExtremes;
}

void BattCollectCloudDataController::recomputeExtremes()
{
    m_extremesOf = sharedDataList();
    m_extremes = computeHistoryChannelExtremes(
        *m_extremesOf, int(family().values.size()), kCells, m_visible, kExtremesDecimals);
    Q_EMIT statisticsChanged();
}

QCoro::Task<void> BattCollectCloudDataController::storeVisibleCells(quint32 visible)
{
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
