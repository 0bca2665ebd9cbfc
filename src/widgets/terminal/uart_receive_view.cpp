#include "widgets/terminal/uart_receive_view.h"

#include "controllers/terminal/uart_terminal.h"
#include "widgets/terminal/cached_scroll_bar.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>

namespace
{

// Space around the text, as a text document leaves it.
constexpr int kMargin = 4;
// Layouts kept beyond those in view before the far ones go.
constexpr size_t kMaxLayouts = 512;
constexpr int kLayoutSlack = 64; // lines either side of the view kept laid out

bool wordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

}

UartReceiveView::UartReceiveView(UartTerminal& terminal, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_terminal(terminal)
{
    setObjectName(QStringLiteral("receiveText"));
    setFont(QFont(QStringLiteral("monospace")));
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Its range and value change at every frame with data.
    setVerticalScrollBar(new CachedScrollBar(Qt::Vertical, this));
    // An opaque viewport: its pixels can be moved instead of painted again.
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    connect(&terminal, &UartTerminal::chunkReceived, this, &UartReceiveView::queue);
    connect(&terminal, &UartTerminal::receiveReset, this, &UartReceiveView::redraw);
    redraw();
}

UartReceiveView::~UartReceiveView()
{
    FrameCoalescer::shared().forget(this);
}

void UartReceiveView::queue(int dropped)
{
    m_pendingDropped += dropped;
    ++m_pendingChunks;
    FrameCoalescer::shared().markDirty(this);
}

int UartReceiveView::textWidth() const
{
    return qMax(1, viewport()->width() - 2 * kMargin);
}

std::unique_ptr<QTextLayout> UartReceiveView::makeLayout(const QString& text) const
{
    auto layout = std::make_unique<QTextLayout>(text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    // The shaped glyphs stay with the layout: drawing it again shapes nothing.
    layout->setCacheEnabled(true);
    const qreal width = textWidth();
    qreal y = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    ++m_layouts;
    return layout;
}

QTextLayout& UartReceiveView::layoutOf(qint64 line) const
{
    auto it = m_layoutCache.find(line);
    if (it == m_layoutCache.end())
        it = m_layoutCache.emplace(line, makeLayout(lineById(line).text)).first;
    return *it->second;
}

int UartReceiveView::appendLines(const QString& text)
{
    // CR, LF and CR LF each end a line (CR LF once), as a text document
    // takes them.
    int added = 0;
    auto add = [&](qsizetype from, qsizetype to) {
        Line line;
        line.text = text.mid(from, to - from);
        line.top = m_bottom;
        const qint64 id = m_firstId + qint64(m_lines.size());
        auto layout = makeLayout(line.text);
        line.height = qCeil(layout->boundingRect().height());
        m_bottom += line.height;
        m_lines.push_back(std::move(line));
        m_layoutCache[id] = std::move(layout);
        m_mostLayoutsKept = qMax(m_mostLayoutsKept, int(m_layoutCache.size()));
        ++added;
        // A burst of many short lines keeps only the newest lines' layouts
        // (the view is at the end), not one per line until the tick ends.
        if (m_layoutCache.size() > 2 * kMaxLayouts)
            std::erase_if(
                m_layoutCache, [&](const auto& entry) { return entry.first + qint64(kMaxLayouts) < id; });
    };
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        add(start, i);
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        add(start, n); // a chunk's text always ends with a break; kept whole if not
    return added;
}

void UartReceiveView::cutLines(int count)
{
    count = qMin(count, int(m_lines.size()));
    for (int i = 0; i < count; ++i) {
        m_layoutCache.erase(m_firstId);
        m_lines.pop_front();
        ++m_firstId;
    }
    clampSelection();
}

qint64 UartReceiveView::contentTop() const
{
    const qint64 first = m_lines.empty() ? m_bottom : m_lines.front().top;
    return first - kMargin + verticalScrollBar()->value();
}

void UartReceiveView::updateRange()
{
    const qint64 first = m_lines.empty() ? m_bottom : m_lines.front().top;
    // The empty line after the last break is shown too, as a document shows it.
    const qint64 content = m_bottom - first + QFontMetrics(font()).lineSpacing() + 2 * kMargin;
    const int height = viewport()->height();
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(height);
    bar->setSingleStep(QFontMetrics(font()).lineSpacing());
    // Where the viewport's top was, in the new coordinates (a cut moves them).
    const qint64 value = m_viewTop - (first - kMargin);
    bar->setRange(0, int(qMax<qint64>(0, content - height)));
    bar->setValue(int(qBound(qint64(0), value, qint64(bar->maximum()))));
}

void UartReceiveView::scrollContentsBy(int, int)
{
    // While a tick sets the bar's range and value the text has not settled:
    // a clamped value would move the pixels there and back again.
    if (m_settling)
        return;
    // The bar's value is relative to the first kept line; what moves on
    // screen is the change of the viewport's place in the whole text.
    const qint64 top = contentTop();
    const qint64 move = m_viewTop - top;
    m_viewTop = top;
    if (move == 0)
        return;
    if (qAbs(move) >= viewport()->height())
        viewport()->update();
    else
        viewport()->scroll(0, int(move));
    dropFarLayouts(); // a user scrolling through the text leaves layouts behind
}

void UartReceiveView::onFrame()
{
    if (!hasPending())
        return;
    // The bound pushes out the oldest chunks: those shown first, then any
    // that left the cache before they reached the box.
    int cut = 0;
    for (; m_pendingDropped > 0 && !m_lengths.empty(); --m_pendingDropped) {
        cut += m_lengths.front();
        m_lengths.pop_front();
    }
    m_pendingDropped = 0;
    m_pendingChunks = 0;
    // The cache holds the shown chunks that stay, then the new ones it kept.
    const std::deque<UartRxDataCache>& chunks = m_terminal.cache().chunks();
    const UartRxOptions& options = m_terminal.rxOptions();
    const qint64 newTop = m_bottom;
    for (size_t i = std::min(m_lengths.size(), chunks.size()); i < chunks.size(); ++i)
        m_lengths.push_back(appendLines(UartRxCache::renderChunk(chunks[i], options)));
    cutLines(cut);
    // The bar's range and value change together: its handle, back at the
    // end, asks for a paint only if it moved.
    auto* held = qobject_cast<CachedScrollBar*>(verticalScrollBar());
    if (held)
        held->holdChanges();
    m_settling = true;
    updateRange();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    m_settling = false;
    if (held)
        held->releaseChanges();
    // The pixels move once, from where the viewport was to the end; each
    // move shifts the whole viewport's pixels in memory.
    scrollContentsBy(0, 0);
    // The new lines where they now stand (moved pixels left their strip
    // for a paint already; a short text shows them below the others).
    const qint64 top = contentTop();
    const qint64 from = qMax<qint64>(newTop - top, 0);
    if (from < viewport()->height())
        viewport()->update(0, int(from), viewport()->width(), viewport()->height() - int(from));
    dropFarLayouts();
    ++m_flushes;
    emit flushed();
}

void UartReceiveView::redraw()
{
    ++m_redraws;
    m_pendingChunks = 0;
    m_pendingDropped = 0;
    m_firstId += qint64(m_lines.size());
    m_lines.clear();
    m_lengths.clear();
    m_layoutCache.clear();
    m_bottom = 0;
    m_anchor = m_cursor = Place {};
    m_laidOutWidth = textWidth();
    const UartRxOptions& o = m_terminal.rxOptions();
    for (const UartRxDataCache& chunk : m_terminal.cache().chunks())
        m_lengths.push_back(appendLines(UartRxCache::renderChunk(chunk, o)));
    m_viewTop = -kMargin; // the top of the first line's margin
    updateRange();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    m_viewTop = contentTop();
    dropFarLayouts();
    viewport()->update();
}

void UartReceiveView::relayoutAll()
{
    m_laidOutWidth = textWidth();
    const bool atEnd = verticalScrollBar()->value() == verticalScrollBar()->maximum();
    const int firstShown = lineIndexAtY(m_viewTop);
    m_layoutCache.clear();
    qint64 y = m_lines.empty() ? m_bottom : m_lines.front().top;
    for (Line& line : m_lines) {
        line.top = y;
        line.height = qCeil(makeLayout(line.text)->boundingRect().height());
        y += line.height;
    }
    m_bottom = y;
    // The first line in view stays at the top unless the view was at the end.
    if (!atEnd && firstShown >= 0 && firstShown < int(m_lines.size()))
        m_viewTop = m_lines[size_t(firstShown)].top;
    updateRange();
    if (atEnd)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    m_viewTop = contentTop();
    viewport()->update();
}

void UartReceiveView::dropFarLayouts() const
{
    if (m_layoutCache.size() <= kMaxLayouts || m_lines.empty())
        return;
    const qint64 top = contentTop();
    const qint64 first = m_firstId + lineIndexAtY(top) - kLayoutSlack;
    const qint64 last = m_firstId + lineIndexAtY(top + viewport()->height()) + kLayoutSlack;
    for (auto it = m_layoutCache.begin(); it != m_layoutCache.end();) {
        if (it->first < first || it->first > last)
            it = m_layoutCache.erase(it);
        else
            ++it;
    }
}

void UartReceiveView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (textWidth() != m_laidOutWidth)
        relayoutAll();
    else
        updateRange();
}

void UartReceiveView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        relayoutAll();
}

