/*
 * Runs the phone versions of the account pages inside a real navigator and checks both their look
 * and their flows. The fixture switches the platform to mobile, makes a navigator from the app's
 * route table and hands it to Router, so a test opens a page by its route and then reads it as the
 * navigator's current page. The look tests measure sizes, cut hints and painted colours. The flow
 * tests fill in the forms, submit them, and then compare the toasts shown and the route reached.
 * Toasts accumulate, so tests clear them before a step whose toasts they compare as a complete
 * list.
 */
#include "app/app.h"
#include "app/navigator.h"
#include "controllers/auth_controller.h"
#include "controllers/cancellation_controller.h"
#include "controllers/change_password_controller.h"
#include "controllers/register_controller.h"
#include "controllers/retrieve_password_controller.h"
#include "platform/platform_utils.h"
#include "platform/registry.h"
#include "services/storage_service.h"
#include "support/app_look.h"
#include "support/coro.h"
#include "support/drawn_ink.h"
#include "support/https_file_server.h"
#include "translations/app_translations.h"
#include "views/desktop/auth/auth_pages_fixture.h"
#include "views/route_pages.h"
#include "widgets/app_theme.h"
#include "widgets/auth/account_form_fields.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace mobile_account_pages_test
{

using namespace authpages;
using testsupport::runTask;
using testsupport::waitUntil;

namespace
{

// The account pages of the mobile set, opened through its route table in the
// 375 x 812 frame; "/login" below each.
class MobileAccountPagesTest : public AuthPagesTest
{
protected:
    // No device data: the registry's load after a sign-in would race the
    // pages' own toasts.
    bool withDeviceControllers() const override { return false; }
    // The order matters: mobile mode is on before the route table is fetched, and Router has its
    // backend before it is asked to go to "/login".
    void SetUp() override
    {
        AuthPagesTest::SetUp();
        PlatformUtils::setMobileForTesting(true);
        nav = std::make_unique<Navigator>();
        nav->setRoutes(App::routeTable());
        nav->resize(375, 812);
        nav->show();
        Router::setBackend(nav.get());
        Router::offAllNamed("/login");
    }
    // Router is detached first because it holds a plain pointer to the navigator, which would
    // dangle after the reset. The navigator and its pages then go while mobile mode and the base
    // fixture are still in place.
    void TearDown() override
    {
        Router::setBackend(nullptr);
        nav.reset();
        PlatformUtils::setMobileForTesting(false);
        AuthPagesTest::TearDown();
    }
    // Gives nullptr if the route led to a page of another type, so callers assert on the result.
    // With T = QWidget any page is accepted, which suits loops over several routes.
    template <class T> T* open(const char* route)
    {
        Router::toNamed(route);
        auto* page = dynamic_cast<T*>(nav->currentPage());
        if (page)
            QCoreApplication::processEvents(); // laid out at the frame's size
        return page;
    }
    // The fields whose hint is cut: at least 10 px, it fits beside the icon.
    static QStringList cutHints(QWidget* page)
    {
        QStringList out;
        for (auto* f : page->findChildren<AccountForm::TextField*>()) {
            const QMargins m = f->textMargins();
            // The room for the text is the field's width less 44 and the text margins: a field 295
            // wide with margins of 0 would leave 251. A hint exactly as wide as the room still
            // passes.
            const int room = f->width() - 36 - 8 - m.left() - m.right();
            if (f->isVisibleTo(page) && f->fontMetrics().horizontalAdvance(f->placeholderText()) > room)
                out << f->placeholderText();
        }
        return out;
    }
    // Every visible control lies inside the frame's width.
    static QStringList outOfReach(QWidget* page)
    {
        QStringList out;
        for (QWidget* w : page->findChildren<QWidget*>()) {
            // isVisibleTo() asks whether the control would show along with the page, so
            // deliberately hidden ones are skipped. Only line edits and buttons count as controls;
            // labels may reach further without being reported.
            if (!w->isVisibleTo(page) || !(qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w)))
                continue;
            // The control's position is relative to its own parent, so it is mapped to the page
            // first. QRect::right() is left + width - 1: in a page 375 wide, a control at 40 with
            // width 335 ends at 374 and passes, while 336 gives 375 and is reported.
            const QRect r(w->mapTo(page, QPoint(0, 0)), w->size());
            if (r.left() < 0 || r.right() >= page->width())
                out << w->objectName();
        }
        return out;
    }

    std::unique_ptr<Navigator> nav;
};

TEST_F(MobileAccountPagesTest, EveryPageHasThePhonesFieldSizesAndStaysWithinTheFrame)
{
    fake.signIn("13800000001");
    Registry::instance().find<AuthController>()->setLoginStatus("13800000001");
    struct Case {
        const char* route;
        bool hasPhoneRow;
        const char* submitName;
        int submitHeight;
    } cases[] = {
        { "/register", true, "registerSubmit", 50 },
        { "/retrieve_password", true, "retrieveSubmit", 50 },
        { "/change_password", false, "changeButton", 50 },
        { "/cancellation", false, "cancelButton", 50 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route);
        QWidget* page = open<QWidget>(c.route);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->width(), 375);
        if (c.hasPhoneRow) {
            auto* row = page->findChild<AccountForm::PhoneRow*>();
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->height(), 55);
            EXPECT_EQ(row->selector()->width(), 90);
        }
        auto* code = page->findChild<AccountForm::CodeRow*>();
        ASSERT_NE(code, nullptr);
        EXPECT_EQ(code->field()->height(), 55);
        EXPECT_EQ(code->button()->size(), QSize(120, 55));
        auto* submit = page->findChild<QPushButton*>(c.submitName);
        ASSERT_NE(submit, nullptr);
        EXPECT_EQ(submit->height(), c.submitHeight);
        // The form keeps 40 from each side.
        EXPECT_EQ(code->mapTo(page, QPoint(0, 0)).x(), 40);
        // With 40 on each side of a 375 wide page the row is 295 wide. The button takes 120 of it,
        // so at most 175 are left for the code field.
        EXPECT_EQ(page->width() - code->mapTo(page, QPoint(code->width(), 0)).x(), 40);
        EXPECT_EQ(outOfReach(page), QStringList());
        EXPECT_EQ(cutHints(page), QStringList());
        // Going back after each page keeps the next one directly above "/login" instead of on a
        // growing stack.
        Router::back();
    }
    // This page is checked apart from the table because its field and button are 48 high, not 55
    // and 50.
    auto* bind = open<WechatBindPhonePage>("/wechat_bind_phone");
    ASSERT_NE(bind, nullptr);
    EXPECT_EQ(bind->phoneField()->height(), 48);
    EXPECT_EQ(bind->bindButton()->height(), 48);
    EXPECT_EQ(outOfReach(bind), QStringList());
    EXPECT_EQ(cutHints(bind), QStringList());
}

