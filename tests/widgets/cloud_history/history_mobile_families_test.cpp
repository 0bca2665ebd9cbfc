// The phone's history pages of the temperature collectors, the multimeters,
// the battery pack and the transmitter against the service stand-in,
// offscreen at 375 x 812: what each plots and shows in its chart segment,
// the gear drop-down, and the pack's cell tab, cell sheet and "loading" card;
// the own statistics cards of the D7, single-phase and three-phase pages:
// each family's tabs and table with its units, the energy tab's table and
// the column chart under it, and switching between the tabs.
#include "../../controllers/cloud_history/history_test_rows.h"
#include "phone_history_page_fixture.h"

#include "controllers/cloud_history/batt_collect_cloud_data_controller.h"
#include "controllers/cloud_history/cloud_history_controller.h"
#include "controllers/cloud_history/history_family.h"
#include "platform/orientation.h"
#include "platform/screen_util.h"
#include "support/history_env.h"
#include "support/ui_look_check.h"
#include "translations/app_translations.h"
#include "views/mobile/cloud_history/batt_cell_mobile_views.h"
#include "views/mobile/cloud_history/batt_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/d9_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/multi_channel_dc_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/multimeter_colorscreen_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/single_phase_ac_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/temp_humidity_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/three_phase_ac_a9_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/three_phase_ac_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/two_channel_temperature_cloud_data_mobile_page.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/cloud_history/history_cell_group.h"
#include "widgets/cloud_history/history_channel_tabs.h"
#include "widgets/cloud_history/history_chart_stack.h"
#include "widgets/cloud_history/history_delete_dialog.h"
#include "widgets/cloud_history/history_energy_chart.h"
#include "widgets/cloud_history/history_list_section.h"
#include "widgets/cloud_history/history_mobile_statistics.h"
#include "widgets/cloud_history/history_query_card.h"
#include "widgets/cloud_history/history_statistics_card.h"
#include "widgets/cloud_history/history_waveform_section.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>

#include <gtest/gtest.h>

#include <cmath>

