#pragma once

#include <QStyledItemDelegate>

#include <functional>

// Each cell's text `gap` in from its column's left edge (the style's own
// text margin replaced); the row's colour still fills the whole cell. With
// each column its content's width and the gap before it (the last one the
// gap after it too), the table's sides and its columns' contents stand the
// gap apart.
class ListGapDelegate : public QStyledItemDelegate
{
public:
    ListGapDelegate(std::function<int()> gap, QObject* parent);

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // The style draws a cell's text this far in from its text rectangle.
    static int builtInMargin(const QStyleOptionViewItem& opt);

    std::function<int()> m_gap;
};
