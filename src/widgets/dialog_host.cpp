#include "widgets/dialog_host.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHash>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace
{
QPointer<QWidget> s_dialogHostRoot;

// Dims its host while its dialog is shown; it takes no input (the dialog's
// modality already keeps the input from what lies below).
class DialogBackdrop : public QWidget
{
public:
    DialogBackdrop(QWidget* host, QDialog* dialog)
        : QWidget(host)
        , m_dialog(dialog)
    {
        setObjectName(QStringLiteral("dialogBackdrop"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        backdrops().insert(dialog, this);
        // A dialog deleted while shown takes its backdrop with it.
        connect(dialog, &QObject::destroyed, this, &DialogBackdrop::release);
        host->installEventFilter(this);
        setGeometry(host->rect());
        show();
        raise();
    }
    ~DialogBackdrop() override
    {
        if (backdrops().value(m_dialog) == this)
            backdrops().remove(m_dialog);
    }

    // Gone from the screen at once, deleted later: whoever hides a dialog
    // may be walking the list of all widgets, this one among them.
    void release()
    {
        if (m_released)
            return;
        m_released = true;
        if (backdrops().value(m_dialog) == this)
            backdrops().remove(m_dialog);
        hide();
        deleteLater();
    }

    static QHash<const QDialog*, DialogBackdrop*>& backdrops()
    {
        static QHash<const QDialog*, DialogBackdrop*> all;
        return all;
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), DialogHost::backdropColor()); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parentWidget()) {
            if (event->type() == QEvent::Resize)
                setGeometry(parentWidget()->rect());
            else if (event->type() == QEvent::ChildAdded)
                // A page put on the host meanwhile comes under the backdrop, not over it.
                QTimer::singleShot(0, this, [this] { raise(); });
        }
        return false;
    }

private:
    const QDialog* m_dialog;
    bool m_released = false;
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

// Puts a backdrop under each modal dialog when it shows and takes it away
// when it hides.
class DialogBackdropFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Hide)
            return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow())
            return false;
        DialogBackdrop* existing = DialogBackdrop::backdrops().value(dialog);
        if (type == QEvent::Hide) {
            if (existing)
                existing->release();
        } else if (!existing && s_dialogHostRoot && dialog->windowModality() != Qt::NonModal) {
            if (QWidget* host = backdropHostFor(dialog))
                new DialogBackdrop(host, dialog);
        }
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
