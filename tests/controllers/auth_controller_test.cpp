// AuthController against the service stand-in and, where the live link is
// involved, a real Mosquitto broker: password and trial sign-in, the sign-in
// follow-up, WeChat binding, the Huawei and push layer, and sign-out.
#include "controllers/auth_controller.h"

#include "account_test_support.h"

#include "controllers/device_controller.h"
#include "controllers/group_controller.h"
#include "platform/registry.h"
#include "services/api_service.h"
#include "services/huawei_auth_service.h"
#include "services/mqtt_message_service.h"
#include "services/storage_service.h"
#include "support/broker_fixture.h"
#include "support/coro.h"
#include "support/demo_seed.h"
#include "support/fake_service_fixture.h"
#include "support/temp_storage.h"

#include <QCryptographicHash>
#include <QSignalSpy>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace auth_controller_test
{

using accounttest::captchaId;
using accounttest::LogLines;
using accounttest::threeDots;
using testsupport::runTask;
using testsupport::waitUntil;
using Json = nlohmann::json;

namespace
{

// The fake service must know this pair, since the sign-ins below are expected to succeed with it.
// The broker fixtures are given the same pair, so the live link can sign in after the follow-up.
const QString kPhone = QStringLiteral("13800000001");
const QString kPassword = QStringLiteral("demo123456");

// Lowercase hex of the digest over the UTF-8 bytes, 32 characters long: the form in which the
// sign-in request is expected to carry a password. The store is compared with the password as
// typed instead.
std::string md5(const QString& s)
{
    return QCryptographicHash::hash(s.toUtf8(), QCryptographicHash::Md5).toHex().toStdString();
}

// Each test gets its own store, fake service, toast recorder and router. The controllers live in
// the process-wide Registry instead, so SetUp and TearDown must empty it by hand.
class AuthControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Drops whatever an earlier test left registered, before this test's store comes into use.
        Registry::resetInstance();
        // Runs the asynchronous init to its end here, because a controller takes its start state
        // from the store as it is made.
        runTask(temp.storage().init());
    }
    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the registered controllers
        // go while the store and the fake service still exist.
        Registry::resetInstance();
        // Both hooks are static and outlive the controller. The tests install lambdas that capture
        // their own locals by reference, so a hook left in place would point at dead variables in
        // the next test.
        AuthController::setPushAliasBinder({});
        AuthController::setWechatSdk({});
    }

    // The registry takes ownership and the returned pointer is borrowed: it must not be deleted,
    // nor used after the registry is reset.
    AuthController* putAuth() { return Registry::instance().put(std::make_unique<AuthController>()); }

    // The live link and the registries that a sign-in follow-up reaches.
    void startAccountState(testsupport::BrokerFixture& broker)
    {
        // ASSERT_TRUE compiles only in a function returning void, so this helper hands its results
        // over through the members mqtt, devices and groups.
        ASSERT_TRUE(broker.start()) << broker.log().toStdString();
        // The host comes from the environment and is set before the message service is made. The
        // port goes in through an override, since it is taken from the broker once that is
        // running.
        qputenv("CORVANE_BROKER_HOST", "127.0.0.1");
        mqtt = Registry::instance().put(std::make_unique<MqttMessageService>());
        // Fixed at false, independent of the test mode that the sign-out test writes to the store.
        mqtt->setTestModeProvider([] { return false; });
        mqtt->setPortOverride(broker.port());
        devices = Registry::instance().put(std::make_unique<DeviceController>());
        groups = Registry::instance().put(std::make_unique<GroupController>());
        // Waits for any group load already under way, so that it can't overlap with the load of a
        // sign-in follow-up and change the counts the tests compare.
        ASSERT_TRUE(waitUntil([&] { return !groups->isLoading(); }));
    }

    // Declared first, so it is destroyed last: the store outlasts the fake service and the
    // recorders below.
    testsupport::TempStorage temp;
    testsupport::FakeServiceFixture fake;
    testsupport::ToastRecorder toasts;
    accounttest::RecordingRouter router;
    // Borrowed from the registry, which owns all three objects. They are null in tests that don't
    // call startAccountState.
    MqttMessageService* mqtt = nullptr;
    DeviceController* devices = nullptr;
    GroupController* groups = nullptr;
};

}

