// The G4 signal-source page under the offscreen platform against a real
// broker (a device client records what reaches the device) and, for the
// round trip, the device simulator: the top bar and share line, the buttons
// and sliders as a user works them, the history table, the step sheet, and
// the history found again after reopening.
#include "views/desktop/panels/panel_test_helpers.h"
#include "views/desktop/panels/signal_source_live_fixture.h"

#include "controllers/panel/signal_source/signal_source_controller.h"
#include "platform/registry.h"
#include "services/storage_service.h"
#include "support/live_link_helpers.h"
#include "support/live_peers.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "views/desktop/panels/measurement_panel_desktop_page.h"
#include "views/desktop/panels/signal_source/signal_source_panel_desktop_page.h"
#include "widgets/panel/panel_top_bar.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTest>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace signal_source_panel_test
{

using namespace paneltest;
using testsupport::runTask;
using testsupport::waitUntil;
using Quantity = SignalSourceController::Quantity;

namespace
{

// The simulator's signal source.
const QString kG4 = QStringLiteral("G4A1000001");

// The tests vary only the id: G4A1000001 shows the Wi-Fi connection block, while G4C1000001 is
// used for a device that has none.
DeviceModel source(const QString& id = kG4)
{
    return DeviceModel(id, QStringLiteral("Bench source"), QStringLiteral("G4"));
}

// The id given to the base is the one the peers serve and the one framesOf() filters by, so a page
// opened on another id would leave no frames there. The peers start only when a test calls
// startPeers().
class SignalSourcePanel : public SignalSourceLiveTest
{
protected:
    SignalSourcePanel()
        : SignalSourceLiveTest(kG4)
    {
    }
    // The page has no parent, so the returned pointer owns it. Tests end a session by letting it
    // go out of scope and then call this again to reopen.
    std::unique_ptr<SignalSourcePanelDesktopPage> open(const DeviceModel& device = source())
    {
        auto page
            = std::make_unique<SignalSourcePanelDesktopPage>(device, nullptr, PageServices::fromRegistry());
        page->resize(1200, 760);
        page->show();
        return page;
    }
};

}

TEST_F(SignalSourcePanel, TheRouteOpensThePageAndTheTopBarShowsTheSourceAndItsShare)
{
    // The route page is built without a device. It finds it in the router's argument, so both the
    // router and its argument must be in place before the page is constructed.
    RecordingRouter router;
    router.argument = QVariant::fromValue(source());
    {
        MeasurementPanelDesktopPage route(PageServices::fromRegistry());
        auto* page = qobject_cast<SignalSourcePanelDesktopPage*>(route.content());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->controller().device()->deviceId, kG4);
        const QString status = page->topBar()->statusText();
        EXPECT_TRUE(status.contains(tr_("dc_signal_source")));
        EXPECT_TRUE(status.contains(QStringLiteral("Wi-Fi")));
        EXPECT_FALSE(status.contains(QStringLiteral("✉"))); // no alert count or interval
        EXPECT_EQ(page->topBar()->connectionText(), QStringLiteral("⌂\nMAC IP"));
        EXPECT_TRUE(page->showsNoHistory());
        EXPECT_EQ(page->valueText(Quantity::Voltage), QStringLiteral("0.0"));
    }
    // Neither Wi-Fi nor 4G: the Wi-Fi item and no connection block. Shared
    // without an expiry date: no share line; with one: the line.
    DeviceModel unknown = source(QStringLiteral("G4C1000001"));
    unknown.isShared = true;
    auto page = open(unknown);
    EXPECT_TRUE(page->topBar()->statusText().contains(QStringLiteral("Wi-Fi")));
    EXPECT_TRUE(page->topBar()->connectionText().isEmpty());
    EXPECT_TRUE(page->expiryText().isEmpty());
    unknown.expireDate = QDateTime(QDate(2027, 1, 2), QTime(8, 0));
    // The new page is built before the assignment destroys the old one, so two pages on the same
    // device exist for a moment.
    page = open(unknown);
    EXPECT_EQ(page->expiryText(), trParams(QStringLiteral("share_expires"), { { "date", "2027-01-02" } }));
}

