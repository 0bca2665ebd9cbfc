/*
 * Checks how stored settings, device shares and notification contacts are read from JSON, and for
 * settings and contacts also how they are written back. A missing key generally takes a default,
 * while a value of the wrong type throws JsonFormatError; the share expiry is the exception and
 * falls back to the present time. Round trips pass toJson() output through fromJson() and compare
 * whole records, so a field left out on either side is noticed. The long contact lists also fix
 * which fault is reported when both lists are bad.
 */
#include "models/device_settings.h"
#include "models/device_share_model.h"
#include "models/json_reader.h"
#include "models/notification_contact.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace records_test
{

using nlohmann::json;

TEST(DeviceSettings, OlderStoredSettingsTakeDefaults)
{
    // Two of the keys are given and the rest are absent, as in settings stored before those fields
    // existed. The show flags then default to true, the other flags to false and the optional
    // texts to unset.
    const DeviceSettings s
        = DeviceSettings::fromJson({ { "deviceId", "D4A1000001" }, { "showVoltage", false } });
    EXPECT_EQ(s.deviceId, QStringLiteral("D4A1000001"));
    EXPECT_FALSE(s.showVoltage);
    EXPECT_TRUE(s.showCurrentA);
    EXPECT_TRUE(s.showCurrentMa);
    EXPECT_FALSE(s.listOnlyMarked);
    EXPECT_FALSE(s.hideButtonPanel || s.markWithoutNote);
    EXPECT_FALSE(s.lastQueryStartTime || s.lastQueryEndTime || s.battVisibleCellIndices);
    EXPECT_TRUE(DeviceSettings::fromJson(json::object()).deviceId.isEmpty());
}

TEST(DeviceSettings, StrictTypesAndRoundTrip)
{
    // Nothing is converted between types: 1 is no boolean, "true" is no boolean either, and an
    // array is not accepted in place of the settings object.
    for (const json& bad : { json { { "showVoltage", 1 } }, json { { "deviceId", 1 } },
             json { { "lastQueryEndTime", 5 } }, json { { "listOnlyMarked", "true" } }, json::array() })
        EXPECT_THROW(DeviceSettings::fromJson(bad), JsonFormatError) << bad.dump();

    DeviceSettings s(QStringLiteral("E6A1000001"));
    s = s.copyWith(
        { .showCurrentA = false, .lastQueryStartTime = QStringLiteral("2024-01-01T00:00:00.000") });
    // The comparison is on the exact text, so the order of the keys counts as well as their
    // values. Unset optionals are written as null instead of being left out.
    EXPECT_EQ(s.toJson().dump(),
        R"({"deviceId":"E6A1000001","hideButtonPanel":false,"showVoltage":true,"showCurrentMa":true,)"
        R"("showCurrentA":false,"markWithoutNote":false,"listOnlyMarked":false,)"
        R"("lastQueryStartTime":"2024-01-01T00:00:00.000","lastQueryEndTime":null,"battVisibleCellIndices":null})");
    // The nulls written for unset optionals must read back as unset, or the two records would
    // differ.
    EXPECT_EQ(DeviceSettings::fromJson(json(s.toJson())), s);
}

TEST(DeviceSettings, CopyWithChangesOneSetting)
{
    DeviceSettings s(QStringLiteral("D8A1000001"));
    s.hideButtonPanel = true;
    s.lastQueryStartTime = QStringLiteral("a");
    s.lastQueryEndTime = QStringLiteral("b");
    // The text holds one character per cell, 2 ones and 30 zeros making 32, with '1' for a visible
    // cell.
    const QString cells = QStringLiteral("11") + QString(30, QLatin1Char('0'));
    // Only the field named in the argument changes; those left unset there keep the value of s.
    const DeviceSettings c = s.copyWith({ .battVisibleCellIndices = cells });
    EXPECT_EQ(c.battVisibleCellIndices, cells);
    EXPECT_TRUE(c.hideButtonPanel);
    EXPECT_EQ(c.lastQueryStartTime, QStringLiteral("a"));
    EXPECT_EQ(c.lastQueryEndTime, QStringLiteral("b"));
    EXPECT_EQ(c.deviceId, s.deviceId);
    const auto shown = c.battVisibleCells();
    ASSERT_TRUE(shown);
    EXPECT_TRUE((*shown)[0] && (*shown)[1]);
    EXPECT_EQ(shown->count(true), 2);
    // copyWith() takes the text as it is, and the check comes on decoding: three characters are
    // the wrong length, so battVisibleCells() gives no value instead of a partial list.
    EXPECT_FALSE(s.copyWith({ .battVisibleCellIndices = QStringLiteral("111") }).battVisibleCells());
}

TEST(DeviceShareModel, TwoReadersDifferInThePhoneKey)
{
    // Both phone keys are present with different numbers, so a reader that took the wrong one
    // would be caught.
    const json row = { { "device_id", "D4A1000001" }, { "device_name", "n" }, { "share_phone_number", "111" },
        { "shared_phone_number", "222" }, { "expire_date", "2030-01-02T03:04:05" }, { "allow_control", 1 } };
    const auto received = DeviceShareModel::fromReceivedJson(row);
    const auto mine = DeviceShareModel::fromMySharedJson(row);
    EXPECT_EQ(received.phoneNumber, QStringLiteral("111"));
    EXPECT_EQ(mine.phoneNumber, QStringLiteral("222"));
    EXPECT_TRUE(received.allowControl);
    // The stored text has no zone and is read as local time.
    EXPECT_EQ(received.expireDate(), QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5), Qt::LocalTime));
    EXPECT_EQ(mine.deviceName, QStringLiteral("n"));

    // A missing, mistyped or unparsable expiry is the present time; control needs exactly 1.
    for (const json& expiry : { json(nullptr), json(5), json("soon") }) {
        // Taken before the read, so the fallback to the present time can be equal or later but
        // never earlier.
        const QDateTime before = QDateTime::currentDateTime();
        const auto s
            = DeviceShareModel::fromReceivedJson({ { "expire_date", expiry }, { "allow_control", 0 } });
        EXPECT_GE(s.expireDate(), before) << expiry.dump();
        EXPECT_FALSE(s.allowControl);
    }
    EXPECT_FALSE(DeviceShareModel::fromReceivedJson(json::object()).allowControl);
    // The flag is a number in this format, so a JSON true is a format error and not a yes.
    EXPECT_THROW(DeviceShareModel::fromReceivedJson({ { "allow_control", true } }), JsonFormatError);
    EXPECT_THROW(DeviceShareModel::fromMySharedJson({ { "device_name", 5 } }), JsonFormatError);
}

