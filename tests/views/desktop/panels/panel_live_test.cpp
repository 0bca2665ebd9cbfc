// The DC collector panel against real peers: a Mosquitto broker between the
// panel's live link and a device client standing in for the collector, and
// the service stand-in for marks. Commands are checked byte for byte as the
// broker carried them; replies and their absence drive the sheets and pages.
#include "panel_test_helpers.h"

#include "controllers/panel/families/battery_pack/series_count_model.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/sampling_interval_model.h"
#include "platform/registry.h"
#include "services/api_service.h"
#include "services/device_frame.h"
#include "services/mqtt_message_service.h"
#include "support/coro.h"
#include "support/fake_service_fixture.h"
#include "support/live_peers.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "views/desktop/panels/ac_shared/energy_zero_confirm_dialog.h"
#include "views/desktop/panels/battery_pack/batt_collect_family.h"
#include "views/desktop/panels/battery_pack/batt_series_settings_page.h"
#include "views/desktop/panels/dc/dc_collect_family.h"
#include "views/desktop/panels/dc/dc_collect_measure_offset_page.h"
#include "views/desktop/panels/dc/dc_collect_panel_desktop_page.h"
#include "views/desktop/panels/dc/set_dccj_samp_r_desktop_page.h"
#include "views/desktop/panels/measurement_panel_desktop_page.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/net_info_dialog.h"
#include "widgets/panel/command_confirm_dialog.h"
#include "widgets/panel/device_setting_page.h"
#include "widgets/panel/mark_note_dialog.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/panel_family.h"
#include "widgets/panel/panel_top_bar.h"
#include "widgets/panel/reading_table_model.h"
#include "widgets/panel/sampling_interval_sheet.h"
#include "widgets/panel/zero_confirm_dialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace panel_live_test
{

using namespace paneltest;
using testsupport::runTask;
using testsupport::waitUntil;

namespace
{

const QString kPhone = QStringLiteral("13800000001");
const QString kDevice = QStringLiteral("D4A1000001"); // the seed's D4 of that account

using Command = testsupport::LivePeers::Command;

// Starts the peers anew for each test and gives short names to sending replies, waiting for
// commands and waiting for toasts. Tests compare what the device received with literal bytes, then
// answer as the device or stay silent.
class PanelLive : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Drops the services of an earlier test before the peers start.
        Registry::resetInstance();
        // The tests compare toasts and titles with English wording.
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        testsupport::LivePeers::Options o;
        o.phone = kPhone;
        o.devices = { kDevice };
        o.deviceClient = true;
        // A fatal failure in SetUp makes googletest skip the test body, so tests may rely on
        // running peers and on a valid mqtt pointer.
        ASSERT_TRUE(peers.start(o)) << peers.error();
        mqtt = &peers.mqtt();
        // The service's own subscription is on its way: a reading must come through first.
        ASSERT_TRUE(peers.deliverToService(kDevice, 0x0A05, dcPayload(1000000)));
    }
    // Runs before the fixture's members are destroyed, so the registry is emptied while the peers
    // still exist.
    void TearDown() override { Registry::resetInstance(); }

    // Publishes one frame as the device.
    void reply(int command, const QByteArray& payload = {})
    {
        // ASSERT returns from this helper alone. The calling test is marked as failed but goes on
        // to its next line.
        ASSERT_TRUE(peers.reply(kDevice, command, payload));
    }
    static QByteArray dcPayload(quint32 uv) { return dcFramePayload(uv); }
    // The commands the device has received so far, decoded.
    QList<Command> commands() const { return peers.commandsTo(kDevice); }
    // Gives an empty optional when the command does not arrive within the bound, so callers assert
    // the result before they read its payload.
    std::optional<Command> waitForCommand(int code, std::chrono::milliseconds bound = std::chrono::seconds(5))
    {
        return peers.waitForCommand(kDevice, code, bound);
    }
    // Matches a toast's whole text, not a part of it. Toasts recorded earlier count as well, so a
    // test that expects the same text again has to clear the recorder first. The default of 8 s
    // leaves room for a 5 s time-out.
    bool toastShown(const QString& text, std::chrono::milliseconds bound = std::chrono::seconds(8))
    {
        return waitUntil([&] { return toasts.texts().contains(text); }, bound);
    }

    testsupport::LivePeers peers;
    testsupport::ToastRecorder toasts;
    // Borrowed from the peers, set in SetUp once they have started.
    MqttMessageService* mqtt = nullptr;
};

}

