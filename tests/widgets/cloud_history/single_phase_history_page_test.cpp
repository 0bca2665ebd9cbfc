// The single-phase AC history page against the service stand-in: its three
// quantity tabs with their units, and the frequency column that follows the
// newest row.
#include "family_history_page_fixture.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "support/history_env.h"
#include "translations/app_translations.h"
#include "views/desktop/cloud_history/single_phase_ac_collect_cloud_data_desktop_page.h"
#include "views/desktop/panels/single_phase_ac/single_phase_ac_collect_family.h"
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
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>

namespace single_phase_history_page_test
{

namespace
{

const QDateTime kEnd(QDate(2026, 3, 2), QTime(12, 0));

using SinglePhaseHistoryPageTest
    = family_history_page_fixture::FamilyHistoryPageTest<SinglePhaseACCollectCloudDataDesktopPage>;

}

TEST_F(SinglePhaseHistoryPageTest, TabsShowEachQuantityInItsUnitAndTheTableHasNoFrequencyWithoutOne)
{
    const QString id = QStringLiteral("A6A1000001");
    env.setRecords(id, 61, 60, kEnd);
    auto page = open(id);
    EXPECT_EQ(page->objectName(), "SinglePhaseACCollectCloudDataDesktopPage");
    QButtonGroup* tabs = page->waveformSection()->channelToggle();
    ASSERT_TRUE(tabs);
    QStringList tabTexts;
    for (QAbstractButton* b : tabs->buttons())
        tabTexts << b->text().mid(2);
    EXPECT_EQ(tabTexts, (QStringList { tr_("voltage"), tr_("current"), tr_("power"), tr_("energy") }));
    // Power and energy after their letters.
    EXPECT_TRUE(tabs->button(2)->text().startsWith(QLatin1String("P ")))
        << tabs->button(2)->text().toStdString();
    EXPECT_TRUE(tabs->button(3)->text().startsWith(QLatin1String("E ")))
        << tabs->button(3)->text().toStdString();

    ASSERT_TRUE(query(*page, kEnd));
    CloudHistoryController& c = page->controller();
    ASSERT_EQ(c.dataList().size(), 61u);
    EXPECT_EQ(page->statisticsCard()->countText(), tr_("current_count").replace("@count", "61"));
    const struct {
        int tab;
        const char* title;
        const char* unit;
    } cases[] = { { 0, "电压", " V" }, { 1, "电流", " A" }, { 2, "功率", "W" } };
    for (const auto& k : cases) {
        tabs->button(k.tab)->click();
        EXPECT_EQ(c.selectedChannel(), k.tab);
        EXPECT_EQ(page->waveformSection()->chart()->options().valueTitle, QString::fromUtf8(k.title));
        EXPECT_EQ(page->waveformSection()->chart()->pointCount(0), 61);
        // Its lines show at once.
        EXPECT_EQ(page->waveformSection()->chart()->entryProgress(), 1.0);
        // One row of figures, the selected tab's.
        EXPECT_EQ(page->statisticsCard()->figure(0, 1), c.statistics(k.tab).average);
        EXPECT_TRUE(page->statisticsCard()->figure(0, 1).endsWith(QString::fromLatin1(k.unit)))
            << page->statisticsCard()->figure(0, 1).toStdString();
        EXPECT_EQ(page->statisticsCard()->subText(0, 2), c.statistics(k.tab).maxTime);
    }
    // Each card: its name at 14, 8 above its figure, and a slot 24 high 8
    // under it that the average keeps empty, so the three figures stand level.
    QCoreApplication::processEvents();
    const QList<QFrame*> cards
        = page->statisticsCard()->findChildren<QFrame*>(QStringLiteral("historyLargeCard"));
    ASSERT_EQ(cards.size(), 3);
    int figureTop = -1;
    for (QFrame* card : cards) {
        QList<QLabel*> shown;
        for (QLabel* l : card->findChildren<QLabel*>())
            if (l->isVisible())
                shown << l;
        std::sort(shown.begin(), shown.end(), [](QLabel* a, QLabel* b) { return a->y() < b->y(); });
        ASSERT_EQ(shown.size(), 3) << card->x();
        EXPECT_EQ(QFontInfo(shown[0]->font()).pixelSize(), 14);
        EXPECT_EQ(shown[1]->y() - shown[0]->geometry().bottom() - 1, 8);
        EXPECT_EQ(shown[2]->y() - shown[1]->geometry().bottom() - 1, 8);
        EXPECT_EQ(shown[2]->height(), 24);
        if (figureTop < 0)
            figureTop = shown[1]->y();
        EXPECT_EQ(shown[1]->y(), figureTop) << card->x();
    }

    QTableView* table = page->listSection()->table();
    // The cells are bare numbers: the headers name their units.
    EXPECT_EQ(shownHeaders(table),
        (QStringList { tr_("time"), tr_("voltage") + "(V)", tr_("current") + "(A)",
            tr_("active_power") + "(W)", tr_("apparent_power") + "(VA)", tr_("power_factor"),
            tr_("energy") + "(kWh)", tr_("device_id"), tr_("device_name"), tr_("remarks") }));
    EXPECT_GE(page->listSection()->tableWidth(), 1330);
}

// A meter with a frequency: the column shows while the newest row has one,
// with two decimals, and goes with a query whose newest row has none.
TEST_F(SinglePhaseHistoryPageTest, TheFrequencyColumnFollowsTheNewestRow)
{
    const QString id = QStringLiteral("A6A2000001");
    env.fake.service().withState([&](fake::FakeState& s) {
        s.accounts["13800000001"].devices.push_back(
            { { "device_id", id.toStdString() }, { "device_name", "Hall meter" }, { "device_online", 1 } });
        return fake::setGeneratedHistory(s, id.toStdString(), 61, 60, kEnd.toSecsSinceEpoch());
    });
    auto page = open(id);
    ASSERT_TRUE(query(*page, kEnd));
    QTableView* table = page->listSection()->table();
    ASSERT_TRUE(shownHeaders(table).contains(tr_("frequency") + "(Hz)"));
    const int frequency = 6;
    EXPECT_EQ(table->model()->headerData(frequency, Qt::Horizontal).toString(), tr_("frequency") + "(Hz)");
    EXPECT_TRUE(table->model()->index(0, frequency).data().toString().startsWith("50."));
    EXPECT_EQ(table->model()->index(0, frequency).data().toString().section('.', 1).size(), 2);
    EXPECT_GE(page->listSection()->tableWidth(), 1400);

    // The newest reading without a frequency (an answer as an older meter sends).
    env.replyOnce("/v2/history/period",
        { { "code", 0 },
            { "data",
                nlohmann::json::array({ { { "Series",
                    nlohmann::json::array({ { { "columns",
                                                  { "time", "acv_value", "acc_value", "acp_value",
                                                      "ace_value", "sign", "freq_value" } },
                        { "values",
                            nlohmann::json::array(
                                { { "2026-03-02 12:00:00", 230e6, 1e9, 230e3, 5e3, nullptr, nullptr },
                                    { "2026-03-02 11:59:00", 230e6, 1e9, 230e3, 5e3, nullptr,
                                        5000 } }) } } }) } } }) } });
    ASSERT_TRUE(query(*page, kEnd));
    ASSERT_EQ(table->model()->rowCount(), 2);
    EXPECT_FALSE(shownHeaders(table).contains(tr_("frequency") + "(Hz)"));
}

// A user ticks "Energy by Time" and queries: the energy tab comes up with
// one column per hour, its statistics in kWh; unticking the box empties the
// tab at once, and the other tabs still draw their series.
TEST_F(SinglePhaseHistoryPageTest, TheEnergyBoxBringsUpTheEnergyTabWithItsColumns)
{
    const QString id = QStringLiteral("A6A1000001");
    env.setRecords(id, 61, 60, kEnd);
    auto page = open(id);
    QCheckBox* box = page->queryCard()->energyByTime();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), tr_("energy_by_time"));
    box->click();
    EXPECT_TRUE(page->controller().energyByTime());
    ASSERT_TRUE(query(*page, kEnd));
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->controller().selectedChannel() == 3; }));
    HistoryWaveformSection* waveform = page->waveformSection();
    EXPECT_TRUE(waveform->channelToggle()->button(3)->isChecked());
    ASSERT_TRUE(waveform->showsEnergy());
    HistoryEnergyChart* chart = waveform->energyChart();
    const QList<HistoryEnergyChart::Column> columns = chart->columns();
    ASSERT_EQ(columns.size(), 2); // the hours ending 12:00 and 13:00
    EXPECT_EQ(columns[0].category, "12:00");
    EXPECT_EQ(columns[1].category, "13:00");
    // The columns alone, without a value axis.
    EXPECT_EQ(chart->axisTexts(), QStringList());
    EXPECT_EQ(page->statisticsCard()->countText(), tr_("current_count").replace("@count", "61"));
    // One row of figures, the energy tab's, without second lines.
    EXPECT_TRUE(page->statisticsCard()->figure(0, 2).endsWith(" kWh"));
    EXPECT_EQ(page->statisticsCard()->figure(0, 0), page->controller().energyStatistics()[0].start + " kWh");
    EXPECT_EQ(page->statisticsCard()->subText(0, 0), "");

    // Power: the waveform again, in its unit.
    waveform->channelToggle()->button(2)->click();
    EXPECT_FALSE(waveform->showsEnergy());
    EXPECT_EQ(waveform->chart()->pointCount(0), 61);
    waveform->channelToggle()->button(3)->click();
    EXPECT_TRUE(waveform->showsEnergy());
    box->click();
    EXPECT_TRUE(waveform->showsNoData());
}

