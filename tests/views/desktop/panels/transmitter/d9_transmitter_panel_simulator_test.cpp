// The D9 transmitter's panel against the device simulator on a real broker:
// the modes the simulator is switched to, the sampling sheet's bytes with the
// reply and the time-out, the zero dialog's late reply, and the offsets that
// are written, read back and shift the readings. A plain client on the
// device's command topic sees what the panel sends.
#include "views/desktop/panels/panel_test_helpers.h"
#include "views/desktop/panels/simulator_panel_fixture.h"

#include "controllers/panel/families/transmitter/d9_transmitter_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "platform/registry.h"
#include "support/coro.h"
#include "support/live_peers.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "views/desktop/panels/transmitter/d9_transmitter_family.h"
#include "views/desktop/panels/transmitter/d9_transmitter_measure_offset_page.h"
#include "views/desktop/panels/transmitter/d9_transmitter_measurement_cards.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/panel/measurement_card.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/panel_family.h"
#include "widgets/panel/sampling_interval_sheet.h"
#include "widgets/panel/zero_confirm_dialog.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace d9_transmitter_panel_simulator_test
{

using namespace paneltest;
using testsupport::waitUntil;

namespace
{

const QString kPhone = QStringLiteral("13800000001");
const QString kDevice = QStringLiteral("D9A1000001");

// Null while the list is empty, and also when the last entry is of another measurement type, so
// callers check it before reading a field. The pointer is borrowed from the core's list: fetch it
// again after each wait instead of keeping it.
const TransmitterMeasurement* newest(const MeasuringPanelBase& core)
{
    return core.measurements().empty()
        ? nullptr
        : dynamic_cast<const TransmitterMeasurement*>(core.measurements().back().measurement.get());
}

// Binds the shared simulator fixture to the one device id that the panels and the control lines
// below also use.
class D9PanelSimulator : public SimulatorPanelTest
{
protected:
    D9PanelSimulator()
        : SimulatorPanelTest(kDevice)
    {
    }
};

}

TEST_F(D9PanelSimulator, ThePanelFollowsEveryModeTheSimulatorIsSwitchedTo)
{
    RecordingRouter router;
    MeasuringPanelView view(D9Transmitter::family(), dcDevice(kDevice, QStringLiteral("Tank")), nullptr,
        PageServices::fromRegistry());
    // The reported channel means something only once the device has answered, so this wait has to
    // come before the check of channel 0.
    ASSERT_TRUE(waitUntil([&] { return view.core().samplingIntervalReceived(); }));
    EXPECT_EQ(D9Transmitter::reportedChannel(view.core()), 0);
    // The commands reach the listening client some time after the view is built, so the counts are
    // polled. They must be exactly one, which also catches a command sent twice.
    ASSERT_TRUE(waitUntil([&] { return sent(0x1303).size() == 1 && sent(0x1306).size() == 1; }))
        << "both open commands, once";
    auto* cards = view.findChild<D9TransmitterMeasurementCards*>();
    ASSERT_NE(cards, nullptr);
    const MeasurementCard* measured = cards->card(D9TransmitterMeasurementCards::Measured);
    const MeasurementCard* converted = cards->card(D9TransmitterMeasurementCards::Converted);

    // Modes 0 and 2 measure voltage, 1 and 3 current, and only 0 and 1 carry a converted value.
    // The device starts on mode 0, so the order 1, 2, 3, 0 makes each step a real change that an
    // older reading cannot satisfy.
    struct Step {
        int mode;
        QString title;
        bool converts;
    } steps[] = { { 1, "mA", true }, { 2, "Voltage", false }, { 3, "mA", false }, { 0, "Voltage", true } };
    // Selected once and left alone, so the chart has to fall back and return by itself as the
    // modes change.
    view.selectChannel(D9Transmitter::Converted);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.mode);
        ASSERT_TRUE(control("channel " + kDevice.toLatin1() + " " + QByteArray::number(s.mode)));
        // Reading and card title are polled together, because a reading can be in the core before
        // the card has been redrawn.
        ASSERT_TRUE(waitUntil([&] {
            const auto* r = newest(view.core());
            return r && r->channel == s.mode && measured->label() == s.title;
        }));
        // Both sides are booleans: the dashes must show exactly when the mode does not convert, so
        // a missing value and a stray one both fail.
        EXPECT_EQ(converted->valueText(0) == QLatin1String("--"), !s.converts)
            << converted->valueText(0).toStdString();
        EXPECT_EQ(converted->unitText(0), s.converts ? QStringLiteral("MPa") : QString());
        // The converted position shows its chart only while the mode has one.
        ASSERT_TRUE(waitUntil([&] {
            // Only the start is compared, since the converted chart's name goes on with its unit,
            // as in "Converted Value(MPa)".
            return view.chart()->primaryName().startsWith(
                s.converts ? QStringLiteral("Converted Value") : s.title);
        }));
    }
    // Four modes only.
    simulator.control("channel " + kDevice.toLatin1() + " 4");
    // The refusal is read from the simulator's own output, since a rejected mode gives no reading
    // to wait for.
    EXPECT_TRUE(waitUntil(
        [&] { return simulator.output().contains(QStringLiteral("unknown control line: channel")); }));
}

