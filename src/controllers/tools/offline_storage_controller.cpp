#include "controllers/tools/offline_storage_controller.h"

#include "platform/toast_util.h"
#include "translations/app_translations.h"

namespace
{
BleToolController::Shape offlineShape()
{
    BleToolController::Shape s;
    s.name = QStringLiteral("OfflineStorageController");
    s.serviceFilter = 0xFFF0;
    s.titlePrefix = QStringLiteral("TARN-");
    s.emptyResultKey = QStringLiteral("no_offline_storage_device_found");
    s.translatedSearchFailure = true;
    s.connectLogPrefix = QStringLiteral("开始连接离线存储设备: ");
    return s;
}

QString two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}
}

OfflineStorageController::OfflineStorageController(BleClient* client, QObject* parent)
    : BleToolController(offlineShape(), client, parent)
{
}

QString OfflineStorageController::deviceTimeText(bool calibrated, const std::optional<QDateTime>& time)
{
    if (!calibrated)
        return tr_("device_not_calibrated");
    if (!time)
        return QStringLiteral("--");
    const QDateTime t = time->toLocalTime();
    const QDate d = t.date();
    const QTime c = t.time();
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(d.year())
        .arg(two(d.month()), two(d.day()), two(c.hour()), two(c.minute()), two(c.second()));
}

QString OfflineStorageController::intervalText(double seconds)
{
    if (!(seconds > 0))
        return QStringLiteral("--");
    return QString::number(seconds, 'f', 1) + QLatin1Char(' ') + tr_("seconds_unit");
}

bool OfflineStorageController::clockReady()
{
    if (!isConnected()) {
        ToastUtil::showInfo(tr_("please_connect_bluetooth_first"));
        return false;
    }
    if (!m_hasCalib) {
        ToastUtil::showError(tr_("calib_characteristic_not_found"));
        return false;
    }
    return true;
}

bool OfflineStorageController::intervalReady()
{
    if (!isConnected()) {
        ToastUtil::showInfo(tr_("please_connect_bluetooth_first"));
        return false;
    }
    if (!m_hasInterval) {
        ToastUtil::showError(tr_("interval_characteristic_not_found"));
        return false;
    }
    return true;
}

void OfflineStorageController::queryDeviceTime()
{
    clockReady();
}

void OfflineStorageController::calibrateDeviceTime()
{
    clockReady();
}

void OfflineStorageController::queryInterval()
{
    intervalReady();
}

void OfflineStorageController::setStorageInterval()
{
    intervalReady();
}

void OfflineStorageController::cleanupConnection()
{
    m_hasCalib = false;
    m_hasInterval = false;
}

void OfflineStorageController::resetDeviceState()
{
    m_calibrated = false;
    m_deviceTime.reset();
    m_currentInterval = 0.0;
    m_received.clear();
    m_expected = 0;
}