TEST(NotificationContacts, ListsAndFailures)
{
    const json in
        = { { "emails", { { { "id", 1 }, { "value", "a@b.c" } }, { { "id", 2 }, { "value", "d@e.f" } } } } };
    const auto r = NotificationContactsResponse::fromJson(in);
    ASSERT_EQ(r.emails.size(), 2);
    EXPECT_EQ(r.emails[1].value, QStringLiteral("d@e.f"));
    // A list missing from the input reads as empty, and toJson() then writes it as [] and not as
    // null.
    EXPECT_TRUE(r.phoneNumbers.isEmpty());
    EXPECT_EQ(r.toJson().dump(),
        R"({"emails":[{"id":1,"value":"a@b.c"},{"id":2,"value":"d@e.f"}],"phone_numbers":[]})");
    EXPECT_EQ(NotificationContactsResponse::fromJson(json(r.toJson())), r);

    // In order: an entry without id, one without value, an id given as text, an entry that is no
    // object, and a list that is no list. One bad entry fails the whole response.
    const json bad[] = {
        { { "emails", { { { "value", "a@b.c" } } } } },
        { { "phone_numbers", { { { "id", 1 } } } } },
        { { "phone_numbers", { { { "id", "1" }, { "value", "138" } } } } },
        { { "emails", { 1 } } },
        { { "emails", "a@b.c" } },
    };
    for (const auto& j : bad)
        EXPECT_THROW(NotificationContactsResponse::fromJson(j), JsonFormatError) << j.dump();
}

// Long lists are read side by side: the same lists in their order, and the
// e-mail list's fault told when both lists have one.
TEST(Records, LongContactListsReadInOrderAndTheEmailFaultComesFirst)
{
    json in = { { "emails", json::array() }, { "phone_numbers", json::array() } };
    // The phone ids start at 10000, so entries that landed in the wrong list or place would show:
    // index 4999 must carry 14999.
    for (int i = 0; i < 5000; ++i) {
        in["emails"].push_back({ { "id", i }, { "value", "u" + std::to_string(i) + "@e.com" } });
        in["phone_numbers"].push_back({ { "id", 10000 + i }, { "value", "139" + std::to_string(i) } });
    }
    const auto r = NotificationContactsResponse::fromJson(in);
    ASSERT_EQ(r.emails.size(), 5000);
    ASSERT_EQ(r.phoneNumbers.size(), 5000);
    EXPECT_EQ(r.emails[4321].value, QStringLiteral("u4321@e.com"));
    EXPECT_EQ(r.phoneNumbers[4999].id, 14999);

    json bad = in;
    bad["emails"][4000].erase("value");
    // The phone fault sits at index 10 and the e-mail fault at 4000, so reporting whichever is met
    // first would tend to name the wrong one.
    bad["phone_numbers"][10] = 1;
    try {
        NotificationContactsResponse::fromJson(bad);
        ADD_FAILURE() << "a list with faults was read";
    } catch (const JsonFormatError& e) {
        EXPECT_NE(std::string(e.what()).find("\"value\""), std::string::npos) << e.what();
    }
    // With the e-mail entry repaired, only the phone fault is left, and it must still fail the
    // read.
    bad["emails"][4000]["value"] = "v@e.com";
    EXPECT_THROW(NotificationContactsResponse::fromJson(bad), JsonFormatError);
}

} // namespace records_test
