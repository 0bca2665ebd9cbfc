/*
 * Keeps a list of frames cheap to draw while new rows keep arriving at its top. setModel() listens
 * for the model's row shifts, dataChanged() turns such a shift into a pixel move when no other
 * paint is due, and paintEvent() draws what remains. A paint has a fixed order: what lies beneath
 * the cells, then the cells by the view's own loop or the table's, then the grid lines. The
 * pending-paint flag and the height of the unpainted top strip link both halves: changes of layout
 * raise the flag, a paint resets the two. Whether the viewport goes unfilled is decided at the end
 * of one paint for the next.
 */
#include "widgets/terminal/can_frame_table_view.h"

#include "translations/app_translations.h"
#include "widgets/terminal/cached_text_delegate.h"
#include "widgets/terminal/can_frame_table_model.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <iterator>
#include <numeric>
#include <vector>

CanFrameTableView::CanFrameTableView(QWidget* parent)
    : QTableView(parent)
{
    // The table strokes no grid: paintEvent() fills the solid one.
    setGridStyle(Qt::NoPen);
}

void CanFrameTableView::showFrames(QAbstractItemModel* model, int rowHeight)
{
    // Goes through the override below, which also connects the model's shift signal.
    setModel(model);
    // A view does not own its delegate, so the parent given here frees it. The type matters too:
    // with any other delegate both the unfilled viewport and the view's own cell loop are given
    // up.
    setItemDelegate(new CachedTextDelegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    // One height for all rows lets a shift be drawn as a single vertical move.
    verticalHeader()->setDefaultSectionSize(rowHeight);
    setWordWrap(false);
}

// An entry's place in `shape` is the column's logical index, so the model has to keep the order
// direction, time, kind, identifier, data. Indexes outside 0 to 4 are skipped.
void CanFrameTableView::fixColumns(const QList<int>& columns)
{
    // Fonts and translations are read at the time of the call; widths follow a later change of
    // either only when this is called again.
    const QFontMetrics text(font());
    const QFontMetrics mono(QFont(QStringLiteral("monospace")));
    const auto widest = [&text](const QStringList& keys) {
        int w = 0;
        for (const QString& key : keys)
            w = std::max(w, text.horizontalAdvance(tr_(key)));
        return w;
    };
    const int shape[] = { widest({ QStringLiteral("receive"), QStringLiteral("send") }),
        text.horizontalAdvance(QStringLiteral("00:00:00")),
        widest({ QStringLiteral("standard_data_frame"), QStringLiteral("extended_data_frame"),
            QStringLiteral("standard_remote_frame"), QStringLiteral("extended_remote_frame") }),
        mono.horizontalAdvance(QStringLiteral("00000000")),
        mono.horizontalAdvance(QStringLiteral("00 00 00 00 00 00 00 00")) };
    QHeaderView* h = horizontalHeader();
    for (int i : columns) {
        if (i < 0 || i >= int(std::size(shape)))
            continue;
        h->setSectionResizeMode(i, QHeaderView::Fixed);
        // The wider of title and content wins: a text of 60 pixels needs 76 with its margin, but
        // under a title that asks for 90 the column gets 90.
        h->resizeSection(i, std::max(h->sectionSizeHint(i), shape[i] + 16));
    }
}

// Needs at least one width, and a model already set that has a column at index widths.size(): that
// column is the one fitted to the rest.
void CanFrameTableView::setColumnWidths(const QList<int>& widths, int leastWidth)
{
    m_widths = widths;
    m_leastWidth = leastWidth;
    QHeaderView* h = horizontalHeader();
    h->setStretchLastSection(false);
    // The header raises smaller sections to its minimum size, so the minimum may not exceed the
    // narrowest width asked for: 30 and 80 give 30, while 60 and 80 give 40.
    h->setMinimumSectionSize(std::min(40, *std::min_element(widths.begin(), widths.end())));
    for (int i = 0; i < widths.size(); ++i) {
        h->setSectionResizeMode(i, QHeaderView::Fixed);
        h->resizeSection(i, widths[i]);
    }
    h->setSectionResizeMode(widths.size(), QHeaderView::Fixed);
    fitLastColumn();
}

void CanFrameTableView::fitLastColumn()
{
    if (m_widths.isEmpty() || m_fitting)
        return;
    // Stops a nested call, should resizing the section make the table update its geometry from
    // within.
    m_fitting = true;
    const int fixed = std::accumulate(m_widths.begin(), m_widths.end(), 0);
    // With fixed columns of 300 in all and a least width of 400, a viewport of 500 leaves 200 for
    // the last column. A viewport of 350 leaves 100, and the whole, 400 wide, scrolls. The least
    // width must exceed the fixed sum for the last column to be sure of any room.
    const int rest = std::max(viewport()->width(), m_leastWidth) - fixed;
    if (horizontalHeader()->sectionSize(int(m_widths.size())) != rest)
        horizontalHeader()->resizeSection(int(m_widths.size()), rest);
    m_fitting = false;
}

void CanFrameTableView::updateGeometries()
{
    // Done first, so that the table works out its scroll range from the new column width.
    fitLastColumn();
    QTableView::updateGeometries();
}

void CanFrameTableView::setModel(QAbstractItemModel* model)
{
    // Cut before the swap: the old model may live on, and a shift it announced must not be applied
    // to the new model's rows. A model of another type gets no connection, so its changes all take
    // the table's own path.
    disconnect(m_shiftConnection);
    m_pendingShift = 0;
    QTableView::setModel(model);
    if (auto* frames = qobject_cast<CanFrameTableModel*>(model))
        m_shiftConnection = connect(
            frames, &CanFrameTableModel::rowsShifted, this, [this](int rows) { m_pendingShift = rows; });
}

// Relies on the model emitting rowsShifted before the dataChanged that belongs to it. The move
// path returns without calling the table, whose handler would ask for a larger repaint.
void CanFrameTableView::dataChanged(
    const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    // Any change spends the announced count, so it cannot be taken for part of a later, unrelated
    // change.
    const int rows = std::exchange(m_pendingShift, 0);
    QAbstractItemModel* m = model();
    // Only a change from the first cell to the last one fits a shift of the whole list; a smaller
    // range means that some cells changed in place.
    const bool wholeShift = rows > 0 && m && topLeft.row() == 0 && topLeft.column() == 0
        && bottomRight.row() == m->rowCount() - 1 && bottomRight.column() == m->columnCount() - 1;
    // Rows of one height (the list's), the view at its top and no editor or
    // index widget riding on the rows: what was on screen is what the shifted
    // rows show, moved down.
    const QHeaderView* v = verticalHeader();
    // If the new rows are as many as the list holds, no row on screen survives and there is
    // nothing to move.
    const bool movable = wholeShift && rows < m->rowCount() && verticalScrollBar()->value() == 0
        && !v->sectionsHidden() && v->sectionResizeMode(0) != QHeaderView::ResizeToContents
        && state() == NoState;
    // The distance is measured from the layout: 3 new rows of 20 pixels give 60.
    const int dy = movable ? rowViewportPosition(rows) - rowViewportPosition(0) : 0;
    // Pixels are moved only when the screen shows every row as it stands
    // but the new rows of earlier shifts: moved with another paint pending
    // (a layout, a scroll) they would carry what that paint had yet to draw.
    // Earlier shifts' unpainted rows move down with the rest (the toolkit
    // moves a pending paint's region with the pixels); the strip at the top,
    // theirs and the new rows, is asked for again all the same.
    if (movable && !m_paintPending && dy > 0 && m_unpaintedTop + dy < viewport()->height()) {
        ++m_movedShifts;
        // Adds up over shifts that come before a paint: with rows of 20, a shift by 2 leaves a
        // strip of 40 pixels, and one more row makes it 60. Once the strip would reach the
        // viewport's height, the condition above fails and the table repaints instead.
        m_unpaintedTop += dy;
        viewport()->scroll(0, dy);
        viewport()->update(0, 0, viewport()->width(), m_unpaintedTop);
        return;
    }
    // From here a repaint by the table is due, so later shifts take this path as well until
    // paintEvent() lowers the flag.
    m_paintPending = true;
    QTableView::dataChanged(topLeft, bottomRight, roles);
}

// A yes lets the viewport go unfilled, so every doubtful case must answer no: a pixel that nobody
// writes would keep its old content.
bool CanFrameTableView::cellsCover() const
{
    const QWidget* port = viewport();
    const QBrush& fill = port->palette().brush(port->backgroundRole());
    // Right-to-left layouts are refused because fillBeneath() measures the covered area from the
    // left edge. A translucent or patterned fill is refused because the cells are to stand on one
    // opaque colour.
    if (!qobject_cast<CachedTextDelegate*>(itemDelegate()) || alternatingRowColors()
        || selectionMode() != NoSelection || !isLeftToRight() || !port->autoFillBackground()
        || port->testAttribute(Qt::WA_StyledBackground) || fill.style() != Qt::SolidPattern
        || fill.color().alpha() != 255)
        return false;
    // Dashed or dotted lines leave gaps where the unfilled viewport would show. NoPen passes,
    // since fillGrid() then writes the lines in full.
    if (showGrid() && gridStyle() != Qt::NoPen && gridStyle() != Qt::SolidLine)
        return false;
    // A column's own delegate is never given the fill colour, so it cannot be relied on to cover
    // its cells. Without a model the loop does not run, and the empty headers make fillBeneath()
    // fill everything.
    const QAbstractItemModel* m = model();
    for (int c = 0; m && c < m->columnCount(rootIndex()); ++c)
        if (itemDelegateForColumn(c))
            return false;
    return true;
}

void CanFrameTableView::fillBeneath(QPaintEvent* event, bool cellsCovered)
{
    QWidget* port = viewport();
    QRegion region = event->region();
    if (cellsCovered) {
        // Cells and grid lines reach the end of the last row and column.
        const int endX = horizontalHeader()->length() - horizontalHeader()->offset();
        // Header length less scroll offset is where the sections end on screen: 600 pixels of
        // columns scrolled by 50 end at x 550, and the fill starts there.
        const int endY = verticalHeader()->length() - verticalHeader()->offset();
        region -= QRect(0, 0, endX, endY);
    }
    if (region.isEmpty())
        return;
    QPainter painter(port);
    // As the viewport fills itself: its colour, then a styled background.
    if (port->autoFillBackground())
        for (const QRect& r : region)
            painter.fillRect(r, port->palette().brush(port->backgroundRole()));
    if (port->testAttribute(Qt::WA_StyledBackground)) {
        painter.setClipRegion(region);
        QStyleOption option;
        option.initFrom(port);
        port->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, port);
    }
}

