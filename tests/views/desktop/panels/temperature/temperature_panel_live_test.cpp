// The temperature collectors' panels against real peers: the device simulator
// (tools/device_simulator) on a Mosquitto broker plays the E6 and E5
// collectors, the service stand-in takes the marks. The panels are opened
// through the route, follow the simulator's readings, show a sensor off its
// range as disconnected, set the interval in whole seconds and post marks.
#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/device_controller.h"
#include "controllers/page_services.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_commands.h"
#include "models/temperature_measurements.h"
#include "platform/registry.h"
#include "services/mqtt_message_service.h"
#include "support/coro.h"
#include "support/live_peers.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "views/desktop/panels/measurement_panel_desktop_page.h"
#include "views/desktop/panels/temperature/temp_humidity_panel_desktop_page.h"
#include "views/desktop/panels/temperature/temperature_collect_family.h"
#include "views/desktop/panels/temperature/temperature_collect_measurement_cards.h"
#include "views/desktop/panels/temperature/two_channel_temperature_panel_desktop_page.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/panel/mark_note_dialog.h"
#include "widgets/panel/measurement_card.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/panel_family.h"
#include "widgets/panel/reading_table_model.h"
#include "widgets/panel/sampling_interval_sheet.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace temperature_panel_live_test
{

using namespace paneltest;
using testsupport::waitUntil;

namespace
{

const QString kPhone = QStringLiteral("13800000001");
const QString kE6 = QStringLiteral("E6A1000001");
const QString kE5 = QStringLiteral("E5A1000001");

// gtest builds a new fixture for each test, so each one starts its own peers and no reading, mark
// or interval carries over to the next test. peers must stay declared before simulator, because
// that reference is bound from it during construction.
class TemperaturePanelLive : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The registry is a singleton that outlives a test; what an earlier test in the same
        // process left in it would be picked up by PageServices::fromRegistry(). The locale is
        // pinned because the tests compare literal English texts.
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        testsupport::LivePeers::Options o;
        o.phone = kPhone;
        o.fakeService = true;
        o.devices = { kE6, kE5 };
        o.simulatorRate = 10;
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against
        // half-started peers; TearDown still runs.
        ASSERT_TRUE(peers.start(o)) << peers.error();
    }
    void TearDown() override { Registry::resetInstance(); }
    // Polls the recorded toasts for the exact text. An older toast with the same text also
    // satisfies it, so a test that expects a text again has to clear the recorder first. The
    // default bound of 8 s must stay longer than the sheet's own timeout, which one test waits for
    // through this helper.
    bool toastShown(const QString& text, std::chrono::milliseconds bound = std::chrono::seconds(8))
    {
        return waitUntil([&] { return toasts.texts().contains(text); }, bound);
    }
    // Returns once the simulator has applied the line.
    void control(const QByteArray& line)
    {
        // An ASSERT leaves only this helper, not the calling test: the test is marked as failed
        // but runs on into its next wait.
        ASSERT_TRUE(simulator.control(line)) << simulator.output().toStdString();
    }
    // Until the device reports the interval it keeps (in tenths).
    bool deviceReportsTenths(const QString& id, qint64 tenths)
    {
        // The listener is in place before the query goes out, so a quick answer cannot slip past.
        // The flag latches: once the wanted value has been seen, a later report with another value
        // does not take it back. It is declared before the subscription and so outlives the
        // callback that refers to it.
        bool seen = false;
        Subscription s = PanelCommands::listenParameters(
            PageServices::fromRegistry().mqtt, id, [&](const QVariantMap& m) {
                seen = seen
                    || (m.value("type") == QStringLiteral("acquisitionFrequency")
                        && m.value("frequency").toLongLong() == tenths);
            });
        PanelCommands::send(id, 0x0A03, {});
        return waitUntil([&] { return seen; });
    }

    testsupport::ToastRecorder toasts;
    testsupport::LivePeers peers;
    testsupport::SimulatorProcess& simulator = peers.simulator();
};

// Works for views of the temperature families only; with another family's cards findChild gives
// null and the call would dereference it.
const MeasurementCard* cardOf(MeasuringPanelView* view, int index)
{
    return view->findChild<TemperatureCollectMeasurementCards*>()->card(index);
}

// Row 0 of the list is the newest reading. Column 1 holds the first quantity and column 2 the
// second, so a column is one higher than the matching card index.
QString newestCell(MeasuringPanelView* view, int column)
{
    return view->listModel()->data(view->listModel()->index(0, column), Qt::DisplayRole).toString();
}

}