TEST_F(PanelLive, OpeningQueriesTheDeviceAndShowsLiveReadingsAndItsInterval)
{
    RecordingRouter router;
    // The page's constructor is not given a device, so the router's argument has to be in place
    // before the page is built.
    router.argument = QVariant::fromValue(dcDevice(kDevice));
    MeasurementPanelDesktopPage page(PageServices::fromRegistry());
    auto* dc = qobject_cast<DCCollectPanelDesktopPage*>(page.content());
    ASSERT_NE(dc, nullptr);
    MeasuringPanelView* view = dc->panel();

    // Waits for both opening queries before taking a copy of the list; their order, 0x0A03 before
    // 0x0A06, is part of what is checked.
    ASSERT_TRUE(waitUntil([&] { return commands().size() >= 2; }));
    const QList<Command> sent = commands();
    EXPECT_EQ(sent[0].code, 0x0A03);
    EXPECT_TRUE(sent[0].payload.isEmpty());
    EXPECT_EQ(sent[1].code, 0x0A06);
    EXPECT_TRUE(sent[1].payload.isEmpty());

    // The interval travels in tenths of a second: 0x0019 is 25, shown as "2.5s" in the status
    // text.
    reply(0x0A04, QByteArray::fromHex("0019"));
    for (quint32 uv : { 1500000u, 2500000u, 3500000u })
        reply(0x0A05, dcPayload(uv));
    ASSERT_TRUE(waitUntil([&] { return view->core().measurements().size() >= 3; }));
    // Waited for separately, since the list may take up the readings later than the core does.
    ASSERT_TRUE(waitUntil([&] { return view->listModel()->rowCount() >= 3; }, std::chrono::seconds(3)));
    // Row 0 holds the newest reading: 3500000, the last one sent, appears as "3.500".
    EXPECT_EQ(view->listModel()->data(view->listModel()->index(0, 1), Qt::DisplayRole).toString(), "3.500");
    EXPECT_TRUE(view->statusText().contains("2.5s")) << view->statusText().toStdString();
    EXPECT_FALSE(view->chart()->isEmpty());

    // Pausing drops what arrives; closing sends nothing more.
    view->core().togglePause();
    // The order of these two replies matters. The interval, 0x000A for 1.0 s, is sent after the
    // reading, so once it has been taken over the reading has been through too, and a count still
    // at 3 means it was dropped. It also shows that a paused panel keeps accepting intervals.
    reply(0x0A05, dcPayload(9000000));
    reply(0x0A04, QByteArray::fromHex("000A"));
    ASSERT_TRUE(waitUntil([&] { return view->core().samplingInterval() == 1.0; }));
    EXPECT_EQ(view->core().measurements().size(), 3u);
}

