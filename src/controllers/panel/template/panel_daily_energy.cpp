/*
 * Turns the service's JSON answer into today's and yesterday's counter lists. appliesTo() decides
 * by device id whether a panel has this energy at all; apply() then walks body, code, data and
 * data.data, picks the two days by date text or by position, and lets dailyCounters() build a
 * day's list. Quiet refusals return false with no error text, while wrongly typed members throw
 * inside apply(), which catches them and reports the text.
 */
#include "controllers/panel/template/panel_daily_energy.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

bool PanelDailyEnergy::appliesTo(const QString& deviceId) const
{
    if (endpoint.isEmpty() || deviceId.size() != 10)
        return false;
    if (deviceId.startsWith(idPrefix))
        return true;
    for (const QString& prefix : otherIdPrefixes)
        if (deviceId.startsWith(prefix))
            return true;
    return false;
}

namespace PanelDailyEnergyParse
{

QString dateText(const QDate& day)
{
    return QStringLiteral("%1-%2-%3")
        .arg(day.year())
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.day(), 2, 10, QLatin1Char('0'));
}

namespace
{

// The counters of a day; none when the rule passes over a day without one.
std::optional<QList<double>> dailyCounters(const nlohmann::json& entry, const PanelDailyEnergy& rule)
{
    // The list is built whole before it is handed back, so a throw or a skip halfway through a day
    // leaves that day's earlier counters as they were. The order follows counterKeys, and an
    // absent counter still takes its place as 0, which keeps the positions aligned with the keys.
    QList<double> out;
    for (const QString& key : rule.counterKeys) {
        const auto it = entry.find(key.toStdString());
        if (it == entry.end() || it->is_null()) {
            if (rule.absentCounterSkipsDay)
                return std::nullopt;
            out.append(0.0);
            continue;
        }
        if (rule.days == PanelDailyEnergy::Days::ByPosition) {
            if (!it->is_number())
                throw std::runtime_error(
                    "type '" + std::string(it->type_name()) + "' is not a number: " + key.toStdString());
            out.append(it->get<double>() / rule.divisor);
            continue;
        }
        // Whole numbers only: 12.0 is a real to the service's reader.
        if (!it->is_number_integer())
            throw std::runtime_error(
                "type '" + std::string(it->type_name()) + "' is not an integer: " + key.toStdString());
        // With the default divisor of 1000 a counter of 12345 becomes 12.345. The conversion to
        // double comes before the division, so the fraction is kept.
        out.append(double(it->get<qint64>()) / rule.divisor);
    }
    return out;
}

}

bool apply(const nlohmann::json& body, const QDate& today, const PanelDailyEnergy& rule,
    DailyEnergyValues& stored, QString* error)
{
    // Two ways to fail: with wholeAnswerOrNothing the days collect in a copy that reaches `stored`
    // at the successful ends below, so a throw drops them all. Otherwise `values` is `stored`
    // itself, and a first day already read survives a bad second one. Either way a day the answer
    // doesn't supply keeps its previous value.
    DailyEnergyValues read = stored;
    DailyEnergyValues& values = rule.wholeAnswerOrNothing ? read : stored;
    try {
        if (!body.is_object())
            throw std::runtime_error("body is not an object");
        const auto code = body.find("code");
        // A refusal by the service is no malformed answer: it returns false and leaves `error`
        // untouched, so a caller telling the two apart must pass in an empty text.
        if (code == body.end() || !code->is_number_integer() || code->get<qint64>() != 0)
            return false;
        const auto data = body.find("data");
        if (data == body.end() || data->is_null())
            return false;
        if (!data->is_object())
            throw std::runtime_error("data is not an object");
        const auto days = data->find("data");
        if (days == data->end() || days->is_null())
            return false;
        if (!days->is_array())
            throw std::runtime_error("data.data is not a list");
        if (rule.days == PanelDailyEnergy::Days::ByPosition) {
            if (days->empty())
                return false;
            // Entries past the second are not even checked for their type. A skipped entry 0
            // doesn't shift the rest: entry 1 still means yesterday.
            for (std::size_t i = 0; i < std::min<std::size_t>(days->size(), 2); ++i) {
                const nlohmann::json& entry = (*days)[i];
                if (!entry.is_object())
                    throw std::runtime_error("a day is not an object");
                if (std::optional<QList<double>> counters = dailyCounters(entry, rule))
                    (i == 0 ? values.today : values.yesterday) = std::move(*counters);
            }
            stored = values;
            return true;
        }
        const QString todayText = dateText(today);
        const QString yesterdayText = dateText(today.addDays(-1));
        for (const nlohmann::json& entry : *days) {
            if (!entry.is_object())
                throw std::runtime_error("a day is not an object");
            const auto date = entry.find("date");
            if (date == entry.end() || date->is_null())
                continue;
            if (!date->is_string())
                throw std::runtime_error("date is not a text");
            const QString text = QString::fromStdString(date->get<std::string>());
            // Other dates are passed over before their counters are read, so a wrongly typed
            // counter there does not end the reading.
            if (text != todayText && text != yesterdayText)
                continue;
            if (std::optional<QList<double>> counters = dailyCounters(entry, rule))
                (text == todayText ? values.today : values.yesterday) = std::move(*counters);
        }
        stored = values;
        return true;
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
}

}
