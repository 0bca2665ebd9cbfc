// The alarm limits of every device, taken into the registry's list.
#include "controllers/device_controller.h"

#include "models/exceed_limit.h"
#include "platform/off_thread.h"
#include "services/api_service.h"

#include <QDebug>
#include <QPointer>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace device_controller_limits
{

void logLine(const QString& text)
{
    qDebug().noquote() << text;
}

// The limits of the listed devices, in list order, as one pass over the list
// would take them up to the first device whose entry is no limits object.
struct LimitsOfList {
    struct Entry {
        int at = 0;
        QString deviceId;
        ExceedLimitV2 limits;
    };
    std::vector<Entry> entries;
    std::optional<std::string> error; // what the pass stopped at
    size_t answered = 0; // devices the answer has limits for
};

LimitsOfList limitsOfList(const nlohmann::json& limits, const QHash<QString, int>& indexById)
{
    LimitsOfList out;
    if (!limits.is_object()) {
        out.error = "limit map is not an object";
        return out;
    }
    out.answered = limits.size();
    // A failure at a position: the pass takes nothing from there on.
    std::optional<std::pair<int, std::string>> failure;
    for (const auto& [key, entry] : limits.items()) {
        const QString id = QString::fromStdString(key);
        const auto found = indexById.constFind(id);
        if (found == indexById.constEnd() || (failure && found.value() > failure->first))
            continue;
        try {
            if (!entry.is_object())
                throw std::runtime_error("limits of " + key + " are not an object");
            out.entries.push_back({ found.value(), id, ExceedLimitV2::fromJson(entry) });
        } catch (const std::exception& e) {
            // The map's order is not the list's: the first device in the list counts.
            if (!failure || found.value() < failure->first)
                failure = std::make_pair(found.value(), std::string(e.what()));
        }
    }
    std::sort(out.entries.begin(), out.entries.end(),
        [](const LimitsOfList::Entry& a, const LimitsOfList::Entry& b) { return a.at < b.at; });
    if (failure) {
        std::erase_if(out.entries, [&](const LimitsOfList::Entry& e) { return e.at > failure->first; });
        out.error = failure->second;
    }
    return out;
}

} // namespace device_controller_limits

QCoro::Task<void> DeviceController::_loadExceedLimits()
{
    QPointer<DeviceController> self(this);
    ApiResult limits;
    try {
        limits = co_await ApiService::instance().getAllDevicesExceedLimits();
    } catch (const std::exception& e) {
        if (self)
            device_controller_limits::logLine(
                QStringLiteral("加载设备上下限配置失败: ") + QString::fromUtf8(e.what()));
        co_return;
    }
    if (!self || !limits)
        co_return;
    // Matched with the list and read on the pool (the index is a shared copy);
    // each device's record (the first of its id) then takes its limits here,
    // found again by id, in slices.
    auto match = [answer = std::move(limits).value(), byId = m_indexById] {
        return device_controller_limits::limitsOfList(answer, byId);
    };
    QCoro::Task<device_controller_limits::LimitsOfList> matching = offthread::run(std::move(match));
    device_controller_limits::LimitsOfList matched = co_await matching;
    if (!self)
        co_return;
    offthread::Slices slices;
    for (auto& entry : matched.entries) {
        const int at = _indexOf(entry.deviceId);
        if (at >= 0) {
            DeviceModel& d = _devices[at];
            d.alertPoints = entry.limits.alertPoints;
            d.exceedLimitV2 = std::move(entry.limits);
        }
        if (slices.spent()) {
            co_await slices.turn();
            if (!self)
                co_return;
        }
    }
    offthread::release(std::move(matched.entries));
    if (matched.error) {
        device_controller_limits::logLine(
            QStringLiteral("加载设备上下限配置失败: ") + QString::fromStdString(*matched.error));
        co_return;
    }
    device_controller_limits::logLine(QStringLiteral("已加载 ") + QString::number(matched.answered)
        + QStringLiteral(" 个设备的上下限配置"));
    _syncDeviceRxMap(DeviceChange::Alert);
}
