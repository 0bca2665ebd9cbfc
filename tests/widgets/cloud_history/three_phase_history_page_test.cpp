// The three-phase history pages (A8, A9) against the service stand-in: the
// five or six tabs, three phases a line each (the A9's neutral with them on
// the current tab), the phase and energy tables of the statistics, the two
// energy tabs' columns, the table; the daily chart's date axis; the way
// from either panel through the energy, a download, an e-mail and deletion.
#include "family_history_page_fixture.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "platform/orientation.h"
#include "platform/screen_util.h"
#include "support/app_look.h"
#include "support/cut_buttons.h"
#include "support/history_env.h"
#include "translations/app_translations.h"
#include "views/desktop/cloud_history/three_phase_ac_a9_cloud_data_desktop_page.h"
#include "views/desktop/cloud_history/three_phase_ac_collect_cloud_data_desktop_page.h"
#include "views/desktop/panels/three_phase_ac/three_phase_ac_collect_family.h"
#include "views/mobile/cloud_history/three_phase_ac_collect_cloud_data_mobile_page.h"
#include "widgets/app_theme.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/cloud_history/history_daily_chart.h"
#include "widgets/cloud_history/history_delete_dialog.h"
#include "widgets/cloud_history/history_email_dialog.h"
#include "widgets/cloud_history/history_energy_chart.h"
#include "widgets/cloud_history/history_list_section.h"
#include "widgets/cloud_history/history_phase_statistics.h"
#include "widgets/cloud_history/history_query_card.h"
#include "widgets/cloud_history/history_statistics_card.h"
#include "widgets/cloud_history/history_waveform_section.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/panel_top_bar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGraphicsView>
#include <QGridLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>

#include <gtest/gtest.h>

#include <cmath>

namespace three_phase_history_page_test
{

namespace
{

const QDateTime kEnd(QDate(2026, 3, 2), QTime(12, 0));
const QString kA8 = QStringLiteral("A8A1000001");
const QString kA9 = QStringLiteral("A9A1000001");

using A8PageTest
    = family_history_page_fixture::FamilyHistoryPageTest<ThreePhaseACCollectCloudDataDesktopPage>;
using A9PageTest = family_history_page_fixture::FamilyHistoryPageTest<ThreePhaseACA9CloudDataDesktopPage>;

QStringList tabTexts(QButtonGroup* tabs)
{
    QStringList out;
    for (int i = 0; tabs->button(i); ++i)
        out << tabs->button(i)->text();
    return out;
}

}

// Each quantity tab draws its phases a line each, named by their own series,
// and the statistics show the phases' table: the pooled row on power only;
// the energy tabs the four counters in their units.
TEST_F(A8PageTest, PhaseLinesPhaseTableAndTheEnergyTables)
{
    env.setRecords(kA8, 61, 60, kEnd);
    auto page = open(kA8);
    EXPECT_EQ(page->objectName(), "ThreePhaseACCollectCloudDataDesktopPage");
    QButtonGroup* tabs = page->waveformSection()->channelToggle();
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabTexts(tabs),
        (QStringList {
            tr_("voltage"), tr_("current"), tr_("power"), tr_("active_energy"), tr_("reactive_energy") }));
    // Each tab as wide as its label needs.
    for (QAbstractButton* b : tabs->buttons())
        EXPECT_GE(b->width(), std::max(90, b->sizeHint().width())) << b->text().toStdString();
    HistoryPhaseStatistics* table = page->statisticsCard()->phaseTable();
    ASSERT_TRUE(table);
    // Before a query: zeros and the zero time.
    EXPECT_EQ(table->cellText(0, 1), "0\n0000-00-00 00:00:00");

