/*
 * Places the items in left-to-right rows and tells the surrounding layout how tall those rows came
 * out. setGeometry() runs layOut(), which positions each non-empty item and returns the height
 * used. That height is kept in m_height, which minimumSize() and sizeHint() then report. When it
 * changes, the parent widget is asked for a new layout pass, so the extra or spare height is
 * settled one pass later.
 */
#include "widgets/flow_layout.h"

#include <QWidget>

#include <algorithm>
#include <utility>

FlowLayout::FlowLayout(QWidget* parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent)
    , m_hSpacing(horizontalSpacing)
    , m_vSpacing(verticalSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // The layout owns its items. takeAt() returns null once the list is empty, which ends the
    // loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::setRowAlignment(Qt::Alignment alignment)
{
    // Vertical flags are dropped: layOut() always centres an item vertically in its row.
    m_rowAlignment = alignment & Qt::AlignHorizontal_Mask;
    invalidate();
}

void FlowLayout::setFirstItemLeading(bool leading)
{
    m_firstLeading = leading;
    invalidate();
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

int FlowLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    // value() gives null for an index out of range, which is how callers walking a QLayout find
    // the end.
    return m_items.value(index);
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem* item : m_items)
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    size += QSize(m.left() + m.right(), m.top() + m.bottom());
    // Before the first valid geometry m_height is -1 and the tallest item's minimum stands;
    // afterwards the height of the placed rows replaces it.
    if (m_height >= 0)
        size.setHeight(m_height);
    return size;
}

QSize FlowLayout::sizeHint() const
{
    int width = 0;
    int height = 0;
    int shown = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        width += hint.width();
        height = std::max(height, hint.height());
        ++shown;
    }
    // Gaps count between shown items only: three items 50 wide with a gap of 4 hint 150 + 2 * 4 =
    // 158. The max keeps an empty layout from going negative.
    width += std::max(0, shown - 1) * m_hSpacing;
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), std::max(height + m.top() + m.bottom(), m_height));
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const int height = layOut(rect);
    // An unchanged height must stop here, because updateGeometry() leads to another setGeometry()
    // and the two would otherwise keep calling for each other.
    if (height == m_height || !rect.isValid())
        return;
    // Another number of rows: the parent makes room for them (or takes it
    // back) in its next pass; the width it gives does not depend on it.
    m_height = height;
    if (QWidget* box = parentWidget())
        box->updateGeometry();
}

int FlowLayout::layOut(const QRect& rect) const
{
    using Entry = std::pair<QLayoutItem*, QSize>;
    const QRect area = rect.marginsRemoved(contentsMargins());
    // One past the last pixel, unlike QRect::right(), so that widths can be subtracted from it
    // directly.
    const int right = area.x() + area.width();
    // One row at a time: gather what fits, then place it by the alignment.
    QList<Entry> row;
    int rowWidth = 0;
    int y = area.y();
    int rows = 0;
    const auto closeRow = [&] {
        if (row.isEmpty())
            return;
        int rowHeight = 0;
        for (const Entry& entry : row)
            rowHeight = std::max(rowHeight, entry.second.height());
        const auto place = [&](const Entry& entry, int x) {
            entry.first->setGeometry(
                QRect(QPoint(x, y + (rowHeight - entry.second.height()) / 2), entry.second));
            return x + entry.second.width() + m_hSpacing;
        };
        // The leading item at the left edge; the rest aligned in what is left.
        const bool lead = m_firstLeading && rows == 0;
        const int left = lead ? place(row.first(), area.x()) : area.x();
        // Width of the items after the leading one. With an area of 200, items of 50, 30 and 30
        // and a gap of 4, rowWidth is 118, left is 54 and this is 64; aligned right, they start at
        // 136 and end at 200.
        const int restWidth = rowWidth - (left - area.x());
        int x = left;
        if (m_rowAlignment & Qt::AlignRight)
            x = std::max(left, right - restWidth);
        else if (m_rowAlignment & Qt::AlignHCenter)
            x = left + std::max(0, (right - left - restWidth) / 2);
        for (qsizetype i = lead ? 1 : 0; i < row.size(); ++i)
            x = place(row[i], x);
        y += rowHeight + m_vSpacing;
        ++rows;
        row.clear();
        rowWidth = 0;
    };
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        // Never narrower than the item's minimum, never wider than the area.
        QSize size = item->sizeHint().expandedTo(item->minimumSize()).boundedTo(item->maximumSize());
        // Where the two limits clash the minimum wins: a minimum of 120 in an area of 100 stays
        // 120.
        size.setWidth(std::min(size.width(), std::max(area.width(), item->minimumSize().width())));
        const int needed = row.isEmpty() ? size.width() : rowWidth + m_hSpacing + size.width();
        // An exact fit stays in the row: 48 + 4 + 48 in an area of 100.
        if (!row.isEmpty() && needed > area.width()) {
            closeRow();
            row.append({ item, size });
            rowWidth = size.width();
        } else {
            row.append({ item, size });
            rowWidth = needed;
        }
    }
    closeRow();
    const QMargins m = contentsMargins();
    // y already includes the gap after the last row, so one gap comes off: two rows of 20 with a
    // gap of 4 use 44 plus margins.
    return rows == 0 ? m.top() + m.bottom() : y - m_vSpacing - area.y() + m.top() + m.bottom();
}
