#pragma once

#include <nlohmann/json.hpp>

#include <string>

// Route files of the service stand-in, one per area. A new area adds its
// register function here and one line to registerAllRoutes() (routes.cpp).

namespace fake
{
class FakeService;

void registerAccountRoutes(
    FakeService& service); // sign-in, captcha, SMS, WeChat, Huawei, profile, token refresh
void registerDeviceRoutes(FakeService& service); // device list, bind, unbind, name, address, sharing
void registerGroupRoutes(FakeService& service); // groups, alarm limits, contacts, carousel size, D9 marks

void registerPanelRoutes(FakeService& service); // live panels: marks, daily energy, firmware
void registerNoticeRoutes(FakeService& service); // device notices, system notices
// cloud history: info, period, e-mail export, deletion; control "/__control/history/records"
void registerHistoryRoutes(FakeService& service);

struct FakeState;
// Replaces a device's stored history by count readings, step seconds apart,
// the last at endTime (seconds since the epoch), from its family's curves.
// False when the device's model has no history family.
bool setGeneratedHistory(
    FakeState& state, const std::string& deviceId, long long count, long long stepSeconds, long long endTime);

// CAN and serial records of the older history requests; control "/__control/records"
void registerRecordRoutes(FakeService& service);
struct Call;
struct Reply;
// "/history/delete" with a "DeviceType": empties only that kind of records.
Reply deleteStoredRecords(Call& c);
// Replaces a device's stored records of a type ("6" serial, "7" CAN): rows of
// [time "yyyy-MM-dd HH:mm:ss", cells...], ascending by time.
void setStoredRecords(FakeState& state, const std::string& deviceId, const std::string& type,
    const nlohmann::ordered_json& rows);

void registerAllRoutes(FakeService& service);
}
