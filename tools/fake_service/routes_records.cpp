// Routes of the older history requests that the CAN and serial record pages
// use ("DeviceType" "7" CAN frames, "6" serial bytes): the stored-data
// summary, the records of a span, the e-mail export and the deletion of one
// kind. Records are made at the first request for a device, ending then.
#include "fake_service.h"
#include "routes.h"

#include <algorithm>
#include <ctime>

namespace fake
{

// Named, not anonymous: the route files compile as one batch.
namespace stored_records
{

// The service answers at most the newest records of a span.
constexpr size_t kMaxRecords = 5000;

std::optional<long long> parseTime(const std::string& text)
{
    std::tm tm {};
    if (text.size() != 19 || !strptime(text.c_str(), "%Y-%m-%d %H:%M:%S", &tm))
        return std::nullopt;
    tm.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&tm));
}

std::string timeText(long long time)
{
    std::tm tm {};
    const std::time_t t = time;
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

std::string modelOf(const std::string& id)
{
    return id.substr(0, 2);
}

// Which models store which kind: CAN frames on the colour-screen multimeter,
// serial bytes on it and on the serial collector.
bool storesKind(const std::string& id, const std::string& type)
{
    const std::string model = modelOf(id);
    if (type == "7")
        return model == "H5";
    if (type == "6")
        return model == "H5" || model == "U4";
    return false;
}

// Forty frames 90 s apart: the four kinds of frame, the flags sent as
// booleans on some and as integers on others, as the service does.
nlohmann::ordered_json generatedCan(long long end)
{
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    const int count = 40;
    for (int i = 0; i < count; ++i) {
        const long long t = end - (count - 1 - i) * 90LL;
        char data[32];
        std::snprintf(data, sizeof data, "%02X %02X %02X %02X %02X %02X %02X %02X", i, i * 3 & 0xFF, 0x10,
            0x20, 0x30, 0x40, 0x50, i * 7 & 0xFF);
        nlohmann::ordered_json row { timeText(t), data };
        switch (i % 4) {
        case 0:
            row.push_back("00000123");
            row.push_back(false);
            row.push_back(false);
            break;
        case 1:
            row.push_back("18FF50E5");
            row.push_back(true);
            row.push_back(false);
            break;
        case 2:
            row.push_back("000007DF");
            row.push_back(0);
            row.push_back(1);
            break;
        default:
            row.push_back("1CEBFF00");
            row.push_back(1);
            row.push_back(1);
            break;
        }
        rows.push_back(row);
    }
    return rows;
}

// Thirty records 2 min apart: text lines, a line with CR LF and other
// control bytes, and one record that is not hex text at all.
nlohmann::ordered_json generatedSerial(long long end)
{
    static const char* const kData[] = {
        "48656C6C6F2C20776F726C640D0A", // "Hello, world\r\n"
        "54454D503D32332E3543", // "TEMP=23.5C"
        "0102037F80FF41", // control bytes and 'A'
        "4F4B0D0A", // "OK\r\n"
        "not hex", // stored as text
    };
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    const int count = 30;
    for (int i = 0; i < count; ++i)
        rows.push_back({ timeText(end - (count - 1 - i) * 120LL), kData[i % 5] });
    return rows;
}

std::string recordsKey(const std::string& id, const std::string& type)
{
    return id + "/" + type;
}

nlohmann::ordered_json& recordsOf(FakeState& state, const std::string& id, const std::string& type)
{
    const std::string key = recordsKey(id, type);
    auto it = state.storedRecords.find(key);
    if (it == state.storedRecords.end()) {
        const long long now = static_cast<long long>(std::time(nullptr));
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        if (storesKind(id, type))
            rows = type == "7" ? generatedCan(now) : generatedSerial(now);
        it = state.storedRecords.emplace(key, std::move(rows)).first;
    }
    return it->second;
}

bool mayRead(Call& c, const std::string& id)
{
    return c.state.ownDevice(c.account, id) || c.state.receivedShare(c.account, id);
}

// A flag cell as the filters compare it: true 1, false or absent 0.
int flagOf(const nlohmann::ordered_json& row, size_t index)
{
    if (row.size() <= index || row[index].is_null())
        return 0;
    if (row[index].is_boolean())
        return row[index].get<bool>() ? 1 : 0;
    return row[index].is_number_integer() ? row[index].get<int>() : -1;
}

// A filter of 255 takes every frame, 0 and 1 the frames with that flag.
bool filterTakes(const std::string& filter, int flag)
{
    return filter.empty() || filter == "255" || filter == std::to_string(flag);
}

struct SpanQuery {
    std::string id;
    std::string type;
    long long start = 0;
    long long end = 0;
};

std::optional<SpanQuery> spanOf(Call& c)
{
    SpanQuery q { c.field("DeviceId"), c.field("DeviceType") };
    const auto start = parseTime(c.field("start_time"));
    const auto end = parseTime(c.field("end_time"));
    if ((q.type != "6" && q.type != "7") || !start || !end || *end <= *start)
        return std::nullopt;
    q.start = *start;
    q.end = *end;
    return q;
}

// The records of the span that pass the CAN filters, oldest first.
std::vector<const nlohmann::ordered_json*> recordsIn(Call& c, const SpanQuery& q)
{
    std::vector<const nlohmann::ordered_json*> out;
    const std::string extd = c.field("can_extd");
    const std::string rtr = c.field("can_rtr");
    for (const auto& row : recordsOf(c.state, q.id, q.type)) {
        const auto t
            = row.empty() || !row[0].is_string() ? std::nullopt : parseTime(row[0].get<std::string>());
        if (!t || *t < q.start || *t > q.end)
            continue;
        if (q.type == "7" && !(filterTakes(extd, flagOf(row, 3)) && filterTakes(rtr, flagOf(row, 4))))
            continue;
        out.push_back(&row);
    }
    return out;
}

Reply recordsInfo(Call& c)
{
    const std::string id = c.field("DeviceId");
    const std::string type = c.field("DeviceType");
    if (!mayRead(c, id))
        return Reply::error(5001, "设备不存在或无权限");
    if (type != "6" && type != "7")
        return Reply::error(5000, "参数错误");
    const auto& rows = recordsOf(c.state, id, type);
    std::string period;
    if (!rows.empty())
        period = rows.front()[0].get<std::string>() + " ~ " + rows.back()[0].get<std::string>();
    return Reply::ok({ { "term", 12 }, { "total", rows.size() }, { "period", period } });
}

Reply recordsPeriod(Call& c)
{
    if (!mayRead(c, c.field("DeviceId")))
        return Reply::error(5001, "设备不存在或无权限");
    const auto q = spanOf(c);
    if (!q)
        return Reply::error(5000, "参数错误");
    auto rows = recordsIn(c, *q);
    if (rows.empty())
        return Reply::ok(nlohmann::ordered_json::array({ { { "statement_id", 0 } } }));
    if (rows.size() > kMaxRecords)
        rows.erase(rows.begin(), rows.end() - kMaxRecords);
    nlohmann::ordered_json values = nlohmann::ordered_json::array();
    for (const auto* row : rows)
        values.push_back(*row);
    const nlohmann::ordered_json columns = q->type == "7"
        ? nlohmann::ordered_json { "time", "data", "frame_id", "extd", "rtr" }
        : nlohmann::ordered_json { "time", "data" };
    nlohmann::ordered_json series { { "name", q->type == "7" ? "can_data" : "uart_data" },
        { "columns", columns }, { "values", values } };
    return Reply::ok(nlohmann::ordered_json::array({ { { "statement_id", 0 }, { "Series", { series } } } }));
}

Reply recordsEmail(Call& c)
{
    if (!mayRead(c, c.field("DeviceId")))
        return Reply::error(5001, "设备不存在或无权限");
    const auto q = spanOf(c);
    if (!q || c.field("email").empty())
        return Reply::error(5000, "参数错误");
    if (recordsIn(c, *q).empty())
        return Reply::error(5026, "该时间段内没有数据");
    return Reply::ok();
}

}

