#include "auth_pages_fixture.h"

#include "controllers/auth_controller.h"
#include "controllers/device_controller.h"
#include "controllers/register_controller.h"
#include "controllers/retrieve_password_controller.h"
#include "platform/platform_utils.h"
#include "platform/registry.h"
#include "support/app_look.h"
#include "support/drawn_ink.h"
#include "support/ui_look_check.h"
#include "translations/app_translations.h"
#include "views/desktop/auth/cancellation_desktop_page.h"
#include "views/desktop/auth/change_password_desktop_page.h"
#include "views/desktop/auth/login_desktop_page.h"
#include "views/desktop/auth/register_desktop_page.h"
#include "views/desktop/auth/retrieve_password_desktop_page.h"
#include "views/desktop/auth/wechat_bind_phone_desktop_page.h"
#include "views/mobile/auth/login_mobile_page.h"
#include "views/mobile/auth/register_mobile_page.h"
#include "widgets/app_theme.h"
#include "widgets/auth/account_form_fields.h"
#include "widgets/desktop_title_bar_frame.h"
#include "widgets/page_app_bar.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>

namespace account_pages_look_test
{

using namespace authpages;

namespace
{

// The sign-in, registration and retrieval pages at the window's minimum size,
// in the theme of the parameter (true: dark), as the application shows them:
// under the title bar, with the theme's palette, font and style sheet.
class AccountPagesLook : public AuthPagesTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        AuthPagesTest::SetUp();
        m_theme = std::make_unique<testsupport::ThemedLook>(GetParam());
    }
    void TearDown() override
    {
        m_theme.reset();
        AuthPagesTest::TearDown();
    }
    // The page in a window of the given size, shown and laid out.
    QStringList problemsOf(QWidget* page, QSize size)
    {
        DesktopTitleBarFrame window(page);
        window.resize(size);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        EXPECT_EQ(window.size(), size) << "the window's minimum size is its own";
        testsupport::LookCheck check;
        // The form's colours are fixed as they are: the accent blue of the
        // links and of the buttons' fill under white, the subtitle's text at 70 %.
        const auto& e = AppThemeExtension::current();
        const QColor background = AppTheme::current().scaffoldBackground;
        for (const QColor& back : { background, e.buttonBackgroundColor })
            check.kept.append({ e.accentColor, back });
        check.kept.append({ Qt::white, e.buttonBackgroundColor });
        QColor subtitle = e.textColor;
        subtitle.setAlphaF(0.7);
        check.kept.append({ subtitle, background });
        // The password's eye in the accent on the field, and the dark theme's
        // get-code label in the card colour on the accent (3.2 : 1).
        check.kept.append({ e.accentColor, e.inputBackgroundColor, { QStringLiteral("countrySelector") } });
        // The fields' hints in the accent at 50 % on the field, as the forms fix them.
        check.kept.append({ withAlpha(e.accentColor, 0.5), e.inputBackgroundColor });
        // The WeChat button's label in the card colour on its fixed green.
        check.kept.append(
            { e.cardBackgroundColor, QColor(0xFF07C160), {}, { QStringLiteral("wechatButton") } });
        check.kept.append(
            { AppThemeExtension::dark().cardBackgroundColor, AppThemeExtension::dark().accentColor });
        QStringList found = check.problems(&window);
        // Every field's hint whole beside its icon, never cut short.
        for (const auto* f : page->findChildren<AccountForm::TextField*>()) {
            const QMargins m = f->textMargins();
            const int room = f->width() - 36 - 8 - m.left() - m.right();
            if (f->isVisibleTo(page) && f->fontMetrics().horizontalAdvance(f->placeholderText()) > room)
                found << QStringLiteral("hint cut: ") + f->placeholderText();
        }
        window.hide();
        page->setParent(nullptr);
        return found;
    }

private:
    std::unique_ptr<testsupport::ThemedLook> m_theme;
};

// The sign-in page with the controllers its route hands it.
LoginDesktopPage* newLoginPage()
{
    auto& r = Registry::instance();
    return new LoginDesktopPage(r.find<AuthController>(), r.put(std::make_unique<RegisterController>()),
        r.put(std::make_unique<RetrievePasswordController>()));
}

TEST_P(AccountPagesLook, EachFormFitsTheMinimumWindowAndReads)
{
    struct Row {
        const char* name;
        std::function<QWidget*()> make;
    } rows[] = {
        { "sign-in", [] { return newLoginPage(); } },
        { "sign-in's registration form",
            [] {
                auto* p = newLoginPage();
                p->setCurrentForm(LoginDesktopPage::FormType::register_);
                return p;
            } },
        { "sign-in's retrieval form",
            [] {
                auto* p = newLoginPage();
                p->setCurrentForm(LoginDesktopPage::FormType::retrievePassword);
                return p;
            } },
        { "registration page", [] { return new RegisterDesktopPage(); } },
        { "retrieval page", [] { return new RetrievePasswordDesktopPage(); } },
    };
    for (const QSize size : { QSize(800, 800), QSize(1200, 800) })
        for (const auto& r : rows) {
            std::unique_ptr<QWidget> page(r.make());
            const QStringList found = problemsOf(page.get(), size);
            EXPECT_TRUE(found.isEmpty())
                << r.name << " at " << size.width() << " x " << size.height() << ":\n"
                << found.join(QLatin1Char('\n')).toStdString();
        }
}

