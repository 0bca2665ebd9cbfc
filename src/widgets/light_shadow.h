#pragma once

class QPainter;
class QRectF;

// The light shadow of a phone card around `box` (painted on the widget that
// holds the card, before the card): black at about 10 %, 2 px down, fading
// out over `blur` px. Rings rather than a graphics effect, which would render
// the whole card (a list of every row) into a pixmap on each paint. `drop`
// moves it down (up when negative).
void paintLightShadow(QPainter& p, const QRectF& box, double radius, int blur = 4, int drop = 2);
