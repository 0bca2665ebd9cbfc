// The sampling-interval flow without its sheet: the slider's steps, the typed
// rules, the payload, the range check and the verdict of a frame that cannot
// leave (no live link in these tests).
#include "controllers/panel/template/sampling_interval_model.h"
#include "support/live_peers.h"
#include "support/sampling_fixtures.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"

#include "platform/registry.h"

#include <QLocale>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <optional>

namespace sampling_interval_model_test
{

class SamplingIntervalModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    }
    void TearDown() override { Registry::resetInstance(); }

    testsupport::ToastRecorder toasts;
};

TEST_F(SamplingIntervalModelTest, SliderStepsTypedEntryPayloadAndRangeToast)
{
    struct SliderCase {
        int minTenths, maxTenths, steps;
        int position;
        double seconds;
    };
    const QList<SliderCase> cases {
        { 10, 100, 18, 0, 1.0 },
        { 10, 100, 18, 3, 2.5 },
        { 10, 100, 18, 18, 10.0 },
        { 10, 100, 9, 1, 2.0 },
        { 10, 100, 9, 9, 10.0 },
        { 2, 100, 98, 0, 0.2 },
        { 2, 100, 98, 1, 0.3 },
        { 2, 100, 98, 98, 10.0 },
        { 2, 100, 99, 99, 10.0 },
    };
    for (const SliderCase& c : cases) {
        SamplingCommand setup;
        setup.sliderMinTenths = c.minTenths;
        setup.sliderMaxTenths = c.maxTenths;
        setup.sliderSteps = c.steps;
        EXPECT_NEAR(setup.sliderSeconds(c.position), c.seconds, 1e-9) << c.steps << " " << c.position;
        EXPECT_EQ(setup.sliderPosition(c.seconds), c.position) << c.steps << " " << c.seconds;
    }

    // A multimeter-like sheet: 0.2-10 s in 98 steps, tenths typed up to 60 s,
    // the gear after the interval, a range toast of three parts.
    const SamplingCommand gear = testsupport::gearSamplingCommand();
    EXPECT_EQ(gear.payload(600), (QList<int> { 0x02, 0x58, 0x03 }));
    SamplingIntervalModel model(gear, 0.5, QStringLiteral("H4A0000001"), {});
    EXPECT_EQ(model.sliderPosition(), 3);
    model.setSliderPosition(1);
    EXPECT_NEAR(model.frequency(), 0.3, 1e-9);
    model.setManualInput(true);
    EXPECT_EQ(model.typedText(), "0.3");
    model.setTypedText("0.2");
    EXPECT_NEAR(model.frequency(), 0.2, 1e-9);
    model.setTypedText("60.5"); // beyond the typed limit: the last accepted value stays
    EXPECT_NEAR(model.frequency(), 0.2, 1e-9);
    toasts.toasts.clear();
    model.confirm();
    EXPECT_FALSE(model.isWaiting());
    EXPECT_EQ(toasts.texts(),
        QStringList { tr_("out_of_range_value") + QStringLiteral(": 0.2-60") + tr_("seconds") });
}

// The typed text follows the interval only outside typed mode, as the slider
// picked it (half seconds too); leaving typed mode puts the interval's text
// back, entering it rounds a half second to the whole seconds it types.
TEST_F(SamplingIntervalModelTest, TypedTextFollowsTheIntervalOutsideTypedModeOnly)
{
    SamplingCommand dc; // 1-10 s by 0.5 s, whole seconds typed
    SamplingIntervalModel model(dc, 2.0, QStringLiteral("D4A0000001"), {});
    QSignalSpy typed(&model, &SamplingIntervalModel::typedTextChanged);
    EXPECT_EQ(model.typedText(), "2");
    model.setSliderSeconds(2.5);
    EXPECT_EQ(model.typedText(), "2.5");
    EXPECT_EQ(typed.count(), 1);
    model.setSliderSeconds(5.5);
    EXPECT_EQ(model.typedText(), "5.5");
    model.setManualInput(true);
    EXPECT_EQ(model.typedText(), "6");
    EXPECT_DOUBLE_EQ(model.frequency(), 5.5);
    model.setManualInput(false);
    EXPECT_EQ(model.typedText(), "5.5");
    model.setSliderSeconds(2.5);
    model.setTypedText("7"); // not in typed mode: kept as text, the interval stays
    EXPECT_DOUBLE_EQ(model.frequency(), 2.5);
    model.setManualInput(true);
    EXPECT_EQ(model.typedText(), "7");
    model.setTypedText("8");
    EXPECT_DOUBLE_EQ(model.frequency(), 8.0);
    model.setSliderSeconds(4.0); // typed mode on: the text stays as typed
    EXPECT_EQ(model.typedText(), "8");
    model.setManualInput(false);
    EXPECT_EQ(model.typedText(), "4");
    EXPECT_EQ(model.titleText(), trParams("set_acquisition_rate", { { QStringLiteral("rate"), "4.0" } }));
}