TEST_F(SignalSourcePanel, ButtonsAndASliderDragSendAsTheUserWorksThem)
{
    // Without a rate the plain device client stands in for the device. It records but does not
    // answer, so the values start at 0.0 and change only through the clicks below.
    ASSERT_TRUE(startPeers());
    auto page = open();
    // At 0 the subtracting buttons do nothing.
    for (const char* name : { "voltage-1", "voltage-0.1", "current-1", "current-0.1" })
        QTest::mouseClick(page->valueButton(QString::fromLatin1(name)), Qt::LeftButton);
    // These two clicks must give the first two frames in the list below. Had a subtracting button
    // sent anything at 0, its frame would stand before them.
    QTest::mouseClick(page->valueButton(QStringLiteral("voltage+1")), Qt::LeftButton);
    QTest::mouseClick(page->valueButton(QStringLiteral("current+0.1")), Qt::LeftButton);
    EXPECT_EQ(page->valueText(Quantity::Voltage), QStringLiteral("1.0"));
    EXPECT_EQ(page->valueText(Quantity::Current), QStringLiteral("0.1"));
    // The slider counts in tenths, so 1.0 V is position 10.
    EXPECT_EQ(page->slider(Quantity::Voltage)->value(), 10);

    // A drag across many values sends once, on release.
    QSlider* slider = page->slider(Quantity::Current);
    // Marking the slider as held makes the following setValue() calls look like a drag, and
    // setSliderDown(false) is the release. Without it each value would count as a change of its
    // own.
    slider->setSliderDown(true);
    for (int t = 5; t <= 123; t += 7)
        slider->setValue(t);
    // The loop goes 5, 12, 19 and so on up to 117, because the next step, 124, is past the end.
    // This call brings the drag to 123, which is 12.3 mA.
    slider->setValue(123);
    EXPECT_EQ(page->valueText(Quantity::Current), QStringLiteral("12.3"));
    // The count is still that of the two clicks, though the text already follows the drag. The
    // entry is added with the release, like the frame.
    EXPECT_EQ(page->controller().historyCount(), 2);
    slider->setSliderDown(false);

    // At the maximum the adding buttons do nothing.
    QTest::mouseClick(page->actionButton(QStringLiteral("all_max")), Qt::LeftButton);
    for (const char* name : { "voltage+1", "voltage+0.1", "current+1", "current+0.1" })
        QTest::mouseClick(page->valueButton(QString::fromLatin1(name)), Qt::LeftButton);
    QTest::mouseClick(page->actionButton(QStringLiteral("save_params")), Qt::LeftButton);

    // The first two bytes are the voltage in tenths and the fifth and sixth the current: 00 0A is
    // 10, or 1.0 V, and 00 7B is 123, or 12.3 mA. The maximum gives 00 64 (10.0 V) and 01 2C (30.0
    // mA). The seventh byte is 01 in the frame from save_params and FF in the others.
    const QList<QByteArray> sent = framesOf(SignalSourceController::kCmdSetOutput);
    using livelink::hex;
    EXPECT_EQ(sent,
        (QList<QByteArray> { hex("00 0A FF FF 00 00 FF FF FF"), hex("00 0A FF FF 00 01 FF FF FF"),
            hex("00 0A FF FF 00 7B FF FF FF"), hex("00 64 FF FF 01 2C FF FF FF"),
            hex("00 64 FF FF 01 2C 01 FF FF") }));
    EXPECT_EQ(page->totalText(), tr_("total") + QStringLiteral(": 5"));
    // One row per frame sent: two clicks, the drag, the maximum and the save. The ignored clicks
    // leave no row either.
    EXPECT_EQ(page->historyTable()->model()->rowCount(), 5);
    // Newest first: the stored setting at the top, the first button's entry last.
    EXPECT_EQ(page->historyTable()->model()->index(0, 1).data().toString(), QStringLiteral("10.0"));
    // Column 1 is the voltage and column 2 the current. When the first button raised the voltage
    // to 1.0, the current was still 0.0.
    EXPECT_EQ(page->historyTable()->model()->index(4, 2).data().toString(), QStringLiteral("0.0"));
    EXPECT_EQ(toasts.texts(), QStringList { tr_("params_saved") });
}

TEST_F(SignalSourcePanel, TheStepSheetSendsTheSlidersValueAndCloses)
{
    ASSERT_TRUE(startPeers());
    auto page = open();
    QTest::mouseClick(page->actionButton(QStringLiteral("set_step")), Qt::LeftButton);
    QWidget* sheet = nullptr;
    // The sheet is a top-level window, not a child of the page, so it is looked for by object name
    // among the visible ones.
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("signalSourceStepSheet") && w->isVisible())
                sheet = w;
        return sheet != nullptr;
    }));
    EXPECT_EQ(sheet->height(), 250);
    auto* slider = sheet->findChild<QSlider*>(QStringLiteral("stepSlider"));
    ASSERT_NE(slider, nullptr);
    // The slider has 50 positions, a tenth each: 25 is a step of 2.5 and goes to the device as the
    // single byte 0x19.
    EXPECT_EQ(slider->maximum() - slider->minimum(), 49);
    EXPECT_EQ(slider->value(), 1);
    slider->setValue(25);
    // The step with its units, in the title and beside the slider.
    EXPECT_EQ(
        sheet->findChild<QLabel*>(QStringLiteral("stepTitle"))->text(), QStringLiteral("Step: 2.5 V/mA"));
    const auto* value = sheet->findChild<QLabel*>(QStringLiteral("stepValue"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->text(), QStringLiteral("2.5 V/mA"));
    // The text must fit inside the label, or the units would be cut off on screen.
    EXPECT_LE(value->fontMetrics().horizontalAdvance(value->text()), value->contentsRect().width());
    // The sheet may delete itself on closing. The guarded pointer then turns null, so the wait
    // below never touches a dead widget.
    QPointer<QWidget> shown = sheet;
    QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("completeSettings")), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return !shown || !shown->isVisible(); }));
    EXPECT_EQ(page->controller().step(), 2.5);
    EXPECT_EQ(framesOf(SignalSourceController::kCmdStep), QList<QByteArray> { livelink::hex("19") });
    EXPECT_EQ(toasts.texts(), QStringList { tr_("step_set") });
}

