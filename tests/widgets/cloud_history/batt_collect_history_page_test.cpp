// The battery-pack history page (D8) against the service stand-in: the
// cards of its second row, the chart of voltage, current or the visible
// cells and the cells' tooltip, the pack's statistics, the table's stripes;
// the way from the panel through a query, hidden cells kept on reopening, a
// download, an e-mail and deletion.
#include "family_history_page_fixture.h"

#include "controllers/cloud_history/batt_collect_cloud_data_controller.h"
#include "support/app_look.h"
#include "support/drawn_ink.h"
#include "support/history_env.h"
#include "translations/app_translations.h"
#include "views/desktop/cloud_history/batt_collect_cloud_data_desktop_page.h"
#include "views/desktop/panels/battery_pack/batt_collect_family.h"
#include "widgets/app_theme.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/cloud_history/history_cell_group.h"
#include "widgets/cloud_history/history_daily_chart.h"
#include "widgets/cloud_history/history_delete_dialog.h"
#include "widgets/cloud_history/history_email_dialog.h"
#include "widgets/cloud_history/history_list_section.h"
#include "widgets/cloud_history/history_query_card.h"
#include "widgets/cloud_history/history_table_model.h"
#include "widgets/cloud_history/history_waveform_section.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/panel_top_bar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

namespace batt_collect_history_page_test
{

namespace
{

const QDateTime kEnd(QDate(2026, 3, 2), QTime(12, 0));
const QString kId = QStringLiteral("D8B1000001");

using BattPageTest = family_history_page_fixture::FamilyHistoryPageTest<BattCollectCloudDataDesktopPage>;

}

// One column up to 16 cells, two from 17 (the first ⌈n/2⌉ rows on the
// left); each row by its own cell; the date when the range spans days.
TEST(BattCellTooltip, OneOrTwoColumns)
{
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    const QDateTime t(QDate(2026, 3, 2), QTime(10, 5, 7));
    const auto cellsOf = [](int n) {
        QList<std::pair<int, double>> out;
        for (int i = 0; i < n; ++i)
            out.append(std::make_pair(i * 2, (3281 + i) / 1000.0));
        return out;
    };
    const QStringList sixteen = historyCellTooltip(t, cellsOf(16), false).split('\n');
    ASSERT_EQ(sixteen.size(), 17);
    EXPECT_EQ(sixteen[0], tr_("time") + ": 10:05:07");
    EXPECT_EQ(sixteen[1], QString::fromUtf8("01串: 3.281V"));
    EXPECT_EQ(sixteen[16], QString::fromUtf8("31串: 3.296V"));
    const QStringList seventeen = historyCellTooltip(t, cellsOf(17), true).split('\n');
    ASSERT_EQ(seventeen.size(), 1 + 9);
    EXPECT_EQ(seventeen[0], tr_("time") + ": 03-02 10:05:07");
    EXPECT_TRUE(seventeen[1].startsWith(QString::fromUtf8("01串: 3.281V")));
    EXPECT_TRUE(seventeen[1].endsWith(QString::fromUtf8("19串: 3.290V"))) << seventeen[1].toStdString();
    EXPECT_EQ(seventeen[9], QString::fromUtf8("17串: 3.289V"));
    AppTranslations::setLocale(std::nullopt);
}

// 31 colours by index mod 31: cell 32 as cell 1, cells 20 to 31 repeat
// earlier ones.
TEST(BattCellColours, ThirtyOneByIndex)
{
    EXPECT_EQ(historyCellColour(31), historyCellColour(0));
    EXPECT_EQ(historyCellColour(0).rgba(), 0xFF2196F3u);
    const int repeats[] = { 13, 14, 6, 8, 12, 9, 16, 15, 10, 3, 1, 4 };
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(historyCellColour(19 + i), historyCellColour(repeats[i] - 1)) << "cell " << 20 + i;
}

// The second row: the 400 px query card, the 320 px visible cells, the
// statistics; the cell chart draws the visible cells in their colours
// without marks, a hint without any; the statistics' five rows.
TEST_F(BattPageTest, CardsCellChartAndStatistics)
{
    env.setRecords(kId, 61, 60, kEnd);
    auto page = open(kId);
    EXPECT_EQ(page->queryCard()->width(), 400);
    EXPECT_EQ(page->visibleCellsCard()->width(), 320);
    ASSERT_TRUE(query(*page, kEnd));
    BattCollectCloudDataController& c = page->battController();
    ASSERT_EQ(c.dataList().size(), 61u);

    page->chartToggle()->button(2)->click();
    HistoryCellChart* cells = page->cellChart();
    ASSERT_TRUE(cells->isVisible());
    EXPECT_EQ(cells->chart()->seriesCount(), 32);
    EXPECT_EQ(cells->chart()->pointCount(31), 61);
    EXPECT_EQ(cells->chart()->markedPointCount(), 0);
    EXPECT_EQ(cells->chart()->seriesName(4), QString::fromUtf8("05串"));
    EXPECT_EQ(cells->chart()->valueAxisTitleText().left(tr_("cell_voltage_v").size()), tr_("cell_voltage_v"));
    cells->chart()->showTrackballAt(cells->chart()->width() / 2.0);
    ASSERT_TRUE(cells->chart()->trackballVisible());
    EXPECT_EQ(cells->chart()->trackballText().split('\n').size(), 1 + 16);

    page->visibleCellsCard()->clearAllButton()->click();
    EXPECT_EQ(cells->hintText(), tr_("please_select_series_hint"));
    EXPECT_EQ(page->battStatistics()->cardText(4, 0), QString::fromUtf8("0串 0 V|0000-00-00 00:00:00"));
    page->visibleCellsCard()->cellBox(4)->click();
    EXPECT_EQ(cells->hintText(), QString());
    EXPECT_EQ(cells->chart()->seriesCount(), 1);
    EXPECT_EQ(cells->drawnCells(), QList<int> { 4 });
    const HistoryChannelExtremes& e = c.cellExtremes();
    EXPECT_EQ(e.minChannel, "05");
    EXPECT_EQ(page->battStatistics()->cardText(4, 0), QString::fromUtf8("05串 ") + e.min + " V|" + e.minTime);
    EXPECT_EQ(page->battStatistics()->cardText(4, 1), "--|");
    EXPECT_EQ(page->battStatistics()->countText(), tr_("current_count").replace("@count", "61"));
    const HistoryStats v = c.statistics(0);
    EXPECT_EQ(page->battStatistics()->cardText(0, 2), v.max + " V|" + v.maxTime);
    EXPECT_EQ(v.max.section('.', 1).size(), 3);

    // Voltage and current on the template's chart.
    page->chartToggle()->button(1)->click();
    EXPECT_TRUE(page->waveformSection()->isVisible());
    EXPECT_EQ(page->waveformSection()->shownSeries(), 1);
    TimeSeriesChart* chart = page->waveformSection()->chart();
    EXPECT_EQ(chart->primaryName(), QString::fromUtf8("电流"));
    EXPECT_EQ(chart->valueAxisTitleText().left(2), QString::fromUtf8("电流"));
    chart->showTrackballAt(chart->width() / 2.0);
    ASSERT_TRUE(chart->trackballVisible());
    const QString value = chart->trackballText().section('\n', 0, 0).section(QStringLiteral(": "), 1);
    EXPECT_EQ(value.section('.', 1).size(), 3) << value.toStdString();
}

// A long result's cell series are built on the thread pool: the commit's
// notice finds the cell chart without them, and all 32 follow.
TEST_F(BattPageTest, ALongResultsCellSeriesFollowTheCommitFromThePool)
{
    // 25,000 readings a second apart up to kEnd, the cells as one list.
    std::string body = R"({"code":0,"message":"success","data":[{"Series":[{"columns":)"
                       R"(["time","zdy","dianliu","djdy","sign"],"values":[)";
    const int n = 25000;
    for (int i = 0; i < n; ++i) {
        body += i ? ",[\"" : "[\"";
        body += kEnd.addSecs(i - n + 1).toString("yyyy-MM-dd HH:mm:ss").toStdString() + "\",5120,100,[";
        for (int cell = 0; cell < 32; ++cell)
            body += (cell ? "," : "") + std::to_string(3300 + (cell + i) % 50);
        body += "],null]";
    }
    body += "]}]}]}";
    env.fake.service().addFault({ .path = "/v2/history/period", .rawBody = body, .times = 1 });
    auto page = open(kId);
    page->selectChart(2);
    BattCollectCloudDataController& c = page->battController();
    c.setStartTime(kEnd.addSecs(-n));
    c.setEndTime(kEnd);
    TimeSeriesChart* chart = page->cellChart()->chart();
    int pointsAtCommit = -1;
    QObject::connect(&c, &CloudHistoryController::updated, page.get(), [&] {
        if (!c.dataList().empty() && pointsAtCommit < 0)
            pointsAtCommit = chart->pointCount(0);
    });
    page->queryCard()->button(QStringLiteral("query_data"))->click();
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return chart->seriesCount() == 32 && chart->pointCount(31) > 0; }, std::chrono::minutes(1)));
    ASSERT_EQ(c.dataList().size(), size_t(n));
    EXPECT_EQ(pointsAtCommit, 0);
    EXPECT_EQ(page->cellChart()->hintText(), QString());
    // Thinned as ever: a few points per time column, every cell its own.
    EXPECT_LT(chart->pointCount(31), n);
    EXPECT_EQ(chart->seriesName(31), QString::fromUtf8("32串"));
}

