// The D8 battery-pack panel against the device simulator on a real broker:
// the open commands, the sampling sheet's bytes with the acknowledgement and
// the time-out, the series page's report, bytes and acknowledgement, and a
// cell the simulator is told to hold crossing its limit on the open panel. A
// plain client on the device's command topic sees what the panel sends.
#include "views/desktop/panels/panel_test_helpers.h"
#include "views/desktop/panels/simulator_panel_fixture.h"

#include "controllers/panel/families/battery_pack/batt_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "models/exceed_limit.h"
#include "platform/registry.h"
#include "support/coro.h"
#include "support/live_peers.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "views/desktop/panels/battery_pack/batt_collect_family.h"
#include "views/desktop/panels/battery_pack/batt_collect_measurement_cards.h"
#include "views/desktop/panels/battery_pack/batt_series_settings_page.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/panel_family.h"
#include "widgets/panel/sampling_interval_sheet.h"
#include "widgets/panel/sub_page_stack.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

namespace batt_collect_panel_simulator_test
{

using namespace paneltest;
using testsupport::waitUntil;

namespace
{

const QString kPhone = QStringLiteral("13800000001");
const QString kDevice = QStringLiteral("D8B1000001");

// Gives null while the list is empty, as at opening and after clearLocalData(), so the waits below
// test the pointer before they read a field.
const BatteryVoltageMeasurement* newest(const MeasuringPanelBase& core)
{
    return core.measurements().empty() ? nullptr
                                       : BattCollect::battery(core.measurements().back().measurement.get());
}

// The device id goes to the base fixture, and the same id has to stand in the control lines and
// the pages, or the panel and the simulator would talk about different devices.
class BattPanelSimulator : public SimulatorPanelTest
{
protected:
    BattPanelSimulator()
        : SimulatorPanelTest(kDevice)
    {
    }
};

}

TEST_F(BattPanelSimulator, TheSheetSendsTheTenthsAndAnFFAndWaitsForTheAcknowledgement)
{
    // Each row gives a name, the interval the sheet opens with, the user's action, the payload and
    // the seconds. The payload is the interval in tenths as two bytes, high byte first, then FF:
    // 12 s is 120 = 0x0078, 2.5 s is 25 = 0x0019, 6000 s is 60000 = 0xEA60.
    checkSheet(BattCollect::family().sampling, QStringLiteral("Set Success"),
        {
            { "opened at 12 s: the slider stands at 1 s, the text holds 12", 12,
                [](SamplingIntervalSheet& s) {
                    // The slider's value is a position, not seconds: 0 is its first step, which
                    // stands for 1 s. Only the text can show an interval such as 12.
                    EXPECT_EQ(s.slider()->value(), 0);
                    EXPECT_EQ(s.typedText(), "12");
                },
                QByteArray::fromHex("0078FF"), 12 },
            { "the slider at 2.5 s", 5, [](SamplingIntervalSheet& s) { s.onSliderChanged(2.5); },
                QByteArray::fromHex("0019FF"), 2.5 },
            { "6000 typed", 1,
                [](SamplingIntervalSheet& s) {
                    s.setManualInput(true);
                    s.textField()->setText(QStringLiteral("6000"));
                },
                QByteArray::fromHex("EA60FF"), 6000 },
        },
        { "0", "", "6001", "99999999999999999999999" }); // the last too long for an integer
}

TEST_F(BattPanelSimulator, TheSeriesPageReadsTheCountSetsTwelveAndThePackFollows)
{
    MeasuringPanelView view(BattCollect::family(), dcDevice(kDevice, QStringLiteral("Pack")), nullptr,
        PageServices::fromRegistry());
    // sent() gathers by command over the whole test, so the later checks of 0x1003 count on from
    // this one.
    ASSERT_TRUE(waitUntil([&] { return sent(0x1003).size() == 1 && sent(0x1006).size() == 1; }))
        << "both open commands, once";
    ASSERT_TRUE(waitUntil([&] { return view.core().samplingIntervalReceived(); }));
    // The simulated pack starts with 16 cells. The change to 12 further down can be told apart
    // only because this value was seen first.
    ASSERT_TRUE(waitUntil([&] { return newest(view.core()) && newest(view.core())->cellCount == 16; }));
    EXPECT_EQ(newest(view.core())->temp2Raw, BatteryVoltageFields::kNoSensor)
        << "the second sensor is absent";

    // The page needs a root below it: closing then shows as currentSubPage() going back to null.
    SubPageStack stack;
    stack.setRootPage(new QWidget);
    // A guarded pointer, because the page closes itself after the acknowledgement and may be
    // deleted while the test still holds it.
    QPointer<BattSeriesSettingsPage> page
        = new BattSeriesSettingsPage(kDevice, nullptr, PageServices::fromRegistry());
    stack.pushPage(page);
    ASSERT_TRUE(waitUntil([&] { return sent(0x1003).size() == 2; })) << "the page asks at opening";
    // An unreported page stands at 4, so 16 can only have come from the device.
    ASSERT_TRUE(waitUntil([&] { return page->seriesCount() == 16; })) << "the device's report";

    page->onSeriesChanged(12);
    page->onConfirm();
    // Read straight after the confirm, before events run, so the acknowledgement cannot have ended
    // the wait yet.
    EXPECT_TRUE(page->isWaiting());
    page->onConfirm(); // a second confirm while waiting sends nothing
    ASSERT_TRUE(toastShown(QStringLiteral("设置成功")));
    EXPECT_EQ(stack.currentSubPage(), nullptr) << "the page closed";
    // That a second message was not sent cannot be waited for, so the count is taken only once
    // drained() has held.
    ASSERT_TRUE(drained());
    ASSERT_EQ(sent(0x1001).size(), 1);
    // The count is the last byte, after two FF bytes: 12 is 0x0c.
    EXPECT_EQ(sent(0x1001).last().toHex(), "ffff0c");
    // Drops the readings with 16 cells, so newest() is null until a reading arrives after the
    // change.
    view.core().clearLocalData();
    ASSERT_TRUE(waitUntil([&] { return newest(view.core()) && newest(view.core())->cellCount == 12; }));

    // A silent device: the time-out, and the page stays for another attempt.
    ASSERT_TRUE(control("silent " + kDevice.toLatin1() + " on"));
    // Built after the simulator was silenced, so the page's opening question gets no answer and
    // the count keeps its start value.
    BattSeriesSettingsPage silent(kDevice, nullptr, PageServices::fromRegistry());
    silent.show();
    EXPECT_EQ(silent.seriesCount(), 4) << "nothing reported";
    // Removes the earlier success toast, so that what follows belongs to this confirm alone.
    toasts.toasts.clear();
    silent.onConfirm();
    ASSERT_TRUE(toastShown("Set timeout, please retry"));
    EXPECT_FALSE(silent.isWaiting());
    EXPECT_TRUE(silent.confirmButton()->isEnabled());
}

TEST_F(BattPanelSimulator, ACellHeldAboveItsLimitAlarmsOnTheOpenPanel)
{
    // Voltage limits are in millionths of a volt, while the simulator's cell command takes
    // millivolts: 3650000 is 3.65 V, and the 3700 sent below is 3.7 V, so it exceeds the limit.
    ExceedLimitChannel cell;
    cell.channelName = QStringLiteral("单串电压");
    cell.exceedFun = 1;
    cell.exceedUpperB = true;
    cell.exceedUpperValue = 3650000;
    DeviceModel d = dcDevice(kDevice, QStringLiteral("Pack"));
    // Needed for the alarm: an offline device keeps its limit lines but no tile alarms.
    d.deviceOnline = true;
    ExceedLimitV2 limits;
    limits.deviceId = kDevice;
    limits.channels = { cell };
    d.exceedLimitV2 = limits;
    MeasuringPanelView view(BattCollect::family(), d, nullptr, PageServices::fromRegistry());
    auto* cards = view.findChild<BattCollectMeasurementCards*>();
    ASSERT_NE(cards, nullptr);
    // The control line counts cells from 1 and the grid's tiles from 0, so cell 5 is tile 4 with
    // the label "05".
    ASSERT_TRUE(control("cell " + kDevice.toLatin1() + " 5 3700"));
    ASSERT_TRUE(control("cell " + kDevice.toLatin1() + " 20 4000"));
    ASSERT_TRUE(waitUntil([&] { return cards->grid()->tile(4).alarm; }));
    EXPECT_EQ(cards->grid()->tileText(4), "05 3.700V");
    EXPECT_FALSE(cards->grid()->tile(19).alarm) << "cell 20 lies past the 16 cells";
    // Entry 1 is the highest cell voltage and entry 2 that cell's number, counted from 1. Cell 20
    // is held at 4.0 V but does not count, since it is not among the live cells.
    EXPECT_EQ(cards->statisticsTexts().value(1), "3.700V");
    EXPECT_EQ(cards->statisticsTexts().value(2), "5");

    // "auto" ends the hold; the alarm has to go with the next normal reading, without the panel
    // being reopened.
    ASSERT_TRUE(control("cell " + kDevice.toLatin1() + " 5 auto"));
    ASSERT_TRUE(waitUntil([&] { return !cards->grid()->tile(4).alarm; }));
    // Cell 33 is one past the 32 a pack can have. The line goes to the simulator directly, without
    // the fixture's control() and its asserted result, because a refusal is expected and shows in
    // the simulator's output.
    simulator.control("cell " + kDevice.toLatin1() + " 33 3000");
    EXPECT_TRUE(
        waitUntil([&] { return simulator.output().contains(QStringLiteral("unknown control line: cell")); }));
}

} // namespace batt_collect_panel_simulator_test
