#include "controllers/cloud_history/history_period_read.h"

#include "controllers/cloud_history/history_family.h"
#include "controllers/cloud_history/history_statistics.h"
#include "platform/json_depth.h"

#include <nlohmann/json.hpp>

std::vector<HistoryStats> historyStatisticsOf(
    const HistoryFamily& family, const std::vector<HistoryRow>& rows, const HistoryResultContext& result)
{
    const auto textOf = [&family, &result](int column) -> std::function<QString(double)> {
        const HistoryValueColumn& c = family.values[column];
        if (!c.text)
            return c.format;
        return [&c, &result](double v) { return c.valueText(v, result); };
    };
    std::vector<HistoryStats> stats;
    stats.reserve(size_t(family.statisticsGroupCount()));
    for (int i = 0; i < family.seriesCount(); ++i)
        stats.push_back(computeHistoryStats(rows, i, textOf(i), family.values[i].pointDecimals));
    if (!family.poolsTabs())
        return stats;
    for (int t = 0; t < family.tabCount(); ++t) {
        const QList<int> series = family.tabSeries(t);
        const int pooled = t < int(family.tabs.size()) ? family.tabs[t].pooled : 0;
        if (pooled <= 0 || series.isEmpty()) {
            stats.push_back({});
            continue;
        }
        stats.push_back(computePooledHistoryStats(rows, series.mid(0, pooled), textOf(series.first())));
    }
    return stats;
}

std::optional<nlohmann::json> readHistoryPeriodAnswer(
    const HistoryFamily& family, std::string_view text, HistoryPeriodRead& read, int option)
{
    read = HistoryPeriodRead {};
    read.parse.kind = HistoryPeriodParse::Kind::NoData;
    nlohmann::json body = jsondepth::parse<nlohmann::json>(text);
    if (!body.is_object())
        return body;
    const auto code = body.find("code");
    if (code == body.end() || !code->is_number_integer() || code->get<qint64>() != 0)
        return body;
    read.parse = parseHistoryPeriod(family, body, option);
    read.result = { option, read.parse.decimals };
    if (read.parse.kind == HistoryPeriodParse::Kind::Rows)
        read.stats = historyStatisticsOf(family, read.parse.rows, read.result);
    body.erase("data");
    return body;
}
