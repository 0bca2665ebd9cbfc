#include "widgets/reorderable_grid.h"

#include <QApplication>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

ReorderableGrid::ReorderableGrid(QWidget* parent)
    : QWidget(parent)
{
    // Not Fixed: a fixed policy caps the height at sizeHint(), which is worked
    // out for the width the grid had before the layout resized it, and the
    // layout then centres the too-short grid in the room it was given.
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
}

void ReorderableGrid::setItems(const QList<QWidget*>& items)
{
    for (QWidget* old : std::as_const(m_items))
        if (!items.contains(old)) {
            old->removeEventFilter(this);
            old->deleteLater();
            old->hide();
        }
    for (QWidget* w : items)
        if (!m_items.contains(w)) {
            w->setParent(this);
            w->installEventFilter(this);
            w->show();
        }
    m_items = items;
    m_dragIndex = -1;
    m_dragging = false;
    relayout();
    updateGeometry();
}

void ReorderableGrid::setColumnCount(int columns)
{
    columns = std::max(1, columns);
    if (columns == m_columns)
        return;
    m_columns = columns;
    relayout();
    updateGeometry();
}

void ReorderableGrid::setSpacing(int spacing)
{
    m_spacing = spacing;
    relayout();
    updateGeometry();
}

void ReorderableGrid::setAspectRatio(double ratio)
{
    m_ratio = ratio;
    relayout();
    updateGeometry();
}

int ReorderableGrid::itemHeight(int width) const
{
    const double itemWidth = (width - (m_columns - 1) * m_spacing) / double(m_columns);
    return std::max(1, int(std::floor(itemWidth / m_ratio)));
}

int ReorderableGrid::heightForWidth(int width) const
{
    const int rows = (int(m_items.size()) + m_columns - 1) / m_columns;
    if (rows == 0)
        return 0;
    return rows * itemHeight(width) + (rows - 1) * m_spacing;
}

QSize ReorderableGrid::sizeHint() const
{
    const int w = width() > 0 ? width() : 800;
    return { w, heightForWidth(w) };
}

QRect ReorderableGrid::cellRect(int index) const
{
    const double itemWidth = (width() - (m_columns - 1) * m_spacing) / double(m_columns);
    const int h = itemHeight(width());
    const int row = index / m_columns, col = index % m_columns;
    const int x = int(std::round(col * (itemWidth + m_spacing)));
    const int x2 = int(std::round(col * (itemWidth + m_spacing) + itemWidth));
    return QRect(x, row * (h + m_spacing), x2 - x, h);
}

int ReorderableGrid::indexAt(const QPoint& pos) const
{
    if (m_items.isEmpty())
        return -1;
    const double itemWidth = (width() - (m_columns - 1) * m_spacing) / double(m_columns);
    const int h = itemHeight(width());
    const int col = std::clamp(int(pos.x() / (itemWidth + m_spacing)), 0, m_columns - 1);
    const int row = std::max(0, pos.y() / (h + m_spacing));
    return std::clamp(row * m_columns + col, 0, int(m_items.size()) - 1);
}

void ReorderableGrid::relayout()
{
    for (int i = 0; i < m_items.size(); ++i)
        if (!(m_dragging && i == m_dragIndex))
            m_items[i]->setGeometry(cellRect(i));
}

void ReorderableGrid::resizeEvent(QResizeEvent*)
{
    relayout();
}

bool ReorderableGrid::eventFilter(QObject* watched, QEvent* event)
{
    auto* item = qobject_cast<QWidget*>(watched);
    const int index = item ? int(m_items.indexOf(item)) : -1;
    if (index < 0)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) {
            m_dragIndex = index;
            m_dragging = false;
            m_pressPos = item->mapTo(this, e->position().toPoint());
            m_grabOffset = e->position().toPoint();
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (m_dragIndex < 0 || !(e->buttons() & Qt::LeftButton))
            return false;
        const QPoint pos = item->mapTo(this, e->position().toPoint());
        if (!m_dragging && (pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
            m_dragging = true;
            m_items[m_dragIndex]->raise();
        }
        if (m_dragging) {
            m_items[m_dragIndex]->move(pos - m_grabOffset);
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton || m_dragIndex < 0)
            return false;
        const bool dragged = m_dragging;
        const int from = m_dragIndex;
        m_dragging = false;
        m_dragIndex = -1;
        if (!dragged)
            return false;
        const int to = indexAt(item->mapTo(this, e->position().toPoint()));
        relayout();
        if (to >= 0 && to != from)
            emit reordered(from, to);
        return true; // a drag is not a click
    }
    default:
        return false;
    }
}
