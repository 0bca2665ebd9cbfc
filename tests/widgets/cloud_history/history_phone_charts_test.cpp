// The phone's history charts and cards as a user reads them at 375 x 812:
// the interval help on the phone's screen, the E6's value axes labelled evenly where the plot is short, the
// D9's two stacked charts naming their units, and the battery pack's statistics card no taller than the tab
// it shows, and the cell chart's tooltip marking each row with its cell's colour.
#include "../../controllers/cloud_history/history_test_rows.h"
#include "phone_history_page_fixture.h"

#include "controllers/cloud_history/batt_collect_cloud_data_controller.h"
#include "controllers/cloud_history/cloud_history_controller.h"
#include "platform/orientation.h"
#include "platform/screen_util.h"
#include "support/history_env.h"
#include "translations/app_translations.h"
#include "views/mobile/cloud_history/batt_cell_mobile_views.h"
#include "views/mobile/cloud_history/batt_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/d9_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/multi_channel_dc_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/multimeter_colorscreen_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/multimeter_nolcd_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/single_phase_ac_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/single_voltage_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/temp_humidity_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/three_phase_ac_a9_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/three_phase_ac_collect_cloud_data_mobile_page.h"
#include "widgets/app_theme.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/cloud_history/history_cell_group.h"
#include "widgets/cloud_history/history_chart_stack.h"
#include "widgets/cloud_history/history_date_time_picker.h"
#include "widgets/cloud_history/history_email_dialog.h"
#include "widgets/cloud_history/history_energy_chart.h"
#include "widgets/cloud_history/history_list_section.h"
#include "widgets/cloud_history/history_mobile_statistics.h"
#include "widgets/cloud_history/history_query_card.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChartView>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocument>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <cmath>

namespace history_phone_charts_test
{

using historytest::Json;
using historytest::periodBody;
using testsupport::waitUntil;

namespace
{

const QDateTime kEnd(QDate(2026, 3, 2), QTime(12, 0));

class HistoryPhoneChartsTest : public phone_history_page_fixture::PhoneHistoryPageTest
{
};

// The numbers of the labels, top to bottom.
QList<double> numbersOf(const QStringList& labels)
{
    QList<double> out;
    for (const QString& l : labels)
        out.append(l.section(QLatin1Char(' '), 0, 0).toDouble());
    return out;
}

}

// However short the plot, the value labels the chart draws stand at even
// steps from the axis's top to its bottom: none dropped between two others.
TEST(ShortValueAxis, ItsLabelsStandAtEvenStepsFromTopToBottom)
{
    ChartOptions eights;
    eights.valueAxis = ChartOptions::ValueAxis::MultiplesOf8;
    eights.valueUnit = QString::fromUtf8("℃");
    QList<ChartDataPoint> points;
    for (int i = 0; i < 20; ++i)
        points.append({ kEnd.addSecs(60 * i), 23.4 + 4.5 * i / 19, QStringLiteral("T") });
    for (const int height : { 120, 150, 200, 320 }) {
        SCOPED_TRACE(height);
        TimeSeriesChart chart(eights);
        chart.resize(300, height);
        chart.show();
        chart.setSeries({ { QStringLiteral("T"), Qt::red, points } });
        ASSERT_TRUE(waitUntil([&] { return chart.shownValueLabels().size() >= 2; }));
        QApplication::processEvents();
        int placed = 0;
        const QStringList labels = chart.shownValueLabels(&placed);
        const QList<double> shown = numbersOf(labels);
        const std::string text = labels.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(placed, labels.size()) << text;
        EXPECT_DOUBLE_EQ(shown.first(), 32) << text;
        EXPECT_DOUBLE_EQ(shown.last(), 16) << text;
        for (qsizetype k = 2; k < shown.size(); ++k)
            EXPECT_DOUBLE_EQ(shown[k - 1] - shown[k], shown[0] - shown[1]) << text;
    }
}

// The E6 page's two charts stand 0.45 of the row each, too short for nine
// labels: each names an even run of the axis's multiples of 8, its top and
// bottom included, none dropped between two others, as bare numbers.
TEST_F(HistoryPhoneChartsTest, TheE6ChartsLabelTheirValueAxesAtEvenSteps)
{
    Json rows = Json::array();
    for (int i = 0; i < 40; ++i) {
        const QDateTime at = kEnd.addSecs(-60 * (i + 1));
        rows.push_back(Json::array({ at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString(),
            23400 + (i * 4500) / 39, 56000 + i * 100, nullptr }));
    }
    env.replyOnce("/v2/history/period",
        periodBody(Json::array({ "time", "tandh1_value", "tandh2_value", "sign" }), rows));
    auto page = open<TempHumidityCloudDataMobilePage>(QStringLiteral("E6A1000001"));
    HistoryChartStack* stack = page->chartStack();
    ASSERT_TRUE(stack);
    ASSERT_TRUE(query(*page));
    page->pageScroll()->ensureWidgetVisible(page->fourthRow(), 0, 0);
    ASSERT_TRUE(waitUntil([&] { return !stack->showsNoData(); }));
    const std::pair<double, double> bounds[] = { { 32, 16 }, { 64, 56 } };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        TimeSeriesChart* chart = stack->chart(i);
        ASSERT_TRUE(waitUntil([&] { return chart->shownValueLabels().size() >= 3; }));
        int placed = 0;
        const QList<double> shown = numbersOf(chart->shownValueLabels(&placed));
        const QString text = chart->shownValueLabels().join(QLatin1Char('|'));
        EXPECT_EQ(placed, shown.size()) << text.toStdString();
        EXPECT_DOUBLE_EQ(shown.first(), bounds[i].first) << text.toStdString();
        EXPECT_DOUBLE_EQ(shown.last(), bounds[i].second) << text.toStdString();
        for (qsizetype k = 2; k < shown.size(); ++k)
            EXPECT_DOUBLE_EQ(shown[k - 1] - shown[k], shown[0] - shown[1]) << text.toStdString();
        // The labels are the bare numbers, with no unit after them.
        for (const QString& label : chart->shownValueLabels())
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^-?\\d+(\\.\\d{1,3})?$")).match(label).hasMatch())
                << text.toStdString();
    }
}