// A new result with the same first and last times and other cells: the
// cell chart draws the new cells, not the series drawn before.
TEST_F(BattPageTest, SameEndsRequeryRedrawsTheCells)
{
    auto page = open(kId);
    page->selectChart(2);
    for (const int mv : { 3200, 3400 }) {
        nlohmann::json columns = nlohmann::json::array({ "time", "zdy", "dianliu", "djdy" });
        nlohmann::json cells = nlohmann::json::array();
        for (int i = 0; i < 32; ++i)
            cells.push_back(mv);
        const nlohmann::json values
            = nlohmann::json::array({ nlohmann::json::array({ "2026-03-02 11:59:00", 5120, 1, cells }),
                nlohmann::json::array({ "2026-03-02 11:00:00", 5120, 1, cells }) });
        env.replyOnce("/v2/history/period",
            { { "code", 0 }, { "message", "success" },
                { "data",
                    nlohmann::json::array({ { { "Series",
                        nlohmann::json::array(
                            { { { "columns", columns }, { "values", values } } }) } } }) } });
        ASSERT_TRUE(query(*page, kEnd));
        ASSERT_EQ(page->controller().dataList().size(), 2u);
        const TimeSeriesChart::YRange axis = page->cellChart()->chart()->valueAxis();
        EXPECT_LT(axis.min, mv / 1000.0) << mv;
        EXPECT_GT(axis.max, mv / 1000.0) << mv;
    }
}