namespace history_mobile_families_test
{

using historytest::Json;
using historytest::periodBody;
using testsupport::waitUntil;

namespace
{

const QDateTime kEnd(QDate(2026, 3, 2), QTime(12, 0));

class HistoryMobileFamiliesTest : public phone_history_page_fixture::PhoneHistoryPageTest
{
};

void pick(QComboBox* box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
}

}

// The phone plots and counts an E6 reading as it came; the desktop's copy
// of the same rows takes it at one decimal.
TEST_F(HistoryMobileFamiliesTest, TheE6PagePlotsReadingsUnroundedWhereTheDesktopRoundsThem)
{
    env.replyOnce("/v2/history/period",
        periodBody(Json::array({ "time", "tandh1_value", "tandh2_value", "sign" }),
            Json::array({ Json::array({ "2026-03-02 11:30:00", 23540, 56749, nullptr }),
                Json::array({ "2026-03-02 11:00:00", 23460, 56751, nullptr }) })));
    auto page = open<TempHumidityCloudDataMobilePage>(QStringLiteral("E6A1000001"));
    ASSERT_TRUE(query(*page));
    const CloudHistoryController& c = page->controller();
    ASSERT_EQ(c.points(0).size(), 2);
    EXPECT_DOUBLE_EQ(c.points(0).first().value, 23.54);
    EXPECT_DOUBLE_EQ(c.points(1).first().value, 56.749);
    // The statistics read them unrounded too: the older 23.46 is the lowest
    // (rounded, both read 23.5 and the newer would be taken).
    EXPECT_EQ(c.statistics(0).minTime, QStringLiteral("2026-03-02 11:00:00"));
    EXPECT_EQ(c.statistics(0).maxTime, QStringLiteral("2026-03-02 11:30:00"));
    const auto desktop = CloudHistoryController::pointsOf(
        tempHumidityHistoryFamily(), c.dataList(), 0, HistoryResultContext {});
    EXPECT_DOUBLE_EQ(desktop.first().value, 23.5);
    EXPECT_DOUBLE_EQ(desktop.last().value, 23.5);
    // The table keeps its one decimal.
    page->setDisplayMode(1);
    const QString cell = page->listSection()->table()->model()->index(0, 1).data().toString();
    EXPECT_TRUE(cell.startsWith(QStringLiteral("23.5")) && !cell.contains(QStringLiteral("23.54")))
        << cell.toStdString();
    // Its two quantities, each a chart of its own, stacked.
    ASSERT_TRUE(page->chartStack());
    EXPECT_EQ(page->chartStack()->chartCount(), 2);
}

// The E6 stack: temperature over humidity, each chart over its own readings
// (an invalid humidity is no point), both on multiples of 8; a chart with no
// reading names its quantity before "no_data"; no reading at all, one text.
TEST_F(HistoryMobileFamiliesTest, TheE6StackTakesEachChartsOwnRangeAndNamesAnEmptyChart)
{
    const auto answer = [](Json humidity) {
        return periodBody(Json::array({ "time", "tandh1_value", "tandh2_value", "sign" }),
            Json::array({ Json::array({ "2026-03-02 11:50:00", 23540, humidity, nullptr }),
                Json::array({ "2026-03-02 11:30:00", 23460, humidity, nullptr }),
                Json::array({ "2026-03-02 11:00:00", 27900, 150000, nullptr }) }));
    };
    env.replyOnce("/v2/history/period", answer(56749));
    auto page = open<TempHumidityCloudDataMobilePage>(QStringLiteral("E6A1000001"));
    HistoryChartStack* stack = page->chartStack();
    ASSERT_TRUE(stack);
    EXPECT_TRUE(stack->showsNoData());
    ASSERT_TRUE(query(*page));
    ASSERT_TRUE(waitUntil([&] { return !stack->showsNoData(); }));
    TimeSeriesChart* temperature = stack->chart(0);
    TimeSeriesChart* humidity = stack->chart(1);
    EXPECT_EQ(temperature->axisMin(), QDateTime(QDate(2026, 3, 2), QTime(11, 0)));
    EXPECT_EQ(humidity->axisMin(), QDateTime(QDate(2026, 3, 2), QTime(11, 30)));
    EXPECT_EQ(humidity->axisMax(), QDateTime(QDate(2026, 3, 2), QTime(11, 50)));
    EXPECT_EQ(temperature->valueAxis().min, 16);
    EXPECT_EQ(temperature->valueAxis().max, 32);
    EXPECT_EQ(temperature->seriesName(0), tr_("temperature"));
    EXPECT_EQ(temperature->options().maxZoom, 10);
    EXPECT_TRUE(temperature->options().legend);
    EXPECT_EQ(stack->chartBox(0)->height(), int(0.45 * stack->viewport()->height()));

    // Every humidity out of its range: that chart says so by name.
    env.replyOnce("/v2/history/period", answer(150000));
    ASSERT_TRUE(query(*page));
    ASSERT_TRUE(waitUntil([&] { return stack->chartShowsNoData(1); }));
    EXPECT_FALSE(stack->chartShowsNoData(0));
    EXPECT_EQ(stack->chartNoDataLabel(1)->text(), tr_("humidity") + tr_("no_data"));
    EXPECT_FALSE(stack->showsNoData());
}

// Both E5 channels in one chart of the 400-unit row; the trackball's lines
// are named by their own series.
TEST_F(HistoryMobileFamiliesTest, TheE5PageDrawsBothChannelsInOneChartAndNamesEachTooltipLine)
{
    env.setRecords(QStringLiteral("E5A1000001"), 40, 60, kEnd);
    auto page = open<TwoChannelTemperatureCloudDataMobilePage>(QStringLiteral("E5A1000001"));
    EXPECT_EQ(page->fourthRow()->maximumHeight(), ScreenUtil::hPx(400));
    ASSERT_TRUE(query(*page));
    // One chart of both, 0.94 of the row's view, no desktop header over it.
    EXPECT_FALSE(page->waveformSection());
    HistoryChartStack* stack = page->chartStack();
    ASSERT_TRUE(stack);
    ASSERT_TRUE(waitUntil([&] { return !stack->showsNoData(); }));
    ASSERT_EQ(stack->chartCount(), 1);
    TimeSeriesChart* chart = stack->chart(0);
    EXPECT_TRUE(chart->options().legend);
    EXPECT_GT(chart->pointCount(0), 0);
    EXPECT_GT(chart->pointCount(1), 0);
    chart->showTrackballAt(chart->width() / 2.0);
    ASSERT_TRUE(chart->trackballVisible());
    // "时间: " and the time, then each channel by name, one decimal and "℃".
    const QStringList lines = chart->trackballText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3) << lines.join('|').toStdString();
    EXPECT_TRUE(lines[0].startsWith(QString::fromUtf8("时间: "))) << lines[0].toStdString();
    const QRegularExpression reading(
        QStringLiteral("^(.+): -?\\d+\\.\\d") + QString::fromUtf8("℃") + QStringLiteral("$"));
    QStringList names;
    for (const QString& l : lines.mid(1)) {
        const QRegularExpressionMatch m = reading.match(l);
        EXPECT_TRUE(m.hasMatch()) << l.toStdString();
        names << m.captured(1);
    }
    EXPECT_EQ(names, (QStringList { tr_("temperature1"), tr_("temperature2") }))
        << lines.join('|').toStdString();
}

