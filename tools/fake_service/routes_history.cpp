// Routes of the cloud history: stored-data summary, period query, e-mail
// export and deletion, over readings generated per device.
#include "fake_service.h"
#include "routes.h"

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

// One value column of a family: a daily curve with noise, in raw units.
struct HistoryCurve {
    const char* column;
    double base;
    double amplitude;
    double noise;
    double rawPerUnit; // raw = display value × this
    double risePerRecord; // a counter (energy) adds this per record, instead of the daily curve
    // Left out for older meters that measure none (see historyOmits): the
    // frequency of single-phase meters, the reactive powers and power factors
    // of A8s, phase B's temperature of A9s.
    bool frequency;
};

// The families with a stored history, by model code. A later family adds a row.
struct HistoryFamilyRow {
    std::vector<std::string> modelCodes;
    std::vector<HistoryCurve> curves;
    // The fourth characters of the ids of older meters, which lack the
    // columns marked so.
    std::string olderMeters = "01";
    // Replaces some readings' raw values after the curves (the odd readings a
    // sensor sends); none: every reading follows the curves.
    void (*oddities)(long long index, std::vector<long long>& raw) = nullptr;
    // Battery packs: their temperatures read 65535 (no sensor) or null in runs.
    bool temperatureGaps = false;
    // Families whose stored readings the answer writes in a shape of their
    // own (a multimeter's by the function asked for, a transmitter's by
    // channel): the table's columns and rows (none: the curves' columns).
    nlohmann::ordered_json (*table)(Call& c, const std::vector<const HistoryRecord*>& rows) = nullptr;
};

// A raw cell the service sends as null.
constexpr long long kNullRaw = std::numeric_limits<long long>::min();

// A battery pack near 51.2 V, charged and discharged (current both ways),
// two temperatures of 20 to 35 ℃, and 32 cells of 3.2 to 3.4 V.
std::vector<HistoryCurve> batteryCurves()
{
    static const std::vector<std::string> cellNames = [] {
        std::vector<std::string> n;
        for (int i = 1; i <= 32; ++i)
            n.push_back("djdy" + std::to_string(i));
        return n;
    }();
    std::vector<HistoryCurve> c {
        { "zdy", 51.2, 1.2, 0.2, 100.0, 0, false },
        { "dianliu", 0.0, 12.0, 1.0, 100.0, 0, false },
        { "wendu1", 27.0, 6.0, 0.6, 10.0, 0, false },
        { "wendu2", 29.0, 5.0, 0.6, 10.0, 0, false },
    };
    for (size_t i = 0; i < cellNames.size(); ++i)
        c.push_back(
            { cellNames[i].c_str(), 3.3 + 0.004 * (double(i % 7) - 3), 0.06, 0.04, 1000.0, 0, false });
    return c;
}

// The temperature/humidity sensor: now and then an exact half of a tenth
// (23.250 ℃), and readings just outside what the sensor measures (−0.001 and
// 100.001 %RH, 2000.001 ℃).
void tempHumidityOddities(long long index, std::vector<long long>& raw)
{
    switch (index % 50) {
    case 7:
        raw[0] = 23250;
        break;
    case 19:
        raw[1] = -1;
        break;
    case 31:
        raw[1] = 100001;
        break;
    case 43:
        raw[0] = 2000001;
        break;
    default:
        break;
    }
}

// The two-channel sensor: channel 1's probe is unplugged for runs of ten
// readings in every forty (a raw reading far outside −2000…2000 ℃).
void twoChannelTemperatureOddities(long long index, std::vector<long long>& raw)
{
    if (index % 40 >= 30)
        raw[0] = 3000000000LL;
}

