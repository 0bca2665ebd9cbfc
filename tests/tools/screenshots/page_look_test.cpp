#include "demo_stack.h"
#include "shot_plan.h"
#include "shot_taker.h"

#include "app/app.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "platform/registry.h"
#include "services/mqtt_message_service.h"
#include "support/coro.h"
#include "support/ui_look_check.h"
#include "widgets/app_theme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMap>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace page_look_test
{

namespace
{

// The colours the pages are designed with, which stay as they are even
// where a text in them reads under the contrast (the notes on the look of the
// pages list those pairs with their figures): the themes' own colours at any
// opacity, white, black, and the named greys, blues, greens, reds and oranges.
// Any other colour must reach the contrast.
testsupport::LookCheck fixedColours()
{
    testsupport::LookCheck check;
    for (const AppTheme* t : { &AppTheme::lightTheme(), &AppTheme::darkTheme() }) {
        const AppThemeExtension& e = t->extension;
        check.keptForegrounds << e.primaryColor << e.accentColor << e.textColor << e.headerForegroundColor
                              << t->primary << t->error;
    }
    for (quint32 named :
        { 0xFFFFFFFFu, 0xFF000000u, 0xFF9E9E9Eu, 0xFF808080u, 0xFF757575u, 0xFF2196F3u, 0xFF1976D2u,
            0xFF4CAF50u, 0xFF388E3Cu, 0xFFF44336u, 0xFFEF5350u, 0xFFFF9800u, 0xFFFFA000u, 0xFF49A1FFu,
            // the energy counters' and phases' series colours of the history pages
            0xFF06A713u, 0xFFFFC107u, 0xFFC85050u, 0xFF1E78C8u, 0xFFC89632u,
            // the two temperature channels' colours
            0xFFFF6E40u, 0xFF00BCD4u })
        check.keptForegrounds << QColor::fromRgba(named);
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
    qputenv("CORVANE_WEB_HOST", QByteArray("127.0.0.1:") + QByteArray::number(stack.servicePort()));
    std::unique_ptr<App> app = testsupport::runTask(Startup::run(), std::chrono::seconds(30));
    ASSERT_TRUE(app);
    if (auto* mqtt = Registry::instance().find<MqttMessageService>())
        mqtt->setPortOverride(stack.brokerPort());
    app->window()->resize(800, 800);

    const testsupport::LookCheck check = fixedColours();
    QMap<QString, QStringList> found;
    QTemporaryDir nowhere;
    ShotTaker pages(app->window(), app->toastLayer(), QDir(nowhere.path()));
    pages.setInspector([&](const QString& name) {
        EXPECT_EQ(app->window()->size(), QSize(800, 800)) << name.toStdString();
        const QStringList p = problemsOf(app->window(), check);
        if (!p.isEmpty())
            found[name] = p;
    });
    ShotPlan plan(*app, stack, pages);
    plan.setThemes({ QString::fromLatin1(GetParam()) });
    EXPECT_TRUE(plan.run());
    EXPECT_EQ(plan.problems(), QStringList());
    EXPECT_GT(pages.written().size(), 100) << "the plan walked its pages";
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        ADD_FAILURE() << it.key().toStdString() << ":\n  "
                      << it.value().join(QStringLiteral("\n  ")).toStdString();
    app.reset();
    Registry::resetInstance();
    qunsetenv("CORVANE_WEB_HOST");
}

INSTANTIATE_TEST_SUITE_P(Theme, PageLook, ::testing::Values("light", "dark"),
    [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}

}
