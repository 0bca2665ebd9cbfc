/*
 * Keeps two set points in integer tenths and turns user moves into output commands. nudge(),
 * release() and setAll() share one path: check the closed state and the guard, change the value,
 * emit changed(), then let sendOutput() build the frame and log it once it has left. Reports
 * travel the other way through acceptReport(), which overwrites the set points without sending, so
 * a report does not trigger a command. Stored history is read in start(), and m_closed is never
 * reset, so a closed controller cannot be started again.
 */
#include "controllers/panel/signal_source/signal_source_controller.h"

#include "models/dc_measurements.h"
#include "platform/router.h"
#include "platform/toast_util.h"
#include "services/device_command_request.h"
#include "services/storage_service.h"
#include "translations/app_translations.h"

#include <QDateTime>
#include <QVariantMap>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{

// max must not be negative: std::clamp is undefined when the upper bound lies below the lower one.
int clampTenths(int value, int max)
{
    return std::clamp(value, 0, max);
}

// A report's raw field as tenths; a record from the cloud may hold anything.
int reportedTenths(qint64 raw)
{
    // Limited before the cast, because narrowing a larger 64-bit value straight to int could turn
    // a huge reading into an unrelated or negative one.
    return int(std::clamp<qint64>(raw, INT_MIN, INT_MAX));
}

double numberOr0(const nlohmann::ordered_json& entry, const char* key)
{
    // The type is tested before get<double>(), which throws on a string; find() on an entry that
    // is no object yields end(), so that gives 0.0 too.
    const auto it = entry.find(key);
    return it != entry.end() && it->is_number() ? it->get<double>() : 0.0;
}

}

SignalSourceController::SignalSourceController(
    std::optional<DeviceModel> device, Options options, QObject* parent)
    : QObject(parent)
    , m_device(std::move(device))
    , m_options(options)
{
}

SignalSourceController::~SignalSourceController()
{
    close();
}

void SignalSourceController::start()
{
    if (!m_device || m_started || m_closed)
        return;
    // Set before any listener is registered, so a second start() cannot subscribe twice.
    m_started = true;
    if (m_options.reports == Reports::Subscribed) {
        m_streams.listenDeviceUpdates(
            m_device->deviceId, this, [this](const DeviceModel& d, DeviceChanges what) {
                // Updates that share no bit with kDeviceReportChanges are skipped. The rest
                // replace the device record but leave the set points alone; those follow the
                // measurement stream.
                if (!m_closed && (what & kDeviceReportChanges))
                    setDevice(d);
            });
    }
    if (m_options.history == History::Stored) {
        loadHistory();
        emit historyChanged();
    }
    if (m_options.reports == Reports::Subscribed) {
        m_streams.listenMeasurements(
            m_device->deviceId, this, [this](const MeasurementPtr& r) { acceptReport(r); });
        // Comes after the subscription and before the query, so the last known report fills the
        // page first and the answer finds a listener. A null or foreign record is dropped by
        // acceptReport().
        acceptReport(m_device->lastMeasurement);
        // The device answers with a report; a link that is down just leaves
        // the values as they are.
        sendDeviceCommand(m_device->deviceId, kCmdQuery, {});
    }
    emit changed();
}

void SignalSourceController::close()
{
    if (m_closed)
        return;
    // Raised before the release, so a callback that still gets through finds the controller
    // closed. The destructor calls close() again, which then returns early.
    m_closed = true;
    m_streams.release();
}

void SignalSourceController::setDevice(DeviceModel device)
{
    if (m_closed)
        return;
    m_device = std::move(device);
    emit changed();
}

bool SignalSourceController::isReadOnly() const
{
    return m_device && m_device->isShared && !m_device->allowControl;
}

// Shows the guard's toast when it holds: every send on a read-only device,
// and with BlocksMovement also every change of a value.
bool SignalSourceController::guardRefuses(bool movement) const
{
    // With BlocksSends a nudge passes here with movement true, moves the value, and is stopped in
    // sendOutput() with movement false; with BlocksMovement it stops at the first call. Either way
    // the user sees one toast.
    if (!isReadOnly() || (movement && m_options.guard != ReadOnlyGuard::BlocksMovement))
        return false;
    ToastUtil::showWarning(tr_("device_share_permission_denied"));
    return true;
}

void SignalSourceController::setTenths(Quantity q, int tenths)
{
    (q == Quantity::Voltage ? m_voltage : m_current) = tenths;
}

