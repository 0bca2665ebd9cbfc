// The colour-screen multimeter's signal-source and PWM tabs, each built alone
// over its controller for an H5 device, under the offscreen platform against
// a real broker (a device client records what reaches the device) and, for
// the PWM round trip, the device simulator: the bytes each control sends, the
// ends of the ranges, the history table, the step dialog, device reports and
// replies, the read-only guard and a link that is down.
#include "views/desktop/panels/panel_picture_ink.h"
#include "views/desktop/panels/panel_test_helpers.h"
#include "views/desktop/panels/signal_source_live_fixture.h"

#include "controllers/device_controller.h"
#include "controllers/device_rx.h"
#include "controllers/panel/pwm/pwm_controller.h"
#include "controllers/panel/signal_source/signal_source_controller.h"
#include "models/dc_measurements.h"
#include "platform/registry.h"
#include "services/mqtt_message_service.h"
#include "support/live_link_helpers.h"
#include "support/live_peers.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "views/desktop/panels/multimeter/multimeter_pwm_tab.h"
#include "views/desktop/panels/multimeter/multimeter_signal_source_tab.h"
#include "views/desktop/panels/multimeter/multimeter_tab_parts.h"
#include "views/desktop/panels/signal_source/signal_source_parts.h"
#include "widgets/net_info_dialog.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace multimeter_tabs_test
{

using livelink::hex;
using testsupport::waitUntil;
using Quantity = SignalSourceController::Quantity;
using Output = PwmController::Output;

namespace
{

const QString kColourMeter = QStringLiteral("H5A1000001");

// allowControl is false in both cases. A device that is not shared can be set all the same, so it
// takes both flags together to make one read-only.
DeviceModel colourMeter(bool readOnly = false)
{
    DeviceModel d(kColourMeter, QStringLiteral("Bench meter"), QStringLiteral("H5"));
    d.isShared = readOnly;
    d.allowControl = false;
    return d;
}

void click(QPushButton* b)
{
    // A failed ASSERT leaves this helper only; the calling test goes on with its next line.
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton);
}

// A user's drag: the thumb held over the values, then let go.
void drag(QSlider* slider, const QList<int>& values)
{
    // While the slider is down, setValue() moves it as a held thumb would. Lifting it emits
    // sliderReleased, the moment at which the tabs send.
    slider->setSliderDown(true);
    for (int v : values)
        slider->setValue(v);
    slider->setSliderDown(false);
}

// The peers start only when a test calls startPeers(). A test that leaves it out runs without a
// link.
class MultimeterTabs : public paneltest::SignalSourceLiveTest
{
protected:
    MultimeterTabs()
        : SignalSourceLiveTest(kColourMeter)
    {
    }
};

// The signal-source tab over the page's controller.
struct SignalTab {
    explicit SignalTab(const DeviceModel& device)
        : controller(device, SignalSourceController::h5TabOptions())
    {
        // The controller is started before the tab is built over it. PwmTab has no such step.
        controller.start();
        tab = std::make_unique<MultimeterSignalSourceTab>(controller, nullptr, PageServices::fromRegistry());
        tab->resize(1200, 800);
        tab->show();
    }
    QString title(Quantity q) const { return tab->card(q)->title()->text(); }
    QPushButton* button(Quantity q, bool plus) const
    {
        return plus ? tab->card(q)->plusButton() : tab->card(q)->minusButton();
    }
    QString cell(int row, int column) const
    {
        // Reads the model rather than the painted table, so rows scrolled out of sight count too.
        // Column 0 is the time, 1 the voltage and 2 the current.
        return tab->historyTable()->model()->index(row, column).data().toString();
    }
    int rows() const { return tab->historyTable()->model()->rowCount(); }

    // Declared before the tab that is built over it: members are destroyed in reverse order, so
    // the tab goes first and never outlives its controller.
    SignalSourceController controller;
    std::unique_ptr<MultimeterSignalSourceTab> tab;
};

// Sends through its controller like SignalTab, but nothing here routes replies to it. Tests hand
// them over with applyParams().
struct PwmTab {
    explicit PwmTab(const DeviceModel& device)
        : controller(device)
    {
        tab = std::make_unique<MultimeterPwmTab>(controller, nullptr, PageServices::fromRegistry());
        tab->resize(1200, 800);
        tab->show();
    }
    QString title(Output o) const { return tab->card(o)->title()->text(); }
    QSlider* slider(Output o) const { return tab->card(o)->slider(); }

    // Must stay above the tab, which has to be destroyed first.
    PwmController controller;
    std::unique_ptr<MultimeterPwmTab> tab;
};

}

