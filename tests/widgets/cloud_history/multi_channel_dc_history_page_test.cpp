// The two-channel DC history page against the service stand-in: each
// quantity tab draws both channels with a legend and shows a block of
// figures per channel; the energy tab the four counters' columns with a
// legend that hides a series; the table's fourteen columns.
#include "family_history_page_fixture.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "support/history_env.h"
#include "support/ui_look_check.h"
#include "translations/app_translations.h"
#include "views/desktop/cloud_history/multi_channel_dc_collect_cloud_data_desktop_page.h"
#include "views/desktop/panels/multi_channel_dc/multi_channel_dc_collect_family.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/cloud_history/history_delete_dialog.h"
#include "widgets/cloud_history/history_email_dialog.h"
#include "widgets/cloud_history/history_energy_chart.h"
#include "widgets/cloud_history/history_list_section.h"
#include "widgets/cloud_history/history_query_card.h"
#include "widgets/cloud_history/history_statistics_card.h"
#include "widgets/cloud_history/history_waveform_section.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/panel_top_bar.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace multi_channel_dc_history_page_test
{

namespace
{

const QDateTime kEnd(QDate(2026, 3, 2), QTime(12, 0));
const QString kId = QStringLiteral("D7A1000001");

using MultiChannelDCHistoryPageTest
    = family_history_page_fixture::FamilyHistoryPageTest<MultiChannelDCCollectCloudDataDesktopPage>;

}

TEST_F(MultiChannelDCHistoryPageTest, EachTabDrawsBothChannelsWithABlockOfFiguresEach)
{
    env.setRecords(kId, 61, 60, kEnd);
    auto page = open(kId);
    EXPECT_EQ(page->objectName(), "MultiChannelDCCollectCloudDataDesktopPage");
    QButtonGroup* tabs = page->waveformSection()->channelToggle();
    ASSERT_TRUE(tabs);
    QStringList texts;
    for (QAbstractButton* b : tabs->buttons())
        texts << b->text().mid(2);
    EXPECT_EQ(texts, (QStringList { tr_("voltage"), tr_("current"), tr_("power"), tr_("energy") }));
    // The energy after its letter.
    EXPECT_TRUE(tabs->button(3)->text().startsWith(QLatin1String("E ")))
        << tabs->button(3)->text().toStdString();
    // Before a query every tab says there is nothing.
    EXPECT_TRUE(page->waveformSection()->showsNoData());

    ASSERT_TRUE(query(*page, kEnd));
    CloudHistoryController& c = page->controller();
    ASSERT_EQ(c.dataList().size(), 61u);
    const struct {
        int tab;
        const char* unit;
    } cases[] = { { 0, " V" }, { 1, "A" }, { 2, "W" } };
    for (const auto& k : cases) {
        tabs->button(k.tab)->click();
        TimeSeriesChart* chart = page->waveformSection()->chart();
        // Each switch shows a new chart, whose lines draw in.
        EXPECT_EQ(chart->options().entryAnimationMs, 1500);
        EXPECT_EQ(chart->findChild<QVariantAnimation*>(QStringLiteral("chartEntry"))->state(),
            QAbstractAnimation::Running)
            << k.tab;
        ASSERT_EQ(chart->seriesCount(), 2) << k.tab;
        EXPECT_EQ(chart->seriesName(0), tr_("channel_1_short"));
        EXPECT_EQ(chart->seriesName(1), tr_("channel_2_short"));
        EXPECT_EQ(chart->pointCount(0), 61);
        EXPECT_EQ(chart->pointCount(1), 61);
        EXPECT_TRUE(chart->options().legend);
        EXPECT_TRUE(chart->options().valueTitle.isEmpty());
        const QList<int> series = c.family().tabSeries(k.tab);
        for (int ch = 0; ch < 2; ++ch) {
            EXPECT_EQ(page->statisticsCard()->figure(ch, 1), c.statistics(series[ch]).average) << k.tab;
            EXPECT_TRUE(page->statisticsCard()->figure(ch, 2).endsWith(QString::fromLatin1(k.unit)));
            EXPECT_EQ(page->statisticsCard()->subText(ch, 0), c.statistics(series[ch]).minTime);
        }
        EXPECT_EQ(page->statisticsCard()->countText(), tr_("current_count").replace("@count", "61"));
        // Each block titled after a line-chart icon in its channel's colour;
        // a time too long for its card ends in an ellipsis on its one line.
        QCoreApplication::processEvents();
        const QList<QFrame*> blocks
            = page->statisticsCard()->findChildren<QFrame*>(QStringLiteral("historyChannelBlock"));
        ASSERT_EQ(blocks.size(), 2);
        for (int ch = 0; ch < 2; ++ch) {
            const QColor colour = QColor::fromRgba(c.family().values[series[ch]].argb);
            bool iconDrawn = false;
            for (QLabel* l : blocks[ch]->findChildren<QLabel*>(QStringLiteral("historyBlockIcon"))) {
                const QImage icon = l->grab().toImage();
                for (int y = 0; y < icon.height() && !iconDrawn; ++y)
                    for (int x = 0; x < icon.width() && !iconDrawn; ++x)
                        iconDrawn = l->isVisible() && icon.pixelColor(x, y).rgb() == colour.rgb();
            }
            EXPECT_TRUE(iconDrawn) << k.tab << "," << ch;
            for (QFrame* card : blocks[ch]->findChildren<QFrame*>(QStringLiteral("historyMiniCard")))
                for (QLabel* l : card->findChildren<QLabel*>()) {
                    if (!l->isVisible() || !l->text().startsWith(QLatin1String("20")))
                        continue;
                    EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width())
                        << l->text().toStdString();
                    // Within its card, and the card within its block.
                    EXPECT_LE(l->geometry().right(), card->width() - 1) << l->text().toStdString();
                    EXPECT_LE(card->mapTo(blocks[ch], QPoint(card->width(), 0)).x(), blocks[ch]->width());
                    EXPECT_FALSE(l->text().contains(QLatin1Char('\n'))) << l->text().toStdString();
                }
        }
        // One tooltip for both channels: the time, then a line per channel.
        chart->showTrackballAt(chart->width() / 2.0);
        const QStringList lines = chart->trackballText().split('\n');
        ASSERT_EQ(lines.size(), 3) << chart->trackballText().toStdString();
        EXPECT_TRUE(lines[0].contains(QRegularExpression("^" + tr_("time") + ": \\d\\d:\\d\\d:\\d\\d$")))
            << lines[0].toStdString();
        EXPECT_TRUE(lines[1].startsWith(tr_("channel_1_short") + ": "));
        EXPECT_TRUE(lines[2].startsWith(tr_("channel_2_short") + ": "));
        EXPECT_TRUE(lines[2].endsWith(QString::fromLatin1(k.unit))) << lines[2].toStdString();
    }

    QTableView* table = page->listSection()->table();
    EXPECT_EQ(shownHeaders(table),
        (QStringList { tr_("time"), "V1(V)", "I1(A)", "P1(W)", tr_("channel_1_forward") + "(kWh)",
            tr_("channel_1_reverse") + "(kWh)", "V2(V)", "I2(A)", "P2(W)", tr_("channel_2_forward") + "(kWh)",
            tr_("channel_2_reverse") + "(kWh)", tr_("device_id"), tr_("device_name"), tr_("remarks") }));
    EXPECT_GE(page->listSection()->tableWidth(), 1400);
    EXPECT_TRUE(table->model()->index(0, 1).data().toString().endsWith(" V"));
    EXPECT_TRUE(table->model()->index(0, 2).data().toString().endsWith("A"));

    // Readings on two days: the tooltip's time carries the date.
    env.setRecords(kId, 3, 12 * 3600, kEnd);
    c.setStartTime(kEnd.addDays(-2));
    QSignalSpy done(&c, &CloudHistoryController::dataVersionChanged);
    page->queryCard()->button(QStringLiteral("query_data"))->click();
    ASSERT_TRUE(done.wait(10000));
    TimeSeriesChart* chart = page->waveformSection()->chart();
    chart->showTrackballAt(chart->width() / 2.0);
    const QString first = chart->trackballText().split('\n').value(0);
    EXPECT_TRUE(
        first.contains(QRegularExpression("^" + tr_("time") + ": \\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")))
        << chart->trackballText().toStdString();
}