bool SignalSourceController::nudge(Quantity q, int deltaTenths)
{
    if (m_closed || deltaTenths == 0)
        return false;
    const int value = tenths(q);
    const int max = maxTenths(q);
    // Tested before the guard, so a button at its limit stays silent on a read-only device too.
    if (deltaTenths < 0 ? value <= 0 : value >= max)
        return false;
    if (guardRefuses(true))
        return false;
    // A report may have left the value out of range: from 120 with a maximum of 100, a nudge of -1
    // gives 119 and lands on 100.
    setTenths(q, clampTenths(value + deltaTenths, max));
    emit changed();
    // The result is ignored: the value keeps its new position and nudge() returns true even if the
    // command did not leave.
    sendOutput();
    return true;
}

bool SignalSourceController::drag(Quantity q, int tenths)
{
    // Tests the guard's condition without calling guardRefuses(), which would show a toast for
    // every movement of the slider; release() shows it once.
    if (m_closed || (isReadOnly() && m_options.guard == ReadOnlyGuard::BlocksMovement))
        return false;
    setTenths(q, clampTenths(tenths, maxTenths(q)));
    emit changed();
    return true;
}

bool SignalSourceController::release(Quantity q, int tenths)
{
    if (m_closed || guardRefuses(true))
        return false;
    setTenths(q, clampTenths(tenths, maxTenths(q)));
    emit changed();
    sendOutput();
    return true;
}

void SignalSourceController::setAll(bool max)
{
    if (m_closed || guardRefuses(true))
        return;
    // Both values are written before the signal, so listeners see one change and the device gets
    // one command instead of two.
    m_voltage = max ? kMaxVoltageTenths : 0;
    m_current = max ? kMaxCurrentTenths : 0;
    emit changed();
    sendOutput();
}

void SignalSourceController::saveParams()
{
    if (sendOutput(true))
        ToastUtil::showSuccess(tr_("params_saved"));
}

bool SignalSourceController::sendOutput(bool saveParam)
{
    // Moving a value needs no device, so this is where a controller without one stops.
    if (m_closed || !m_device || guardRefuses(false))
        return false;
    if (!sendDeviceCommand(
            m_device->deviceId, kCmdSetOutput, outputPayload(voltage(), currentMa(), saveParam))) {
        showNotSent();
        return false;
    }
    // Reached only after the frame left. With a reported 150 tenths of volts the frame carries
    // 100, while the entry records 15.0.
    addHistory();
    return true;
}

bool SignalSourceController::queryParams()
{
    // No guard here: a read-only device may still be queried.
    if (m_closed || !m_device)
        return false;
    if (!sendDeviceCommand(m_device->deviceId, kCmdQuery, {})) {
        showNotSent();
        return false;
    }
    return true;
}

bool SignalSourceController::beginStepEdit()
{
    return !m_closed && !guardRefuses(true);
}

SignalSourceController::StepResult SignalSourceController::setStep(double value)
{
    if (m_closed || !m_device)
        return StepResult::NotSent;
    if (guardRefuses(false))
        return StepResult::Refused;
    // Written as a negated range so that NaN, for which both comparisons are false, is rejected as
    // well.
    if (!(value >= 0.1 && value <= 5.0)) {
        ToastUtil::showInfo(tr_("out_of_range_0.1_5"));
        return StepResult::OutOfRange;
    }
    if (!sendDeviceCommand(m_device->deviceId, kCmdStep, stepPayload(value))) {
        showNotSent();
        return StepResult::NotSent;
    }
    // The step changes only after the command left, so a failed send keeps the previous one on the
    // page.
    m_step = std::clamp(toTenths(value), kMinStepTenths, kMaxStepTenths);
    emit changed();
    ToastUtil::showSuccess(tr_("step_set"));
    return StepResult::Sent;
}

double SignalSourceController::stepEditStart() const
{
    return std::clamp(toTenths(step()), kMinStepTenths, kMaxStepTenths) / 10.0;
}

QString SignalSourceController::stepText(double value)
{
    return QString::number(value, 'f', 1) + QStringLiteral(" V/mA");
}

QString SignalSourceController::stepSheetTitle(double value)
{
    return trParams(QStringLiteral("set_step_value"), { { QStringLiteral("value"), stepText(value) } });
}

void SignalSourceController::acceptReport(const MeasurementPtr& record)
{
    if (m_closed || m_paused || !record)
        return;
    // The cast picks out signal-source reports; other measurement types on the same stream give
    // null and are ignored.
    const auto* report = dynamic_cast<const DCSignalSourceMeasurement*>(record.get());
    if (!report)
        return;
    m_voltage = reportedTenths(report->voltageRaw);
    m_current = reportedTenths(report->currentMaRaw);
    emit changed();
}