// The E5's phone list: its own narrow columns up to 900 units, a reading
// at one decimal under the header that names its unit, "disconnected" for
// an unplugged probe, the other channel of the row read as usual.
TEST_F(HistoryMobileFamiliesTest, TheE5ListTellsAnUnpluggedProbeInItsOwnColumns)
{
    const Json unplugged = 3000000000LL;
    env.replyOnce("/v2/history/period",
        periodBody(Json::array({ "time", "temp1_value", "temp2_value", "sign" }),
            Json::array({ Json::array({ "2026-03-02 11:30:00", unplugged, 20040, nullptr }),
                Json::array({ "2026-03-02 11:00:00", 21460, unplugged, "x" }),
                Json::array({ "2026-03-02 10:30:00", unplugged, unplugged, nullptr }) })));
    auto page = open<TwoChannelTemperatureCloudDataMobilePage>(QStringLiteral("E5A1000001"));
    ASSERT_TRUE(query(*page));
    page->setDisplayMode(1);
    QTableView* table = page->listSection()->table();
    ASSERT_TRUE(waitUntil([&] { return table->isVisible() && table->model()->rowCount() == 3; }));
    const QString off = tr_("disconnected");
    const QStringList expected[] = { { off, "20.0" }, { "21.5", off }, { off, off } };
    for (int row = 0; row < 3; ++row)
        for (int column : { 1, 2 })
            EXPECT_EQ(table->model()->index(row, column).data().toString(), expected[row][column - 1])
                << row << "," << column;
    EXPECT_EQ(table->model()->headerData(1, Qt::Horizontal).toString(), tr_("temperature1_c"));
    EXPECT_EQ(table->model()->index(1, 5).data().toString(), "x");
    // Fixed widths (with the space after each column), the remarks taking the
    // rest of the 900-unit minimum the phone scrolls sideways.
    QHeaderView* head = table->horizontalHeader();
    EXPECT_EQ(head->sectionSize(0), 120 + 8);
    EXPECT_EQ(head->sectionSize(1), 85 + 8);
    EXPECT_EQ(head->sectionSize(4), 150 + 8);
    EXPECT_EQ(page->listSection()->tableWidth(), 900);
    // A time stamp wider than its column goes on in the row's second line.
    const QFontMetrics metrics(table->font());
    EXPECT_GE(table->rowHeight(0), 2 * metrics.height());
    EXPECT_GT(table->horizontalScrollBar()->maximum(), 0);
    // The desktop's copy keeps its cells with the unit.
    const HistoryTableColumn& desktop = twoChannelTemperatureHistoryFamily().tableColumns[2];
    EXPECT_EQ(desktop.cell(page->controller().dataList()[0], page->controller().deviceModel()),
        QString::fromUtf8("20.0 ℃"));
}

