#include "demo_stack.h"
#include "page_look_found.h"
#include "shot_plan.h"
#include "shot_taker.h"

#include "app/app.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "controllers/language_controller.h"
#include "platform/platform_utils.h"
#include "platform/registry.h"
#include "services/mqtt_message_service.h"
#include "support/coro.h"
#include "support/ui_look_check.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMap>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>

namespace page_look_test
{

namespace
{

// The pairs that stay although they read under the contrast, each as it is
// drawn on what it stands on (page_look_found.h); every other colour of the
// theme and every fixed colour is measured where it is drawn.
testsupport::LookCheck fixedColours()
{
    testsupport::LookCheck check;
    check.kept = foundContrastPairs();
    return check;
}

// Everything wrong with the window and the dialogs over it.
QStringList problemsOf(QWidget* window, const testsupport::LookCheck& check)
{
    QStringList found = check.problems(window);
    const QRect frame = window->frameGeometry();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == window || !top->isVisible() || !top->inherits("QDialog"))
            continue;
        const QString name = top->objectName().isEmpty() ? QString::fromLatin1(top->metaObject()->className())
                                                         : top->objectName();
        if (!frame.contains(top->frameGeometry()))
            found << name + QStringLiteral(": a dialog reaching out of the window");
        for (const QString& p : check.problems(top))
            found << name + QLatin1Char('/') + p;
    }
    return found;
}

// Starts the application on the stack, walks the plan (set up by `prepare`),
// and fails on every page whose look check finds a problem; `perPage` runs
// first on each page.
void walkThePlan(DemoStack& stack, int leastPages, const std::function<void(App&)>& prepare,
    const std::function<void(ShotPlan&)>& configure, const std::function<void(App&, const QString&)>& perPage)
{
    std::unique_ptr<App> app = testsupport::runTask(Startup::run(), std::chrono::seconds(30));
    ASSERT_TRUE(app);
    if (auto* mqtt = Registry::instance().find<MqttMessageService>())
        mqtt->setPortOverride(stack.brokerPort());
    prepare(*app);

    const testsupport::LookCheck check = fixedColours();
    QMap<QString, QStringList> found;
    QTemporaryDir nowhere;
    ShotTaker pages(app->window(), app->toastLayer(), QDir(nowhere.path()));
    pages.setInspector([&](const QString& name) {
        perPage(*app, name);
        const QStringList p = problemsOf(app->window(), check);
        if (!p.isEmpty())
            found[name] = p;
    });
    ShotPlan plan(*app, stack, pages);
    configure(plan);
    EXPECT_TRUE(plan.run());
    EXPECT_EQ(plan.problems(), QStringList());
    EXPECT_GT(pages.written().size(), leastPages) << "the plan walked its pages";
    QStringList repeated = pages.written();
    repeated.removeDuplicates();
    EXPECT_EQ(repeated.size(), pages.written().size()) << "every picture has a name of its own";
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        ADD_FAILURE() << it.key().toStdString() << ":\n  "
                      << it.value().join(QStringLiteral("\n  ")).toStdString();
    app.reset();
    Registry::resetInstance();
}

// Every page of the screenshot plan, in every language, in a window of
// 800 x 800: one case a theme, so that the two halves of the road run side by
// side (each signs in and fills the home page on a demo stack of its own).
class PageLook : public ::testing::TestWithParam<const char*>
{
};

TEST_P(PageLook, EveryPageOfThePlanFitsTheMinimumWindowAndReads)
{
    DemoStack stack(QStringLiteral(CORVANE_DEMO_SEED));
    ASSERT_TRUE(stack.start()) << stack.error().toStdString();
    const QString theme = QString::fromLatin1(GetParam());
    walkThePlan(
        stack, 100, [](App& app) { app.window()->resize(800, 800); },
        [&theme](ShotPlan& plan) { plan.setThemes({ theme }); },
        [](App& app, const QString& name) {
            EXPECT_EQ(app.window()->size(), QSize(800, 800)) << name.toStdString();
        });
}

// Every page of the mobile page set's plan, in both themes, in the phone's frame.
TEST(PageLook, EveryPageOfTheMobilePlanReads)
{
    PlatformUtils::setMobileForTesting(true);
    DemoStack stack(QStringLiteral(CORVANE_DEMO_SEED));
    ASSERT_TRUE(stack.start()) << stack.error().toStdString();
    walkThePlan(
        stack, 20, [](App&) {}, [](ShotPlan&) {}, [](App&, const QString&) {});
    PlatformUtils::setMobileForTesting(false);
}

// Asked for Chinese, the phone's plan takes every page in it but the sign-in
// page's language series, which names its language.
TEST(PageLook, TheMobilePlanKeepsTheLanguageItIsAskedFor)
{
    PlatformUtils::setMobileForTesting(true);
    DemoStack stack(QStringLiteral(CORVANE_DEMO_SEED));
    ASSERT_TRUE(stack.start()) << stack.error().toStdString();
    QStringList other;
    walkThePlan(
        stack, 20, [](App&) {},
        [](ShotPlan& plan) {
            plan.setThemes({ QStringLiteral("light") });
            plan.setLanguageOfPages(QStringLiteral("zh_CN"));
        },
        [&other](App&, const QString& name) {
            const QString language = Registry::instance().find<LanguageController>()->language();
            if (!name.startsWith(QLatin1String("mobile_login-")) && language != QLatin1String("zh_CN"))
                other << name + QLatin1Char(' ') + language;
        });
    EXPECT_EQ(other.join(QLatin1Char('\n')).toStdString(), "");
    PlatformUtils::setMobileForTesting(false);
}

INSTANTIATE_TEST_SUITE_P(Theme, PageLook, ::testing::Values("light", "dark"),
    [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}

}