// Unmarked rows stripe at 10 and 20 % of the text colour; the table is at
// least 2871 px wide; a missing temperature reads "Disconnected".
TEST(BattHistoryTable, StripesWidthAndDisconnected)
{
    const QColor text(Qt::white);
    EXPECT_NEAR(HistoryTableModel::rowBackground(false, 0, true, text, 0.10, 0.20).alphaF(), 0.10, 0.005);
    EXPECT_NEAR(HistoryTableModel::rowBackground(false, 1, true, text, 0.10, 0.20).alphaF(), 0.20, 0.005);
    EXPECT_EQ(HistoryTableModel::rowBackground(true, 1, false, text, 0.10, 0.20), QColor(0xFFB2FF59));
    EXPECT_EQ(battCollectHistoryFamily().tableStripes, std::make_pair(0.10, 0.20));
    EXPECT_GE(battCollectHistoryFamily().tableMinimumWidth, 2871);
    EXPECT_EQ(battCollectHistoryFamily().tableColumns.size(), 40);
}

// A user's way: Cloud Data from the panel, a query, cells hidden in the
// grid are kept when the page opens again; a download of 41 columns, an
// e-mail and the deletion.
TEST(BattHistoryJourney, QueryHideCellsReopenDownloadEmailDelete)
{
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    testsupport::HistoryEnv env;
    env.setRecords(kId, 61, 60, kEnd);
    MeasuringPanelView panel(BattCollect::family(), env.device(kId), nullptr, PageServices::fromRegistry());
    panel.resize(1200, 800);
    panel.show();
    const auto openPage = [&panel]() {
        panel.topBar()->cloudDataButton()->click();
        return qobject_cast<BattCollectCloudDataDesktopPage*>(panel.currentSubPage());
    };
    BattCollectCloudDataDesktopPage* page = openPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->objectName(), "BattCollectCloudDataDesktopPage");
    {
        QSignalSpy stored(&page->battController(), &BattCollectCloudDataController::visibleCellsStored);
        page->visibleCellsCard()->cellBox(1)->click();
        page->visibleCellsCard()->cellBox(31)->click();
        while (stored.size() < 2)
            ASSERT_TRUE(stored.wait(5000));
    }
    EXPECT_FALSE(page->battController().isCellVisible(1));
    page->backButton()->click();
    ASSERT_TRUE(testsupport::waitUntil([&] { return panel.currentSubPage() == nullptr; }));

    page = openPage();
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->visibleCellsCard()->cellBox(1)->isChecked());
    EXPECT_FALSE(page->visibleCellsCard()->cellBox(31)->isChecked());
    EXPECT_TRUE(page->visibleCellsCard()->cellBox(0)->isChecked());
    BattCollectCloudDataController& c = page->battController();
    c.setStartTime(kEnd.addSecs(-3600));
    c.setEndTime(kEnd);
    QSignalSpy done(&c, &CloudHistoryController::dataVersionChanged);
    page->queryCard()->button(QStringLiteral("query_data"))->click();
    ASSERT_TRUE(done.wait(10000));
    page->selectChart(2);
    EXPECT_EQ(page->cellChart()->chart()->seriesCount(), 30);

    QSignalSpy saved(page, &CloudHistoryDesktopPage::fileSaved);
    page->queryCard()->button(QStringLiteral("download_file"))->click();
    ASSERT_TRUE(saved.wait(15000));
    QFile file(saved.first().first().toString());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().mid(3).split('\n');
    ASSERT_EQ(lines.size(), 1 + 61 + 1);
    EXPECT_EQ(lines[0].count(',') + 1, 41);
    EXPECT_TRUE(lines[0].contains(",C01,"));
    EXPECT_TRUE(lines[1].startsWith("2026-03-02 11:00:00," + kId.toUtf8() + ",Bench,"))
        << lines[1].toStdString();

    ASSERT_TRUE(testsupport::waitUntil([&] { return !c.contacts().isEmpty(); }));
    HistoryEmailDialog* mail = page->showSendEmailDialog();
    ASSERT_TRUE(mail);
    mail->selector()->setCurrentIndex(0);
    emit mail->selector()->activated(0);
    mail->confirmButton()->click();
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return env.toasts.texts().contains(tr_("sent_to_email_check")); }));
    EXPECT_EQ(env.fake.lastRequest("/v2/history/email")->queryValue("DeviceId"), kId.toStdString());

    HistoryDeleteDialog* del = page->showDeleteDialog();
    ASSERT_TRUE(del);
    for (int i = 0; i < 5; ++i)
        del->tick();
    del->confirmButton()->click();
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->listSection()->showsNoData(); }));
    EXPECT_EQ(page->cellChart()->hintText(), tr_("no_data"));
    EXPECT_EQ(page->battStatistics()->countText(), tr_("current_count").replace("@count", "0"));
    EXPECT_EQ(page->battStatistics()->cardText(4, 2), QString::fromUtf8("0串 0 V|0000-00-00 00:00:00"));
    AppTranslations::setLocale(std::nullopt);
}

