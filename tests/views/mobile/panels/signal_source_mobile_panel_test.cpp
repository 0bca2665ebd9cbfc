// The phone's G4 signal-source page at 375 × 812 offscreen against a real
// broker (a device client records what reaches the device, and reports go
// out as the device) and, for the round trip, the device simulator: the
// header and status band, the ±0.1 buttons at the ends of their ranges, the
// history table's newest 200, the step sheet, "other_settings", a frame the
// live link does not take, and the control guard of a shared device.
#include "views/desktop/panels/panel_test_helpers.h"
#include "views/desktop/panels/signal_source_live_fixture.h"

#include "controllers/panel/signal_source/signal_source_controller.h"
#include "platform/registry.h"
#include "platform/screen_util.h"
#include "services/mqtt_message_service.h"
#include "services/storage_service.h"
#include "support/drawn_ink.h"
#include "support/live_link_helpers.h"
#include "support/live_peers.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "views/mobile/panels/measurement_panel_mobile_page.h"
#include "views/mobile/panels/signal_source/signal_source_panel_mobile_page.h"
#include "views/mobile/panels/signal_source/signal_source_step_mobile_sheet.h"
#include "widgets/app_theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTableView>
#include <QTest>

#include <nlohmann/json.hpp>

#include <functional>

#include <gtest/gtest.h>

