#include "controllers/cloud_history/history_csv.h"

#include "controllers/cloud_history/history_family.h"
#include "translations/app_translations.h"

QString historyMarkCell(const HistoryRow& row)
{
    return row.isMarked ? tr_("yes") : tr_("no");
}

QString buildHistoryCsv(
    const HistoryFamily& family, const std::vector<HistoryRow>& rows, const DeviceModel& device)
{
    QString out;
    out.reserve(qsizetype(rows.size()) * 96 + 256);
    out.append(QChar(0xFEFF));
    QStringList header;
    for (const HistoryCsvColumn& column : family.csvColumns)
        header << column.header();
    out.append(header.join(QLatin1Char(',')));
    out.append(QLatin1Char('\n'));
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        bool first = true;
        for (const HistoryCsvColumn& column : family.csvColumns) {
            if (!first)
                out.append(QLatin1Char(','));
            first = false;
            out.append(column.cell(*it, device));
        }
        out.append(QLatin1Char('\n'));
    }
    return out;
}