// The gear drop-down stands in the phone's query card: a pick sends
// nothing, the next query sends it, and what shows keeps the function of
// its query.
TEST_F(HistoryMobileFamiliesTest, TheH5GearPickQueriesNothingAndTheResultKeepsItsFunction)
{
    const QString id = QStringLiteral("H5A1000001");
    env.setRecords(id, 30, 60, kEnd);
    auto page = open<MultimeterColorscreenCloudDataMobilePage>(id);
    QComboBox* gear = page->queryCard()->optionBox();
    ASSERT_TRUE(gear);
    EXPECT_TRUE(gear->isVisibleTo(page.get()));
    EXPECT_LE(page->queryCard()->mapTo(page.get(), QPoint(page->queryCard()->width(), 0)).x(), 375);
    pick(gear, 7);
    EXPECT_FALSE(env.fake.lastRequest("/v2/history/period"));
    ASSERT_TRUE(query(*page));
    EXPECT_EQ(env.fake.lastRequest("/v2/history/period")->queryValue("measured_fun"),
        std::optional<std::string>("8"));
    QTableView* table = page->listSection()->table();
    const QString header = table->model()->headerData(1, Qt::Horizontal).toString();
    EXPECT_TRUE(header.contains(QStringLiteral("Ω"))) << header.toStdString();
    pick(gear, 0);
    EXPECT_EQ(table->model()->headerData(1, Qt::Horizontal).toString(), header);
    EXPECT_EQ(page->controller().queryOption(), 1);
    EXPECT_EQ(env.fake.lastRequest("/v2/history/period")->queryValue("measured_fun"),
        std::optional<std::string>("8"));
}

// The D9's phone list: a heading wider than its fixed column ("Measured
// Value") wraps onto a second line of a heading row tall enough for it,
// rather than running over the next column.
TEST_F(HistoryMobileFamiliesTest, TheD9ListWrapsAHeadingWiderThanItsColumn)
{
    const QString id = QStringLiteral("D9A1000001");
    env.setRecords(id, 3, 60, kEnd);
    auto page = open<D9CloudDataMobilePage>(id);
    ASSERT_TRUE(query(*page));
    page->setDisplayMode(1);
    QTableView* table = page->listSection()->table();
    ASSERT_TRUE(waitUntil([&] { return table->isVisible() && table->model()->rowCount() == 3; }));
    QHeaderView* head = table->horizontalHeader();
    QFont font = head->font();
    font.setPixelSize(ScreenUtil::spPx(14)); // the heading's size on the phone
    const QFontMetrics metrics(font);
    bool wider = false;
    for (int c = 0; c < head->count(); ++c)
        wider = wider
            || metrics.horizontalAdvance(table->model()->headerData(c, Qt::Horizontal).toString())
                > head->sectionSize(c);
    ASSERT_TRUE(wider) << "a heading is wider than its column";
    EXPECT_GE(head->height(), 2 * metrics.height() + 12) << "two lines inside the heading's padding";
    QStringList cut;
    for (const QString& p : testsupport::LookCheck().problems(page.get()))
        if (p.contains("cut in its cell"))
            cut << p;
    EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
}

class BattMobileTest : public HistoryMobileFamiliesTest
{
protected:
    const QString kD8 = QStringLiteral("D8B1000001");
};

