#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRawFont>
#include <QStaticText>
#include <QStyle>
#include <QStyledItemDelegate>

#include <array>
#include <optional>
#include <utility>

// An item delegate that keeps the shaped text of the cells it drew: a list
// whose rows move (new rows at the top) repaints every visible cell each
// time, and shaping the same texts again was most of its painting. A cell
// whose text fits on one line is drawn as the style draws it (background,
// focus, pen from the palette) with the text from the cache; any other cell
// (elided, wrapped, with a decoration or check box, right to left) is left to
// QStyledItemDelegate. The cache is bounded: past kMaxTexts texts it starts afresh.
// A text of hexadecimal digits, spaces, colons and full stops (ids, data,
// times) in a face that shapes those characters alike wherever they stand
// (no kerning, no ligatures between them: a monospace face, and many others
// for digits; checked once per font) is not shaped at all: its run is its
// characters' glyphs side by side, which is what shaping gives, so the new
// rows of a busy CAN list cost no shaping.
// A plain cell whose text comes again within a few rows (a busy list's
// direction, frame kind and time columns repeat their texts from row to row)
// is kept as a picture, drawn once on the cell's own opaque background in the pixel
// format of the surface it is painted on, and then copied to the surface:
// the same pixels, without the background, the pen and the glyphs again.
class CachedTextDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int kMaxTexts = 4096;

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // While set, every cell it draws covers its whole rectangle: a copied
    // picture does, any other cell is filled with `brush` first (what the
    // viewport's own fill would have left beneath it). For a view that does
    // not fill its viewport beneath the cells.
    void setFillUnder(const QBrush& brush) { m_fillUnder = brush; }
    void clearFillUnder() { m_fillUnder = QBrush(); }

    // Cells drawn from the cache and texts shaped since the start (tests).
    qint64 cachedDraws() const { return m_cachedDraws; }
    qint64 shaped() const { return m_shaped; }
    // Texts set from their characters' glyphs, unshaped, since the start (tests).
    qint64 glyphTexts() const { return m_glyphTexts; }
    // Cells copied from a kept picture, and pictures drawn, since the start (tests).
    qint64 pictureDraws() const { return m_pictureDraws; }
    qint64 pictures() const { return m_pictureCount; }
    // The most pictures kept at once: past it they all go.
    static constexpr int kMaxPictures = 64;
    // A text drawn again within this many plain cells gets a picture: one
    // that comes back more rarely would push the others out before use.
    static constexpr int kRecurWithin = 4 * kMaxPictures;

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
    // A shaped text (or, set from its characters' glyphs, its run) and, once
    // asked for, its natural width in its font.
    // A cell's picture: what it was drawn on and with, and the pixels.
    struct Picture {
        QSize size;
        QImage::Format format = QImage::Format_Invalid;
        QRgb background = 0;
        QRgb pen = 0;
        int state = 0;
        int margin = 0;
        QImage image;
    };
    struct Shaped {
        QStaticText text;
        QGlyphRun run; // drawn instead of text where it has glyphs
        mutable qreal advance = -1;
        mutable qint64 lastDraw = -1; // the number of the plain cell last drawn with it
        mutable QList<Picture> pictures; // a few, for the looks it was drawn in
    };
    // The glyphs of the characters of hexadecimal data and times (space,
    // digits, A-F, a-f, colon, full stop) in a font, where its shaping of
    // each depends on no neighbour.
    static constexpr int kHexCharacters = 25;
    struct HexGlyphs {
        bool usable = false;
        QRawFont font;
        std::array<quint32, kHexCharacters> glyphs {};
        std::array<qreal, kHexCharacters> advances {};
        qreal left = 0; // x of the first glyph
        qreal baseline = 0; // y of the glyphs from the text's top
    };
    // A font's measures the cells ask for, taken once (asked of the font
    // at every cell they cost as much as copying its picture).
    struct FontFacts {
        QFontMetricsF metrics;
        int lineHeight = 0; // ascent and descent, rounded up
        qreal maxWidth = 0;
    };
    const FontFacts& fontFacts(const QFont& font) const;
    static HexGlyphs hexGlyphsOf(const QFont& font);
    const HexGlyphs& hexGlyphs(const QFont& font) const;
    const Shaped& shapedText(const QString& text, const QFont& font) const;
    // Whether the text fits in `width` pixels on one line (else the style elides it).
    static bool fits(
        const Shaped& entry, const QString& text, const QFont& font, const FontFacts& facts, int width);
    int fontIndex(const QFont& font) const;
    // Draws the cell's background and text as the style would (opt.text cleared).
    void drawCell(QPainter* painter, const QStyleOptionViewItem& opt, const Shaped& entry, QStyle* style,
        const FontFacts& facts) const;
    // The opaque colour the cell is drawn on, if it is one.
    static std::optional<QRgb> cellBackground(const QStyleOptionViewItem& opt, QStyle::State state);
    // Copies the cell from its picture (drawn first if none fits); false
    // where a copy would not give the pixels drawing gives.
    bool drawPicture(QPainter* painter, const QStyleOptionViewItem& opt, const Shaped& entry, QStyle* style,
        const FontFacts& facts) const;
    void dropPictures() const;

    // Fills a cell beneath what is drawn on it, while a view asks for it.
    void fillUnder(QPainter* painter, const QRect& cell) const;

    QBrush m_fillUnder;
    mutable QList<QFont> m_fonts;
    mutable QList<std::pair<QFont, HexGlyphs>> m_hexFonts; // a handful: kept when the texts go
    mutable QList<std::pair<QFont, FontFacts>> m_fontFacts; // as many
    mutable QHash<Key, Shaped> m_texts;
    mutable qint64 m_cachedDraws = 0;
    mutable qint64 m_shaped = 0;
    mutable qint64 m_glyphTexts = 0;
    mutable qint64 m_pictureDraws = 0;
    mutable qint64 m_pictureCount = 0;
    mutable int m_picturesKept = 0;
    mutable qint64 m_plainDraws = 0;
};
