/*
 * Checks that a theme controller and a language controller take their choice from a temporary
 * store, apply it and write it back. The fixture prepares the store and diverts title-bar calls
 * into a list of strings, so tests can compare both the calls and their order. The title-bar
 * channel, the pending frame callbacks, the device locale and the applied locale are reached
 * through static functions and shared between tests, so the fixture resets them in SetUp or
 * TearDown. A test builds a controller, calls onInit() and then examines its state, its signals
 * and that shared state.
 */
#include "controllers/language_controller.h"
#include "controllers/theme_controller.h"

#include "platform/frame_callbacks.h"
#include "support/coro.h"
#include "support/temp_storage.h"
#include "translations/app_translations.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace theme_language_controller_test
{

using testsupport::runTask;

namespace
{

class ShellControllersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A callback left pending by an earlier test would otherwise run when a test here calls
        // runPending().
        FrameCallbacks::resetForTesting();
        runTask(temp.storage().init());
        // The lambda captures this, so it must not stay installed once the fixture is gone;
        // TearDown replaces it with an empty one.
        ThemeController::setTitleBarChannel([this](const QString& method, bool dark) {
            channelCalls << QStringLiteral("%1(%2)").arg(method, dark ? "true" : "false");
        });
    }
    void TearDown() override
    {
        ThemeController::setTitleBarChannel({});
        LanguageController::setDeviceLocaleForTesting(nullptr);
        AppTranslations::setLocale(std::nullopt);
    }
    testsupport::TempStorage temp;
    QStringList channelCalls;
};

TEST_F(ShellControllersTest, ThemeStartsFromTheStoreAndStoredSystemStartsLight)
{
    struct Case {
        std::optional<QString> stored;
        QString expected;
    } cases[]
        = { { std::nullopt, "light" }, { "system", "light" }, { "dark", "dark" }, { "light", "light" } };
    for (const auto& c : cases) {
        // The cases share one store, so the case without a value removes the key instead of
        // relying on it being absent.
        if (c.stored)
            runTask(temp.storage().saveThemeMode(*c.stored));
        else
            runTask(temp.storage().remove("theme_mode"));
        ThemeController theme(temp.storage());
        theme.onInit();
        EXPECT_EQ(theme.themeMode(), c.expected) << (c.stored ? c.stored->toStdString() : "none");
    }
}

TEST_F(ShellControllersTest, TitleBarSyncRunsOnlyAfterTheFirstFrame)
{
    runTask(temp.storage().saveThemeMode("dark"));
    ThemeController theme(temp.storage());
    theme.onInit();
    EXPECT_TRUE(channelCalls.isEmpty());
    // The stored "dark" has been read by onInit(), yet the channel is called only when the pending
    // frame callbacks run.
    FrameCallbacks::runPending();
    EXPECT_EQ(channelCalls, QStringList { "setDarkMode(true)" });
}

TEST_F(ShellControllersTest, SetThemeModeSavesAppliesAndSyncsTheTitleBar)
{
    ThemeController theme(temp.storage());
    theme.onInit();
    QSignalSpy applied(&theme, &ThemeController::themeModeApplied);
    runTask(theme.setThemeMode("dark"));
    runTask(theme.setThemeMode("system"));
    runTask(theme.setThemeMode("light"));
    // "system" reaches the title bar as false, just like "light", while the signal checked below
    // still carries Mode::System.
    EXPECT_EQ(
        channelCalls, (QStringList { "setDarkMode(true)", "setDarkMode(false)", "setDarkMode(false)" }));
    ASSERT_EQ(applied.size(), 3);
    EXPECT_EQ(applied.at(1).at(0).value<ThemeController::Mode>(), ThemeController::Mode::System);
    EXPECT_EQ(temp.storage().getThemeMode(), QString("light"));

    // This replaces the recording channel, so the next call throws instead of adding to
    // channelCalls.
    ThemeController::setTitleBarChannel([](const QString&, bool) { throw std::runtime_error("no shell"); });
    EXPECT_NO_THROW(runTask(theme.setThemeMode("dark")));
    EXPECT_EQ(theme.themeMode(), "dark") << "a failing title-bar call is ignored";
}

