// The rules both page sets' home cards follow: the notices bell, the
// connection icon, the group chip's text, the age chip's tone and the card
// menu's entries with the action each one opens.
#include "models/device_model.h"
#include "models/measurement_model.h"
#include "translations/app_translations.h"
#include "utils/device_card/device_card_rules.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace device_card_rules_test
{

namespace
{

using namespace DeviceCardRules;

class CardRules : public ::testing::Test
{
protected:
    // Runs before each test, so a locale chosen earlier in the same process cannot change the
    // texts compared here. Nothing restores the old one afterwards.
    void SetUp() override { AppTranslations::setLocale(QLocale(QStringLiteral("en_US"))); }
};

// The id is the type plus a fixed tail, so "D4" gives D4A1000001, the id the measurement below
// carries. Fields not set here keep the model's defaults, which the group and menu checks rely on.
DeviceModel device(const QString& type)
{
    return DeviceModel(type + "A1000001", "name", type);
}

TEST_F(CardRules, BellConnectionIconAndGroupText)
{
    struct Case {
        const char* type;
        bool bell;
    };
    // G44 has a bell though G4 has none: the type is compared whole, not by its first letters.
    for (const Case& c : { Case { "G4", false }, Case { "R5", false }, Case { "D4", true },
             Case { "H5", true }, Case { "G44", true } })
        EXPECT_EQ(hasBell(device(c.type)), c.bell) << c.type;

    struct IconCase {
        ConnectionType type;
        bool online;
        HomeIconKind icon;
    };
    // Offline Wi-Fi keeps the Wifi icon; WifiOff stands for an unknown connection, even on a
    // device that is online.
    for (const IconCase& c : { IconCase { ConnectionType::wifi, true, HomeIconKind::Wifi },
             IconCase { ConnectionType::wifi, false, HomeIconKind::Wifi },
             IconCase { ConnectionType::lte4g, true, HomeIconKind::Cellular },
             IconCase { ConnectionType::unknown, true, HomeIconKind::WifiOff } }) {
        DeviceModel d = device("D4");
        d.connectionType = c.type;
        d.deviceOnline = c.online;
        EXPECT_EQ(connectionIcon(d), c.icon) << int(c.type) << c.online;
    }

    DeviceModel d = device("D4");
    EXPECT_EQ(groupText(d), tr_("unassigned_group"));
    // A null name reads as no group, the same as a name that was not assigned.
    d.groupName = QString();
    EXPECT_EQ(groupText(d), tr_("unassigned_group"));
    d.groupName = QStringLiteral("Lab");
    EXPECT_EQ(groupText(d), QStringLiteral("Lab"));
}

TEST_F(CardRules, AgeToneFollowsMeasurementThenStatus)
{
    DeviceModel d = device("D4");
    d.deviceOnline = true;
    EXPECT_EQ(ageTone(d), AgeTone::StatusOnline);
    d.deviceOnline = false;
    EXPECT_EQ(ageTone(d), AgeTone::StatusOffline);
    // The JSON holds only the id, so the presence of a record decides the tone, not its readings.
    // The device is still offline here, which shows that a record outranks the status.
    d.lastMeasurement = MeasurementModel::fromJson({ { "deviceId", "D4A1000001" } }, QStringLiteral("D4"));
    // Without a record the check below would only repeat the offline case.
    ASSERT_TRUE(d.lastMeasurement);
    EXPECT_EQ(ageTone(d), AgeTone::Measured);
}

TEST_F(CardRules, MenuEntriesByRecordAndTheirActions)
{
    struct Case {
        bool shared;
        bool inGroup;
        QStringList values;
    };
    // Two independent switches: a shared device loses "share", and a group id adds
    // "remove_from_group" just before "delete".
    const QList<Case> cases {
        { false, false, { "edit_name", "edit_address", "share", "add_to_group", "delete" } },
        { false, true,
            { "edit_name", "edit_address", "share", "add_to_group", "remove_from_group", "delete" } },
        { true, false, { "edit_name", "edit_address", "add_to_group", "delete" } },
        { true, true, { "edit_name", "edit_address", "add_to_group", "remove_from_group", "delete" } },
    };
    for (const Case& c : cases) {
        DeviceModel d = device("D4");
        d.isShared = c.shared;
        if (c.inGroup)
            d.groupId = 7;
        QStringList values;
        for (const auto& [value, text] : menuItems(d)) {
            values << value;
            EXPECT_FALSE(text.isEmpty()) << value.toStdString();
        }
        // List equality also checks the order, which is the order of the menu.
        EXPECT_EQ(values, c.values) << c.shared << c.inGroup;
    }
    // For an unshared, ungrouped device the values start edit_name, edit_address, share, so
    // position 2 is the share entry.
    EXPECT_EQ(menuItems(device("D4")).value(2).second, tr_("share_this_device"));
    EXPECT_EQ(menuItems(device("D4")).last().second, tr_("delete_card"));

    const QList<QPair<const char*, Action>> actions { { "edit_name", Action::EditName },
        { "edit_address", Action::EditAddress }, { "share", Action::Share },
        { "add_to_group", Action::AddToGroup }, { "remove_from_group", Action::RemoveFromGroup },
        { "delete", Action::DeleteCard } };
    for (const auto& [value, action] : actions) {
        const auto entry = menuEntry(QString::fromLatin1(value));
        // The entry is dereferenced next, so an empty result must end the test here.
        ASSERT_TRUE(entry) << value;
        EXPECT_EQ(entry->action, action) << value;
    }
    // An unknown value gives an empty result, not a default action.
    EXPECT_FALSE(menuEntry(QStringLiteral("delete_device")));
    EXPECT_FALSE(menuEntry(QString()));
}

} // namespace

} // namespace device_card_rules_test
