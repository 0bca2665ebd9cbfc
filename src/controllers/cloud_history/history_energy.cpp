/*
 * Reads the service's energy answer into time-ordered items, then shapes them for a chart. Parsing
 * first settles the time type, which selects the keys and the time format for the entries, then
 * reads each entry's energies and time, and sorts at the end. A value that spoils the whole answer
 * is thrown by an inner helper and turned into an error text at a single catch. The chart
 * functions take the finished items, count negatives as 0 and choose label forms by size.
 */
#include "controllers/cloud_history/history_energy.h"

#include "platform/log_categories.h"

#include <QDebug>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace
{

// Carries the offending key out of the nested reads; thrown by energyOf() and caught in
// parseEnergyByTimeRange().
struct Unreadable {
    std::string key;
};

// An entry whose time does not read writes a line to the readings' log.
std::optional<QDateTime> energyTime(const nlohmann::json& entry, bool daily)
{
    const char* key = daily ? "date" : "hour_end_time";
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_string())
        return std::nullopt;
    const QString text = QString::fromStdString(it->get<std::string>());
    if (daily) {
        // The date leads the text; what follows it (a time of day) is ignored.
        const QDate d = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid()) {
            qCDebug(lcReadings).noquote()
                << QStringLiteral("日期解析失败: ") + text.left(40) + QStringLiteral(", not yyyy-MM-dd");
            return std::nullopt;
        }
        return QDateTime(d, QTime(0, 0));
    }
    QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!t.isValid())
        t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    if (!t.isValid()) {
        qCDebug(lcReadings).noquote()
            << QStringLiteral("时间解析失败: ") + text.left(40) + QStringLiteral(", not yyyy-MM-dd HH:mm:ss");
        return std::nullopt;
    }
    return t;
}

// Dividing turns the service's number into kWh: 2500 with divisor 1000 gives 2.5. A text such as
// "12" is not converted; it gives 0 or throws, as the query's nonNumber says.
double energyOf(const HistoryEnergyQuery& query, const HistoryEnergySeries& series,
    const nlohmann::json& entry, bool daily)
{
    const std::string key = (daily ? series.dailyKey : series.hourlyKey).toStdString();
    const auto it = entry.find(key);
    if (it == entry.end() || it->is_null())
        return 0;
    if (it->is_number())
        return it->get<double>() / query.divisor;
    if (query.nonNumber == HistoryEnergyQuery::NonNumber::Unreadable)
        throw Unreadable { key };
    return 0;
}

}

std::optional<HistoryEnergyResult> parseEnergyByTimeRange(
    const HistoryEnergyQuery& query, const nlohmann::json& data, QString* error)
{
    const auto unreadable = [error](const std::string& key, const char* what) {
        if (error)
            *error = QLatin1Char('"') + QString::fromStdString(key) + QStringLiteral("\" ")
                + QString::fromLatin1(what);
        return std::nullopt;
    };
    HistoryEnergyResult out;
    // Data that is not an object gives an empty result of type "none", not an error.
    if (!data.is_object())
        return out;
    const auto type = data.find("time_type");
    if (type != data.end() && !type->is_null()) {
        if (!type->is_string())
            return unreadable("time_type", "is not a text");
        out.timeType = QString::fromStdString(type->get<std::string>());
    }
    const auto list = data.find("data");
    if (list == data.end() || list->is_null())
        return out;
    // Checked before the time type is judged, so a "data" of the wrong kind is unreadable even
    // under a type that takes no entries.
    if (!list->is_array())
        return unreadable("data", "is not a list");
    const bool daily = out.daily();
    if (!daily && out.timeType != QLatin1String("hourly"))
        return out;
    const QList<HistoryEnergySeries> series = query.allSeries();
    try {
        for (const nlohmann::json& entry : *list) {
            if (!entry.is_object())
                continue;
            // The values are read before the time: a text where a number
            // belongs makes the answer unreadable even in an entry whose time
            // does not parse.
            EnergyByTimeRangeItem item;
            // allSeries() is never empty, so series[0] exists.
            item.energy = energyOf(query, series[0], entry, daily);
            for (qsizetype s = 1; s < series.size(); ++s)
                item.further.push_back(energyOf(query, series[s], entry, daily));
            const std::optional<QDateTime> time = energyTime(entry, daily);
            if (!time)
                continue;
            item.time = *time;
            out.items.push_back(std::move(item));
        }
    } catch (const Unreadable& e) {
        return unreadable(e.key, "is not a number");
    }
    // The sort is stable, so entries with equal times keep the order of the answer.
    std::stable_sort(out.items.begin(), out.items.end(),
        [](const EnergyByTimeRangeItem& a, const EnergyByTimeRangeItem& b) { return a.time < b.time; });
    return out;
}