// Follows one successful sign-in through its stages: the returned map, the request as the service
// received it, the stored values, the controller's own state, and a later request made with the
// stored token.
TEST_F(AuthControllerTest, PasswordSignInStoresTokensPhonePasswordAndStateInOrder)
{
    LogLines logs;
    AuthController* auth = putAuth();
    QSignalSpy loggedIn(auth, &AuthController::isLoggedInChanged);
    const QString captcha = captchaId();
    const QVariantMap r = runTask(auth->loginV2(captcha, threeDots(), kPassword, kPhone));

    // Compares the whole map, so an additional key fails as surely as a wrong value.
    EXPECT_EQ(r, (QVariantMap { { "success", true }, { "message", "登录成功" }, { "code", 0 } }));
    const auto sent = fake.lastRequest("/user/login/v2");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->json["PhoneNumber"], kPhone.toStdString());
    EXPECT_EQ(sent->json["PassWord"], md5(kPassword));
    EXPECT_EQ(sent->json["captchaId"], captcha.toStdString());
    // dump() without an indent gives compact text, which pins both the nesting and the number
    // type: a point sent as doubles would read [10.0,20.0].
    EXPECT_EQ(sent->json["dots"].dump(), "[[10,20],[30,40],[50,60]]");
    std::vector<std::string> keys;
    for (auto it = sent->json.begin(); it != sent->json.end(); ++it)
        keys.push_back(it.key());
    // A plain nlohmann::json iterates its keys alphabetically, which would put PassWord before
    // PhoneNumber. This check therefore needs the recorded request to be held in a type that keeps
    // insertion order.
    EXPECT_EQ(keys, (std::vector<std::string> { "PhoneNumber", "PassWord", "captchaId", "dots" }));

    auto& s = temp.storage();
    // Stops the test on a missing token, because the following lines dereference the optional.
    ASSERT_TRUE(s.getToken());
    EXPECT_TRUE(s.getToken()->startsWith("Bearer "));
    EXPECT_TRUE(s.getToken2()->startsWith("Bearer "));
    // Catches one token being written to both slots, which the prefix checks above would let
    // through.
    EXPECT_NE(*s.getToken(), *s.getToken2());
    EXPECT_EQ(s.getUserPhone(), kPhone);
    EXPECT_EQ(s.getUserPassword(), kPassword);
    EXPECT_TRUE(s.getLoginStatus());
    EXPECT_TRUE(auth->isLoggedIn());
    EXPECT_EQ(auth->userPhone(), kPhone);
    EXPECT_EQ(loggedIn.count(), 1);
    // The stored token works for the next request.
    EXPECT_TRUE(runTask(ApiService::instance().getGroupList()));

    // On the desktop the push binding finds no client id and writes only this line.
    EXPECT_EQ(logs.starting("[Getui]"), QStringList { "[Getui] 未获取到CID，无法绑定别名，等待SDK回调" });
    // The password is kept out of the captured log lines, whichever part of the sign-in wrote
    // them.
    for (const QString& line : logs.lines())
        EXPECT_FALSE(line.contains(kPassword)) << line.toStdString();
}

