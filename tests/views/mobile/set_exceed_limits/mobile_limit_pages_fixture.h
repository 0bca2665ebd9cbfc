// The phone's limit pages' fixture: the navigator at 375 x 812 with the
// route's dispatcher against the service stand-in, the rows of a page's tabs,
// typing as a user does, limit records the stand-in serves, the channels a
// save sent, and rectangles of a page's parts.
#pragma once

#include "../../../controllers/device_registry_env.h"

#include "app/navigator.h"
#include "controllers/auth_controller.h"
#include "controllers/limits/limit_controller.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "views/mobile/set_exceed_limits/set_exceed_limits_mobile_page.h"
#include "widgets/limits/limit_live_rows.h"
#include "widgets/limits/limit_mobile_region.h"
#include "widgets/limits/set_exceed_limits_mobile_page_base.h"

#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QRect>
#include <QTest>
#include <QVariant>
#include <QWidget>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>

namespace mobile_limit_pages_fixture
{

using testsupport::waitUntil;
using Json = nlohmann::ordered_json;

class MobileLimitPages : public registrytest::RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        Registry::instance().put(std::make_unique<AuthController>());
        registry = registerController();
        // deviceOf() searches this list, so it must be filled before a page opens. A failure here
        // is fatal, and gtest then skips the test body.
        ASSERT_TRUE(waitUntil([&] { return !registry->getDevicesForView().isEmpty(); }));
        nav.setRoutes({ { QStringLiteral("/panel"), [] { return new QWidget(); } },
            { QStringLiteral("/set_exceed_limits"),
                [] { return new SetExceedLimitsMobilePage(PageServices::fromRegistry()); } } });
        // Set before the first navigation below; "/panel" then lies under each limit page as the
        // place a save returns to.
        Router::setBackend(&nav);
        nav.resize(375, 812);
        nav.show();
        Router::offAllNamed(QStringLiteral("/panel"));
    }
    void TearDown() override
    {
        // The Router's backend is static state, while nav is destroyed only after TearDown, so the
        // pointer is dropped first.
        Router::setBackend(nullptr);
        AppTranslations::setLocale(std::nullopt);
        RegistryTest::TearDown();
    }

    DeviceModel deviceOf(const QString& id) const
    {
        for (const auto& d : registry->getDevicesForView())
            if (d.deviceId == id)
                return d;
        // An unlisted id still yields a model, named "x", with the id's first two characters as
        // the last argument: "D4A1000001" gives "D4".
        return DeviceModel(id, QStringLiteral("x"), id.left(2));
    }

    // The route's dispatcher for a device (or none), on the navigator.
    SetExceedLimitsMobilePage* route(const std::optional<DeviceModel>& device)
    {
        Router::toNamed(QStringLiteral("/set_exceed_limits"),
            device ? QVariant::fromValue(*device) : QVariant(), [this](const QVariant& r) { results << r; });
        return qobject_cast<SetExceedLimitsMobilePage*>(nav.currentPage());
    }

    // A family's page once its first load has ended.
    SetExceedLimitsMobilePageBase* open(const QString& id)
    {
        SetExceedLimitsMobilePage* dispatcher = route(deviceOf(id));
        auto* page = dispatcher ? qobject_cast<SetExceedLimitsMobilePageBase*>(dispatcher->page()) : nullptr;
        // ASSERT macros cannot be used in a function that returns a value, so the failure is
        // recorded and null returned; callers assert on the result.
        EXPECT_NE(page, nullptr) << id.toStdString();
        if (!page)
            return nullptr;
        EXPECT_FALSE(page->saveButton()->isEnabled()) << "nothing to save before the stored values";
        // A timeout is recorded, yet the page is still returned.
        EXPECT_TRUE(waitUntil([&] { return page->controller().firstLoadEnded(); }));
        return page;
    }

    // Null, with a recorded failure, for a page whose region is of another type, such as the
    // multimeters' gear section.
    static LimitMobileChannelTabs* tabsOf(SetExceedLimitsMobilePageBase* page)
    {
        auto* tabs = qobject_cast<LimitMobileChannelTabs*>(page->channelRegion());
        EXPECT_NE(tabs, nullptr);
        return tabs;
    }

    // For pages with channel tabs; keys read like "voltage_upper".
    static LimitLiveRowView* row(SetExceedLimitsMobilePageBase* page, const QString& key)
    {
        for (LimitLiveRowView* r : tabsOf(page)->rows())
            if (r->key() == key)
                return r;
        ADD_FAILURE() << "no row " << key.toStdString();
        return nullptr;
    }

    // Key events pass the field's validator and emit textEdited, which setText() would not. Typing
    // replaces the selected text; an empty string would send no key, so Backspace clears the
    // selection instead.
    static void type(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, text);
    }

    void serveLimit(const Json& record, int delayMs = 0)
    {
        fake::Fault f;
        f.path = "/v2/device/exceed";
        f.replyBody = Json { { "code", 200 }, { "message", "ok" }, { "data", record } };
        f.delayMs = delayMs;
        // Good for one reply, so each further load that needs a record needs another call.
        f.times = 1;
        fake.service().addFault(f);
    }

    static Json limitRecord(const std::string& deviceId, Json channels, int dailyCount = 0)
    {
        // nlohmann turns a braced list into an object only if each element is a pair starting with
        // a string.
        return { { "device_id", deviceId }, { "exceed_freq", 60 }, { "channels", std::move(channels) },
            { "daily_exceed_count", dailyCount }, { "alert_points", 0 } };
    }

    static Json channel(const char* name, int fun, int ub, qint64 upper, int lb, qint64 lower)
    {
        return { { "channel_name", name }, { "exceed_fun", fun }, { "exceed_upper_b", ub },
            { "exceed_upper_value", upper }, { "exceed_lower_b", lb }, { "exceed_lower_value", lower } };
    }

    Json sentChannels() const
    {
        // The field holds JSON as text. With no such request or field the result is a null Json,
        // which iterates as empty, so sentNamed() then finds nothing.
        if (auto r = fake.lastRequest("/v2/device/modifyexceed"))
            for (const auto& [k, v] : r->fields)
                if (k == "Channels")
                    return Json::parse(v);
        return Json();
    }

    // The pointer refers into sent, so the caller must keep that Json alive; the first match wins.
    static const Json* sentNamed(const Json& sent, const char* name)
    {
        for (const Json& c : sent)
            if (c["channel_name"] == name)
                return &c;
        return nullptr;
    }

    // Saves and waits until the page has closed with its result.
    void saveAndClose(SetExceedLimitsMobilePageBase* page)
    {
        page->saveButton()->click();
        ASSERT_TRUE(waitUntil([&] { return nav.currentRoute() == QStringLiteral("/panel"); }));
        // Exactly one result, true, must have arrived; clearing it lets a test save again.
        EXPECT_EQ(results, QList<QVariant> { true });
        results.clear();
    }

    // A widget's rectangle in the page's coordinates.
    static QRect rectIn(QWidget* page, QWidget* w) { return QRect(w->mapTo(page, QPoint(0, 0)), w->size()); }

    // The card (or region) holding a widget: its nearest "limitCard" ancestor.
    static QWidget* cardOf(QWidget* w)
    {
        // Starts at the parent, so a card passed in is never its own answer.
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (p->objectName() == QStringLiteral("limitCard"))
                return p;
        return nullptr;
    }

    Navigator nav;
    testsupport::ToastRecorder toasts;
    DeviceController* registry = nullptr;
    QList<QVariant> results;
};

} // namespace mobile_limit_pages_fixture
