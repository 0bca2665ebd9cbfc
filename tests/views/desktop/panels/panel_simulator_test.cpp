// The DC collector panel against the device simulator (tools/device_simulator)
// on a real broker: the simulator measures, answers the settings commands and,
// told to be silent, lets them time out.
#include "panel_test_helpers.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "platform/registry.h"
#include "services/mqtt_message_service.h"
#include "support/coro.h"
#include "support/live_peers.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "views/desktop/panels/dc/dc_collect_family.h"
#include "views/desktop/panels/dc/dc_collect_measure_offset_page.h"
#include "views/desktop/panels/dc/set_dccj_samp_r_desktop_page.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/panel_family.h"
#include "widgets/panel/reading_table_model.h"
#include "widgets/panel/sampling_interval_sheet.h"
#include "widgets/panel/zero_confirm_dialog.h"

#include <gtest/gtest.h>

namespace panel_simulator_test
{

using namespace paneltest;
using testsupport::runTask;
using testsupport::waitUntil;

namespace
{

const QString kDevice = QStringLiteral("D4A1000001");

// Each test gets its own peers, toast record and registry. The tests build real panel widgets on
// the registry's services and call their handlers directly. They then poll for the outcome,
// because an answer arrives only after a trip through the broker.
class PanelSimulator : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        // The tests compare toasts with literal English texts, so the locale is pinned.
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        testsupport::LivePeers::Options o;
        o.devices = { kDevice };
        o.simulatorRate = 20;
        // A fatal failure here makes gtest skip the test body, while TearDown still runs.
        ASSERT_TRUE(peers.start(o)) << peers.error();
    }
    // Runs before the fixture's members are destroyed, so the registry is reset while the peers
    // and the recorder still exist.
    void TearDown() override { Registry::resetInstance(); }
    // Searches the whole record, not just the newest toast: a text recorded earlier satisfies the
    // wait at once.
    bool toastShown(const QString& text, std::chrono::milliseconds bound = std::chrono::seconds(8))
    {
        return waitUntil([&] { return toasts.texts().contains(text); }, bound);
    }

    testsupport::LivePeers peers;
    testsupport::ToastRecorder toasts;
};
}

TEST_F(PanelSimulator, PanelShowsTheSimulatorsReadingsAndSettingsAreConfirmed)
{
    RecordingRouter router;
    MeasuringPanelView view(DCCollect::family(), dcDevice(kDevice), nullptr, PageServices::fromRegistry());
    // The open query makes the simulator report its interval.
    ASSERT_TRUE(waitUntil([&] { return view.core().samplingIntervalReceived(); }));
    ASSERT_TRUE(waitUntil([&] { return view.core().measurements().size() >= 5; }));
    ASSERT_TRUE(waitUntil([&] { return view.listModel()->rowCount() >= 5; }, std::chrono::seconds(3)));

    // The callback holds the view by reference, so the view is declared first and outlives the
    // sheet.
    SamplingIntervalSheet sheet(DCCollect::family().sampling, view.core().samplingInterval(), kDevice,
        [&](double s) { view.core().setSamplingInterval(s); });
    sheet.show();
    sheet.onSliderChanged(2.5);
    sheet.onConfirm();
    ASSERT_TRUE(toastShown("Settings saved successfully"));
    EXPECT_DOUBLE_EQ(view.core().samplingInterval(), 2.5);

    ZeroConfirmDialog zero(kDevice, ZeroConfirmDialog::dcCommands());
    zero.show();
    zero.onConfirmZero();
    ASSERT_TRUE(toastShown("Zero success"));

    SetDccjSampRDesktopPage shunt(kDevice, nullptr, PageServices::fromRegistry());
    ASSERT_TRUE(toastShown("Received shunt query response"));
    shunt.selectRating(1500);
    // The interval sheet has already left this same success text in the record. Without the
    // clearing, the wait below would pass before the shunt command is answered. It comes before
    // the confirm so that the new toast cannot be wiped.
    toasts.toasts.clear();
    shunt.onConfirm();
    ASSERT_TRUE(toastShown("Settings saved successfully"));
    // Nothing here selects 1500 on this second page, so the rating has to reach it from outside.
    SetDccjSampRDesktopPage again(kDevice, nullptr, PageServices::fromRegistry());
    ASSERT_TRUE(waitUntil([&] { return again.selectedRating() == 1500; }));

    DCCollectMeasureOffsetPage offsets(kDevice, DeviceSettings(), nullptr, PageServices::fromRegistry());
    ASSERT_TRUE(toastShown("Received offset query response"));
    // Sign and size are passed apart: true with "0.25" stands for -0.25, and the reread below
    // checks both parts.
    offsets.setChannel(0, true, QStringLiteral("0.25"));
    toasts.toasts.clear();
    offsets.onConfirm();
    ASSERT_TRUE(toastShown("Settings saved successfully"));
    DCCollectMeasureOffsetPage reread(kDevice, DeviceSettings(), nullptr, PageServices::fromRegistry());
    ASSERT_TRUE(
        waitUntil([&] { return reread.channels()[0].text == "0.25" && reread.channels()[0].negative; }));
}

TEST_F(PanelSimulator, ASilentDeviceLetsTheSettingsTimeOut)
{
    // Silence has to be in force before the confirms below, or the simulator could still answer
    // them.
    ASSERT_TRUE(peers.simulator().control("silent all on")) << peers.simulator().output().toStdString();
    SamplingIntervalSheet sheet(DCCollect::family().sampling, 1.0, kDevice, {});
    sheet.show();
    ZeroConfirmDialog zero(kDevice, ZeroConfirmDialog::dcCommands());
    zero.show();
    // Both commands go out before either wait, so their timeouts overlap. The record keeps both
    // toasts, so it does not matter which comes first.
    sheet.onConfirm();
    zero.onResetZero();
    ASSERT_TRUE(toastShown("Set timeout, please retry"));
    ASSERT_TRUE(toastShown("Operation timeout, please retry"));
    // A timeout must also end the waiting state, not just show its toast.
    EXPECT_FALSE(sheet.isWaiting());
    EXPECT_FALSE(zero.isBusy());
}

} // namespace panel_simulator_test
