/*
 * Drives the firmware upgrade page through a real MQTT broker and a simulated device, with a fake
 * service answering the version query. Each test opens the page with the version the device is
 * said to run, waits for the latest version to arrive, and then presses the upgrade button. The
 * command and the device's percentages travel over the broker, and the page's prompt, progress bar
 * and button are checked as they change. Tests that upgrade must call startDevices() before
 * opening the page; those about the query or long texts need no broker.
 */
#include "views/desktop/ota/ota_view_desktop.h"

#include "controllers/ota_controller.h"
#include "platform/registry.h"
#include "platform/router.h"
#include "services/mqtt_message_service.h"
#include "support/broker_fixture.h"
#include "support/coro.h"
#include "support/fake_service_fixture.h"
#include "support/simulator_process.h"
#include "support/temp_storage.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "widgets/confirm_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace ota_view_desktop_test
{

using testsupport::runTask;
using testsupport::waitUntil;

namespace
{

// The account signed in to the service; the broker accepts the same text as both user name and
// password.
const QString kPhone = QStringLiteral("13800000001");
// Its first four characters, "D5B1", are the key under which the fake service keeps this model's
// firmware.
const QString kLte = QStringLiteral("D5B1000001"); // a simulated cellular collector, firmware "12"

// Navigation does nothing here; the backend only supplies the route, its argument and a depth of
// 2, so the page appears to have another beneath it.
struct ArgumentRouter : Router::Backend {
    QVariant argument;
    void push(const QString&, const QVariant&, Router::ResultFn) override { }
    void replace(const QString&, const QVariant&) override { }
    void replaceAll(const QString&, const QVariant&) override { }
    void pop(const QVariant&) override { }
    QString currentRoute() const override { return QStringLiteral("/ota_upgrade"); }
    QVariant currentArguments() const override { return argument; }
    int depth() const override { return 2; }
};

class OtaPageTest : public ::testing::Test
{
protected:
    // The registry is emptied first so that nothing registered by an earlier test is found, and
    // the router is in place before any page reads its argument.
    void SetUp() override
    {
        Registry::resetInstance();
        runTask(storage.storage().init());
        fake.signIn(kPhone);
        Router::setBackend(&router);
    }
    // The simulator stops while its broker still runs. The router is a member of this fixture, so
    // the global pointer to it is cleared before it is destroyed; resetting the registry then
    // drops the MQTT service.
    void TearDown() override
    {
        simulator.stop();
        Router::setBackend(nullptr);
        Registry::resetInstance();
    }
    void startDevices()
    {
        ASSERT_TRUE(broker.start()) << broker.log().toStdString();
        auto service = std::make_unique<MqttMessageService>();
        service->setPortOverride(broker.port());
        // The registry takes ownership, and the returned pointer is used only to start the service
        // and wait for its connection. The simulator starts after that, so the app is already
        // connected when the device appears.
        auto* mqtt = Registry::instance().put(std::move(service));
        runTask(mqtt->init({ kLte }));
        ASSERT_TRUE(waitUntil([&] { return mqtt->isConnected(); }));
        testsupport::SimulatorProcess::Options devices;
        devices.port = broker.port();
        devices.password = QStringLiteral("simpw");
        devices.rate = 0.2;
        ASSERT_TRUE(simulator.start(devices)) << simulator.output().toStdString();
    }
    // The default argument is evaluated at each call, so every page gets a controller of its own
    // unless the test hands one over. The version is what the device is said to run, not the
    // latest one.
    std::unique_ptr<OtaViewDesktop> open(
        const QString& version, std::unique_ptr<OtaController> controller = std::make_unique<OtaController>())
    {
        router.argument = QVariantMap { { "deviceId", kLte }, { "deviceName", "Pump house" },
            { "deviceVersion", version } };
        auto page = std::make_unique<OtaViewDesktop>(std::move(controller));
        page->resize(1200, 800);
        page->show();
        return page;
    }
    // Asks whether the widget would be visible within its window, so it reflects what the page has
    // hidden and not whether the window itself is on screen.
    static bool shown(QWidget* w) { return w->isVisibleTo(w->window()); }

    testsupport::TempStorage storage;
    testsupport::FakeServiceFixture fake;
    testsupport::ToastRecorder toasts;
    testsupport::BrokerFixture broker { { { kPhone, kPhone }, { "simulator", "simpw" } } };
    testsupport::SimulatorProcess simulator;
    ArgumentRouter router;
};

} // namespace

TEST_F(OtaPageTest, UpgradesTheSimulatedDeviceToCompletionAndThenShowsItUpToDate)
{
    startDevices();
    auto page = open(QStringLiteral("12"));
    // Both conditions matter: the spinner alone does not tell whether the query succeeded, and
    // "13" is the version that makes an upgrade from "12" possible.
    ASSERT_TRUE(
        waitUntil([&] { return !page->showsSpinner() && page->latestVersionValue()->text() == "13"; }));
    EXPECT_TRUE(shown(page->updateCard()));
    EXPECT_EQ(page->updateHeading()->text(), QStringLiteral("13 ") + tr_("version_update_content"));
    EXPECT_EQ(page->updateText()->text(), tr_("no_update_description"));
    EXPECT_FALSE(shown(page->promptLabel()));
    EXPECT_FALSE(shown(page->progressBar()));
    ASSERT_TRUE(shown(page->upgradeButton()));

    QTest::mouseClick(page->upgradeButton(), Qt::LeftButton);
    // Checked without waiting: the button has to go within the click itself, or a quick second
    // press could start another upgrade.
    EXPECT_FALSE(shown(page->upgradeButton()));
    ASSERT_TRUE(waitUntil([&] { return page->controller()->progress() > 0; }));
    EXPECT_TRUE(shown(page->progressBar()));
    ASSERT_TRUE(waitUntil([&] { return page->promptLabel()->text() == tr_("upgrade_complete"); }));
    EXPECT_EQ(page->progressBar()->value(), 100);
    EXPECT_TRUE(page->promptLabel()->property("done").toBool()); // drawn in green
    EXPECT_FALSE(shown(page->upgradeButton()));
    // A cellular device gets the completion notice, with one button.
    ConfirmDialog* notice = page->findChild<ConfirmDialog*>();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_FALSE(notice->cancelButton()->isVisible());
    notice->confirmButton()->click();
    EXPECT_TRUE(toasts.toasts.isEmpty());

    // The page takes its controller with it; reopened with the reported
    // version the device is up to date.
    page.reset();
    EXPECT_EQ(Registry::instance().find<OtaController>(), nullptr);
    page = open(QStringLiteral("13"));
    ASSERT_TRUE(
        waitUntil([&] { return page->promptLabel()->text() == tr_("device_already_latest_version"); }));
    EXPECT_FALSE(shown(page->upgradeButton()));
}

TEST_F(OtaPageTest, AFailedQueryLeavesLoadingAndOffersNothing)
{
    fake.service().addFault({ .path = "/device/version", .status = 500 });
    auto page = open(QStringLiteral("12"));
    ASSERT_TRUE(waitUntil([&] { return toasts.toasts.size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return !page->showsSpinner(); }));
    // After a failure the version field keeps its "loading" text; only the spinner shows that the
    // query has ended.
    EXPECT_EQ(page->latestVersionValue()->text(), tr_("loading"));
    EXPECT_FALSE(shown(page->updateCard()));
    EXPECT_FALSE(shown(page->promptLabel()));
    EXPECT_FALSE(shown(page->upgradeButton()));
}

// Texts of any length from the device or the service are shown bounded: a
// device version that is no number is shown cut and offers nothing, notes
// of 10 MB are shown cut.
TEST_F(OtaPageTest, LongVersionsAndNotesAreShownCutAndOfferNothing)
{
    fake.service().withState([](fake::FakeState& s) {
        // The notes are 10 * 1024 * 1024 = 10485760 characters long, against the 4000 allowed on
        // the page.
        s.firmware["D5B1"] = { { "version", "13" }, { "information", std::string(10u * 1024 * 1024, 'x') } };
    });
    QString dotted = QStringLiteral("1");
    // Adds ".1" 999999 times to "1", giving 1999999 characters. The wait below is given 60 seconds
    // because of these sizes.
    for (int i = 1; i < 1000000; ++i)
        dotted += QStringLiteral(".1");
    auto page = open(dotted);
    ASSERT_TRUE(waitUntil([&] { return !page->showsSpinner() && page->latestVersionValue()->text() == "13"; },
        std::chrono::seconds(60)));
    EXPECT_EQ(page->promptLabel()->text(), tr_("device_version_unreadable_cannot_update"));
    EXPECT_FALSE(shown(page->upgradeButton()));
    EXPECT_LE(page->updateText()->text().size(), 4000);
    for (const QLabel* label : page->findChildren<QLabel*>())
        EXPECT_LE(label->text().size(), 4000) << label->objectName().toStdString();
    EXPECT_TRUE(toasts.toasts.isEmpty());
}

TEST_F(OtaPageTest, AFailedAStalledAndAnUnsentUpgradeOfTheSimulatedDevice)
{
    startDevices();
    auto* mqtt = Registry::instance().find<MqttMessageService>();
    ASSERT_NE(mqtt, nullptr);
    auto page = open(QStringLiteral("12"));
    ASSERT_TRUE(
        waitUntil([&] { return !page->showsSpinner() && page->latestVersionValue()->text() == "13"; }));

    // 0, 35, 0: the device gave up; the button comes back for another try.
    ASSERT_TRUE(simulator.control("upgrade " + kLte.toLatin1() + " fail"));
    QTest::mouseClick(page->upgradeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page->promptLabel()->text() == tr_("upgrade_failed"); }));
    EXPECT_EQ(page->progressBar()->value(), 0);
    EXPECT_TRUE(shown(page->upgradeButton()));
    // The completion notice belongs to success alone, so a failed upgrade must not have created
    // one.
    EXPECT_EQ(page->findChild<ConfirmDialog*>(), nullptr);

    // Zeros, then silence: the page keeps waiting (up to the stall time-out)
    // and offers no second start meanwhile.
    ASSERT_TRUE(simulator.control("upgrade " + kLte.toLatin1() + " stall"));
    int reports = 0;
    // Listening starts before the click so that neither of the two zeros is missed. It is
    // cancelled below because the callback writes to a local variable.
    auto counting = mqtt->getOtaProgressStream(kLte)->listen([&](const int&) { ++reports; });
    QTest::mouseClick(page->upgradeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return reports == 2; }));
    EXPECT_EQ(page->promptLabel()->text(), tr_("upgrade_progress").replace("@progress", "0"));
    EXPECT_FALSE(shown(page->upgradeButton()));
    EXPECT_EQ(page->controller()->progress(), 0);
    EXPECT_TRUE(toasts.toasts.isEmpty());
    counting.cancel();

    // With the broker gone, a start on a fresh page is refused at once and the
    // button stays.
    page.reset();
    page = open(QStringLiteral("12"));
    ASSERT_TRUE(
        waitUntil([&] { return !page->showsSpinner() && page->latestVersionValue()->text() == "13"; }));
    // The broker stops only once the page offers its button, so what is tested is the sending of
    // the command and not the loading of the page.
    broker.stop();
    ASSERT_TRUE(waitUntil([&] { return !mqtt->isConnected(); }));
    QTest::mouseClick(page->upgradeButton(), Qt::LeftButton);
    // There is no wait here: the refusal has to be reported during the click.
    ASSERT_EQ(toasts.toasts.size(), 1);
    EXPECT_EQ(toasts.toasts[0].second, tr_("mqtt_not_ready_or_send_failed") + ": " + tr_("not_connected"));
    EXPECT_TRUE(shown(page->upgradeButton()));
}

