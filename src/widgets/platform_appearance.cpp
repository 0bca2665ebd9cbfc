#include "widgets/platform_appearance.h"

#include <QGuiApplication>
#include <QPalette>

namespace
{
bool s_dark = false;
}

void PlatformAppearance::capture()
{
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    s_dark = window.lightness() < 128;
}

bool PlatformAppearance::isDark()
{
    return s_dark;
}
void PlatformAppearance::setDarkForTesting(bool dark)
{
    s_dark = dark;
}
