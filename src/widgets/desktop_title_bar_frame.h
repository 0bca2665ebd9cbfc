#pragma once

#include <QWidget>

class QLabel;
class WindowButton;

// The application's own 40-pixel title bar (the system one is hidden) above
// its child: logo, brand text and the minimise, maximise/restore and close
// buttons. Pressing and moving on the bar moves the window; a double click
// toggles maximise.
class DesktopTitleBarFrame : public QWidget
{
    Q_OBJECT
public:
    explicit DesktopTitleBarFrame(QWidget* child, QWidget* parent = nullptr);

    static constexpr int kBarHeight = 40;

    QWidget* bar() const { return m_bar; }
    WindowButton* minimizeButton() const { return m_buttons[0]; }
    WindowButton* maximizeButton() const { return m_buttons[1]; }
    WindowButton* closeButton() const { return m_buttons[2]; }
    // One flag per window button: minimise, maximise/restore, close.
    bool hoverState(int index) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* e) override;

private:
    void applyTheme();
    int m_appliedTheme = -1; // which theme the styles were built for (-1: none yet)

    QWidget* m_bar = nullptr;
    QLabel* m_brand = nullptr;
    WindowButton* m_buttons[3] = {};
};

// A 40 × 32 window button whose background animates over 150 ms on hover.
class WindowButton : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor background READ background WRITE setBackground)
public:
    enum class Role { Minimize, Maximize, Close };
    WindowButton(Role role, QWidget* parent);

    Role role() const { return m_role; }
    bool hovered() const { return m_hovered; }
    QColor background() const { return m_background; }
    void setBackground(const QColor& c);
    QColor iconColor() const;
    QColor targetBackground() const;
    void refreshColors(bool animate);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    Role m_role;
    bool m_hovered = false;
    bool m_pressed = false;
    QColor m_background = Qt::transparent;
};