// The table's columns stand at their fixed widths (each with the 12 between
// columns after it), the energy columns at 110 as the others of their size; an energy heading wider than that
// goes on in a second line of the header, whole in every language.
TEST_F(MultiChannelDCHistoryPageTest, TheColumnsKeepTheirWidthsAndTheEnergyHeadingsReadWhole)
{
    const int widths[] = { 160, 80, 80, 90, 110, 110, 80, 80, 90, 110, 110, 100, 140 };
    env.setRecords(kId, 5, 60, kEnd);
    for (const char* language : { "en_US", "zh_CN", "zh_TW" }) {
        SCOPED_TRACE(language);
        AppTranslations::setLocale(QLocale(QString::fromLatin1(language)));
        auto page = open(kId);
        ASSERT_TRUE(query(*page, kEnd));
        QTableView* table = page->listSection()->table();
        QHeaderView* head = table->horizontalHeader();
        for (int c = 0; c < int(std::size(widths)); ++c)
            EXPECT_EQ(head->sectionSize(c), widths[c] + 12)
                << head->model()->headerData(c, Qt::Horizontal).toString().toStdString();
        QStringList cut;
        for (const QString& p : testsupport::LookCheck().problems(page.get()))
            if (p.contains(QStringLiteral("cut in its cell")) && p.contains(QStringLiteral("kWh")))
                cut << p;
        EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
    }
}

