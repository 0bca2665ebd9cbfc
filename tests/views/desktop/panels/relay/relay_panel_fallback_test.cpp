// The fallback panel a model without a panel of its own opens, and the relay
// switch's table and states played by the simulator.
#include "relay_panel_fixture.h"

#include "support/app_look.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace relay_panel_fallback_test
{

using namespace relay_panel_fixture;

// The page opens on a model that already holds a last record, then follows the device's stream.
// The card must show whatever record came last, while the chart takes only temperature and
// humidity. The test ends by checking that the closed page left no listener behind and sent the
// device no command.
TEST_F(RelayPanelLive, TheFallbackPanelShowsTheLastRecordAndDrawsTemperatureAndHumidity)
{
    DeviceModel d = dcDevice(kX1, QStringLiteral("New module"));
    d.lastMeasurement = std::make_shared<BasicMeasurement>(kX1, QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)));
    auto stream = peers.mqtt().getDeviceStream(kX1);
    // Counted before the page exists, so the two later checks measure the page's own listeners,
    // whatever else already listens on this stream.
    const int listenersBefore = stream->listenerCount();
    {
        // The page lives in this inner block so that it is destroyed before the listeners are
        // counted again.
        OtherPanelDesktopPage page(d, nullptr, PageServices::fromRegistry());
        EXPECT_FALSE(page.showsNoMeasurement());
        // Only the start of the JSON is compared, up to the whole seconds; what follows the
        // seconds is left open.
        EXPECT_TRUE(page.measurementCard()->jsonText().startsWith(
            QStringLiteral("{\"deviceId\":\"X1B1000001\",\"timestamp\":\"2024-03-05T07:08:09")));
        EXPECT_EQ(page.measurementCard()->timeText(), QString::fromUtf8("时间: 2024-03-05 07:08:09"));
        EXPECT_TRUE(page.chart()->showsNoData());

        // Every record replaces the last one; only temperature/humidity ones draw.
        const QDateTime start = QDateTime::currentDateTime();
        // A relay record carries no temperature. Waiting until the card shows it proves that it
        // came through the stream, so the zero read from the chart next is not just a reading
        // taken too early.
        stream->add(std::make_shared<RelayMeasurement>(kX1, start, RelayFields { 1 }));
        ASSERT_TRUE(waitUntil([&] { return page.measurementCard()->jsonText().contains("relayStatus"); }));
        EXPECT_EQ(page.chart()->temperatureCount(), 0);
        // 501 records, one more than the 500 points expected in the chart. The last has i = 500,
        // so its temperature is 21500 + 500 = 22000, the value looked for in the card below.
        for (int i = 0; i < 501; ++i)
            stream->add(std::make_shared<TemperatureHumidityMeasurement>(
                kX1, start.addSecs(i), TemperatureHumidityFields { 21500 + i, 45250 }));
        ASSERT_TRUE(waitUntil([&] { return page.chart()->temperatureCount() == 500; }));
        EXPECT_EQ(page.chart()->humidityCount(), 500);
        EXPECT_TRUE(page.measurementCard()->jsonText().contains("\"temp_value\":22000"));
        // Waited for on its own, so the test does not depend on the empty state ending at the same
        // moment as the point count changes.
        ASSERT_TRUE(waitUntil([&] { return !page.chart()->showsNoData(); }));
        EXPECT_EQ(page.chart()->chart()->seriesCount(), 2);
        EXPECT_EQ(page.chart()->chart()->seriesName(0), tr_("temperature"));
        EXPECT_EQ(stream->listenerCount(), listenersBefore + 2);
    }
    EXPECT_EQ(stream->listenerCount(), listenersBefore) << "both listeners end with the page";
    // Nothing went to the device: a later command is the first it got.
    peers.mqtt().dataCombine(kX1, 0x0701, {}, 0);
    ASSERT_TRUE(peers.waitForCommand(kX1, 0x0701));
    // The count covers the page's whole life as well, so a command sent on opening or closing
    // would make it more than one.
    EXPECT_EQ(peers.commandsTo(kX1).size(), 1);
}