// A three-phase meter's columns, in an order of the service's own (not the
// client's): about 230 V, 5 to 15 A at a power factor of 0.9 to 1, 50 Hz,
// energies as rising counters; the A9 adds the neutral current and phase
// temperatures of 25 to 45 ℃.
std::vector<HistoryCurve> threePhaseCurves(bool a9)
{
    std::vector<HistoryCurve> c {
        { "acac", 10.0, 4.0, 0.4, 1000.0, 0, false },
        { "acygzdl", 5200.0, 0, 0, 100.0, 0.09, false },
        { "acav", 230.0, 3.0, 0.6, 10.0, 0, false },
        { "acbc", 9.0, 3.5, 0.4, 1000.0, 0, false },
        { "acayggl", 2185.0, 870.0, 60.0, 10.0, 0, false },
        { "acawggl", 520.0, 180.0, 30.0, 10.0, 0, !a9 },
        { "acbv", 229.0, 3.0, 0.6, 10.0, 0, false },
        { "acpl", 50.0, 0.05, 0.04, 100.0, 0, false },
        { "acaygdl", 1800.0, 0, 0, 100.0, 0.032, false },
        { "accc", 11.0, 4.0, 0.4, 1000.0, 0, false },
        { "acbwggl", 470.0, 160.0, 30.0, 10.0, 0, !a9 },
        { "accv", 231.0, 3.0, 0.6, 10.0, 0, false },
        { "acbyggl", 1960.0, 780.0, 60.0, 10.0, 0, false },
        { "acbygdl", 1650.0, 0, 0, 100.0, 0.028, false },
        { "accyggl", 2400.0, 900.0, 60.0, 10.0, 0, false },
        { "aczyggl", 6545.0, 2550.0, 120.0, 10.0, 0, false },
        { "accwggl", 560.0, 190.0, 30.0, 10.0, 0, !a9 },
        { "aczwggl", 1550.0, 530.0, 60.0, 10.0, 0, !a9 },
        { "acae", 0.95, 0.04, 0.01, 1000.0, 0, !a9 },
        { "accygdl", 1750.0, 0, 0, 100.0, 0.030, false },
        { "acbe", 0.94, 0.04, 0.01, 1000.0, 0, !a9 },
        { "acce", 0.96, 0.03, 0.01, 1000.0, 0, !a9 },
        { "acawgdl", 420.0, 0, 0, 100.0, 0.008, false },
        { "acbwgdl", 390.0, 0, 0, 100.0, 0.007, false },
        { "accwgdl", 440.0, 0, 0, 100.0, 0.008, false },
        { "acwgzdl", 1250.0, 0, 0, 100.0, 0.023, false },
    };
    if (a9) {
        c.insert(c.begin() + 5, { "acnc", 1.2, 0.6, 0.1, 1000.0, 0, false });
        c.push_back({ "acwdb", 34.0, 7.0, 0.5, 10.0, 0, true });
        c.insert(c.begin() + 12, { "acwda", 33.0, 8.0, 0.5, 10.0, 0, false });
        c.push_back({ "acwdc", 36.0, 8.0, 0.5, 10.0, 0, false });
    }
    return c;
}

// Mark cells as the service sends them.
nlohmann::ordered_json signCell(const HistoryRecord& r)
{
    return r.sign ? nlohmann::ordered_json(*r.sign) : nlohmann::ordered_json(nullptr);
}

std::string historyTimeText(long long time, const char* pattern = "%Y-%m-%d %H:%M:%S");

// A multimeter stores one reading per record of whichever function it was
// measuring; the stand-in answers each function with its own curve, in the
// function's raw unit (12 V as µV, 1 kΩ as mΩ). The record's one raw cell is
// the curve's position, 0 to 1 000 000.
struct MeterCurve {
    int code;
    double base; // display units
    double amplitude;
    double rawPerUnit;
    bool overloads; // runs of 4294967295 (an open probe)
};

const MeterCurve kMeterCurves[] = {
    { 1, 12.0, 0.6, 1e6, false },
    { 2, 230.0, 4.0, 1e6, false },
    { 3, 150.0, 40.0, 1e3, false },
    { 4, 20.0, 4.0, 1e6, false },
    { 5, 1.5, 0.3, 1e9, false },
    { 6, 18.0, 3.0, 1e6, false },
    { 7, 1.2, 0.3, 1e9, false },
    { 8, 1000.0, 300.0, 1e3, true },
    { 9, 1000.0, 250.0, 1e3, true },
    { 10, 0.62, 0.03, 1e6, false },
    { 11, 12.0, 4.0, 1e3, true },
    { 12, 60.0, 15.0, 1e6, false },
    { 13, 500.0, 120.0, 1e6, false },
    { 14, 25.0, 3.0, 1e3, false },
};

