#include "widgets/dialog_host.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHash>
#include <QList>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QStyle>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace
{
QPointer<QWidget> s_dialogHostRoot;

const char* const kStaysOnOutsideTap = "dialogStaysOnOutsideTap";
const char* const kCornerRadius = "cornerRadius";
const char* const kFootMaxWidth = "dialogFootMaxWidth";
// The modality a guarded dialog was shown with, given back when it hides.
const char* const kHeldModality = "dialogHeldModality";
const char* const kHeldModalitySet = "dialogHeldModalitySet";

class DialogBackdrop;

// The backdrops shown, the last the one over every other.
// Never destroyed: a backdrop whose host outlives the application's end
// forgets itself during the program's exit, after such a static would have gone.
QList<DialogBackdrop*>& shownBackdrops()
{
    static auto* all = new QList<DialogBackdrop*>();
    return *all;
}

void placeDialog(QDialog* dialog, const QWidget* host);

// Dims its host while its dialog is shown and takes every tap on it: a tap
// closes the dialog when it is the topmost one and closes on such a tap.
class DialogBackdrop : public QWidget
{
public:
    DialogBackdrop(QWidget* host, QDialog* dialog)
        : QWidget(host)
        , m_dialog(dialog)
    {
        setObjectName(QStringLiteral("dialogBackdrop"));
        setFocusPolicy(Qt::NoFocus);
        backdrops().insert(dialog, this);
        shownBackdrops().append(this);
        // A dialog deleted while shown takes its backdrop with it.
        connect(dialog, &QObject::destroyed, this, &DialogBackdrop::release);
        host->installEventFilter(this);
        setGeometry(host->rect());
        show();
        raise();
    }
    ~DialogBackdrop() override { forget(); }

    // Gone from the screen at once, deleted later: whoever hides a dialog
    // may be walking the list of all widgets, this one among them.
    void release()
    {
        if (m_released)
            return;
        m_released = true;
        forget();
        hide();
        deleteLater();
    }

    QDialog* dialog() const { return m_dialog; }

    static QHash<const QDialog*, DialogBackdrop*>& backdrops()
    {
        static auto* all = new QHash<const QDialog*, DialogBackdrop*>();
        return *all;
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), DialogHost::backdropColor()); }

    void mousePressEvent(QMouseEvent* event) override
    {
        m_pressed = event->button() == Qt::LeftButton;
        event->accept();
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        event->accept();
        const bool tapped
            = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
        m_pressed = false;
        if (!tapped || !m_dialog || shownBackdrops().isEmpty() || shownBackdrops().last() != this)
            return;
        if (DialogHost::closesOnOutsideTap(m_dialog))
            m_dialog->reject();
        else
            m_dialog->activateWindow();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parentWidget()) {
            if (event->type() == QEvent::Resize) {
                setGeometry(parentWidget()->rect());
                if (m_dialog)
                    placeDialog(m_dialog, parentWidget());
            } else if (event->type() == QEvent::ChildAdded) {
                // A page put on the host meanwhile comes under the backdrop, not over it.
                QTimer::singleShot(0, this, [this] { raise(); });
            }
        }
        return false;
    }

private:
    void forget()
    {
        if (backdrops().value(m_dialog) == this)
            backdrops().remove(m_dialog);
        shownBackdrops().removeAll(this);
    }

    QPointer<QDialog> m_dialog;
    bool m_released = false;
    bool m_pressed = false;
};

// What a dialog dims: the root when it stands on the root's window, else its own window.
QWidget* backdropHostFor(const QDialog* dialog)
{
    QWidget* parent = dialog->parentWidget();
    QWidget* window = parent ? parent->window() : (s_dialogHostRoot ? s_dialogHostRoot->window() : nullptr);
    if (!window)
        return nullptr;
    if (s_dialogHostRoot && s_dialogHostRoot->window() == window)
        return s_dialogHostRoot;
    return window;
}

