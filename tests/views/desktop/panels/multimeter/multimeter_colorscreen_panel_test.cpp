// The colour-screen multimeter's page against the device simulator on a real
// broker: its tabs switch the device's function (and only the user's choice
// sends), the device's own report moves the page, the multimeter tab keeps
// its buffer across the other tabs, the page feeds the signal-source and PWM
// tabs, and the sampling sheet.
#include "multimeter_panel_fixture.h"

#include "controllers/panel/pwm/pwm_controller.h"
#include "controllers/panel/signal_source/signal_source_controller.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_commands.h"
#include "models/dc_measurements.h"
#include "platform/registry.h"
#include "support/coro.h"
#include "support/temp_storage.h"
#include "support/toast_recorder.h"
#include "support/ui_chart_probe.h"
#include "translations/app_translations.h"
#include "views/desktop/desktop_page_set.h"
#include "views/desktop/panels/bus_terminal/can_panel_desktop_page.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/reading_table_model.h"
#include "widgets/panel/sampling_interval_sheet.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QSlider>

namespace multimeter_colorscreen_panel_test
{

using namespace paneltest;
using namespace multimeter_panel_fixture;
using testsupport::waitUntil;

TEST_F(ColourScreenPanel, ATappedTabSwitchesTheFunctionAndQueriesItOnce)
{
    const PageFactory& row = *DesktopPageSet::resolve(PageKind::LivePanel, QStringLiteral("H5"));
    std::unique_ptr<QWidget> made(row.make(dcDevice(kH5), PageServices::fromRegistry(), nullptr));
    auto* page = qobject_cast<MultimeterColorscreenPanelDesktopPage*>(made.get());
    ASSERT_NE(page, nullptr);
    page->resize(1200, 800);
    page->show();
    ASSERT_TRUE(waitUntil([&] { return page->multimeterPanel()->core().measurements().size() >= 5; }));
    // Opening sends nothing.
    ASSERT_TRUE(mark());
    EXPECT_TRUE(peers.commandsTo(kH5).size() == 1) << sentSinceMark().join(' ').toStdString();
    for (int t = 0; t < MultimeterColorscreenPanelDesktopPage::kTabCount; ++t)
        EXPECT_EQ(page->tabButton(t)->property("selectedTab").toBool(), t == 0) << t;

    struct Step {
        int tab;
        QStringList frames;
    } steps[] = {
        { 4, { "0801:ffff13", "0e07:" } },
        { 4, {} }, // the tab shown: nothing
        // The CAN page, made for the tab, then asks for its own settings.
        { 2, { "0801:ffff11", "0d03:", "0d03:" } },
        { 3, { "0801:ffff12", "0907:" } },
        { 1, { "0801:ffff0f", "0c03:", "0c03:" } },
        { 0, { "0801:ffff01", "0803:", "0806:" } },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.tab);
        ASSERT_TRUE(mark());
        tap(*page, s.tab);
        EXPECT_EQ(page->currentTabIndex(), s.tab);
        ASSERT_TRUE(drained());
        EXPECT_EQ(sentSinceMark(), s.frames) << sentSinceMark().join(' ').toStdString();
        if (s.tab == 4) {
            EXPECT_TRUE(waitUntil([&] { return toasts.texts().contains(QStringLiteral("Set Success")); }));
        }
    }
}

TEST_F(ColourScreenPanel, AReadOnlyDeviceRefusesATapButTheDeviceStillMovesThePage)
{
    DeviceModel shared = dcDevice(kH5);
    shared.isShared = true;
    shared.allowControl = false;
    MultimeterColorscreenPanelDesktopPage page(shared, nullptr, PageServices::fromRegistry());
    ASSERT_TRUE(mark());
    tap(page, 4);
    EXPECT_EQ(page.currentTabIndex(), 0);
    EXPECT_TRUE(page.tabButton(0)->property("selectedTab").toBool());
    EXPECT_FALSE(page.tabButton(4)->property("selectedTab").toBool());
    EXPECT_EQ(toasts.texts(), QStringList { tr_("device_share_permission_denied") });
    ASSERT_TRUE(drained());
    EXPECT_TRUE(sentSinceMark().isEmpty()) << sentSinceMark().join(' ').toStdString();

    // Switched on the device itself: its hardware report moves the page,
    // which sends no switch of its own (the CAN page still asks for its settings).
    ASSERT_TRUE(control("function " + kH5.toLatin1() + " 17"));
    ASSERT_TRUE(waitUntil([&] { return page.currentTabIndex() == 2; }));
    EXPECT_TRUE(qobject_cast<CanPanelDesktopPage*>(page.currentBody()));
    ASSERT_TRUE(drained());
    EXPECT_EQ(sentSinceMark(), QStringList { "0d03:" });
}

