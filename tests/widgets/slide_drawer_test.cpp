/*
 * Slides a SlideDrawer or a BottomSheet over a shown page and drives it with synthetic mouse
 * events. The tests build a Host, put content into the overlay and open it, then check where it
 * rests, what it paints, and how taps, drags or a host resize change it. Closing shows in signal
 * spies, in the open state, or in a QPointer that turns null once the overlay is deleted.
 */
#include "widgets/app_theme.h"
#include "widgets/bottom_sheet.h"
#include "widgets/slide_drawer.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace slide_drawer_test
{

namespace
{

// A phone-sized page to slide things over.
struct Host {
    QWidget page;
    Host()
    {
        page.resize(375, 812);
        page.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&page));
    }
};

// A drag from `from` by `by`, in steps as a finger moves.
void drag(QWidget* w, QPoint from, QPoint by)
{
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    // Multiplying before dividing makes the last move land exactly on the release point: for
    // (-120, 0) the moves lie 30, 60, 90 and 120 pixels left of the start.
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(w, from + by * i / 4);
    QTest::mouseRelease(w, Qt::LeftButton, {}, from + by);
}

// The panel has no parent until the caller hands it on; the button comes back through `button`.
QWidget* panelWithButton(QPushButton** button)
{
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    *button = new QPushButton(QStringLiteral("Entry"), panel);
    layout->addWidget(*button);
    layout->addStretch();
    return panel;
}

}

TEST(SlideDrawerTest, EachSideRestsAtItsEdgeAndATapOutsideClosesIt)
{
    // A 280 wide panel at the left covers x 0 to 279, so 340 lies outside it; at the right it
    // starts at 375 - 280 = 95, so 30 does.
    const struct {
        SlideDrawer::Side side;
        int x;
        QPoint outside;
    } cases[] = {
        { SlideDrawer::Side::Left, 0, QPoint(340, 400) },
        { SlideDrawer::Side::Right, 375 - 280, QPoint(30, 400) },
    };
    for (const auto& c : cases) {
        Host h;
        QPushButton* entry = nullptr;
        auto* drawer = new SlideDrawer(&h.page, panelWithButton(&entry), c.side, 280);
        QSignalSpy closed(drawer, &SlideDrawer::closed);
        drawer->open();
        EXPECT_TRUE(drawer->isVisible());
        EXPECT_EQ(drawer->geometry(), h.page.rect());
        EXPECT_EQ(drawer->openGeometry(), QRect(c.x, 0, 280, 812));
        // openGeometry() gives the resting place at once, while the panel may still be sliding
        // there; the taps below wait for it to arrive.
        ASSERT_TRUE(QTest::qWaitFor([&] { return drawer->panel()->geometry() == drawer->openGeometry(); }));
        // A tap inside the panel reaches its control and leaves it open.
        QSignalSpy clicked(entry, &QPushButton::clicked);
        QTest::mouseClick(entry, Qt::LeftButton);
        EXPECT_EQ(clicked.count(), 1);
        EXPECT_TRUE(drawer->isOpen());
        QTest::mouseClick(drawer, Qt::LeftButton, {}, c.outside);
        EXPECT_FALSE(drawer->isOpen());
        EXPECT_FALSE(drawer->isVisible());
        EXPECT_EQ(closed.count(), 1);
    }
}

TEST(SlideDrawerTest, ASwipeTowardsItsEdgeClosesItAndTheOtherWayDoesNot)
{
    Host h;
    QPushButton* entry = nullptr;
    QPointer<SlideDrawer> drawer
        = new SlideDrawer(&h.page, panelWithButton(&entry), SlideDrawer::Side::Left, 300);
    drawer->setDeleteOnClose(true);
    drawer->open();
    drag(drawer, QPoint(150, 600), QPoint(80, 0)); // towards the page: stays
    EXPECT_TRUE(drawer->isOpen());
    drag(drawer, QPoint(250, 600), QPoint(-120, 0));
    EXPECT_FALSE(drawer->isOpen());
    // isOpen() was just called on the closed drawer, so the deletion must not happen within the
    // release; it comes while this wait runs the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawer.isNull(); }));
}

TEST(SlideDrawerTest, ItFollowsTheHostsSize)
{
    Host h;
    QPushButton* entry = nullptr;
    auto* drawer = new SlideDrawer(&h.page, panelWithButton(&entry), SlideDrawer::Side::Right, 280);
    drawer->open();
    h.page.resize(250, 600); // narrower than the panel: the panel takes the page
    EXPECT_EQ(drawer->geometry(), QRect(0, 0, 250, 600));
    // Keeping its 280 pixels, the panel would start at 250 - 280 = -30; its width is cut instead,
    // so it starts at 0.
    EXPECT_EQ(drawer->openGeometry(), QRect(0, 0, 250, 600));
}

TEST(BottomSheetTest, SitsOnTheBottomAsHighAsItsContentAndClosesByBarrierOrSwipeDown)
{
    for (const bool bySwipe : { false, true }) {
        Host h;
        auto* content = new QWidget;
        content->setMinimumHeight(300);
        auto* l = new QVBoxLayout(content);
        auto* button = new QPushButton(QStringLiteral("Action"), content);
        l->addWidget(button);
        QPointer<BottomSheet> sheet = new BottomSheet(&h.page, content);
        QSignalSpy closed(sheet.data(), &BottomSheet::closed);
        sheet->open();
        const QRect g = sheet->contentGeometry();
        // QRect::bottom() is top + height - 1, hence 811 on an 812 high page. The top is then 512,
        // which puts the tap at y 100 on the barrier and the swipe's start, 532, on the sheet.
        EXPECT_EQ(g.bottom(), 811);
        EXPECT_EQ(g.width(), 375);
        EXPECT_EQ(g.height(), 300);
        EXPECT_EQ(content->geometry(), g);
        QSignalSpy clicked(button, &QPushButton::clicked);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(clicked.count(), 1);
        EXPECT_TRUE(sheet->isOpen());
        if (bySwipe)
            drag(sheet, QPoint(180, g.top() + 20), QPoint(0, 120));
        else
            QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(180, 100));
        EXPECT_EQ(closed.count(), 1) << bySwipe;
        EXPECT_TRUE(QTest::qWaitFor([&] { return sheet.isNull(); }));
    }
}

TEST(BottomSheetTest, TheSheetIsFilledUnderItsContentAndThePageIsDimmedAbove)
{
    Host h;
    h.page.setAutoFillBackground(true);
    QPalette pal = h.page.palette();
    // Pure red has no green, so a black veil lowers red alone, to about 255 * 0.6 = 153, and
    // leaves green at 0. An undimmed page would stay at 255 and miss the limit of 200.
    pal.setColor(QPalette::Window, Qt::red);
    h.page.setPalette(pal);
    auto* content = new QWidget;
    content->setMinimumHeight(300);
    auto* sheet = new BottomSheet(&h.page, content);
    sheet->open();
    const QImage shot = h.page.grab().toImage();
    const QRect g = sheet->contentGeometry();
    // Below the curved corners, under the (unpainted) content: the page background.
    EXPECT_EQ(shot.pixelColor(g.center()), AppTheme::current().scaffoldBackground);
    EXPECT_EQ(shot.pixelColor(QPoint(5, g.bottom() - 5)), AppTheme::current().scaffoldBackground);
    const QColor above = shot.pixelColor(QPoint(180, 100));
    EXPECT_LT(above.red(), 200); // red under black at 40 %
    EXPECT_EQ(above.green(), 0);
}

} // namespace slide_drawer_test
