#pragma once

// What the account list pages (groups, shares, contacts, notices) need: private
// storage, the service stand-in signed in as the demo account, the registry's
// account, device, group and user-menu controllers, recorded toasts and
// snackbars, a recording page stack, English texts.

#include "controllers/auth_controller.h"
#include "controllers/device_controller.h"
#include "controllers/group_controller.h"
#include "controllers/user_menu_controller.h"
#include "platform/registry.h"
#include "platform/router.h"
#include "services/mqtt_message_service.h"
#include "services/storage_service.h"
#include "support/coro.h"
#include "support/demo_seed.h"
#include "support/fake_service_fixture.h"
#include "support/temp_storage.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"

#include <QApplication>
#include <QDialog>

#include <gtest/gtest.h>

namespace listpages
{

inline const QString kDemoPhone = QStringLiteral("13800000001");

struct StackRouter : Router::Backend {
    QStringList calls; // "push /x", "pop"
    QString current = QStringLiteral("/home");
    void push(const QString& n, const QVariant&, Router::ResultFn) override { calls << "push " + n; }
    void replace(const QString& n, const QVariant&) override { calls << "replace " + n; }
    void replaceAll(const QString& n, const QVariant&) override { calls << "replaceAll " + n; }
    void pop(const QVariant&) override { calls << "pop"; }
    QString currentRoute() const override { return current; }
    QVariant currentArguments() const override { return {}; }
    int depth() const override { return 2; }
};

class ListPagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTranslations::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        testsupport::runTask(temp.storage().init());
        fake.signIn(kDemoPhone);
        Registry::resetInstance();
        auto& r = Registry::instance();
        r.put(std::make_unique<MqttMessageService>());
        r.put(std::make_unique<AuthController>())->setLoginStatus(kDemoPhone);
        r.put(std::make_unique<UserMenuController>());
        if (withDevices()) {
            devices = r.put(std::make_unique<DeviceController>());
            groups = r.put(std::make_unique<GroupController>());
            testsupport::waitUntil(
                [&] { return !devices->getDevicesForView().isEmpty() && !groups->isLoading(); });
        }
        Router::setBackend(&router);
    }
    void TearDown() override
    {
        Router::setBackend(nullptr);
        Registry::resetInstance();
        AppTranslations::setLocale(std::nullopt);
    }
    virtual bool withDevices() const { return false; }

    // The next answer on the path is this body.
    void answer(const std::string& path, nlohmann::ordered_json body)
    {
        fake.service().addFault({ .path = path, .replyBody = body, .times = 1 });
    }
    // The texts of the recorded snackbars ("title: message").
    QStringList snackbars() const
    {
        QStringList out;
        for (const auto& s : toasts.snackbars)
            out << s.second;
        return out;
    }
    // Waits for a shown dialog of the type under the page and returns it.
    template <class D> D* dialogOf(QWidget* page, const QString& name = QString())
    {
        D* found = nullptr;
        testsupport::waitUntil([&] {
            for (D* d : page->findChildren<D*>(name))
                if (d->isVisible())
                    found = d;
            return found != nullptr;
        });
        return found;
    }

    testsupport::TempStorage temp;
    testsupport::FakeServiceFixture fake;
    testsupport::ToastRecorder toasts;
    StackRouter router;
    DeviceController* devices = nullptr;
    GroupController* groups = nullptr;
};

}