QString energyColumnCategory(const EnergyByTimeRangeItem& item, bool daily)
{
    if (daily)
        return QString::number(item.time.date().month()) + QStringLiteral("月")
            + QString::number(item.time.date().day()) + QStringLiteral("日");
    return item.time.toString(QStringLiteral("HH:mm"));
}

QString energyColumnLabel(double v)
{
    // Written as a negation so that NaN gets no label either.
    if (!(v > 0.001))
        return {};
    if (v >= 10000)
        return QString::number(v / 10000, 'f', 1) + QStringLiteral("万");
    if (v >= 1000)
        return QString::number(v / 1000, 'f', 2) + QStringLiteral("k");
    // The branch is chosen before rounding: 999.996 stays here and reads "1000.00".
    return QString::number(v, 'f', 2);
}

QString HistoryEnergyQuery::columnLabel(double v, LabelForm form) const
{
    if (!wholeLabels)
        return energyColumnLabel(v);
    if (!(v > 0.001))
        return {};
    // The form matters only when wholeLabels is set. 0.3 gives "0.30" here, while Whole would
    // round it to "0".
    if (form == LabelForm::Figure && v < 100)
        return QString::number(v, 'f', v < 1 ? 2 : 1);
    return QString::number(std::llround(v));
}

QList<EnergyChartColumn> energyChartColumns(const HistoryEnergyQuery& query,
    const HistoryEnergyResult& result, const QList<int>& hidden, HistoryEnergyQuery::LabelForm form)
{
    QList<EnergyChartColumn> out;
    out.reserve(qsizetype(result.items.size()));
    const bool daily = result.daily();
    const qsizetype series = query.allSeries().size();
    for (const EnergyByTimeRangeItem& item : result.items) {
        const double v = std::max(item.energy, 0.0);
        EnergyChartColumn c { v, query.columnLabel(v, form), energyColumnCategory(item, daily) };
        if (series > 1) {
            for (qsizetype s = 0; s < series; ++s) {
                // Series s needs s further values: s = 2 with one further value is skipped, where
                // value() would throw. Skipped series leave no gap, so with series 0 hidden,
                // values[0] belongs to series 1.
                if (hidden.contains(int(s)) || size_t(s) > item.further.size())
                    continue;
                const double sv = std::max(item.value(int(s)), 0.0);
                c.values.append(sv);
                c.labels.append(query.columnLabel(sv, form));
            }
        }
        out.append(c);
    }
    return out;
}

// Takes no hidden list, so a hidden series still counts and the axis keeps its height as series
// are switched. Starting at 0.01 keeps the top above zero: no items give 0.013, 800 gives 1040 and
// 1000 gives 1200.
double energyAxisTop(const std::vector<EnergyByTimeRangeItem>& items)
{
    double m = 0.01;
    for (const EnergyByTimeRangeItem& i : items) {
        m = std::max(m, i.energy);
        for (double v : i.further)
            m = std::max(m, v);
    }
    return m * (m < 1000 ? 1.3 : 1.2);
}
