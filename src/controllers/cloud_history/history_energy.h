#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <vector>

// One energy series of the answer: its keys in a daily and an hourly entry,
// its colour and the translation key of its legend entry.
struct HistoryEnergySeries {
    QString dailyKey;
    QString hourlyKey;
    quint32 argb = 0xFF06A713;
    QString legendKey = {};
};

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
    // Several values per entry (the counters of a two-channel collector),
    // each its own column series; none: the one of dailyKey and hourlyKey.
    QList<HistoryEnergySeries> series = {};
    // The chart: as wide as the page gives with a legend whose entries hide
    // their series, or columns of a fixed width that scroll sideways.
    bool fitWidth = false;
    // The text over a column: energyColumnLabel, or the energy rounded to a
    // whole number (12.34 → "12").
    bool wholeLabels = false;
    // Where whole labels are asked: Whole as above, or Figure, the figure as
    // the energy table beside the chart writes it where a whole number
    // would misread it: two decimals below 1, one below 100 (1.92 → "1.9",
    // 0.04 → "0.04", 123.4 → "123").
    enum class LabelForm { Whole, Figure };
    // The unit on the chart's value axis, and whether the desktop's chart
    // draws that axis (false: the columns alone, their labels telling the
    // values).
    QString unit = QStringLiteral("kWh");
    bool valueAxis = true;
    // Whether that axis writes the unit over its values (false: the
    // values alone, the standard numeric axis).
    bool axisUnit = true;
    // Whether the desktop's chart stands in a box of the accent at 5 %, 16
    // in from its area, its columns 16 inside it.
    bool desktopBox = false;

    QString columnLabel(double v, LabelForm form = LabelForm::Whole) const;
    QList<HistoryEnergySeries> allSeries() const
    {
        return series.isEmpty() ? QList<HistoryEnergySeries> { { dailyKey, hourlyKey } } : series;
    }
};

// One column: 00:00 of a day ("daily") or the end of an hour ("hourly").
struct EnergyByTimeRangeItem {
    QDateTime time;
    double energy = 0; // kWh, of the first series
    std::vector<double> further = {}; // kWh, of the further series in order
    double value(int series) const { return series == 0 ? energy : further.at(size_t(series - 1)); }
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
// "daily" or "hourly" takes no entry. A daily date is read from the leading
// "yyyy-MM-dd" of its text ("2024-05-01 00:00:00" is 1 May). An unreadable
// answer names, in `error` where given, the key that made it so.
std::optional<HistoryEnergyResult> parseEnergyByTimeRange(
    const HistoryEnergyQuery& query, const nlohmann::json& data, QString* error = nullptr);

// The category under a column: "3月5日" for a daily entry, else "HH:mm".
QString energyColumnCategory(const EnergyByTimeRangeItem& item, bool daily);
// The text over a column of v kWh:
//   v ≤ 0.001       none
//   v ≥ 10000       v ÷ 10000, 1 decimal, "万"   (12345.6 → "1.2万")
//   1000 ≤ v        v ÷ 1000, 2 decimals, "k"    (2500 → "2.50k")
//   otherwise       2 decimals                   (12.3456 → "12.35")
QString energyColumnLabel(double v);
// One column of an energy chart as drawn: its value (a negative energy as 0),
// the text at its top and its category; of a query of several series, the
// value and text of each shown series in order.
struct EnergyChartColumn {
    double value;
    QString label;
    QString category;
    QList<double> values = {};
    QStringList labels = {};
};
// The columns of a result, one per entry in its order, under the query's
// label rule; the series of a query of several are left out where hidden
// lists them (or where an entry has no value for them).
QList<EnergyChartColumn> energyChartColumns(const HistoryEnergyQuery& query,
    const HistoryEnergyResult& result, const QList<int>& hidden = {},
    HistoryEnergyQuery::LabelForm form = HistoryEnergyQuery::LabelForm::Whole);
// The top of the value axis: the largest energy m of every series (at least
// 0.01) × 1.3 below 1000, × 1.2 from 1000 on. Negative energies count as 0.
double energyAxisTop(const std::vector<EnergyByTimeRangeItem>& items);
