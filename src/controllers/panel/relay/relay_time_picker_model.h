#pragma once

#include "controllers/panel/relay/relay_timer_codec.h"

#include <QLocale>
#include <QString>

#include <optional>

// The three-column time picker of the relay timer tasks that do not run once
// or yearly. A row's index is the value it stands for (row 5 of the hour
// column is 05 o'clock); the columns start on the task's values and the
// picker moves them. A hidden column (width 0) has no rows and keeps its
// value.
//
//   repeat    left             middle        right         widths   final time
//   monthly   day 1-31         hour 0-23     minute 0-59   1:1:1    day, hour, minute, second 0
//   weekly    weekday 1-7      hour 0-23     minute 0-59   2:1:1    hour, minute, weekday as second
//   daily     hour 0-23        minute 0-59   second 0-59   1:2:1    hour, minute, second
//   hourly    (hour)           minute 0-59   second 0-59   0:2:1    minute, second
//   minutely  (hour)           (minute)      second 0-59   0:0:1    second
//
// The picked day stays as picked even where the task's month lacks it, and
// the fields a repeat does not use are left as they were. The weekday column
// starts on the task's seconds: 0 (a task just turned weekly) is a row
// without a label, and stays 0 unless a day is chosen.
class RelayTimePickerModel
{
public:
    // `language`: the picker's language (its labels and buttons), whatever
    // the interface's; none: the interface's.
    RelayTimePickerModel(
        RelayRepeat repeat, RelaySchedule initial, std::optional<QLocale> language = std::nullopt);
    // A key's text in the picker's language.
    QString text(const QString& key) const;

    static constexpr int kColumns = 3;
    int width(int column) const;
    bool isHidden(int column) const { return width(column) == 0; }
    // The rows a column offers (first > last for a hidden one).
    int firstRow(int column) const;
    int lastRow(int column) const;
    // "05 Day", "Monday", "23 Hr"; empty outside the column's rows.
    QString label(int column, int row) const;
    // Shown between the left and the middle column, and between the middle
    // and the right one.
    QString leftDivider() const;
    QString rightDivider() const;

    int index(int column) const { return m_index[column]; }
    void setIndex(int column, int row);
    RelaySchedule finalTime() const;

private:
    enum class Field { none, day, weekday, hour, minute, second };
    Field field(int column) const;

    RelayRepeat m_repeat;
    RelaySchedule m_initial;
    std::optional<QLocale> m_language;
    int m_index[kColumns];
};