// The D9 page stacks the measured over the converted value, each its half
// of 0.94 of the row, on one time axis; each axis is titled by its newest
// point's label alone ("电压", "转换值": no unit after it); the tooltip
// writes that label and the converted value by the DC rule, not at the
// record's decimals.
TEST_F(HistoryPhoneChartsTest, TheD9StacksMeasuredOverConvertedEachTitledByItsLabelAlone)
{
    const auto row = [](int minutes, int channel, qint64 meas, qint64 convert, int decimals, Json unit) {
        return Json::array(
            { kEnd.addSecs(-60 * minutes).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString(),
                channel, meas, convert, decimals, unit, nullptr });
    };
    env.replyOnce("/v2/history/period",
        periodBody(
            Json::array({ "time", "channel", "meas_value", "convert_value", "decimals", "unit", "sign" }),
            Json::array({ row(10, 0, 5000000, 125, 1, " MPa"), row(20, 1, 12000, 120, 1, " MPa"),
                row(30, 0, 4000000, 110, 1, " MPa") })));
    auto page = open<D9CloudDataMobilePage>(QStringLiteral("D9A1000001"));
    HistoryChartStack* stack = page->chartStack();
    ASSERT_TRUE(stack);
    ASSERT_TRUE(query(*page));
    ASSERT_TRUE(waitUntil([&] { return !stack->showsNoData(); }));
    ASSERT_EQ(stack->chartCount(), 2);
    TimeSeriesChart* measured = stack->chart(0);
    TimeSeriesChart* converted = stack->chart(1);
    EXPECT_EQ(measured->pointCount(0), 3);
    EXPECT_EQ(converted->pointCount(0), 3);
    EXPECT_EQ(measured->valueAxisTitleText(), QString::fromUtf8("电压"));
    EXPECT_EQ(converted->valueAxisTitleText(), QString::fromUtf8("转换值"));
    EXPECT_EQ(measured->axisMin(), converted->axisMin());
    EXPECT_EQ(measured->axisMax(), converted->axisMax());
    EXPECT_EQ(stack->chartBox(0)->height(), stack->chartBox(1)->height());
    EXPECT_NEAR(stack->chartBox(0)->height(), 0.47 * stack->viewport()->height(), 1.0);
    converted->showTrackballAt(converted->plotArea().right() - 1);
    ASSERT_TRUE(converted->trackballVisible());
    EXPECT_TRUE(converted->trackballText().startsWith(QString::fromUtf8("转换值: 12.50")))
        << converted->trackballText().toStdString();
}