// Widths: 3 entries take 40 % of the window, 20 entries 80 px each and
// scroll; hourly entries a day apart keep a column each.
TEST_F(SinglePhaseHistoryPageTest, TheEnergyChartsWidthFollowsItsEntries)
{
    HistoryEnergyChart chart;
    chart.resize(1000, 300);
    chart.show();
    const auto hourly = [](int n, int stepHours) {
        HistoryEnergyResult r { QStringLiteral("hourly"), {} };
        for (int i = 0; i < n; ++i)
            r.items.push_back(
                { QDateTime(QDate(2026, 3, 1), QTime(13, 0)).addSecs(qint64(i) * stepHours * 3600), 1.5 });
        return r;
    };
    chart.setResult(hourly(3, 1));
    EXPECT_EQ(chart.chartWidth(), 400);
    EXPECT_EQ(chart.horizontalScrollBar()->maximum(), 0);
    chart.setResult(hourly(20, 1));
    EXPECT_EQ(chart.chartWidth(), 1600);
    EXPECT_GT(chart.horizontalScrollBar()->maximum(), 0);
    chart.setResult(hourly(2, 24));
    const auto columns = chart.columns();
    ASSERT_EQ(columns.size(), 2);
    EXPECT_EQ(columns[0].category, "13:00");
    EXPECT_EQ(columns[1].category, "13:00");
    EXPECT_EQ(columns[0].label, "1.50");
}