TEST_F(D9PanelSimulator, TheSheetSendsTheTenthsAndAnFFAndWaitsForTheReply)
{
    // Each row gives a description, the interval at opening, the user's action, the expected bytes
    // and the resulting interval. The bytes are tenths of a second, high byte first, then FF: 30 s
    // is 300, or 012C, and 6000 s is 60000, or EA60. The closing list has no expected bytes: zero,
    // an empty text and one second above the largest row.
    checkSheet(D9Transmitter::family().sampling, QStringLiteral("Settings saved successfully"),
        {
            { "opened at 30 s, the slider shows 1 s and is not moved", 30, [](SamplingIntervalSheet&) {},
                QByteArray::fromHex("012CFF"), 30 },
            { "opened at 0.5 s and confirmed unchanged", 0.5, [](SamplingIntervalSheet&) {},
                QByteArray::fromHex("0005FF"), 0.5 },
            { "6000 typed", 1,
                [](SamplingIntervalSheet& s) {
                    s.setManualInput(true);
                    s.textField()->setText(QStringLiteral("6000"));
                },
                QByteArray::fromHex("EA60FF"), 6000 },
            { "the slider at 1 s", 5, [](SamplingIntervalSheet& s) { s.onSliderChanged(1.0); },
                QByteArray::fromHex("000AFF"), 1 },
        },
        { "0", "", "6001" });
}

TEST_F(D9PanelSimulator, AZeroReplyAfterTheTimeOutStillClosesTheDialog)
{
    // The delay is set before the dialog confirms, so that the time-out comes first and the
    // device's reply only afterwards.
    ASSERT_TRUE(control("delay " + kDevice.toLatin1() + " 6000"));
    ZeroConfirmDialog zero(kDevice, { 0x1307, 0x1309 });
    zero.show();
    zero.onConfirmZero();
    zero.onConfirmZero(); // a second tap while waiting sends nothing
    EXPECT_TRUE(zero.isBusy());
    ASSERT_TRUE(toastShown("Operation timeout, please retry"));
    // The time-out frees the dialog but must not stop it listening: the success that follows is
    // the answer to the same single command.
    EXPECT_FALSE(zero.isBusy());
    EXPECT_FALSE(toasts.texts().contains("Zero success"));
    ASSERT_TRUE(toastShown("Zero success", std::chrono::seconds(6)));
    EXPECT_FALSE(zero.isVisible());
    // Counted after draining, so that a second command still on its way would be seen and fail the
    // test.
    ASSERT_TRUE(drained());
    EXPECT_EQ(sent(0x1307).size(), 1);
}

