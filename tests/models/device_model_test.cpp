/*
 * Pins how a DeviceModel is built from a cloud entry (fromJsonV2), stored in and reloaded from the
 * cache (toJson, fromJson), and copied with changes (copyWith). The two readers use different key
 * names and different type rules, so each has its own list of refused input. A cloud entry's
 * last_data becomes a measurement class picked by the model code in the device id, and the tests
 * look at it through casts on the shared base pointer.
 */
#include "models/device_model.h"
#include "models/measurements.h"

#include <QVariant>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace device_model_test
{

using nlohmann::json;

namespace
{

// The update lets extra replace the three base fields as well as add new ones, so a test states
// only what matters to it.
json entry(const char* id, json extra = json::object())
{
    json j = { { "device_id", id }, { "device_name", "名称" }, { "device_online", 1 } };
    j.update(extra);
    return j;
}

// Null means either no measurement or one of another class. The pointer is borrowed from the
// record, so the record must outlive it.
template <class T> const T* as(const DeviceModel& d)
{
    return dynamic_cast<const T*>(d.lastMeasurement.get());
}

}

TEST(DeviceModelCloud, ReadsTheFieldsOfAnEntry)
{
    const json j = entry("d4b1000001",
        { { "last_update_time", "2024-05-06 07:08:09" }, { "device_bind_date", "2023-01-02T03:04:05Z" },
            { "is_shared", true }, { "share_phone_number", "13800000002" },
            { "expire_date", "2025-01-01T00:00:00" }, { "allow_control", 1 }, { "group_id", 7 },
            { "group_name", "车间" }, { "address", "A栋" }, { "alert_points", 12 },
            { "unknown_key", [] { return json::array(); }() } });
    const DeviceModel d = DeviceModel::fromJsonV2(j);
    // The id is kept as it was sent, in lower case, while the code derived from it is upper-cased.
    EXPECT_EQ(d.deviceId, QStringLiteral("d4b1000001"));
    EXPECT_EQ(d.deviceType, QStringLiteral("D4"));
    EXPECT_EQ(d.connectionType, ConnectionType::lte4g);
    EXPECT_EQ(d.deviceName, QStringLiteral("名称"));
    EXPECT_TRUE(d.deviceOnline);
    // A time without a zone is read as local time and one ending in Z as UTC; a blank and a T are
    // both accepted between date and time.
    EXPECT_EQ(d.lastUpdateTime, QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::LocalTime));
    EXPECT_EQ(d.deviceBindDate, QDateTime(QDate(2023, 1, 2), QTime(3, 4, 5), Qt::UTC));
    EXPECT_TRUE(d.isShared);
    EXPECT_EQ(d.sharePhoneNumber, QStringLiteral("13800000002"));
    EXPECT_TRUE(d.expireDate.has_value());
    EXPECT_TRUE(d.allowControl);
    EXPECT_EQ(d.groupId, 7);
    EXPECT_EQ(d.groupName, QStringLiteral("车间"));
    EXPECT_EQ(d.address, QStringLiteral("A栋"));
    EXPECT_EQ(d.alertPoints, 12);
    EXPECT_TRUE(d.deviceRemarks.isEmpty());
    EXPECT_FALSE(d.lastMeasurement);
    EXPECT_FALSE(d.exceedLimitV2 || d.batteryPercent || d.deviceVersion || d.h5UartBaud);

    // An empty object is a valid entry: it gives an empty id and the code UNKNOWN, not an error.
    const DeviceModel bare = DeviceModel::fromJsonV2(json::object());
    EXPECT_TRUE(bare.deviceId.isEmpty());
    EXPECT_EQ(bare.deviceType, QStringLiteral("UNKNOWN"));
    EXPECT_FALSE(bare.deviceOnline || bare.isShared || bare.allowControl);
    EXPECT_FALSE(bare.groupId || bare.groupName || bare.address || bare.sharePhoneNumber);
}

TEST(DeviceModelCloud, OnlineAndControlFlagsAreExactlyOne)
{
    // The flags do not follow the usual truth rule: 2 reads as false, and null reads as false
    // without failing the entry.
    for (const auto& [value, online] :
        std::vector<std::pair<json, bool>> { { 1, true }, { 0, false }, { 2, false }, { nullptr, false } }) {
        EXPECT_EQ(DeviceModel::fromJsonV2({ { "device_online", value } }).deviceOnline, online)
            << value.dump();
        EXPECT_EQ(DeviceModel::fromJsonV2({ { "allow_control", value } }).allowControl, online)
            << value.dump();
    }
}

