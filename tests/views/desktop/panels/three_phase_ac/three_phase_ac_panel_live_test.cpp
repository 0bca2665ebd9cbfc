// The three-phase AC panels against real peers: the device simulator playing
// the seed's A8 and A9 on a Mosquitto broker (a second client records what
// reaches the devices, byte for byte), and the service stand-in for the daily
// energy and the marks.
#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/panel/families/ac_shared/ac_panel_parameters.h"
#include "controllers/panel/families/multi_channel_dc/multi_channel_dc_collect_panel_logic.h"
#include "controllers/panel/families/single_phase_ac/single_phase_ac_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "models/ac_measurements.h"
#include "platform/registry.h"
#include "services/mqtt_message_service.h"
#include "support/api_reply_watch.h"
#include "support/coro.h"
#include "support/fake_service_fixture.h"
#include "support/live_peers.h"
#include "support/log_capture.h"
#include "support/simulator_process.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "views/desktop/desktop_page_set.h"
#include "views/desktop/panels/ac_shared/current_transformer_page.h"
#include "views/desktop/panels/ac_shared/energy_zero_confirm_dialog.h"
#include "views/desktop/panels/measurement_panel_desktop_page.h"
#include "views/desktop/panels/three_phase_ac/three_phase_ac_a9_collect_panel_desktop_page.h"
#include "views/desktop/panels/three_phase_ac/three_phase_ac_collect_family.h"
#include "views/desktop/panels/three_phase_ac/three_phase_ac_collect_panel_desktop_page.h"
#include "widgets/app_theme.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/other_settings_page.h"
#include "widgets/panel/panel_family.h"
#include "widgets/panel/sampling_interval_sheet.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace three_phase_ac_panel_live_test
{

using namespace paneltest;
using testsupport::waitUntil;
using ThreePhaseACCollect::Model;

namespace
{

// The first two characters of an id are the model: they select the page in the dispatch test and
// name the plant in device().
const QString kA8 = QStringLiteral("A8A1000001");
const QString kA9 = QStringLiteral("A9A1000001");

using Command = testsupport::LivePeers::Command;

// Each test gets its own broker, simulator, recording client and service through peers. Tests act
// on a panel, then compare what commandsOf() saw at the device, what the service received and
// which toasts appeared.
class ThreePhasePanelLive : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        testsupport::LivePeers::Options o;
        o.fakeService = true;
        o.devices = { kA8, kA9 };
        o.deviceClient = true;
        o.simulatorRate = 10;
        // A failure here is fatal for SetUp, so GoogleTest skips the test body but still runs
        // TearDown. That is why the bodies can use fake without checking it.
        ASSERT_TRUE(peers.start(o)) << peers.error();
        // Borrowed from peers, which owns it; the pointer is valid only while peers lives.
        fake = &peers.fake();
    }
    void TearDown() override { Registry::resetInstance(); }

    // Picks the commands of one code out of those recorded for the device and keeps their order,
    // so index 0 is the first one sent and last() the newest. The list is a copy and doesn't grow;
    // call again to see later commands.
    QList<Command> commandsOf(const QString& id, int code) const
    {
        QList<Command> out;
        for (const Command& c : peers.commandsTo(id))
            if (c.code == code)
                out << c;
        return out;
    }
    // Looks through the toasts recorded since the last clear, so an older toast with the same text
    // satisfies it at once. Clear toasts.toasts before waiting for a text that has already
    // appeared. The default of 8 s leaves room for the 5 s after which an unanswered command times
    // out.
    bool toastShown(const QString& text, std::chrono::milliseconds bound = std::chrono::seconds(8))
    {
        return waitUntil([&] { return toasts.texts().contains(text); }, bound);
    }
    // Passes one text line to the simulator, such as "hold" or "release" with an id, to steer how
    // that device answers.
    bool control(const QString& line) { return peers.simulator().control(line.toUtf8()); }
    // By default the device is the user's own; sharing without control needs shared set to true
    // and allowControl left false.
    DeviceModel device(const QString& id, bool shared = false, bool allowControl = false)
    {
        DeviceModel d = dcDevice(id, QStringLiteral("Plant ") + id.left(2));
        d.isShared = shared;
        d.allowControl = allowControl;
        return d;
    }

    testsupport::LivePeers peers;
    testsupport::ToastRecorder toasts;
    testsupport::FakeServiceFixture* fake = nullptr;
};

}

