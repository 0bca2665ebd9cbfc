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
// CR LF, ends one) and draws them itself. Chunks arriving within one frame
// reach the box together at the frame tick: those the cache bound pushed out
// leave from the start, the new ones are appended at the end, and the box
// moves what it shows as pixels and paints only the new lines at its end.
// Until the tick the box holds no text of its own for them: it counts what
// arrived and, at the tick, draws the chunks the cache still holds, so a
// burst of any length costs it the cache's bound at most (the chunks pushed
// out before a tick are never drawn). Only an option change or a clear draws
// the whole text again. Stays at the end while new data comes.
//
// Laying a line out (shaping and wrapping it) costs far more than anything
// else the box does, so a tick lays out only the lines it shows: the others
// take a height estimated from their length (a monospace face: characters
// times the advance over the width) and are laid out at the following ticks,
// the nearest to the view first, a bounded number of characters a tick,
// until every kept line has its real height. A line that changes height
// moves the lines after it; the view stays at the end, or on the line at its
// top. A tick thus costs about the same however much arrived: a megabyte of
// long lines, laid out at once, held the window's thread for a fifth of a
// second, and for half a second as spaced hex. What is laid out is kept for
// lines in or near view and drawn from that layout while they stay there.
//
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
    // Applies what is pending now and lays out every line (tests, benchmarks).
    void flush();
    // Lines that show an estimated height, not laid out yet.
    qint64 estimatedLines() const { return m_estimated; }
    // Characters a tick lays out beyond the lines it shows.
    static constexpr qint64 kLayoutBudget = 32 * 1024;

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
        bool exact = false; // the height of its layout, not the estimate
    };
    // Space around the text, as a text document leaves it.
    static constexpr int kMargin = 4;

    void queue(int dropped);
    void onFrame() override;
    void redraw();
    // Splits text at its line breaks into new lines of estimated height;
    // returns how many.
    int appendLines(const QString& text);
    int estimatedHeight(const QString& text) const;
    // Lays line `index` out and takes its real height (the layout is kept
    // with `keep`); returns the change of height.
    int measure(size_t index, bool keep);
    // Lays out the estimated lines in view, then up to `budget` characters
    // of the others (negative: all), nearest first, keeping the view at the
    // end or on the line at its top.
    void layOutEstimated(qint64 budget);
    // The lines in view laid out (view at the end); returns the first
    // index whose height changed, or the line count.
    size_t measureEnd();
    // Tops from line `from` on, after a change of height before them.
    void restack(size_t from);
    // The bar's range and value set together, at the end or not; the
    // pixels do not move (the caller repaints what changed).
    void settleBar(bool toEnd);
    // Another tick while lines are estimated.
    void continueLayout();
    // The face's advance and row height, for the estimates.
    void takeMetrics();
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
    qint64 m_estimated = 0; // lines whose height is estimated
    qreal m_advance = 1; // a character's advance in the face
    qreal m_rowHeight = 1; // a wrapped row's height
    qint64 m_viewTop = 0; // contentTop() as the viewport last showed it
    Place m_anchor;
    Place m_cursor;
    bool m_selecting = false;
    bool m_settling = false; // the bar changes without moving the pixels
    int m_redraws = 0;
    int m_flushes = 0;
};
