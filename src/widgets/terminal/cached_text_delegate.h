#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPen>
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

private:
    struct Shaped;
    struct FontFacts;

public:
    // The cells of one paint of a view, drawn straight from the model: what
    // every cell of the paint shares (style, margin, pen, background, the
    // surface and whether copies are exact on it) is taken once, and a plain
    // cell then costs its data, a look-up and a copy of its picture, or of
    // its look's blank picture and its glyphs. Each cell comes out as paint()
    // would draw it, given the view's option with the cell's rectangle; a
    // cell it does not draw so (not plain, no exact copy, a picture yet to
    // draw) it leaves to the caller, which has paint() draw it.
    class Strip
    {
    public:
        // `base`: the view's item option for the paint (no selection, focus
        // or hover in it).
        Strip(const CachedTextDelegate& cells, QPainter* painter, const QStyleOptionViewItem& base);
        ~Strip();
        Strip(const Strip&) = delete;
        Strip& operator=(const Strip&) = delete;
        // Whether any cell can be drawn straight on this painter.
        bool usable() const { return m_usable; }
        // Draws the cell at `rect`; false: nothing drawn, the caller draws it.
        bool draw(const QModelIndex& index, const QRect& rect);
        // Gives the painter back its pen, before the caller draws a cell.
        void restorePen();

    private:
        // The cell's text where it is one plain line; else null.
        static const QString* plainText(const QVariant& display);
        // The cell's font as the option resolves it against the view's; null:
        // a value that is not a font.
        const QFont* cellFont(const QVariant& fontValue);
        // The cell's own opaque background or the view's fill; none: a
        // background the strip cannot draw beneath glyphs.
        std::optional<QRgb> opaqueBackground(const QVariant& backgroundValue) const;
        // Draws the look's blank cell and the text's glyphs; false: the glyphs
        // would leave the cell, or no blank could be made.
        bool drawGlyphs(const QModelIndex& index, const QRect& rect, const QRect& textRect,
            const Shaped& entry, const FontFacts& facts, QRgb background, QRgb pen);

        const CachedTextDelegate& m_cells;
        QPainter* m_painter;
        const QStyleOptionViewItem& m_base;
        QStyle* m_style = nullptr;
        bool m_usable = false;
        QImage::Format m_format = QImage::Format_Invalid;
        int m_margin = 0; // the style's focus margin
        int m_state = 0; // the states a picture is drawn in
        std::optional<QRgb> m_viewFill; // beneath cells without a background of their own
        QRgb m_pen = 0; // the palette's text pen for the paint
        QRgb m_painterPen = 0; // the pen set on the painter, if set
        bool m_penSet = false;
        QPen m_originalPen;
        // The last font a cell's data gave and its resolved form.
        QFont m_modelFont;
        QFont m_resolved;
        bool m_hasModelFont = false;
    };

    // Cells drawn from the cache and texts shaped since the start (tests).
    qint64 cachedDraws() const { return m_cachedDraws; }
    qint64 shaped() const { return m_shaped; }
    // Texts set from their characters' glyphs, unshaped, since the start (tests).
    qint64 glyphTexts() const { return m_glyphTexts; }
    // Cells copied from a kept picture, and pictures drawn, since the start (tests).
    qint64 pictureDraws() const { return m_pictureDraws; }
    qint64 pictures() const { return m_pictureCount; }
    // Cells a view drew straight through a Strip since the start (tests).
    qint64 stripDraws() const { return m_stripDraws; }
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
        std::optional<QRgb> uniform = std::nullopt; // a blank of one colour is filled, not copied
    };
    struct Shaped {
        // (None for a run: an empty static text allocates all the same, a
        // cost at every new row of a busy list.)
        std::optional<QStaticText> text;
        QGlyphRun run; // drawn instead of text where it has glyphs
        mutable qreal advance = -1;
        mutable qint64 lastDraw = -1; // the number of the plain cell last drawn with it
        mutable QList<Picture> pictures; // a few, for the looks it was drawn in
        QRectF ink; // the run's glyphs' ink, from the text's top left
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
        std::array<QRectF, kHexCharacters> inks {}; // each glyph's ink from its origin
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
    // A picture that matches a cell's look, if one is kept.
    static const Picture* pictureFor(const Shaped& entry, QSize size, QImage::Format format, QRgb background,
        QRgb pen, int state, int margin);
    // The blank cell of a look (its background as the style draws it, no
    // text), drawn from `opt` when none is kept.
    const Picture* blankFor(const QStyleOptionViewItem& opt, QImage::Format format, QRgb background,
        int state, int margin, QStyle* style, const FontFacts& facts) const;
    const Picture* findBlank(QSize size, QImage::Format format, QRgb background, int state, int margin) const;
    // Whether copied pictures give the pixels drawing gives on this painter,
    // and the surface's format if so.
    static std::optional<QImage::Format> copyableSurface(QPainter* painter);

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
    mutable qint64 m_stripDraws = 0;
    mutable QList<Picture> m_blanks; // a handful: a look per column and stripe
};
