#pragma once

#include <QPointer>
#include <QWidget>

class TouchIdioms;

// A panel that rises from the bottom edge of a host widget over a dimmed
// barrier, as high as its content asks (at most the host's height), with its
// top corners curved. A tap on the barrier or a swipe down closes it; closing
// hides it and emits closed(), and the sheet deletes itself afterwards. While
// it is open a back step (Escape, the back key or button) closes it and goes
// no further.
class BottomSheet : public QWidget
{
    Q_OBJECT
public:
    // The sheet takes `content` as its child.
    BottomSheet(QWidget* host, QWidget* content);

    static constexpr int kCornerRadius = 20;
    // Black at 40 % over the page.
    static constexpr QRgb kBarrier = 0x66000000;

    void open();
    void close();
    bool isOpen() const { return m_open; }
    QWidget* content() const { return m_content; }
    // Where the content rests (sheet coordinates).
    QRect contentGeometry() const;
    // A shadow of black at 10 % fading out over `blur`, moved by `drop`
    // (up when negative), in place of the few rows just above the sheet.
    void setShadow(int blur, int drop);

signals:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void fitHost();

    QPointer<QWidget> m_host;
    QWidget* m_content;
    bool m_open = false;
    int m_shadowBlur = 0; // 0: the rows just above
    int m_shadowDrop = 0;
    TouchIdioms* m_touch;
};
