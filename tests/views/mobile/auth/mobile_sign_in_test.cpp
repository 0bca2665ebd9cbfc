#include "views/mobile/auth/login_mobile_page.h"

#include "app/app.h"
#include "app/navigator.h"
#include "controllers/auth_controller.h"
#include "controllers/sign_in_page_model.h"
#include "platform/platform_utils.h"
#include "platform/registry.h"
#include "services/huawei_auth_service.h"
#include "support/coro.h"
#include "translations/app_translations.h"
#include "views/desktop/auth/auth_pages_fixture.h"
#include "views/mobile/auth/mobile_account_parts.h"
#include "views/route_pages.h"
#include "widgets/auth/account_form_fields.h"
#include "widgets/auth/click_captcha_dialog.h"
#include "widgets/page_app_bar.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace mobile_sign_in_test
{

using namespace authpages;
using testsupport::waitUntil;

namespace
{

// The mobile sign-in page in its 375 x 812 frame, with a captcha that counts
// its openings and is always cancelled.
class MobileSignInTest : public AuthPagesTest
{
protected:
    void SetUp() override
    {
        AuthPagesTest::SetUp();
        PlatformUtils::setMobileForTesting(true);
        auth = Registry::instance().find<AuthController>();
        setClickCaptchaDialogOverride([this](QWidget*) -> QCoro::Task<std::optional<CaptchaResult>> {
            ++captchaShown;
            co_return std::nullopt;
        });
    }
    void TearDown() override
    {
        page.reset();
        Router::setBackend(nullptr);
        nav.reset();
        setClickCaptchaDialogOverride({});
        PlatformUtils::setMobileForTesting(false);
        AuthPagesTest::TearDown();
    }
    void open()
    {
        page = std::make_unique<LoginMobilePage>(auth);
        page->resize(375, 812);
        page->show();
    }
    // The mobile route table on a real navigator, "/login" shown.
    LoginMobilePage* openThroughRoutes()
    {
        nav = std::make_unique<Navigator>();
        nav->setRoutes(App::routeTable());
        nav->resize(375, 812);
        nav->show();
        Router::setBackend(nav.get());
        Router::offAllNamed("/login");
        return dynamic_cast<LoginMobilePage*>(nav->currentPage());
    }

    AuthController* auth = nullptr;
    int captchaShown = 0;
    std::unique_ptr<LoginMobilePage> page;
    std::unique_ptr<Navigator> nav;
};

TEST_F(MobileSignInTest, TheFormFitsThePhoneFrameWithoutScrolling)
{
    open();
    QCoreApplication::processEvents();
    auto* scroll = page->findChild<QScrollArea*>("pageScroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    EXPECT_EQ(page->loginButton()->height(), 50);
    EXPECT_EQ(page->loginPhoneRow()->height(), 55);
    EXPECT_EQ(page->loginButton()->mapTo(page.get(), QPoint(0, 0)).x(), 40);
    EXPECT_EQ(page->loginButton()->width(), 375 - 80);
    // The English phone hint fits its narrow field.
    auto* phone = page->loginPhoneRow()->field();
    EXPECT_LE(phone->fontMetrics().horizontalAdvance(phone->placeholderText()), phone->width() - 44);
}

TEST_F(MobileSignInTest, TheCaptchaDialogShowsWholeInThePhoneFrameInEveryLanguage)
{
    QWidget frame;
    frame.resize(375, 812);
    frame.show();
    for (const QLocale& locale : { QLocale(QLocale::Chinese, QLocale::China),
             QLocale(QLocale::Chinese, QLocale::Taiwan), QLocale(QLocale::English, QLocale::UnitedStates) }) {
        SCOPED_TRACE(locale.name().toStdString());
        AppTranslations::setLocale(locale);
        ClickCaptchaDialog dialog([] { return ApiService::instance().getCaptchaV2(); }, &frame);
        dialog.show();
        ASSERT_TRUE(waitUntil([&] { return !dialog.isLoading(); }));
        ASSERT_TRUE(dialog.hasMasterPicture());
        QCoreApplication::processEvents();
        EXPECT_TRUE(frame.frameGeometry().contains(dialog.frameGeometry()))
            << dialog.frameGeometry().width() << "x" << dialog.frameGeometry().height();
        // The picture shown whole, every button's text in full.
        EXPECT_EQ(dialog.masterArea()->visibleRegion(), QRegion(dialog.masterArea()->rect()));
        for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
            if (!b->isVisible())
                continue;
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text())) << b->text().toStdString();
            EXPECT_TRUE(QRect(QPoint(0, 0), dialog.size())
                            .contains(QRect(b->mapTo(&dialog, QPoint(0, 0)), b->size())));
        }
    }
}

TEST_F(MobileSignInTest, EveryFailedWechatTapShowsItsToast)
{
    open();
    page->wechatButton()->click();
    page->wechatButton()->click();
    EXPECT_EQ(toasts.shown, QStringList({ "error: 微信登录调用失败", "error: 微信登录调用失败" }));
}