void CanFrameTableView::paintEvent(QPaintEvent* event)
{
    // The toolkit gathers pending update regions into one paint, so this one settles what earlier
    // changes and moves left open.
    m_paintPending = false;
    m_unpaintedTop = 0;
    // The viewport fills nothing itself once the cells were found to cover
    // their rows; should that have changed since, it is filled here as it
    // would have filled itself.
    QWidget* port = viewport();
    // The attribute tells how this paint began, cellsCover() how things stand now. If it is set
    // but the cells no longer cover, the whole region is filled here and the table paints as
    // usual. If it is unset but they do cover, the toolkit has filled already and only the next
    // paint gains.
    const bool unfilled = port->testAttribute(Qt::WA_OpaquePaintEvent);
    const bool covered = cellsCover();
    auto* cells = qobject_cast<CachedTextDelegate*>(itemDelegate());
    if (unfilled)
        fillBeneath(event, covered);
    if (unfilled && covered) {
        ++m_coveredPaints;
        // `cells` is not null here, since cellsCover() has checked the delegate's type.
        cells->setFillUnder(port->palette().brush(port->backgroundRole()));
    }
    // paintCells() returns false before it has painted anything, so the table can take over
    // without drawing a cell twice.
    if (!(unfilled && covered && paintCells(event)))
        QTableView::paintEvent(event);
    // The fill colour holds for this paint alone; a later paint over a filled viewport must not
    // find it still set.
    if (unfilled && covered)
        cells->clearFillUnder();
    // Cells stop one pixel short at the right and bottom while a grid is shown. Over an unfilled
    // viewport nothing else writes those pixels.
    if (showGrid() && gridStyle() == Qt::NoPen)
        fillGrid(event);
    // The next paint's choice.
    if (covered != unfilled)
        port->setAttribute(Qt::WA_OpaquePaintEvent, covered);
}