// The A9 phone page stacks voltage, current with the neutral, power and
// temperature, 200 high each, every line under its fixed name; its channel
// tabs over the statistics choose among all six quantities.
TEST_F(HistoryMobileFamiliesTest, TheA9StacksItsFourChartsAndItsOwnCardsTabsChooseTheStatistics)
{
    const QString a9 = QStringLiteral("A9A1000001");
    env.setRecords(a9, 30, 60, kEnd);
    auto page = open<ThreePhaseACA9CloudDataMobilePage>(a9);
    HistoryChartStack* stack = page->chartStack();
    ASSERT_TRUE(stack);
    ASSERT_TRUE(query(*page));
    ASSERT_TRUE(waitUntil([&] { return !stack->showsNoData(); }));
    ASSERT_EQ(stack->chartCount(), 4);
    const int lines[] = { 3, 4, 3, 3 };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stack->chart(i)->seriesCount(), lines[i]);
        EXPECT_EQ(stack->chartBox(i)->height(), ScreenUtil::hPx(200));
        EXPECT_TRUE(stack->chart(i)->options().legend);
    }
    EXPECT_EQ(stack->chart(1)->seriesName(0), QString::fromUtf8("A相"));
    EXPECT_EQ(stack->chart(1)->seriesName(3), QString::fromUtf8("零线电流"));
    EXPECT_EQ(stack->chart(3)->seriesName(2), QString::fromUtf8("C相温度"));
    // An untitled axis of several series writes the unit on its labels.
    EXPECT_EQ(stack->chart(2)->options().valueUnit, QStringLiteral("W"));

    // The family's own statistics card carries the tabs: the stack's tab
    // row stands aside, and a tab chooses the statistics, not the charts.
    HistoryChannelTabs* tabs = page->channelTabs();
    EXPECT_TRUE(!tabs || !tabs->isVisible());
    HistoryMobileStatistics* own = page->ownStatistics();
    ASSERT_TRUE(own && own->isVisible());
    EXPECT_EQ(own->tabCount(), 6);
    own->tab(5)->click();
    EXPECT_EQ(page->controller().selectedChannel(), 5);
    EXPECT_EQ(stack->chartCount(), 4);
    EXPECT_EQ(stack->chart(3)->seriesCount(), 3);
    page->showFullscreen();
    EXPECT_EQ(page->viewArea()->currentWidget(), stack);
}

// The pack's three charts share the readings' bounds, so their times stand
// one above the other even where a temperature starts later; the temperature
// chart draws both probes, each in its colour.
TEST_F(BattMobileTest, ThePacksChartsAlignTheirTimeAxesAndTheTemperatureChartDrawsBothProbes)
{
    env.replyOnce("/v2/history/period",
        periodBody(Json::array({ "time", "zdy", "dianliu", "wendu1", "wendu2", "sign" }),
            Json::array({ Json::array({ "2026-03-02 11:50:00", 5120, 250, 251, 262, nullptr }),
                Json::array({ "2026-03-02 11:30:00", 5110, 240, 250, 261, nullptr }),
                Json::array({ "2026-03-02 11:00:00", 5100, 230, 65535, 65535, nullptr }) })));
    auto page = open<BattCollectCloudDataMobilePage>(kD8);
    HistoryChartStack* stack = page->chartStack();
    ASSERT_TRUE(stack);
    ASSERT_TRUE(query(*page));
    ASSERT_TRUE(waitUntil([&] { return !stack->showsNoData(); }));
    ASSERT_EQ(stack->chartCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(stack->chart(i)->axisMin(), QDateTime(QDate(2026, 3, 2), QTime(11, 0))) << i;
        EXPECT_EQ(stack->chart(i)->axisMax(), QDateTime(QDate(2026, 3, 2), QTime(11, 50))) << i;
    }
    TimeSeriesChart* temperatures = stack->chart(2);
    ASSERT_EQ(temperatures->seriesCount(), 2);
    EXPECT_EQ(temperatures->seriesName(0), tr_("temperature1"));
    EXPECT_EQ(temperatures->pointCount(0), 2);
    EXPECT_EQ(temperatures->options().valueTitle, tr_("temperature_label") + QString::fromUtf8(" (℃)"));
    EXPECT_EQ(stack->chart(0)->options().valueTitle, tr_("total_voltage_label") + QStringLiteral(" (V)"));
    EXPECT_EQ(stack->chart(1)->pointCount(0), 3);
    // The tooltips put the fixed "时间: " before the time, the pack's values
    // with three decimals and the temperatures with one.
    temperatures->showTrackballAt(temperatures->width() / 2.0);
    ASSERT_TRUE(temperatures->trackballVisible());
    const QStringList lines = temperatures->trackballText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3) << lines.join('|').toStdString();
    EXPECT_TRUE(lines[0].startsWith(QString::fromUtf8("时间: "))) << lines[0].toStdString();
    const QRegularExpression oneDecimal(QStringLiteral(": -?\\d+\\.\\d$"));
    EXPECT_TRUE(oneDecimal.match(lines[1]).hasMatch()) << lines[1].toStdString();
    TimeSeriesChart* voltage = stack->chart(0);
    voltage->showTrackballAt(voltage->width() / 2.0);
    ASSERT_TRUE(voltage->trackballVisible());
    const QStringList voltageLines = voltage->trackballText().split(QLatin1Char('\n'));
    ASSERT_EQ(voltageLines.size(), 2) << voltageLines.join('|').toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral(": -?\\d+\\.\\d{3}$")).match(voltageLines[0]).hasMatch())
        << voltageLines[0].toStdString();
    EXPECT_TRUE(voltageLines[1].startsWith(QString::fromUtf8("时间: "))) << voltageLines[1].toStdString();
    // The pack's own statistics view carries its tabs: no second row of them.
    EXPECT_TRUE(!page->channelTabs() || page->channelTabs()->isHidden());
}

