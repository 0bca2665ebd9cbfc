#pragma once

#include <QPointer>
#include <QWidget>

class QPropertyAnimation;
class TouchIdioms;

// A panel that slides in from the left or right edge over a host widget and
// dims the rest of it. A tap on the dimmed part or a swipe towards the
// panel's edge closes it; closing hides the drawer and emits closed() (the
// owner decides whether to delete it). The drawer follows the host's size.
class SlideDrawer : public QWidget
{
    Q_OBJECT
public:
    enum class Side { Left, Right };

    // The drawer takes `panel` as its child; `panelWidth` in logical pixels.
    SlideDrawer(QWidget* host, QWidget* panel, Side side, int panelWidth);
    ~SlideDrawer() override;

    static constexpr int kSlideMs = 200;
    // Black at 40 % over the page.
    static constexpr QRgb kDim = 0x66000000;

    void open();
    void close();
    bool isOpen() const { return m_open; }
    Side side() const { return m_side; }
    QWidget* panel() const { return m_panel; }
    // Where the panel rests while open (drawer coordinates).
    QRect openGeometry() const;
    // Closes the drawer once it has closed itself (tap outside, swipe, close()).
    void setDeleteOnClose(bool on) { m_deleteOnClose = on; }

signals:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void fitHost();

    QPointer<QWidget> m_host;
    QWidget* m_panel;
    Side m_side;
    int m_width;
    bool m_open = false;
    bool m_deleteOnClose = false;
    QPropertyAnimation* m_slide;
    TouchIdioms* m_touch;
};