// Without a live link the confirmation does not leave, and the sheet waits
// as for a silent device: one TimedOut verdict with the time-out's toast,
// nothing handed back and the model ready again. A value outside the
// command's range is not sent at all.
TEST_F(SamplingIntervalModelTest, AFrameThatCannotLeaveEndsInTheTimeOut)
{
    SamplingCommand dc;
    std::optional<double> handedBack;
    SamplingIntervalModel model(dc, 2.0, QStringLiteral("D4A0000001"), [&](double s) { handedBack = s; });
    model.setTimeoutMs(300);
    QSignalSpy replied(&model, &SamplingIntervalModel::replied);
    QSignalSpy waiting(&model, &SamplingIntervalModel::waitingChanged);
    QSignalSpy accepted(&model, &SamplingIntervalModel::accepted);

    model.setManualInput(true);
    for (const char* typed : { "0", "6001", "", "99999999999999999999" }) {
        toasts.toasts.clear();
        model.setTypedText(QString::fromLatin1(typed));
        model.confirm();
        EXPECT_EQ(toasts.texts(), QStringList { tr_("out_of_range") }) << typed;
    }
    EXPECT_EQ(replied.count(), 0);
    EXPECT_EQ(waiting.count(), 0);

    toasts.toasts.clear();
    model.setTypedText("30");
    model.confirm();
    EXPECT_TRUE(model.isWaiting());
    EXPECT_TRUE(toasts.toasts.isEmpty());
    ASSERT_TRUE(replied.wait(5000));
    ASSERT_EQ(replied.count(), 1);
    EXPECT_EQ(replied[0][0].value<DeviceCommandRequest::Verdict>(), DeviceCommandRequest::Verdict::TimedOut);
    EXPECT_EQ(waiting.count(), 2); // on, then off
    EXPECT_FALSE(model.isWaiting());
    EXPECT_EQ(toasts.texts(), QStringList { tr_("set_timeout") });
    EXPECT_EQ(accepted.count(), 0);
    EXPECT_FALSE(handedBack.has_value());
}

// With a device on a live link: the interval's tenths go out in the family's
// command; a silent device ends the wait with the time-out toast and the model
// ready again; the device's answer hands the interval back and accepts.
TEST_F(SamplingIntervalModelTest, TheDevicesAnswerHandsTheIntervalBackAndSilenceTimesOut)
{
    const QString device = QStringLiteral("D4A0000001");
    testsupport::LivePeers peers;
    testsupport::LivePeers::Options o;
    o.devices = { device };
    o.deviceClient = true;
    ASSERT_TRUE(peers.start(o)) << peers.error();
    // The service's subscription is on its way at first.
    ASSERT_TRUE(peers.deliverToService(device, 0x0A02, {}));

    SamplingCommand dc;
    std::optional<double> handedBack;
    SamplingIntervalModel model(dc, 2.0, device, [&](double s) { handedBack = s; });
    model.setTimeoutMs(300);
    QSignalSpy replied(&model, &SamplingIntervalModel::replied);
    QSignalSpy accepted(&model, &SamplingIntervalModel::accepted);

    model.setSliderSeconds(2.5); // shown as 3, sent as 25 tenths
    model.confirm();
    EXPECT_TRUE(model.isWaiting());
    model.confirm(); // still waiting: nothing more goes out
    ASSERT_TRUE(replied.wait(5000));
    EXPECT_EQ(replied[0][0].value<DeviceCommandRequest::Verdict>(), DeviceCommandRequest::Verdict::TimedOut);
    EXPECT_FALSE(model.isWaiting());
    EXPECT_EQ(toasts.texts(), QStringList { tr_("set_timeout") });
    EXPECT_FALSE(handedBack.has_value());
    ASSERT_TRUE(peers.settle(device));
    EXPECT_EQ(peers.payloadsTo(device, 0x0A01), (QList<QByteArray> { QByteArray::fromHex("0019") }));

    toasts.toasts.clear();
    model.setTimeoutMs(5000);
    model.confirm();
    ASSERT_TRUE(peers.waitForCommand(device, 0x0A01));
    ASSERT_TRUE(peers.settle(device));
    ASSERT_EQ(peers.payloadsTo(device, 0x0A01).size(), 2);
    ASSERT_TRUE(peers.reply(device, 0x0A02));
    ASSERT_TRUE(accepted.wait(5000));
    ASSERT_EQ(replied.count(), 2);
    EXPECT_EQ(replied[1][0].value<DeviceCommandRequest::Verdict>(), DeviceCommandRequest::Verdict::Success);
    ASSERT_TRUE(handedBack.has_value());
    EXPECT_DOUBLE_EQ(*handedBack, 2.5);
    EXPECT_EQ(toasts.texts(), QStringList { tr_("settings_saved") });
}

}
