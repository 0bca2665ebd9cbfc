#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QStyle>
#include <QWidget>

#include <functional>

class QLabel;
class QPaintEvent;
class QPainter;

// A label for counts that change at every frame tick (the terminals' byte
// and frame counters). A label asks its layout for new room on every text
// it is given, and the layout of the whole page was worked out again at
// each tick for a text of the same size. This one holds its label in a box
// without a layout: the label's request ends at the box, which asks the
// page for room only when the label's size hints change (a count gaining a
// digit, a new language or style). What is drawn is the label's own
// drawing; the label keeps its object name and style sheet rules. When the
// font draws all ten digits one width, a text that differs from the last
// one only in its digits (a count that kept its digit count) takes the same
// room: the label's hints are not worked out again for it, which would
// shape the text at each tick.
// Given the one colour beneath it where it stands (its card's), the label
// paints that colour itself and is opaque: a change then repaints the label
// alone, not the page, card and bar beneath it, with the same pixels.
class CounterLabel : public QWidget
{
    Q_OBJECT
public:
    explicit CounterLabel(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;
    // The label inside (its object name, style sheet and font are the look).
    QLabel* label() const { return m_label; }

    // The opaque colour beneath the box (an invalid or translucent one: the
    // label is see-through again, its parents paint beneath it).
    void setBackdrop(const QColor& color);
    // The same, read again from `colourNow` at each change of the
    // application's palette or style (a new theme): the colour of the card
    // it stands on, whichever theme is in force.
    void followBackdrop(std::function<QColor()> colourNow);
    QColor backdrop() const { return m_backdrop; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Times the box asked the page for room (tests).
    int geometryRequests() const { return m_requests; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Tells the page when the label's hints differ from those it laid out with.
    void followLabel();
    // Whether `text` takes the room the last followed text took.
    bool sameRoomAs(const QString& text) const;

    // What the label's hints come from besides its text.
    struct Look {
        QFont font;
        int alignment = 0;
        int indent = 0;
        int margin = 0;
        bool wordWrap = false;
        bool operator==(const Look& o) const
        {
            return font == o.font && alignment == o.alignment && indent == o.indent && margin == o.margin
                && wordWrap == o.wordWrap;
        }
    };
    Look lookNow() const;
    // Paints the backdrop and what the toolkit fills beneath a label's own
    // drawing (its fill, its styled background and border).
    void paintBeneath(QPaintEvent* event);
    void drawBeneath(QPainter* painter) const;
    void applyBackdrop(const QColor& color);
    void followTheme(); // the backdrop read again, when it follows one

    QLabel* m_label;
    QColor m_backdrop;
    std::function<QColor()> m_backdropOf; // empty: a fixed backdrop
    // What paintBeneath() drew last, and the label's look it drew it for.
    QImage m_beneath;
    QStyle::State m_beneathState;
    qint64 m_beneathPalette = 0;
    int m_beneathLook = -1;
    int m_looks = 0; // counts the label's changes of look
    mutable QSize m_hint;
    mutable QSize m_minimum;
    int m_requests = 0;
    QString m_followed; // the text the hints were last worked out for
    Look m_look; // and the look they were worked out with
    bool m_even = false; // whether the look's digits are all one width
    bool m_restyled = true; // the label's look may have changed since
    bool m_quiet = false; // the label's pending request is for a same-room text
};
