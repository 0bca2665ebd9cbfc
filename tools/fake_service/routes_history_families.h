#pragma once

// The stored history the stand-in generates per device (see
// routes_history_families.cpp), for the history routes.
#include "fake_service.h"
#include "routes.h"

#include <optional>
#include <string>
#include <vector>

namespace fake::history_families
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

const HistoryFamilyRow* historyFamilyOf(const std::string& deviceId);
bool historyHasFrequency(const HistoryFamilyRow& family, const std::string& deviceId);
HistoryRecord makeHistoryRecord(
    const HistoryFamilyRow& family, long long index, long long time, bool withFrequency);
DeviceHistory emptyHistory(const HistoryFamilyRow& family, const std::string& deviceId);
// The device's history, generated on first use; null for a device of no family with a history.
DeviceHistory* historyOf(FakeState& state, const std::string& deviceId);
std::optional<long long> parseHistoryTime(const std::string& text);
std::string historyTimeText(long long time, const char* pattern = "%Y-%m-%d %H:%M:%S");

}
