// The desktop home page against the service stand-in: columns, statistics,
// search, pull-to-refresh, the card grid (column rule, identity, reorder,
// tap), live updates through the registry, side panels with their filters,
// and theme and language switches repainting what is on screen.
#include "home_env.h"

#include "models/dc_measurements.h"
#include "models/home_card_model.h"
#include "support/closed_services.h"

#include "utils/device_type_mapping.h"
#include "views/desktop/home/device_card_desktop.h"
#include "views/desktop/home/device_list_desktop_drawer.h"
#include "views/desktop/home/home_desktop_page.h"
#include "views/desktop/home/user_menu_desktop_drawer.h"
#include "widgets/app_theme.h"
#include "widgets/device_picture.h"
#include "widgets/pull_to_refresh_area.h"
#include "widgets/reorderable_grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

namespace home_page_test
{

using namespace hometest;
using testsupport::runTask;
using testsupport::waitUntil;

namespace
{

class HomePage : public HomeEnv
{
protected:
    void SetUp() override
    {
        HomeEnv::SetUp();
        if (HasFatalFailure())
            return;
        page = std::make_unique<HomeDesktopPage>(PageServices::fromRegistry());
        page->resize(1200, 800);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        ASSERT_TRUE(waitUntil([&] { return page->shownDeviceIds().size() == seededDevices; }));
    }
    void TearDown() override
    {
        page.reset();
        HomeEnv::TearDown();
    }
    QStringList shownIds() const { return page->shownDeviceIds(); }
    std::unique_ptr<HomeDesktopPage> page;
};

TEST(HomeGridRule, ColumnsAndIdentity)
{
    const std::pair<int, int> widths[]
        = { { 1200, 2 }, { 650, 1 }, { 427, 1 }, { 100, 1 }, { 3991, 9 }, { 3992, 10 }, { 9000, 10 } };
    for (auto [w, cols] : widths)
        EXPECT_EQ(HomeDesktopPage::columnCountForWidth(w), cols) << w;
    EXPECT_EQ(HomeDesktopPage::gridIdentityFor({ "a", "b", "a" }), "desktop_cards_3_2");
}

TEST_F(HomePage, StatisticsSearchAndClear)
{
    EXPECT_EQ(page->statisticText(), seededStatistics());
    EXPECT_FALSE(page->searchClearButton()->isVisible());
    QTest::keyClicks(page->searchField(), "D4");
    EXPECT_EQ(devices->searchKeyword(), "D4");
    ASSERT_TRUE(waitUntil([&] { return page->shownDeviceIds().size() == 1; }));
    EXPECT_EQ(shownIds(), QStringList { "D4A1000001" });
    EXPECT_EQ(page->statisticText(), seededStatistics()); // counts ignore the search
    EXPECT_TRUE(page->searchClearButton()->isVisible());
    QTest::mouseClick(page->searchClearButton(), Qt::LeftButton);
    EXPECT_TRUE(devices->searchKeyword().isEmpty());
    EXPECT_TRUE(page->searchField()->text().isEmpty());
    EXPECT_FALSE(page->searchClearButton()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return page->shownDeviceIds().size() == seededDevices; }));
}

TEST_F(HomePage, EmptyGridStillPullsToRefresh)
{
    devices->setSearchKeyword("no such device");
    ASSERT_TRUE(waitUntil([&] { return page->emptyLabel()->isVisible(); }));
    EXPECT_EQ(page->emptyLabel()->text(), QStringLiteral("暂无设备卡片"));
    const auto before = fake.requestsTo("/v2/bind/query").size();
    QSignalSpy done(page->refreshArea(), &PullToRefreshArea::refreshFinished);
    // A pull: press at the top, drag down past the threshold, release.
    QWidget* vp = page->refreshArea()->viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(100, 10));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(100, 10 + PullToRefreshArea::kPullThreshold + 5));
    EXPECT_TRUE(page->refreshArea()->isRefreshing());
    ASSERT_TRUE(done.wait(10000));
    EXPECT_GT(fake.requestsTo("/v2/bind/query").size(), before);
}

