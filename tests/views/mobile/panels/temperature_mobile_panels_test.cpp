// The temperature collectors' phone panels at 375 × 812 against real peers:
// readings of a device client through a Mosquitto broker, the service
// stand-in behind the limit page. The E6 and E5 pages show their cards,
// charts on multiples of 8, list headers and areas; the sampling sheet takes
// the device's reply, times out without one and ignores one that comes
// late; "Device Alerts" opens the family's limit page, whose save closes it
// with true and refreshes the panel's limits, and whose load that takes too
// long closes it, a late answer changing nothing.
#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/device_controller.h"
#include "controllers/limits/limit_controller.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/sampling_interval_model.h"
#include "platform/registry.h"
#include "platform/screen_util.h"
#include "support/live_peers.h"
#include "support/toast_recorder.h"
#include "support/ui_chart_probe.h"
#include "translations/app_translations.h"
#include "views/mobile/panels/temperature/temp_humidity_panel_mobile_page.h"
#include "views/mobile/panels/temperature/temperature_set_exceed_limits_mobile_page.h"
#include "views/mobile/panels/temperature/two_channel_temperature_panel_mobile_page.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/limits/limit_channel_region.h"
#include "widgets/limits/limit_mobile_region.h"
#include "widgets/panel/mobile_panel_cards.h"
#include "widgets/panel/mobile_panel_chart.h"
#include "widgets/panel/mobile_panel_list.h"
#include "widgets/panel/mobile_panel_view.h"
#include "widgets/panel/mobile_sampling_sheet.h"
#include "widgets/panel/reading_table_model.h"
#include "widgets/toggle_switch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSlider>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace temperature_mobile_panels_test
{

using namespace paneltest;
using testsupport::waitUntil;

namespace
{

const QString kE6 = QStringLiteral("E6A1000001");
const QString kE5 = QStringLiteral("E5A1000001");

// A measurement frame (0x0A05) of two channels: E6 type 7 temperature and 13
// humidity, E5 its two probes; signed thousandths.
QByteArray framePayload(int firstType, qint64 first, int secondType, qint64 second)
{
    QByteArray p = QByteArray::fromHex("0000000002");
    for (auto [type, value] : { std::pair { firstType, first }, std::pair { secondType, second } }) {
        p.append(char(type));
        p.append(char(value < 0 ? 1 : 0));
        DeviceFrame::put32(p, quint32(std::llabs(value)));
    }
    return p;
}

QByteArray e6Payload(qint64 temp, qint64 humidity)
{
    return framePayload(7, temp, 13, humidity);
}

// The router of the phone's pushed pages: it builds the page it is handed,
// under the route's name and argument, and hands a pop's result to the opener.
class BuildingRouter : public RecordingRouter
{
public:
    void pushBuilt(const QString& name, const QVariant& argument, const Router::PageFn& build,
        Router::ResultFn onResult) override
    {
        pushed << name;
        pushedArguments << argument;
        lastResult = std::move(onResult);
        this->argument = argument;
        route = name;
        page.reset(qobject_cast<QWidget*>(build()));
        if (page) {
            page->resize(375, 812);
            page->show();
        }
    }
    void pop(const QVariant& result) override
    {
        ++pops;
        results << result;
        route = QStringLiteral("/measurement_panel");
        if (lastResult)
            lastResult(result);
    }

    std::unique_ptr<QWidget> page;
    QList<QVariant> results;
};

class TemperatureMobilePanels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        ScreenUtil::setScreenSize(QSize(375, 812));
        testsupport::LivePeers::Options o;
        o.fakeService = true;
        o.devices = { kE6, kE5 };
        o.deviceClient = true;
        ASSERT_TRUE(peers.start(o)) << peers.error();
        ASSERT_TRUE(peers.deliverToService(kE6, 0x0A04, QByteArray::fromHex("000A")));
        ASSERT_TRUE(peers.deliverToService(kE5, 0x0A04, QByteArray::fromHex("000A")));
    }
    void TearDown() override { Registry::resetInstance(); }

    template <class Page>
    std::unique_ptr<Page> open(const QString& id, const QString& name = QStringLiteral("Room"))
    {
        auto page = std::make_unique<Page>(dcDevice(id, name), nullptr, PageServices::fromRegistry());
        page->resize(375, 812);
        page->show();
        return page;
    }
    // Readings as the device sends them; returns once the page drew the last.
    void feed(MobilePanelPage& page, const QString& id, const QList<QByteArray>& payloads)
    {
        const size_t before = page.core()->measurements().size();
        for (const QByteArray& p : payloads)
            ASSERT_TRUE(peers.reply(id, 0x0A05, p));
        ASSERT_TRUE(waitUntil(
            [&] { return page.core()->measurements().size() == before + size_t(payloads.size()); }));
        QSignalSpy redrawn(page.view(), &MobilePanelView::redrawn);
        ASSERT_TRUE(redrawn.wait(3000));
    }

    testsupport::LivePeers peers;
    testsupport::ToastRecorder toasts;
};