TEST_F(SignalSourcePanel, AFullHistoryShowsItsTotalAndTheNewest200AndClearsForGood)
{
    ASSERT_TRUE(startPeers());
    // The entries share one time and voltage, so the current, i / 10, is what tells them apart:
    // entry 301 reads 30.1. The array runs from oldest to newest, the reverse of the table.
    nlohmann::ordered_json old = nlohmann::ordered_json::array();
    for (int i = 0; i < 500; ++i)
        old.push_back(
            { { "dateTime", "2026-01-01 00:00:00" }, { "voltage", 1.0 }, { "current_ma", i / 10.0 } });
    const QString key = QStringLiteral("device_signal_history_") + kG4;
    // The history has to be in storage before the page opens, because the page reads it from this
    // key.
    ASSERT_TRUE(runTask(StorageService::instance().saveString(key, QString::fromStdString(old.dump()))));
    {
        auto page = open();
        // This adds a 501st entry, yet the total stays at 500. The new entry takes row 0 and row r
        // shows old entry 500 - r, so the last row, 199, holds entry 301.
        QTest::mouseClick(page->actionButton(QStringLiteral("all_min")), Qt::LeftButton);
        EXPECT_EQ(page->totalText(), tr_("total") + QStringLiteral(": 500"));
        QAbstractItemModel* rows = page->historyTable()->model();
        ASSERT_EQ(rows->rowCount(), 200);
        EXPECT_EQ(rows->index(0, 1).data().toString(), QStringLiteral("0.0"));
        EXPECT_EQ(rows->index(199, 2).data().toString(), QStringLiteral("30.1")); // entry 301 of the old 500
        // The columns share the table 55 : 22 : 23.
        QTableView* table = page->historyTable();
        // The widths are cut to whole pixels in the same way as here. The lower bound on w keeps a
        // table that has not been laid out yet from matching by chance.
        EXPECT_TRUE(waitUntil([&] {
            const int w = table->viewport()->width();
            return w > 100 && table->columnWidth(0) == int(0.55 * w) && table->columnWidth(1) == int(0.22 * w)
                && table->columnWidth(2) == int(0.23 * w);
        }));

        QTest::mouseClick(page->actionButton(QStringLiteral("clear_history")), Qt::LeftButton);
        EXPECT_TRUE(page->showsNoHistory());
    }
    // The page is gone by now, so this is what clearing left behind: an empty array rather than
    // the 500 old entries.
    EXPECT_EQ(StorageService::instance().getString(key), QStringLiteral("[]"));
    auto reopened = open();
    EXPECT_TRUE(reopened->showsNoHistory());
    EXPECT_EQ(reopened->totalText(), tr_("total") + QStringLiteral(": 0"));
}

TEST_F(SignalSourcePanel, TheSimulatorAnswersAndTheHistoryIsFoundAfterReopening)
{
    // Giving a rate starts the simulator in place of the recording client, so queries get real
    // answers.
    ASSERT_TRUE(startPeers(1.0));
    {
        auto page = open();
        // The opening query brings the simulator's present setting (5.0 V, 10.0 mA).
        ASSERT_TRUE(waitUntil([&] { return page->valueText(Quantity::Voltage) == QStringLiteral("5.0"); },
            std::chrono::seconds(15)));
        EXPECT_EQ(page->valueText(Quantity::Current), QStringLiteral("10.0"));
        // The click counts from the value shown, which is why the answer is awaited first: 5.0
        // becomes 5.1, whereas from the initial 0.0 it would become 0.1.
        QTest::mouseClick(page->valueButton(QStringLiteral("voltage+0.1")), Qt::LeftButton);
        QTest::mouseClick(page->actionButton(QStringLiteral("save_params")), Qt::LeftButton);
    }
    auto page = open();
    // The device kept 5.1 V and says so when asked again.
    ASSERT_TRUE(waitUntil([&] { return page->valueText(Quantity::Voltage) == QStringLiteral("5.1"); },
        std::chrono::seconds(15)));
    // The click and the save make one entry each. The settings reported by the device after both
    // openings add none, or there would be more rows.
    ASSERT_EQ(page->historyTable()->model()->rowCount(), 2);
    EXPECT_EQ(page->historyTable()->model()->index(0, 1).data().toString(), QStringLiteral("5.1"));
    EXPECT_EQ(page->historyTable()->model()->index(1, 2).data().toString(), QStringLiteral("10.0"));
}

} // namespace signal_source_panel_test
