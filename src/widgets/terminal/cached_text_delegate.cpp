#include "widgets/terminal/cached_text_delegate.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>

int CachedTextDelegate::fontIndex(const QFont& font) const
{
    for (int i = 0; i < m_fonts.size(); ++i)
        if (m_fonts[i] == font)
            return i;
    m_fonts.push_back(font);
    return int(m_fonts.size()) - 1;
}

namespace
{

// The characters of hexadecimal data (a CAN list's ids and bytes) and of
// clock times (its time column).
constexpr QLatin1StringView kHexAlphabet(" 0123456789ABCDEFabcdef:.");

// Each ASCII character's place in the alphabet, -1 where it has none (looked
// up for every character of every new row's texts).
constexpr std::array<qint8, 128> kHexPlaces = [] {
    std::array<qint8, 128> places {};
    places.fill(-1);
    for (qsizetype i = 0; i < kHexAlphabet.size(); ++i)
        places[size_t(kHexAlphabet[i].unicode())] = qint8(i);
    return places;
}();

int hexPlace(QChar c)
{
    return c.unicode() < 0x80 ? kHexPlaces[c.unicode()] : -1;
}

bool hexText(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return hexPlace(c) >= 0; });
}

// Every ordered pair of those characters, side by side.
QString everyHexPair()
{
    QString out;
    out.reserve(2 * kHexAlphabet.size() * kHexAlphabet.size());
    for (const QChar a : kHexAlphabet)
        for (const QChar b : kHexAlphabet)
            out.append(a).append(b);
    return out;
}

}

CachedTextDelegate::HexGlyphs CachedTextDelegate::hexGlyphsOf(const QFont& font)
{
    static_assert(kHexAlphabet.size() == kHexCharacters);
    HexGlyphs out;
    // (Whether a face is monospace is not asked: fontconfig does not say so
    // of every one, and the layout below is what decides.)
    // Laid out as QStaticText lays out a plain text (one line, leading
    // included), on one line: each character must take the same glyph and
    // advance after every other, and all sit on one baseline.
    const QString probe = everyHexPair();
    QTextLayout layout(probe, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1)
        return out;
    const QList<quint32> glyphs = runs[0].glyphIndexes();
    const QList<QPointF> positions = runs[0].positions();
    if (glyphs.size() != probe.size() || positions.size() != probe.size())
        return out;
    std::array<bool, kHexCharacters> seen {};
    for (qsizetype i = 0; i + 1 < probe.size(); ++i) {
        const int c = hexPlace(probe[i]);
        const qreal advance = positions[i + 1].x() - positions[i].x();
        if (positions[i].y() != positions[0].y())
            return out;
        if (!seen[size_t(c)]) {
            seen[size_t(c)] = true;
            out.glyphs[size_t(c)] = glyphs[i];
            out.advances[size_t(c)] = advance;
        } else if (out.glyphs[size_t(c)] != glyphs[i] || out.advances[size_t(c)] != advance) {
            return out;
        }
    }
    if (!std::all_of(seen.begin(), seen.end(), [](bool s) { return s; }))
        return out;
    out.font = runs[0].rawFont();
    for (int c = 0; c < kHexCharacters; ++c)
        out.inks[size_t(c)] = out.font.boundingRect(out.glyphs[size_t(c)]);
    out.left = positions[0].x();
    out.baseline = positions[0].y();
    out.usable = true;
    return out;
}

const CachedTextDelegate::HexGlyphs& CachedTextDelegate::hexGlyphs(const QFont& font) const
{
    for (const auto& [seen, glyphs] : m_hexFonts)
        if (seen == font)
            return glyphs;
    if (m_hexFonts.size() >= 16)
        m_hexFonts.clear();
    m_hexFonts.append({ font, hexGlyphsOf(font) });
    return m_hexFonts.last().second;
}