TEST_F(PanelLive, SamplingSheetSendsTheIntervalAndHandsBackTheIntervalItShows)
{
    QList<double> handedBack;
    auto* sheet = new SamplingIntervalSheet(
        DCCollect::family().sampling, 2.5, kDevice, [&](double s) { handedBack << s; });
    // The sheet may be deleted once it closes. The QPointer turns null in that case, and the
    // delete at the end of the test then does nothing.
    QPointer<SamplingIntervalSheet> guard(sheet);
    sheet->show();
    // Typed mode shows 3 for 2.5 s; confirming it unedited sends 30 tenths and
    // hands back the 2.5 s that the title still shows.
    sheet->setManualInput(true);
    EXPECT_EQ(sheet->typedText(), "3");
    EXPECT_EQ(sheet->titleText(), "Set Acquisition Rate: 2.5 seconds");
    sheet->onConfirm();
    EXPECT_TRUE(sheet->isWaiting());
    const auto sent = waitForCommand(0x0A01);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->payload, QByteArray::fromHex("001E"));
    sheet->onConfirm(); // a second confirm while waiting sends nothing
    reply(0x0A02);
    ASSERT_TRUE(toastShown("Settings saved successfully"));
    // Exactly one entry, so the callback ran once.
    EXPECT_EQ(handedBack, QList<double> { 2.5 });
    EXPECT_FALSE(sheet->isVisible());
    // Counts the interval commands among everything the device received. Had the second confirm
    // sent a frame, the count would be 2.
    int count = 0;
    for (const Command& c : commands())
        count += c.code == 0x0A01;
    EXPECT_EQ(count, 1);
    delete guard.data();
}

// Runs the same exchange with the family's flag off and on. The acknowledged interval is taken
// over both times; the flag decides just whether it counts as reported by the device.
TEST_F(PanelLive, AConfirmedIntervalCountsAsReportedOnlyWhereTheFamilySaysSo)
{
    RecordingRouter router;
    for (const bool sets : { false, true }) {
        // A changed copy of the family, so the setting stays within this pass.
        PanelFamily family = DCCollect::family();
        family.sampling.confirmSetsIntervalReceived = sets;
        MeasuringPanelView view(family, dcDevice(kDevice), nullptr, PageServices::fromRegistry());
        view.showAcquisitionFrequencySettings();
        auto* sheet = view.findChild<SamplingIntervalSheet*>();
        ASSERT_NE(sheet, nullptr);
        sheet->onSliderChanged(2.0);
        sheet->onConfirm();
        ASSERT_TRUE(waitForCommand(0x0A01));
        reply(0x0A02);
        ASSERT_TRUE(waitUntil([&] { return view.core().samplingInterval() == 2.0; })) << sets;
        // The device here never reports its interval by itself.
        EXPECT_EQ(view.core().samplingIntervalReceived(), sets);
    }
}

TEST_F(PanelLive, TheConnectionBlockOpensTheNetworkInformationOfTheDevice)
{
    RecordingRouter router;
    MeasuringPanelView view(DCCollect::family(), dcDevice(kDevice), nullptr, PageServices::fromRegistry());
    auto* block = view.topBar()->findChild<QPushButton*>(QStringLiteral("connectionBlock"));
    ASSERT_NE(block, nullptr);
    // The router over its caption.
    EXPECT_EQ(view.topBar()->connectionText(), "⌂\nMAC IP");
    block->click();
    auto* dialog = view.findChild<NetInfoDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->titleText(), "MAC IP");
    // Loading has to end here although the test itself sends no reply for the dialog.
    EXPECT_TRUE(waitUntil([&] { return !dialog->isLoading(); }));
    dialog->reject();
}

TEST_F(PanelLive, SamplingSheetTimesOutWithoutAConfirmation)
{
    QList<double> handedBack;
    SamplingIntervalSheet sheet(
        DCCollect::family().sampling, 1.0, kDevice, [&](double s) { handedBack << s; });
    sheet.show();
    sheet.onSliderChanged(2.5);
    sheet.onConfirm();
    const auto sent = waitForCommand(0x0A01);
    ASSERT_TRUE(sent);
    // 2.5 s are sent as 25 tenths, 0x0019.
    EXPECT_EQ(sent->payload, QByteArray::fromHex("0019"));
    ASSERT_TRUE(toastShown("Set timeout, please retry"));
    EXPECT_FALSE(sheet.isWaiting());
    EXPECT_TRUE(handedBack.isEmpty());
    // A late confirmation finds nothing pending.
    reply(0x0A02);
    mqtt->getParameterStream(kDevice); // the stream exists: the reply is delivered
    // The empty list below proves something just because the late reply has been delivered by
    // then.
    ASSERT_TRUE(peers.settleReplies(kDevice));
    EXPECT_TRUE(handedBack.isEmpty());
}

