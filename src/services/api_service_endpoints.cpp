// The account, device, sharing, group, limit and contact endpoints of ApiService.
#include "platform/json_depth.h"
#include "platform/json_summary.h"
#include "platform/off_thread.h"
#include "services/api_service_p.h"
#include "translations/app_translations.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>

namespace
{
using Params = ApiService::Params;
using ordered_json = nlohmann::ordered_json;

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}
std::string ss(const QString& s)
{
    return s.toStdString();
}

// A parse error quotes what it read last, which can be most of a hostile answer.
constexpr qsizetype kLoggedErrorLength = 300;

void logFailure(const char* line, const QString& error)
{
    if (line)
        qDebug().noquote() << QString::fromUtf8(line) + error.left(kLoggedErrorLength);
}

// Reads a JSON text into a value; throws on a parse error.
nlohmann::json decodeText(const nlohmann::json& value)
{
    return jsondepth::parse<nlohmann::json>(value.get_ref<const std::string&>());
}

// A "data" sent as JSON text, read: the value it holds, or the text's own
// failure as a text in its place (the envelope steps refuse it as no object,
// and its reason is logged here, cut).
nlohmann::json decodedDataText(const nlohmann::json& text)
{
    try {
        return decodeText(text);
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("data 无法解析: ") + QString::fromUtf8(e.what()).left(300);
        return nlohmann::json("data 不是JSON");
    }
}

const char* const kCaptchaKeys[][2] = { { "captchaId", "CaptchaId" }, { "masterImage", "MasterImage" },
    { "thumbImage", "ThumbImage" }, { "imageWidth", "ImageWidth" }, { "imageHeight", "ImageHeight" } };
const char* const kAllLimitsLog = "获取所有设备上下限配置失败: ";
const char* const kLimitLog = "获取设备上下限配置失败: ";

// An answer whose "data" is not what the call reads.
ApiResult unreadable(const std::exception& e)
{
    return ApiResult::failure(
        QString::fromUtf8(e.what()).left(kLoggedErrorLength), -1, FailureKind::Unreadable);
}

// An accepted answer without a record ("data" absent or null), not logged.
ApiResult noRecord()
{
    return ApiResult::failure(tr_("server_returned_empty_data"), -1, FailureKind::Unreadable);
}

// The answer's "code" when it is one of `accepted` (a success holding the
// answer's code); else the refusal with that code, or an unreadable answer
// without an integer code. With `anyForm`, a number whose value is one of
// `accepted` counts however it is written (200.0 as 200); 200.5 or the text
// "0" do not.
ApiResult answerCode(const nlohmann::json& body, const std::vector<int>& accepted, bool anyForm = false)
{
    const auto code = body.find("code");
    if (code != body.end() && anyForm && code->is_number_float()) {
        const double number = code->get<double>();
        for (const int value : accepted)
            if (number == double(value))
                return ApiResult::success(value);
        return ApiResult::failure(QStringLiteral("code %1").arg(number), -1, FailureKind::Refused);
    }
    if (code == body.end() || !code->is_number_integer())
        return ApiResult::failure(QStringLiteral("code 缺失"), -1, FailureKind::Unreadable);
    const int value = code->get<int>();
    if (std::find(accepted.begin(), accepted.end(), value) == accepted.end())
        return ApiResult::failure(QStringLiteral("code %1").arg(value), value, FailureKind::Refused);
    return ApiResult::success(value);
}

// "data" read as the rule's kind says; throws when it is not of that shape.
nlohmann::json dataOfKind(nlohmann::json data, ApiService::DataKind kind)
{
    using DataKind = ApiService::DataKind;
    if (data.is_null()) {
        if (kind == DataKind::Whole)
            return data;
        throw std::runtime_error("data 缺失");
    }
    switch (kind) {
    case DataKind::Whole:
        return data;
    case DataKind::ObjectStrict:
        if (!data.is_object())
            throw std::runtime_error("data 不是对象");
        return data;
    case DataKind::Object:
        if (data.is_string())
            data = decodeText(data);
        if (!data.is_object())
            throw std::runtime_error("data 不是对象");
        return data;
    case DataKind::TextObject:
        if (!data.is_string())
            throw std::runtime_error("data 不是JSON文本");
        data = decodeText(data);
        if (!data.is_object())
            throw std::runtime_error("data 不是对象");
        return data;
    case DataKind::ObjectList:
        if (data.is_string())
            data = decodeText(data);
        if (!data.is_array())
            throw std::runtime_error("data 不是列表");
        for (const auto& element : data)
            if (!element.is_object())
                throw std::runtime_error("列表元素不是对象");
        return data;
    }
    return data;
}