TEST_F(MobileAccountPagesTest, TheFormsDrawTheirButtonsFillsAndHintsAsGivenInBothThemes)
{
    // The buttons' fills (the accent, the WeChat green) and the hints (the
    // accent at 50 % on the field) as the forms fix them, not darkened.
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // The theme is set before the route is reset, so the login page is built anew under it.
        // The colours compared below are read from the same theme.
        testsupport::ThemedLook theme(dark);
        const auto& e = AppThemeExtension::current();
        Router::offAllNamed("/login");
        QCoreApplication::processEvents();
        QWidget* login = nav->currentPage();
        ASSERT_NE(login, nullptr);
        const struct {
            QWidget* page;
            const char* button;
            QColor fill;
        } fills[] = {
            { login, "loginButton", e.accentColor },
            { login, "wechatButton", QColor(0xFF07C160) },
        };
        for (const auto& f : fills) {
            auto* b = f.page->findChild<QPushButton*>(f.button);
            ASSERT_NE(b, nullptr) << f.button;
            // The pixel sits near the left edge at half height, away from the centred caption and
            // from the corners, so it shows the plain fill.
            EXPECT_EQ(b->grab().toImage().pixelColor(4, b->height() / 2), f.fill) << f.button;
        }
        QWidget* form = open<QWidget>("/register");
        ASSERT_NE(form, nullptr);
        auto* submit = form->findChild<QPushButton*>("registerSubmit");
        ASSERT_NE(submit, nullptr);
        EXPECT_EQ(submit->grab().toImage().pixelColor(4, submit->height() / 2), e.accentColor);
        auto* phone = form->findChild<AccountForm::PhoneRow*>()->field();
        // The hint is painted only while the field is empty; with text in it, the colour measured
        // below would be that of the text.
        ASSERT_TRUE(phone->text().isEmpty());
        const QImage field = phone->grab().toImage();
        // A grabbed image holds the blended result, so the half transparent accent is first laid
        // over the field's background. A channel of 0 over 255, for example, comes out at about
        // 128.
        const QColor hint = composite(withAlpha(e.accentColor, 0.5), e.inputBackgroundColor);
        // The strip covers x from 60 to 149 and leaves out 4 pixels at the top and the bottom,
        // which keeps the field's border out of the measurement.
        const QColor core
            = testsupport::inkOf(field, QRect(60, 4, 90, field.height() - 8), e.inputBackgroundColor);
        EXPECT_LE(testsupport::colourDistance(core, hint), 6)
            << core.name().toStdString() << " for " << hint.name().toStdString();
    }
}