// The sheet edits a copy: cancel keeps the choice, OK hands it over; a new
// opening shows the choice as it stands; every cell cleared dims every
// number and leaves the strip at its none.
TEST_F(BattMobileTest, TheCellSheetIsKeptOnReopeningAndAllCellsMayBeCleared)
{
    env.setRecords(kD8, 20, 60, kEnd);
    auto page = open<BattCollectCloudDataMobilePage>(kD8);
    BattCollectCloudDataController& c = page->battController();
    c.setVisibleCellMask(0xFFFFFFFFu);
    ASSERT_TRUE(query(*page));
    BattStatisticsMobileView* stats = page->battStatistics();

    BattCellSheetMobileView* sheet = stats->showCellSheet();
    ASSERT_TRUE(sheet && sheet->isOpen());
    sheet->cellBox(0)->setChecked(false);
    sheet->button(QStringLiteral("cancel"))->click();
    ASSERT_TRUE(waitUntil([&] { return !stats->cellSheet(); }));
    EXPECT_TRUE(c.isCellVisible(0));

    sheet = stats->showCellSheet();
    sheet->cellBox(0)->setChecked(false);
    sheet->cellBox(5)->setChecked(false);
    sheet->button(QStringLiteral("confirm_ok"))->click();
    EXPECT_FALSE(c.isCellVisible(0));
    EXPECT_FALSE(c.isCellVisible(5));
    EXPECT_TRUE(c.isCellVisible(1));
    ASSERT_TRUE(waitUntil([&] { return !stats->cellSheet(); }));
    EXPECT_FALSE(stats->cellNumberLit(0));
    EXPECT_TRUE(stats->cellNumberLit(1));

    sheet = stats->showCellSheet();
    for (int cell = 0; cell < BattCollectCloudDataController::kCells; ++cell)
        EXPECT_EQ(sheet->cellBox(cell)->isChecked(), cell != 0 && cell != 5) << cell;
    sheet->button(QStringLiteral("clear_all"))->click();
    sheet->button(QStringLiteral("confirm_ok"))->click();
    EXPECT_EQ(c.visibleCells(), 0u);
    for (int cell = 0; cell < BattCollectCloudDataController::kCells; ++cell)
        EXPECT_FALSE(stats->cellNumberLit(cell)) << cell;
    EXPECT_TRUE(stats->extremeText(false).endsWith(QLatin1Char('|') + HistoryStats::kNoTime))
        << stats->extremeText(false).toStdString();
    ASSERT_TRUE(waitUntil([&] { return !stats->cellSheet(); }));
    sheet = stats->showCellSheet();
    EXPECT_FALSE(sheet->cellBox(0)->isChecked());
    EXPECT_FALSE(sheet->cellBox(31)->isChecked());
}