// The record is near-black in both themes, as the card fixes it, on the
// card's own ground, and broken into lines at the card's width: nothing of
// it passes the card's side, and it scrolls up and down only.
TEST_F(RelayPanelLive, TheFallbackPanelsRecordIsNearBlackOnTheCardAndWrapsToItsWidth)
{
    DeviceModel d = dcDevice(kX1, QStringLiteral("New module"));
    d.lastMeasurement
        = std::make_shared<DCVoltageCurrentMeasurement>(kX1, QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)),
            DCVoltageCurrentFields { 12'000'000, 50'000'000, 2'000'000'000 });
    // Four pages in all: each theme at a wide and a narrow window, since the wrapping depends on
    // the width and the colours on the theme.
    for (bool dark : { false, true })
        for (const QSize size : { QSize(1200, 800), QSize(800, 800) }) {
            SCOPED_TRACE(testing::Message() << dark << " " << size.width());
            // Declared before the page, so the page is built under this theme, and locals die in
            // reverse order, so the theme outlasts the page.
            testsupport::ThemedLook look(dark);
            OtherPanelDesktopPage page(d, nullptr, PageServices::fromRegistry());
            page.resize(size);
            page.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
            // The layout has to be settled before positions are measured and the card is grabbed.
            QCoreApplication::processEvents();
            auto* json = page.findChild<QLabel*>("measurementJson");
            auto* card = page.findChild<QWidget*>("lastMeasurementCard");
            ASSERT_TRUE(json && card);
            EXPECT_EQ(json->palette().color(QPalette::WindowText), QColor(0x21, 0x21, 0x21));
            // The label's rectangle in the card's coordinates. QRect::right() is left + width - 1,
            // so in a card 400 wide the last column allowed is 399, hence the - 1 below.
            const QRect onCard(json->mapTo(card, QPoint(0, 0)), json->size());
            EXPECT_LE(onCard.right(), card->width() - 1) << "the record passes the card's side";
            // QScrollArea puts its widget inside a viewport, so the area is the label's
            // grandparent. A further widget in between would make the cast null and stop the test
            // here.
            auto* scroll = qobject_cast<QScrollArea*>(json->parentWidget()->parentWidget());
            ASSERT_TRUE(scroll);
            EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
            // Between the record's lines the card's own ground shows.
            const QImage shot = card->grab().toImage();
            const QColor ground = AppThemeExtension::current().cardBackgroundColor;
            // Two pixels in from the label's bottom right corner: for a label of 300 by 100 that
            // is the point (298, 98).
            const QPoint below = json->mapTo(card, QPoint(json->width() - 2, json->height() - 2));
            EXPECT_EQ(shot.pixelColor(below).rgb(), ground.rgb());
        }
}

TEST_F(RelayPanelLive, TheFallbackPanelListsTheDeviceAsItWasAtOpening)
{
    struct Case {
        const char* name;
        // Applied to a freshly made device in each round, so no case inherits a change from the
        // one before it.
        std::function<void(DeviceModel&)> change;
        // Matched as whole lines, so the value after the label counts too.
        QStringList present;
        // Matched as beginnings of lines: "地址: " rules out an address line whatever address it
        // would show.
        QStringList absent;
    };
    // The first case changes nothing and so pins what the plain test device gives. The sharing
    // cases show that the expiry and sharer lines depend on their own values and not on isShared
    // alone.
    const Case cases[] = {
        { "4G, no group, no alert points", [](DeviceModel&) {},
            { "联网方式: 4G", "分组: 未分组", "告警点数: 0", "○ 离线" }, { "地址: ", "⤴ 分享设备" } },
        { "short id", [](DeviceModel& d) { d.connectionType = ConnectionType::unknown; },
            { "联网方式: 未知" }, {} },
        { "shared without expiry or sharer", [](DeviceModel& d) { d.isShared = true; }, { "⤴ 分享设备" },
            { "📅 到期日期: ", "👤 分享人: " } },
        { "shared with expiry and sharer",
            [](DeviceModel& d) {
                d.isShared = true;
                // The time is late in the evening on purpose of the check: the line must still
                // give 2026-03-05, with no time and no shift to the next day.
                d.expireDate = QDateTime(QDate(2026, 3, 5), QTime(23, 30));
                d.sharePhoneNumber = QStringLiteral("13900000002");
                d.address = QString();
                d.deviceOnline = true;
                d.groupName = QStringLiteral("Lab");
            },
            { "📅 到期日期: 2026-03-05", "👤 分享人: 13900000002", "● 在线", "分组: Lab" }, { "地址: " } },
        { "address", [](DeviceModel& d) { d.address = QStringLiteral("Hall 2"); }, { "地址: Hall 2" }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceModel d = dcDevice(kX1, QStringLiteral("New module"));
        c.change(d);
        OtherPanelDesktopPage page(d, nullptr, PageServices::fromRegistry());
        const QStringList lines = page.infoLines();
        for (const QString& p : c.present)
            EXPECT_TRUE(lines.contains(p)) << p.toStdString() << " in " << lines.join('|').toStdString();
        for (const QString& a : c.absent)
            for (const QString& l : lines)
                EXPECT_FALSE(l.startsWith(a)) << l.toStdString();
        // No case sets a last measurement, so each page must open in its empty state.
        EXPECT_TRUE(page.showsNoMeasurement());
    }
    // The badge is checked on a page of its own, with a count other than the zero used in the
    // cases.
    DeviceModel alert = dcDevice(kX1, QStringLiteral("New module"));
    alert.alertPoints = 3;
    OtherPanelDesktopPage page(alert, nullptr, PageServices::fromRegistry());
    auto* badge = page.findChild<QLabel*>("alertBadge");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->text(), QStringLiteral("⚠ 3"));
}