namespace signal_source_mobile_panel_test
{

using namespace paneltest;
using livelink::hex;
using testsupport::runTask;
using testsupport::waitUntil;
using Quantity = SignalSourceController::Quantity;

namespace
{

// The simulator's signal source.
const QString kG4 = QStringLiteral("G4A1000001");
// The tests seed, read and clear history through this one key, so it has to match the key the
// controller builds for the same device id. If the two differ, a seeded list does not appear on
// the page and stored() finds nothing.
const QString kHistoryKey = QStringLiteral("device_signal_history_") + kG4;

// The device is built with neither sharing nor control set. Tests that need a share change those
// fields on their own copy before the page is opened.
DeviceModel source(const QString& id = kG4)
{
    return DeviceModel(id, QStringLiteral("Bench source"), QStringLiteral("G4"));
}

// A 0x0908 report: the set point in tenths at the places of 0x0905.
QByteArray report(int voltageTenths, int currentTenths)
{
    // Bytes not written below stay 0xFF, at offsets 2, 3, 6, 7 and 8. For example, report(25, 123)
    // gives 00 19 FF FF 00 7B FF FF FF.
    QByteArray b(9, char(0xFF));
    // The high byte goes first. The current needs both bytes within its range, since 300 tenths is
    // 01 2C, while the voltage's 100 tenths still fits the low byte as 00 64.
    b[0] = char(voltageTenths >> 8);
    b[1] = char(voltageTenths & 0xFF);
    b[4] = char(currentTenths >> 8);
    b[5] = char(currentTenths & 0xFF);
    return b;
}

// Common ground for the tests: it opens pages at phone size, drives them by button key or by a
// report sent as the device, and reads back the open step sheet and the stored history.
class SignalSourceMobilePanel : public SignalSourceLiveTest
{
protected:
    SignalSourceMobilePanel()
        : SignalSourceLiveTest(kG4)
    {
    }
    void SetUp() override
    {
        // The base set-up runs first, so the phone's screen size is the last one set and is in
        // force before a page is built. The box heights asserted below are scaled through
        // ScreenUtil as well.
        SignalSourceLiveTest::SetUp();
        ScreenUtil::setScreenSize(QSize(375, 812));
    }
    // The caller owns the page, which goes when the pointer leaves scope. Opening sends a query at
    // once, so a test that counts frames has to start its peers before calling this.
    std::unique_ptr<SignalSourcePanelMobilePage> open(const DeviceModel& device = source())
    {
        auto page
            = std::make_unique<SignalSourcePanelMobilePage>(device, nullptr, PageServices::fromRegistry());
        page->resize(375, 812);
        page->show();
        return page;
    }
    // Presses the button with a real mouse event at its centre, so a disabled button would not
    // react. The assertion on a missing key leaves this helper alone; the calling test runs on
    // with the failure recorded.
    void click(SignalSourcePanelMobilePage& page, const char* key)
    {
        QAbstractButton* b = page.button(QString::fromLatin1(key));
        ASSERT_NE(b, nullptr) << key;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Sets the page's values as the device reports them.
    bool reportAs(SignalSourcePanelMobilePage& page, int voltageTenths, int currentTenths)
    {
        // A report that could not be delivered ends the helper here, without spending the wait on
        // values that cannot arrive.
        if (!peers.deliverToService(kG4, 0x0908, report(voltageTenths, currentTenths)))
            return false;
        // The report comes through the broker, so the page takes it while the event loop runs.
        // Both values must match, as one report carries the two together.
        return waitUntil([&] {
            return page.controller().voltageTenths() == voltageTenths
                && page.controller().currentTenths() == currentTenths;
        });
    }
    // The step sheet the page has open, if any (a closed one waits for its deletion).
    static SignalSourceStepMobileSheet* openSheet(SignalSourcePanelMobilePage& page)
    {
        // The search goes through all descendants and can meet a sheet that is closed but not yet
        // deleted, hence the test of isOpen(). The page's object tree owns the result, so callers
        // must not delete it.
        for (auto* sheet : page.findChildren<SignalSourceStepMobileSheet*>())
            if (sheet->isOpen())
                return sheet;
        return nullptr;
    }
    nlohmann::ordered_json stored() const
    {
        // A missing key gives a null JSON value, whose size() is 0. Text that is not valid JSON
        // makes parse() throw, which gtest reports as a failed test.
        const auto text = StorageService::instance().getString(kHistoryKey);
        return text ? nlohmann::ordered_json::parse(text->toStdString()) : nlohmann::ordered_json();
    }
};

}

TEST_F(SignalSourceMobilePanel, TheRouteOpensThePageWithTheSourceItsShareAndItsStatusBand)
{
    ASSERT_TRUE(startPeers());
    RecordingRouter router;
    DeviceModel device = source();
    device.groupName = QStringLiteral("Lab");
    device.address = QStringLiteral("Hall 2, bench 4");
    device.isShared = true;
    device.allowControl = true;
    device.expireDate = QDateTime(QDate(2027, 1, 2), QTime(8, 0));
    // The route page takes its device from the router's argument, so this has to be set before the
    // page is constructed.
    router.argument = QVariant::fromValue(device);
    MeasurementPanelMobilePage route(PageServices::fromRegistry());
    route.resize(375, 812);
    route.show();
    // The cast gives null if the route has built another kind of page for this device type, and
    // the assertion then stops the test before the pointer is used.
    auto* page = qobject_cast<SignalSourcePanelMobilePage*>(route.content());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->deviceNameText(), "Bench source");
    EXPECT_EQ(page->groupText(), "Lab");
    EXPECT_EQ(page->addressText(), "Hall 2, bench 4");
    EXPECT_EQ(page->expiryText(), "Share expires 2027-01-02");
    EXPECT_EQ(page->statusText(), "Offline | DC Signal Source | MAC IP");
    EXPECT_EQ(page->valueText(Quantity::Voltage), "Voltage: 0.0 V");
    // The empty state is checked before any output is sent, because the later check of the box
    // height depends on the page having opened without a table.
    EXPECT_TRUE(page->showsNoHistory());
    // Opening asks the device for its setting.
    EXPECT_EQ(framesOf(SignalSourceController::kCmdQuery), QList<QByteArray> { QByteArray() });

    // A report moves the controls.
    ASSERT_TRUE(reportAs(*page, 25, 123));
    // The page shows tenths divided by ten: 25 becomes 2.5 and 123 becomes 12.3. The slider below
    // keeps the raw tenths.
    EXPECT_EQ(page->valueText(Quantity::Voltage), "Voltage: 2.5 V");
    EXPECT_EQ(page->valueText(Quantity::Current), "Current: 12.3 mA");
    EXPECT_EQ(page->slider(Quantity::Current)->value(), 123);

