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
// values come before the columns, every cell is kept. Told each event with
// the number of containers around it (a container's own start and end: those
// around the container).
class ExtraCellFilter
{
public:
    explicit ExtraCellFilter(int minCells)
        : m_minCells(minCells)
    {
    }

    // Whether the element starting here (a value, or a container's start) is
    // kept; ends and keys are always kept.
    bool operator()(int depth, Event event, const std::string* key = nullptr)
    {
        switch (event) {
        case Event::object_start:
            if (depth == kTable)
                m_columns = -1;
            return depth == kCell ? keepCell() : true;
        case Event::key:
            if (depth == kTable + 1)
                m_key = key ? *key : std::string();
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

// The parser's own tree builder behind the filter: a dropped element (with
// all it holds) never reaches it. Cheaper than the parser's callback, which
// builds each value before it is asked about it.
class FilteringSax
{
public:
    using Dom = nlohmann::detail::json_sax_dom_parser<Json>;
    FilteringSax(Json& out, ExtraCellFilter& filter)
        : m_dom(out)
        , m_filter(filter)
    {
    }

    bool null() { return value() ? m_dom.null() : true; }
    bool boolean(bool v) { return value() ? m_dom.boolean(v) : true; }
    bool number_integer(Json::number_integer_t v) { return value() ? m_dom.number_integer(v) : true; }
    bool number_unsigned(Json::number_unsigned_t v) { return value() ? m_dom.number_unsigned(v) : true; }
    bool number_float(Json::number_float_t v, const Json::string_t& s)
    {
        return value() ? m_dom.number_float(v, s) : true;
    }
    bool string(Json::string_t& v) { return value() ? m_dom.string(v) : true; }
    bool binary(Json::binary_t& v) { return value() ? m_dom.binary(v) : true; }
    bool start_object(std::size_t n) { return open(Event::object_start) ? m_dom.start_object(n) : true; }
    bool start_array(std::size_t n) { return open(Event::array_start) ? m_dom.start_array(n) : true; }
    bool end_object() { return close(Event::object_end) ? m_dom.end_object() : true; }
    bool end_array() { return close(Event::array_end) ? m_dom.end_array() : true; }
    bool key(Json::string_t& k)
    {
        if (m_skipFrom >= 0)
            return true;
        m_filter(m_depth, Event::key, &k);
        return m_dom.key(k);
    }
    bool parse_error(std::size_t at, const std::string& token, const nlohmann::detail::exception& e)
    {
        return m_dom.parse_error(at, token, e);
    }

private:
    bool value() { return m_skipFrom < 0 && m_filter(m_depth, Event::value); }
    bool open(Event event)
    {
        const int depth = m_depth++;
        if (m_skipFrom >= 0)
            return false;
        if (m_filter(depth, event))
            return true;
        m_skipFrom = depth;
        return false;
    }
    bool close(Event event)
    {
        const int depth = --m_depth;
        if (m_skipFrom >= 0) {
            if (depth == m_skipFrom)
                m_skipFrom = -1;
            return false;
        }
        m_filter(depth, event);
        return true;
    }

    Dom m_dom;
    ExtraCellFilter& m_filter;
    int m_depth = 0; // the containers open
    int m_skipFrom = -1; // the level of the container being dropped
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
    nlohmann::json body;
    FilteringSax sax(body, filter);
    jsondepth::saxParse<Json>(text, &sax);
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
