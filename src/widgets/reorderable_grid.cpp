#include "widgets/reorderable_grid.h"

#include "widgets/light_shadow.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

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
        if (old && !items.contains(old))
            discard(old);
    for (QWidget* w : items)
        if (!m_items.contains(w)) {
            w->setParent(this);
            w->installEventFilter(this);
            w->show();
        }
    m_lazy = false;
    m_keys.clear();
    m_indexOfKey.clear();
    m_built.clear();
    m_pinned.clear();
    m_make = {};
    m_items = items;
    resetDrag();
    relayout();
    updateGeometry();
}

void ReorderableGrid::setLazyItems(QAbstractScrollArea* view, const QStringList& keys, Factory make)
{
    if (view != m_view) {
        if (m_view)
            disconnect(m_view->verticalScrollBar(), nullptr, this, nullptr);
        m_view = view;
        if (view) {
            // A scroll, or a viewport that grows or shrinks, brings other rows in.
            connect(
                view->verticalScrollBar(), &QScrollBar::valueChanged, this, &ReorderableGrid::updateBuilt);
            connect(
                view->verticalScrollBar(), &QScrollBar::rangeChanged, this, &ReorderableGrid::updateBuilt);
        }
    }
    QHash<QString, int> indexOfKey;
    indexOfKey.reserve(keys.size());
    for (int i = 0; i < keys.size(); ++i)
        indexOfKey.insert(keys[i], i);
    for (auto it = m_built.begin(); it != m_built.end();) {
        if (indexOfKey.contains(it.key())) {
            ++it;
            continue;
        }
        discard(it.value());
        m_pinned.remove(it.key());
        it = m_built.erase(it);
    }
    m_lazy = true;
    m_make = std::move(make);
    m_keys = keys;
    m_indexOfKey = std::move(indexOfKey);
    m_items = QList<QWidget*>(keys.size(), nullptr);
    for (auto it = m_built.cbegin(); it != m_built.cend(); ++it)
        m_items[m_indexOfKey.value(it.key())] = it.value();
    resetDrag();
    relayout();
    updateGeometry();
    updateBuilt();
}

void ReorderableGrid::resetDrag()
{
    m_dragIndex = -1;
    m_dragging = false;
    m_scrollingByDrag = false;
    if (m_hold) {
        m_hold->stop();
        m_autoScroll->stop();
    }
}

QWidget* ReorderableGrid::build(int index)
{
    QWidget* w = m_make(index);
    w->setParent(this);
    w->installEventFilter(this);
    w->setGeometry(cellRect(index));
    w->show();
    m_items[index] = w;
    m_built.insert(m_keys[index], w);
    m_chainStale = true;
    return w;
}

void ReorderableGrid::drop(int index)
{
    QWidget* w = m_items[index];
    m_items[index] = nullptr;
    m_built.remove(m_keys[index]);
    discard(w);
}

void ReorderableGrid::discard(QWidget* item)
{
    item->removeEventFilter(this);
    // Deferred: the view may be scrolling in an event the item is still passing on.
    item->hide();
    item->deleteLater();
}

QWidget* ReorderableGrid::ensureBuilt(const QString& key)
{
    const auto at = m_indexOfKey.constFind(key);
    if (!m_lazy || at == m_indexOfKey.cend())
        return nullptr;
    m_pinned.insert(key);
    if (QWidget* w = m_items[*at])
        return w;
    QWidget* w = build(*at);
    updateBuilt(); // its place in the tab chain
    return w;
}

QList<QWidget*> ReorderableGrid::builtItems() const
{
    if (!m_lazy)
        return m_items;
    QList<int> indices;
    for (auto it = m_built.cbegin(); it != m_built.cend(); ++it)
        indices << m_indexOfKey.value(it.key());
    std::sort(indices.begin(), indices.end());
    QList<QWidget*> out;
    for (int i : std::as_const(indices))
        out << m_items[i];
    return out;
}

void ReorderableGrid::updateBuilt()
{
    // An item built or hidden may move the view again (the focus leaving a
    // hidden item scrolls to the next one): that pass runs after this one.
    if (m_updatingBuilt) {
        m_builtAgain = true;
        return;
    }
    m_updatingBuilt = true;
    do {
        m_builtAgain = false;
        updateBuiltOnce();
    } while (m_builtAgain);
    m_updatingBuilt = false;
}

