#pragma once

#include <QColor>
#include <QWidget>

class QAbstractButton;

// A small turning arc, stroke 2, shown in place of a button's label while
// what the button sent waits for its answer. It turns only while shown and
// stays centred in its button when the button changes size.
class BusyRing : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal kStroke = 2.0;

    // A ring `side` square; an invalid colour draws in the parent button's
    // text colour (the enabled one).
    explicit BusyRing(int side, QColor color = {}, QWidget* parent = nullptr);

    // Shows `button` busy (its label cleared, a ring in its middle) or idle
    // (the ring hidden, `label` back). The ring is made on the first busy
    // call and kept as the button's child; returns it (nullptr while none).
    static BusyRing* showOn(
        QAbstractButton* button, bool busy, const QString& label, int side, QColor color = {});
    // The ring a button shows while busy, or nullptr.
    static BusyRing* of(const QAbstractButton* button);

    QColor color() const;
    void setColor(QColor color);
    bool isTurning() const { return m_timer != 0; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void timerEvent(QTimerEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void centre();

    QColor m_color;
    int m_angle = 0;
    int m_timer = 0;
};