TEST(DeviceModelCloud, WrongTypesOutsideLastDataAndDatesFailTheEntry)
{
    // The two kinds of flag are opposites: device_online takes a number and refuses true,
    // is_shared takes a boolean and refuses 1. An alert_points of 1.5 is refused here, although
    // fractions inside last_data are cut off.
    const json bad[] = {
        { { "device_online", true } },
        { { "device_id", 5 } },
        { { "device_name", 1 } },
        { { "is_shared", 1 } },
        { { "allow_control", "1" } },
        { { "group_id", "7" } },
        { { "group_name", 7 } },
        { { "address", false } },
        { { "alert_points", 1.5 } },
        { { "share_phone_number", 138 } },
    };
    for (const auto& j : bad)
        EXPECT_THROW(DeviceModel::fromJsonV2(j), JsonFormatError) << j.dump();
    EXPECT_THROW(DeviceModel::fromJsonV2(json::array()), JsonFormatError);
}

TEST(DeviceModelCloud, BadDatesAreLoggedAndLeftEmpty)
{
    // Covers free text, a non-text value and a month that does not exist; none of them may cost
    // the entry its other fields.
    const DeviceModel d = DeviceModel::fromJsonV2(entry("D4A1000001",
        { { "last_update_time", "gestern" }, { "device_bind_date", 5 }, { "expire_date", "2024-99-01" } }));
    EXPECT_FALSE(d.lastUpdateTime || d.deviceBindDate || d.expireDate);
    EXPECT_EQ(d.deviceName, QStringLiteral("名称"));
}

TEST(DeviceModelCloud, LastDataAsObjectOrJsonText)
{
    const json data = { { "dcv_value", 12000000 }, { "dcma_value", 5 }, { "dca_value", -3 } };
    // The second form is a JSON string holding the object's text, and both must give the same
    // measurement.
    for (const json& form : { data, json(data.dump()) }) {
        const DeviceModel d = DeviceModel::fromJsonV2(
            entry("D4A1000001", { { "last_data", form }, { "last_update_time", "2024-05-06T07:08:09" } }));
        const auto* m = as<DCVoltageCurrentMeasurement>(d);
        ASSERT_TRUE(m) << form.dump();
        EXPECT_EQ(m->dcvValue, 12000000);
        EXPECT_EQ(m->dcaValue, -3);
        // The id and the time come from the surrounding entry, since last_data carries neither.
        EXPECT_EQ(m->deviceId, QStringLiteral("D4A1000001"));
        EXPECT_EQ(m->timestamp, *d.lastUpdateTime);
    }
    // Nothing usable: no measurement, the record is still built.
    for (const json& form : { json::object(), json("{}"), json("not json"), json("[1]"), json(5),
             json::array(), json({ { "dcv_value", "12" } }), json({ { "other", 1 } }) }) {
        // A dcv_value sent as text costs only the measurement, whereas a wrong type in the entry's
        // own fields throws.
        const DeviceModel d = DeviceModel::fromJsonV2(entry("D4A1000001", { { "last_data", form } }));
        EXPECT_FALSE(d.lastMeasurement) << form.dump();
        EXPECT_EQ(d.deviceId, QStringLiteral("D4A1000001"));
    }
}

TEST(DeviceModelCloud, LastDataWithoutTimeIsStampedNow)
{
    const QDateTime before = QDateTime::currentDateTime();
    const DeviceModel d = DeviceModel::fromJsonV2(
        entry("E6A1000001", { { "last_data", { { "temp", 25.5 }, { "humidity", 40 } } } }));
    const auto* m = as<TemperatureHumidityMeasurement>(d);
    ASSERT_TRUE(m);
    // The fraction is dropped, so 25.5 becomes 25.
    EXPECT_EQ(m->tempValue, 25);
    // The clock was read before the call, so the stamp can be equal to it but not earlier.
    EXPECT_GE(m->timestamp, before);
}

