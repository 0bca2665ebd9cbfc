// The no-display multimeter's page against the device simulator on a real
// broker: the open commands, the reading with the limits of its gear, the
// gear dialog's and the zero confirmation's frames, a gear changed on the
// device, the sampling sheet's bytes (tenths rounded, the gear byte) with the
// reply and the time-out, and the control right. A plain client on the
// device's command topic sees what the page sends.
#include "views/desktop/panels/panel_test_helpers.h"
#include "views/desktop/panels/simulator_panel_fixture.h"

#include "controllers/device_controller.h"
#include "controllers/panel/pwm/pwm_controller.h"
#include "controllers/panel/signal_source/signal_source_controller.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_commands.h"
#include "models/dc_measurements.h"
#include "models/exceed_limit.h"
#include "models/multimeter_measurement.h"
#include "platform/registry.h"
#include "services/mqtt_message_service.h"
#include "services/storage_service.h"
#include "support/coro.h"
#include "support/live_peers.h"
#include "support/temp_storage.h"
#include "support/toast_recorder.h"
#include "support/ui_chart_probe.h"
#include "translations/app_translations.h"
#include "views/desktop/desktop_page_set.h"
#include "views/desktop/panels/bus_terminal/can_panel_desktop_page.h"
#include "views/desktop/panels/multimeter/multimeter_colorscreen_panel_desktop_page.h"
#include "views/desktop/panels/multimeter/multimeter_colorscreen_tab.h"
#include "views/desktop/panels/multimeter/multimeter_family.h"
#include "views/desktop/panels/multimeter/multimeter_gear_dialog.h"
#include "views/desktop/panels/multimeter/multimeter_measurement_cards.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/panel_family.h"
#include "widgets/panel/reading_table_model.h"
#include "widgets/panel/sampling_interval_sheet.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QSlider>

#include <gtest/gtest.h>