    ASSERT_TRUE(query(*page, kEnd));
    CloudHistoryController& c = page->controller();
    ASSERT_EQ(c.dataList().size(), 61u);
    const QStringList phases { QString::fromUtf8("A相"), QString::fromUtf8("B相"), QString::fromUtf8("C相") };
    const struct {
        int tab;
        const char* unit;
        bool pooled;
    } cases[] = { { 0, " V", false }, { 1, " A", false }, { 2, "W", true } };
    for (const auto& k : cases) {
        tabs->button(k.tab)->click();
        TimeSeriesChart* chart = page->waveformSection()->chart();
        ASSERT_EQ(chart->seriesCount(), 3) << k.tab;
        EXPECT_EQ(chart->seriesName(0), phases[0]);
        EXPECT_EQ(chart->seriesName(2), phases[2]);
        EXPECT_EQ(chart->pointCount(1), 61);
        EXPECT_TRUE(chart->options().legendClickHides);
        // An untitled axis of bare numbers: the tooltip names the unit.
        EXPECT_TRUE(chart->options().valueTitle.isEmpty());
        ASSERT_TRUE(testsupport::waitUntil([&] { return chart->shownValueLabels().size() >= 2; }));
        for (const QString& label : chart->shownValueLabels()) {
            bool number = false;
            label.toDouble(&number);
            EXPECT_TRUE(number) << k.tab << ": " << label.toStdString();
        }
        QStringList rows = phases;
        if (k.pooled)
            rows << tr_("total_short");
        EXPECT_EQ(table->rowLabels(), rows) << k.tab;
        const QList<int> series = c.family().tabSeries(k.tab);
        EXPECT_EQ(table->cellText(1, 3), c.statistics(series[1]).average);
        EXPECT_EQ(table->cellText(0, 2),
            c.statistics(series[0]).max + QLatin1Char('\n') + c.statistics(series[0]).maxTime);
        EXPECT_TRUE(table->cellText(2, 1).section('\n', 0, 0).endsWith(QString::fromLatin1(k.unit)));
        if (k.pooled) {
            EXPECT_EQ(table->cellText(3, 3), c.tabStatistics(2).average);
        }
        EXPECT_EQ(page->statisticsCard()->countText(), tr_("current_count").replace("@count", "61"));
    }
    // The legend hides a phase; the tooltip then names the others by their own series.
    TimeSeriesChart* chart = page->waveformSection()->chart();
    chart->clickLegendEntry(0);
    EXPECT_FALSE(chart->isSeriesVisible(0));
    chart->showTrackballAt(chart->width() / 2.0);
    const QStringList lines = chart->trackballText().split('\n');
    ASSERT_EQ(lines.size(), 3) << chart->trackballText().toStdString();
    EXPECT_TRUE(lines[1].startsWith(phases[1] + ": ")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(phases[2] + ": ")) << lines[2].toStdString();

    for (const auto& [tab, unit] : { std::pair { 3, " kWh" }, std::pair { 4, " kvarh" } }) {
        tabs->button(tab)->click();
        EXPECT_TRUE(table->showsEnergy());
        EXPECT_EQ(table->rowLabels(), phases + QStringList { tr_("total_short") });
        const CloudHistoryController::EnergyStats e = c.energyStatistics().value((tab - 3) * 4 + 3);
        EXPECT_EQ(table->cellText(3, 3), e.accumulated + QString::fromLatin1(unit)) << tab;
        // Without the box the energy tabs have nothing to chart.
        EXPECT_TRUE(page->waveformSection()->showsNoData());
        EXPECT_EQ(page->statisticsCard()->countText(), tr_("current_count").replace("@count", "61"));
    }

    QTableView* view = page->listSection()->table();
    const QStringList headers = shownHeaders(view);
    ASSERT_EQ(headers.size(), 30);
    EXPECT_EQ(headers.mid(0, 4), (QStringList { tr_("time"), "VA(V)", "VB(V)", "VC(V)" }));
    EXPECT_EQ(headers.mid(26),
        (QStringList { "Qtotal(kVarh)", tr_("device_id"), tr_("device_name"), tr_("remarks") }));
    EXPECT_GE(page->listSection()->tableWidth(), 3200);
    EXPECT_FALSE(view->model()->index(0, 1).data().toString().contains("V"));
}