// A tab tap shows the card over the page at once and for the pause; the
// body follows after the tap's event; the cell tab puts the cell chart in
// the chart segment, but full screen keeps the waveform.
TEST_F(BattMobileTest, ATabTapShowsLoadingForItsPauseAndTheCellTabShowsTheCellChart)
{
    env.setRecords(kD8, 20, 60, kEnd);
    auto page = open<BattCollectCloudDataMobilePage>(kD8);
    ASSERT_TRUE(query(*page));
    BattStatisticsMobileView* stats = page->battStatistics();
    EXPECT_TRUE(stats->figureText(0, 0).contains(QStringLiteral(" V|")));
    EXPECT_EQ(page->viewArea()->currentWidget(), page->chartStack());

    stats->tab(2)->click();
    EXPECT_TRUE(page->loadingOverlay()->isVisible());
    EXPECT_TRUE(page->battController().isSwitchingChannel());
    EXPECT_EQ(page->loadingOverlay()->geometry(), page->rect());
    ASSERT_TRUE(waitUntil([&] { return page->battController().selectedChannel() == 2; }));
    EXPECT_EQ(page->viewArea()->currentWidget(), page->cellChart());
    // The overlay stays for the pause and goes with it (the pause's timer,
    // not a time read here, says how long that is).
    ASSERT_TRUE(waitUntil([&] { return !page->loadingOverlay()->isVisible(); }, std::chrono::seconds(3)));
    EXPECT_FALSE(page->battController().isSwitchingChannel());
    EXPECT_FALSE(stats->extremeText(true).isEmpty());
    EXPECT_EQ(page->cellChart()->drawnCells().size(), BattCollectCloudDataController::kCells);
    EXPECT_TRUE(page->cellChart()->chart()->hasTouchForm());
    // The phone's own cell chart: the component's deepest zoom, straight
    // lines past 500 points, and its tooltip of "时间: ", 16 rows and "...".
    TimeSeriesChart* cells = page->cellChart()->chart();
    EXPECT_EQ(cells->options().maxZoom, 100);
    EXPECT_EQ(cells->options().curveMaxPoints, 500);
    cells->showTrackballAt(cells->width() / 2.0);
    ASSERT_TRUE(cells->trackballVisible());
    const QStringList tip = cells->trackballText().split(QLatin1Char('\n'));
    ASSERT_EQ(tip.size(), 18) << tip.join('|').toStdString();
    EXPECT_TRUE(tip.first().startsWith(QString::fromUtf8("时间: "))) << tip.first().toStdString();
    EXPECT_EQ(tip.last(), QStringLiteral("..."));

    page->showFullscreen();
    EXPECT_EQ(page->viewArea()->currentWidget(), page->chartStack());
    page->exitFullscreen();
    EXPECT_EQ(page->viewArea()->currentWidget(), page->cellChart());
    page->setDisplayMode(1);
    EXPECT_EQ(page->viewArea()->currentWidget(), page->listSection());
    page->setDisplayMode(0);

    // The temperatures' tab: two rows, no cell block.
    stats->tab(3)->click();
    ASSERT_TRUE(waitUntil([&] { return page->battController().selectedChannel() == 3; }));
    EXPECT_EQ(page->viewArea()->currentWidget(), page->chartStack());
    EXPECT_TRUE(stats->figureText(1, 1).contains(QStringLiteral("℃")));

    // Closing during the pause stops its timers with the page.
    stats->tab(0)->click();
    BattCollectCloudDataController* c = &page->battController();
    EXPECT_TRUE(c->isSwitchingChannel());
    page.reset();
}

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
        // Each text is its figure to a tenth (a hundredth below 1), whole from 100.
        for (const EnergyChartColumn& c : columns)
            for (qsizetype s = 0; s < c.values.size(); ++s) {
                const double v = c.values[s];
                if (v <= 0.001)
                    continue;
                const QString expected
                    = v >= 100 ? QString::number(std::llround(v)) : QString::number(v, 'f', v < 1 ? 2 : 1);
                EXPECT_EQ(c.labels[s], expected) << v;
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
}
