#include "controllers/cloud_history/history_parse.h"

#include "controllers/cloud_history/history_family.h"
#include "models/json_format_error.h"
#include "platform/log_categories.h"
#include "utils/dc_format_util.h"

#include <QDebug>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

using Json = nlohmann::json;

namespace
{

// Column positions of one answer; -1 where an optional column is absent.
struct HistoryColumnPositions {
    int time = -1;
    int sign = -1;
    std::vector<int> values;
    std::vector<int> mapped; // the family's rowColumns
    int highest = -1;
    HistoryChannelColumns channels;
};

int historyColumnIndex(const Json& columns, const QString& name, const QStringList& fallbacks)
{
    QStringList names { name };
    names += fallbacks;
    for (const QString& n : names) {
        const std::string wanted = n.toStdString();
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i].is_string() && columns[i].get_ref<const std::string&>() == wanted)
                return int(i);
    }
    return -1;
}

[[noreturn]] void historyFail(const QString& what)
{
    throw JsonFormatError(what.toStdString());
}

int twoDigits(const char* p)
{
    if (p[0] < '0' || p[0] > '9' || p[1] < '0' || p[1] > '9')
        return -1;
    return (p[0] - '0') * 10 + (p[1] - '0');
}

// Local wall times at their fixed offset from UTC: the same texts, but
// reading the instant (to sort, thin, place on the chart) then costs no
// time-zone lookup per call. The zone is asked once per local hour of the
// answer; an hour the zone shifts in (its two ends at different offsets, or an
// end that does not exist) is converted time by time.
class LocalOffsets
{
public:
    HistoryTime at(int year, int month, int day, int hour, int minute, int second)
    {
        const qint64 days = HistoryTime::daysSinceEpoch(year, month, day);
        const qint64 hourKey = days * 24 + hour;
        if (hourKey != m_hour) {
            m_hour = hourKey;
            const QDate date(year, month, day);
            const QDateTime first(date, QTime(hour, 0));
            const QDateTime last(date, QTime(hour, 59, 59, 999));
            m_offset = first.isValid() && last.isValid() && first.offsetFromUtc() == last.offsetFromUtc()
                ? std::optional<int>(first.offsetFromUtc())
                : std::nullopt;
        }
        if (m_offset) {
            const qint64 wallSeconds = days * 86400 + hour * 3600 + minute * 60 + second;
            return HistoryTime::fromMSecsSinceEpoch((wallSeconds - *m_offset) * 1000, *m_offset);
        }
        const QDateTime local(QDate(year, month, day), QTime(hour, minute, second));
        return local.isValid() ? HistoryTime(local) : HistoryTime();
    }

private:
    qint64 m_hour = std::numeric_limits<qint64>::min();
    std::optional<int> m_offset;
};

// How the times of rows lie in the answer's order, kept while the row just
// read is in the cache: a walk over a million rows afterwards would read
// every one from memory again.
struct RowOrder {
    bool newestFirst = true; // no row newer than the one before
    bool strictlyOldestFirst = true; // each row newer than the one before
    HistoryTime last; // invalid before the first row: a kept row's time never is

    void add(const HistoryTime& time)
    {
        if (last.isValid()) {
            const bool newer = last < time;
            newestFirst = newestFirst && !newer;
            strictlyOldestFirst = strictlyOldestFirst && newer;
        }
        last = time;
    }
};