// The five or six tabs in each language at both window widths: every label
// whole and every tab inside the waveform card; the A8's five on one row at
// 1200, wrapping where narrower; the A9's six, 32 high and at least 90 wide,
// on one row in a strip beside the title that scrolls sideways under its bar.
TEST_F(A9PageTest, ChannelTabsFitTheirCardInEveryLanguage)
{
    const testsupport::AppLook look; // the sheet's button padding among it
    for (const char* locale : { "en_US", "zh_CN", "zh_TW" }) {
        AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
        for (const QString& id : { kA8, kA9 }) {
            std::unique_ptr<CloudHistoryDesktopPage> page;
            if (id == kA9)
                page = open(id);
            else
                page = std::make_unique<ThreePhaseACCollectCloudDataDesktopPage>(env.device(id));
            for (const QSize size : { QSize(800, 760), QSize(1200, 760) }) { // the window less its title bar
                SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(locale, id).arg(size.width()).toStdString());
                page->resize(size);
                page->show();
                // The tabs wrap on the resize; the page makes room for the rows after.
                for (int i = 0; i < 3; ++i)
                    QApplication::processEvents();
                HistoryWaveformSection* section = page->waveformSection();
                const QList<QAbstractButton*> tabs = section->channelToggle()->buttons();
                ASSERT_EQ(tabs.size(), id == kA9 ? 6 : 5);
                // Each whole where it stands, or once the strip has scrolled it into sight.
                QStringList cut;
                for (QAbstractButton* b : tabs) {
                    if (section->tabStrip())
                        section->tabStrip()->ensureWidgetVisible(b, 0, 0);
                    cut << testsupport::cutButtons({ b });
                }
                EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("; ")).toStdString();
                EXPECT_LE(section->mapTo(page.get(), QPoint(section->width(), 0)).x(), size.width());
                if (id == kA9) {
                    QScrollArea* strip = section->tabStrip();
                    ASSERT_TRUE(strip);
                    EXPECT_TRUE(strip->horizontalScrollBar()->isVisible());
                    EXPECT_LE(strip->mapTo(section, QPoint(strip->width(), 0)).x(), section->width());
                    for (QAbstractButton* b : tabs) {
                        EXPECT_EQ(b->y(), tabs[0]->y()) << b->text().toStdString();
                        EXPECT_EQ(b->height(), 32);
                        EXPECT_GE(b->width(), 90);
                    }
                    // The last view scrolls into the strip's sight.
                    strip->ensureWidgetVisible(tabs.last(), 0, 0);
                    const int right
                        = tabs.last()->mapTo(strip->viewport(), QPoint(tabs.last()->width(), 0)).x();
                    EXPECT_LE(right, strip->viewport()->width());
                    EXPECT_GE(right, tabs.last()->width());
                } else {
                    // Wrapped, not scrolled: the card is not wider than the page gives.
                    EXPECT_FALSE(section->tabStrip());
                }
                // The chart keeps a useful height under the rows.
                EXPECT_GE(section->chart()->height(), 120);
                if (id == kA8 && size.width() == 1200)
                    for (QAbstractButton* b : tabs)
                        EXPECT_EQ(b->y(), tabs[0]->y()) << b->text().toStdString();
            }
        }
    }
}

