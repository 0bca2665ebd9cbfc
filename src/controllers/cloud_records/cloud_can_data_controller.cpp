#include "controllers/cloud_records/cloud_can_data_controller.h"

#include <nlohmann/json.hpp>

namespace
{
// A flag cell: true 1, false or absent 0, an integer itself; none otherwise.
std::optional<qint64> flagOf(const nlohmann::json& record, size_t index)
{
    if (record.size() <= index || record[index].is_null())
        return 0;
    const nlohmann::json& cell = record[index];
    if (cell.is_boolean())
        return cell.get<bool>() ? 1 : 0;
    if (cell.is_number_integer())
        return cell.get<qint64>();
    return std::nullopt;
}

const nlohmann::json* cellAt(const nlohmann::json& record, size_t index)
{
    return record.size() > index ? &record[index] : nullptr;
}
}

QString CanCloudDataRow::copyText() const
{
    return time + QString::fromUtf8(",帧类型:") + frameType + QString::fromUtf8(",帧ID:") + frameId
        + QString::fromUtf8(",数据:") + data;
}

QString CanCloudDataRow::cellText(int column) const
{
    switch (column) {
    case 0:
        return QString::fromUtf8("接收");
    case 1:
        return time;
    case 2:
        return frameType;
    case 3:
        return frameId;
    case 4:
        return data;
    default:
        return {};
    }
}

QString CanCloudDataRow::columnTitle(int column)
{
    static const char* const kTitles[kColumns] = { "方向", "时间标识", "帧类型", "帧ID", "数据" };
    return column >= 0 && column < kColumns ? QString::fromUtf8(kTitles[column]) : QString();
}

CanCellLook CanCloudDataRow::columnLook(int column)
{
    switch (column) {
    case 0:
        return CanCellLook::Receive;
    case 3:
        return CanCellLook::MonoSemiBold;
    case 4:
        return CanCellLook::Mono;
    default:
        return CanCellLook::Plain;
    }
}

CloudCanDataController::CloudCanDataController(DeviceModel device, QObject* parent)
    : CloudRecordController(RecordKind::Can, std::move(device), parent)
{
}

void CloudCanDataController::setFrameFormat(int value)
{
    if (value == m_frameFormat)
        return;
    m_frameFormat = value;
    Q_EMIT filtersChanged();
}

void CloudCanDataController::setFrameType(int value)
{
    if (value == m_frameType)
        return;
    m_frameType = value;
    Q_EMIT filtersChanged();
}

QString CloudCanDataController::frameTypeText(qint64 extended, qint64 remote)
{
    if (extended == 0 && remote == 0)
        return QString::fromUtf8("标准数据帧");
    if (extended == 1 && remote == 0)
        return QString::fromUtf8("扩展数据帧");
    if (extended == 0 && remote == 1)
        return QString::fromUtf8("标准远程帧");
    if (extended == 1 && remote == 1)
        return QString::fromUtf8("扩展远程帧");
    return QString::fromUtf8("未知");
}

std::optional<QList<CanCloudDataRow>> CloudCanDataController::rowsOf(const nlohmann::json* values)
{
    QList<CanCloudDataRow> rows;
    if (!values)
        return rows;
    if (!values->is_array())
        return std::nullopt;
    rows.reserve(qsizetype(values->size()));
    for (auto it = values->rbegin(); it != values->rend(); ++it) {
        const nlohmann::json& record = *it;
        if (!record.is_array())
            return std::nullopt;
        const auto extended = flagOf(record, 3);
        const auto remote = flagOf(record, 4);
        if (!extended || !remote)
            return std::nullopt;
        rows.append({ QString::fromUtf8("接收"), RecordHistoryClient::timeOfDay(cellAt(record, 0)),
            frameTypeText(*extended, *remote), RecordHistoryClient::cellText(cellAt(record, 2)),
            RecordHistoryClient::cellText(cellAt(record, 1)) });
    }
    return rows;
}

ApiService::Params CloudCanDataController::queryFilters() const
{
    return { { QString::fromUtf8("can_extd"), m_frameFormat },
        { QString::fromUtf8("can_rtr"), m_frameType } };
}

CloudRecordController::ReadRecords CloudCanDataController::recordReader()
{
    // The controller outlives the step that shows: its query drops a
    // reading it no longer waits for.
    auto* self = this;
    return [self](const nlohmann::json* values) -> std::optional<ShowRecords> {
        auto rows = rowsOf(values);
        if (!rows)
            return std::nullopt;
        return ShowRecords([self, rows = std::move(*rows)]() mutable {
            self->m_rows = std::move(rows);
            Q_EMIT self->rowsChanged();
        });
    };
}
