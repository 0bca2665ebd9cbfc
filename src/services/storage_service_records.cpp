// The typed records of the preference store: the cached device list, the home
// card order and the per-device view settings.
#include "services/storage_service.h"

#include "models/device_identity.h"
#include "models/device_model.h"
#include "models/device_settings.h"
#include "models/home_card_model.h"
#include "platform/json_depth.h"
#include "platform/off_thread.h"

#include <QDebug>
#include <QFile>
#include <QSaveFile>
#include <QSettings>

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
template <class T> QList<T> readList(std::string_view text)
{
    const auto j = jsondepth::parse<nlohmann::json>(text);
    if (!j.is_array())
        throw JsonFormatError("the stored value is not a list");
    QList<T> out;
    out.reserve(qsizetype(j.size()));
    for (const auto& element : j)
        out << T::fromJson(element);
    return out;
}

void logUnreadableDeviceList(const std::exception& e)
{
    qDebug().noquote() << QStringLiteral("解析设备列表失败: ") + QString::fromUtf8(e.what());
}

// The list as the compact JSON text of its cache forms, written one element at
// a time: only one element's text exists at once. Runs on the writer's thread.
bool writeDeviceListFile(const QString& path, const QList<DeviceModel>& devices)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    try {
        file.write("[", 1);
        for (qsizetype i = 0; i < devices.size(); ++i) {
            if (i > 0)
                file.write(",", 1);
            const std::string element = devices[i].toJson().dump();
            file.write(element.data(), qint64(element.size()));
        }
        file.write("]", 1);
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("设备列表未能写入缓存: ") + QString::fromUtf8(e.what());
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

struct DeviceListFile {
    bool found = false;
    QList<DeviceModel> devices;
};

// Throws when the file is there but does not read as a list of devices.
DeviceListFile readDeviceListFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.readAll();
    return { true, readList<DeviceModel>(std::string_view(text.constData(), size_t(text.size()))) };
}

}

QCoro::Task<bool> StorageService::saveDeviceList(QList<DeviceModel> devices)
{
    if (!isOpen())
        co_return false;
    const std::weak_ptr<int> alive = m_lifetime;
    auto write = [file = m_deviceListFile, devices = std::move(devices)] {
        return writeDeviceListFile(file, devices);
    };
    QCoro::Task<bool> writing = offthread::run(*m_writer, std::move(write));
    const bool written = co_await writing;
    if (alive.expired())
        co_return false;
    if (written && m_settings->contains(kDeviceList)) {
        // The file is read first from now on: the old copy only weighs on the
        // preference file.
        m_settings->remove(kDeviceList);
        m_settings->sync();
    }
    co_return written;
}

QList<DeviceModel> StorageService::getDeviceList() const
{
    if (!isOpen())
        return {};
    try {
        DeviceListFile read = readDeviceListFile(m_deviceListFile);
        if (read.found)
            return std::move(read.devices);
    } catch (const std::exception& e) {
        logUnreadableDeviceList(e);
        return {};
    }
    return readStoredDeviceList();
}

QCoro::Task<QList<DeviceModel>> StorageService::loadDeviceList()
{
    if (!isOpen())
        co_return QList<DeviceModel>();
    const std::weak_ptr<int> alive = m_lifetime;
    auto readFile = [file = m_deviceListFile]() -> std::optional<DeviceListFile> {
        try {
            return readDeviceListFile(file);
        } catch (const std::exception& e) {
            logUnreadableDeviceList(e);
            return std::nullopt;
        }
    };
    QCoro::Task<std::optional<DeviceListFile>> reading = offthread::run(*m_writer, std::move(readFile));
    std::optional<DeviceListFile> read = co_await reading;
    if (alive.expired() || !read)
        co_return QList<DeviceModel>();
    if (read->found)
        co_return std::move(read->devices);
    co_return readStoredDeviceList();
}

QList<DeviceModel> StorageService::readStoredDeviceList() const
{
    const auto text = getString(kDeviceList);
    if (!text)
        return {};
    try {
        return readList<DeviceModel>(text->toStdString());
    } catch (const std::exception& e) {
        logUnreadableDeviceList(e);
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
        return readList<HomeCardModel>(text->toStdString());
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("读取首页卡片列表失败: ")
                + QString::fromUtf8(e.what()).left(300);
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
    // Saved at every history query: the disk's part off this thread.
    co_return co_await setValueOnWriter(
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