TEST_F(MobileAccountPagesTest, TheBindingPagesAvatarPlaceholderHasThePhonesSizes)
{
    testsupport::HttpsFileServer files;
    files.put("/broken.png", QByteArray("not a picture"));
    files.setStatus("/gone.png", 404);
    // The test server's certificate has to be accepted before the first address is set, or the
    // download would fail on the connection and not on the answers prepared above.
    files.trustInThisProcess();
    auto* auth = Registry::instance().find<AuthController>();
    auto* bind = open<WechatBindPhonePage>("/wechat_bind_phone");
    ASSERT_NE(bind, nullptr);
    struct Case {
        QString address;
        int side; // the placeholder's
    } cases[] = {
        { files.baseUrl() + "/gone.png", 60 }, // the image cannot be loaded
        { "", 50 }, // no address
        { files.baseUrl() + "/broken.png", 60 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        // The count is taken before the address is set, because the request may be logged at any
        // moment after that.
        const int asked = int(files.requestedPaths().size());
        auth->setWechatAvatarUrl(c.address);
        if (!c.address.isEmpty()) { // the server has logged the request before it answers
            ASSERT_TRUE(waitUntil([&] { return int(files.requestedPaths().size()) > asked; }));
        }
        EXPECT_TRUE(waitUntil([&] { return bind->avatarLabel()->pixmap().width() == c.side; }))
            << bind->avatarLabel()->pixmap().width();
        EXPECT_EQ(bind->avatarLabel()->pixmap().size(), QSize(c.side, c.side));
        EXPECT_TRUE(bind->avatarLabel()->property("placeholder").toBool());
    }
}

TEST_F(MobileAccountPagesTest, RegistrationRefusesThenRegistersAndGoesBack)
{
    auto* page = open<RegisterMobilePage>("/register");
    ASSERT_NE(page, nullptr);
    auto* form = page->form();
    form->phoneRow()->field()->setText("13900000124");
    form->passwordField()->setText("secret1");
    form->confirmField()->setText("secret2");
    form->submitButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !toasts.shown.isEmpty(); }));
    // The code is still missing too, yet only the differing passwords are reported, and the page
    // stays open for a correction.
    EXPECT_EQ(toasts.shown, QStringList({ "warning: " + tr_("password_not_match") }));
    EXPECT_EQ(Router::currentRoute(), "/register");

    form->confirmField()->setText("secret1");
    form->codeRow()->button()->click();
    // The second toast marks the end of the code request. Submitting earlier could run ahead of
    // it.
    ASSERT_TRUE(waitUntil([&] { return toasts.shown.size() == 2; }));
    form->codeRow()->field()->setText("123456");
    form->privacyRow()->box()->setChecked(true);
    toasts.shown.clear();
    form->submitButton()->click();
    ASSERT_TRUE(waitUntil([&] { return Router::currentRoute() == "/login"; }));
    EXPECT_EQ(toasts.shown, QStringList({ "success: " + tr_("register_success") }));
    // The controller lives only as long as its page, so a later registration does not start with
    // the data of this one.
    EXPECT_EQ(Registry::instance().find<RegisterController>(), nullptr) << "left with its page";
}

