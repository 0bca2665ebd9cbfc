// The own statistics cards of the D7, single-phase and three-phase phone
// history pages against the service stand-in, offscreen at 375 x 812: each
// family's tabs and table with its units, the energy tab's table and the
// column chart under it, and switching between the tabs.
#include "../../controllers/cloud_history/history_test_rows.h"
#include "history_mobile_families_fixture.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "platform/screen_util.h"
#include "support/history_env.h"
#include "translations/app_translations.h"
#include "views/mobile/cloud_history/multi_channel_dc_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/single_phase_ac_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/temp_humidity_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/three_phase_ac_a9_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/three_phase_ac_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/two_channel_temperature_cloud_data_mobile_page.h"
#include "widgets/app_theme.h"
#include "widgets/cloud_history/history_delete_dialog.h"
#include "widgets/cloud_history/history_energy_chart.h"
#include "widgets/cloud_history/history_mobile_statistics.h"
#include "widgets/cloud_history/history_query_card.h"
#include "widgets/cloud_history/history_statistics_card.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

namespace history_mobile_statistics_test
{

using namespace history_mobile_families_fixture;
using historytest::Json;
using historytest::periodBody;
using testsupport::waitUntil;

// The D7, single-phase and three-phase phone pages with the stand-in's
// readings, queried with or without the energy box; their own statistics
// cards read as shown.
class MobileStatisticsTest : public HistoryMobileFamiliesTest
{
protected:
    template <class Page> std::unique_ptr<Page> openWithRecords(const QString& id)
    {
        env.setRecords(id, 60, 60, kEnd);
        return open<Page>(id);
    }

    // Queries the hour before kEnd through the card's button, its energy
    // box ticked as given; done when the energy query has answered too.
    static bool queryWithBox(CloudHistoryMobilePage& page, bool energy)
    {
        CloudHistoryController& c = page.controller();
        c.setStartTime(kEnd.addSecs(-3600));
        c.setEndTime(kEnd);
        QCheckBox* box = page.queryCard()->energyByTime();
        if (box->isChecked() != energy)
            box->click();
        QSignalSpy done(&c, &CloudHistoryController::queryingChanged);
        page.queryCard()->button(QStringLiteral("query_data"))->click();
        return waitUntil([&] { return !done.isEmpty() && !c.isQuerying(); }, std::chrono::seconds(10));
    }

    static QStringList labels(const HistoryMobileStatistics& s)
    {
        QStringList out;
        for (int r = 0; r < s.rowCount(); ++r)
            out << s.cellText(r, 0);
        return out;
    }