TEST_F(PanelLive, ZeroDialogWaitsForItsOwnAcknowledgement)
{
    ZeroConfirmDialog dialog(kDevice, ZeroConfirmDialog::dcCommands());
    dialog.show();
    dialog.onConfirmZero();
    EXPECT_TRUE(dialog.isBusy());
    // The second operation is blocked while the first is pending, so the two cannot overlap.
    EXPECT_FALSE(dialog.resetButton()->isEnabled());
    const auto sent = waitForCommand(0x0A07);
    ASSERT_TRUE(sent);
    EXPECT_TRUE(sent->payload.isEmpty());
    reply(0x0A0E); // the other operation's acknowledgement
    // Without this wait the dialog might still look busy simply because the foreign reply had not
    // arrived yet.
    ASSERT_TRUE(peers.settleReplies(kDevice));
    EXPECT_TRUE(dialog.isBusy());
    reply(0x0A08);
    ASSERT_TRUE(toastShown("Zero success"));
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(PanelLive, ResetZeroWithoutAReplyTimesOut)
{
    ZeroConfirmDialog dialog(kDevice, ZeroConfirmDialog::dcCommands());
    dialog.show();
    dialog.onResetZero();
    ASSERT_TRUE(waitForCommand(0x0A0D));
    ASSERT_TRUE(toastShown("Operation timeout, please retry"));
    EXPECT_FALSE(dialog.isBusy());
    EXPECT_TRUE(dialog.isVisible());
    // A late acknowledgement still closes the dialog.
    reply(0x0A0E);
    // In contrast to the command confirm dialog further down, a time-out here ends the busy state
    // but not the listening.
    ASSERT_TRUE(toastShown("Reset zero success"));
}

TEST_F(PanelLive, ClosingTheZeroDialogWhileWaitingSilencesItsReply)
{
    ZeroConfirmDialog dialog(kDevice, ZeroConfirmDialog::dcCommands());
    dialog.show();
    dialog.onConfirmZero();
    ASSERT_TRUE(waitForCommand(0x0A07));
    dialog.reject();
    // A listener of the test's own proves that the reply reached this process. Without it, a
    // missing toast could just as well mean that nothing had arrived.
    int delivered = 0;
    Subscription s = mqtt->getParameterStream(kDevice)->listen([&](const QVariantMap&) { ++delivered; });
    reply(0x0A08);
    ASSERT_TRUE(waitUntil([&] { return delivered > 0; }));
    EXPECT_FALSE(toasts.texts().contains("Zero success"));
}

// With the broker stopped nothing leaves, yet every sheet, dialog and page
// waits as for a silent device: busy from the click with no toast, then its
// time-out's toast and ready for another try.
TEST_F(PanelLive, WithTheBrokerStoppedEverySheetAndDialogWaitsOutItsTimeOut)
{
    peers.broker().stop();
    // The client notices the stopped broker with a delay, and confirming before that would test a
    // live link.
    ASSERT_TRUE(waitUntil([&] { return !mqtt->isConnected(); }));
    constexpr int kShort = 300;
    // Must be called straight after the confirm: it first expects the busy state and no toast,
    // then waits for the end. It expects exactly one error toast, other than the refusal text, and
    // clears the recorder for the next control. The 8 s bound also covers the energy reset, whose
    // time is not shortened.
    const auto endsInTimeout = [&](const std::function<bool()>& busy) {
        EXPECT_TRUE(busy());
        EXPECT_TRUE(toasts.texts().isEmpty()) << toasts.texts().join(' ').toStdString();
        EXPECT_TRUE(waitUntil([&] { return !busy(); }, std::chrono::seconds(8)));
        ASSERT_EQ(toasts.toasts.size(), 1);
        EXPECT_EQ(toasts.toasts[0].first, ToastUtil::Kind::Error);
        EXPECT_NE(toasts.toasts[0].second, QStringLiteral("Send failed: Not connected"));
        toasts.toasts.clear();
    };
    // Toasts recorded while the link went down are not to be counted.
    toasts.toasts.clear();
    SamplingIntervalSheet sheet(DCCollect::family().sampling, 1.0, kDevice, {});
    // Has to precede onConfirm(), which starts the wait.
    sheet.model()->setTimeoutMs(kShort);
    sheet.show();
    sheet.onConfirm();
    endsInTimeout([&] { return sheet.isWaiting(); });
    EXPECT_TRUE(sheet.confirmButton()->isEnabled());

    ZeroConfirmDialog zero(kDevice, ZeroConfirmDialog::dcCommands());
    zero.model()->setTimeoutMs(kShort);
    zero.show();
    zero.onResetZero();
    endsInTimeout([&] { return zero.isBusy(); });
    EXPECT_TRUE(zero.isVisible());

    SetDccjSampRDesktopPage shunt(kDevice, nullptr, PageServices::fromRegistry());
    shunt.model()->setTimeoutMs(kShort);
    shunt.onConfirm();
    endsInTimeout([&] { return shunt.isSaving(); });

    // The reset's own 5 s.
    EnergyZeroConfirmDialog energy(
        QStringLiteral("A6A1000001"), EnergyZeroConfirmDialog::kSinglePhaseCommand);
    energy.show();
    energy.onConfirm();
    endsInTimeout([&] { return energy.isBusy(); });
    EXPECT_TRUE(energy.isVisible());

    BattSeriesSettingsPage series(QStringLiteral("D8A1000001"), nullptr, PageServices::fromRegistry());
    series.model()->setTimeoutMs(kShort);
    series.onConfirm();
    endsInTimeout([&] { return series.isWaiting(); });
    EXPECT_TRUE(series.confirmButton()->isEnabled());

    // The sheets of the other families take the same path.
    SamplingIntervalSheet d8(BattCollect::family().sampling, 1.0, QStringLiteral("D8A1000001"), {});
    d8.model()->setTimeoutMs(kShort);
    d8.onConfirm();
    endsInTimeout([&] { return d8.isWaiting(); });
}

namespace
{

// An energy reset as a family describes it; the DC zero command and its
// acknowledgement stand in for the family's own.
CommandConfirmSetup energyReset(QStringList replyTypes = { QStringLiteral("zeroConfirmResult") })
{
    CommandConfirmSetup s;
    s.titleKey = QStringLiteral("reset_total_energy");
    s.messageKey = QStringLiteral("reset_total_energy_warning");
    s.confirmKey = QStringLiteral("confirm_reset");
    s.command = 0x0A07;
    // With the default the dialog waits for the reply to 0x0A07, which arrives as
    // "zeroConfirmResult" when the device sends 0x0A08. An empty list means no wait: the dialog
    // reports success and closes once the frame has left.
    s.replyTypes = std::move(replyTypes);
    s.successToastKey = QStringLiteral("total_energy_reset_success");
    return s;
}

// A setting page of no family: one command, the page's own replies and toasts.
class ProbeSettingPage : public DeviceSettingPage
{
public:
    // refresh() is called here and not left to the base constructor, because a virtual call made
    // during base construction would not reach the overrides of this class.
    ProbeSettingPage(QString deviceId, DeviceSettingPageSetup setup)
        : DeviceSettingPage(std::move(deviceId), std::move(setup), nullptr, PageServices::fromRegistry())
    {
        refresh();
    }
    // Sends nothing, so the setting command is the one frame this class sends itself.
    void onQuery() override { }
    void onConfirm() override { sendSetting(0x0A07, { 0x01 }); }

protected:
    // Left empty: the acknowledgement is matched by the base class through the setup's replyTypes,
    // so the page does not have to handle it.
    void onMessage(const QVariantMap&) override { }
    void updateControls(bool) override { }
};

}

TEST_F(PanelLive, ACommandConfirmDialogWaitsForItsReplyAndClosesOnSuccess)
{
    // The dialog deletes itself after a success. The QPointer shows that by turning null, and it
    // is asserted before the dialog is used again after a reply.
    QPointer<CommandConfirmDialog> dialog = new CommandConfirmDialog(kDevice, energyReset());
    dialog->show();
    EXPECT_EQ(dialog->confirmButton()->text(), "Confirm Reset");
    dialog->onConfirm();
    EXPECT_TRUE(dialog->isBusy());
    EXPECT_FALSE(dialog->cancelButton()->isEnabled());
    ASSERT_TRUE(waitForCommand(0x0A07));
    reply(0x0A0E); // not the awaited type
    ASSERT_TRUE(peers.settleReplies(kDevice));
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isBusy());
    reply(0x0A08);
    ASSERT_TRUE(toastShown("Energy reset successfully"));
    EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); })); // closed and gone
}

