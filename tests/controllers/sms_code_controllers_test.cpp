// The SMS-code account controllers against the service stand-in: code
// requests, the countdown, registration, retrieval, change and cancellation.
#include "controllers/cancellation_controller.h"
#include "controllers/change_password_controller.h"
#include "controllers/register_controller.h"
#include "controllers/retrieve_password_controller.h"

#include "account_test_support.h"

#include "platform/registry.h"
#include "services/mqtt_message_service.h"
#include "services/storage_service.h"
#include "support/broker_fixture.h"
#include "support/coro.h"
#include "support/fake_service_fixture.h"
#include "support/temp_storage.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

namespace sms_code_controllers_test
{

using testsupport::runTask;
using testsupport::waitUntil;
using Kind = ToastUtil::Kind;

namespace
{

using namespace std::chrono_literals;

// No locale is set in these tests, so every translated text is its key.
const QString kNewPhone = QStringLiteral("13900000009");

std::string md5(const QString& s)
{
    // The digest is taken over the UTF-8 bytes and written as 32 lowercase hex digits, the form in
    // which the password fields are compared below.
    return QCryptographicHash::hash(s.toUtf8(), QCryptographicHash::Md5).toHex().toStdString();
}

class SmsCodeControllersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        runTask(temp.storage().init());
    }
    void TearDown() override { Registry::resetInstance(); }

    // Fills a form that passes every check once a code was requested.
    static void fill(PasswordFormController& c, const QString& phone, const QString& password = " secret1 ")
    {
        // The password and the code carry outer blanks while the confirmation does not. The form
        // passes only if the controller trims before it compares and measures: " secret1 " must
        // equal "secret1", and " 123456 " must count as six characters.
        c.setPhoneNumber(phone);
        c.setPassword(password);
        c.setConfirmPassword(password.trimmed());
        c.setVerificationCode(QStringLiteral(" 123456 "));
    }

    testsupport::TempStorage temp;
    testsupport::FakeServiceFixture fake;
    testsupport::ToastRecorder toasts;
    accounttest::RecordingRouter router;
};

}

TEST_F(SmsCodeControllersTest, RegistrationRequestsACodeThenCreatesTheAccountAndGoesBack)
{
    router.stack = { "/login", "/register" };
    // The argument is the length of one countdown step, so the 60 steps take about 0.3 seconds
    // instead of a minute.
    RegisterController c(5ms);
    fill(c, QStringLiteral(" ") + kNewPhone + QStringLiteral(" "));
    c.setPrivacyAgreed(true);

    // The code request has to come before the registration: its answer supplies the safety id,
    // which registerAccount() sends along with the typed code.
    runTask(c.getSmsVerificationCode());
    const auto sms = fake.lastRequest("/user/smsregister");
    ASSERT_TRUE(sms);
    // The code request carries the number with its dialling prefix, while the registration below
    // sends the mainland number without it. The blanks typed around the number are gone in both.
    EXPECT_EQ(sms->queryValue("PhoneNumber"), "86" + kNewPhone.toStdString());
    EXPECT_FALSE(c.safetyId().isEmpty());
    // The bound is loose because steps of 5 ms may already have passed since the countdown began
    // at 60.
    EXPECT_GT(c.countdown(), 50);
    EXPECT_FALSE(c.isLoading());

    runTask(c.registerAccount());
    const auto reg = fake.lastRequest("/user/register");
    ASSERT_TRUE(reg);
    // The whole list is compared, so an extra field, such as the confirmation or the country code,
    // would fail here too.
    EXPECT_EQ(
        reg->fieldNames(), (std::vector<std::string> { "PhoneNumber", "PassWord", "Safetynum", "Safetyid" }));
    EXPECT_EQ(reg->field("PhoneNumber"), kNewPhone.toStdString());
    EXPECT_EQ(reg->field("PassWord"), md5(QStringLiteral("secret1")));
    EXPECT_EQ(reg->field("Safetynum"), "123456");
    EXPECT_EQ(reg->field("Safetyid"), c.safetyId().toStdString());
    EXPECT_EQ(toasts.toasts,
        (QList<QPair<Kind, QString>> {
            { Kind::Success, "get_verification_code" }, { Kind::Success, "register_success" } }));
    // Success pops the register page and uncovers the login page that was below it.
    EXPECT_EQ(router.stack, QStringList { "/login" });
    EXPECT_TRUE(
        fake.service().withState([](fake::FakeState& s) { return s.accounts.count("13900000009") == 1; }));
}