// Runs one sequence of clicks and a drag, and checks it in three places: the titles, the frames on
// the wire and the history rows. Each step starts from the values the one before it left.
TEST_F(MultimeterTabs, SignalTabButtonsMoveByATenthInsideTheRangeAndTheHistoryShowsNewestFirst)
{
    ASSERT_TRUE(startPeers());
    SignalTab s(colourMeter());
    EXPECT_EQ(s.tab->controlCard()->topBar()->nameText(), QStringLiteral("Bench meter"));
    EXPECT_EQ(s.tab->controlCard()->topBar()->secondLineText(), kColourMeter);
    EXPECT_EQ(s.tab->controlCard()->topBar()->linkText(), QStringLiteral("MAC IP"));
    // The router drawn before it, not a glyph of the text.
    EXPECT_FALSE(s.tab->controlCard()->topBar()->linkButton()->icon().isNull());
    EXPECT_EQ(
        s.tab->controlCard()->statusBar()->text(), QStringLiteral("Wi-Fi Offline | ⚡ DC Signal Source"));
    EXPECT_TRUE(s.tab->showsNoHistory());
    EXPECT_EQ(s.title(Quantity::Voltage), QStringLiteral("Voltage: 0.0 V"));
    // The sliders count in tenths, so 100 is 10.0 V and 300 is 30.0 mA.
    EXPECT_EQ(s.tab->card(Quantity::Voltage)->slider()->maximum(), 100);
    EXPECT_EQ(s.tab->card(Quantity::Current)->slider()->maximum(), 300);

    // At 0 the subtracting buttons do nothing; at the maximum the adding ones.
    click(s.button(Quantity::Voltage, false));
    click(s.button(Quantity::Current, false));
    click(s.tab->toolButton(QStringLiteral("all_max")));
    EXPECT_EQ(s.title(Quantity::Current), QStringLiteral("Current: 30.0 mA"));
    click(s.button(Quantity::Voltage, true));
    click(s.button(Quantity::Current, true));
    ASSERT_FALSE(s.tab->showsNoHistory());
    // Only "all_max" has sent so far. The four clicks at the ends of the ranges left neither a row
    // nor, as the frame list below shows, a frame.
    EXPECT_EQ(s.rows(), 1);
    EXPECT_EQ(s.cell(0, 1), QStringLiteral("10.0"));
    EXPECT_EQ(s.cell(0, 2), QStringLiteral("30.0"));
    click(s.button(Quantity::Voltage, false));
    // One tenth below the maximum: 99 tenths, sent as 0x63.
    EXPECT_EQ(s.title(Quantity::Voltage), QStringLiteral("Voltage: 9.9 V"));
    click(s.tab->toolButton(QStringLiteral("all_min")));
    click(s.button(Quantity::Current, true));
    // A drag across many values sends once, on release.
    drag(s.tab->card(Quantity::Voltage)->slider(), { 3, 17, 29, 42 });
    EXPECT_EQ(s.title(Quantity::Voltage), QStringLiteral("Voltage: 4.2 V"));

    // Bytes 0 and 1 hold the voltage and bytes 4 and 5 the current, both in tenths with the high
    // byte first: 0x0064 is 10.0 V and 0x012C is 30.0 mA. Both values go in each frame, even when
    // only one of them changed.
    EXPECT_EQ(framesOf(SignalSourceController::kCmdSetOutput),
        (QList<QByteArray> { hex("00 64 FF FF 01 2C FF FF FF"), hex("00 63 FF FF 01 2C FF FF FF"),
            hex("00 00 FF FF 00 00 FF FF FF"), hex("00 00 FF FF 00 01 FF FF FF"),
            hex("00 2A FF FF 00 01 FF FF FF") }));
    // Five sends made five rows. Row 0 is the drag's 4.2 V and row 4 the first send, "all_max".
    ASSERT_EQ(s.rows(), 5);
    EXPECT_EQ(s.cell(0, 1), QStringLiteral("4.2"));
    EXPECT_EQ(s.cell(4, 1), QStringLiteral("10.0"));
    QAbstractItemModel* model = s.tab->historyTable()->model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Time"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Voltage (V)"));
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("mA"));
    // Changing an output is silent when it succeeds; saving and setting the step are what show a
    // toast.
    EXPECT_TRUE(toasts.texts().isEmpty());
}