TEST_F(PanelLive, ACommandConfirmDialogTimesOutStaysOpenAndIgnoresALateReply)
{
    CommandConfirmSetup setup = energyReset();
    // Short, so that the late reply below can be sent soon; the setup has to carry it before the
    // dialog is built.
    setup.timeoutMs = 300;
    QPointer<CommandConfirmDialog> dialog = new CommandConfirmDialog(kDevice, setup);
    dialog->show();
    dialog->onConfirm();
    ASSERT_TRUE(toastShown("Operation timeout, please retry"));
    EXPECT_FALSE(dialog->isBusy());
    EXPECT_TRUE(dialog->confirmButton()->isEnabled());
    int delivered = 0;
    // Counts deliveries independently of the dialog, so the missing success toast means that the
    // reply was ignored and not that it was lost.
    Subscription s = mqtt->getParameterStream(kDevice)->listen([&](const QVariantMap&) { ++delivered; });
    reply(0x0A08);
    ASSERT_TRUE(waitUntil([&] { return delivered > 0; }));
    EXPECT_FALSE(toasts.texts().contains("Energy reset successfully"));
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    // After a time-out the dialog is still there, so the test has to delete it.
    delete dialog;
}

TEST_F(PanelLive, ACommandConfirmDialogWithoutAWaitClosesOnceTheFrameLeftAndStaysWhenItCannot)
{
    // The braces pass an empty list of reply types, not the default argument.
    CommandConfirmSetup setup = energyReset({});
    // A function that supplies the bytes, one list entry per byte: 0, 3, 0, 1 arrive as 00 03 00
    // 01.
    setup.payload = [] { return QList<int> { 0x00, 0x03, 0x00, 0x01 }; };
    QPointer<CommandConfirmDialog> dialog = new CommandConfirmDialog(kDevice, setup);
    dialog->show();
    dialog->onConfirm();
    // Checked without running the event loop, so the success toast has to come from the confirm
    // itself and not from a reply.
    EXPECT_EQ(toasts.texts(), QStringList { "Energy reset successfully" });
    EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); }));
    const auto sent = waitForCommand(0x0A07);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->payload, QByteArray::fromHex("00030001"));

    // The live link down: the frame does not leave, whether the dialog would wait or not.
    mqtt->disconnect();
    for (const QStringList& replies :
        { QStringList {}, QStringList { QStringLiteral("zeroConfirmResult") } }) {
        QPointer<CommandConfirmDialog> refused = new CommandConfirmDialog(kDevice, energyReset(replies));
        refused->show();
        // Each round must see its own refusal alone.
        toasts.toasts.clear();
        refused->onConfirm();
        EXPECT_EQ(toasts.texts(), QStringList { "MQTT not ready or send failed" });
        ASSERT_FALSE(refused.isNull());
        EXPECT_TRUE(refused->isVisible());
        EXPECT_FALSE(refused->isBusy());
        EXPECT_TRUE(refused->confirmButton()->isEnabled());
        delete refused;
    }
}

