#pragma once

#include <QSize>

// Screen-size adaptation: pages give sizes in design units of a 375 × 812
// layout; these scale them to the current window. Text scales by the smaller
// of the width and height factors (minimum text adaptation).
class ScreenUtil
{
public:
    static constexpr double designWidth = 375.0;
    static constexpr double designHeight = 812.0;

    // The UI calls this whenever the window size changes.
    static void setScreenSize(QSize size);
    static QSize screenSize();

    static double scaleWidth();
    static double scaleHeight();
    static double w(double designUnits);
    static double h(double designUnits);
    static double r(double designUnits); // by the smaller factor
    static double sp(double designUnits); // text size
    // The same rounded to whole pixels, as widget sizes take them.
    static int wPx(double designUnits);
    static int hPx(double designUnits);
    static int spPx(double designUnits);
};
