/*
 * Judges the platform dark when its palette's window colour has a lightness below 128 of 255, and
 * keeps that verdict until the next capture.
 */
#include "widgets/platform_appearance.h"

#include <QGuiApplication>
#include <QPalette>

namespace
{
// Stays false until capture has run.
bool s_systemDark = false;
}

void PlatformAppearance::capture()
{
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    s_systemDark = window.lightness() < 128;
}

bool PlatformAppearance::isDark()
{
    return s_systemDark;
}
void PlatformAppearance::setDarkForTesting(bool dark)
{
    s_systemDark = dark;
}