TEST_F(SmsCodeControllersTest, CountryCodesShapeTheRequestAndTheSubmitNumbers)
{
    // Code 86 is the special case: its prefix goes into the code request but is left off on
    // submit. For 852 and 886 both numbers carry it, so 51234567 becomes 85251234567 twice. An
    // unknown key is handled like 86.
    struct Case {
        QString key;
        QString phone;
        std::string sms;
        std::string submit;
    } cases[] = {
        { "country_code_86", "13900000009", "8613900000009", "13900000009" },
        { "country_code_852", "51234567", "85251234567", "85251234567" },
        { "country_code_886", "912345678", "886912345678", "886912345678" },
        { "no_such_key", "13900000009", "8613900000009", "13900000009" },
    };
    const RegisterController fresh; // as a page makes it
    EXPECT_EQ(fresh.selectedCountryCode(), "country_code_86");
    EXPECT_EQ(fresh.countdown(), 0);
    EXPECT_FALSE(fresh.isPrivacyAgreed());
    for (const auto& c : cases) {
        // Each row gets a new controller, because the countdown left by the row before would block
        // its code request.
        RetrievePasswordController r(5ms);
        fill(r, c.phone);
        r.setSelectedCountryCode(c.key);
        runTask(r.getSmsVerificationCode());
        runTask(r.resetPassword());
        // If a row sent nothing, the request of the row before would be found. Neighbouring rows
        // use different numbers, so that fails the comparison.
        EXPECT_EQ(fake.lastRequest("/user/smsreset")->queryValue("PhoneNumber"), c.sms)
            << c.key.toStdString();
        EXPECT_EQ(fake.lastRequest("/user/retrieve")->field("PhoneNumber"), c.submit) << c.key.toStdString();
    }
}

TEST_F(SmsCodeControllersTest, FormChecksWarnInOrderAndSendNothing)
{
    // Each row gets past the checks of the rows above it and stops at its own, which pins the
    // order. The first row has no requested code either, yet only the empty phone is reported; the
    // last row is complete except for the privacy consent.
    struct Case {
        QString phone, password, confirm, code;
        bool requestCode;
        bool privacy;
        QString warning;
    } cases[] = {
        { "  ", "secret1", "secret1", "123456", false, true, "phone_empty" },
        { kNewPhone, "12345", "12345", "123456", true, true, "password_length_error" },
        { kNewPhone, "secret1", "secret2", "123456", true, true, "password_not_match" },
        { kNewPhone, "secret1", "secret1", "12345", true, true, "verification_code_length_error" },
        { kNewPhone, "secret1", "secret1", "123456", false, true, "verification_code_not_fetched" },
        { kNewPhone, "secret1", "secret1", "123456", true, false, "privacy_not_agreed" },
    };
    for (const auto& c : cases) {
        RegisterController r(5ms);
        // The code is requested with a good number and the row's own phone is set afterwards, so
        // that a bad phone in the row cannot spoil the request.
        r.setPhoneNumber(kNewPhone);
        if (c.requestCode)
            runTask(r.getSmsVerificationCode());
        r.setPhoneNumber(c.phone);
        r.setPassword(c.password);
        r.setConfirmPassword(c.confirm);
        r.setVerificationCode(c.code);
        r.setPrivacyAgreed(c.privacy);
        // This drops the success toast of the code request, so that the comparison below sees only
        // what registerAccount() shows.
        toasts.toasts.clear();
        runTask(r.registerAccount());
        EXPECT_EQ(toasts.toasts, (QList<QPair<Kind, QString>> { { Kind::Warning, c.warning } }))
            << c.warning.toStdString();
    }
    EXPECT_TRUE(fake.requestsTo("/user/register").empty());

    // An empty phone refuses the code request too, for every country code.
    for (const auto& [key, dialling] : PasswordFormController::countryCodes()) {
        // A new controller has no phone number, so only the country code varies in this loop.
        ChangePasswordController r(5ms);
        r.setSelectedCountryCode(key);
        toasts.toasts.clear();
        runTask(r.getSmsVerificationCode());
        EXPECT_EQ(toasts.texts(), QStringList { "phone_empty" }) << dialling.toStdString();
    }
    EXPECT_TRUE(fake.requestsTo("/user/smsreset").empty());
}