const CachedTextDelegate::FontFacts& CachedTextDelegate::fontFacts(const QFont& font) const
{
    for (const auto& [seen, facts] : m_fontFacts)
        if (seen == font)
            return facts;
    if (m_fontFacts.size() >= 16)
        m_fontFacts.clear();
    const QFontMetricsF fm(font);
    m_fontFacts.append({ font, FontFacts { fm, qCeil(fm.ascent() + fm.descent()), fm.maxWidth() } });
    return m_fontFacts.last().second;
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
        m_picturesKept = 0;
        key.font = fontIndex(font);
    }
    Shaped shaped;
    if (const HexGlyphs& hex = hexGlyphs(font); hex.usable && hexText(text)) {
        QList<quint32> glyphs;
        QList<QPointF> positions;
        glyphs.reserve(text.size());
        positions.reserve(text.size());
        qreal x = hex.left;
        for (const QChar c : text) {
            const auto at = size_t(hexPlace(c));
            // A glyph without ink (a space) draws nothing: the run leaves it
            // out, and the painter looks up fewer glyphs.
            if (const QRectF& ink = hex.inks[at]; !ink.isEmpty()) {
                glyphs.append(hex.glyphs[at]);
                positions.append(QPointF(x, hex.baseline));
                shaped.ink |= ink.translated(x, hex.baseline);
            }
            x += hex.advances[at];
        }
        shaped.run.setRawFont(hex.font);
        shaped.run.setGlyphIndexes(glyphs);
        shaped.run.setPositions(positions);
        // Its width is its glyphs' advances: measuring it would shape it.
        shaped.advance = x - hex.left;
        ++m_glyphTexts;
    } else {
        QStaticText& staticText = shaped.text.emplace(text);
        staticText.setTextFormat(Qt::PlainText);
        staticText.setPerformanceHint(QStaticText::AggressiveCaching);
        staticText.prepare(QTransform(), font);
        ++m_shaped;
    }
    return m_texts.insert(std::move(key), std::move(shaped)).value();
}

bool CachedTextDelegate::fits(
    const Shaped& entry, const QString& text, const QFont& font, const FontFacts& facts, int width)
{
    // Printable ASCII in the font's own glyphs, with no extra spacing: no
    // glyph is wider than the font's widest, so a cell that holds that many
    // of them holds the text (measuring means shaping the text once more).
    const bool plainSpacing = font.letterSpacing() == 0 && font.wordSpacing() == 0;
    const bool ascii = plainSpacing && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() >= 0x20 && c.unicode() < 0x7F;
    });
    if (ascii && qreal(text.size()) * facts.maxWidth <= width)
        return true;
    if (entry.advance < 0)
        entry.advance = facts.metrics.horizontalAdvance(text);
    return entry.advance <= width;
}

std::optional<QRgb> CachedTextDelegate::cellBackground(const QStyleOptionViewItem& opt, QStyle::State state)
{
    // A background of its own, opaque, hides whatever lies under the cell.
    const QBrush& own = opt.backgroundBrush;
    if (own.style() == Qt::SolidPattern)
        return own.color().alpha() == 255 ? std::optional<QRgb>(own.color().rgba()) : std::nullopt;
    if (own.style() != Qt::NoBrush || (opt.features & QStyleOptionViewItem::Alternate)
        || (state & QStyle::State_MouseOver))
        return std::nullopt;
    // Else the view's own fill, where it is one opaque colour.
    const auto* area = qobject_cast<const QAbstractScrollArea*>(opt.widget);
    const QWidget* viewport = area ? area->viewport() : nullptr;
    if (!viewport || !viewport->autoFillBackground() || viewport->testAttribute(Qt::WA_StyledBackground))
        return std::nullopt;
    const QBrush& fill = viewport->palette().brush(viewport->backgroundRole());
    if (fill.style() != Qt::SolidPattern || fill.color().alpha() != 255)
        return std::nullopt;
    return fill.color().rgba();
}

void CachedTextDelegate::dropPictures() const
{
    for (Shaped& entry : m_texts)
        entry.pictures.clear();
    m_picturesKept = 0;
}

