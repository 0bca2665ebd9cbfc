// Home cards, device-list filters and counts of the device registry.
#include "controllers/device_controller.h"

#include "services/storage_service.h"
#include "utils/device_type_mapping.h"

#include <QPointer>

#include <algorithm>
#include <vector>

namespace
{

const QString kCardsNotSaved = QStringLiteral("首页卡片未能保存");

const HomeCardModel* firstCard(const QList<HomeCardModel>& cards, const QString& deviceId)
{
    for (const auto& c : cards)
        if (c.deviceId == deviceId)
            return &c;
    return nullptr;
}

} // namespace

void DeviceController::_loadHomeCards()
{
    _homeCards = StorageService::instance().getHomeCardList();
    emit homeCardsChanged();
}

QCoro::Task<Result<bool>> DeviceController::addToHomeCards(QString deviceId)
{
    if (firstCard(_homeCards, deviceId))
        co_return Result<bool>::success(false);
    qint64 position = 1;
    if (!_homeCards.isEmpty()) {
        position = _homeCards.first().position;
        for (const auto& c : _homeCards)
            position = std::max(position, c.position);
        ++position;
    }
    _homeCards.append(HomeCardModel(deviceId, position));
    emit homeCardsChanged();
    const QList<HomeCardModel> cards = _homeCards;
    const bool saved = co_await StorageService::instance().saveHomeCardList(cards);
    if (!saved)
        co_return Result<bool>::failure(kCardsNotSaved);
    co_return Result<bool>::success(true);
}

QCoro::Task<Result<void>> DeviceController::addAllDevicesToHomeCards()
{
    _homeCards.clear();
    for (int i = 0; i < _devices.size(); ++i)
        _homeCards.append(HomeCardModel(_devices[i].deviceId, i));
    emit homeCardsChanged();
    const QList<HomeCardModel> cards = _homeCards;
    const bool saved = co_await StorageService::instance().saveHomeCardList(cards);
    co_return saved ? Result<void>::success() : Result<void>::failure(kCardsNotSaved);
}

QCoro::Task<Result<void>> DeviceController::removeFromHomeCards(QString deviceId)
{
    _homeCards.removeIf([&](const HomeCardModel& c) { return c.deviceId == deviceId; });
    emit homeCardsChanged();
    const QList<HomeCardModel> cards = _homeCards;
    const bool saved = co_await StorageService::instance().saveHomeCardList(cards);
    co_return saved ? Result<void>::success() : Result<void>::failure(kCardsNotSaved);
}

QCoro::Task<void> DeviceController::updateCardPositions(QStringList deviceIds)
{
    // The first card of each id, found once rather than per id.
    QHash<QString, int> cardAt;
    cardAt.reserve(_homeCards.size());
    for (int i = int(_homeCards.size()) - 1; i >= 0; --i)
        cardAt.insert(_homeCards[i].deviceId, i);
    for (int i = 0; i < deviceIds.size(); ++i) {
        const auto it = cardAt.constFind(deviceIds[i]);
        if (it != cardAt.constEnd())
            _homeCards[*it].position = i;
    }
    emit homeCardsChanged();
    // The save runs on; its outcome reaches nobody.
    auto save = StorageService::instance().saveHomeCardList(_homeCards);
    Q_UNUSED(save);
    co_return;
}

QList<DeviceModel> DeviceController::getHomeCardDevices() const
{
    // A device with several cards sorts by the position of its first card.
    QHash<QString, qint64> firstPosition;
    firstPosition.reserve(_homeCards.size());
    for (const auto& card : _homeCards)
        if (!firstPosition.contains(card.deviceId))
            firstPosition.insert(card.deviceId, card.position);
    struct Shown {
        qint64 position;
        int device;
    };
    std::vector<Shown> shown;
    shown.reserve(size_t(_homeCards.size()));
    for (const auto& card : _homeCards) {
        const int at = _indexOf(card.deviceId);
        if (at >= 0 && _passesFilters(_devices[at]))
            shown.push_back({ firstPosition.value(card.deviceId), at });
    }
    std::stable_sort(
        shown.begin(), shown.end(), [](const Shown& a, const Shown& b) { return a.position < b.position; });
    QList<DeviceModel> devices;
    devices.reserve(qsizetype(shown.size()));
    for (const auto& s : shown)
        devices.append(_devices[s.device]);
    return devices;
}

// ---- filters ----

bool DeviceController::_passesFilters(const DeviceModel& d) const
{
    if (m_filterOnlineOnly && !d.deviceOnline)
        return false;
    if (m_useTypeFilter && !m_filterType.isEmpty()
        && DeviceTypeMapping::getCategoryName(d.deviceType) != m_filterType)
        return false;
    if (m_filterGroupId && d.groupId != m_filterGroupId)
        return false;
    if (m_filterConnectionType && d.connectionType != *m_filterConnectionType)
        return false;
    if (!m_searchKeyword.isEmpty()) {
        const QString k = m_searchKeyword.toLower();
        if (!d.deviceId.toLower().contains(k) && !d.deviceName.toLower().contains(k))
            return false;
    }
    return true;
}

QList<DeviceModel> DeviceController::getFilteredDevices() const
{
    QList<DeviceModel> shown;
    for (const auto& d : _devices)
        if (_passesFilters(d))
            shown.append(d);
    return shown;
}

QList<int> DeviceController::getFilteredDeviceIndices() const
{
    QList<int> shown;
    for (int i = 0; i < int(_devices.size()); ++i)
        if (_passesFilters(_devices[i]))
            shown.append(i);
    return shown;
}

void DeviceController::setFilterOnlineOnly(bool onlineOnly)
{
    if (m_filterOnlineOnly == onlineOnly)
        return;
    m_filterOnlineOnly = onlineOnly;
    emit filtersChanged();
}

void DeviceController::setFilterType(const std::optional<QString>& type)
{
    const bool on = type && !type->isEmpty();
    if (on == m_useTypeFilter && (!on || *type == m_filterType))
        return;
    m_useTypeFilter = on;
    if (on)
        m_filterType = *type;
    emit filtersChanged();
}

void DeviceController::setFilterGroupId(std::optional<qint64> groupId)
{
    if (m_filterGroupId == groupId)
        return;
    m_filterGroupId = groupId;
    emit filtersChanged();
}

void DeviceController::setFilterConnectionType(std::optional<ConnectionType> type)
{
    if (m_filterConnectionType == type)
        return;
    m_filterConnectionType = type;
    emit filtersChanged();
}

void DeviceController::setSearchKeyword(const QString& keyword)
{
    if (m_searchKeyword == keyword)
        return;
    m_searchKeyword = keyword;
    emit filtersChanged();
}

// ---- counts ----

int DeviceController::totalDeviceCount() const
{
    return int(_devices.size());
}

int DeviceController::onlineDeviceCount() const
{
    return int(
        std::count_if(_devices.begin(), _devices.end(), [](const DeviceModel& d) { return d.deviceOnline; }));
}

int DeviceController::offlineDeviceCount() const
{
    return totalDeviceCount() - onlineDeviceCount();
}
