// The no-display multimeter's page against the device simulator on a real
// broker: the open commands, the reading with the limits of its gear, the
// gear dialog's and the zero confirmation's frames, a gear changed on the
// device, the sampling sheet's bytes (tenths rounded, the gear byte) with the
// reply and the time-out, and the control right. A plain client on the
// device's command topic sees what the page sends.
#include "multimeter_panel_fixture.h"

#include "controllers/panel/signal_source/signal_source_controller.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "models/dc_measurements.h"
#include "platform/registry.h"
#include "support/coro.h"
#include "support/temp_storage.h"
#include "support/toast_recorder.h"
#include "support/ui_chart_probe.h"
#include "translations/app_translations.h"
#include "views/desktop/desktop_page_set.h"
#include "views/desktop/panels/multimeter/multimeter_measurement_cards.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/panel_action_row.h"
#include "widgets/panel/reading_table_model.h"
#include "widgets/panel/sampling_interval_sheet.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>

namespace multimeter_panel_test
{

using namespace paneltest;
using namespace multimeter_panel_fixture;
using testsupport::waitUntil;

// Builds the page through its factory row, so the entry for H4 is covered along with the page.
// meter() sets one limit, an upper one of 1 V on the voltage channel, and the card checks below
// rest on it.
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
    // 0x0803 is the second of the two opening queries, so once it has arrived the first one is in
    // the list as well.
    ASSERT_TRUE(waitUntil([&] { return sent(0x0803).size() == 1; }));
    const auto frames = peers.commandsTo(kDevice);
    // At least two rather than exactly two, since further frames may follow. It has to be an
    // ASSERT because the next lines index the list.
    ASSERT_GE(frames.size(), 2);
    EXPECT_EQ(frames[0].code, 0x0806);
    EXPECT_EQ(frames[1].code, 0x0803);
    EXPECT_TRUE(frames[0].payload.isEmpty() && frames[1].payload.isEmpty());

    auto* cards = view->findChild<MultimeterMeasurementCards*>();
    ASSERT_NE(cards, nullptr);
    // Two separate arrivals are awaited: the sampling interval, which the status text shows, and a
    // reading above the limit, which fills the cards.
    ASSERT_TRUE(waitUntil([&] { return view->core().samplingIntervalReceived() && cards->isExceeded(); }));
    EXPECT_EQ(cards->gearText(), QStringLiteral("直流电压"));
    EXPECT_TRUE(cards->valueText().endsWith(QStringLiteral(" V"))) << cards->valueText().toStdString();
    // The raw limit of 1000000 in meter() reads as 1.00 V. The lower limit was never switched on
    // there, so its text is the one for "off".
    EXPECT_EQ(cards->upperText(), QStringLiteral("1.00 V"));
    EXPECT_EQ(cards->lowerText(), QStringLiteral("关闭"));
    EXPECT_TRUE(view->statusText().contains(QStringLiteral("直流电压")));
    EXPECT_TRUE(view->statusText().contains(QStringLiteral("1.0s"))) << view->statusText().toStdString();

    // A gear changed on the device: the buffer starts again with it, and the
    // voltage limit no longer applies.
    ASSERT_TRUE(control("gear " + kDevice.toLatin1() + " 4"));
    ASSERT_TRUE(waitUntil([&] { return cards->gearText() == QStringLiteral("直流电流mA"); }));
    // The gear text changes with the first reading of gear 4. A reading of the old gear still
    // buffered at this point would mean the buffer had not been started again.
    for (const MarkedMeasurement& e : view->core().measurements())
        EXPECT_EQ(gearOf(e), 4);
    // meter() limits the voltage channel only, so in a current gear there is nothing to exceed and
    // the upper limit reads as off.
    EXPECT_FALSE(cards->isExceeded());
    EXPECT_EQ(cards->upperText(), QStringLiteral("关闭"));

    // The chart names the gear in its tooltip, one decimal.
    ASSERT_TRUE(waitUntil([&] { return view->chart()->primaryPointCount() >= 2; }));
    // The tooltip is asked for at the middle of the chart, which is why two points had to be there
    // first.
    view->chart()->showTrackballAt(view->chart()->width() / 2.0);
    EXPECT_TRUE(view->chart()->trackballText().startsWith(QStringLiteral("直流电流mA: ")))
        << view->chart()->trackballText().toStdString();
}