TEST_F(TemperaturePanelLive, BothPanelsOpenFromTheRouteAndFollowTheSimulator)
{
    struct Case {
        QString id;
        const char* page;
        int charts;
    };
    for (const Case& c : { Case { kE6, "TempHumidityPanelDesktopPage", 2 },
             Case { kE5, "TwoChannelTemperaturePanelDesktopPage", 1 } }) {
        SCOPED_TRACE(c.page);
        RecordingRouter router;
        // The page constructor takes only the services, so the device has to be in the router
        // before the page is built. A router for each round keeps the two devices apart.
        router.argument = QVariant::fromValue(dcDevice(c.id, QStringLiteral("Lab")));
        MeasurementPanelDesktopPage page(PageServices::fromRegistry());
        EXPECT_EQ(page.panelName(), QLatin1String(c.page));
        auto* family = qobject_cast<MeasuringPanelPage*>(page.content());
        ASSERT_NE(family, nullptr);
        EXPECT_EQ(family->objectName(), QLatin1String(c.page));
        MeasuringPanelView* view = family->panel();
        page.resize(1200, 800);
        page.show();

        // The open query makes the simulator report its interval (1 s).
        ASSERT_TRUE(waitUntil([&] { return view->core().samplingIntervalReceived(); }));
        EXPECT_EQ(view->core().samplingInterval(), 1.0);
        // Readings arrive on their own from the simulator, so the size is a lower bound; an exact
        // count could already be passed when it is polled.
        ASSERT_TRUE(waitUntil([&] { return view->core().measurements().size() >= 4; }));
        // After the next throttled redraw the cards, charts and list show the newest reading.
        ASSERT_TRUE(waitUntil([&] {
            // The newest reading is fetched again on each poll. Were it taken once before the
            // wait, a further reading could replace it before the redraw, and the cards would
            // never show the remembered value.
            const MeasurementPtr newest = view->core().measurements().back().measurement;
            const QString expected
                = TemperatureCollect::oneDecimal(view->family().quantities[0].value(*newest));
            return cardOf(view, 0)->valueText(0) == expected && newestCell(view, 1) == expected;
        }));
        EXPECT_NE(cardOf(view, 1)->valueText(0), "--");
        ASSERT_EQ(view->charts().size(), c.charts);
        // Counts the series that have at least one point, which gives the same total for both
        // layouts: E6 has two charts with one series each, E5 one chart with two.
        int drawn = 0;
        for (TimeSeriesChart* chart : view->charts())
            for (int s = 0; s < chart->seriesCount(); ++s)
                drawn += chart->pointCount(s) > 0 ? 1 : 0;
        EXPECT_EQ(drawn, 2) << "both quantities are charted";
    }
}

TEST_F(TemperaturePanelLive, ASensorOffItsRangeShowsDashesAndDisconnected)
{
    MeasuringPanelView view(
        TemperatureCollect::tempHumidityFamily(), dcDevice(kE6), nullptr, PageServices::fromRegistry());
    // A normal reading comes first, so that what follows shows a running sensor dropping out and
    // not a panel that has had no data yet.
    ASSERT_TRUE(waitUntil([&] { return !view.core().measurements().empty(); }));
    control("sensor " + kE6.toLatin1() + " fault");
    // Values are in thousandths, so 100000 is 100 % and anything above it is off the range. The
    // static_cast holds because this family's readings are TemperatureHumidityMeasurement objects.
    const auto humidityOff = [&] {
        const auto& m = view.core().measurements();
        return !m.empty()
            && static_cast<const TemperatureHumidityMeasurement&>(*m.back().measurement).humidityValue
            > 100000;
    };
    // The raw reading is awaited first and the widgets after it: they follow at the next redraw,
    // and a failure then tells whether the data or the display was late.
    ASSERT_TRUE(waitUntil(humidityOff));
    ASSERT_TRUE(waitUntil([&] { return cardOf(&view, 1)->valueText(0) == "--"; }));
    ASSERT_TRUE(waitUntil([&] { return newestCell(&view, 2) == "Disconnected"; }));
    EXPECT_NE(cardOf(&view, 0)->valueText(0), "--") << "the temperature probe still reports";
    // The commas on both sides prove that the word stands as a whole field of the copied line,
    // with nothing appended to it such as a unit.
    EXPECT_TRUE(view.listModel()->copyText(0).contains(",Humidity:Disconnected,"))
        << view.listModel()->copyText(0).toStdString();

    // The dashes must not stick: once the sensor is back in range the card has to show a number
    // again.
    control("sensor " + kE6.toLatin1() + " ok");
    ASSERT_TRUE(waitUntil([&] { return cardOf(&view, 1)->valueText(0) != "--"; }));
}

