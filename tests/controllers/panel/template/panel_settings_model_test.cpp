// The other-settings page without its widgets: each family's rows in their
// order and guards, the refusal to hide the last shown quantity, the store
// handed in, and the answers the page toasts while it is open, from a real
// broker and a device client standing in for the collector.
#include "controllers/panel/families/battery_pack/batt_collect_panel_logic.h"
#include "controllers/panel/families/dc/dc_collect_panel_logic.h"
#include "controllers/panel/families/multi_channel_dc/multi_channel_dc_collect_panel_logic.h"
#include "controllers/panel/families/multimeter/multimeter_panel_logic.h"
#include "controllers/panel/families/single_phase_ac/single_phase_ac_collect_panel_logic.h"
#include "controllers/panel/families/single_voltage/single_voltage_collect_panel_logic.h"
#include "controllers/panel/families/temperature/temperature_collect_panel_logic.h"
#include "controllers/panel/families/three_phase_ac/three_phase_ac_collect_panel_logic.h"
#include "controllers/panel/families/transmitter/d9_transmitter_panel_logic.h"
#include "controllers/panel/template/panel_settings_model.h"
#include "platform/registry.h"
#include "platform/router.h"
#include "services/storage_service.h"
#include "support/coro.h"
#include "support/live_peers.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace panel_settings_model_test
{

using testsupport::waitUntil;

namespace
{

// Records where the model navigates.
class Routes : public Router::Backend
{
public:
    // Registers itself as the router's backend for as long as the object lives, and the destructor
    // takes it out again. A test therefore declares its Routes before the model, so that the model
    // is destroyed first.
    Routes() { Router::setBackend(this); }
    ~Routes() override { Router::setBackend(nullptr); }
    void push(const QString& name, const QVariant& argument, Router::ResultFn) override
    {
        // Name and argument are appended together, so arguments[i] belongs to pushed[i].
        pushed << name;
        arguments << argument;
    }
    // The other navigation calls leave no trace, so an empty pushed list says that nothing was
    // pushed, not that the router was never called.
    void replace(const QString&, const QVariant&) override { }
    void replaceAll(const QString&, const QVariant&) override { }
    void pop(const QVariant&) override { }
    QString currentRoute() const override { return {}; }
    QVariant currentArguments() const override { return {}; }
    int depth() const override { return 1; }

    QStringList pushed;
    QVariantList arguments;
};

class PanelSettingsModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Reset both before and after, so a test neither inherits registered services from an
        // earlier one nor leaves its own behind.
        Registry::resetInstance();
        // The hiding test compares toasts with literal English sentences, so the locale has to be
        // fixed before a model produces one.
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    }
    void TearDown() override { Registry::resetInstance(); }

    // googletest builds a new fixture for each test, so the recorder starts fresh there; loops
    // inside a test must clear it themselves.
    testsupport::ToastRecorder toasts;
};

const QString kMark = QStringLiteral("mark_no_remark");
// The marking switch goes by one of two keys: the D8 and H5 cases below expect this one, the other
// cases expect kMark.
const QString kMarkH5 = QStringLiteral("mark_without_remark");
const QString kOnlyMarked = QStringLiteral("list_show_marked_only");
const QString kFirmware = QStringLiteral("firmware_update");

struct Case {
    const char* name;
    // Held by reference, not copied: the family has to outlive the table of cases.
    const PanelCoreFamily& family;
    QString deviceId;
    QStringList keys; // every row, in order
    // The marking switch must come first, because the loop takes value(0) as the switch that still
    // works on a restricted device.
    QStringList switches; // those that are switches
    QString warning; // the family's warning on a restricted device
    QString resetWarning = {}; // the energy reset's own; empty: the family's
};

