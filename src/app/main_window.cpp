#include "app/main_window.h"

#include <QApplication>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Corvane"));
    setWindowIcon(QIcon(QStringLiteral(":/assets/images/logo.png")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    qApp->installEventFilter(this);
    WindowManagerWrapper::setBackend(this);
    PhoneFrame::setBackend(this);
}

MainWindow::~MainWindow()
{
    WindowManagerWrapper::setBackend(nullptr);
    PhoneFrame::setBackend(nullptr);
}

void MainWindow::setContent(QWidget* content)
{
    layout()->addWidget(content);
}

void MainWindow::apply(const WindowOptions& o)
{
    m_frameless = o.hiddenTitleBar;
    Qt::WindowFlags flags = Qt::Window;
    if (o.hiddenTitleBar)
        flags |= Qt::FramelessWindowHint;
    if (o.skipTaskbar)
        flags |= Qt::Tool;
    setWindowFlags(flags);
    setMinimumSize(o.minimumSize);
    resize(o.size.expandedTo(o.minimumSize));
    if (o.center) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect avail = screen->availableGeometry();
            move(avail.center() - QPoint(width() / 2, height() / 2));
        }
    }
}

void MainWindow::presentPhone(QSize size, const QString& title)
{
    m_frameless = false;
    setWindowFlags(Qt::Window);
    setWindowTitle(title);
    // Resizable: a small minimum keeps the pages' controls reachable.
    setMinimumSize(320, 568);
    resize(size);
    QWidget::show();
    focus();
}

void MainWindow::show()
{
    QWidget::show();
}

void MainWindow::focus()
{
    raise();
    activateWindow();
}

void MainWindow::startDragging()
{
    if (QWindow* w = windowHandle())
        w->startSystemMove();
}

void MainWindow::minimize()
{
    showMinimized();
}
void MainWindow::maximize()
{
    showMaximized();
}
void MainWindow::restore()
{
    showNormal();
}
bool MainWindow::isMaximized() const
{
    return QWidget::isMaximized();
}
void MainWindow::close()
{
    QWidget::close();
}

void MainWindow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    emit resized(e->size());
}

Qt::Edges MainWindow::edgesAt(const QPoint& globalPos) const
{
    Qt::Edges edges;
    if (!m_frameless || QWidget::isMaximized())
        return edges;
    const QPoint p = mapFromGlobal(globalPos);
    if (p.x() < 0 || p.y() < 0 || p.x() >= width() || p.y() >= height())
        return edges;
    if (p.x() < kResizeBorder)
        edges |= Qt::LeftEdge;
    if (p.x() >= width() - kResizeBorder)
        edges |= Qt::RightEdge;
    if (p.y() < kResizeBorder)
        edges |= Qt::TopEdge;
    if (p.y() >= height() - kResizeBorder)
        edges |= Qt::BottomEdge;
    return edges;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Resize borders of a window without the system frame: the pointer near an
    // edge changes the cursor, and pressing there resizes.
    if (m_frameless && (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress)) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == this) {
            auto* me = static_cast<QMouseEvent*>(event);
            const Qt::Edges edges = edgesAt(me->globalPosition().toPoint());
            if (event->type() == QEvent::MouseMove && me->buttons() == Qt::NoButton) {
                if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
                    setCursor(Qt::SizeFDiagCursor);
                else if (edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge))
                    setCursor(Qt::SizeBDiagCursor);
                else if (edges & (Qt::LeftEdge | Qt::RightEdge))
                    setCursor(Qt::SizeHorCursor);
                else if (edges & (Qt::TopEdge | Qt::BottomEdge))
                    setCursor(Qt::SizeVerCursor);
                else
                    unsetCursor();
            } else if (event->type() == QEvent::MouseButtonPress && me->button() == Qt::LeftButton && edges) {
                if (QWindow* win = windowHandle()) {
                    win->startSystemResize(edges);
                    return true;
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