int UartReceiveView::lineIndexAtY(qint64 y) const
{
    // The last line whose top is at or above y.
    auto it = std::upper_bound(
        m_lines.begin(), m_lines.end(), y, [](qint64 v, const Line& line) { return v < line.top; });
    return it == m_lines.begin() ? 0 : int(it - m_lines.begin()) - 1;
}

void UartReceiveView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect area = event->rect();
    const qint64 top = contentTop();
    painter.setPen(palette().color(QPalette::Text));
    const bool selection = hasSelection();
    const Place from = selection ? std::min(m_anchor, m_cursor) : Place {};
    const Place to = selection ? std::max(m_anchor, m_cursor) : Place {};
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    QTextCharFormat selected;
    selected.setBackground(palette().brush(group, QPalette::Highlight));
    selected.setForeground(palette().brush(group, QPalette::HighlightedText));
    for (int i = lineIndexAtY(top + area.top()); i < int(m_lines.size()); ++i) {
        const Line& line = m_lines[size_t(i)];
        const qint64 y = line.top - top;
        if (y > area.bottom())
            break;
        if (y + line.height < area.top())
            continue;
        const qint64 id = m_firstId + i;
        QList<QTextLayout::FormatRange> ranges;
        if (selection && from.line <= id && id <= to.line) {
            const int start = from.line == id ? from.column : 0;
            // A selected line break shows as one selected space.
            const int end = to.line == id ? to.column : int(line.text.size()) + 1;
            if (end > start)
                ranges.append({ start, end - start, selected });
        }
        layoutOf(id).draw(&painter, QPointF(kMargin, qreal(y)), ranges, area);
    }
}