// Follows one gear change from the tile to the frame, the device's new readings, the buffer reset
// and the chart's zoom, then does the same for the zero command and its confirmation.
TEST_F(MultimeterPanel, GearTilesAndZeroSendTheirFramesAndANewGearResetsTheChart)
{
    MeasuringPanelView view(h4(), meter(), nullptr, PageServices::fromRegistry());
    view.resize(1200, 800);
    view.show();
    ASSERT_TRUE(waitUntil([&] { return view.core().measurements().size() >= 3; }));
    auto* cards = view.findChild<MultimeterMeasurementCards*>();
    // Attached once readings are flowing, so a reset during the opening is not counted and the
    // gear change has to account for exactly one.
    QSignalSpy resets(&view.core(), &MeasuringPanelBase::bufferReset);
    // Zoomed in beforehand, because a factor of 1.0 after the gear change proves a reset only if
    // it was something else before.
    view.chart()->zoomBy(0.5);
    ASSERT_LT(view.chart()->zoomFactor(), 1.0);

    cards->showGearDialog();
    MultimeterGearDialog* dialog = gearDialog(view);
    ASSERT_NE(dialog, nullptr);
    for (int absent : { 3, 9, 14 })
        EXPECT_EQ(dialog->gearButton(absent), nullptr) << absent;
    int tiles = 0;
    // Gears 1 to 14 less the three without a tile (3, 9 and 14) leave 11. The count after the loop
    // catches any other tile that is missing, since the loop itself skips null.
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
    // The gear is the last byte. The two bytes before it, where the sampling sheet puts its
    // interval, hold ffff, so a gear change carries no interval.
    EXPECT_EQ(sent(0x0801).last().toHex(), QByteArray("ffff08"));
    ASSERT_TRUE(waitUntil([&] {
        // The buffer is emptied when the gear changes, so it must be checked for readings before
        // back() is used.
        return !view.core().measurements().empty() && gearOf(view.core().measurements().back()) == 8;
    }));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_DOUBLE_EQ(view.chart()->zoomFactor(), 1.0);
    ASSERT_TRUE(toastShown("Setting successful"));
    // The chart's refresh starts it afresh and leaves the buffer alone.
    view.chart()->zoomBy(0.5);
    // Counted just before the refresh. Readings go on arriving, so afterwards the buffer may have
    // grown but must not have shrunk.
    const size_t buffered = view.core().measurements().size();
    view.findChild<QPushButton*>(QStringLiteral("chartRefresh"))->click();
    EXPECT_DOUBLE_EQ(view.chart()->zoomFactor(), 1.0);
    EXPECT_GE(view.core().measurements().size(), buffered);

    // Zero: "cancel" keeps the gear dialog, "confirm" sends 0x0807 without
    // payload and closes both.
    ASSERT_TRUE(waitUntil([&] { return gearDialog(view) == nullptr; }));
    cards->showGearDialog();
    // gearDialog() returns the first child of its type, so the earlier dialog had to be gone
    // before this lookup or it could be found again.
    dialog = gearDialog(view);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->gearButton(8)->property("selectedGear").toBool());
    dialog->askToZero();
    ASSERT_NE(dialog->zeroConfirmation(), nullptr);
    dialog->zeroConfirmation()->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    // The first confirmation has to be gone before askToZero() is called again, so that the
    // confirm button clicked below belongs to the new one.
    ASSERT_TRUE(waitUntil([&] { return dialog->zeroConfirmation() == nullptr; }));
    EXPECT_TRUE(dialog->isVisible());
    dialog->askToZero();
    dialog->zeroConfirmation()->findChild<QPushButton*>(QStringLiteral("confirmButton"))->click();
    ASSERT_TRUE(toastShown("Zero success"));
    // One empty payload in the whole list shows two things: confirming sent the command once, and
    // the cancelled attempt sent nothing.
    EXPECT_EQ(sent(0x0807), QList<QByteArray> { QByteArray() });
    EXPECT_TRUE(waitUntil([&] { return gearDialog(view) == nullptr; }));
}

