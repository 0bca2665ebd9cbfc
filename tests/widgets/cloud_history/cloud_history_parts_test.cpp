// The history page's building blocks that need no service: quick ranges on a
// fixed clock, the picker's language and value, the daily chart's columns,
// the chart's thinning and the table's cells and colours.
#include "controllers/cloud_history/history_csv.h"
#include "controllers/cloud_history/history_family.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/cloud_history/history_daily_chart.h"
#include "widgets/cloud_history/history_date_time_picker.h"
#include "widgets/cloud_history/history_quick_range_dialog.h"
#include "widgets/cloud_history/history_table_model.h"
#include "widgets/cloud_history/history_waveform_section.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>

namespace cloud_history_parts_test
{

namespace
{

// No zone is given, so these are local times. Parts left out are zero: at(2026, 3, 1, 10) is ten
// o'clock sharp, and at(2026, 3, 2) is the midnight that opens that day.
QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

}

TEST(HistoryQuickRanges, EntriesOnAFixedClock)
{
    using E = HistoryQuickRange;
    struct Case {
        const char* what;
        E entry;
        QDateTime now, start;
    };
    const QDateTime monday = at(2026, 3, 2, 9, 15, 30); // a Monday
    // The last day of the week that began on Monday the 2nd. ThisWeek must reach back six days
    // from here; a week counted from Sunday would start on the 8th instead and fail the case.
    const QDateTime sunday = at(2026, 3, 8, 18, 0);
    const QDateTime first = at(2026, 4, 1, 7, 45);
    const Case cases[] = {
        { "1 h", E::Hour1, monday, monday.addSecs(-3600) },
        { "24 h", E::Hours24, monday, monday.addSecs(-86400) },
        { "7 d", E::Days7, monday, monday.addSecs(-7 * 86400) },
        { "30 d", E::Days30, monday, monday.addSecs(-30 * 86400) },
        { "today", E::Today, monday, at(2026, 3, 2) },
        { "week on a Monday", E::ThisWeek, monday, at(2026, 3, 2) },
        { "week on a Sunday", E::ThisWeek, sunday, at(2026, 3, 2) },
        { "month on the 1st", E::ThisMonth, first, at(2026, 4, 1) },
        { "month mid-month", E::ThisMonth, sunday, at(2026, 3, 1) },
    };
    for (const Case& c : cases) {
        // The clock is passed in rather than read, so both ends can be compared exactly. Whatever
        // the entry, the range must end at the given moment itself, not at the end of its day.
        const HistoryRange r = historyQuickRange(c.entry, c.now);
        EXPECT_EQ(r.first, c.start) << c.what;
        EXPECT_EQ(r.second, c.now) << c.what;
    }
    // Across the spring clock change whole 24-hour days leave the wall clock an hour apart.
    const QTimeZone berlin("Europe/Berlin");
    // The rest needs the system's time zone data, so the test stops here if Berlin can't be
    // resolved.
    ASSERT_TRUE(berlin.isValid());
    // Berlin's clocks went forward on 29 March 2026. Noon on the 30th is 10:00 UTC, and seven
    // times 24 hours earlier is 10:00 UTC on the 23rd, when Berlin still stood at 11:00. Counting
    // calendar days would give 12:00 and a span one hour short.
    const QDateTime afterChange(QDate(2026, 3, 30), QTime(12, 0), berlin);
    const QDateTime start = historyQuickRange(E::Days7, afterChange).first;
    EXPECT_EQ(afterChange.toMSecsSinceEpoch() - start.toMSecsSinceEpoch(), 7 * 86400000LL);
    EXPECT_EQ(start.toTimeZone(berlin).time(), QTime(11, 0));
}

TEST(HistoryQuickRanges, DialogSetsTheRangeOrTellsThereIsNoLastOne)
{
    // The bottom line is compared with English text further down, so the language is fixed first
    // and handed back at the end, as it is shared by the whole process.
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    const QDateTime now = at(2026, 3, 4, 10, 0);
    std::optional<HistoryRange> saved;
    QList<HistoryRange> set;
    // The callbacks capture the locals by reference: changing saved later changes what lastRange
    // answers, and each range a dialog sets lands in the list.
    HistoryRangeTarget target { .now = [&] { return now; },
        .setRange =
            [&](const QDateTime& s, const QDateTime& e) {
                set.append({ s, e });
            },
        .lastRange = [&] { return saved; } };
    {
        HistoryQuickRangeDialog dialog(target);
        dialog.show();
        EXPECT_EQ(dialog.bottomLine(), tr_("last_query_no_record"));
        // With no saved range, Last must neither call setRange nor close the dialog, so the user
        // can still pick another entry in it.
        dialog.choose(HistoryQuickRange::Last);
        EXPECT_TRUE(set.isEmpty());
        EXPECT_TRUE(dialog.isVisible()); // stays open
        // A real click rather than choose(), which covers the button's wiring too. A range that
        // can be set is passed on once and closes the dialog.
        dialog.entryButton(HistoryQuickRange::Today)->click();
        ASSERT_EQ(set.size(), 1);
        EXPECT_EQ(set[0], HistoryRange(at(2026, 3, 4), now));
        EXPECT_FALSE(dialog.isVisible());
    }
    // Odd seconds on both ends show that the last range is displayed and set again to the second,
    // not rounded to minutes. A second dialog is built, now that there is a range to show.
    saved = HistoryRange(at(2026, 3, 1, 8, 0, 5), at(2026, 3, 1, 9, 30, 59));
    HistoryQuickRangeDialog dialog(target);
    dialog.show();
    EXPECT_EQ(dialog.bottomLine(), "Last: 2026-03-01 08:00:05 - 2026-03-01 09:30:59");
    dialog.choose(HistoryQuickRange::Last);
    EXPECT_EQ(set.last(), *saved);
    AppTranslations::setLocale(std::nullopt);
}

TEST(HistoryPicker, LanguageRule)
{
    using L = HistoryPickerLanguage;
    // Under "system" the locale decides: Chinese splits by territory, English stays English, and
    // another language such as French falls back to Simplified Chinese. An explicit setting
    // overrides the locale, and an unlisted one such as de_DE falls back to Simplified Chinese
    // even on an English system.
    const std::tuple<const char*, QLocale, L> cases[] = {
        { "system", QLocale(QLocale::Chinese, QLocale::Taiwan), L::TraditionalChinese },
        { "system", QLocale(QLocale::Chinese, QLocale::HongKong), L::TraditionalChinese },
        { "system", QLocale(QLocale::Chinese, QLocale::China), L::SimplifiedChinese },
        { "system", QLocale(QLocale::Chinese, QLocale::Singapore), L::SimplifiedChinese },
        { "system", QLocale(QLocale::English, QLocale::UnitedKingdom), L::English },
        { "system", QLocale(QLocale::French, QLocale::France), L::SimplifiedChinese },
        { "zh_CN", QLocale(QLocale::English), L::SimplifiedChinese },
        { "zh_TW", QLocale(QLocale::English), L::TraditionalChinese },
        { "en_US", QLocale(QLocale::Chinese), L::English },
        { "de_DE", QLocale(QLocale::English), L::SimplifiedChinese },
    };
    for (const auto& [setting, locale, language] : cases)
        EXPECT_EQ(historyPickerLanguage(QString::fromLatin1(setting), locale), language)
            << setting << " " << locale.name().toStdString();
}

TEST(HistoryPicker, ConfirmDropsSecondsAndTheDayWheelHasNoBounds)
{
    std::optional<QDateTime> confirmed;
    HistoryDateTimePicker picker(at(2026, 3, 2, 10, 23, 45), HistoryPickerLanguage::English,
        [&](const QDateTime& t) { confirmed = t; });
    picker.show();
    picker.confirm();
    ASSERT_TRUE(confirmed);
    EXPECT_EQ(*confirmed, at(2026, 3, 2, 10, 23, 0));

    confirmed.reset();
    HistoryDateTimePicker far(at(2026, 3, 2, 10, 23, 45), HistoryPickerLanguage::SimplifiedChinese,
        [&](const QDateTime& t) { confirmed = t; });
    // The wheel's value is a count of days from the date the picker opened on, so -4000 from 2
    // March 2026 means 20 March 2015.
    far.dayWheel()->setValue(-4000);
    far.hourWheel()->setValue(23);
    far.minuteWheel()->stepBy(1); // 23 → 24
    EXPECT_FALSE(confirmed); // nothing before confirm
    EXPECT_EQ(far.dayWheel()->text(),
        HistoryDateTimePicker::dayText(
            QDate(2026, 3, 2).addDays(-4000), HistoryPickerLanguage::SimplifiedChinese));
    // Rejecting must not report a time, yet the picker keeps what its wheels show, so value() can
    // still be read afterwards.
    far.reject();
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(far.value(), QDateTime(QDate(2026, 3, 2).addDays(-4000), QTime(23, 24)));
    // Still counted from the opening date, not from the earlier wheel position: 4000 gives 12
    // February 2037, while adding to -4000 would lead back to 2 March 2026.
    far.dayWheel()->setValue(4000);
    EXPECT_EQ(far.value().date(), QDate(2026, 3, 2).addDays(4000));
}

TEST(HistoryDailyChart, ColumnsLabelsAndAxisTop)
{
    const auto day = [](const char* date, qint64 n) { return DailyStat { QString::fromLatin1(date), n }; };
    DailyChartData one = buildDailyChartData({ day("2026-03-01", 5) });
    ASSERT_EQ(one.points.size(), 1);
    EXPECT_EQ(one.points[0].label, "03-01");
    EXPECT_DOUBLE_EQ(one.axisMax(), 6.5);
    // With no counts at all the axis still needs a height, so it is scaled as if the largest count
    // were 1. The next two cases hold the step in headroom: 999 gets 30 percent and ends at
    // 1298.7, while 1000 gets 20 percent and ends at 1200.
    EXPECT_DOUBLE_EQ(buildDailyChartData({ day("2026-03-01", 0), day("2026-03-02", 0) }).axisMax(), 1.3);
    EXPECT_DOUBLE_EQ(buildDailyChartData({ day("2026-03-01", 999) }).axisMax(), 999 * 1.3);
    EXPECT_DOUBLE_EQ(buildDailyChartData({ day("2026-03-01", 1000) }).axisMax(), 1200);

    // A date without digits costs its own column; month 13 runs into the next year.
    const DailyChartData lenient
        = buildDailyChartData({ day("2026-12-30", 3), day("no date", 900), day("2026-13-02", 4) });
    ASSERT_EQ(lenient.points.size(), 2);
    EXPECT_EQ(lenient.points[1].label, "01-02");
    // The 900 went with its undated row. Were it still counted, the axis would be scaled for a
    // column that isn't drawn and the others would look flat.
    EXPECT_EQ(lenient.largest, 4);

    const std::pair<double, const char*> labels[] = { { 0, "" }, { 0.1, "" }, { 5, "5" }, { 999, "999" },
        { 1000, "1.0K+" }, { 1234, "1.2K+" }, { 15000, "15.0K+" } };
    for (const auto& [v, text] : labels)
        EXPECT_EQ(dailyColumnLabel(v), text) << v;

    HistoryDailyChart chart;
    chart.resize(300, 80);
    chart.show();
    // Empty statistics hide a chart that was already shown, and the next filled set must bring it
    // back without another show().
    chart.setStats({});
    EXPECT_FALSE(chart.isVisible());
    std::vector<DailyStat> week;
    // Days are padded to two digits, 01 to 08. The temporary byte array lives until the whole call
    // ends, long enough for day() to copy the text.
    for (int i = 1; i <= 8; ++i)
        week.push_back(day(QStringLiteral("2026-03-%1").arg(i, 2, 10, QChar('0')).toLatin1().constData(), i));
    chart.setStats(week);
    EXPECT_TRUE(chart.isVisible());
    // Eight columns of 70 px make 560 px of content in a chart 300 px wide: columns keep their
    // width rather than being squeezed to fit.
    EXPECT_EQ(chart.widget()->width(), 8 * 70);
}

TEST(HistoryChartThinning, KeepsEachColumnsExtremesAndEveryMark)
{
    QList<CloudDataPoint> newestFirst;
    const QDateTime t0 = at(2026, 3, 1);
    const int n = 100000;
    // Counting down puts the newest reading first. Values run in a saw of 0 to 96 with one spike
    // at second 5000, worth 53 + 1000 = 1053, which plain sampling of every nth point could easily
    // miss.
    for (int i = n - 1; i >= 0; --i)
        newestFirst.append({ t0.addSecs(i), double(i % 97) + (i == 5000 ? 1000 : 0), "V", i % 9973 == 0 });
    const QList<ChartDataPoint> thin = thinHistoryPoints(newestFirst, 500);
    // Four points for each of the 500 columns, and 20 to spare for the marked points, which are
    // kept on top of the extremes.
    EXPECT_LE(thin.size(), 500 * 4 + 20);
    EXPECT_EQ(thin.first().time, t0); // oldest first
    EXPECT_EQ(thin.last().time, t0.addSecs(n - 1));
    int marked = 0;
    double highest = 0;
    for (qsizetype i = 0; i < thin.size(); ++i) {
        marked += thin[i].isMarked;
        highest = std::max(highest, thin[i].value);
        if (i > 0) {
            EXPECT_LE(thin[i - 1].time, thin[i].time);
        }
    }
    // Marks sit at 0, 9973 and so on up to 99730: 99999 / 9973 is 10 in whole numbers, plus the
    // one at zero makes 11.
    EXPECT_EQ(marked, (n - 1) / 9973 + 1);
    EXPECT_EQ(highest, 5000 % 97 + 1000);
    // A short series is drawn whole.
    EXPECT_EQ(thinHistoryPoints(newestFirst.mid(0, 100), 500).size(), 100);
}

TEST(HistoryTable, DcCellsAndRowColours)
{
    HistoryTableModel model(dcCollectHistoryFamily(), DeviceModel("D4A1000001", "Bench", "D4"));
    std::vector<HistoryRow> rows(4);
    rows[0].time = at(2026, 3, 1, 10, 0, 2);
    rows[0].values = { 12, 150, 1.5 };
    rows[1].time = at(2026, 3, 1, 10, 0, 1);
    rows[1].values = { -3.2, 0, 0 };
    rows[1].isMarked = true; // an empty note still marks
    for (size_t i : { 2u, 3u }) {
        rows[i].time = at(2026, 3, 1, 9, 59, 60 - int(i));
        rows[i].values = { 1, 1, 1 };
    }
    model.reset(&rows);
    QStringList first;
    for (int c = 0; c < model.columnCount(); ++c)
        first << model.data(model.index(0, c), Qt::DisplayRole).toString();
    // Three stored values give five cells: 12 x 150 = 1800.0 and 12 x 1.5 = 18.00 are worked out.
    // Decimals shrink as the number grows, from 1.500 over 12.00 to 150.0.
    EXPECT_EQ(first,
        QStringList({ "2026-03-01 10:00:02", "12.00", "150.0", "1.500", "1800.0", "18.00", "D4A1000001",
            "Bench", "" }));
    EXPECT_EQ(model.data(model.index(1, 1), Qt::DisplayRole).toString(), "-3.200");
    EXPECT_TRUE(model.data(model.index(1, 0), HistoryTableModel::MarkedRole).toBool());

    // What the table paints behind its rows in either theme: the marked row in
    // the theme's green, the others in the text colour, faintly and alternating.
    const bool wasDark = AppTheme::currentIsDark();
    // The theme is shared too, so the one found is put back after the loop. The text colour is
    // read after each switch, since it differs between the themes.
    for (bool dark : { false, true }) {
        AppTheme::setCurrentDark(dark);
        const QColor text = AppThemeExtension::current().textColor;
        const auto background
            = [&](int row) { return model.data(model.index(row, 0), Qt::BackgroundRole).value<QColor>(); };
        EXPECT_EQ(background(1), dark ? QColor(0xFF315A02) : QColor(0xFFB2FF59)) << dark;
        // rgb() leaves the alpha out, so the tint and its strength are checked apart. Rows 0 and 2
        // are the fainter stripe, row 3 the stronger; row 1 would be a strong one too, but its
        // mark wins.
        EXPECT_EQ(background(0).rgb(), text.rgb()) << dark;
        EXPECT_NEAR(background(0).alphaF(), 0.05, 0.001) << dark;
        EXPECT_EQ(background(3).rgb(), text.rgb()) << dark;
        EXPECT_NEAR(background(2).alphaF(), 0.05, 0.001) << dark;
        EXPECT_NEAR(background(3).alphaF(), 0.10, 0.001) << dark;
        // Each row's text in the text colour on every stripe, the marked
        // row's green included, as the table fixes them.
        for (int row = 0; row < 4; ++row) {
            const QColor ink = model.data(model.index(row, 1), Qt::ForegroundRole).value<QColor>();
            EXPECT_EQ(ink.rgb(), text.rgb()) << dark << " row " << row;
        }
    }
    AppTheme::setCurrentDark(wasDark);
}

// A remark of a megabyte: every family's table shows it cut to what a cell can
// show, with an ellipsis, while the CSV keeps it whole.
TEST(HistoryTable, ARemarkOfMegabytesShowsBoundedWhileTheCsvKeepsItWhole)
{
    const QString remark = QString(1 << 20, QLatin1Char('x'));
    const struct {
        const char* what;
        const HistoryFamily& family;
    } families[] = {
        { "D4", dcCollectHistoryFamily() },
        { "D3", singleVoltageHistoryFamily() },
        { "A6", singlePhaseACHistoryFamily() },
        { "D7", multiChannelDCHistoryFamily() },
        { "A8", threePhaseHistoryFamily(false) },
        { "A9", threePhaseHistoryFamily(true) },
        { "E6", tempHumidityHistoryFamily() },
        { "E5", twoChannelTemperatureHistoryFamily() },
        { "D8", battCollectHistoryFamily() },
        { "H5", multimeterHistoryFamily(true) },
        { "H4", multimeterHistoryFamily(false) },
        { "D9", transmitterHistoryFamily() },
    };
    for (const auto& f : families) {
        const DeviceModel device("X1A1000001", "Bench", "X1");
        std::vector<HistoryRow> rows(1);
        rows[0].time = at(2026, 3, 1, 10);
        // One value for each fixed column of the family and one for each of its channels, so that
        // no cell lacks a reading. All presence bits are set for the same reason.
        rows[0].values.resize(f.family.values.size() + f.family.channelCount());
        std::fill(rows[0].values.begin(), rows[0].values.end(), 1.0);
        rows[0].presentChannels = 0xFFFFFFFFu;
        rows[0].isMarked = true;
        rows[0].remark = remark;
        HistoryTableModel model(f.family, device);
        model.reset(&rows);
        // A short cell alone would also pass if the remark were left out, so at least one column
        // must show its beginning and end in an ellipsis.
        bool shown = false;
        for (int c = 0; c < model.columnCount(); ++c) {
            const QString text = model.data(model.index(0, c), Qt::DisplayRole).toString();
            // A cell of the widest table shows a few hundred characters.
            EXPECT_LE(text.size(), 1000) << f.what << " " << c;
            shown = shown || (text.startsWith("xxxx") && text.endsWith(QChar(0x2026)));
        }
        EXPECT_TRUE(shown) << f.what;
        // The remark holds no comma, quote or line break, so it must appear in the file as one
        // unbroken run of 1048576 bytes.
        EXPECT_TRUE(buildHistoryCsv(f.family, rows, device).contains(remark.toUtf8())) << f.what;
    }
}

} // namespace cloud_history_parts_test