// A "data" this large (elements, or bytes of text) is shaped on the pool.
constexpr size_t kInlineShapeElements = 2048;
constexpr size_t kInlineShapeBytes = 64 * 1024;

bool largeData(const nlohmann::json& data)
{
    if (data.is_string())
        return data.get_ref<const std::string&>().size() > kInlineShapeBytes;
    return (data.is_array() || data.is_object()) && data.size() > kInlineShapeElements;
}

// "data" in the rule's shape as the call's result, or the failure, logged
// with its line.
ApiResult shaped(nlohmann::json data, ApiService::DataKind kind, const char* line)
{
    try {
        return ApiResult::success(dataOfKind(std::move(data), kind));
    } catch (const std::exception& e) {
        logFailure(line, QString::fromUtf8(e.what()));
        return unreadable(e);
    }
}

// The "data" of an accepted answer taken out of it (moved, never copied: a
// list of 100,000 shares copied held the window for a frame or more), and
// shaped: a large one on the pool, where its text is parsed, its elements
// are checked and whatever it leaves behind is freed. The rest of the answer
// is freed there too.
QCoro::Task<ApiResult> shapedData(ApiResult answer, ApiService::DataKind kind, const char* line)
{
    nlohmann::json data;
    if (const auto at = answer->find("data"); at != answer->end())
        data = std::move(*at);
    offthread::release(std::move(answer));
    if (!largeData(data))
        co_return shaped(std::move(data), kind, line);
    auto shape
        = [data = std::move(data), kind, line]() mutable { return shaped(std::move(data), kind, line); };
    QCoro::Task<ApiResult> shaping = offthread::run(std::move(shape));
    ApiResult out = co_await shaping;
    co_return std::move(out);
}
}

// The one query helper: GET, success code, "data" shape. Every failure is
// logged with the method's fixed line and carried with its kind: the
// transport's own, Refused for an answer code outside the rule's, Unreadable
// for an answer without a code or with "data" of the wrong shape.
QCoro::Task<ApiResult> ApiService::query(QString path, Params params, QueryRule rule)
{
    ApiResult r = co_await get(path, params);
    if (!r.ok()) {
        logFailure(rule.failureLog, r.error());
        co_return r;
    }
    const ApiResult code = answerCode(r.value(), rule.successCodes, rule.anyNumberForm);
    if (!code.ok()) {
        offthread::release(std::move(r));
        co_return code;
    }
    QCoro::Task<ApiResult> shaping = shapedData(std::move(r), rule.kind, rule.failureLog);
    ApiResult data = co_await shaping;
    co_return std::move(data);
}

// ---- account ----

QCoro::Task<ApiResult> ApiService::loginV2(const QString& captchaId, const nlohmann::json& dots,
    const QString& hashedPassword, const QString& phoneNumber)
{
    ordered_json body;
    body["PhoneNumber"] = ss(phoneNumber);
    body["PassWord"] = ss(hashedPassword);
    body["captchaId"] = ss(captchaId);
    body["dots"] = ordered_json(dots);
    return postJson(QStringLiteral("/user/login/v2"), body);
}

QCoro::Task<ApiResult> ApiService::getCaptchaV2()
{
    // Braced lists are built outside co_await expressions (a GCC 12 coroutine fault).
    QueryRule rule { nullptr, { 0 }, DataKind::Whole };
    const ApiResult data = co_await query(QStringLiteral("/user/captcha/v2"), Params(), std::move(rule));
    if (!data)
        co_return data;
    if (!data->is_object())
        co_return ApiResult::failure(QStringLiteral("data 不是对象"), -1, FailureKind::Unreadable);
    nlohmann::json out = nlohmann::json::object();
    for (const auto& names : kCaptchaKeys) {
        const char* key = names[0];
        const char* pascal = names[1];
        if (data->contains(key))
            out[key] = (*data)[key];
        else if (data->contains(pascal))
            out[key] = (*data)[pascal];
        else
            out[key] = nullptr;
    }
    co_return ApiResult::success(std::move(out));
}

