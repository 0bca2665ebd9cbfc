/*
 * Mirrors the registry's home cards in a device list and a parallel id list, where one index means
 * the same card in both. Registry notices are gathered into one zero-delay timer; when it fires,
 * both lists are read again and cardsChanged goes out. A move works on the ids last read and hands
 * the new order to the registry, which is held through a QPointer and tested before use.
 */
#include "controllers/home_cards_model.h"

#include "controllers/device_controller.h"
#include "utils/request_feedback.h"

#include <QTimer>

HomeCardsModel::HomeCardsModel(QPointer<DeviceController> devices, QObject* parent)
    : QObject(parent)
    , m_controller(std::move(devices))
{
    if (m_controller) {
        // The counts are told at once, the cards only when the timer fires.
        connect(m_controller, &DeviceController::devicesVersionChanged, this, [this] {
            emit countsChanged();
            scheduleRebuild();
        });
        connect(m_controller, &DeviceController::homeCardsChanged, this, &HomeCardsModel::scheduleRebuild);
        connect(m_controller, &DeviceController::filtersChanged, this, &HomeCardsModel::scheduleRebuild);
    }
    // Called directly, without cardsChanged: nobody can be connected to the model yet.
    rebuild();
}

void HomeCardsModel::scheduleRebuild()
{
    // Several list-level notices in one turn read the cards once.
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QTimer::singleShot(0, this, [this] {
        rebuild();
        emit cardsChanged();
    });
}

void HomeCardsModel::rebuild()
{
    // Cleared before the read, so that a notice raised by it or by a cardsChanged slot schedules
    // another pass.
    m_rebuildPending = false;
    m_devices = m_controller ? m_controller->getHomeCardDevices() : QList<DeviceModel> {};
    m_ids.clear();
    m_ids.reserve(m_devices.size());
    for (const auto& d : std::as_const(m_devices))
        m_ids << d.deviceId;
}

bool HomeCardsModel::move(int from, int to)
{
    if (!m_controller || from < 0 || from >= m_ids.size() || to < 0 || to >= m_ids.size())
        return false;
    QStringList order = m_ids;
    // takeAt shortens the list before the insert, so `to` is the index in the finished order: with
    // a, b, c, move(0, 2) gives b, c, a. m_ids itself changes only at the next rebuild.
    order.insert(to, order.takeAt(from));
    m_controller->updateCardPositions(order);
    return true;
}

QVariant HomeCardsModel::panelArgument(const QString& deviceId) const
{
    if (!m_controller)
        return {};
    return QVariant::fromValue(m_controller->getDeviceRx(deviceId)->value());
}

QCoro::Task<bool> HomeCardsModel::refreshAskedByUser()
{
    // The model may go with its page while the load runs: only locals after the wait.
    const QPointer<DeviceController> controller = m_controller;
    if (!controller)
        co_return false;
    co_await controller->refreshDevices();
    if (!controller)
        co_return false; // the registry went meanwhile: nobody to tell
    if (controller->lastLoadFailed()) {
        RequestFeedback::showFailure();
        co_return false;
    }
    co_return true;
}