// Builds a restricted model per family, compares its row keys in order, then tries each row once:
// switches are flipped through toggle, the rest go through useEntry. The two marking switches must
// take the change silently; the others must be refused with exactly one warning and without
// navigating.
TEST_F(PanelSettingsModelTest, EachFamilysRowsOrderAndGuard)
{
    const QString denied = QStringLiteral("device_share_permission_denied");
    const QString notControllable = QStringLiteral("share_permission_not_controllable");
    const QStringList marking { kMark, kOnlyMarked };
    const QStringList dcSwitches { kMark, kOnlyMarked, "hide_voltage", "hide_current_ma", "hide_current_a" };
    // Some families appear twice because the rows also depend on the device id: with the same DC
    // family the D6 id adds "set_shunt" in front, and the A7 id adds "set_current_transformer" to
    // what the A6 shows. "A9 on A8" pairs the A9 family with an A8 id.
    const QList<Case> cases {
        { "D4", DCCollect::coreFamily(), "D4A0000001",
            { "measurement_zero", "set_measure_offset", kMark, kOnlyMarked, "hide_voltage", "hide_current_ma",
                "hide_current_a", kFirmware },
            dcSwitches, denied },
        { "D6", DCCollect::coreFamily(), "D6A0000001",
            { "set_shunt", "measurement_zero", "set_measure_offset", kMark, kOnlyMarked, "hide_voltage",
                "hide_current_ma", "hide_current_a", kFirmware },
            dcSwitches, denied },
        { "D7", MultiChannelDCCollect::coreFamily(), "D7A0000001",
            { "set_voltage_current_range", "reset_total_energy", kMark, kOnlyMarked, kFirmware }, marking,
            notControllable },
        { "D9", D9Transmitter::coreFamily(), "D9A0000001",
            { "set_conversion_rules", "measurement_zero", "set_measure_offset", kMark, kOnlyMarked,
                kFirmware },
            marking, denied },
        { "D3", SingleVoltageCollect::coreFamily(QStringLiteral("D3")), "D3A0000001",
            { "set_outage_report", kMark, kOnlyMarked, kFirmware }, marking, denied },
        { "A6", SinglePhaseACCollect::coreFamily(), "A6A0000001",
            { "reset_total_energy", kMark, kOnlyMarked, kFirmware }, marking, denied,
            QStringLiteral("该设备分享权限不可控，不能执行这个操作") },
        { "A7", SinglePhaseACCollect::coreFamily(), "A7A0000001",
            { "set_current_transformer", "reset_total_energy", kMark, kOnlyMarked, kFirmware }, marking,
            denied, QStringLiteral("该设备分享权限不可控，不能执行这个操作") },
        { "A9 on A8", ThreePhaseACCollect::coreFamily(ThreePhaseACCollect::Model::A9), "A8A0000001",
            { "reset_total_energy", kMark, kOnlyMarked, kFirmware }, marking, denied },
        { "E5", TemperatureCollect::twoChannelCoreFamily(), "E5A0000001", { kMark, kOnlyMarked, kFirmware },
            marking, denied },
        { "D8", BattCollect::coreFamily(), "D8A0000001",
            { "set_series_count", kMarkH5, kOnlyMarked, kFirmware }, { kMarkH5, kOnlyMarked }, denied },
        { "H4", Multimeter::coreFamily(Multimeter::Model::NoLcd), "H4A0000001",
            { "set_conversion_rules", kMark, kOnlyMarked, kFirmware }, marking, notControllable },
        { "H5", Multimeter::coreFamily(Multimeter::Model::ColourScreen), "H5A0000001",
            { "set_conversion_rules", kMarkH5, kOnlyMarked, kFirmware }, { kMarkH5, kOnlyMarked }, denied },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Routes routes;
        PanelSettingsModel model(c.family, { .deviceId = c.deviceId, .isControlRestricted = true });
        // List equality covers order as well as content. A mismatch ends the whole test, so the
        // families after it are not tried.
        ASSERT_EQ(model.keys(), c.keys);
        for (const PanelSettingsRow& row : model.rows()) {
            SCOPED_TRACE(row.key.toStdString());
            const bool isSwitch = c.switches.contains(row.key);
            EXPECT_EQ(model.isSwitch(row.key), isSwitch);
            // Only the two marking switches work without control right.
            const bool marking = row.key == c.switches.value(0) || row.key == kOnlyMarked;
            // Cleared for each row, so that the count of one below belongs to this row alone.
            toasts.toasts.clear();
            // Asks for the opposite of the present state, so a switch that is taken really
            // changes. A marking switch starts off under the default settings and must read true
            // afterwards.
            const bool used
                = isSwitch ? model.toggle(row.key, !model.switchState(row.key)) : model.useEntry(row.key);
            EXPECT_EQ(used, marking);
            if (marking) {
                EXPECT_TRUE(model.switchState(row.key));
                EXPECT_TRUE(toasts.toasts.isEmpty());
            } else {
                ASSERT_EQ(toasts.toasts.size(), 1);
                EXPECT_EQ(toasts.toasts[0].first, ToastUtil::Kind::Warning);
                // Only the A6 and A7 cases carry a separate reset warning; the D7 and A8 reset
                // rows fall back to the family's.
                const bool own = row.key == "reset_total_energy" && !c.resetWarning.isEmpty();
                EXPECT_EQ(toasts.texts()[0], tr_(own ? c.resetWarning : c.warning));
            }
        }
        // Covers the firmware row too, which pushes a route when the device is not restricted.
        EXPECT_TRUE(routes.pushed.isEmpty());
        // The refused hide switches must not have altered the settings: all three quantities are
        // still shown, as they are by default.
        EXPECT_TRUE(
            model.settings().showVoltage && model.settings().showCurrentMa && model.settings().showCurrentA);
    }
}

