// The phone's history pages of the temperature collectors, the multimeters,
// the battery pack, the A9 and the transmitter against the service stand-in,
// offscreen at 375 x 812: what each plots and shows in its chart segment,
// the gear drop-down, and the pack's cell tab, cell sheet and "loading" card.
// The own statistics cards of the D7, single-phase and three-phase pages are
// in history_mobile_statistics_test.cpp.
#include "../../controllers/cloud_history/history_test_rows.h"
#include "history_mobile_families_fixture.h"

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
#include "views/mobile/cloud_history/multimeter_colorscreen_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/temp_humidity_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/three_phase_ac_a9_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/two_channel_temperature_cloud_data_mobile_page.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/cloud_history/history_cell_group.h"
#include "widgets/cloud_history/history_channel_tabs.h"
#include "widgets/cloud_history/history_chart_stack.h"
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

using namespace history_mobile_families_fixture;
using historytest::Json;
using historytest::periodBody;
using testsupport::waitUntil;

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

// The E6's temperature and humidity charts: each card 0.45 of the block's
// height, the first at the block's top and the second 8 units below it, with
// no margin of their own round the cards.
TEST_F(HistoryMobileFamiliesTest, TheE6ChartCardsStandEightApartAtFortyFivePercentEach)
{
    Json rows = Json::array();
    for (int i = 0; i < 10; ++i)
        rows.push_back(Json::array({ QDateTime(QDate(2026, 3, 2), QTime(12, 0))
                                         .addSecs(-60 * (i + 1))
                                         .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                         .toStdString(),
            23400 + 100 * i, 56000 + i * 100, nullptr }));
    env.replyOnce("/v2/history/period",
        periodBody(Json::array({ "time", "tandh1_value", "tandh2_value", "sign" }), rows));
    auto page = open<TempHumidityCloudDataMobilePage>(QStringLiteral("E6A1000001"));
    HistoryChartStack* stack = page->chartStack();
    ASSERT_TRUE(stack);
    ASSERT_TRUE(query(*page));
    page->pageScroll()->ensureWidgetVisible(page->fourthRow(), 0, 0);
    ASSERT_TRUE(waitUntil([&] { return !stack->showsNoData(); }));
    ASSERT_EQ(stack->chartCount(), 2);
    QWidget* view = stack->viewport();
    const QRect upper(stack->chartBox(0)->mapTo(view, QPoint()), stack->chartBox(0)->size());
    const QRect lower(stack->chartBox(1)->mapTo(view, QPoint()), stack->chartBox(1)->size());
    EXPECT_EQ(upper.top(), 0);
    EXPECT_EQ(lower.top() - upper.bottom() - 1, ScreenUtil::hPx(8));
    EXPECT_NEAR(upper.height(), 0.45 * view->height(), 1.0);
    EXPECT_NEAR(lower.height(), 0.45 * view->height(), 1.0);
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
    // An untitled axis of bare numbers: the tooltip names the unit.
    EXPECT_EQ(stack->chart(2)->options().valueUnit, QString());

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

// The pack table as drawn: the figures in the accent at weight 600, a line
// under the header, none under the lone row of a pack tab (no outer
// border), and one between the temperature tab's two rows.
TEST_F(BattMobileTest, ThePackTableDrawsItsFiguresAt600AndOnlyInnerLines)
{
    env.setRecords(kD8, 20, 60, kEnd);
    auto page = open<BattCollectCloudDataMobilePage>(kD8);
    ASSERT_TRUE(query(*page));
    BattStatisticsMobileView* stats = page->battStatistics();
    // The middle of a cell's lowest line of pixels, and of one just above it.
    const auto bottomInk = [&](QLabel* l) {
        const QImage shot = stats->grab().toImage();
        const QPoint at = l->mapTo(stats, QPoint(l->width() / 2, l->height() - 1));
        return std::pair { shot.pixelColor(at), shot.pixelColor(at - QPoint(0, 2)) };
    };
    QLabel* header = nullptr;
    for (QLabel* l : stats->findChildren<QLabel*>())
        if (l->isVisible() && l->text() == QStringLiteral("Max"))
            header = l;
    ASSERT_TRUE(header);
    for (const int tab : { 0, 1, 3 }) {
        SCOPED_TRACE(tab);
        if (tab != 0) {
            stats->tab(tab)->click();
            ASSERT_TRUE(waitUntil([&] { return page->battController().selectedChannel() == tab; }));
        }
        QCoreApplication::processEvents();
        QLabel* figure = stats->figureLabel(0, 1);
        ASSERT_TRUE(figure && figure->isVisible());
        figure->ensurePolished();
        EXPECT_EQ(figure->font().weight(), QFont::DemiBold);
        const auto [headLine, headAbove] = bottomInk(header);
        EXPECT_NE(headLine.rgb(), headAbove.rgb()) << "a line under the header";
        const auto [rowLine, rowAbove] = bottomInk(figure);
        if (tab == 3)
            EXPECT_EQ(rowLine.rgb(), headLine.rgb()) << "a line between the two rows";
        else
            EXPECT_EQ(rowLine.rgb(), rowAbove.rgb()) << "no line under the lone row";
    }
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

} // namespace history_mobile_families_test