using namespace stored_records;

Reply deleteStoredRecords(Call& c)
{
    const std::string id = c.field("DeviceId");
    const std::string type = c.field("DeviceType");
    if (!c.state.ownDevice(c.account, id)) {
        const Share* share = c.state.receivedShare(c.account, id);
        if (!share)
            return Reply::error(5001, "设备不存在或无权限");
        // A view-only share may not delete what the owner stores.
        if (share->allowControl != 1)
            return Reply::error(5003, "分享权限不可控制");
    }
    if (type != "6" && type != "7")
        return Reply::error(5000, "参数错误");
    c.state.storedRecords[recordsKey(id, type)] = nlohmann::ordered_json::array();
    return Reply::ok();
}

void setStoredRecords(FakeState& state, const std::string& deviceId, const std::string& type,
    const nlohmann::ordered_json& rows)
{
    state.storedRecords[recordsKey(deviceId, type)] = rows;
}

void registerRecordRoutes(FakeService& service)
{
    service.route("GET", "/history/info", recordsInfo);
    service.route("GET", "/history/period", recordsPeriod);
    service.route("GET", "/history/email", recordsEmail);
    service.route(
        "POST", "/__control/records",
        [](Call& c) {
            const auto& j = c.request.json;
            if (!j.is_object() || !j.contains("device_id") || !j.contains("type") || !j.contains("records"))
                return Reply::error(5000, "device_id, type and records required");
            setStoredRecords(
                c.state, j["device_id"].get<std::string>(), j["type"].get<std::string>(), j["records"]);
            return Reply::ok();
        },
        Auth::Optional);
}

}
