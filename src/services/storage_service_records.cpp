// The typed records of the preference store: the cached device list, the home
// card order and the per-device view settings.
#include "services/storage_service.h"

#include "models/device_identity.h"
#include "models/device_model.h"
#include "models/device_settings.h"
#include "models/home_card_model.h"
#include "platform/json_depth.h"

#include <QDebug>

#include <nlohmann/json.hpp>

namespace
{

const QString kDeviceList = QStringLiteral("device_list");
const QString kHomeCardList = QStringLiteral("home_card_list");
const QString kDeviceSettings = QStringLiteral("device_settings_");

template <class T> QString listText(const QList<T>& items)
{
    auto list = nlohmann::ordered_json::array();
    for (const auto& item : items)
        list.push_back(item.toJson());
    return QString::fromStdString(list.dump());
}

// One bad element makes the whole list unreadable: the reader throws.
template <class T> QList<T> readList(const QString& text)
{
    const auto j = jsondepth::parse<nlohmann::json>(text.toStdString());
    if (!j.is_array())
        throw JsonFormatError("the stored value is not a list");
    QList<T> out;
    out.reserve(qsizetype(j.size()));
    for (const auto& element : j)
        out << T::fromJson(element);
    return out;
}

}

QCoro::Task<bool> StorageService::saveDeviceList(const QList<DeviceModel>& devices)
{
    return saveString(kDeviceList, listText(devices));
}

QList<DeviceModel> StorageService::getDeviceList() const
{
    const auto text = getString(kDeviceList);
    if (!text)
        return {};
    try {
        return readList<DeviceModel>(*text);
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("解析设备列表失败: ") + QString::fromUtf8(e.what());
        return {};
    }
}

QCoro::Task<bool> StorageService::saveHomeCardList(const QList<HomeCardModel>& cards)
{
    return saveString(kHomeCardList, listText(cards));
}

QList<HomeCardModel> StorageService::getHomeCardList() const
{
    const auto text = getString(kHomeCardList);
    if (!text)
        return {};
    try {
        return readList<HomeCardModel>(*text);
    } catch (const std::exception&) {
        return {};
    }
}

QCoro::Task<bool> StorageService::saveDeviceSettings(const QString& deviceId, const DeviceSettings& settings)
{
    // The id becomes part of a key: refuse anything that is not a plain id.
    if (!DeviceId::isSafeForPath(deviceId)) {
        qDebug().noquote() << QStringLiteral("保存设备设置失败: ") + DeviceId::unsafeIdError(deviceId);
        co_return false;
    }
    co_return co_await saveString(
        kDeviceSettings + deviceId, QString::fromStdString(settings.toJson().dump()));
}

std::optional<DeviceSettings> StorageService::getDeviceSettings(const QString& deviceId) const
{
    if (!DeviceId::isSafeForPath(deviceId))
        return std::nullopt;
    const auto text = getString(kDeviceSettings + deviceId);
    if (!text)
        return std::nullopt;
    try {
        const auto j = jsondepth::parse<nlohmann::json>(text->toStdString());
        if (!j.is_object())
            throw JsonFormatError("the stored settings are not an object");
        return DeviceSettings::fromJson(j);
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("解析设备设置失败: ") + QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

DeviceSettings StorageService::getDeviceSettingsOrDefault(const QString& deviceId) const
{
    if (auto stored = getDeviceSettings(deviceId))
        return *stored;
    return DeviceSettings(deviceId);
}
