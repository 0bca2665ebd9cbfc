#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QWidget>

// The small painted symbols of the limit pages: a circle of a fill colour
// with a symbol in a foreground colour, so they follow the state and the
// theme without image files.
class LimitBadge : public QWidget
{
    Q_OBJECT
public:
    enum class Symbol {
        Repeat,
        Online,
        Offline,
        Email,
        Wechat,
        Phone,
        Sms,
        Person,
        Help,
        ArrowUp,
        ArrowDown
    };

    LimitBadge(Symbol symbol, int side, QWidget* parent = nullptr);
    void setColors(const QColor& fill, const QColor& symbol);
    void setSymbol(Symbol symbol);
    Symbol symbol() const { return m_symbol; }
    QColor fillColor() const { return m_fill; }
    QColor symbolColor() const { return m_color; }
    QSize sizeHint() const override { return { m_side, m_side }; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Symbol m_symbol;
    int m_side;
    QColor m_fill;
    QColor m_color;
};

// A white arc turning while shown: the busy state of the save button and the
// loading overlay.
class QPainter;

class LimitSpinner : public QWidget
{
    Q_OBJECT
public:
    // A turning arc (the save button's), or twelve dots round a circle that
    // light up in turn, once round in 1.2 s (the loading overlay's).
    enum class Kind { Arc, FadingCircle };
    static constexpr int kFadingCycleMs = 1200;

    LimitSpinner(int side, QWidget* parent = nullptr);
    LimitSpinner(int side, Kind kind, QWidget* parent = nullptr);
    Kind kind() const { return m_kind; }
    QSize sizeHint() const override { return { m_side, m_side }; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void timerEvent(QTimerEvent*) override;

private:
    void paintFadingCircle(QPainter& p) const;

    int m_side;
    Kind m_kind = Kind::Arc;
    int m_angle = 0;
    QElapsedTimer m_clock;
    int m_timer = 0;
};