// The energy columns: one group per entry across the width the page gives,
// the four series in their colours; a legend entry hides its series.
TEST_F(MultiChannelDCHistoryPageTest, TheEnergyChartGroupsFourSeriesAndItsLegendHidesOne)
{
    HistoryEnergyChart chart(*multiChannelDCHistoryFamily().energyQuery);
    chart.resize(900, 300);
    chart.show();
    HistoryEnergyResult r { QStringLiteral("hourly"), {} };
    for (int i = 0; i < 20; ++i)
        r.items.push_back(
            { QDateTime(QDate(2024, 5, 1), QTime(13, 0)).addSecs(qint64(i) * 3600), 0.5, { 0, 0, 2 } });
    chart.setResult(r);
    // Twenty entries still fit: no scrolling.
    EXPECT_EQ(chart.chartWidth(), chart.viewport()->width());
    EXPECT_EQ(chart.horizontalScrollBar()->maximum(), 0);
    QList<HistoryEnergyChart::Column> columns = chart.columns();
    ASSERT_EQ(columns.size(), 20);
    EXPECT_EQ(columns[0].category, "13:00");
    EXPECT_EQ(columns[0].labels, (QStringList { "0.50", "", "", "2.00" }));
    EXPECT_EQ(chart.shownColours().size(), 4);

    ASSERT_TRUE(chart.legendEntry(0));
    EXPECT_EQ(chart.legendEntry(3)->text(), tr_("channel_2_reverse"));
    chart.legendEntry(0)->click();
    EXPECT_FALSE(chart.isSeriesShown(0));
    columns = chart.columns();
    EXPECT_EQ(columns[0].values, (QList<double> { 0, 0, 2 }));
    EXPECT_EQ(chart.shownColours().first().rgb(), QColor(0xFFC85050).rgb());
    chart.legendEntry(0)->click();
    EXPECT_TRUE(chart.isSeriesShown(0));
    EXPECT_EQ(chart.columns()[0].values.size(), 4);

    // Zoom along time: the wheel widens the columns around the pointer, up
    // to a hundredfold; a drag pans; a new result starts unzoomed.
    const int whole = chart.chartWidth();
    QWheelEvent wheel(QPointF(chart.viewport()->width() - 1, 100), chart.mapToGlobal(QPointF(0, 100)),
        QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(chart.viewport(), &wheel);
    EXPECT_DOUBLE_EQ(chart.zoom(), 1.5625);
    EXPECT_EQ(chart.chartWidth(), int(whole * 1.5625));
    // The right edge stays under the pointer: the view is at its end.
    EXPECT_NEAR(chart.horizontalScrollBar()->value(), chart.horizontalScrollBar()->maximum(), 2);
    EXPECT_GT(chart.horizontalScrollBar()->maximum(), 0);
    chart.zoomBy(1000);
    EXPECT_DOUBLE_EQ(chart.zoom(), HistoryEnergyChart::kMaxZoom);
    chart.setResult(r);
    EXPECT_DOUBLE_EQ(chart.zoom(), 1);
}

// The texts over the columns never run into each other or into the
// categories under the plot, however small and close the columns: a text
// that would is lifted above its neighbour's, or left out.
TEST_F(MultiChannelDCHistoryPageTest, ColumnTextsNeverOverlapEvenOverTinyNeighbours)
{
    const struct {
        const char* name;
        const HistoryFamily& family;
        int entries;
        double energy;
        std::vector<double> further;
        int width;
        bool everyTextShown;
    } cases[] = {
        { "four tiny series a group, twenty groups", multiChannelDCHistoryFamily(), 20, 0.004,
            { 0.01, 0.005, 0.012 }, 900, false },
        { "four ordinary series", multiChannelDCHistoryFamily(), 3, 1.5, { 2.25, 0.5, 3.0 }, 900, true },
        { "one series of tiny and empty entries", singlePhaseACHistoryFamily(), 6, 0.004, {}, 900, true },
        { "one series, ordinary", singlePhaseACHistoryFamily(), 3, 12.5, {}, 900, true },
    };
    for (const auto& k : cases) {
        HistoryEnergyChart chart(*k.family.energyQuery);
        chart.resize(k.width, 300);
        chart.show();
        HistoryEnergyResult r { QStringLiteral("hourly"), {} };
        for (int i = 0; i < k.entries; ++i) {
            // Every other entry a little larger: tiny neighbours at two heights.
            const double f = i % 2 ? 2 : 1;
            std::vector<double> further;
            for (double v : k.further)
                further.push_back(v * f);
            r.items.push_back({ QDateTime(QDate(2024, 5, 1), QTime(0, 0)).addSecs(qint64(i) * 3600),
                k.energy * f, further });
        }
        chart.setResult(r);
        const QRect canvas = chart.canvasGeometry();
        // The categories' row: the last 24 px of the canvas.
        const double floor = canvas.bottom() + 1 - 24;
        QList<QRectF> shown;
        int texts = 0, left = 0;
        const QList<HistoryEnergyChart::Column> columns = chart.columns();
        const QList<QList<QRectF>> rects = chart.labelRects();
        ASSERT_EQ(rects.size(), columns.size()) << k.name;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const QStringList labels
                = columns[i].labels.isEmpty() ? QStringList { columns[i].label } : columns[i].labels;
            ASSERT_EQ(rects[i].size(), labels.size()) << k.name;
            for (qsizetype j = 0; j < labels.size(); ++j) {
                if (labels[j].isEmpty())
                    continue;
                ++texts;
                const QRectF rect = rects[i][j];
                if (rect.isNull()) {
                    ++left;
                    continue;
                }
                EXPECT_LE(rect.bottom(), floor) << k.name << " " << i << "/" << j;
                EXPECT_GE(rect.top(), canvas.top()) << k.name;
                for (const QRectF& other : shown)
                    EXPECT_FALSE(rect.intersects(other)) << k.name << " " << i << "/" << j;
                shown.append(rect);
            }
        }
        EXPECT_GT(texts, 0) << k.name;
        if (k.everyTextShown) {
            EXPECT_EQ(left, 0) << k.name;
        }
        // Of tiny neighbours most still read.
        EXPECT_GE(shown.size(), texts / 2) << k.name;
    }
}