TEST(DeviceModelCloud, LastDataByModelCode)
{
    struct Case {
        const char* id;
        json data;
        std::function<void(const MeasurementPtr&)> check; // null: no measurement
    };
    auto cells = json::array({ 3300, 3301.9 });
    const Case cases[] = {
        { "H4A1000001", { { "measured_fun", 1 }, { "measured_value", -1500 }, { "unit", 2 } },
            [](const MeasurementPtr& p) {
                auto* m = dynamic_cast<const MultimeterNoLcdMeasurement*>(p.get());
                ASSERT_TRUE(m);
                EXPECT_EQ(m->gear, 1);
                // The value is split into magnitude and sign: -1500 is held as 1500 with sign 1,
                // and the display text puts the minus back.
                EXPECT_EQ(m->rawValue, 1500);
                EXPECT_EQ(m->sign, 1);
                EXPECT_EQ(m->displayValueString(), QStringLiteral("-1.5000 V"));
            } },
        { "H5A1000001", { { "measured_fun", 1 } }, nullptr },
        { "D7A1000001", { { "dcv1_value", 1 }, { "dci1_value", 2 }, { "dce2_reverse_value", 10 } },
            [](const MeasurementPtr& p) {
                auto* m = dynamic_cast<const MultiChannelDCMeasurement*>(p.get());
                ASSERT_TRUE(m);
                EXPECT_EQ(m->dci1Value, 2);
                EXPECT_EQ(m->dce2ReverseValue, 10);
            } },
        { "D7A1000001", { { "dcv1", 1.9 }, { "dca1", 2 }, { "forward2", 9.5 }, { "reverse2", 10 } },
            [](const MeasurementPtr& p) {
                auto* m = dynamic_cast<const MultiChannelDCMeasurement*>(p.get());
                ASSERT_TRUE(m);
                // The short key names fill the same fields as the long ones in the case before:
                // dca1 lands in dci1Value, and a forward2 of 9.5 in dce2ForwardValue as 9.
                EXPECT_EQ(m->dcv1Value, 1);
                EXPECT_EQ(m->dci1Value, 2);
                EXPECT_EQ(m->dce2ForwardValue, 9);
                EXPECT_EQ(m->dce2ReverseValue, 10);
            } },
        { "D3A1000001", { { "voltage", 230.7 } },
            [](const MeasurementPtr& p) {
                EXPECT_EQ(dynamic_cast<const SingleVoltageMeasurement&>(*p).voltageValue, 230);
            } },
        { "A3A1000001", { { "voltage_value", "x" }, { "voltage", 5 } },
            [](const MeasurementPtr& p) {
                // A voltage_value that is present but unreadable counts as 0; the reader does not
                // go on to voltage, or this would be 5.
                EXPECT_EQ(dynamic_cast<const SingleVoltageMeasurement&>(*p).voltageValue, 0);
            } },
        { "D9A1000001",
            { { "meas_value", 4000 }, { "channel", 1 }, { "convert_value", -12345 }, { "decimals", 2 },
                { "unit", "MPa\r" } },
            [](const MeasurementPtr& p) {
                auto& m = dynamic_cast<const TransmitterMeasurement&>(*p);
                // With decimals at 2 the magnitude 12345 prints as 123.45, and the sign held apart
                // from it adds the minus.
                EXPECT_EQ(m.convertedRawValue, 12345);
                EXPECT_EQ(m.convertedSign, 1);
                // The carriage return at the end of the unit is stripped.
                EXPECT_EQ(m.unit, QStringLiteral("MPa"));
                EXPECT_EQ(m.convertedValueDisplay(), QStringLiteral("-123.45"));
            } },
        { "D5A1000001", { { "dcv_value", 1 } },
            [](const MeasurementPtr& p) {
                EXPECT_EQ(dynamic_cast<const DCVoltageCurrentMeasurement&>(*p).dcvValue, 1);
            } },
        { "D6A1000001", { { "dcv", 1 } }, nullptr },
        { "A6A1000001", { { "acv_value", 230000000 } },
            [](const MeasurementPtr& p) {
                auto& m = dynamic_cast<const SinglePhaseACMeasurement&>(*p);
                EXPECT_EQ(m.acvValue, 230000000);
                EXPECT_EQ(m.freqValue, 0); // absent gives 0 here
            } },
        { "A8A1000001", { { "acav_value", 1 }, { "acbv", 2300.6 }, { "acnc", 4 } },
            [](const MeasurementPtr& p) {
                auto& m = dynamic_cast<const ThreePhaseACMeasurement&>(*p);
                // The acav_value key is not read for this model, so the field stays 0 although the
                // entry carries a 1 under that name.
                EXPECT_EQ(m.acav, 0);
                EXPECT_EQ(m.acbv, 2300);
                EXPECT_EQ(m.acnc, 4);
                // A missing acwda stays empty while a missing acav reads as 0, so users of this
                // class must test the optional before taking its value.
                EXPECT_FALSE(m.acwda.has_value());
            } },
        { "A9A1000001", { { "acav", 1 }, { "acwdc", 35.5 } },
            [](const MeasurementPtr& p) {
                auto& m = dynamic_cast<const ThreePhaseACMeasurement&>(*p);
                EXPECT_EQ(m.acwdc, 35);
                EXPECT_FALSE(m.acwdb.has_value());
            } },
        { "E5A1000001", { { "temp1", 1 }, { "temp2", -2.5 } },
            [](const MeasurementPtr& p) {
                // Cutting goes towards zero: -2.5 becomes -2, where rounding down would give -3.
                // Both temperatures are needed, as the next case for this model shows.
                EXPECT_EQ(dynamic_cast<const TwoChannelTemperatureMeasurement&>(*p).temp2, -2);
            } },
        { "E5A1000001", { { "temp1", 1 } }, nullptr },
        { "G4A1000001", { { "voltage", 120 }, { "current_ma", 35.9 } },
            [](const MeasurementPtr& p) {
                EXPECT_EQ(dynamic_cast<const DCSignalSourceMeasurement&>(*p).currentMaRaw, 35);
            } },
        { "D8A1000001",
            { { "zdy", 1234 }, { "djdy", cells }, { "pack_series", 40 }, { "dianliu", -5 },
                { "wendu1", 65535 } },
            [](const MeasurementPtr& p) {
                auto& m = dynamic_cast<const BatteryVoltageMeasurement&>(*p);
                // A pack_series of 40 is capped at 32.
                EXPECT_EQ(m.cellCount, 32);
                EXPECT_EQ(m.totalVoltageRaw, 1234);
                EXPECT_EQ(m.currentRaw, -5);
                EXPECT_EQ(m.temp1Raw, 65535);
                // The list is 32 long however many cells were sent: two values arrive here, 3300
                // and 3301.9, and the slots from index 2 on hold 0.
                EXPECT_EQ(m.cellVoltageRaw.size(), 32);
                EXPECT_EQ(m.cellVoltageRaw[1], 3301);
                EXPECT_EQ(m.cellVoltageRaw[2], 0);
            } },
        { "D8A1000001", { { "zdy", 1 }, { "djdy", json::array() }, { "pack_series", -3 } },
            [](const MeasurementPtr& p) {
                auto& m = dynamic_cast<const BatteryVoltageMeasurement&>(*p);
                // A negative count is raised to 0 but the list keeps its 32 slots, so cellCount
                // and not the list size tells how many cells there are. An empty djdy is enough
                // for a measurement; the next case, with no djdy, gives none.
                EXPECT_EQ(m.cellCount, 0);
                EXPECT_EQ(m.cellVoltageRaw, QList<qint64>(32, 0));
            } },
        { "D8A1000001", { { "zdy", 1234 } }, nullptr },
        { "R5A1000001", { { "state", 2 } },
            [](const MeasurementPtr& p) {
                EXPECT_EQ(dynamic_cast<const RelayMeasurement&>(*p).relayStatus, 2);
            } },
        { "U4A1000001", { { "anything", 1 } }, nullptr },
        { "Z1A1000001", { { "dcv_value", 1 } }, nullptr },
    };
    for (const auto& c : cases) {
        // The checks sit in lambdas shared by one loop, so a failure's own line would not show the
        // input; the trace adds the id and data until the iteration ends.
        SCOPED_TRACE(std::string(c.id) + " " + c.data.dump());
        const DeviceModel d = DeviceModel::fromJsonV2(entry(c.id, { { "last_data", c.data } }));
        if (!c.check) {
            EXPECT_FALSE(d.lastMeasurement);
            continue;
        }
        // The checks dereference the pointer, some of them without a test of their own, so a null
        // one has to end the test here.
        ASSERT_TRUE(d.lastMeasurement);
        c.check(d.lastMeasurement);
    }
}