    // Both taps lie inside their ranges, from 25 to 26 and from 123 to 124, and the share allows
    // control. Each therefore sends a frame and adds a history entry, which replaces the empty
    // state with the table.
    click(*page, "voltage+0.1");
    click(*page, "current+0.1");
    // Opened empty, the history now fills its box, none of it cut by the section.
    QWidget* box = page->historyTable()->parentWidget();
    // The section grows only when the layout has run again, so the check is repeated until it
    // holds. geometry() is in the parent's coordinates and can be compared with the parent's
    // rect() directly.
    EXPECT_TRUE(waitUntil([&] {
        return box->parentWidget()->rect().contains(box->geometry())
            && box->height() == int(ScreenUtil::h(SignalSourcePanelMobilePage::kHistoryBoxHeight));
    })) << box->parentWidget()->height();

    // Every label of the header reads whole at 375 wide.
    for (const char* key : { "all_min", "all_max", "query_params", "set_step", "save_params",
             "other_settings", "voltage-0.1", "voltage+0.1", "current-0.1", "current+0.1", "back_to_home" }) {
        QAbstractButton* b = page->button(QString::fromLatin1(key));
        ASSERT_NE(b, nullptr) << key;
        // Compares the text alone with the button's full width; the icon and the padding are not
        // counted.
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), b->width()) << key;
    }
}

// The control block's six buttons as the signal source's tool buttons are:
// 36 high, white at 25 % over the gradient, a white icon of 16 before the
// label of 12.
TEST_F(SignalSourceMobilePanel, TheControlButtonsAreWhiteAt25PercentWithAnIconOf16BeforeTheLabel)
{
    // No peers are started here, since the test looks only at how the page is drawn.
    auto page = open();
    // Lets the pending show and layout events run, so that the grab below has the buttons at their
    // final places.
    QApplication::processEvents();
    const QImage shot = page->grab().toImage();
    for (const char* key :
        { "all_min", "all_max", "query_params", "set_step", "save_params", "other_settings" }) {
        SCOPED_TRACE(key);
        QAbstractButton* b = page->button(QString::fromLatin1(key));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->height(), 36);
        EXPECT_EQ(b->text(), tr_(key)) << "the label alone, its icon apart";
        EXPECT_FALSE(b->icon().isNull());
        EXPECT_EQ(b->iconSize(), QSize(16, 16));
        EXPECT_EQ(b->font().pixelSize(), 12);
        // Sampled 3 pixels below the top edge. An icon of 16 centred in a height of 36 begins at
        // 10, so this point shows the bare face, clear of icon and label.
        const QPoint face = b->mapTo(page.get(), QPoint(b->width() / 2, 3));
        // The gradient 3 pixels above the button stands in for the one behind its face. The two
        // points are 6 pixels apart, so the colours may differ a little, and the comparison below
        // allows a distance of 6.
        const QColor under = shot.pixelColor(b->mapTo(page.get(), QPoint(b->width() / 2, -3)));
        // An alpha of 64 out of 255 is the 25 % of white, laid over the sampled background.
        const QColor expected = composite(QColor(255, 255, 255, 64), under);
        const QColor drawn = shot.pixelColor(face);
        EXPECT_LE(testsupport::colourDistance(drawn, expected), 6)
            << qPrintable(drawn.name()) << " for " << qPrintable(expected.name());
    }
}

