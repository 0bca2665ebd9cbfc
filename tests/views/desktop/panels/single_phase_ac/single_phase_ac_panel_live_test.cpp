// The single-phase AC panel and the AC settings pieces against real peers: a
// Mosquitto broker between the live link and a device client standing in for
// the meters, and the service stand-in for the daily energy and the marks.
// Commands are checked byte for byte as the broker carried them.
#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "platform/registry.h"
#include "services/device_frame.h"
#include "services/mqtt_message_service.h"
#include "support/coro.h"
#include "support/fake_service_fixture.h"
#include "support/live_peers.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "views/desktop/panels/ac_shared/current_transformer_page.h"
#include "views/desktop/panels/ac_shared/energy_zero_confirm_dialog.h"
#include "views/desktop/panels/single_phase_ac/single_phase_ac_collect_family.h"
#include "views/desktop/panels/single_phase_ac/single_phase_ac_collect_measurement_cards.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/panel_family.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace single_phase_ac_panel_live_test
{

using namespace paneltest;
using testsupport::waitUntil;

namespace
{

const QString kPhone = QStringLiteral("13800000001");
const QString kA6 = QStringLiteral("A6A1000001"); // the seed's meters of that account
const QString kA7 = QStringLiteral("A7B1000001");
const QString kA8 = QStringLiteral("A8A1000001");
const QString kA9 = QStringLiteral("A9A1000001");

// Each test works with its own device ids on the broker, and its views and pages are locals, so
// they are destroyed before TearDown() resets the Registry they use.
class SinglePhaseLive : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        testsupport::LivePeers::Options o;
        o.phone = kPhone;
        o.devices = { kA6, kA7, kA8, kA9 };
        o.deviceClient = true;
        o.fakeService = true;
        ASSERT_TRUE(peers.start(o)) << peers.error();
        // The service's subscriptions are on their way: something must come through first.
        for (const QString& id : { kA6, kA7 })
            ASSERT_TRUE(peers.deliverToService(id, 0x0A05, singlePhaseFramePayload(5000)));
        // An energy-reset acknowledgement serves as the probe here. No dialog is waiting for one
        // yet, so it changes nothing in the tests.
        for (const QString& id : { kA8, kA9 })
            ASSERT_TRUE(peers.deliverToService(id, 0x0F08, {}));
    }
    void TearDown() override { Registry::resetInstance(); }

    // A failed assertion here leaves only this helper. The test is marked as failed but runs on to
    // its next wait.
    void reply(const QString& id, int command, const QByteArray& payload = {})
    {
        ASSERT_TRUE(peers.reply(id, command, payload));
    }
    std::optional<testsupport::LivePeers::Command> waitForCommand(const QString& id, int code)
    {
        return peers.waitForCommand(id, code);
    }
    // The whole record is searched, so a text shown earlier in the test matches at once. Clear the
    // toasts first, or wait on something else, when the same text is expected again. The default
    // bound must stay longer than the pages' own time-outs, which some tests wait for.
    bool toastShown(const QString& text, std::chrono::milliseconds bound = std::chrono::seconds(8))
    {
        return waitUntil([&] { return toasts.texts().contains(text); }, bound);
    }
    // Tests use this to show that nothing was sent twice, so it belongs after a wait for some
    // later effect. Called too early, it would miss a second command still on its way.
    int count(const QString& id, int code) const
    {
        int n = 0;
        for (const auto& c : peers.commandsTo(id))
            n += c.code == code ? 1 : 0;
        return n;
    }
    // The name is the same for the A7. That does no harm, as the tests hand the family to the view
    // themselves.
    DeviceModel seedDevice(const QString& id) { return dcDevice(id, QStringLiteral("单相交流 A6")); }

    testsupport::LivePeers peers;
    testsupport::ToastRecorder toasts;
};

}

TEST_F(SinglePhaseLive, OpeningSendsOneQueryAndShowsTheIntervalAndTheDailyEnergy)
{
    // Building the view is enough to send the query; nothing else is called before it is awaited.
    MeasuringPanelView view(
        SinglePhaseACCollect::family(), seedDevice(kA6), nullptr, PageServices::fromRegistry());
    const auto query = waitForCommand(kA6, 0x0A03);
    ASSERT_TRUE(query);
    EXPECT_TRUE(query->payload.isEmpty()) << "an 18-byte frame without payload";
    // The interval comes in tenths of a second: 0x0019 is 25, or 2.5 s.
    reply(kA6, 0x0A04, QByteArray::fromHex("0019"));
    ASSERT_TRUE(waitUntil([&] { return view.core().samplingIntervalReceived(); }));
    EXPECT_EQ(view.core().samplingInterval(), 2.5);
    // The daily energy comes from the service over HTTP, independently of the device's answer, so
    // it needs a wait of its own.
    ASSERT_TRUE(waitUntil([&] { return view.core().dailyEnergy().today.has_value(); }));
    // The cards are read straight after this, so the change is announced by hand to bring their
    // lines up to date.
    emit view.core().stateChanged();
    auto* cards = view.findChild<SinglePhaseACCollectMeasurementCards*>();
    // The third line, the total, is left out: it comes from a reading, and none has been delivered
    // to this view.
    EXPECT_EQ(cards->energyLines().mid(0, 2), (QStringList { "Today: 12.345", "Yesterday: 0.800" }));
    EXPECT_EQ(peers.fake().requestsTo("/v2/accj/daily-energy").size(), 1u);
    EXPECT_EQ(count(kA6, 0x0A03), 1);
    EXPECT_EQ(count(kA6, 0x0A06), 0);
    // Counting without a code also catches commands the two lines above do not name.
    EXPECT_EQ(peers.commandsTo(kA6).size(), 1);
}