TEST_F(HomePage, OneWheelGesturePastTheTopRefreshesOnce)
{
    PullToRefreshArea* area = page->refreshArea();
    QWidget* vp = area->viewport();
    QSignalSpy started(area, &PullToRefreshArea::refreshStarted);
    QSignalSpy finished(area, &PullToRefreshArea::refreshFinished);
    const auto before = fake.requestsTo("/v2/bind/query").size();
    // One wheel event up, stamped `at` ms; a refresh it starts is let to end
    // before the next one comes, as a quick service does in use.
    auto wheel = [&](ulong at, Qt::ScrollPhase phase = Qt::NoScrollPhase) {
        const QPointF pos(100, 100);
        QWheelEvent e(
            pos, vp->mapToGlobal(pos), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, phase, false);
        e.setTimestamp(at);
        QApplication::sendEvent(vp, &e);
        if (area->isRefreshing()) {
            ASSERT_TRUE(finished.wait(10000));
        }
    };
    // A spin of the wheel: thirty notches 16 ms apart, about half a second.
    ulong t = 10000;
    for (int i = 0; i < 30; ++i)
        wheel(t += 16);
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(fake.requestsTo("/v2/bind/query").size(), before + 1);

    // A second spin after a pause is another gesture.
    t += 1000;
    for (int i = 0; i < 10; ++i)
        wheel(t += 16);
    EXPECT_EQ(started.count(), 2);

    // A touchpad swipe with its momentum: one refresh; the next swipe
    // begins at once and pulls again.
    for (int swipe = 0; swipe < 2; ++swipe) {
        wheel(t += 8, Qt::ScrollBegin);
        for (int i = 0; i < 20; ++i)
            wheel(t += 8, Qt::ScrollUpdate);
        wheel(t += 8, Qt::ScrollEnd);
        for (int i = 0; i < 20; ++i)
            wheel(t += 8, Qt::ScrollMomentum);
    }
    EXPECT_EQ(started.count(), 4);
    EXPECT_EQ(finished.count(), 4);
}

TEST_F(HomePage, AFailedRefreshTheUserAskedForIsToldAndTheCardsStay)
{
    using Body = fake::Fault::Body;
    const fake::Fault faults[] = {
        { .path = "/v2/bind/query", .status = 500, .times = 1 },
        { .path = "/v2/bind/query", .body = Body::Malformed, .times = 1 },
    };
    for (const auto& fault : faults) {
        toasts.toasts.clear();
        fake.service().addFault(fault);
        const auto before = fake.requestsTo("/v2/bind/query").size();
        QTest::mouseClick(page->refreshButton(), Qt::LeftButton);
        ASSERT_TRUE(toastShown(tr_("request_error")));
        EXPECT_EQ(toasts.toasts.last().first, ToastUtil::Kind::Error);
        EXPECT_EQ(fake.requestsTo("/v2/bind/query").size(), before + 1);
        EXPECT_EQ(page->shownDeviceIds().size(), seededDevices);
    }
    // A refresh that works says nothing of a failure.
    toasts.toasts.clear();
    QSignalSpy done(page->refreshArea(), &PullToRefreshArea::refreshFinished);
    QWidget* vp = page->refreshArea()->viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(100, 10));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(100, 10 + PullToRefreshArea::kPullThreshold + 5));
    ASSERT_TRUE(done.wait(10000));
    EXPECT_FALSE(toasts.texts().contains(tr_("request_error")));
}