TEST_F(SignalSourceMobilePanel, TenthButtonsActOnlyInsideTheirRangeAndSendTheLimitedValue)
{
    ASSERT_TRUE(startPeers());
    // One tap from a known state. The report sets both values because the output frame carries
    // both, even when the tap changes one of them.
    struct Case {
        const char* name;
        int voltage; // the device's report, tenths
        int current;
        const char* button;
        QString shown; // the value text after the tap
        QByteArray sent; // the output frame, or none
    };
    // The frames hold tenths, high byte first: 10.0 V is 100, or 00 64, and 30.0 mA is 300, or 01
    // 2C. From 12.0 V, down first gives 119, which is past the range and is limited to 100, so
    // 10.0 V is sent instead of 11.9 V.
    const QList<Case> cases {
        { "0.0 V down", 0, 0, "voltage-0.1", "Voltage: 0.0 V", {} },
        { "0.0 V up", 0, 0, "voltage+0.1", "Voltage: 0.1 V", hex("00 01 FF FF 00 00 FF FF FF") },
        { "0.1 V down", 1, 0, "voltage-0.1", "Voltage: 0.0 V", hex("00 00 FF FF 00 00 FF FF FF") },
        { "9.9 V up", 99, 0, "voltage+0.1", "Voltage: 10.0 V", hex("00 64 FF FF 00 00 FF FF FF") },
        { "10.0 V up", 100, 0, "voltage+0.1", "Voltage: 10.0 V", {} },
        { "10.0 V down", 100, 0, "voltage-0.1", "Voltage: 9.9 V", hex("00 63 FF FF 00 00 FF FF FF") },
        // A report past the range: up does nothing, down lands on the maximum.
        { "12.0 V up", 120, 0, "voltage+0.1", "Voltage: 12.0 V", {} },
        { "12.0 V down", 120, 0, "voltage-0.1", "Voltage: 10.0 V", hex("00 64 FF FF 00 00 FF FF FF") },
        { "0.0 mA down", 0, 0, "current-0.1", "Current: 0.0 mA", {} },
        { "29.9 mA up", 0, 299, "current+0.1", "Current: 30.0 mA", hex("00 00 FF FF 01 2C FF FF FF") },
        { "30.0 mA up", 0, 300, "current+0.1", "Current: 30.0 mA", {} },
        { "30.0 mA down", 0, 300, "current-0.1", "Current: 29.9 mA", hex("00 00 FF FF 01 2B FF FF FF") },
    };
    // All cases share one page. Each starts with its own report, so the values left by the case
    // before do not matter, and frames and history entries are counted as differences.
    auto page = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(reportAs(*page, c.voltage, c.current));
        const int entries = page->controller().historyCount();
        const int before = int(framesOf(SignalSourceController::kCmdSetOutput).size());
        click(*page, c.button);
        const bool volts = QByteArray(c.button).startsWith("voltage");
        EXPECT_EQ(page->valueText(volts ? Quantity::Voltage : Quantity::Current), c.shown);
        // Skips the frames of earlier cases, leaving what this tap sent. An empty list is the
        // expected result at the end of a range.
        const QList<QByteArray> sent = framesOf(SignalSourceController::kCmdSetOutput).mid(before);
        EXPECT_EQ(sent, c.sent.isEmpty() ? QList<QByteArray> {} : QList<QByteArray> { c.sent });
        // One entry per frame that left, the page's values, newest on top.
        EXPECT_EQ(page->controller().historyCount(), entries + (c.sent.isEmpty() ? 0 : 1));
    }
    // Neither a sent tenth nor a tap refused at the end of its range raises a toast.
    EXPECT_TRUE(toasts.texts().isEmpty());
}