TEST(DeviceModelCache, RoundTripKeepsTheCachedFieldsOnly)
{
    DeviceModel d = DeviceModel::fromJsonV2(entry("A6A1000001",
        { { "last_data", { { "acv_value", 1 }, { "acc_value", 2 } } },
            { "last_update_time", "2024-05-06T07:08:09" }, { "group_id", 3 }, { "group_name", "g" },
            { "address", "a" }, { "is_shared", true }, { "share_phone_number", "138" },
            { "expire_date", "2030-01-01T00:00:00Z" }, { "alert_points", 9 } }));
    // Gives values to fields the cloud entry left unset, so that their loss on reload can be seen
    // below.
    d = d.copyWith({ .batteryPercent = 80,
        .deviceVersion = QStringLiteral("1.2"),
        .exceedLimitV2 = ExceedLimitV2 {},
        .isCharging = true,
        .h5CurrentFunction = 3,
        .h5PwmFreq = 1000,
        .h5UartBaud = 5 });
    d.deviceRemarks = QStringLiteral("备注");
    const json cached = d.toJson();
    const DeviceModel back = DeviceModel::fromJson(cached);
    EXPECT_EQ(back.deviceId, d.deviceId);
    EXPECT_EQ(back.deviceType, QStringLiteral("A6"));
    EXPECT_EQ(back.deviceName, d.deviceName);
    EXPECT_EQ(back.deviceOnline, d.deviceOnline);
    EXPECT_EQ(back.deviceRemarks, QStringLiteral("备注"));
    EXPECT_EQ(back.groupId, 3);
    EXPECT_EQ(back.groupName, QStringLiteral("g"));
    EXPECT_EQ(back.address, QStringLiteral("a"));
    EXPECT_EQ(back.lastUpdateTime, d.lastUpdateTime);
    EXPECT_EQ(back.expireDate, d.expireDate);
    // Comparing two QDateTime values only compares the instant, so the UTC marking needs a check
    // of its own.
    EXPECT_EQ(back.expireDate->timeSpec(), Qt::UTC);
    // Empty because the entry had no bind date, not because the cache drops the field.
    EXPECT_FALSE(back.deviceBindDate);
    EXPECT_EQ(back.alertPoints, 9);
    EXPECT_TRUE(back.isShared);
    EXPECT_EQ(back.sharePhoneNumber, QStringLiteral("138"));
    EXPECT_EQ(back.connectionType, ConnectionType::wifi);
    const auto* m = as<SinglePhaseACMeasurement>(back);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->accValue, 2);
    EXPECT_EQ(m->freqValue, 0); // the cache form carries the 0 the cloud reader gave
    // Not cached: back at their defaults.
    EXPECT_FALSE(back.exceedLimitV2 || back.batteryPercent || back.deviceVersion || back.h5CurrentFunction
        || back.h5UartBaud || back.h5PwmFreq);
    EXPECT_FALSE(back.isCharging);
    // Writing the reloaded record again must give the same content. Plain json sorts its keys, so
    // their order is not tested here but in the next test.
    EXPECT_EQ(json(back.toJson()), cached);
}