// One controller goes through all the refusals, and the extra controllers share its store. The
// checks at the end therefore cover every failure above them, and a single stray write by any of
// them would show.
TEST_F(AuthControllerTest, RefusedAndFailedSignInsStoreNothing)
{
    AuthController* auth = putAuth();
    struct Case {
        const char* name;
        // A function rather than a ready result, so that a case's captcha and fault are made when
        // its turn comes. A fault added while the table is built would already be waiting for the
        // wrong-password case.
        std::function<QVariantMap()> run;
        // Left empty when the message's wording is the service's own. The loop then checks the
        // failure flag, the code 5010 and that there is some message.
        QVariantMap expected;
    } cases[] = {
        { "wrong password",
            [&] {
                return runTask(auth->loginV2(captchaId(), threeDots(), QStringLiteral("wrong1"), kPhone));
            },
            { { "success", false }, { "message", "密码错误" }, { "code", 5006 } } },
        { "wrong captcha",
            [&] {
                return runTask(auth->loginV2(QStringLiteral("cap-none"), threeDots(), kPassword, kPhone));
            },
            { { "success", false }, { "message", "验证码错误" }, { "code", 5005 } } },
        { "other code with message",
            [&] {
                fake.service().addFault(accounttest::codeFault("/user/login/v2", 5010));
                return runTask(auth->loginV2(captchaId(), threeDots(), kPassword, kPhone));
            },
            {} },
    };
    for (auto& c : cases) {
        const QVariantMap r = c.run();
        if (!c.expected.isEmpty())
            EXPECT_EQ(r, c.expected) << c.name;
        else {
            EXPECT_FALSE(r["success"].toBool());
            EXPECT_EQ(r["code"], 5010);
            EXPECT_FALSE(r["message"].toString().isEmpty());
        }
    }

    // Only "msg": it is the message, and the code is the answer's.
    {
        accounttest::ScriptedHttpServer server(Json { { "code", 5001 }, { "msg", "账号已冻结" } });
        auto api = server.scriptedApi();
        // Built directly on the scripted client, outside the registry. As locals are destroyed in
        // reverse order, the controller goes before its client, and the client before its server.
        AuthController scripted(temp.storage(), *api);
        EXPECT_EQ(runTask(scripted.loginV2("c", threeDots(), kPassword, kPhone)),
            (QVariantMap { { "success", false }, { "message", "账号已冻结" }, { "code", 5001 } }));
        // A success without its tokens is a failure, and nothing is stored.
        accounttest::ScriptedHttpServer noData(Json { { "code", 0 } });
        auto api2 = noData.scriptedApi();
        AuthController noTokens(temp.storage(), *api2);
        const QVariantMap r = runTask(noTokens.loginV2("c", threeDots(), kPassword, kPhone));
        // The answer's code 0 must not pass through, or the caller would read it as success. The
        // result is the same code and message as for a transport failure.
        EXPECT_EQ(r["code"], -1);
        EXPECT_EQ(r["message"], "网络错误，请检查网络连接");
    }

    // A transport failure: code -1 and the error's text.
    fake.service().addFault(accounttest::statusFault("/user/login/v2", 503));
    const QVariantMap r = runTask(auth->loginV2(captchaId(), threeDots(), kPassword, kPhone));
    EXPECT_EQ(r["success"], false);
    EXPECT_EQ(r["message"], "网络错误，请检查网络连接");
    EXPECT_EQ(r["code"], -1);
    // Checked for presence alone, as the wording belongs to the transport layer.
    EXPECT_FALSE(r["error"].toString().isEmpty());

    EXPECT_FALSE(auth->isLoggedIn());
    EXPECT_FALSE(temp.storage().getToken());
    EXPECT_FALSE(temp.storage().getUserPhone());
    EXPECT_FALSE(temp.storage().getUserPassword());
    EXPECT_FALSE(temp.storage().getLoginStatus());
}

TEST_F(AuthControllerTest, TrialSignInUsesTheTrialAccountSettings)
{
    // Set before the controller is made and before trialPhoneNumber() is read. Both values differ
    // from kPhone and kPassword, so falling back to the ordinary account would show up in the
    // phone and in the digest sent.
    qputenv("CORVANE_TRIAL_PHONE", "13800000002");
    qputenv("CORVANE_TRIAL_PASSWORD", "second123456");
    AuthController* auth = putAuth();
    EXPECT_EQ(AuthController::trialPhoneNumber(), "13800000002");
    const QVariantMap r = runTask(auth->trialLoginV2(captchaId(), threeDots()));
    EXPECT_EQ(r["success"], true);
    EXPECT_EQ(auth->userPhone(), "13800000002");
    EXPECT_EQ(fake.lastRequest("/user/login/v2")->json["PassWord"], md5(QStringLiteral("second123456")));
}

