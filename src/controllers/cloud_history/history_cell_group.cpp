#include "controllers/cloud_history/history_cell_group.h"

#include "models/json_format_error.h"
#include "utils/dc_format_util.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using Json = nlohmann::json;

namespace
{

int columnOf(const Json& columns, const std::string& name)
{
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].is_string() && columns[i].get_ref<const std::string&>() == name)
            return int(i);
    return -1;
}

[[noreturn]] void channelFail(const QString& what)
{
    throw JsonFormatError(what.toStdString());
}

}

int HistoryChannelColumns::highest() const
{
    if (!channels.empty())
        return *std::max_element(channels.begin(), channels.end());
    return list;
}

HistoryChannelColumns findHistoryChannelColumns(const HistoryChannelGroup& group, const Json& columns)
{
    HistoryChannelColumns out;
    const std::string prefix = group.prefix.toStdString();
    std::vector<int> found;
    for (int n = 1; n <= group.count; ++n) {
        int at = columnOf(columns, prefix + std::to_string(n));
        if (at < 0)
            at = columnOf(columns, prefix + "_" + (n < 10 ? "0" : "") + std::to_string(n));
        if (at < 0)
            break;
        found.push_back(at);
    }
    if (int(found.size()) == group.count)
        out.channels = std::move(found);
    else
        out.list = columnOf(columns, prefix);
    return out;
}

void readHistoryChannels(const HistoryChannelGroup& group, const HistoryChannelColumns& columns,
    const Json& row, int first, HistoryRow& out)
{
    out.presentChannels = 0;
    for (int i = 0; i < group.count; ++i)
        out.values[first + i] = 0.0;
    if (!columns.channels.empty()) {
        for (int i = 0; i < group.count; ++i) {
            const size_t at = size_t(columns.channels[size_t(i)]);
            if (at >= row.size())
                channelFail(QStringLiteral("a row ends before %1 %2").arg(group.prefix).arg(i + 1));
            const Json& cell = row[at];
            if (cell.is_null())
                continue;
            if (!cell.is_number())
                channelFail(QStringLiteral("%1 %2 cell is not a number").arg(group.prefix).arg(i + 1));
            out.values[first + i] = cell.get<double>() / group.divisor;
            out.presentChannels |= 1u << i;
        }
        return;
    }
    if (columns.list < 0)
        return;
    if (size_t(columns.list) >= row.size())
        channelFail(QStringLiteral("a row ends before \"%1\"").arg(group.prefix));
    const Json& list = row[size_t(columns.list)];
    // A shorter list is no reading of the whole pack: every channel stays 0.
    if (!list.is_array() || int(list.size()) < group.count)
        return;
    for (int i = 0; i < group.count; ++i) {
        const Json& entry = list[size_t(i)];
        if (!entry.is_number())
            continue;
        out.values[first + i] = entry.get<double>() / group.divisor;
        out.presentChannels |= 1u << i;
    }
}

HistoryChannelExtremes computeHistoryChannelExtremes(
    const std::vector<HistoryRow>& rows, int first, int count, quint32 visible, int decimals)
{
    const HistoryRow* minRow = nullptr;
    const HistoryRow* maxRow = nullptr;
    int minAt = 0, maxAt = 0;
    double min = 0, max = 0;
    for (const HistoryRow& row : rows) {
        const quint32 shown = row.presentChannels & visible;
        if (!shown)
            continue;
        for (int i = 0; i < count; ++i) {
            if (!(shown & (1u << i)))
                continue;
            const double v = row.values[first + i];
            if (!minRow || v < min) {
                min = v;
                minRow = &row;
                minAt = i;
            }
            if (!maxRow || v > max) {
                max = v;
                maxRow = &row;
                maxAt = i;
            }
        }
    }
    HistoryChannelExtremes e;
    if (!minRow)
        return e;
    const QString pattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    const auto number = [](int i) { return QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')); };
    e.min = formatFixed(min, decimals);
    e.minTime = minRow->time.toString(pattern);
    e.minChannel = number(minAt);
    e.max = formatFixed(max, decimals);
    e.maxTime = maxRow->time.toString(pattern);
    e.maxChannel = number(maxAt);
    return e;
}

QString historyChannelMaskText(quint32 visible, int count)
{
    QString text;
    text.reserve(count);
    for (int i = 0; i < count; ++i)
        text += (visible & (1u << i)) ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}
