// The desktop page set against the core's table of page kinds: a factory for
// every (kind, family) the table lists and none it does not, the measuring
// panels' cloud button reaching the same history page, and the fallback of
// codes outside the catalogue.
#include "panel_test_helpers.h"

#include "controllers/device_controller.h"
#include "controllers/device_rx.h"
#include "platform/registry.h"
#include "services/mqtt_message_service.h"
#include "support/coro.h"
#include "support/temp_storage.h"
#include "translations/app_translations.h"
#include "utils/families/family_catalogue.h"
#include "utils/families/family_pages.h"
#include "views/desktop/desktop_page_set.h"
#include "views/desktop/panels/single_voltage/single_voltage_outage_settings_page.h"
#include "widgets/panel/measuring_panel_page.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/other_settings_page.h"
#include "widgets/panel/panel_family.h"
#include "widgets/panel/panel_top_bar.h"

#include <gtest/gtest.h>

#include <memory>

namespace desktop_page_set_test
{

using namespace paneltest;

namespace
{

// Each test starts and ends with an empty registry and pinned English texts, so a service one test
// registers cannot reach the next. The storage member is built before SetUp runs and destroyed
// after TearDown.
class DesktopPageSetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    }
    void TearDown() override
    {
        AppTranslations::setLocale(std::nullopt);
        Registry::resetInstance();
    }

    testsupport::TempStorage storage;
};

}

TEST_F(DesktopPageSetTest, EveryKindOfEveryFamilyHasAFactoryAndNoOtherIsRegistered)
{
    const PageSet& set = DesktopPageSet::pages();
    // Collects each pair the table yields, so the loop over the set's keys below can check the
    // opposite direction.
    QList<std::pair<PageKind, QString>> listed;
    for (const FamilyPages& row : FamilyPageTable::rows()) {
        for (PageKind kind : row.kinds) {
            SCOPED_TRACE((row.familyId + QLatin1Char('/') + FamilyPageTable::kindName(kind)).toStdString());
            listed.append({ kind, row.familyId });
            const PageFactory* f = set.find(kind, row.familyId);
            // An assertion, not an expectation, because the next lines dereference the factory.
            // The first pair without one ends the test, and the trace names it.
            ASSERT_NE(f, nullptr);
            EXPECT_FALSE(f->pageClass.isEmpty());
            EXPECT_TRUE(bool(f->make));
        }
    }
    for (const auto& key : set.keys())
        EXPECT_TRUE(listed.contains(key))
            << "a factory the core table does not list: "
            << FamilyPageTable::kindName(key.first).toStdString() << " of " << key.second.toStdString();
}

TEST_F(DesktopPageSetTest, TheCloudButtonOfEachTemplatePanelOpensItsFamilysHistoryPage)
{
    for (const QString& code : FamilyCatalogue::modelCodes()) {
        SCOPED_TRACE(code.toStdString());
        const PageFactory* panel = DesktopPageSet::resolve(PageKind::LivePanel, code);
        ASSERT_NE(panel, nullptr);
        const PageFactory* history = DesktopPageSet::resolve(PageKind::History, code);
        // Without a panelFamily there is no cloud button factory to call, so the code must also
        // have no history page, and the checks below, which dereference panelFamily, are skipped.
        if (!panel->panelFamily) {
            EXPECT_EQ(history, nullptr) << "a panel of its own has no history page here";
            continue;
        }
        ASSERT_TRUE(bool(panel->panelFamily->makeCloudDataPage));
        ASSERT_NE(history, nullptr);
        // The device id is the model code with a serial behind it: code D4 gives D4A0000001.
        const DeviceModel device = dcDevice(code + QStringLiteral("A0000001"));
        std::unique_ptr<QWidget> pushed(
            panel->panelFamily->makeCloudDataPage(device, PageServices {}, nullptr));
        ASSERT_NE(pushed, nullptr);
        // The two routes are compared by name: the object name of the page the button builds must
        // equal the class name in the history factory, so a page whose object name differs fails
        // here.
        EXPECT_EQ(pushed->objectName(), history->pageClass);
    }
}