// Opened from the route: the parameter query, then 0x0F06, both empty; the
// daily energy asked once, today first and yesterday second, by the seed.
TEST_F(ThreePhasePanelLive, DispatchOpensEachPanelWhichQueriesTheDeviceAndAsksTheEnergyOnce)
{
    struct Case {
        QString id;
        const char* page;
        const char* energyPath;
        // Four figures per day, the first being the sum of the other three: 4.13 + 4.02 + 4.2 =
        // 12.35 for the A8 today, and 10.05 + 9.98 + 10.12 = 30.15 for the A9 yesterday.
        QList<double> today, yesterday;
    };
    for (const Case& c : {
             Case { kA8, "ThreePhaseACCollectPanelDesktopPage", "/v2/accj-3ph/daily-energy",
                 { 12.35, 4.13, 4.02, 4.2 }, { 35.6, 11.8, 12.04, 11.76 } },
             Case { kA9, "ThreePhaseACA9CollectPanelDesktopPage", "/v2/accj-3ph-a9/daily-energy",
                 { 11.53, 3.85, 3.91, 3.77 }, { 30.15, 10.05, 9.98, 10.12 } },
         }) {
        const PageFactory& row = *DesktopPageSet::resolve(PageKind::LivePanel, c.id.left(2));
        EXPECT_EQ(row.pageClass, c.page);
        RecordingRouter router;
        // The page is given only the services and takes its device from the route, so the argument
        // has to be in place before the page is constructed.
        router.argument = QVariant::fromValue(device(c.id));
        MeasurementPanelDesktopPage page(PageServices::fromRegistry());
        auto* panel = qobject_cast<MeasuringPanelPage*>(page.content());
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->objectName(), c.page);
        MeasuringPanelView* view = panel->panel();

        // Waits for at least two commands and then checks the first two of a copied list, so that
        // anything sent later can't disturb the order being tested.
        ASSERT_TRUE(waitUntil([&] { return peers.commandsTo(c.id).size() >= 2; }));
        const QList<Command> sent = peers.commandsTo(c.id);
        EXPECT_EQ(sent[0].code, 0x0F03);
        EXPECT_TRUE(sent[0].payload.isEmpty());
        EXPECT_EQ(sent[1].code, 0x0F06);
        EXPECT_TRUE(sent[1].payload.isEmpty());

        // Both days come from one answer: a single request is counted below, and today's figures
        // are read without a wait of their own.
        ASSERT_TRUE(waitUntil([&] { return view->core().dailyEnergy().yesterday.has_value(); }));
        EXPECT_EQ(fake->requestsTo(c.energyPath).size(), 1u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(view->core().dailyEnergy().today->at(i), c.today[i], 1e-9) << c.page << i;
            EXPECT_NEAR(view->core().dailyEnergy().yesterday->at(i), c.yesterday[i], 1e-9) << c.page << i;
        }
        // The simulator's answer and frames reach the panel.
        ASSERT_TRUE(waitUntil([&] { return view->core().samplingIntervalReceived(); }));
        ASSERT_TRUE(waitUntil([&] { return AcPanelParameters::turnsRatio(view->core()).has_value(); }));
        // Measurements come as frames of their own and not as an answer to a query, so they are
        // awaited separately.
        ASSERT_TRUE(waitUntil([&] { return !view->core().measurements().empty(); }));
    }
}

