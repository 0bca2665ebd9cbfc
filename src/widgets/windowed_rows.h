#pragma once

// A long list of rows of one fixed height in a scroll area, of which only the
// rows in view and a margin on either side exist as widgets; the rest of the
// list is spacing of the same height, so the scroll range is the whole list.
// Scrolling past the built rows builds the rows around the new position. A
// list of a hundred thousand devices thus costs a few dozen widgets, and a
// list of a screen or two is built whole. The host's height is bounded by
// Qt's widget size limit (16,777,215 px: some 215,000 rows of 78 px).
//
// It owns what the layout holds: hand it an empty one.

#include <QObject>

#include <functional>

class QScrollArea;
class QSpacerItem;
class QVBoxLayout;
class QWidget;

class WindowedRows : public QObject
{
public:
    // Makes row `index` (0 .. count - 1) as a child of the host; nullptr for
    // a row that cannot be made (its record went since the list was taken):
    // an empty row of the height stands in until the next reset().
    using Factory = std::function<QWidget*(int index, QWidget* host)>;

    WindowedRows(QScrollArea* area, QVBoxLayout* layout, int rowHeight);

    // A new list: the rows around the current position are built again.
    void reset(int count, Factory factory);
    // The rows that exist, top to bottom.
    QList<QWidget*> rows() const;

    // Rows built beyond the view on each side.
    static constexpr int kMargin = 20;

private:
    void follow();
    void build(int first, int last);

    QScrollArea* m_area;
    QVBoxLayout* m_layout;
    int m_rowHeight;
    int m_count = 0;
    int m_first = 0;
    int m_last = 0;
    Factory m_factory;
    QSpacerItem* m_above = nullptr;
    QSpacerItem* m_below = nullptr;
};
