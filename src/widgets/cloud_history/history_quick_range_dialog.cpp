/*
 * Works out the start and end time of each quick-range entry and offers the entries in a modal
 * dialog. The range functions depend on their arguments alone: the caller passes the clock, so the
 * same entry and the same `now` give the same range. A tap goes through choose(), which hands the
 * range to the target's setRange and then accepts; the close button rejects and leaves the range
 * alone. The remembered range is read while the dialog is built, for the bottom line, and again
 * when its own entry is tapped.
 */
#include "widgets/cloud_history/history_quick_range_dialog.h"
#include "widgets/dialog_host.h"

#include "platform/screen_util.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/cloud_history/history_style.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeZone>
#include <QVBoxLayout>

#include <cmath>

namespace
{

constexpr qint64 kHourMs = 3600LL * 1000;
// A fixed 86,400,000 ms, so a window of days moves along the time line and not along the calendar.
constexpr qint64 kDayMs = 24 * kHourMs;

const QString kRangePattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Midnight of a day, in the time zone of `like` (local time for a local clock).
QDateTime midnight(const QDate& day, const QDateTime& like)
{
    // A QDateTime made from a date and a time alone is in local time, so a clock in a named zone
    // has to pass its zone on; otherwise the result would be another instant than that zone's
    // midnight.
    return like.timeSpec() == Qt::TimeZone ? QDateTime(day, QTime(0, 0), like.timeZone())
                                           : QDateTime(day, QTime(0, 0));
}

QDateTime startOfDay(const QDateTime& now)
{
    return midnight(now.date(), now);
}

}

HistoryRange historyRollingRange(int amount, DurationType unit, const QDateTime& now)
{
    // 30 days come to 2,592,000,000 ms, more than a 32-bit int holds, so the product is taken in
    // 64 bits.
    const qint64 span = qint64(amount) * (unit == DurationType::hours ? kHourMs : kDayMs);
    return { now.addMSecs(-span), now };
}

HistoryRange historyQuickRange(HistoryQuickRange entry, const QDateTime& now)
{
    switch (entry) {
    case HistoryQuickRange::Hour1:
        return historyRollingRange(1, DurationType::hours, now);
    case HistoryQuickRange::Hours24:
        return historyRollingRange(24, DurationType::hours, now);
    case HistoryQuickRange::Days7:
        return historyRollingRange(7, DurationType::days, now);
    case HistoryQuickRange::Days30:
        return historyRollingRange(30, DurationType::days, now);
    // Last has no range of its own here and gives the same as Today; choose() handles it before it
    // gets this far.
    case HistoryQuickRange::Today:
    case HistoryQuickRange::Last:
        return { startOfDay(now), now };
    // Qt counts the days from Monday = 1 to Sunday = 7: a Thursday goes back 4 - 1 = 3 days, a
    // Monday none.
    case HistoryQuickRange::ThisWeek:
        // Whole 24-hour steps back from today's midnight, as the rolling windows.
        return { startOfDay(now).addMSecs(-qint64(now.date().dayOfWeek() - 1) * kDayMs), now };
    // Built from the calendar date, since months differ in length and no fixed number of days
    // leads back to the 1st.
    case HistoryQuickRange::ThisMonth:
        return { midnight(QDate(now.date().year(), now.date().month(), 1), now), now };
    }
    // Reached only by a value outside the enumeration, which gives an empty range ending at now.
    return { now, now };
}

