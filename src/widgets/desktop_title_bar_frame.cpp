/*
 * Draws a custom title bar above a child widget and turns mouse input on it into window commands.
 * An event filter on the bar handles left presses and double clicks on its free area, while the
 * three buttons accept their own mouse events so that these do not reach the bar. A button keeps
 * its hover and press state itself and emits clicked(), which the frame connects to
 * WindowManagerWrapper. Where the platform checks rule the bar out, only the child is laid out and
 * the bar's pointers stay null, which the methods using them have to allow for.
 */
#include "widgets/desktop_title_bar_frame.h"

#include "platform/platform_utils.h"
#include "platform/window_manager_wrapper.h"
#include "widgets/app_theme.h"
#include "widgets/icons.h"

#include <QEnterEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace
{
// Runs a coroutine from plain code by calling the lambda on the spot and dropping its task. The
// lambda must stay without captures: the closure object is destroyed at the end of the statement,
// while the coroutine may still be waiting for isMaximized().
void toggleMaximize()
{
    [](void) -> QCoro::Task<void> {
        if (co_await WindowManagerWrapper::isMaximized())
            co_await WindowManagerWrapper::restore();
        else
            co_await WindowManagerWrapper::maximize();
    }();
}
}

WindowButton::WindowButton(Role role, QWidget* parent)
    : QWidget(parent)
    , m_role(role)
{
    setFixedSize(40, 32);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::ArrowCursor);
}

// Also the write function of the background property, so each animation step passes through here
// and asks for a repaint.
void WindowButton::setBackground(const QColor& c)
{
    m_background = c;
    update();
}

QColor WindowButton::iconColor() const
{
    if (m_hovered && m_role == Role::Close)
        return Qt::white;
    return AppThemeExtension::current().textColor;
}

// The colour the button should end up with for its hover state. Minimise and maximise use the
// theme's text colour at a tenth of its opacity, which gives a faint tint in light and dark themes
// alike.
QColor WindowButton::targetBackground() const
{
    if (!m_hovered)
        return QColor(0, 0, 0, 0);
    if (m_role == Role::Close)
        return QColor::fromRgba(0xFFF44336);
    QColor c = AppThemeExtension::current().textColor;
    c.setAlphaF(0.1);
    return c;
}

void WindowButton::refreshColors(bool animate)
{
    const QColor target = targetBackground();
    if (!animate) {
        setBackground(target);
        return;
    }
    // Starts from the colour shown at this moment, so leaving the button halfway through a fade
    // turns back without a jump. Starting it makes Qt stop an animation still running on the same
    // property, and DeleteWhenStopped then frees that one.
    auto* a = new QPropertyAnimation(this, "background", this);
    a->setDuration(150);
    a->setStartValue(m_background);
    a->setEndValue(target);
    a->start(QAbstractAnimation::DeleteWhenStopped);
    update(); // the icon colour changes at once
}

void WindowButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_background);
    p.drawRoundedRect(rect(), 4, 4);
    // Centres a 16 px square: in the 40 × 32 button it starts at x = 12 and y = 8.
    const QRectF icon(width() / 2.0 - 8, height() / 2.0 - 8, 16, 16);
    Icons::Kind kind = m_role == Role::Minimize ? Icons::Kind::Minimize
        : m_role == Role::Maximize              ? Icons::Kind::MaximizeSquare
                                                : Icons::Kind::Close;
    Icons::paint(p, kind, icon, iconColor());
}

void WindowButton::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    refreshColors(true);
}

void WindowButton::leaveEvent(QEvent*)
{
    m_hovered = false;
    // Leaving the button also cancels a press, so a release that comes later does not count as a
    // click.
    m_pressed = false;
    refreshColors(true);
}

void WindowButton::mousePressEvent(QMouseEvent* e)
{
    m_pressed = e->button() == Qt::LeftButton;
    e->accept(); // the bar must not start a window move from a button
}

void WindowButton::mouseReleaseEvent(QMouseEvent* e)
{
    // A click needs a left press and a left release, both on the button. Position (39, 31) still
    // lies inside, (40, 10) does not.
    const bool click = m_pressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    // Cleared before clicked() is emitted, so the button is back at rest whatever the connected
    // slot does to the window.
    m_pressed = false;
    e->accept();
    if (click)
        emit clicked();
}

