#include "views/desktop/auth/login_desktop_page.h"
#include "views/mobile/auth/login_mobile_page.h"

#include "controllers/auth_controller.h"
#include "controllers/device_controller.h"
#include "controllers/group_controller.h"
#include "controllers/register_controller.h"
#include "controllers/retrieve_password_controller.h"
#include "controllers/sign_in_page_model.h"
#include "platform/platform_utils.h"
#include "platform/registry.h"
#include "platform/router.h"
#include "platform/toast_util.h"
#include "services/api_service.h"
#include "services/mqtt_message_service.h"
#include "support/coro.h"
#include "support/fake_service_fixture.h"
#include "support/temp_storage.h"
#include "translations/app_translations.h"
#include "widgets/auth/account_form_fields.h"
#include "widgets/auth/click_captcha_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>

#include <nlohmann/json.hpp>

namespace login_page_test
{

using testsupport::runTask;
using testsupport::waitUntil;

namespace
{

struct RecordingToasts : ToastUtil::Sink {
    QStringList shown;
    bool hasContext() const override { return true; }
    bool bind(QString*) override { return true; }
    void showToast(ToastUtil::Kind kind, const QString& m) override
    {
        // Kind is used as an index, so the names must stand in the order of its enumerators.
        const char* k[] = { "success", "error", "warning", "info" };
        shown << QString("%1: %2").arg(k[int(kind)], m);
    }
    // Snackbars go into the same list as toasts, so a test sees the message whichever way a page
    // shows it.
    void showSnackbar(ToastUtil::Kind kind, const QString& m) override { showToast(kind, m); }
    void cancelToasts() override { }
    void closeSnackbars() override { }
};

struct RecordingRouter : Router::Backend {
    QStringList calls;
    void push(const QString& n, const QVariant&, Router::ResultFn) override { calls << "push " + n; }
    void replace(const QString& n, const QVariant&) override { calls << "replace " + n; }
    void replaceAll(const QString& n, const QVariant&) override { calls << "replaceAll " + n; }
    void pop(const QVariant&) override { calls << "pop"; }
    QString currentRoute() const override { return "/login"; }
    QVariant currentArguments() const override { return {}; }
    int depth() const override { return 1; }
};

// The typed number is trimmed, and the digits of the country code are put in front for every
// listed code except 86. With country_code_852, "91234567" becomes "85291234567", while "
// 13800000001 " under country_code_86 only loses its spaces. A key that is not a country code
// leaves the number as typed.
TEST(LoginPhone, CompositionByCountryCode)
{
    struct Case {
        const char* key;
        const char* typed;
        const char* sent;
    } cases[] = {
        { "country_code_86", " 13800000001 ", "13800000001" },
        { "country_code_852", "91234567", "85291234567" },
        { "country_code_853", "61234567", "85361234567" },
        { "country_code_886", "912345678", "886912345678" },
        { "unknown", "13800000001", "13800000001" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SignInPageModel::composePhone(c.key, c.typed), c.sent) << c.key;
}

// The sign-in page of either page set, seen through what both show.
struct SignInView {
    QWidget* widget = nullptr;
    AccountForm::PhoneRow* phone = nullptr;
    AccountForm::PasswordField* password = nullptr;
    QPushButton* login = nullptr;
    QPushButton* trial = nullptr;
    // All of these pointers are borrowed from the page that build() made last, and they dangle
    // once that page is reset.
    SignInPageModel* model = nullptr;
};

class LoginPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTranslations::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        runTask(StorageService::instance().init());
        // Start from an empty registry, so that no controller of an earlier test is found by the
        // pages.
        Registry::resetInstance();
        auto& r = Registry::instance();
        r.put(std::make_unique<MqttMessageService>());
        r.put(std::make_unique<AuthController>());
        r.put(std::make_unique<DeviceController>());
        r.put(std::make_unique<GroupController>());
        ToastUtil::setSink(&toasts);
        Router::setBackend(&router);
        setClickCaptchaDialogOverride([this](QWidget*) -> QCoro::Task<std::optional<CaptchaResult>> {
            ++captchaShown;
            if (!answerCaptcha)
                co_return std::nullopt;
            const auto data = co_await ApiService::instance().getCaptchaV2();
            if (!data)
                co_return std::nullopt;
            co_return CaptchaResult { QString::fromStdString((*data)["captchaId"].get<std::string>()),
                { QPoint(10, 20), QPoint(30, 40) } };
        });
        build(false);
    }
    void TearDown() override
    {
        // The order matters here: the borrowed pointers are dropped first, then the pages, and
        // only then the registry whose controllers the pages were given. The captcha override,
        // router and toast sink refer to this fixture, so they are removed before its members go.
        view = {};
        page.reset();
        mobilePage.reset();
        PlatformUtils::setMobileForTesting(false);
        setClickCaptchaDialogOverride({});
        Router::setBackend(nullptr);
        ToastUtil::setSink(nullptr);
        Registry::resetInstance();
        AppTranslations::setLocale(std::nullopt);
    }
    // The desktop page (1200 x 760) or the mobile one in its 375 x 812 frame.
    void build(bool mobile)
    {
        // The old page is destroyed before anything else changes, so no live page holds a
        // RegisterController or RetrievePasswordController while a new one is registered below. At
        // most one of the two pointers is set afterwards, and handleLogin() relies on that to
        // choose its page.
        page.reset();
        mobilePage.reset();
        // Set before the page is constructed, so that the constructor and the first layout already
        // run under the chosen platform.
        PlatformUtils::setMobileForTesting(mobile);
        auto& r = Registry::instance();
        auto* auth = r.find<AuthController>();
        if (mobile) {
            mobilePage = std::make_unique<LoginMobilePage>(auth);
            mobilePage->resize(375, 812);
            mobilePage->show();
            view = { mobilePage.get(), mobilePage->loginPhoneRow(), mobilePage->loginPasswordField(),
                mobilePage->loginButton(), mobilePage->trialButton(), mobilePage->model() };
        } else {
            // The mobile page takes only the auth controller. The desktop page also hosts the
            // registration and password forms, so their controllers are registered here and stay
            // owned by the registry.
            page = std::make_unique<LoginDesktopPage>(auth, r.put(std::make_unique<RegisterController>()),
                r.put(std::make_unique<RetrievePasswordController>()));
            page->resize(1200, 760);
            page->show();
            view = { page.get(), page->loginPhoneRow(), page->loginPasswordField(), page->loginButton(),
                page->trialButton(), page->model() };
        }
    }
    // countryIndex is the selector's row: 0 is +86, 1 is +852 and 3 is +886. The text is set as
    // given, spaces included, so trimming is left to the page.
    void type(const QString& phone, const QString& password, int countryIndex = 0)
    {
        view.phone->selector()->setCurrentIndex(countryIndex);
        view.phone->field()->setText(phone);
        view.password->setText(password);
    }
    // Calls the page's handler directly and returns its task, so a test can run the whole sign-in
    // to its end with runTask() instead of clicking and polling.
    QCoro::Task<void> handleLogin()
    {
        if (mobilePage)
            return mobilePage->_handleLogin();
        return page->_handleLogin();
    }

