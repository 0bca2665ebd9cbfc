// The measuring-panel template tests' fixture: a registry of its own in
// English, a temporary store, and the toasts recorded.
#pragma once

#include "panel_test_helpers.h"

#include "platform/registry.h"
#include "support/temp_storage.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"

#include "widgets/app_theme.h"

#include <QApplication>
#include <QLocale>
#include <QRect>
#include <QWidget>

#include <gtest/gtest.h>

namespace panel_template_fixture
{

// The theme as the window shows it: palette and style sheet.
inline void applyLookTheme(bool dark)
{
    AppTheme::setCurrentDark(dark);
    qApp->setPalette(AppTheme::current().palette());
    qApp->setStyleSheet(AppTheme::current().styleSheet());
}

// Where `w` stands on `page`.
inline QRect placeOn(const QWidget* w, const QWidget* page)
{
    return QRect(w->mapTo(page, QPoint(0, 0)), w->size());
}

class PanelTemplate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    }
    void TearDown() override { Registry::resetInstance(); }

    testsupport::TempStorage storage;
    testsupport::ToastRecorder toasts;
};

} // namespace panel_template_fixture