// The statistics card as drawn, in both themes and three languages, where it
// stands beside the cards (1600, 1200) or under them (800): every row's three
// cards shown and one width, none reaching past the card; each figure in its
// row's colour; the cells' middle card a dimmed "--" alone; nothing cut; the
// header strip on the highlight background.
TEST_F(BattPageTest, TheStatisticsRowsShowThreeEvenCardsWithFiguresInTheirColours)
{
    env.setRecords(kId, 61, 60, kEnd);
    const QRgb colours[] = { 0xFF2196F3, 0xFFF44336, 0xFFFF9800, 0xFFDBCD06, 0xFF4CAF50 };
    for (const bool dark : { false, true })
        for (const char* locale : { "en_US", "zh_CN", "zh_TW" })
            for (const int width : { 1600, 1200, 800 }) {
                SCOPED_TRACE(testing::Message() << (dark ? "dark " : "light ") << locale << " " << width);
                testsupport::ThemedLook theme(dark);
                AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
                auto page = open(kId);
                page->resize(width, 800);
                ASSERT_TRUE(query(*page, kEnd));
                QApplication::processEvents();
                HistoryBattStatisticsCard* card = page->battStatistics();
                const QImage image = card->grab().toImage();
                for (int row = 0; row < 5; ++row) {
                    SCOPED_TRACE(row);
                    QList<QRect> boxes;
                    for (int k = 0; k < 3; ++k) {
                        QLabel* value = card->cardValue(row, k);
                        QWidget* box = value->parentWidget();
                        ASSERT_TRUE(box->isVisible()) << k;
                        boxes << QRect(box->mapTo(card, QPoint()), box->size());
                        EXPECT_LE(boxes.last().right(), card->width() - 1) << k;
                        if (row == 4 && k == 1) {
                            EXPECT_EQ(value->text(), QStringLiteral("--"));
                            EXPECT_TRUE(value->alignment() & Qt::AlignHCenter);
                            int shown = 0;
                            for (QLabel* l : box->findChildren<QLabel*>())
                                shown += l->isVisible() && !l->text().isEmpty();
                            EXPECT_EQ(shown, 1);
                            continue;
                        }
                        const QRect at(value->mapTo(card, QPoint()), value->size());
                        const QColor ground
                            = image.pixelColor(boxes.last().left() + 3, boxes.last().center().y());
                        const QColor ink = testsupport::inkOf(image, at, ground);
                        EXPECT_LT(testsupport::colourDistance(ink, QColor::fromRgba(colours[row])), 60)
                            << k << " " << ink.name().toStdString();
                    }
                    EXPECT_LE(std::abs(boxes[0].width() - boxes[1].width()), 1);
                    EXPECT_LE(std::abs(boxes[2].width() - boxes[1].width()), 1);
                }
                const QStringList cut = family_history_page_fixture::cutTexts(card);
                EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("; ")).toStdString();
                auto* header = card->findChild<QFrame*>(QStringLiteral("historyBattStatisticsHeader"));
                ASSERT_TRUE(header);
                const QImage strip = header->grab().toImage();
                EXPECT_TRUE(testsupport::alike(strip.pixelColor(strip.width() / 2, 2),
                    AppThemeExtension::current().highlightBackgroundColor))
                    << strip.pixelColor(strip.width() / 2, 2).name().toStdString();
            }
}

