// The phone's history pages against the service stand-in, offscreen at
// 375 x 812: what each family opens, the four rows, the chart/list toggle and
// full screen, quick to top, the file sheet and the save dialog's share.
#include "controllers/cloud_history/cloud_history_controller.h"
#include "controllers/cloud_history/history_family.h"
#include "controllers/page_services.h"
#include "platform/orientation.h"
#include "platform/phone_services.h"
#include "platform/screen_util.h"
#include "support/history_env.h"
#include "translations/app_translations.h"
#include "utils/families/family_pages.h"
#include "views/mobile/cloud_history/dc_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/single_voltage_collect_cloud_data_mobile_page.h"
#include "views/mobile/mobile_page_set.h"
#include "views/page_set.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/cloud_history/cloud_history_mobile_page.h"
#include "widgets/cloud_history/history_daily_chart.h"
#include "widgets/cloud_history/history_list_section.h"
#include "widgets/cloud_history/history_query_card.h"
#include "widgets/cloud_history/history_statistics_card.h"
#include "widgets/cloud_history/history_table_model.h"
#include "widgets/cloud_history/history_waveform_section.h"
#include "widgets/panel/mobile_file_sheet.h"
#include "widgets/panel/mobile_panel_view.h"
#include "widgets/panel/mobile_save_dialog.h"
#include "widgets/panel/sub_page_stack.h"
#include "widgets/windowed_table.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>

#include <gtest/gtest.h>

namespace cloud_history_mobile_page_test
{

using testsupport::waitUntil;

namespace
{

const QString kDc = QStringLiteral("D4A1000001");
const QString kSv = QStringLiteral("D3A1000001");
const QDateTime kEnd(QDate(2026, 3, 2), QTime(12, 0));

class CloudHistoryMobilePageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        ScreenUtil::setScreenSize(QSize(375, 812));
        Orientation::resetForTesting();
    }
    void TearDown() override { AppTranslations::setLocale(std::nullopt); }

    template <class Page> std::unique_ptr<Page> open(const DeviceModel& device)
    {
        auto page = std::make_unique<Page>(device);
        page->resize(375, 812);
        page->show();
        return page;
    }

    // Queries the hour before kEnd through the card's button.
    static bool query(CloudHistoryMobilePage& page)
    {
        page.controller().setStartTime(kEnd.addSecs(-3600));
        page.controller().setEndTime(kEnd);
        QSignalSpy done(&page.controller(), &CloudHistoryController::dataVersionChanged);
        page.queryCard()->button(QStringLiteral("query_data"))->click();
        return done.wait(10000);
    }

    testsupport::HistoryEnv env;
};

}