UartReceiveView::Place UartReceiveView::clamped(Place p) const
{
    const qint64 end = m_firstId + qint64(m_lines.size()); // the empty last line
    if (p.line < m_firstId)
        return { m_firstId, 0 };
    if (p.line >= end)
        return { end, 0 };
    p.column = qBound(0, p.column, int(lineById(p.line).text.size()));
    return p;
}

void UartReceiveView::clampSelection()
{
    if (m_anchor.line < 0)
        return;
    m_anchor = clamped(m_anchor);
    m_cursor = clamped(m_cursor);
}

UartReceiveView::Place UartReceiveView::placeAt(const QPoint& point) const
{
    if (m_lines.empty())
        return { m_firstId, 0 };
    const qint64 y = contentTop() + point.y();
    if (y < m_lines.front().top)
        return { m_firstId, 0 };
    if (y >= m_bottom)
        return { m_firstId + qint64(m_lines.size()), 0 };
    const int index = lineIndexAtY(y);
    const qint64 id = m_firstId + index;
    const QTextLayout& layout = layoutOf(id);
    const qreal inLine = qreal(y - m_lines[size_t(index)].top);
    for (int l = 0; l < layout.lineCount(); ++l) {
        const QTextLine row = layout.lineAt(l);
        if (inLine < row.y() + row.height() || l + 1 == layout.lineCount())
            return { id, row.xToCursor(qreal(point.x() - kMargin)) };
    }
    return { id, 0 };
}

int UartReceiveView::lineAt(const QPoint& viewportPoint) const
{
    return int(placeAt(viewportPoint).line - m_firstId);
}

UartReceiveView::Place UartReceiveView::placeOf(int position) const
{
    qint64 id = m_firstId;
    for (const Line& line : m_lines) {
        if (position <= line.text.size())
            return { id, qMax(0, position) };
        position -= int(line.text.size()) + 1;
        ++id;
    }
    return { id, 0 };
}

QString UartReceiveView::lineText(int line) const
{
    return line >= 0 && line < int(m_lines.size()) ? m_lines[size_t(line)].text : QString();
}

QString UartReceiveView::toPlainText() const
{
    qsizetype size = 0;
    for (const Line& line : m_lines)
        size += line.text.size() + 1;
    QString out;
    out.reserve(size);
    for (const Line& line : m_lines) {
        out += line.text;
        out += QLatin1Char('\n');
    }
    // A document's plain text shows a no-break space as a space.
    return out.replace(QChar::Nbsp, QLatin1Char(' '));
}