TEST(DeviceModelCache, KeyOrderAndNulls)
{
    const DeviceModel d(QStringLiteral("R5B1000001"), QStringLiteral("n"), QStringLiteral("R5"));
    std::vector<std::string> keys;
    // Using auto keeps the type toJson returns; turning it into plain json would sort the keys and
    // lose the order under test.
    const auto j = d.toJson();
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    const std::vector<std::string> expected
        = { "DeviceType", "DeviceName", "DeviceId", "DeviceOnline", "DeviceRemarks", "LastMeasurement",
              "groupId", "groupName", "address", "lastUpdateTime", "deviceBindDate", "connectionType",
              "alertPoints", "isShared", "sharePhoneNumber", "expireDate", "allowControl" };
    EXPECT_EQ(keys, expected);
    // Empty values are written as null, so the key list stays the same for a bare record.
    EXPECT_TRUE(j["LastMeasurement"].is_null());
    EXPECT_TRUE(j["groupId"].is_null());
    // No connection type was passed in; it follows from the B in the id.
    EXPECT_EQ(j["connectionType"], "lte4g");
}

TEST(DeviceModelCache, ReaderRules)
{
    // DeviceType is ignored; connectionType overrides the id unless it names nothing.
    const DeviceModel a = DeviceModel::fromJson(
        { { "DeviceId", "A6A1000001" }, { "DeviceType", "D4" }, { "connectionType", "lte4g" } });
    EXPECT_EQ(a.deviceType, QStringLiteral("A6"));
    EXPECT_EQ(a.connectionType, ConnectionType::lte4g);
    const DeviceModel b
        = DeviceModel::fromJson({ { "DeviceId", "A6A1000001" }, { "connectionType", "satellite" } });
    // Text that names no type falls back to the id, where the A gives wifi. A connectionType that
    // is not text fails the record, as the list below shows.
    EXPECT_EQ(b.connectionType, ConnectionType::wifi);
    // A bad date is logged and left empty; the rest survives.
    const DeviceModel c = DeviceModel::fromJson(
        { { "DeviceId", "A6A1000001" }, { "lastUpdateTime", "x" }, { "DeviceName", "n" } });
    EXPECT_FALSE(c.lastUpdateTime);
    EXPECT_EQ(c.deviceName, QStringLiteral("n"));

    // The cache has its own type rules: DeviceOnline and allowControl refuse the 1 that the cloud
    // form requires. A wrong type inside LastMeasurement also fails the whole record here, where
    // the cloud reader would only leave the measurement out.
    const json bad[] = {
        { { "DeviceId", 1 } },
        { { "DeviceName", 1 } },
        { { "DeviceOnline", 1 } },
        { { "DeviceRemarks", 1 } },
        { { "LastMeasurement", "x" } },
        { { "DeviceId", "D4A1000001" }, { "LastMeasurement", { { "dcv_value", "1" } } } },
        { { "groupId", "1" } },
        { { "alertPoints", "1" } },
        { { "isShared", 1 } },
        { { "allowControl", 1 } },
        { { "connectionType", 1 } },
    };
    for (const auto& j : bad)
        EXPECT_THROW(DeviceModel::fromJson(j), JsonFormatError) << j.dump();
}