TEST_F(PanelLive, ASettingPageAwaitsItsOwnReplyTypesAndShowsItsOwnToasts)
{
    ProbeSettingPage page(kDevice,
        { .objectName = QStringLiteral("probeSettingPage"),
            .titleKey = QStringLiteral("set_voltage_current_range"),
            .descriptionKey = QString(),
            .replyTypes = { QStringLiteral("zeroConfirmResult") },
            .successToastKey = QStringLiteral("setting_success"),
            .timeoutToastKey = QStringLiteral("operation_timeout") });
    // Attached before the confirm so that no closeRequested is missed; exactly one is expected
    // after the success.
    QSignalSpy closed(&page, &DeviceSettingPage::closeRequested);
    page.onConfirm();
    EXPECT_TRUE(page.isSaving());
    const auto sent = waitForCommand(0x0A07);
    ASSERT_TRUE(sent);
    // The single byte that the page passes to sendSetting().
    EXPECT_EQ(sent->payload, QByteArray::fromHex("01"));
    reply(0x0A0E); // another page's acknowledgement
    ASSERT_TRUE(peers.settleReplies(kDevice));
    EXPECT_TRUE(page.isSaving());
    reply(0x0A08);
    ASSERT_TRUE(toastShown(tr_("setting_success")));
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(page.isSaving());
}