TEST_F(SignalSourceMobilePanel, TheTableShowsTheNewest200Of201InTheTextColour)
{
    ASSERT_TRUE(startPeers());
    // The entries share time and voltage, so the current tells them apart: entry i holds i / 10,
    // from 0.0 up to 19.9. The list is stored oldest first, while the table shows the newest on
    // top.
    nlohmann::ordered_json old = nlohmann::ordered_json::array();
    for (int i = 0; i < 200; ++i)
        old.push_back(
            { { "dateTime", "2026-01-01 00:00:00" }, { "voltage", 1.0 }, { "current_ma", i / 10.0 } });
    ASSERT_TRUE(
        runTask(StorageService::instance().saveString(kHistoryKey, QString::fromStdString(old.dump()))));
    // Opened after the save has finished, because the page reads the stored history when it opens.
    auto page = open();
    QTableView* table = page->historyTable();
    ASSERT_EQ(table->model()->rowCount(), 200);
    EXPECT_EQ(table->model()->index(199, 2).data().toString(), "0.0"); // the first stored entry

    // The 201st entry: 201 stored, the newest 200 shown, the first one gone from view.
    click(*page, "all_max");
    // The limit of 200 applies to the table and not to storage, which keeps the oldest entry too.
    EXPECT_EQ(stored().size(), 201u);
    ASSERT_EQ(table->model()->rowCount(), 200);
    EXPECT_EQ(table->model()->index(0, 1).data().toString(), "10.0");
    EXPECT_EQ(table->model()->index(0, 2).data().toString(), "30.0");
    // The last row has moved on by one entry, from 0.0 to 0.1, so the new entry pushed out the
    // oldest and not some other row.
    EXPECT_EQ(table->model()->index(199, 2).data().toString(), "0.1");
    EXPECT_EQ(table->model()->headerData(0, Qt::Horizontal).toString(), tr_("datetime"));
    // Every cell in the text colour, rows alternately shaded.
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(table->model()->index(1, column).data(Qt::ForegroundRole).value<QColor>(),
            AppThemeExtension::current().textColor);
    EXPECT_NE(table->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(),
        table->model()->index(1, 0).data(Qt::BackgroundRole).value<QColor>());
    // A box 320 high; the columns share the width 55 : 22 : 23.
    EXPECT_EQ(page->findChild<QWidget*>(QStringLiteral("historyTable"))->parentWidget()->height(),
        int(ScreenUtil::h(SignalSourcePanelMobilePage::kHistoryBoxHeight)));
    // The widths follow the viewport once it is laid out, and the bound of 200 keeps out a width
    // taken before that. Each share is cut to whole pixels: a viewport of 330 gives 181, 72 and
    // 75, which leaves 2 pixels over.
    EXPECT_TRUE(waitUntil([&] {
        const int w = table->viewport()->width();
        return w > 200 && table->columnWidth(0) == int(0.55 * w) && table->columnWidth(1) == int(0.22 * w)
            && table->columnWidth(2) == int(0.23 * w);
    }));
}

TEST_F(SignalSourceMobilePanel, TheStepSheetSendsItsValueAndOtherSettingsOnlySaysItIsComing)
{
    ASSERT_TRUE(startPeers());
    auto page = open();
    click(*page, "set_step");
    SignalSourceStepMobileSheet* sheet = openSheet(*page);
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(waitUntil([&] { return sheet->isVisible(); }));
    // A span of 49 makes fifty positions of a tenth each, and position 1 is the initial step of
    // 0.1.
    EXPECT_EQ(sheet->slider()->maximum() - sheet->slider()->minimum(), 49);
    EXPECT_EQ(sheet->slider()->value(), 1);
    // The number with its units, in the title and beside the slider.
    EXPECT_EQ(sheet->title()->text(), QStringLiteral("Step: 0.1 V/mA"));
    sheet->slider()->setValue(25);
    EXPECT_EQ(sheet->title()->text(), QStringLiteral("Step: 2.5 V/mA"));
    EXPECT_EQ(sheet->valueLabel()->text(), QStringLiteral("2.5 V/mA"));
    // The longer text must still fit after the change, not only the one the label was first laid
    // out with.
    EXPECT_GE(sheet->valueLabel()->width(), sheet->valueLabel()->fontMetrics().horizontalAdvance("2.5 V/mA"));
    // The sheet lies inside the page and its button is not cut.
    EXPECT_TRUE(page->rect().contains(
        QRect(sheet->confirmButton()->mapTo(page.get(), QPoint(0, 0)), sheet->confirmButton()->size())));
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    EXPECT_FALSE(openSheet(*page));
    EXPECT_EQ(page->controller().step(), 2.5);
    // The step travels as a single byte of tenths: 2.5 is 25, or 0x19.
    EXPECT_EQ(framesOf(SignalSourceController::kCmdStep), QList<QByteArray> { hex("19") });
    EXPECT_EQ(toasts.texts(), QStringList { tr_("step_set") });

    // Reopened, the sheet starts at the step sent; dismissed, nothing leaves.
    click(*page, "set_step");
    sheet = openSheet(*page);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->slider()->value(), 25);
    // Moves the slider without confirming. The checks at the end show that this value neither
    // reached the controller nor left as a frame.
    sheet->slider()->setValue(50);
    sheet->close();
    EXPECT_FALSE(openSheet(*page));

    // Drops the toast of the confirmed step, so the next comparison sees only what the tap on
    // other_settings raises.
    toasts.toasts.clear();
    click(*page, "other_settings");
    EXPECT_EQ(toasts.texts(), QStringList { tr_("function_under_development") });
    EXPECT_EQ(toasts.toasts.first().first, ToastUtil::Kind::Info);
    // Covers all the traffic of the test: the opening query and the one confirmed step. The extra
    // parentheses keep the macro from splitting its argument at the comma inside the braces.
    EXPECT_EQ(
        codesSent(), (QList<int> { SignalSourceController::kCmdQuery, SignalSourceController::kCmdStep }));
    EXPECT_EQ(page->controller().step(), 2.5);
}