void WindowButton::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Accepted so that it does not travel up to the bar, whose filter would toggle maximise. The
    // second press of a double click arrives here and not in mousePressEvent(), so the pair yields
    // one clicked().
    e->accept();
}

DesktopTitleBarFrame::DesktopTitleBarFrame(QWidget* child, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The bar drives only the desktop window: with the system title bar or in
    // the mobile set's phone frame the page shows alone.
    if (PlatformUtils::isHarmonyOSPC() || PlatformUtils::isMobile()) {
        column->addWidget(child);
        return;
    }
    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("titleBar"));
    m_bar->setFixedHeight(kBarHeight);
    m_bar->setAttribute(Qt::WA_StyledBackground);
    m_bar->installEventFilter(this);
    auto* row = new QHBoxLayout(m_bar);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(0);
    auto* logo = new QLabel(m_bar);
    logo->setFixedSize(24, 24);
    logo->setPixmap(QPixmap(QStringLiteral(":/assets/images/logo.png"))
                        .scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // Lets presses on the logo fall through to the bar, so the window can be dragged from there
    // too. The brand text below is set up the same way.
    logo->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(logo);
    row->addSpacing(8);
    m_brand = new QLabel(QStringLiteral("Corvane"), m_bar);
    m_brand->setObjectName(QStringLiteral("brand"));
    m_brand->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_brand);
    row->addStretch(1);
    const WindowButton::Role roles[3]
        = { WindowButton::Role::Minimize, WindowButton::Role::Maximize, WindowButton::Role::Close };
    // The position in m_buttons carries meaning: the accessors, hoverState() and the connections
    // below all count on minimise, maximise, close.
    for (int i = 0; i < 3; ++i) {
        m_buttons[i] = new WindowButton(roles[i], m_bar);
        row->addWidget(m_buttons[i]);
    }
    connect(m_buttons[0], &WindowButton::clicked, this, [] { WindowManagerWrapper::minimize(); });
    connect(m_buttons[1], &WindowButton::clicked, this, [] { toggleMaximize(); });
    connect(m_buttons[2], &WindowButton::clicked, this, [] { WindowManagerWrapper::close(); });
    column->addWidget(m_bar);
    column->addWidget(child, 1);
    // Comes last because it styles the brand label and refreshes all three buttons, which must
    // exist by then.
    applyTheme();
}

bool DesktopTitleBarFrame::hoverState(int index) const
{
    // An index such as 3 or -1 gives false, and so does a valid one when the frame was built
    // without its bar.
    return index >= 0 && index < 3 && m_buttons[index] && m_buttons[index]->hovered();
}

void DesktopTitleBarFrame::applyTheme()
{
    // Change events also reach a frame without a bar, where there is nothing to style.
    if (!m_bar)
        return;
    // Noted before the style sheets are set, so that a change event they raise does not lead back
    // into this function.
    m_appliedTheme = int(AppTheme::currentIsDark());
    const auto& theme = AppTheme::current();
    const auto& e = theme.extension;
    m_bar->setStyleSheet(QStringLiteral("#titleBar { background: %1; border-bottom: 1px solid %2; }")
                             .arg(cssColor(theme.scaffoldBackground), cssColor(e.inputBackgroundColor)));
    m_brand->setStyleSheet(
        QStringLiteral("color: %1; font-size: 14px; font-weight: 600;").arg(cssColor(e.accentColor)));
    for (auto* b : m_buttons)
        b->refreshColors(false);
}

void DesktopTitleBarFrame::changeEvent(QEvent* e)
{
    // Setting our own style sheet raises these events too: rebuild only when the theme changed.
    if ((e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
        && m_appliedTheme != int(AppTheme::currentIsDark()))
        applyTheme();
    QWidget::changeEvent(e);
}

// Returning true ends the handling of a left press or left double click on the bar. Other buttons
// and event types go on to the base class and are treated as usual.
bool DesktopTitleBarFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_bar) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::LeftButton) {
                WindowManagerWrapper::startDragging();
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::LeftButton) {
                toggleMaximize();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