TEST_F(MobileAccountPagesTest, RetrievalResetsAndTheArrowGoesBack)
{
    auto* page = open<RetrievePasswordMobilePage>("/retrieve_password");
    ASSERT_NE(page, nullptr);
    // The phone form has no back link of its own; the page's arrow takes its place.
    EXPECT_EQ(page->form()->backLink(), nullptr);
    page->backButton()->click();
    EXPECT_EQ(Router::currentRoute(), "/login");

    // Going back ended the first page, so the pointer is replaced by a newly opened one before the
    // form is used.
    page = open<RetrievePasswordMobilePage>("/retrieve_password");
    ASSERT_NE(page, nullptr);
    auto* form = page->form();
    form->phoneRow()->field()->setText("13800000001");
    form->passwordField()->setText("another1");
    form->confirmField()->setText("another1");
    // The code is requested through the controller, and runTask() returns once the task has
    // finished, so no toast has to be awaited before the code is entered.
    runTask(page->controller()->getSmsVerificationCode());
    form->codeRow()->field()->setText("123456");
    toasts.shown.clear();
    form->submitButton()->click();
    ASSERT_TRUE(waitUntil([&] { return Router::currentRoute() == "/login"; }));
    EXPECT_EQ(toasts.shown, QStringList({ "success: " + tr_("reset_password_success") }));
}

TEST_F(MobileAccountPagesTest, PasswordChangeAndCancellationRefuseAndSucceed)
{
    fake.signIn("13800000001");
    Registry::instance().find<AuthController>()->setLoginStatus("13800000001");
    auto* change = open<ChangePasswordMobilePage>("/change_password");
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->phoneDisplay()->text(), "13800000001");
    change->passwordField()->setText("newpw1");
    change->confirmField()->setText("newpw1");
    // A code is typed in although none was requested. The warning shows that the form checks for
    // the request itself, not just for a filled field.
    change->codeRow()->field()->setText("123456");
    change->changeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !toasts.shown.isEmpty(); }));
    EXPECT_EQ(toasts.shown, QStringList({ "warning: " + tr_("verification_code_not_fetched") }));
    runTask(change->controller()->getSmsVerificationCode());
    toasts.shown.clear();
    // The fields still hold their values from the first attempt, so the request for a code is the
    // only thing that differs between the refusal and the success.
    change->changeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return Router::currentRoute() == "/login"; }));
    EXPECT_EQ(toasts.shown, QStringList({ "success: " + tr_("change_password_success") }));

    // The phone number is stored before the page opens; the warning text checked below has to name
    // that same account.
    runTask(StorageService::instance().saveUserPhone("13800000001"));
    auto* cancel = open<CancellationMobilePage>("/cancellation");
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(cancel->warningLabel()->text().contains("13800000001"));
    runTask(cancel->controller()->getSmsVerificationCode());
    cancel->codeRow()->field()->setText("123456");
    toasts.shown.clear();
    // The code has been requested and entered by now, so the missing agreement is the only reason
    // left for a refusal.
    cancel->cancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !toasts.shown.isEmpty(); }));
    EXPECT_EQ(toasts.shown, QStringList({ "warning: " + tr_("privacy_not_agreed") }));
    toasts.shown.clear();
    cancel->agreementBox()->setChecked(true);
    cancel->cancelButton()->click();
    // The whole stack is compared, not just the current route: after the cancellation no page of
    // the former account may remain below "/login" to go back to.
    ASSERT_TRUE(waitUntil([&] { return nav->routeStack() == QStringList { "/login" }; }));
    EXPECT_EQ(toasts.shown, QStringList({ "success: " + tr_("cancellation_success") }));
}

}

} // namespace mobile_account_pages_test