void CachedTextDelegate::drawCell(QPainter* painter, const QStyleOptionViewItem& opt, const Shaped& entry,
    QStyle* style, const FontFacts& facts) const
{
    const QWidget* widget = opt.widget;
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
    const int lineHeight = facts.lineHeight;
    if (opt.state & (QStyle::State_Selected | QStyle::State_HasFocus)) {
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    } else {
        // Without text, check box, decoration, selection or focus the item
        // the style draws is its background alone: drawn as the style draws
        // it there, without the item's layout it would work out first.
        painter->save();
        painter->setClipRect(opt.rect, Qt::IntersectClip);
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
        painter->restore();
    }

    QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
        group = QPalette::Inactive;
    painter->save();
    painter->setClipRect(opt.rect);
    painter->setPen(opt.palette.color(
        group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect line = QStyle::alignedRect(
        Qt::LayoutDirectionAuto, Qt::AlignVCenter, QSize(textRect.width(), lineHeight), textRect);
    if (!entry.run.isEmpty()) {
        painter->drawGlyphRun(QPointF(textRect.x(), line.top()), entry.run);
    } else if (entry.text) {
        painter->setFont(opt.font);
        painter->drawStaticText(QPointF(textRect.x(), line.top()), *entry.text);
    }
    painter->restore();
}

void CachedTextDelegate::fillUnder(QPainter* painter, const QRect& cell) const
{
    if (m_fillUnder.style() != Qt::NoBrush)
        painter->fillRect(cell, m_fillUnder);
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
        fillUnder(painter, option.rect);
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // Where and in which pen the style puts the text (its view-item rules):
    // with neither check box nor decoration the text has the whole cell
    // (asking the style would shape the text to measure it).
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
    // The style's line: its natural width decides eliding, its height is
    // ascent and descent rounded up, and it is centred in the rectangle.
    const FontFacts& facts = fontFacts(opt.font);
    const int lineHeight = facts.lineHeight;
    if (lineHeight > textRect.height()) {
        fillUnder(painter, option.rect);
        QStyledItemDelegate::paint(painter, option, index); // the style clips it
        return;
    }
    const Shaped& entry = shapedText(opt.text, opt.font);
    if (!fits(entry, opt.text, opt.font, facts, textRect.width())) {
        fillUnder(painter, option.rect);
        QStyledItemDelegate::paint(painter, option, index); // the style elides it
        return;
    }
    opt.text.clear();
    ++m_cachedDraws;
    const bool recurs = entry.lastDraw >= 0 && m_plainDraws - entry.lastDraw <= kRecurWithin;
    entry.lastDraw = m_plainDraws++;
    if ((recurs || !entry.pictures.isEmpty()) && drawPicture(painter, opt, entry, style, facts))
        return;
    fillUnder(painter, opt.rect);
    drawCell(painter, opt, entry, style, facts);
}

bool CachedTextDelegate::drawPicture(QPainter* painter, const QStyleOptionViewItem& opt, const Shaped& entry,
    QStyle* style, const FontFacts& facts) const
{
    if (opt.state & (QStyle::State_Selected | QStyle::State_HasFocus) || opt.rect.isEmpty())
        return false;
    const std::optional<QImage::Format> format = copyableSurface(painter);
    if (!format)
        return false;
    const std::optional<QRgb> background = cellBackground(opt, opt.state);
    if (!background)
        return false;
    QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
        group = QPalette::Inactive;
    const QRgb pen = opt.palette.color(group, QPalette::Text).rgba();
    // The style's margin and item states with a look of their own (a sheet
    // may give hovered items one) decide the pixels too.
    const int state
        = int(opt.state & (QStyle::State_Enabled | QStyle::State_Active | QStyle::State_MouseOver));
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget);
    const Picture* picture = pictureFor(entry, opt.rect.size(), *format, *background, pen, state, margin);
    if (!picture) {
        if (m_picturesKept >= kMaxPictures)
            dropPictures();
        if (entry.pictures.size() >= 4)
            entry.pictures.removeFirst();
        else
            ++m_picturesKept;
        Picture made { opt.rect.size(), *format, *background, pen, state, margin,
            QImage(opt.rect.size(), *format) };
        if (made.image.isNull())
            return false;
        made.image.fill(QColor::fromRgba(*background));
        QPainter on(&made.image);
        on.setRenderHints(painter->renderHints());
        on.setFont(painter->font());
        on.setLayoutDirection(painter->layoutDirection());
        on.translate(-opt.rect.topLeft());
        drawCell(&on, opt, entry, style, facts);
        on.end();
        entry.pictures.append(std::move(made));
        picture = &entry.pictures.last();
        ++m_pictureCount;
    }
    painter->drawImage(opt.rect.topLeft(), picture->image);
    ++m_pictureDraws;
    return true;
}

std::optional<QImage::Format> CachedTextDelegate::copyableSurface(QPainter* painter)
{
    // Copied pixels are the drawn ones only on a surface of the same format,
    // moved by whole pixels, at one device pixel a pixel, drawn over plainly.
    QPaintEngine* engine = painter->paintEngine();
    QPaintDevice* surface = engine ? engine->paintDevice() : nullptr;
    const QTransform& to = painter->deviceTransform();
    if (!surface || surface->devType() != QInternal::Image || painter->device()->devicePixelRatio() != 1
        || to.type() > QTransform::TxTranslate || to.dx() != std::round(to.dx())
        || to.dy() != std::round(to.dy()) || painter->opacity() != 1.0
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return std::nullopt;
    return static_cast<QImage*>(surface)->format();
}

const CachedTextDelegate::Picture* CachedTextDelegate::pictureFor(
    const Shaped& entry, QSize size, QImage::Format format, QRgb background, QRgb pen, int state, int margin)
{
    for (const Picture& p : entry.pictures)
        if (p.size == size && p.format == format && p.background == background && p.pen == pen
            && p.state == state && p.margin == margin)
            return &p;
    return nullptr;
}

const CachedTextDelegate::Picture* CachedTextDelegate::findBlank(
    QSize size, QImage::Format format, QRgb background, int state, int margin) const
{
    for (const Picture& p : m_blanks)
        if (p.size == size && p.format == format && p.background == background && p.state == state
            && p.margin == margin)
            return &p;
    return nullptr;
}

const CachedTextDelegate::Picture* CachedTextDelegate::blankFor(const QStyleOptionViewItem& opt,
    QImage::Format format, QRgb background, int state, int margin, QStyle* style,
    const FontFacts& facts) const
{
    if (const Picture* kept = findBlank(opt.rect.size(), format, background, state, margin))
        return kept;
    if (m_blanks.size() >= 16)
        m_blanks.clear();
    // The cell as paint() draws it beneath its text: the fill, then the
    // style's item background.
    Picture made { opt.rect.size(), format, background, 0, state, margin, QImage(opt.rect.size(), format) };
    if (made.image.isNull())
        return nullptr;
    made.image.fill(QColor::fromRgba(background));
    QPainter on(&made.image);
    on.translate(-opt.rect.topLeft());
    const Shaped nothing;
    drawCell(&on, opt, nothing, style, facts);
    on.end();
    const QImage pixels = made.image.convertToFormat(QImage::Format_ARGB32);
    const QRgb first = pixels.pixel(0, 0);
    bool one = true;
    for (int y = 0; y < pixels.height() && one; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        one = std::all_of(line, line + pixels.width(), [first](QRgb p) { return p == first; });
    }
    // (Filled only where the colour is opaque: a fill then writes what a copy writes.)
    if (one && qAlpha(first) == 255)
        made.uniform = first;
    m_blanks.append(std::move(made));
    return &m_blanks.last();
}

CachedTextDelegate::Strip::Strip(
    const CachedTextDelegate& cells, QPainter* painter, const QStyleOptionViewItem& base)
    : m_cells(cells)
    , m_painter(painter)
    , m_base(base)
    , m_originalPen(painter->pen())
{
    const std::optional<QImage::Format> format = copyableSurface(painter);
    // (Wrapped, striped or right-to-left cells are never plain.)
    if (!format || (base.state & (QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver))
        || base.features != QStyleOptionViewItem::None || base.direction != Qt::LeftToRight)
        return;
    m_format = *format;
    m_style = base.widget ? base.widget->style() : QApplication::style();
    m_margin = m_style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, base.widget);
    m_state = int(base.state & (QStyle::State_Enabled | QStyle::State_Active | QStyle::State_MouseOver));
    m_viewFill = cellBackground(base, base.state);
    QPalette::ColorGroup group = base.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(base.state & QStyle::State_Active))
        group = QPalette::Inactive;
    m_pen = base.palette.color(group, QPalette::Text).rgba();
    m_usable = true;
}