TEST_F(HomePage, ColumnsFollowTheWidthLeft)
{
    EXPECT_EQ(page->grid()->columnCount(),
        HomeDesktopPage::columnCountForWidth(page->refreshArea()->viewport()->width()));
    page->resize(500, 800);
    ASSERT_TRUE(waitUntil([&] { return page->grid()->columnCount() == 1; }));
    page->resize(2000, 800);
    ASSERT_TRUE(waitUntil([&] { return page->grid()->columnCount() == 4; }));
    // Card ratio 2:1 with 16 px between cards.
    const QRect a = page->grid()->cellRect(0), b = page->grid()->cellRect(1);
    EXPECT_EQ(b.left() - a.right() - 1, 16);
    EXPECT_NEAR(double(a.width()) / a.height(), 2.0, 0.05);
}

TEST_F(HomePage, FirstCardRowStartsAtTheTopOfTheArea)
{
    // The first card sits 16 px below the top of the scrollable area whatever
    // the width was when the cards were first laid out, and the area ends
    // 16 px below the last card.
    QWidget* content = page->refreshArea()->widget();
    QWidget* viewport = page->refreshArea()->viewport();
    const auto firstTop
        = [&] { return page->cardFor(page->shownDeviceIds().front())->mapTo(content, QPoint(0, 0)).y(); };
    const auto lastBottom = [&] {
        QWidget* last = page->cardFor(page->shownDeviceIds().back());
        return last->mapTo(content, QPoint(0, last->height())).y();
    };
    int previous = -1;
    for (int width : { 1200, 700, 1600 }) {
        page->resize(width, 800);
        // Laid out anew for this width: the viewport changed and the content fills it.
        ASSERT_TRUE(waitUntil([&] {
            return viewport->width() != previous && content->width() == viewport->width() && firstTop() == 16
                && std::abs(content->height() - (lastBottom() + 16)) <= 1;
        })) << width
            << ": first card at " << firstTop() << ", last card ends at " << lastBottom() << ", content "
            << content->width() << " x " << content->height() << " in a viewport " << viewport->width()
            << " wide";
        previous = viewport->width();
    }
}

TEST_F(HomePage, DragReordersShownCardsAndKeepsTheGrid)
{
    devices->setSearchKeyword("D"); // the D3 … D9 cards
    const auto dIds = testsupport::demoseed::deviceIds().filter(QRegularExpression("^D"));
    ASSERT_GE(dIds.size(), 3);
    ASSERT_TRUE(waitUntil([&] { return page->shownDeviceIds().size() == dIds.size(); }));
    const QStringList before = shownIds();
    const int builds = page->gridBuilds();
    QSignalSpy spy(page->grid(), &ReorderableGrid::reordered);
    QWidget* first = page->cardFor(page->shownDeviceIds()[0]);
    const QPoint target = page->grid()->cellRect(2).center();
    QTest::mousePress(first, Qt::LeftButton, {}, QPoint(30, 30));
    QTest::mouseMove(first, QPoint(60, 60));
    QTest::mouseMove(first, first->mapFrom(page->grid(), target));
    QTest::mouseRelease(first, Qt::LeftButton, {}, first->mapFrom(page->grid(), target));
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy[0][0].toInt(), 0);
    EXPECT_EQ(spy[0][1].toInt(), 2);
    EXPECT_TRUE(router.pushed.isEmpty()); // a drag is not a tap
    QStringList expected = before;
    expected.move(0, 2);
    ASSERT_TRUE(waitUntil([&] { return shownIds() == expected; }));
    EXPECT_EQ(page->gridBuilds(), builds); // a reorder keeps the grid
    // Cards hidden by the search take no part; the shown ones keep the new order.
    devices->setSearchKeyword(QString());
    ASSERT_TRUE(waitUntil([&] { return page->shownDeviceIds().size() == seededDevices; }));
    const QStringList all = shownIds();
    for (int i = 1; i < expected.size(); ++i)
        EXPECT_LT(all.indexOf(expected[i - 1]), all.indexOf(expected[i])) << expected[i].toStdString();
    EXPECT_GT(page->gridBuilds(), builds); // the card count changed: a fresh grid
}

