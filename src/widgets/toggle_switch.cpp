#include "widgets/toggle_switch.h"

#include "widgets/app_theme.h"

#include <QPainter>

ToggleSwitch::ToggleSwitch(QWidget* parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
}

ToggleSwitch::ToggleSwitch(Form form, QWidget* parent)
    : ToggleSwitch(parent)
{
    m_form = form;
    if (form == Form::Compact)
        setFixedSize(sizeHint());
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    if (m_form == Form::Compact) {
        paintCompact();
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto& ext = AppThemeExtension::current();
    const QRectF track = QRectF(rect()).adjusted(1, 3, -1, -3);
    p.setPen(Qt::NoPen);
    // Off: a grey knob on a faint track, visible on light and dark cards.
    QColor on = ext.accentColor;
    QColor off = ext.textColor;
    off.setAlphaF(0.15);
    QColor knob = isChecked() ? QColor(Qt::white) : QColor::fromRgba(0xFF9E9E9E);
    if (!isEnabled())
        on.setAlphaF(0.4), off.setAlphaF(0.06), knob.setAlphaF(0.5);
    p.setBrush(isChecked() ? on : off);
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const qreal d = height() - 4;
    const qreal x = isChecked() ? width() - d - 2 : 2;
    // The knob stands a pixel past the track above and below: a faint edge
    // keeps its round outline where it meets a card of its own colour.
    QColor edge(0, 0, 0, 56);
    if (!isEnabled())
        edge.setAlphaF(0.1f);
    p.setPen(QPen(edge, 1));
    p.setBrush(knob);
    p.drawEllipse(QRectF(x + 0.5, 2.5, d - 1, d - 1));
}

// A track of 50 × 25 with its knob, scaled by 0.8 about the box's centre:
// 40 × 20 on screen. Off, the knob is smaller and grey and the track has a
// faint outline; on, a white knob on the accent track.
void ToggleSwitch::paintCompact()
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto& ext = AppThemeExtension::current();
    const QPointF centre = QRectF(rect()).center();
    p.translate(centre);
    p.scale(0.8, 0.8);
    const QRectF track(-25, -12.5, 50, 25);
    QColor faint = ext.textColor;
    faint.setAlphaF(0.1);
    QColor on = ext.accentColor;
    QColor knob = isChecked() ? QColor(Qt::white) : QColor::fromRgba(0xFFBDBDBD);
    if (!isEnabled())
        on.setAlphaF(0.4), knob.setAlphaF(0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? on : faint);
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    if (!isChecked()) {
        // The outline, 1 px on screen, just inside the track's edge.
        const qreal outline = 1.25;
        const QRectF edge = track.adjusted(outline / 2, outline / 2, -outline / 2, -outline / 2);
        p.setPen(QPen(faint, outline));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(edge, edge.height() / 2, edge.height() / 2);
    }
    const qreal d = isChecked() ? 20 : 15;
    const qreal x = isChecked() ? track.right() - 2.5 - d : track.left() + 5;
    p.setPen(Qt::NoPen);
    p.setBrush(knob);
    p.drawEllipse(QRectF(x, -d / 2, d, d));
}
