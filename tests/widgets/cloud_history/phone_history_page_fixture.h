#pragma once

// A family's phone history page against the service stand-in, in English, on
// a 375 x 812 screen: opened at the phone's size, one query of the hour
// before kQueryEnd through the query card.

#include "controllers/cloud_history/cloud_history_controller.h"
#include "platform/orientation.h"
#include "platform/screen_util.h"
#include "support/history_env.h"
#include "translations/app_translations.h"
#include "widgets/cloud_history/cloud_history_mobile_page.h"
#include "widgets/cloud_history/history_query_card.h"

#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace phone_history_page_fixture
{

inline const QDateTime kQueryEnd(QDate(2026, 3, 2), QTime(12, 0));

class PhoneHistoryPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        ScreenUtil::setScreenSize(QSize(375, 812));
        Orientation::resetForTesting();
    }
    void TearDown() override { AppTranslations::setLocale(std::nullopt); }

    // The page of a device, shown at the phone's size.
    template <class Page> std::unique_ptr<Page> open(const DeviceModel& device)
    {
        auto page = std::make_unique<Page>(device);
        page->resize(375, 812);
        page->show();
        return page;
    }
    template <class Page> std::unique_ptr<Page> open(const QString& id) { return open<Page>(env.device(id)); }

    // Queries the hour before kQueryEnd through the card's button.
    static bool query(CloudHistoryMobilePage& page)
    {
        page.controller().setStartTime(kQueryEnd.addSecs(-3600));
        page.controller().setEndTime(kQueryEnd);
        QSignalSpy done(&page.controller(), &CloudHistoryController::dataVersionChanged);
        page.queryCard()->button(QStringLiteral("query_data"))->click();
        return done.wait(10000);
    }

    testsupport::HistoryEnv env;
};

} // namespace phone_history_page_fixture
