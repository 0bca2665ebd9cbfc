// The send and verdict of the one-command confirm dialogs without a widget:
// the D7 energy reset's bytes as the broker carried them, a reset the link
// does not take, and the AC reset's wait (answer, time-out, late answer),
// against a real broker and a device client standing in for the collectors.
#include "controllers/panel/families/ac_shared/ac_energy_zero.h"
#include "controllers/panel/families/multi_channel_dc/multi_channel_dc_energy_reset_model.h"
#include "controllers/panel/template/command_confirm_model.h"
#include "platform/registry.h"
#include "services/mqtt_message_service.h"
#include "support/coro.h"
#include "support/live_peers.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace command_confirm_model_test
{

using testsupport::waitUntil;

namespace
{

const QString kD7 = QStringLiteral("D7A1000001");
const QString kA6 = QStringLiteral("A6A1000001");
const QString kNotSent = QStringLiteral("MQTT not ready or send failed");

class CommandConfirmModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        testsupport::LivePeers::Options o;
        o.devices = { kD7, kA6 };
        o.deviceClient = true;
        ASSERT_TRUE(peers.start(o)) << peers.error();
        // The service's subscription is on its way: an answer must come through first.
        ASSERT_TRUE(peers.deliverToService(kA6, 0x0A08, {}));
    }
    void TearDown() override { Registry::resetInstance(); }

    bool toastShown(const QString& text)
    {
        return waitUntil([&] { return toasts.texts().contains(text); }, std::chrono::seconds(8));
    }

    testsupport::ToastRecorder toasts;
    testsupport::LivePeers peers;
};

TEST_F(CommandConfirmModelTest, TheD7ResetSendsTheTickedMasksAndIsDoneOnceTheFrameLeft)
{
    using M = MultiChannelDCEnergyResetModel;
    struct Case {
        QList<M::Box> ticked;
        QByteArray bytes;
    };
    const QList<Case> cases {
        { {}, QByteArray::fromHex("00000000") },
        { { M::Channel1Forward, M::Channel1Reverse, M::Channel2Forward, M::Channel2Reverse },
            QByteArray::fromHex("00030003") },
        { { M::Channel2Reverse }, QByteArray::fromHex("00000002") },
        { { M::Channel1Forward }, QByteArray::fromHex("00010000") },
        { { M::Channel2Forward, M::Channel1Reverse }, QByteArray::fromHex("00020001") },
    };
    int sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        M model(kD7);
        EXPECT_EQ(model.ticked(), QList<bool>(4, false)); // unticked at every opening
        for (M::Box b : c.ticked)
            model.setTicked(b, true);
        QSignalSpy accepted(&model, &CommandConfirmModel::accepted);
        model.confirm();
        // Nothing is awaited: done at once, never busy.
        EXPECT_EQ(accepted.size(), 1);
        EXPECT_FALSE(model.isBusy());
        ++sent;
        ASSERT_TRUE(waitUntil([&] { return peers.payloadsTo(kD7, M::kCommand).size() == sent; }));
        EXPECT_EQ(peers.payloadsTo(kD7, M::kCommand).last(), c.bytes);
    }
    EXPECT_TRUE(toasts.toasts.isEmpty()); // the answer toasts on the settings page

    // An unticked box again counts as unticked.
    M model(kD7);
    model.setTicked(M::Channel1Forward, true);
    model.setTicked(M::Channel1Forward, false);
    EXPECT_EQ(M::payload(model.ticked()), (QList<int> { 0, 0, 0, 0 }));
}

