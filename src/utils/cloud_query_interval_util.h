#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>

#include <chrono>

// The span of a history query and the interval the service answers it with,
// as texts for the user (current translation locale).
//
// The interval rule, each bound included in the finer step: up to 1 h "1s",
// 12 h "10s", 3 days "1m", 10 days "10m", longer "60m".
class CloudQueryIntervalUtil
{
public:
    // {"time": span text, "interval": interval text}; an end not after the
    // start gives the "end_time_must_be_greater" text and an empty interval.
    // Spans under a minute count as one minute.
    static QMap<QString, QString> getQueryTotalTimeAndInterval(const QDateTime& start, const QDateTime& end);
    // The interval code for a span in seconds (s > 0).
    static QString intervalCode(double seconds);
    // The translated text of an interval code; other codes come back unchanged.
    static QString getIntervalText(const QString& code);
    // Days, hours and minutes (seconds dropped), each only when above 0, joined
    // without separators ("1D2h30min"); "0" + minute unit when all are 0.
    static QString formatTotalDuration(std::chrono::seconds duration);
};
