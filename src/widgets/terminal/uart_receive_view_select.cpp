// The receive box's selection, copy and the mouse and keys that drive them.
#include "widgets/terminal/uart_receive_view.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>

namespace uart_receive_view_select
{

// An underscore counts as part of a word, so a double-click takes a name such as rx_count whole; a
// dot or a dash ends it.
bool wordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

}

UartReceiveView::Place UartReceiveView::clamped(Place p) const
{
    const qint64 end = m_firstId + qint64(m_lines.size()); // the empty last line
    if (p.line < m_firstId)
        return { m_firstId, 0 };
    if (p.line >= end)
        return { end, 0 };
    // A column equal to the length is valid: it stands after the last character, before the break.
    p.column = qBound(0, p.column, int(lineById(p.line).text.size()));
    return p;
}

// Runs after a cut has moved m_firstId. A selection wholly inside the cut lines ends with both
// ends at the same place, so hasSelection() turns false.
void UartReceiveView::clampSelection()
{
    // A negative line means no selection was ever made; clamping it would turn it into a real
    // place.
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
        // The last row also takes what lies below it, since a line's height is rounded up or still
        // estimated and can exceed its rows.
        if (inLine < row.y() + row.height() || l + 1 == layout.lineCount())
            return { id, row.xToCursor(qreal(point.x() - kMargin)) };
    }
    return { id, 0 };
}

// Counts from the first kept line; a point below the text gives the number of kept lines, the
// index of the empty last one.
int UartReceiveView::lineAt(const QPoint& viewportPoint) const
{
    return int(placeAt(viewportPoint).line - m_firstId);
}

// Walks the lines, each taking its length plus one for its break. With "ab" and "cde", position 2
// is the end of the first line; position 4 leaves 1 after subtracting 3, so column 1 of the
// second. A position past the text lands on the empty last line.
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
    // True when the range holds only the empty last line, which has no Line to take a top from:
    // with five lines, first is 5 and last is 4.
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
    // The old range is read before the ends are overwritten: its lines must be repainted too, or
    // they would keep their highlight.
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
    // Ending on the empty last line takes in the final break. Without lines both ends are equal,
    // which counts as no selection.
    setSelection({ m_firstId, 0 }, { m_firstId + qint64(m_lines.size()), 0 });
}

QString UartReceiveView::selectedText() const
{
    if (!hasSelection())
        return {};
    const Place from = clamped(std::min(m_anchor, m_cursor));
    const Place to = clamped(std::max(m_anchor, m_cursor));
    QString out;
    // When the selection ends on the empty last line, no id equals to.line: the bound stops the
    // loop and the last kept line adds its break. From column 1 of "ab" to column 2 of "cde" gives
    // "b", a line feed and "cd".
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
    // A plain press puts both ends at one place: nothing is selected, but the anchor is set for a
    // drag or a later Shift press.
    setSelection(extend ? m_anchor : at, at);
    m_selecting = true;
}

void UartReceiveView::mouseMoveEvent(QMouseEvent* event)
{
    // The anchor is read from the member at each move, since a cut during the drag may have
    // clamped it.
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
    // The empty last line has no Line for lineById to return.
    if (at.line >= m_firstId + qint64(m_lines.size()))
        return;
    const QString& text = lineById(at.line).text;
    int start = qMin(at.column, int(text.size()));
    // In "rx_1=5", column 2 grows to 0 to 4, "rx_1"; column 4 takes just the "=". At the line's
    // end both stay equal and nothing is selected.
    int end = start;
    if (start < text.size() && uart_receive_view_select::wordCharacter(text[start])) {
        while (start > 0 && uart_receive_view_select::wordCharacter(text[start - 1]))
            --start;
        while (end < text.size() && uart_receive_view_select::wordCharacter(text[end]))
            ++end;
    } else if (start < text.size()) {
        ++end;
    }
    setSelection({ at.line, start }, { at.line, end });
    m_selecting = false;
}

void UartReceiveView::keyPressEvent(QKeyEvent* event)
{
    // The key is consumed even without a selection; copy() then leaves the clipboard alone.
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
    // Runs its own event loop until the menu closes, so frame ticks may cut lines meanwhile;
    // copy() checks the selection again when chosen.
    menu.exec(event->globalPos());
}

// paintEvent picks the highlight's colours by focus, so the selected lines need a repaint when it
// changes.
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