// The cancellation's and the WeChat binding's buttons of both sets, read
// from a grab: the label white on the fill the pages fix (orange, the WeChat
// green), and white the spinner that stands for it while busy.
TEST_P(AccountPagesLook, TheCancelAndBindButtonsDrawWhiteOnTheirFill)
{
    AuthController* auth = Registry::instance().find<AuthController>();
    DeviceController* devices = Registry::instance().find<DeviceController>();
    struct Row {
        const char* name;
        std::function<QWidget*()> make;
        std::function<AccountForm::BusyButton*(QWidget*)> button;
        QColor fill;
    };
    const auto cancel = [](QWidget* p) { return static_cast<CancellationDesktopPage*>(p)->cancelButton(); };
    const auto bind = [](QWidget* p) { return static_cast<WechatBindPhoneDesktopPage*>(p)->bindButton(); };
    const QColor orange(0xFF, 0x98, 0x00), green(0x07, 0xC1, 0x60);
    const Row rows[] = {
        { "cancellation", [] { return new CancellationDesktopPage(); }, cancel, orange },
        { "phone cancellation", [] { return new CancellationMobilePage(); }, cancel, orange },
        { "binding", [&] { return new WechatBindPhoneDesktopPage(auth, devices); }, bind, green },
        { "phone binding", [&] { return new WechatBindPhonePage(auth, devices); }, bind, green },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::unique_ptr<QWidget> page(r.make());
        page->resize(800, 800);
        page->show();
        QCoreApplication::processEvents();
        AccountForm::BusyButton* button = r.button(page.get());
        for (const bool busy : { false, true }) {
            button->setBusy(busy);
            const QImage shot = button->grab().toImage();
            const QColor fill = shot.pixelColor(4, button->height() / 2);
            EXPECT_TRUE(testsupport::alike(fill, r.fill)) << qPrintable(fill.name());
            const QColor ink = testsupport::inkOf(shot, shot.rect().adjusted(8, 8, -8, -8), fill);
            EXPECT_TRUE(testsupport::alike(ink, Qt::white))
                << (busy ? "spinner " : "label ") << qPrintable(ink.name());
            if (busy)
                continue;
            // The label as wide as its words at 16, medium weight.
            int left = shot.width(), right = -1;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 8; x < shot.width() - 8; ++x)
                    if (testsupport::colourDistance(shot.pixelColor(x, y), fill) > 120) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            QFont label = button->font();
            label.setPixelSize(16);
            label.setWeight(QFont::Medium);
            const double words = QFontMetricsF(label).horizontalAdvance(button->text());
            EXPECT_NEAR(right - left + 1, words, 3) << qPrintable(button->text());
        }
        button->setBusy(false);
    }
}

// The columns of a grab that hold ink off the fill, as runs split by gaps of
// at least six columns of fill (the space between two words is narrower).
QList<std::pair<int, int>> inkRuns(const QImage& shot, const QColor& fill)
{
    QList<std::pair<int, int>> runs;
    int gap = 99;
    for (int x = 8; x < shot.width() - 8; ++x) {
        bool ink = false;
        for (int y = 4; y < shot.height() - 4 && !ink; ++y)
            ink = testsupport::colourDistance(shot.pixelColor(x, y), fill) > 120;
        if (!ink) {
            ++gap;
            continue;
        }
        if (gap >= 6 || runs.isEmpty())
            runs.append({ x, x });
        else
            runs.last().second = x;
        gap = 0;
    }
    return runs;
}