// The A9's six tabs, 90 px segments where the label fits; the current tab has
// the neutral line and its row; the temperature tab the phases' degrees.
TEST_F(A9PageTest, NeutralOnTheCurrentTabAndTheTemperatureTab)
{
    env.setRecords(kA9, 61, 60, kEnd);
    auto page = open(kA9);
    QButtonGroup* tabs = page->waveformSection()->channelToggle();
    EXPECT_EQ(tabTexts(tabs).size(), 6);
    EXPECT_EQ(tabs->button(5)->text(), tr_("temperature"));
    EXPECT_EQ(tabs->button(5)->width(), 90);
    ASSERT_TRUE(query(*page, kEnd));
    CloudHistoryController& c = page->controller();
    HistoryPhaseStatistics* table = page->statisticsCard()->phaseTable();

    tabs->button(1)->click();
    TimeSeriesChart* chart = page->waveformSection()->chart();
    ASSERT_EQ(chart->seriesCount(), 4);
    EXPECT_EQ(chart->seriesName(3), QString::fromUtf8("零线电流"));
    ASSERT_EQ(table->rowLabels().size(), 4);
    EXPECT_EQ(table->rowLabels()[3], QString::fromUtf8("零线电流"));
    EXPECT_EQ(table->cellText(3, 3), c.statistics(9).average);

    // At the smallest window too, every name and figure whole.
    page->resize(800, 800);
    QApplication::processEvents();
    EXPECT_EQ(family_history_page_fixture::cutTexts(table), QStringList {});
    page->resize(1200, 800);

    tabs->button(0)->click();
    EXPECT_EQ(table->rowLabels().size(), 3);

    tabs->button(5)->click();
    ASSERT_EQ(chart->seriesCount(), 3);
    EXPECT_EQ(chart->seriesName(1), QString::fromUtf8("B相温度"));
    // An untitled axis of bare numbers on every tab: the trackball names the
    // unit; the legend under the plot names the phases at 11; a line of 0.7
    // frames the plot, 10 inside the chart's edges.
    QChart* drawn = nullptr;
    for (QGraphicsItem* item : chart->findChild<QGraphicsView*>()->scene()->items())
        if (auto* c = dynamic_cast<QChart*>(item))
            drawn = c;
    ASSERT_TRUE(drawn);
    for (const int tab : { 1, 5 }) {
        tabs->button(tab)->click();
        EXPECT_TRUE(drawn->legend()->isVisible()) << tab;
        EXPECT_EQ(QFontInfo(drawn->legend()->font()).pixelSize(), 11) << tab;
        // The plot framed by a line of 0.7 in the axis grey.
        EXPECT_TRUE(drawn->isPlotAreaBackgroundVisible()) << tab;
        EXPECT_DOUBLE_EQ(drawn->plotAreaBackgroundPen().widthF(), 0.7) << tab;
        EXPECT_EQ(drawn->margins(), QMargins(10, 10, 10, 10)) << tab;
        EXPECT_EQ(drawn->plotAreaBackgroundPen().color().rgb(), QColor(0xFFBDBDBD).rgb()) << tab;
        EXPECT_TRUE(chart->options().valueTitle.isEmpty()) << tab;
        ASSERT_TRUE(testsupport::waitUntil([&] { return chart->shownValueLabels().size() >= 2; })) << tab;
        for (const QString& label : chart->shownValueLabels()) {
            bool number = false;
            label.toDouble(&number);
            EXPECT_TRUE(number) << tab << ": " << label.toStdString();
        }
        chart->showTrackballAt(chart->width() / 2.0);
        const QStringList lines = chart->trackballText().split('\n');
        ASSERT_GE(lines.size(), 2) << chart->trackballText().toStdString();
        EXPECT_TRUE(lines[1].endsWith(tab == 1 ? QStringLiteral(" A") : QString::fromUtf8(" ℃")))
            << lines[1].toStdString();
    }
    EXPECT_TRUE(table->cellText(0, 3).endsWith(QString::fromUtf8(" ℃")))
        << table->cellText(0, 3).toStdString();

    const QStringList headers = shownHeaders(page->listSection()->table());
    ASSERT_EQ(headers.size(), 34);
    EXPECT_EQ(headers[7], "IN(A)");
    EXPECT_EQ(headers.mid(17, 3), (QStringList { "TempA(°C)", "TempB(°C)", "TempC(°C)" }));
    EXPECT_GE(page->listSection()->tableWidth(), 3560);
}

// The phases' names in the chart's legend and trackball and in the energy
// columns' legend are the same fixed texts in every language.
TEST_F(A9PageTest, PhaseNamesAreTheSameInEveryLanguage)
{
    env.setRecords(kA9, 61, 60, kEnd);
    const QStringList names { QString::fromUtf8("A相"), QString::fromUtf8("B相"), QString::fromUtf8("C相"),
        QString::fromUtf8("零线电流") };
    for (const char* locale : { "en_US", "zh_CN", "zh_TW" }) {
        AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
        auto page = open(kA9);
        page->controller().setEnergyByTime(true);
        ASSERT_TRUE(query(*page, kEnd)) << locale;
        page->waveformSection()->channelToggle()->button(1)->click();
        TimeSeriesChart* chart = page->waveformSection()->chart();
        ASSERT_EQ(chart->seriesCount(), 4) << locale;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(chart->seriesName(i), names[i]) << locale;
        chart->showTrackballAt(chart->width() / 2.0);
        const QStringList lines = chart->trackballText().split('\n');
        ASSERT_EQ(lines.size(), 5) << chart->trackballText().toStdString();
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(lines[i + 1].startsWith(names[i] + ": "))
                << locale << " " << lines[i + 1].toStdString();

        page->waveformSection()->channelToggle()->button(3)->click();
        ASSERT_TRUE(testsupport::waitUntil([&] { return page->waveformSection()->showsEnergy(); })) << locale;
        HistoryEnergyChart* energy = page->waveformSection()->energyChart();
        const QStringList legends = names.mid(0, 3) << tr_("total_short");
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(energy->legendEntry(i)) << locale;
            EXPECT_EQ(energy->legendEntry(i)->text(), legends[i]) << locale;
        }
    }
}