// Channels 2 and 3 convert nothing: the converted chart says so, the
// measured one draws, titled as its newest reading ("电流mA" names its unit).
TEST_F(HistoryPhoneChartsTest, TheD9ConvertedChartShowsNoDataForChannelsWithoutAConversion)
{
    const auto row = [](int minutes, int channel, qint64 meas) {
        return Json::array(
            { kEnd.addSecs(-60 * minutes).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString(),
                channel, meas, 0, 0, nullptr, nullptr });
    };
    env.replyOnce("/v2/history/period",
        periodBody(
            Json::array({ "time", "channel", "meas_value", "convert_value", "decimals", "unit", "sign" }),
            Json::array({ row(10, 3, 12000), row(20, 2, 3000000) })));
    auto page = open<D9CloudDataMobilePage>(QStringLiteral("D9A1000001"));
    HistoryChartStack* stack = page->chartStack();
    ASSERT_TRUE(stack);
    ASSERT_TRUE(query(*page));
    ASSERT_TRUE(waitUntil([&] { return !stack->showsNoData(); }));
    EXPECT_FALSE(stack->chartShowsNoData(0));
    EXPECT_TRUE(stack->chartShowsNoData(1));
    EXPECT_EQ(stack->chart(0)->valueAxisTitleText(), QString::fromUtf8("电流mA"));
}

// The pack's card is as tall as its tab: the figures' table does not keep
// the cell block's height, and the cell tab still gets all of its own.
TEST_F(HistoryPhoneChartsTest, TheBatteryStatisticsCardFitsTheTabItShows)
{
    const QString d8 = QStringLiteral("D8B1000001");
    env.setRecords(d8, 20, 60, kEnd);
    auto page = open<BattCollectCloudDataMobilePage>(d8);
    ASSERT_TRUE(query(*page));
    BattStatisticsMobileView* stats = page->battStatistics();
    const auto gapBelow = [&](QWidget* last) {
        const int bottom = last->mapTo(stats, QPoint(0, last->height())).y();
        return stats->height() - bottom;
    };
    ASSERT_TRUE(waitUntil([&] { return stats->figureText(0, 2).contains(QStringLiteral(" V")); }));
    QApplication::processEvents();
    const int tableHeight = stats->height();
    // The lowest of the table's figures, the average of the only row.
    QLabel* lowest = nullptr;
    for (QLabel* l : stats->findChildren<QLabel*>())
        if (l->isVisible() && l->property("plain").toString() == stats->figureText(0, 2))
            lowest = l;
    ASSERT_TRUE(lowest);
    EXPECT_LE(gapBelow(lowest), ScreenUtil::hPx(8) + 2) << tableHeight;

    stats->tab(2)->click();
    ASSERT_TRUE(
        waitUntil([&] { return !page->battController().isSwitchingChannel(); }, std::chrono::seconds(3)));
    ASSERT_TRUE(waitUntil([&] { return stats->height() > tableHeight; }));
    QLabel* strip = nullptr;
    for (QLabel* l : stats->findChildren<QLabel*>())
        if (l->isVisible() && l->property("plain").toString() == stats->extremeText(true))
            strip = l;
    ASSERT_TRUE(strip);
    EXPECT_GE(gapBelow(strip), 0);
    EXPECT_LE(gapBelow(strip), ScreenUtil::hPx(8) + 2);
}

// The phone's interval help stands on the screen, its rule box as wide as
// its text (the desktop's box alone is 420 wide).
TEST_F(HistoryPhoneChartsTest, TheIntervalHelpFitsThePhonesScreen)
{
    auto page = open<SingleVoltageCollectCloudDataMobilePage>(QStringLiteral("D3A1000001"));
    page->queryCard()->intervalHelp()->click();
    HistoryIntervalHelpDialog* help = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        help = page->window()->findChild<HistoryIntervalHelpDialog*>();
        return help && help->isVisible();
    }));
    EXPECT_LE(help->width(), 375);
    QWidget* rules = help->findChild<QWidget*>(QStringLiteral("intervalRules"));
    ASSERT_TRUE(rules);
    EXPECT_LE(rules->mapTo(help, QPoint(rules->width(), 0)).x(), help->width());
    for (QLabel* line : rules->findChildren<QLabel*>(QStringLiteral("intervalRule")))
        EXPECT_LE(line->mapTo(help, QPoint(line->width(), 0)).x(), help->width())
            << line->text().toStdString();
    help->close();
}