CachedTextDelegate::Strip::~Strip()
{
    restorePen();
}

void CachedTextDelegate::Strip::restorePen()
{
    if (m_penSet)
        m_painter->setPen(m_originalPen);
    m_penSet = false;
}

// Only a text (other values have the locale's forms), on one line.
const QString* CachedTextDelegate::Strip::plainText(const QVariant& display)
{
    if (display.userType() != QMetaType::QString)
        return nullptr;
    const QString* text = static_cast<const QString*>(display.constData());
    if (text->isEmpty() || text->contains(QLatin1Char('\n')) || text->contains(QChar::LineSeparator))
        return nullptr;
    return text;
}

const QFont* CachedTextDelegate::Strip::cellFont(const QVariant& fontValue)
{
    if (!fontValue.isValid() || fontValue.isNull())
        return &m_base.font;
    if (fontValue.userType() != QMetaType::QFont)
        return nullptr;
    const QFont& asked = *static_cast<const QFont*>(fontValue.constData());
    if (!m_hasModelFont || !(asked == m_modelFont)) {
        m_modelFont = asked;
        m_resolved = asked.resolve(m_base.font);
        m_hasModelFont = true;
    }
    return &m_resolved;
}

std::optional<QRgb> CachedTextDelegate::Strip::opaqueBackground(const QVariant& backgroundValue) const
{
    if (!backgroundValue.isValid())
        return m_viewFill;
    const QBrush own = qvariant_cast<QBrush>(backgroundValue);
    if (own.style() == Qt::SolidPattern)
        return own.color().alpha() == 255 ? std::optional<QRgb>(own.color().rgba()) : std::nullopt;
    if (own.style() != Qt::NoBrush)
        return std::nullopt;
    return m_viewFill;
}