// The desktop energy columns of both three-phase pages stand in a box of the
// accent at 5 %, 16 in from the chart area, the columns 16 inside it; the
// A9 draws no value axis, the A8 its standard one.
TEST_F(A9PageTest, TheEnergyColumnsStandInTheirTintedBoxAndOnlyTheA8DrawsAnAxis)
{
    for (const QString& id : { kA8, kA9 }) {
        SCOPED_TRACE(id.toStdString());
        env.setRecords(id, 121, 60, kEnd);
        std::unique_ptr<CloudHistoryDesktopPage> page;
        if (id == kA9)
            page = open(kA9);
        else
            page = std::make_unique<ThreePhaseACCollectCloudDataDesktopPage>(env.device(id));
        page->resize(1200, 800);
        page->show();
        page->queryCard()->energyByTime()->click();
        ASSERT_TRUE(query(*page, kEnd));
        ASSERT_TRUE(testsupport::waitUntil([&] { return !page->controller().energyResult().items.empty(); }));
        HistoryWaveformSection* section = page->waveformSection();
        section->channelToggle()->button(3)->click();
        ASSERT_TRUE(testsupport::waitUntil([&] { return section->showsEnergy(); }));
        HistoryEnergyChart* chart = section->energyChart();
        QCoreApplication::processEvents();
        EXPECT_EQ(chart->axisTexts().isEmpty(), id == kA9) << chart->axisTexts().join(' ').toStdString();
        // The chart area: the section under its header.
        const QWidget* header = section->findChild<QWidget*>(QStringLiteral("historyWaveformHeader"));
        ASSERT_TRUE(header);
        const QRect area(QPoint(0, header->mapTo(section, QPoint(0, header->height())).y()),
            QPoint(section->width() - 1, section->height() - 1));
        const QImage shot = section->grab().toImage();
        const AppThemeExtension& ext = AppThemeExtension::current();
        QColor tint = ext.accentColor;
        tint.setAlphaF(0.05f);
        const QColor boxed = composite(tint, ext.cardBackgroundColor);
        const auto near = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2
                && std::abs(a.blue() - b.blue()) <= 2;
        };
        const QPoint mid = area.center();
        // The card for 16 round the box, then the box's tint.
        const QPoint outside[] = { { area.left() + 8, mid.y() }, { area.right() - 8, mid.y() },
            { mid.x(), area.top() + 8 }, { mid.x(), area.bottom() - 8 } };
        const QPoint inside[] = { { area.left() + 24, mid.y() }, { area.right() - 24, mid.y() },
            { mid.x(), area.top() + 24 }, { mid.x(), area.bottom() - 24 } };
        for (const QPoint& p : outside)
            EXPECT_TRUE(near(shot.pixelColor(p), ext.cardBackgroundColor))
                << p.x() << "," << p.y() << " " << shot.pixelColor(p).name().toStdString();
        for (const QPoint& p : inside)
            EXPECT_TRUE(near(shot.pixelColor(p), boxed))
                << p.x() << "," << p.y() << " " << shot.pixelColor(p).name().toStdString();
        // The columns and the legend 16 inside the box.
        const QRect columns(chart->viewport()->mapTo(section, QPoint(0, 0)), chart->viewport()->size());
        EXPECT_GE(columns.left(), area.left() + 32);
        EXPECT_LE(columns.right(), area.right() - 32);
        EXPECT_GE(columns.top(), area.top() + 32);
        const QWidget* legend = chart->findChild<QWidget*>(QStringLiteral("historyEnergyLegend"));
        ASSERT_TRUE(legend);
        EXPECT_EQ(legend->mapTo(section, QPoint(0, legend->height())).y(), area.bottom() + 1 - 32);
    }
}