int designHeight(double units)
{
    return int(std::lround(ScreenUtil::h(units)));
}

QStringList headers(MobilePanelList* list)
{
    QStringList out;
    auto* model = list->findChild<ReadingTableModel*>();
    for (int c = 0; model && c < model->columnCount(); ++c)
        out << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return out;
}

}

TEST_F(TemperatureMobilePanels, TheE6PageShowsItsCardsChartsOnMultiplesOf8AndItsList)
{
    auto page = open<TempHumidityPanelMobilePage>(kE6);
    MobilePanelView* view = page->view();
    ASSERT_TRUE(peers.reply(kE6, 0x0A04, QByteArray::fromHex("0019")));
    ASSERT_TRUE(waitUntil([&] { return view->statusText().contains("2.5S"); }))
        << view->statusText().toStdString();
    EXPECT_TRUE(view->statusText().contains("Temp/Humidity")) << view->statusText().toStdString();
    feed(*page, kE6, { e6Payload(21300, 45200), e6Payload(26900, 100060) });

    auto* cards = qobject_cast<MobilePanelCards*>(view->cards());
    ASSERT_NE(cards, nullptr);
    ASSERT_EQ(cards->columnCount(0), 2);
    EXPECT_EQ(cards->card(0, 0)->valueText(), "26.9");
    EXPECT_EQ(cards->card(0, 0)->unitText(), "℃");
    EXPECT_EQ(cards->card(0, 0)->badgeText(), "1");
    EXPECT_EQ(cards->card(0, 0)->upperText(), "Disabled");
    EXPECT_EQ(cards->card(0, 1)->lineTexts(), QStringList { "Disconnected" }) << "100.06 % is off the range";
    EXPECT_TRUE(cards->card(0, 1)->isVisible());

    // One chart each; temperature 21.3-26.9 on 16-32, the one humidity in
    // range on 40-48 (100.06 rounds to 100.1: no point).
    const QList<TimeSeriesChart*>& charts = view->chart()->charts();
    ASSERT_EQ(charts.size(), 2);
    EXPECT_DOUBLE_EQ(charts[0]->valueAxis().min, 16);
    EXPECT_DOUBLE_EQ(charts[0]->valueAxis().max, 32);
    EXPECT_DOUBLE_EQ(charts[1]->valueAxis().min, 40);
    EXPECT_DOUBLE_EQ(charts[1]->valueAxis().max, 48);
    // Every value label a plain number, without the unit, on both charts:
    // eight intervals, nine labels.
    for (TimeSeriesChart* chart : charts) {
        QList<testsupport::ChartLabel> labels;
        ASSERT_TRUE(waitUntil(
            [&] { return !(labels = testsupport::chartAxisLabels(*chart, Qt::Vertical)).isEmpty(); }));
        EXPECT_EQ(labels.size(), 9);
        for (const testsupport::ChartLabel& l : labels)
            EXPECT_TRUE(l.text.contains(QRegularExpression(QStringLiteral("^-?\\d+$"))))
                << l.text.toStdString();
    }
    EXPECT_TRUE(charts[0]->options().legend) << "a legend under one series too";
    // The trackball's one label: the time first, then the value and its unit.
    charts[0]->showTrackballAt(charts[0]->width() / 2.0);
    const QStringList readout = charts[0]->trackballText().split('\n');
    ASSERT_EQ(readout.size(), 2) << readout.join('|').toStdString();
    EXPECT_TRUE(readout[0].contains(QRegularExpression(QStringLiteral("^Time: \\d\\d:\\d\\d:\\d\\d$"))))
        << readout[0].toStdString();
    EXPECT_TRUE(readout[1].contains(QRegularExpression(QStringLiteral("^Temp: \\d+\\.\\d℃$"))))
        << readout[1].toStdString();
    EXPECT_EQ(view->findChild<QWidget*>(QStringLiteral("mobileViewArea"))->height(), designHeight(700));

    view->selectView(1);
    EXPECT_EQ(headers(view->list()),
        (QStringList { "Time", "Temp(℃)", "Humidity(%)", "Device ID", "Device Name", "Remarks" }));

    // Clearing empties the views and says so.
    toasts.toasts.clear();
    view->button(QStringLiteral("clear_local_data"))->click();
    EXPECT_TRUE(page->core()->measurements().empty());
    EXPECT_EQ(toasts.texts(), QStringList { "Clear Data" });
}

