#pragma once

// The home page against the service stand-in: the seeded account
// "13800000001" (every model code and one without a panel, D6 offline, a
// device received from the second account; its counts in support/demo_seed.h), a registry loaded from the
// stand-in, every device on a home card, a recording toast sink and router. The broker port is closed: live
// values go through DeviceController's update path, as the broker service's handlers deliver them.

#include "home_test_helpers.h"

#include "controllers/device_controller.h"
#include "controllers/group_controller.h"
#include "controllers/home_controller.h"
#include "platform/registry.h"
#include "services/mqtt_message_service.h"
#include "support/broker_fixture.h"
#include "support/coro.h"
#include "support/demo_seed.h"
#include "support/fake_service_fixture.h"
#include "support/temp_storage.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "views/desktop/panels/panel_test_helpers.h"

#include <QApplication>
#include <QDialog>

#include <gtest/gtest.h>

namespace hometest
{

inline const QString kPhone = QStringLiteral("13800000001");

class HomeEnv : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        testsupport::runTask(storage.storage().init());
        fake.signIn(kPhone);
        ASSERT_TRUE(testsupport::runTask(storage.storage().saveUserPhone(kPhone)));
        auto service = std::make_unique<MqttMessageService>();
        service->setPortOverride(noBroker.port());
        mqtt = Registry::instance().put(std::move(service));
        home = Registry::instance().put(std::make_unique<HomeController>());
        groups = Registry::instance().put(std::make_unique<GroupController>());
        devices = Registry::instance().put(std::make_unique<DeviceController>());
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return devices->getDevicesForView().size() == testsupport::demoseed::deviceCount(); }));
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return groups->groups().size() == testsupport::demoseed::groupCount(); }));
        ASSERT_TRUE(testsupport::runTask(devices->addAllDevicesToHomeCards()).ok());
    }
    void TearDown() override
    {
        closeDialogs();
        Registry::resetInstance();
    }

    // The visible top-level dialog with that object name, if any.
    static QDialog* dialog(const QString& name)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible())
                if (auto* d = qobject_cast<QDialog*>(w))
                    return d;
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == name && w->isVisible())
                if (auto* d = qobject_cast<QDialog*>(w))
                    return d;
        return nullptr;
    }
    static QDialog* waitDialog(const QString& name)
    {
        QDialog* d = nullptr;
        testsupport::waitUntil([&] { return (d = dialog(name)) != nullptr; }, std::chrono::seconds(5));
        return d;
    }
    static void closeDialogs()
    {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                d->reject();
    }
    bool toastShown(const QString& text, std::chrono::milliseconds bound = std::chrono::seconds(8))
    {
        return testsupport::waitUntil([&] { return toasts.texts().contains(text); }, bound);
    }
    DeviceModel record(const QString& id) { return devices->getDeviceRx(id)->value(); }

    // No broker answers there: the link keeps failing, as offline.
    testsupport::ClosedLoopbackPort noBroker;
    testsupport::TempStorage storage;
    testsupport::ToastRecorder toasts;
    testsupport::FakeServiceFixture fake;
    paneltest::RecordingRouter router;
    MqttMessageService* mqtt = nullptr;
    HomeController* home = nullptr;
    GroupController* groups = nullptr;
    DeviceController* devices = nullptr;
    // The seeded account's device list and its "total online offline" line,
    // with that many more of its offline devices reported online.
    const int seededDevices = testsupport::demoseed::deviceCount();
    static QString seededStatistics(int comeOnline = 0)
    {
        const int online = testsupport::demoseed::onlineDeviceCount() + comeOnline;
        const int total = testsupport::demoseed::deviceCount();
        return QStringLiteral("%1 %2 %3").arg(total).arg(online).arg(total - online);
    }
};

}
