#pragma once

#include <QSize>
#include <QWidget>

class QLabel;

// A label for counts that change at every frame tick (the terminals' byte
// and frame counters). A label asks its layout for new room on every text
// it is given, and the layout of the whole page was worked out again at
// each tick for a text of the same size. This one holds its label in a box
// without a layout: the label's request ends at the box, which asks the
// page for room only when the label's size hints change (a count gaining a
// digit, a new language or style). What is drawn is the label's own
// drawing; the label keeps its object name and style sheet rules.
class CounterLabel : public QWidget
{
    Q_OBJECT
public:
    explicit CounterLabel(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;
    // The label inside (its object name, style sheet and font are the look).
    QLabel* label() const { return m_label; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Times the box asked the page for room (tests).
    int geometryRequests() const { return m_requests; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Tells the page when the label's hints differ from those it laid out with.
    void followLabel();

    QLabel* m_label;
    mutable QSize m_hint;
    mutable QSize m_minimum;
    int m_requests = 0;
};
