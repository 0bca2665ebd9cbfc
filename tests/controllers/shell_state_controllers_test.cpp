// HomeController and UserMenuController: drawers, version text, update check
// start, notice counts, and the test mode moving the service client and the
// broker between their production and test endpoints.
#include "controllers/home_controller.h"
#include "controllers/user_menu_controller.h"

#include "platform/registry.h"
#include "services/api_service.h"
#include "services/mqtt_message_service.h"
#include "services/storage_service.h"
#include "support/broker_fixture.h"
#include "support/coro.h"
#include "support/temp_storage.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace shell_state_controllers_test
{

using testsupport::runTask;
using testsupport::waitUntil;

namespace
{

// The .invalid domain is reserved and never resolves, so a stray request to either address reaches
// no real host. Scheme, name and port all differ, so a check of the current base URL cannot pass
// on the wrong one.
const QString kProduction = QStringLiteral("https://prod.invalid:12341");
const QString kTest = QStringLiteral("http://test.invalid:22341");

class UserMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The registry outlives a single test, so it is emptied first; otherwise a controller or
        // broker service from an earlier test could still be found here.
        Registry::resetInstance();
        // Storage has to be ready before a UserMenuController is registered, because the
        // controller takes up the stored test mode at that point.
        runTask(temp.storage().init());
        ApiService::Options o;
        o.productionBaseUrl = kProduction;
        o.testBaseUrl = kTest;
        auto api = std::make_unique<ApiService>(o);
        api->init();
        ApiService::setInstance(std::move(api));
    }
    void TearDown() override
    {
        // The registry goes first, so what it owns is gone before the service client and, after
        // this method, the temporary storage.
        Registry::resetInstance();
        ApiService::resetInstance();
    }
    testsupport::TempStorage temp;
};

}

TEST(HomeControllerTest, DrawersToggleAndTheVersionArrivesAfterRegistration)
{
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.3"));
    int updateChecks = 0;
    // The hook belongs to the class, not to one controller, and has to be set before onInit() runs
    // it. It holds a reference to a local counter, which is why the last line of the test replaces
    // it with an empty function.
    HomeController::setUpdateCheck([&] { ++updateChecks; });
    HomeController home;
    QSignalSpy left(&home, &HomeController::isLeftDrawerOpenChanged);
    home.onInit();
    EXPECT_EQ(updateChecks, 1);
    // The name is still empty when onInit() returns and is filled in only once events are handled,
    // so a page has to follow the change instead of reading it once.
    EXPECT_TRUE(home.versiOnName().isEmpty());
    EXPECT_TRUE(waitUntil([&] { return home.versiOnName() == "1.0.3"; }));

    EXPECT_FALSE(home.isLeftDrawerOpen());
    home.toggleLeftDrawer();
    EXPECT_TRUE(home.isLeftDrawerOpen());
    home.toggleLeftDrawer();
    EXPECT_FALSE(home.isLeftDrawerOpen());
    home.closeLeftDrawer(); // already closed: no notice
    // Two toggles give two signals; the close on a drawer that is already shut adds none.
    EXPECT_EQ(left.count(), 2);

    home.openRightDrawer();
    // Opening twice must leave the drawer open. If open were a toggle, this second call would shut
    // it.
    home.openRightDrawer();
    EXPECT_TRUE(home.isRightDrawerOpen());
    home.toggleRightDrawer();
    EXPECT_FALSE(home.isRightDrawerOpen());
    EXPECT_FALSE(home.isLeftDrawerOpen());
    HomeController::setUpdateCheck({});
}

TEST_F(UserMenuTest, TestModeOnAndOffTwiceEndsInProductionWithTheFlagFalse)
{
    auto* menu = Registry::instance().put(std::make_unique<UserMenuController>());
    QSignalSpy flag(menu, &UserMenuController::testModeChanged);
    for (int i = 0; i < 2; ++i) {
        menu->_applyTestMode(true);
        EXPECT_TRUE(menu->testMode());
        EXPECT_EQ(ApiService::instance().currentBaseUrl(), kTest);
        EXPECT_TRUE(temp.storage().getTestMode());
        menu->_applyTestMode(false);
        EXPECT_EQ(ApiService::instance().currentBaseUrl(), kProduction);
    }
    EXPECT_FALSE(menu->testMode());
    EXPECT_FALSE(temp.storage().getTestMode());
    // Two rounds of on and off make four changes, one signal each; a repeated signal for the same
    // state would raise the count.
    EXPECT_EQ(flag.count(), 4);
}