// One table of what each family changes on the phone, read by the page each
// code opens through the mobile page set.
TEST_F(CloudHistoryMobilePageTest, EachFamilyOpensItsOwnPageWithItsRowHeightControlsAndDailyLabels)
{
    using Controls = HistoryMobileSetup::Controls;
    const struct {
        const char* id;
        const char* page;
        int height;
        Controls controls;
        int lift;
    } cases[] = {
        { "D4A1000001", "DCCollectCloudDataMobilePage", 600, Controls::Spread, 10 },
        { "D6A1000001", "DCCollectCloudDataMobilePage", 600, Controls::Spread, 10 },
        { "D3A1000001", "SingleVoltageCollectCloudDataMobilePage", 400, Controls::Grouped, 15 },
        { "A3A1000001", "SingleVoltageCollectCloudDataMobilePage", 400, Controls::Grouped, 15 },
        { "D7A1000001", "MultiChannelDCCollectCloudDataMobilePage", 750, Controls::Spread, 15 },
        { "A6A1000001", "SinglePhaseACCollectCloudDataMobilePage", 600, Controls::Spread, 15 },
        { "A7B1000001", "SinglePhaseACCollectCloudDataMobilePage", 600, Controls::Spread, 15 },
        { "A8A1000001", "ThreePhaseACCollectCloudDataMobilePage", 800, Controls::Spread, 15 },
        { "A9A1000001", "ThreePhaseACA9CloudDataMobilePage", 1050, Controls::Spread, 15 },
        { "E6A1000001", "TempHumidityCloudDataMobilePage", 600, Controls::Spread, 15 },
        { "E5A1000001", "TwoChannelTemperatureCloudDataMobilePage", 400, Controls::Spread, 15 },
        { "H5A1000001", "MultimeterColorscreenCloudDataMobilePage", 600, Controls::Grouped, 15 },
        { "H4A1000001", "MultimeterNolcdCloudDataMobilePage", 600, Controls::Grouped, 15 },
        { "D8B1000001", "BattCollectCloudDataMobilePage", 600, Controls::Grouped, 10 },
        { "D9A1000001", "D9CloudDataMobilePage", 600, Controls::Spread, 10 },
    };
    for (const auto& c : cases) {
        const QString id = QString::fromLatin1(c.id);
        SCOPED_TRACE(c.id);
        const PageFactory* f = MobilePageSet::pages().resolve(PageKind::History, id.left(2));
        ASSERT_TRUE(f);
        EXPECT_EQ(f->pageClass, QString::fromLatin1(c.page));
        std::unique_ptr<QWidget> widget(f->make(env.device(id), PageServices::fromRegistry(), nullptr));
        auto* page = qobject_cast<CloudHistoryMobilePage*>(widget.get());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->objectName(), QString::fromLatin1(c.page));
        EXPECT_EQ(page->device().deviceId, id);
        const HistoryMobileSetup& mobile = page->controller().family().mobile;
        EXPECT_EQ(mobile.fourthRowHeight, c.height);
        EXPECT_EQ(mobile.controls, c.controls);
        EXPECT_EQ(mobile.dailyLabelLift, c.lift);
        EXPECT_EQ(page->fourthRow()->maximumHeight(), ScreenUtil::hPx(c.height));
        EXPECT_EQ(page->dailyChart()->phoneLabelLift(), c.lift);
    }
    // Every family with a desktop history has its phone page too.
    for (const char* code : { "E6", "E5", "H5", "H4", "D8", "D9" })
        EXPECT_TRUE(MobilePageSet::pages().resolve(PageKind::History, QString::fromLatin1(code))) << code;
}

TEST_F(CloudHistoryMobilePageTest, OpensOnTheChartAtTheTopAndFillsTheDeviceInformation)
{
    auto page = open<DCCollectCloudDataMobilePage>(
        env.device(kDc, QStringLiteral("A bench name far too long to stand on half of a phone's row")));
    EXPECT_TRUE(page->showWaveform());
    EXPECT_FALSE(page->isFullscreen());
    EXPECT_EQ(page->viewArea()->currentWidget(), page->waveformSection());
    EXPECT_EQ(page->pageScroll()->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(page->queryCard()->isVisible());
    EXPECT_EQ(page->totalLabel()->text(), tr_("total_count")); // before the load: the label alone
    ASSERT_TRUE(waitUntil([&] { return page->totalLabel()->text() != tr_("total_count"); }));
    EXPECT_EQ(page->storageTermLabel()->text(),
        tr_("storage_term_months").replace("@count", page->controller().storageTerm()));
    EXPECT_TRUE(page->storedPeriodLabel()->text().startsWith(tr_("time_range_colon")));
    // The id stands whole; the long name is cut on its one line.
    EXPECT_EQ(page->deviceIdLabel()->text(), tr_("device_id_colon") + kDc);
    EXPECT_TRUE(page->deviceNameLabel()->text().endsWith(QChar(0x2026)));
    const QLabel* name = page->deviceNameLabel();
    EXPECT_LE(name->fontMetrics().horizontalAdvance(name->text()), name->width());
    // The page is taller than the phone: the fourth row is reached by scrolling.
    EXPECT_GT(page->pageScroll()->verticalScrollBar()->maximum(), 0);
}

TEST_F(CloudHistoryMobilePageTest, AQueryFillsTheListAndChartAndAnotherDevicesPageShowsItsOwn)
{
    const QString other = QStringLiteral("D5B1000001");
    env.setRecords(kDc, 30, 60, kEnd);
    env.setRecords(other, 12, 60, kEnd);
    int rows[2] = { 0, 0 };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        auto page = open<DCCollectCloudDataMobilePage>(env.device(i == 0 ? kDc : other));
        ASSERT_TRUE(query(*page));
        ASSERT_TRUE(waitUntil([&] { return !page->waveformSection()->showsNoData(); }));
        rows[i] = page->listSection()->model()->rowCount();
        EXPECT_EQ(page->controller().deviceModel().deviceId, i == 0 ? kDc : other);
        page->setDisplayMode(1);
        EXPECT_FALSE(page->listSection()->showsNoData());
    }
    EXPECT_EQ(rows[0], 30);
    EXPECT_EQ(rows[1], 12);
}