TEST_F(AuthControllerTest, StartStateComesFromTheStore)
{
    {
        AuthController* auth = putAuth();
        EXPECT_FALSE(auth->isLoggedIn());
        EXPECT_TRUE(auth->userPhone().isEmpty());
    }
    runTask(temp.storage().saveUserPhone(kPhone));
    runTask(temp.storage().saveLoginStatus());
    // A new controller is needed, because the saved phone and status are expected to be picked up
    // at its start. The first one was made while the store was still empty.
    AuthController* auth = putAuth();
    EXPECT_TRUE(auth->isLoggedIn());
    EXPECT_EQ(auth->userPhone(), kPhone);
}

TEST_F(AuthControllerTest, FollowUpLoadsDevicesAndGroupsAndAppliesTheLastSignedInRule)
{
    testsupport::BrokerFixture broker { { { kPhone, kPassword } } };
    startAccountState(broker);
    AuthController* auth = putAuth();
    // The follow-up comes after a real sign-in because its device and group requests go out with
    // the token stored here.
    ASSERT_EQ(runTask(auth->loginV2(captchaId(), threeDots(), kPassword, kPhone))["success"], true);

    ASSERT_TRUE(runTask(auth->runSignInFollowUp(kPhone)));
    // The expected count is read from the fake service's own state, so the test holds when the
    // seeded devices change.
    const auto serviceCount = fake.service().withState(
        [](fake::FakeState& st) { return int(st.deviceList("13800000001").size()); });
    // With no devices the comparisons below would pass as 0 equals 0 without anything having been
    // loaded.
    ASSERT_GT(serviceCount, 0);
    EXPECT_EQ(devices->getDevicesForView().size(), serviceCount);
    EXPECT_EQ(groups->groups().size(), testsupport::demoseed::groupCount());
    EXPECT_EQ(devices->homeCards().size(), serviceCount);
    EXPECT_EQ(temp.storage().getLastLoggedInPhone(), kPhone);
    // The link may come up after the follow-up's task has finished, so this waits rather than
    // checking once.
    EXPECT_TRUE(waitUntil([&] { return mqtt->isConnected(); }));

    // The same number again: the cards stay as the user left them.
    ASSERT_TRUE(runTask(devices->removeFromHomeCards(QStringLiteral("D4A1000001"))));
    ASSERT_TRUE(runTask(auth->runSignInFollowUp(kPhone)));
    EXPECT_EQ(devices->homeCards().size(), serviceCount - 1);

    // Another number stored last: every device goes on the cards again.
    runTask(temp.storage().saveLastLoggedInPhone(QStringLiteral("13800000002")));
    // The rule compares the number stored last with the one signing in. The last run stored
    // kPhone; overwriting it makes this run look like a change of account, so the cards go from
    // serviceCount - 1 back to serviceCount.
    ASSERT_TRUE(runTask(auth->runSignInFollowUp(kPhone)));
    EXPECT_EQ(devices->homeCards().size(), serviceCount);
    EXPECT_EQ(temp.storage().getLastLoggedInPhone(), kPhone);
}