TEST_F(HomePage, CardTapOpensTheLivePanelWithTheRegistryCopy)
{
    DeviceCardDesktop* card = page->cardFor("E6A1000001");
    ASSERT_TRUE(card);
    page->refreshArea()->ensureWidgetVisible(card);
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, card->height() / 2));
    ASSERT_EQ(router.pushed, QStringList { "/measurement_panel" });
    EXPECT_EQ(router.pushedArguments[0].value<DeviceModel>().deviceId, "E6A1000001");
    QTest::mouseClick(card->bellButton(), Qt::LeftButton);
    EXPECT_EQ(router.pushed.last(), "/device_notices");
    EXPECT_EQ(router.pushedArguments.last().toMap().value("deviceId").toString(), "E6A1000001");
}

TEST_F(HomePage, LiveRecordsRebuildOnlyTheirCardOncePerFrame)
{
    auto* d3 = page->cardFor("D3A1000001");
    auto* e6 = page->cardFor("E6A1000001");
    ASSERT_TRUE(d3 && e6);
    const int lists = page->listRebuilds(), d3Builds = d3->buildCount(), e6Builds = e6->buildCount();
    const int frames = page->coalescer()->framesRun();
    // E6 rebuilds only when its own copy changes (the registry may still be
    // storing the alarm limits it loaded after the device list).
    QSignalSpy e6Changes(devices->getDeviceRx("E6A1000001").get(), &DeviceRx::changed);
    for (int i = 1; i <= 10; ++i)
        devices->updateDeviceMeasurement(
            "D3A1000001", reading<SingleVoltageMeasurement>("D3A1000001", SingleVoltageFields { i * 1000 }));
    ASSERT_TRUE(waitUntil([&] { return d3->section().text().contains("10.00"); }));
    // Ten records in one turn are coalesced, not built one by one.
    EXPECT_LE(d3->buildCount() - d3Builds, 2);
    EXPECT_GE(page->coalescer()->framesRun(), frames + 1);
    EXPECT_TRUE(d3->section().text().contains("10.00")) << d3->section().text().toStdString();
    if (e6Changes.count() == 0) {
        EXPECT_EQ(e6->buildCount(), e6Builds);
    }
    EXPECT_EQ(page->listRebuilds(), lists);

    // Every family's section takes the records that the registry stores.
    struct Feed {
        const char* id;
        MeasurementPtr record;
        const char* shows;
    };
    ThreePhaseACFields three;
    three.acav = 2305;
    const Feed feeds[] = {
        { "D4A1000001",
            reading<DCVoltageCurrentMeasurement>("D4A1000001", DCVoltageCurrentFields { 3300000, 0, 0 }),
            "3.300" },
        { "D7A1000001", reading<MultiChannelDCMeasurement>("D7A1000001", MultiChannelDCFields { 24000 }),
            "24.00" },
        { "A8A1000001", reading<ThreePhaseACMeasurement>("A8A1000001", three), "230.5" },
        { "E6A1000001",
            reading<TemperatureHumidityMeasurement>("E6A1000001", TemperatureHumidityFields { 21500, 40000 }),
            "21.5" },
        { "E5A1000001",
            reading<TwoChannelTemperatureMeasurement>(
                "E5A1000001", TwoChannelTemperatureFields { -5000, 3000 }),
            "-5.0" },
    };
    for (const Feed& f : feeds) {
        devices->updateDeviceMeasurement(f.id, f.record);
        auto* card = page->cardFor(f.id);
        ASSERT_TRUE(card) << f.id;
        EXPECT_TRUE(waitUntil([&] { return card->section().text().contains(f.shows); }))
            << f.id << ": " << card->section().text().toStdString();
    }
    // An online/offline report is a list-level change.
    devices->updateDeviceOnlineStatus("D6A1000001", true, QDateTime::currentDateTime());
    ASSERT_TRUE(waitUntil([&] { return page->statisticText() == seededStatistics(1); }));
}