// The target's now and setRange must be filled, as choose() calls them without a test; lastRange
// may be left empty. Texts, colours and sizes are read once here.
HistoryQuickRangeDialog::HistoryQuickRangeDialog(
    HistoryRangeTarget target, QWidget* parent, HistoryDialogForm form)
    : QDialog(parent)
    , m_target(std::move(target))
{
    setObjectName(QStringLiteral("historyQuickRangeDialog"));
    setModal(true);
    DialogHost::setCornerRadius(this, 16);
    setFixedWidth(form == HistoryDialogForm::Phone ? ScreenUtil::screenSize().width() : 500);
    const AppThemeExtension& ext = AppThemeExtension::current();
    // The phone's dialog takes every size adapted to the screen.
    const bool phone = form == HistoryDialogForm::Phone;
    // Spaced: 24 inside and between the parts, 12 between the rows, the
    // title at 18 and the last line at 13.
    const bool spaced = form == HistoryDialogForm::Spaced;
    // One converter each for text, widths and heights. Off the phone they return the number
    // unchanged, so the same layout code serves all the forms.
    const auto text = [phone](int size) { return phone ? ScreenUtil::spPx(size) : size; };
    const auto across = [phone](int size) { return phone ? ScreenUtil::wPx(size) : size; };
    const auto down = [phone](int size) { return phone ? ScreenUtil::hPx(size) : size; };

    // Calling an empty std::function throws, hence the test; a page without the callback is
    // treated like one with no remembered range.
    if (const auto last = m_target.lastRange ? m_target.lastRange() : std::nullopt)
        m_bottomLine = tr_("last_query_range")
                           .replace(QStringLiteral("@start"), last->first.toString(kRangePattern))
                           .replace(QStringLiteral("@end"), last->second.toString(kRangePattern));
    else
        m_bottomLine = tr_("last_query_no_record");

    auto* column = new QVBoxLayout(this);
    if (spaced)
        column->setContentsMargins(24, 24, 24, 24);
    else
        column->setContentsMargins(across(20), down(16), across(20), down(16));
    column->setSpacing(spaced ? 24 : down(12));
    auto* titleRow = new QHBoxLayout();
    titleRow->addWidget(HistoryStyle::label(QString::fromUtf8("⚡"), text(18), this, false, ext.accentColor));
    titleRow->addWidget(
        HistoryStyle::label(tr_("quick_select_datetime"), spaced ? 18 : text(16), this, true), 1);
    auto* close = new QPushButton(QString::fromUtf8("✕"), this);
    close->setObjectName(QStringLiteral("quickRangeClose"));
    close->setFlat(true);
    close->setStyleSheet(QStringLiteral("color: %1; border: none; font-size: %2px;")
                             .arg(HistoryStyle::alpha(ext.textColor, 0.5))
                             .arg(text(16)));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    titleRow->addWidget(close);
    column->addLayout(titleRow);

    // The order must stay that of HistoryQuickRange: the loop below casts the index to the entry,
    // and entryButton() finds the button by the same number.
    static const char* const keys[] = { "within_1_hour", "within_24_hours", "within_7_days", "within_30_days",
        "last_time", "today", "this_week", "this_month" };
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(across(8));
    grid->setVerticalSpacing(spaced ? 12 : down(8));
    for (int i = 0; i < 8; ++i) {
        auto* b = new QPushButton(tr_(QString::fromLatin1(keys[i])), this);
        b->setObjectName(QStringLiteral("quickEntry"));
        b->setStyleSheet(
            QStringLiteral("#quickEntry { background: %1; color: %2; border: none; border-radius: %3px;"
                           " padding: %4px 0px; font-size: %5px; }")
                .arg(cssColor(ext.buttonBackgroundColor), cssColor(ext.headerForegroundColor))
                .arg(phone ? int(std::lround(ScreenUtil::r(8))) : 8)
                .arg(down(12))
                .arg(text(13)));
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        const auto entry = HistoryQuickRange(i);
        // The entry is captured by value, as the loop variable is gone by the time of a tap.
        connect(b, &QPushButton::clicked, this, [this, entry] { choose(entry); });
        // Two rows of four: index 5, Today, lands in row 1, column 1.
        grid->addWidget(b, i / 4, i % 4);
        m_buttons.append(b);
    }
    column->addLayout(grid);
    auto* bottom = HistoryStyle::label(m_bottomLine, spaced ? 13 : text(12), this, false, [&] {
        QColor c = ext.textColor;
        c.setAlphaF(0.7f);
        return c;
    }());
    bottom->setObjectName(QStringLiteral("quickRangeBottomLine"));
    bottom->setAlignment(Qt::AlignCenter);
    column->addWidget(bottom);
}

QPushButton* HistoryQuickRangeDialog::entryButton(HistoryQuickRange entry) const
{
    // value() gives a null pointer for an index outside the list.
    return m_buttons.value(int(entry));
}

void HistoryQuickRangeDialog::choose(HistoryQuickRange entry)
{
    if (entry == HistoryQuickRange::Last) {
        // Read afresh, so the range applied can be newer than the one in the bottom line.
        const auto last = m_target.lastRange ? m_target.lastRange() : std::nullopt;
        // Nothing is set and the dialog stays open, so that another entry can be picked.
        if (!last) {
            ToastUtil::showInfo(tr_("no_query_record"));
            return;
        }
        m_target.setRange(last->first, last->second);
        accept();
        return;
    }
    // The clock is read at the tap, not at opening, so the range ends when the user chose it.
    const HistoryRange r = historyQuickRange(entry, m_target.now());
    // Set before accept(), so that whoever reacts to the closing dialog finds the new range in
    // place.
    m_target.setRange(r.first, r.second);
    accept();
}
