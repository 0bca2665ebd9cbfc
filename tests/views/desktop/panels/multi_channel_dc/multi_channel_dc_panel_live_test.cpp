// The two-channel DC panel against real peers: a Mosquitto broker between the
// panel's live link and a device client standing in for the D7 collector, and
// the service stand-in for the daily energy and marks. Commands are checked
// byte for byte as the broker carried them.
#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "models/exceed_limit.h"
#include "platform/registry.h"
#include "services/device_frame.h"
#include "services/mqtt_message_service.h"
#include "support/coro.h"
#include "support/fake_service_fixture.h"
#include "support/live_peers.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "views/desktop/desktop_page_set.h"
#include "views/desktop/panels/measurement_panel_desktop_page.h"
#include "views/desktop/panels/multi_channel_dc/multi_channel_dc_collect_family.h"
#include "views/desktop/panels/multi_channel_dc/multi_channel_dc_collect_measurement_cards.h"
#include "views/desktop/panels/multi_channel_dc/multi_channel_dc_collect_panel_desktop_page.h"
#include "views/desktop/panels/multi_channel_dc/multi_channel_dc_energy_reset_dialog.h"
#include "views/desktop/panels/multi_channel_dc/set_voltage_current_range_page.h"
#include "widgets/panel/mark_note_dialog.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/other_settings_page.h"
#include "widgets/panel/panel_family.h"
#include "widgets/panel/sampling_interval_sheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace multi_channel_dc_panel_live_test
{

using namespace paneltest;
using testsupport::runTask;
using testsupport::waitUntil;

namespace
{

const QString kPhone = QStringLiteral("13800000001");
const QString kDevice = QStringLiteral("D7A1000001"); // the seed's D7 of that account

using Command = testsupport::LivePeers::Command;

// One measurement frame (0x1105) of both channels: mV, mA, 0.01 W, Wh, Wh.
QByteArray d7Payload(qint64 mv1, qint64 ma1 = 1500, qint64 p1 = 1800)
{
    // Five zero bytes come first, so channel 1 starts at offset 5. A channel takes 23 bytes, three
    // signed values of five and two counters of four, which makes the payload 51 bytes long.
    QByteArray b(5, 0);
    // A signed value is a sign byte, 1 for negative, and then its magnitude, not two's complement:
    // -800 mA goes out as 01 followed by 800 in four bytes.
    auto putSigned = [&](qint64 v) {
        b.append(char(v < 0 ? 1 : 0));
        DeviceFrame::put32(b, quint32(std::llabs(v)));
    };
    // Channel 1 takes the arguments; the defaults of 1.5 A and 18 W fit a voltage of 12 V. Channel
    // 2 is fixed at 24 V, -0.8 A and -19.2 W, so the negative sign is covered in every frame. The
    // energies are constants too, which lets tests expect totals such as 1.200.
    for (const auto& ch : { std::array<qint64, 5> { mv1, ma1, p1, 1200, 30 },
             std::array<qint64, 5> { 24000, -800, -1920, 800, 10 } }) {
        for (int i = 0; i < 3; ++i)
            putSigned(ch[size_t(i)]);
        // The energy counters have no sign byte, so they stay out of the loop above.
        DeviceFrame::put32(b, quint32(ch[3]));
        DeviceFrame::put32(b, quint32(ch[4]));
    }
    return b;
}

// Starts the peers anew for each test. A test then plays the device through reply() and reads what
// the panel sent through commands(). Pages and views are locals of the tests, so they are gone
// before TearDown resets the registry.
class MultiChannelPanelLive : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        // Toasts and labels are compared as English text, so the locale is set before any widget
        // is built.
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        testsupport::LivePeers::Options o;
        o.phone = kPhone;
        o.fakeService = true;
        o.devices = { kDevice };
        o.deviceClient = true;
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs with mqtt
        // and fake still null.
        ASSERT_TRUE(peers.start(o)) << peers.error();
        mqtt = &peers.mqtt();
        fake = &peers.fake();
        // This reading goes to the service before any page exists. Tests that need one in the
        // panel itself send it with reply(0x1105, ...).
        ASSERT_TRUE(peers.deliverToService(kDevice, 0x1105, d7Payload(12000)));
    }
    void TearDown() override { Registry::resetInstance(); }

    // A failed assertion in here leaves this helper but not the calling test, which runs on to its
    // next wait and fails there as well.
    void reply(int command, const QByteArray& payload = {})
    {
        ASSERT_TRUE(peers.reply(kDevice, command, payload));
    }
    // The list grows over the whole test, so an index such as commandsOf(0x1101)[1] means the
    // second such command since the test began, not since the last check.
    QList<Command> commands() const { return peers.commandsTo(kDevice); }
    QList<Command> commandsOf(int code) const
    {
        QList<Command> out;
        for (const Command& c : commands())
            if (c.code == code)
                out << c;
        return out;
    }
    // The count is a total, not an increase: after a first confirm a test has to wait for 2 to see
    // the second one.
    bool waitForCount(int code, int count, std::chrono::milliseconds bound = std::chrono::seconds(5))
    {
        return waitUntil([&] { return commandsOf(code).size() >= count; }, bound);
    }
    // Searches every toast still recorded, so a text that was shown before matches at once. Clear
    // toasts.toasts first when the same text is expected again. The tests also wait here for the
    // sheet's and the range page's timeout toasts, so those timeouts must run out within the 8 s
    // bound.
    bool toastShown(const QString& text, std::chrono::milliseconds bound = std::chrono::seconds(8))
    {
        return waitUntil([&] { return toasts.texts().contains(text); }, bound);
    }
    DeviceModel d7Device(bool shared = false, bool allowControl = false)
    {
        DeviceModel d = dcDevice(kDevice, QStringLiteral("Roof D7"));
        d.isShared = shared;
        d.allowControl = allowControl;
        return d;
    }

    testsupport::LivePeers peers;
    testsupport::ToastRecorder toasts;
    // Both pointers borrow objects owned by peers and are set once it has started.
    testsupport::FakeServiceFixture* fake = nullptr;
    MqttMessageService* mqtt = nullptr;
};

}

