#include "widgets/terminal/cached_text_delegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QtMath>

const QStaticText& CachedTextDelegate::shapedText(const QString& text, const QFont& font) const
{
    Key key { text, font };
    auto it = m_texts.find(key);
    if (it != m_texts.end())
        return it.value();
    if (m_texts.size() >= kMaxTexts)
        m_texts.clear();
    QStaticText shaped(text);
    shaped.setTextFormat(Qt::PlainText);
    shaped.setPerformanceHint(QStaticText::AggressiveCaching);
    shaped.prepare(QTransform(), font);
    ++m_shaped;
    return m_texts.insert(std::move(key), std::move(shaped)).value();
}

void CachedTextDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const auto features
        = opt.features & ~QStyleOptionViewItem::ViewItemFeatures(QStyleOptionViewItem::Alternate);
    const bool plain = !opt.text.isEmpty() && features == QStyleOptionViewItem::HasDisplay
        && !(opt.state & QStyle::State_Editing) && opt.direction == Qt::LeftToRight
        && (opt.displayAlignment & Qt::AlignHorizontal_Mask) == Qt::AlignLeft
        && (opt.displayAlignment & Qt::AlignVertical_Mask) == Qt::AlignVCenter
        && !opt.text.contains(QChar::LineSeparator) && !opt.text.contains(QLatin1Char('\n'));
    if (!plain) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // Where and in which pen the style puts the text (its view-item rules):
    // with neither check box nor decoration the text has the whole cell
    // (asking the style would shape the text to measure it).
    const QRect rect = opt.rect;
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = rect.adjusted(margin, 0, -margin, 0);
    // The style's line: its natural width decides eliding, its height is
    // ascent and descent rounded up, and it is centred in the rectangle.
    const QFontMetricsF fm(opt.font);
    const int lineHeight = qCeil(fm.ascent() + fm.descent());
    if (fm.horizontalAdvance(opt.text) > textRect.width() || lineHeight > textRect.height()) {
        QStyledItemDelegate::paint(painter, option, index); // the style elides or clips it
        return;
    }
    const QStaticText& shaped = shapedText(opt.text, opt.font);
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
        group = QPalette::Inactive;
    painter->save();
    painter->setClipRect(opt.rect);
    painter->setPen(opt.palette.color(
        group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(opt.font);
    const QRect line = QStyle::alignedRect(
        Qt::LayoutDirectionAuto, Qt::AlignVCenter, QSize(textRect.width(), lineHeight), textRect);
    painter->drawStaticText(QPointF(textRect.x(), line.top()), shaped);
    painter->restore();
    ++m_cachedDraws;
}
