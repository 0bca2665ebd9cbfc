/*
 * Provides the common working parts of a bus terminal: start-up, control checks, cyclic sending,
 * transmit and receive counts, and a cached local clock. start loads the stored settings, then
 * listens for the device, then sends the query. Commands leave through command, which userSend
 * wraps to tell the user when one was not sent.
 */
#include "controllers/terminal/bus_terminal.h"

#include "controllers/panel/template/control_guard.h"
#include "platform/toast_util.h"
#include "services/device_command_request.h"
#include "services/storage_service.h"
#include "translations/app_translations.h"

BusTerminal::BusTerminal(DeviceModel device, TerminalLink link, Setup setup, QObject* parent)
    : QObject(parent)
    , m_device(std::move(device))
    , m_link(std::move(link))
    , m_setup(std::move(setup))
    , m_cycle([this] { sendTick(); })
{
    connect(&m_cycle, &CyclicSender::runningChanged, this, &BusTerminal::cycleSendingChanged);
}

BusTerminal::~BusTerminal() = default;

void BusTerminal::start()
{
    loadStored(preferences());
    // Listening starts before the query goes out, so that an early answer is not missed.
    if (m_link.listen)
        m_parameters = m_link.listen(deviceId(), [this](const QVariantMap& m) { handleParameter(m); });
    command(m_setup.queryCommand);
}

bool BusTerminal::controlDenied() const
{
    return ControlGuard::isRestricted(m_device);
}

bool BusTerminal::checkControlRight() const
{
    return ControlGuard::check(m_device, m_setup.guardToastKey);
}

void BusTerminal::clearReceive()
{
    if (!checkControlRight())
        return;
    // The send result is not looked at: the counts return to 0 whether or not the command went
    // out.
    command(m_setup.clearCommand);
    m_txCount = 0;
    m_rxCount = 0;
    clearLocal();
    emit countersChanged();
}

void BusTerminal::setCycleSending(bool on)
{
    if (on == isCycleSending())
        return;
    // Stopping needs no control right; only starting is checked.
    if (!on) {
        m_cycle.stop();
        return;
    }
    if (!checkControlRight()) {
        // The state did not change, but the signal makes a switch that already flipped fall back
        // to off.
        emit cycleSendingChanged(false);
        return;
    }
    if (!m_cycle.start(m_cyclePeriod)) {
        ToastUtil::showError(m_setup.minCycleText);
        emit cycleSendingChanged(false);
    }
}

void BusTerminal::editPeriod(const QString& text)
{
    // Sending stops even when the text cannot be parsed; the former period is then kept, and
    // nothing restarts the cycle.
    m_cycle.stop();
    if (const auto period = CyclicSender::parsePeriod(text)) {
        m_cyclePeriod = *period;
        saveSettings();
    }
}

bool BusTerminal::controlVerdict(bool controlDenied, const QString& toastKey)
{
    if (!controlDenied)
        return true;
    ToastUtil::showWarning(tr_(toastKey));
    return false;
}

QSettings* BusTerminal::preferences()
{
    return StorageService::instance().preferences();
}

bool BusTerminal::command(int code, const QList<int>& payload)
{
    // Without a send function the result is false, the same as for a failed send.
    return m_link.send && m_link.send(deviceId(), code, payload);
}

bool BusTerminal::userSend(int code, const QList<int>& payload)
{
    if (command(code, payload))
        return true;
    showCommandNotSent();
    return false;
}

void BusTerminal::addTx(qint64 n)
{
    m_txCount += n;
    emit countersChanged();
}

void BusTerminal::addRx(qint64 n)
{
    m_rxCount += n;
    emit countersChanged();
}

QDateTime BusTerminal::now()
{
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    // Calls within the same millisecond share one value.
    if (ms == m_nowMs)
        return m_now;
    m_nowMs = ms;
    // The zone's offset changes on a whole second only: it is asked for at
    // the first reading of each second, not at every millisecond (each
    // reading of the local time asks the system for its zone again).
    const qint64 second = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    // Seconds are rounded down before 1970 too: -1 ms falls in second -1, where plain division
    // would put it in second 0 and reuse that second's offset.
    if (second != m_offsetSecond) {
        m_offsetSecond = second;
        m_offset = QDateTime::fromMSecsSinceEpoch(ms).offsetFromUtc();
    }
    m_now = QDateTime::fromMSecsSinceEpoch(ms, Qt::OffsetFromUTC, m_offset);
    return m_now;
}