namespace can_frame_table_view
{
// The cells of a paint's region as the table finds them (visual and logical
// indexes are one here), each visited once.
class RegionCells
{
public:
    // Finds the block of cells around the region's bounding rectangle. The headers and the region
    // are referred to, not copied, so they must outlive this object.
    RegionCells(const QHeaderView* h, const QHeaderView* v, const QRegion& region)
        : m_h(h)
        , m_v(v)
        , m_region(region)
        , m_endX(h->length() - h->offset() - 1)
        , m_endY(v->length() - v->offset() - 1)
    {
        const QRect bounds = region.boundingRect();
        // A region wholly past the last row finds no row and starts at 0. The block is then larger
        // than needed, but visit() drops such rectangles.
        m_firstRow = std::max(v->visualIndexAt(bounds.top()), 0);
        m_firstColumn = std::max(h->visualIndexAt(bounds.left()), 0);
        m_lastRow = v->visualIndexAt(std::min(bounds.bottom(), m_endY));
        m_lastColumn = h->visualIndexAt(std::min(bounds.right(), m_endX));
        if (m_lastRow == -1)
            m_lastRow = v->count() - 1;
        if (m_lastColumn == -1)
            m_lastColumn = h->count() - 1;
        // One mark per cell of the block: 10 rows by 5 columns take 50.
        if (!empty())
            m_drawn.resize(size_t(m_lastRow - m_firstRow + 1) * size_t(columns()));
    }

