#pragma once

#include <QLayout>
#include <QList>

// Lays its items out in rows, left to right, starting a new row where the
// next item would pass the right edge; each row is aligned as set (left,
// right or centred) and the rows are as high as their tallest item.
//
// Its width hint is every item in one row, its minimum the widest item, so a
// parent that has less room than one row gives it gets more rows instead of
// items past its edge. Its minimum height is that of the rows at the width it
// was last given: when that changes it asks its widget's parent to lay out
// again. (It does not report a height for width: box layouts would take that
// as a fixed height and hand it on as one, up to the window, squeezing its
// neighbours.)
class FlowLayout : public QLayout
{
public:
    explicit FlowLayout(QWidget* parent = nullptr, int horizontalSpacing = 4, int verticalSpacing = 4);
    ~FlowLayout() override;

    // Qt::AlignLeft (at start), Qt::AlignRight or Qt::AlignHCenter for every row.
    void setRowAlignment(Qt::Alignment alignment);
    // The first item keeps the first row's left edge (a title), the rest of
    // that row aligns as set in the room beside it.
    void setFirstItemLeading(bool leading);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items in rect, row under row; returns the height used.
    int layOut(const QRect& rect) const;

    QList<QLayoutItem*> m_items;
    int m_hSpacing;
    int m_vSpacing;
    Qt::Alignment m_rowAlignment = Qt::AlignLeft;
    bool m_firstLeading = false;
    int m_height = -1; // at the last width given (-1: one row, before any)
};