    // Every figure of the table (columns 1 to 3, or 0 to 2 without labels)
    // ends in one of the units; without units each is a bare number.
    static void expectUnits(const HistoryMobileStatistics& s, const QStringList& units)
    {
        const int first = s.showsLabelColumn() ? 1 : 0;
        ASSERT_GT(s.rowCount(), 0);
        for (int r = 0; r < s.rowCount(); ++r)
            for (int c = first; c < first + 3; ++c) {
                const QString figure = s.cellText(r, c).section(QLatin1Char('\n'), 0, 0);
                bool ok = false;
                for (const QString& u : units)
                    ok = ok || figure.endsWith(QLatin1Char(' ') + u);
                if (units.isEmpty())
                    figure.toDouble(&ok);
                EXPECT_TRUE(ok) << r << "," << c << ": " << figure.toStdString();
            }
    }
};

// Before a query each card shows the controller's empty texts: a count of
// 0, figures "0" over "0000-00-00 00:00:00", the average without a time; the
// shared card stays out of the page.
TEST_F(MobileStatisticsTest, EachFamilysCardShowsItsRowsAndTheEmptyTextsBeforeAQuery)
{
    const struct {
        const char* id;
        QStringList labels;
        int tabs;
    } cases[] = {
        { "D7A1000001", { "1", "2" }, 4 },
        { "A6A1000001", {}, 4 },
        { "A8A1000001", { "A", "B", "C" }, 5 },
        { "A9A1000001", { "A", "B", "C" }, 6 },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.id);
        const QString id = QString::fromLatin1(k.id);
        std::unique_ptr<CloudHistoryMobilePage> page;
        if (id.startsWith("D7"))
            page = openWithRecords<MultiChannelDCCollectCloudDataMobilePage>(id);
        else if (id.startsWith("A6"))
            page = openWithRecords<SinglePhaseACCollectCloudDataMobilePage>(id);
        else if (id.startsWith("A8"))
            page = openWithRecords<ThreePhaseACCollectCloudDataMobilePage>(id);
        else
            page = openWithRecords<ThreePhaseACA9CloudDataMobilePage>(id);
        HistoryMobileStatistics* s = page->ownStatistics();
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->isVisibleTo(page.get()));
        EXPECT_FALSE(page->statisticsCard()->isVisibleTo(page.get()));
        EXPECT_EQ(s->countText(), "Current count: 0");
        EXPECT_EQ(s->tabCount(), k.tabs);
        EXPECT_TRUE(s->tab(0)->isChecked());
        EXPECT_EQ(s->headerTexts(), (QStringList { "Min", "Max", "Avg" }));
        EXPECT_EQ(s->showsLabelColumn(), !k.labels.isEmpty());
        if (!k.labels.isEmpty())
            EXPECT_EQ(labels(*s), k.labels);
        const int first = k.labels.isEmpty() ? 0 : 1;
        EXPECT_EQ(s->rowCount(), std::max<int>(1, int(k.labels.size())));
        EXPECT_EQ(s->cellText(0, first), QStringLiteral("0\n") + HistoryStats::kNoTime);
        EXPECT_EQ(s->cellText(0, first + 1), QStringLiteral("0\n") + HistoryStats::kNoTime);
        EXPECT_EQ(s->cellText(0, first + 2), "0");
        // No tab is narrower than its text, and the card stays on the screen.
        for (int t = 0; t < s->tabCount(); ++t)
            for (const QString& line : s->tab(t)->text().split(QLatin1Char('\n')))
                EXPECT_GE(s->tab(t)->width(), s->tab(t)->fontMetrics().horizontalAdvance(line)) << t;
        int tabs = 0;
        for (int t = 0; t < s->tabCount(); ++t)
            tabs += s->tab(t)->width();
        // The strip's viewport holds the tabs' row.
        EXPECT_LE(tabs, s->tab(0)->parentWidget()->parentWidget()->width()) << "the tabs scroll";
        EXPECT_LE(s->mapTo(page.get(), QPoint(s->width(), 0)).x(), 375);
    }
}

// D7: the tabs switch the units of the channels' rows without a query; the
// box's query ends on the energy tab: four counters by name, each a bare number,
// and under them the chart of four columns per entry, 200 units each.
// Unticking the box hides the chart and leaves the table.
TEST_F(MobileStatisticsTest, TheD7EnergyTabShowsTheFourCountersAndTheirColumns)
{
    auto page = openWithRecords<MultiChannelDCCollectCloudDataMobilePage>(QStringLiteral("D7A1000001"));
    HistoryMobileStatistics* s = page->ownStatistics();
    ASSERT_TRUE(queryWithBox(*page, false));
    EXPECT_EQ(s->countText(), "Current count: 60");
    const QStringList units[3] = { { "V" }, { "A", "kA" }, { "W", "kW" } };
    for (int tab = 0; tab < 3; ++tab) {
        SCOPED_TRACE(tab);
        s->tab(tab)->click();
        EXPECT_EQ(page->controller().selectedChannel(), tab);
        EXPECT_EQ(labels(*s), (QStringList { "1", "2" }));
        expectUnits(*s, units[tab]);
        EXPECT_TRUE(s->cellText(0, 1).contains(QStringLiteral("2026-03-02 ")));
        EXPECT_FALSE(s->cellText(0, 3).contains(QLatin1Char('\n'))); // the average has no time
    }
    EXPECT_FALSE(s->shownEnergyChart());

    ASSERT_TRUE(queryWithBox(*page, true));
    EXPECT_EQ(page->controller().selectedChannel(), 3);
    EXPECT_TRUE(s->tab(3)->isChecked());
    EXPECT_EQ(s->headerTexts(), (QStringList { "Start Energy", "End Energy", "Accumulated" }));
    EXPECT_EQ(labels(*s),
        (QStringList { tr_("channel_1_forward"), tr_("channel_1_reverse"), tr_("channel_2_forward"),
            tr_("channel_2_reverse") }));
    expectUnits(*s, {}); // the energy figures bare
    // Each counter's name on its chip, 8 units in from the chip's sides.
    QCoreApplication::sendPostedEvents();
    const QList<QLabel*> chips = s->findChildren<QLabel*>(QStringLiteral("historyMobileRowLabel"));
    ASSERT_EQ(chips.size(), 4);
    for (QLabel* chip : chips) {
        chip->ensurePolished();
        const QRect inside = chip->contentsRect();
        EXPECT_EQ(inside.left(), ScreenUtil::wPx(8)) << chip->text().toStdString();
        EXPECT_EQ(chip->width() - 1 - inside.right(), ScreenUtil::wPx(8)) << chip->text().toStdString();
    }
    HistoryEnergyChart* chart = s->shownEnergyChart();
    ASSERT_TRUE(chart);
    const size_t entries = page->controller().energyResult().items.size();
    ASSERT_GT(entries, 0u);
    EXPECT_TRUE(chart->isPhoneForm());
    EXPECT_EQ(chart->chartWidth(), int(entries) * ScreenUtil::wPx(200));
    const QList<EnergyChartColumn> columns = chart->columns();
    ASSERT_EQ(columns.size(), qsizetype(entries));
    EXPECT_EQ(columns.first().values.size(), 4);
    EXPECT_FALSE(chart->legendEntry(0) && chart->legendEntry(0)->isVisibleTo(chart));
    EXPECT_EQ(chart->shownColours().size(), 4);

    page->controller().setEnergyByTime(false);
    EXPECT_FALSE(s->shownEnergyChart());
    EXPECT_EQ(s->rowCount(), 4);
}