TEST_F(HomePage, SidePanelsSlideAndDiscardTheirState)
{
    EXPECT_EQ(page->leftSlotWidth(), 0);
    QTest::mouseClick(page->leftPanelButton(), Qt::LeftButton);
    ASSERT_TRUE(page->leftPanel());
    ASSERT_TRUE(waitUntil([&] { return page->leftSlotWidth() == 300; }, std::chrono::seconds(3)));
    EXPECT_EQ(page->leftPanel()->width(), 300);
    QTest::mouseClick(page->rightPanelButton(), Qt::LeftButton);
    ASSERT_TRUE(page->rightPanel());
    ASSERT_TRUE(waitUntil([&] { return page->rightSlotWidth() == 250; }, std::chrono::seconds(3)));
    // 1200 − 300 − 250 leaves one column.
    ASSERT_TRUE(waitUntil([&] { return page->grid()->columnCount() == 1; }));
    QPointer<UserMenuDesktopDrawer> menu = page->rightPanel();
    home->toggleRightDrawer();
    EXPECT_FALSE(menu); // removed at once
    ASSERT_TRUE(waitUntil([&] { return page->rightSlotWidth() == 0; }, std::chrono::seconds(3)));
}

TEST_F(HomePage, APageFollowsTheControllersItIsHandedNotTheRegistrys)
{
    // A side-panel controller of the test's own, and no device controller:
    // the registry's, with its home cards, stays out of this page.
    HomeController ownPanels;
    PageServices services;
    services.home = &ownPanels;
    services.groups = groups;
    HomeDesktopPage handed(services);
    handed.resize(1200, 800);
    handed.show();
    EXPECT_TRUE(handed.shownDeviceIds().isEmpty());
    EXPECT_TRUE(handed.emptyLabel()->isVisibleTo(&handed));

    // The registry's side-panel controller leaves it closed; its own opens it.
    home->openLeftDrawer();
    EXPECT_FALSE(handed.leftPanel());
    QTest::mouseClick(handed.leftPanelButton(), Qt::LeftButton);
    EXPECT_TRUE(ownPanels.isLeftDrawerOpen());
    DeviceListDesktopDrawer* list = handed.leftPanel();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->rows().isEmpty()); // no devices handed in
    // The groups it was handed fill the group list: "all groups", then each.
    EXPECT_EQ(list->groupList()->count(), testsupport::demoseed::groupCount() + 1);
}

TEST_F(HomePage, AListOfThousandsBuildsOnlyTheRowsNearTheViewAndFollowsTheScroll)
{
    const nlohmann::ordered_json seed
        = fake.service().withState([](fake::FakeState& s) { return s.deviceList(kPhone.toStdString()); });
    auto many = nlohmann::ordered_json::array();
    for (size_t i = 0; i < 3000; ++i)
        many.push_back(seed[i % seed.size()]);
    fake.service().addFault({ .path = "/v2/bind/query",
        .replyBody = nlohmann::ordered_json { { "code", 0 }, { "message", "ok" }, { "data", many } },
        .times = 1 });
    testsupport::runTask(devices->refreshDevices(), std::chrono::minutes(1));
    ASSERT_EQ(devices->getDevicesForView().size(), 3000);
    home->openLeftDrawer();
    DeviceListDesktopDrawer* list = page->leftPanel();
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitUntil([&] { return !list->rows().isEmpty(); }));
    EXPECT_LT(list->rows().size(), 300);
    EXPECT_EQ(list->rows().first()->objectName(), "row_" + QString::fromStdString(many[0]["device_id"]));

    // The whole list is in the scroll range; its end is built once scrolled to.
    QScrollBar* bar = list->listArea()->verticalScrollBar();
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 2990 * 72; }));
    bar->setValue(bar->maximum());
    const QString last = "row_" + QString::fromStdString(many[2999]["device_id"]);
    ASSERT_TRUE(waitUntil([&] { return list->rows().last()->objectName() == last; }));
    EXPECT_LT(list->rows().size(), 300);
}

