#pragma once

// A column of rows of one fixed height, anywhere inside a scroll area's
// content, of which only the rows the viewport shows and half a screen or
// kMargin rows (the more) on either side exist as widgets: every list that
// builds only what is in view (the home's device drawers, the share lists,
// notices, contacts). The host is as tall as every row would make it, so the
// scroll range is the whole list; the rows are placed by hand at their pitch
// (row height and gap), with no layout to walk, and scrolling builds the
// rows that come into reach and lets go of those that leave it. Rows that
// leave are hidden at once and deleted later: a row may be the sender whose
// click caused the rebuild. A list of a hundred thousand devices thus costs a
// few dozen widgets, and a list of a screen or two is built whole. Two hosts
// may share one scroll area (the contacts page's two lists). The host's
// height is bounded by Qt's widget size limit (16,777,215 px: some 215,000
// rows of 78 px).

#include <QList>
#include <QTimer>
#include <QWidget>

#include <functional>

class QScrollArea;

class WindowedRows : public QWidget
{
    Q_OBJECT
public:
    // Makes row `index` (0 .. count - 1) as a child of the host; nullptr
    // stands in an empty row.
    using Factory = std::function<QWidget*(int index, QWidget* host)>;
    // Shows row `index` in a row the factory made for another index of the
    // same list; false when it cannot (a new row is made instead).
    using Refill = std::function<bool(QWidget* row, int index)>;

    WindowedRows(QScrollArea* area, int rowHeight, QWidget* parent);

    // The space between two rows.
    void setGap(int gap);
    int rowHeight() const { return m_rowHeight; }
    // Row height and gap apply from the next reset().
    void setRowHeight(int height);
    // Rows of their own heights, one for each row of the next reset(); a
    // list of another length (none, by default) gives every row the row
    // height.
    void setRowHeights(QList<int> heights);
    // A new list: every built row goes, and the rows in reach are built
    // anew; of a list longer than its reach, the rows in view at once and
    // those around them in the loop's next turn (a new list of 100,000
    // paints its first screen without waiting for its margins).
    // With a refill, rows that leave reach while scrolling show the rows
    // that come into it: a step of a screen or more then makes no widgets
    // and polishes no style sheet.
    void reset(int count, Factory factory, Refill refill = {});
    int count() const { return m_count; }
    // The rows that exist, top to bottom; firstBuilt() is the index of the first.
    QList<QWidget*> rows() const { return m_built; }
    int firstBuilt() const { return m_first; }

    // Rows built beyond the view on each side, at the least.
    static constexpr int kMargin = 20;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int pitch() const { return m_rowHeight + m_gap; }
    bool ownHeights() const { return m_count > 0 && m_tops.size() == m_count + 1; }
    int topOf(int index) const { return ownHeights() ? m_tops[index] : index * pitch(); }
    int heightOf(int index) const { return ownHeights() ? m_heights[index] : m_rowHeight; }
    // The row at height y of the host (y / pitch for rows of one height).
    int rowAt(int y) const;
    // The rows [first, last) the viewport shows now, with the margin around.
    std::pair<int, int> inReach() const { return around(true); }
    // The rows the viewport shows, with or without the margin around.
    std::pair<int, int> around(bool withMargin) const;
    void follow();
    void build(int first, int last);
    void place(QWidget* row, int index) const;
    void letGo(QWidget* row) const;

    QScrollArea* m_area;
    QWidget* m_viewport;
    int m_rowHeight;
    QList<int> m_heights; // each row's own, when as many as the rows
    QList<int> m_tops; // where each row begins, and the end of the last
    int m_gap = 0;
    int m_count = 0;
    int m_first = 0;
    QList<QWidget*> m_built;
    Factory m_factory;
    Refill m_refill;
    QTimer* m_extend;
};