// A6: a lone series' table without labels in the tab's unit; the energy tab
// by its fixed text, with fixed headers and one row in kWh, the chart under
// it at 70 units an entry. The delete dialog fits the screen.
TEST_F(MobileStatisticsTest, TheSinglePhaseCardShowsOneRowPerTabAndItsEnergyInKwh)
{
    auto page = openWithRecords<SinglePhaseACCollectCloudDataMobilePage>(QStringLiteral("A6A1000001"));
    HistoryMobileStatistics* s = page->ownStatistics();
    EXPECT_EQ(s->tab(3)->text(), QString::fromUtf8("电能"));
    EXPECT_EQ(s->tab(1)->text(), tr_("current"));
    ASSERT_TRUE(queryWithBox(*page, true));
    ASSERT_EQ(page->controller().selectedChannel(), 3);
    EXPECT_EQ(s->headerTexts(),
        (QStringList {
            QString::fromUtf8("起始电量"), QString::fromUtf8("结束电量"), QString::fromUtf8("累计") }));
    EXPECT_FALSE(s->showsLabelColumn());
    EXPECT_EQ(s->rowCount(), 1);
    expectUnits(*s, { "kWh" });
    HistoryEnergyChart* chart = s->shownEnergyChart();
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->chartWidth(), int(page->controller().energyResult().items.size()) * ScreenUtil::wPx(70));

    s->tab(0)->click();
    EXPECT_FALSE(s->shownEnergyChart());
    EXPECT_EQ(s->headerTexts(), (QStringList { "Min", "Max", "Avg" }));
    EXPECT_EQ(s->rowCount(), 1);
    expectUnits(*s, { "V" });

    // The page's delete dialog keeps to the phone's width.
    HistoryDeleteDialog* del = page->showDeleteDialog();
    ASSERT_TRUE(del);
    EXPECT_LE(del->width(), 375);
    QPushButton* confirm = del->confirmButton();
    EXPECT_LE(confirm->mapTo(del, QPoint(confirm->width(), 0)).x(), del->width());
    del->reject();
}

// A8: each tab its rows: the phases by letter, a total on the power tab
// only, the energy tabs' phases and total as bare numbers, each energy
// tab's chart of its own four series.
TEST_F(MobileStatisticsTest, TheThreePhaseTabsSwitchTheirRowsUnitsAndEnergyColumns)
{
    auto page = openWithRecords<ThreePhaseACCollectCloudDataMobilePage>(QStringLiteral("A8A1000001"));
    HistoryMobileStatistics* s = page->ownStatistics();
    ASSERT_TRUE(queryWithBox(*page, true));
    const QStringList phases = { "A", "B", "C" };
    const QStringList energyRows = { QString::fromUtf8("A相"), QString::fromUtf8("B相"),
        QString::fromUtf8("C相"), tr_("total_short") };
    const struct {
        QStringList rows;
        QStringList units;
        bool chart;
    } tabs[] = {
        { phases, { "V" }, false },
        { phases, { "A", "kA" }, false },
        { phases + QStringList { tr_("total_short") }, { "W", "kW" }, false },
        // The energy figures bare: the tab names the unit.
        { energyRows, {}, true },
        { energyRows, {}, true },
    };
    QList<QList<double>> drawn;
    for (int tab = 0; tab < 5; ++tab) {
        SCOPED_TRACE(tab);
        s->tab(tab)->click();
        EXPECT_EQ(page->controller().selectedChannel(), tab);
        for (int t = 0; t < 5; ++t)
            EXPECT_EQ(s->tab(t)->isChecked(), t == tab);
        EXPECT_EQ(labels(*s), tabs[tab].rows);
        expectUnits(*s, tabs[tab].units);
        HistoryEnergyChart* chart = s->shownEnergyChart();
        ASSERT_EQ(chart != nullptr, tabs[tab].chart);
        if (chart) {
            ASSERT_FALSE(chart->columns().isEmpty());
            EXPECT_EQ(chart->columns().first().values.size(), 4);
            drawn << chart->columns().first().values;
        }
    }
    // The reactive tab draws the reactive counters, not the active ones.
    ASSERT_EQ(drawn.size(), 2);
    EXPECT_NE(drawn[0], drawn[1]);
}