TEST_F(HomePage, ListPanelFilters)
{
    home->openLeftDrawer();
    DeviceListDesktopDrawer* list = page->leftPanel();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->rows().size(), seededDevices);

    // Category: DC collection, then back to all devices.
    QComboBox* category = list->categoryList();
    const int dc = category->findData(QStringLiteral("直流采集"));
    ASSERT_GT(dc, 0);
    EXPECT_EQ(category->itemText(dc), "DC Collection");
    category->setCurrentIndex(dc);
    emit category->activated(dc);
    EXPECT_TRUE(devices->useTypeFilter());
    int dcCount = 0;
    for (const auto& d : devices->getDevicesForView())
        dcCount += DeviceTypeMapping::getCategoryName(d.deviceType) == QStringLiteral("直流采集");
    ASSERT_GT(dcCount, 0);
    ASSERT_TRUE(waitUntil([&] { return list->rows().size() == dcCount; }));
    ASSERT_TRUE(waitUntil([&] { return page->shownDeviceIds().size() == dcCount; })); // the grid narrows too
    emit category->activated(0);
    EXPECT_FALSE(devices->useTypeFilter());
    EXPECT_EQ(devices->filterType(), QStringLiteral("直流采集"));
    EXPECT_EQ(list->categoryList()->currentIndex(), 0);

    // Group 2 holds D4 and E6.
    const int g2 = list->groupList()->findData(qint64(2));
    ASSERT_GT(g2, 0);
    emit list->groupList()->activated(g2);
    ASSERT_TRUE(waitUntil([&] { return list->rows().size() == 2; }));
    emit list->groupList()->activated(0);

    // Connection 4G: D5, D8, A7 ("B" ids).
    QTest::mouseClick(list->connectionButton(2), Qt::LeftButton);
    EXPECT_EQ(devices->filterConnectionType(), ConnectionType::lte4g);
    ASSERT_TRUE(waitUntil([&] { return list->rows().size() == 3; }));
    QTest::mouseClick(list->connectionButton(0), Qt::LeftButton);
    EXPECT_FALSE(devices->filterConnectionType());

    // The online box and its label toggle the same filter.
    QTest::mouseClick(list->onlineOnlyLabel(), Qt::LeftButton);
    EXPECT_TRUE(devices->filterOnlineOnly());
    ASSERT_TRUE(waitUntil([&] { return list->rows().size() == testsupport::demoseed::onlineDeviceCount(); }));
    EXPECT_TRUE(list->onlineOnlyBox()->isChecked());
    QTest::mouseClick(list->onlineOnlyBox(), Qt::LeftButton);
    EXPECT_FALSE(devices->filterOnlineOnly());

    devices->setSearchKeyword("nothing matches");
    ASSERT_TRUE(waitUntil([&] { return list->emptyLabel()->isVisible(); }));
    EXPECT_EQ(list->emptyLabel()->text(), "No devices");
}