TEST_F(PanelLive, OffsetPageReadsTheDeviceAndSendsAllThreeOffsets)
{
    DCCollectMeasureOffsetPage page(kDevice, DeviceSettings(), nullptr, PageServices::fromRegistry());
    // The page asks for the offsets as it opens, without a call from the test.
    ASSERT_TRUE(waitForCommand(0x0A11));
    // The answer is a count of 3, then six bytes per channel: type, sign (1 for negative) and the
    // raw value in four bytes, high byte first. So 1500000 becomes 00 16 E3 60.
    QByteArray answer = QByteArray::fromHex("03");
    for (auto [type, sign, raw] :
        { std::tuple { 1, 1, 1500000u }, std::tuple { 3, 0, 2500u }, std::tuple { 3, 0, 1u } }) {
        answer.append(char(type));
        answer.append(char(sign));
        DeviceFrame::put32(answer, raw);
    }
    reply(0x0A12, answer);
    ASSERT_TRUE(toastShown("Received offset query response"));
    const auto ch = page.channels();
    EXPECT_TRUE(ch[0].negative);
    // The channels scale differently: 1500000 shows as 1.5 and 1 as 0.000001, both divided by a
    // million, while 2500 in the second channel is divided by a thousand and shows as 2.5.
    EXPECT_EQ(ch[0].text, "1.5");
    EXPECT_EQ(ch[1].text, "2.5");
    EXPECT_EQ(ch[2].text, "0.000001");

    page.onConfirm();
    const auto sent = waitForCommand(0x0A0F);
    ASSERT_TRUE(sent);
    // The page was not edited, so it has to send back the very bytes it received. A rounding or
    // sign error in the conversion to text and back would show here.
    EXPECT_EQ(sent->payload,
        QByteArray::fromHex("03"
                            "0101"
                            "0016E360"
                            "0300"
                            "000009C4"
                            "0300"
                            "00000001"));
    reply(0x0A10);
    ASSERT_TRUE(toastShown("Settings saved successfully"));
    EXPECT_FALSE(page.isSaving());
}

