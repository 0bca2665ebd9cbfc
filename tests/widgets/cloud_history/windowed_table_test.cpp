// The table whose view is handed a window of its model's rows, over a plain
// model under the offscreen platform: what the view holds, where the scroll
// bar takes it, and how the model's changes reach it.
#include "widgets/windowed_table.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>

#include <gtest/gtest.h>

namespace windowed_table_test
{

namespace
{

// Row r's cell in column c reads "r:c", with a word after it once set.
class Rows : public QAbstractTableModel
{
public:
    void setCount(int count)
    {
        beginResetModel();
        m_count = count;
        endResetModel();
    }
    void setWord(int row, const QString& word)
    {
        m_row = row;
        m_word = word;
        emit dataChanged(index(row, 0), index(row, 1));
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_count; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        const QString text = QStringLiteral("%1:%2").arg(index.row()).arg(index.column());
        return index.row() == m_row ? text + m_word : text;
    }

private:
    int m_count = 0;
    int m_row = -1;
    QString m_word;
};

class WindowedTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        table.setModel(&rows);
        table.resize(400, 30 * 10 + 60);
        table.show();
    }
    QTableView* view() const { return table.view(); }
    int inView() const { return view()->viewport()->height() / 30; }
    // The model's row shown in the view's line `line` (0: the top one).
    int shownRow(int line) const
    {
        const QModelIndex at = view()->indexAt(QPoint(4, line * 30 + 15));
        return at.isValid() ? table.firstRow() + at.row() : -1;
    }

    Rows rows;
    WindowedTable table { 30 };
};

}

TEST_F(WindowedTableTest, AShortModelIsShownWholeAndScrollsByRows)
{
    rows.setCount(31);
    ASSERT_GT(inView(), 3);
    EXPECT_EQ(view()->model()->rowCount(), 31);
    EXPECT_EQ(table.scrollBar()->maximum(), 31 - inView());
    for (const int top : { 5, 31 - inView(), 0 }) {
        table.scrollToRow(top);
        EXPECT_EQ(shownRow(0), top);
        EXPECT_EQ(table.firstRow(), 0);
    }
    // A model that fits does not scroll.
    rows.setCount(3);
    EXPECT_EQ(table.scrollBar()->maximum(), 0);
    EXPECT_EQ(shownRow(2), 2);
    EXPECT_EQ(shownRow(3), -1);
}

TEST_F(WindowedTableTest, AMillionRowsAreAWindowInTheViewAndEachIsReachedByTheBar)
{
    rows.setCount(1000000);
    EXPECT_LE(view()->model()->rowCount(), WindowedTable::kWindowRows);
    EXPECT_LE(view()->verticalHeader()->count(), WindowedTable::kWindowRows);
    EXPECT_EQ(table.scrollBar()->maximum(), 1000000 - inView());
    EXPECT_EQ(table.scrollBar()->pageStep(), inView());
    // Both sides of the window's edge, the middle and the end.
    for (const int top : { 0, WindowedTable::kWindowRows - 1, WindowedTable::kWindowRows, 500000, 999000,
             1000000 - inView() }) {
        table.scrollToRow(top);
        // (at the end the rows end at the bottom, as the table's own bar has them)
        const int below = top == 1000000 - inView() ? view()->viewport()->height() % 30 : 0;
        for (int line = 0; line < inView(); ++line) {
            const QModelIndex at = view()->indexAt(QPoint(4, below + line * 30 + 15));
            ASSERT_EQ(at.data().toString(), QStringLiteral("%1:0").arg(top + line)) << top;
        }
    }
    EXPECT_EQ(view()->indexAt(QPoint(4, view()->viewport()->height() - 2)).data().toString(), "999999:0");
    // Scrolling back up from the end.
    table.scrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(shownRow(0), 1000000 - 2 * inView());
}

TEST_F(WindowedTableTest, TheModelsChangesReachTheViewWhereverTheWindowStands)
{
    rows.setCount(1000000);
    table.scrollToRow(900000);
    // A changed cell in the window reaches the view; one outside it does not.
    QSignalSpy changed(view()->model(), &QAbstractItemModel::dataChanged);
    rows.setWord(900001, QStringLiteral(" new"));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(view()->indexAt(QPoint(4, 45)).data().toString(), "900001:0 new");
    rows.setWord(10, QStringLiteral(" far"));
    EXPECT_EQ(changed.size(), 1);

    // Fewer rows than the bar stood at: it ends at the new last row.
    rows.setCount(1000);
    EXPECT_EQ(table.scrollBar()->maximum(), 1000 - inView());
    EXPECT_EQ(table.scrollBar()->value(), 1000 - inView());
    EXPECT_EQ(shownRow(0), 1000 - inView());
    EXPECT_EQ(shownRow(inView() - 1), 999);
    rows.setCount(0);
    EXPECT_EQ(view()->model()->rowCount(), 0);
    EXPECT_EQ(table.scrollBar()->maximum(), 0);
}

}
