#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QStaticText>
#include <QStyledItemDelegate>

// An item delegate that keeps the shaped text of the cells it drew: a list
// whose rows move (new rows at the top) repaints every visible cell each
// time, and shaping the same texts again was most of its painting. A cell
// whose text fits on one line is drawn as the style draws it (background,
// focus, pen from the palette) with the text from the cache; any other cell
// (elided, wrapped, with a decoration or check box, right to left) is left to
// QStyledItemDelegate. The cache is bounded: past kMaxTexts texts it starts afresh.
class CachedTextDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int kMaxTexts = 4096;

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Cells drawn from the cache and texts shaped since the start (tests).
    qint64 cachedDraws() const { return m_cachedDraws; }
    qint64 shaped() const { return m_shaped; }

private:
    // A text in one of the fonts seen (an index into m_fonts: a view paints
    // in a handful, and hashing a font's description on every lookup cost
    // more than the lookup).
    struct Key {
        QString text;
        int font = 0;
        bool operator==(const Key& o) const { return font == o.font && text == o.text; }
    };
    friend size_t qHash(const Key& k, size_t seed) { return qHashMulti(seed, k.text, k.font); }
    // A shaped text and, once asked for, its natural width in its font.
    struct Shaped {
        QStaticText text;
        mutable qreal advance = -1;
    };
    const Shaped& shapedText(const QString& text, const QFont& font) const;
    // Whether the text fits in `width` pixels on one line (else the style elides it).
    static bool fits(
        const Shaped& entry, const QString& text, const QFont& font, const QFontMetricsF& fm, int width);
    int fontIndex(const QFont& font) const;

    mutable QList<QFont> m_fonts;
    mutable QHash<Key, Shaped> m_texts;
    mutable qint64 m_cachedDraws = 0;
    mutable qint64 m_shaped = 0;
};
