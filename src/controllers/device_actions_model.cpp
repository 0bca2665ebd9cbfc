#include "controllers/device_actions_model.h"

#include "controllers/language_controller.h"

#include "controllers/device_controller.h"
#include "models/device_model.h"
#include "platform/toast_util.h"
#include "services/api_service.h"
#include "translations/app_translations.h"
#include "utils/device_card/device_card_rules.h"

#include <QDebug>
#include <QPointer>

#include <nlohmann/json.hpp>

namespace
{

std::optional<QString> reasonOf(const nlohmann::json& body)
{
    for (const char* key : { "message", "msg" }) {
        auto it = body.find(key);
        if (it != body.end() && it->is_string() && !it->get<std::string>().empty())
            return QString::fromStdString(it->get<std::string>());
    }
    return std::nullopt;
}

bool codeIsZero(const nlohmann::json& body)
{
    auto it = body.find("code");
    return it != body.end() && it->is_number_integer() && it->get<long long>() == 0;
}

// The toast of an update's answer; true when the service took the change.
bool reportUpdate(const ApiResult& r, const QString& failureLine)
{
    if (!r.ok()) {
        ToastUtil::showError(trParams("update_failed_with_reason", { { "reason", r.error() } }));
        if (!failureLine.isEmpty())
            qDebug().noquote() << failureLine << r.error();
        return false;
    }
    if (codeIsZero(r.value())) {
        ToastUtil::showSuccess(tr_("update_success"));
        return true;
    }
    ToastUtil::showError(reasonOf(r.value()).value_or(tr_("update_failed")));
    return false;
}

std::optional<QString> textMember(const nlohmann::json& object, const char* key)
{
    auto it = object.find(key);
    if (it != object.end() && it->is_string())
        return QString::fromStdString(it->get<std::string>());
    return std::nullopt;
}

} // namespace

bool DeviceActionsModel::hasControlRight(const DeviceModel& d)
{
    return !d.isShared || d.allowControl;
}

QList<QPair<QString, QString>> DeviceActionsModel::cardMenuItems(const DeviceModel& d)
{
    return DeviceCardRules::menuItems(d);
}

bool DeviceActionsModel::mayOpenCardAction(const QString& value, const DeviceModel& d)
{
    if (value == "edit_name" || value == "edit_address") {
        if (!hasControlRight(d)) {
            ToastUtil::showWarning(tr_("share_permission_not_controllable"));
            return false;
        }
        return true;
    }
    if (value == "share")
        return !d.isShared;
    return true;
}

int DeviceActionsModel::_calculateCharLength(const QString& text)
{
    int n = 0;
    for (QChar c : text)
        n += (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) ? 2 : 1;
    return n;
}

int DeviceActionsModel::_calcCharLen(const QString& text)
{
    int n = 0;
    for (char32_t cp : text.toUcs4())
        n += (cp >= 0x4E00 && cp <= 0x9FFF) ? 2 : 1;
    return n;
}

int DeviceActionsModel::weightedLength(const QString& text, Counting counting)
{
    return counting == Counting::CodeUnits ? _calculateCharLength(text) : _calcCharLen(text);
}

std::optional<QString> DeviceActionsModel::nameRefusal(const QString& name, Counting counting)
{
    if (name.isEmpty())
        return tr_("device_name_empty");
    if (weightedLength(name, counting) > kNameLimit)
        return trParams("device_name_too_long", { { "count", QString::number(kNameLimit) } });
    return std::nullopt;
}

std::optional<QString> DeviceActionsModel::addressRefusal(const QString& address, Counting counting)
{
    if (weightedLength(address, counting) > kAddressLimit)
        return trParams("remark_address_too_long", { { "count", QString::number(kAddressLimit) } });
    return std::nullopt;
}

std::optional<QString> DeviceActionsModel::groupNameRefusal(const QString& name)
{
    if (name.isEmpty())
        return tr_("group_name_empty");
    if (weightedLength(name, Counting::CodeUnits) > kGroupNameLimit)
        return tr_("group_name_too_long")
            .replace(QStringLiteral("{count}"), QString::number(kGroupNameLimit));
    return std::nullopt;
}

QCoro::Task<bool> DeviceActionsModel::requestName(QString deviceId, QString name, QString failureLine)
{
    const ApiResult r = co_await ApiService::instance().updateDeviceName(deviceId, name);
    co_return reportUpdate(r, failureLine);
}

QCoro::Task<bool> DeviceActionsModel::requestAddress(QString deviceId, QString address, QString failureLine)
{
    const ApiResult r = co_await ApiService::instance().updateDeviceAddress(deviceId, address);
    co_return reportUpdate(r, failureLine);
}

QCoro::Task<void> DeviceActionsModel::submitName(
    PageServices services, QString deviceId, QString name, QString failureLine)
{
    const QPointer<DeviceController> devices = services.devices;
    const bool taken = co_await requestName(deviceId, name, failureLine);
    // The new text reaches the cards and the lists through the reloaded registry.
    if (taken && devices)
        co_await devices->refreshDevices();
}

QCoro::Task<void> DeviceActionsModel::submitAddress(
    PageServices services, QString deviceId, QString address, QString failureLine)
{
    const QPointer<DeviceController> devices = services.devices;
    const bool taken = co_await requestAddress(deviceId, address, failureLine);
    if (taken && devices)
        co_await devices->refreshDevices();
}

QCoro::Task<DeviceActionsModel::ShareOutcome> DeviceActionsModel::createShare(
    QString deviceId, QDateTime expireDate, bool allowControl)
{
    ShareOutcome out;
    const ApiResult r = co_await ApiService::instance().createDeviceShare(
        allowControl ? 1 : 0, deviceId, formatDate(expireDate));
    if (!r.ok()) {
        out.message = trParams("create_share_failed_with_reason", { { "reason", r.error() } });
        co_return out;
    }
    const nlohmann::json& body = r.value();
    if (!codeIsZero(body)) {
        out.message = reasonOf(body).value_or(tr_("create_share_failed"));
        co_return out;
    }
    out.created = true;
    auto data = body.find("data");
    if (data != body.end() && data->is_object()) {
        out.shareCode = textMember(*data, "share_code");
        out.qrCode = textMember(*data, "qrcode");
    }
    co_return out;
}

QString DeviceActionsModel::_removeBase64Prefix(const QString& text)
{
    const int comma = text.lastIndexOf(',');
    return comma >= 0 ? text.mid(comma + 1) : text;
}

QLocale DeviceActionsModel::datePickerLocale(const QString& language)
{
    const QLocale simplified(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    const QLocale traditional(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    if (language == "zh_TW")
        return traditional;
    if (language == "en_US")
        return english;
    if (language == "system") {
        const QLocale sys = LanguageController::deviceLocale();
        if (sys.language() == QLocale::Chinese)
            return (sys.territory() == QLocale::Taiwan || sys.territory() == QLocale::HongKong) ? traditional
                                                                                                : simplified;
        if (sys.language() == QLocale::English)
            return english;
    }
    return simplified;
}

QString DeviceActionsModel::formatDate(const QDateTime& t)
{
    return t.toString("yyyy-MM-dd");
}

QString DeviceActionsModel::validUntilText(const QDateTime& now)
{
    return now.addSecs(kShareCodeValiditySeconds).toString("yyyy-MM-dd HH:mm:ss");
}