TEST_F(SinglePhaseLive, MarkPostsTheRawReadingAndARefusalSaysWhy)
{
    MeasuringPanelView view(
        SinglePhaseACCollect::family(), seedDevice(kA7), nullptr, PageServices::fromRegistry());
    // With this setting the mark is posted at once, with an empty "sign", instead of asking for a
    // note first.
    view.core().setSettings(view.core().settings().copyWith({ .markWithoutNote = true }));
    reply(kA7, 0x0A05, singlePhaseFramePayload(std::nullopt));
    // Marking acts on the newest reading, so one has to be there before markMeasurement() is
    // called.
    ASSERT_TRUE(waitUntil([&] { return !view.core().measurements().empty(); }));
    view.markMeasurement();
    EXPECT_TRUE(view.core().measurements().back().isMarked);
    const char* path = "/v2/accj/sign";
    ASSERT_TRUE(waitUntil([&] { return peers.fake().lastRequest(path).has_value(); }));
    const auto sent = *peers.fake().lastRequest(path);
    // The comparison covers the order of the keys as well. The values are the unrounded integers
    // of the frame: 230100000 microvolts is 230.1 V. A frame without a frequency gives null, not
    // 0.
    EXPECT_EQ(sent.json.dump(),
        R"({"device_id":"A7B1000001","acv_value":230100000,"acc_value":1500000000,"acp_value":320246,)"
        R"("acs_value":330150,"accos_value":970,"ace_value":12345,"freq_value":null,"sign":""})");
    EXPECT_EQ(sent.status, 200);

    // The refusal is in the body's code, and its message ends up at the end of the toast. It
    // applies to one request, the next mark.
    peers.fake().service().addFault({ .path = path,
        .replyBody = nlohmann::ordered_json { { "code", 5001 }, { "message", "busy" } },
        .times = 1 });
    view.markMeasurement();
    ASSERT_TRUE(toastShown("Mark success, but failed to write to database: busy"));
}

TEST_F(SinglePhaseLive, TransformerPageKeepsAnUnlistedRatioTimesOutAndIgnoresALateAcknowledgement)
{
    // The page asks for the present ratio as soon as it is built.
    CurrentTransformerPage page(
        kA7, CurrentTransformerSetup::singlePhase(), nullptr, PageServices::fromRegistry());
    ASSERT_TRUE(waitForCommand(kA7, 0x0A0B));
    reply(kA7, 0x0A0C, QByteArray::fromHex("00FA")); // 250: no rating lists it
    ASSERT_TRUE(toastShown("Received device response"));
    ASSERT_TRUE(waitUntil([&] { return page.ratio(0) == 250; }));
    // The drop-down has no entry for 250 and stands at 50A/5A, which would be ratio 10. The page
    // keeps the 250 beside it, and confirming without a new choice sends 00FA back, not 000A.
    EXPECT_EQ(page.selector(0)->currentText(), "50A/5A");
    page.onConfirm();
    page.onConfirm(); // one command while waiting
    const auto sent = waitForCommand(kA7, 0x0A09);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->payload, QByteArray::fromHex("00FA"));
    EXPECT_FALSE(page.selector(0)->isEnabled());
    ASSERT_TRUE(toastShown("Operation timeout, please retry"));
    EXPECT_FALSE(page.isSaving());
    EXPECT_EQ(count(kA7, 0x0A09), 1);
    toasts.toasts.clear();
    reply(kA7, 0x0A0A); // after the time-out: changes nothing
    // The late reply has to have come through before the check that no toast appeared; otherwise
    // the check would pass merely by being early.
    ASSERT_TRUE(peers.settleReplies(kA7));
    EXPECT_FALSE(toasts.texts().contains("Settings saved successfully"));

    // The ratio is the primary current divided by 5, sent as two bytes: 50 / 5 is 10 (000A), 10000
    // / 5 is 2000 (07D0) and 1500 / 5 is 300 (012C).
    struct Case {
        const char* label;
        const char* bytes;
    } cases[] = { { "50A/5A", "000A" }, { "10000A/5A", "07D0" }, { "1500A/5A", "012C" } };
    QSignalSpy closed(&page, &DeviceSettingPage::closeRequested);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const int index = page.selector(0)->findText(QString::fromLatin1(c.label));
        page.selector(0)->setCurrentIndex(index);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so it is emitted here.
        emit page.selector(0)->activated(index);
        page.onConfirm();
        // Commands with this code are already on record from the earlier saves, so waiting for the
        // code alone could return an old one. The wait goes on until the payload is this case's.
        ASSERT_TRUE(
            waitUntil([&] { return waitForCommand(kA7, 0x0A09)->payload == QByteArray::fromHex(c.bytes); }));
        reply(kA7, 0x0A0A);
        ASSERT_TRUE(waitUntil([&] { return !page.isSaving(); }));
    }
    EXPECT_EQ(closed.count(), 3);
    EXPECT_EQ(toasts.texts().count("Settings saved successfully"), 3);
}