// A9: the current tab adds the neutral line "N", the temperature tab the
// phases again; the active energy tab the phases and the total in the phases'
// colours.
TEST_F(MobileStatisticsTest, TheA9CardAddsTheNeutralLineAndChartsThePhasesAndTotal)
{
    auto page = openWithRecords<ThreePhaseACA9CloudDataMobilePage>(QStringLiteral("A9A1000001"));
    HistoryMobileStatistics* s = page->ownStatistics();
    ASSERT_TRUE(queryWithBox(*page, true));
    EXPECT_EQ(page->controller().selectedChannel(), 3);
    EXPECT_EQ(labels(*s),
        (QStringList { QString::fromUtf8("A相"), QString::fromUtf8("B相"), QString::fromUtf8("C相"),
            tr_("total_short") }));
    HistoryEnergyChart* chart = s->shownEnergyChart();
    ASSERT_TRUE(chart);
    QList<QColor> phases;
    for (const quint32 argb : { 0xFFF44336u, 0xFFFFC107u, 0xFF2196F3u, 0xFF06A713u }) {
        QColor c = QColor::fromRgba(argb);
        c.setAlphaF(0.8f);
        phases << c;
    }
    EXPECT_EQ(chart->shownColours(), phases);

    s->tab(1)->click();
    EXPECT_EQ(labels(*s), (QStringList { "A", "B", "C", "N" }));
    expectUnits(*s, { "A", "kA" });
    s->tab(5)->click();
    EXPECT_EQ(labels(*s), (QStringList { "A", "B", "C" }));
    EXPECT_FALSE(s->shownEnergyChart());
}

// The card's chosen tab and its figures in the accent as the theme has it:
// after a query the card shows pixels of that very colour, light theme
// included, where it reads under the contrast.
TEST_F(MobileStatisticsTest, TheChosenTabAndTheFiguresAreInTheAccentAsItIs)
{
    auto page = openWithRecords<MultiChannelDCCollectCloudDataMobilePage>(QStringLiteral("D7A1000001"));
    HistoryMobileStatistics* s = page->ownStatistics();
    ASSERT_TRUE(queryWithBox(*page, false));
    QCoreApplication::processEvents();
    const QColor accent = AppThemeExtension::current().accentColor;
    const QImage shot = s->grab().toImage();
    int exact = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            exact += std::abs(c.red() - accent.red()) <= 2 && std::abs(c.green() - accent.green()) <= 2
                && std::abs(c.blue() - accent.blue()) <= 2;
        }
    EXPECT_GT(exact, 20);
}

// The three-phase pages' energy columns name their hours or days in the
// theme's text colour at 70 %, as it is, on both pages.
TEST_F(MobileStatisticsTest, TheThreePhaseEnergyHoursAreTheTextColourAt70)
{
    for (const QString& id : { QStringLiteral("A8A1000001"), QStringLiteral("A9A1000001") }) {
        SCOPED_TRACE(id.toStdString());
        std::unique_ptr<CloudHistoryMobilePage> page;
        if (id.startsWith(QLatin1String("A9")))
            page = openWithRecords<ThreePhaseACA9CloudDataMobilePage>(id);
        else
            page = openWithRecords<ThreePhaseACCollectCloudDataMobilePage>(id);
        ASSERT_TRUE(queryWithBox(*page, true));
        HistoryEnergyChart* chart = page->ownStatistics()->shownEnergyChart();
        ASSERT_TRUE(chart);
        QColor expected = AppThemeExtension::current().textColor;
        expected.setAlphaF(0.7f);
        EXPECT_EQ(chart->columnStyle().category.rgba(), expected.rgba());
    }
}

