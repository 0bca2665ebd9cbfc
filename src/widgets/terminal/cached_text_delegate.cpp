#include "widgets/terminal/cached_text_delegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QtMath>

#include <algorithm>

int CachedTextDelegate::fontIndex(const QFont& font) const
{
    for (int i = 0; i < m_fonts.size(); ++i)
        if (m_fonts[i] == font)
            return i;
    m_fonts.push_back(font);
    return int(m_fonts.size()) - 1;
}

const CachedTextDelegate::Shaped& CachedTextDelegate::shapedText(const QString& text, const QFont& font) const
{
    Key key { text, fontIndex(font) };
    auto it = m_texts.find(key);
    if (it != m_texts.end())
        return it.value();
    if (m_texts.size() >= kMaxTexts) {
        m_texts.clear();
        m_fonts.clear();
        key.font = fontIndex(font);
    }
    Shaped shaped { QStaticText(text) };
    shaped.text.setTextFormat(Qt::PlainText);
    shaped.text.setPerformanceHint(QStaticText::AggressiveCaching);
    shaped.text.prepare(QTransform(), font);
    ++m_shaped;
    return m_texts.insert(std::move(key), std::move(shaped)).value();
}

bool CachedTextDelegate::fits(
    const Shaped& entry, const QString& text, const QFont& font, const QFontMetricsF& fm, int width)
{
    // Printable ASCII in the font's own glyphs, with no extra spacing: no
    // glyph is wider than the font's widest, so a cell that holds that many
    // of them holds the text (measuring means shaping the text once more).
    const bool plainSpacing = font.letterSpacing() == 0 && font.wordSpacing() == 0;
    const bool ascii = plainSpacing && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() >= 0x20 && c.unicode() < 0x7F;
    });
    if (ascii && qreal(text.size()) * fm.maxWidth() <= width)
        return true;
    if (entry.advance < 0)
        entry.advance = fm.horizontalAdvance(text);
    return entry.advance <= width;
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
    if (lineHeight > textRect.height()) {
        QStyledItemDelegate::paint(painter, option, index); // the style clips it
        return;
    }
    const Shaped& entry = shapedText(opt.text, opt.font);
    if (!fits(entry, opt.text, opt.font, fm, textRect.width())) {
        QStyledItemDelegate::paint(painter, option, index); // the style elides it
        return;
    }
    const QStaticText& shaped = entry.text;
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
