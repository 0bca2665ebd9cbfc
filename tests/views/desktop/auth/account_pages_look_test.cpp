#include "auth_pages_fixture.h"

#include "controllers/auth_controller.h"
#include "controllers/register_controller.h"
#include "controllers/retrieve_password_controller.h"
#include "platform/registry.h"
#include "support/app_look.h"
#include "support/ui_look_check.h"
#include "translations/app_translations.h"
#include "views/desktop/auth/login_desktop_page.h"
#include "views/desktop/auth/register_desktop_page.h"
#include "views/desktop/auth/retrieve_password_desktop_page.h"
#include "widgets/app_theme.h"
#include "widgets/auth/account_form_fields.h"
#include "widgets/desktop_title_bar_frame.h"

#include <QApplication>
#include <QTest>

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

INSTANTIATE_TEST_SUITE_P(Themes, AccountPagesLook, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Dark" : "Light"; });

}

}