TEST_F(ShellControllersTest, ThemeModeValueOfTexts)
{
    EXPECT_EQ(ThemeController::modeOf("light"), ThemeController::Mode::Light);
    EXPECT_EQ(ThemeController::modeOf("dark"), ThemeController::Mode::Dark);
    EXPECT_EQ(ThemeController::modeOf("system"), ThemeController::Mode::System);
    // Unknown text falls back to System and is not an error.
    EXPECT_EQ(ThemeController::modeOf("purple"), ThemeController::Mode::System);
}

TEST_F(ShellControllersTest, LanguageWithoutStoredTextFollowsTheDeviceLocale)
{
    struct Case {
        QLocale device;
        std::optional<QString> appliedName; // the locale applied, none when nothing is applied
    } cases[] = {
        { QLocale(QLocale::Chinese, QLocale::HongKong), "zh_TW" },
        { QLocale(QLocale::Chinese, QLocale::Taiwan), "zh_TW" },
        { QLocale(QLocale::Chinese, QLocale::Singapore), "zh_CN" },
        { QLocale(QLocale::English, QLocale::UnitedKingdom), "en_US" },
        { QLocale(QLocale::French, QLocale::France), std::nullopt },
    };
    for (const auto& c : cases) {
        // The applied locale outlives a loop pass; without this reset the French case would still
        // see en_US from the case before it.
        AppTranslations::setLocale(std::nullopt);
        LanguageController::setDeviceLocaleForTesting(&c.device);
        LanguageController lang(temp.storage());
        lang.onInit();
        SCOPED_TRACE(c.device.name().toStdString());
        EXPECT_EQ(lang.language(), "system");
        if (c.appliedName) {
            // The locale is dereferenced on the next line, so an empty one has to end the test
            // here.
            ASSERT_TRUE(AppTranslations::locale());
            EXPECT_EQ(AppTranslations::locale()->name(), *c.appliedName);
        } else {
            EXPECT_FALSE(AppTranslations::locale());
        }
    }
}

TEST_F(ShellControllersTest, SetLanguageSavesAndAppliesAndSurvivesARestart)
{
    LanguageController lang(temp.storage());
    lang.onInit();
    QSignalSpy applied(&lang, &LanguageController::localeApplied);
    runTask(lang.setLanguage("en_US"));
    EXPECT_EQ(applied.size(), 1);
    EXPECT_EQ(AppTranslations::lookup("theme_dark"), "Dark");

    // Clearing the applied locale proves that the second controller restores it from the store:
    // "Dark" can then only come from its onInit().
    AppTranslations::setLocale(std::nullopt);
    LanguageController next(temp.storage());
    next.onInit();
    EXPECT_EQ(next.language(), "en_US");
    EXPECT_EQ(AppTranslations::lookup("theme_dark"), "Dark");
}

TEST_F(ShellControllersTest, LocaleForLanguageTexts)
{
    const QLocale device(QLocale::Chinese, QLocale::HongKong);
    LanguageController::setDeviceLocaleForTesting(&device);
    // Hong Kong stays as it is here, whereas onInit() with nothing stored applies zh_TW for the
    // same device.
    EXPECT_EQ(LanguageController::localeFor("system"), device) << "system keeps the device locale unchanged";
    EXPECT_EQ(LanguageController::localeFor("zh_TW").name(), "zh_TW");
    EXPECT_EQ(LanguageController::localeFor("en_US").name(), "en_US");
    EXPECT_EQ(LanguageController::localeFor("zh_CN").name(), "zh_CN");
    // Text that names no known language gives zh_CN, not the device locale.
    EXPECT_EQ(LanguageController::localeFor("klingon").name(), "zh_CN");
}

}

} // namespace theme_language_controller_test
