#pragma once

#include <QEvent>
#include <QObject>

namespace testsupport
{

// Counts the events of one type an object gets (paints, layout passes, style
// changes), or, with Watch::AndChildren, the object and every child it has
// when the count is made.
class EventCount : public QObject
{
public:
    enum class Watch { Object, AndChildren };

    EventCount(QObject* watched, QEvent::Type type, Watch watch = Watch::Object)
        : m_type(type)
    {
        watched->installEventFilter(this);
        if (watch == Watch::AndChildren)
            for (QObject* child : watched->findChildren<QObject*>())
                child->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type)
            ++count;
        return false;
    }

private:
    QEvent::Type m_type;
};

}
