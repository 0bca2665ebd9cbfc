/*
 * Keeps the layout in a fixed shape of spacer, built rows, spacer and stretch, and swaps the rows
 * between the two spacers as the scroll bar moves. reset() takes a new count and factory and
 * builds at once; follow() runs on each change of the bar's value and builds when the view leaves
 * the built range. Both pass build() a half-open range of row numbers, first included and last
 * not.
 */
#include "widgets/windowed_rows.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

WindowedRows::WindowedRows(QScrollArea* area, QVBoxLayout* layout, int rowHeight)
    : QObject(area)
    , m_area(area)
    , m_layout(layout)
    , m_rowHeight(std::max(1, rowHeight))
{
    m_layout->setSpacing(0);
    m_above = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_below = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_layout->addSpacerItem(m_above);
    m_layout->addSpacerItem(m_below);
    m_layout->addStretch();
    connect(m_area->verticalScrollBar(), &QScrollBar::valueChanged, this, &WindowedRows::follow);
}

void WindowedRows::reset(int count, Factory factory)
{
    m_count = std::max(0, count);
    m_factory = std::move(factory);
    const int top = m_area->verticalScrollBar()->value() / m_rowHeight;
    // A list that shrank below the scroll position builds no row: with top 100 and a count of 30,
    // both ends clamp to 30. Once the bar's value drops with its range, follow() builds the tail.
    const int first = std::clamp(top - kMargin, 0, m_count);
    build(first, std::min(m_count, top + m_area->viewport()->height() / m_rowHeight + 1 + kMargin));
}

void WindowedRows::follow()
{
    const int top = m_area->verticalScrollBar()->value() / m_rowHeight;
    const int bottom = std::min(m_count, top + m_area->viewport()->height() / m_rowHeight + 1);
    // With rows of 50 px, a view of 500 px and the bar at 2000, top is 40, bottom 51 and rows 20
    // to 70 get built. Nothing is rebuilt until top falls below 20 or bottom passes 71.
    if (top >= m_first && bottom <= m_last)
        return;
    build(std::clamp(top - kMargin, 0, m_count), std::min(m_count, bottom + kMargin));
}

void WindowedRows::build(int first, int last)
{
    // Items: the space above, the rows, the space below, the stretch.
    while (m_layout->count() > 3) {
        QLayoutItem* item = m_layout->takeAt(1);
        // takeAt() gives up the item but leaves its widget alive, so both are deleted. Pointers
        // from rows() end here.
        delete item->widget();
        delete item;
    }
    m_first = first;
    m_last = std::max(first, last);
    QWidget* host = m_layout->parentWidget();
    for (int i = m_first; i < m_last; ++i) {
        QWidget* row = m_factory(i, host);
        if (!row) {
            row = new QWidget(host);
            row->setFixedHeight(m_rowHeight);
        }
        m_layout->insertWidget(1 + i - m_first, row);
    }
    // changeSize() does not tell the layout, hence the invalidate() below. For 1000 rows of 50 px
    // with 20 to 70 built: 1000 above, 2550 of rows and 46450 below make 50000.
    m_above->changeSize(0, m_first * m_rowHeight, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_below->changeSize(0, (m_count - m_last) * m_rowHeight, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_layout->invalidate();
}

QList<QWidget*> WindowedRows::rows() const
{
    QList<QWidget*> out;
    for (int i = 0; i < m_layout->count(); ++i)
        if (QWidget* w = m_layout->itemAt(i)->widget())
            out << w;
    return out;
}