TEST_F(TemperaturePanelLive, TheSheetSlidesByWholeSecondsIsConfirmedByTheDeviceAndTimesOutWhenSilent)
{
    MeasuringPanelView view(
        TemperatureCollect::twoChannelFamily(), dcDevice(kE5), nullptr, PageServices::fromRegistry());
    ASSERT_TRUE(waitUntil([&] { return view.core().samplingIntervalReceived(); }));
    view.actionButton(QStringLiteral("set_sampling_rate"))->click();
    auto* sheet = view.window()->findChild<SamplingIntervalSheet*>();
    ASSERT_NE(sheet, nullptr);
    // The acknowledgement may delete the sheet and not just hide it. The raw pointer would then
    // dangle, while the guard turns null and can still be tested.
    QPointer<SamplingIntervalSheet> guard(sheet);
    QSlider* slider = sheet->slider();
    // Nine steps give ten positions, 1 s to 10 s. One step above the minimum is therefore 2.0 s
    // and the maximum is 10.0 s.
    EXPECT_EQ(slider->maximum() - slider->minimum(), 9);
    slider->setValue(slider->minimum() + 1);
    EXPECT_EQ(sheet->frequency(), 2.0);
    slider->setValue(slider->maximum());
    EXPECT_EQ(sheet->frequency(), 10.0);
    sheet->onConfirm();
    ASSERT_TRUE(toastShown("Settings saved successfully"));
    EXPECT_TRUE(!guard || !guard->isVisible()) << "the acknowledgement closes the sheet";
    EXPECT_EQ(view.core().samplingInterval(), 10.0);
    // The panel's own value could be a local echo, so the device itself is asked as well: 10.0 s
    // is 100 tenths. This has to come before the device is silenced, since it needs an answer.
    EXPECT_TRUE(deviceReportsTenths(kE5, 100)) << "0x0A01 carried 100 tenths";

    control("silent " + kE5.toLatin1() + " on");
    // A second sheet built directly, outside the view, starting from the 10 s just saved. It asks
    // for 3 s, two steps above the minimum, so a value taken over without an acknowledgement would
    // show as something other than 10.
    SamplingIntervalSheet silent(view.family().sampling, view.core().samplingInterval(), kE5, {});
    silent.show();
    silent.slider()->setValue(silent.slider()->minimum() + 2);
    silent.onConfirm();
    EXPECT_TRUE(silent.isWaiting());
    // The waiting state must end with the timeout so that the user can try again, and the panel
    // keeps the interval last confirmed.
    ASSERT_TRUE(toastShown("Set timeout, please retry"));
    EXPECT_FALSE(silent.isWaiting());
    EXPECT_EQ(view.core().samplingInterval(), 10.0);
}

