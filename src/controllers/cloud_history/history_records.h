#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <optional>

// One reading of a period answer, in the display units of its family's value
// columns (same order). A value that gives no point (outside its valid range,
// an optional column absent without a stand-in) is NaN.
struct HistoryRow {
    QDateTime time; // local wall time, at that moment's fixed offset from UTC
    // Inline up to four, which most families need: a million rows then fit
    // in a fraction of the memory to fault in and zero, and the families of
    // many columns (a pack's cells, three phases) hold theirs in one block.
    QVarLengthArray<double, 4> values;
    bool isMarked = false; // the "sign" cell was a text, possibly empty
    QString remark; // that text
    // The family's channel group: bit i set when channel i had a value.
    quint32 presentChannels = 0;
    // An overload (a multimeter's "O.L"): kept as a row, its value NaN, so it
    // gives no point and takes no part in the statistics.
    bool overRange = false;
    // Where the reading names its series itself (a transmitter's channel
    // says volts or milliamperes): per plotted series its points' label and
    // its unit; a missing or empty entry is the column's own.
    QStringList seriesLabels;
    QStringList seriesUnits;
    // The decimals the reading's converted value is written with.
    int decimals = 0;
};

// What the texts of one result depend on beyond its readings: the query
// option its query sent (a multimeter's measuring function), and for a series
// whose rows carry decimals, those of the last row of the answer with a value
// for it. A result keeps its own: an option picked later goes with the next
// query.
struct HistoryResultContext {
    int option = 0;
    int decimals = 0;
    bool operator==(const HistoryResultContext&) const = default;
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