// Everything that sign-out has to clear is first given a value. Without that, the checks for
// emptiness would also pass for a logout that did nothing.
TEST_F(AuthControllerTest, SignOutClearsEverythingEndsTheBrokerSessionAndLandsOnLogin)
{
    testsupport::BrokerFixture broker { { { kPhone, kPassword } } };
    startAccountState(broker);
    AuthController* auth = putAuth();
    ASSERT_EQ(runTask(auth->loginV2(captchaId(), threeDots(), kPassword, kPhone))["success"], true);
    ASSERT_TRUE(runTask(auth->runSignInFollowUp(kPhone)));
    // Without a link that is really up, the later check that it is down would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return mqtt->isConnected(); }));
    auto& s = temp.storage();
    runTask(s.saveThemeMode(QStringLiteral("dark")));
    runTask(s.saveTestMode(true));
    ASSERT_FALSE(s.getDeviceList().isEmpty());
    ASSERT_FALSE(s.getGroupList().empty());
    auth->setWechatTempToken(QStringLiteral("temp"));
    auth->setHuaweiLoginStatus(QStringLiteral("error"));
    // Two pages deep, so the final stack shows that login replaced all of them and wasn't pushed
    // on top.
    router.stack = { "/home", "/cancellation" };

    // Nothing is waited for afterwards: once this task ends, the store, both registries, the link
    // and the route must already be in their final state.
    runTask(auth->logout());

    EXPECT_FALSE(s.getToken());
    EXPECT_FALSE(s.getToken2());
    EXPECT_FALSE(s.getUserPassword());
    EXPECT_FALSE(s.getUserPhone());
    EXPECT_FALSE(s.getLastLoggedInPhone());
    EXPECT_FALSE(s.getLoginStatus());
    EXPECT_FALSE(s.getTestMode());
    EXPECT_FALSE(s.getThemeMode());
    EXPECT_TRUE(s.getDeviceList().isEmpty());
    EXPECT_TRUE(s.getHomeCardList().isEmpty());
    EXPECT_TRUE(s.getGroupList().empty());
    EXPECT_FALSE(auth->isLoggedIn());
    EXPECT_TRUE(auth->userPhone().isEmpty());
    EXPECT_TRUE(auth->wechatTempToken().isEmpty());
    EXPECT_TRUE(auth->huaweiLoginStatus().isEmpty());
    EXPECT_TRUE(devices->getDevicesForView().isEmpty());
    EXPECT_TRUE(devices->homeCards().isEmpty());
    EXPECT_TRUE(groups->groups().isEmpty());
    EXPECT_FALSE(mqtt->isConnected());
    EXPECT_EQ(router.stack, QStringList { "/login" });
    EXPECT_EQ(router.calls.last(), "replaceAll /login");
}

// With no device or group registry, clearing the lists fails. That failure is logged once and must
// not keep the user from reaching the login page.
TEST_F(AuthControllerTest, SignOutWithNothingRegisteredStillReachesLogin)
{
    LogLines logs;
    AuthController* auth = putAuth();
    runTask(auth->logout());
    EXPECT_EQ(router.stack, QStringList { "/login" });
    EXPECT_EQ(logs.starting("清空设备列表和分组列表失败: ").size(), 1);
}

TEST_F(AuthControllerTest, AClearedAccountEndsTheBrokerSession)
{
    testsupport::BrokerFixture broker { { { kPhone, kPassword } } };
    startAccountState(broker);
    AuthController* auth = putAuth();
    ASSERT_EQ(runTask(auth->loginV2(captchaId(), threeDots(), kPassword, kPhone))["success"], true);
    ASSERT_TRUE(runTask(auth->runSignInFollowUp(kPhone)));
    ASSERT_TRUE(waitUntil([&] { return mqtt->isConnected(); }));

    // The service gives the account up (code 2004 on any answer).
    fake.service().addFault(accounttest::codeFault("/v2/group/list", 2004));
    // The returned list doesn't matter here. Any request would do, as long as its answer carries
    // the code that gives the account up.
    runTask(ApiService::instance().getGroupList());
    // Waited for, because the clearing that ends the session isn't awaited by the request that set
    // it off.
    EXPECT_TRUE(waitUntil([&] { return !mqtt->isConnected(); }));
    EXPECT_FALSE(temp.storage().getUserPhone());
    EXPECT_TRUE(auth->isLoggedIn()); // in memory until the next start
    // The service client's own clear runs on without being awaited; one more
    // clear, awaited, lets it finish before this test's store goes away.
    runTask(temp.storage().clearAll());
}

