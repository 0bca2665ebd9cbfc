#include "platform/screen_util.h"

#include <algorithm>
#include <cmath>

namespace
{
QSize s_size(375, 812);
}

void ScreenUtil::setScreenSize(QSize size)
{
    if (size.width() > 0 && size.height() > 0)
        s_size = size;
}

QSize ScreenUtil::screenSize()
{
    return s_size;
}
double ScreenUtil::scaleWidth()
{
    return s_size.width() / designWidth;
}
double ScreenUtil::scaleHeight()
{
    return s_size.height() / designHeight;
}
double ScreenUtil::w(double v)
{
    return v * scaleWidth();
}
double ScreenUtil::h(double v)
{
    return v * scaleHeight();
}
double ScreenUtil::r(double v)
{
    return v * std::min(scaleWidth(), scaleHeight());
}
double ScreenUtil::sp(double v)
{
    return v * std::min(scaleWidth(), scaleHeight());
}

int ScreenUtil::wPx(double designUnits)
{
    return int(std::lround(w(designUnits)));
}

int ScreenUtil::hPx(double designUnits)
{
    return int(std::lround(h(designUnits)));
}

int ScreenUtil::spPx(double designUnits)
{
    return int(std::lround(sp(designUnits)));
}