TEST_F(SmsCodeControllersTest, CountdownBlocksRequestsAndRunsDownToZeroWithOneTimer)
{
    RegisterController r(5ms);
    r.setPhoneNumber(kNewPhone);
    QSignalSpy ticks(&r, &SmsCodeController::countdownChanged);
    runTask(r.getSmsVerificationCode());
    ASSERT_EQ(r.countdown(), 60);

    toasts.toasts.clear();
    runTask(r.getSmsVerificationCode()); // while the countdown runs
    // The second call ends without a request and without a toast; the running countdown is the
    // only sign of the refusal.
    EXPECT_EQ(fake.requestsTo("/user/smsregister").size(), 1u);
    EXPECT_TRUE(toasts.toasts.isEmpty());

    // The countdown is let well below 60 first, so that the restart shows as a clear jump back.
    ASSERT_TRUE(waitUntil([&] { return r.countdown() < 40; }));
    r.startCountdown(); // a restart while running
    EXPECT_EQ(r.countdown(), 60);
    // The restart itself emits 60. Clearing the spy afterwards makes the recorded steps begin at
    // 59.
    ticks.clear();
    ASSERT_TRUE(waitUntil([&] { return r.countdown() == 0; }));
    // One timer after the restart: every step goes down by exactly one.
    QList<int> values;
    for (const auto& args : ticks)
        values << args.at(0).toInt();
    // From 59 down to 0 makes 60 values: index 0 holds 59, index 58 holds 1 and index 59 holds 0.
    // A skipped or repeated step would shift the rest.
    ASSERT_EQ(values.size(), 60);
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(values[i], i == 59 ? 0 : 59 - i);

    r.setPhoneNumber(kNewPhone);
    runTask(r.getSmsVerificationCode()); // allowed again
    EXPECT_EQ(fake.requestsTo("/user/smsregister").size(), 2u);
    // The second request has just started a new countdown, so a timer would still be running here
    // without onClose().
    r.onClose(); // leaving the registry stops the countdown timer
    for (const QTimer* t : r.findChildren<QTimer*>())
        EXPECT_FALSE(t->isActive());
}

TEST_F(SmsCodeControllersTest, KnownCodesOtherCodesAndFailuresBecomeErrorToasts)
{
    // 5003 needs a valid code for a number that exists already.
    RegisterController taken(5ms);
    fill(taken, QStringLiteral("13800000002"));
    taken.setPrivacyAgreed(true);
    runTask(taken.getSmsVerificationCode());
    runTask(taken.registerAccount());

    RegisterController wrongCode(5ms);
    fill(wrongCode, kNewPhone);
    wrongCode.setPrivacyAgreed(true);
    runTask(wrongCode.getSmsVerificationCode());
    wrongCode.setVerificationCode(QStringLiteral("654321"));
    runTask(wrongCode.registerAccount());

    // There is no account under this number. The code request still goes through, and the reset is
    // what fails; an error from both calls would break the count of five below.
    RetrievePasswordController unknown(5ms);
    fill(unknown, QStringLiteral("13700000000"));
    runTask(unknown.getSmsVerificationCode());
    runTask(unknown.resetPassword());

    // The fault is added just before the request it is meant for, since the next part sets a
    // different one on the same path.
    fake.service().addFault(accounttest::codeFault("/user/smsreset", 5009));
    RetrievePasswordController refused(5ms);
    refused.setPhoneNumber(kNewPhone);
    runTask(refused.getSmsVerificationCode());
    EXPECT_EQ(refused.countdown(), 0); // a refused request starts no countdown

    fake.service().addFault(accounttest::statusFault("/user/smsreset", 500));
    ChangePasswordController failed(5ms);
    failed.setPhoneNumber(kNewPhone);
    runTask(failed.getSmsVerificationCode());
    // A failed request has to clear the loading flag as well, or the page would stay busy.
    EXPECT_FALSE(failed.isLoading());

    QStringList errors;
    // The successful code requests put their own toasts in between, so only the errors are picked
    // out, in the order of the calls above.
    for (const auto& [kind, text] : toasts.toasts)
        if (kind == Kind::Error)
            errors << text;
    // The checks below index into the list, so a wrong size has to end the test here.
    ASSERT_EQ(errors.size(), 5);
    EXPECT_EQ(errors[0], "phone_already_registered");
    EXPECT_EQ(errors[1], "verification_code_error");
    EXPECT_EQ(errors[2], "user_not_exists");
    EXPECT_FALSE(errors[3].isEmpty()); // the stand-in's "message"
    // For this code the text sent by the service is shown instead of the general failure key.
    EXPECT_NE(errors[3], "reset_password_failed");
    // The key has no text anywhere, so the key itself shows before the error.
    EXPECT_TRUE(errors[4].startsWith("get_verification_code_failed: ")) << errors[4].toStdString();
}

TEST_F(SmsCodeControllersTest, ChangePasswordSetsTheNewDigestForTheSignedInNumber)
{
    router.stack = { "/home", "/change_password" };
    ChangePasswordController c(5ms);
    c.setPhoneNumber(QStringLiteral("13800000002"));
    c.setPassword(QStringLiteral("newpass1"));
    c.setConfirmPassword(QStringLiteral("newpass1"));
    // The code may be typed before it is requested; changePassword() only needs both the code and
    // the safety id to be there when it runs.
    c.setVerificationCode(QStringLiteral("123456"));
    runTask(c.getSmsVerificationCode());
    runTask(c.changePassword());
    EXPECT_EQ(toasts.texts().last(), "change_password_success");
    EXPECT_EQ(router.stack, QStringList { "/home" });
    const std::string stored = fake.service().withState(
        [](fake::FakeState& s) { return s.accounts.at("13800000002").passwordMd5; });
    EXPECT_EQ(stored, md5(QStringLiteral("newpass1")));
}