// The energy strips of D7, A8 and A9 are wider than the screen: a fade and
// chevron at the edge beyond which columns lie, following the strip as it
// scrolls; every hour under its own column. A8's and A9's column texts read
// as the figures they stand for, never a whole number for a kWh or two.
TEST_F(MobileStatisticsTest, TheEnergyStripsCueWhereTheyScrollAndTheirTextsReadAsTheFigures)
{
    for (const char* id : { "D7A1000001", "A8A1000001", "A9A1000001" }) {
        SCOPED_TRACE(id);
        const QString device = QString::fromLatin1(id);
        std::unique_ptr<CloudHistoryMobilePage> page;
        if (device.startsWith("D7"))
            page = openWithRecords<MultiChannelDCCollectCloudDataMobilePage>(device);
        else if (device.startsWith("A8"))
            page = openWithRecords<ThreePhaseACCollectCloudDataMobilePage>(device);
        else
            page = openWithRecords<ThreePhaseACA9CloudDataMobilePage>(device);
        ASSERT_TRUE(queryWithBox(*page, true));
        HistoryEnergyChart* chart = page->ownStatistics()->shownEnergyChart();
        ASSERT_TRUE(chart);
        ASSERT_TRUE(waitUntil([&] { return chart->isVisible() && chart->viewport()->width() > 0; }));
        QScrollBar* bar = chart->horizontalScrollBar();
        ASSERT_GT(chart->chartWidth(), chart->viewport()->width());
        EXPECT_TRUE(chart->cuesMoreRight());
        EXPECT_FALSE(chart->cuesMoreLeft());
        bar->setValue(bar->maximum() / 2);
        EXPECT_TRUE(chart->cuesMoreRight());
        EXPECT_TRUE(chart->cuesMoreLeft());
        bar->setValue(bar->maximum());
        EXPECT_FALSE(chart->cuesMoreRight());
        EXPECT_TRUE(chart->cuesMoreLeft());
        // Drawn: the chevron's ink at the right edge while more lies there.
        bar->setValue(0);
        const QImage image = chart->grab().toImage();
        const QRect port = chart->viewport()->geometry();
        const QColor edge(image.pixel(port.right() - 10, port.top() + (port.height() - 24) / 2));
        EXPECT_NE(edge, chart->backdrop());

        // One category per entry, each under its own column.
        const QList<EnergyChartColumn> columns = chart->columns();
        const auto& items = page->controller().energyResult().items;
        ASSERT_EQ(columns.size(), qsizetype(items.size()));
        for (qsizetype i = 0; i < columns.size(); ++i)
            EXPECT_EQ(columns[i].category, items[size_t(i)].time.toString(QStringLiteral("HH:mm")));
        if (device.startsWith("D7"))
            continue;
        // Each text is its value rounded to a whole number (12.49 reads 12).
        for (const EnergyChartColumn& c : columns)
            for (qsizetype s = 0; s < c.values.size(); ++s) {
                const double v = c.values[s];
                if (v <= 0.001)
                    continue;
                EXPECT_EQ(c.labels[s], QString::number(std::llround(v))) << v;
            }
    }
}