namespace multimeter_panel_test
{

using namespace paneltest;
using testsupport::waitUntil;

namespace
{

const QString kDevice = QStringLiteral("H4A1000001");

const PanelFamily& h4()
{
    return Multimeter::family(Multimeter::Model::NoLcd);
}

qint64 gearOf(const MarkedMeasurement& e)
{
    return static_cast<const MultimeterNoLcdMeasurement&>(*e.measurement).gear;
}

DeviceModel meter()
{
    DeviceModel d = dcDevice(kDevice, QStringLiteral("Bench meter"));
    ExceedLimitV2 limits;
    ExceedLimitChannel voltage;
    voltage.channelName = QStringLiteral("直流电压");
    voltage.exceedFun = 1;
    voltage.exceedUpperB = true;
    voltage.exceedUpperValue = 1000000; // 1 V: the simulator's voltage is above
    limits.channels = { voltage };
    d.exceedLimitV2 = limits;
    return d;
}

class MultimeterPanel : public SimulatorPanelTest
{
protected:
    MultimeterPanel()
        : SimulatorPanelTest(kDevice)
    {
    }
    MultimeterGearDialog* gearDialog(QWidget& root) const { return root.findChild<MultimeterGearDialog*>(); }
};

}

TEST_F(MultimeterPanel, OpensWithItsQueriesAndShowsTheGearsReadingAndLimits)
{
    RecordingRouter router;
    const PageFactory& row = *DesktopPageSet::resolve(PageKind::LivePanel, QStringLiteral("H4"));
    EXPECT_EQ(row.pageClass, QStringLiteral("MultimeterNolcdPanelDesktopPage"));
    std::unique_ptr<QWidget> page(row.make(meter(), PageServices::fromRegistry(), nullptr));
    page->resize(1200, 800);
    page->show();
    auto* view = page->findChild<MeasuringPanelView*>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(waitUntil([&] { return sent(0x0803).size() == 1; }));
    const auto frames = peers.commandsTo(kDevice);
    ASSERT_GE(frames.size(), 2);
    EXPECT_EQ(frames[0].code, 0x0806);
    EXPECT_EQ(frames[1].code, 0x0803);
    EXPECT_TRUE(frames[0].payload.isEmpty() && frames[1].payload.isEmpty());

    auto* cards = view->findChild<MultimeterMeasurementCards*>();
    ASSERT_NE(cards, nullptr);
    ASSERT_TRUE(waitUntil([&] { return view->core().samplingIntervalReceived() && cards->isExceeded(); }));
    EXPECT_EQ(cards->gearText(), QStringLiteral("直流电压"));
    EXPECT_TRUE(cards->valueText().endsWith(QStringLiteral(" V"))) << cards->valueText().toStdString();
    EXPECT_EQ(cards->upperText(), QStringLiteral("1.00 V"));
    EXPECT_EQ(cards->lowerText(), QStringLiteral("关闭"));
    EXPECT_TRUE(view->statusText().contains(QStringLiteral("直流电压")));
    EXPECT_TRUE(view->statusText().contains(QStringLiteral("1.0s"))) << view->statusText().toStdString();

    // A gear changed on the device: the buffer starts again with it, and the
    // voltage limit no longer applies.
    ASSERT_TRUE(control("gear " + kDevice.toLatin1() + " 4"));
    ASSERT_TRUE(waitUntil([&] { return cards->gearText() == QStringLiteral("直流电流mA"); }));
    for (const MarkedMeasurement& e : view->core().measurements())
        EXPECT_EQ(gearOf(e), 4);
    EXPECT_FALSE(cards->isExceeded());
    EXPECT_EQ(cards->upperText(), QStringLiteral("关闭"));

    // The chart names the gear in its tooltip, one decimal.
    ASSERT_TRUE(waitUntil([&] { return view->chart()->primaryPointCount() >= 2; }));
    view->chart()->showTrackballAt(view->chart()->width() / 2.0);
    EXPECT_TRUE(view->chart()->trackballText().startsWith(QStringLiteral("直流电流mA: ")))
        << view->chart()->trackballText().toStdString();
}

TEST_F(MultimeterPanel, GearTilesAndZeroSendTheirFramesAndANewGearResetsTheChart)
{
    MeasuringPanelView view(h4(), meter(), nullptr, PageServices::fromRegistry());
    view.resize(1200, 800);
    view.show();
    ASSERT_TRUE(waitUntil([&] { return view.core().measurements().size() >= 3; }));
    auto* cards = view.findChild<MultimeterMeasurementCards*>();
    QSignalSpy resets(&view.core(), &MeasuringPanelBase::bufferReset);
    view.chart()->zoomBy(0.5);
    ASSERT_LT(view.chart()->zoomFactor(), 1.0);

    cards->showGearDialog();
    MultimeterGearDialog* dialog = gearDialog(view);
    ASSERT_NE(dialog, nullptr);
    for (int absent : { 3, 9, 14 })
        EXPECT_EQ(dialog->gearButton(absent), nullptr) << absent;
    int tiles = 0;
    for (int g = 1; g <= 14; ++g) {
        QPushButton* tile = dialog->gearButton(g);
        if (!tile)
            continue;
        ++tiles;
        // A long translated name widens its tile instead of being cut off.
        EXPECT_EQ(tile->height(), 40) << g;
        EXPECT_GE(tile->width(), 100) << g;
        EXPECT_GE(tile->width(), tile->sizeHint().width()) << g;
    }
    EXPECT_EQ(tiles, 11);
    EXPECT_TRUE(dialog->gearButton(1)->property("selectedGear").toBool());
    EXPECT_FALSE(dialog->gearButton(8)->property("selectedGear").toBool());
    dialog->gearButton(8)->click();
    ASSERT_TRUE(waitUntil([&] { return sent(0x0801).size() == 1; }));
    EXPECT_EQ(sent(0x0801).last().toHex(), QByteArray("ffff08"));
    ASSERT_TRUE(waitUntil([&] {
        return !view.core().measurements().empty() && gearOf(view.core().measurements().back()) == 8;
    }));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_DOUBLE_EQ(view.chart()->zoomFactor(), 1.0);
    ASSERT_TRUE(toastShown("Setting successful"));
    // The chart's refresh starts it afresh and leaves the buffer alone.
    view.chart()->zoomBy(0.5);
    const size_t buffered = view.core().measurements().size();
    view.findChild<QPushButton*>(QStringLiteral("chartRefresh"))->click();
    EXPECT_DOUBLE_EQ(view.chart()->zoomFactor(), 1.0);
    EXPECT_GE(view.core().measurements().size(), buffered);

    // Zero: "cancel" keeps the gear dialog, "confirm" sends 0x0807 without
    // payload and closes both.
    ASSERT_TRUE(waitUntil([&] { return gearDialog(view) == nullptr; }));
    cards->showGearDialog();
    dialog = gearDialog(view);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->gearButton(8)->property("selectedGear").toBool());
    dialog->askToZero();
    ASSERT_NE(dialog->zeroConfirmation(), nullptr);
    dialog->zeroConfirmation()->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    ASSERT_TRUE(waitUntil([&] { return dialog->zeroConfirmation() == nullptr; }));
    EXPECT_TRUE(dialog->isVisible());
    dialog->askToZero();
    dialog->zeroConfirmation()->findChild<QPushButton*>(QStringLiteral("confirmButton"))->click();
    ASSERT_TRUE(toastShown("Zero success"));
    EXPECT_EQ(sent(0x0807), QList<QByteArray> { QByteArray() });
    EXPECT_TRUE(waitUntil([&] { return gearDialog(view) == nullptr; }));
}

