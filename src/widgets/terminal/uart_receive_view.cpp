#include "widgets/terminal/uart_receive_view.h"

#include "controllers/terminal/uart_terminal.h"
#include "widgets/terminal/cached_scroll_bar.h"

#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>

namespace
{
// Layouts kept beyond those in view before the far ones go.
constexpr size_t kMaxLayouts = 512;
constexpr int kLayoutSlack = 64; // lines either side of the view kept laid out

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
        line.height = estimatedHeight(line.text);
        m_bottom += line.height;
        m_lines.push_back(std::move(line));
        ++m_estimated;
        ++added;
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

int UartReceiveView::estimatedHeight(const QString& text) const
{
    const int rows = qMax(1, qCeil(qreal(text.size()) * m_advance / qreal(textWidth())));
    return qCeil(qreal(rows) * m_rowHeight);
}

int UartReceiveView::measure(size_t index, bool keep)
{
    Line& line = m_lines[index];
    const qint64 id = m_firstId + qint64(index);
    auto it = m_layoutCache.find(id);
    int height = 0;
    if (it != m_layoutCache.end()) {
        height = qCeil(it->second->boundingRect().height());
    } else {
        std::unique_ptr<QTextLayout> layout = makeLayout(line.text);
        height = qCeil(layout->boundingRect().height());
        if (keep) {
            m_layoutCache.emplace(id, std::move(layout));
            m_mostLayoutsKept = qMax(m_mostLayoutsKept, int(m_layoutCache.size()));
        }
    }
    if (!line.exact) {
        line.exact = true;
        --m_estimated;
    }
    const int change = height - line.height;
    line.height = height;
    return change;
}

void UartReceiveView::restack(size_t from)
{
    if (from >= m_lines.size())
        return;
    qint64 y = from == 0 ? m_lines.front().top : m_lines[from - 1].top + m_lines[from - 1].height;
    for (size_t i = from; i < m_lines.size(); ++i) {
        m_lines[i].top = y;
        y += m_lines[i].height;
    }
    m_bottom = y;
}

size_t UartReceiveView::measureEnd()
{
    size_t changed = m_lines.size();
    qint64 covered = 0;
    for (size_t i = m_lines.size(); i-- > 0 && covered < viewport()->height();) {
        if (!m_lines[i].exact && measure(i, true) != 0)
            changed = i;
        covered += m_lines[i].height;
    }
    return changed;
}

void UartReceiveView::settleBar(bool toEnd)
{
    // The bar's range and value change together: its handle asks for a
    // paint only if it moved.
    auto* held = qobject_cast<CachedScrollBar*>(verticalScrollBar());
    if (held)
        held->holdChanges();
    m_settling = true;
    updateRange();
    if (toEnd)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    m_settling = false;
    if (held)
        held->releaseChanges();
}

void UartReceiveView::layOutEstimated(qint64 budget)
{
    if (m_estimated == 0 || m_lines.empty())
        return;
    const bool atEnd = verticalScrollBar()->value() == verticalScrollBar()->maximum();
    // The lines in view first: from the end up, or from the top line down.
    size_t first = 0;
    size_t last = m_lines.size() - 1;
    size_t changed = m_lines.size();
    bool shownChanged = false;
    if (atEnd) {
        changed = measureEnd();
        shownChanged = changed < m_lines.size();
        qint64 covered = 0;
        for (first = m_lines.size(); first > 0 && covered < viewport()->height();)
            covered += m_lines[--first].height;
    } else {
        first = size_t(lineIndexAtY(m_viewTop));
        const qint64 bottom = m_viewTop + viewport()->height();
        qint64 y = m_lines[first].top;
        for (last = first; last < m_lines.size(); ++last) {
            if (!m_lines[last].exact && measure(last, true) != 0) {
                changed = std::min(changed, last);
                shownChanged = true;
            }
            y += m_lines[last].height;
            if (y >= bottom)
                break;
        }
        last = std::min(last, m_lines.size() - 1);
    }
    // Then the others, nearest first: above the view, then below it.
    qint64 above = 0; // height the lines above the view's top line gained
    qint64 spent = 0;
    auto take = [&](size_t i) {
        if (m_lines[i].exact)
            return;
        const int change = measure(i, false);
        spent += m_lines[i].text.size() + 1;
        if (change != 0) {
            changed = std::min(changed, i);
            above += i < first ? change : 0;
        }
    };
    for (size_t i = first; i-- > 0 && (budget < 0 || spent < budget);)
        take(i);
    for (size_t i = last + 1; i < m_lines.size() && (budget < 0 || spent < budget); ++i)
        take(i);
    if (changed >= m_lines.size())
        return;
    restack(changed);
    // What the view shows stays where it was on screen.
    m_viewTop += atEnd ? 0 : above;
    settleBar(atEnd);
    m_viewTop = contentTop();
    if (shownChanged)
        viewport()->update();
}

void UartReceiveView::cutLines(int count)
{
    count = qMin(count, int(m_lines.size()));
    for (int i = 0; i < count; ++i) {
        m_estimated -= m_lines.front().exact ? 0 : 1;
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
    continueLayout(); // lines scrolled into view may still be estimated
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
    if (!hasPending()) {
        layOutEstimated(kLayoutBudget); // a tick for the estimated lines alone
        continueLayout();
        return;
    }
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
    // The lines the view will show get their real heights; the handle, back
    // at the end, asks for a paint only if it moved.
    restack(measureEnd());
    settleBar(true);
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
    // The view's pixels stand: what is laid out now changes only lines out of view.
    layOutEstimated(kLayoutBudget);
    continueLayout();
}

void UartReceiveView::continueLayout()
{
    if (m_estimated > 0)
        FrameCoalescer::shared().markDirty(this);
}

void UartReceiveView::flush()
{
    onFrame();
    layOutEstimated(-1);
}

void UartReceiveView::takeMetrics()
{
    const QFontMetricsF metrics(font());
    m_advance = qMax<qreal>(1, metrics.horizontalAdvance(QLatin1Char('0')));
    m_rowHeight = qMax<qreal>(1, metrics.lineSpacing());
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
    m_estimated = 0;
    m_anchor = m_cursor = Place {};
    m_laidOutWidth = textWidth();
    takeMetrics();
    const UartRxOptions& o = m_terminal.rxOptions();
    for (const UartRxDataCache& chunk : m_terminal.cache().chunks())
        m_lengths.push_back(appendLines(UartRxCache::renderChunk(chunk, o)));
    restack(measureEnd());
    m_viewTop = -kMargin; // the top of the first line's margin
    updateRange();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    m_viewTop = contentTop();
    dropFarLayouts();
    viewport()->update();
    continueLayout();
}

void UartReceiveView::relayoutAll()
{
    m_laidOutWidth = textWidth();
    const bool atEnd = verticalScrollBar()->value() == verticalScrollBar()->maximum();
    const int firstShown = lineIndexAtY(m_viewTop);
    m_layoutCache.clear();
    takeMetrics();
    // Every line is estimated again: the view's own are laid out below, the
    // others at the next ticks.
    qint64 y = m_lines.empty() ? m_bottom : m_lines.front().top;
    for (Line& line : m_lines) {
        line.top = y;
        line.height = estimatedHeight(line.text);
        line.exact = false;
        y += line.height;
    }
    m_bottom = y;
    m_estimated = qint64(m_lines.size());
    // The first line in view stays at the top unless the view was at the end.
    if (!atEnd && firstShown >= 0 && firstShown < int(m_lines.size()))
        m_viewTop = m_lines[size_t(firstShown)].top;
    updateRange();
    if (atEnd)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    m_viewTop = contentTop();
    layOutEstimated(0);
    viewport()->update();
    continueLayout();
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