// The empty history reads the meter's fixed words "没有数据..." in every
// language, as on the phone.
TEST_F(MultimeterTabs, SignalTabsEmptyHistoryReadsItsFixedWordsInEveryLanguage)
{
    const QLocale locales[] = { QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::Chinese, QLocale::China), QLocale(QLocale::Chinese, QLocale::Taiwan) };
    for (const QLocale& locale : locales) {
        SCOPED_TRACE(locale.name().toStdString());
        AppTranslations::setLocale(locale);
        // Built anew for each language, after the locale is set. No peers are started, since an
        // empty history needs no link.
        SignalTab s(colourMeter());
        auto* empty = s.tab->findChild<QLabel*>(QStringLiteral("historyEmpty"));
        ASSERT_NE(empty, nullptr);
        EXPECT_TRUE(empty->isVisible());
        EXPECT_EQ(empty->text(), QStringLiteral("没有数据..."));
    }
    // Back to English for the tests that compare English titles.
    AppTranslations::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
}

// The PWM tab as laid out: the control panel 450 wide at the left, the faded
// word centred in the rest of the row, at the widest and the narrowest window.
TEST_F(MultimeterTabs, PwmTabKeepsItsPanel450WideAndTheWordInTheRest)
{
    PwmTab p(colourMeter());
    auto* word = p.tab->findChild<QLabel*>(QStringLiteral("pwmWord"));
    ASSERT_NE(word, nullptr);
    for (const int width : { 1200, 800 }) {
        SCOPED_TRACE(width);
        p.tab->resize(width, 720);
        // The new size reaches the child widgets through the layout, which has to run before their
        // geometry is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(p.tab->controlCard()->width(), 450);
        // QRect::right() is the last pixel inside, so 1 is added to get past the panel and then
        // the gap of 12. A panel covering 0 to 449 puts the word at 462.
        EXPECT_EQ(word->geometry().left(), p.tab->controlCard()->geometry().right() + 1 + 12);
        // The same gap at the window's edge: at a width of 1200 the last pixel is 1199 and the
        // word ends at 1187.
        EXPECT_EQ(word->geometry().right(), width - 1 - 12);
        EXPECT_EQ(word->alignment(), Qt::AlignCenter);
    }
}

// The loop runs from 0 up to and including the limit, which makes one send more than the history
// holds.
TEST_F(MultimeterTabs, SignalTabShowsEveryEntryHeldAndThe501stSendDropsTheOldest)
{
    ASSERT_TRUE(startPeers());
    SignalTab s(colourMeter());
    // The values run from 1 to 100 and start over, so each differs from the one before. QSlider
    // reports no change when it is set to the value it already has.
    QSlider* slider = s.tab->card(Quantity::Voltage)->slider();
    // A step by keyboard or wheel sends as a release does: 0.1, 0.2 ... 10.0, 0.1 ...
    for (int i = 0; i <= SignalSourceController::kHistoryLimit; ++i)
        slider->setValue(i % 100 + 1);
    ASSERT_TRUE(
        waitUntil([&] { return s.controller.historyCount() == SignalSourceController::kHistoryLimit; }));
    // The 500th send was 10.0 and the 501st 0.1, so 0.1 on top shows that the last one is in. 0.2
    // at the bottom shows that the first 0.1 was dropped.
    ASSERT_EQ(s.rows(), SignalSourceController::kHistoryLimit);
    EXPECT_EQ(s.cell(0, 1), QStringLiteral("0.1")); // the 501st
    EXPECT_EQ(s.cell(499, 1), QStringLiteral("0.2")); // the 2nd; the 1st is gone
}