TEST_F(MultimeterPanel, TheSheetSendsRoundedTenthsWithTheGearAndEndsOnAnyParamResult)
{
    MeasuringPanelView view(h4(), meter(), nullptr, PageServices::fromRegistry());
    ASSERT_TRUE(waitUntil([&] { return !view.core().measurements().empty(); }));
    ASSERT_TRUE(control("gear " + kDevice.toLatin1() + " 12"));
    ASSERT_TRUE(waitUntil([&] { return gearOf(view.core().measurements().back()) == 12; }));
    struct Case {
        const char* name;
        std::function<void(SamplingIntervalSheet&)> edit;
        QByteArray bytes;
        double handedBack;
    } cases[] = {
        { "0.25 typed goes as 3 tenths",
            [](SamplingIntervalSheet& s) {
                s.setManualInput(true);
                s.onTextChanged(QStringLiteral("0.25"));
            },
            "00030c", 0.25 },
        { "59.95 typed goes as 600",
            [](SamplingIntervalSheet& s) {
                s.setManualInput(true);
                s.onTextChanged(QStringLiteral("59.95"));
            },
            "02580c", 59.95 },
        { "not a number sends the last valid interval",
            [](SamplingIntervalSheet& s) {
                s.setManualInput(true);
                s.onTextChanged(QStringLiteral("4.5"));
                s.onTextChanged(QStringLiteral("1.2.3"));
            },
            "002d0c", 4.5 },
        { "the slider's right end", [](SamplingIntervalSheet& s) { s.slider()->setValue(98); }, "00640c",
            10 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toasts.toasts.clear();
        SamplingIntervalSheet* sheet = SamplingIntervalSheet::openFor(h4().sampling, view.core(), &view);
        ASSERT_NE(sheet, nullptr);
        QPointer<SamplingIntervalSheet> alive(sheet);
        c.edit(*sheet);
        const qsizetype before = sent(0x0801).size();
        sheet->onConfirm();
        ASSERT_TRUE(waitUntil([&] { return sent(0x0801).size() == before + 1; }));
        EXPECT_EQ(sent(0x0801).last().toHex(), c.bytes);
        ASSERT_TRUE(waitUntil([&] { return alive.isNull(); })) << "closed by the reply";
        EXPECT_DOUBLE_EQ(view.core().samplingInterval(), c.handedBack);
        EXPECT_TRUE(view.core().samplingIntervalReceived());
    }

    // Above 10 s the slider stands at its right end; typed 100 is refused.
    view.core().setSamplingInterval(30);
    SamplingIntervalSheet* sheet = SamplingIntervalSheet::openFor(h4().sampling, view.core(), &view);
    EXPECT_EQ(sheet->slider()->value(), 98);
    EXPECT_EQ(sheet->textField()->text(), QStringLiteral("30.0"));
    sheet->setManualInput(true);
    sheet->onTextChanged(QStringLiteral("100"));
    toasts.toasts.clear();
    const qsizetype before = sent(0x0801).size();
    sheet->textField()->setText(QStringLiteral("0.15"));
    sheet->onConfirm();
    EXPECT_EQ(toasts.texts(), QStringList { "Out of range: 0.2-60S" });
    sheet->close();

    // Before the first reading the gear byte is 1; a silent device times out.
    ASSERT_TRUE(control("silent " + kDevice.toLatin1() + " on"));
    view.core().clearLocalData();
    sheet = SamplingIntervalSheet::openFor(h4().sampling, view.core(), &view);
    ASSERT_TRUE(drained());
    toasts.toasts.clear();
    sheet->onConfirm();
    ASSERT_TRUE(toastShown("Operation timeout, please retry"));
    EXPECT_EQ(sent(0x0801).last().toHex(), QByteArray("012c01"));
    EXPECT_EQ(sent(0x0801).size(), before + 1);
    EXPECT_FALSE(sheet->isWaiting());
    EXPECT_TRUE(sheet->isVisible());
    sheet->close();
}

TEST_F(MultimeterPanel, ADeviceSharedWithoutControlRefusesGearAndSheet)
{
    DeviceModel shared = meter();
    shared.isShared = true;
    shared.allowControl = false;
    MeasuringPanelView view(h4(), shared, nullptr, PageServices::fromRegistry());
    ASSERT_TRUE(waitUntil([&] { return !view.core().measurements().empty(); }));
    view.findChild<MultimeterMeasurementCards*>()->showGearDialog();
    EXPECT_EQ(gearDialog(view), nullptr);
    EXPECT_EQ(SamplingIntervalSheet::openFor(h4().sampling, view.core(), &view), nullptr);
    EXPECT_EQ(toasts.texts().count(tr_("share_permission_not_controllable")), 2);
    ASSERT_TRUE(drained());
    EXPECT_TRUE(sent(0x0801).isEmpty());
}

// The colour-screen multimeter's page: its tabs switch the device's function
// (and only the user's choice sends), the device's own report moves the page,
// the multimeter tab keeps its buffer across the other tabs, and the page
// feeds the signal-source and PWM tabs.
namespace
{

const QString kH5 = QStringLiteral("H5A1000001");

class ColourScreenPanel : public SimulatorPanelTest
{
protected:
    ColourScreenPanel()
        : SimulatorPanelTest(kH5)
    {
    }
    // The frames since the last mark(), as "code:payload" in order, the marker left out.
    QStringList sentSinceMark()
    {
        QStringList out;
        const auto all = peers.commandsTo(kH5);
        for (qsizetype i = m_mark; i < all.size(); ++i)
            if (all[i].code != testsupport::LivePeers::kMarkerCommand)
                out << QStringLiteral("%1:%2")
                           .arg(all[i].code, 4, 16, QLatin1Char('0'))
                           .arg(QString::fromLatin1(all[i].payload.toHex()));
        return out;
    }
    // Everything sent so far has reached the device; later frames count from here.
    bool mark()
    {
        if (!drained())
            return false;
        m_mark = peers.commandsTo(kH5).size();
        return true;
    }
    void tap(MultimeterColorscreenPanelDesktopPage& page, int tab) { page.tabButton(tab)->click(); }

    qsizetype m_mark = 0;
};

}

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

// The multimeter tab without a live link: the value card's limit lines, the
// hideable button panel and its place in the stored settings.
namespace
{

class ColourScreenTab : public paneltest::OfflinePanelTest
{
};

std::shared_ptr<MultimeterNoLcdMeasurement> h5Reading(qint64 gear, qint64 raw)
{
    return std::make_shared<MultimeterNoLcdMeasurement>(
        kH5, QDateTime::currentDateTime(), MultimeterNoLcdFields { 0, gear, 0, raw, 0 });
}

}

TEST_F(ColourScreenTab, TheValueCardShowsTheGearsLimitsAndTurnsYellowOnlyPastThem)
{
    DeviceModel d = dcDevice(kH5);
    ExceedLimitV2 limits;
    ExceedLimitChannel voltage;
    voltage.exceedFun = 1;
    voltage.exceedUpperB = true;
    voltage.exceedUpperValue = 5000000;
    voltage.exceedLowerB = false; // off, whatever its value
    voltage.exceedLowerValue = 1000000;
    limits.channels = { voltage };
    d.exceedLimitV2 = limits;
    MeasuringPanelView view(
        Multimeter::family(Multimeter::Model::ColourScreen), d, nullptr, PageServices::fromRegistry());
    auto* tab = view.findChild<MultimeterColorscreenTab*>();
    ASSERT_NE(tab, nullptr);
    EXPECT_TRUE(tab->showsEmptyCard());
    EXPECT_EQ(tab->upperText(), QStringLiteral("Disabled"));

    struct Case {
        qint64 gear;
        qint64 raw;
        bool above;
        const char* upper;
    } cases[] = {
        { 1, 5000000, false, "5.00 V" }, // equal crosses nothing
        { 1, 5000001, true, "5.00 V" }, { 4, 9000000, false, "Disabled" }, // no channel for this gear
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        d.lastMeasurement = h5Reading(c.gear, c.raw);
        view.core().setDevice(d);
        EXPECT_FALSE(tab->showsEmptyCard());
        EXPECT_EQ(tab->isAbove(), c.above);
        EXPECT_FALSE(tab->isBelow());
        EXPECT_EQ(tab->upperText(), QString::fromLatin1(c.upper));
        EXPECT_EQ(tab->lowerText(), QStringLiteral("Disabled"));
        EXPECT_EQ(tab->gearText(), MultimeterNoLcdMeasurement::gearDisplayName(c.gear));
    }
    // The chart and list stand without headers; the list shows four columns
    // at fixed widths and copies no row.
    EXPECT_EQ(view.findChild<QWidget*>(QStringLiteral("chartHeader")), nullptr);
    EXPECT_EQ(view.findChild<QPushButton*>(QStringLiteral("quickToTop")), nullptr);
    view.core().acceptReading(h5Reading(1, 1000));
    ASSERT_EQ(view.listModel()->rowCount(), 1);
    EXPECT_EQ(view.listModel()->columnKeys(), (QStringList { "time", "gear", "measured_value", "remarks" }));
    int width = 0;
    for (const PanelListColumn& c : view.listModel()->columns())
        width += c.fixedWidth;
    EXPECT_EQ(width, 600);
    EXPECT_TRUE(view.listModel()->copyText(0).isEmpty());
}

TEST_F(ColourScreenTab, TheStatusStripFollowsTheRegistrysCopyAtOnce)
{
    // The registry's device copies, with a broker service that never connects.
    Registry::instance().put(std::make_unique<MqttMessageService>());
    auto* devices = Registry::instance().put(std::make_unique<DeviceController>());
    DeviceModel d = dcDevice(kH5);
    d.deviceOnline = true;
    d.connectionType = ConnectionType::wifi;
    devices->getDeviceRx(kH5)->setValue(d);
    MeasuringPanelView view(
        Multimeter::family(Multimeter::Model::ColourScreen), d, nullptr, PageServices::fromRegistry());
    auto* tab = view.findChild<MultimeterColorscreenTab*>();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->statusText(), QStringLiteral("Online | -- | 0 | Unknown | MAC IP"));
    EXPECT_EQ(tab->batteryIcon(), QString()) << "no battery item without a percentage or charging";

    struct Case {
        std::optional<int> percent;
        bool charging;
        const char* icon;
        const char* text;
    } cases[] = {
        { 100, false, "full", "100%" },
        { 99, false, "bars5", "99%" },
        { 75, false, "bars5", "75%" },
        { 74, false, "bars3", "74%" },
        { 50, false, "bars3", "50%" },
        { 49, false, "bars2", "49%" },
        { 25, false, "bars2", "25%" },
        { 24, false, "bars1", "24%" },
        { std::nullopt, true, "charging", "Charging" },
        { 80, true, "charging", "Charging" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        d.batteryPercent = c.percent;
        d.isCharging = c.charging;
        devices->getDeviceRx(kH5)->setValue(d);
        EXPECT_EQ(tab->batteryIcon(), QString::fromLatin1(c.icon));
        EXPECT_EQ(tab->statusText().section(QStringLiteral(" | "), 4, 4), QString::fromLatin1(c.text));
    }
    // Offline, a 4G link and new alert points, at once.
    d.deviceOnline = false;
    d.connectionType = ConnectionType::lte4g;
    d.alertPoints = 3;
    devices->getDeviceRx(kH5)->setValue(d);
    EXPECT_EQ(tab->statusText(), QStringLiteral("Offline | -- | 3 | Unknown | Charging | IMEI ICCID"));
}

TEST_F(ColourScreenTab, TheHiddenButtonPanelIsStoredPerDeviceAndKeptOnReopening)
{
    auto open = [](const QString& id) {
        return std::make_unique<MeasuringPanelView>(Multimeter::family(Multimeter::Model::ColourScreen),
            dcDevice(id), nullptr, PageServices::fromRegistry());
    };
    {
        auto view = open(kH5);
        auto* tab = view->findChild<MultimeterColorscreenTab*>();
        EXPECT_TRUE(tab->buttonPanelShown());
        // The pause button reads "Resume" on dark grey while paused.
        tab->button(QStringLiteral("pause_measurement"))->click();
        EXPECT_EQ(tab->button(QStringLiteral("pause_measurement"))->text(), tr_("resume_measurement"));
        EXPECT_TRUE(tab->button(QStringLiteral("pause_measurement"))->property("active").toBool());
        tab->button(QStringLiteral("hide_button_panel"))->click();
        EXPECT_FALSE(tab->buttonPanelShown());
        ASSERT_TRUE(waitUntil(
            [&] { return StorageService::instance().getDeviceSettingsOrDefault(kH5).hideButtonPanel; }));
    }
    auto view = open(kH5);
    auto* tab = view->findChild<MultimeterColorscreenTab*>();
    EXPECT_FALSE(tab->buttonPanelShown());
    EXPECT_TRUE(
        open(QStringLiteral("H5A1000002"))->findChild<MultimeterColorscreenTab*>()->buttonPanelShown());
    tab->button(QStringLiteral("show_button_panel"))->click();
    EXPECT_TRUE(tab->buttonPanelShown());
    ASSERT_TRUE(waitUntil(
        [&] { return !StorageService::instance().getDeviceSettingsOrDefault(kH5).hideButtonPanel; }));
}

// Readings at uneven times, each a step after a long flat run: the waveform
// keeps to the span and the values of its readings (a natural spline through
// them loops back in time and overshoots beyond the newest one).
TEST_F(ColourScreenTab, TheWaveformThroughUnevenReadingsStaysWithinThemInTimeAndValue)
{
    const QDateTime now = QDateTime::currentDateTime();
    const std::pair<double, qint64> shape[]
        = { { -20, 1 }, { -19.95, 3 }, { -10, 3 }, { -9.95, 1 }, { -1, 1 }, { -0.95, 3 } };
    for (Multimeter::Model model : { Multimeter::Model::NoLcd, Multimeter::Model::ColourScreen }) {
        const bool h5 = model == Multimeter::Model::ColourScreen;
        SCOPED_TRACE(h5 ? "H5" : "H4");
        const QString id = h5 ? kH5 : kDevice;
        MeasuringPanelView view(
            Multimeter::family(model), dcDevice(id), nullptr, PageServices::fromRegistry());
        view.resize(1200, 800);
        view.show();
        for (const auto& [seconds, volts] : shape)
            view.core().acceptReading(std::make_shared<MultimeterNoLcdMeasurement>(id,
                now.addMSecs(qint64(seconds * 1000)), MultimeterNoLcdFields { 0, 1, 0, volts * 1000000, 0 }));
        TimeSeriesChart* chart = view.chart();
        ASSERT_TRUE(waitUntil([&] { return chart->primaryPointCount() == 6; }));
        QXYSeries* line = testsupport::chartLine(*chart);
        ASSERT_NE(line, nullptr);
        const double unit = h5 ? 1000 : 1; // mV on the H5, V on the H4
        QChart* c = testsupport::chartViewOf(*chart)->chart();
        const QPointF oldestLow
            = c->mapToPosition(QPointF(double(now.addSecs(-20).toMSecsSinceEpoch()), unit), line);
        const QPointF newestHigh
            = c->mapToPosition(QPointF(double(now.addMSecs(-950).toMSecsSinceEpoch()), 3 * unit), line);
        const QRectF readings = QRectF(oldestLow, newestHigh).normalized().adjusted(-3, -3, 3, 3);
        EXPECT_EQ(
            testsupport::pixelsOutside(testsupport::chartImage(*chart), line->pen().color(), readings), 0)
            << "the curve leaves " << readings.left() << "," << readings.top() << " " << readings.right()
            << "," << readings.bottom();
    }
}

// The H5 value axis speaks the unit its gear's readings are drawn in.
TEST_F(ColourScreenTab, TheValueAxisLabelsCarryTheGearsChartUnit)
{
    MeasuringPanelView view(Multimeter::family(Multimeter::Model::ColourScreen), dcDevice(kH5), nullptr,
        PageServices::fromRegistry());
    view.resize(1200, 800);
    view.show();
    const std::pair<qint64, const char*> gears[] = { { 1, "mV" }, { 4, "µA" }, { 8, "mΩ" }, { 14, "℃" } };
    for (const auto& entry : gears) {
        // Named copies: a lambda may not capture a structured binding before clang 16.
        const qint64 gear = entry.first;
        const char* const unit = entry.second;
        SCOPED_TRACE(gear);
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 0; i < 4; ++i)
            view.core().acceptReading(std::make_shared<MultimeterNoLcdMeasurement>(kH5,
                now.addMSecs(i * 500 - 2000), MultimeterNoLcdFields { 0, gear, 0, 2802700 + i * 200000, 0 }));
        TimeSeriesChart* chart = view.chart();
        ASSERT_TRUE(waitUntil([&] {
            const auto labels = testsupport::chartAxisLabels(*chart, Qt::Vertical);
            return chart->primaryPointCount() == 4 && !labels.isEmpty()
                && labels.first().text.endsWith(QString::fromUtf8(unit));
        }));
        const auto labels = testsupport::chartAxisLabels(*chart, Qt::Vertical);
        ASSERT_GE(labels.size(), 2);
        for (const testsupport::ChartLabel& l : labels) {
            EXPECT_TRUE(l.text.endsWith(QStringLiteral(" ") + QString::fromUtf8(unit)))
                << l.text.toStdString();
            bool number = false;
            l.text.section(QLatin1Char(' '), 0, 0).toDouble(&number);
            EXPECT_TRUE(number) << l.text.toStdString();
        }
        // The readings, 2802.7 to 3402.7, lie inside the labelled range.
        const double top = labels.first().text.section(QLatin1Char(' '), 0, 0).toDouble();
        const double bottom = labels.last().text.section(QLatin1Char(' '), 0, 0).toDouble();
        EXPECT_LE(bottom, 2802.7);
        EXPECT_GE(top, 3402.7);
    }
}

} // namespace multimeter_panel_test