// No figure of the phone cards wraps its unit (or a digit) under it, on any
// tab: a figure too wide for its cell (an A6 counter of a million kWh) is
// set smaller to fit its line.
TEST_F(MobileStatisticsTest, NoFigureWrapsUnderItselfOnAnyTab)
{
    for (const char* id : { "D7A1000001", "A6A1000001", "A8A1000001", "A9A1000001" }) {
        SCOPED_TRACE(id);
        const QString device = QString::fromLatin1(id);
        std::unique_ptr<CloudHistoryMobilePage> page;
        if (device.startsWith("D7"))
            page = openWithRecords<MultiChannelDCCollectCloudDataMobilePage>(device);
        else if (device.startsWith("A6")) {
            env.replyOnce("/v2/history/period",
                periodBody(
                    Json::array({ "time", "acv_value", "acc_value", "acp_value", "ace_value", "sign" }),
                    Json::array(
                        { Json::array({ "2026-03-02 11:30:00", 2301, 512, 11780, 987654321987LL, nullptr }),
                            Json::array(
                                { "2026-03-02 11:00:00", 2299, 498, 11449, 987654300000LL, nullptr }) })));
            page = open<SinglePhaseACCollectCloudDataMobilePage>(device);
        } else if (device.startsWith("A8"))
            page = openWithRecords<ThreePhaseACCollectCloudDataMobilePage>(device);
        else
            page = openWithRecords<ThreePhaseACA9CloudDataMobilePage>(device);
        ASSERT_TRUE(queryWithBox(*page, false));
        HistoryMobileStatistics* s = page->ownStatistics();
        auto* table = s->findChild<QWidget*>(QStringLiteral("historyMobileStatisticsTable"));
        ASSERT_TRUE(table);
        int smaller = 0;
        for (int tab = 0; tab < s->tabCount(); ++tab) {
            s->tab(tab)->click();
            // The new cells shown, then laid out.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QList<QLabel*> figures;
            for (QLabel* cell : table->findChildren<QLabel*>())
                if (cell->property("figurePx").isValid() && cell->isVisibleTo(table))
                    figures << cell;
            ASSERT_EQ(figures.size(), s->rowCount() * 3) << tab;
            const int first = s->showsLabelColumn() ? 1 : 0;
            for (int i = 0; i < int(figures.size()); ++i) {
                const int row = i / 3;
                const QString figure = s->cellText(row, first + i % 3).section(QLatin1Char('\n'), 0, 0);
                QFont font = figures[i]->font();
                font.setPixelSize(s->figurePx(row, i % 3));
                font.setWeight(QFont::DemiBold);
                EXPECT_LE(QFontMetrics(font).horizontalAdvance(figure), figures[i]->contentsRect().width())
                    << tab << ": " << figure.toStdString();
                smaller += s->figurePx(row, i % 3) < ScreenUtil::spPx(12) ? 1 : 0;
            }
        }
        // The A6's million-kWh counters do not fit at full size.
        EXPECT_EQ(smaller > 0, device.startsWith("A6"));
    }
}

// The temperature pages' tables as drawn: an empty first column at 0.35 of a
// figure's column, then the minimum, maximum and average as the bare
// numbers of one decimal, on either tab.
TEST_F(MobileStatisticsTest, TheTemperatureTablesLeadWithAnEmptyColumnBeforeBareFigures)
{
    for (const char* id : { "E6A1000001", "E5A1000001" }) {
        SCOPED_TRACE(id);
        const QString device = QString::fromLatin1(id);
        std::unique_ptr<CloudHistoryMobilePage> page;
        if (device.startsWith("E6"))
            page = openWithRecords<TempHumidityCloudDataMobilePage>(device);
        else
            page = openWithRecords<TwoChannelTemperatureCloudDataMobilePage>(device);
        page->controller().setStartTime(kEnd.addSecs(-3600));
        page->controller().setEndTime(kEnd);
        QSignalSpy done(&page->controller(), &CloudHistoryController::dataVersionChanged);
        page->queryCard()->button(QStringLiteral("query_data"))->click();
        ASSERT_TRUE(done.wait(10000));
        HistoryMobileStatistics* s = page->ownStatistics();
        ASSERT_TRUE(s);
        for (int tab = 0; tab < s->tabCount(); ++tab) {
            SCOPED_TRACE(tab);
            s->tab(tab)->click();
            QCoreApplication::processEvents();
            ASSERT_TRUE(s->showsLabelColumn());
            EXPECT_EQ(s->headerTexts(), (QStringList { "Min", "Max", "Avg" }));
            for (int r = 0; r < s->rowCount(); ++r) {
                EXPECT_EQ(s->cellText(r, 0), QString());
                for (int c = 1; c <= 3; ++c) {
                    const QString figure = s->cellText(r, c).section(QLatin1Char('\n'), 0, 0);
                    EXPECT_TRUE(QRegularExpression(QStringLiteral("^-?\\d+\\.\\d$")).match(figure).hasMatch())
                        << r << "," << c << ": " << figure.toStdString();
                }
            }
            // The header row's cells as laid out: the empty one, then Min.
            QWidget* table = s->findChild<QWidget*>(QStringLiteral("historyMobileStatisticsTable"));
            ASSERT_TRUE(table);
            QList<QLabel*> top;
            for (QLabel* l : table->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
                if (l->isVisible() && l->y() == 0)
                    top.append(l);
            std::sort(top.begin(), top.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
            ASSERT_EQ(top.size(), 4);
            EXPECT_EQ(top[0]->text(), QString());
            EXPECT_EQ(top[1]->text(), "Min");
            EXPECT_NEAR(double(top[0]->width()) / top[1]->width(), 0.35, 0.03);
        }
    }
}

} // namespace history_mobile_statistics_test
