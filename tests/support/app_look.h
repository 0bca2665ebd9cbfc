#pragma once

#include "widgets/app_theme.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QString>

#include <memory>

namespace testsupport
{

// The application's font and style sheet for the scope, as the window shows
// them (the Chinese face's lines are taller than the toolkit default's, and
// the sheet sets paddings); the test program's own come back at the end.
class AppLook
{
public:
    AppLook()
        : m_font(QApplication::font())
        , m_sheet(qApp->styleSheet())
    {
        qApp->setFont(AppTheme::current().font(m_font));
        qApp->setStyleSheet(AppTheme::current().styleSheet());
    }
    ~AppLook()
    {
        qApp->setStyleSheet(m_sheet);
        qApp->setFont(m_font);
    }
    AppLook(const AppLook&) = delete;
    AppLook& operator=(const AppLook&) = delete;

private:
    QFont m_font;
    QString m_sheet;
};

// The theme of the scope (true: dark) with its palette and the application's
// look, as a themed window shows them; light and the test program's own
// palette come back at the end.
class ThemedLook
{
public:
    explicit ThemedLook(bool dark)
        : m_palette((AppTheme::setCurrentDark(dark), QApplication::palette()))
    {
        QApplication::setPalette(AppTheme::current().palette());
        m_look = std::make_unique<AppLook>();
    }
    ~ThemedLook()
    {
        m_look.reset();
        QApplication::setPalette(m_palette);
        AppTheme::setCurrentDark(false);
    }
    ThemedLook(const ThemedLook&) = delete;
    ThemedLook& operator=(const ThemedLook&) = delete;

private:
    QPalette m_palette;
    std::unique_ptr<AppLook> m_look;
};

}