// Centred over the host, never wider or taller than it: a dialog that asks
// for more than its own minimum keeps 40 clear at each side and 24 above and
// below, one that needs the whole width (its minimum) gets it.
void placeDialog(QDialog* dialog, const QWidget* host)
{
    // The window manager's frame, where there is one, stands within the room too.
    const QSize frameExtra = (dialog->frameGeometry().size() - dialog->size()).expandedTo(QSize(0, 0));
    const QSize room = (host->size() - frameExtra).expandedTo(QSize(1, 1));
    if (const int footWidth = DialogHost::footMaxWidth(dialog); footWidth > 0) {
        // A bottom sheet: across the host up to its widest, its foot on the host's.
        const int width = std::min(footWidth, room.width());
        const int height = std::min(dialog->height(), room.height());
        dialog->setMinimumWidth(std::min(dialog->minimumWidth(), width));
        dialog->setMinimumHeight(std::min(dialog->minimumHeight(), height));
        if (dialog->size() != QSize(width, height))
            dialog->resize(width, height);
        const QSize frame = dialog->size() + frameExtra;
        const QPoint foot = host->mapToGlobal(QPoint(host->width() / 2, host->height()));
        const QPoint at = foot - QPoint(frame.width() / 2, frame.height());
        if (dialog->pos() != at)
            dialog->move(at);
        return;
    }
    const QSize inset(2 * 40, 2 * 24);
    const QSize fit = (room - inset).expandedTo(dialog->minimumSize()).boundedTo(room);
    QSize size = dialog->size();
    if (size.width() > fit.width() || size.height() > fit.height()) {
        dialog->setMinimumSize(dialog->minimumSize().boundedTo(room));
        dialog->setMaximumSize(dialog->maximumSize().boundedTo(fit));
        const int width = std::min(size.width(), fit.width());
        const int forWidth = dialog->heightForWidth(width);
        const int height = std::min(
            forWidth > 0 ? std::max(forWidth, dialog->minimumHeight()) : size.height(), fit.height());
        size = QSize(width, height);
        dialog->resize(size);
    }
    const QSize frame = size + frameExtra;
    const QPoint centre = host->mapToGlobal(QPoint(host->width() / 2, host->height() / 2));
    const QPoint at = centre - QPoint(frame.width() / 2, frame.height() / 2);
    if (dialog->pos() != at)
        dialog->move(at);
}

// The input events a backdrop keeps from the window it covers.
bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

// Whether an input event for this widget is kept from it: it stands in a
// window a backdrop covers, and is no backdrop itself.
bool keptFrom(const QWidget* widget)
{
    if (dynamic_cast<const DialogBackdrop*>(widget))
        return false;
    const QWidget* window = widget->window();
    for (const DialogBackdrop* b : shownBackdrops())
        if (b->parentWidget() && b->parentWidget()->window() == window)
            return true;
    return false;
}

// Puts a backdrop under each modal dialog when it shows and takes it away
// when it hides. The window system's own modality would keep every tap from
// the backdrop's window, the backdrop's too, so a dimmed dialog is shown as
// an ordinary window and the backdrop keeps the input from what it covers.
class DialogBackdropFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (isInput(type)) {
            if (shownBackdrops().isEmpty() || !watched->isWidgetType())
                return false;
            if (!keptFrom(static_cast<QWidget*>(watched)))
                return false;
            if (type == QEvent::ShortcutOverride)
                event->accept(); // no shortcut of the covered window fires either
            return true;
        }
        if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::Resize)
            return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow())
            return false;
        DialogBackdrop* existing = DialogBackdrop::backdrops().value(dialog);
        if (type == QEvent::Resize) {
            if (existing && dialog->isVisible() && existing->parentWidget())
                placeDialog(dialog, existing->parentWidget());
        } else if (type == QEvent::Hide) {
            if (existing)
                existing->release();
            giveModalityBack(dialog);
        } else if (!existing && s_dialogHostRoot && dialog->windowModality() != Qt::NonModal) {
            if (QWidget* host = backdropHostFor(dialog)) {
                new DialogBackdrop(host, dialog);
                holdModality(dialog);
                placeDialog(dialog, host);
            }
        }
        return false;
    }