TEST_F(MultimeterTabs, SignalTabStepDialogSendsTenthsAndIgnoresAValueOutOfRange)
{
    ASSERT_TRUE(startPeers());
    SignalTab s(colourMeter());
    struct Case {
        // The step in tenths, sent as a single byte: 25 is 2.5 and goes out as 0x19.
        int sliderTenths;
        const char* title;
        const char* sent;
    };
    for (const Case& c : { Case { 1, "Set Step: 0.1", "01" }, Case { 25, "Set Step: 2.5", "19" },
             Case { 50, "Set Step: 5.0", "32" } }) {
        SCOPED_TRACE(c.title);
        // The dialog may be deleted once it closes. The guarded pointer lets the wait below accept
        // either a hidden dialog or one that is gone.
        QPointer<SignalSourceStepDialog> dialog = s.tab->showSetStepDialog();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->width(), SignalSourceStepDialog::kDialogWidth);
        auto* slider = dialog->findChild<QSlider*>(QStringLiteral("stepSlider"));
        // 49 positions apart is the span from 0.1 to 5.0 in tenths.
        EXPECT_EQ(slider->maximum() - slider->minimum(), 49);
        slider->setValue(c.sliderTenths);
        EXPECT_EQ(dialog->titleText(), QString::fromUtf8(c.title));
        click(dialog->findChild<QPushButton*>(QStringLiteral("confirm")));
        EXPECT_TRUE(waitUntil([&] { return !dialog || !dialog->isVisible(); }));
        EXPECT_EQ(s.controller.step(), c.sliderTenths / 10.0);
    }
    EXPECT_EQ(
        framesOf(SignalSourceController::kCmdStep), (QList<QByteArray> { hex("01"), hex("19"), hex("32") }));
    // One toast for each of the three confirmed steps.
    EXPECT_EQ(toasts.texts(), QStringList(3, tr_("step_set")));

    // The dialog opens at the last step; a value outside 0.1..5 leaves it
    // open with nothing sent, and "cancel" closes it sending nothing.
    toasts.toasts.clear();
    QPointer<SignalSourceStepDialog> dialog = s.tab->showSetStepDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->titleText(), QStringLiteral("Set Step: 5.0"));
    // Set directly on the dialog, because the slider cannot reach these values: one lies above 5
    // and two below 0.1.
    for (double outside : { 5.1, 0.05, 0.0 }) {
        dialog->setValue(outside);
        click(dialog->findChild<QPushButton*>(QStringLiteral("confirm")));
        EXPECT_TRUE(dialog && dialog->isVisible()) << outside;
    }
    click(dialog->findChild<QPushButton*>(QStringLiteral("cancel")));
    EXPECT_TRUE(waitUntil([&] { return !dialog || !dialog->isVisible(); }));
    // Still the three frames from the table; neither the refused values nor "cancel" added one.
    EXPECT_EQ(framesOf(SignalSourceController::kCmdStep).size(), 3);
    EXPECT_TRUE(toasts.texts().isEmpty());
    // Whatever the step, the buttons move by 0.1.
    click(s.button(Quantity::Voltage, true));
    // The step is 5.0 by now, yet one click moves the voltage from 0.0 to 0.1.
    EXPECT_EQ(s.title(Quantity::Voltage), QStringLiteral("Voltage: 0.1 V"));
}

