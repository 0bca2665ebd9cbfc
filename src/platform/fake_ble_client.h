#pragma once

#include "platform/ble_client.h"

#include <QHash>

// A Bluetooth LE client without a radio, for the tests, the screenshots and
// the local demo: its adapter state, scan results and failures are set by
// hand, and a connect or disconnect can be held until the caller lets it end.
class FakeBleClient final : public BleClient
{
    Q_OBJECT
public:
    explicit FakeBleClient(QObject* parent = nullptr);

    AdapterState adapter = AdapterState::On;
    QString reason = QStringLiteral("no Bluetooth adapter");
    QString scanStartError; // startScan answers it
    QList<BleDevice> results; // delivered once a scan has started
    QString scanStreamError; // reported on the result stream after the results
    QString connectError;
    QString disconnectError;
    bool holdConnects = false; // answer only on finishConnects()
    bool holdDisconnects = false; // answer only on finishDisconnects()

    int scans = 0;
    int stops = 0;
    int connects = 0;
    int disconnects = 0;
    QList<QList<QUuid>> filters;

    AdapterState adapterState() const override { return adapter; }
    QString unavailableReason() const override { return reason; }
    QString startScan(const QList<QUuid>& serviceUuids) override;
    void stopScan() override;
    void connectDevice(const BleDevice& device, Done done) override;
    void disconnectDevice(const BleDevice& device, Done done) override;
    LinkState linkState(const QString& deviceId) const override;

    void finishConnects();
    void finishDisconnects();
    // The device ends the link by itself.
    void dropLink(const QString& deviceId);

private:
    void answerConnect(const BleDevice& device, const Done& done);
    void answerDisconnect(const BleDevice& device, const Done& done);

    QHash<QString, LinkState> m_states;
    QList<std::pair<BleDevice, Done>> m_heldConnects;
    QList<std::pair<BleDevice, Done>> m_heldDisconnects;
};
