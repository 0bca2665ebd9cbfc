// Every endpoint method against the stand-in: the request it received (method,
// path, body kind, fields in order) and the result on success and on failure.
#include "services/api_service.h"
#include "services/storage_service.h"
#include "support/coro.h"
#include "support/demo_seed.h"
#include "support/fake_service_fixture.h"
#include "support/temp_storage.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <ostream>

namespace api_service_endpoints_test
{

using testsupport::FakeServiceFixture;
using testsupport::runTask;
using Json = nlohmann::json;
using MaybeJson = std::optional<Json>;

namespace apitest
{

// Most rows act as kPhone, which the fixtures sign in. kOther receives shares in the sharing rows,
// and is the foreign account whose profile and contacts are refused in the shape rows.
const QString kPhone = QStringLiteral("13800000001");
const QString kOther = QStringLiteral("13800000002");

// Holds references only, so it must not outlive the fixture. The calls take it by value: a
// coroutine copies its parameters into its own frame, and so c stays usable after a suspension.
struct Ctx {
    ApiService& api;
    FakeServiceFixture& fake;
};

using Call = std::function<QCoro::Task<MaybeJson>(Ctx)>;

// One row of the table. The rows are filled by position, so a change in the order of these fields
// has to be made in every row too.
struct EndpointCase {
    std::string name;
    // May send several requests, such as fetching an SMS code first. It is run twice, once for
    // success and once for failure, so it must fetch what it needs afresh each time.
    Call call;
    std::string method;
    // Picks the request that is compared and also the route that is made to fail. Other requests
    // sent by the call are not compared.
    std::string path;
    std::string bodyKind; // "none", "form", "json"
    fake::Fields sent; // form fields, or the query of a GET, in order; "*" any value
    // Only the names are compared, not the values. Empty for a GET or a form, where no JSON object
    // is received.
    std::vector<std::string> jsonKeys; // members of a JSON body, in order
    // Called without a test for emptiness, so a row must set it: an empty std::function throws
    // std::bad_function_call.
    std::function<void(const Json&)> check; // on the successful result
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EndpointCase. Without it a failing row would be printed as raw bytes instead of its name.
void PrintTo(const EndpointCase& c, std::ostream* os)
{
    *os << c.name;
}

// Brings commands and queries to one type: the value if the call went well, an empty optional if
// not. The error text is lost here, so a failing row tells only that there was no result.
MaybeJson bodyOf(const ApiResult& r)
{
    return r.ok() ? MaybeJson(r.value()) : std::nullopt;
}

QString md5(const QString& s)
{
    // Gives 32 lower-case hex digits. The account methods are handed this digest in place of the
    // plain password.
    return QString::fromLatin1(QCryptographicHash::hash(s.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString str(const Json& j, const char* key)
{
    // Throws if the key is absent or its value is not a string, so a changed reply ends the test
    // here instead of carrying an empty id on.
    return QString::fromStdString(j.at(key).get<std::string>());
}

// Checks of a command's body and of a query's value.
std::function<void(const Json&)> code(int expected)
{
    // An absent code reads as -1, which no row expects. Rows may ask for a code that is no
    // success, such as 5000 or 5021: a command still hands its body back then and leaves the code
    // to the caller, whereas a query gives nothing.
    return [expected](const Json& b) { EXPECT_EQ(b.value("code", -1), expected) << b.dump(); };
}
// The kind is asserted first because size() also counts the members of an object: one with two
// members would pass for a list of two. The failed assertion leaves just this lambda, which must
// therefore return void.
std::function<void(const Json&)> listOf(std::size_t n)
{
    return [n](const Json& v) {
        ASSERT_TRUE(v.is_array()) << v.dump();
        EXPECT_EQ(v.size(), n) << v.dump();
    };
}

// Pastes the call after "c.api.", so its arguments are built when the row runs and not when the
// table is made. Commas inside the call's parentheses do not split the macro argument. The lambda
// captures nothing, so the coroutine depends on its parameter c alone and not on the lambda
// object.
#define COMMAND(expr)                                                                                        \
    [](Ctx c) -> QCoro::Task<MaybeJson> {                                                                    \
        auto r = co_await c.api.expr;                                                                        \
        co_return bodyOf(r);                                                                                 \
    }
// The same for query methods, in a single expression. The awaited result is a temporary that lives
// until bodyOf has copied the value out of it.
#define QUERY(expr) [](Ctx c) -> QCoro::Task<MaybeJson> { co_return bodyOf(co_await c.api.expr); }

// A share of D7 by the first account, for acceptance by the second.
QString shareCode(FakeServiceFixture& fake)
{
    return QString::fromStdString(fake.service().withState([](fake::FakeState& s) {
        fake::Share share;
        share.deviceId = "D7A1000001";
        share.owner = "13800000001";
        share.expireDate = "2099-01-01";
        share.shareCode = "D7A1000001,TARN-abcdefgh12345678,复制后在CorvaneAPP打开即可获取分享设备";
        // The token is 99 characters long: 11 for the device id with its comma and 88 of filling.
        share.shareToken = "D7A1000001," + std::string(88, 'x');
        // Stores a copy, so share can still be read in the return below.
        s.shares.push_back(share);
        return share.shareCode;
    }));
}

std::vector<EndpointCase> cases()
{
    // Used twice in the row for modifyDeviceExceedLimitV2: as the argument and, dumped, as the
    // text expected in the Channels field. The Json type sorts members by name, so both texts have
    // "exceed_lower_b" before "exceed_upper_b", although it is written the other way round here.
    const Json channels = Json::parse(R"([{"channel_name":"电压","exceed_fun":1,"exceed_upper_b":1,
        "exceed_upper_value":15000000,"exceed_lower_b":0,"exceed_lower_value":0}])");
    return {
        // ---- account ----
        { "loginV2",
            [](Ctx c) -> QCoro::Task<MaybeJson> {
                auto captcha = co_await c.api.getCaptchaV2();
                const QString id = captcha ? str(*captcha, "captchaId") : QString();
                const Json dots = Json::parse("[[10,20],[30,40],[50,60]]");
                auto r = co_await c.api.loginV2(id, dots, md5(QStringLiteral("demo123456")), kPhone);
                co_return bodyOf(r);
            },
            "POST", "/user/login/v2", "json", {}, { "PhoneNumber", "PassWord", "captchaId", "dots" },
            [](const Json& b) {
                EXPECT_EQ(b.value("code", -1), 0);
                EXPECT_TRUE(b["data"]["tokenString"].is_string());
                EXPECT_TRUE(b["data"]["tokenString2"].is_string());
            } },
        { "getCaptchaV2", QUERY(getCaptchaV2()), "GET", "/user/captcha/v2", "none", {}, {},
            [](const Json& v) {
                // at() throws on an absent key and the check refuses null, so the five members
                // must all be there with a value.
                for (const char* k :
                    { "captchaId", "masterImage", "thumbImage", "imageWidth", "imageHeight" })
                    EXPECT_FALSE(v.at(k).is_null()) << k;
            } },
        { "getSmsVerificationCode", COMMAND(getSmsVerificationCode(QStringLiteral("8613900000000"))), "GET",
            "/user/smsregister", "none", { { "PhoneNumber", "8613900000000" } }, {},
            [](const Json& b) { EXPECT_TRUE(b["data"]["SafetyID"].is_string()); } },
        { "registerAccount",
            [](Ctx c) -> QCoro::Task<MaybeJson> {
                // The SMS request takes the number with 86 in front, the registration below takes
                // it without. The reply's SafetyID ties the two together and differs per run,
                // hence the "*" for Safetyid.
                auto sms = co_await c.api.getSmsVerificationCode(QStringLiteral("8613900000000"));
                // value() is read only after ok(). On a failure the empty id goes on to the
                // request under test.
                const QString sid = sms.ok() ? str(sms.value()["data"], "SafetyID") : QString();
                auto r = co_await c.api.registerAccount(md5(QStringLiteral("pw1234")),
                    QStringLiteral("13900000000"), sid, QStringLiteral("123456"));
                co_return bodyOf(r);
            },
            "POST", "/user/register", "form",
            { { "PhoneNumber", "13900000000" }, { "PassWord", "*" }, { "Safetynum", "123456" },
                { "Safetyid", "*" } },
            {}, code(0) },
        { "getResetPasswordSmsCode", COMMAND(getResetPasswordSmsCode(QStringLiteral("8613800000001"))), "GET",
            "/user/smsreset", "none", { { "PhoneNumber", "8613800000001" } }, {}, code(0) },
        { "resetPassword",
            [](Ctx c) -> QCoro::Task<MaybeJson> {
                auto sms = co_await c.api.getResetPasswordSmsCode(QStringLiteral("8613800000001"));
                const QString sid = sms.ok() ? str(sms.value()["data"], "SafetyID") : QString();
                // The expected PassWord is the digest of the same text, so this row also shows
                // that the method sends the digest unchanged and does not hash it again.
                auto r = co_await c.api.resetPassword(
                    md5(QStringLiteral("newpass")), kPhone, sid, QStringLiteral("123456"));
                co_return bodyOf(r);
            },
            "POST", "/user/retrieve", "form",
            { { "PhoneNumber", "13800000001" }, { "PassWord", md5(QStringLiteral("newpass")).toStdString() },
                { "Safetynum", "123456" }, { "Safetyid", "*" } },
            {}, code(0) },
        { "getCancellationSmsCode", COMMAND(getCancellationSmsCode(QStringLiteral("8613800000001"))), "GET",
            "/user/smscancellation", "none", { { "PhoneNumber", "8613800000001" } }, {}, code(0) },
        { "cancelAccount",
            [](Ctx c) -> QCoro::Task<MaybeJson> {
                auto sms = co_await c.api.getCancellationSmsCode(QStringLiteral("8613800000001"));
                const QString sid = sms.ok() ? str(sms.value()["data"], "SafetyID") : QString();
                // The form carries just the code and its id. The account itself is not a field of
                // the request.
                auto r = co_await c.api.cancelAccount(sid, QStringLiteral("123456"));
                co_return bodyOf(r);
            },
            "POST", "/user/cancellation", "form", { { "Safetynum", "123456" }, { "Safetyid", "*" } }, {},
            code(0) },
        { "getWechatQrcode", COMMAND(getWechatQrcode()), "GET", "/user/wechat-qrcode", "none", {}, {},
            [](const Json& b) {
                EXPECT_TRUE(b["data"]["qrcodeUrl"].is_string());
                EXPECT_TRUE(b["data"]["sceneId"].is_string());
            } },
        { "pollWechatQrcode",
            [](Ctx c) -> QCoro::Task<MaybeJson> {
                auto qr = co_await c.api.getWechatQrcode();
                const QString scene = qr.ok() ? str(qr.value()["data"], "sceneId") : QString();
                auto r = co_await c.api.pollWechatQrcode(scene);
                co_return bodyOf(r);
            },
            "GET", "/user/wechat-qrcode/poll", "none", { { "sceneId", "*" } }, {},
            [](const Json& b) { EXPECT_EQ(b["data"]["status"], "waiting"); } },
        { "wechatBindPhoneSms",
            COMMAND(wechatBindPhoneSms(QStringLiteral("8613900000001"), QStringLiteral("wx-temp"))), "POST",
            "/user/wechat-bindphone/sms", "json", {}, { "wechatTempToken", "phoneNumber" },
            [](const Json& b) { EXPECT_TRUE(b["data"]["safetyId"].is_string()); } },
        { "wechatBindPhoneVerify",
            [](Ctx c) -> QCoro::Task<MaybeJson> {
                auto sms = co_await c.api.wechatBindPhoneSms(
                    QStringLiteral("13900000001"), QStringLiteral("wx-temp"));
                // The key is spelled "safetyId" in this reply, while the other SMS replies use
                // "SafetyID". str() would throw on the wrong one.
                const QString sid = sms.ok() ? str(sms.value()["data"], "safetyId") : QString();
                auto r = co_await c.api.wechatBindPhoneVerify(
                    QStringLiteral("13900000001"), sid, QStringLiteral("123456"), QStringLiteral("wx-temp"));
                co_return bodyOf(r);
            },
            "POST", "/user/wechat-bindphone/verify", "json", {},
            { "wechatTempToken", "phoneNumber", "smsCode", "safetyId" },
            [](const Json& b) {
                // The answer names the phone just bound and brings a token string, so it is
                // checked for more than its code.
                EXPECT_EQ(b["data"]["phoneNumber"], "13900000001");
                EXPECT_TRUE(b["data"]["tokenString"].is_string());
            } },
        { "updateWechatBind", COMMAND(updateWechatBind()), "POST", "/user/update-wechat-bind", "form",
            { { "newWechatBind", "2" } }, {}, code(0) },
        { "huaweiLogin",
            COMMAND(huaweiLogin(
                QStringLiteral("ac"), QStringLiteral("it"), QStringLiteral("oid"), QStringLiteral("uid"))),
            "POST", "/user/huawei-login", "json", {},
            { "authorizationCode", "openID", "unionID", "nickName", "avatarUrl", "idToken" }, code(5000) },
        { "getUserInfoV2", QUERY(getUserInfoV2(kPhone)), "GET", "/user/info-v2", "none",
            { { "PhoneNumber", "13800000001" } }, {},
            [](const Json& v) { EXPECT_EQ(v["PhoneNumber"], "13800000001"); } },

        // ---- devices ----
        { "bindDevice", COMMAND(bindDevice(QStringLiteral("D4A1000099"), QStringLiteral("123456"))), "POST",
            "/bind/add", "form", { { "DeviceId", "D4A1000099" }, { "Verification", "123456" } }, {},
            code(0) },
        { "deleteDeviceV2", COMMAND(deleteDeviceV2(QStringLiteral("D5B1000001"))), "POST", "/v2/bind/delete",
            "form", { { "DeviceId", "D5B1000001" } }, {}, code(0) },
        { "updateDeviceName", COMMAND(updateDeviceName(QStringLiteral("D4A1000001"), QStringLiteral("一号"))),
            "POST", "/device/name", "form", { { "DeviceId", "D4A1000001" }, { "DeviceName", "一号" } }, {},
            code(0) },
        { "updateDeviceAddress",
            COMMAND(updateDeviceAddress(QStringLiteral("D4A1000001"), QStringLiteral("二楼"))), "POST",
            "/v2/device/update-address", "form", { { "device_id", "D4A1000001" }, { "address", "二楼" } }, {},
            code(0) },

        // ---- sharing ----
        { "createDeviceShare",
            COMMAND(createDeviceShare(1, QStringLiteral("D4A1000001"), QStringLiteral("2027-01-31"))), "POST",
            "/v2/bind/share/create", "form",
            { { "DeviceId", "D4A1000001" }, { "ExpireDate", "2027-01-31" }, { "AllowControl", "1" } }, {},
            [](const Json& b) {
                // Looks for the mark anywhere in the code, since the device id may stand before
                // it, as it does in the code built by shareCode().
                EXPECT_NE(b["data"]["share_code"].get<std::string>().find("TARN-"), std::string::npos);
                EXPECT_TRUE(b["data"]["qrcode"].is_string());
            } },
        { "updateDeviceShare expiry only",
            COMMAND(updateDeviceShare(QStringLiteral("D4A1000001"), QStringLiteral("2027-02-01"))), "POST",
            "/v2/bind/share/update", "form", { { "DeviceId", "D4A1000001" }, { "ExpireDate", "2027-02-01" } },
            {}, code(0) },
        { "updateDeviceShare control only",
            COMMAND(updateDeviceShare(QStringLiteral("D4A1000001"), std::nullopt, 0)), "POST",
            "/v2/bind/share/update", "form", { { "DeviceId", "D4A1000001" }, { "AllowControl", "0" } }, {},
            code(0) },
        { "cancelDeviceShare", COMMAND(cancelDeviceShare(QStringLiteral("D4A1000001"))), "POST",
            "/v2/bind/share/cancel", "form", { { "DeviceId", "D4A1000001" } }, {}, code(0) },
        { "getMySharedDevices", QUERY(getMySharedDevices()), "GET", "/v2/bind/share/list", "none", {}, {},
            [](const Json& v) {
                // Asserted before v[0] is read, because indexing a constant JSON array past its
                // end is undefined.
                ASSERT_EQ(v.size(), 6u); // the seeded shares of the demo account
                EXPECT_EQ(v[0]["shared_phone_number"], "13800000002");
            } },
        { "getReceivedSharedDevices",
            [](Ctx c) -> QCoro::Task<MaybeJson> {
                // Shares are received by the other account, so it replaces the one SetUp signed
                // in. The failure run of this row signs in again in the same way.
                c.fake.signIn(kOther);
                co_return bodyOf(co_await c.api.getReceivedSharedDevices());
            },
            "GET", "/v2/bind/share/received", "none", {}, {},
            [](const Json& v) {
                // The checks below go by position: element 0 is the share with control and element
                // 1 the one to watch, so the order of the list matters as well as its size.
                ASSERT_EQ(v.size(), 2u); // a D4 with control, an A3 to watch
                EXPECT_EQ(v[0]["share_phone_number"], "13800000001");
                EXPECT_EQ(v[1]["allow_control"], 0);
            } },
        { "acceptDeviceShare by code",
            [](Ctx c) -> QCoro::Task<MaybeJson> {
                const QString text = shareCode(c.fake);
                c.fake.signIn(kOther); // before the first suspension: it runs an event loop of its own
                auto r = co_await c.api.acceptDeviceShare(text);
                co_return bodyOf(r);
            },
            "POST", "/v2/bind/share/accept", "form", { { "ShareCode", "*" } }, {}, code(0) },
        { "acceptDeviceShare token before code",
            COMMAND(acceptDeviceShare(QStringLiteral("X,TARN-x,复制后在CorvaneAPP打开即可获取分享设备"),
                QStringLiteral("X,short"))),
            "POST", "/v2/bind/share/accept", "form", { { "ShareToken", "X,short" }, { "ShareCode", "*" } },
            {}, code(5021) },

        // ---- groups ----
        { "getGroupList", QUERY(getGroupList()), "GET", "/v2/group/list", "none", {}, {},
            listOf(testsupport::demoseed::groupCount()) },
        { "createGroup", COMMAND(createGroup(QStringLiteral("仓库"))), "POST", "/v2/group/create", "form",
            { { "group_name", "仓库" } }, {}, code(0) },
        { "updateGroup", COMMAND(updateGroup(1, QStringLiteral("表"))), "POST", "/v2/group/update", "form",
            { { "group_id", "1" }, { "group_name", "表" } }, {}, code(0) },
        { "deleteGroup", COMMAND(deleteGroup(2)), "POST", "/v2/group/delete", "form", { { "group_id", "2" } },
            {}, code(0) },
        { "assignDeviceToGroup", COMMAND(assignDeviceToGroup(QStringLiteral("D5B1000001"), 2)), "POST",
            "/v2/group/assign", "form", { { "device_id", "D5B1000001" }, { "group_id", "2" } }, {}, code(0) },
        { "assignDeviceToGroup without group",
            COMMAND(assignDeviceToGroup(QStringLiteral("D4A1000001"), std::nullopt)), "POST",
            "/v2/group/assign", "form", { { "device_id", "D4A1000001" }, { "group_id", "" } }, {}, code(0) },

        // ---- alarm limits ----
        { "getAllDevicesExceedLimits", QUERY(getAllDevicesExceedLimits()), "GET", "/v2/device/exceed/all",
            "none", {}, {}, [](const Json& v) { EXPECT_TRUE(v.contains("D4A1000001")) << v.dump(); } },
        { "getDeviceExceedLimit", QUERY(getDeviceExceedLimit(QStringLiteral("D4A1000001"))), "GET",
            "/v2/device/exceed", "none", { { "DeviceId", "D4A1000001" } }, {},
            [](const Json& v) { EXPECT_EQ(v["channels"].size(), 1u); } },
        { "modifyDeviceExceedLimitV2",
            [channels](Ctx c) -> QCoro::Task<MaybeJson> {
                // A lambda's captures live in the lambda object and not in the coroutine frame.
                // The local copy lives in the frame and so lasts until the call has ended.
                const Json list = channels; // copied before the first suspension
                // Twelve arguments become eleven fields. Flags go out as "1" and "0" and the
                // number 30 as text. Of the two empty strings one is sent as an empty ExceedEmail,
                // while the other brings no field. Success of this save is code 200, not 0.
                auto r = co_await c.api.modifyDeviceExceedLimitV2(list, QStringLiteral("D4A1000001"), true,
                    QString(), 30, false, true, true, QStringLiteral("13900000009"), true, QString(), false);
                co_return bodyOf(r);
            },
            "POST", "/v2/device/modifyexceed", "form",
            { { "DeviceId", "D4A1000001" }, { "ExceedFreq", "30" }, { "ExceedEmail", "" },
                { "Channels", channels.dump() }, { "OnlineAlertEnable", "1" }, { "OfflineAlertEnable", "0" },
                { "EmailPushEnable", "1" }, { "WechatPushEnable", "0" }, { "PhoneNotifyEnable", "1" },
                { "SmsNotifyEnable", "1" }, { "PhoneNotifyPhone", "13900000009" } },
            {}, code(200) },

        // ---- notification contacts ----
        { "getNotificationContacts", QUERY(getNotificationContacts(kPhone)), "GET",
            "/v2/alert/notification/contacts", "none", { { "phone_number", "13800000001" } }, {},
            [](const Json& v) { EXPECT_EQ(v["emails"].size(), 1u); } },
        { "addNotificationContact", COMMAND(addNotificationContact(1, QStringLiteral("a@b.cn"), kPhone)),
            "POST", "/v2/alert/notification/contact/add", "form",
            { { "phone_number", "13800000001" }, { "contact_type", "1" }, { "contact_value", "a@b.cn" } }, {},
            code(0) },
        { "deleteNotificationContact", COMMAND(deleteNotificationContact(2, kPhone)), "POST",
            "/v2/alert/notification/contact/delete", "form",
            { { "phone_number", "13800000001" }, { "id", "2" } }, {}, code(0) },

        // ---- other ----
        { "getCarouselTotalSize", QUERY(getCarouselTotalSize()), "GET", "/carousel/total-size", "none", {},
            {}, [](const Json& v) { EXPECT_EQ(v["total_size"], 1048576); } },
        { "writeDccjD9Sign",
            COMMAND(writeDccjD9Sign(1, -2500, 2, QStringLiteral("D9A1000001"), 12000, QStringLiteral("备注"),
                QStringLiteral("MPa"))),
            "POST", "/v2/dccj/d9/sign", "json", {},
            { "device_id", "channel", "meas_value", "convert_value", "decimals", "unit", "sign" }, code(0) },
    };
}

class EndpointTest : public ::testing::TestWithParam<EndpointCase>
{
protected:
    void SetUp() override
    {
        runTask(storage.storage().init());
        fake = std::make_unique<FakeServiceFixture>();
        fake->signIn(kPhone);
    }
    void TearDown() override { fake.reset(); }
    // Dereferences fake, so it can be called only between SetUp and TearDown.
    Ctx ctx() { return Ctx { ApiService::instance(), *fake }; }

    testsupport::TempStorage storage;
    std::unique_ptr<FakeServiceFixture> fake;
};

TEST_P(EndpointTest, SendsItsRequestAndHandsBackTheResult)
{
    const EndpointCase& c = GetParam();
    const MaybeJson result = runTask(c.call(ctx()));
    // Stops here on an empty result, as the next line dereferences it.
    ASSERT_TRUE(result) << "no result on success";
    c.check(*result);

    // Asked by path, so a captcha or SMS request sent earlier in the same call does not get in the
    // way.
    const auto sent = fake->lastRequest(c.path);
    ASSERT_TRUE(sent) << "the stand-in received nothing on " << c.path;
    EXPECT_EQ(sent->method, c.method);
    EXPECT_EQ(sent->bodyKind, c.bodyKind);
    // A GET carries its parameters in the query, the other methods in the form. For a JSON body
    // both lists are empty and the keys are compared further down.
    const fake::Fields& got = c.method == "GET" ? sent->query : sent->fields;
    // Must be fatal: the loop indexes c.sent with the positions of got.
    ASSERT_EQ(got.size(), c.sent.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].first, c.sent[i].first);
        if (c.sent[i].second != "*") {
            EXPECT_EQ(got[i].second, c.sent[i].second) << got[i].first;
        }
    }
    // Stays empty for a GET or a form and then has to equal the row's empty jsonKeys. The order
    // counts, so the received JSON must keep the order of sending: the login row has PhoneNumber
    // before PassWord, which sorting by name would turn round.
    std::vector<std::string> keys;
    if (sent->json.is_object())
        for (const auto& item : sent->json.items())
            keys.push_back(item.key());
    EXPECT_EQ(keys, c.jsonKeys);

