/*
 * Packs a QDateTime into an epoch count of milliseconds and a UTC offset, and turns the pair back
 * into a QDateTime or, by integer arithmetic alone, into calendar fields. The two calendar
 * conversions are inverses and must keep the same day shift and era length.
 */
#include "controllers/cloud_history/history_records.h"

HistoryTime::HistoryTime(const QDateTime& time)
{
    // An invalid date-time leaves the defaults in place, and m_msecs at kInvalid is what isValid()
    // tests.
    if (time.isValid()) {
        m_msecs = time.toMSecsSinceEpoch();
        m_offset = time.offsetFromUtc();
    }
}

QDateTime HistoryTime::toDateTime() const
{
    if (!isValid())
        return {};
    return QDateTime::fromMSecsSinceEpoch(m_msecs, Qt::OffsetFromUTC, m_offset);
}

// The civil-calendar conversions count years from March, so that a leap day
// ends its year, in eras of 400 years (146,097 days).
qint64 HistoryTime::daysSinceEpoch(int year, int month, int day)
{
    const qint64 y = qint64(year) - (month <= 2 ? 1 : 0);
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yearOfEra = y - era * 400;
    // Days since 1 March: that date gives 0, 1 January gives 306.
    const qint64 dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1970-01-01 the era is 4 and dayOfEra 135,080: 584,388 + 135,080 - 719,468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

HistoryTime::WallTime HistoryTime::wallTime() const
{
    constexpr qint64 kMSecsPerDay = 86400000;
    const qint64 wall = m_msecs + qint64(m_offset) * 1000;
    // Rounds down, where plain division would round towards zero: a wall of -1 gives day -1 and
    // 86,399,999 ms, which is 23:59:59.999.
    const qint64 days = wall >= 0 ? wall / kMSecsPerDay : (wall + 1) / kMSecsPerDay - 1;
    const qint64 msOfDay = wall - days * kMSecsPerDay;
    const qint64 z = days + 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 dayOfEra = z - era * 146097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 monthFromMarch = (5 * dayOfYear + 2) / 153;
    WallTime t;
    t.day = int(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    t.month = int(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    t.year = int(yearOfEra + era * 400 + (t.month <= 2 ? 1 : 0));
    t.hour = int(msOfDay / 3600000);
    t.minute = int(msOfDay / 60000 % 60);
    t.second = int(msOfDay / 1000 % 60);
    t.msec = int(msOfDay % 1000);
    return t;
}
