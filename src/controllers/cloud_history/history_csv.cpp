/*
 * Turns a query's rows into the bytes of a CSV file in two stages. The first picks the columns
 * that apply to the device and fixes the texts taken from the translation table and the device;
 * the second writes the rows from those texts, back to front, through the family's writers. Both
 * stages must get the same family, since the chosen columns are kept as indices into its
 * csvColumns.
 */
#include "controllers/cloud_history/history_csv.h"

#include "controllers/cloud_history/history_family.h"
#include "models/device_model.h"
#include "translations/app_translations.h"
#include "utils/csv_util.h"

namespace
{

// Fills width characters from the right, so short values get leading zeros (7 in width 2 gives
// "07") and digits beyond the width would be dropped. Returns the position after them, where the
// caller puts its separator.
char* putDigits(char* at, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        at[i] = char('0' + value % 10);
        value /= 10;
    }
    return at + width;
}

QByteArray csvFieldBytes(const QString& text)
{
    QByteArray out;
    CsvUtil::appendField(out, text);
    return out;
}

}

void appendHistoryTime(QByteArray& out, const HistoryTime& time)
{
    const HistoryTime::WallTime t = time.isValid() ? time.wallTime() : HistoryTime::WallTime {};
    // Four digits hold only the years 1 to 9999; other years go through toString().
    if (t.year < 1 || t.year > 9999) {
        out.append(time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8());
        return;
    }
    // One append of the whole text: a million rows write one each.
    char text[19];
    char* p = putDigits(text, t.year, 4);
    *p++ = '-';
    p = putDigits(p, t.month, 2);
    *p++ = '-';
    p = putDigits(p, t.day, 2);
    *p++ = ' ';
    p = putDigits(p, t.hour, 2);
    *p++ = ':';
    p = putDigits(p, t.minute, 2);
    *p++ = ':';
    putDigits(p, t.second, 2);
    // The 19 characters have no terminating null, so the length is passed explicitly.
    out.append(text, qsizetype(sizeof text));
}

HistoryCsvTexts historyCsvTexts(
    const HistoryFamily& family, const DeviceModel& device, const HistoryResultContext& result)
{
    QStringList header;
    std::vector<int> columns;
    for (qsizetype i = 0; i < family.csvColumns.size(); ++i) {
        const HistoryCsvColumn& column = family.csvColumns[i];
        if (column.keep && !column.keep(device))
            continue;
        header << (column.resultHeader ? column.resultHeader(result) : column.header());
        columns.push_back(int(i));
    }
    // The initialisers are positional and five of them share a type, so a swap would compile and
    // put texts in the wrong cells. Id and name are quoted here once, not per row.
    return { header.join(QLatin1Char(',')).toUtf8(),
        { csvFieldBytes(device.deviceId), csvFieldBytes(device.deviceName), tr_("yes").toUtf8(),
            tr_("no").toUtf8(), tr_("disconnected").toUtf8(), result },
        std::move(columns) };
}

QByteArray buildHistoryCsv(const HistoryFamily& family, const std::vector<HistoryRow>& rows,
    const DeviceModel& device, const HistoryResultContext& result)
{
    return buildHistoryCsv(family, rows, historyCsvTexts(family, device, result));
}

QByteArray buildHistoryCsv(
    const HistoryFamily& family, const std::vector<HistoryRow>& rows, const HistoryCsvTexts& texts)
{
    const HistoryCsvContext& context = texts.context;
    QByteArray out;
    out.reserve(qsizetype(rows.size()) * 96 + 256);
    out.append("\xEF\xBB\xBF");
    out.append(texts.header);
    out.append('\n');
    const qsizetype start = out.size();
    // csvLine is not handed the list of chosen columns, so it serves only when none was dropped.
    // The indices are distinct, so equal counts prove that.
    const bool wholeLines = family.csvLine && texts.columns.size() == size_t(family.csvColumns.size());
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (wholeLines) {
            family.csvLine(out, *it, context);
        } else {
            bool first = true;
            for (const int column : texts.columns) {
                if (!first)
                    out.append(',');
                first = false;
                family.csvColumns[column].write(out, *it, context);
            }
        }
        out.append('\n');
        if (it == rows.rbegin()) {
            // The first line tells the size of the rest: a family of many
            // columns would otherwise copy the text as it doubles, again and again.
            const qsizetype line = out.size() - start;
            // With a first line of 400 bytes and 1000 rows this asks for 450 × 999 + 256 = 449806
            // bytes more. The loop has a row here, so size() - 1 cannot wrap.
            out.reserve(out.size() + (line + line / 8) * qsizetype(rows.size() - 1) + 256);
        }
    }
    return out;
}

namespace HistoryCsvCells
{

void csvTime(QByteArray& out, const HistoryRow& r, const HistoryCsvContext&)
{
    appendHistoryTime(out, r.time);
}
void csvId(QByteArray& out, const HistoryRow&, const HistoryCsvContext& c)
{
    out.append(c.deviceId);
}
void csvName(QByteArray& out, const HistoryRow&, const HistoryCsvContext& c)
{
    out.append(c.deviceName);
}
void csvMark(QByteArray& out, const HistoryRow& r, const HistoryCsvContext& c)
{
    out.append(r.isMarked ? c.yes : c.no);
}
void csvRemark(QByteArray& out, const HistoryRow& r, const HistoryCsvContext&)
{
    CsvUtil::appendField(out, r.remark);
}

}