// A reported value beyond the range is kept as it came and limited only where it has to be, on the
// slider and in the frame.
TEST_F(MultimeterTabs, SignalTabShowsAReportAsIsAndSavesItLimitedOnTheWire)
{
    ASSERT_TRUE(startPeers());
    SignalTab s(colourMeter());
    // Takes raw tenths, so 123 stands for 12.3 V and 45 for 4.5 mA.
    const auto report = [](qint64 v, qint64 i) {
        return std::make_shared<DCSignalSourceMeasurement>(
            kColourMeter, QDateTime::currentDateTime(), DCSignalSourceFields { v, i });
    };
    s.controller.acceptReport(report(123, 45));
    EXPECT_EQ(s.title(Quantity::Voltage), QStringLiteral("Voltage: 12.3 V"));
    EXPECT_EQ(s.tab->card(Quantity::Voltage)->slider()->value(), 100); // at its end
    EXPECT_EQ(s.title(Quantity::Current), QStringLiteral("Current: 4.5 mA"));
    EXPECT_EQ(s.tab->card(Quantity::Current)->slider()->value(), 45);
    EXPECT_TRUE(s.tab->showsNoHistory()); // a report adds no entry
    click(s.tab->toolButton(QStringLiteral("save_params")));
    // The voltage is cut to 100 tenths, 0x0064, while 45 goes unchanged as 0x002D. Byte 6 is 01
    // when saving, where the plain output frames have FF.
    EXPECT_EQ(framesOf(SignalSourceController::kCmdSetOutput),
        QList<QByteArray> { hex("00 64 FF FF 00 2D 01 FF FF") });
    // The history takes the value as shown, 12.3, not the 10.0 that was sent.
    EXPECT_EQ(s.cell(0, 1), QStringLiteral("12.3"));
    EXPECT_EQ(s.cell(0, 2), QStringLiteral("4.5"));
    EXPECT_EQ(toasts.texts(), QStringList { tr_("params_saved") });
    // While the panel is paused a report changes nothing.
    s.controller.setPaused(true);
    // Both values differ from those shown, so a report let through while paused would change the
    // titles.
    s.controller.acceptReport(report(50, 100));
    EXPECT_EQ(s.title(Quantity::Voltage), QStringLiteral("Voltage: 12.3 V"));
}

// Tries each control in turn on a shared device without the control right. The values must stay,
// each refusal must show its toast, and the query alone may reach the device.
TEST_F(MultimeterTabs, SignalTabOfAReadOnlyDeviceHoldsEveryValueAndStillQueries)
{
    ASSERT_TRUE(startPeers());
    SignalTab s(colourMeter(true));
    QSlider* slider = s.tab->card(Quantity::Voltage)->slider();
    slider->setSliderDown(true);
    slider->setValue(40);
    EXPECT_EQ(slider->value(), 0); // the thumb does not move
    slider->setSliderDown(false); // the release shows the toast
    click(s.button(Quantity::Voltage, true));
    click(s.tab->toolButton(QStringLiteral("all_max")));
    click(s.tab->toolButton(QStringLiteral("save_params")));
    click(s.tab->toolButton(QStringLiteral("set_step")));
    // Called directly as well as through its button: the refusal sits in the method, which returns
    // null instead of a dialog.
    EXPECT_EQ(s.tab->showSetStepDialog(), nullptr);
    click(s.tab->toolButton(QStringLiteral("query_params")));
    EXPECT_EQ(s.title(Quantity::Voltage), QStringLiteral("Voltage: 0.0 V"));
    EXPECT_EQ(s.title(Quantity::Current), QStringLiteral("Current: 0.0 mA"));
    EXPECT_TRUE(s.tab->showsNoHistory());
    // Six refusals: the slider's release, the plus button, "all_max", "save_params", the
    // "set_step" button and the direct call. The query shows none.
    EXPECT_EQ(toasts.texts(), QStringList(6, tr_("device_share_permission_denied")));
    // Compares the whole list of codes, so a single setting frame slipping through would fail
    // here.
    EXPECT_EQ(codesSent(), QList<int> { SignalSourceController::kCmdQuery });
}

