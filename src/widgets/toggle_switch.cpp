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
    QColor on = ext.accentColor;
    QColor off = ext.inputBackgroundColor;
    if (!isEnabled())
        on.setAlphaF(0.4), off.setAlphaF(0.4);
    p.setBrush(isChecked() ? on : off);
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const qreal d = height() - 4;
    const qreal x = isChecked() ? width() - d - 2 : 2;
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, 2, d, d));
}