int SignalSourceController::historyCount() const
{
    return int(m_history.size());
}

SignalSourceController::HistoryRow SignalSourceController::historyRow(int fromNewest) const
{
    // Checked before the conversion to size_t, where a negative index would wrap to a huge one.
    // With 3 entries, fromNewest 0 reads index 2 and 2 reads index 0.
    if (fromNewest < 0 || fromNewest >= historyCount())
        return {};
    const nlohmann::ordered_json& e = m_history[m_history.size() - 1 - size_t(fromNewest)];
    HistoryRow row;
    const auto time = e.find("dateTime");
    if (time != e.end() && time->is_string())
        row.dateTime = QString::fromStdString(time->get<std::string>());
    row.voltage = numberOr0(e, "voltage");
    row.currentMa = numberOr0(e, "current_ma");
    return row;
}

QList<SignalSourceController::HistoryRow> SignalSourceController::newestHistory(int limit) const
{
    QList<HistoryRow> rows;
    // std::max keeps the upper bound at 0 or more, as std::clamp requires; a negative limit gives
    // an empty list.
    const int n = std::clamp(historyCount(), 0, std::max(limit, 0));
    rows.reserve(n);
    for (int i = 0; i < n; ++i)
        rows.append(historyRow(i));
    return rows;
}

PanelStatusModel::Status SignalSourceController::status(const DeviceModel* registryCopy) const
{
    if (!registryCopy && !m_device)
        return {};
    return PanelStatusModel::deviceStatus(
        registryCopy ? *registryCopy : *m_device, tr_("dc_signal_source"), [](const MeasurementModel& r) {
            return dynamic_cast<const DCSignalSourceMeasurement*>(&r) != nullptr;
        });
}

void SignalSourceController::addHistory()
{
    nlohmann::ordered_json entry;
    entry["dateTime"]
        = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    entry["voltage"] = voltage();
    entry["current_ma"] = currentMa();
    m_history.push_back(std::move(entry));
    // Drops from the front, where the oldest entries are: 501 entries lose exactly one.
    if (m_history.size() > size_t(kHistoryLimit))
        m_history.erase(m_history.begin(), m_history.end() - kHistoryLimit);
    saveHistory();
    emit historyChanged();
}

void SignalSourceController::clearHistory()
{
    if (m_closed)
        return;
    m_history.clear();
    saveHistory();
    emit historyChanged();
    ToastUtil::showSuccess(tr_("history_cleared"));
}

void SignalSourceController::saveHistory()
{
    if (m_options.history != History::Stored || !m_device)
        return;
    // Not awaited: each write holds the whole list, so the last one wins; a
    // failed write leaves the list here as it is.
    StorageService::instance().saveSignalSourceHistory(m_device->deviceId, m_history);
}

void SignalSourceController::loadHistory()
{
    // Dereferences m_device unchecked; start() has already returned when there is none.
    m_history = StorageService::instance().getSignalSourceHistory(m_device->deviceId);
    if (m_history.size() > size_t(kHistoryLimit))
        m_history.erase(m_history.begin(), m_history.end() - kHistoryLimit);
}

void SignalSourceController::openFirmwareUpdate()
{
    if (m_closed || !m_device || guardRefuses(false))
        return;
    const QVariantMap arg { { QStringLiteral("deviceId"), m_device->deviceId },
        { QStringLiteral("deviceName"), m_device->deviceName },
        { QStringLiteral("deviceVersion"), m_device->deviceVersion.value_or(QString()) } };
    Router::toNamed(QStringLiteral("/ota_upgrade"), arg);
}

void SignalSourceController::showNotSent() const
{
    showCommandNotSent();
}

int SignalSourceController::toTenths(double value)
{
    // std::lround takes halves away from zero.
    return int(std::lround(value * 10.0));
}

QList<int> SignalSourceController::outputPayload(double volts, double milliamps, bool saveParam)
{
    const int v = clampTenths(toTenths(volts), kMaxVoltageTenths);
    const int i = clampTenths(toTenths(milliamps), kMaxCurrentTenths);
    // Each value is split high byte first: 30.0 mA is 300 tenths, 0x012C, sent as 0x01, 0x2C. The
    // limits above keep both halves within a byte.
    return { v >> 8, v & 0xFF, 0xFF, 0xFF, i >> 8, i & 0xFF, saveParam ? 0x01 : 0xFF, 0xFF, 0xFF };
}

QList<int> SignalSourceController::stepPayload(double value)
{
    return { std::clamp(toTenths(value), kMinStepTenths, kMaxStepTenths) };
}
