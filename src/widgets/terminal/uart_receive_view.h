#pragma once

#include <QPlainTextEdit>

#include <deque>

class UartTerminal;

// The receive box of a serial terminal: selectable monospace text that
// follows the terminal's chunks. A chunk is appended at the end; chunks the
// cache bound pushed out are cut from the start; only an option change or a
// clear draws the whole text again. Stays at the end while new data comes.
class UartReceiveView : public QPlainTextEdit
{
    Q_OBJECT
public:
    UartReceiveView(UartTerminal& terminal, QWidget* parent = nullptr);

    // How many full redraws happened (an option change, a clear).
    int redraws() const { return m_redraws; }

private:
    void append(const QString& text, int dropped);
    void redraw();

    UartTerminal& m_terminal;
    std::deque<int> m_lengths; // characters each shown chunk takes in the document
    int m_redraws = 0;
};