    testsupport::TempStorage storage;
    testsupport::FakeServiceFixture fake;
    RecordingToasts toasts;
    RecordingRouter router;
    int captchaShown = 0;
    // Set to false to make the dialog behave as cancelled, which stops a sign-in before the login
    // request.
    bool answerCaptcha = true;
    std::unique_ptr<LoginDesktopPage> page;
    std::unique_ptr<LoginMobilePage> mobilePage;
    SignInView view;
};

// Both fields are judged after trimming. " 12345 " leaves five characters and is refused, while "
// 123456  " leaves six and gets as far as the captcha. A phone of spaces counts as empty under any
// listed country.
TEST_F(LoginPageTest, InputChecksRefuseBeforeTheCaptcha)
{
    struct Case {
        QString phone, password;
        int country;
        QString toast; // empty: the captcha opens
    } cases[] = {
        { "", "secret1", 0, "warning: " + tr_("phone_empty") },
        { "   ", "secret1", 1, "warning: " + tr_("phone_empty") },
        { "13800000001", " 12345 ", 0, "warning: " + tr_("password_length_error") },
        { "13800000001", "  123456  ", 0, "" },
    };
    // The accepted row must stop at the captcha, otherwise it would send a login request and the
    // final check for none would fail.
    answerCaptcha = false;
    for (bool mobile : { false, true }) {
        SCOPED_TRACE(mobile ? "mobile" : "desktop");
        build(mobile);
        for (const auto& c : cases) {
            toasts.shown.clear();
            captchaShown = 0;
            type(c.phone, c.password, c.country);
            runTask(handleLogin());
            if (c.toast.isEmpty()) {
                EXPECT_EQ(captchaShown, 1);
                EXPECT_TRUE(toasts.shown.isEmpty()) << "a cancelled captcha shows nothing";
            } else {
                EXPECT_EQ(captchaShown, 0);
                EXPECT_EQ(toasts.shown, QStringList { c.toast });
            }
        }
        // Neither a refusal nor a cancelled captcha may leave the buttons locked.
        EXPECT_TRUE(view.login->isEnabled());
        EXPECT_TRUE(view.trial->isEnabled());
    }
    EXPECT_TRUE(fake.requestsTo("/user/login/v2").empty());
}

TEST_F(LoginPageTest, PasswordSignInRunsThePostSignInSequenceAndGoesHome)
{
    for (bool mobile : { false, true }) {
        SCOPED_TRACE(mobile ? "mobile" : "desktop");
        build(mobile);
        router.calls.clear();
        toasts.shown.clear();
        type("13800000001", "  demo123456 ");
        // The click only starts the sign-in, which goes on across several requests, so the test
        // polls for the last step, the move to /home. The toasts are printed on a timeout because
        // they usually name the step that failed.
        QTest::mouseClick(view.login, Qt::LeftButton);
        ASSERT_TRUE(
            waitUntil([&] { return router.calls.contains("replaceAll /home"); }, std::chrono::seconds(15)))
            << toasts.shown.join(" | ").toStdString();
        const auto sent = fake.lastRequest("/user/login/v2");
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->json["PhoneNumber"], "13800000001");
        // These are the two points of the captcha override, (10,20) and (30,40), each written as
        // an [x,y] pair.
        EXPECT_EQ(sent->json["dots"], nlohmann::ordered_json::parse("[[10,20],[30,40]]"));
        EXPECT_FALSE(fake.requestsTo("/v2/bind/query").empty()) << "the device list was reloaded";
        EXPECT_FALSE(fake.requestsTo("/v2/group/list").empty()) << "the groups were loaded";
        // The stored number is the one for +86, without country digits, and equals what was sent.
        EXPECT_EQ(StorageService::instance().getLastLoggedInPhone(), QString("13800000001"));
        EXPECT_TRUE(toasts.shown.first().startsWith("success: "));
        EXPECT_FALSE(view.model->isBusy());
    }
}