TEST_F(PanelLive, ShuntPageSetsTheRatingAndTimesOutWithoutAReply)
{
    SetDccjSampRDesktopPage page(kDevice, nullptr, PageServices::fromRegistry());
    ASSERT_TRUE(waitForCommand(0x0A0B));
    reply(0x0A0C, QByteArray::fromHex("00FA")); // 250 A is no rating of the list
    ASSERT_TRUE(toastShown("Received shunt query response"));
    // The unlisted 250 is not taken over, so the page stands at 20.
    EXPECT_EQ(page.selectedRating(), 20);
    toasts.toasts.clear();
    reply(0x0A0C, QByteArray::fromHex("01F4"));
    // 0x01F4 is 500, which is in the list, so now the selection follows the device.
    ASSERT_TRUE(waitUntil([&] { return page.selectedRating() == 500; }));

    page.selectRating(3000);
    page.onConfirm();
    const auto sent = waitForCommand(0x0A09);
    ASSERT_TRUE(sent);
    // 3000 as two bytes, high byte first.
    EXPECT_EQ(sent->payload, QByteArray::fromHex("0BB8"));
    ASSERT_TRUE(toastShown("Set timeout, please retry"));
    EXPECT_FALSE(page.isSaving());
    // Clears the recorder so that the check after the late reply covers that reply alone.
    toasts.toasts.clear();
    reply(0x0A0A); // after the time-out: ignored
    ASSERT_TRUE(peers.settleReplies(kDevice));
    EXPECT_FALSE(toasts.texts().contains("Settings saved successfully"));
    // The ignored reply must not count for this second attempt, which needs an acknowledgement of
    // its own.
    page.onConfirm();
    ASSERT_TRUE(waitUntil([&] { return page.isSaving(); }));
    reply(0x0A0A);
    ASSERT_TRUE(toastShown("Settings saved successfully"));
    EXPECT_FALSE(page.isSaving());
}

TEST_F(PanelLive, MarkPostsTheRawReadingToTheService)
{
    testsupport::FakeServiceFixture fake;
    // Signed in before the mark, because the mark is posted to this service.
    fake.signIn(kPhone);
    RecordingRouter router;
    MeasuringPanelView view(DCCollect::family(), dcDevice(kDevice), nullptr, PageServices::fromRegistry());
    reply(0x0A05, dcPayload(12345678));
    ASSERT_TRUE(waitUntil([&] { return !view.core().measurements().empty(); }));

    view.markMeasurement();
    // The dialog is looked for first as the active modal window, then among the visible top-level
    // windows, so the test does not depend on which of the two it is.
    auto* dialog = QApplication::activeModalWidget()
        ? qobject_cast<MarkNoteDialog*>(QApplication::activeModalWidget())
        : nullptr;
    if (!dialog)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<MarkNoteDialog*>(w); d && d->isVisible())
                dialog = d;
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(view.core().isMarking());
    dialog->noteField()->setText(QStringLiteral("  spaces kept  "));
    dialog->findChild<QPushButton*>(QStringLiteral("confirmButton"))->click();
    // The marking state ends and the reading is marked as soon as the button is clicked; the
    // request is waited for separately below.
    EXPECT_FALSE(view.core().isMarking());
    EXPECT_TRUE(view.core().measurements().back().isMarked);
    EXPECT_TRUE(toasts.texts().contains("Marked"));

    ASSERT_TRUE(waitUntil([&] { return fake.lastRequest("/v2/dccj/sign").has_value(); }));
    const auto sent = *fake.lastRequest("/v2/dccj/sign");
    // Compares the whole body as text, so key order, raw integers and the untrimmed spaces of the
    // note are fixed. 3000000000 is above 2147483647, the largest signed 32-bit number, so the
    // value must not pass through one.
    EXPECT_EQ(sent.json.dump(),
        R"({"device_id":"D4A1000001","dcv_value":12345678,"dcma_value":2000000000,"dca_value":3000000000,"sign":"  spaces kept  "})");
    EXPECT_EQ(sent.status, 200);

    // A refusal keeps the mark and says why.
    fake.service().addFault({ .path = "/v2/dccj/sign", .code = 5001, .times = 1 });
    // With this setting a mark needs no dialog, so the call to markMeasurement() is enough to send
    // the request.
    view.core().setSettings(view.core().settings().copyWith({ .markWithoutNote = true }));
    toasts.toasts.clear();
    view.markMeasurement();
    ASSERT_TRUE(waitUntil([&] {
        // Just the start of the toast is compared, which leaves room for a reason after it.
        for (const QString& t : toasts.texts())
            if (t.startsWith("Mark success, but failed to write to database"))
                return true;
        return false;
    }));
    // A mark without a note is sent with an empty "sign" and not without the key.
    EXPECT_EQ(fake.requestsTo("/v2/dccj/sign").back().json["sign"], "");
}

} // namespace panel_live_test