    bool empty() const { return m_lastRow < m_firstRow || m_lastColumn < m_firstColumn; }

    // Calls `cell(row, column)` for each cell; false as soon as a call is.
    template <class Cell> bool visit(Cell&& cell)
    {
        // Cleared at each call, because paintCells() visits twice: once to look for spans, once to
        // paint.
        std::fill(m_drawn.begin(), m_drawn.end(), 0);
        for (QRect dirty : m_region) {
            dirty.setBottom(std::min(dirty.bottom(), m_endY));
            dirty.setRight(std::min(dirty.right(), m_endX));
            // A rectangle below the last row turns invalid when cut: with rows ending at y 99, one
            // from 120 to 150 gets its bottom above its top.
            if (!dirty.isValid())
                continue;
            int left = m_h->visualIndexAt(dirty.left());
            int right = m_h->visualIndexAt(dirty.right());
            const int top = m_v->visualIndexAt(dirty.top());
            int bottom = m_v->visualIndexAt(dirty.bottom());
            left = left == -1 ? 0 : left;
            right = right == -1 ? m_h->count() - 1 : right;
            bottom = bottom == -1 ? m_v->count() - 1 : bottom;
            if (top == -1 || top > bottom)
                continue;
            for (int row = std::max(top, m_firstRow); row <= std::min(bottom, m_lastRow); ++row)
                for (int column = std::max(left, m_firstColumn); column <= std::min(right, m_lastColumn);
                     ++column) {
                    // Rectangles of one region can cut through the same cell. One visit is enough,
                    // as the painter is clipped to the whole region and not to this rectangle.
                    // With a block from row 5, column 0 and 5 columns, row 7, column 2 has mark
                    // 12.
                    char& seen = m_drawn[size_t(row - m_firstRow) * size_t(columns())
                        + size_t(column - m_firstColumn)];
                    if (seen)
                        continue;
                    seen = 1;
                    if (!cell(row, column))
                        return false;
                }
        }
        return true;
    }

private:
    int columns() const { return m_lastColumn - m_firstColumn + 1; }

    const QHeaderView* m_h;
    const QHeaderView* m_v;
    const QRegion& m_region;
    int m_endX;
    int m_endY;
    int m_firstRow = 0;
    int m_firstColumn = 0;
    int m_lastRow = -1;
    int m_lastColumn = -1;
    std::vector<char> m_drawn;
};
}