TEST_F(D9PanelSimulator, WrittenOffsetsAreReadBackAndShiftTheReadings)
{
    // One core runs through the whole test, so the readings before and after the write come
    // through the same path.
    MeasuringPanelBase core(D9Transmitter::coreFamily(), dcDevice(kDevice, QStringLiteral("Tank")));
    core.start();
    {
        // Building the page is enough to query the offsets; nothing else is called before the
        // toast. The block ends this page's life before the second one is built.
        D9TransmitterMeasureOffsetPage page(kDevice, nullptr, PageServices::fromRegistry());
        ASSERT_TRUE(toastShown("Received offset query response"));
        EXPECT_EQ(page.text(D9TransmitterMeasureOffsetPage::Voltage), "0");
        // The simulator's voltage input runs from 2 V to 3 V.
        ASSERT_TRUE(waitUntil([&] { return newest(core) && newest(core)->channel == 0; }));
        // Voltage is counted in millionths of a volt, so the 3 V top is 3000000 and the bound
        // leaves 0.1 V to spare.
        EXPECT_LT(newest(core)->measuredValue, 3100000);

        // The flag decides the sign and the minus in the text is dropped: "-1.5" with false is
        // sent, and later read back, as plus 1.5.
        page.setRow(D9TransmitterMeasureOffsetPage::Voltage, false, QStringLiteral("-1.5"));
        page.setRow(D9TransmitterMeasureOffsetPage::Current, true, QStringLiteral("20"));
        // Emptied before each confirm, so that the checks below match only messages from that
        // confirm.
        toasts.toasts.clear();
        page.onConfirm();
        EXPECT_TRUE(page.isSaving());
        ASSERT_TRUE(toastShown("Settings saved successfully"));
        ASSERT_TRUE(waitUntil([&] { return sent(0x130B).size() == 1; }));
        // Each offset is a sign byte and a 32-bit magnitude: 00 with 0016e360 is +1500000
        // millionths of a volt, 01 with 00004e20 is -20000 thousandths of a milliampere. The space
        // in the literal is removed before comparing.
        EXPECT_EQ(sent(0x130B).last().toHex(), QByteArray("000016e360010000 4e20").replace(' ', ""));

        // Refused before sending: a voltage that does not fit 32 bits.
        page.setRow(D9TransmitterMeasureOffsetPage::Voltage, false, QStringLiteral("4294.9673"));
        toasts.toasts.clear();
        page.onConfirm();
        // No wait is needed, because the refusal happens inside onConfirm(). Comparing the whole
        // list also proves that no second message appeared.
        EXPECT_EQ(toasts.texts(), QStringList { "Out of range: Voltage Offset" });
        ASSERT_TRUE(drained());
        EXPECT_EQ(sent(0x130B).size(), 1);
    }
    // +1.5 V on the voltage input: 3.5 V to 4.5 V.
    core.clearLocalData();
    // The list was emptied after the write, so what is counted here arrived later. Waiting for
    // three keeps the check off the very first arrival.
    ASSERT_TRUE(waitUntil([&] { return core.measurements().size() >= 3; }));
    // The shifted range starts at 3500000, and the bound again leaves 0.1 V. It also lies above
    // the unshifted maximum, so an ignored offset cannot pass.
    EXPECT_GT(newest(core)->measuredValue, 3400000);

    toasts.toasts.clear();
    // A new page holds nothing typed earlier, so these values can only come from the device. All
    // four conditions are polled together because the reply fills the rows after construction.
    D9TransmitterMeasureOffsetPage reread(kDevice, nullptr, PageServices::fromRegistry());
    ASSERT_TRUE(waitUntil([&] {
        return reread.text(D9TransmitterMeasureOffsetPage::Voltage) == "1.5"
            && !reread.isNegative(D9TransmitterMeasureOffsetPage::Voltage)
            && reread.text(D9TransmitterMeasureOffsetPage::Current) == "20"
            && reread.isNegative(D9TransmitterMeasureOffsetPage::Current);
    }));
}

} // namespace d9_transmitter_panel_simulator_test
