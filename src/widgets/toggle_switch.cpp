#include "widgets/toggle_switch.h"

#include "widgets/app_theme.h"

#include <QPainter>

ToggleSwitch::ToggleSwitch(QWidget* parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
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
    p.setBrush(knob);
    p.drawEllipse(QRectF(x, 2, d, d));
}