QCoro::Task<ApiResult> ApiService::getSmsVerificationCode(const QString& phoneNumber)
{
    return get(QStringLiteral("/user/smsregister"), { { QStringLiteral("PhoneNumber"), phoneNumber } });
}

QCoro::Task<ApiResult> ApiService::registerAccount(const QString& hashedPassword, const QString& phoneNumber,
    const QString& safetyId, const QString& smsCode)
{
    return postFormData(QStringLiteral("/user/register"),
        { { QStringLiteral("PhoneNumber"), phoneNumber }, { QStringLiteral("PassWord"), hashedPassword },
            { QStringLiteral("Safetynum"), smsCode }, { QStringLiteral("Safetyid"), safetyId } });
}

QCoro::Task<ApiResult> ApiService::getResetPasswordSmsCode(const QString& phoneNumber)
{
    return get(QStringLiteral("/user/smsreset"), { { QStringLiteral("PhoneNumber"), phoneNumber } });
}

QCoro::Task<ApiResult> ApiService::resetPassword(const QString& hashedPassword, const QString& phoneNumber,
    const QString& safetyId, const QString& smsCode)
{
    return postFormData(QStringLiteral("/user/retrieve"),
        { { QStringLiteral("PhoneNumber"), phoneNumber }, { QStringLiteral("PassWord"), hashedPassword },
            { QStringLiteral("Safetynum"), smsCode }, { QStringLiteral("Safetyid"), safetyId } });
}

QCoro::Task<ApiResult> ApiService::getCancellationSmsCode(const QString& phoneNumber)
{
    return get(QStringLiteral("/user/smscancellation"), { { QStringLiteral("PhoneNumber"), phoneNumber } });
}

QCoro::Task<ApiResult> ApiService::cancelAccount(const QString& safetyId, const QString& smsCode)
{
    return postFormData(QStringLiteral("/user/cancellation"),
        { { QStringLiteral("Safetynum"), smsCode }, { QStringLiteral("Safetyid"), safetyId } });
}

QCoro::Task<ApiResult> ApiService::getWechatQrcode()
{
    return get(QStringLiteral("/user/wechat-qrcode"));
}

QCoro::Task<ApiResult> ApiService::pollWechatQrcode(const QString& sceneId)
{
    return get(QStringLiteral("/user/wechat-qrcode/poll"), { { QStringLiteral("sceneId"), sceneId } });
}

QCoro::Task<ApiResult> ApiService::wechatBindPhoneSms(
    const QString& phoneNumber, const QString& wechatTempToken)
{
    ordered_json body;
    body["wechatTempToken"] = ss(wechatTempToken);
    body["phoneNumber"] = ss(phoneNumber);
    return postJson(QStringLiteral("/user/wechat-bindphone/sms"), body);
}

QCoro::Task<ApiResult> ApiService::wechatBindPhoneVerify(const QString& phoneNumber, const QString& safetyId,
    const QString& smsCode, const QString& wechatTempToken)
{
    ordered_json body;
    body["wechatTempToken"] = ss(wechatTempToken);
    body["phoneNumber"] = ss(phoneNumber);
    body["smsCode"] = ss(smsCode);
    body["safetyId"] = ss(safetyId);
    return postJson(QStringLiteral("/user/wechat-bindphone/verify"), body);
}

QCoro::Task<ApiResult> ApiService::updateWechatBind()
{
    return postFormData(QStringLiteral("/user/update-wechat-bind"),
        { { QStringLiteral("newWechatBind"), QStringLiteral("2") } });
}

QCoro::Task<ApiResult> ApiService::huaweiLogin(const QString& authorizationCode, const QString& idToken,
    const QString& openId, const QString& unionId, const QString& nickName, const QString& avatarUrl)
{
    ordered_json body;
    body["authorizationCode"] = ss(authorizationCode);
    body["openID"] = ss(openId);
    body["unionID"] = ss(unionId);
    body["nickName"] = ss(nickName);
    body["avatarUrl"] = ss(avatarUrl);
    body["idToken"] = ss(idToken);
    return postJson(QStringLiteral("/user/huawei-login"), body);
}