// Whether it would wait or not, a reset the live link does not take says so
// at once and is not done: the AC dialog stays for another try, the D7's
// closes as it would after sending.
// The broker down: the D7's reset names the broker at once and closes; the
// AC reset waits as for a silent meter and ends in its time-out's toast.
TEST_F(CommandConfirmModelTest, AResetTheLinkRefusesIsAnErrorAndNotDone)
{
    peers.mqtt().disconnect();
    MultiChannelDCEnergyResetModel d7(kD7);
    QSignalSpy closed(&d7, &CommandConfirmModel::accepted);
    d7.confirm();
    ASSERT_EQ(toasts.toasts.size(), 1);
    EXPECT_EQ(toasts.toasts[0], qMakePair(ToastUtil::Kind::Error, kNotSent));
    EXPECT_EQ(closed.size(), 1);
    EXPECT_FALSE(d7.isBusy());

    toasts.toasts.clear();
    CommandConfirmSetup setup = AcEnergyZero::setup(AcEnergyZero::kSinglePhaseCommand);
    setup.timeoutMs = 300;
    CommandConfirmModel a6(kA6, setup);
    QSignalSpy accepted(&a6, &CommandConfirmModel::accepted);
    a6.confirm();
    EXPECT_TRUE(a6.isBusy());
    EXPECT_TRUE(toasts.toasts.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !a6.isBusy(); }));
    ASSERT_EQ(toasts.toasts.size(), 1);
    EXPECT_EQ(toasts.toasts[0], qMakePair(ToastUtil::Kind::Error, tr_("operation_timeout")));
    EXPECT_EQ(accepted.size(), 0);
}

TEST_F(CommandConfirmModelTest, TheAcResetWaitsForItsAnswer)
{
    CommandConfirmModel model(kA6, AcEnergyZero::setup(AcEnergyZero::kSinglePhaseCommand));
    QSignalSpy accepted(&model, &CommandConfirmModel::accepted);
    model.confirm();
    EXPECT_TRUE(model.isBusy());
    model.confirm(); // nothing while busy
    const auto sent = peers.waitForCommand(kA6, AcEnergyZero::kSinglePhaseCommand);
    ASSERT_TRUE(sent);
    EXPECT_TRUE(sent->payload.isEmpty());
    ASSERT_TRUE(peers.reply(kA6, 0x0A0E)); // not the awaited type
    ASSERT_TRUE(peers.settleReplies(kA6));
    EXPECT_TRUE(model.isBusy());
    EXPECT_EQ(accepted.size(), 0);
    ASSERT_TRUE(peers.reply(kA6, 0x0A08));
    ASSERT_TRUE(waitUntil([&] { return accepted.size() == 1; }));
    EXPECT_EQ(toasts.texts(), QStringList { tr_("total_energy_reset_success") });
    EXPECT_FALSE(model.isBusy());
    EXPECT_EQ(peers.payloadsTo(kA6, AcEnergyZero::kSinglePhaseCommand).size(), 1);
}

// After the time-out the model is ready again; a late answer is ignored
// unless the setup takes it (the AC meter zeroes either way), and never once
// the dialog was closed.
TEST_F(CommandConfirmModelTest, ATimeOutLeavesItReadyAndALateAnswerCountsOnlyWhereTheSetupSays)
{
    struct Case {
        DeviceCommandRequest::LateReply late;
        bool closeFirst;
        int acceptedAfterLate;
    };
    for (const Case& c : { Case { DeviceCommandRequest::LateReply::Ignore, false, 0 },
             Case { DeviceCommandRequest::LateReply::Accept, false, 1 },
             Case { DeviceCommandRequest::LateReply::Accept, true, 0 } }) {
        SCOPED_TRACE(int(c.late) * 10 + int(c.closeFirst));
        CommandConfirmSetup setup = AcEnergyZero::setup(AcEnergyZero::kSinglePhaseCommand);
        setup.timeoutMs = 300;
        setup.lateReply = c.late;
        CommandConfirmModel model(kA6, setup);
        QSignalSpy accepted(&model, &CommandConfirmModel::accepted);
        toasts.toasts.clear();
        model.confirm();
        ASSERT_TRUE(toastShown(tr_("operation_timeout")));
        EXPECT_FALSE(model.isBusy());
        EXPECT_EQ(accepted.size(), 0);
        if (c.closeFirst)
            model.cancel();
        ASSERT_TRUE(peers.reply(kA6, 0x0A08));
        ASSERT_TRUE(peers.settleReplies(kA6));
        EXPECT_EQ(accepted.size(), c.acceptedAfterLate);
        EXPECT_EQ(toasts.texts().contains(tr_("total_energy_reset_success")), c.acceptedAfterLate == 1);
    }
}

}

}