// The multimeter's and the single-voltage collector's phone pages draw one
// chart, 0.94 of the row's view, with no header or legend of the desktop's
// over it: titled by the points' label, labelled as the family writes its
// values.
TEST_F(HistoryPhoneChartsTest, TheMeterAndSingleVoltagePagesDrawOneTitledChart)
{
    const QString h5 = QStringLiteral("H5A1000001");
    const QString d3 = QStringLiteral("D3A1000001");
    env.setRecords(h5, 30, 60, kEnd);
    env.setRecords(d3, 30, 60, kEnd);
    std::unique_ptr<CloudHistoryMobilePage> pages[] = { open<MultimeterColorscreenCloudDataMobilePage>(h5),
        open<SingleVoltageCollectCloudDataMobilePage>(d3) };
    const char* titles[] = { "直流电压", "电压" };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        CloudHistoryMobilePage& page = *pages[i];
        EXPECT_FALSE(page.waveformSection());
        HistoryChartStack* stack = page.chartStack();
        ASSERT_TRUE(stack);
        ASSERT_TRUE(query(page));
        ASSERT_TRUE(waitUntil([&] { return !stack->showsNoData(); }));
        ASSERT_EQ(stack->chartCount(), 1);
        TimeSeriesChart* chart = stack->chart(0);
        EXPECT_EQ(chart->pointCount(0), 30);
        EXPECT_EQ(chart->valueAxisTitleText(), QString::fromUtf8(titles[i]));
        EXPECT_NEAR(stack->chartBox(0)->height(), 0.94 * stack->viewport()->height(), 1.0);
        EXPECT_FALSE(chart->options().legend);
    }
    // The meter's labels carry the function's unit; the collector's axis
    // stands on multiples of 8.
    const QStringList labels = pages[0]->chartStack()->chart(0)->valueAxisLabels();
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_TRUE(labels.first().endsWith(QStringLiteral(" V"))) << labels.join('|').toStdString();
    EXPECT_EQ(pages[1]->chartStack()->chart(0)->valueAxis().tickCount, 9);
    EXPECT_EQ(std::fmod(pages[1]->chartStack()->chart(0)->valueAxis().min, 8), 0);
}

// The pack's count follows its tab: 0 on the temperatures' tab where
// neither probe read anything, and on the cells' where no cell is shown.
TEST_F(HistoryPhoneChartsTest, TheBatteryCountFollowsTheTab)
{
    env.replyOnce("/v2/history/period",
        periodBody(Json::array({ "time", "zdy", "dianliu", "wendu1", "wendu2", "sign" }),
            Json::array({ Json::array({ "2026-03-02 11:50:00", 5120, 250, 65535, 65535, nullptr }),
                Json::array({ "2026-03-02 11:30:00", 5110, 240, 65535, 65535, nullptr }) })));
    auto page = open<BattCollectCloudDataMobilePage>(QStringLiteral("D8B1000001"));
    BattCollectCloudDataController& c = page->battController();
    c.setVisibleCellMask(0xFFFFFFFFu);
    ASSERT_TRUE(query(*page));
    BattStatisticsMobileView* stats = page->battStatistics();
    const auto countOn = [&](int tab) {
        c.switchTab(tab);
        EXPECT_TRUE(waitUntil([&] { return c.selectedChannel() == tab; }));
        return stats->countText();
    };
    const QString count = tr_("current_count");
    EXPECT_EQ(countOn(1), QString(count).replace(QStringLiteral("@count"), QStringLiteral("2")));
    EXPECT_EQ(countOn(2), QString(count).replace(QStringLiteral("@count"), QStringLiteral("2")));
    EXPECT_EQ(countOn(3), QString(count).replace(QStringLiteral("@count"), QStringLiteral("0")));
    c.setVisibleCellMask(0);
    EXPECT_EQ(countOn(2), QString(count).replace(QStringLiteral("@count"), QStringLiteral("0")));
}