TEST_F(MobileSignInTest, HuaweiButtonHandlersAndStates)
{
    open();
    EXPECT_EQ(page->huaweiButton(), nullptr) << "no native Huawei button off HarmonyOS";
    SignInPageModel* model = page->model();
    struct Case {
        const char* name;
        std::function<void()> act;
        QStringList toasts;
    } cases[] = {
        { "cancelled",
            [&] {
                model->huaweiButtonFailed({ "1001", "取消", true });
            },
            {} },
        { "code and message",
            [&] {
                model->huaweiButtonFailed({ "2001", "网络错误", false });
            },
            { "error: [2001] 网络错误" } },
        { "empty text",
            [&] {
                auth->setHuaweiErrorMessage(QString());
                auth->setHuaweiLoginStatus("error");
            },
            {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auth->resetHuaweiLoginState();
        toasts.shown.clear();
        c.act();
        EXPECT_EQ(toasts.shown, c.toasts);
    }
    EXPECT_EQ(auth->huaweiLoginStatus(), "error");

    // An empty authorisation code falls back to the account sign-in, which
    // fails here: a toast while the state changes to "error" ...
    const QString unsupported = "[UNSUPPORTED] 华为登录仅支持鸿蒙系统端";
    auth->resetHuaweiLoginState();
    toasts.shown.clear();
    model->huaweiButtonSucceeded({});
    ASSERT_TRUE(waitUntil([&] { return !toasts.shown.isEmpty(); }));
    EXPECT_EQ(toasts.shown, QStringList({ "error: " + unsupported }));
    // ... and none while it already is "error".
    toasts.shown.clear();
    auth->setHuaweiErrorMessage(QString());
    model->huaweiButtonSucceeded({});
    ASSERT_TRUE(waitUntil([&] { return auth->huaweiErrorMessage() == unsupported; }));
    EXPECT_TRUE(toasts.shown.isEmpty());
}

TEST_F(MobileSignInTest, TheLoadingCoverTakesEveryTapWhileASignInRuns)
{
    open();
    page->loginPhoneRow()->field()->setText("13800000001");
    page->loginPasswordField()->setText("secret1");
    for (const char* which : { "wechat", "huawei" }) {
        SCOPED_TRACE(which);
        const bool wechat = QByteArray(which) == "wechat";
        wechat ? auth->setWechatLoginStatus("loading") : auth->setHuaweiLoginStatus("loading");
        ASSERT_TRUE(page->cover()->isVisible());
        EXPECT_EQ(page->cover()->geometry(), page->rect());
        QWidget* button = page->loginButton();
        const QPoint centre = button->mapTo(page.get(), button->rect().center());
        EXPECT_EQ(page->childAt(centre), page->cover());
        QTest::mouseClick(page->cover(), Qt::LeftButton, {}, centre);
        EXPECT_EQ(captchaShown, 0);
        wechat ? auth->setWechatLoginStatus(QString()) : auth->setHuaweiLoginStatus(QString());
        EXPECT_FALSE(page->cover()->isVisible());
    }
    QTest::mouseClick(page->loginButton(), Qt::LeftButton);
    EXPECT_EQ(captchaShown, 1) << "uncovered, the tap reaches the button";
}

TEST_F(MobileSignInTest, NeedBindPhoneOpensOneBindingPageAlsoAfterAFailedCodeRequest)
{
    LoginMobilePage* login = openThroughRoutes();
    ASSERT_NE(login, nullptr);
    auth->setWechatTempToken("temp-token");
    auth->setWechatLoginStatus("need_bind_phone");
    EXPECT_EQ(nav->routeStack(), (QStringList { "/login", "/wechat_bind_phone" }));
    auto* bind = dynamic_cast<WechatBindPhonePage*>(nav->currentPage());
    ASSERT_NE(bind, nullptr);
    // A refused code request sets "need_bind_phone" again while the binding
    // page is open.
    fake.service().addFault({ .path = "/user/wechat-bindphone/sms", .code = 5001, .times = 1 });
    bind->phoneField()->setText("13800000001");
    bind->codeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !toasts.shown.isEmpty(); }));
    EXPECT_EQ(auth->wechatLoginStatus(), "need_bind_phone");
    EXPECT_EQ(nav->routeStack(), (QStringList { "/login", "/wechat_bind_phone" }));
    // Back on the sign-in page a new "need_bind_phone" opens it again.
    bind->appBar()->backButton()->click();
    EXPECT_EQ(nav->routeStack(), QStringList { "/login" });
    EXPECT_TRUE(auth->wechatLoginStatus().isEmpty());
    auth->setWechatLoginStatus("need_bind_phone");
    EXPECT_EQ(nav->routeStack(), (QStringList { "/login", "/wechat_bind_phone" }));
}

TEST_F(MobileSignInTest, ForgotPasswordAndRegisterAreRoutesAndBackKeepsTheInput)
{
    LoginMobilePage* login = openThroughRoutes();
    ASSERT_NE(login, nullptr);
    login->loginPhoneRow()->selector()->setCurrentIndex(1);
    login->loginPhoneRow()->field()->setText("91234567");
    login->loginPasswordField()->setText("abcdef");
    struct Case {
        QPushButton* button;
        const char* route;
        std::function<bool(QWidget*)> is;
    } cases[] = {
        { login->forgotButton(), "/retrieve_password",
            [](QWidget* w) { return dynamic_cast<RetrievePasswordMobilePage*>(w) != nullptr; } },
        { login->registerNowButton(), "/register",
            [](QWidget* w) { return dynamic_cast<RegisterMobilePage*>(w) != nullptr; } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route);
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(nav->routeStack(), (QStringList { "/login", c.route }));
        EXPECT_TRUE(c.is(nav->currentPage()));
        Router::back();
        ASSERT_EQ(nav->currentPage(), login);
        EXPECT_EQ(login->loginPhoneRow()->selectedKey(), "country_code_852");
        EXPECT_EQ(login->loginPhoneRow()->field()->text(), "91234567");
        EXPECT_EQ(login->loginPasswordField()->text(), "abcdef");
    }
}

}

} // namespace mobile_sign_in_test