// At the smallest window the energy table cuts no text: a header or a figure
// with its unit that does not fit breaks between its words.
TEST_F(A8PageTest, TheEnergyTableCutsNothingAt800)
{
    env.setRecords(kA8, 61, 60, kEnd);
    auto page = open(kA8);
    page->resize(800, 800);
    page->queryCard()->energyByTime()->click();
    ASSERT_TRUE(query(*page, kEnd));
    HistoryPhaseStatistics* table = page->statisticsCard()->phaseTable();
    ASSERT_TRUE(table->showsEnergy());
    ASSERT_TRUE(table->cellText(3, 1).endsWith(" kWh"));
    QApplication::processEvents();
    EXPECT_EQ(family_history_page_fixture::cutTexts(table), QStringList {});
    EXPECT_LE(table->geometry().right(), page->statisticsCard()->contentsRect().right());
}

// The phase table's label column is half a value column wide and the energy
// table's 0.8 of one, at the smallest window as at the widest, in every
// language; only a word longer than its share ("Total", "Accumulated" at the
// smallest window in English) widens its own column, and no text is cut.
TEST_F(A8PageTest, TheLabelColumnKeepsItsShareOfTheWidth)
{
    env.setRecords(kA8, 61, 60, kEnd);
    auto page = open(kA8);
    ASSERT_TRUE(query(*page, kEnd));
    HistoryPhaseStatistics* table = page->statisticsCard()->phaseTable();
    QButtonGroup* tabs = page->waveformSection()->channelToggle();
    const struct {
        int tab;
        double share;
    } cases[] = { { 0, 0.5 }, { 1, 0.5 }, { 2, 0.5 }, { 3, 0.8 } };
    for (const char* locale : { "en_US", "zh_CN", "zh_TW" }) {
        AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
        for (const QSize size : { QSize(800, 800), QSize(1200, 800) }) {
            page->resize(size);
            for (const auto& k : cases) {
                tabs->button(k.tab)->click();
                auto* grid = qobject_cast<QGridLayout*>(table->layout());
                ASSERT_TRUE(grid);
                // The table redrawn for the tab, its new cells shown and laid out.
                ASSERT_TRUE(testsupport::waitUntil([&] {
                    if (table->showsEnergy() != (k.tab >= 3)
                        || table->rowLabels().size() != (k.tab == 2 || k.tab == 3 ? 4 : 3))
                        return false;
                    // The row's four cells side by side across the table's width.
                    int x = 0;
                    for (int c = 0; c <= 3; ++c) {
                        QWidget* w = grid->itemAtPosition(1, c)->widget();
                        if (!w->isVisible() || w->x() != x)
                            return false;
                        x = w->geometry().right() + 1 + grid->horizontalSpacing();
                    }
                    if (x - grid->horizontalSpacing() != table->width())
                        return false;
                    return table->height() >= table->heightForWidth(table->width());
                }));
                const std::string where = std::string(locale) + " " + std::to_string(size.width()) + " tab "
                    + std::to_string(k.tab);
                EXPECT_EQ(family_history_page_fixture::cutTexts(table).join(" | ").toStdString(), "")
                    << where;
                QList<int> widths;
                for (int c = 0; c <= 3; ++c)
                    widths << grid->itemAtPosition(1, c)->widget()->width();
                const int value = std::min({ widths[1], widths[2], widths[3] });
                const bool widened = std::string(locale) == "en_US" && size.width() == 800 && k.tab >= 2;
                if (widened) {
                    EXPECT_GE(widths[0], k.share * value - 1) << where;
                    continue;
                }
                // A pixel either way for the lines between the columns.
                for (int c = 1; c <= 3; ++c)
                    EXPECT_NEAR(widths[0], k.share * widths[c], 1.5)
                        << where << " column " << c << ": " << widths[0] << " of " << widths[c];
            }
        }
    }
}