// Newest first, rows of one time in the order they came. The service sends
// its rows in time order, so the common cases are an answer already newest
// first or a reversal (strictly oldest first, which keeps ties apart); only a
// mixed answer pays for the stable sort and the buffer it allocates.
void sortNewestFirst(std::vector<HistoryRow>& rows, const RowOrder& order)
{
    if (order.newestFirst)
        return;
    if (order.strictlyOldestFirst) {
        std::reverse(rows.begin(), rows.end());
        return;
    }
    std::stable_sort(
        rows.begin(), rows.end(), [](const HistoryRow& a, const HistoryRow& b) { return a.time > b.time; });
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

HistoryTime parseHistoryTimeUtf8(const std::string& s, LocalOffsets& offsets)
{
    // The fixed pattern read by hand: QDateTime::fromString costs more than
    // the rest of a row together on a 100,000-row answer. The checks are
    // QDate's and QTime's: no year 0, no 24th hour, no leap second.
    if (s.size() == 19 && s[4] == '-' && s[7] == '-' && s[10] == ' ' && s[13] == ':' && s[16] == ':') {
        const char* p = s.data();
        const int hi = twoDigits(p), lo = twoDigits(p + 2);
        const int mo = twoDigits(p + 5), d = twoDigits(p + 8);
        const int h = twoDigits(p + 11), mi = twoDigits(p + 14), sec = twoDigits(p + 17);
        if (hi >= 0 && lo >= 0 && mo >= 0 && d >= 0 && h >= 0 && mi >= 0 && sec >= 0) {
            static constexpr int kDaysInMonth[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
            const int year = hi * 100 + lo;
            const bool dateValid = year > 0 && mo >= 1 && mo <= 12 && d >= 1
                && d <= kDaysInMonth[mo - 1] + (mo == 2 && isLeapYear(year) ? 1 : 0);
            if (dateValid && h < 24 && mi < 60 && sec < 60)
                return offsets.at(year, mo, d, h, mi, sec);
        }
    }
    return {};
}

// Throws JsonFormatError with a description when a part has the wrong kind.
const Json& historyPart(const Json& parent, const char* key, bool (Json::*kind)() const, const char* what)
{
    const auto it = parent.find(key);
    if (it == parent.end() || it->is_null())
        historyFail(QStringLiteral("missing %1").arg(QLatin1String(key)));
    if (!((*it).*kind)())
        historyFail(QStringLiteral("\"%1\" is not %2").arg(QLatin1String(key), QLatin1String(what)));
    return *it;
}

double scaledCell(const HistoryValueColumn& column, double cell)
{
    return column.factor ? cell * *column.factor : cell / column.divisor;
}

// The value of a cell that is there: a number, or null by the column's rule;
// none when the null skips the row.
std::optional<double> historyCellValue(const HistoryValueColumn& column, const Json& cell)
{
    if (cell.is_null()) {
        switch (column.nullCell) {
        case HistoryValueColumn::NullCell::Zero:
            return 0.0;
        case HistoryValueColumn::NullCell::NoValue:
            return std::nan("");
        case HistoryValueColumn::NullCell::ByNeed:
            if (column.need == HistoryValueColumn::Need::Optional)
                return column.missingValue.value_or(std::nan(""));
            return std::nullopt;
        }
    }
    if (!cell.is_number())
        historyFail(QStringLiteral("\"%1\" cell is not a number").arg(column.name));
    double v = scaledCell(column, cell.get<double>());
    if (column.noneValue && v == *column.noneValue)
        return std::nan("");
    if ((column.validMin && v < *column.validMin) || (column.validMax && v > *column.validMax))
        v = std::nan("");
    return v;
}

// The mark of a row: a text (also an empty one) marks it, null does not.
void readHistorySign(const Json& row, int at, HistoryRow& out)
{
    if (at < 0)
        return;
    const Json& sign = row[size_t(at)];
    if (sign.is_string()) {
        out.isMarked = true;
        out.remark = QString::fromStdString(sign.get<std::string>());
    } else if (!sign.is_null()) {
        historyFail(QStringLiteral("sign cell is neither a text nor null"));
    }
}

// The time of a row that reached it: none for a null cell (the row is
// skipped); a cell of another kind than text makes the answer unreadable.
const Json* historyTimeCell(const Json& row, int at)
{
    const Json& cell = row[size_t(at)];
    if (cell.is_null())
        return nullptr;
    if (!cell.is_string())
        historyFail(QStringLiteral("time cell is not a text"));
    return &cell;
}

// A time that does not read skips its row: a line per row, so in the
// readings' log, with no more of the cell than a time takes; a family that
// skips such rows quietly writes none.
bool parseRowTime(const Json& timeCell, HistoryRow& out, LocalOffsets& offsets, bool log = true)
{
    const std::string& text = timeCell.get_ref<const std::string&>();
    out.time = parseHistoryTimeUtf8(text, offsets);
    if (!out.time.isValid()) {
        if (log)
            qCDebug(lcReadings).noquote() << QStringLiteral("时间解析失败: ")
                    + QString::fromStdString(text.substr(0, 40))
                    + QStringLiteral(", not yyyy-MM-dd HH:mm:ss");
        return false;
    }
    return out.time.isValid();
}

namespace
{

// The cells a family names in the readings' log ("解析到频率值: 5000").
void logHistoryCells(const HistoryFamily& family, const HistoryColumnPositions& pos, const Json& row)
{
    for (qsizetype i = 0; i < family.values.size(); ++i) {
        const QString& lead = family.values[i].logLead;
        const int at = pos.values[size_t(i)];
        if (lead.isEmpty() || at < 0 || size_t(at) >= row.size() || row[size_t(at)].is_null())
            continue;
        const Json& cell = row[size_t(at)];
        qCDebug(lcReadings).noquote() << lead
                + QString::fromStdString(cell.is_primitive() ? cell.dump().substr(0, 40) : cell.type_name());
    }
}

}

bool readHistoryRow(const HistoryFamily& family, const HistoryColumnPositions& pos, const Json& row,
    size_t minCells, LocalOffsets& offsets, HistoryRow& out)
{
    if (!row.is_array() || row.size() < minCells || int(row.size()) <= pos.highest)
        return false;
    logHistoryCells(family, pos, row);
    const Json& timeCell = row[size_t(pos.time)];
    if (timeCell.is_null())
        return false;
    if (!timeCell.is_string())
        historyFail(QStringLiteral("time cell is not a text"));
    out.values.resize(family.values.size() + family.channelCount());
    for (qsizetype i = 0; i < family.values.size(); ++i) {
        const HistoryValueColumn& column = family.values[i];
        const int at = pos.values[size_t(i)];
        const bool optional = column.need == HistoryValueColumn::Need::Optional;
        if (!column.countsTowardRowLength && at >= 0 && size_t(at) >= row.size())
            historyFail(QStringLiteral("a row ends before \"%1\"").arg(column.name));
        // Only an optional column may lie past the row's end (the row was
        // checked against the required ones).
        if (at < 0 || size_t(at) >= row.size() || (optional && row[size_t(at)].is_null())) {
            out.values[i] = column.missingValue.value_or(std::nan(""));
            continue;
        }
        const std::optional<double> v = historyCellValue(column, row[size_t(at)]);
        if (!v)
            return false;
        out.values[i] = *v;
    }
    if (family.channelGroup)
        readHistoryChannels(*family.channelGroup, pos.channels, row, int(family.values.size()), out);
    readHistorySign(row, pos.sign, out);
    if (!parseRowTime(timeCell, out, offsets, !family.quietTimeFailures))
        return false;
    return true;
}

// The row rule of families whose rows need only reach the sign: every cell is
// read (a cell of the wrong kind fails the answer even in a row without a
// time), then a row without a readable time is left out.
bool readHistoryRowToSign(const HistoryFamily& family, const HistoryColumnPositions& pos, const Json& row,
    LocalOffsets& offsets, HistoryRow& out)
{
    if (!row.is_array() || int(row.size()) <= pos.sign)
        return false;
    const Json& timeCell = row[size_t(pos.time)];
    if (!timeCell.is_null() && !timeCell.is_string())
        historyFail(QStringLiteral("time cell is not a text"));
    out.values.resize(family.values.size());
    bool skipped = false;
    for (qsizetype i = 0; i < family.values.size(); ++i) {
        const HistoryValueColumn& column = family.values[i];
        const int at = pos.values[size_t(i)];
        if (at < 0 || size_t(at) >= row.size()) {
            if (column.need != HistoryValueColumn::Need::Optional)
                historyFail(QStringLiteral("a row ends before \"%1\"").arg(column.name));
            out.values[i] = column.missingValue.value_or(std::nan(""));
            continue;
        }
        const std::optional<double> v = historyCellValue(column, row[size_t(at)]);
        skipped = skipped || !v;
        out.values[i] = v.value_or(std::nan(""));
    }
    readHistorySign(row, pos.sign, out);
    if (skipped || timeCell.is_null())
        return false;
    out.time = parseHistoryTimeUtf8(timeCell.get_ref<const std::string&>(), offsets);
    if (!out.time.isValid())
        return false;
    return true;
}

// The row rule of families that skip only rows of too few cells: a row that
// then ends before its time or a required value is one the service should
// never send, and the answer cannot be trusted; the sign counts only where
// the row reaches it.
bool readHistoryRowMinCells(const HistoryFamily& family, const HistoryColumnPositions& pos, const Json& row,
    size_t minCells, LocalOffsets& offsets, HistoryRow& out)
{
    if (!row.is_array() || row.size() < minCells)
        return false;
    if (size_t(pos.time) >= row.size())
        historyFail(QStringLiteral("a row ends before \"%1\"").arg(family.timeColumn));
    const Json* timeCell = historyTimeCell(row, pos.time);
    out.values.resize(family.values.size());
    for (qsizetype i = 0; i < family.values.size(); ++i) {
        const HistoryValueColumn& column = family.values[i];
        const int at = pos.values[size_t(i)];
        if (at < 0 || size_t(at) >= row.size()) {
            if (at >= 0 && column.need != HistoryValueColumn::Need::Optional)
                historyFail(QStringLiteral("a row ends before \"%1\"").arg(column.name));
            out.values[i] = column.missingValue.value_or(std::nan(""));
            continue;
        }
        const std::optional<double> v = historyCellValue(column, row[size_t(at)]);
        if (!v)
            return false;
        out.values[i] = *v;
    }
    if (!timeCell)
        return false;
    if (pos.sign >= 0 && size_t(pos.sign) < row.size())
        readHistorySign(row, pos.sign, out);
    if (!parseRowTime(*timeCell, out, offsets, !family.quietTimeFailures))
        return false;
    return true;
}

// A row whose values the family's mapper reads.
bool readMappedHistoryRow(const HistoryFamily& family, const HistoryColumnPositions& pos, const Json& row,
    LocalOffsets& offsets, HistoryRow& out)
{
    if (!row.is_array() || int(row.size()) <= pos.highest)
        return false;
    const Json* timeCell = historyTimeCell(row, pos.time);
    out.values.resize(family.values.size());
    if (!family.rowMapper(row, pos.mapped, out) || !timeCell)
        return false;
    readHistorySign(row, pos.sign, out);
    if (!parseRowTime(*timeCell, out, offsets, !family.quietTimeFailures))
        return false;
    return true;
}

// An overload under the query's option keeps its row without a value.
void markOverRange(const HistoryFamily& family, int option, HistoryRow& row)
{
    if (family.overRange && !row.values.isEmpty() && !std::isnan(row.values[0])
        && family.overRange(row.values[0], option)) {
        row.overRange = true;
        row.values[0] = std::nan("");
    }
}

// The columns and rows of a period answer; none where it holds no readings.
// Throws JsonFormatError where a part has the wrong kind.
struct HistoryTable {
    const Json* columns = nullptr;
    const Json* values = nullptr;
};

std::optional<HistoryTable> findHistoryTable(const Json& body)
{
    const auto data = body.find("data");
    if (data == body.end() || data->is_null() || (data->is_array() && data->empty()))
        return std::nullopt;
    if (!data->is_array() || !(*data)[0].is_object())
        return std::nullopt;
    const Json& first = (*data)[0];
    const auto series = first.find("Series");
    if (series == first.end() || !series->is_array() || series->empty() || (*series)[0].is_null())
        return std::nullopt;
    const Json& table = (*series)[0];
    if (!table.is_object())
        historyFail(QStringLiteral("\"Series\" holds no table"));
    if (!table.contains("columns") || !table.contains("values") || table["values"].is_null())
        return std::nullopt;
    const Json& columns = historyPart(table, "columns", &Json::is_array, "a list");
    if (table["values"].is_array() && table["values"].empty())
        return std::nullopt;
    const Json& values = historyPart(table, "values", &Json::is_array, "a list");
    return HistoryTable { &columns, &values };
}

// Where the answer holds each column the family reads. False where columns
// are missing, with the outcome (no readings, or failed) in result.
bool findHistoryColumns(
    const HistoryFamily& family, const Json& columns, HistoryColumnPositions& pos, HistoryPeriodParse& result)
{
    QStringList missing;
    QStringList expectedMissing;
    pos.time = historyColumnIndex(columns, family.timeColumn, {});
    pos.sign = historyColumnIndex(columns, family.signColumn, {});
    if (pos.time < 0)
        missing << family.timeColumn;
    for (const HistoryValueColumn& column : family.values) {
        const int at = historyColumnIndex(columns, column.name, column.fallbacks);
        if (at < 0 && column.need == HistoryValueColumn::Need::Required)
            missing << column.name;
        if (at < 0 && column.need == HistoryValueColumn::Need::Expected)
            expectedMissing << column.name;
        pos.values.push_back(at);
    }
    if (pos.sign < 0 && !family.signOptional)
        missing << family.signColumn;
    for (const QString& name : family.rowColumns) {
        const int at = historyColumnIndex(columns, name, {});
        if (at < 0)
            missing << name;
        pos.mapped.push_back(at);
    }
    if (family.channelGroup)
        pos.channels = findHistoryChannelColumns(*family.channelGroup, columns);
    if (missing.isEmpty() && !expectedMissing.isEmpty()) {
        // The service always sends these: an answer without one is not
        // one the page can read, rather than a range without readings.
        result.kind = HistoryPeriodParse::Kind::Failed;
        result.error = QStringLiteral("missing column %1").arg(expectedMissing.join(QStringLiteral(", ")));
        return false;
    }
    if (!missing.isEmpty()) {
        if (family.missingColumn == HistoryFamily::MissingColumn::NoDataFound)
            return false;
        if (family.missingColumn == HistoryFamily::MissingColumn::NoRows) {
            result.kind = HistoryPeriodParse::Kind::Rows;
            return false;
        }
        result.kind = HistoryPeriodParse::Kind::Failed;
        result.error = QStringLiteral("missing column %1").arg(missing.join(QStringLiteral(", ")));
        return false;
    }
    // A row must reach the last required column; optional ones may be cut off.
    pos.highest = std::max(pos.time, pos.sign);
    for (qsizetype i = 0; i < family.values.size(); ++i)
        if (family.values[i].need == HistoryValueColumn::Need::Required)
            pos.highest = std::max(pos.highest, pos.values[size_t(i)]);
    for (const int at : pos.mapped)
        pos.highest = std::max(pos.highest, at);
    return true;
}

}

QDateTime parseHistoryTime(const QString& text)
{
    LocalOffsets offsets;
    return parseHistoryTimeUtf8(text.toStdString(), offsets).toDateTime();
}

HistoryPeriodParse parseHistoryPeriod(const HistoryFamily& family, const Json& body, int option)
{
    HistoryPeriodParse result;
    result.kind = HistoryPeriodParse::Kind::NoData;
    try {
        const std::optional<HistoryTable> table = findHistoryTable(body);
        if (!table)
            return result;
        const Json& values = *table->values;
        HistoryColumnPositions pos;
        if (!findHistoryColumns(family, *table->columns, pos, result))
            return result;

        const size_t minCells = family.minCells > 0 ? size_t(family.minCells) : size_t(pos.highest + 1);
        result.rows.reserve(values.size());
        LocalOffsets offsets;
        const bool toSign = family.rowRule == HistoryFamily::RowRule::ReachSign;
        if (toSign)
            pos.highest = pos.sign;
        RowOrder order;
        for (const Json& row : values) {
            // Read in its place: a row is never moved on its way in.
            HistoryRow& read = result.rows.emplace_back();
            bool kept = false;
            if (family.rowMapper)
                kept = readMappedHistoryRow(family, pos, row, offsets, read);
            else if (toSign)
                kept = readHistoryRowToSign(family, pos, row, offsets, read);
            else if (family.rowRule == HistoryFamily::RowRule::MinCells)
                kept = readHistoryRowMinCells(family, pos, row, minCells, offsets, read);
            else
                kept = readHistoryRow(family, pos, row, minCells, offsets, read);
            if (!kept) {
                result.rows.pop_back();
                continue;
            }
            markOverRange(family, option, read);
            for (qsizetype i = 0; i < family.values.size(); ++i)
                if (family.values[i].rowDecimals && !std::isnan(read.values[i]))
                    result.decimals = read.decimals;
            order.add(read.time);
        }
        sortNewestFirst(result.rows, order);
        result.kind = HistoryPeriodParse::Kind::Rows;
    } catch (const std::exception& e) {
        result = {};
        result.kind = HistoryPeriodParse::Kind::Failed;
        result.error = QString::fromUtf8(e.what());
    }
    return result;
}

QString historyValueText(const Json& value)
{
    if (value.is_null())
        return {};
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_number_integer())
        return QString::number(value.get<qint64>());
    if (value.is_number_unsigned())
        return QString::number(value.get<quint64>());
    if (value.is_number_float())
        return formatShortest(value.get<double>());
    if (value.is_boolean())
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    return QString::fromStdString(value.dump());
}

HistoryInfo parseHistoryInfo(const Json& data)
{
    if (!data.is_object())
        historyFail(QStringLiteral("\"data\" is not an object"));
    HistoryInfo info;
    const auto text
        = [&](const char* key) { return data.contains(key) ? historyValueText(data[key]) : QString(); };
    info.storageTerm = text("term");
    info.totalRecords = text("total");
    info.storedPeriod = text("period");
    const auto stats = data.find("daily_stats");
    if (stats != data.end() && stats->is_array()) {
        for (const Json& e : *stats) {
            if (!e.is_object())
                continue;
            const QString date = e.contains("stat_date") ? historyValueText(e["stat_date"]) : QString();
            const auto count = e.find("record_count");
            if (date.isEmpty() || count == e.end() || count->is_null())
                continue;
            qint64 n = 0;
            if (count->is_number_integer())
                n = count->get<qint64>();
            else if (count->is_number())
                n = qint64(std::trunc(count->get<double>()));
            info.dailyStats.push_back({ date, n });
        }
    }
    std::stable_sort(info.dailyStats.begin(), info.dailyStats.end(),
        [](const DailyStat& a, const DailyStat& b) { return a.statDate < b.statDate; });
    return info;
}
