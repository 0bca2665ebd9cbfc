#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "widgets/learn_more_button.h"

#include <gtest/gtest.h>

#include <QTest>

namespace learn_more_button_test
{

namespace
{

class LearnMoreButtonTest : public ::testing::Test
{
protected:
    // The opener is set through a static call and the tests' lambdas capture the fixture, so it
    // must be cleared before the fixture goes.
    void TearDown() override { LearnMoreButton::setUrlOpener({}); }
    testsupport::ToastRecorder toasts;
    QList<QUrl> opened;
};

TEST_F(LearnMoreButtonTest, ATapOpensTheAddressInTheBrowser)
{
    LearnMoreButton::setUrlOpener([&](const QUrl& u) {
        opened << u;
        return true;
    });
    LearnMoreButton button("https://help.example.com/alarm-notifications?lang=en");
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QUrl("https://help.example.com/alarm-notifications?lang=en"));
    EXPECT_TRUE(toasts.toasts.isEmpty());
    EXPECT_EQ(button.text(), tr_("learn_more"));
}

TEST_F(LearnMoreButtonTest, WithoutABrowserOrWithABadAddressATapShowsOnlyTheErrorToast)
{
    LearnMoreButton::setUrlOpener([&](const QUrl& u) {
        opened << u;
        return false; // no browser registered
    });
    LearnMoreButton button("https://help.example.com/x");
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(opened.size(), 1);

    LearnMoreButton bad("not an address");
    QTest::mouseClick(&bad, Qt::LeftButton);
    EXPECT_EQ(opened.size(), 1); // never handed to the platform

    // One toast for each tap: the first from the opener's false, the second from the address that
    // never reached it.
    ASSERT_EQ(toasts.toasts.size(), 2);
    for (const auto& t : toasts.toasts) {
        EXPECT_EQ(t.first, ToastUtil::Kind::Error);
        EXPECT_EQ(t.second, tr_("cannot_open_link"));
    }
}

TEST_F(LearnMoreButtonTest, InsetsDefaultToTwelveBySix)
{
    LearnMoreButton plain("https://x.example");
    EXPECT_EQ(plain.insets(), QMargins(12, 6, 12, 6));
    LearnMoreButton::Style style;
    style.insets = QMargins(2, 3, 4, 5);
    LearnMoreButton custom("https://x.example", style);
    EXPECT_EQ(custom.insets(), QMargins(2, 3, 4, 5));
    // Both buttons have the same label, so only the insets differ: 12 + 12 against 2 + 4 across, 6
    // + 6 against 3 + 5 down.
    EXPECT_EQ(plain.sizeHint().width() - custom.sizeHint().width(), 24 - 6);
    EXPECT_EQ(plain.sizeHint().height() - custom.sizeHint().height(), 12 - 8);
}

}

} // namespace learn_more_button_test
