#pragma once

#include "widgets/frame_coalescer.h"

#include <QAbstractScrollArea>
#include <QString>

#include <deque>
#include <memory>
#include <unordered_map>

class QTextLayout;
class UartTerminal;

// The receive box of a serial terminal: selectable monospace text that
// follows the terminal's chunks, wrapped at the box's width. It keeps the
// lines the terminal's cache holds (each line break in the data, CR, LF or
// CR LF, ends one) and draws them itself: a line is laid out once, when it
// arrives, and drawn from that layout while it stays in view. Chunks
// arriving within one frame reach the box together at the frame tick:
// those the cache bound pushed out leave from the start, the new ones are
// appended at the end, and the box moves what it shows as pixels and paints
// only the new lines at its end. Until the tick the box holds no text of its
// own for them: it counts what arrived and, at the tick, draws the chunks the
// cache still holds, so a burst of any length costs it the cache's bound at
// most (the chunks pushed out before a tick are never drawn). Only an option change or a clear draws the
// whole text again (at once). Stays at the end while new data comes.
//
// Text is selected with the mouse (a double click takes a word, shift
// extends) and copied with the copy key or the context menu; the select-all
// key takes everything. Positions count characters as a plain text of the
// lines does: each line break one.
class UartReceiveView : public QAbstractScrollArea, private FrameCoalescer::Client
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
    bool hasPending() const { return m_pendingChunks > 0 || m_pendingDropped > 0; }
    // Applies what is pending now (tests, benchmarks).
    void flush() { onFrame(); }

    // What the box holds: its lines, each ended by a line feed.
    QString toPlainText() const;
    // The lines, with the empty one after the last break (where new data
    // starts), as a text document counts its blocks.
    int lineCount() const { return int(m_lines.size()) + 1; }
    QString lineText(int line) const;
    // The line shown at a point of the viewport (the nearest one).
    int lineAt(const QPoint& viewportPoint) const;

    // Selects from `anchor` to `position` (plain-text positions).
    void select(int anchor, int position);
    void selectAll();
    // The selected text, line breaks as line feeds.
    QString selectedText() const;
    bool hasSelection() const { return m_anchor.line >= 0 && !(m_anchor == m_cursor); }
    // The selection to the clipboard (nothing without one).
    void copy() const;

    // Lines laid out since the start (tests: a line is laid out once).
    qint64 layouts() const { return m_layouts; }
    // The most layouts kept at once (tests: bounded however many lines come).
    int mostLayoutsKept() const { return m_mostLayoutsKept; }

signals:
    // The chunks pending at a frame tick are in the box.
    void flushed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // A place in the text: a line (by its number since the box began, so it
    // survives cuts) and a character in it.
    struct Place {
        qint64 line = -1;
        int column = 0;
        bool operator==(const Place& o) const { return line == o.line && column == o.column; }
        bool operator<(const Place& o) const
        {
            return line < o.line || (line == o.line && column < o.column);
        }
    };
    struct Line {
        QString text;
        qint64 top = 0; // y since the box began (cuts do not move it)
        int height = 0;
    };

    void queue(int dropped);
    void onFrame() override;
    void redraw();
    // Splits text at its line breaks into new lines; returns how many.
    int appendLines(const QString& text);
    void cutLines(int count);
    QTextLayout& layoutOf(qint64 line) const;
    std::unique_ptr<QTextLayout> makeLayout(const QString& text) const;
    void relayoutAll();
    void dropFarLayouts() const;
    void updateRange();
    int textWidth() const;
    qint64 contentTop() const; // y since the box began at the viewport's top
    int lineIndexAtY(qint64 y) const;
    const Line& lineById(qint64 id) const { return m_lines[size_t(id - m_firstId)]; }
    Place placeAt(const QPoint& viewportPoint) const;
    Place placeOf(int position) const;
    Place clamped(Place p) const;
    void clampSelection();
    void updateLines(qint64 from, qint64 to);
    void setSelection(Place anchor, Place cursor);

    UartTerminal& m_terminal;
    std::deque<Line> m_lines;
    qint64 m_firstId = 0; // the number of m_lines.front()
    qint64 m_bottom = 0; // y since the box began below the last line
    std::deque<int> m_lengths; // lines each shown chunk took
    qint64 m_pendingChunks = 0; // chunks appended to the cache since the last tick
    qint64 m_pendingDropped = 0; // oldest chunks (shown or pending) the bound pushed out
    // Layouts of lines in or near view, by line number.
    mutable std::unordered_map<qint64, std::unique_ptr<QTextLayout>> m_layoutCache;
    mutable qint64 m_layouts = 0;
    int m_mostLayoutsKept = 0;
    int m_laidOutWidth = -1;
    qint64 m_viewTop = 0; // contentTop() as the viewport last showed it
    Place m_anchor;
    Place m_cursor;
    bool m_selecting = false;
    bool m_settling = false; // the bar changes without moving the pixels
    int m_redraws = 0;
    int m_flushes = 0;
};