nlohmann::ordered_json meterTable(
    Call& c, const std::vector<const HistoryRecord*>& rows, const char* valueColumn)
{
    int code = 1;
    try {
        code = std::stoi(c.field("measured_fun"));
    } catch (const std::exception&) {
        code = 1;
    }
    const MeterCurve* curve = nullptr;
    for (const MeterCurve& m : kMeterCurves)
        if (m.code == code)
            curve = &m;
    nlohmann::ordered_json values = nlohmann::ordered_json::array();
    for (const HistoryRecord* r : rows) {
        const double position = double(r->raw.empty() ? 0 : r->raw[0]) / 1e6;
        long long raw = 0;
        if (curve)
            raw = std::llround((curve->base + curve->amplitude * (2 * position - 1)) * curve->rawPerUnit);
        if (curve && curve->overloads && (r->time / 60) % 20 >= 16)
            raw = 4294967295LL;
        values.push_back(nlohmann::ordered_json::array({ historyTimeText(r->time), raw, signCell(*r) }));
    }
    return { { "name", "history" }, { "columns", { "time", valueColumn, "sign" } }, { "values", values } };
}

// The input a transmitter measures: the channel of its last reading (0, the
// voltage input, when it has none). It is set on the device, so every record
// of its history is of that one channel.
int transmitterChannel(FakeState& state, const std::string& deviceId)
{
    const nlohmann::ordered_json* d = state.anyDevice(deviceId);
    if (!d || !d->contains("last_data") || !(*d)["last_data"].is_object())
        return 0;
    const auto& last = (*d)["last_data"];
    const int channel
        = last.contains("channel") && last["channel"].is_number_integer() ? last["channel"].get<int>() : 0;
    return channel >= 0 && channel <= 3 ? channel : 0;
}

// The transmitter's seven columns: channels 0 (voltage) and 1 (current)
// convert to kPa with 2 decimals, channels 2 (voltage) and 3 (current)
// convert nothing.
nlohmann::ordered_json transmitterTable(Call& c, const std::vector<const HistoryRecord*>& rows)
{
    const int channel = transmitterChannel(c.state, c.field("DeviceId"));
    const bool voltage = channel == 0 || channel == 2;
    nlohmann::ordered_json values = nlohmann::ordered_json::array();
    for (const HistoryRecord* r : rows) {
        const double position = double(r->raw.empty() ? 0 : r->raw[0]) / 1e6;
        nlohmann::ordered_json row = nlohmann::ordered_json::array({ historyTimeText(r->time), channel });
        if (voltage)
            row.push_back(std::llround((2.0 + position) * 1e6)); // µV
        else
            row.push_back(std::llround((4.0 + 16.0 * position) * 1e3)); // µA
        if (channel == 0 || channel == 1) {
            row.push_back(std::llround((voltage ? 20.0 + 30.0 * position : 100.0 * position) * 100));
            row.push_back(2);
            row.push_back(" kPa");
        } else {
            row.push_back(0);
            row.push_back(0);
            row.push_back(nullptr);
        }
        row.push_back(signCell(*r));
        values.push_back(std::move(row));
    }
    return { { "name", "history" },
        { "columns", { "time", "channel", "meas_value", "convert_value", "decimals", "unit", "sign" } },
        { "values", values } };
}

// The curve's position as a record's one raw cell.
const std::vector<HistoryCurve> kPositionCurve { { "position", 0.5, 0.45, 0.05, 1e6, 0, false } };