TEST_F(CloudHistoryMobilePageTest, TheToggleAndFullScreenKeepTheChoiceAndTheOrientationFollows)
{
    auto page = open<SingleVoltageCollectCloudDataMobilePage>(env.device(kSv));
    const QString list = QStringLiteral("measurement_list_short");
    const QString chart = QStringLiteral("waveform_chart");

    // The segment already chosen changes nothing.
    page->control(chart)->click();
    EXPECT_TRUE(page->showWaveform());
    page->control(QStringLiteral("fullscreen"))->click();
    EXPECT_TRUE(page->isFullscreen());
    EXPECT_EQ(Orientation::current(), Orientation::Lock::Portrait);
    EXPECT_FALSE(page->queryCard()->isVisible());
    EXPECT_FALSE(page->statisticsCard()->isVisible());
    EXPECT_EQ(page->fullscreenBar()->height(), ScreenUtil::hPx(60));
    // The chosen view takes all the height under the bar.
    EXPECT_TRUE(page->viewArea()->isVisible());
    EXPECT_EQ(page->viewArea()->height(), page->height() - page->fullscreenBar()->height());

    // The list chosen in full screen stays chosen on the normal page.
    page->control(list, true)->click();
    EXPECT_EQ(page->displayModeIndex(), 1);
    EXPECT_EQ(page->viewArea()->currentWidget(), page->listSection());
    page->control(QStringLiteral("exit_fullscreen"), true)->click();
    EXPECT_FALSE(page->isFullscreen());
    EXPECT_EQ(Orientation::current(), Orientation::Lock::All);
    EXPECT_TRUE(page->control(list)->isChecked());
    EXPECT_FALSE(page->control(chart)->isChecked());
    EXPECT_EQ(page->viewArea()->currentWidget(), page->listSection());
    EXPECT_TRUE(page->fourthRow()->isAncestorOf(page->viewArea()));
    EXPECT_EQ(page->fourthRow()->height(), ScreenUtil::hPx(400)); // the same whether chart or list

    // Leaving the page in full screen keeps portrait only.
    page->control(QStringLiteral("fullscreen"))->click();
    page.reset();
    EXPECT_EQ(Orientation::current(), Orientation::Lock::Portrait);
}

TEST_F(CloudHistoryMobilePageTest, QuickToTopRestartsTheChartOrScrollsTheListAndLeavesThePage)
{
    env.setRecords(kDc, 300, 10, kEnd);
    auto page = open<DCCollectCloudDataMobilePage>(env.device(kDc));
    // With no rows nothing moves.
    page->setDisplayMode(1);
    page->control(QStringLiteral("quick_to_top"))->click();
    ASSERT_TRUE(query(*page));
    QScrollBar* rows = page->listSection()->rows()->scrollBar();
    ASSERT_TRUE(waitUntil([&] { return rows->maximum() > 0; }));
    rows->setValue(rows->maximum());
    QScrollBar* pageBar = page->pageScroll()->verticalScrollBar();
    pageBar->setValue(pageBar->maximum() / 2);
    const int pageAt = pageBar->value();
    page->control(QStringLiteral("quick_to_top"))->click();
    EXPECT_GT(rows->value(), 0); // animated, not at once
    ASSERT_TRUE(waitUntil([&] { return rows->value() == 0; }, std::chrono::seconds(2)));
    EXPECT_EQ(pageBar->value(), pageAt);

    // On the chart: zoom and pan undone, the list left where it was.
    rows->setValue(5);
    page->setDisplayMode(0);
    TimeSeriesChart* chart = page->waveformSection()->chart();
    ASSERT_TRUE(waitUntil([&] { return chart->isVisible() && !page->waveformSection()->showsNoData(); }));
    chart->zoomBy(0.25);
    chart->panBy(0.1);
    QSignalSpy renewed(page.get(), &CloudHistoryMobilePage::chartRenewed);
    page->control(QStringLiteral("quick_to_top"))->click();
    EXPECT_EQ(renewed.size(), 1);
    EXPECT_DOUBLE_EQ(chart->zoomFactor(), 1.0);
    EXPECT_DOUBLE_EQ(chart->zoomPosition(), 0.0);
    EXPECT_EQ(rows->value(), 5);
    EXPECT_EQ(pageBar->value(), pageAt);
    // The phone's chart: a pinch zooms, the labels reach seconds.
    EXPECT_TRUE(chart->hasTouchForm());
    EXPECT_EQ(chart->options().zoomInput, ChartOptions::ZoomInput::Pinch);
    EXPECT_EQ(chart->options().timeLabels, ChartOptions::TimeLabels::ByUnitWithSeconds);
}