// Rules out what the view's own loop does not reproduce, such as hover and selection. Unmoved,
// unhidden sections also make visual and logical indexes equal, which RegionCells relies on. The
// pointer anywhere over the viewport hands the paint to the table.
bool CanFrameTableView::drawsItsOwnCells() const
{
    const QHeaderView* h = horizontalHeader();
    const QHeaderView* v = verticalHeader();
    return qobject_cast<CachedTextDelegate*>(itemDelegate()) && model() && h->count() != 0 && v->count() != 0
        && state() == NoState && isLeftToRight() && !viewport()->underMouse()
        && !(selectionModel() && selectionModel()->hasSelection()) && !h->sectionsHidden()
        && !v->sectionsHidden() && !h->sectionsMoved() && !v->sectionsMoved();
}

void CanFrameTableView::paintCellAsTable(
    QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index, bool hasFocus)
{
    // A copy, because the caller uses one option for all its cells and this cell's state must not
    // leak into the next.
    QStyleOptionViewItem opt(option);
    // In a disabled view the option is left as it is; in an enabled one the item's own flags
    // choose the palette group.
    if (option.state & QStyle::State_Enabled) {
        QPalette::ColorGroup group = QPalette::Normal;
        if (!(model()->flags(index) & Qt::ItemIsEnabled)) {
            opt.state &= ~QStyle::State_Enabled;
            group = QPalette::Disabled;
        }
        opt.palette.setCurrentColorGroup(group);
    }
    if (hasFocus)
        opt.state |= QStyle::State_HasFocus;
    style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &opt, &painter, this);
    itemDelegateForIndex(index)->paint(&painter, opt, index);
}

bool CanFrameTableView::paintCells(QPaintEvent* event)
{
    if (!drawsItsOwnCells())
        return false;
    can_frame_table_view::RegionCells cellsInRegion(horizontalHeader(), verticalHeader(), event->region());
    // Nothing to draw counts as done, so the table is not asked to paint.
    if (cellsInRegion.empty())
        return true;
    // A span takes its cells out of the table's loop: left to the table.
    if (!cellsInRegion.visit([this](int row, int column) {
            return rowSpan(row, column) == 1 && columnSpan(row, column) == 1;
        }))
        return false;
    ++m_ownPaints;
    auto* cells = qobject_cast<CachedTextDelegate*>(itemDelegate());
    const QAbstractItemModel* m = model();
    const int gridSize = showGrid() ? 1 : 0;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QPainter painter(viewport());
    // Declared after the painter it draws with, so it is destroyed first.
    CachedTextDelegate::Strip strip(*cells, &painter, option);
    const QModelIndex current = currentIndex();
    const bool focused = current.isValid() && (hasFocus() || viewport()->hasFocus());
    cellsInRegion.visit([&](int row, int column) {
        const QModelIndex index = m->index(row, column, rootIndex());
        if (!index.isValid())
            return true;
        // With a grid, a cell in a column of 100 and a row of 20 is drawn 99 by 19, which leaves
        // the line's pixels free.
        option.rect = QRect(columnViewportPosition(column), rowViewportPosition(row),
            columnWidth(column) - gridSize, rowHeight(row) - gridSize);
        const bool hasFocus = focused && index == current;
        // The focused cell needs its focus state drawn, so it skips the strip, as does a cell the
        // strip declines.
        if (!hasFocus && strip.draw(index, option.rect))
            return true;
        // Both paths share one painter, so the pen is put back before the delegate draws with it.
        strip.restorePen();
        paintCellAsTable(painter, option, index, hasFocus);
        return true;
    });
    return true;
}

