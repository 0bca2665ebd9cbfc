/*
 * Answers scans and link requests from preset fields and counts each call. A link request returns
 * at once; its answer comes from a zero-delay timer or, when held, synchronously inside
 * finishConnects() or finishDisconnects(). Both routes end in answerConnect() or
 * answerDisconnect(), which settle m_states before running the caller's callback.
 */
#include "platform/fake_ble_client.h"

#include <QPointer>
#include <QTimer>

FakeBleClient::FakeBleClient(QObject* parent)
    : BleClient(parent)
{
}

// An empty return means the scan started. Results and stream error are copied into the timer at
// that moment, so changing the fields afterwards does not alter this scan's delivery.
QString FakeBleClient::startScan(const QList<QUuid>& serviceUuids)
{
    ++scans;
    filters.append(serviceUuids);
    if (adapter == AdapterState::Unavailable)
        return reason;
    if (!scanStartError.isEmpty())
        return scanStartError;
    // The results arrive as a radio's would: after the scan has started.
    QTimer::singleShot(0, this, [this, found = results, error = scanStreamError] {
        if (!found.isEmpty())
            emit scanResults(found);
        if (!error.isEmpty())
            emit scanError(error);
    });
    return {};
}

void FakeBleClient::stopScan()
{
    ++stops;
}

void FakeBleClient::connectDevice(const BleDevice& device, Done done)
{
    ++connects;
    m_states.insert(device.id, LinkState::Connecting);
    if (holdConnects) {
        m_heldConnects.append({ device, std::move(done) });
        return;
    }
    // connectError is read when the timer fires, so a value set after this call still decides the
    // outcome.
    QTimer::singleShot(0, this, [this, device, done = std::move(done)] { answerConnect(device, done); });
}

void FakeBleClient::disconnectDevice(const BleDevice& device, Done done)
{
    ++disconnects;
    if (holdDisconnects) {
        m_states.insert(device.id, LinkState::Disconnecting);
        m_heldDisconnects.append({ device, std::move(done) });
        return;
    }
    QTimer::singleShot(0, this, [this, device, done = std::move(done)] { answerDisconnect(device, done); });
}

BleClient::LinkState FakeBleClient::linkState(const QString& deviceId) const
{
    return m_states.value(deviceId, LinkState::Disconnected);
}

void FakeBleClient::finishConnects()
{
    // Emptying the member first keeps the walked list stable: a callback that calls
    // connectDevice() while holding is on queues for the next finishConnects().
    const auto held = std::exchange(m_heldConnects, {});
    for (const auto& [device, done] : held)
        answerConnect(device, done);
}

void FakeBleClient::finishDisconnects()
{
    const auto held = std::exchange(m_heldDisconnects, {});
    for (const auto& [device, done] : held)
        answerDisconnect(device, done);
}

void FakeBleClient::dropLink(const QString& deviceId)
{
    // Removing the entry is enough, since linkState() reports an absent id as Disconnected.
    m_states.remove(deviceId);
    emit linkStateChanged(deviceId, LinkState::Disconnected);
}

void FakeBleClient::answerConnect(const BleDevice& device, const Done& done)
{
    if (connectError.isEmpty()) {
        m_states.insert(device.id, LinkState::Connected);
        emit linkStateChanged(device.id, LinkState::Connected);
    } else {
        m_states.remove(device.id);
    }
    if (done)
        done(connectError);
}

void FakeBleClient::answerDisconnect(const BleDevice& device, const Done& done)
{
    if (disconnectError.isEmpty()) {
        m_states.remove(device.id);
        emit linkStateChanged(device.id, LinkState::Disconnected);
    } else {
        // A failed disconnect leaves the link up, so a held Disconnecting state goes back to
        // Connected, without a signal.
        m_states.insert(device.id, LinkState::Connected);
    }
    if (done)
        done(disconnectError);
}