// What the share sheet was handed, answering "shared".
struct ShareProbe {
    QList<PhoneServices::ShareSheet::Request> requests;
    ShareProbe()
    {
        PhoneServices::ShareSheet::setBackend([this](const PhoneServices::ShareSheet::Request& r) {
            requests << r;
            return Result<PhoneServices::ShareSheet::Answer>::success(
                { PhoneServices::ShareSheet::Outcome::Shared, QStringLiteral("x") });
        });
    }
    ~ShareProbe() { PhoneServices::ShareSheet::setBackend({}); }
};

TEST_F(CloudHistoryMobilePageTest, SavedFilesAreSharedFromTheDialogAndListedSharedAndDeletedInTheSheet)
{
    ShareProbe shares;
    env.setRecords(kDc, 20, 60, kEnd);
    auto page = open<DCCollectCloudDataMobilePage>(env.device(kDc));

    // An empty folder says so; a save with no rows writes nothing.
    MobileFileSheet* sheet = page->showFileList();
    ASSERT_TRUE(waitUntil([&] { return sheet->state() != MobileFileSheet::State::Loading; }));
    EXPECT_EQ(sheet->state(), MobileFileSheet::State::Empty);
    sheet->close();
    page->control(QStringLiteral("save_to_file"))->click();
    ASSERT_TRUE(waitUntil([&] { return !env.toasts.texts().isEmpty(); }));
    EXPECT_EQ(env.toasts.texts(), QStringList { tr_("no_data_to_save") });

    ASSERT_TRUE(query(*page));
    QSignalSpy saved(page.get(), &CloudHistoryMobilePage::fileSaved);
    page->control(QStringLiteral("fullscreen"))->click();
    page->control(QStringLiteral("save_to_file"), true)->click(); // the full-screen bar saves too
    ASSERT_TRUE(saved.size() == 1 || saved.wait(10000));
    const QString path = saved.first().at(0).toString();
    MobileSaveDialog* dialog = page->saveDialog();
    ASSERT_TRUE(QFileInfo::exists(path));
    ASSERT_TRUE(dialog);
    // The folder is the path up to its last separator.
    EXPECT_EQ(dialog->directoryText(), QFileInfo(path).absolutePath());
    QSignalSpy shared(dialog, &MobileSaveDialog::shareFinished);
    dialog->shareButton()->click();
    ASSERT_TRUE(shared.size() == 1 || shared.wait(5000));
    ASSERT_EQ(shares.requests.size(), 1);
    EXPECT_EQ(shares.requests.first().fileName, QFileInfo(path).fileName());
    EXPECT_TRUE(shares.requests.first().bytes.startsWith("\xEF\xBB\xBF")); // the CSV as written

    // The sheet lists it; a share keeps the sheet; a deletion reopens it on
    // a fresh list.
    sheet = page->showFileList();
    ASSERT_TRUE(waitUntil([&] { return sheet->state() == MobileFileSheet::State::Listed; }));
    EXPECT_EQ(sheet->listedNames(), QStringList { QFileInfo(path).fileName() });
    QSignalSpy shareDone(sheet, &MobileFileSheet::shareFinished);
    sheet->share(QFileInfo(path).fileName());
    ASSERT_TRUE(shareDone.size() == 1 || shareDone.wait(5000));
    EXPECT_EQ(shares.requests.size(), 2);
    EXPECT_EQ(sheet->state(), MobileFileSheet::State::Listed);
    QSignalSpy removed(sheet, &MobileFileSheet::removeFinished);
    sheet->remove(QFileInfo(path).fileName());
    ASSERT_TRUE(removed.size() == 1 || removed.wait(5000));
    EXPECT_FALSE(QFileInfo::exists(path));
    ASSERT_TRUE(waitUntil([&] { return sheet->state() == MobileFileSheet::State::Empty; }));
}