TEST_F(ThreePhasePanelLive, AtTheMinimumWindowThePanelsChartKeepsAReadablePlot)
{
    RecordingRouter router;
    router.argument = QVariant::fromValue(device(kA9));
    MeasurementPanelDesktopPage page(PageServices::fromRegistry());
    // The 800 x 800 window less its title bar.
    page.resize(800, 760);
    // The page must be shown before charts are looked for, because isVisible() is false for any
    // child of a hidden window.
    page.show();
    auto* panel = qobject_cast<MeasuringPanelPage*>(page.content());
    ASSERT_NE(panel, nullptr);
    // Cards as tall as they get: readings and the days' energy shown.
    ASSERT_TRUE(waitUntil([&] { return !panel->panel()->core().measurements().empty(); }));
    ASSERT_TRUE(waitUntil([&] { return panel->panel()->core().dailyEnergy().yesterday.has_value(); }));
    // Lets pending layout requests run, so that the minimum height read next already counts the
    // filled cards.
    QCoreApplication::processEvents();
    // Squeezed to the least height the page takes (cards taller with more
    // lines leave the chart that much): the chart gives way only to its least.
    page.resize(800, page.minimumSizeHint().height());
    QCoreApplication::processEvents();
    TimeSeriesChart* chart = nullptr;
    // The panel can hold charts that aren't on screen; these are skipped, and the last visible one
    // is measured.
    for (TimeSeriesChart* c : panel->findChildren<TimeSeriesChart*>())
        if (c->isVisible())
            chart = c;
    ASSERT_TRUE(chart);
    EXPECT_GE(chart->plotArea().height(), 60) << "the plot between its axes";
    EXPECT_LE(page.minimumSizeHint().height(), 760) << "the page still fits the window";
}

TEST_F(ThreePhasePanelLive, AnEnergyAnswerAfterThePanelClosedChangesNothing)
{
    // The answer is held back 400 ms, once, which leaves time to close the core while its request
    // is still under way.
    fake->service().addFault({ .path = "/v2/accj-3ph/daily-energy", .delayMs = 400, .times = 1 });
    testsupport::ApiReplyWatch replies;
    MeasuringPanelBase core(ThreePhaseACCollect::coreFamily(Model::A8), device(kA8));
    core.start();
    // Attached after start() so that changes made during the start don't count, and before close()
    // so that the closing itself must be silent too.
    QSignalSpy changed(&core, &MeasuringPanelBase::stateChanged);
    core.close();
    ASSERT_TRUE(waitUntil([&] { return fake->requestsTo("/v2/accj-3ph/daily-energy").size() == 1; }));
    // Without waiting for the reply to arrive, the two checks below would pass merely because
    // nothing had come in yet.
    ASSERT_TRUE(replies.waitFor("/v2/accj-3ph/daily-energy"));
    EXPECT_FALSE(core.dailyEnergy().today.has_value());
    EXPECT_EQ(changed.count(), 0);
}