void ReorderableGrid::updateBuiltOnce()
{
    if (!m_lazy || !m_view || width() <= 0 || !isVisible() || m_items.isEmpty())
        return;
    QWidget* viewport = m_view->viewport();
    const QRect seen(mapFrom(viewport, QPoint(0, 0)), viewport->size());
    const int rowHeight = itemHeight(width()) + m_spacing;
    const int rows = (count() + m_columns - 1) / m_columns;
    const int top = seen.top() >= 0 ? seen.top() / rowHeight : -1;
    const int bottom = seen.bottom() >= 0 ? seen.bottom() / rowHeight : -1;
    // Far rows go first: what is built stays a few screens' worth.
    // The item holding the focus stays, so that the keyboard keeps its place.
    QWidget* focus = QApplication::focusWidget();
    const QStringList built = m_built.keys();
    for (const QString& key : built) {
        const int i = m_indexOfKey.value(key);
        const int row = i / m_columns;
        QWidget* w = m_items[i];
        if ((row < top - kKeepMargin || row > bottom + kKeepMargin) && !m_pinned.contains(key)
            && i != m_dragIndex && !(focus && (focus == w || w->isAncestorOf(focus)))) {
            drop(i);
        }
    }
    const int first = std::max(0, top - kBuildMargin);
    const int last = std::min(rows - 1, bottom + kBuildMargin);
    for (int row = first; row <= last; ++row)
        for (int i = row * m_columns; i < std::min(count(), (row + 1) * m_columns); ++i)
            if (!m_items[i])
                build(i);
    if (!m_chainStale)
        return;
    m_chainStale = false;
    // Items built out of order (a scroll up, one asked for) take their
    // cells' places in the tab chain.
    // An item may take no focus itself but hold controls that do (a card's
    // buttons): the chain is made of those.
    QList<QWidget*> chain;
    for (QWidget* item : builtItems()) {
        if (item->focusPolicy() != Qt::NoFocus)
            chain << item;
        for (QWidget* w : item->findChildren<QWidget*>())
            if (w->focusPolicy() != Qt::NoFocus)
                chain << w;
    }
    for (int i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void ReorderableGrid::setColumnCount(int columns)
{
    columns = m_longPress ? 1 : std::max(1, columns);
    if (columns == m_columns)
        return;
    m_columns = columns;
    relayout();
    updateGeometry();
    updateBuilt();
}

void ReorderableGrid::setSpacing(int spacing)
{
    m_spacing = spacing;
    relayout();
    updateGeometry();
}

void ReorderableGrid::setAspectRatio(double ratio)
{
    if (ratio == m_ratio)
        return;
    m_ratio = ratio;
    relayout();
    updateGeometry();
    // Rows of another height bring other rows into view.
    updateBuilt();
}

void ReorderableGrid::setItemShadow(double radius, int blur)
{
    m_shadowRadius = radius;
    m_shadowBlur = blur;
    update();
}

void ReorderableGrid::paintEvent(QPaintEvent* e)
{
    QWidget::paintEvent(e);
    if (m_shadowRadius < 0)
        return;
    // Under each item in view, spilling into the spacing around it.
    QPainter p(this);
    for (QWidget* item : m_items)
        if (item && item->isVisible() && item->geometry().adjusted(-8, -8, 8, 8).intersects(e->rect()))
            paintLightShadow(p, QRectF(item->geometry()), m_shadowRadius, m_shadowBlur);
}

int ReorderableGrid::itemHeight(int width) const
{
    const double itemWidth = (width - (m_columns - 1) * m_spacing) / double(m_columns);
    return std::max(1, int(std::floor(itemWidth / m_ratio)));
}

int ReorderableGrid::heightForWidth(int width) const
{
    const int rows = (count() + m_columns - 1) / m_columns;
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
    if (m_lazy) {
        for (auto it = m_built.cbegin(); it != m_built.cend(); ++it) {
            const int i = m_indexOfKey.value(it.key());
            if (!(m_dragging && i == m_dragIndex))
                it.value()->setGeometry(cellRect(i));
        }
        return;
    }
    for (int i = 0; i < m_items.size(); ++i)
        if (!(m_dragging && i == m_dragIndex))
            m_items[i]->setGeometry(cellRect(i));
}

void ReorderableGrid::resizeEvent(QResizeEvent*)
{
    relayout();
    updateBuilt();
}

void ReorderableGrid::showEvent(QShowEvent*)
{
    updateBuilt();
}

void ReorderableGrid::setLongPressMode(QAbstractScrollArea* scroll)
{
    m_longPress = true;
    m_scroll = scroll;
    if (!m_hold) {
        m_hold = new QTimer(this);
        m_hold->setSingleShot(true);
        m_hold->setTimerType(Qt::PreciseTimer); // never before the 500 ms are up
        m_hold->setInterval(kLongPressMs);
        connect(m_hold, &QTimer::timeout, this, &ReorderableGrid::pickUp);
        m_autoScroll = new QTimer(this);
        m_autoScroll->setInterval(kAutoScrollTickMs);
        connect(m_autoScroll, &QTimer::timeout, this, &ReorderableGrid::autoScrollTick);
    }
    if (!m_clock) {
        auto steady = std::make_shared<QElapsedTimer>();
        steady->start();
        m_clock = [steady] { return steady->elapsed(); };
    }
    m_columns = 1;
    // The press lands on a control inside an item (a card and its parts): the
    // gesture is watched before any of them, as it passes the application.
    qApp->installEventFilter(this);
    relayout();
    updateGeometry();
}

void ReorderableGrid::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

bool ReorderableGrid::isAutoScrolling() const
{
    return m_autoScroll && m_autoScroll->isActive();
}

void ReorderableGrid::pickUp()
{
    if (m_dragIndex < 0 || m_dragIndex >= m_items.size() || m_scrollingByDrag)
        return;
    m_dragging = true;
    m_items[m_dragIndex]->raise();
    // The auto-scroll waits for the first move of the drag.
    m_dragGlobal.reset();
    m_lastDragUpdate = m_clock();
    m_autoScroll->start();
    emit dragStarted(m_dragIndex);
}

void ReorderableGrid::followPointer()
{
    if (m_dragging && m_dragGlobal && m_dragIndex >= 0 && m_dragIndex < m_items.size())
        m_items[m_dragIndex]->move(mapFromGlobal(*m_dragGlobal) - m_grabOffset);
}

void ReorderableGrid::autoScrollTick()
{
    if (!m_dragging || !m_dragGlobal || !m_scroll)
        return;
    if (m_clock() - m_lastDragUpdate > kAutoScrollIdleMs) {
        m_autoScroll->stop(); // a pointer held still ends it
        return;
    }
    const int y = window()->mapFromGlobal(*m_dragGlobal).y();
    QScrollBar* bar = m_scroll->verticalScrollBar();
    int value = bar->value();
    if (y < kAutoScrollEdge)
        value -= kAutoScrollStep;
    else if (y > window()->height() - kAutoScrollEdge)
        value += kAutoScrollStep;
    else
        return;
    bar->setValue(std::clamp(value, bar->minimum(), bar->maximum()));
    followPointer();
}

bool ReorderableGrid::longPressFilter(QWidget* item, int index, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton)
            return false;
        m_dragIndex = index;
        m_dragging = false;
        m_scrollingByDrag = false;
        // The press may land on a control inside the item: positions go by the screen.
        m_pressGlobal = e->globalPosition().toPoint();
        m_pressPos = mapFromGlobal(m_pressGlobal);
        m_grabOffset = item->mapFromGlobal(m_pressGlobal);
        m_scrollAtPress = m_scroll ? m_scroll->verticalScrollBar()->value() : 0;
        m_hold->start();
        return false;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (m_dragIndex < 0 || !(e->buttons() & Qt::LeftButton))
            return false;
        const QPoint global = e->globalPosition().toPoint();
        if (m_dragging) {
            m_dragGlobal = global;
            m_lastDragUpdate = m_clock();
            followPointer();
            return true;
        }
        const QPoint delta = global - m_pressGlobal;
        if (!m_scrollingByDrag && delta.manhattanLength() >= QApplication::startDragDistance()) {
            m_scrollingByDrag = true;
            m_hold->stop();
        }
        if (m_scrollingByDrag && m_scroll)
            m_scroll->verticalScrollBar()->setValue(m_scrollAtPress - delta.y());
        return m_scrollingByDrag;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton || m_dragIndex < 0)
            return false;
        m_hold->stop();
        m_autoScroll->stop();
        const bool dragged = m_dragging;
        const bool scrolled = m_scrollingByDrag;
        const int from = m_dragIndex;
        m_dragging = m_scrollingByDrag = false;
        m_dragIndex = -1;
        m_dragGlobal.reset();
        if (!dragged)
            return scrolled; // a drag of the list is not a click either
        const int to = indexAt(mapFromGlobal(e->globalPosition().toPoint()));
        relayout();
        if (to >= 0)
            emit reordered(from, to);
        return true;
    }
    default:
        return false;
    }
}

bool ReorderableGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (m_longPress) {
        const auto type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove
            && type != QEvent::MouseButtonRelease)
            return false;
        // The item the watched widget lies in, if any.
        auto* w = qobject_cast<QWidget*>(watched);
        while (w && w->parentWidget() != this)
            w = w->parentWidget();
        const int index = w ? int(m_items.indexOf(w)) : -1;
        // A drag goes on while the pointer is over another item or none.
        if (index < 0 && !(m_dragIndex >= 0 && type != QEvent::MouseButtonPress))
            return false;
        if (index < 0 && !qobject_cast<QWidget*>(watched))
            return false;
        return longPressFilter(
            index >= 0 ? w : m_items.value(m_dragIndex), index >= 0 ? index : m_dragIndex, event);
    }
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