const std::vector<HistoryFamilyRow>& historyFamilies()
{
    static const std::vector<HistoryFamilyRow> rows {
        { { "D4", "D5", "D6" },
            { { "dcv_value", 12.0, 0.6, 0.05, 1e6, 0, false },
                { "dcma_value", 150.0, 25.0, 2.0, 1e6, 0, false },
                { "dca_value", 1.5, 0.3, 0.02, 1e9, 0, false } } },
        { { "D3", "A3" }, { { "voltage", 225.0, 5.5, 0.4, 1000.0, 0, false } } },
        { { "A6", "A7" },
            { { "acv_value", 228.0, 6.0, 0.8, 1e6, 0, false }, { "acc_value", 4.2, 1.5, 0.2, 1e9, 0, false },
                { "acp_value", 950.0, 350.0, 40.0, 1e3, 0, false },
                { "acs_value", 1010.0, 360.0, 40.0, 1e3, 0, false },
                { "accos_value", 0.94, 0.03, 0.01, 1e3, 0, false },
                { "freq_value", 50.0, 0.05, 0.04, 100.0, 0, true },
                { "ace_value", 1250.0, 0, 0, 1e3, 0.016, false } } },
        // Two channels, each with a rising forward and a slower reverse counter.
        { { "D7" },
            { { "dcv1", 24.0, 1.2, 0.1, 1000.0, 0, false }, { "dca1", 3.5, 1.1, 0.15, 1000.0, 0, false },
                { "dcp1", 84.0, 28.0, 3.0, 100.0, 0, false },
                { "forward1", 320.0, 0, 0, 1000.0, 0.0014, false },
                { "reverse1", 12.0, 0, 0, 1000.0, 0.0002, false },
                { "dcv2", 12.0, 0.8, 0.08, 1000.0, 0, false }, { "dca2", 1.8, 0.7, 0.1, 1000.0, 0, false },
                { "dcp2", 21.6, 9.0, 1.5, 100.0, 0, false },
                { "forward2", 140.0, 0, 0, 1000.0, 0.0006, false },
                { "reverse2", 4.0, 0, 0, 1000.0, 0.0001, false } } },
        { { "A8" }, threePhaseCurves(false), "0" },
        { { "A9" }, threePhaseCurves(true), "0" },
        // About 23 ℃ and 40 to 70 %RH.
        { { "E6" },
            { { "tandh1_value", 23.0, 1.5, 0.3, 1000.0, 0, false },
                { "tandh2_value", 55.0, 12.0, 3.0, 1000.0, 0, false } },
            "01", tempHumidityOddities },
        { { "E5" },
            { { "temp1_value", 24.0, 3.0, 0.4, 1000.0, 0, false },
                { "temp2_value", 18.0, 2.5, 0.4, 1000.0, 0, false } },
            "01", twoChannelTemperatureOddities },
        { { "D8" }, batteryCurves(), "", nullptr, true },
        // The colour-screen meter names its column "value", the other one
        // "measured_value": the service has sent both.
        { { "H5" }, kPositionCurve, "", nullptr, false,
            [](Call& c, const std::vector<const HistoryRecord*>& rows) {
                return meterTable(c, rows, "value");
            } },
        { { "H4" }, kPositionCurve, "", nullptr, false,
            [](Call& c, const std::vector<const HistoryRecord*>& rows) {
                return meterTable(c, rows, "measured_value");
            } },
        { { "D9" }, kPositionCurve, "", nullptr, false, transmitterTable },
    };
    return rows;
}

const HistoryFamilyRow* historyFamilyOf(const std::string& deviceId)
{
    const std::string code = deviceId.substr(0, 2);
    for (const auto& row : historyFamilies())
        for (const auto& c : row.modelCodes)
            if (c == code)
                return &row;
    return nullptr;
}

// Older meters (by the fourth character of their id) lack some columns: the
// single-phase ones with "0" or "1" measure no frequency.
bool historyHasFrequency(const HistoryFamilyRow& family, const std::string& deviceId)
{
    return !(deviceId.size() >= 4 && family.olderMeters.find(deviceId[3]) != std::string::npos);
}

