// A lazy grid of a thousand cells in a scroll area: only the rows near the
// view are built, a scroll builds the rows it reaches and drops the far ones,
// the tab chain follows the cells, an item asked for stays, and a drag that
// scrolls the view lands on cells that were not built when it began.
#include "widgets/reorderable_grid.h"

#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace reorderable_grid_test
{

namespace
{

class LazyGrid : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < kCells; ++i)
            keys << QStringLiteral("k%1").arg(i);
        area.setWidgetResizable(true);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area.resize(800, 600);
        grid = new ReorderableGrid;
        grid->setColumnCount(4);
        grid->setSpacing(16);
        area.setWidget(grid);
        setKeys(keys);
        area.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
        ASSERT_GT(grid->width(), 0);
    }
    void setKeys(const QStringList& k)
    {
        keys = k;
        grid->setLazyItems(&area, keys, [this](int index) {
            ++made;
            auto* w = new QWidget;
            w->setObjectName(keys[index]);
            w->setFocusPolicy(Qt::ClickFocus);
            // A control inside the item, as a card has its buttons.
            auto* button = new QToolButton(w);
            button->setObjectName(keys[index] + "/button");
            button->setFocusPolicy(Qt::TabFocus);
            return w;
        });
    }
    int rowHeight() const { return grid->cellRect(grid->columnCount()).top(); }
    int rows() const { return (kCells + grid->columnCount() - 1) / grid->columnCount(); }
    QSet<int> builtRows() const
    {
        QSet<int> out;
        for (int i = 0; i < grid->count(); ++i)
            if (grid->items()[i])
                out.insert(i / grid->columnCount());
        return out;
    }
    // The rows of what the view shows, widened by `margin` rows either side.
    std::pair<int, int> rowsInView(int margin) const
    {
        const int top = area.verticalScrollBar()->value();
        const int bottom = top + area.viewport()->height() - 1;
        return { std::max(0, top / rowHeight() - margin),
            std::min(rows() - 1, bottom / rowHeight() + margin) };
    }
    void scrollTo(int value)
    {
        area.verticalScrollBar()->setValue(value);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The rows built now are those near the view, and every one of them.
    void expectBuiltNearTheView(const char* where) const
    {
        const auto [first, last] = rowsInView(ReorderableGrid::kBuildMargin);
        const auto [keepFirst, keepLast] = rowsInView(ReorderableGrid::kKeepMargin);
        const QSet<int> built = builtRows();
        for (int row = first; row <= last; ++row)
            EXPECT_TRUE(built.contains(row)) << where << ": row " << row << " not built";
        for (int row : built)
            EXPECT_TRUE(row >= keepFirst && row <= keepLast) << where << ": row " << row << " still built";
    }

    static constexpr int kCells = 1000;
    QScrollArea area;
    ReorderableGrid* grid = nullptr;
    QStringList keys;
    int made = 0;
};

} // namespace

TEST_F(LazyGrid, BuildsOnlyTheRowsNearTheViewAndKeepsTheWholeHeight)
{
    EXPECT_EQ(grid->count(), kCells);
    EXPECT_EQ(grid->height(), grid->heightForWidth(grid->width()));
    EXPECT_EQ(grid->height(), rows() * rowHeight() - 16);
    const auto [first, last] = rowsInView(ReorderableGrid::kBuildMargin);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(builtRows().size(), last + 1);
    EXPECT_EQ(made, (last + 1) * grid->columnCount());
    EXPECT_EQ(grid->builtItems().size(), made);
    for (QWidget* w : grid->builtItems())
        EXPECT_EQ(w->geometry(), grid->cellRect(int(keys.indexOf(w->objectName()))));
}

TEST_F(LazyGrid, AScrollBuildsTheRowsItReachesAndDropsTheFarOnes)
{
    QPointer<QWidget> firstItem = grid->items()[0];
    ASSERT_TRUE(firstItem);
    if (QWidget* focus = QApplication::focusWidget())
        focus->clearFocus(); // the item with the focus would stay
    const int row = rowHeight();
    const int end = area.verticalScrollBar()->maximum();
    // Jumps and steps of a row or less, down and back up.
    const std::pair<const char*, int> steps[] = { { "a row down", row }, { "two more", 3 * row },
        { "half a row", 3 * row + row / 2 }, { "the middle", end / 2 }, { "the end", end },
        { "a row up", end - row }, { "the middle again", end / 2 - 5 * row }, { "the top", 0 } };
    for (auto [where, value] : steps) {
        scrollTo(value);
        expectBuiltNearTheView(where);
        if (value >= end / 2) {
            EXPECT_FALSE(firstItem) << where << ": the first item is far and gone";
        }
    }
    EXPECT_LT(grid->builtItems().size(), 12 * grid->columnCount());
}

