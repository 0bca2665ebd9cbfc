#pragma once

#include <QDateTime>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <vector>

// The energy by time range of a history family: the energy used per day or
// per hour within the range of a history query, as the service sums it from
// the device's counters.
struct HistoryEnergyQuery {
    QString path; // "/v2/accj/energy-by-time-range"
    QString dailyKey = QStringLiteral("daily_energy");
    QString hourlyKey = QStringLiteral("hour_consumption");
    double divisor = 1000; // kWh = the service's number ÷ divisor
    // An absent or null energy is 0 kWh; one that is not a number is 0 too,
    // or makes the whole answer unreadable.
    enum class NonNumber { CountsAsZero, Unreadable } nonNumber = NonNumber::CountsAsZero;
};

// One column: 00:00 of a day ("daily") or the end of an hour ("hourly").
struct EnergyByTimeRangeItem {
    QDateTime time;
    double energy = 0; // kWh
    bool operator==(const EnergyByTimeRangeItem&) const = default;
};

struct HistoryEnergyResult {
    // "daily", "hourly", "none" (absent or null), or whatever else is sent.
    QString timeType = QStringLiteral("none");
    std::vector<EnergyByTimeRangeItem> items; // ascending by time
    bool daily() const { return timeType == QLatin1String("daily"); }
    bool operator==(const HistoryEnergyResult&) const = default;
};

// The result of an answer with "code" 0, read from its "data"; none when it
// cannot be read (the inner list or the time type of the wrong kind, a
// non-number under the Unreadable rule). Entries that are not objects, or
// whose date or time is absent or unreadable, are skipped; a type other than
// "daily" or "hourly" takes no entry.
std::optional<HistoryEnergyResult> parseEnergyByTimeRange(
    const HistoryEnergyQuery& query, const nlohmann::json& data);

// The category under a column: "3月5日" for a daily entry, else "HH:mm".
QString energyColumnCategory(const EnergyByTimeRangeItem& item, bool daily);
// The text over a column of v kWh:
//   v ≤ 0.001       none
//   v ≥ 10000       v ÷ 10000, 1 decimal, "万"   (12345.6 → "1.2万")
//   1000 ≤ v        v ÷ 1000, 2 decimals, "k"    (2500 → "2.50k")
//   otherwise       2 decimals                   (12.3456 → "12.35")
QString energyColumnLabel(double v);
// The top of the value axis: the largest energy m (at least 0.01) × 1.3
// below 1000, × 1.2 from 1000 on. Negative energies count as 0.
double energyAxisTop(const std::vector<EnergyByTimeRangeItem>& items);