// Deterministic noise in [-0.5, 0.5) from an index and a column.
double historyNoise(long long i, size_t column)
{
    const unsigned long long h = (static_cast<unsigned long long>(i) + 1) * 2654435761ULL + column * 40503ULL;
    return double(h % 10007ULL) / 10007.0 - 0.5;
}

// Mark notes, some holding what a CSV must quote.
const char* historyNote(long long k)
{
    static const char* notes[] = { "", "巡检", "a,b", "say \"hi\"", "line1\nline2", "cr\ronly" };
    return notes[k % 6];
}

HistoryRecord makeHistoryRecord(
    const HistoryFamilyRow& family, long long index, long long time, bool withFrequency)
{
    HistoryRecord r;
    r.time = time;
    std::tm tm {};
    const std::time_t t = time;
    localtime_r(&t, &tm);
    const double dayFraction = (tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec) / 86400.0;
    for (size_t c = 0; c < family.curves.size(); ++c) {
        const HistoryCurve& curve = family.curves[c];
        if (curve.frequency && !withFrequency)
            continue;
        const double v = curve.risePerRecord != 0 ? curve.base + curve.risePerRecord * double(index)
                                                  : curve.base
                + curve.amplitude * std::sin(2 * M_PI * dayFraction) + curve.noise * historyNoise(index, c);
        r.raw.push_back(std::llround(v * curve.rawPerUnit));
        // Runs of a sensor without a reading: 65535, then null, each ten
        // records long, every four hours of records.
        // A pack charges and discharges in turns of half an hour.
        if (family.temperatureGaps && std::string_view(curve.column) == "dianliu" && (index / 30) % 2 == 1)
            r.raw.back() = -r.raw.back();
        if (family.temperatureGaps && std::string_view(curve.column).rfind("wendu", 0) == 0) {
            const long long phase = index % 240;
            if (phase >= 100 && phase < 110)
                r.raw.back() = 65535;
            else if (phase >= 200 && phase < 210)
                r.raw.back() = kNullRaw;
        }
    }
    if (family.oddities)
        family.oddities(index, r.raw);
    if (index % 97 == 0)
        r.sign = historyNote(index / 97);
    return r;
}

DeviceHistory emptyHistory(const HistoryFamilyRow& family, const std::string& deviceId)
{
    DeviceHistory h;
    for (const auto& c : family.curves)
        if (!c.frequency || historyHasFrequency(family, deviceId))
            h.valueColumns.push_back(c.column);
    return h;
}

// Every minute over the 14 days before now, with gaps (a different hour or two
// missing each day) so that the days hold different counts.
DeviceHistory defaultHistory(const HistoryFamilyRow& family, const std::string& deviceId)
{
    DeviceHistory h = emptyHistory(family, deviceId);
    const bool withFrequency = historyHasFrequency(family, deviceId);
    const long long end = (static_cast<long long>(std::time(nullptr)) / 60) * 60;
    const long long start = end - 14LL * 86400;
    long long index = 0;
    for (long long t = start; t <= end; t += 60, ++index) {
        const long long day = (t - start) / 86400;
        const long long hour = ((t - start) % 86400) / 3600;
        if ((day * 5 + hour) % 13 == 0)
            continue;
        h.records.push_back(makeHistoryRecord(family, index, t, withFrequency));
    }
    return h;
}

DeviceHistory* historyOf(FakeState& state, const std::string& deviceId)
{
    auto it = state.histories.find(deviceId);
    if (it != state.histories.end())
        return &it->second;
    const HistoryFamilyRow* family = historyFamilyOf(deviceId);
    if (!family)
        return nullptr;
    return &state.histories.emplace(deviceId, defaultHistory(*family, deviceId)).first->second;
}

std::optional<long long> parseHistoryTime(const std::string& text)
{
    std::tm tm {};
    if (text.size() != 19 || !strptime(text.c_str(), "%Y-%m-%d %H:%M:%S", &tm))
        return std::nullopt;
    tm.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&tm));
}

std::string historyTimeText(long long time, const char* pattern)
{
    std::tm tm {};
    const std::time_t t = time;
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, pattern, &tm);
    return buf;
}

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