// The time axis by the short rule: the points' bounds across two days; a
// single old reading from a minute before now to now (never ± 60 s around it).
TEST_F(SinglePhaseHistoryPageTest, TheTimeAxisSpansThePointsOrTheLastMinuteForOneOldReading)
{
    const QString id = QStringLiteral("A6A1000001");
    env.setRecords(id, 3, 12 * 3600, kEnd); // 2026-03-01 12:00, 03-02 00:00, 03-02 12:00
    auto page = open(id);
    page->controller().setStartTime(kEnd.addDays(-2));
    page->controller().setEndTime(kEnd);
    QSignalSpy done(&page->controller(), &CloudHistoryController::dataVersionChanged);
    page->queryCard()->button(QStringLiteral("query_data"))->click();
    ASSERT_TRUE(done.wait(10000));
    TimeSeriesChart* chart = page->waveformSection()->chart();
    EXPECT_EQ(chart->axisMin(), kEnd.addDays(-1));
    EXPECT_EQ(chart->axisMax(), kEnd);

    env.setRecords(id, 1, 60, kEnd);
    const QDateTime before = QDateTime::currentDateTime();
    ASSERT_TRUE(query(*page, kEnd));
    const QDateTime after = QDateTime::currentDateTime();
    ASSERT_EQ(page->controller().dataList().size(), 1u);
    EXPECT_EQ(chart->axisMin().secsTo(chart->axisMax()), 60);
    EXPECT_GE(chart->axisMax().addSecs(1), before);
    EXPECT_LE(chart->axisMax(), after.addSecs(1));
}