// The phone's daily-energy query tells in the debug log an id it does not
// ask about and an answer of another code than 0; the desktop's says
// neither. Every family with daily energy, both page sets.
TEST_F(ThreePhasePanelLive, ThePhonesDailyEnergyQueryLogsAWrongIdAndAnotherCode)
{
    struct Case {
        const PanelCoreFamily& family;
        const char* id;
        const char* path; // answered with code 5000; null: nothing asked
        PanelPlatform platform;
        QString line; // empty: neither line
    };
    const QString wrongId = QStringLiteral("设备ID不符合要求: ");
    const QString code = QStringLiteral("获取电量数据失败: code=5000");
    // The wrong ids fail in two ways: A8A10000012 has eleven characters where the accepted ids
    // have ten, and A8A1000001 is well formed but belongs to the other model. The desktop rows
    // repeat one case of each kind and expect silence.
    const Case cases[] = {
        { ThreePhaseACCollect::coreFamily(Model::A8), "A8A1000001", "/v2/accj-3ph/daily-energy",
            PanelPlatform::Mobile, code },
        { ThreePhaseACCollect::coreFamily(Model::A9), "A9A1000001", "/v2/accj-3ph-a9/daily-energy",
            PanelPlatform::Mobile, code },
        { SinglePhaseACCollect::coreFamily(), "A7A1000001", "/v2/accj/daily-energy", PanelPlatform::Mobile,
            code },
        { MultiChannelDCCollect::coreFamily(), "D7A1000001", "/v2/dccj-multi/daily-energy",
            PanelPlatform::Mobile, code },
        { ThreePhaseACCollect::coreFamily(Model::A8), "A8A1000001", "/v2/accj-3ph/daily-energy",
            PanelPlatform::Desktop, {} },
        { ThreePhaseACCollect::coreFamily(Model::A8), "A8A10000012", nullptr, PanelPlatform::Mobile,
            wrongId + QStringLiteral("A8A10000012") },
        { ThreePhaseACCollect::coreFamily(Model::A9), "A8A1000001", nullptr, PanelPlatform::Mobile,
            wrongId + QStringLiteral("A8A1000001") },
        { ThreePhaseACCollect::coreFamily(Model::A9), "A8A1000001", nullptr, PanelPlatform::Desktop, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + (c.platform == PanelPlatform::Mobile ? " phone" : " desktop"));
        testsupport::ApiReplyWatch replies;
        // The fault has to be in place before start(), which sends the request, and it serves one
        // request so that it can't reach the next case.
        if (c.path)
            fake->service().addFault({ .path = c.path, .code = 5000, .times = 1 });
        // Created before the core, so that a line logged while the core starts is captured too.
        LogCapture log;
        MeasuringPanelBase core(c.family, dcDevice(QString::fromLatin1(c.id)), c.platform);
        core.start();
        if (c.path)
            ASSERT_TRUE(replies.waitFor(QString::fromLatin1(c.path)));
        QCoreApplication::processEvents();
        // Only lines that begin with one of the two messages are kept, so other logging doesn't
        // matter. Comparing whole lists also catches a message logged twice or both logged
        // together.
        EXPECT_EQ(
            log.lines().filter(QRegularExpression(QStringLiteral("^(设备ID不符合要求|获取电量数据失败)"))),
            c.line.isEmpty() ? QStringList() : QStringList { c.line });
        core.close();
    }
}

// The A9's seven-byte block: the interval, then 0xFF for the phase and
// neutral ratios; the device's answer closes it, one held past 5 s does not.
TEST_F(ThreePhasePanelLive, SheetSendsTheBlockAndTakesOnlyAnAnswerInTime)
{
    const SamplingCommand& cmd = ThreePhaseACCollect::family(Model::A9).sampling;
    QList<double> handedBack;
    // Allocated on the heap and watched through a QPointer, since the sheet may delete itself once
    // it is answered. The delete below then receives null, which is harmless.
    auto* sheet = new SamplingIntervalSheet(cmd, 25.5, kA9, [&](double s) { handedBack << s; });
    QPointer<SamplingIntervalSheet> open(sheet);
    sheet->show();
    sheet->onConfirm();
    ASSERT_TRUE(waitUntil([&] { return commandsOf(kA9, 0x0F01).size() == 1; }));
    // The interval goes out in tenths as two bytes, high byte first: 25.5 becomes 255, or 00FF.
    // The other five bytes are FF. The later 1.0 becomes 10, or 000A, and shows where the interval
    // ends.
    EXPECT_EQ(commandsOf(kA9, 0x0F01)[0].payload, QByteArray::fromHex("00FFFFFFFFFFFF"));
    ASSERT_TRUE(toastShown(tr_("set_success")));
    EXPECT_EQ(handedBack, QList<double> { 25.5 });
    delete open.data();

    // From here the simulator keeps its answers to this device back until the release, which
    // drives the next sheet into its timeout.
    ASSERT_TRUE(control(QStringLiteral("hold ") + kA9));
    SamplingIntervalSheet held(cmd, 1.0, kA9, [&](double s) { handedBack << s; });
    held.show();
    held.onConfirm();
    held.onConfirm(); // still waiting: nothing more goes out
    ASSERT_TRUE(toastShown(tr_("set_timeout")));
    // One command from the first sheet and one from this one; a second confirm that got through
    // would make three.
    EXPECT_EQ(commandsOf(kA9, 0x0F01).size(), 2);
    EXPECT_EQ(commandsOf(kA9, 0x0F01)[1].payload, QByteArray::fromHex("000AFFFFFFFFFF"));
    EXPECT_FALSE(held.isWaiting());
    // The first sheet's success toast is still recorded and would spoil the check that no success
    // is reported for the late answer.
    toasts.toasts.clear();
    ASSERT_TRUE(control(QStringLiteral("release ") + kA9));
    // Makes sure the released answer has had its chance to arrive; otherwise the absence of a
    // toast would prove nothing.
    ASSERT_TRUE(peers.settleSimulator(kA9));
    EXPECT_FALSE(toasts.texts().contains(tr_("set_success")));
    EXPECT_EQ(handedBack.size(), 1);
}

