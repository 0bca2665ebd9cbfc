#include "widgets/terminal/counter_label.h"

#include <QEvent>
#include <QLabel>

CounterLabel::CounterLabel(QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
{
    // The box stands where the label would: the same room, policy and hints.
    setSizePolicy(m_label->sizePolicy());
}

void CounterLabel::setText(const QString& text)
{
    if (m_label->text() == text)
        return;
    m_label->setText(text);
    followLabel();
}

QString CounterLabel::text() const
{
    return m_label->text();
}

QSize CounterLabel::sizeHint() const
{
    m_hint = m_label->sizeHint();
    return m_hint;
}

QSize CounterLabel::minimumSizeHint() const
{
    m_minimum = m_label->minimumSizeHint();
    return m_minimum;
}

void CounterLabel::followLabel()
{
    if (m_label->sizeHint() == m_hint && m_label->minimumSizeHint() == m_minimum)
        return;
    ++m_requests;
    updateGeometry();
}

bool CounterLabel::event(QEvent* event)
{
    // The label's own request (a style, font or contents change) reaches
    // the box, which has no layout to take it.
    if (event->type() == QEvent::LayoutRequest)
        followLabel();
    return QWidget::event(event);
}

void CounterLabel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_label->setGeometry(rect());
}