TEST_F(LoginPageTest, TrialSignInPassesTheCaptchaAndGoesHomeOnBothSets)
{
    // A second account of the stand-in serves as the trial account.
    qputenv("CORVANE_TRIAL_PHONE", "13800000002");
    // Set before the button is clicked, so that the sign-in finds this account. Nothing is typed
    // into the fields; the number in the request is compared with what
    // AuthController::trialPhoneNumber() returns.
    qputenv("CORVANE_TRIAL_PASSWORD", "second123456");
    for (bool mobile : { false, true }) {
        SCOPED_TRACE(mobile ? "mobile" : "desktop");
        build(mobile);
        router.calls.clear();
        captchaShown = 0;
        view.trial->click();
        ASSERT_TRUE(
            waitUntil([&] { return router.calls.contains("replaceAll /home"); }, std::chrono::seconds(15)))
            << toasts.shown.join(" | ").toStdString() << " captcha " << captchaShown;
        // The trial way in is not exempt from the captcha, and it asks for it exactly once.
        EXPECT_EQ(captchaShown, 1);
        const auto sent = fake.lastRequest("/user/login/v2");
        ASSERT_TRUE(sent);
        EXPECT_EQ(QString::fromStdString(sent->json["PhoneNumber"].get<std::string>()),
            AuthController::trialPhoneNumber());
    }
    // The environment belongs to the whole process, so both variables are removed for the tests
    // that run after this one.
    qunsetenv("CORVANE_TRIAL_PHONE");
    qunsetenv("CORVANE_TRIAL_PASSWORD");
}