// Each case edits a fresh sheet, confirms it and checks the bytes sent, the closing on the reply
// and the interval handed back. The refused entry and the silent device come after the table and
// build on the state it leaves.
TEST_F(MultimeterPanel, TheSheetSendsRoundedTenthsWithTheGearAndEndsOnAnyParamResult)
{
    MeasuringPanelView view(h4(), meter(), nullptr, PageServices::fromRegistry());
    ASSERT_TRUE(waitUntil([&] { return !view.core().measurements().empty(); }));
    // Gear 12 gives the 0c at the end of the table's payloads and differs from the fallback gear
    // 1, which is checked at the end.
    ASSERT_TRUE(control("gear " + kDevice.toLatin1() + " 12"));
    ASSERT_TRUE(waitUntil([&] { return gearOf(view.core().measurements().back()) == 12; }));
    struct Case {
        const char* name;
        std::function<void(SamplingIntervalSheet&)> edit;
        // Two bytes of tenths of a second, high byte first, then the gear. 59.95 s is 599.5
        // tenths, rounded to 600, which is 0258.
        QByteArray bytes;
        // What the controller holds afterwards: the value as typed, not the rounded one. 0.25
        // stays 0.25 although 3 tenths were sent.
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
        // The pointer turns null only when the sheet is destroyed, so waiting on it tells a sheet
        // that is really gone from one that is merely hidden.
        QPointer<SamplingIntervalSheet> alive(sheet);
        c.edit(*sheet);
        // The sent frames add up over the cases, so each case compares with the count taken just
        // before its own confirm.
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
    // The slider cannot show 30 s, but the text field still gives the true interval.
    EXPECT_EQ(sheet->textField()->text(), QStringLiteral("30.0"));
    sheet->setManualInput(true);
    sheet->onTextChanged(QStringLiteral("100"));
    toasts.toasts.clear();
    // Compared only at the very end. The refused entry sends nothing, so the confirm that times
    // out must be the one frame added since here.
    const qsizetype before = sent(0x0801).size();
    sheet->textField()->setText(QStringLiteral("0.15"));
    sheet->onConfirm();
    EXPECT_EQ(toasts.texts(), QStringList { "Out of range: 0.2-60S" });
    sheet->close();

    // Before the first reading the gear byte is 1; a silent device times out.
    ASSERT_TRUE(control("silent " + kDevice.toLatin1() + " on"));
    // Drops the buffered gear 12 readings, so the next send has no reading to take its gear from.
    // The interval of 30 s set above survives this.
    view.core().clearLocalData();
    sheet = SamplingIntervalSheet::openFor(h4().sampling, view.core(), &view);
    ASSERT_TRUE(drained());
    toasts.toasts.clear();
    sheet->onConfirm();
    ASSERT_TRUE(toastShown("Operation timeout, please retry"));
    // 30 s is 300 tenths, 012c, followed by the fallback gear 1 instead of 12.
    EXPECT_EQ(sent(0x0801).last().toHex(), QByteArray("012c01"));
    EXPECT_EQ(sent(0x0801).size(), before + 1);
    // After a time-out the sheet stays open and stops waiting, so the user can confirm again.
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
    // Readings still arrive on a shared device; only the settings are refused.
    ASSERT_TRUE(waitUntil([&] { return !view.core().measurements().empty(); }));
    view.findChild<MultimeterMeasurementCards*>()->showGearDialog();
    EXPECT_EQ(gearDialog(view), nullptr);
    EXPECT_EQ(SamplingIntervalSheet::openFor(h4().sampling, view.core(), &view), nullptr);
    // One toast for the gear dialog and one for the sheet.
    EXPECT_EQ(toasts.texts().count(tr_("share_permission_not_controllable")), 2);
    // A frame still on its way would go unnoticed, so the link is drained before the absence of
    // frames is checked.
    ASSERT_TRUE(drained());
    EXPECT_TRUE(sent(0x0801).isEmpty());
}

// At the narrowest window the page stays inside it, in every language, once
// readings fill its status items: its top bar, cards, chart and list and its
// button row end at the window's edge, the way to the cloud data whole.
TEST_F(MultimeterPanel, ThePageFitsAnEightHundredWindowInEveryLanguage)
{
    for (const char* locale : { "en_US", "zh_CN", "zh_TW" }) {
        SCOPED_TRACE(locale);
        // Set before the page is made, so that all of it is built in this language.
        AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
        const PageFactory& row = *DesktopPageSet::resolve(PageKind::LivePanel, QStringLiteral("H4"));
        std::unique_ptr<QWidget> page(row.make(meter(), PageServices::fromRegistry(), nullptr));
        page->resize(800, 800);
        page->show();
        auto* view = page->findChild<MeasuringPanelView*>();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(waitUntil(
            [&] { return view->core().samplingIntervalReceived() && !view->core().measurements().empty(); }));
        // Lets the layout settle with the filled status items before anything is measured.
        QApplication::processEvents();
        EXPECT_LE(page->width(), 800);
        EXPECT_LE(page->minimumSizeHint().width(), 800);
        auto* cloud = page->findChild<QWidget*>(QStringLiteral("cloudData"));
        ASSERT_NE(cloud, nullptr);
        // Maps the button's right edge into the page's coordinates, so nesting inside other
        // widgets does not matter.
        EXPECT_LE(cloud->mapTo(page.get(), QPoint(cloud->width(), 0)).x(), 800);
        // The pills that gave way hold their labels whole on two lines.
        for (const char* key : { "returnToHome", "cloudData" }) {
            auto* pill = page->findChild<PanelActionButton*>(QString::fromLatin1(key));
            ASSERT_NE(pill, nullptr);
            const QString lines = pill->labelLines().join(QLatin1Char('|'));
            // U+2026 is the ellipsis, the sign of a label that was cut short.
            EXPECT_FALSE(lines.contains(QChar(0x2026))) << key << " " << lines.toStdString();
        }
        auto* other = page->findChild<QWidget*>(QStringLiteral("other_settings"));
        ASSERT_NE(other, nullptr);
        EXPECT_LE(other->mapTo(page.get(), QPoint(other->width(), 0)).x(), 800);
    }
    // The locale outlives this test, and other tests compare English texts.
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
}

} // namespace multimeter_panel_test