// Every temperature off the range: the temperature chart keeps its place
// with "no_data" in it, above the humidity chart.
TEST_F(TemperatureMobilePanels, AnE6WithoutTemperaturesKeepsTheTemperatureChartsPlace)
{
    auto page = open<TempHumidityPanelMobilePage>(kE6);
    MobilePanelView* view = page->view();
    feed(*page, kE6, { e6Payload(-2000100, 45200), e6Payload(-2000100, 50100) });
    QApplication::processEvents();
    const QList<TimeSeriesChart*>& charts = view->chart()->charts();
    ASSERT_EQ(charts.size(), 2);
    EXPECT_TRUE(charts[0]->isEmpty());
    EXPECT_EQ(charts[1]->pointCount(0), 2);
    EXPECT_TRUE(charts[0]->isVisibleTo(view));
    EXPECT_LE(
        charts[0]->mapTo(view, QPoint(0, charts[0]->height())).y(), charts[1]->mapTo(view, QPoint()).y());
}

TEST_F(TemperatureMobilePanels, TheE5PageDrawsBothChannelsInOneLowerChart)
{
    auto page = open<TwoChannelTemperaturePanelMobilePage>(kE5);
    MobilePanelView* view = page->view();
    feed(*page, kE5, { framePayload(7, -3500, 7, 2000), framePayload(7, 1000, 7, 4000) });
    auto* cards = qobject_cast<MobilePanelCards*>(view->cards());
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->card(0, 0)->labelText(), "T1");
    EXPECT_EQ(cards->card(0, 1)->valueText(), "4.0");
    const QList<TimeSeriesChart*>& charts = view->chart()->charts();
    ASSERT_EQ(charts.size(), 1);
    EXPECT_DOUBLE_EQ(charts[0]->valueAxis().min, -8);
    EXPECT_DOUBLE_EQ(charts[0]->valueAxis().max, 8);
    QList<testsupport::ChartLabel> labels;
    ASSERT_TRUE(waitUntil(
        [&] { return !(labels = testsupport::chartAxisLabels(*charts[0], Qt::Vertical)).isEmpty(); }));
    EXPECT_EQ(labels.size(), 9) << "-8 to 8 by 2";
    for (const testsupport::ChartLabel& l : labels)
        EXPECT_TRUE(l.text.contains(QRegularExpression(QStringLiteral("^-?\\d+$")))) << l.text.toStdString();
    EXPECT_TRUE(view->statusText().contains("Temperature")) << view->statusText().toStdString();
    EXPECT_EQ(view->findChild<QWidget*>(QStringLiteral("mobileViewArea"))->height(), designHeight(400));
    view->selectView(1);
    EXPECT_EQ(headers(view->list()),
        (QStringList { "Time", "T1(℃)", "T2(℃)", "Device ID", "Device Name", "Remarks" }));
    toasts.toasts.clear();
    view->button(QStringLiteral("clear_local_data"))->click();
    EXPECT_EQ(toasts.texts(), QStringList { "Local data cleared" });
}

