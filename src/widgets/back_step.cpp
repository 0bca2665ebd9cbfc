#include "widgets/back_step.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace
{

// Shown as far as its window goes: a window not yet shown (a page a test
// builds alone) still counts, a page its stack hides does not.
bool shownInWindow(const QWidget* w)
{
    return w->isWindow() ? !w->testAttribute(Qt::WA_WState_ExplicitShowHide) || !w->isHidden()
                         : w->isVisibleTo(w->window());
}

// The child of `ancestor` on the way up from `w`.
const QObject* branchUnder(const QObject* ancestor, const QWidget* w)
{
    const QObject* o = w;
    while (o && o->parent() != ancestor)
        o = o->parent();
    return o;
}

// Whether `a` stands over `b`: inside it, or later among the children of
// their nearest common parent (raise() moves a widget to the end).
bool standsOver(const QWidget* a, const QWidget* b)
{
    if (b->isAncestorOf(a))
        return true;
    if (a->isAncestorOf(b))
        return false;
    const QWidget* common = b->parentWidget();
    while (common && !common->isAncestorOf(a))
        common = common->parentWidget();
    if (!common)
        return false;
    const QObjectList& children = common->children();
    return children.indexOf(branchUnder(common, a)) > children.indexOf(branchUnder(common, b));
}

class Dispatcher : public QObject
{
public:
    struct Layer {
        QPointer<QWidget> widget;
        std::function<void()> step;
    };

    static Dispatcher& instance()
    {
        static QPointer<Dispatcher> d;
        if (!d) {
            d = new Dispatcher(qApp);
            qApp->installEventFilter(d);
        }
        return *d;
    }

    void take(QWidget* layer, std::function<void()> step)
    {
        prune();
        if (!layer)
            return;
        // A page that builds its bar afresh hands the new bar's step.
        if (auto it = find(layer); it != m_layers.end())
            it->step = std::move(step);
        else
            m_layers.append(Layer { layer, std::move(step) });
    }
    void release(const QWidget* layer)
    {
        auto it = find(layer);
        if (it != m_layers.end())
            m_layers.erase(it);
    }
    bool takes(const QWidget* layer) const { return find(layer) != m_layers.cend(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The step is the layer's before any widget has it: a control that
        // takes Escape as text (a combo box's search) would swallow it.
        if (!isBackStep(event) || !watched->isWidgetType())
            return false;
        const auto* receiver = static_cast<QWidget*>(watched);
        const QWidget* window = receiver->window();
        prune();
        const Layer* top = nullptr;
        for (const Layer& l : m_layers)
            if (l.widget->window() == window && shownInWindow(l.widget)
                && (!top || standsOver(l.widget, top->widget)))
                top = &l;
        if (!top)
            return false;
        const std::function<void()> step = top->step;
        if (step)
            step();
        return true;
    }

private:
    using QObject::QObject;

    QList<Layer>::iterator find(const QWidget* w)
    {
        return std::find_if(m_layers.begin(), m_layers.end(), [w](const Layer& l) { return l.widget == w; });
    }
    QList<Layer>::const_iterator find(const QWidget* w) const
    {
        return std::find_if(
            m_layers.cbegin(), m_layers.cend(), [w](const Layer& l) { return l.widget == w; });
    }
    void prune()
    {
        m_layers.removeIf([](const Layer& l) { return l.widget.isNull(); });
    }

    QList<Layer> m_layers;
};

}

namespace BackSteps
{

void take(QWidget* layer, std::function<void()> step)
{
    Dispatcher::instance().take(layer, std::move(step));
}

void release(QWidget* layer)
{
    Dispatcher::instance().release(layer);
}

bool takes(const QWidget* layer)
{
    return Dispatcher::instance().takes(layer);
}

}