// The phone's e-mail dialog keeps its nine tenths with a long address
// chosen: the address is cut, the pencil and the close cross stay on it;
// the title stands centred between the envelope and the cross.
TEST_F(HistoryPhoneChartsTest, ThePhonesEmailDialogCutsALongAddressAndCentresItsTitle)
{
    const NotificationContact longOne { 7,
        QStringLiteral("a.very.long.address.of.the.bench.team.north@example-laboratory.com") };
    HistoryEmailTarget target;
    target.contacts = [longOne] { return QList<NotificationContact> { longOne }; };
    target.selected = [longOne] { return std::optional<NotificationContact>(longOne); };
    target.select = [](std::optional<NotificationContact>) {};
    target.send = [](const QString&) {};
    HistoryEmailDialog dialog(
        std::move(target), HistoryEmailDialogTexts::history(), nullptr, HistoryDialogForm::Phone);
    dialog.show();
    QApplication::processEvents();
    const int width = int(375 * 0.9);
    EXPECT_EQ(dialog.width(), width);
    for (const char* name : { "emailEditContacts", "emailClose" }) {
        const auto* w = dialog.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_TRUE(w) << name;
        EXPECT_LE(w->mapTo(&dialog, QPoint(w->width(), 0)).x(), width) << name;
    }
    const auto* title = dialog.findChild<QLabel*>(QStringLiteral("emailTitle"));
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->alignment() & Qt::AlignHCenter);
    // The selector's arrow as large as the pencil (20) and in its blue.
    for (const char* name : { "emailSelectorArrow", "emailEditContacts" }) {
        auto* w = dialog.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_TRUE(w) << name;
        w->ensurePolished();
        EXPECT_EQ(w->font().pixelSize(), 20) << name;
        EXPECT_EQ(w->palette().color(w->foregroundRole()), QColor(0xFF49A1FF)) << name;
    }
}

// The phone's list headings read whole: one wider than its column (the
// meter's "Measured Value(V)" in 100 units) goes on in a second line of a
// header tall enough for it.
TEST_F(HistoryPhoneChartsTest, ThePhonesListHeadingsReadWhole)
{
    const QString h4 = QStringLiteral("H4A1000001");
    env.setRecords(h4, 3, 60, kEnd);
    auto page = open<MultimeterNolcdCloudDataMobilePage>(h4);
    ASSERT_TRUE(query(*page));
    page->setDisplayMode(1);
    QTableView* table = page->listSection()->table();
    ASSERT_TRUE(waitUntil([&] { return table->isVisible() && table->model()->rowCount() == 3; }));
    QHeaderView* head = table->horizontalHeader();
    QFont font = head->font();
    font.setPixelSize(ScreenUtil::spPx(14));
    const QFontMetrics metrics(font);
    for (int c = 0; c < table->model()->columnCount(); ++c) {
        const QString text = table->model()->headerData(c, Qt::Horizontal).toString();
        const QRect needs = metrics.boundingRect(
            QRect(0, 0, head->sectionSize(c) - 12, 1000), Qt::AlignCenter | Qt::TextWordWrap, text);
        EXPECT_LE(needs.height() + 12, head->height()) << text.toStdString();
        EXPECT_TRUE(text.size() < 12 || head->defaultAlignment() & Qt::TextWordWrap) << text.toStdString();
    }
}

