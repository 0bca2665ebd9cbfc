/*
 * Turns two points in time into display texts for the length between them and the matching
 * interval. getQueryTotalTimeAndInterval() measures the span, and the other methods turn it into a
 * code, the code's translation and the length text. Texts are translated during the call, so maps
 * already returned keep their language when the locale changes.
 */
#include "utils/cloud_query_interval_util.h"

#include "translations/app_translations.h"

#include <cmath>

QMap<QString, QString> CloudQueryIntervalUtil::getQueryTotalTimeAndInterval(
    const QDateTime& start, const QDateTime& end)
{
    // Whole seconds of each end (integer division of the milliseconds), as Dart's ~/ does.
    const double span = double(end.toMSecsSinceEpoch() / 1000) - double(start.toMSecsSinceEpoch() / 1000);
    // Two ends within the same second also land here: 1.0 s and 1.9 s give span 0.
    if (span <= 0)
        return { { QStringLiteral("time"), tr_("end_time_must_be_greater") },
            { QStringLiteral("interval"), QString() } };
    // Only the shown length is raised to a minute; the interval comes from the raw span.
    const qint64 seconds = span < 60 ? 60 : qint64(std::floor(span));
    return { { QStringLiteral("time"), formatTotalDuration(std::chrono::seconds(seconds)) },
        { QStringLiteral("interval"), getIntervalText(intervalCode(span)) } };
}

QString CloudQueryIntervalUtil::intervalCode(double s)
{
    // Bounds must be tested in rising order: 3600 gives "1s", 3601 gives "10s".
    if (s <= 3600)
        return QStringLiteral("1s");
    if (s <= 43200)
        return QStringLiteral("10s");
    if (s <= 259200)
        return QStringLiteral("1m");
    if (s <= 864000)
        return QStringLiteral("10m");
    return QStringLiteral("60m");
}

QString CloudQueryIntervalUtil::getIntervalText(const QString& code)
{
    if (code == QLatin1String("1s"))
        return tr_("interval_1_second");
    if (code == QLatin1String("10s"))
        return tr_("interval_10_seconds");
    if (code == QLatin1String("1m"))
        return tr_("interval_1_minute");
    if (code == QLatin1String("10m"))
        return tr_("interval_10_minutes");
    if (code == QLatin1String("60m"))
        return tr_("interval_1_hour");
    return code;
}

QString CloudQueryIntervalUtil::formatTotalDuration(std::chrono::seconds duration)
{
    const qint64 total = duration.count();
    const qint64 days = total / 86400;
    // The remainder drops what the days already hold: 90061 s gives 1 day, 1 hour and 1 minute.
    const qint64 hours = (total / 3600) % 24;
    const qint64 minutes = (total / 60) % 60;
    QString out;
    if (days > 0)
        out += QString::number(days) + tr_("day_unit_short");
    if (hours > 0)
        out += QString::number(hours) + tr_("duration_hour_unit_short");
    if (minutes > 0)
        out += QString::number(minutes) + tr_("duration_minute_unit_short");
    if (out.isEmpty())
        out = QStringLiteral("0") + tr_("duration_minute_unit_short");
    return out;
}
