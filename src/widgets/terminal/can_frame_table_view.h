#pragma once

#include <QTableView>

// The CAN frame list's view. When every row moves down by the new rows
// (CanFrameTableModel::rowsShifted) and the list is scrolled to its top, the
// rows on screen are moved as pixels and only the new rows at the top are
// painted; otherwise it draws as any table does. Its grid's solid lines are
// filled as rectangles of one pixel's width, the pixels the table's pen
// gives them, instead of stroked pixel by pixel. Where its cells cover
// their rows (its own delegate, neither stripes of the view's nor a
// selection, the viewport filled with one opaque colour) the viewport does
// not fill what it paints first: the cells fill themselves, the view what
// lies beyond the last row and column, and each pixel is written once; it
// then paints the cells by a loop of its own: the view's item option is set
// up once per paint, not once per cell, and each plain cell is its kept
// picture or its glyphs on its look's blank cell.
class CanFrameTableView : public QTableView
{
    Q_OBJECT
public:
    explicit CanFrameTableView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    // The frame list's common look: the model, texts shaped once (new
    // frames move every row), no selection or editing, rows of `rowHeight`
    // on one line, no row header; rows are striped by the model.
    void showFrames(QAbstractItemModel* model, int rowHeight);
    // Fixes the columns' widths to the one shape their texts have (the
    // longer direction word, "HH:mm:ss", the longest frame kind, eight hex
    // digits, eight spaced pairs): sized once, never from the rows, which
    // would measure every row at every change.
    void fixColumns(const QList<int>& columns);
    // The first columns at these widths and the last one in the rest of the
    // view, the whole never narrower than `leastWidth`: a narrower view
    // scrolls sideways.
    void setColumnWidths(const QList<int>& widths, int leastWidth);

    // Shifts drawn by moving pixels (tests).
    qint64 movedShifts() const { return m_movedShifts; }
    // Paints that filled no pixel beneath the cells (tests).
    qint64 coveredPaints() const { return m_coveredPaints; }
    // Paints whose cells it drew by its own loop (tests).
    qint64 ownPaints() const { return m_ownPaints; }

protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
        const QList<int>& roles = QList<int>()) override;
    void paintEvent(QPaintEvent* event) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void reset() override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;

private:
    // The last column's width of setColumnWidths for the view's width.
    void fitLastColumn();

    void fillGrid(QPaintEvent* event);
    // Paints the cells in the event's region as the table does, each plain
    // one straight from the delegate's cache with one set-up for the paint;
    // false (nothing painted) where the table would add what only it knows
    // (spans, a selection, the hovered item, a drag, moved or hidden sections).
    bool paintCells(QPaintEvent* event);
    // Whether nothing in the table's state asks for its own paint of the cells.
    bool drawsItsOwnCells() const;
    // A cell as the table paints it: its row's panel, then the delegate.
    void paintCellAsTable(
        QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index, bool hasFocus);
    // Whether what the cells draw covers every pixel of their rows.
    bool cellsCover() const;
    // What the viewport's own fill paints, beneath the cells or all of it.
    void fillBeneath(QPaintEvent* event, bool cellsCovered);

    QMetaObject::Connection m_shiftConnection;
    int m_pendingShift = 0;
    bool m_paintPending = true; // something on screen waits for a paint
    int m_unpaintedTop = 0; // pixels at the top moved rows left for a paint
    qint64 m_movedShifts = 0;
    qint64 m_coveredPaints = 0;
    qint64 m_ownPaints = 0;
    QList<int> m_widths; // setColumnWidths
    int m_leastWidth = 0;
    bool m_fitting = false;
};
