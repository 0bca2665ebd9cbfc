#include "controllers/ota_controller.h"

#include "platform/registry.h"
#include "platform/router.h"
#include "platform/shown_text.h"
#include "platform/toast_util.h"
#include "services/api_service.h"
#include "services/mqtt_message_service.h"
#include "translations/app_translations.h"

#include <QPointer>
#include <QVariantMap>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace ota_controller
{
// The "Version" and "Information" of a version answer's "data" (absent ones
// empty; none when "data" or either is of another kind). Only the start of
// a version longer than any number and of notes beyond their bound is read:
// the one is no number anyway, the other is shown cut.
struct VersionRecord {
    QString version;
    QString information;
};

std::optional<QString> boundedText(const nlohmann::json& data, const char* name, qsizetype limit)
{
    if (!data.is_object() || !data.contains(name))
        return QString();
    const auto& v = data[name];
    if (!v.is_string())
        return std::nullopt;
    const std::string& text = v.get_ref<const std::string&>();
    // Up to four bytes a character: the prefix holds more characters than the bound.
    const size_t read = std::min(text.size(), size_t(limit) * 4 + 4);
    return shownText(QString::fromUtf8(text.data(), qsizetype(read)), limit);
}

std::optional<VersionRecord> readVersionRecord(const nlohmann::json& data)
{
    if (!data.is_object() && !data.is_null())
        return std::nullopt;
    // A version one character beyond the longest number is enough to refuse it.
    const auto version = boundedText(data, "Version", OtaController::kMaxVersionChars + 2);
    const auto information = boundedText(data, "Information", OtaController::kMaxInformationChars);
    if (!version || !information)
        return std::nullopt;
    return VersionRecord { *version, *information };
}
}

OtaController::OtaController(QObject* parent)
    : QObject(parent)
{
    m_stallTimer.setSingleShot(true);
    m_stallTimer.setInterval(kStallTimeout);
    connect(&m_stallTimer, &QTimer::timeout, this, &OtaController::_onStalled);
}

OtaController::~OtaController() = default;

OtaController* OtaController::openRegistered()
{
    auto& registry = Registry::instance();
    if (auto* existing = registry.find<OtaController>())
        return existing;
    return registry.put(std::make_unique<OtaController>());
}

void OtaController::closeRegistered(OtaController* controller)
{
    auto& registry = Registry::instance();
    if (controller && registry.find<OtaController>() == controller)
        registry.remove<OtaController>();
}

void OtaController::onInit()
{
    const QVariant argument = Router::arguments();
    if (argument.typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap map = argument.toMap();
    auto text = [&](const char* key) {
        const QVariant v = map.value(QString::fromLatin1(key));
        return v.typeId() == QMetaType::QString ? v.toString() : QString();
    };
    m_deviceId = text("deviceId");
    m_deviceName = text("deviceName");
    m_deviceVersion = text("deviceVersion");
}

QCoro::Task<void> OtaController::onReady()
{
    co_await _fetchLatestVersion();
}

void OtaController::onClose()
{
    m_isUpgrading = false;
    m_stallTimer.stop();
    m_progressSubscription.reset();
}

bool OtaController::isVersionNumber(const QString& text)
{
    if (text.isEmpty() || text.size() > kMaxVersionChars)
        return false;
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() > kMaxVersionParts)
        return false;
    for (const QString& part : parts) {
        if (part.isEmpty() || part.size() > kMaxVersionPartDigits)
            return false;
        for (QChar ch : part)
            if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
                return false;
    }
    return true;
}

QString OtaController::deviceTypeOf(const QString& deviceId)
{
    return deviceId.left(4);
}

QCoro::Task<void> OtaController::_fetchLatestVersion()
{
    if (m_deviceId.isEmpty()) {
        ToastUtil::showError(tr_("device_id_empty"));
        co_return;
    }
    setIsLoading(true);
    QPointer<OtaController> self(this);
    // Named before the wait: GCC 12 mishandles braced lists inside a co_await.
    const ApiService::Params query { { QStringLiteral("DeviceType"), deviceTypeOf(m_deviceId) } };
    const QString path = QStringLiteral("/device/version");
    const ApiResult result = co_await ApiService::instance().get(path, query);
    if (!self)
        co_return;
    const QString failed = tr_("fetch_version_info_failed");
    if (!result) {
        ToastUtil::showError(failed + QStringLiteral(": ") + result.error());
    } else if (!result.value().is_object()) {
        ToastUtil::showError(failed + QStringLiteral(": ") + QStringLiteral("unexpected version record"));
    } else {
        const nlohmann::json& answer = result.value();
        const auto code = answer.find("code");
        if (code != answer.end() && code->is_number_integer() && code->get<long long>() == 0) {
            const auto data = answer.find("data");
            const std::optional<ota_controller::VersionRecord> record
                = ota_controller::readVersionRecord(data == answer.end() ? nlohmann::json() : *data);
            if (!record) {
                ToastUtil::showError(
                    failed + QStringLiteral(": ") + QStringLiteral("unexpected version record"));
            } else if (!record->version.isEmpty() && !isVersionNumber(record->version)) {
                // Nothing is offered from a version that is no number.
                ToastUtil::showError(failed + QStringLiteral(": ") + tr_("firmware_version_unreadable"));
            } else {
                setLatestVersion(record->version);
                setUpdateInformation(record->information);
                _checkUpgradeStatus();
            }
        } else {
            const auto message = answer.find("message");
            ToastUtil::showError(
                message != answer.end() && message->is_string() && !message->get<std::string>().empty()
                    ? QString::fromStdString(message->get<std::string>())
                    : failed);
        }
    }
    setIsLoading(false);
}