TEST_F(MultiChannelPanelLive, DispatchOpensTheD7PanelWhichQueriesRangesThenTheIntervalAndAsksTheEnergyOnce)
{
    const PageFactory& row = *DesktopPageSet::resolve(PageKind::LivePanel, QStringLiteral("D7"));
    EXPECT_EQ(row.pageClass, "MultiChannelDCCollectPanelDesktopPage");
    EXPECT_EQ(row.panelFamily, &MultiChannelDCCollect::family());

    RecordingRouter router;
    DeviceModel withLimits = d7Device();
    ExceedLimitV2 limits; // the seed's: 功率1 at most 10 W
    limits.deviceId = kDevice;
    // The limit is in mW while the frame's power is in 0.01 W: 10000 is 10 W, and the frame's 1800
    // is 18 W.
    limits.channels = { ExceedLimitChannel { "功率1", 12, true, 10000, false, 0 } };
    withLimits.exceedLimitV2 = limits;
    // The page's constructor is given no device. It comes from the route's argument, which
    // therefore has to be set before the page is built.
    router.argument = QVariant::fromValue(withLimits);
    MeasurementPanelDesktopPage page(PageServices::fromRegistry());
    auto* d7 = qobject_cast<MultiChannelDCCollectPanelDesktopPage*>(page.content());
    ASSERT_NE(d7, nullptr);
    MeasuringPanelView* view = d7->panel();

    // Nothing has been answered yet, so both queries go out without the second waiting for a reply
    // to the first.
    ASSERT_TRUE(waitUntil([&] { return commands().size() >= 2; }));
    const QList<Command> sent = commands();
    EXPECT_EQ(sent[0].code, 0x1103);
    EXPECT_TRUE(sent[0].payload.isEmpty());
    EXPECT_EQ(sent[1].code, 0x0A03);
    EXPECT_TRUE(sent[1].payload.isEmpty());

    ASSERT_TRUE(waitUntil([&] { return view->core().dailyEnergy().today.has_value(); }));
    EXPECT_EQ(fake->requestsTo("/v2/dccj-multi/daily-energy").size(), 1u);
    auto* cards = view->findChild<MultiChannelDCCollectMeasurementCards*>();
    ASSERT_NE(cards, nullptr);
    reply(0x1105, d7Payload(12000));
    ASSERT_TRUE(waitUntil([&] { return !view->core().measurements().empty(); }));
    // The first two figures are the service's daily energy and the third is the frame's own
    // counter, 1200 Wh as 1.200. They arrive by separate ways, so the check waits until all three
    // are in place.
    ASSERT_TRUE(waitUntil([&] {
        return cards->energyTexts(0, MultiChannelDCCollectMeasurementCards::Forward)
            == QStringList { "1.650", "3.200", "1.200" };
    }));
    EXPECT_EQ(cards->energyTexts(1, MultiChannelDCCollectMeasurementCards::Reverse),
        (QStringList { "0.000", "0.012", "0.010" }));
    // The lines' labels are Chinese words looked up as keys the table lacks:
    // they read as written in English too.
    QStringList labels;
    // The colon and the value together pick out the one energy line for today of channel 1
    // forward.
    for (const QLabel* l : cards->findChildren<QLabel*>())
        if (l->text().contains(QStringLiteral(": ")) && l->text().endsWith(QStringLiteral("1.650")))
            labels << l->text();
    EXPECT_EQ(labels, QStringList { QString::fromUtf8("今日: 1.650") });
    // The seed's 功率1 upper limit of 10 W is crossed by 18 W.
    EXPECT_TRUE(cards->channelExceeded(0));
    // The device has a limit for channel 1 alone, so channel 2 has nothing to cross.
    EXPECT_FALSE(cards->channelExceeded(1));

    // The first two bytes are the interval in tenths of a second: 0x0019 is 25, so 2.5 s. The
    // other eight bytes belong to the two channels' ranges and are FF here.
    reply(0x1104, QByteArray::fromHex("0019FFFFFFFFFFFFFFFF"));
    ASSERT_TRUE(waitUntil([&] { return view->core().samplingIntervalReceived(); }));
    EXPECT_EQ(view->core().samplingInterval(), 2.5);
}