TEST_F(DesktopPageSetTest, CodesOutsideTheCatalogueOpenTheFallbackPages)
{
    // The lower-case d4 pins that the lookup does not fold case: it must open the fallback, not
    // the panel of D4.
    for (const char* code : { "UNKNOWN", "d4", "Z1", "" }) {
        SCOPED_TRACE(code);
        const QString c = QString::fromLatin1(code);
        const PageFactory* panel = DesktopPageSet::resolve(PageKind::LivePanel, c);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->pageClass, QStringLiteral("OtherPanelDesktopPage"));
        const PageFactory* limits = DesktopPageSet::resolve(PageKind::Limits, c);
        ASSERT_NE(limits, nullptr);
        EXPECT_EQ(limits->pageClass, QStringLiteral("OtherSetExceedLimitsDesktopPage"));
        // History has no fallback, unlike the two kinds above, so callers of resolve must be ready
        // for null.
        EXPECT_EQ(DesktopPageSet::resolve(PageKind::History, c), nullptr);
    }
}

TEST_F(DesktopPageSetTest, APanelFollowsTheServicesItsFactoryHandsInNotTheRegistrys)
{
    // A device controller of the test's own; the registry holds none, only
    // the broker service it is built over (one that never connects).
    Registry::instance().put(std::make_unique<MqttMessageService>());
    // Declared before the page and so destroyed after it; the page is handed a bare pointer to
    // this controller.
    DeviceController devices;
    DeviceModel device = dcDevice();
    device.deviceOnline = true;
    // Seeded before the page is built, so that the page finds an online device from the start.
    devices.getDeviceRx(device.deviceId)->setValue(device);
    const PageFactory* factory = DesktopPageSet::resolve(PageKind::LivePanel, device.deviceType);
    ASSERT_NE(factory, nullptr);
    PageServices services;
    services.devices = &devices;
    std::unique_ptr<QWidget> page(factory->make(device, services, nullptr));
    auto* bar = page->findChild<PanelTopBar*>();
    ASSERT_NE(bar, nullptr);
    // Establishes the starting state. Without it, the offline text below could be a page that
    // never saw the controller at all.
    ASSERT_TRUE(bar->statusText().contains(tr_("online")));
    device.deviceOnline = false;
    devices.getDeviceRx(device.deviceId)->setValue(device);
    // Read straight after setValue with no event processing between, so the status text has to
    // follow the controller synchronously.
    EXPECT_TRUE(bar->statusText().contains(tr_("offline"))) << bar->statusText().toStdString();
    EXPECT_FALSE(Registry::instance().isRegistered<DeviceController>());
}

TEST_F(DesktopPageSetTest, ASettingsPageThePanelPushesListensThroughThePanelsBrokerService)
{
    // A broker service of the test's own, never connected; the registry holds none.
    MqttMessageService mqtt;
    PageServices services;
    services.mqtt = &mqtt;
    const DeviceModel device = dcDevice(QStringLiteral("D3A0000001"));
    std::unique_ptr<QWidget> page(
        DesktopPageSet::resolve(PageKind::LivePanel, device.deviceType)->make(device, services, nullptr));
    auto* panel = qobject_cast<MeasuringPanelPage*>(page.get());
    ASSERT_NE(panel, nullptr);
    // Walks the path a user takes: the panel opens the settings list, activating an entry there
    // opens the outage page, and currentSubPage gives the newest page after each step.
    panel->panel()->openOtherSettings();
    auto* settings = qobject_cast<OtherSettingsPage*>(panel->panel()->currentSubPage());
    ASSERT_NE(settings, nullptr);
    settings->activate(QStringLiteral("set_outage_report"));
    auto* outage = qobject_cast<SingleVoltageOutageSettingsPage*>(panel->panel()->currentSubPage());
    ASSERT_NE(outage, nullptr);
    // The switch must start off, or the wait below would succeed without a message.
    ASSERT_FALSE(outage->switchOn());
    // Puts the message directly into this device's parameter stream, so no connection is needed. A
    // switch value of 1 must read as on, and a voltage of 3 as 3.
    mqtt.getParameterStream(device.deviceId)
        ->add(QVariantMap { { QStringLiteral("type"), QStringLiteral("outageParams") },
            { QStringLiteral("outageSwitch"), 1 }, { QStringLiteral("outageVoltage"), 3 } });
    // Waits because the message need not be handled within the add call; the voltage is read only
    // once the switch shows that it has been.
    EXPECT_TRUE(testsupport::waitUntil([&] { return outage->switchOn(); }));
    EXPECT_EQ(outage->voltage(), 3);
    EXPECT_FALSE(Registry::instance().isRegistered<MqttMessageService>());
}

} // namespace desktop_page_set_test
