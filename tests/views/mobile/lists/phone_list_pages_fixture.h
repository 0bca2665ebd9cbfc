/*
 * Gives tests a page at phone size and ways to find and measure what it draws. Set-up runs in
 * layers: the screen size first, then the shared list-page environment, then the group page, which
 * the second fixture owns until tear-down. A group test's body runs only if that page reached its
 * list. The lookups return null or an empty picture when nothing matches, so a test checks the
 * result before using it.
 */
#pragma once

// The phone list pages' tests' frame: the stand-in service, the phone's
// 375 × 812, the group page opened on its list, and two readings of a grab.
#include "widgets/lists/list_pages_env.h"

#include "platform/screen_util.h"
#include "services/api_service.h"
#include "support/drawn_icon.h"
#include "support/drawn_ink.h"
#include "views/mobile/contacts/notification_contacts_mobile.h"
#include "views/mobile/groups/group_management_mobile.h"
#include "views/mobile/notification/device_notice_view.h"
#include "views/mobile/notification/system_notice_view.h"
#include "views/mobile/shared/my_shared_devices_page.h"
#include "views/mobile/shared/received_shared_devices_page.h"
#include "widgets/app_theme.h"
#include "widgets/bottom_sheet.h"
#include "widgets/confirm_dialog.h"
#include "widgets/elided_label.h"
#include "widgets/lists/option_sheet.h"
#include "widgets/lists/windowed_rows.h"
#include "widgets/notices/notice_text.h"
#include "widgets/page_app_bar.h"
#include "widgets/pull_to_refresh_area.h"
#include "widgets/shares/share_page_parts.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <nlohmann/json.hpp>

namespace phonelists
{

using testsupport::waitUntil;

class PhonePagesTest : public listpages::ListPagesTest
{
protected:
    void SetUp() override
    {
        // The size is set before the base set-up, so whatever that builds already sees the phone's
        // screen.
        ScreenUtil::setScreenSize(QSize(375, 812));
        ListPagesTest::SetUp();
    }
    template <class P> void place(P& page)
    {
        page.resize(375, 812);
        page.show();
    }
    // The open option sheet over `host`, if any.
    OptionSheet* sheetOf(QWidget* host)
    {
        // A sheet may appear only after an event round, so this polls. It gives null if none
        // becomes visible in time, and the last visible one if there are several.
        OptionSheet* found = nullptr;
        waitUntil([&] {
            for (auto* s : host->findChildren<OptionSheet*>())
                if (s->isVisible())
                    found = s;
            return found != nullptr;
        });
        return found;
    }
    // The dialog must hold a label named "message", because the lookup's result is dereferenced at
    // once.
    QString confirmText(ConfirmDialog* d) { return d->findChild<QLabel*>("message")->text(); }
};

class PhoneGroupsTest : public PhonePagesTest
{
protected:
    bool withDevices() const override { return true; }
    void SetUp() override
    {
        PhonePagesTest::SetUp();
        page = std::make_unique<GroupManagementMobilePage>(PageServices::fromRegistry());
        place(*page);
        // Two list requests and the List state are both needed before a test starts; a failed wait
        // here makes gtest skip the test's body but still run TearDown.
        ASSERT_TRUE(waitUntil([&] {
            return fake.requestsTo("/v2/group/list").size() >= 2
                && page->state() == ListPageFrame::State::List;
        }));
    }
    void TearDown() override
    {
        // As a member the page would outlive TearDown, so it is destroyed by hand while the base
        // environment still stands.
        page.reset();
        PhonePagesTest::TearDown();
    }
    MobileGroupCard* card(const QString& name)
    {
        // The name must match exactly; the first of several equal names wins.
        for (auto* c : page->groupCards())
            if (c->nameText() == name)
                return c;
        return nullptr;
    }
    QWidget* row(AssignDeviceDialogContent* sheet, const QString& id)
    {
        // Rows are told apart by their dynamic "deviceId" property, not by their text.
        for (QWidget* r : sheet->rows())
            if (r->property("deviceId").toString() == id)
                return r;
        return nullptr;
    }
    std::unique_ptr<GroupManagementMobilePage> page;
};

// The first picture a label shows among the widget's children.
QPixmap firstPicture(const QWidget* w, int skip = 0)
{
    for (const QLabel* l : w->findChildren<QLabel*>())
        if (!l->pixmap().isNull() && skip-- == 0)
            return l->pixmap();
    return {};
}

// The share of a grab's pixels near `colour`.
double shareOf(const QImage& image, const QColor& colour)
{
    int near = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The three channel differences are summed, so 19 off in each (57) still counts and 20
            // off in each (60) does not.
            near += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                    + std::abs(c.blue() - colour.blue())
                < 60;
        }
    // The lower bound of 1 keeps an empty image from dividing by zero; it gives 0. With 25 near
    // pixels in a 10 x 10 grab the share is 0.25.
    return double(near) / std::max(1, image.width() * image.height());
}

}