TEST_F(UserMenuTest, NoticeCountsStartAtZeroAndTheSystemCountIsSet)
{
    auto* menu = Registry::instance().put(std::make_unique<UserMenuController>());
    EXPECT_EQ(menu->systemNoticeCount(), 0);
    EXPECT_EQ(menu->deviceNoticeCount(), 0);
    QSignalSpy spy(menu, &UserMenuController::systemNoticeCountChanged);
    menu->updateSystemNoticeCount(3);
    EXPECT_EQ(menu->systemNoticeCount(), 3);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(UserMenuTest, TestModeMovesTheBrokerToTheTestHostAndBack)
{
    const QString phone = QStringLiteral("13800000001");
    testsupport::BrokerFixture broker { { { phone, phone } } };
    ASSERT_TRUE(broker.start()) << broker.log().toStdString();
    // Only the test host has a broker; the production host refuses at once.
    qputenv("CORVANE_BROKER_HOST", "127.0.0.2");
    qputenv("CORVANE_TEST_HOST", "127.0.0.1");
    // The phone number is stored before the broker service is registered, since the service's own
    // notice topic is built from it.
    runTask(temp.storage().saveUserPhone(phone));
    auto* menu = Registry::instance().put(std::make_unique<UserMenuController>());
    auto* mqtt = Registry::instance().put(std::make_unique<MqttMessageService>());
    mqtt->setPortOverride(broker.port());

    menu->_applyTestMode(true);
    EXPECT_TRUE(waitUntil([&] { return mqtt->isConnected(); }));
    menu->_applyTestMode(false);
    EXPECT_TRUE(waitUntil([&] { return !mqtt->isConnected(); }));
    menu->_applyTestMode(true);
    EXPECT_TRUE(waitUntil([&] { return mqtt->isConnected(); }));
}

TEST_F(UserMenuTest, AStoredTestModeIsRestoredAndReconnectsTheBrokerRegisteredLater)
{
    const QString phone = QStringLiteral("13800000001");
    testsupport::BrokerFixture broker { { { phone, phone } } };
    ASSERT_TRUE(broker.start()) << broker.log().toStdString();
    qputenv("CORVANE_BROKER_HOST", "127.0.0.2");
    qputenv("CORVANE_TEST_HOST", "127.0.0.1");
    runTask(temp.storage().saveUserPhone(phone));
    runTask(temp.storage().saveTestMode(true));

    auto* menu = Registry::instance().put(std::make_unique<UserMenuController>());
    // No call to _applyTestMode() is made: registering the controller is enough to restore the
    // mode and move the service client.
    EXPECT_TRUE(menu->testMode());
    EXPECT_EQ(ApiService::instance().currentBaseUrl(), kTest);
    // Registered after the controller, as at start-up.
    auto* mqtt = Registry::instance().put(std::make_unique<MqttMessageService>());
    // The port is set before waitUntil() starts to handle events, so the connection waited for
    // goes to the fixture's port.
    mqtt->setPortOverride(broker.port());
    EXPECT_TRUE(waitUntil([&] { return mqtt->isConnected(); }));
}

// At start-up the restored test mode connects the broker, and then the
// loaded device list names its devices: the one link serves both.
TEST_F(UserMenuTest, TheRestoredTestModesLinkServesTheDeviceListLoadedAfterIt)
{
    const QString phone = QStringLiteral("13800000001");
    testsupport::BrokerFixture broker { { { phone, phone } } };
    ASSERT_TRUE(broker.start()) << broker.log().toStdString();
    qputenv("CORVANE_BROKER_HOST", "127.0.0.2");
    qputenv("CORVANE_TEST_HOST", "127.0.0.1");
    runTask(temp.storage().saveUserPhone(phone));
    runTask(temp.storage().saveTestMode(true));
    Registry::instance().put(std::make_unique<UserMenuController>());
    auto* mqtt = Registry::instance().put(std::make_unique<MqttMessageService>());
    mqtt->setPortOverride(broker.port());
    ASSERT_TRUE(waitUntil([&] { return mqtt->isConnected(); }));
    // The spy starts on a link that is already up. A drop and reconnect would end connected as
    // well, and only the signal count tells the two apart.
    QSignalSpy changes(mqtt, &MqttMessageService::connectedChanged);

    runTask(mqtt->init({ QStringLiteral("D4A0000001") }));
    EXPECT_TRUE(mqtt->isConnected());
    EXPECT_EQ(changes.count(), 0) << "the link was dropped and made again";
    // The user's notice topic stands first and the device topic from init() is added behind it, on
    // the same link.
    EXPECT_EQ(mqtt->subscribedTopics(), (QStringList { "app_notice/" + phone, "device_txd/D4A0000001" }));
}

} // namespace shell_state_controllers_test
