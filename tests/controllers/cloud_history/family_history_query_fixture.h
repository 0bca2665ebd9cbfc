#pragma once

// A family's history controller against the service stand-in, in English: the
// device's records of the three hours before `kEnd` and a controller set to them.

#include "support/history_env.h"
#include "translations/app_translations.h"

#include <gtest/gtest.h>

#include <memory>

namespace family_history_query_fixture
{

template <class Controller> class FamilyHistoryQueryTest : public ::testing::Test
{
protected:
    void SetUp() override { AppTranslations::setLocale(QLocale(QStringLiteral("en_US"))); }
    void TearDown() override { AppTranslations::setLocale(std::nullopt); }

    std::unique_ptr<Controller> controllerOf(const QString& id)
    {
        env.setRecords(id, 180, 60, kEnd);
        auto c = std::make_unique<Controller>(env.device(id));
        c->setStartTime(kEnd.addSecs(-3 * 3600));
        c->setEndTime(kEnd);
        return c;
    }

    const QDateTime kEnd { QDate(2026, 3, 2), QTime(12, 0) };
    testsupport::HistoryEnv env;
};

}