// The phone's cell chart 94 % as high as its place, and its tooltip: every
// row after a small circle in its cell's colour, the time above and the
// "..." below without one.
TEST_F(HistoryPhoneChartsTest, TheCellChartTakes94PercentAndItsTooltipMarksEachRowInItsCellsColour)
{
    const QString d8 = QStringLiteral("D8B1000001");
    env.setRecords(d8, 20, 60, kEnd);
    auto page = open<BattCollectCloudDataMobilePage>(d8);
    ASSERT_TRUE(query(*page));
    page->battStatistics()->tab(2)->click();
    ASSERT_TRUE(waitUntil([&] { return page->battController().selectedChannel() == 2; }));
    HistoryCellChart* cellChart = page->cellChart();
    TimeSeriesChart* chart = cellChart->chart();
    ASSERT_EQ(cellChart->drawnCells().size(), BattCollectCloudDataController::kCells);
    chart->showTrackballAt(chart->width() / 2.0);
    ASSERT_TRUE(chart->trackballVisible());

    const QGraphicsTextItem* tip = nullptr;
    for (const QGraphicsItem* item : chart->findChild<QGraphicsView*>()->scene()->items())
        if (const auto* text = qgraphicsitem_cast<const QGraphicsTextItem*>(item);
            text && text->isVisible() && text->toPlainText().startsWith(QString::fromUtf8("时间: ")))
            tip = text;
    ASSERT_TRUE(tip) << "the tooltip is rich text";
    // Per line, the colour of its circle (none: invalid).
    QList<QColor> circles;
    for (QTextBlock b = tip->document()->begin(); b.isValid(); b = b.next()) {
        circles << QColor();
        for (auto f = b.begin(); !f.atEnd(); ++f) {
            const QString text = f.fragment().text();
            for (QChar ch : text) {
                if (ch == QChar::LineSeparator)
                    circles << QColor();
                else if (ch == QChar(0x25CF))
                    circles.last() = f.fragment().charFormat().foreground().color();
            }
        }
    }
    const QStringList lines = chart->trackballText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 18) << lines.join('|').toStdString();
    ASSERT_EQ(circles.size(), lines.size());
    EXPECT_TRUE(lines.first().startsWith(QString::fromUtf8("时间: "))) << lines.first().toStdString();
    EXPECT_FALSE(circles.first().isValid());
    EXPECT_EQ(lines.last(), QStringLiteral("..."));
    EXPECT_FALSE(circles.last().isValid());
    for (int row = 0; row < 16; ++row) {
        const int cell = cellChart->drawnCells()[row];
        EXPECT_EQ(circles[row + 1].rgb(), historyCellColour(cell).rgb()) << row;
        EXPECT_TRUE(lines[row + 1].startsWith(QString::fromUtf8("● ") + historyCellLabel(cell) + ": "))
            << lines[row + 1].toStdString();
    }
    // The text stays inside its box.
    EXPECT_TRUE(chart->trackballBox().contains(chart->trackballTextRect()));
    // The chart stands at the top of the row's 520 under the controls, 94 % as high.
    EXPECT_EQ(cellChart->height(), ScreenUtil::hPx(600 - 80));
    EXPECT_EQ(chart->mapTo(cellChart, QPoint(0, 0)).y(), 0);
    EXPECT_EQ(chart->height(), int(std::floor(0.94 * cellChart->height())));
}