// A user's way through the page: Cloud Data from the A6 panel, "Energy by
// Time", a query, the energy tab, Power, a download, an e-mail and the
// deletion, each reaching the stand-in.
TEST_F(SinglePhaseHistoryPageTest, FromThePanelThroughEnergyPowerDownloadEmailAndDeletion)
{
    const QString id = QStringLiteral("A6A1000001");
    env.setRecords(id, 61, 60, kEnd);
    MeasuringPanelView panel(
        SinglePhaseACCollect::family(), env.device(id), nullptr, PageServices::fromRegistry());
    panel.resize(1200, 800);
    panel.show();
    panel.topBar()->cloudDataButton()->click();
    auto* page = qobject_cast<SinglePhaseACCollectCloudDataDesktopPage*>(panel.currentSubPage());
    ASSERT_TRUE(page) << (panel.currentSubPage() ? panel.currentSubPage()->objectName().toStdString()
                                                 : "none");
    CloudHistoryController& c = page->controller();
    page->queryCard()->energyByTime()->click();
    ASSERT_TRUE(query(*page, kEnd));
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->waveformSection()->showsEnergy(); }));
    EXPECT_FALSE(page->waveformSection()->energyChart()->columns().isEmpty());

    page->waveformSection()->channelToggle()->button(2)->click();
    EXPECT_EQ(page->waveformSection()->chart()->options().valueTitle, QString::fromUtf8("功率"));
    EXPECT_TRUE(page->statisticsCard()->figure(0, 1).endsWith("W"));

    QSignalSpy saved(page, &CloudHistoryDesktopPage::fileSaved);
    page->queryCard()->button(QStringLiteral("download_file"))->click();
    ASSERT_TRUE(saved.wait(15000));
    QFile file(saved.first().first().toString());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().mid(3).split('\n');
    ASSERT_EQ(lines.size(), 1 + 61 + 1);
    EXPECT_EQ(lines[0].count(',') + 1, 11); // "A6A1…": no frequency column
    EXPECT_TRUE(lines[1].startsWith("2026-03-02 11:00:00,A6A1000001,Bench,"));

    ASSERT_TRUE(testsupport::waitUntil([&] { return !c.contacts().isEmpty(); }));
    HistoryEmailDialog* mail = page->showSendEmailDialog();
    ASSERT_TRUE(mail);
    mail->selector()->setCurrentIndex(0);
    emit mail->selector()->activated(0);
    mail->confirmButton()->click();
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return env.toasts.texts().contains(tr_("sent_to_email_check")); }));
    EXPECT_EQ(env.fake.lastRequest("/v2/history/email")->queryValue("DeviceId"), "A6A1000001");

    HistoryDeleteDialog* del = page->showDeleteDialog();
    ASSERT_TRUE(del);
    for (int i = 0; i < 5; ++i)
        del->tick();
    del->confirmButton()->click();
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->listSection()->showsNoData(); }));
    EXPECT_TRUE(env.fake.lastRequest("/history/delete"));
    // The energy texts go back to "0"; the energy result stays.
    page->waveformSection()->channelToggle()->button(3)->click();
    EXPECT_EQ(page->statisticsCard()->figure(0, 0), "0 kWh");
    EXPECT_TRUE(page->waveformSection()->showsEnergy());
}

}