TEST_F(ThreePhasePanelLive, MarksPostTheRawCountsWithNullForAMissingSensorAndARefusalSaysWhy)
{
    ASSERT_TRUE(control(QStringLiteral("nosensor ") + kA9 + QStringLiteral(" c")));
    MeasuringPanelView a9(
        ThreePhaseACCollect::family(Model::A9), device(kA9), nullptr, PageServices::fromRegistry());
    // With this switch on, the mark is posted at once with an empty note, which is the empty
    // string passed to signBody() below.
    a9.core().setSettings(a9.core().settings().copyWith({ .markWithoutNote = true }));
    // Frames sent before the sensor was taken away may still come in, so this waits for a newest
    // entry that lacks acwdc but has acwda. The empty check must come first, because back() on an
    // empty list is undefined.
    ASSERT_TRUE(waitUntil([&] {
        if (a9.core().measurements().empty())
            return false;
        const auto* r
            = dynamic_cast<const ThreePhaseACMeasurement*>(a9.core().measurements().back().measurement.get());
        return r && !r->acwdc && r->acwda;
    }));
    a9.core().togglePause(); // the newest entry stays the one marked
    // Points into the entry held by the core, so it may be used only while that entry stays in the
    // list.
    const auto* marked
        = dynamic_cast<const ThreePhaseACMeasurement*>(a9.core().measurements().back().measurement.get());
    a9.markMeasurement();
    ASSERT_TRUE(waitUntil([&] { return fake->lastRequest("/v2/accj-3ph-a9/sign").has_value(); }));
    const auto sent = *fake->lastRequest("/v2/accj-3ph-a9/sign");
    EXPECT_EQ(sent.status, 200);
    // Comparing the dumped text covers all the fields at once against the body the family builds
    // for the same measurement.
    EXPECT_EQ(QString::fromStdString(sent.json.dump()),
        QString::fromStdString(
            ThreePhaseACCollect::family(Model::A9).signBody(kA9, *marked, QString()).dump()));
    ASSERT_EQ(sent.json.size(), 32u);
    EXPECT_TRUE(sent.json["acwdc"].is_null());
    EXPECT_EQ(sent.json["acwda"], *marked->acwda);

    MeasuringPanelView a8(
        ThreePhaseACCollect::family(Model::A8), device(kA8), nullptr, PageServices::fromRegistry());
    a8.core().setSettings(a8.core().settings().copyWith({ .markWithoutNote = true }));
    ASSERT_TRUE(waitUntil([&] { return !a8.core().measurements().empty(); }));
    // The refusal is in the reply's own code and message. It is served once, so the second mark
    // below is accepted.
    const nlohmann::ordered_json refusal { { "code", 1 }, { "msg", "busy" } };
    fake->service().addFault({ .path = "/v2/accj-3ph/sign", .replyBody = refusal, .times = 1 });
    a8.markMeasurement();
    ASSERT_TRUE(
        toastShown(tr_("mark_success_db_error").replace(QStringLiteral("@error"), QStringLiteral("busy"))));
    a8.markMeasurement();
    ASSERT_TRUE(waitUntil([&] {
        const auto last = fake->lastRequest("/v2/accj-3ph/sign");
        return last && last->status == 200;
    }));
    EXPECT_EQ(fake->lastRequest("/v2/accj-3ph/sign")->json.size(), 28u);
}

