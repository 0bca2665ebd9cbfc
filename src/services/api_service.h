#pragma once

#include "platform/result.h"

#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QVariant>

#include <QCoro/QCoroTask>
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

class QNetworkAccessManager;
class DeviceModel;

// The decoded JSON object of a delivered answer, or the failure of the call
// (transport error, time-out, HTTP status outside 200-299, a body that is not a
// JSON object). On failure, code() is the HTTP status, or -1 without one.
using ApiResult = Result<nlohmann::json>;

// The one HTTP client of the service API, on QNetworkAccessManager.
//
// Every request carries the stored access token in the "auth" header. A request
// that fails with status 401, or whose error body carries "code" 2006, is sent
// once more: at once with the current token when its own was replaced while it
// was under way, else after one token refresh shared by everyone waiting; a
// delivered answer with "code" 2006 for the current token only starts that
// refresh. Codes 2003, 2004 and 2005, or a refresh the service refuses ("code"
// other than 0, HTTP 401/403), clear the stored account (accountCleared()); a
// refresh that fails on the way (time-out, 5xx) fails the waiting requests
// with their own errors and keeps everything.
//
// Answers above 64 MB are refused unread; large ones decode off the calling
// thread; JSON nested beyond jsondepth::kMaxDepth counts as not JSON.
//
// Endpoint methods come in two kinds: query methods check the answer's code
// and the shape of its "data", log a failure with their fixed line and yield
// the data or the failure with its kind (FailureKind); command methods yield
// the answer body as it came and hand failures to the caller.
//
// One process-wide instance (instance()); the start-up calls init() before the
// first request. Tests install their own with setInstance() and reset it before
// the QCoreApplication goes away.
class ApiService : public QObject
{
    Q_OBJECT
public:
    // Ordered text keys with values of any kind; a QVariantList value in a form
    // becomes one field per element under the same key.
    using Params = QList<std::pair<QString, QVariant>>;

    struct Options {
        QString productionBaseUrl; // "https://" + service host + ":12341"
        QString testBaseUrl; // "http://" + test host + ":22341"
        int connectTimeoutMs = 5000;
        int receiveTimeoutMs = 10000;
    };
    static Options defaultOptions();

    explicit ApiService(Options options = defaultOptions(), QObject* parent = nullptr);
    ~ApiService() override;

    static ApiService& instance();
    static void setInstance(std::unique_ptr<ApiService> service);
    static void resetInstance();

    // Reads the stored test-mode flag and creates the HTTP client for that mode.
    void init();
    bool isInitialized() const { return m_http != nullptr; }

    QString currentBaseUrl() const { return m_baseUrl; }
    // Switches between the production and the test address; requests under way
    // keep theirs. Also selects the credential entries of that mode, so a token
    // only goes back to the endpoint that issued it.
    void switchBaseUrl(bool testMode);

    // Extra trust anchors for TLS (tests only; verification stays on).
    void addCaCertificatesForTesting(const QList<QSslCertificate>& certificates);

    // Reads a JSON answer's text in place of the plain decode, on the thread
    // that decodes it (the pool for a large answer), after the size cap and
    // before the envelope steps, which see the body it gives back. None: the
    // answer did not parse (a reader keeps the depth bound: jsondepth). Runs
    // once per answer, so a repeated request reads again; whatever else it
    // makes of the text it keeps itself.
    using BodyReader = std::function<std::optional<nlohmann::json>(std::string_view text)>;

    QCoro::Task<ApiResult> get(const QString& path, const Params& query = {});
    // A GET whose answer is read by `reader` where it is decoded. `arrived`,
    // when given, is called on this thread as soon as an answer of status
    // 200-299 has come in whole, before it is decoded (and again for the
    // answer to a repeat after a token refresh).
    QCoro::Task<ApiResult> get(
        const QString& path, const Params& query, BodyReader reader, std::function<void()> arrived = {});
    // Multipart form, one text field per entry in the given order. An answer with
    // "code" 2006 is handed back only after the shared refresh has ended.
    QCoro::Task<ApiResult> postFormData(const QString& path, const Params& fields);
    QCoro::Task<ApiResult> postJson(const QString& path, const nlohmann::ordered_json& body);

    // ---- account endpoints ----
    // dots: a JSON list of [x, y] integer pairs in click order.
    QCoro::Task<ApiResult> loginV2(const QString& captchaId, const nlohmann::json& dots,
        const QString& hashedPassword, const QString& phoneNumber);
    // {"captchaId","masterImage","thumbImage","imageWidth","imageHeight"} (null when absent); no log line.
    QCoro::Task<ApiResult> getCaptchaV2();
    QCoro::Task<ApiResult> getSmsVerificationCode(const QString& phoneNumber);
    // The registration request ("register" is a C++ keyword).
    QCoro::Task<ApiResult> registerAccount(const QString& hashedPassword, const QString& phoneNumber,
        const QString& safetyId, const QString& smsCode);
    QCoro::Task<ApiResult> getResetPasswordSmsCode(const QString& phoneNumber);
    QCoro::Task<ApiResult> resetPassword(const QString& hashedPassword, const QString& phoneNumber,
        const QString& safetyId, const QString& smsCode);
    QCoro::Task<ApiResult> getCancellationSmsCode(const QString& phoneNumber);
    QCoro::Task<ApiResult> cancelAccount(const QString& safetyId, const QString& smsCode);
    QCoro::Task<ApiResult> getWechatQrcode();
    QCoro::Task<ApiResult> pollWechatQrcode(const QString& sceneId);
    QCoro::Task<ApiResult> wechatBindPhoneSms(const QString& phoneNumber, const QString& wechatTempToken);
    QCoro::Task<ApiResult> wechatBindPhoneVerify(const QString& phoneNumber, const QString& safetyId,
        const QString& smsCode, const QString& wechatTempToken);
    QCoro::Task<ApiResult> updateWechatBind();
    QCoro::Task<ApiResult> huaweiLogin(const QString& authorizationCode, const QString& idToken,
        const QString& openId, const QString& unionId, const QString& nickName = QString(),
        const QString& avatarUrl = QString());
    QCoro::Task<ApiResult> getUserInfoV2(const QString& phoneNumber);