TEST_F(LazyGrid, TheTabChainFollowsTheCellsAfterAScrollUp)
{
    // From the middle, two rows up: those rows are built after the ones below.
    const int middle = area.verticalScrollBar()->maximum() / 2;
    scrollTo(middle);
    scrollTo(middle - 2 * rowHeight());
    const QList<QWidget*> built = grid->builtItems();
    ASSERT_GT(built.size(), 2);
    // The next item the chain reaches (items dropped are hidden until they go).
    const auto next = [](QWidget* w) {
        do
            w = w->nextInFocusChain();
        while (w->isHidden());
        return w;
    };
    // Each item, then the control inside it, then the next item.
    QList<QWidget*> chain;
    for (QWidget* item : built)
        chain << item << item->findChild<QToolButton*>();
    for (int i = 1; i < chain.size(); ++i)
        EXPECT_EQ(next(chain[i - 1]), chain[i])
            << chain[i - 1]->objectName().toStdString() << " → " << chain[i]->objectName().toStdString()
            << ", not " << next(chain[i - 1])->objectName().toStdString();
}

TEST_F(LazyGrid, TheItemHoldingTheFocusStaysWhileTheViewScrollsAway)
{
    QWidget* item = grid->items()[0];
    auto* button = item->findChild<QToolButton*>();
    button->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), button);
    QPointer<QWidget> kept = item;
    scrollTo(area.verticalScrollBar()->maximum());
    EXPECT_TRUE(kept);
    EXPECT_EQ(QApplication::focusWidget(), button);
    EXPECT_LT(grid->builtItems().size(), 12 * grid->columnCount()); // it alone of its rows
}

TEST_F(LazyGrid, AnItemAskedForIsBuiltInItsCellAndStays)
{
    QWidget* far = grid->ensureBuilt("k900");
    ASSERT_TRUE(far);
    EXPECT_EQ(far->geometry(), grid->cellRect(900));
    QPointer<QWidget> kept = far;
    scrollTo(area.verticalScrollBar()->maximum() / 2);
    scrollTo(0);
    EXPECT_TRUE(kept);
    EXPECT_EQ(grid->ensureBuilt("k900"), far);
    EXPECT_EQ(grid->ensureBuilt("no such key"), nullptr);
}

// A drag carries an item while the view scrolls to rows that were not built
// when it began; the drop reports the cell it ends on, and the owner's new
// order keeps the carried item's widget in its new cell.
TEST_F(LazyGrid, AReorderAcrossUnbuiltRowsKeepsTheOrder)
{
    struct Case {
        const char* name;
        bool fromTheEnd; // pick up in the last rows, drop near the top
        int from, to;
    };
    const Case cases[] = { { "down past unbuilt rows", false, 1, kCells - 2 },
        { "up past unbuilt rows", true, kCells - 3, 2 } };
    for (const Case& c : cases) {
        const int end = area.verticalScrollBar()->maximum();
        scrollTo(c.fromTheEnd ? end : 0);
        ASSERT_FALSE(grid->items()[c.to]) << c.name << ": the target is not built yet";
        QPointer<QWidget> item = grid->items()[c.from];
        ASSERT_TRUE(item) << c.name;
        const QString key = item->objectName();
        QSignalSpy spy(grid, &ReorderableGrid::reordered);
        QObject::connect(
            grid, &ReorderableGrid::reordered, grid,
            [&](int from, int to) {
                QStringList order = keys;
                order.move(from, to);
                setKeys(order);
            },
            Qt::SingleShotConnection);
        QTest::mousePress(item, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(item, QPoint(40, 40));
        scrollTo(c.fromTheEnd ? 0 : end);
        ASSERT_TRUE(item) << c.name << ": the carried item stays built";
        const QPoint target = grid->cellRect(c.to).center();
        QTest::mouseMove(item, item->mapFrom(grid, target));
        QTest::mouseRelease(item, Qt::LeftButton, {}, item->mapFrom(grid, target));
        ASSERT_EQ(spy.size(), 1) << c.name;
        EXPECT_EQ(spy[0][0].toInt(), c.from) << c.name;
        EXPECT_EQ(spy[0][1].toInt(), c.to) << c.name;
        EXPECT_EQ(grid->keys().indexOf(key), c.to) << c.name;
        ASSERT_TRUE(item) << c.name << ": the same widget in its new cell";
        EXPECT_EQ(grid->items()[c.to], item.data()) << c.name;
        EXPECT_EQ(item->geometry(), grid->cellRect(c.to)) << c.name;
        expectBuiltNearTheView(c.name);
    }
}

} // namespace reorderable_grid_test