void OtaController::_checkUpgradeStatus()
{
    if (m_deviceVersion.isEmpty() || m_deviceVersion == tr_("device_version_not_obtained")) {
        setCanUpgrade(false);
        setPromptText(tr_("device_version_not_obtained_cannot_update"));
    } else if (!isVersionNumber(m_deviceVersion)) {
        setCanUpgrade(false);
        setPromptText(tr_("device_version_unreadable_cannot_update"));
    } else if (m_deviceVersion == m_latestVersion) {
        setCanUpgrade(false);
        setPromptText(tr_("device_already_latest_version"));
    } else {
        setCanUpgrade(true);
        setPromptText(QString());
    }
}

void OtaController::startUpgrade()
{
    if (m_deviceId.isEmpty()) {
        ToastUtil::showError(tr_("device_id_empty_short"));
        return;
    }
    setCanUpgrade(false);
    setPromptText(tr_("preparing_upgrade"));
    setProgress(0);
    m_isUpgrading = true;
    m_stalled = false;
    m_lastProgress = -1;
    m_stallTimer.stop();
    m_progressSubscription.reset();

    auto* mqtt = Registry::instance().find<MqttMessageService>();
    QString failure;
    if (!mqtt) {
        failure = tr_("not_connected");
    } else {
        // Listen first, so that no early percentage is missed.
        QPointer<OtaController> self(this);
        m_progressSubscription = mqtt->getOtaProgressStream(m_deviceId)->listen([self](const int& v) {
            if (self)
                self->_onProgress(v);
        });
        // A frame the live link did not take is a failed start, not a wait for ever.
        const Result<void> sent = mqtt->dataCombine(m_deviceId, 0x0709, QList<int> {}, 0);
        if (!sent)
            failure = tr_("not_connected");
    }
    if (!failure.isEmpty()) {
        m_isUpgrading = false;
        m_progressSubscription.reset();
        ToastUtil::showError(tr_("mqtt_not_ready_or_send_failed") + QStringLiteral(": ") + failure);
        setCanUpgrade(true);
        return;
    }
    setPromptText(tr_("upgrade_command_sent"));
    m_stallTimer.start();
}

void OtaController::_onProgress(int v)
{
    if (!m_isUpgrading)
        return;
    m_stallTimer.stop();
    if (m_stalled) {
        // The device speaks again: the upgrade goes on, the start is withdrawn.
        m_stalled = false;
        setCanUpgrade(false);
    }
    if (v != 0 || m_lastProgress <= 0) {
        m_lastProgress = v;
        setProgress(v);
        setPromptText(tr_("upgrade_progress").replace(QStringLiteral("@progress"), QString::number(v)));
        if (v >= 100) {
            m_isUpgrading = false;
            setPromptText(tr_("upgrade_complete"));
            _showUpgradeCompleteDialog();
        } else {
            m_stallTimer.start();
        }
        return;
    }
    // Zero after a positive value: the device gave up.
    setPromptText(tr_("upgrade_failed"));
    m_isUpgrading = false;
    setCanUpgrade(true);
    setProgress(0);
}

void OtaController::_onStalled()
{
    if (!m_isUpgrading)
        return;
    // The device stopped answering: said so, and the start offered again
    // (the button shows only at 0 %). Its progress is still followed.
    m_stalled = true;
    setPromptText(tr_("device_no_response_check_device"));
    setProgress(0);
    setCanUpgrade(true);
}

bool OtaController::showsCompletionDialog(const QString& deviceId)
{
    return deviceId.size() >= 3 && deviceId.at(2) == QLatin1Char('B');
}

void OtaController::_showUpgradeCompleteDialog()
{
    if (showsCompletionDialog(m_deviceId))
        emit upgradeCompleteDialogRequested();
}

void OtaController::setLatestVersion(const QString& v)
{
    if (m_latestVersion != v) {
        m_latestVersion = v;
        emit latestVersionChanged();
    }
}
void OtaController::setUpdateInformation(const QString& v)
{
    if (m_updateInformation != v) {
        m_updateInformation = v;
        emit updateInformationChanged();
    }
}
void OtaController::setCanUpgrade(bool v)
{
    if (m_canUpgrade != v) {
        m_canUpgrade = v;
        emit canUpgradeChanged();
    }
}
void OtaController::setPromptText(const QString& v)
{
    if (m_promptText != v) {
        m_promptText = v;
        emit promptTextChanged();
    }
}
void OtaController::setProgress(int v)
{
    if (m_progress != v) {
        m_progress = v;
        emit progressChanged();
    }
}
void OtaController::setIsLoading(bool v)
{
    if (m_isLoading != v) {
        m_isLoading = v;
        emit isLoadingChanged();
    }
}