void UartReceiveView::updateLines(qint64 from, qint64 to)
{
    if (m_lines.empty() || to < m_firstId)
        return;
    const qint64 top = contentTop();
    const qint64 first = qMax(from, m_firstId) - m_firstId;
    const qint64 last = qMin<qint64>(to - m_firstId, qint64(m_lines.size()) - 1);
    if (first > last) {
        viewport()->update();
        return;
    }
    const qint64 y0 = m_lines[size_t(first)].top - top;
    const qint64 y1 = m_lines[size_t(last)].top + m_lines[size_t(last)].height - top;
    const int h = viewport()->height();
    if (y1 < 0 || y0 > h)
        return;
    const int a = int(qMax<qint64>(0, y0));
    viewport()->update(0, a, viewport()->width(), int(qMin<qint64>(h, y1)) - a + 1);
}

void UartReceiveView::setSelection(Place anchor, Place cursor)
{
    const bool had = hasSelection();
    const qint64 oldFrom = std::min(m_anchor.line, m_cursor.line);
    const qint64 oldTo = std::max(m_anchor.line, m_cursor.line);
    m_anchor = clamped(anchor);
    m_cursor = clamped(cursor);
    if (had)
        updateLines(oldFrom, oldTo);
    updateLines(std::min(m_anchor.line, m_cursor.line), std::max(m_anchor.line, m_cursor.line));
}

void UartReceiveView::select(int anchor, int position)
{
    setSelection(placeOf(anchor), placeOf(position));
}

void UartReceiveView::selectAll()
{
    setSelection({ m_firstId, 0 }, { m_firstId + qint64(m_lines.size()), 0 });
}

QString UartReceiveView::selectedText() const
{
    if (!hasSelection())
        return {};
    const Place from = clamped(std::min(m_anchor, m_cursor));
    const Place to = clamped(std::max(m_anchor, m_cursor));
    QString out;
    for (qint64 id = from.line; id <= to.line && id < m_firstId + qint64(m_lines.size()); ++id) {
        const QString& text = lineById(id).text;
        const int start = id == from.line ? from.column : 0;
        if (id == to.line) {
            out += QStringView(text).mid(start, to.column - start);
            break;
        }
        out += QStringView(text).mid(start);
        out += QLatin1Char('\n');
    }
    return out.replace(QChar::Nbsp, QLatin1Char(' '));
}

void UartReceiveView::copy() const
{
    if (hasSelection())
        QApplication::clipboard()->setText(selectedText());
}

void UartReceiveView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const Place at = placeAt(event->position().toPoint());
    const bool extend = (event->modifiers() & Qt::ShiftModifier) && m_anchor.line >= 0;
    setSelection(extend ? m_anchor : at, at);
    m_selecting = true;
}

void UartReceiveView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_selecting && (event->buttons() & Qt::LeftButton))
        setSelection(m_anchor, placeAt(event->position().toPoint()));
    else
        QAbstractScrollArea::mouseMoveEvent(event);
}

void UartReceiveView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_selecting && event->button() == Qt::LeftButton) {
        m_selecting = false;
        // As text boxes do on X11: the selection is offered for a middle click.
        if (hasSelection() && QApplication::clipboard()->supportsSelection())
            QApplication::clipboard()->setText(selectedText(), QClipboard::Selection);
        return;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void UartReceiveView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    const Place at = placeAt(event->position().toPoint());
    if (at.line >= m_firstId + qint64(m_lines.size()))
        return;
    const QString& text = lineById(at.line).text;
    int start = qMin(at.column, int(text.size()));
    int end = start;
    if (start < text.size() && wordCharacter(text[start])) {
        while (start > 0 && wordCharacter(text[start - 1]))
            --start;
        while (end < text.size() && wordCharacter(text[end]))
            ++end;
    } else if (start < text.size()) {
        ++end;
    }
    setSelection({ at.line, start }, { at.line, end });
    m_selecting = false;
}

void UartReceiveView::keyPressEvent(QKeyEvent* event)
{
    if (event == QKeySequence::Copy) {
        copy();
        event->accept();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        selectAll();
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void UartReceiveView::contextMenuEvent(QContextMenuEvent* event)
{
    // The entries a read-only text box offers, in the toolkit's own words.
    QMenu menu(this);
    QAction* copyAction = menu.addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy"),
        QKeySequence(QKeySequence::Copy), this, [this] { copy(); });
    copyAction->setEnabled(hasSelection());
    QAction* all = menu.addAction(QCoreApplication::translate("QWidgetTextControl", "Select All"),
        QKeySequence(QKeySequence::SelectAll), this, [this] { selectAll(); });
    all->setEnabled(!m_lines.empty());
    menu.exec(event->globalPos());
}

void UartReceiveView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    if (hasSelection())
        updateLines(std::min(m_anchor.line, m_cursor.line), std::max(m_anchor.line, m_cursor.line));
}

void UartReceiveView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    if (hasSelection())
        updateLines(std::min(m_anchor.line, m_cursor.line), std::max(m_anchor.line, m_cursor.line));
}
