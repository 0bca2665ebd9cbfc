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
        cursor.setPosition(0);
        cursor.setPosition(qMin(cut, doc->characterCount() - 1), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    // The document's own count tells what the text took: line breaks in the
    // data (CR, LF, CR LF) become block breaks of their own size.
    const int before = doc->characterCount();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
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
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}
