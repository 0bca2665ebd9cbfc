/*
 * Turns per-day record counts into chart columns: each date text is parsed first, and only a valid
 * date yields a column and can raise the largest count.
 */
#include "controllers/cloud_history/history_daily_data.h"

#include <QDebug>
#include <QRegularExpression>

#include <algorithm>

std::optional<QDate> lenientDate(const QString& text)
{
    static const QRegularExpression numbers(
        QStringLiteral("^\\s*(\\d{1,4})\\D+(\\d{1,2})\\D+(\\d{1,2})\\s*$"));
    const auto m = numbers.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // 2024-13-32 starts at 2024-01-01, moves 12 months to 2025-01-01, then 31 days to 2025-02-01.
    // Year 0 gives an invalid date rather than none, so the caller has to check isValid() as well.
    const int year = m.captured(1).toInt(), month = m.captured(2).toInt(), day = m.captured(3).toInt();
    // Month and day run over as a calendar does (month 13: January of the next year).
    return QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
}

DailyChartData buildDailyChartData(const std::vector<DailyStat>& stats)
{
    DailyChartData out;
    for (const DailyStat& s : stats) {
        const std::optional<QDate> date = lenientDate(s.statDate);
        if (!date || !date->isValid()) {
            qDebug().noquote() << QString::fromUtf8("日期解析失败: ") + s.statDate + QStringLiteral(", ")
                    + QStringLiteral("not a yyyy-MM-dd date");
            continue;
        }
        out.points.append({ s.recordCount, date->toString(QStringLiteral("MM-dd")), *date });
        out.largest = std::max(out.largest, s.recordCount);
    }
    return out;
}

QString dailyColumnLabel(double value)
{
    if (value <= 0.1)
        return {};
    const qint64 n = qint64(value);
    if (n < 1000)
        return QString::number(n);
    // Thousands are rounded, not cut: 1960 gives "2.0K+".
    return QString::number(double(n) / 1000.0, 'f', 1) + QStringLiteral("K+");
}