// The A9's daily chart runs on a date axis: the 1st and the 10th span the 1st
// 00:00 to the 10th 12:00, in a strip of 70 px per entry.
TEST(ThreePhaseDailyChart, DateAxisSpansTheDaysAtSeventyPixelsAnEntry)
{
    HistoryDailyChart chart;
    chart.setDateAxis(true);
    chart.resize(600, 80);
    chart.show();
    chart.setStats({ { QStringLiteral("2026-03-01"), 40 }, { QStringLiteral("2026-03-10"), 1000 } });
    EXPECT_EQ(chart.contentWidth(), 140);
    const auto [first, last] = chart.axisRange();
    EXPECT_EQ(first, QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    EXPECT_EQ(last, QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
    chart.setStats({ { QStringLiteral("2026-03-04"), 1 } });
    EXPECT_EQ(chart.axisRange().second, QDateTime(QDate(2026, 3, 4), QTime(12, 0)));

    EXPECT_FALSE(threePhaseHistoryFamily(false).dailyDateAxis);
    EXPECT_TRUE(threePhaseHistoryFamily(true).dailyDateAxis);
}

// A lone record older than a minute stays in view: the axis is its time ± 60 s.
TEST_F(A8PageTest, ALoneOldRecordSpansTheTwoMinutesAroundIt)
{
    env.setRecords(kA8, 1, 60, kEnd.addSecs(-600));
    auto page = open(kA8);
    ASSERT_TRUE(query(*page, kEnd));
    TimeSeriesChart* chart = page->waveformSection()->chart();
    ASSERT_EQ(chart->pointCount(0), 1);
    EXPECT_EQ(chart->axisMin(), kEnd.addSecs(-660));
    EXPECT_EQ(chart->axisMax(), kEnd.addSecs(-540));
}

// A save that cannot write its file: the "saving" toast cleared, then one
// "save_failed", not one from the controller and another from the page.
TEST_F(A8PageTest, AFailedSaveShowsOneFailure)
{
    env.setRecords(kA8, 61, 60, kEnd);
    auto page = open(kA8);
    ASSERT_TRUE(query(*page, kEnd));
    // A file where the device's folder belongs.
    ASSERT_TRUE(QDir(env.documents.path()).mkpath(QStringLiteral("csv_files")));
    QFile blocker(env.documents.path() + QStringLiteral("/csv_files/") + kA8);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    env.toasts.toasts.clear();
    env.toasts.cancelledAt.clear();
    testsupport::runTask(page->saveToFile());
    EXPECT_EQ(env.toasts.texts(), (QStringList { tr_("saving"), tr_("save_failed") }));
    EXPECT_EQ(env.toasts.cancelledAt, QList<int> { 1 });
}

// A user's way for both models: Cloud Data from the panel, ticking "Energy by
// Time" shows the active energy tab at once, a query its columns, the
// reactive tab its own four; a download, an e-mail, the deletion, which
// empties the energy columns too.
TEST(ThreePhaseHistoryJourney, FromEitherPanelThroughEnergyDownloadEmailAndDeletion)
{
    for (const bool a9 : { false, true }) {
        SCOPED_TRACE(a9 ? "A9" : "A8");
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        testsupport::HistoryEnv env;
        const QString id = a9 ? kA9 : kA8;
        env.setRecords(id, 61, 60, kEnd);
        MeasuringPanelView panel(
            ThreePhaseACCollect::family(a9 ? ThreePhaseACCollect::Model::A9 : ThreePhaseACCollect::Model::A8),
            env.device(id), nullptr, PageServices::fromRegistry());
        panel.resize(1200, 800);
        panel.show();
        panel.topBar()->cloudDataButton()->click();
        auto* page = qobject_cast<CloudHistoryDesktopPage*>(panel.currentSubPage());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->objectName(),
            a9 ? "ThreePhaseACA9CloudDataDesktopPage" : "ThreePhaseACCollectCloudDataDesktopPage");
        CloudHistoryController& c = page->controller();

        page->queryCard()->energyByTime()->click();
        EXPECT_EQ(c.selectedChannel(), 3);
        EXPECT_TRUE(page->waveformSection()->showsNoData());
        c.setStartTime(kEnd.addSecs(-3600));
        c.setEndTime(kEnd);
        QSignalSpy energy(&c, &CloudHistoryController::energyResultChanged);
        page->queryCard()->button(QStringLiteral("query_data"))->click();
        ASSERT_TRUE(energy.wait(10000));
        ASSERT_TRUE(testsupport::waitUntil([&] { return page->waveformSection()->showsEnergy(); }));
        HistoryEnergyChart* active = page->waveformSection()->energyChart();
        ASSERT_FALSE(active->columns().isEmpty());
        ASSERT_EQ(active->columns()[0].values.size(), 4);
        EXPECT_EQ(active->columns()[0].labels[3],
            QString::number(std::llround(c.energyResult().items[0].value(3))));
        page->waveformSection()->channelToggle()->button(4)->click();
        HistoryEnergyChart* reactive = page->waveformSection()->energyChart();
        EXPECT_NE(reactive, active);
        ASSERT_FALSE(reactive->columns().isEmpty());
        EXPECT_DOUBLE_EQ(reactive->columns()[0].values[3], c.energyResult().items[0].value(7));
        // Each A8 chart's value axis is the standard one, values from 0 up
        // without a title; the A9's columns stand without one.
        for (const auto& [chart, unit] : { std::pair { active, "kWh" }, std::pair { reactive, "kvarh" } }) {
            const QStringList axis = chart->axisTexts();
            if (a9) {
                EXPECT_TRUE(axis.isEmpty()) << axis.join(' ').toStdString();
                continue;
            }
            ASSERT_GE(axis.size(), 3) << unit;
            EXPECT_EQ(axis[0], "0") << unit;
            for (const QString& text : axis) {
                bool number = false;
                text.toDouble(&number);
                EXPECT_TRUE(number) << unit << ": " << text.toStdString();
            }
            EXPECT_GT(axis.last().toDouble(), 0) << unit;
        }
        // Unticking only hides the columns; the tab stays.
        page->queryCard()->energyByTime()->click();
        EXPECT_EQ(c.selectedChannel(), 4);
        EXPECT_TRUE(page->waveformSection()->showsNoData());
        // Ticking it on the reactive tab brings up the active one.
        page->queryCard()->energyByTime()->click();
        EXPECT_EQ(c.selectedChannel(), 3);
        EXPECT_TRUE(page->waveformSection()->showsEnergy());
        page->waveformSection()->channelToggle()->button(4)->click();

        QSignalSpy saved(page, &CloudHistoryDesktopPage::fileSaved);
        page->queryCard()->button(QStringLiteral("download_file"))->click();
        ASSERT_TRUE(saved.wait(15000));
        QFile file(saved.first().first().toString());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().mid(3).split('\n');
        ASSERT_EQ(lines.size(), 1 + 61 + 1);
        EXPECT_EQ(lines[0].count(',') + 1, a9 ? 35 : 31);
        EXPECT_TRUE(lines[1].startsWith("2026-03-02 11:00:00,")) << lines[1].toStdString();
        EXPECT_TRUE(lines[1].contains(',' + id.toUtf8() + ",Bench,"));

        ASSERT_TRUE(testsupport::waitUntil([&] { return !c.contacts().isEmpty(); }));
        HistoryEmailDialog* mail = page->showSendEmailDialog();
        ASSERT_TRUE(mail);
        mail->selector()->setCurrentIndex(0);
        emit mail->selector()->activated(0);
        mail->confirmButton()->click();
        ASSERT_TRUE(
            testsupport::waitUntil([&] { return env.toasts.texts().contains(tr_("sent_to_email_check")); }));
        EXPECT_EQ(env.fake.lastRequest("/v2/history/email")->queryValue("DeviceId"), id.toStdString());

        HistoryDeleteDialog* del = page->showDeleteDialog();
        ASSERT_TRUE(del);
        for (int i = 0; i < 5; ++i)
            del->tick();
        del->confirmButton()->click();
        ASSERT_TRUE(testsupport::waitUntil([&] { return page->listSection()->showsNoData(); }));
        EXPECT_TRUE(c.energyResult().items.empty());
        EXPECT_TRUE(page->waveformSection()->showsNoData());
        // The download's query kept the reactive tab the user was on.
        EXPECT_EQ(c.selectedChannel(), 4);
        EXPECT_EQ(page->statisticsCard()->phaseTable()->cellText(0, 1), "0 kvarh");
        EXPECT_EQ(page->statisticsCard()->countText(), tr_("current_count").replace("@count", "0"));
        AppTranslations::setLocale(std::nullopt);
    }
}

}
