// The stored history the stand-in generates per device: the families with a
// history by model code, each a set of daily curves in raw units (with the odd
// readings some sensors send), and the records made from them.
#include "routes_history_families.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <map>
#include <string_view>
#include <tuple>

namespace fake::history_families
{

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

}