namespace
{

// The simulator plays the seeded relay switch; the registry holds the
// account's devices from the service stand-in.
class RelayPanelSimulator : public ::testing::Test
{
protected:
    // The order matters: the seed is on disk before the peers start, the peers run before the
    // controller asks for its list, and the simulator comes last, once the device is listed and
    // the link is up.
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        ASSERT_TRUE(seed.open());
        seed.write(R"({"accounts":[{"devices":[{"device_id":"R5A1000001"}]}]})");
        // The file stays open and is read by name, so buffered text must reach the disk first.
        seed.flush();
        testsupport::LivePeers::Options o;
        o.fakeService = true;
        o.connect = false; // the registry connects once it has the list
        o.simulatorSeed = seed.fileName();
        ASSERT_TRUE(peers.start(o)) << peers.error();
        // The registry takes over the controller; the fixture keeps only a plain pointer to it.
        devices = Registry::instance().put(std::make_unique<DeviceController>());
        // The list from the service, and the live link it reconnected for it.
        ASSERT_TRUE(waitUntil([&] {
            for (const DeviceModel& d : devices->getDevicesForView())
                if (d.deviceId == kR5)
                    return peers.mqtt().isConnected();
            return false;
        }));
        ASSERT_TRUE(peers.startSimulator(1)) << peers.error();
    }
    // Gives a copy of the listed device, so a test may change it without touching the registry. An
    // empty model comes back if the device is not listed.
    DeviceModel registryRecord() const
    {
        for (const DeviceModel& d : devices->getDevicesForView())
            if (d.deviceId == kR5)
                return d;
        return {};
    }

    // Declared before the peers and so destroyed after them: QTemporaryFile removes its file when
    // it goes.
    QTemporaryFile seed;
    testsupport::LivePeers peers;
    testsupport::ToastRecorder toasts;
    DeviceController* devices = nullptr;
};

}

TEST_F(RelayPanelSimulator, TheTableWrittenIsTheTableReadBackAndTheHomeCardFollowsTheRelays)
{
    DeviceModel d = registryRecord();
    d.deviceOnline = true;
    RelayPanelDesktopPage page(d, nullptr, PageServices::fromRegistry());
    // The three tasks come from the simulator's own table, and the checks below take one telling
    // field from each.
    ASSERT_TRUE(waitUntil([&] { return page.core()->tasks().size() == 3; }, std::chrono::seconds(10)));
    EXPECT_EQ(page.core()->tasks()[0].repeat, RelayRepeat::yearly);
    EXPECT_EQ(page.core()->tasks()[1].action, RelayAction::jog);
    EXPECT_FALSE(page.core()->tasks()[2].enabled);
    ASSERT_TRUE(waitUntil([&] { return !page.core()->isTimerBusy(); }));

    // Edits: the yearly task to relay 1, one new task; then written and read back.
    page.core()->setTaskChannel(0, RelayChannel::relay1);
    // The new task is appended after the three read, so it has index 3 in the next call.
    page.taskSection()->addButton()->click();
    page.core()->setTaskRepeat(3, RelayRepeat::minutely);
    // Encoded before sending, to be compared byte for byte with what is read back.
    const QByteArray written = RelayTimerCodec::encodeTable(page.core()->tasks());
    page.actionButton("set_timer")->click();
    ASSERT_TRUE(waitUntil([&] { return toasts.texts().contains("Setting successful"); }));
    // Leaves three tasks on the page, so the fourth can only return with the device's answer.
    // Without this the wait below would pass at once on the local table.
    page.core()->deleteTask(0);
    page.actionButton("query_timer")->click();
    ASSERT_TRUE(waitUntil([&] { return page.core()->tasks().size() == 4; }));
    EXPECT_EQ(RelayTimerCodec::encodeTable(page.core()->tasks()), written);

    // The relay state reaches the registry and the home card.
    DeviceCardDesktop card(registryRecord(), PageServices::fromRegistry(), {});
    page.relayButton(2, "relay_on")->click();
    ASSERT_TRUE(waitUntil([&] { return page.relayStateText(2) == "ON"; }));
    auto* record
        = dynamic_cast<const RelayMeasurement*>(devices->getDeviceRx(kR5)->value().lastMeasurement.get());
    ASSERT_NE(record, nullptr);
    // Relay 2 is the bit of value 2: a status of 3 gives 3 & 2 = 2, a status of 1 gives 0.
    EXPECT_EQ(record->relayStatus & 2, 2);
    ASSERT_TRUE(waitUntil([&] { return card.section().text().contains("ON"); }));
    EXPECT_TRUE(card.section().text().indexOf("OFF") < card.section().text().indexOf("ON"))
        << card.section().text().toStdString();
}

} // namespace relay_panel_fallback_test