// The pack's table as shown in three languages: the voltage and current at
// 95, the cells at 52 and the remarks at least 160 (with the spaces beside
// them), the headings whole, wider ones on second lines, the cells on one line.
TEST_F(BattPageTest, TheTableKeepsItsFixedColumnsAndItsHeadingsWhole)
{
    env.setRecords(kId, 61, 60, kEnd);
    for (const char* locale : { "en_US", "zh_CN", "zh_TW" }) {
        SCOPED_TRACE(locale);
        AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
        auto page = open(kId);
        ASSERT_TRUE(query(*page, kEnd));
        QCoreApplication::processEvents();
        QTableView* table = page->listSection()->table();
        EXPECT_EQ(table->columnWidth(1), 95 + 12);
        EXPECT_EQ(table->columnWidth(2), 95 + 12);
        for (int cell = 0; cell < 32; ++cell)
            EXPECT_EQ(table->columnWidth(5 + cell), 52 + 12) << cell;
        EXPECT_EQ(table->columnWidth(37), 95 + 12);
        EXPECT_EQ(table->columnWidth(38), 120 + 12);
        EXPECT_GE(table->columnWidth(39), 160 + 12);
        EXPECT_GE(table->horizontalHeader()->length(), 2871);
        const QStringList cut = family_history_page_fixture::cutTableTexts(table);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("; ")).toStdString();
    }
}