TEST_F(CloudHistoryMobilePageTest, ThePanelsCloudDataOpensTheFamilysPageAndItsBackReturns)
{
    for (const char* code : { "D4", "D3", "D7", "A6", "A9", "E6", "E5", "H5", "H4", "D8", "D9" }) {
        SCOPED_TRACE(code);
        const QString id = QString::fromLatin1(code) + QStringLiteral("A1000001");
        const PageFactory* panelPage
            = MobilePageSet::pages().resolve(PageKind::LivePanel, QString::fromLatin1(code));
        ASSERT_TRUE(panelPage);
        std::unique_ptr<QWidget> panel(
            panelPage->make(env.device(id), PageServices::fromRegistry(), nullptr));
        panel->resize(375, 812);
        panel->show();
        auto* view = panel->findChild<MobilePanelView*>();
        ASSERT_TRUE(view);
        emit view->cloudDataAsked();
        auto* page = panel->findChild<CloudHistoryMobilePage*>();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->objectName(),
            MobilePageSet::pages().resolve(PageKind::History, QString::fromLatin1(code))->pageClass);
        EXPECT_EQ(page->device().deviceId, id);
        QPointer<CloudHistoryMobilePage> guard(page);
        page->backButton()->click();
        ASSERT_TRUE(waitUntil([&] { return !guard || !guard->isVisible(); }));
        EXPECT_TRUE(view->isVisible());
    }
}

TEST_F(CloudHistoryMobilePageTest, ThePhonesDailyChartShowsTheLastSevenDaysAtFiftyPxADay)
{
    for (int days : { 7, 8, 12 }) {
        SCOPED_TRACE(days);
        QWidget host;
        host.resize(375, 200);
        auto* chart = new HistoryDailyChart(&host);
        chart->setPhoneForm(100, 15);
        chart->setGeometry(0, 0, 300, ScreenUtil::hPx(100)); // narrower than seven days
        host.show();
        std::vector<DailyStat> stats;
        for (int i = 0; i < days; ++i)
            stats.push_back({ QDate(2026, 3, 1).addDays(i).toString(Qt::ISODate), 10 + i });
        chart->setStats(stats);
        EXPECT_EQ(chart->contentWidth(), days * ScreenUtil::wPx(50));
        EXPECT_EQ(chart->height(), ScreenUtil::hPx(100));
        const int expected = std::max(0, days - 7) * ScreenUtil::wPx(50);
        QScrollBar* bar = chart->horizontalScrollBar();
        ASSERT_TRUE(waitUntil([&] { return bar->value() == std::min(expected, bar->maximum()); }));
        EXPECT_EQ(bar->value(), expected);
    }
}

// The rows are taller than the phone: each still gets the height its lines
// ask for (a narrow statistics card's figures and times take two lines).
TEST_F(CloudHistoryMobilePageTest, AfterAQueryNoLineOfTheRowsIsCutInHeight)
{
    env.setRecords(kSv, 30, 60, kEnd);
    auto page = open<SingleVoltageCollectCloudDataMobilePage>(env.device(kSv));
    ASSERT_TRUE(query(*page));
    QWidget* rows = page->pageScroll()->widget();
    ASSERT_TRUE(waitUntil([&] { return rows->height() == rows->sizeHint().height(); }));
    QStringList cut;
    for (const QLabel* l : page->statisticsCard()->findChildren<QLabel*>())
        if (l->isVisibleTo(page.get()) && !l->text().isEmpty() && l->height() < l->sizeHint().height())
            cut << l->text();
    EXPECT_EQ(cut, QStringList());
}

}
