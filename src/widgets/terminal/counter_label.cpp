#include "widgets/terminal/counter_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <cmath>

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

void CounterLabel::setBackdrop(const QColor& color)
{
    m_backdropOf = nullptr;
    applyBackdrop(color);
}

void CounterLabel::followBackdrop(std::function<QColor()> colourNow)
{
    m_backdropOf = std::move(colourNow);
    applyBackdrop(m_backdropOf ? m_backdropOf() : QColor());
}

void CounterLabel::followTheme()
{
    if (m_backdropOf) {
        if (const QColor now = m_backdropOf(); now != m_backdrop)
            applyBackdrop(now);
    }
}

void CounterLabel::applyBackdrop(const QColor& color)
{
    m_backdrop = color.isValid() && color.alpha() == 255 ? color : QColor();
    ++m_looks;
    // The toolkit then paints nothing beneath the label: the filter does.
    m_label->setAttribute(Qt::WA_OpaquePaintEvent, m_backdrop.isValid());
    m_label->update();
}

void CounterLabel::drawBeneath(QPainter* painter) const
{
    painter->fillRect(m_label->rect(), m_backdrop);
    // As the toolkit paints a widget's background before its paint event.
    if (m_label->autoFillBackground())
        painter->fillRect(m_label->rect(), m_label->palette().brush(m_label->backgroundRole()));
    if (m_label->testAttribute(Qt::WA_StyledBackground)) {
        QStyleOption option;
        option.initFrom(m_label);
        m_label->style()->drawPrimitive(QStyle::PE_Widget, &option, painter, m_label);
    }
}

void CounterLabel::paintBeneath(QPaintEvent* event)
{
    QPainter painter(m_label);
    painter.setClipRegion(event->region());
    // What lies beneath the text (the backdrop, a styled border's rounded
    // path) is the same at every count: drawn once as a picture in the
    // surface's format and copied where a copy gives the drawn pixels (a
    // surface of that format, moved by whole pixels).
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* surface = engine ? engine->paintDevice() : nullptr;
    const QTransform& to = painter.deviceTransform();
    if (!surface || surface->devType() != QInternal::Image || surface->devicePixelRatio() != 1
        || to.type() > QTransform::TxTranslate || to.dx() != std::round(to.dx())
        || to.dy() != std::round(to.dy())) {
        drawBeneath(&painter);
        return;
    }
    const QImage::Format format = static_cast<QImage*>(surface)->format();
    QStyleOption look;
    look.initFrom(m_label);
    if (m_beneath.isNull() || m_beneath.size() != m_label->size() || m_beneath.format() != format
        || m_beneathState != look.state || m_beneathPalette != m_label->palette().cacheKey()
        || m_beneathLook != m_looks) {
        m_beneath = QImage(m_label->size(), format);
        QPainter on(&m_beneath);
        drawBeneath(&on);
        on.end();
        m_beneathState = look.state;
        m_beneathPalette = m_label->palette().cacheKey();
        m_beneathLook = m_looks;
    }
    painter.drawImage(0, 0, m_beneath);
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
        case QEvent::Paint:
            if (!m_backdrop.isValid())
                break;
            // A style sheet's polish takes the attribute back (after the
            // events it sends): the toolkit then painted beneath the label
            // for this paint, and the next ones are the label's alone.
            if (m_label->testAttribute(Qt::WA_OpaquePaintEvent))
                paintBeneath(static_cast<QPaintEvent*>(event));
            else
                m_label->setAttribute(Qt::WA_OpaquePaintEvent);
            break;
        case QEvent::StyleChange:
            // A new theme sets the application's palette and style sheet:
            // the card beneath may have taken another colour.
            followTheme();
            [[fallthrough]];
        case QEvent::FontChange:
        case QEvent::Polish:
        case QEvent::PolishRequest:
        case QEvent::ContentsRectChange:
        case QEvent::LayoutDirectionChange:
            m_restyled = true;
            ++m_looks;
            break;
        case QEvent::PaletteChange:
            followTheme();
            [[fallthrough]];
        case QEvent::EnabledChange:
        case QEvent::DynamicPropertyChange:
            ++m_looks; // (a style sheet may match states and properties)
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