TEST_F(MultiChannelPanelLive, SheetSendsTheIntervalWithEightFFAndWaitsForTheReply)
{
    const SamplingCommand& cmd = MultiChannelDCCollect::family().sampling;
    QList<double> handedBack;
    auto* sheet = new SamplingIntervalSheet(cmd, 30.0, kDevice, [&](double s) { handedBack << s; });
    // The sheet may delete itself once the reply is in. The guarded pointer is null in that case,
    // and the delete further down then does nothing.
    QPointer<SamplingIntervalSheet> guard(sheet);
    sheet->show();
    EXPECT_EQ(sheet->titleText(), "Sample Rate：30.0S");
    EXPECT_EQ(sheet->slider()->value(), sheet->slider()->minimum()); // above 10 s: at 1 s
    EXPECT_EQ(sheet->slider()->maximum() - sheet->slider()->minimum(), 9); // steps of 1 s
    sheet->slider()->setValue(sheet->slider()->maximum());
    EXPECT_EQ(sheet->frequency(), 10.0);
    sheet->onConfirm();
    ASSERT_TRUE(waitForCount(0x1101, 1));
    // 10 s is 100 tenths, 0x0064. The sheet shares command 0x1101 with the range page: it fills
    // the first two bytes and puts FF in the range fields, while the range page does the reverse.
    EXPECT_EQ(commandsOf(0x1101)[0].payload, QByteArray::fromHex("0064FFFFFFFFFFFFFFFF"));
    reply(0x1102);
    ASSERT_TRUE(toastShown("Setting successful"));
    // The callback has run once, with the interval that was sent.
    EXPECT_EQ(handedBack, QList<double> { 10.0 });
    delete guard.data();

    // Typed 6000 s goes out as 60000 tenths; 0 and 6001 stay in the sheet.
    SamplingIntervalSheet typed(cmd, 1.0, kDevice, {});
    typed.show();
    typed.setManualInput(true);
    for (const char* bad : { "0", "6001" }) {
        typed.onTextChanged(QString::fromLatin1(bad));
        typed.onConfirm();
        EXPECT_TRUE(toasts.texts().contains("Out of range, enter 1-6000 seconds")) << bad;
        EXPECT_FALSE(typed.isWaiting()) << bad;
    }
    typed.onTextChanged(QStringLiteral("6000"));
    typed.onConfirm();
    ASSERT_TRUE(waitForCount(0x1101, 2));
    // 60000 is 0xEA60, which fits the two bytes only as an unsigned number. That it is the second
    // command also shows that neither 0 nor 6001 was sent.
    EXPECT_EQ(commandsOf(0x1101)[1].payload, QByteArray::fromHex("EA60FFFFFFFFFFFFFFFF"));
}

