#pragma once

#include <QDateTime>
#include <QString>
#include <QVarLengthArray>

#include <optional>

// One reading of a period answer, in the display units of its family's value
// columns (same order). A value that gives no point (outside its valid range,
// an optional column absent without a stand-in) is NaN.
struct HistoryRow {
    QDateTime time; // local wall time, at that moment's fixed offset from UTC
    // Inline up to a battery pack's four quantities and 32 cells.
    QVarLengthArray<double, 36> values;
    bool isMarked = false; // the "sign" cell was a text, possibly empty
    QString remark; // that text
    // The family's channel group: bit i set when channel i had a value.
    quint32 presentChannels = 0;
};

// One point of a history series: the same shape in every family.
struct CloudDataPoint {
    QDateTime time;
    double value = 0;
    QString seriesLabel;
    bool isMarked = false;
};

// Records stored for one day ("stat_date" as sent, "yyyy-MM-dd").
struct DailyStat {
    QString statDate;
    qint64 recordCount = 0;
    bool operator==(const DailyStat&) const = default;
};

// The six ready-made texts of one statistics group.
struct HistoryStats {
    static inline const QString kNoTime = QStringLiteral("0000-00-00 00:00:00");
    QString count = QStringLiteral("0");
    QString average = QStringLiteral("0");
    QString min = QStringLiteral("0");
    QString minTime = kNoTime;
    QString max = QStringLiteral("0");
    QString maxTime = kNoTime;
    bool operator==(const HistoryStats&) const = default;
};