// The three-phase set-ups: the same page with the three-phase commands, and
// on the A9 a second selector for the neutral transformer.
TEST_F(SinglePhaseLive, TransformerPageSendsTheThreePhaseBlocks)
{
    CurrentTransformerPage a9(
        kA9, CurrentTransformerSetup::threePhaseWithNeutral(), nullptr, PageServices::fromRegistry());
    // One query covers both selectors, as the reply carries both ratios.
    ASSERT_TRUE(waitForCommand(kA9, 0x0F03));
    EXPECT_EQ(a9.selectorCount(), 2);
    // Interval 1 s, phase 800A/5A, byte 4 unread, neutral 250 (no rating).
    reply(kA9, 0x0F04, QByteArray::fromHex("000A00A0FF00FA"));
    ASSERT_TRUE(waitUntil([&] { return a9.ratio(0) == 160 && a9.ratio(1) == 250; }));
    EXPECT_EQ(a9.selector(0)->currentText(), "800A/5A");
    EXPECT_EQ(a9.selector(1)->currentText(), "50A/5A");
    EXPECT_EQ(toasts.texts().count("Received device response"), 1) << "the neutral report shows none";
    a9.onConfirm();
    auto sent = waitForCommand(kA9, 0x0F01);
    ASSERT_TRUE(sent);
    // Both ratios go out as reported, 00A0 and 00FA, though the second selector shows 50A/5A. The
    // interval is not echoed: its bytes are FFFF instead of the reported 000A.
    EXPECT_EQ(sent->payload, QByteArray::fromHex("FFFF00A0FF00FA"));
    QSignalSpy closed(&a9, &DeviceSettingPage::closeRequested);
    reply(kA9, 0x0F02);
    ASSERT_TRUE(toastShown("Set Success"));
    EXPECT_EQ(closed.count(), 1);

    CurrentTransformerPage a8(
        kA8, CurrentTransformerSetup::threePhase(), nullptr, PageServices::fromRegistry());
    ASSERT_TRUE(waitForCommand(kA8, 0x0F03));
    // The A8 has not answered the query, and saving works without an answer. 2000 is 07D0, and
    // with no neutral selector the payload ends after the fifth byte.
    a8.setRatio(0, 2000);
    a8.onConfirm();
    sent = waitForCommand(kA8, 0x0F01);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->payload, QByteArray::fromHex("FFFF07D0FF"));
}

TEST_F(SinglePhaseLive, EnergyResetTimesOutAndALateAcknowledgementStillCloses)
{
    // The dialogs delete themselves once closed.
    QPointer<EnergyZeroConfirmDialog> dialog
        = new EnergyZeroConfirmDialog(kA6, EnergyZeroConfirmDialog::kSinglePhaseCommand);
    QSignalSpy accepted(dialog.data(), &QDialog::accepted);
    dialog->show();
    dialog->onConfirm();
    dialog->onConfirm(); // one command while waiting
    const auto sent = waitForCommand(kA6, 0x0A07);
    ASSERT_TRUE(sent);
    EXPECT_TRUE(sent->payload.isEmpty());
    EXPECT_TRUE(dialog->isBusy());
    ASSERT_TRUE(toastShown("Operation timeout, please retry"));
    EXPECT_FALSE(dialog->isBusy());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(count(kA6, 0x0A07), 1);
    // Unlike the transformer page, the dialog still takes an acknowledgement after its time-out:
    // the energy has been reset, so it reports success and closes.
    reply(kA6, 0x0A08);
    ASSERT_TRUE(toastShown("Energy reset successfully"));
    EXPECT_EQ(accepted.count(), 1);
    // The deletion happens in the event loop, which the wait keeps running.
    EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); }));

    QPointer<EnergyZeroConfirmDialog> threePhase
        = new EnergyZeroConfirmDialog(kA8, EnergyZeroConfirmDialog::kThreePhaseCommand);
    QSignalSpy threePhaseAccepted(threePhase.data(), &QDialog::accepted);
    threePhase->show();
    threePhase->onConfirm();
    ASSERT_TRUE(waitForCommand(kA8, 0x0F07));
    reply(kA8, 0x0F08);
    // The first dialog's success toast is still on record, so this waits for the signal instead.
    ASSERT_TRUE(waitUntil([&] { return threePhaseAccepted.count() == 1; }));
}

} // namespace single_phase_ac_panel_live_test