// The steps form one sequence and depend on their order: each acts on what the earlier ones left.
// "all_max" and "all_min" leave the frequency alone, so the later -1Hz still starts from 9000.
TEST_F(MultimeterTabs, PwmControlsSendOnlyWhatTheyChanged)
{
    ASSERT_TRUE(startPeers());
    PwmTab p(colourMeter());
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* sent; // null: nothing
    };
    const auto press = [&p](Output o, bool plus) {
        // The button and direction are captured by value, because the inner function runs long
        // after press() has returned. The tab is captured by reference and outlives the list.
        return [&p, o, plus] { click(plus ? p.tab->card(o)->plusButton() : p.tab->card(o)->minusButton()); };
    };
    const auto tool = [&p](const char* key) { return [&p, key] { click(p.tab->toolButton(key)); }; };
    // Bytes 0 and 1 carry the frequency in Hz with the high byte first, bytes 2 and 3 the two
    // channels in percent, and byte 4 is 01 to save. FF fills whatever the action did not change:
    // 1234 Hz is 04 D2 and 60% is 3C.
    const QList<Step> steps {
        { "frequency released at 1234",
            [&p] {
                drag(p.slider(Output::Frequency), { 1000, 1234 });
            },
            "04 D2 FF FF FF" },
        { "frequency released at 8999", [&p] { drag(p.slider(Output::Frequency), { 8999 }); },
            "23 27 FF FF FF" },
        { "+1Hz at 8999", press(Output::Frequency, true), "23 28 FF FF FF" },
        { "+1Hz at 9000", press(Output::Frequency, true), nullptr },
        { "channel 2 released at 1", [&p] { drag(p.slider(Output::Duty2), { 1 }); }, "FF FF FF 01 FF" },
        { "-1% on channel 2 at 1", press(Output::Duty2, false), "FF FF FF 00 FF" },
        { "-1% on channel 2 at 0", press(Output::Duty2, false), nullptr },
        { "all_max", tool("all_max"), "FF FF 64 64 FF" },
        { "+1% at 100", press(Output::Duty1, true), nullptr },
        { "all_min", tool("all_min"), "FF FF 00 00 FF" },
        { "-1Hz at 9000", press(Output::Frequency, false), "23 27 FF FF FF" },
        { "a drag of channel 1 from 10 to 60",
            [&p] {
                drag(p.slider(Output::Duty1), { 10, 25, 40, 60 });
            },
            "FF FF 3C FF FF" },
        { "save_params", tool("save_params"), "FF FF FF FF 01" },
    };
    QList<QByteArray> expected;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        // A step without bytes adds nothing to the expected list, so a frame sent at the end of a
        // range shows up as an extra entry in the comparison below.
        if (s.sent)
            expected << hex(s.sent);
        // Checked in passing, since "all_min" two steps later overwrites these titles.
        if (QByteArrayView(s.what) == "all_max") {
            EXPECT_EQ(p.title(Output::Duty1), QStringLiteral("Channel 1: 100%"));
            EXPECT_EQ(p.title(Output::Duty2), QStringLiteral("Channel 2: 100%"));
        }
    }
    // One comparison covers the order of the frames and their number, and so also that a drag over
    // several values sent only its last one.
    EXPECT_EQ(framesOf(PwmController::kCmdSet), expected);
    // What the sequence leaves: 9000 less the one click, and channel 1 where its drag ended.
    EXPECT_EQ(p.title(Output::Frequency), QStringLiteral("Frequency: 8999 Hz"));
    EXPECT_EQ(p.title(Output::Duty1), QStringLiteral("Channel 1: 60%"));
    EXPECT_EQ(p.slider(Output::Duty1)->value(), 60);
    EXPECT_EQ(toasts.texts(), QStringList { tr_("params_saved") });
}

