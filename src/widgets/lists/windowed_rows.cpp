#include "widgets/lists/windowed_rows.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <utility>

WindowedRows::WindowedRows(QScrollArea* area, int rowHeight, QWidget* parent)
    : QWidget(parent)
    , m_area(area)
    , m_viewport(area->viewport())
    , m_rowHeight(std::max(1, rowHeight))
    , m_extend(new QTimer(this))
{
    m_extend->setSingleShot(true);
    m_extend->setInterval(0);
    connect(m_extend, &QTimer::timeout, this, [this] {
        const auto [first, last] = inReach();
        build(first, last);
    });
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(m_area->verticalScrollBar(), &QScrollBar::valueChanged, this, &WindowedRows::follow);
    m_viewport->installEventFilter(this);
}

void WindowedRows::setGap(int gap)
{
    m_gap = std::max(0, gap);
}

void WindowedRows::setRowHeight(int height)
{
    m_rowHeight = std::max(1, height);
}

void WindowedRows::setRowHeights(QList<int> heights)
{
    m_heights = std::move(heights);
}

int WindowedRows::rowAt(int y) const
{
    if (!ownHeights())
        return y / pitch();
    if (y < 0)
        return 0;
    return int(std::upper_bound(m_tops.begin(), m_tops.end(), y) - m_tops.begin()) - 1;
}

QSize WindowedRows::sizeHint() const
{
    if (ownHeights())
        return { 0, m_tops.last() - m_gap };
    return { 0, m_count > 0 ? m_count * pitch() - m_gap : 0 };
}

void WindowedRows::reset(int count, Factory factory, Refill refill)
{
    for (QWidget* row : std::as_const(m_built))
        letGo(row);
    m_built.clear();
    m_count = std::max(0, count);
    m_factory = std::move(factory);
    m_refill = std::move(refill);
    m_first = 0;
    m_tops.clear();
    if (m_count > 0 && m_heights.size() == m_count) {
        m_tops.reserve(m_count + 1);
        int top = 0;
        for (const int h : std::as_const(m_heights)) {
            m_tops << top;
            top += std::max(1, h) + m_gap;
        }
        m_tops << top;
    }
    setFixedHeight(sizeHint().height());
    // A list that ends within reach is built whole at once; a longer one
    // shows its first screen before its margins.
    const auto reach = inReach();
    const bool whole = reach.second >= m_count;
    const auto [first, last] = whole ? reach : around(false);
    build(first, last);
    if (!whole)
        m_extend->start();
}

std::pair<int, int> WindowedRows::around(bool withMargin) const
{
    // The viewport in the host's coordinates; before the page is laid out
    // the host may sit anywhere, and a screen from its top is built.
    const QWidget* viewport = m_area->viewport();
    const bool placed = viewport->isAncestorOf(this);
    const int top = placed ? mapFrom(viewport, QPoint(0, 0)).y() : 0;
    const int seen = std::max(viewport->height(), 600);
    const int margin = withMargin ? std::max(seen / 2, kMargin * pitch()) : 0;
    const int first = std::clamp(rowAt(top - margin), 0, m_count);
    const int last = std::clamp(rowAt(top + seen + margin) + 1, first, m_count);
    return { first, last };
}

void WindowedRows::follow()
{
    if (m_count == 0)
        return;
    const QWidget* viewport = m_area->viewport();
    const int top = viewport->isAncestorOf(this) ? mapFrom(viewport, QPoint(0, 0)).y() : 0;
    const int needFirst = std::clamp(rowAt(top), 0, m_count);
    const int needLast = std::clamp(rowAt(top + viewport->height()) + 1, needFirst, m_count);
    if (needFirst >= m_first && needLast <= m_first + int(m_built.size()))
        return;
    const auto [first, last] = inReach();
    build(first, last);
}

void WindowedRows::build(int first, int last)
{
    // Rows still in reach stay as they are; the others show the rows that
    // come into reach (with a refill) or go.
    QList<QWidget*> leaving;
    for (int old = 0; old < m_built.size(); ++old)
        if (m_built[old] && (m_first + old < first || m_first + old >= last))
            leaving << std::exchange(m_built[old], nullptr);
    QList<QWidget*> next;
    next.reserve(last - first);
    for (int i = first; i < last; ++i) {
        const int old = i - m_first;
        if (old >= 0 && old < m_built.size() && m_built[old]) {
            next << std::exchange(m_built[old], nullptr);
            continue;
        }
        QWidget* row = nullptr;
        // A row the refill refuses (an empty stand-in) goes.
        while (m_refill && !row && !leaving.isEmpty()) {
            QWidget* candidate = leaving.takeLast();
            if (m_refill(candidate, i))
                row = candidate;
            else
                letGo(candidate);
        }
        if (!row)
            row = m_factory ? m_factory(i, this) : nullptr;
        if (!row)
            row = new QWidget(this);
        place(row, i);
        row->show();
        next << row;
    }
    for (QWidget* row : std::as_const(leaving))
        letGo(row);
    m_built = std::move(next);
    m_first = first;
}

void WindowedRows::place(QWidget* row, int index) const
{
    row->setGeometry(0, topOf(index), width(), heightOf(index));
}

void WindowedRows::letGo(QWidget* row) const
{
    row->hide();
    row->deleteLater();
}

bool WindowedRows::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport as it was found: the filter hears of events while the
    // area is being taken apart, when it may no longer be asked for it.
    if (watched == m_viewport && event->type() == QEvent::Resize)
        follow();
    return QWidget::eventFilter(watched, event);
}

void WindowedRows::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (int i = 0; i < m_built.size(); ++i)
        place(m_built[i], m_first + i);
    follow();
}

void WindowedRows::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    follow();
}

void WindowedRows::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    follow();
}