QCoro::Task<ApiResult> ApiService::getUserInfoV2(const QString& phoneNumber)
{
    return query(QStringLiteral("/user/info-v2"), { { QStringLiteral("PhoneNumber"), phoneNumber } },
        { "获取用户信息V2失败: ", { 0 }, DataKind::ObjectStrict });
}

// ---- devices ----

QCoro::Task<ApiResult> ApiService::bindDevice(const QString& deviceId, const QString& verification)
{
    return postFormData(QStringLiteral("/bind/add"),
        { { QStringLiteral("DeviceId"), deviceId }, { QStringLiteral("Verification"), verification } });
}

QCoro::Task<ApiResult> ApiService::deleteDeviceV2(const QString& deviceId)
{
    return postFormData(QStringLiteral("/v2/bind/delete"), { { QStringLiteral("DeviceId"), deviceId } });
}

QCoro::Task<ApiResult> ApiService::updateDeviceName(const QString& deviceId, const QString& name)
{
    return postFormData(QStringLiteral("/device/name"),
        { { QStringLiteral("DeviceId"), deviceId }, { QStringLiteral("DeviceName"), name } });
}

QCoro::Task<ApiResult> ApiService::updateDeviceAddress(const QString& deviceId, const QString& address)
{
    return postFormData(QStringLiteral("/v2/device/update-address"),
        { { QStringLiteral("device_id"), deviceId }, { QStringLiteral("address"), address } });
}

// ---- sharing ----

QCoro::Task<ApiResult> ApiService::createDeviceShare(
    int allowControl, const QString& deviceId, const QString& expireDate)
{
    return postFormData(QStringLiteral("/v2/bind/share/create"),
        { { QStringLiteral("DeviceId"), deviceId }, { QStringLiteral("ExpireDate"), expireDate },
            { QStringLiteral("AllowControl"), QString::number(allowControl) } });
}

QCoro::Task<ApiResult> ApiService::updateDeviceShare(
    const QString& deviceId, std::optional<QString> expireDate, std::optional<int> allowControl)
{
    Params fields { { QStringLiteral("DeviceId"), deviceId } };
    if (expireDate)
        fields.append({ QStringLiteral("ExpireDate"), *expireDate });
    if (allowControl)
        fields.append({ QStringLiteral("AllowControl"), QString::number(*allowControl) });
    return postFormData(QStringLiteral("/v2/bind/share/update"), fields);
}

QCoro::Task<ApiResult> ApiService::cancelDeviceShare(const QString& deviceId)
{
    return postFormData(
        QStringLiteral("/v2/bind/share/cancel"), { { QStringLiteral("DeviceId"), deviceId } });
}

QCoro::Task<ApiResult> ApiService::getMySharedDevices()
{
    return query(QStringLiteral("/v2/bind/share/list"), {},
        { "获取我分享的设备列表失败: ", { 0 }, DataKind::ObjectList });
}

QCoro::Task<ApiResult> ApiService::getReceivedSharedDevices()
{
    // Every answer is logged before it is read, by its code and size.
    const char* line = "获取分享给我的设备列表失败: ";
    QPointer<ApiService> self(this);
    ApiResult r = co_await get(QStringLiteral("/v2/bind/share/received"));
    if (!self)
        co_return r;
    if (!r.ok()) {
        logFailure(line, r.error());
        co_return r;
    }
    qDebug().noquote() << QStringLiteral("收到的分享给我的设备列表response: ") + jsonlog::summary(r.value());
    const ApiResult code = answerCode(r.value(), { 0 });
    if (!code) {
        offthread::release(std::move(r));
        co_return code;
    }
    QCoro::Task<ApiResult> shaping = shapedData(std::move(r), DataKind::ObjectList, line);
    ApiResult data = co_await shaping;
    if (data)
        qDebug().noquote() << QStringLiteral("解析后的数据: ") + jsonlog::summary(*data);
    co_return std::move(data);
}

