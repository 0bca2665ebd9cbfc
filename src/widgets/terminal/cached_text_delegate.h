#pragma once

#include <QFont>
#include <QHash>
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
    struct Key {
        QString text;
        QFont font;
        bool operator==(const Key& o) const { return text == o.text && font == o.font; }
    };
    friend size_t qHash(const Key& k, size_t seed) { return qHashMulti(seed, k.text, k.font.key()); }
    const QStaticText& shapedText(const QString& text, const QFont& font) const;

    mutable QHash<Key, QStaticText> m_texts;
    mutable qint64 m_cachedDraws = 0;
    mutable qint64 m_shaped = 0;
};
