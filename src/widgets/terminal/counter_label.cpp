#include "widgets/terminal/counter_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>

namespace
{

bool digitsEvenlyWide(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int zero = metrics.horizontalAdvance(QLatin1Char('0'));
    for (char c = '1'; c <= '9'; ++c) {
        if (metrics.horizontalAdvance(QLatin1Char(c)) != zero)
            return false;
    }
    return true;
}

}

CounterLabel::CounterLabel(QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
{
    // The box stands where the label would: the same room, policy and hints.
    setSizePolicy(m_label->sizePolicy());
    // Style, font and polish changes reach the label as events of its own.
    m_label->installEventFilter(this);
}

void CounterLabel::setText(const QString& text)
{
    if (m_label->text() == text)
        return;
    const bool sameRoom = sameRoomAs(text);
    m_label->setText(text);
    if (sameRoom) {
        // The label still asks its box for room; that request is answered
        // without working the hints out again.
        m_quiet = true;
        return;
    }
    followLabel();
}

bool CounterLabel::sameRoomAs(const QString& text) const
{
    if (m_restyled || !m_even || text.size() != m_followed.size() || !(lookNow() == m_look))
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar a = text[i];
        const QChar b = m_followed[i];
        if (a != b
            && !(a >= QLatin1Char('0') && a <= QLatin1Char('9') && b >= QLatin1Char('0')
                && b <= QLatin1Char('9')))
            return false;
    }
    return true;
}

CounterLabel::Look CounterLabel::lookNow() const
{
    return { m_label->font(), int(m_label->alignment()), m_label->indent(), m_label->margin(),
        m_label->wordWrap() };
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
    m_quiet = false;
    const Look look = lookNow();
    if (m_restyled || !(look == m_look))
        m_even = digitsEvenlyWide(look.font);
    m_look = look;
    m_restyled = false;
    m_followed = m_label->text();
    if (m_label->sizeHint() == m_hint && m_label->minimumSizeHint() == m_minimum)
        return;
    ++m_requests;
    updateGeometry();
}

bool CounterLabel::event(QEvent* event)
{
    // The label's own request (a style, font or contents change) reaches
    // the box, which has no layout to take it.
    if (event->type() == QEvent::LayoutRequest) {
        if (m_quiet && !m_restyled)
            m_quiet = false;
        else
            followLabel();
    }
    return QWidget::event(event);
}

bool CounterLabel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_label) {
        switch (event->type()) {
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::Polish:
        case QEvent::PolishRequest:
        case QEvent::ContentsRectChange:
        case QEvent::LayoutDirectionChange:
            m_restyled = true;
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CounterLabel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_label->setGeometry(rect());
}