// Through the page's "Sample Rate": the device's reply closes the sheet with
// the interval handed back; without one the sheet stays with its time-out
// toast, and a reply after that changes nothing.
TEST_F(TemperatureMobilePanels, TheSamplingSheetTakesTheReplyTimesOutAndIgnoresALateReply)
{
    auto page = open<TempHumidityPanelMobilePage>(kE6);
    const auto openSheet = [&]() -> MobileSamplingSheet* {
        page->view()->button(QStringLiteral("set_sampling_rate"))->click();
        QList<MobileSamplingSheet*> sheets = page->findChildren<MobileSamplingSheet*>();
        for (MobileSamplingSheet* s : sheets)
            if (s->isOpen())
                return s;
        return nullptr;
    };
    MobileSamplingSheet* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    QPointer<MobileSamplingSheet> guard(sheet);
    sheet->slider()->setValue(TempHumidityPanelMobilePage::family().sampling.sliderPosition(5.0));
    toasts.toasts.clear();
    sheet->confirmButton()->click();
    ASSERT_TRUE(peers.waitForCommand(kE6, 0x0A01));
    ASSERT_TRUE(peers.settle(kE6));
    EXPECT_EQ(peers.payloadsTo(kE6, 0x0A01).last().toHex(), "0032");
    QSignalSpy closed(sheet, &MobileSamplingSheet::closed);
    ASSERT_TRUE(peers.reply(kE6, 0x0A02));
    ASSERT_TRUE(closed.wait(5000));
    EXPECT_DOUBLE_EQ(page->core()->samplingInterval(), 5.0);
    EXPECT_EQ(toasts.texts(), QStringList { "Settings saved successfully" });

    sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->model()->setTimeoutMs(400);
    sheet->slider()->setValue(TempHumidityPanelMobilePage::family().sampling.sliderPosition(8.0));
    toasts.toasts.clear();
    sheet->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return toasts.texts().contains("Set timeout, please retry"); }));
    EXPECT_TRUE(sheet->isOpen());
    EXPECT_TRUE(sheet->confirmButton()->isEnabled()) << "usable again";
    ASSERT_TRUE(peers.reply(kE6, 0x0A02));
    ASSERT_TRUE(peers.settleReplies(kE6));
    EXPECT_TRUE(sheet->isOpen()) << "a late reply closes nothing";
    EXPECT_DOUBLE_EQ(page->core()->samplingInterval(), 5.0);
    EXPECT_EQ(toasts.texts(), QStringList { "Set timeout, please retry" });
    sheet->close();
}