// Showing is never refused; hiding the last shown quantity is, with the
// switch's own toast, and the settings stay as they were.
TEST_F(PanelSettingsModelTest, HidingTheLastShownQuantityIsRefused)
{
    struct Step {
        QString key;
        // The value handed to toggle: true hides the quantity, false shows it.
        bool hide;
        bool taken;
        QString toast; // English, empty: none
    };
    struct Run {
        DeviceSettings start;
        QList<Step> steps;
    };
    // The refusal's wording depends on the switch: voltage has this sentence, the two current
    // switches share the next.
    const QString atLeastOne = QStringLiteral("Voltage, Current mA, Current A must display at least one");
    const QString notAll = QStringLiteral("Voltage, Current mA, Current A cannot be hidden at the same time");
    DeviceSettings onlyVoltage;
    onlyVoltage = onlyVoltage.copyWith({ .showCurrentMa = false, .showCurrentA = false });
    // The first run starts with voltage alone, so hiding it is refused. Showing mA gives V and mA,
    // hiding V leaves mA, and hiding mA is refused. Showing A gives mA and A, hiding mA leaves A,
    // and hiding A is refused. The second run starts with all three, hides V and A, and is refused
    // at mA.
    const QList<Run> runs {
        { onlyVoltage,
            { { "hide_voltage", true, false, atLeastOne }, { "hide_current_ma", false, true, {} },
                { "hide_voltage", true, true, {} }, { "hide_current_ma", true, false, notAll },
                { "hide_current_a", false, true, {} }, { "hide_current_ma", true, true, {} },
                { "hide_current_a", true, false, notAll } } },
        { DeviceSettings {},
            { { "hide_voltage", true, true, {} }, { "hide_current_a", true, true, {} },
                { "hide_current_ma", true, false, notAll } } },
    };
    for (const Run& r : runs) {
        // One model serves the whole run, since each step builds on the state the previous one
        // left.
        PanelSettingsModel model(DCCollect::coreFamily(), { .settings = r.start, .deviceId = "D4A0000001" });
        int changed = 0;
        QObject::connect(&model, &PanelSettingsModel::settingsChanged, [&] { ++changed; });
        for (const Step& s : r.steps) {
            SCOPED_TRACE(s.key.toStdString() + (s.hide ? " hide" : " show"));
            toasts.toasts.clear();
            // A copy, so that it still holds the old values after the toggle.
            const DeviceSettings before = model.settings();
            const int changesBefore = changed;
            EXPECT_EQ(model.toggle(s.key, s.hide), s.taken);
            EXPECT_EQ(changed, changesBefore + 1); // the view redraws either way
            // A refused switch keeps its old position: hiding the only voltage gives hide true and
            // taken false, so the state must read false, still shown.
            EXPECT_EQ(model.switchState(s.key), s.taken ? s.hide : !s.hide);
            if (s.toast.isEmpty()) {
                EXPECT_TRUE(toasts.toasts.isEmpty());
            } else {
                ASSERT_EQ(toasts.toasts.size(), 1);
                EXPECT_EQ(toasts.toasts[0], qMakePair(ToastUtil::Kind::Error, s.toast));
                EXPECT_EQ(model.settings(), before);
            }
            const DeviceSettings& now = model.settings();
            // Checked after accepted and refused steps alike: at least one quantity stays visible.
            EXPECT_TRUE(now.showVoltage || now.showCurrentMa || now.showCurrentA);
        }
    }
}

// Each change is stored in the store the model was given, and the panel
// hears the settings as they are once it is stored, even after the page closed.
TEST_F(PanelSettingsModelTest, ChangesGoToTheStoreHandedInThenToThePanel)
{
    // Declared before the store, so the directory is removed only after the store is gone.
    QTemporaryDir dir;
    StorageService::Options o;
    o.settingsFile = dir.filePath(QStringLiteral("settings.ini"));
    o.keychainService = QStringLiteral("corvane-test-settings-model");
    // A store of the test's own, not the process's: the model writes where it is told.
    StorageService store(o);
    testsupport::runTask(store.init());
    // The callback writes here by reference and may run after the model is destroyed, so the list
    // is declared outside the model's lifetime.
    QList<DeviceSettings> heard;
    auto model = std::make_unique<PanelSettingsModel>(DCCollect::coreFamily(),
        PanelSettingsModel::Args { .deviceId = "D4A0000001",
            .storage = &store,
            .onSettingsChanged = [&](const DeviceSettings& s) { heard << s; } });
    EXPECT_TRUE(model->toggle(kMark, true));
    EXPECT_TRUE(model->toggle(kOnlyMarked, true));
    // Closes the page before waiting, so reports still outstanding have to arrive without the
    // model. Two are expected, one per toggle.
    model.reset();
    ASSERT_TRUE(waitUntil([&] { return heard.size() == 2; }));
    // The last report carries both flags, which shows that the second change was built on the
    // first and did not replace it.
    EXPECT_TRUE(heard.last().markWithoutNote);
    EXPECT_TRUE(heard.last().listOnlyMarked);
    // Reads back under the same device id from the store that was passed in, so the check does not
    // rest on the callback alone.
    const std::optional<DeviceSettings> stored = store.getDeviceSettings(QStringLiteral("D4A0000001"));
    ASSERT_TRUE(stored.has_value());
    EXPECT_TRUE(stored->markWithoutNote);
    EXPECT_TRUE(stored->listOnlyMarked);
}

