#pragma once

#include "widgets/frame_coalescer.h"

#include <QPlainTextEdit>

#include <deque>

class UartTerminal;

// The receive box of a serial terminal: selectable monospace text that
// follows the terminal's chunks. Chunks arriving within one frame reach the
// box together at the frame tick: those the cache bound pushed out are cut
// from the start, the new ones appended at the end, and the view scrolled to
// the end once. Only an option change or a clear draws the whole text again
// (at once). Stays at the end while new data comes.
class UartReceiveView : public QPlainTextEdit, private FrameCoalescer::Client
{
    Q_OBJECT
public:
    UartReceiveView(UartTerminal& terminal, QWidget* parent = nullptr);
    ~UartReceiveView() override;

    // How many full redraws happened (an option change, a clear).
    int redraws() const { return m_redraws; }
    // How many frame ticks brought chunks to the box.
    int flushes() const { return m_flushes; }
    // Whether chunks (or cuts) wait for the next frame tick.
    bool hasPending() const { return !m_pending.empty() || m_pendingDropped > 0; }
    // Applies what is pending now (tests, benchmarks).
    void flush() { onFrame(); }

signals:
    // The chunks pending at a frame tick are in the box.
    void flushed();

private:
    void queue(const QString& text, int dropped);
    void onFrame() override;
    void redraw();

    UartTerminal& m_terminal;
    std::deque<int> m_lengths; // characters each shown chunk takes in the document
    std::deque<QString> m_pending; // chunks not yet in the document, oldest first
    int m_pendingDropped = 0; // oldest chunks (shown or pending) the bound pushed out
    int m_redraws = 0;
    int m_flushes = 0;
};