// "Device Alerts" opens the family's own limit page with the device; its
// save reaches the stand-in as thousandths, closes the page with true and
// the panel's cards show the saved limit.
TEST_F(TemperatureMobilePanels, DeviceAlertsOpenTheFamilysLimitPageWhoseSaveRefreshesThePanel)
{
    auto* devices = Registry::instance().put(std::make_unique<DeviceController>());
    ASSERT_TRUE(waitUntil([&] { return !devices->getDevicesForView().isEmpty(); }, std::chrono::seconds(10)));
    BuildingRouter router;
    for (auto [id, pageClass] : { std::pair { kE5, "TwoChannelTempSetExceedLimitsMobilePage" },
             std::pair { kE6, "TempHumiditySetExceedLimitsMobilePage" } }) {
        std::unique_ptr<MobilePanelPage> panel;
        if (id == kE6)
            panel = open<TempHumidityPanelMobilePage>(id);
        else
            panel = open<TwoChannelTemperaturePanelMobilePage>(id);
        panel->view()->button(QStringLiteral("device_notification_settings"))->click();
        ASSERT_EQ(router.pushed.last(), "/set_exceed_limits");
        ASSERT_NE(router.page, nullptr);
        EXPECT_EQ(router.page->objectName(), QString::fromLatin1(pageClass));
        EXPECT_EQ(
            QString::fromLatin1(router.page->metaObject()->className()), QString::fromLatin1(pageClass));
        if (id == kE6)
            break;
        router.page.reset();
    }
    auto* limits = qobject_cast<TemperatureSetExceedLimitsMobilePage*>(router.page.get());
    ASSERT_NE(limits, nullptr);
    ASSERT_TRUE(limits->device().has_value());
    EXPECT_EQ(limits->device()->deviceId, kE6);
    ASSERT_TRUE(waitUntil([&] { return limits->controller().firstLoadEnded(); }));
    EXPECT_TRUE(limits->saveButton()->isEnabled());
    auto* tabs = qobject_cast<LimitMobileChannelTabs*>(limits->channelRegion());
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabs().size(), 2);
    LimitLiveRowView* upper = nullptr;
    for (LimitLiveRowView* r : tabs->rows())
        if (r->key().endsWith("_upper") && !upper)
            upper = r;
    ASSERT_NE(upper, nullptr);
    EXPECT_TRUE(upper->field()->isVisible());
    if (!upper->toggle()->isChecked())
        upper->toggle()->click();
    upper->field()->selectAll();
    QTest::keyClick(upper->field(), Qt::Key_Backspace);
    QTest::keyClicks(upper->field(), "30.5");
    toasts.toasts.clear();
    limits->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return router.pops == 1; }));
    EXPECT_EQ(router.results, QList<QVariant> { QVariant(true) });
    EXPECT_TRUE(toasts.texts().contains("Settings saved successfully"))
        << toasts.texts().join('|').toStdString();
    const auto sent = peers.fake().lastRequest("/v2/device/modifyexceed");
    ASSERT_TRUE(sent.has_value());
    std::string body;
    for (const auto& [k, v] : sent->fields)
        body += k + "=" + v + ";";
    EXPECT_NE(body.find("30500"), std::string::npos) << body;
}

// A load the stand-in answers after its bound: the time-out's toast and the
// page closes without a result (the controller's own tests hold that the
// answer after the bound is dropped).
TEST_F(TemperatureMobilePanels, ALimitLoadThatTimesOutClosesThePage)
{
    BuildingRouter router;
    router.route = LimitController::kRoute;
    router.argument = QVariant::fromValue(dcDevice(kE6, QStringLiteral("Room")));
    fake::Fault slow;
    slow.path = "/v2/device/exceed";
    slow.delayMs = 1500;
    slow.times = 1;
    peers.fake().service().addFault(slow);
    auto page = std::make_unique<TempHumiditySetExceedLimitsMobilePage>();
    page->controller().setLoadTimeout(std::chrono::milliseconds(300));
    page->resize(375, 812);
    page->show();
    EXPECT_FALSE(page->saveButton()->isEnabled()) << "nothing to save before the load";
    ASSERT_TRUE(waitUntil([&] { return router.pops == 1; }));
    EXPECT_EQ(router.results, QList<QVariant> { QVariant() });
    EXPECT_EQ(toasts.texts(), QStringList { "Request timeout, please check network connection" });
}

} // namespace temperature_mobile_panels_test