TEST_F(PanelSettingsModelTest, TheFirmwareEntryTakesTheDeviceToItsRoute)
{
    Routes routes;
    PanelSettingsModel model(MultiChannelDCCollect::coreFamily(),
        { .deviceId = "D7A0000001", .deviceName = "Roof", .deviceVersion = QString() });
    EXPECT_TRUE(model.useEntry(kFirmware));
    // Fatal on mismatch, because the next line indexes the first argument.
    ASSERT_EQ(routes.pushed, QStringList { "/ota_upgrade" });
    const QVariantMap arg = routes.arguments[0].toMap();
    EXPECT_EQ(arg.value("deviceId").toString(), "D7A0000001");
    EXPECT_EQ(arg.value("deviceName").toString(), "Roof");
    // value() would give an empty string for a missing key as well, so contains() is needed to
    // show that the version is passed on even when empty.
    EXPECT_TRUE(arg.contains("deviceVersion"));
    EXPECT_EQ(arg.value("deviceVersion").toString(), "");
    // A family entry opens nothing itself: the page does.
    EXPECT_TRUE(model.useEntry("reset_total_energy"));
    // Still the one push from the firmware entry: useEntry returned true for the reset but
    // navigated nowhere.
    EXPECT_EQ(routes.pushed.size(), 1);
}

class PanelSettingsReplies : public PanelSettingsModelTest
{
protected:
    void SetUp() override
    {
        // The override hides the fixture's own SetUp, so it has to be called by hand to reset the
        // registry and set the locale before the peers start.
        PanelSettingsModelTest::SetUp();
        testsupport::LivePeers::Options o;
        o.devices = { kD7, kD4 };
        o.deviceClient = true;
        ASSERT_TRUE(peers.start(o)) << peers.error();
        // The service's subscription is on its way: an answer must come through first.
        ASSERT_TRUE(peers.deliverToService(kD7, 0x1108, {}));
        // Both devices are proved reachable with the same codes the test later replies with, so a
        // missing toast there cannot be put down to a subscription that was not yet up.
        ASSERT_TRUE(peers.deliverToService(kD4, 0x0A08, {}));
    }

    static inline const QString kD7 = QStringLiteral("D7A1000001");
    static inline const QString kD4 = QStringLiteral("D4A1000001");
    testsupport::LivePeers peers;
};

// The D7 page toasts the energy reset's answer while it is open, and only
// then; the DC page listens to nothing.
TEST_F(PanelSettingsReplies, TheResetsAnswerToastsOnlyWhileThePageIsOpen)
{
    // Translated here, after SetUp has set the locale, and not in a constant built earlier.
    const QString success = tr_("zero_energy_success");
    // Held by pointer so that this page can be closed halfway through while the DC page stays
    // open.
    auto d7 = std::make_unique<PanelSettingsModel>(MultiChannelDCCollect::coreFamily(),
        PanelSettingsModel::Args { .deviceId = kD7, .mqtt = &peers.mqtt() });
    PanelSettingsModel d4(DCCollect::coreFamily(), { .deviceId = kD4, .mqtt = &peers.mqtt() });
    ASSERT_TRUE(peers.reply(kD4, 0x0A08));
    // There is no toast to wait for, so the replies are settled first; checking for emptiness at
    // once could pass merely because the answer had not arrived.
    ASSERT_TRUE(peers.settleReplies(kD4));
    EXPECT_TRUE(toasts.toasts.isEmpty());
    ASSERT_TRUE(peers.reply(kD7, 0x1108));
    ASSERT_TRUE(waitUntil([&] { return toasts.texts().contains(success); }));
    // Nothing had been toasted before this reply, so the first entry is the one it caused.
    EXPECT_EQ(toasts.toasts[0].first, ToastUtil::Kind::Success);

    d7.reset();
    // Drops the success toast from the open page, so that the final check sees only what the
    // second, identical reply brings.
    toasts.toasts.clear();
    ASSERT_TRUE(peers.reply(kD7, 0x1108));
    ASSERT_TRUE(peers.settleReplies(kD7));
    EXPECT_TRUE(toasts.toasts.isEmpty());
}

}

}