    // The same call against a failing service: none (queries) or a failure (commands).
    fake->service().addFault({ .path = c.path, .status = 500 });
    // The fault is set for c.path alone, so requests to other paths that prepare the call are
    // still answered as usual. What is checked is that a server error yields no value.
    EXPECT_FALSE(runTask(c.call(ctx())));
}

INSTANTIATE_TEST_SUITE_P(AllEndpoints, EndpointTest, ::testing::ValuesIn(cases()),
    [](const ::testing::TestParamInfo<EndpointCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "updateDeviceShare
        // expiry only" becomes "updateDeviceShare_expiry_only". Two rows must not differ merely in
        // the replaced characters, because test names have to be unique.
        std::string n;
        // The cast is needed because the table's names are plain char, and std::isalnum is
        // undefined for negative values.
        for (char ch : info.param.name)
            n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

}

namespace apitest
{

// How the query methods read the shapes of "data" the service may send.
struct ShapeCase {
    std::string name;
    std::string path;
    std::optional<nlohmann::ordered_json> reply; // the whole answer, or none for the route's own
    // Acts on the route's own answer. The table uses it only in rows without a reply; rows with
    // one say Normal.
    fake::Fault::Body damage;
    Call call;
    // Gets the optional itself, unlike the check of EndpointCase, because many rows expect it to
    // be empty.
    std::function<void(const MaybeJson&)> check;
};

void PrintTo(const ShapeCase& c, std::ostream* os)
{
    *os << c.name;
}

// A null pointer leaves the "data" member out altogether, which is not the same as passing the
// text "null", where the member would be there with a JSON null.
nlohmann::ordered_json answer(int code, const char* data)
{
    // The double braces make an object: nlohmann reads a list of pairs that start with a string as
    // members, so this gives {"code":0} for code 0.
    nlohmann::ordered_json a { { "code", code } };
    if (data)
        a["data"] = nlohmann::ordered_json::parse(data);
    return a;
}

// The message dereferences v, which is fine for an empty one: the streamed part is evaluated only
// when the expectation has failed, and then v holds a value.
const auto none = [](const MaybeJson& v) { EXPECT_FALSE(v) << v->dump(); };

std::vector<ShapeCase> shapeCases()
{
    using Body = fake::Fault::Body;
    // Data sent as text is not treated alike by the queries. The group list, the limit of one
    // device and the received shares are parsed from it, while the contacts read gives nothing.
    return {
        { "list given as JSON text", "/v2/group/list", std::nullopt, Body::DataAsText, QUERY(getGroupList()),
            [](const MaybeJson& v) {
                // The size shows that the text was parsed: a JSON string left as it is has size 1,
                // whatever its length.
                ASSERT_TRUE(v);
                EXPECT_EQ(v->size(), size_t(testsupport::demoseed::groupCount()));
            } },
        { "list element not an object", "/v2/bind/share/list", answer(0, R"([{"device_id":"A"}, 3])"),
            Body::Normal, QUERY(getMySharedDevices()), none },
        { "code other than success", "/v2/group/list", answer(5000, "[]"), Body::Normal,
            QUERY(getGroupList()), none },
        { "all limits keyed by device id", "/v2/device/exceed/all",
            answer(200, R"({"devices":[{"device_id":"A","exceed_freq":1},{"exceed_freq":2},
                        {"device_id":"B"},{"device_id":"A","exceed_freq":3}]})"),
            Body::Normal, QUERY(getAllDevicesExceedLimits()),
            [](const MaybeJson& v) {
                // Four elements go in and two keys come out: "A" is there twice, and the element
                // without a device_id is left out without failing the read.
                ASSERT_TRUE(v);
                EXPECT_EQ(v->size(), 2u);
                EXPECT_EQ((*v)["A"]["exceed_freq"], 3); // a later element replaces an earlier one
                EXPECT_TRUE(v->contains("B"));
            } },
        { "all limits without devices key", "/v2/device/exceed/all", answer(0, R"({"x":1})"), Body::Normal,
            QUERY(getAllDevicesExceedLimits()),
            [](const MaybeJson& v) { EXPECT_EQ(v, Json::parse(R"({"x":1})")); } },
        { "all limits of another kind", "/v2/device/exceed/all", answer(0, "[1]"), Body::Normal,
            QUERY(getAllDevicesExceedLimits()), none },
        { "limit given as text", "/v2/device/exceed", std::nullopt, Body::DataAsText,
            QUERY(getDeviceExceedLimit(QStringLiteral("D4A1000001"))),
            [](const MaybeJson& v) {
                ASSERT_TRUE(v);
                EXPECT_EQ((*v)["device_id"], "D4A1000001");
            } },
        { "limit data absent", "/v2/device/exceed", answer(200, nullptr), Body::Normal,
            QUERY(getDeviceExceedLimit(QStringLiteral("D4A1000001"))), none },
        { "captcha under Pascal-case keys", "/user/captcha/v2",
            answer(0, R"({"CaptchaId":"c1","MasterImage":"m"})"), Body::Normal, QUERY(getCaptchaV2()),
            [](const MaybeJson& v) {
                // The reply uses other capitals than the result: "CaptchaId" has to come out as
                // "captchaId", so callers need to know one spelling only.
                ASSERT_TRUE(v);
                EXPECT_EQ((*v)["captchaId"], "c1");
                EXPECT_EQ((*v)["masterImage"], "m");
                // Members the reply lacks are handed back as null and not left out, so the result
                // has the same five keys as a full captcha.
                for (const char* k : { "thumbImage", "imageWidth", "imageHeight" }) {
                    EXPECT_TRUE(v->contains(k)) << k;
                    EXPECT_TRUE((*v)[k].is_null()) << k;
                }
            } },
        { "captcha without data", "/user/captcha/v2", answer(0, nullptr), Body::Normal, QUERY(getCaptchaV2()),
            none },
        { "captcha refused", "/user/captcha/v2", answer(1, R"({"captchaId":"c"})"), Body::Normal,
            QUERY(getCaptchaV2()), none },
        { "contacts given as text", "/v2/alert/notification/contacts", std::nullopt, Body::DataAsText,
            QUERY(getNotificationContacts(kPhone)), none },
        { "carousel size given as an object", "/carousel/total-size", answer(0, R"({"total_size":5})"),
            Body::Normal, QUERY(getCarouselTotalSize()), none },
        { "received shares given as text", "/v2/bind/share/received", std::nullopt, Body::DataAsText,
            QUERY(getReceivedSharedDevices()), [](const MaybeJson& v) { EXPECT_TRUE(v && v->is_array()); } },
        { "profile of another account", "", std::nullopt, Body::Normal, QUERY(getUserInfoV2(kOther)), none },
        { "contacts of another account", "", std::nullopt, Body::Normal,
            QUERY(getNotificationContacts(kOther)), none },
    };
}

// Set up like EndpointTest, but a row's call runs once and only its result is looked at, not the
// request.
class QueryShapeTest : public ::testing::TestWithParam<ShapeCase>
{
protected:
    void SetUp() override
    {
        runTask(storage.storage().init());
        fake = std::make_unique<FakeServiceFixture>();
        fake->signIn(kPhone);
    }
    void TearDown() override { fake.reset(); }