TEST_F(AuthControllerTest, WechatBindingRequestsACodeVerifiesAndSignsInWithoutAPassword)
{
    LogLines logs;
    AuthController* auth = putAuth();
    // Thirteen digits with the country code 86 in front. The code request carries it whole, while
    // the signed-in number is expected without the prefix: 8613900000009 becomes 13900000009.
    const QString phone = QStringLiteral("8613900000009");

    EXPECT_FALSE(runTask(auth->sendWechatBindSms(phone)));
    EXPECT_EQ(auth->wechatErrorMessage(), "临时Token无效");
    EXPECT_EQ(runTask(auth->verifyWechatBindPhone(phone, QStringLiteral("123456"))),
        (QVariantMap { { "success", false }, { "message", "临时Token或验证码ID无效" } }));
    // Both refusals are made locally: without a temporary token nothing may reach the service.
    EXPECT_TRUE(fake.requests().empty());

    auth->setWechatTempToken(QStringLiteral("wx-temp"));
    // Attached after the token is set, so the recorded list holds the status changes of the
    // binding steps alone.
    QSignalSpy status(auth, &AuthController::wechatLoginStatusChanged);
    ASSERT_TRUE(runTask(auth->sendWechatBindSms(phone)));
    // The id comes from requesting the code and is what the verification needs next; without it,
    // verifying is refused as above.
    EXPECT_FALSE(auth->wechatSafetyId().isEmpty());
    EXPECT_EQ(fake.lastRequest("/user/wechat-bindphone/sms")->json["phoneNumber"], phone.toStdString());

    const QVariantMap wrong = runTask(auth->verifyWechatBindPhone(phone, QStringLiteral("000000")));
    EXPECT_EQ(wrong["success"], false);
    EXPECT_EQ(wrong["code"], 5002);
    EXPECT_EQ(auth->wechatErrorMessage(), wrong["message"].toString());
    // A wrong code returns the user to entering the number, not to a final error, and the
    // temporary token stays usable for another attempt.
    EXPECT_EQ(auth->wechatLoginStatus(), "need_bind_phone");

    ASSERT_TRUE(runTask(auth->sendWechatBindSms(phone)));
    const QVariantMap ok = runTask(auth->verifyWechatBindPhone(phone, QStringLiteral("123456")));
    EXPECT_EQ(ok,
        (QVariantMap { { "success", true }, { "message", "绑定成功" }, { "code", 0 },
            { "phoneNumber", "13900000009" } }));
    QStringList states;
    // A spy holds one argument list per emission, and the first argument is the new status.
    for (const auto& a : status)
        states << a.at(0).toString();
    // Two rounds of three changes: code sent, verifying, then the outcome. The rounds differ in
    // the last entry alone, need_bind_phone for the wrong code and success for the right one.
    EXPECT_EQ(states,
        (QStringList { "bindphone_sms_sent", "bindphone_verifying", "need_bind_phone", "bindphone_sms_sent",
            "bindphone_verifying", "success" }));
    EXPECT_TRUE(auth->isLoggedIn());
    EXPECT_EQ(auth->userPhone(), "13900000009");
    EXPECT_TRUE(temp.storage().getToken()->startsWith("Bearer "));
    EXPECT_TRUE(temp.storage().getLoginStatus());
    // This way of signing in never has a password, so none may appear in the store.
    EXPECT_FALSE(temp.storage().getUserPassword());
    // No device registry here: the follow-up fails, is logged, and the sign-in stands.
    EXPECT_EQ(logs.starting("刷新设备列表失败: ").size(), 1);

    auth->resetWechatLoginState();
    EXPECT_TRUE(auth->wechatLoginStatus().isEmpty());
    EXPECT_TRUE(auth->wechatTempToken().isEmpty());
    EXPECT_TRUE(auth->wechatSafetyId().isEmpty());
}

TEST_F(AuthControllerTest, WechatSdkSignInFailsOnTheDesktop)
{
    LogLines logs;
    AuthController* auth = putAuth();
    // No SDK function is installed at this point, which is what makes the call fail.
    auth->wechatLoginMobile();
    EXPECT_EQ(auth->wechatErrorMessage(), "微信登录调用失败");
    EXPECT_EQ(auth->wechatLoginStatus(), "error");
    EXPECT_EQ(logs.starting("微信登录调用失败: ").size(), 1);

    QString scope, state;
    AuthController::setWechatSdk([&](const QString& sc, const QString& st) {
        scope = sc;
        state = st;
        // Success means just that the call was accepted. The status must stay empty, since no
        // sign-in has happened yet.
        return Result<void>::success();
    });
    // Clears the earlier error, so that the empty status checked below shows the accepted call
    // added nothing.
    auth->resetWechatLoginState();
    auth->wechatLoginMobile();
    EXPECT_EQ(scope, "snsapi_userinfo");
    EXPECT_EQ(state, "wechat_login");
    EXPECT_TRUE(auth->wechatLoginStatus().isEmpty());
}