TEST_F(MultiChannelPanelLive, SheetTimesOutAndALateReplyChangesNothing)
{
    QList<double> handedBack;
    SamplingIntervalSheet sheet(
        MultiChannelDCCollect::family().sampling, 1.0, kDevice, [&](double s) { handedBack << s; });
    sheet.show();
    sheet.onConfirm();
    ASSERT_TRUE(waitForCount(0x1101, 1));
    EXPECT_EQ(commandsOf(0x1101)[0].payload, QByteArray::fromHex("000AFFFFFFFFFFFFFFFF"));
    // No reply is given, so the sheet's own timeout has to end the wait.
    ASSERT_TRUE(toastShown("Operation timeout, please retry"));
    EXPECT_FALSE(sheet.isWaiting());
    reply(0x1102);
    // The late reply must have been handled before its effects are ruled out; without this wait
    // the two checks below would pass simply by being early.
    ASSERT_TRUE(peers.settleReplies(kDevice));
    EXPECT_FALSE(toasts.texts().contains("Setting successful"));
    EXPECT_TRUE(handedBack.isEmpty());
}

// Each channel's labels read as words in English and run together in Chinese.
TEST_F(MultiChannelPanelLive, TheRangePageNamesEachChannelsLabelsAsTheLanguageWritesThem)
{
    const struct {
        const char* locale;
        QStringList labels;
    } cases[] = {
        { "en_US", { "Ch1 Voltage Range", "Ch1 Shunt Current", "Ch2 Voltage Range", "Ch2 Shunt Current" } },
        { "zh_CN", { "通道1电压量程", "通道1分流器电流", "通道2电压量程", "通道2分流器电流" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // The locale is switched before the page is built, so its labels are made in that
        // language.
        AppTranslations::setLocale(QLocale(QString::fromLatin1(c.locale)));
        SetVoltageCurrentRangePage page(kDevice, nullptr, PageServices::fromRegistry());
        page.resize(1200, 800);
        page.show();
        QStringList shown;
        // Hidden labels are left out, which is why the page has to be shown first.
        for (const QLabel* l : page.findChildren<QLabel*>())
            if (l->isVisible())
                shown << l->text();
        for (const QString& label : c.labels)
            EXPECT_TRUE(shown.contains(label))
                << label.toStdString() << " among " << shown.join('|').toStdString();
    }
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
}

TEST_F(MultiChannelPanelLive, RangePageQueriesAtOpeningSendsTheFourFieldsAndClosesOnItsAcknowledgement)
{
    SetVoltageCurrentRangePage page(kDevice, nullptr, PageServices::fromRegistry());
    ASSERT_TRUE(waitUntil([&] { return commands().size() >= 2; }));
    EXPECT_EQ(commands()[0].code, 0x1103);
    EXPECT_EQ(commands()[1].code, 0x1106);

    // Before any reply: 1000 V and 20 A on both channels.
    page.onConfirm();
    ASSERT_TRUE(waitForCount(0x1101, 1));
    // After FFFF for the interval each channel has four bytes: the range code, the shunt rating in
    // two bytes and a zero. Here that is code 0 and 0x0014, 20 A, twice.
    EXPECT_EQ(commandsOf(0x1101)[0].payload, QByteArray::fromHex("FFFF0000140000001400"));
    EXPECT_TRUE(page.isSaving());
    page.onQuery(); // refused while submitting
    // A reply while submitting sets the fields and keeps the wait.
    reply(0x1104, QByteArray::fromHex("000A010BB8000002EE00"));
    ASSERT_TRUE(toastShown("Received device response"));
    EXPECT_TRUE(page.isSaving());
    EXPECT_EQ(page.channel(0).rangeCode, 1);
    // 0x0BB8 is 3000, and channel 2's 0x02EE is 750.
    EXPECT_EQ(page.channel(0).shuntAmps, 3000);
    EXPECT_EQ(page.channel(1).shuntAmps, 750);
    EXPECT_FALSE(page.rangeBox(0)->isEnabled());
    // The one query is that of the opening, so onQuery() above sent nothing.
    EXPECT_EQ(commandsOf(0x1103).size(), 1);
    bool closed = false;
    // The page asks to be closed and leaves the closing to its owner. Nothing here destroys it, so
    // the same page serves the steps below.
    QObject::connect(&page, &DeviceSettingPage::closeRequested, [&] { closed = true; });
    reply(0x1102);
    ASSERT_TRUE(toastShown("Setting successful"));
    EXPECT_TRUE(closed);
    EXPECT_FALSE(page.isSaving());

    // A rating outside the list reads 20 A; an unknown range code is kept and sent back.
    toasts.toasts.clear();
    reply(0x1104, QByteArray::fromHex("000A0700190001001900"));
    ASSERT_TRUE(toastShown("Received device response"));
    EXPECT_EQ(page.channel(0).rangeCode, 7);
    EXPECT_EQ(page.rangeBox(0)->currentIndex(), -1);
    // 0x0019 is 25 A, which is not in the list.
    EXPECT_EQ(page.channel(0).shuntAmps, 20);
    EXPECT_EQ(page.shuntBox(1)->currentText(), "20A/75mV");
    page.selectRange(1, 0);
    page.selectShunt(1, 750);
    page.onConfirm();
    ASSERT_TRUE(waitForCount(0x1101, 2));
    // Channel 1 goes out with the unknown code 07 but with 20 A (0x0014) in place of the 25 A it
    // was sent. Channel 2 carries the new choice, code 0 and 750 A.
    EXPECT_EQ(commandsOf(0x1101)[1].payload, QByteArray::fromHex("FFFF070014000002EE00"));
    ASSERT_TRUE(toastShown("Setting timed out, please retry"));
    EXPECT_FALSE(page.isSaving());
    // An acknowledgement with nothing pending is ignored.
    toasts.toasts.clear();
    reply(0x1102);
    ASSERT_TRUE(peers.settleReplies(kDevice));
    EXPECT_FALSE(toasts.texts().contains("Setting successful"));
}

TEST_F(MultiChannelPanelLive, EnergyResetSendsTheMasksWithoutWaitingAndTheSettingsPageToastsTheAnswer)
{
    using D = MultiChannelDCEnergyResetDialog;
    struct Case {
        QList<bool> ticked;
        QList<int> payload;
    };
    // Each channel has two bytes with its mask in the second. Its first box adds 1 and its second
    // adds 2, so both ticked give 3, and the fourth box alone gives 0, 0, 0, 2.
    for (const Case& c : { Case { { false, false, false, false }, { 0, 0, 0, 0 } },
             Case { { true, true, true, true }, { 0, 3, 0, 3 } },
             Case { { false, false, false, true }, { 0, 0, 0, 2 } },
             Case { { true, false, false, false }, { 0, 1, 0, 0 } } })
        EXPECT_EQ(D::payload(c.ticked), c.payload);

    OtherSettingsPage::Args args;
    args.device = d7Device();
    args.services = PageServices::fromRegistry();
    // This page is never shown, but it must be alive when 0x1108 arrives, because it is the one
    // that toasts the answer; the dialog has closed by then.
    OtherSettingsPage settings(MultiChannelDCCollect::family(), args);
    EXPECT_EQ(settings.entryKeys(),
        (QStringList { "set_voltage_current_range", "reset_total_energy", "mark_no_remark",
            "list_show_marked_only", "firmware_update" }));
    // The dialog deletes itself when it closes.
    QPointer<D> dialog = new D(kDevice);
    dialog->show();
    dialog->setTicked(D::Channel2Reverse, true);
    dialog->onConfirm();
    // Checked right after onConfirm(), before any reply exists. The dialog may be hidden or
    // already deleted, and both count as closed.
    EXPECT_TRUE(!dialog || !dialog->isVisible());
    ASSERT_TRUE(waitForCount(0x1107, 1));
    EXPECT_EQ(commandsOf(0x1107)[0].payload, QByteArray::fromHex("00000002"));
    reply(0x1108);
    ASSERT_TRUE(toastShown("Energy reset successful"));

    // With the broker down the dialog says so and closes all the same.
    mqtt->disconnect();
    QPointer<D> offline = new D(kDevice);
    offline->show();
    offline->onConfirm();
    EXPECT_TRUE(!offline || !offline->isVisible());
    // The failure is reported inside onConfirm(), so no wait is needed.
    EXPECT_TRUE(toasts.texts().contains("MQTT not ready or send failed"));
    delete offline.data();
}

TEST_F(MultiChannelPanelLive, MarkPostsTheTwelveRawValuesAndARefusalToastsItsReason)
{
    MeasuringPanelView view(
        MultiChannelDCCollect::family(), d7Device(), nullptr, PageServices::fromRegistry());
    reply(0x1105, d7Payload(12000, 1500, 150000));
    ASSERT_TRUE(waitUntil([&] { return !view.core().measurements().empty(); }));
    // With this setting on, the mark is made without asking for a note, and the request carries an
    // empty sign.
    view.core().setSettings(view.core().settings().copyWith({ .markWithoutNote = true }));
    view.markMeasurement();
    // The reading is marked at once, before the service has answered.
    EXPECT_TRUE(view.core().measurements().back().isMarked);
    ASSERT_TRUE(waitUntil([&] { return fake->lastRequest("/v2/dccj-multi/sign").has_value(); }));
    const auto sent = *fake->lastRequest("/v2/dccj-multi/sign");
    // Compared as text, so the order of the keys counts too. The values are the frame's raw
    // integers: the power stays 150000 and is not turned into 1500 W.
    EXPECT_EQ(sent.json.dump(),
        R"({"device_id":"D7A1000001","dcv1":12000,"dca1":1500,"dcp1":150000,"forward1":1200,"reverse1":30,)"
        R"("dcv2":24000,"dca2":-800,"dcp2":-1920,"forward2":800,"reverse2":10,"sign":""})");
    EXPECT_EQ(sent.status, 200);

    struct Case {
        nlohmann::ordered_json reply;
        QString toast;
    };
    // The reason is taken from message before msg, and with neither present the toast ends after
    // the colon.
    const QList<Case> cases {
        { { { "code", 1 }, { "msg", "busy" } }, "Marked, but saving to the cloud failed: busy" },
        { { { "code", 1 }, { "message", "full" }, { "msg", "x" } },
            "Marked, but saving to the cloud failed: full" },
        { { { "code", 1 } }, "Marked, but saving to the cloud failed: " },
    };
    for (const Case& c : cases) {
        // The fault serves one request and is then used up, so it has to be added again for each
        // case.
        fake->service().addFault({ .path = "/v2/dccj-multi/sign", .replyBody = c.reply, .times = 1 });
        toasts.toasts.clear();
        view.markMeasurement();
        ASSERT_TRUE(toastShown(c.toast)) << c.toast.toStdString();
    }
    // An HTTP error gets a toast of its own, without a reason from the service.
    fake->service().addFault({ .path = "/v2/dccj-multi/sign", .status = 500, .times = 1 });
    toasts.toasts.clear();
    view.markMeasurement();
    ASSERT_TRUE(toastShown(tr_("mark_success_db_exception")));
}

TEST_F(MultiChannelPanelLive, ASharedDeviceWithoutControlGetsTheFamilyGuardEverywhere)
{
    const QString guard = "Shared device permissions are not controllable, this operation is not allowed";
    RecordingRouter router;
    MeasuringPanelView view(
        MultiChannelDCCollect::family(), d7Device(true, false), nullptr, PageServices::fromRegistry());
    view.showAcquisitionFrequencySettings();
    view.core().openNotificationSettings();
    // The count is exact: one toast for each refused action, and none doubled.
    EXPECT_EQ(toasts.texts().count(guard), 2);
    EXPECT_TRUE(router.pushed.isEmpty());
    view.openOtherSettings();
    auto* settings = qobject_cast<OtherSettingsPage*>(view.currentSubPage());
    ASSERT_NE(settings, nullptr);
    for (const char* key : { "set_voltage_current_range", "reset_total_energy", "firmware_update" })
        settings->activate(QString::fromLatin1(key));
    // Opening the settings was not refused. The three entries add three toasts to the two above.
    EXPECT_EQ(toasts.texts().count(guard), 5);
    EXPECT_EQ(qobject_cast<OtherSettingsPage*>(view.currentSubPage()), settings);
    settings->toggle("list_show_marked_only", true); // the switches are never guarded
    EXPECT_TRUE(settings->settings().listOnlyMarked);

    // With control granted the range page opens over the settings.
    MeasuringPanelView allowed(
        MultiChannelDCCollect::family(), d7Device(true, true), nullptr, PageServices::fromRegistry());
    allowed.openOtherSettings();
    qobject_cast<OtherSettingsPage*>(allowed.currentSubPage())->activate("set_voltage_current_range");
    EXPECT_NE(qobject_cast<SetVoltageCurrentRangePage*>(allowed.currentSubPage()), nullptr);
}

} // namespace multi_channel_dc_panel_live_test
