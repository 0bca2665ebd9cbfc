#include "widgets/terminal/uart_receive_view.h"

#include "controllers/terminal/uart_terminal.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

UartReceiveView::UartReceiveView(UartTerminal& terminal, QWidget* parent)
    : QPlainTextEdit(parent)
    , m_terminal(terminal)
{
    setObjectName(QStringLiteral("receiveText"));
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFont(QFont(QStringLiteral("monospace")));
    setUndoRedoEnabled(false);
    connect(&terminal, &UartTerminal::chunkAppended, this, &UartReceiveView::queue);
    connect(&terminal, &UartTerminal::receiveReset, this, &UartReceiveView::redraw);
    redraw();
}

UartReceiveView::~UartReceiveView()
{
    FrameCoalescer::shared().forget(this);
}

void UartReceiveView::queue(const QString& text, int dropped)
{
    m_pendingDropped += dropped;
    m_pending.push_back(text);
    FrameCoalescer::shared().markDirty(this);
}

void UartReceiveView::onFrame()
{
    if (m_pending.empty() && m_pendingDropped == 0)
        return;
    // The bound pushes out the oldest chunks: those shown first, then any
    // that left the cache before they reached the box.
    int cut = 0;
    for (; m_pendingDropped > 0 && !m_lengths.empty(); --m_pendingDropped) {
        cut += m_lengths.front();
        m_lengths.pop_front();
    }
    for (; m_pendingDropped > 0 && !m_pending.empty(); --m_pendingDropped)
        m_pending.pop_front();
    m_pendingDropped = 0;
    // The append comes before the cut: the new lines first lengthen the
    // scroll range (the view, not at its end now, stays put), the cut then
    // shortens it by about as much, and the view is moved once at the end.
    // Cut first, the view would follow the shorter range, then the longer.
    QTextDocument* doc = document();
    QTextCursor cursor(doc);
    if (!m_pending.empty()) {
        // Chunk by chunk, as a redraw inserts them: a line break split over
        // two chunks (CR, then LF) stays two breaks. The document's own count
        // tells what each took: line breaks in the data (CR, LF, CR LF)
        // become block breaks of their own size.
        cursor.beginEditBlock();
        cursor.setPosition(doc->characterCount() - 1);
        for (const QString& text : m_pending) {
            const int before = doc->characterCount();
            cursor.insertText(text);
            m_lengths.push_back(doc->characterCount() - before);
        }
        cursor.endEditBlock();
        m_pending.clear();
    }
    if (cut > 0) {
        // Each edit in a block of its own: the cursor then leaves the x of
        // its line unset instead of laying that line out, and the cut and
        // the append still reach the layout as two small changes (one change
        // spanning both would have it forget every line's layout between).
        cursor.beginEditBlock();
        cursor.setPosition(0);
        cursor.setPosition(qMin(cut, doc->characterCount() - 1), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        cursor.endEditBlock();
    }
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    ++m_flushes;
    emit flushed();
}

void UartReceiveView::redraw()
{
    ++m_redraws;
    m_pending.clear();
    m_pendingDropped = 0;
    QTextDocument* doc = document();
    clear();
    m_lengths.clear();
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    const UartRxOptions& o = m_terminal.rxOptions();
    int last = doc->characterCount();
    for (const UartRxDataCache& chunk : m_terminal.cache().chunks()) {
        cursor.insertText(UartRxCache::renderChunk(chunk, o));
        const int now = cursor.position() + 1;
        m_lengths.push_back(now - last);
        last = now;
    }
    cursor.endEditBlock();
    // The caret waits at the end, where every chunk arrives and which is laid
    // out anyway: left at the start it would sit in a new first line after
    // every cut and have that line, far above the view, laid out to place it.
    moveCursor(QTextCursor::End);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}
