/*
 * Sends taps, holds and drags to a scrollable column watched by a TouchIdioms and checks which
 * signals come out: tapped, longPressed, swiped or pulled. The same gestures are also checked
 * against what lies beneath, the button's pressed and clicked signals and the scroll bar's value,
 * since a gesture taken by the column must not click the control it began on. Each case builds a
 * fresh Column, so counts and scroll position start from zero.
 */
#include "widgets/touch_idioms.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace touch_idioms_test
{

namespace
{

// A phone-wide column taller than its scroll area, with a button at its top.
struct Column {
    QScrollArea scroll;
    // Made without a parent; setWidget() in the constructor gives it to the scroll area, which
    // then owns it and the button inside.
    QWidget* content = new QWidget;
    QPushButton* button = new QPushButton(QStringLiteral("Tap"), content);
    TouchIdioms* idioms = new TouchIdioms(&scroll);

    Column()
    {
        auto* col = new QVBoxLayout(content);
        col->addWidget(button);
        col->addStretch(1);
        // With 600 pixels of scroll area this leaves about 1000 to scroll, so the offsets of 200
        // and 300 used below are not cut off by the bar's maximum.
        content->setMinimumHeight(1600);
        scroll.setWidgetResizable(true);
        scroll.setWidget(content);
        scroll.resize(375, 600);
        idioms->setScrolls(&scroll);
        scroll.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&scroll));
    }
    QScrollBar* bar() const { return scroll.verticalScrollBar(); }
    QPoint onButton() const { return button->rect().center(); }
};

// A drag of `by` pixels from `at` on `w`, in steps as a finger moves. The
// moves are told in the viewport's coordinates, which stay where they are
// while the column scrolls under the finger.
void drag(QScrollArea& scroll, QWidget* w, QPoint at, QPoint by)
{
    QWidget* view = scroll.viewport();
    // Worked out before the press, because the mapping from `w` to the viewport changes as soon as
    // the column scrolls.
    const QPoint from = w->mapTo(view, at);
    QTest::mousePress(w, Qt::LeftButton, {}, at);
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(view, from + by * i / 4);
    QTest::mouseRelease(view, Qt::LeftButton, {}, from + by);
}

}

TEST(TouchIdiomsTest, ATapIsAClickOfTheControlAndATapOfTheArea)
{
    Column c;
    QSignalSpy clicked(c.button, &QPushButton::clicked);
    QSignalSpy tapped(c.idioms, &TouchIdioms::tapped);
    QSignalSpy held(c.idioms, &TouchIdioms::longPressed);
    QTest::mouseClick(c.button, Qt::LeftButton, {}, c.onButton());
    EXPECT_EQ(clicked.size(), 1);
    ASSERT_EQ(tapped.size(), 1);
    // The signal carries its point in the scroll area's coordinates, not the button's.
    EXPECT_EQ(tapped.first().first().toPoint(), c.button->mapTo(&c.scroll, c.onButton()));
    EXPECT_TRUE(held.isEmpty()); // the release came before the hold could end
}

TEST(TouchIdiomsTest, AHeldPressIsALongPressAndNoClick)
{
    Column c;
    QSignalSpy clicked(c.button, &QPushButton::clicked);
    QSignalSpy tapped(c.idioms, &TouchIdioms::tapped);
    QSignalSpy held(c.idioms, &TouchIdioms::longPressed);
    QTest::mousePress(c.button, Qt::LeftButton, {}, c.onButton());
    ASSERT_TRUE(held.wait(5000));
    // Looked at before the release, which would raise the button anyway: the end of the hold
    // itself must take the press away from it.
    EXPECT_FALSE(c.button->isDown());
    QTest::mouseRelease(c.button, Qt::LeftButton, {}, c.onButton());
    EXPECT_EQ(held.size(), 1);
    EXPECT_EQ(held.first().first().toPoint(), c.button->mapTo(&c.scroll, c.onButton()));
    EXPECT_TRUE(clicked.isEmpty());
    EXPECT_TRUE(tapped.isEmpty());
}

TEST(TouchIdiomsTest, ADragIsASwipeThatScrollsTheColumnAndClicksNothing)
{
    struct Case {
        QPoint by;
        TouchIdioms::Direction direction;
    };
    // The longer axis decides the direction; the 5 pixels across it stand for a finger that
    // doesn't move quite straight.
    const Case cases[] = {
        { { -120, 5 }, TouchIdioms::Direction::Left },
        { { 120, -5 }, TouchIdioms::Direction::Right },
        { { 5, -200 }, TouchIdioms::Direction::Up },
    };
    for (const Case& k : cases) {
        Column c;
        QSignalSpy pressed(c.button, &QPushButton::pressed);
        QSignalSpy clicked(c.button, &QPushButton::clicked);
        QSignalSpy swiped(c.idioms, &TouchIdioms::swiped);
        QSignalSpy pulled(c.idioms, &TouchIdioms::pulled);
        QSignalSpy tapped(c.idioms, &TouchIdioms::tapped);
        // Starting on the button: the drag belongs to the column.
        drag(c.scroll, c.button, c.onButton(), k.by);
        ASSERT_EQ(swiped.size(), 1);
        EXPECT_EQ(swiped.first().first().value<TouchIdioms::Direction>(), k.direction);
        // A vertical offset scrolls even in a sideways swipe: (120, -5) leaves the bar at 5, (5,
        // -200) at 200, and (-120, 5) at 0, as the column is already at its top.
        EXPECT_EQ(c.bar()->value(), qMax(0, -k.by.y())); // the column followed the finger
        // The button does get the press at first, and must then lose it without a click.
        EXPECT_EQ(pressed.size(), 1);
        EXPECT_TRUE(clicked.isEmpty());
        EXPECT_FALSE(c.button->isDown());
        EXPECT_TRUE(tapped.isEmpty());
        EXPECT_TRUE(pulled.isEmpty());
    }
}

TEST(TouchIdiomsTest, ADragDownPullsOnlyFromTheTopAndFarEnough)
{
    struct Case {
        int scrolledTo;
        int down;
        bool pulls;
    };
    const Case cases[] = {
        { 0, TouchIdioms::kPullDistance + 20, true },
        { 0, TouchIdioms::kPullDistance - 15, false }, // a swipe down, too short to pull
        { 300, TouchIdioms::kPullDistance + 20, false }, // scrolls back up instead
    };
    for (const Case& k : cases) {
        Column c;
        c.bar()->setValue(k.scrolledTo);
        QSignalSpy pulled(c.idioms, &TouchIdioms::pulled);
        QSignalSpy swiped(c.idioms, &TouchIdioms::swiped);
        drag(c.scroll, c.scroll.viewport(), QPoint(180, 200), QPoint(0, k.down));
        EXPECT_EQ(pulled.size(), k.pulls ? 1 : 0) << k.scrolledTo << " " << k.down;
        // A pull doesn't replace the swipe: the drag that pulls reports both, the other two only
        // the swipe.
        ASSERT_EQ(swiped.size(), 1);
        EXPECT_EQ(swiped.first().first().value<TouchIdioms::Direction>(), TouchIdioms::Direction::Down);
        // From the top the bar can't go below 0, pull or not; from 300 it goes back by the length
        // of the drag, stopping at 0.
        EXPECT_EQ(c.bar()->value(), qMax(0, k.scrolledTo - k.down));
    }
}

}