bool CachedTextDelegate::Strip::drawGlyphs(const QModelIndex& index, const QRect& rect, const QRect& textRect,
    const Shaped& entry, const FontFacts& facts, QRgb background, QRgb pen)
{
    const QRect line = QStyle::alignedRect(
        Qt::LayoutDirectionAuto, Qt::AlignVCenter, QSize(textRect.width(), facts.lineHeight), textRect);
    const QPointF at(textRect.x(), line.top());
    // A pixel either side for the glyphs' smoothing.
    if (entry.run.isEmpty() || entry.ink.isEmpty()
        || !QRectF(rect).contains(entry.ink.translated(at).adjusted(-1, -1, 1, 1)))
        return false;
    const Picture* blank = m_cells.findBlank(rect.size(), m_format, background, m_state, m_margin);
    if (!blank) {
        QStyleOptionViewItem opt(m_base);
        opt.rect = rect;
        m_cells.initStyleOption(&opt, index);
        opt.text.clear();
        blank = m_cells.blankFor(opt, m_format, background, m_state, m_margin, m_style, facts);
        if (!blank)
            return false;
    }
    if (blank->uniform)
        m_painter->fillRect(rect, QColor::fromRgba(*blank->uniform));
    else
        m_painter->drawImage(rect.topLeft(), blank->image);
    if (!m_penSet || m_painterPen != pen) {
        m_painter->setPen(QColor::fromRgba(pen));
        m_painterPen = pen;
        m_penSet = true;
    }
    m_painter->drawGlyphRun(at, entry.run);
    return true;
}

bool CachedTextDelegate::Strip::draw(const QModelIndex& index, const QRect& rect)
{
    if (!m_usable || rect.isEmpty() || !index.isValid())
        return false;
    // A disabled item is drawn in the disabled pen.
    if ((m_base.state & QStyle::State_Enabled) && !(index.flags() & Qt::ItemIsEnabled))
        return false;
    // The roles the delegate's option is made of.
    std::array<QModelRoleData, 7> roles { QModelRoleData(Qt::DisplayRole), QModelRoleData(Qt::FontRole),
        QModelRoleData(Qt::TextAlignmentRole), QModelRoleData(Qt::ForegroundRole),
        QModelRoleData(Qt::CheckStateRole), QModelRoleData(Qt::DecorationRole),
        QModelRoleData(Qt::BackgroundRole) };
    index.multiData(roles);
    // A one-line text in the option's alignment, without check box or
    // decoration, in a font and on a background the strip can draw.
    const QString* text = plainText(roles[0].data());
    if (!text)
        return false;
    for (int r : { 2, 4, 5 })
        if (roles[size_t(r)].data().isValid() && !roles[size_t(r)].data().isNull())
            return false;
    if ((m_base.displayAlignment & Qt::AlignHorizontal_Mask) != Qt::AlignLeft
        || (m_base.displayAlignment & Qt::AlignVertical_Mask) != Qt::AlignVCenter)
        return false;
    const QFont* font = cellFont(roles[1].data());
    if (!font)
        return false;
    const std::optional<QRgb> background = opaqueBackground(roles[6].data());
    if (!background)
        return false;
    const QVariant& foreground = roles[3].data();
    const QRgb pen
        = foreground.canConvert<QBrush>() ? qvariant_cast<QBrush>(foreground).color().rgba() : m_pen;

    const FontFacts& facts = m_cells.fontFacts(*font);
    const QRect textRect = rect.adjusted(m_margin + 1, 0, -m_margin - 1, 0);
    if (facts.lineHeight > textRect.height())
        return false;
    const Shaped& entry = m_cells.shapedText(*text, *font);
    if (!fits(entry, *text, *font, facts, textRect.width()))
        return false;
    const bool recurs = entry.lastDraw >= 0 && m_cells.m_plainDraws - entry.lastDraw <= kRecurWithin;
    const Picture* picture = nullptr;
    if (recurs || !entry.pictures.isEmpty()) {
        // A picture to copy; one yet to draw is drawn by paint().
        picture = pictureFor(entry, rect.size(), m_format, *background, pen, m_state, m_margin);
        if (!picture)
            return false;
    } else if (!drawGlyphs(index, rect, textRect, entry, facts, *background, pen)) {
        // Its look's blank cell and its glyphs, where they stay inside it.
        return false;
    }
    ++m_cells.m_cachedDraws;
    ++m_cells.m_stripDraws;
    entry.lastDraw = m_cells.m_plainDraws++;
    if (picture) {
        m_painter->drawImage(rect.topLeft(), picture->image);
        ++m_cells.m_pictureDraws;
    }
    return true;
}