TEST_F(LoginPageTest, RefusedSignInShowsTheReasonAndKeepsTheInput)
{
    struct Case {
        int country;
        const char* typed;
        const char* sent;
    } cases[] = { { 0, "13800000001", "13800000001" }, { 1, "91234567", "85291234567" },
        { 3, "912345678", "886912345678" } };
    for (bool mobile : { false, true }) {
        SCOPED_TRACE(mobile ? "mobile" : "desktop");
        build(mobile);
        for (const auto& c : cases) {
            toasts.shown.clear();
            type(c.typed, "wrong-password", c.country);
            // runTask() returns when the handler has finished, so toasts, request and busy state
            // can be read at once.
            runTask(handleLogin());
            ASSERT_FALSE(toasts.shown.isEmpty());
            EXPECT_TRUE(toasts.shown.last().startsWith("error: "));
            const auto sent = fake.lastRequest("/user/login/v2");
            ASSERT_TRUE(sent);
            EXPECT_EQ(sent->json["PhoneNumber"], c.sent);
            // The field keeps the typed form, not the composed one: for +852 the request carries
            // "85291234567" while the field still reads "91234567".
            EXPECT_EQ(view.phone->field()->text(), c.typed);
            EXPECT_FALSE(view.model->isBusy());
        }
    }
    // Checked once after both page sets, since the calls are not cleared between them: no refusal
    // led to a route change.
    EXPECT_TRUE(router.calls.isEmpty());
}

// The forms live side by side in one page, so switching does not rebuild the sign-in form and its
// fields keep their text. The router is not involved; currentForm() tells which one is shown.
TEST_F(LoginPageTest, FormsSwitchInPlaceAndKeepWhatWasTyped)
{
    type("13800000009", "abcdef");
    page->registerNowButton()->click();
    EXPECT_EQ(page->currentForm(), LoginDesktopPage::FormType::register_);
    auto* back = page->registerForm()->findChild<QPushButton*>("backToLogin");
    ASSERT_NE(back, nullptr);
    back->click();
    EXPECT_EQ(page->currentForm(), LoginDesktopPage::FormType::login);
    EXPECT_EQ(page->loginPhoneRow()->field()->text(), "13800000009");
    EXPECT_EQ(page->loginPasswordField()->text(), "abcdef");
    page->forgotButton()->click();
    EXPECT_EQ(page->currentForm(), LoginDesktopPage::FormType::retrievePassword);
    EXPECT_EQ(page->retrieveForm()->privacyRow(), nullptr);
    ASSERT_NE(page->retrieveForm()->backLink(), nullptr);
    page->retrieveForm()->backLink()->button()->click();
    EXPECT_EQ(page->currentForm(), LoginDesktopPage::FormType::login);
}

TEST_F(LoginPageTest, RegistrationFormRefusalEndsOnTheSignInFormWithTheFormKept)
{
    QTest::mouseClick(page->registerNowButton(), Qt::LeftButton);
    auto* form = page->registerForm();
    auto* phone = form->findChild<AccountForm::PhoneRow*>();
    auto fields = form->findChildren<AccountForm::PasswordField*>();
    ASSERT_EQ(fields.size(), 2);
    phone->field()->setText("13800000077");
    fields[0]->setText("abcdef");
    // The two passwords are equally long and differ only in the last letter, so the mismatch is
    // what gets reported and not a length error.
    fields[1]->setText("abcdeg");
    QTest::mouseClick(form->findChild<QPushButton*>("registerSubmit"), Qt::LeftButton);
    // Submitting runs on after the click, so the return to the sign-in form is waited for.
    ASSERT_TRUE(waitUntil([&] { return page->currentForm() == LoginDesktopPage::FormType::login; }));
    EXPECT_EQ(toasts.shown, QStringList { "warning: " + tr_("password_not_match") });
    QTest::mouseClick(page->registerNowButton(), Qt::LeftButton);
    // The phone pointer was taken before the switch; reading it again shows that the same form
    // came back with its number.
    EXPECT_EQ(phone->field()->text(), "13800000077");
}

TEST_F(LoginPageTest, ThePhoneFieldTakesAtMostElevenCharacters)
{
    // Thirteen characters are typed as key events. The first eleven stay and the final "23" is
    // dropped.
    QTest::keyClicks(page->loginPhoneRow()->field(), "1380000000123");
    EXPECT_EQ(page->loginPhoneRow()->field()->text(), "13800000001");
    EXPECT_EQ(page->loginPhoneRow()->selector()->currentText(), "+86");
}

}

} // namespace login_page_test
