#include "auth_pages_fixture.h"

#include "controllers/auth_controller.h"
#include "controllers/cancellation_controller.h"
#include "controllers/change_password_controller.h"
#include "controllers/register_controller.h"
#include "controllers/retrieve_password_controller.h"
#include "platform/registry.h"
#include "services/storage_service.h"
#include "support/coro.h"
#include "translations/app_translations.h"
#include "views/desktop/auth/cancellation_desktop_page.h"
#include "views/desktop/auth/change_password_desktop_page.h"
#include "views/desktop/auth/register_desktop_page.h"
#include "views/desktop/auth/retrieve_password_desktop_page.h"
#include "widgets/auth/account_form_fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>

namespace account_pages_test
{

using namespace authpages;
using testsupport::runTask;
using testsupport::waitUntil;

namespace
{

std::string md5(const char* s)
{
    return QCryptographicHash::hash(QByteArray(s), QCryptographicHash::Md5).toHex().toStdString();
}

// ---- password change ----

class ChangePasswordPageTest : public AuthPagesTest
{
protected:
    // The page needs no device data; the registry's load would race the
    // page's own toasts (a rejected load is repeated as soon as a token exists).
    bool withDeviceControllers() const override { return false; }
    void open(const QString& signedInPhone)
    {
        if (!signedInPhone.isEmpty()) {
            fake.signIn(signedInPhone);
            Registry::instance().find<AuthController>()->setLoginStatus(signedInPhone);
        }
        page = std::make_unique<ChangePasswordDesktopPage>(Registry::instance().find<AuthController>());
        page->resize(900, 800);
        page->show();
    }
    void TearDown() override
    {
        page.reset();
        AuthPagesTest::TearDown();
    }
    std::unique_ptr<ChangePasswordDesktopPage> page;
};

TEST_F(ChangePasswordPageTest, CodeToTheAccountNumberThenChangeAndClose)
{
    open("13800000001");
    EXPECT_EQ(page->phoneDisplay()->text(), "13800000001");
    EXPECT_EQ(Registry::instance().find<ChangePasswordController>(), page->controller());
    page->passwordField()->setText("  newpw1  ");
    page->confirmField()->setText("newpw1");
    page->codeRow()->button()->click();
    EXPECT_FALSE(page->changeButton()->isEnabled()); // one busy flag for both requests
    ASSERT_TRUE(waitUntil([&] { return !toasts.shown.isEmpty(); }));
    EXPECT_EQ(fake.lastRequest("/user/smsreset")->queryValue("PhoneNumber").value_or(""), "8613800000001");
    EXPECT_TRUE(page->changeButton()->isEnabled());

    toasts.shown.clear();
    page->codeRow()->field()->setText("123456");
    page->changeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return router.calls.contains("pop"); }));
    EXPECT_EQ(toasts.shown, QStringList({ "success: " + tr_("change_password_success") }));
    const auto sent = fake.lastRequest("/user/retrieve");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->fieldNames(),
        (std::vector<std::string> { "PhoneNumber", "PassWord", "Safetynum", "Safetyid" }));
    EXPECT_EQ(sent->field("PhoneNumber").value_or(""), "13800000001");
    EXPECT_EQ(sent->field("PassWord").value_or(""), md5("newpw1"));
    EXPECT_TRUE(StorageService::instance().getToken().has_value()); // still signed in
}

TEST_F(ChangePasswordPageTest, NotSignedInAndMissingCodeAreRefused)
{
    open(QString());
    EXPECT_EQ(page->phoneDisplay()->text(), tr_("not_logged_in"));
    page->codeRow()->button()->click();
    page->changeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return toasts.shown.size() == 2; }));
    EXPECT_EQ(
        toasts.shown, QStringList({ "warning: " + tr_("phone_empty"), "warning: " + tr_("phone_empty") }));
    EXPECT_TRUE(fake.requestsTo("/user/smsreset").empty());
    EXPECT_TRUE(fake.requestsTo("/user/retrieve").empty());
}

TEST_F(ChangePasswordPageTest, ServiceRefusalKeepsThePageOpen)
{
    open("13800000001");
    page->passwordField()->setText("newpw1");
    page->confirmField()->setText("newpw1");
    page->codeRow()->field()->setText("123456");
    runTask(page->controller()->changePassword());
    EXPECT_EQ(toasts.shown, QStringList({ "warning: " + tr_("verification_code_not_fetched") }));
    toasts.shown.clear();
    runTask(page->controller()->getSmsVerificationCode());
    toasts.shown.clear();
    fake.service().addFault({ .path = "/user/retrieve", .code = 5003, .times = 1 });
    runTask(page->controller()->changePassword());
    EXPECT_EQ(toasts.shown, QStringList({ "error: " + tr_("user_not_exists") }));
    EXPECT_TRUE(router.calls.isEmpty());
}

// ---- cancellation ----

class CancellationPageTest : public AuthPagesTest
{
protected:
    // Without them no token refresh of their first requests can race the
    // cancellation's clearing of the store.
    bool withDeviceControllers() const override { return false; }
    void TearDown() override
    {
        page.reset();
        AuthPagesTest::TearDown();
    }
    std::unique_ptr<CancellationDesktopPage> page;
};

