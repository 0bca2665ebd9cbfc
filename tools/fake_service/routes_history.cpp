// Routes of the cloud history: stored-data summary, period query, e-mail
// export and deletion, over readings generated per device.
#include "fake_service.h"
#include "routes.h"
#include "routes_history_families.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <map>
#include <string_view>
#include <tuple>

namespace fake
{

namespace
{

using history_families::emptyHistory;
using history_families::historyFamilyOf;
using history_families::HistoryFamilyRow;
using history_families::historyHasFrequency;
using history_families::historyOf;
using history_families::historyTimeText;
using history_families::kNullRaw;
using history_families::makeHistoryRecord;
using history_families::parseHistoryTime;

long long accuracySeconds(const std::string& code)
{
    static const std::map<std::string, long long> steps { { "1s", 1 }, { "10s", 10 }, { "1m", 60 },
        { "10m", 600 }, { "60m", 3600 } };
    const auto it = steps.find(code);
    return it == steps.end() ? 0 : it->second;
}

bool mayRead(Call& c, const std::string& id)
{
    return c.state.ownDevice(c.account, id) || c.state.receivedShare(c.account, id);
}

// The readings of a range at an accuracy: the first reading of each interval
// (a marked one when the interval holds one), only marked ones on request.
std::vector<const HistoryRecord*> historyRange(
    const DeviceHistory& h, long long start, long long end, long long step, bool onlySign)
{
    std::vector<const HistoryRecord*> out;
    long long bucket = -1;
    for (const auto& r : h.records) {
        if (r.time < start || r.time > end || (onlySign && !r.sign))
            continue;
        const long long b = (r.time - start) / step;
        if (b != bucket) {
            out.push_back(&r);
            bucket = b;
        } else if (r.sign && !out.back()->sign) {
            out.back() = &r;
        }
    }
    return out;
}

Reply historyInfo(Call& c)
{
    const std::string id = c.field("DeviceId");
    if (!mayRead(c, id))
        return Reply::error(5001, "设备不存在或无权限");
    DeviceHistory* h = historyOf(c.state, id);
    nlohmann::ordered_json data { { "term", 6 }, { "total", h ? h->records.size() : 0 } };
    nlohmann::ordered_json daily = nlohmann::ordered_json::array();
    if (h && !h->records.empty()) {
        data["period"]
            = historyTimeText(h->records.front().time) + " ~ " + historyTimeText(h->records.back().time);
        std::map<std::string, long long> perDay;
        for (const auto& r : h->records)
            ++perDay[historyTimeText(r.time, "%Y-%m-%d")];
        // Newest day first: the client orders the days itself.
        for (auto it = perDay.rbegin(); it != perDay.rend(); ++it)
            daily.push_back({ { "stat_date", it->first }, { "record_count", it->second } });
    } else {
        data["period"] = "";
    }
    data["daily_stats"] = daily;
    return Reply::ok(data);
}

Reply historyPeriod(Call& c)
{
    const std::string id = c.field("DeviceId");
    if (!mayRead(c, id))
        return Reply::error(5001, "设备不存在或无权限");
    const auto start = parseHistoryTime(c.field("start_time"));
    const auto end = parseHistoryTime(c.field("end_time"));
    const long long step = accuracySeconds(c.field("accuracy"));
    if (!start || !end || step == 0)
        return Reply::error(5000, "参数错误");
    DeviceHistory* h = historyOf(c.state, id);
    if (!h)
        return Reply::ok(nlohmann::ordered_json::array());
    const auto rows = historyRange(*h, *start, *end, step, c.field("only_sign") == "true");
    if (rows.empty())
        return Reply::ok(nlohmann::ordered_json::array());
    if (const HistoryFamilyRow* family = historyFamilyOf(id); family && family->table)
        return Reply::ok(nlohmann::ordered_json::array(
            { { { "Series", nlohmann::ordered_json::array({ family->table(c, rows) }) } } }));
    nlohmann::ordered_json columns = nlohmann::ordered_json::array({ "time" });
    for (const auto& name : h->valueColumns)
        columns.push_back(name);
    columns.push_back("sign");
    nlohmann::ordered_json values = nlohmann::ordered_json::array();
    for (const HistoryRecord* r : rows) {
        nlohmann::ordered_json row = nlohmann::ordered_json::array({ historyTimeText(r->time) });
        for (long long v : r->raw)
            row.push_back(v == kNullRaw ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(v));
        row.push_back(r->sign ? nlohmann::ordered_json(*r->sign) : nlohmann::ordered_json(nullptr));
        values.push_back(std::move(row));
    }
    // Moved, not copied, into the answer: a table of 100,000 rows is a tree
    // of a million values.
    nlohmann::ordered_json table { { "name", "history" }, { "columns", std::move(columns) },
        { "values", std::move(values) } };
    return Reply::ok(nlohmann::ordered_json::array(
        { { { "Series", nlohmann::ordered_json::array({ std::move(table) }) } } }));
}

Reply historyEmail(Call& c)
{
    const std::string id = c.field("DeviceId");
    if (!mayRead(c, id))
        return Reply::error(5001, "设备不存在或无权限");
    const auto start = parseHistoryTime(c.field("start_time"));
    const auto end = parseHistoryTime(c.field("end_time"));
    const long long step = accuracySeconds(c.field("accuracy"));
    if (!start || !end || step == 0 || c.field("email").find('@') == std::string::npos)
        return Reply::error(5000, "参数错误");
    DeviceHistory* h = historyOf(c.state, id);
    if (!h || historyRange(*h, *start, *end, step, c.field("only_sign") == "true").empty())
        return Reply::error(5026, "该时间范围内没有数据");
    return Reply::ok();
}

Reply historyDelete(Call& c)
{
    if (c.has("DeviceType"))
        return deleteStoredRecords(c);
    const std::string id = c.field("DeviceId");
    if (!c.state.ownDevice(c.account, id)) {
        const Share* share = c.state.receivedShare(c.account, id);
        if (!share)
            return Reply::error(5001, "设备不存在或无权限");
        // The service enforces the control right itself: a view-only share may
        // not delete what the owner stores.
        if (share->allowControl != 1)
            return Reply::error(5003, "分享权限不可控制");
    }
    if (const HistoryFamilyRow* family = historyFamilyOf(id))
        c.state.histories[id] = emptyHistory(*family, id);
    return Reply::ok();
}

// The energy used per hour (spans up to 48 h; the same clock hour may come
// twice) or per day, from the stored counter column: the rise of the counter
// from the first to the last reading of each hour or day in the range.
struct EnergyCounter {
    const char* column;
    const char* dailyKey;
    const char* hourlyKey;
};

Reply energyByTimeRange(Call& c, const std::string& modelCode, const std::vector<EnergyCounter>& counters,
    long long hourlyUpTo = 48LL * 3600)
{
    const std::string id = c.field("DeviceId");
    if (!mayRead(c, id))
        return Reply::error(5001, "设备不存在或无权限");
    // Another model's device has no such counters.
    if (const HistoryFamilyRow* family = historyFamilyOf(id); !family
        || std::find(family->modelCodes.begin(), family->modelCodes.end(), modelCode)
            == family->modelCodes.end())
        return Reply::error(5000, "设备型号不匹配");
    const auto start = parseHistoryTime(c.field("StartTime"));
    const auto end = parseHistoryTime(c.field("EndTime"));
    if (!start || !end || *end <= *start)
        return Reply::error(5000, "参数错误");
    const bool hourly = *end - *start <= hourlyUpTo;
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    const DeviceHistory* h = historyOf(c.state, id);
    std::vector<size_t> columns;
    for (const EnergyCounter& counter : counters) {
        size_t column = 0;
        while (h && column < h->valueColumns.size() && h->valueColumns[column] != counter.column)
            ++column;
        columns.push_back(column);
    }
    const bool known = h
        && std::all_of(columns.begin(), columns.end(), [h](size_t i) { return i < h->valueColumns.size(); });
    if (known) {
        // Buckets in time order: key text, first and last counters.
        struct Bucket {
            std::string key;
            std::vector<long long> first;
            std::vector<long long> last;
        };
        std::vector<Bucket> buckets;
        for (const auto& r : h->records) {
            if (r.time < *start || r.time > *end)
                continue;
            const std::string key = hourly ? historyTimeText(r.time / 3600 * 3600 + 3600, "%Y-%m-%d %H:00:00")
                                           : historyTimeText(r.time, "%Y-%m-%d");
            std::vector<long long> values;
            for (size_t column : columns)
                values.push_back(r.raw[column]);
            if (buckets.empty() || buckets.back().key != key)
                buckets.push_back({ key, values, values });
            else
                buckets.back().last = values;
        }
        for (const Bucket& b : buckets) {
            nlohmann::ordered_json entry { { hourly ? "hour_end_time" : "date", b.key } };
            for (size_t k = 0; k < counters.size(); ++k)
                entry[hourly ? counters[k].hourlyKey : counters[k].dailyKey] = b.last[k] - b.first[k];
            entries.push_back(entry);
        }
    }
    return Reply::ok({ { "time_type", hourly ? "hourly" : "daily" }, { "data", entries } });
}

}

bool setGeneratedHistory(
    FakeState& state, const std::string& deviceId, long long count, long long stepSeconds, long long endTime)
{
    const HistoryFamilyRow* family = historyFamilyOf(deviceId);
    if (!family)
        return false;
    DeviceHistory h = emptyHistory(*family, deviceId);
    const bool withFrequency = historyHasFrequency(*family, deviceId);
    h.records.reserve(size_t(std::max(0LL, count)));
    for (long long i = 0; i < count; ++i)
        h.records.push_back(
            makeHistoryRecord(*family, i, endTime - (count - 1 - i) * stepSeconds, withFrequency));
    state.histories[deviceId] = std::move(h);
    return true;
}

void registerHistoryRoutes(FakeService& service)
{
    service.route("GET", "/v2/history/info", historyInfo);
    service.route("GET", "/v2/history/period", historyPeriod);
    service.route("GET", "/v2/history/email", historyEmail);
    service.route("POST", "/history/delete", historyDelete);
    service.route("GET", "/v2/accj/energy-by-time-range", [](Call& c) {
        return energyByTimeRange(c, "A6", { { "ace_value", "daily_energy", "hour_consumption" } });
    });
    service.route("GET", "/v2/dccj-multi/energy-by-time-range", [](Call& c) {
        return energyByTimeRange(c, "D7",
            { { "forward1", "forward1_energy", "forward1_consumption" },
                { "reverse1", "reverse1_energy", "reverse1_consumption" },
                { "forward2", "forward2_energy", "forward2_consumption" },
                { "reverse2", "reverse2_energy", "reverse2_consumption" } });
    });
    // The three-phase counters, per phase and in total, active and reactive:
    // hourly up to a day, else daily.
    const auto threePhase = [](const char* model) {
        return [model](Call& c) {
            static const std::vector<EnergyCounter> counters {
                { "acaygdl", "acaygdl_daily_energy", "acaygdl_consumption" },
                { "acbygdl", "acbygdl_daily_energy", "acbygdl_consumption" },
                { "accygdl", "accygdl_daily_energy", "accygdl_consumption" },
                { "acygzdl", "acygzdl_daily_energy", "acygzdl_consumption" },
                { "acawgdl", "acawgdl_daily_energy", "acawgdl_consumption" },
                { "acbwgdl", "acbwgdl_daily_energy", "acbwgdl_consumption" },
                { "accwgdl", "accwgdl_daily_energy", "accwgdl_consumption" },
                { "acwgzdl", "acwgzdl_daily_energy", "acwgzdl_consumption" },
            };
            return energyByTimeRange(c, model, counters, 24LL * 3600);
        };
    };
    service.route("GET", "/v2/accj-3ph/energy-by-time-range", threePhase("A8"));
    service.route("GET", "/v2/accj-3ph-a9/energy-by-time-range", threePhase("A9"));
    service.route(
        "POST", "/__control/history/records",
        [](Call& c) {
            const auto& j = c.request.json;
            if (!j.is_object() || !j.contains("device_id") || !j.contains("count"))
                return Reply::error(5000, "device_id and count required");
            const long long step = j.value("step_seconds", 60LL);
            const long long end = j.contains("end_time")
                ? parseHistoryTime(j["end_time"].get<std::string>()).value_or(0)
                : static_cast<long long>(std::time(nullptr));
            if (!setGeneratedHistory(
                    c.state, j["device_id"].get<std::string>(), j["count"].get<long long>(), step, end))
                return Reply::error(5000, "no history family for this device");
            return Reply::ok();
        },
        Auth::Optional);
}

}
