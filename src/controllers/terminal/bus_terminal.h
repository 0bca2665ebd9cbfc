#pragma once

#include "controllers/terminal/cyclic_sender.h"
#include "models/device_model.h"
#include "platform/broadcast.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QVariantMap>

#include <functional>
#include <limits>

class QSettings;

// How a terminal reaches its device: the parameter stream it listens to and
// the command path (true when the frame left; nothing leaves while the broker
// is not connected).
struct TerminalLink {
    std::function<Subscription(const QString& deviceId, std::function<void(const QVariantMap&)>)> listen;
    std::function<bool(const QString& deviceId, int command, const QList<int>& payload)> send;
};

// What the serial and CAN terminals share: the device and its control-right
// guard, the parameter subscription and the query sent at the start, the
// sent and received counters with the clear command, and cyclic sending.
//
// Sends the user asked for that the link does not take are reported with
// "send_failed" ("not_connected") and change nothing (no count, no row, no
// history). Clears and settings change the page even when their command could
// not leave: they are the page's own state.
class BusTerminal : public QObject
{
    Q_OBJECT
public:
    struct Setup {
        int queryCommand;
        int clearCommand;
        QString guardToastKey;
        QString minCycleText; // the toast of a period below the minimum
    };

    BusTerminal(DeviceModel device, TerminalLink link, Setup setup, QObject* parent = nullptr);
    ~BusTerminal() override;

    // Loads the stored values, subscribes to the parameter stream, then queries
    // the device. Called once by the page.
    void start();

    const DeviceModel& device() const { return m_device; }
    const QString& deviceId() const { return m_device.deviceId; }
    // Shared to this account without the control right.
    bool controlDenied() const;
    // The guard of every action that commands the device: the warning and false.
    bool checkControlRight() const;
    // The same verdict for a page that knows only whether control is denied
    // (a settings page over the terminal): true when the action may go on,
    // else the warning with the terminal's key and false.
    static bool controlVerdict(bool controlDenied, const QString& toastKey);

    qint64 txCount() const { return m_txCount; }
    qint64 rxCount() const { return m_rxCount; }

    // "clear_receive": guarded; sends the clear command, then zeroes both
    // counters and empties what the page received.
    void clearReceive();

    // Cyclic sending: switching on is guarded and needs a period of at least
    // 100 ms (else the error toast, and it stays off).
    bool isCycleSending() const { return m_cycle.isRunning(); }
    void setCycleSending(bool on);
    int cyclePeriod() const { return m_cyclePeriod; }
    // An edit of the period field: stops cyclic sending first; a whole number
    // of at least 100 becomes the period and is stored.
    void editPeriod(const QString& text);

    // The preference store, none before it is open.
    static QSettings* preferences();

signals:
    void countersChanged();
    void cycleSendingChanged(bool on);
    // Options or settings shown by the page changed.
    void stateChanged();

protected:
    // One command; true when the link took the frame.
    bool command(int code, const QList<int>& payload = {});
    // A send the user asked for: on failure the "send_failed" toast.
    bool userSend(int code, const QList<int>& payload);
    void addTx(qint64 n);
    void addRx(qint64 n);
    // The local time now: the instant and the local clock time
    // QDateTime::currentDateTime() gives, read once a millisecond (the
    // frames of one burst share it) as an offset from UTC, the zone's
    // offset taken once a second.
    QDateTime now();

    virtual void loadStored(QSettings* prefs) = 0;
    virtual void saveSettings() = 0;
    virtual void handleParameter(const QVariantMap& message) = 0;
    virtual void clearLocal() = 0;
    // A tick of cyclic sending: the page's "send now".
    virtual void sendTick() = 0;

    int m_cyclePeriod = 1000;

private:
    DeviceModel m_device;
    TerminalLink m_link;
    Setup m_setup;
    Subscription m_parameters;
    CyclicSender m_cycle;
    qint64 m_txCount = 0;
    qint64 m_rxCount = 0;
    qint64 m_nowMs = -1;
    QDateTime m_now;
    qint64 m_offsetSecond = std::numeric_limits<qint64>::min();
    int m_offset = 0; // seconds east of UTC in that second
};