TEST_F(TemperaturePanelLive, MarksFromThePanelReachTheStandInAndRefusalsAreToasted)
{
    MeasuringPanelView view(
        TemperatureCollect::tempHumidityFamily(), dcDevice(kE6), nullptr, PageServices::fromRegistry());
    ASSERT_TRUE(waitUntil([&] { return view.core().measurements().size() >= 2; }));
    view.actionButton(QStringLiteral("mark_measurement"))->click();
    auto* dialog = view.window()->findChild<MarkNoteDialog*>();
    ASSERT_NE(dialog, nullptr);
    // The target is read after the click, because that is when the panel settles which reading the
    // mark belongs to. Newer readings keep arriving while the dialog is open and must not change
    // it.
    const auto& target = static_cast<const TemperatureHumidityMeasurement&>(*view.core().markTarget());
    QStringList texts;
    for (QLabel* l : dialog->findChildren<QLabel*>())
        texts << l->text();
    EXPECT_TRUE(texts.contains(
        "Temp: " + TemperatureCollect::oneDecimal(double(target.tempValue) / 1000) + QStringLiteral(" ℃")))
        << texts.join('|').toStdString();
    // The raw thousandths are copied before the confirmation, which may release the target. The
    // dialog shows them with one decimal, but the request must carry them unrounded: 24512 appears
    // as 24.5 and is posted as 24512.
    const qint64 temp = target.tempValue, humidity = target.humidityValue;
    dialog->noteField()->setText(QStringLiteral("door open"));
    dialog->findChild<QPushButton*>(QStringLiteral("confirmButton"))->click();
    ASSERT_TRUE(waitUntil([&] { return peers.fake().lastRequest("/v2/tandh/sign").has_value(); }));
    const auto sent = *peers.fake().lastRequest("/v2/tandh/sign");
    // An ordered object keeps the keys as inserted, so comparing the dumps checks their order and
    // number types along with the values.
    nlohmann::ordered_json expected;
    expected["device_id"] = kE6.toStdString();
    expected["tandh1_value"] = temp;
    expected["tandh2_value"] = humidity;
    expected["sign"] = "door open";
    EXPECT_EQ(sent.json.dump(), expected.dump());
    EXPECT_EQ(sent.status, 200);
    EXPECT_TRUE(toasts.texts().contains("Marked"));

    // With this setting markMeasurement() goes ahead without opening the note dialog, so the cases
    // below can call it directly.
    view.core().setSettings(view.core().settings().copyWith({ .markWithoutNote = true }));
    struct Case {
        fake::Fault fault;
        QString toast;
    };
    // The three ways a write can fail: a non-zero code with a message, which is appended to the
    // toast; the same code without one, where "Write failed" fills in; and an HTTP error, which
    // has a text of its own. Each fault is set for one request so that it does not reach into the
    // next case.
    const Case cases[] {
        { { .path = "/v2/tandh/sign",
              .replyBody = nlohmann::ordered_json { { "code", 5 }, { "msg", "full" } },
              .times = 1 },
            "Mark success, but failed to write to database: full" },
        { { .path = "/v2/tandh/sign", .replyBody = nlohmann::ordered_json { { "code", 5 } }, .times = 1 },
            "Mark success, but failed to write to database: Write failed" },
        { { .path = "/v2/tandh/sign", .status = 500, .times = 1 },
            "Mark success, but error occurred while writing to database" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast.toStdString());
        peers.fake().service().addFault(c.fault);
        toasts.toasts.clear();
        view.markMeasurement();
        // Checked right after the call and before the reply is awaited: the reading is marked
        // locally whatever the service answers.
        EXPECT_TRUE(view.core().measurements().back().isMarked);
        ASSERT_TRUE(toastShown(c.toast));
    }
}

TEST_F(TemperaturePanelLive, ALimitPageClosedWithTrueRefreshesTheDeviceAndItsCardLimits)
{
    // The registry takes ownership and the raw pointer is valid until TearDown resets it. The
    // controller is registered before the view exists, and the view must not outlive that reset.
    auto* devices = Registry::instance().put(std::make_unique<DeviceController>());
    const auto seededLimits = [&] {
        for (const DeviceModel& d : devices->getDevicesForView())
            if (d.deviceId == kE6 && d.exceedLimitV2)
                return true;
        return false;
    };
    // The device list loads asynchronously. The limits have to be in it before the page result is
    // delivered, because the checks after that do not wait.
    ASSERT_TRUE(waitUntil(seededLimits, std::chrono::seconds(10)));
    RecordingRouter router;
    MeasuringPanelView view(TemperatureCollect::tempHumidityFamily(), dcDevice(kE6), nullptr,
        PageServices::fromRegistry()); // without limits
    EXPECT_EQ(cardOf(&view, 0)->upperText(0), QStringLiteral("↑ Disabled"));
    view.actionButton(QStringLiteral("device_notification_settings"))->click();
    ASSERT_EQ(router.pushed, QStringList { "/set_exceed_limits" });
    // A null result stands for leaving the page without saving and must change nothing; only true
    // triggers the refresh. Testing null first shows that the limits do not come from merely
    // returning to the panel.
    router.lastResult(QVariant()); // closed without saving
    EXPECT_FALSE(view.core().device()->exceedLimitV2.has_value());
    router.lastResult(QVariant(true));
    ASSERT_TRUE(view.core().device()->exceedLimitV2.has_value());
    // The seed's E6 limits: 5-35 ℃ and 20-80 %.
    EXPECT_EQ(cardOf(&view, 0)->upperText(0), QStringLiteral("↑ 35.0 ℃"));
    EXPECT_EQ(cardOf(&view, 1)->lowerText(0), QStringLiteral("↓ 20.0 %"));
}

} // namespace temperature_panel_live_test
