// The cached scroll bar draws what a plain one draws, and draws again (or
// is painted at all) only when its handle moves.
#include "widgets/terminal/cached_scroll_bar.h"

#include "support/app_look.h"
#include "support/coro.h"
#include "support/event_count.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace
{

void place(QScrollBar& bar, int maximum, int value)
{
    bar.setRange(0, maximum);
    bar.setPageStep(300);
    bar.setValue(value);
}

}

TEST(CachedScrollBar, DrawsWhatAPlainScrollBarDrawsAndAgainOnlyWhenItsHandleMoves)
{
    testsupport::AppLook look;
    QWidget window;
    window.resize(60, 320);
    QScrollBar plain(Qt::Vertical, &window);
    CachedScrollBar cached(Qt::Vertical, &window);
    plain.setGeometry(0, 0, 16, 300);
    cached.setGeometry(20, 0, 16, 300);
    window.show();
    testsupport::EventCount plainPaints(&plain, QEvent::Paint);
    testsupport::EventCount cachedPaints(&cached, QEvent::Paint);
    ASSERT_TRUE(testsupport::waitUntil([&] { return plainPaints.count > 0; }));
    struct Step {
        int maximum;
        int value;
        bool moves; // the handle's place differs from the step before
    };
    // A stream's box: at its end, the range grows and shrinks by a line or
    // two at each frame (the handle stays), then the user scrolls away.
    const Step steps[] = { { 300000, 300000, true }, { 300017, 300017, false }, { 299983, 299983, false },
        { 300000, 150000, true }, { 300000, 0, true }, { 300000, 0, false } };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.value);
        const int drawn = cached.drawn();
        const int plainBefore = plainPaints.count;
        const int cachedBefore = cachedPaints.count;
        place(plain, s.maximum, s.value);
        place(cached, s.maximum, s.value);
        // The plain bar's paint comes in the same pass as any the cached one asked for.
        plain.update();
        ASSERT_TRUE(testsupport::waitUntil([&] { return plainPaints.count > plainBefore; }));
        EXPECT_EQ(cachedPaints.count > cachedBefore, s.moves);
        const QImage expected = plain.grab().toImage();
        EXPECT_TRUE(cached.grab().toImage() == expected);
        EXPECT_EQ(cached.drawn(), drawn + (s.moves ? 1 : 0));
    }
    // Changes held together: a range that grows with the value elsewhere,
    // then the value at the end again, ask for no paint when the handle is
    // back on its pixels; held changes that move it ask for one.
    for (const bool moves : { false, true }) {
        SCOPED_TRACE(moves);
        place(cached, 300000, 300000);
        place(plain, 300000, 300000);
        plain.update();
        const int shown = plainPaints.count;
        ASSERT_TRUE(testsupport::waitUntil([&] { return plainPaints.count > shown; }));
        const int plainBefore = plainPaints.count;
        const int cachedBefore = cachedPaints.count;
        cached.holdChanges();
        place(cached, 300017, 150000);
        place(cached, 300017, moves ? 100000 : 300017);
        cached.releaseChanges();
        place(plain, 300017, moves ? 100000 : 300017);
        plain.update();
        ASSERT_TRUE(testsupport::waitUntil([&] { return plainPaints.count > plainBefore; }));
        EXPECT_EQ(cachedPaints.count > cachedBefore, moves);
        EXPECT_TRUE(cached.grab().toImage() == plain.grab().toImage());
    }
    // Disabled, it looks disabled.
    plain.setEnabled(false);
    cached.setEnabled(false);
    EXPECT_TRUE(cached.grab().toImage() == plain.grab().toImage());
}