// The cell chart in both themes: 94 % of its place's height, at its top, the
// rest of the place in the page's background colour.
TEST_F(BattPageTest, TheCellChartTakes94PercentOfItsPlaceOnThePageColour)
{
    env.setRecords(kId, 61, 60, kEnd);
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        testsupport::ThemedLook theme(dark);
        auto page = open(kId);
        ASSERT_TRUE(query(*page, kEnd));
        page->chartToggle()->button(2)->click();
        QCoreApplication::processEvents();
        HistoryCellChart* place = page->cellChart();
        TimeSeriesChart* chart = place->chart();
        ASSERT_GT(place->height(), 100);
        EXPECT_EQ(chart->mapTo(place, QPoint()).y(), 0);
        EXPECT_NEAR(chart->height(), 0.94 * place->height(), 1.0);
        const QImage image = place->grab().toImage();
        const QColor below = image.pixelColor(place->width() / 2, place->height() - 2);
        EXPECT_TRUE(testsupport::alike(below, AppTheme::current().scaffoldBackground))
            << below.name().toStdString();
    }
}

// The top bar's daily record strip is a lightly tinted box, the accent at 5 %
// over the bar's card, in both themes and at both window sizes; never the
// page's background showing through the bar.
TEST_F(BattPageTest, TheDailyStripIsTintedOverTheTopBar)
{
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        testsupport::ThemedLook theme(dark);
        auto page = open(kId);
        HistoryDailyChart* strip = page->dailyChart();
        ASSERT_TRUE(
            testsupport::waitUntil([&] { return strip->isVisible() && !strip->data().points.isEmpty(); }));
        for (const QSize size : { QSize(1200, 800), QSize(800, 800) }) {
            SCOPED_TRACE(size.width());
            page->resize(size);
            QCoreApplication::processEvents();
            const QImage shot = page->grab().toImage();
            const QPoint origin = strip->mapTo(page.get(), QPoint());
            // Left of the first column, at mid-height, clear of the corners.
            const QColor inside = shot.pixelColor(origin + QPoint(3, strip->height() / 2));
            const QColor card = shot.pixelColor(origin + QPoint(-4, strip->height() / 2));
            const QColor accent = AppThemeExtension::current().accentColor;
            const auto mix = [](int over, int under) { return int(std::lround(0.05 * over + 0.95 * under)); };
            const QColor wanted(mix(accent.red(), card.red()), mix(accent.green(), card.green()),
                mix(accent.blue(), card.blue()));
            EXPECT_TRUE(testsupport::alike(inside, wanted))
                << qPrintable(inside.name()) << " for " << qPrintable(wanted.name()) << " over "
                << qPrintable(card.name());
        }
    }
}

}