// A user's way: Cloud Data from the D7 panel, "Energy by Time", a query, the
// energy tab with its four blocks, Power, a download, an e-mail, the deletion.
TEST_F(MultiChannelDCHistoryPageTest, FromThePanelThroughEnergyPowerDownloadEmailAndDeletion)
{
    env.setRecords(kId, 61, 60, kEnd);
    MeasuringPanelView panel(
        MultiChannelDCCollect::family(), env.device(kId), nullptr, PageServices::fromRegistry());
    panel.resize(1200, 800);
    panel.show();
    panel.topBar()->cloudDataButton()->click();
    auto* page = qobject_cast<MultiChannelDCCollectCloudDataDesktopPage*>(panel.currentSubPage());
    ASSERT_TRUE(page) << (panel.currentSubPage() ? panel.currentSubPage()->objectName().toStdString()
                                                 : "none");
    CloudHistoryController& c = page->controller();
    page->queryCard()->energyByTime()->click();
    ASSERT_TRUE(query(*page, kEnd));
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->waveformSection()->showsEnergy(); }));
    HistoryEnergyChart* energy = page->waveformSection()->energyChart();
    ASSERT_FALSE(energy->columns().isEmpty());
    EXPECT_EQ(energy->columns()[0].values.size(), 4);
    // The columns alone, without a value axis.
    EXPECT_EQ(energy->axisTexts(), QStringList());
    HistoryStatisticsCard* stats = page->statisticsCard();
    EXPECT_TRUE(stats->showsEnergyBlocks());
    const QList<CloudHistoryController::EnergyStats> e = c.energyStatistics();
    ASSERT_EQ(e.size(), 4);
    // The figures bare, none of them cut.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(stats->energyFigure(k, 0), e[k].start) << k;
        EXPECT_EQ(stats->energyFigure(k, 2), e[k].accumulated) << k;
    }
    // Once the blocks' layouts have settled (a loaded machine may take more
    // than one turn of the loop).
    const auto noneCut = [&] {
        return testsupport::waitUntil([&] { return family_history_page_fixture::cutTexts(stats).isEmpty(); });
    };
    EXPECT_TRUE(noneCut()) << family_history_page_fixture::cutTexts(stats).join(" | ").toStdString();
    // Each name at the left of its figure on one line, a line over the
    // accumulated row.
    const QList<QFrame*> blocks = stats->findChildren<QFrame*>(QStringLiteral("historyEnergyBlock"));
    ASSERT_EQ(blocks.size(), 4);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const auto shown = [&](const QString& text) -> QWidget* {
            for (QLabel* l : blocks[k]->findChildren<QLabel*>())
                if (l->isVisible() && l->text() == text)
                    return l;
            return nullptr;
        };
        const QString figures[3] = { e[k].start, e[k].end, e[k].accumulated };
        const char* const names[3] = { "start_energy", "end_energy", "accumulated" };
        for (int i = 0; i < 3; ++i) {
            QWidget* name = shown(tr_(names[i]));
            QWidget* figure = shown(figures[i]);
            ASSERT_TRUE(name && figure) << i;
            EXPECT_GE(figure->x(), name->geometry().right()) << i;
            EXPECT_GE(figure->geometry().center().y(), name->y()) << i;
            EXPECT_LE(figure->geometry().center().y(), name->geometry().bottom()) << i;
        }
        const int above = shown(tr_("end_energy"))->geometry().bottom();
        const int below = shown(tr_("accumulated"))->y();
        int lines = 0;
        for (QFrame* f : blocks[k]->findChildren<QFrame*>())
            lines += f->isVisible() && f->height() == 1 && f->y() > above && f->y() < below;
        EXPECT_EQ(lines, 1);
    }
    // Also in the narrow card of the smallest window, two by two.
    panel.resize(800, 800);
    QCoreApplication::processEvents();
    EXPECT_TRUE(noneCut()) << family_history_page_fixture::cutTexts(stats).join(" | ").toStdString();
    panel.resize(1200, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(stats->countText(), tr_("current_count").replace("@count", "61"));

    page->waveformSection()->channelToggle()->button(2)->click();
    EXPECT_FALSE(stats->showsEnergyBlocks());
    EXPECT_EQ(page->waveformSection()->chart()->seriesCount(), 2);
    EXPECT_TRUE(stats->figure(1, 1).endsWith("W"));

    QSignalSpy saved(page, &CloudHistoryDesktopPage::fileSaved);
    page->queryCard()->button(QStringLiteral("download_file"))->click();
    ASSERT_TRUE(saved.wait(15000));
    QFile file(saved.first().first().toString());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().mid(3).split('\n');
    ASSERT_EQ(lines.size(), 1 + 61 + 1);
    EXPECT_EQ(lines[0].count(',') + 1, 15);
    EXPECT_TRUE(lines[1].startsWith("2026-03-02 11:00:00,D7A1000001,Bench,"));

    ASSERT_TRUE(testsupport::waitUntil([&] { return !c.contacts().isEmpty(); }));
    HistoryEmailDialog* mail = page->showSendEmailDialog();
    ASSERT_TRUE(mail);
    mail->selector()->setCurrentIndex(0);
    emit mail->selector()->activated(0);
    mail->confirmButton()->click();
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return env.toasts.texts().contains(tr_("sent_to_email_check")); }));
    EXPECT_EQ(env.fake.lastRequest("/v2/history/email")->queryValue("DeviceId"), "D7A1000001");

    HistoryDeleteDialog* del = page->showDeleteDialog();
    ASSERT_TRUE(del);
    for (int i = 0; i < 5; ++i)
        del->tick();
    del->confirmButton()->click();
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->listSection()->showsNoData(); }));
    EXPECT_TRUE(env.fake.lastRequest("/history/delete"));
    // The download's query ran with the box too: the energy tab is up, its
    // texts back to "0", the energy result kept; the channels' figures too.
    EXPECT_EQ(c.selectedChannel(), 3);
    EXPECT_EQ(stats->energyFigure(0, 2), "0");
    EXPECT_TRUE(page->waveformSection()->showsEnergy());
    page->waveformSection()->channelToggle()->button(0)->click();
    EXPECT_EQ(stats->figure(0, 1), "0");
    EXPECT_EQ(stats->figure(1, 2), "0");
}

}