// The sign-in buttons of both sets lead with their icon (20, then 8 of
// space) and, like the account forms' submit buttons, label at 16 in medium
// weight.
TEST_P(AccountPagesLook, TheSignInAndSubmitButtonsLabelAt16MediumBehindTheirIcon)
{
    AuthController* auth = Registry::instance().find<AuthController>();
    struct Row {
        const char* name;
        bool phone;
        std::function<QWidget*()> make;
        const char* button;
        bool icon;
    };
    const Row rows[] = {
        { "sign-in", false, [] { return newLoginPage(); }, "loginButton", true },
        { "sign-in", false, [] { return newLoginPage(); }, "wechatButton", true },
        { "registration page", false, [] { return new RegisterDesktopPage(); }, "registerSubmit", false },
        { "retrieval page", false, [] { return new RetrievePasswordDesktopPage(); }, "retrieveSubmit",
            false },
        { "password change", false, [&] { return new ChangePasswordDesktopPage(auth); }, "changeButton",
            false },
        { "phone sign-in", true, [&] { return new LoginMobilePage(auth); }, "loginButton", true },
        { "phone sign-in", true, [&] { return new LoginMobilePage(auth); }, "wechatButton", true },
        { "phone registration", true, [] { return new RegisterMobilePage(); }, "registerSubmit", false },
        { "phone password change", true, [&] { return new ChangePasswordMobilePage(auth); }, "changeButton",
            false },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.name) + " " + r.button);
        PlatformUtils::setMobileForTesting(r.phone);
        std::unique_ptr<QWidget> page(r.make());
        page->resize(r.phone ? QSize(375, 812) : QSize(800, 800));
        page->show();
        QCoreApplication::processEvents();
        auto* button = page->findChild<AccountForm::BusyButton*>(r.button);
        ASSERT_NE(button, nullptr);
        const QImage shot = button->grab().toImage();
        const QColor fill = shot.pixelColor(4, button->height() / 2);
        QList<std::pair<int, int>> runs = inkRuns(shot, fill);
        ASSERT_FALSE(runs.isEmpty());
        if (r.icon) {
            ASSERT_GE(runs.size(), 2);
            const auto icon = runs.takeFirst();
            EXPECT_GE(icon.second - icon.first + 1, 14) << "an icon of 20";
            EXPECT_LE(icon.second - icon.first + 1, 20) << "an icon of 20";
            EXPECT_NEAR(runs.first().first - icon.second - 1, 8, 3) << "8 between the icon and the words";
        }
        QFont label = button->font();
        label.setPixelSize(16);
        label.setWeight(QFont::Medium);
        const double words = QFontMetricsF(label).horizontalAdvance(button->text());
        EXPECT_NEAR(runs.last().second - runs.first().first + 1, words, 3) << qPrintable(button->text());
        PlatformUtils::setMobileForTesting(false);
    }
}

// The password change's and the cancellation's bar, on both sets: no bar of
// its own colour over the page, and the back arrow in the accent colour.
TEST_P(AccountPagesLook, ThePasswordChangeAndCancellationBarsAreBareWithAnAccentArrow)
{
    AuthController* auth = Registry::instance().find<AuthController>();
    const struct {
        const char* name;
        std::function<AccountBarPage*()> make;
    } rows[] = {
        { "password change", [&] { return new ChangePasswordDesktopPage(auth); } },
        { "phone password change", [&] { return new ChangePasswordMobilePage(auth); } },
        { "cancellation", [] { return new CancellationDesktopPage(); } },
        { "phone cancellation", [] { return new CancellationMobilePage(); } },
    };
    const QColor background = AppTheme::current().scaffoldBackground;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        std::unique_ptr<AccountBarPage> page(r.make());
        page->resize(800, 800);
        page->show();
        QCoreApplication::processEvents();
        const QImage shot = page->grab().toImage();
        PageAppBar* bar = page->appBar();
        const QPoint corner = bar->mapTo(page.get(), QPoint(bar->width() - 4, bar->height() / 2));
        EXPECT_TRUE(testsupport::alike(shot.pixelColor(corner), background))
            << qPrintable(shot.pixelColor(corner).name());
        QToolButton* back = bar->backButton();
        const QRect arrow(back->mapTo(page.get(), QPoint()), back->size());
        const QColor ink = testsupport::inkOf(shot, arrow, shot.pixelColor(arrow.topLeft()));
        EXPECT_TRUE(testsupport::alike(ink, AppThemeExtension::current().accentColor))
            << qPrintable(ink.name());
    }
}

// Every account page's country selector shows its code in the accent colour.
TEST_P(AccountPagesLook, TheCountrySelectorsCodeIsInTheAccentColour)
{
    for (const bool phone : { false, true }) {
        SCOPED_TRACE(phone ? "phone" : "desktop");
        PlatformUtils::setMobileForTesting(phone);
        std::unique_ptr<QWidget> page(phone ? static_cast<QWidget*>(new RegisterMobilePage())
                                            : static_cast<QWidget*>(new RegisterDesktopPage()));
        page->resize(phone ? QSize(375, 812) : QSize(800, 800));
        page->show();
        QCoreApplication::processEvents();
        auto* selector = page->findChild<AccountForm::CountrySelector*>();
        ASSERT_NE(selector, nullptr);
        const QImage shot = selector->grab().toImage();
        // The code, left of the open mark.
        const QRect code(6, 6, selector->width() - 30, selector->height() - 12);
        const QColor ink = testsupport::inkOf(shot, code, shot.pixelColor(2, selector->height() / 2));
        EXPECT_TRUE(testsupport::alike(ink, AppThemeExtension::current().accentColor))
            << qPrintable(ink.name());
        PlatformUtils::setMobileForTesting(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, AccountPagesLook, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Dark" : "Light"; });

}

}