// The pack's chart/list toggle reads 14 in segments at least 80 wide; the
// other families' keep the template's 12 at their labels' width, and the
// pack's controls still fit the phone's width.
TEST_F(HistoryPhoneChartsTest, ThePacksToggleReadsFourteenInSegmentsOfAtLeastEighty)
{
    const struct {
        const char* id;
        int pt;
        int least;
    } cases[] = { { "D8B1000001", 14, 80 }, { "H4A1000001", 12, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        std::unique_ptr<CloudHistoryMobilePage> page;
        if (c.least)
            page = open<BattCollectCloudDataMobilePage>(QString::fromLatin1(c.id));
        else
            page = open<MultimeterNolcdCloudDataMobilePage>(QString::fromLatin1(c.id));
        QApplication::processEvents();
        for (const char* key : { "waveform_chart", "measurement_list_short" }) {
            QAbstractButton* segment = page->control(QString::fromLatin1(key));
            ASSERT_TRUE(segment) << key;
            segment->ensurePolished();
            EXPECT_EQ(segment->font().pixelSize(), ScreenUtil::spPx(c.pt)) << key;
            EXPECT_GE(segment->width(), c.least) << key;
            EXPECT_EQ(segment->minimumWidth(), c.least) << key;
        }
        QAbstractButton* screen = page->control(QStringLiteral("fullscreen"));
        EXPECT_LE(screen->mapTo(page.get(), QPoint(screen->width(), 0)).x(), page->width() - 10);
    }
}

// The D7 page stacks voltage, current and power, each with both channels
// by name and colour under a legend; the lines draw at once (no entry
// animation on the phone); the grouped tooltip gives the time, then each
// channel's value in its unit, the kilo prefix chosen on the whole value.
TEST_F(HistoryPhoneChartsTest, TheD7StackDrawsBothChannelsAtOnceAndGroupsTheTooltip)
{
    const auto row
        = [](int minutes, double v1, double a1, double w1, double v2, double a2, double w2, Json sign) {
              return Json::array(
                  { kEnd.addSecs(-60 * minutes).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString(),
                      v1 * 1000, a1 * 1000, w1 * 100, 0, 0, v2 * 1000, a2 * 1000, w2 * 100, 0, 0, sign });
          };
    env.replyOnce("/v2/history/period",
        periodBody(Json::array({ "time", "dcv1", "dca1", "dcp1", "forward1", "reverse1", "dcv2", "dca2",
                       "dcp2", "forward2", "reverse2", "sign" }),
            Json::array({ row(30, 12, 1, 20, 12, 1, 20, nullptr), row(20, 12, 1, 20, 12, 1, 20, ""),
                row(10, 0, -2.5, 1500, 12.5, 999.9996, 12340, nullptr) })));
    auto page = open<MultiChannelDCCollectCloudDataMobilePage>(QStringLiteral("D7A1000001"));
    HistoryChartStack* stack = page->chartStack();
    ASSERT_TRUE(stack);
    ASSERT_EQ(stack->chartCount(), 3);
    // The most tick lines a value axis lays out at any of its ranges: a step
    // left from an earlier range (1 W over 13 kW) would lay out thousands.
    double mostTicks = 0;
    for (int i = 0; i < 3; ++i) {
        const QChartView* view = stack->chart(i)->findChild<QChartView*>();
        ASSERT_TRUE(view);
        for (QAbstractAxis* axis : view->chart()->axes(Qt::Vertical))
            if (auto* value = qobject_cast<QValueAxis*>(axis))
                QObject::connect(
                    value, &QValueAxis::rangeChanged, value, [&mostTicks, value](double lo, double hi) {
                        if (value->tickType() == QValueAxis::TicksDynamic && value->tickInterval() > 0)
                            mostTicks = std::max(mostTicks, (hi - lo) / value->tickInterval());
                    });
    }
    ASSERT_TRUE(query(*page));
    ASSERT_TRUE(waitUntil([&] { return !stack->showsNoData(); }));
    EXPECT_LE(mostTicks, 50);
    const QList<quint32> colours[3]
        = { { 0xFF2196F3, 0xFFFF9800 }, { 0xFFE68021, 0xFFE91E63 }, { 0xFF4D96B3, 0xFF34E961 } };
    const HistoryChartModel::StackFrame& frame = stack->model().stack();
    const char* values[3][2]
        = { { "0.000 V", "12.50 V" }, { "-2.500 A", "1000.0 A" }, { "1.500 kW", "12.34 kW" } };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        TimeSeriesChart* chart = stack->chart(i);
        ASSERT_EQ(chart->seriesCount(), 2);
        EXPECT_EQ(chart->seriesName(0), tr_("channel_1_short"));
        EXPECT_EQ(chart->seriesName(1), tr_("channel_2_short"));
        ASSERT_EQ(frame.charts[i].lines.size(), 2);
        EXPECT_EQ(frame.charts[i].lines[0].argb, colours[i][0]);
        EXPECT_EQ(frame.charts[i].lines[1].argb, colours[i][1]);
        EXPECT_TRUE(chart->options().legend);
        EXPECT_DOUBLE_EQ(chart->options().maxZoom, 100);
        // Drawn whole at once.
        EXPECT_DOUBLE_EQ(chart->entryProgress(), 1.0);
        EXPECT_EQ(chart->options().entryAnimationMs, 0);
        EXPECT_EQ(chart->markedPointCount(), 2); // the one marked reading on each line
        chart->showTrackballAt(chart->plotArea().right() - 1);
        ASSERT_TRUE(chart->trackballVisible());
        const QStringList lines = chart->trackballText().split(QLatin1Char('\n'));
        EXPECT_EQ(lines,
            (QStringList { tr_("time") + QStringLiteral(": 11:50:00"),
                tr_("channel_1_short") + QStringLiteral(": ") + QString::fromLatin1(values[i][0]),
                tr_("channel_2_short") + QStringLiteral(": ") + QString::fromLatin1(values[i][1]) }));
    }
}