// Feeds the tab from two sides: parameters go straight into the controller, and the online state
// comes through the device copy held by the registered DeviceController.
TEST_F(MultimeterTabs, PwmTabShowsRepliesLimitedAndFollowsTheRegistrysCopy)
{
    ASSERT_TRUE(startPeers());
    // Registered before the tab is built, so the tab can find it. The registry owns it; the
    // pointer returned is only borrowed.
    auto* devices = Registry::instance().put(std::make_unique<DeviceController>());
    DeviceModel cellular = colourMeter();
    cellular.deviceId = QStringLiteral("H5B1000001");
    cellular.connectionType = ConnectionType::lte4g;
    PwmTab p(cellular);
    EXPECT_EQ(p.tab->controlCard()->topBar()->nameText(), QStringLiteral("Bench meter"));
    EXPECT_EQ(p.tab->controlCard()->topBar()->secondLineText(), QStringLiteral("PWM"));
    // A 4G device offers other identifiers behind the link than the Wi-Fi meter, whose link reads
    // "MAC IP".
    EXPECT_EQ(p.tab->controlCard()->topBar()->linkText(), QStringLiteral("IMEI ICCID"));
    EXPECT_FALSE(p.tab->controlCard()->topBar()->linkButton()->icon().isNull());
    EXPECT_EQ(
        p.tab->controlCard()->statusBar()->text(), QStringLiteral("Wi-Fi Offline")); // Wi-Fi for every link

    // 12000 Hz is limited to 9000 and 250% to 100%, while 40% is within range and stays.
    p.controller.applyParams(
        { { "type", "pwmParams" }, { "frequency", 12000 }, { "pwm1", 40 }, { "pwm2", 250 } });
    EXPECT_EQ(p.title(Output::Frequency), QStringLiteral("Frequency: 9000 Hz"));
    EXPECT_EQ(p.slider(Output::Frequency)->value(), p.slider(Output::Frequency)->maximum());
    EXPECT_EQ(p.title(Output::Duty1), QStringLiteral("Channel 1: 40%"));
    EXPECT_EQ(p.title(Output::Duty2), QStringLiteral("Channel 2: 100%"));

    DeviceModel online = cellular;
    online.deviceOnline = true;
    // Replacing the registry's copy is enough: the status bar is read straight afterwards, with no
    // waiting in between.
    devices->getDeviceRx(cellular.deviceId)->setValue(online);
    EXPECT_EQ(p.tab->controlCard()->statusBar()->text(), QStringLiteral("Wi-Fi Online"));
    // The Wi-Fi icon drawn, not its name in words: white online, grey offline.
    auto* linkItem = p.tab->controlCard()->statusBar()->findChild<QWidget*>(QStringLiteral("linkItem"));
    ASSERT_NE(linkItem, nullptr);
    auto* linkIcon = linkItem->findChild<QLabel*>(QStringLiteral("statusIcon"));
    ASSERT_NE(linkIcon, nullptr);
    const auto ink = [&] { return paneltest::pictureInk(*linkIcon); };
    EXPECT_TRUE(linkIcon->text().isEmpty()) << linkIcon->text().toStdString();
    EXPECT_EQ(ink(), QColor(Qt::white).rgb());
    // The stored copy was never online, so setting it again takes the device offline.
    devices->getDeviceRx(cellular.deviceId)->setValue(cellular);
    EXPECT_EQ(ink(), QColor(0xBD, 0xBD, 0xBD).rgb());
    devices->getDeviceRx(cellular.deviceId)->setValue(online);

    // The link opens the device's network information; the arrow closes the panel.
    click(p.tab->controlCard()->topBar()->linkButton());
    NetInfoDialog* info = nullptr;
    // The dialog is a window of its own, not a child of the tab, so it is looked for among the
    // top-level widgets.
    EXPECT_TRUE(waitUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<NetInfoDialog*>(w); d && d->isVisible())
                info = d;
        return info != nullptr;
    }));
    // Removes the window so that it does not stay open for the rest of the run. If none was found
    // the pointer is null, and deleting null does nothing.
    delete info;
    // Created just before the click it records, so the single pop can only come from the back
    // arrow.
    paneltest::RecordingRouter router;
    click(p.tab->controlCard()->topBar()->backButton());
    EXPECT_EQ(router.pops, 1);
}

