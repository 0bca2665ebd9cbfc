#pragma once

#include "widgets/app_theme.h"

#include <QApplication>
#include <QFont>
#include <QString>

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

}