TEST(DeviceModelCopy, ChangesOnlyWhatIsGiven)
{
    DeviceModel d = DeviceModel::fromJsonV2(entry("D4A1000001", { { "last_data", { { "dcv_value", 1 } } } }));
    const MeasurementPtr old = d.lastMeasurement;
    const DeviceModel offline = d.copyWith({ .deviceOnline = false });
    EXPECT_FALSE(offline.deviceOnline);
    // Pointers are compared, so the copy must share the same measurement object and not hold an
    // equal one.
    EXPECT_EQ(offline.lastMeasurement, old);
    EXPECT_EQ(offline.deviceName, d.deviceName);
    // A null measurement counts as not given, so copyWith cannot be used to clear one.
    const DeviceModel kept = d.copyWith({ .lastMeasurement = nullptr });
    EXPECT_EQ(kept.lastMeasurement, old);
    auto fresh = std::make_shared<const DCVoltageCurrentMeasurement>(
        d.deviceId, QDateTime::currentDateTime(), DCVoltageCurrentFields { 2, 0, 0 });
    EXPECT_EQ(d.copyWith({ .lastMeasurement = fresh }).lastMeasurement, fresh);
    EXPECT_EQ(d.copyWith({ .h5UartRxCumulative = 10 }).h5UartRxCumulative, 10);
}

TEST(DeviceModelCopy, TravelsInAQVariant)
{
    const DeviceModel d(QStringLiteral("D4A1000001"), QStringLiteral("n"), QStringLiteral("D4"));
    const QVariant v = QVariant::fromValue(d);
    // Checked first because value() hands back a default-built object when the conversion is not
    // possible.
    ASSERT_TRUE(v.canConvert<DeviceModel>());
    EXPECT_EQ(v.value<DeviceModel>().deviceId, d.deviceId);
}

} // namespace device_model_test