TEST_F(SignalSourceMobilePanel, AFrameTheLinkDoesNotTakeSaysSoAndNothingIsStoredOrToastedAsDone)
{
    ASSERT_TRUE(startPeers());
    // The link is cut before the page opens, so the opening query cannot leave either. A toast it
    // may raise is cleared before the first case is measured.
    peers.mqtt().disconnect();
    auto page = open();
    const QString failed
        = trParams(QStringLiteral("send_failed"), { { QStringLiteral("error"), tr_("not_connected") } });
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const QList<Case> cases {
        { "+0.1V", [&] { click(*page, "voltage+0.1"); } },
        { "all_max", [&] { click(*page, "all_max"); } },
        { "save_params", [&] { click(*page, "save_params"); } },
        { "query_params", [&] { click(*page, "query_params"); } },
        { "slider release",
            [&] {
                QSlider* s = page->slider(Quantity::Current);
                // setSliderDown() emits the pressed and released signals of a drag without needing
                // mouse positions. The single toast expected shows that the move and the release
                // together make one attempt to send.
                s->setSliderDown(true);
                s->setValue(55);
                s->setSliderDown(false);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toasts.toasts.clear();
        c.act();
        EXPECT_EQ(toasts.texts(), QStringList { failed });
        // Stops before first() is called on an empty list, which would be invalid.
        ASSERT_FALSE(toasts.toasts.isEmpty());
        EXPECT_EQ(toasts.toasts.first().first, ToastUtil::Kind::Error);
    }
    // The step: the sheet stays open, the step unchanged, no "step_set".
    toasts.toasts.clear();
    SignalSourceStepMobileSheet* sheet = page->showSetStepBottomSheet();
    ASSERT_NE(sheet, nullptr);
    // The sheet takes the step in its shown unit, so 2.0 here is position 20 on the slider.
    sheet->setValue(2.0);
    sheet->confirm();
    EXPECT_TRUE(sheet->isOpen());
    EXPECT_EQ(page->controller().step(), 0.1);
    EXPECT_EQ(toasts.texts(), QStringList { failed });

    EXPECT_TRUE(page->showsNoHistory());
    EXPECT_EQ(page->controller().historyCount(), 0);
    // The key itself must be absent. An empty list written to storage would fail here, although
    // the count above would still be 0.
    EXPECT_FALSE(StorageService::instance().getString(kHistoryKey));
}

TEST_F(SignalSourceMobilePanel, TheControlGuardHoldsUnlessControlIsAllowed)
{
    ASSERT_TRUE(startPeers());
    const QString denied = tr_("device_share_permission_denied");
    // The two flags of the device and whether the guard should hold for them. It holds only where
    // the device is shared and control is not allowed.
    struct Case {
        const char* name;
        bool shared;
        bool allowControl;
        bool guarded;
    };
    const QList<Case> cases {
        { "shared without control", true, false, true },
        { "shared with control", true, true, false },
        // Not shared: the account's own device, whatever the flag says.
        { "own device", false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases use the same device id and so the same history key. Without this reset, the
        // entries of the case with control would be loaded by the next page and spoil its count.
        ASSERT_TRUE(runTask(StorageService::instance().saveString(kHistoryKey, QStringLiteral("[]"))));
        DeviceModel device = source();
        device.isShared = c.shared;
        device.allowControl = c.allowControl;
        auto page = open(device);
        // Taken after the page has opened, so the opening query and the commands of earlier cases
        // lie before this mark and are left out of the codes below.
        const int frames = int(peers.settledCommandsTo(kG4).size());
        toasts.toasts.clear();
        click(*page, "voltage+0.1");
        click(*page, "all_min");
        click(*page, "save_params");
        QSlider* s = page->slider(Quantity::Voltage);
        s->setSliderDown(true);
        s->setValue(42);
        s->setSliderDown(false);
        // The sheet opens either way; its button is guarded.
        click(*page, "set_step");
        SignalSourceStepMobileSheet* sheet = openSheet(*page);
        ASSERT_NE(sheet, nullptr);
        sheet->setValue(1.0);
        QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
        // A refused step leaves the sheet open, and an accepted one closes it. The pointer is read
        // straight after the click, while a closed sheet still awaits its deletion.
        EXPECT_EQ(sheet->isOpen(), c.guarded);
        click(*page, "query_params");
        QList<int> codes;
        for (const auto& cmd : peers.settledCommandsTo(kG4).mid(frames))
            codes << cmd.code;
        if (c.guarded) {
            // Every output and the step refused; the values still move and
            // the query still goes out.
            EXPECT_EQ(toasts.texts(), QStringList(5, denied));
            EXPECT_EQ(codes, QList<int> { SignalSourceController::kCmdQuery });
            EXPECT_EQ(page->controller().historyCount(), 0);
            EXPECT_EQ(page->controller().step(), 0.1);
            EXPECT_EQ(page->valueText(Quantity::Voltage), "Voltage: 4.2 V");
        } else {
            EXPECT_EQ(toasts.texts(), (QStringList { tr_("params_saved"), tr_("step_set") }));
            const int out = SignalSourceController::kCmdSetOutput;
            // The order is checked too. The four outputs come from the tenth button, all_min,
            // save_params and the slider release, followed by the step and the query.
            EXPECT_EQ(codes,
                (QList<int> { out, out, out, out, SignalSourceController::kCmdStep,
                    SignalSourceController::kCmdQuery }));
            // Only the four output frames make history entries; the step and the query add none.
            EXPECT_EQ(page->controller().historyCount(), 4);
        }
    }
}

TEST_F(SignalSourceMobilePanel, TheSimulatorAnswersTheOpeningQueryAndKeepsAStoredSetting)
{
    ASSERT_TRUE(startPeers(1.0));
    {
        // The inner scope destroys the first page before the second opens, so what the second
        // shows must come from the simulator's answer and from storage.
        auto page = open();
        // The simulator's present setting (5.0 V, 10.0 mA).
        ASSERT_TRUE(waitUntil([&] { return page->valueText(Quantity::Voltage) == "Voltage: 5.0 V"; },
            std::chrono::seconds(15)));
        EXPECT_EQ(page->valueText(Quantity::Current), "Current: 10.0 mA");
        // Pressed only after the answer has arrived, so the tenth is added to the simulator's 10.0
        // mA and not to the 0.0 a page starts with.
        click(*page, "current+0.1");
        click(*page, "save_params");
    }
    auto page = open();
    // A new page starts at 0.0 mA, so reaching 10.1 shows that the simulator kept the setting it
    // was sent and reported it back.
    ASSERT_TRUE(waitUntil(
        [&] { return page->valueText(Quantity::Current) == "Current: 10.1 mA"; }, std::chrono::seconds(15)));
    // Two entries, one from the tenth button and one from save_params. The reports that answered
    // the queries of the two pages added none.
    ASSERT_EQ(page->historyTable()->model()->rowCount(), 2);
    EXPECT_EQ(page->historyTable()->model()->index(0, 2).data().toString(), "10.1");
}

} // namespace signal_source_mobile_panel_test