TEST_F(HomePage, RowTextsAndPictures)
{
    home->openLeftDrawer();
    auto* list = page->leftPanel();
    QWidget* d4 = list->findChild<QWidget*>("row_D4A1000001");
    QWidget* g4 = list->findChild<QWidget*>("row_G4A1000001");
    ASSERT_TRUE(d4 && g4);
    EXPECT_TRUE(d4->property("rowText").toString().contains(QStringLiteral("机房")));
    EXPECT_TRUE(g4->property("rowText").toString().contains("Unassigned"));
    EXPECT_FALSE(g4->property("rowText").toString().contains("ontrollable")); // own device: no share column
    const std::pair<const char*, const char*> pictures[] = { { "h5x", "万用表" }, { "d4", "直流采集" },
        { "a9", "交流采集" }, { "G4", "信号源" }, { "e6", "温湿度" }, { "R5", "开关" }, { "U4", "串口采集" },
        { "X1", "万用表" }, { "", "万用表" } };
    for (auto [id, name] : pictures)
        EXPECT_EQ(DevicePicture::_getDeviceImagePath(id),
            QString("assets/images/%1.png").arg(QString::fromUtf8(name)))
            << id;
    // Every family's picture is packaged, and each family has its own.
    QSet<QString> seen;
    for (const char* id : { "H4", "D4", "A9", "G4", "E6", "R5", "U4" }) {
        ASSERT_TRUE(DevicePicture::hasDevicePicture(id)) << id;
        const QImage light = DevicePicture::devicePicture(id, 34, false).toImage();
        const QImage dark = DevicePicture::devicePicture(id, 34, true).toImage();
        EXPECT_EQ(light.size(), QSize(34, 34));
        EXPECT_EQ(light.pixelColor(0, 0).alpha(), 0) << id; // rounded corner
        const QColor l = light.pixelColor(17, 17), k = dark.pixelColor(17, 17);
        EXPECT_NEAR(k.red(), l.red() / 2, 2) << id; // half black over it in the dark theme
        EXPECT_NEAR(k.green(), l.green() / 2, 2) << id;
        seen.insert(QString::number(qHashBits(light.constBits(), size_t(light.sizeInBytes()))));
    }
    EXPECT_EQ(seen.size(), 7);
    list->_showDeviceMenu(devices->getDeviceRx("E6A1000001")->value());
    QDialog* menu = waitDialog("rowMenu");
    ASSERT_TRUE(menu);
    auto* picture = menu->findChild<QLabel*>("rowMenuPicture");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), QSize(44, 44));
    EXPECT_EQ(picture->pixmap().toImage().pixelColor(22, 22),
        DevicePicture::devicePicture("E6A1000001", 44, false).toImage().pixelColor(22, 22));
    EXPECT_EQ(DeviceListDesktopDrawer::_getCategoryDisplayName(QStringLiteral("远程开关")), "Remote Switch");
    EXPECT_EQ(DeviceListDesktopDrawer::_getCategoryDisplayName("other"), "other");
}

TEST_F(HomePage, ThemeAndLanguageSwitchRepaint)
{
    auto* card = page->cardFor("D4A1000001");
    devices->updateDeviceMeasurement("D4A1000001",
        reading<DCVoltageCurrentMeasurement>("D4A1000001", DCVoltageCurrentFields { 3300000, 0, 0 }));
    ASSERT_TRUE(waitUntil([&] { return card->section().text().contains("3.300"); }));
    ASSERT_EQ(card->headerColor(), QColor(0xFFBBDEFB));
    // What the App does on a theme switch: new theme, palette and style sheet.
    AppTheme::setCurrentDark(true);
    qApp->setPalette(AppTheme::darkTheme().palette());
    EXPECT_TRUE(waitUntil(
        [&] { return card->headerColor() == QColor(0xFF1565C0) && !page->coalescer()->isDirty(card); }));
    EXPECT_EQ(card->connectionColor(), QColor(0xFF2196F3));
    AppTheme::setCurrentDark(false);
    qApp->setPalette(AppTheme::lightTheme().palette());

    // A language switch: every widget receives LanguageChange.
    const QString english = page->findChild<QLabel*>("statTotal")->text();
    AppTranslations::setLocale(QLocale(QStringLiteral("zh_CN")));
    for (QWidget* w : page->findChildren<QWidget*>()) {
        QEvent e(QEvent::LanguageChange);
        QApplication::sendEvent(w, &e);
    }
    QEvent e(QEvent::LanguageChange);
    QApplication::sendEvent(page.get(), &e);
    EXPECT_EQ(page->searchField()->placeholderText(), tr_("search_devices"));
    EXPECT_NE(tr_("search_devices"), QStringLiteral("Search"));
    ASSERT_TRUE(waitUntil([&] { return card->section().text().contains(tr_("voltage")); }));
    EXPECT_EQ(card->connectionText(), QStringLiteral("WIFI"));
    EXPECT_EQ(card->menuButton()->toolTip(), tr_("more_operations"));
    EXPECT_EQ(english, page->findChild<QLabel*>("statTotal")->text()); // counts are numbers
}

}

} // namespace home_page_test
