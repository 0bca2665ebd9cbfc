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
    connect(&terminal, &UartTerminal::chunkAppended, this, &UartReceiveView::append);
    connect(&terminal, &UartTerminal::receiveReset, this, &UartReceiveView::redraw);
    redraw();
}

void UartReceiveView::append(const QString& text, int dropped)
{
    QTextDocument* doc = document();
    QTextCursor cursor(doc);
    if (dropped > 0) {
        int cut = 0;
        for (int i = 0; i < dropped && !m_lengths.empty(); ++i) {
            cut += m_lengths.front();
            m_lengths.pop_front();
        }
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
    // The document's own count tells what the text took: line breaks in the
    // data (CR, LF, CR LF) become block breaks of their own size.
    const int before = doc->characterCount();
    cursor.beginEditBlock();
    cursor.setPosition(before - 1);
    cursor.insertText(text);
    cursor.endEditBlock();
    m_lengths.push_back(doc->characterCount() - before);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void UartReceiveView::redraw()
{
    ++m_redraws;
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