private:
    // Shown before its window is: the window comes up without modality.
    static void holdModality(QDialog* dialog)
    {
        dialog->setProperty(kHeldModality, int(dialog->windowModality()));
        dialog->setProperty(kHeldModalitySet, dialog->testAttribute(Qt::WA_SetWindowModality));
        dialog->setWindowModality(Qt::NonModal);
    }

    // As it was before it was shown, so that it is dimmed again when shown again.
    static void giveModalityBack(QDialog* dialog)
    {
        const QVariant held = dialog->property(kHeldModality);
        if (!held.isValid())
            return;
        const bool wasSet = dialog->property(kHeldModalitySet).toBool();
        dialog->setProperty(kHeldModality, QVariant());
        dialog->setProperty(kHeldModalitySet, QVariant());
        dialog->setWindowModality(Qt::WindowModality(held.toInt()));
        dialog->setAttribute(Qt::WA_SetWindowModality, wasSet);
    }
};

// Cuts its dialog's window to the rounded panel at every size.
class CornerCut : public QObject
{
public:
    explicit CornerCut(QDialog* dialog)
        : QObject(dialog)
    {
        setObjectName(QStringLiteral("dialogCornerCut"));
        dialog->installEventFilter(this);
    }

    static void cut(QDialog* dialog)
    {
        const int radius = DialogHost::cornerRadius(dialog);
        if (radius <= 0) {
            dialog->clearMask();
            return;
        }
        QPainterPath path;
        path.addRoundedRect(QRectF(dialog->rect()), radius, radius);
        dialog->setMask(QRegion(path.toFillPolygon().toPolygon()));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            cut(static_cast<QDialog*>(watched));
        return false;
    }
};
}

void DialogHost::setRoot(QWidget* root)
{
    s_dialogHostRoot = root;
    static QPointer<DialogBackdropFilter> filter;
    if (root && !filter && qApp) {
        filter = new DialogBackdropFilter(qApp);
        qApp->installEventFilter(filter);
    }
}

QWidget* DialogHost::root()
{
    return s_dialogHostRoot;
}

QWidget* DialogHost::parentFor(QWidget* context)
{
    if (s_dialogHostRoot)
        return s_dialogHostRoot->window();
    return context ? context->window() : nullptr;
}

QWidget* DialogHost::backdropOf(const QDialog* dialog)
{
    return DialogBackdrop::backdrops().value(dialog);
}

void DialogHost::setClosesOnOutsideTap(QDialog* dialog, bool closes)
{
    dialog->setProperty(kStaysOnOutsideTap, closes ? QVariant() : QVariant(true));
}

bool DialogHost::closesOnOutsideTap(const QDialog* dialog)
{
    return !dialog->property(kStaysOnOutsideTap).toBool();
}

void DialogHost::setCornerRadius(QDialog* dialog, int radius)
{
    dialog->setProperty(kCornerRadius, radius);
    // The rounded panel is the whole window: no frame of the window manager's round it.
    if (radius > 0 && !dialog->isVisible())
        dialog->setWindowFlag(Qt::FramelessWindowHint, true);
    if (!dialog->findChild<CornerCut*>(QStringLiteral("dialogCornerCut"), Qt::FindDirectChildrenOnly))
        new CornerCut(dialog);
    CornerCut::cut(dialog);
    // The theme's rule for the rounded edge follows the property.
    dialog->style()->unpolish(dialog);
    dialog->style()->polish(dialog);
}

int DialogHost::cornerRadius(const QDialog* dialog)
{
    return dialog->property(kCornerRadius).toInt();
}

void DialogHost::setAtFoot(QDialog* dialog, int maxWidth)
{
    dialog->setProperty(kFootMaxWidth, maxWidth > 0 ? QVariant(maxWidth) : QVariant());
    if (maxWidth > 0 && !dialog->isVisible())
        dialog->setWindowFlag(Qt::FramelessWindowHint, true);
}

int DialogHost::footMaxWidth(const QDialog* dialog)
{
    return dialog->property(kFootMaxWidth).toInt();
}