TEST_F(ColourScreenPanel, AReportedFunctionMovesThePageAfterTheNextFrameAndSendsNothing)
{
    MultimeterColorscreenPanelDesktopPage page(dcDevice(kH5), nullptr, PageServices::fromRegistry());
    page.resize(1200, 800);
    page.show();
    ASSERT_TRUE(waitUntil([&] { return page.multimeterPanel()->core().measurements().size() >= 10; }));
    const MeasurementPtr oldest = page.multimeterPanel()->core().measurements().front().measurement;
    ASSERT_TRUE(mark());
    auto report = [&](qint64 function) {
        peers.mqtt().getParameterStream(kH5)->add(
            { { "type", "hardwareInfo" }, { "currentFunction", function } });
    };
    report(2);
    ASSERT_TRUE(waitUntil([&] { return page.currentTabIndex() == 2; }));
    QPointer<QWidget> can = page.currentBody();
    EXPECT_TRUE(qobject_cast<CanPanelDesktopPage*>(can.data()));
    // Deferred: the report is taken now, the move comes with the next turn.
    page.switchToTabByFunctionCode(3);
    EXPECT_EQ(page.currentTabIndex(), 2);
    ASSERT_TRUE(waitUntil([&] { return page.currentTabIndex() == 3; }));
    EXPECT_TRUE(can.isNull()) << "the CAN page closes with its tab";
    report(7); // no function of the device: the multimeter
    ASSERT_TRUE(waitUntil([&] { return page.currentTabIndex() == 0; }));
    peers.mqtt().getParameterStream(kH5)->add({ { "type", "hardwareInfo" } }); // no function: ignored
    ASSERT_TRUE(drained());
    EXPECT_EQ(page.currentTabIndex(), 0);
    EXPECT_EQ(sentSinceMark(), QStringList { "0d03:" });
    // The buffer went on while other tabs were shown.
    EXPECT_EQ(page.multimeterPanel()->core().measurements().front().measurement, oldest);
    EXPECT_GE(page.multimeterPanel()->core().measurements().size(), 10u);

    // A page closed before its move comes does nothing.
    auto* closing
        = new MultimeterColorscreenPanelDesktopPage(dcDevice(kH5), nullptr, PageServices::fromRegistry());
    closing->switchToTabByFunctionCode(4);
    delete closing;
    ASSERT_TRUE(drained());
}

TEST_F(ColourScreenPanel, ThePageFeedsTheSignalSourceAndPwmTabs)
{
    MultimeterColorscreenPanelDesktopPage page(dcDevice(kH5), nullptr, PageServices::fromRegistry());
    auto* stream = peers.mqtt().getDeviceStream(kH5).get();
    auto source = [&](qint64 volts, qint64 ma) {
        stream->add(std::make_shared<DCSignalSourceMeasurement>(
            kH5, QDateTime::currentDateTime(), DCSignalSourceFields { volts, ma }));
    };
    source(52, 120);
    ASSERT_TRUE(waitUntil([&] { return page.signalSource().voltageTenths() == 52; }));
    EXPECT_EQ(page.signalSource().currentTenths(), 120);
    // Paused, the reports are dropped as the readings are.
    page.multimeterPanel()->core().togglePause();
    source(10, 10);
    source(11, 11);
    ASSERT_TRUE(drained());
    EXPECT_EQ(page.signalSource().voltageTenths(), 52);
    page.multimeterPanel()->core().togglePause();
    source(11, 11);
    ASSERT_TRUE(waitUntil([&] { return page.signalSource().voltageTenths() == 11; }));

    QSignalSpy pwmChanged(&page.pwm(), &PwmController::changed);
    peers.mqtt().getParameterStream(kH5)->add(
        { { "type", "pwmParams" }, { "frequency", 12000 }, { "pwm1", -3 }, { "pwm2", 150 } });
    ASSERT_TRUE(pwmChanged.wait(5000));
    EXPECT_EQ(page.pwm().frequency(), 9000);
    EXPECT_EQ(page.pwm().duty(1), 0);
    EXPECT_EQ(page.pwm().duty(2), 100);

    // The device's acknowledgement of a PWM setting.
    PanelCommands::send(
        kH5, PwmController::kCmdSet, PwmController::setPayload(1234, std::nullopt, std::nullopt, false));
    EXPECT_TRUE(waitUntil([&] { return toasts.texts().contains(QStringLiteral("Set Success")); }));
}

TEST_F(ColourScreenPanel, TheSheetIsA500WideDialogWhose99StepsReachEveryTenth)
{
    MultimeterColorscreenPanelDesktopPage page(dcDevice(kH5), nullptr, PageServices::fromRegistry());
    MeasuringPanelView& view = *page.multimeterPanel();
    ASSERT_TRUE(waitUntil([&] { return !view.core().measurements().empty(); }));
    const PanelFamily& h5 = Multimeter::family(Multimeter::Model::ColourScreen);
    // Two neighbouring positions, 5.05 s and 5.15 s, both send 51 tenths.
    for (int position : { 49, 50 }) {
        SCOPED_TRACE(position);
        SamplingIntervalSheet* sheet = SamplingIntervalSheet::openFor(h5.sampling, view.core(), &view);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->width(), 500);
        QPointer<SamplingIntervalSheet> alive(sheet);
        sheet->slider()->setValue(position);
        EXPECT_EQ(sheet->textField()->text(), QStringLiteral("5.1"));
        ASSERT_TRUE(mark());
        sheet->onConfirm();
        ASSERT_TRUE(waitUntil([&] { return alive.isNull(); })) << "closed by the reply";
        EXPECT_EQ(sentSinceMark(), QStringList { "0801:003301" });
    }
    // "cancel" closes the dialog and sends nothing.
    SamplingIntervalSheet* sheet = SamplingIntervalSheet::openFor(h5.sampling, view.core(), &view);
    EXPECT_EQ(sheet->confirmButton()->text(), tr_("confirm"));
    QPointer<SamplingIntervalSheet> alive(sheet);
    ASSERT_TRUE(mark());
    sheet->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    EXPECT_FALSE(sheet->isVisible());
    ASSERT_TRUE(drained());
    EXPECT_TRUE(sentSinceMark().isEmpty());
    QSet<int> tenths;
    for (int p = 0; p <= 99; ++p)
        tenths.insert(int(std::lround(h5.sampling.sliderSeconds(p) * 10)));
    EXPECT_EQ(tenths.size(), 99);
    EXPECT_TRUE(tenths.contains(2) && tenths.contains(100));
}

} // namespace multimeter_colorscreen_panel_test
