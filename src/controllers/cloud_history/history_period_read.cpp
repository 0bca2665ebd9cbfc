#include "controllers/cloud_history/history_period_read.h"

#include "controllers/cloud_history/history_family.h"
#include "controllers/cloud_history/history_statistics.h"
#include "platform/json_depth.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>
#include <string>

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

namespace
{

using Json = nlohmann::json;
using Event = Json::parse_event_t;

// Drops, while the text is parsed, the cells of a row past those its table's
// columns name (and past the family's least row length): no reading looks
// beyond them, and a hostile answer of thousands of cells a row would
// otherwise be built into the tree whole. The levels are those of
// {"data":[{"Series":[{"columns":[..],"values":[[cells], ..]}]}]}; where the
// values come before the columns, every cell is kept.
class ExtraCellFilter
{
public:
    explicit ExtraCellFilter(int minCells)
        : m_minCells(minCells)
    {
    }

    bool operator()(int depth, Event event, Json& parsed)
    {
        switch (event) {
        case Event::object_start:
            if (depth == kTable)
                m_columns = -1;
            return depth == kCell ? keepCell() : true;
        case Event::key:
            if (depth == kTable + 1)
                m_key = parsed.is_string() ? parsed.get<std::string>() : std::string();
            return true;
        case Event::array_start:
            if (depth == kTable + 1) {
                m_inColumns = m_key == "columns";
                m_inValues = m_key == "values";
                if (m_inColumns)
                    m_counted = 0;
                return true;
            }
            if (depth == kRow && m_inValues) {
                m_cell = 0;
                return true;
            }
            return depth == kCell ? keepCell() : true;
        case Event::array_end:
            if (depth == kTable + 1) {
                if (m_inColumns)
                    m_columns = m_counted;
                m_inColumns = m_inValues = false;
            }
            return true;
        case Event::value:
            if (depth == kRow && m_inColumns)
                ++m_counted;
            return depth == kCell ? keepCell() : true;
        case Event::object_end:
            return true;
        }
        return true;
    }

    qint64 skipped() const { return m_skipped; }

private:
    static constexpr int kTable = 4; // the table object's level
    static constexpr int kRow = kTable + 2; // a row (or a column name)
    static constexpr int kCell = kRow + 1; // a row's cell
    bool keepCell()
    {
        if (!m_inValues || m_columns < 0 || m_cell++ < std::max(m_columns, m_minCells))
            return true;
        ++m_skipped;
        return false;
    }

    int m_minCells;
    std::string m_key;
    bool m_inColumns = false;
    bool m_inValues = false;
    int m_counted = 0;
    int m_columns = -1;
    int m_cell = 0;
    qint64 m_skipped = 0;
};

}

std::optional<nlohmann::json> readHistoryPeriodAnswer(
    const HistoryFamily& family, std::string_view text, HistoryPeriodRead& read, int option)
{
    read = HistoryPeriodRead {};
    read.parse.kind = HistoryPeriodParse::Kind::NoData;
    if (!jsondepth::within(text))
        throw std::invalid_argument("JSON nested deeper than the allowed bound");
    ExtraCellFilter filter(family.minCells);
    nlohmann::json body = nlohmann::json::parse(
        text, [&filter](int depth, Event event, Json& parsed) { return filter(depth, event, parsed); });
    read.skippedCells = filter.skipped();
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
