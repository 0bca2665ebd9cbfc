#pragma once

#include "widgets/cloud_history/history_style.h"
#include <QDateTime>

#include <QDialog>

#include <functional>
#include <optional>
#include <utility>

class QPushButton;

// The unit of a rolling window: exact hours and 24-hour days.
enum class DurationType { hours, days };

// The entries of the quick-range dialog, in their order on screen.
enum class HistoryQuickRange { Hour1, Hours24, Days7, Days30, Last, Today, ThisWeek, ThisMonth };

using HistoryRange = std::pair<QDateTime, QDateTime>;

// The range an entry sets at `now` (Last excepted: it restores a saved range).
// Rolling windows subtract exact spans on the time line (across a clock change
// the start's wall clock differs by an hour); today, this week (from Monday)
// and this month start at local midnight; all end at now.
HistoryRange historyQuickRange(HistoryQuickRange entry, const QDateTime& now);
HistoryRange historyRollingRange(int amount, DurationType unit, const QDateTime& now);

// What the dialog works on: the page's clock, its range fields and its
// remembered range. Every history page, whatever it records, fills these.
struct HistoryRangeTarget {
    std::function<QDateTime()> now;
    // Sets the start, then the end.
    std::function<void(const QDateTime& start, const QDateTime& end)> setRange;
    std::function<std::optional<HistoryRange>()> lastRange;
};

// Fills a history page's query range with one tap: four rolling windows, the
// range of the last successful query and three calendar periods. An entry
// sets the range and closes the dialog; it never starts a query. The bottom
// line shows the remembered range as it was when the dialog opened.
class HistoryQuickRangeDialog : public QDialog
{
    Q_OBJECT
public:
    // The desktop's is 500 px wide, the phone's as wide as the screen.
    HistoryQuickRangeDialog(HistoryRangeTarget target, QWidget* parent = nullptr,
        HistoryDialogForm form = HistoryDialogForm::Desktop);

    QPushButton* entryButton(HistoryQuickRange entry) const;
    QString bottomLine() const { return m_bottomLine; }
    void choose(HistoryQuickRange entry);

private:
    HistoryRangeTarget m_target;
    QString m_bottomLine;
    QList<QPushButton*> m_buttons;
};