// Under the energy table the phone's columns take their family's share of
// their slot and their figures their family's size: the A6's fill the slot
// but for a fifth at 10 units, the D7's groups 0.6 of it at 9; both name
// their hours in the text colour at 70 %.
TEST_F(HistoryPhoneChartsTest, ThePhonesEnergyColumnsTakeTheirFamilysWidthAndFigureSize)
{
    const struct {
        const char* id;
        double share;
        int labelPt;
    } cases[] = { { "A6A1000001", 0.8, 10 }, { "D7A1000001", 0.6, 9 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const QString id = QString::fromLatin1(c.id);
        env.setRecords(id, 60, 60, kEnd);
        std::unique_ptr<CloudHistoryMobilePage> page;
        if (id.startsWith(QLatin1String("A6")))
            page = open<SinglePhaseACCollectCloudDataMobilePage>(id);
        else
            page = open<MultiChannelDCCollectCloudDataMobilePage>(id);
        page->controller().setEnergyByTime(true);
        ASSERT_TRUE(query(*page));
        HistoryMobileStatistics* s = page->ownStatistics();
        ASSERT_TRUE(s);
        ASSERT_TRUE(waitUntil([&] { return s->shownEnergyChart() != nullptr; }));
        const HistoryColumnStyle style = s->shownEnergyChart()->columnStyle();
        EXPECT_DOUBLE_EQ(style.share, c.share);
        EXPECT_EQ(style.fontPx, ScreenUtil::spPx(c.labelPt));
        EXPECT_EQ(style.categoryPx, ScreenUtil::spPx(10));
        QColor category = AppThemeExtension::current().textColor;
        category.setAlphaF(0.7f);
        EXPECT_EQ(style.category, category);
    }
}

// The three-phase phones label their energy columns in whole numbers (12.49
// reads 12); the A9 draws no value axis, the A8 its standard one.
TEST_F(HistoryPhoneChartsTest, TheThreePhaseEnergyColumnsReadWholeAndOnlyTheA8DrawsAnAxis)
{
    for (const char* id : { "A8A1000001", "A9A1000001" }) {
        SCOPED_TRACE(id);
        const QString device = QString::fromLatin1(id);
        const bool a9 = device.startsWith(QLatin1String("A9"));
        env.setRecords(device, 60, 60, kEnd);
        std::unique_ptr<CloudHistoryMobilePage> page;
        if (a9)
            page = open<ThreePhaseACA9CloudDataMobilePage>(device);
        else
            page = open<ThreePhaseACCollectCloudDataMobilePage>(device);
        page->controller().setEnergyByTime(true);
        ASSERT_TRUE(query(*page));
        HistoryMobileStatistics* s = page->ownStatistics();
        ASSERT_TRUE(s);
        // The family's first energy tab, once the energy answer is in.
        int energyTab = -1;
        for (int tab = 0; tab < page->controller().family().tabs.size() && energyTab < 0; ++tab)
            if (page->controller().family().energyTabAt(tab))
                energyTab = tab;
        ASSERT_GE(energyTab, 0);
        ASSERT_TRUE(waitUntil([&] { return !page->controller().energyResult().items.empty(); }));
        page->controller().switchChannel(energyTab);
        ASSERT_TRUE(waitUntil([&] { return s->shownEnergyChart() != nullptr; }))
            << "an energy tab shows its chart";
        HistoryEnergyChart* chart = s->shownEnergyChart();
        ASSERT_FALSE(chart->columns().isEmpty());
        int labels = 0;
        for (const HistoryEnergyChart::Column& c : chart->columns())
            for (const QString& text : c.labels.isEmpty() ? QStringList { c.label } : c.labels) {
                if (text.isEmpty())
                    continue;
                ++labels;
                bool whole = false;
                text.toLongLong(&whole);
                EXPECT_TRUE(whole) << text.toStdString();
            }
        EXPECT_GT(labels, 0);
        EXPECT_EQ(chart->axisTexts().isEmpty(), a9) << chart->axisTexts().join(' ').toStdString();
    }
}

}