TEST(CancellationPhoneTest, OnlyMainlandMobileNumbersGetThe86Prefix)
{
    // The prefix goes on only if the length and the leading digits both fit. 12812345678 has
    // eleven digits but starts with 12; 1380000000 has ten digits and 138000000021 has twelve.
    // 85251234567 already starts with its own dialling code. These four are sent as stored.
    struct Case {
        QString stored;
        QString sent;
    } cases[] = {
        { "13800000002", "8613800000002" },
        { "19912345678", "8619912345678" },
        { "12812345678", "12812345678" },
        { "1380000000", "1380000000" },
        { "85251234567", "85251234567" },
        { "138000000021", "138000000021" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CancellationController::requestPhone(c.stored), c.sent) << c.stored.toStdString();
}

TEST_F(SmsCodeControllersTest, CancellationChecksAgreementFirst)
{
    CancellationController c(temp.storage(), 5ms);
    c.onInit();
    // The calls go through the checks one at a time: each step below supplies what the last toast
    // asked for, and the next call stops one check later.
    runTask(c.cancelAccount()); // no agreement, no code, no safety id
    c.setAgreed(true);
    runTask(c.cancelAccount());
    c.setVerificationCode(QStringLiteral("123456"));
    runTask(c.cancelAccount());
    runTask(c.getSmsVerificationCode()); // no stored phone
    EXPECT_EQ(toasts.texts(),
        (QStringList { "privacy_not_agreed", "verification_code_length_error",
            "verification_code_not_fetched", "phone_empty" }));
    // Every refusal happens before a request is built, the one for the missing phone included.
    EXPECT_TRUE(fake.requests().empty());
}

TEST_F(SmsCodeControllersTest, CancellationEmptiesTheStoreEndsTheBrokerSessionAndLandsOnLogin)
{
    const QString phone = QStringLiteral("13800000002");
    testsupport::BrokerFixture broker { { { phone, phone } } };
    ASSERT_TRUE(broker.start()) << broker.log().toStdString();
    qputenv("CORVANE_BROKER_HOST", "127.0.0.1");
    // The controller is never given a number in this test; it works with the signed-in one, so the
    // sign-in has to come before it is used.
    fake.signIn(phone);
    runTask(temp.storage().saveLastLoggedInPhone(phone));
    auto* mqtt = Registry::instance().put(std::make_unique<MqttMessageService>());
    // No UserMenuController is registered here to supply the test mode, so it is given by hand;
    // false selects the host in CORVANE_BROKER_HOST.
    mqtt->setTestModeProvider([] { return false; });
    mqtt->setPortOverride(broker.port());
    runTask(mqtt->init({}));
    // The link has to be up first, or the check at the end that it is down would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return mqtt->isConnected(); }));

    router.stack = { "/home", "/cancellation" };
    CancellationController c(temp.storage(), 5ms);
    c.onInit();
    c.setAgreed(true);
    runTask(c.getSmsVerificationCode());
    EXPECT_EQ(
        fake.lastRequest("/user/smscancellation")->queryValue("PhoneNumber"), "86" + phone.toStdString());
    // The trailing blank makes seven characters, which pass the length check only after trimming.
    c.setVerificationCode(QStringLiteral("123456 "));
    runTask(c.cancelAccount());

    const auto sent = fake.lastRequest("/user/cancellation");
    ASSERT_TRUE(sent);
    // The body names no phone number, only the code and the safety id.
    EXPECT_EQ(sent->fieldNames(), (std::vector<std::string> { "Safetynum", "Safetyid" }));
    EXPECT_EQ(toasts.texts().last(), "cancellation_success");
    // The whole stack is replaced, not popped: the home page must not remain below the login page
    // once the account is gone.
    EXPECT_EQ(router.stack, QStringList { "/login" });
    // The getters return something that tests false when no value is stored. The last used number
    // has to go too, not only the session's phone and token.
    EXPECT_FALSE(temp.storage().getUserPhone());
    EXPECT_FALSE(temp.storage().getLastLoggedInPhone());
    EXPECT_FALSE(temp.storage().getToken());
    EXPECT_FALSE(mqtt->isConnected());
    EXPECT_TRUE(
        fake.service().withState([&](fake::FakeState& s) { return s.accounts.count("13800000002") == 0; }));
}

} // namespace sms_code_controllers_test