QCoro::Task<ApiResult> ApiService::acceptDeviceShare(
    std::optional<QString> shareCode, std::optional<QString> shareToken)
{
    Params fields;
    if (shareToken)
        fields.append({ QStringLiteral("ShareToken"), *shareToken });
    if (shareCode)
        fields.append({ QStringLiteral("ShareCode"), *shareCode });
    return postFormData(QStringLiteral("/v2/bind/share/accept"), fields);
}

// ---- groups ----

QCoro::Task<ApiResult> ApiService::getGroupList()
{
    return query(QStringLiteral("/v2/group/list"), {}, { "获取分组列表失败: ", { 0 }, DataKind::ObjectList });
}

QCoro::Task<ApiResult> ApiService::createGroup(const QString& name)
{
    return postFormData(QStringLiteral("/v2/group/create"), { { QStringLiteral("group_name"), name } });
}

QCoro::Task<ApiResult> ApiService::updateGroup(int groupId, const QString& name)
{
    return postFormData(QStringLiteral("/v2/group/update"),
        { { QStringLiteral("group_id"), QString::number(groupId) }, { QStringLiteral("group_name"), name } });
}

QCoro::Task<ApiResult> ApiService::deleteGroup(int groupId)
{
    return postFormData(
        QStringLiteral("/v2/group/delete"), { { QStringLiteral("group_id"), QString::number(groupId) } });
}

QCoro::Task<ApiResult> ApiService::assignDeviceToGroup(const QString& deviceId, std::optional<int> groupId)
{
    return postFormData(QStringLiteral("/v2/group/assign"),
        { { QStringLiteral("device_id"), deviceId },
            { QStringLiteral("group_id"), groupId ? QString::number(*groupId) : QString() } });
}

// ---- alarm limits ----

QCoro::Task<ApiResult> ApiService::getAllDevicesExceedLimits()
{
    const char* line = kAllLimitsLog;
    QPointer<ApiService> self(this);
    // The limit reads take the number 0 or 200 as success, as the save does.
    QueryRule rule { line, { 0, 200 }, DataKind::Whole, true };
    ApiResult data = co_await query(QStringLiteral("/v2/device/exceed/all"), Params(), std::move(rule));
    if (!self || !data)
        co_return data;
    if (data->is_null())
        co_return noRecord();
    try {
        nlohmann::json record = dataOfKind(std::move(*data), DataKind::Object);
        const auto devices = record.find("devices");
        if (devices == record.end())
            co_return ApiResult::success(std::move(record));
        if (!devices->is_array())
            throw std::runtime_error("devices 不是列表");
        nlohmann::json byId = nlohmann::json::object();
        for (auto& element : *devices) {
            if (!element.is_object())
                throw std::runtime_error("devices 元素不是对象");
            const auto id = element.find("device_id");
            if (id == element.end() || !id->is_string())
                continue;
            const std::string key = id->get<std::string>();
            byId[key] = std::move(element);
        }
        offthread::release(std::move(record));
        co_return ApiResult::success(std::move(byId));
    } catch (const std::exception& e) {
        logFailure(line, QString::fromUtf8(e.what()));
        co_return unreadable(e);
    }
}

QCoro::Task<ApiResult> ApiService::getDeviceExceedLimit(
    const QString& deviceId, std::function<void()> arrived)
{
    const char* line = kLimitLog;
    QPointer<ApiService> self(this);
    Params params { { QStringLiteral("DeviceId"), deviceId } };
    // Taken where the answer is decoded (off the window's thread when it is
    // large): a "data" that comes as JSON text is read there too, and the
    // steps below move the record on without copying it.
    BodyReader reader = [](std::string_view text) -> std::optional<nlohmann::json> {
        nlohmann::json body = jsondepth::parse<nlohmann::json>(text);
        if (!body.is_object())
            return body;
        const auto data = body.find("data");
        if (data != body.end() && data->is_string())
            *data = decodedDataText(*data);
        return body;
    };
    ApiResult r
        = co_await get(QStringLiteral("/v2/device/exceed"), params, std::move(reader), std::move(arrived));
    if (!self)
        co_return r;
    if (!r.ok()) {
        logFailure(line, r.error());
        co_return r;
    }
    qDebug().noquote() << QStringLiteral("获取设备上下限配置response: ") + jsonlog::summary(r.value());
    const ApiResult code = answerCode(r.value(), { 0, 200 }, true);
    if (!code)
        co_return code;
    const auto at = r.value().find("data");
    if (at == r.value().end() || at->is_null())
        co_return noRecord();
    try {
        co_return ApiResult::success(dataOfKind(std::move(*at), DataKind::ObjectStrict));
    } catch (const std::exception& e) {
        logFailure(line, QString::fromUtf8(e.what()));
        co_return unreadable(e);
    }
}