TEST_F(CancellationPageTest, CancelsClearsTheStoresAndLandsOnLogin)
{
    fake.signIn("13800000002");
    runTask(StorageService::instance().saveLastLoggedInPhone("13800000002"));
    page = std::make_unique<CancellationDesktopPage>();
    page->show();
    EXPECT_TRUE(page->warningLabel()->text().contains("13800000002"));

    page->codeRow()->button()->click();
    EXPECT_FALSE(page->cancelButton()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return !toasts.shown.isEmpty(); }));
    EXPECT_EQ(
        fake.lastRequest("/user/smscancellation")->queryValue("PhoneNumber").value_or(""), "8613800000002");

    toasts.shown.clear();
    page->codeRow()->field()->setText("123456");
    page->cancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !toasts.shown.isEmpty(); }));
    EXPECT_EQ(toasts.shown, QStringList({ "warning: " + tr_("privacy_not_agreed") }));
    EXPECT_TRUE(fake.requestsTo("/user/cancellation").empty());

    toasts.shown.clear();
    page->agreementBox()->setChecked(true);
    page->cancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return router.calls.contains("replaceAll /login"); }));
    EXPECT_EQ(toasts.shown, QStringList({ "success: " + tr_("cancellation_success") }));
    const auto sent = fake.lastRequest("/user/cancellation");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->fieldNames(), (std::vector<std::string> { "Safetynum", "Safetyid" }));
    EXPECT_EQ(sent->authAccount, "13800000002");
    auto& s = StorageService::instance();
    EXPECT_FALSE(s.getToken().has_value());
    EXPECT_FALSE(s.getToken2().has_value());
    EXPECT_FALSE(s.getUserPhone().has_value());
    EXPECT_FALSE(s.getLastLoggedInPhone().has_value());
}

TEST_F(CancellationPageTest, NoStoredPhoneAndRefusalsAreToasts)
{
    page = std::make_unique<CancellationDesktopPage>();
    page->show();
    runTask(page->controller()->getSmsVerificationCode());
    EXPECT_EQ(toasts.shown, QStringList({ "warning: " + tr_("phone_empty") }));
    toasts.shown.clear();
    page->agreementBox()->setChecked(true);
    page->codeRow()->field()->setText("123456");
    runTask(page->controller()->cancelAccount());
    EXPECT_EQ(toasts.shown, QStringList({ "warning: " + tr_("verification_code_not_fetched") }));
    EXPECT_TRUE(router.calls.isEmpty());
}

// The number stands apart from Latin words and runs on after Chinese ones.
TEST_F(CancellationPageTest, TheWarningSpacesTheNumberAsItsLanguageWrites)
{
    fake.signIn("13800000002");
    runTask(StorageService::instance().saveLastLoggedInPhone("13800000002"));
    const struct {
        QLocale locale;
        QString expected;
    } cases[] = {
        { QLocale(QLocale::English, QLocale::UnitedStates),
            "This operation will delete account 13800000002" },
        { QLocale(QLocale::Chinese, QLocale::China), QString::fromUtf8("此操作将注销账号13800000002账号") },
    };
    for (const auto& c : cases) {
        AppTranslations::setLocale(c.locale);
        page.reset();
        page = std::make_unique<CancellationDesktopPage>();
        QTextDocument shown;
        shown.setHtml(page->warningLabel()->text());
        EXPECT_EQ(shown.toPlainText().toStdString(), c.expected.toStdString())
            << c.locale.name().toStdString();
    }
    AppTranslations::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
}

// ---- own registration and retrieval pages ----

class OwnFormPagesTest : public AuthPagesTest
{
};

TEST_F(OwnFormPagesTest, RegistrationClosesThePageOnSuccess)
{
    auto page = std::make_unique<RegisterDesktopPage>();
    page->show();
    EXPECT_EQ(Registry::instance().find<RegisterController>(), page->controller());
    page->form()->phoneRow()->field()->setText("13900000123");
    page->form()->passwordField()->setText("secret1");
    page->form()->confirmField()->setText("secret1");
    page->form()->codeRow()->button()->click();
    ASSERT_TRUE(waitUntil([&] { return !toasts.shown.isEmpty(); }));
    EXPECT_EQ(fake.lastRequest("/user/smsregister")->queryValue("PhoneNumber").value_or(""), "8613900000123");
    toasts.shown.clear();
    page->form()->codeRow()->field()->setText("123456");
    page->form()->privacyRow()->box()->setChecked(true);
    page->form()->submitButton()->click();
    ASSERT_TRUE(waitUntil([&] { return router.calls.contains("pop"); }));
    EXPECT_EQ(toasts.shown, QStringList({ "success: " + tr_("register_success") }));
    const auto sent = fake.lastRequest("/user/register");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->field("PhoneNumber").value_or(""), "13900000123");
    EXPECT_EQ(sent->field("PassWord").value_or(""), md5("secret1"));
    EXPECT_FALSE(StorageService::instance().getToken().has_value()); // not signed in

    router.calls.clear();
    page->form()->backLink()->button()->click();
    EXPECT_EQ(router.calls, QStringList({ "pop" }));
    page.reset();
    EXPECT_EQ(Registry::instance().find<RegisterController>(), nullptr);
}

TEST_F(OwnFormPagesTest, RetrievalSendsTheNewPasswordAndCloses)
{
    auto page = std::make_unique<RetrievePasswordDesktopPage>();
    page->show();
    // No privacy row, and no way back but a successful retrieval.
    EXPECT_EQ(page->form()->privacyRow(), nullptr);
    EXPECT_EQ(page->form()->backLink(), nullptr);
    page->form()->phoneRow()->field()->setText("13800000001");
    page->form()->passwordField()->setText("another1");
    page->form()->confirmField()->setText("another1");
    runTask(page->controller()->getSmsVerificationCode());
    page->form()->codeRow()->field()->setText("123456");
    page->form()->submitButton()->click();
    ASSERT_TRUE(waitUntil([&] { return router.calls.contains("pop"); }));
    EXPECT_EQ(fake.lastRequest("/user/retrieve")->field("PassWord").value_or(""), md5("another1"));
    page.reset();
    EXPECT_EQ(Registry::instance().find<RetrievePasswordController>(), nullptr);
}

}

} // namespace account_pages_test