    testsupport::TempStorage storage;
    std::unique_ptr<FakeServiceFixture> fake;
};

TEST_P(QueryShapeTest, ReadsData)
{
    const ShapeCase& c = GetParam();
    // With no reply given, replyBody stays empty and the route's own answer is used, changed as
    // c.damage says.
    if (!c.path.empty())
        fake->service().addFault({ .path = c.path, .body = c.damage, .replyBody = c.reply });
    // The result goes to the check unopened, so that an empty one can be the expected outcome.
    c.check(runTask(c.call(Ctx { ApiService::instance(), *fake })));
}

// Both limit reads take the number 0 or the number 200 as success however
// the number is written, as the save does; another number, or a text, is no
// success.
TEST_F(QueryShapeTest, TheLimitReadsTakeTheNumberZeroOrTwoHundredInAnyForm)
{
    // This test runs once and has no parameter, so GetParam() must not be called in it. Each code
    // is JSON text and goes into the body as written: 2e2 equals 200 and is read, 200.5 must not
    // be cut to 200, nor 1e-9 rounded to 0, and "200" in quotes is a string.
    const struct {
        const char* code;
        bool read;
    } cases[] = {
        { "0", true },
        { "200", true },
        { "200.0", true },
        { "0.0", true },
        { "2e2", true },
        { "-0.0", true },
        { "200.5", false },
        { "1e-9", false },
        { "\"0\"", false },
        { "\"200\"", false },
        { "1", false },
        { "true", false },
        { "null", false },
    };
    const std::string record = R"({"device_id":"D4A1000001","exceed_freq":30})";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The body is joined as text because a JSON library would write the number in its own
        // form. For 2e2 the head is {"code":2e2,"data": and the two requests below add their data
        // and closing braces.
        const std::string head = std::string(R"({"code":)") + c.code + R"(,"data":)";
        // The fault serves one request, so it is used up by the read below and does not answer in
        // the next round.
        fake->service().addFault({ .path = "/v2/device/exceed", .rawBody = head + record + "}", .times = 1 });
        const ApiResult one
            = runTask(ApiService::instance().getDeviceExceedLimit(QStringLiteral("D4A1000001")));
        EXPECT_EQ(one.ok(), c.read) << one.error().toStdString();
        if (one.ok()) {
            // The default 0 differs from the expected 30, so a record without the member fails
            // here.
            EXPECT_EQ(one.value().value("exceed_freq", 0), 30);
        }
        // The same record inside a "devices" list, closed by one more brace for the object around
        // it. Both reads are held to the same rule for the code.
        fake->service().addFault({ .path = "/v2/device/exceed/all",
            .rawBody = head + R"({"devices":[)" + record + "]}}",
            .times = 1 });
        const ApiResult all = runTask(ApiService::instance().getAllDevicesExceedLimits());
        EXPECT_EQ(all.ok(), c.read) << all.error().toStdString();
        if (all.ok()) {
            // This read keys its result by device id, so the record is found under its own id and
            // not at a position.
            EXPECT_TRUE(all.value().contains("D4A1000001"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, QueryShapeTest, ::testing::ValuesIn(shapeCases()),
    [](const ::testing::TestParamInfo<ShapeCase>& info) {
        // The same rule for names as in EndpointTest: "captcha under Pascal-case keys" becomes
        // "captcha_under_Pascal_case_keys".
        std::string n;
        for (char ch : info.param.name)
            n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

}

} // namespace api_service_endpoints_test

// The files after this one in a batch have no use for these.
#undef COMMAND
#undef QUERY
