/*
 * Gives the limit page tests a running app: a signed-in device registry, a Navigator set as the
 * Router's backend and a bare "/panel" route to start from. open() pushes the page of one device
 * over that route, checks that saving stays locked until the first load has ended, and hands the
 * page back, or null if it closed. What a page returns on closing lands in results, toasts land in
 * the recorder, and posted forms are read back from the fake service. The Router backend and the
 * locale are process-wide, so SetUp sets them and TearDown clears them around each test.
 */
#pragma once

// The desktop limit pages on the navigator, against the service stand-in:
// a signed-in registry, the route table the pages need, and readers of what
// the pages show and send.

#include "../../../controllers/device_registry_env.h"
#include "../../../controllers/limits/limit_controller_state.h"

#include "app/navigator.h"
#include "controllers/auth_controller.h"
#include "controllers/limits/limit_controller.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "support/https_file_server.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "views/desktop/contacts/notification_contacts_desktop.h"
#include "views/desktop/panels/dc/dc_collect_family.h"
#include "views/desktop/panels/dc/dc_collect_measurement_cards.h"
#include "views/desktop/panels/measurement_panel_desktop_page.h"
#include "views/desktop/set_exceed_limits_desktop/set_exceed_limits_desktop.h"
#include "widgets/limits/limit_badge.h"
#include "widgets/limits/limit_channel_region.h"
#include "widgets/limits/limit_repeat_region.h"
#include "widgets/limits/limit_summary_card.h"
#include "widgets/limits/set_exceed_limits_page_base.h"
#include "widgets/network_image_cache.h"
#include "widgets/page_app_bar.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/panel_family.h"
#include "widgets/toggle_switch.h"

#include <QBuffer>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <chrono>

namespace limit_pages_fixture
{

using testsupport::waitUntil;
using Json = nlohmann::ordered_json;
using Kind = LimitTargetBlock::Kind;

class LimitPagesTest : public registrytest::RegistryTest
{
protected:
    // The wait for a non-empty device list comes before any navigation because deviceOf() finds
    // devices only in that list. A failed ASSERT here makes the framework skip the test body.
    void SetUp() override
    {
        RegistryTest::SetUp();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        Registry::instance().put(std::make_unique<AuthController>());
        registry = registerController();
        ASSERT_TRUE(waitUntil([&] { return !registry->getDevicesForView().isEmpty(); }));
        nav.setRoutes({ { QStringLiteral("/panel"), [] { return new QWidget(); } },
            { QStringLiteral("/set_exceed_limits"),
                [] { return new SetExceedLimitsDesktopPage(PageServices::fromRegistry()); } },
            { QStringLiteral("/measurement_panel"),
                [] { return new MeasurementPanelDesktopPage(PageServices::fromRegistry()); } },
            { QStringLiteral("/notification_contacts"),
                [] { return new NotificationContactsDesktopPage(); } } });
        Router::setBackend(&nav);
        nav.resize(1200, 800);
        nav.show();
        Router::offAllNamed(QStringLiteral("/panel"));
    }
    // nav is a member and dies after this runs, so the Router has to let go of it first or it
    // would keep a dangling pointer. Clearing the locale stops a test that switched to Chinese
    // from affecting the next one.
    void TearDown() override
    {
        Router::setBackend(nullptr);
        AppTranslations::setLocale(std::nullopt);
        RegistryTest::TearDown();
    }

    // Returns a copy, so a test that wants to see a later change must call it again. An unknown id
    // is recorded as a failure and gives a default model, and the test goes on.
    DeviceModel deviceOf(const QString& id) const
    {
        for (const auto& d : registry->getDevicesForView())
            if (d.deviceId == id)
                return d;
        ADD_FAILURE() << "no device " << id.toStdString();
        return {};
    }

    // The limit page of a device, opened from "/panel", once its first load has
    // ended (null when that load failed and closed the page). A load bound of
    // zero keeps the controller's own.
    SetExceedLimitsPageBase* open(const QString& id, std::chrono::milliseconds loadBound = {})
    {
        Router::toNamed(QStringLiteral("/set_exceed_limits"), QVariant::fromValue(deviceOf(id)),
            [this](const QVariant& r) { results << r; });
        // The route builds a dispatcher widget; the limit page for the device's family is the one
        // inside it.
        auto* dispatcher = qobject_cast<SetExceedLimitsDesktopPage*>(nav.currentPage());
        EXPECT_NE(dispatcher, nullptr);
        auto* page = dispatcher ? qobject_cast<SetExceedLimitsPageBase*>(dispatcher->page()) : nullptr;
        EXPECT_NE(page, nullptr);
        if (!page)
            return nullptr;
        if (loadBound.count() > 0)
            page->controller().setLoadTimeout(loadBound); // before the page starts it
        // Nothing may post the starting values before the stored ones have arrived.
        EXPECT_FALSE(page->saveButton()->isEnabled());
        // A failed load deletes the page, so the wait goes through a QPointer: it turns null
        // instead of dangling, and either outcome ends the wait.
        const QPointer<SetExceedLimitsPageBase> alive(page);
        // Waits the longer of ten seconds and the load bound plus five: a bound of 60 s gives 65
        // s, the default of zero gives 10 s.
        EXPECT_TRUE(waitUntil([&] { return !alive || alive->controller().firstLoadEnded(); },
            std::max<std::chrono::milliseconds>(
                loadBound + std::chrono::seconds(5), std::chrono::seconds(10))));
        // A failed load closes the page as it ends.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive) << "the first load failed and closed the page";
        return alive.data();
    }

    // A page shows its channels either as cards or as one section, and both offer rows. An unknown
    // key records a failure and returns null.
    static LimitRowView* rowOf(SetExceedLimitsPageBase* page, const QString& key)
    {
        QList<LimitRowView*> rows;
        if (auto* cards = qobject_cast<LimitChannelCards*>(page->channelRegion()))
            rows = cards->rows();
        else if (auto* section = qobject_cast<LimitChannelSection*>(page->channelRegion()))
            rows = section->rows();
        for (LimitRowView* r : rows)
            if (r->key() == key)
                return r;
        ADD_FAILURE() << "no row " << key.toStdString();
        return nullptr;
    }

    // Empty when nothing was posted, so at() in a test then throws. If a field occurs twice, the
    // later value wins.
    std::map<std::string, std::string> lastForm() const
    {
        std::map<std::string, std::string> m;
        if (auto r = fake.lastRequest("/v2/device/modifyexceed"))
            for (const auto& [k, v] : r->fields)
                m[k] = v;
        return m;
    }

    // The error toasts shown (the registry's own notices may come in between).
    QStringList errors() const
    {
        QStringList out;
        for (const auto& [kind, text] : toasts.toasts)
            if (kind == ToastUtil::Kind::Error)
                out << text;
        return out;
    }

    // Wraps the data in a reply with code 0. Call it before open(), so that the page's first load
    // already meets it.
    void serveUserInfo(const Json& data)
    {
        fake::Fault f;
        f.path = "/user/info-v2";
        f.replyBody = Json { { "code", 0 }, { "message", "ok" }, { "data", data } };
        fake.service().addFault(f);
    }

    Navigator nav;
    testsupport::ToastRecorder toasts;
    // Borrowed from registerController(); nothing here deletes it.
    DeviceController* registry = nullptr;
    // One entry for each closed page that was opened with a waiter. An invalid QVariant means that
    // it closed without saving.
    QList<QVariant> results;
};

}