TEST_F(ThreePhasePanelLive, ADeviceSharedWithoutControlIsWatchedButNotCommanded)
{
    RecordingRouter router;
    // Shared, and without permission to control. The panel still sends its opening query, as the
    // wait below shows; only actions of the user are refused.
    MeasuringPanelView view(ThreePhaseACCollect::family(Model::A8), device(kA8, true, false), nullptr,
        PageServices::fromRegistry());
    ASSERT_TRUE(waitUntil([&] { return commandsOf(kA8, 0x0F06).size() == 1; }));
    view.showAcquisitionFrequencySettings();
    view.core().openNotificationSettings();
    view.openOtherSettings();
    auto* settings = qobject_cast<OtherSettingsPage*>(view.currentSubPage());
    ASSERT_NE(settings, nullptr);
    for (const char* key : { "set_current_transformer", "reset_total_energy", "firmware_update" })
        settings->activate(QString::fromLatin1(key));
    // Two refusals from the calls on the view and its core, and three from the settings entries,
    // make five. The checks after it show that no page was opened in spite of the toast.
    EXPECT_EQ(toasts.texts().count(tr_("device_share_permission_denied")), 5);
    EXPECT_TRUE(router.pushed.isEmpty());
    EXPECT_EQ(view.currentSubPage(), settings);
    settings->toggle(QStringLiteral("mark_no_remark"), true); // the switches are never guarded
    EXPECT_TRUE(view.core().settings().markWithoutNote);
    ASSERT_TRUE(waitUntil([&] { return !view.core().measurements().empty(); }));
}

// Other settings: the transformer page of the model (the A9's with the
// neutral transformer too), the energy reset, the marking switches, firmware.
TEST_F(ThreePhasePanelLive, OtherSettingsOpenTheTransformerPageOfTheModelAndTheEnergyReset)
{
    for (Model m : { Model::A8, Model::A9 }) {
        const QString id = m == Model::A9 ? kA9 : kA8;
        MeasuringPanelView view(
            ThreePhaseACCollect::family(m), device(id), nullptr, PageServices::fromRegistry());
        view.openOtherSettings();
        auto* settings = qobject_cast<OtherSettingsPage*>(view.currentSubPage());
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->entryKeys(),
            (QStringList { "set_current_transformer", "reset_total_energy", "mark_no_remark",
                "list_show_marked_only", "firmware_update" }));
        const qsizetype queries = commandsOf(id, 0x0F03).size();
        settings->activate(QStringLiteral("set_current_transformer"));
        auto* ct = qobject_cast<CurrentTransformerPage*>(view.currentSubPage());
        ASSERT_NE(ct, nullptr);
        EXPECT_EQ(ct->selectorCount(), m == Model::A9 ? 2 : 1);
        ASSERT_TRUE(waitUntil([&] { return commandsOf(id, 0x0F03).size() > queries; }));
        // The ratio is sent as two bytes, high byte first: 300 is 012C and 40 is 0028. Selector 1
        // exists only for the A9, hence the condition on the second call.
        ct->setRatio(0, 300);
        if (m == Model::A9)
            ct->setRatio(1, 40);
        ct->onConfirm();
        // Events run during this wait, so the device's answer may already be in when it ends. The
        // look of the waiting state is therefore checked only if the page is still saving.
        ASSERT_TRUE(waitUntil([&] { return !commandsOf(id, 0x0F01).isEmpty(); }));
        // While the answer is awaited: every control disabled, "Complete
        // Settings" greyed in the text colour at 50 % behind a ring of 20.
        if (ct->isSaving()) {
            // The ring stands in place of the label: the second of the two.
            QList<QPushButton*> buttons;
            // Only buttons that sit directly on the page body count; those nested deeper in other
            // controls are left out.
            for (QPushButton* b : ct->findChildren<QPushButton*>())
                if (b->parentWidget()->objectName() == QLatin1String("settingPageBody"))
                    buttons << b;
            ASSERT_EQ(buttons.size(), 2);
            QPushButton* confirm = buttons[1];
            EXPECT_FALSE(confirm->isEnabled());
            EXPECT_FALSE(ct->selector(0)->isEnabled());
            auto* ring = confirm->findChild<QWidget*>();
            ASSERT_NE(ring, nullptr);
            EXPECT_EQ(ring->size(), QSize(20, 20));
            ct->resize(1200, 800);
            const QImage shot = ct->grab().toImage();
            // Samples 40 pixels right of the button's centre. The ring is 20 wide and reaches only
            // 10 from the centre, so the point shows the button's plain fill.
            const QPoint at = confirm->mapTo(ct, QPoint(confirm->width() / 2 + 40, confirm->height() / 2));
            const QColor seen = shot.pixelColor(at);
            // The expected colour is the text colour at half strength laid over the page's
            // background, which is sampled 4 pixels left of the button. Taking both from the
            // running theme avoids a fixed colour.
            const QColor grey = composite(withAlpha(AppThemeExtension::current().textColor, 0.5),
                shot.pixelColor(confirm->mapTo(ct, QPoint(-4, confirm->height() / 2))));
            // The differences of the three channels are added up, so 24 allows about 8 for each.
            EXPECT_LE(std::abs(seen.red() - grey.red()) + std::abs(seen.green() - grey.green())
                    + std::abs(seen.blue() - grey.blue()),
                24)
                << seen.name().toStdString() << " " << grey.name().toStdString();
        }
        // The interval's two bytes are FFFF here because this page sets only ratios. Then come
        // 012C and one FF, which ends the A8's five bytes; the A9 adds 0028 and so has seven.
        EXPECT_EQ(commandsOf(id, 0x0F01).last().payload,
            m == Model::A9 ? QByteArray::fromHex("FFFF012CFF0028") : QByteArray::fromHex("FFFF012CFF"));
    }
    // A8 entries only for an A8 id.
    OtherSettingsPage::Args args;
    // An A9 id given to the A8 family: the page must go by the id as well as the family and leave
    // the transformer entry out.
    args.device = device(QStringLiteral("A9A1000001"));
    args.services = PageServices::fromRegistry();
    OtherSettingsPage mismatched(ThreePhaseACCollect::family(Model::A8), args);
    EXPECT_FALSE(mismatched.entryKeys().contains("set_current_transformer"));
}

