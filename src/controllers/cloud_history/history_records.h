#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <compare>
#include <limits>
#include <optional>

// The instant of a reading and the offset from UTC its wall time was read at,
// as plain numbers: Qt keeps a date-time at a fixed offset in an allocation of
// its own, which a million rows would each pay for. The QDateTime, at that same
// offset, is made where a time is shown, exported or charted; comparing and
// ordering read the instant alone, as QDateTime's do.
class HistoryTime
{
public:
    HistoryTime() = default;
    // The instant and offset of a date-time; an invalid one stays invalid.
    HistoryTime(const QDateTime& time); // NOLINT(google-explicit-constructor): rows are given QDateTimes
    static HistoryTime fromMSecsSinceEpoch(qint64 msecs, int offsetSeconds)
    {
        HistoryTime t;
        t.m_msecs = msecs;
        t.m_offset = offsetSeconds;
        return t;
    }
    // A date of the Gregorian calendar and a time of day, as a clock shows
    // them: years count from 1 (the year before 1 is 0 here, not Qt's -1).
    struct WallTime {
        int year = 0, month = 0, day = 0;
        int hour = 0, minute = 0, second = 0, msec = 0;
    };
    // Days from 1970-01-01 to a date (day 0 that one, negative before).
    static qint64 daysSinceEpoch(int year, int month, int day);
    // The wall time of a valid time at its offset.
    WallTime wallTime() const;

    bool isValid() const { return m_msecs != kInvalid; }
    qint64 toMSecsSinceEpoch() const { return isValid() ? m_msecs : QDateTime().toMSecsSinceEpoch(); }
    int offsetFromUtc() const { return m_offset; }
    QDateTime toDateTime() const;
    QString toString(const QString& format) const { return toDateTime().toString(format); }
    QString toString(Qt::DateFormat format = Qt::TextDate) const { return toDateTime().toString(format); }

    // An invalid time equals another and comes before every valid one.
    friend bool operator==(const HistoryTime& a, const HistoryTime& b) { return a.m_msecs == b.m_msecs; }
    friend std::strong_ordering operator<=>(const HistoryTime& a, const HistoryTime& b)
    {
        return a.m_msecs <=> b.m_msecs;
    }

private:
    static constexpr qint64 kInvalid = std::numeric_limits<qint64>::min();
    qint64 m_msecs = kInvalid;
    int m_offset = 0;
};

// One reading of a period answer, in the display units of its family's value
// columns (same order). A value that gives no point (outside its valid range,
// an optional column absent without a stand-in) is NaN.
struct HistoryRow {
    HistoryTime time; // local wall time, at that moment's fixed offset from UTC
    // Inline up to four, which most families need: a million rows then fit
    // in a fraction of the memory to fault in and zero, and the families of
    // many columns (a pack's cells, three phases) hold theirs in one block.
    QVarLengthArray<double, 4> values;
    QString remark; // the text of the "sign" cell
    // Where the reading names its series itself (a transmitter's channel
    // says volts or milliamperes): per plotted series its points' label and
    // its unit; a missing or empty entry is the column's own.
    QStringList seriesLabels;
    QStringList seriesUnits;
    // The family's channel group: bit i set when channel i had a value.
    quint32 presentChannels = 0;
    // The decimals the reading's converted value is written with.
    int decimals = 0;
    // (The small members last, packed together.)
    bool isMarked = false; // the "sign" cell was a text (remark), possibly empty
    // An overload (a multimeter's "O.L"): kept as a row, its value NaN, so it
    // gives no point and takes no part in the statistics.
    bool overRange = false;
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
    HistoryTime time;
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