    // ---- devices ----
    QCoro::Task<Result<QList<DeviceModel>>> getDeviceListV2();
    QCoro::Task<ApiResult> bindDevice(const QString& deviceId, const QString& verification);
    QCoro::Task<ApiResult> deleteDeviceV2(const QString& deviceId);
    QCoro::Task<ApiResult> updateDeviceName(const QString& deviceId, const QString& name);
    QCoro::Task<ApiResult> updateDeviceAddress(const QString& deviceId, const QString& address);

    // ---- sharing ----
    // allowControl: 1 when the receiver may control the device, 0 view only; expireDate "yyyy-MM-dd".
    QCoro::Task<ApiResult> createDeviceShare(
        int allowControl, const QString& deviceId, const QString& expireDate);
    QCoro::Task<ApiResult> updateDeviceShare(const QString& deviceId,
        std::optional<QString> expireDate = std::nullopt, std::optional<int> allowControl = std::nullopt);
    QCoro::Task<ApiResult> cancelDeviceShare(const QString& deviceId);
    // Lists of share objects (rows for DeviceShareModel).
    QCoro::Task<ApiResult> getMySharedDevices();
    QCoro::Task<ApiResult> getReceivedSharedDevices();
    QCoro::Task<ApiResult> acceptDeviceShare(
        std::optional<QString> shareCode = std::nullopt, std::optional<QString> shareToken = std::nullopt);

    // ---- groups ----
    QCoro::Task<ApiResult> getGroupList(); // a list of group objects
    QCoro::Task<ApiResult> createGroup(const QString& name);
    QCoro::Task<ApiResult> updateGroup(int groupId, const QString& name);
    QCoro::Task<ApiResult> deleteGroup(int groupId);
    // No group id: the device leaves its group ("group_id" sent empty).
    QCoro::Task<ApiResult> assignDeviceToGroup(const QString& deviceId, std::optional<int> groupId);

    // ---- alarm limits ----
    // An object from each device id to its limit object; or the data object itself when it has no "devices".
    QCoro::Task<ApiResult> getAllDevicesExceedLimits();
    // `arrived` as for get(): the wait for the network has ended, the reading begins.
    QCoro::Task<ApiResult> getDeviceExceedLimit(const QString& deviceId, std::function<void()> arrived = {});
    // channels: the list of channel objects, sent as its JSON text; empty phone numbers are left out.
    QCoro::Task<ApiResult> modifyDeviceExceedLimitV2(const nlohmann::ordered_json& channels,
        const QString& deviceId, bool emailPushEnable, std::optional<QString> exceedEmail, int exceedFreq,
        bool offlineAlertEnable, bool onlineAlertEnable, bool phoneNotifyEnable,
        std::optional<QString> phoneNotifyPhone, bool smsNotifyEnable, std::optional<QString> smsNotifyPhone,
        bool wechatPushEnable);

    // ---- notification contacts ----
    // The data object ({"emails": [...], "phone_numbers": [...]}).
    QCoro::Task<ApiResult> getNotificationContacts(const QString& phoneNumber);
    // contactType: 1 e-mail address, 2 phone number.
    QCoro::Task<ApiResult> addNotificationContact(
        int contactType, const QString& contactValue, const QString& phoneNumber);
    QCoro::Task<ApiResult> deleteNotificationContact(int contactId, const QString& phoneNumber);

    // ---- other ----
    QCoro::Task<ApiResult> getCarouselTotalSize(); // the decoded object ("total_size")
    QCoro::Task<ApiResult> writeDccjD9Sign(int channel, int convertValue, int decimals,
        const QString& deviceId, int measValue, const QString& note, const QString& unit);

Q_SIGNALS:
    // The stored account was given up (token verdict or failed refresh); the
    // preference store and the credentials are being cleared. The page stays.
    void accountCleared();
    // A token refresh has ended, whatever its outcome.
    void refreshFinished();

public:
    // Internal request and answer records (api_service_p.h).
    struct Request;
    struct Outcome;
    enum class DataKind;
    struct QueryRule;

private:
    QCoro::Task<Outcome> sendOnce(const Request& request, std::optional<QString> auth);
    QCoro::Task<ApiResult> send(Request request);
    QCoro::Task<std::optional<QString>> _refreshToken();
    void _goToLogin();
    // sentToken: the access token the answered request carried.
    void applyResponseStep(const nlohmann::json& body, const std::optional<QString>& sentToken);
    // The token to repeat a request with whose token `rejected` was refused;
    // none when no valid token can be had.
    QCoro::Task<std::optional<QString>> tokenAfterRejection(std::optional<QString> rejected);
    QCoro::Task<void> waitForRefreshEnd();

    QCoro::Task<ApiResult> query(QString path, Params params, QueryRule rule);

    Options m_options;
    QString m_baseUrl;
    QNetworkAccessManager* m_http = nullptr;
    QList<QSslCertificate> m_extraCa;
    bool _isRefreshing = false;
    std::optional<QString> m_refreshedToken; // what the last refresh gave its waiters
};