TEST_F(AuthControllerTest, EveryFailedWechatSdkCallReportsItsErrorAgain)
{
    AuthController* auth = putAuth();
    QStringList errors;
    // The message is read inside the handler, so it must already be set when the status signal
    // goes out; a page reading it at that moment would otherwise show old text.
    QObject::connect(auth, &AuthController::wechatLoginStatusChanged, [&](const QString& v) {
        if (v == "error")
            errors << auth->wechatErrorMessage();
    });
    auth->wechatLoginMobile();
    // The status is already "error" here. A setter that merely skips equal values would stay
    // silent, and the page would miss the second failure.
    auth->wechatLoginMobile();
    EXPECT_EQ(errors, (QStringList { "微信登录调用失败", "微信登录调用失败" }))
        << "the second failure is a change the page can see";
}

TEST_F(AuthControllerTest, HuaweiButtonChannelAndDesktopSignInEndInTheirErrors)
{
    AuthController* auth = putAuth();
    std::optional<HuaweiLoginException> error;
    std::optional<HuaweiAuthResult> success;
    // Handlers are kept by view number, and the channel name ends in the same number, which is how
    // a delivered call finds them.
    HuaweiAuthService::attachButtonHandler(
        7, [&](const HuaweiLoginException& e) { error = e; },
        [&](const HuaweiAuthResult& r) { success = r; });
    const QString channel = HuaweiAuthService::channelName(7);
    EXPECT_EQ(channel, "com.corvane.tarnapp/huawei_login_button_7");

    // A call without arguments still counts as handled. The error then has an empty code and the
    // default message, which is why its text form starts with a bare comma.
    EXPECT_TRUE(HuaweiAuthService::deliverMethodCall(channel, "onLoginError", nullptr));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, "");
    EXPECT_EQ(error->message, "华为账号登录失败");
    EXPECT_FALSE(error->cancelled);
    EXPECT_EQ(error->toString(), "HuaweiLoginException(, 华为账号登录失败)");

    // An empty authorization code is still delivered as a success; it is up to the receiver to
    // notice it.
    const QVariantMap args { { "authorizationCode", "" }, { "openID", "o1" } };
    EXPECT_TRUE(HuaweiAuthService::deliverMethodCall(channel, "onLoginSuccess", &args));
    ASSERT_TRUE(success);
    EXPECT_EQ(success->openID, "o1");
    EXPECT_TRUE(success->authorizationCode.isEmpty());

    // An empty authorization code leads the page to the HarmonyOS sign-in.
    runTask(auth->huaweiLoginMobile());
    EXPECT_EQ(auth->huaweiErrorMessage(), "[UNSUPPORTED] 华为登录仅支持鸿蒙系统端");
    EXPECT_EQ(auth->huaweiLoginStatus(), "error");

    // The handlers capture this test's locals by reference and are held by the service, not by the
    // controller, so they must be detached before the test returns. A call to the channel then
    // reports false.
    HuaweiAuthService::detachButtonHandler(7);
    EXPECT_FALSE(HuaweiAuthService::deliverMethodCall(channel, "onLoginError", nullptr));

    // The stand-in refuses Huawei sign-ins with a code: prefixed with it.
    HuaweiAuthResult r;
    r.authorizationCode = QStringLiteral("code");
    runTask(auth->handleHuaweiButtonLogin(r));
    EXPECT_EQ(auth->huaweiErrorMessage(), "[5000] 华为登录仅支持鸿蒙系统端");
    // A nickname that was never set goes out as an empty string, not as null.
    EXPECT_EQ(fake.lastRequest("/user/huawei-login")->json["nickName"], "");

    auth->resetHuaweiLoginState();
    EXPECT_TRUE(auth->huaweiLoginStatus().isEmpty());
    EXPECT_TRUE(auth->huaweiErrorMessage().isEmpty());
}

