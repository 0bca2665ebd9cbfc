/*
 * Shifts each cell's text to a chosen gap and widens the size hint by the same amount, so the text
 * still fits. The gap is a function asked at every paint and measurement, so it must stay callable
 * for the delegate's life.
 */
#include "widgets/panel/list_gap_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include <utility>

ListGapDelegate::ListGapDelegate(std::function<int()> gap, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_gap(std::move(gap))
{
}

void ListGapDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // Filled over the full cell first, then cleared, or the style would paint it again in the
    // shifted rectangle.
    if (opt.backgroundBrush.style() != Qt::NoBrush)
        painter->fillRect(opt.rect, opt.backgroundBrush);
    opt.backgroundBrush = QBrush();
    // With a gap of 12 and a built-in margin of 3, the edge moves by 9 and the text starts at 12.
    opt.rect.setLeft(opt.rect.left() + m_gap() - builtInMargin(opt));
    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
}

QSize ListGapDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.rwidth() += m_gap() - builtInMargin(opt);
    return size;
}

int ListGapDelegate::builtInMargin(const QStyleOptionViewItem& opt)
{
    const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, &opt, opt.widget) + 1;
}