QCoro::Task<ApiResult> ApiService::modifyDeviceExceedLimitV2(const nlohmann::ordered_json& channels,
    const QString& deviceId, bool emailPushEnable, std::optional<QString> exceedEmail, int exceedFreq,
    bool offlineAlertEnable, bool onlineAlertEnable, bool phoneNotifyEnable,
    std::optional<QString> phoneNotifyPhone, bool smsNotifyEnable, std::optional<QString> smsNotifyPhone,
    bool wechatPushEnable)
{
    auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    Params fields { { QStringLiteral("DeviceId"), deviceId },
        { QStringLiteral("ExceedFreq"), QString::number(exceedFreq) } };
    if (exceedEmail)
        fields.append({ QStringLiteral("ExceedEmail"), *exceedEmail });
    fields.append({ QStringLiteral("Channels"), qs(channels.dump()) });
    fields.append({ QStringLiteral("OnlineAlertEnable"), flag(onlineAlertEnable) });
    fields.append({ QStringLiteral("OfflineAlertEnable"), flag(offlineAlertEnable) });
    fields.append({ QStringLiteral("EmailPushEnable"), flag(emailPushEnable) });
    fields.append({ QStringLiteral("WechatPushEnable"), flag(wechatPushEnable) });
    fields.append({ QStringLiteral("PhoneNotifyEnable"), flag(phoneNotifyEnable) });
    fields.append({ QStringLiteral("SmsNotifyEnable"), flag(smsNotifyEnable) });
    if (smsNotifyPhone && !smsNotifyPhone->isEmpty())
        fields.append({ QStringLiteral("SmsNotifyPhone"), *smsNotifyPhone });
    if (phoneNotifyPhone && !phoneNotifyPhone->isEmpty())
        fields.append({ QStringLiteral("PhoneNotifyPhone"), *phoneNotifyPhone });
    return postFormData(QStringLiteral("/v2/device/modifyexceed"), fields);
}

// ---- notification contacts ----

QCoro::Task<ApiResult> ApiService::getNotificationContacts(const QString& phoneNumber)
{
    return query(QStringLiteral("/v2/alert/notification/contacts"),
        { { QStringLiteral("phone_number"), phoneNumber } },
        { "获取通知联系人列表失败: ", { 0 }, DataKind::ObjectStrict });
}

QCoro::Task<ApiResult> ApiService::addNotificationContact(
    int contactType, const QString& contactValue, const QString& phoneNumber)
{
    return postFormData(QStringLiteral("/v2/alert/notification/contact/add"),
        { { QStringLiteral("phone_number"), phoneNumber },
            { QStringLiteral("contact_type"), QString::number(contactType) },
            { QStringLiteral("contact_value"), contactValue } });
}

QCoro::Task<ApiResult> ApiService::deleteNotificationContact(int contactId, const QString& phoneNumber)
{
    return postFormData(QStringLiteral("/v2/alert/notification/contact/delete"),
        { { QStringLiteral("phone_number"), phoneNumber },
            { QStringLiteral("id"), QString::number(contactId) } });
}

// ---- other ----

QCoro::Task<ApiResult> ApiService::getCarouselTotalSize()
{
    return query(QStringLiteral("/carousel/total-size"), {},
        { "获取轮播图总大小失败: ", { 0 }, DataKind::TextObject });
}

QCoro::Task<ApiResult> ApiService::writeDccjD9Sign(int channel, int convertValue, int decimals,
    const QString& deviceId, int measValue, const QString& note, const QString& unit)
{
    ordered_json body;
    body["device_id"] = ss(deviceId);
    body["channel"] = channel;
    body["meas_value"] = measValue;
    body["convert_value"] = convertValue;
    body["decimals"] = decimals;
    body["unit"] = ss(unit);
    body["sign"] = ss(note);
    return postJson(QStringLiteral("/v2/dccj/d9/sign"), body);
}
