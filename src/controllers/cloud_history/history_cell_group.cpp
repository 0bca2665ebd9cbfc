#include "controllers/cloud_history/history_cell_group.h"

#include "models/json_format_error.h"
#include "translations/app_translations.h"
#include "utils/dc_format_util.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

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

QString historyCellExtremeText(const QString& cellNumber, const QString& voltage)
{
    bool ok = false;
    const double v = voltage.trimmed().toDouble(&ok);
    return cellNumber + QString::fromUtf8("串 ") + QString::number(ok && std::isfinite(v) ? v : 0.0, 'f', 2)
        + QLatin1Char('V');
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

// ---- the cell chart's series and labels ----

namespace
{
constexpr int kFirstCell = 4; // after voltage, current and two temperatures
}

QString historyCellNumber(int cell)
{
    return QStringLiteral("%1").arg(cell + 1, 2, 10, QLatin1Char('0'));
}

QString historyCellLabel(int cell)
{
    return historyCellNumber(cell) + QString::fromUtf8("串");
}

quint32 historyCellRgba(int cell)
{
    static const quint32 colours[31]
        = { 0xFF2196F3, 0xFFF44336, 0xFF4CAF50, 0xFFFF9800, 0xFF9C27B0, 0xFF009688, 0xFFFFC107, 0xFF3F51B5,
              0xFF00BCD4, 0xFFFF5722, 0xFFCDDC39, 0xFFE91E63, 0xFF795548, 0xFF607D8B, 0xFF673AB7, 0xFF8BC34A,
              0xFFFFAB40, 0xFFFF5252, 0xFF69F0AE, 0xFF795548, 0xFF607D8B, 0xFF009688, 0xFF3F51B5, 0xFFE91E63,
              0xFF00BCD4, 0xFF8BC34A, 0xFF673AB7, 0xFFFF5722, 0xFF4CAF50, 0xFF2196F3, 0xFFFF9800 };
    return colours[((cell % 31) + 31) % 31];
}

QString historyCellTooltip(const QDateTime& time, const QList<std::pair<int, double>>& cells, bool multiDay)
{
    QStringList lines { tr_("time") + QStringLiteral(": ")
        + time.toString(multiDay ? QStringLiteral("MM-dd HH:mm:ss") : QStringLiteral("HH:mm:ss")) };
    QStringList rows;
    for (const auto& [cell, value] : cells)
        rows << historyCellLabel(cell) + QStringLiteral(": ") + formatFixed(value, 3) + QStringLiteral("V");
    const qsizetype n = rows.size();
    if (n <= 16) {
        lines += rows;
    } else {
        // Every row has the same shape, so the columns line up by their text.
        const qsizetype left = (n + 1) / 2;
        for (qsizetype i = 0; i < left; ++i)
            lines << (i + left < n ? rows[i] + QStringLiteral("    ") + rows[i + left] : rows[i]);
    }
    return lines.join(QLatin1Char('\n'));
}

QString historyCellPhoneTooltip(
    const QDateTime& time, const QList<std::pair<int, double>>& cells, bool multiDay)
{
    constexpr qsizetype kRows = 16;
    QStringList lines { QString::fromUtf8("时间: ")
        + time.toString(multiDay ? QStringLiteral("MM-dd HH:mm:ss") : QStringLiteral("HH:mm:ss")) };
    for (qsizetype i = 0; i < std::min(cells.size(), kRows); ++i)
        lines << historyCellLabel(cells[i].first) + QStringLiteral(": ") + formatFixed(cells[i].second, 3)
                + QStringLiteral("V");
    if (cells.size() > kRows)
        lines << QStringLiteral("...");
    return lines.join(QLatin1Char('\n'));
}

QList<HistoryCellSeries> buildHistoryCellSeries(
    const std::vector<HistoryRow>& rows, const QList<int>& cells, int columns)
{
    // The thinning of thinHistoryPoints for every cell in one walk over the
    // rows: the time columns are the rows' and the same for every cell, so
    // each row is read once (its times once: a local time's offset is a
    // time-zone lookup) and each cell keeps its own lowest and highest.
    const qsizetype n = qsizetype(rows.size());
    const qsizetype count = cells.size();
    columns = std::max(columns, 1);
    QStringList names;
    QList<QList<ChartDataPoint>> points(count);
    for (qsizetype k = 0; k < count; ++k) {
        names << historyCellLabel(cells[k]);
        points[k].reserve(std::min<qsizetype>(n, 4 * qsizetype(columns)));
    }
    // No marks: the cell chart draws none.
    const auto keep = [&](qsizetype k, qsizetype i) {
        const HistoryRow& r = rows[size_t(i)];
        points[k].append(
            ChartDataPoint { r.time.toDateTime(), r.values[kFirstCell + cells[k]], names[k], false, false });
    };
    if (n <= 4 * qsizetype(columns)) {
        for (qsizetype i = n - 1; i >= 0; --i)
            for (qsizetype k = 0; k < count; ++k)
                keep(k, i);
    } else {
        std::vector<qint64> ms;
        ms.reserve(rows.size());
        for (const HistoryRow& r : rows)
            ms.push_back(r.time.toMSecsSinceEpoch());
        const qint64 first = ms.back();
        const double width = double(std::max<qint64>(ms.front() - first, 1)) / columns;
        const auto columnOf
            = [&](qsizetype i) { return std::min(int(double(ms[size_t(i)] - first) / width), columns - 1); };
        std::vector<qsizetype> lo(static_cast<size_t>(count)), hi(static_cast<size_t>(count));
        std::vector<double> loValue(static_cast<size_t>(count)), hiValue(static_cast<size_t>(count));
        qsizetype i = n - 1;
        while (i >= 0) {
            // One column: the run of rows whose time falls into it.
            const int column = columnOf(i);
            std::fill(lo.begin(), lo.end(), i);
            std::fill(hi.begin(), hi.end(), i);
            for (qsizetype k = 0; k < count; ++k)
                loValue[size_t(k)] = hiValue[size_t(k)] = rows[size_t(i)].values[kFirstCell + cells[k]];
            qsizetype end = i - 1;
            for (; end >= 0 && columnOf(end) == column; --end) {
                const HistoryRow& r = rows[size_t(end)];
                for (qsizetype k = 0; k < count; ++k) {
                    const double v = r.values[kFirstCell + cells[k]];
                    if (v < loValue[size_t(k)]) {
                        loValue[size_t(k)] = v;
                        lo[size_t(k)] = end;
                    }
                    if (v > hiValue[size_t(k)]) {
                        hiValue[size_t(k)] = v;
                        hi[size_t(k)] = end;
                    }
                }
            }
            const qsizetype lastOfColumn = end + 1;
            for (qsizetype k = 0; k < count; ++k) {
                // The column's first, lowest, highest and last, oldest first, once each.
                qsizetype kept[4] = { i, lo[size_t(k)], hi[size_t(k)], lastOfColumn };
                std::sort(std::begin(kept), std::end(kept), std::greater<>());
                for (int j = 0; j < 4; ++j)
                    if (j == 0 || kept[j] != kept[j - 1])
                        keep(k, kept[j]);
            }
            i = end;
        }
    }
    QList<HistoryCellSeries> series;
    series.reserve(count);
    for (qsizetype k = 0; k < count; ++k)
        series << HistoryCellSeries { names[k], historyCellRgba(cells[k]), std::move(points[k]) };
    return series;
}

QList<int> HistoryCellSeriesCache::missing(
    const std::shared_ptr<const std::vector<HistoryRow>>& rows, const QList<int>& cells, int columns)
{
    const bool sameRows = !m_rows.owner_before(rows) && !rows.owner_before(m_rows) && !m_rows.expired();
    if (!sameRows || columns != m_columns) {
        m_byCell.clear();
        m_rows = rows;
        m_columns = columns;
    }
    QList<int> out;
    for (const int cell : cells)
        if (!m_byCell.contains(cell))
            out << cell;
    return out;
}

void HistoryCellSeriesCache::add(const QList<int>& cells, QList<HistoryCellSeries> built)
{
    for (qsizetype k = 0; k < cells.size() && k < built.size(); ++k)
        m_byCell.insert(cells[k], std::move(built[k]));
}

QList<HistoryCellSeries> HistoryCellSeriesCache::series(
    const std::shared_ptr<const std::vector<HistoryRow>>& rows, const QList<int>& cells, int columns)
{
    const QList<int> missing = this->missing(rows, cells, columns);
    if (!missing.isEmpty() && rows)
        add(missing, buildHistoryCellSeries(*rows, missing, columns));
    QList<HistoryCellSeries> out;
    out.reserve(cells.size());
    for (const int cell : cells)
        out << m_byCell.value(cell);
    return out;
}
