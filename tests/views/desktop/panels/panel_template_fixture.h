// The measuring-panel template tests' fixture: a registry of its own in
// English, a temporary store, and the toasts recorded.
#pragma once

#include "panel_test_helpers.h"

#include "platform/registry.h"
#include "support/temp_storage.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace panel_template_fixture
{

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