TEST_F(ThreePhasePanelLive, EnergyResetSendsItsCommandAndALateAnswerStillCloses)
{
    // A QPointer, because the dialog may be deleted when it closes. The check after the answer
    // accepts either a deleted dialog or a hidden one, and deleting a null pointer does nothing.
    QPointer<EnergyZeroConfirmDialog> dialog
        = new EnergyZeroConfirmDialog(kA8, EnergyZeroConfirmDialog::kThreePhaseCommand);
    dialog->show();
    dialog->onConfirm();
    dialog->onConfirm(); // busy: one command
    ASSERT_TRUE(toastShown(tr_("total_energy_reset_success")));
    // The simulator's answer can come before the device client has seen the command.
    ASSERT_TRUE(peers.settle(kA8));
    ASSERT_EQ(commandsOf(kA8, 0x0F07).size(), 1);
    EXPECT_TRUE(commandsOf(kA8, 0x0F07)[0].payload.isEmpty());
    EXPECT_TRUE(!dialog || !dialog->isVisible());
    delete dialog.data();

    ASSERT_TRUE(control(QStringLiteral("hold ") + kA8));
    QPointer<EnergyZeroConfirmDialog> held
        = new EnergyZeroConfirmDialog(kA8, EnergyZeroConfirmDialog::kThreePhaseCommand);
    held->show();
    held->onConfirm();
    ASSERT_TRUE(toastShown(tr_("operation_timeout")));
    // The timeout only reports; the dialog has to stay open to take the late answer. This differs
    // from the sampling sheet, which ignores an answer after its timeout.
    ASSERT_TRUE(held);
    EXPECT_TRUE(held->isVisible());
    // The success toast of the first dialog is still recorded and would end the wait below before
    // the late answer had come.
    toasts.toasts.clear();
    ASSERT_TRUE(control(QStringLiteral("release ") + kA8));
    ASSERT_TRUE(toastShown(tr_("total_energy_reset_success")));
    EXPECT_TRUE(!held || !held->isVisible());
    delete held.data();
}

} // namespace three_phase_ac_panel_live_test
