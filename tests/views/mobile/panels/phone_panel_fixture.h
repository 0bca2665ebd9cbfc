#pragma once

#include "platform/registry.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "views/mobile/mobile_page_set.h"
#include "views/mobile/panels/mobile_panel_page.h"

#include <gtest/gtest.h>

#include <memory>

// The phone panel tests' frame: a fresh registry, English, a 375 × 812
// screen, and a device's page made by the phone's route, shown at that size.
namespace phone_panel_fixture
{

class PhonePanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        ScreenUtil::setScreenSize(QSize(375, 812));
    }
    void TearDown() override
    {
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        Registry::resetInstance();
    }
    // The device's live panel as the phone's route makes it, or none where
    // the route has no phone panel for it.
    static std::unique_ptr<MobilePanelPage> open(const DeviceModel& device)
    {
        const PageFactory* row = MobilePageSet::pages().resolve(PageKind::LivePanel, device.deviceType);
        if (!row)
            return nullptr;
        std::unique_ptr<QWidget> made(row->make(device, PageServices::fromRegistry(), nullptr));
        auto* page = qobject_cast<MobilePanelPage*>(made.get());
        if (!page)
            return nullptr;
        made.release();
        page->resize(375, 812);
        page->show();
        return std::unique_ptr<MobilePanelPage>(page);
    }
};

}