TEST_F(MultimeterTabs, PwmTabOfAReadOnlyDeviceRefusesEverySettingAndStillQueries)
{
    ASSERT_TRUE(startPeers());
    PwmTab p(colourMeter(true));
    // Replies are shown on a read-only device too. They give each control a value other than 0, so
    // a value that is held can be told from one that was reset.
    p.controller.applyParams({ { "frequency", 500 }, { "pwm1", 40 }, { "pwm2", 50 } });
    QSlider* slider = p.slider(Output::Duty1);
    slider->setSliderDown(true);
    slider->setValue(80);
    // The slider jumps back to the reported 40 while it is still held down.
    EXPECT_EQ(slider->value(), 40);
    slider->setSliderDown(false);
    click(p.tab->card(Output::Frequency)->plusButton());
    click(p.tab->toolButton(QStringLiteral("all_max")));
    click(p.tab->toolButton(QStringLiteral("save_params")));
    click(p.tab->toolButton(QStringLiteral("query_params")));
    EXPECT_EQ(p.title(Output::Frequency), QStringLiteral("Frequency: 500 Hz"));
    EXPECT_EQ(p.title(Output::Duty1), QStringLiteral("Channel 1: 40%"));
    EXPECT_EQ(p.title(Output::Duty2), QStringLiteral("Channel 2: 50%"));
    // Four refusals: the slider's release, the plus button, "all_max" and "save_params". The query
    // is allowed.
    EXPECT_EQ(toasts.texts(), QStringList(4, tr_("device_share_permission_denied")));
    EXPECT_EQ(codesSent(), QList<int> { PwmController::kCmdQuery });
}

// startPeers() is left out on purpose, so both sends fail at once and nothing has to be waited
// for.
TEST_F(MultimeterTabs, WithoutTheLinkPwmSaveReportsTheFailureAndNoSuccess)
{
    PwmTab p(colourMeter());
    click(p.tab->toolButton(QStringLiteral("save_params")));
    click(p.tab->toolButton(QStringLiteral("all_max")));
    // Put together from the translations the same way as the toast, with the reason filled in as a
    // parameter.
    const QString failed = trParams(QStringLiteral("send_failed"), { { "error", tr_("not_connected") } });
    // Two identical failures and nothing else, so "save_params" did not announce a success it
    // never had.
    EXPECT_EQ(toasts.texts(), (QStringList { failed, failed }));
    // The value the user set stays shown.
    EXPECT_EQ(p.title(Output::Duty1), QStringLiteral("Channel 1: 100%"));
}

// Sets two values, wipes them from the tab and gets them back from the device, which shows that
// the simulator stored what the frames carried.
TEST_F(MultimeterTabs, TheSimulatorKeepsWhatThePwmTabSetAndAnswersTheQuery)
{
    ASSERT_TRUE(startPeers(1.0));
    // Declared ahead of the subscription whose handler uses its controller, so the subscription is
    // destroyed first.
    PwmTab p(colourMeter());
    // The page's part: "pwmParams" replies go to the controller.
    Subscription replies = peers.mqtt().getParameterStream(kColourMeter)->listen([&p](const QVariantMap& m) {
        // Other parameter replies arrive on the same stream; applying one of those would disturb
        // the values shown.
        if (m.value(QStringLiteral("type")).toString() == QStringLiteral("pwmParams"))
            p.controller.applyParams(m);
    });
    drag(p.slider(Output::Frequency), { 2500 });
    drag(p.slider(Output::Duty2), { 70 });
    // The tab shows 0 again until the device answers the query.
    p.controller.applyParams({});
    // The controller was emptied just before. Otherwise it would still hold 2500 from the drag,
    // and the wait below would end without any answer.
    click(p.tab->toolButton(QStringLiteral("query_params")));
    ASSERT_TRUE(waitUntil([&] { return p.controller.frequency() == 2500; }, std::chrono::seconds(15)));
    EXPECT_EQ(p.title(Output::Frequency), QStringLiteral("Frequency: 2500 Hz"));
    // Both values come in one reply, so waiting for the frequency is enough for channel 2 as well.
    EXPECT_EQ(p.title(Output::Duty2), QStringLiteral("Channel 2: 70%"));
}

} // namespace multimeter_tabs_test
