#pragma once

#include "platform/registry.h"
#include "support/coro.h"
#include "support/temp_storage.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace testsupport
{

// A test without a live link: a fresh registry, English texts, a private
// store and the toasts raised.
class OfflineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        runTask(storage.storage().init());
    }
    void TearDown() override { Registry::resetInstance(); }

    TempStorage storage;
    ToastRecorder toasts;
};

}
