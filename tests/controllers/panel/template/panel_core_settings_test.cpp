// What each family's core descriptor says of its sampling sheet and its
// other-settings page, without a widget: the interval command's bytes, the
// settings items a device shows and the display switches. A page of either
// platform builds its sheet and its settings list from these.
#include "controllers/panel/families/battery_pack/batt_collect_panel_logic.h"
#include "controllers/panel/families/dc/dc_collect_panel_logic.h"
#include "controllers/panel/families/multi_channel_dc/multi_channel_dc_collect_panel_logic.h"
#include "controllers/panel/families/multimeter/multimeter_panel_logic.h"
#include "controllers/panel/families/single_phase_ac/single_phase_ac_collect_panel_logic.h"
#include "controllers/panel/families/single_voltage/single_voltage_collect_panel_logic.h"
#include "controllers/panel/families/temperature/temperature_collect_panel_logic.h"
#include "controllers/panel/families/three_phase_ac/three_phase_ac_collect_panel_logic.h"
#include "controllers/panel/families/transmitter/d9_transmitter_panel_logic.h"
#include "controllers/panel/template/panel_core_family.h"

#include <gtest/gtest.h>

namespace panel_core_settings_test
{

namespace
{

struct Case {
    const char* name;
    const PanelCoreFamily& family;
    QString deviceId;
    int command;
    QList<int> bytesFor25; // the payload of a 2.5 s interval
    QString replyType;
    QStringList shownItems; // the settings items shown for deviceId, in order
    QStringList hiddenItems; // the items that device does not show
};

QStringList shownFor(const PanelCoreFamily& f, const QString& id, bool shown)
{
    QStringList keys;
    for (const PanelSettingsItem& item : f.settingsItems)
        if ((!item.shown || item.shown(id)) == shown)
            keys << item.textKey;
    return keys;
}

TEST(PanelCoreSettings, EveryFamilyCarriesItsSheetAndSettingsItems)
{
    const QString acq = QStringLiteral("setAcquisitionFrequencyResult");
    const QList<Case> cases {
        { "D4", DCCollect::coreFamily(), "D4A0000001", 0x0A01, { 0x00, 0x19 }, acq,
            { "measurement_zero", "set_measure_offset" }, { "set_shunt" } },
        { "D6", DCCollect::coreFamily(), "D6A0000001", 0x0A01, { 0x00, 0x19 }, acq,
            { "set_shunt", "measurement_zero", "set_measure_offset" }, {} },
        { "D7", MultiChannelDCCollect::coreFamily(), "D7A0000001", 0x1101,
            { 0x00, 0x19, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF }, acq,
            { "set_voltage_current_range", "reset_total_energy" }, {} },
        { "D9", D9Transmitter::coreFamily(), "D9A0000001", 0x1301, { 0x00, 0x19, 0xFF }, acq,
            { "set_conversion_rules", "measurement_zero", "set_measure_offset" }, {} },
        { "D3", SingleVoltageCollect::coreFamily(QStringLiteral("D3")), "D3A0000001", 0x1201,
            { 0x00, 0x19, 0xFF, 0xFF }, "setParamResult", { "set_outage_report" }, {} },
        { "A3", SingleVoltageCollect::coreFamily(QStringLiteral("A3")), "A3A0000001", 0x1201,
            { 0x00, 0x19, 0xFF, 0xFF }, "setParamResult", { "set_outage_report" }, {} },
        { "D8", BattCollect::coreFamily(), "D8A0000001", 0x1001, { 0x00, 0x19, 0xFF }, acq,
            { "set_series_count" }, {} },
        { "A6", SinglePhaseACCollect::coreFamily(), "A6A0000001", 0x0A01, { 0x00, 0x19 }, acq,
            { "reset_total_energy" }, { "set_current_transformer" } },
        { "A7", SinglePhaseACCollect::coreFamily(), "A7A0000001", 0x0A01, { 0x00, 0x19 }, acq,
            { "set_current_transformer", "reset_total_energy" }, {} },
        { "A8", ThreePhaseACCollect::coreFamily(ThreePhaseACCollect::Model::A8), "A8A0000001", 0x0F01,
            { 0x00, 0x19, 0xFF, 0xFF, 0xFF }, acq, { "set_current_transformer", "reset_total_energy" }, {} },
        { "A9 on A8", ThreePhaseACCollect::coreFamily(ThreePhaseACCollect::Model::A9), "A8A0000001", 0x0F01,
            { 0x00, 0x19, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF }, acq, { "reset_total_energy" },
            { "set_current_transformer" } },
        { "E6", TemperatureCollect::tempHumidityCoreFamily(), "E6A0000001", 0x0A01, { 0x00, 0x19 }, acq, {},
            {} },
        { "E5", TemperatureCollect::twoChannelCoreFamily(), "E5A0000001", 0x0A01, { 0x00, 0x19 }, acq, {},
            {} },
        // The gear byte after the interval comes from the open panel.
        { "H4", Multimeter::coreFamily(Multimeter::Model::NoLcd), "H4A0000001", 0x0801, { 0x00, 0x19 },
            "setParamResult", { "set_conversion_rules" }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.family.sampling.command, c.command);
        EXPECT_EQ(c.family.sampling.payload(25), c.bytesFor25);
        EXPECT_TRUE(c.family.sampling.replyTypes.contains(c.replyType));
        EXPECT_EQ(shownFor(c.family, c.deviceId, true), c.shownItems);
        EXPECT_EQ(shownFor(c.family, c.deviceId, false), c.hiddenItems);
        for (const PanelSettingsItem& item : c.family.settingsItems)
            EXPECT_TRUE(item.guarded) << item.textKey.toStdString();
    }
}

// The DC's three switches, each on while its quantity is hidden; the energy
// reset's answer of the D7 toasts while its settings are open; the A6/A7
// energy reset warns with its own fixed text.
TEST(PanelCoreSettings, SwitchesToastsAndOwnWarnings)
{
    const PanelCoreFamily& dc = DCCollect::coreFamily();
    ASSERT_EQ(dc.displaySwitches.size(), 3);
    DeviceSettings s;
    for (const PanelDisplaySwitch& d : dc.displaySwitches) {
        SCOPED_TRACE(d.textKey.toStdString());
        EXPECT_FALSE(d.shows(d.withShow(s, false)));
        EXPECT_TRUE(d.shows(d.withShow(s, true)));
    }
    EXPECT_EQ(dc.displaySwitches[0].refusalToastKey, "at_least_one_display");
    EXPECT_TRUE(MultiChannelDCCollect::coreFamily().displaySwitches.isEmpty());

    const QList<PanelReplyToast>& toasts = MultiChannelDCCollect::coreFamily().settingsReplyToasts;
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts[0].type, "zeroConfirmResult");
    EXPECT_EQ(toasts[0].toastKey, "zero_energy_success");

    const QList<PanelSettingsItem>& ac = SinglePhaseACCollect::coreFamily().settingsItems;
    ASSERT_EQ(ac.size(), 2);
    EXPECT_TRUE(ac[0].guardToastKey.isEmpty());
    EXPECT_EQ(ac[1].guardToastKey, QStringLiteral("该设备分享权限不可控，不能执行这个操作"));

    // Only the multimeter names its category by the reading, only the
    // three-phase writes its own interval text.
    EXPECT_TRUE(Multimeter::coreFamily(Multimeter::Model::NoLcd).categoryText);
    EXPECT_FALSE(DCCollect::coreFamily().categoryText);
    EXPECT_TRUE(ThreePhaseACCollect::coreFamily(ThreePhaseACCollect::Model::A8).intervalText);
    EXPECT_FALSE(D9Transmitter::coreFamily().intervalText);
}

}

}