TEST_F(OtaPageTest, AnUpgradeTheDeviceStopsAnsweringGivesTheButtonBackAndALaterReportCarriesItOn)
{
    startDevices();
    // The page follows the controller it is handed, here one with a short stall time-out.
    auto controller = std::make_unique<OtaController>();
    // The time-out is set while the test still owns the controller; 1.5 seconds is short enough to
    // wait through twice.
    controller->setStallTimeout(std::chrono::milliseconds(1500));
    auto page = open(QStringLiteral("12"), std::move(controller));
    ASSERT_TRUE(
        waitUntil([&] { return !page->showsSpinner() && page->latestVersionValue()->text() == "13"; }));
    const QString silent = tr_("device_no_response_check_device");

    // Zeros, then silence.
    ASSERT_TRUE(simulator.control("upgrade " + kLte.toLatin1() + " stall"));
    QTest::mouseClick(page->upgradeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page->promptLabel()->text() == silent; }));
    EXPECT_TRUE(shown(page->upgradeButton()));
    EXPECT_FALSE(shown(page->progressBar()));

    // No answer to the command at all, until the device answers it after the
    // page has given up waiting: its percentages carry the upgrade on.
    ASSERT_TRUE(simulator.control("hold " + kLte.toLatin1()));
    QTest::mouseClick(page->upgradeButton(), Qt::LeftButton);
    // This prompt replaces the "no response" text of the first attempt, so the wait below can only
    // be satisfied by a second time-out.
    EXPECT_EQ(page->promptLabel()->text(), tr_("upgrade_command_sent"));
    EXPECT_FALSE(shown(page->upgradeButton()));
    ASSERT_TRUE(waitUntil([&] { return page->promptLabel()->text() == silent; }));
    EXPECT_TRUE(shown(page->upgradeButton()));
    ASSERT_TRUE(simulator.control("release " + kLte.toLatin1()));
    // The late percentages alone take the page back into the running state: no button is pressed
    // between the release and completion.
    ASSERT_TRUE(waitUntil([&] { return page->controller()->progress() > 0; }));
    EXPECT_FALSE(shown(page->upgradeButton()));
    EXPECT_TRUE(shown(page->progressBar()));
    ASSERT_TRUE(waitUntil([&] { return page->promptLabel()->text() == tr_("upgrade_complete"); }));
    EXPECT_EQ(page->progressBar()->value(), 100);
    // A time-out is told through the prompt only, so two of them leave no toast behind.
    EXPECT_TRUE(toasts.toasts.isEmpty());
}

} // namespace ota_view_desktop_test
