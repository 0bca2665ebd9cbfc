/*
 * Checks notice icons by their drawn pixels, both shape and colour. Single cards are built
 * directly for each pairing of theme and read state, then a whole page is loaded from a canned
 * empty reply to check its search field and empty-list icon. The theme is shared state, so it is
 * set before each card is built and put back to light before the page.
 */
#include "widgets/lists/list_pages_env.h"

#include "controllers/device_notice_controller.h"
#include "support/drawn_icon.h"
#include "views/desktop/notification/device_notice_view_desktop.h"
#include "widgets/app_theme.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

#include <nlohmann/json.hpp>

namespace notice_bells_test
{

using testsupport::waitUntil;
using NoticeBellsTest = listpages::ListPagesTest;

// The card's circle rings its bell in the accent colour while the notice is
// unread; a read one shows the bell's outline in the text colour at 40 %, and
// the empty list the outline too, in both themes; the search field leads
// with a magnifier.
TEST_F(NoticeBellsTest, TheCircleRingsItsBellWhenUnreadAndOutlinesItWhenRead)
{
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppTheme::setCurrentDark(dark);
        const auto& theme = AppThemeExtension::current();
        for (const bool read : { false, true }) {
            SCOPED_TRACE(read ? "read" : "unread");
            const QVariantMap notice { { "Read", read }, { "DeviceId", "D4A1" }, { "DeviceName", "D4" },
                { "Message", "m" }, { "Date", "2026-12-01 08:00:00" } };
            HoverNoticeCard card(notice, false, false, nullptr);
            auto* circle = card.findChild<QLabel*>("noticeCircle");
            ASSERT_TRUE(circle);
            // Converted to ARGB32 so that alpha and colour can be read pixel by pixel.
            const QImage icon = circle->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
            const auto shape
                = read ? testsupport::IconShape::BellOutline : testsupport::IconShape::BellRinging;
            EXPECT_EQ(testsupport::iconDepartures(circle->pixmap(), shape), "")
                << "as a " << testsupport::iconShapeName(shape);
            // The icon's ink is taken from its most opaque pixel, since antialiased edges are
            // fainter than the solid strokes. Starting from transparent, a blank icon leaves alpha
            // 0 and fails the alpha check below.
            QColor ink(Qt::transparent);
            for (int y = 0; y < icon.height(); ++y)
                for (int x = 0; x < icon.width(); ++x)
                    if (icon.pixelColor(x, y).alpha() > ink.alpha())
                        ink = icon.pixelColor(x, y);
            const QColor want = read ? withAlpha(theme.textColor, 0.4) : theme.accentColor;
            // For an opaque text colour, 40 % is alpha 102, so 99 to 105 passes; the margins
            // absorb rounding in blending.
            EXPECT_NEAR(ink.alpha(), want.alpha(), 3);
            EXPECT_NEAR(ink.red(), want.red(), 2);
            EXPECT_NEAR(ink.green(), want.green(), 2);
            EXPECT_NEAR(ink.blue(), want.blue(), 2);
        }
    }
    AppTheme::setCurrentDark(false);
    answer("/devicenotice/query", { { "code", 0 }, { "data", nlohmann::ordered_json::array() } });
    DeviceNoticeViewDesktop page;
    page.resize(1000, 800);
    page.show();
    // Both conditions are needed: before the query is sent the controller may also report that it
    // isn't loading, and the state would be read too early.
    ASSERT_TRUE(waitUntil(
        [&] { return !fake.requestsTo("/devicenotice/query").empty() && !page.controller()->isLoading(); }));
    ASSERT_EQ(page.state(), ListPageFrame::State::Empty);
    ASSERT_FALSE(page.searchField()->actions().isEmpty());
    EXPECT_EQ(testsupport::iconDepartures(page.searchField()->actions().first()->icon().pixmap(48, 48),
                  testsupport::IconShape::Magnifier),
        "")
        << "the search field's lead";
    auto* empty = page.findChild<QLabel*>("emptyIcon");
    ASSERT_TRUE(empty);
    EXPECT_EQ(testsupport::iconDepartures(empty->pixmap(), testsupport::IconShape::BellOutline), "");
}

}