TEST_F(AuthControllerTest, HuaweiOtherStatusIsPrefixedOnlyForTheButton)
{
    // Code 0 with a status other than login_success: the request went through, yet nobody is
    // signed in.
    accounttest::ScriptedHttpServer server(
        Json { { "code", 0 }, { "message", "待审核" }, { "data", { { "status", "pending" } } } });
    auto api = server.scriptedApi();
    AuthController auth(temp.storage(), *api);
    HuaweiAuthResult r;
    r.authorizationCode = QStringLiteral("code");

    // The button's path puts the answer's code in front, here 0. The same answer through
    // handleHuaweiCode below leaves the message bare, and its returned map has code -1 so that it
    // can't be taken for success.
    runTask(auth.handleHuaweiButtonLogin(r));
    EXPECT_EQ(auth.huaweiErrorMessage(), "[0] 待审核");
    EXPECT_EQ(auth.huaweiLoginStatus(), "error");

    const QVariantMap m = runTask(auth.handleHuaweiCode(r));
    EXPECT_EQ(m,
        (QVariantMap {
            { "success", false }, { "message", "待审核" }, { "code", -1 }, { "status", "pending" } }));
    EXPECT_EQ(auth.huaweiErrorMessage(), "待审核");
}

TEST_F(AuthControllerTest, HuaweiSuccessSignsInAndOpensHome)
{
    // The phone number comes from the answer, as the request has none, and the bare tokens "a" and
    // "b" are stored with the "Bearer " prefix.
    accounttest::ScriptedHttpServer server(Json { { "code", 0 },
        { "data",
            { { "status", "login_success" }, { "phoneNumber", "13800000002" }, { "tokenString", "a" },
                { "tokenString2", "b" } } } });
    auto api = server.scriptedApi();
    AuthController auth(temp.storage(), *api);
    HuaweiAuthResult r;
    r.authorizationCode = QStringLiteral("code");
    r.nickName = QStringLiteral("nick");
    const QVariantMap m = runTask(auth.handleHuaweiCode(r));
    EXPECT_EQ(m,
        (QVariantMap {
            { "success", true }, { "message", "登录成功" }, { "code", 0 }, { "status", "login_success" } }));
    EXPECT_EQ(auth.huaweiLoginStatus(), "success");
    EXPECT_EQ(auth.userPhone(), "13800000002");
    EXPECT_EQ(temp.storage().getToken(), "Bearer a");
    EXPECT_EQ(temp.storage().getToken2(), "Bearer b");
    EXPECT_EQ(router.stack, QStringList { "/home" });
}

TEST_F(AuthControllerTest, PushAliasBindsOnlyWithAStoredClientIdNotYetBound)
{
    LogLines logs;
    QStringList bound;
    // Records the pairs instead of reaching a push SDK, which the desktop doesn't have.
    AuthController::setPushAliasBinder(
        [&](const QString& alias, const QString& cid) { bound << alias + "->" + cid; });
    AuthController* auth = putAuth();

    // No client id is stored yet, so the binder must not be called; one log line is the sole
    // trace.
    runTask(auth->bindGetuiAliasAfterLogin(kPhone));
    EXPECT_TRUE(bound.isEmpty());

    // Stands for the id arriving later: the same call now finds it and binds the phone number as
    // the alias.
    runTask(temp.storage().saveString(QStringLiteral("getui_cid"), QStringLiteral("cid-1")));
    runTask(auth->bindGetuiAliasAfterLogin(kPhone));
    EXPECT_EQ(bound, QStringList { kPhone + "->cid-1" });
    EXPECT_EQ(logs.starting("[Getui]"),
        (QStringList { "[Getui] 未获取到CID，无法绑定别名，等待SDK回调",
            "[Getui] 登录后绑定别名: " + kPhone + " -> cid-1" }));
}

} // namespace auth_controller_test
