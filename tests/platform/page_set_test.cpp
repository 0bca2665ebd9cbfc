/*
 * Checks how the program chooses between mobile and desktop pages at start, and how design sizes
 * scale to the screen. mobileRequested() decides from the arguments and the variable alone, while
 * decidePageSet() reads the environment and stores the answer that isMobile() returns. The page
 * choice, the environment variable and the screen size are shared by the whole process, so the
 * tests set them before use and put them back at the end.
 */
#include "platform/platform_utils.h"
#include "platform/screen_util.h"

#include <gtest/gtest.h>

namespace page_set_test
{

TEST(PageSetTest, TheOptionWinsOverTheVariableAndUnknownValuesGiveTheDesktopWithANote)
{
    // The option decides alone once it is present. An unknown value such as "Mobile", which
    // differs only in case, gives the desktop with a note and does not fall back to the variable.
    // An option without a value also gives the desktop, but without a note.
    struct Case {
        const char* name;
        QStringList arguments;
        QString environment;
        bool mobile;
        bool noted;
    } cases[] = {
        { "none", { "corvane" }, {}, false, false },
        { "variable", { "corvane" }, "mobile", true, false },
        { "variable desktop", { "corvane" }, "desktop", false, false },
        { "option", { "corvane", "--page-set", "mobile" }, {}, true, false },
        { "option with equals", { "corvane", "--page-set=mobile" }, {}, true, false },
        { "both agree", { "corvane", "--page-set", "mobile" }, "mobile", true, false },
        { "option over variable", { "corvane", "--page-set", "desktop" }, "mobile", false, false },
        { "variable under option", { "corvane", "--page-set", "mobile" }, "desktop", true, false },
        { "unknown variable", { "corvane" }, "tablet", false, true },
        { "unknown option", { "corvane", "--page-set", "Mobile" }, "mobile", false, true },
        { "option without value", { "corvane", "--page-set" }, "mobile", false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts out filled, so a call with nothing to report must clear the note and not merely
        // leave it alone.
        QString note = "stale";
        EXPECT_EQ(PlatformUtils::mobileRequested(c.arguments, c.environment, &note), c.mobile);
        EXPECT_EQ(!note.isEmpty(), c.noted) << note.toStdString();
    }
}

TEST(PageSetTest, TheDecisionAtStartSetsTheCheckAndTheTestHookStays)
{
    // A variable set in the shell that runs the tests would otherwise decide the first case.
    qunsetenv("CORVANE_PAGE_SET");
    PlatformUtils::decidePageSet({ "corvane" });
    EXPECT_FALSE(PlatformUtils::isMobile());
    PlatformUtils::decidePageSet({ "corvane", "--page-set", "mobile" });
    EXPECT_TRUE(PlatformUtils::isMobile());
    qputenv("CORVANE_PAGE_SET", "mobile");
    // "phone" is unknown, so the answer is desktop although the variable says mobile.
    PlatformUtils::decidePageSet({ "corvane", "--page-set", "phone" });
    EXPECT_FALSE(PlatformUtils::isMobile());
    qunsetenv("CORVANE_PAGE_SET");
    PlatformUtils::setMobileForTesting(true);
    EXPECT_TRUE(PlatformUtils::isMobile());
    PlatformUtils::setMobileForTesting(false);
}

TEST(PageSetTest, DesignUnitsScaleToTheFrameAndTextTakesTheSmallerFactor)
{
    // The design frame is 375 by 812. At 750 by 812 the width factor is 2 and the height factor 1,
    // so w(10) is 20, h(10) is 10, and text takes the smaller factor and stays at 10.
    struct Case {
        QSize size;
        double w, h, sp;
    } cases[] = {
        { { 375, 812 }, 10, 10, 10 },
        { { 750, 1624 }, 20, 20, 20 },
        // Wider than tall in proportion: text follows the height.
        { { 750, 812 }, 20, 10, 10 },
    };
    for (const auto& c : cases) {
        ScreenUtil::setScreenSize(c.size);
        EXPECT_DOUBLE_EQ(ScreenUtil::w(10), c.w);
        EXPECT_DOUBLE_EQ(ScreenUtil::h(10), c.h);
        EXPECT_DOUBLE_EQ(ScreenUtil::sp(10), c.sp);
    }
    ScreenUtil::setScreenSize({ 375, 812 });
}

}
