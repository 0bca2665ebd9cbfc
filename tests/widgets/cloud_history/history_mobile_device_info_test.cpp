// Every family's phone history page against the service stand-in, offscreen
// at 375 x 812: the device information's columns and gaps as laid out.
#include "cloud_history_mobile_page_fixture.h"

#include "controllers/page_services.h"
#include "platform/screen_util.h"
#include "support/history_env.h"
#include "utils/families/family_pages.h"
#include "views/mobile/mobile_page_set.h"
#include "views/page_set.h"
#include "widgets/cloud_history/cloud_history_mobile_page.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace history_mobile_device_info_test
{

using namespace cloud_history_mobile_page_fixture;
using testsupport::waitUntil;

// The device information as every family's page lays it out: two columns
// of equal width, their lines 4 apart, the time range 8 under them.
TEST_F(CloudHistoryMobilePageTest, TheDeviceInformationKeepsItsColumnsAndGaps)
{
    for (const char* id :
        { "D4A1000001", "A9A1000001", "E6A1000001", "H5A1000001", "D8B1000001", "D9A1000001" }) {
        SCOPED_TRACE(id);
        const QString device = QString::fromLatin1(id);
        const PageFactory* f = MobilePageSet::pages().resolve(PageKind::History, device.left(2));
        ASSERT_TRUE(f);
        std::unique_ptr<QWidget> widget(f->make(env.device(device), PageServices::fromRegistry(), nullptr));
        auto* page = qobject_cast<CloudHistoryMobilePage*>(widget.get());
        ASSERT_TRUE(page);
        page->resize(375, 812);
        page->show();
        ASSERT_TRUE(waitUntil([&] { return !page->totalLabel()->text().endsWith(QLatin1Char(' ')); }));
        QApplication::processEvents();
        const auto at = [&](const QWidget* w) { return QRect(w->mapTo(page, QPoint()), w->size()); };
        const QRect idLine = at(page->deviceIdLabel());
        const QRect name = at(page->deviceNameLabel());
        const QRect term = at(page->storageTermLabel());
        const QRect total = at(page->totalLabel());
        const QRect period = at(page->storedPeriodLabel());
        EXPECT_EQ(idLine.top(), name.top());
        EXPECT_EQ(term.top(), total.top());
        EXPECT_EQ(term.top() - idLine.bottom() - 1, ScreenUtil::hPx(4));
        EXPECT_EQ(period.top() - term.bottom() - 1, ScreenUtil::hPx(8));
        EXPECT_EQ(term.left(), idLine.left());
        EXPECT_EQ(period.left(), idLine.left());
        EXPECT_NEAR(idLine.width(), name.width(), 1);
    }
}

} // namespace history_mobile_device_info_test