void CanFrameTableView::fillGrid(QPaintEvent* event)
{
    // The lines the table draws for a solid grid, where it draws them: below
    // each row and right of each column in every rectangle painted, up to
    // the end of the last row and column.
    const QHeaderView* h = horizontalHeader();
    const QHeaderView* v = verticalHeader();
    if (h->count() == 0 || v->count() == 0 || !itemDelegate())
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // The style hint carries the colour as a signed int; the cast restores its unsigned form
    // before it is unpacked.
    const QColor color
        = QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    const bool rightToLeft = isRightToLeft();
    QPainter painter(viewport());
    // With a viewport of 500 and columns of 300 in all, unscrolled, the lines end at x 299 from
    // left to right, and begin at x 200 from right to left.
    const int endX = h->length() - h->offset() - (rightToLeft ? 0 : 1);
    const int endY = v->length() - v->offset() - 1;
    const bool leftTop = style()->styleHint(QStyle::SH_Table_AlwaysDrawLeftTopGridLines, &option, this);
    for (QRect dirty : event->region()) {
        dirty.setBottom(qMin(dirty.bottom(), endY));
        if (rightToLeft)
            dirty.setLeft(qMax(dirty.left(), viewport()->width() - endX));
        else
            dirty.setRight(qMin(dirty.right(), endX));
        if (!dirty.isValid())
            continue;
        int left = h->visualIndexAt(dirty.left());
        int right = h->visualIndexAt(dirty.right());
        // In a mirrored table the left edge lies over the higher column, so the ends are swapped
        // to keep the loop below ascending.
        if (rightToLeft)
            std::swap(left, right);
        if (left == -1)
            left = 0;
        if (right == -1)
            right = h->count() - 1;
        int bottom = v->visualIndexAt(dirty.bottom());
        if (bottom == -1)
            bottom = v->count() - 1;
        const int top = v->visualIndexAt(dirty.top());
        if (top == -1 || top > bottom)
            continue;
        while (bottom > top && v->isSectionHidden(v->logicalIndex(bottom)))
            --bottom;
        for (int i = top; i <= bottom; ++i) {
            const int row = v->logicalIndex(i);
            if (v->isSectionHidden(row))
                continue;
            // The row's last pixel: a row at y 40 with a height of 20 has its line at 59.
            const int y = rowViewportPosition(row) + rowHeight(row) - 1;
            painter.fillRect(QRect(dirty.left(), y, dirty.width(), 1), color);
        }
        for (int i = left; i <= right; ++i) {
            const int column = h->logicalIndex(i);
            if (h->isSectionHidden(column))
                continue;
            // A mirrored column has its line at its left edge instead of its right.
            const int x = columnViewportPosition(column) + (rightToLeft ? 0 : columnWidth(column) - 1);
            painter.fillRect(QRect(x, dirty.top(), 1, dirty.height()), color);
        }
        // The style's lines along the first row and column where a header is hidden.
        if (leftTop && h->isHidden()) {
            const int y = rowViewportPosition(v->logicalIndex(top));
            painter.fillRect(QRect(dirty.left(), y, dirty.width(), 1), color);
        }
        if (leftTop && v->isHidden()) {
            const int column = h->logicalIndex(left);
            const int x = columnViewportPosition(column) + (rightToLeft ? columnWidth(column) : 0);
            painter.fillRect(QRect(x, dirty.top(), 1, dirty.height()), color);
        }
    }
}

void CanFrameTableView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    // Raised before the table's handler runs, so that a shift arriving ahead of the repaint does
    // not move outdated pixels. The handlers below do the same.
    m_paintPending = true;
    QTableView::rowsInserted(parent, start, end);
}

void CanFrameTableView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    m_paintPending = true;
    QTableView::rowsAboutToBeRemoved(parent, start, end);
}

void CanFrameTableView::reset()
{
    // Setting a model resets the view as well, so a new model starts with a full paint due.
    m_paintPending = true;
    QTableView::reset();
}

void CanFrameTableView::scrollContentsBy(int dx, int dy)
{
    // Sideways scrolling comes through here too; dataChanged() tests only the vertical position,
    // so the flag alone holds back a shift in that case.
    m_paintPending = true;
    QTableView::scrollContentsBy(dx, dy);
}

void CanFrameTableView::resizeEvent(QResizeEvent* event)
{
    // A new size can uncover areas that hold no drawn rows yet.
    m_paintPending = true;
    QTableView::resizeEvent(event);
}
