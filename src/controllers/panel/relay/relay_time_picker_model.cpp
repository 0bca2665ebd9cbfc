/*
 * Turns a relay schedule into three picker columns and back again. The constructor copies the
 * schedule's values into row indices, setIndex moves them, and finalTime writes them over the
 * original schedule. One table, read through field(), decides which schedule field a column edits
 * for the current repeat; widths, row ranges, labels and the final write follow from it, so they
 * agree on what a column means.
 */
#include "controllers/panel/relay/relay_time_picker_model.h"

#include "translations/app_translations.h"

namespace
{

// The case numbers follow the order of the private enum Field, which the constructor casts to int;
// reordering that enum means changing them too.
int relayPickerValueOf(const RelaySchedule& s, int field)
{
    switch (field) {
    case 1:
        return s.day;
    case 2:
        return s.second; // a weekly task's weekday
    case 3:
        return s.hour;
    case 4:
        return s.minute;
    case 5:
        return s.second;
    default:
        return 0;
    }
}

}

RelayTimePickerModel::RelayTimePickerModel(
    RelayRepeat repeat, RelaySchedule initial, std::optional<QLocale> language)
    : m_repeat(repeat)
    , m_initial(initial)
    , m_language(std::move(language))
{
    // For a weekly task at 08:30 whose seconds hold 3, this gives the rows 3, 8 and 30. A column
    // without a field gets 0 here, which the lines below replace with the hour or minute.
    for (int c = 0; c < kColumns; ++c)
        m_index[c] = relayPickerValueOf(initial, int(field(c)));
    // Hidden columns keep the values the visible ones do not cover.
    if (repeat == RelayRepeat::hourly || repeat == RelayRepeat::minutely)
        m_index[0] = initial.hour;
    if (repeat == RelayRepeat::minutely)
        m_index[1] = initial.minute;
}

RelayTimePickerModel::Field RelayTimePickerModel::field(int column) const
{
    static const Field table[][kColumns] = {
        { Field::day, Field::hour, Field::minute }, // monthly
        { Field::weekday, Field::hour, Field::minute }, // weekly
        { Field::hour, Field::minute, Field::second }, // daily
        { Field::none, Field::minute, Field::second }, // hourly
        { Field::none, Field::none, Field::second }, // minutely
    };
    // Daily is the fallback row, so once and yearly would get its columns as well.
    int row = 2;
    switch (m_repeat) {
    case RelayRepeat::monthly:
        row = 0;
        break;
    case RelayRepeat::weekly:
        row = 1;
        break;
    case RelayRepeat::hourly:
        row = 3;
        break;
    case RelayRepeat::minutely:
        row = 4;
        break;
    default:
        break;
    }
    // A column outside 0-2 counts as having no field, which gives it width 0 and an empty row
    // range.
    return column >= 0 && column < kColumns ? table[row][column] : Field::none;
}

int RelayTimePickerModel::width(int column) const
{
    const Field f = field(column);
    if (f == Field::none)
        return 0;
    if (m_repeat == RelayRepeat::weekly && column == 0)
        return 2;
    if ((m_repeat == RelayRepeat::daily || m_repeat == RelayRepeat::hourly) && column == 1)
        return 2;
    return 1;
}

int RelayTimePickerModel::firstRow(int column) const
{
    const Field f = field(column);
    // With none, the first row is 1 and the last 0, so a loop from first to last does nothing.
    return f == Field::day || f == Field::weekday ? 1 : f == Field::none ? 1 : 0;
}

int RelayTimePickerModel::lastRow(int column) const
{
    switch (field(column)) {
    case Field::day:
        return 31;
    case Field::weekday:
        return 7;
    case Field::hour:
        return 23;
    case Field::minute:
    case Field::second:
        return 59;
    case Field::none:
        break;
    }
    return 0;
}

QString RelayTimePickerModel::text(const QString& key) const
{
    return m_language ? AppTranslations::lookupIn(*m_language, key) : tr_(key);
}

QString RelayTimePickerModel::label(int column, int row) const
{
    // Days and weekdays start at 1, so row 0 of a weekly task ends here with an empty label.
    if (row < firstRow(column) || row > lastRow(column))
        return {};
    const QString number = QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0'));
    switch (field(column)) {
    case Field::day:
        return number + text(QStringLiteral("day_unit"));
    case Field::weekday:
        return text(QString::fromLatin1(RelayTimerCodec::weekdayKey(row)));
    case Field::hour:
        return number + text(QStringLiteral("hour_unit"));
    case Field::minute:
        return number + text(QStringLiteral("minute_unit"));
    case Field::second:
        return number + text(QStringLiteral("second_unit"));
    case Field::none:
        break;
    }
    return {};
}

QString RelayTimePickerModel::leftDivider() const
{
    return m_repeat == RelayRepeat::weekly ? QStringLiteral("|") : QString();
}

QString RelayTimePickerModel::rightDivider() const
{
    return m_repeat == RelayRepeat::hourly ? QStringLiteral(":") : QString();
}

void RelayTimePickerModel::setIndex(int column, int row)
{
    // Hidden columns ignore the call. The row itself is not checked against firstRow and lastRow,
    // so the caller must pass one in range.
    if (column >= 0 && column < kColumns && !isHidden(column))
        m_index[column] = row;
}

RelaySchedule RelayTimePickerModel::finalTime() const
{
    // Starting from the original schedule keeps the fields no column edits: a weekly task dated 15
    // June still has month 6 and day 15 after another weekday is picked.
    RelaySchedule s = m_initial;
    for (int c = 0; c < kColumns; ++c) {
        switch (field(c)) {
        case Field::day:
            s.day = m_index[c];
            break;
        case Field::weekday:
            s.second = m_index[c];
            break;
        case Field::hour:
            s.hour = m_index[c];
            break;
        case Field::minute:
            s.minute = m_index[c];
            break;
        case Field::second:
            s.second = m_index[c];
            break;
        case Field::none:
            break;
        }
    }
    // Monthly records carry a seconds byte but the picker has no column for it; without this the
    // task's former seconds would remain.
    if (m_repeat == RelayRepeat::monthly)
        s.second = 0;
    return s;
}
