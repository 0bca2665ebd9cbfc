// The phone's panel sheets on a 375 × 812 screen, with real widgets: the save
// dialog with its share and the CSV it writes, the sampling sheet's bytes
// through a real broker and the device's reply, and the other-settings page's
// rows and refusals. The file sheet's cases are in mobile_file_sheet_test.cpp.
#include "mobile_panel_sheets_fixture.h"

#include "controllers/panel/families/dc/dc_collect_panel_logic.h"
#include "controllers/panel/families/dc/dc_zero_model.h"
#include "controllers/panel/families/multi_channel_dc/multi_channel_dc_collect_panel_logic.h"
#include "controllers/panel/families/single_voltage/single_voltage_collect_panel_logic.h"
#include "controllers/panel/families/transmitter/d9_transmitter_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_settings_model.h"
#include "controllers/panel/template/sampling_interval_model.h"
#include "models/dc_measurements.h"
#include "platform/screen_util.h"
#include "services/file_service.h"
#include "support/coro.h"
#include "support/drawn_ink.h"
#include "support/live_peers.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/bottom_sheet.h"
#include "widgets/dialog_host.h"
#include "widgets/panel/mark_note_dialog.h"
#include "widgets/panel/mobile_other_settings_page.h"
#include "widgets/panel/mobile_sampling_sheet.h"
#include "widgets/panel/mobile_save_dialog.h"
#include "widgets/panel/mobile_setting_parts.h"
#include "widgets/panel/panel_marking.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace mobile_panel_sheets_test
{

using namespace mobile_panel_sheets_fixture;

// A page closed while its file is written: the file stays, no dialog opens
// over the next page, and nothing reads the closed page's state.
TEST_F(MobilePanelSheets, ASaveThatEndsAfterItsPageClosedOpensNoDialog)
{
    // The screen and the core are held by pointer so that the test can destroy both while the save
    // is still under way; on the stack they would outlive it.
    auto screen = std::make_unique<Screen>();
    DeviceModel device(kDevice, QStringLiteral("Bench 1"), QString());
    auto core = std::make_unique<MeasuringPanelBase>(DCCollect::coreFamily(), device, PanelPlatform::Mobile);
    core->start();
    core->acceptReading(reading(0, 12'345'600));
    const QDateTime at(QDate(2026, 5, 1), QTime(9, 30, 16));
    // The task starts at this call and is kept, not awaited. Its result is collected only after
    // the page is gone, and save() was handed the core by reference and the screen by pointer,
    // both dead by then.
    QCoro::Task<MobileSaveDialog*> saving = MobileSaveDialog::save(*core, screen.get(), at, files);
    screen.reset();
    core.reset();
    // Running the task to its end resumes whatever part of the save was still waiting. A null
    // result means that no dialog was made.
    EXPECT_EQ(testsupport::runTask(std::move(saving)), nullptr);
    // The name is the device, then the moment passed as `at`: 2026-05-01 09:30:16 gives
    // 20260501_093016. The time of the reading, 08:00:00, plays no part in it.
    EXPECT_TRUE(
        QFile::exists(docs.path() + QStringLiteral("/csv_files/D4A0000001/D4A0000001_20260501_093016.csv")));
    // The parent passed to save() is destroyed, so a dialog opened regardless could stand as a
    // window of its own; the application's top-level widgets are searched for one.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<MobileSaveDialog*>(w), nullptr);
}

// Save, then share from the dialog: the CSV as the phone writes it (the note
// with a comma, a quote and a line break enclosed), the dialog's folder, name
// and size, a dismissed share that leaves it open and a finished one that
// closes it. Two saves in one second share a name: the later replaces the
// earlier.
TEST_F(MobilePanelSheets, TheSaveDialogSharesTheSavedFileAndTwoSavesInOneSecondShareAName)
{
    // The probe puts itself in as the share backend when made and takes itself out when destroyed,
    // so it has to live through every share below.
    ShareProbe probe;
    Screen screen;
    DeviceModel device(kDevice, QStringLiteral("Bench 1"), QString());
    MeasuringPanelBase core(DCCollect::coreFamily(), device, PanelPlatform::Mobile);
    core.start();
    // One fixed moment serves every save in this test, which is what makes the later names
    // collide.
    const QDateTime at(QDate(2026, 5, 1), QTime(9, 30, 15));

    // With no reading taken yet the save ends without a dialog and says so in a toast.
    EXPECT_EQ(testsupport::runTask(MobileSaveDialog::save(core, &screen, at, files)), nullptr);
    EXPECT_EQ(toasts.texts(), QStringList { tr_("no_data_to_save") });

    // The voltage is in microvolts, so 12'345'600 is 12.3456 V and is written as 12.346. The
    // fixture adds the currents, 2.5 mA and 3 A.
    core.acceptReading(reading(0, 12'345'600));
    // A mark belongs to the reading that is newest when it begins, so each one is begun and
    // completed before the next reading is accepted.
    ASSERT_EQ(core.beginMark(), MeasuringPanelBase::MarkStart::Started);
    // This note holds each character that forces quoting in CSV. It is written inside quotes with
    // its own quotes doubled, and its line break stays as it is, so one record takes two lines.
    core.completeMark(QStringLiteral("a, \"b\"\nc"));
    core.acceptReading(reading(1, 1'000'000));
    ASSERT_EQ(core.beginMark(), MeasuringPanelBase::MarkStart::Started);
    core.completeMark(QStringLiteral("plain"));

    // The toast of the empty save is dropped here; the check after the dismissed share expects
    // that none has come since.
    toasts.toasts.clear();
    MobileSaveDialog* dialog = testsupport::runTask(MobileSaveDialog::save(core, &screen, at, files));
    ASSERT_NE(dialog, nullptr);
    // The dialog is deleted after a finished share, so the test learns of its end through a
    // guarded pointer and not through the raw one.
    QPointer<MobileSaveDialog> guard(dialog);
    const QString name = QStringLiteral("D4A0000001_20260501_093015.csv");
    EXPECT_EQ(dialog->file().fileName(), name);
    EXPECT_EQ(dialog->directoryText(), docs.path() + QStringLiteral("/csv_files/D4A0000001"));
    // The file is read back from disk before any sharing, and its bytes serve again below as what
    // the share sheet must be handed.
    QFile written(dialog->file().absoluteFilePath());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    written.close();
    const QString t0 = kT0.toString("yyyy-MM-dd HH:mm:ss");
    const QString t1 = kT0.addSecs(1).toString("yyyy-MM-dd HH:mm:ss");
    // The powers come from the unrounded voltage: 12.3456 × 2.5 is 30.864 and 12.3456 × 3 is
    // 37.037, while the printed 12.346 would give 30.865 and 37.038. The times are those of the
    // readings, not of the save.
    const QString lines
        = QStringLiteral("Time,Device ID,Device Name,Voltage(V),Current mA (mA),Current A (A),"
                         "mA Power (mW),A Power (W),Is marked,Remarks\n")
        + t0
        + QStringLiteral(",D4A0000001,Bench 1,12.346,2.500,3.000,30.864,37.037,Yes,\"a, \"\"b\"\"\nc\"\n")
        + t1 + QStringLiteral(",D4A0000001,Bench 1,1.000,2.500,3.000,2.500,3.000,Yes,plain\n");
    // The file opens with the UTF-8 byte order mark, by which spreadsheet programs recognise the
    // encoding.
    EXPECT_EQ(bytes, QByteArray("\xEF\xBB\xBF") + lines.toUtf8());
    for (const char* label : { "fileNameLabel", "fileSizeLabel", "directoryLabel" }) {
        auto* l = dialog->findChild<QLabel*>(QString::fromLatin1(label));
        ASSERT_NE(l, nullptr) << label;
        EXPECT_FALSE(l->text().isEmpty()) << label;
    }
    EXPECT_EQ(dialog->findChild<QLabel*>("fileSizeLabel")->text(),
        trParams("file_size", { { "size", FileService::getFileSize(dialog->file()) } }));
    // 375 is the width of the screen, so the dialog may not be wider than the phone.
    EXPECT_LE(dialog->width(), 375);
    // The title 18 bold, "Storage Location:" 14 medium, the box's texts 12,
    // its labels in the text colour at 70 %, and the share button in its blue.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog->findChild<QLabel*>("saveTitle")->font().pixelSize(), 18);
    const QFont storage = dialog->findChild<QLabel*>("storageLabel")->font();
    EXPECT_EQ(storage.pixelSize(), 14);
    EXPECT_EQ(storage.weight(), QFont::Medium);
    const QColor text = AppThemeExtension::current().textColor;
    for (const char* label : { "directoryKey", "fileNameKey", "directoryLabel", "fileNameLabel" }) {
        const QLabel* l = dialog->findChild<QLabel*>(QString::fromLatin1(label));
        ASSERT_NE(l, nullptr) << label;
        EXPECT_EQ(l->font().pixelSize(), 12) << label;
        // The colour is taken from the palette and compared in two parts: rgb() leaves the alpha
        // out, so the shade's strength is checked on its own below.
        const QColor drawn = l->palette().color(QPalette::WindowText);
        EXPECT_EQ(drawn.rgb(), text.rgb()) << label;
        // The names sort the labels: those ending in "Key" are captions and are drawn at 0.7, the
        // values beside them at full strength.
        EXPECT_NEAR(drawn.alphaF(), QByteArray(label).endsWith("Key") ? 0.7 : 1.0, 0.01) << label;
    }
    // The button's colour is read from a rendered picture, because a colour set by a style sheet
    // need not show in the palette. The point is halfway across and 3 pixels down, away from the
    // rounded corners.
    const QImage button = dialog->shareButton()->grab().toImage();
    EXPECT_EQ(button.pixelColor(button.width() / 2, 3).rgb(), QColor(0x49, 0xA1, 0xFF).rgb());
    // The grab adds "_light" or "_dark" from the current theme, so the same name gives two
    // pictures. Without the environment variable it does nothing.
    grab(*dialog, QStringLiteral("save_dialog"));
    applyTestTheme(true);
    grab(*dialog, QStringLiteral("save_dialog"));
    applyTestTheme(false);

    // The spy is set before the first click and kept for both shares, so the counts run on: 1
    // after the dismissed share, 2 after the finished one.
    QSignalSpy shared(dialog, &MobileSaveDialog::shareFinished);
    // A dismissal also ends with shareFinished, which gives the test something to wait for before
    // it checks that nothing changed.
    probe.answers(Outcome::Dismissed);
    dialog->shareButton()->click();
    ASSERT_TRUE(reached(shared, 1));
    EXPECT_TRUE(dialog->isVisible()) << "a dismissed share leaves the dialog open";
    EXPECT_TRUE(toasts.texts().isEmpty());
    probe.answers(Outcome::Shared);
    dialog->shareButton()->click();
    ASSERT_TRUE(reached(shared, 2));
    // The dismissed share reached the share sheet too, so the finished one is the second request,
    // at index 1.
    ASSERT_EQ(probe.requests.size(), 2);
    EXPECT_EQ(probe.requests[1].fileName, name);
    EXPECT_EQ(probe.requests[1].bytes, bytes);
    EXPECT_EQ(probe.requests[1].text, QStringLiteral("Share file: ") + name);
    EXPECT_EQ(toasts.texts(), QStringList { tr_("share_success") });
    // Closing and deleting may take a further turn of the event loop after shareFinished, hence
    // the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, 5000))
        << "a finished share closes the dialog";

    // The same second again, with one reading more: one file, the later one.
    core.acceptReading(reading(2, 2'000'000));
    // The same `at` gives the same name. Listing the folder then shows that no second file, such
    // as a numbered copy, stands beside it.
    MobileSaveDialog* again = testsupport::runTask(MobileSaveDialog::save(core, &screen, at, files));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->file().fileName(), name);
    EXPECT_EQ(QDir(again->file().absolutePath()).entryList(QDir::Files), QStringList { name });
    QFile replaced(again->file().absoluteFilePath());
    ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
    // Line breaks are counted, not records. The first file has 4: the header, two for the note
    // that is broken over lines, and one for the plain row. The unmarked third reading adds one,
    // which makes 5.
    EXPECT_EQ(replaced.readAll().count('\n'), bytes.count('\n') + 1);
    // Nothing was shared from this dialog, so it is closed by hand before the core it was made
    // from.
    again->close();
    core.close();
}

// Through a real broker: each family's bytes for a slider or a typed value,
// the device's reply closing the sheet with the interval handed to the
// panel, and a device shared without control getting no sheet at all.
TEST_F(MobilePanelSheets, TheSamplingSheetSendsTheFamilysBytesAndHandsTheIntervalBack)
{
    // One confirmed interval: how it is entered, the command and bytes that must reach the device,
    // the code the device replies with, and the seconds the panel must then hold.
    struct Case {
        const char* what;
        const PanelCoreFamily* family;
        QString device;
        bool typed;
        QString value; // slider seconds or typed text
        int command;
        QByteArray payload;
        int replyCode;
        double handedBack;
    };
    // The interval travels in tenths of a second as two bytes, high byte first: 2.5 s is 25 or
    // 0019, 300 s is 3000 or 0BB8, 6000 s is 60000 or EA60. What follows depends on the family:
    // nothing for DC, eight FF bytes for D7, two for SV and one for D9. In each row the reply code
    // is the command plus one.
    const QList<Case> cases {
        { "DC slider", &DCCollect::coreFamily(), "D4A1000001", false, "2.5", 0x0A01,
            QByteArray::fromHex("0019"), 0x0A02, 2.5 },
        { "DC typed", &DCCollect::coreFamily(), "D4A1000001", true, "300", 0x0A01,
            QByteArray::fromHex("0BB8"), 0x0A02, 300 },
        { "D7 slider", &MultiChannelDCCollect::coreFamily(), "D7A1000001", false, "1", 0x1101,
            QByteArray::fromHex("000AFFFFFFFFFFFFFFFF"), 0x1102, 1 },
        { "SV typed", &SingleVoltageCollect::coreFamily("D3"), "D3A1000001", true, "6000", 0x1201,
            QByteArray::fromHex("EA60FFFF"), 0x1202, 6000 },
        { "D9 typed", &D9Transmitter::coreFamily(), "D9A1000001", true, "10", 0x1301,
            QByteArray::fromHex("0064FF"), 0x1302, 10 },
    };
    // The two lists run in parallel, one entry for each distinct device. D4A1000001 stands in two
    // cases but is added once, so five cases give four devices.
    QStringList ids;
    QList<int> replyCodes;
    for (const Case& c : cases)
        if (!ids.contains(c.device)) {
            ids << c.device;
            replyCodes << c.replyCode;
        }
    testsupport::LivePeers peers;
    testsupport::LivePeers::Options o;
    o.devices = ids;
    o.deviceClient = true;
    ASSERT_TRUE(peers.start(o)) << peers.error();
    // The service's subscriptions are on their way at first.
    for (int i = 0; i < ids.size(); ++i)
        ASSERT_TRUE(peers.deliverToService(ids[i], replyCodes[i], {}));

    for (int i = 0; i < int(cases.size()); ++i) {
        const Case& c = cases[i];
        applyTestTheme(i % 2 == 1); // the sheets in both themes
        Screen screen;
        MeasuringPanelBase core(
            *c.family, DeviceModel(c.device, QStringLiteral("Bench"), QString()), PanelPlatform::Mobile);
        // The traffic is let settle before it is counted, so that a late message is not taken for
        // one sent by this sheet.
        ASSERT_TRUE(peers.settle(c.device));
        // The two DC cases share a device and a command, so payloads of the first may still be on
        // record in the second. The test therefore asks for one more than before, not for exactly
        // one.
        const int sentBefore = int(peers.payloadsTo(c.device, c.command).size());
        MobileSamplingSheet* sheet = MobileSamplingSheet::openFor(c.family->sampling, core, &screen);
        ASSERT_NE(sheet, nullptr) << c.what;
        // The sheet deletes itself after it closes; the guard shows when that has happened.
        QPointer<MobileSamplingSheet> guard(sheet);
        EXPECT_EQ(sheet->unitLabel()->text(), tr_("seconds")) << c.what;
        if (c.typed) {
            // Ticking the manual box hides the slider and makes the text field the source of the
            // value. The field may already hold text, so it is cleared before the typing.
            sheet->manualBox()->click();
            EXPECT_FALSE(sheet->slider()->isVisible());
            sheet->textField()->clear();
            // Key clicks pass through the field's own input handling, as a user's typing does;
            // setText() would go round a validator.
            QTest::keyClicks(sheet->textField(), c.value);
        } else {
            // The slider works in whole positions, not in seconds, and the family converts. For
            // DC, 2.5 s is position 3, counted in half seconds from 1 s.
            sheet->slider()->setValue(c.family->sampling.sliderPosition(c.value.toDouble()));
        }
        toasts.toasts.clear();
        grab(screen, QStringLiteral("sampling_sheet_") + QString::fromLatin1(c.what).replace(' ', '_'));
        sheet->confirmButton()->click();
        // The button is off from the click until the reply, so a second tap cannot send the
        // command twice.
        EXPECT_FALSE(sheet->confirmButton()->isEnabled()) << c.what << ": waiting";
        ASSERT_TRUE(peers.waitForCommand(c.device, c.command)) << c.what;
        // Settling once more after the command has arrived gives a duplicate time to show up; only
        // then does the exact count below prove that one was sent.
        ASSERT_TRUE(peers.settle(c.device));
        const QList<QByteArray> sent = peers.payloadsTo(c.device, c.command);
        ASSERT_EQ(sent.size(), sentBefore + 1) << c.what;
        // Both sides are compared as hex so that a failure prints readable bytes.
        EXPECT_EQ(sent.last().toHex(), c.payload.toHex()) << c.what;
        // The spy has to be in place before the reply goes out, as the sheet closes on it and is
        // then deleted.
        QSignalSpy closed(sheet, &MobileSamplingSheet::closed);
        ASSERT_TRUE(peers.reply(c.device, c.replyCode));
        ASSERT_TRUE(reached(closed, 1)) << c.what;
        // The reply is given here by its code alone, so the interval expected in the panel is the
        // one that was entered.
        EXPECT_DOUBLE_EQ(core.samplingInterval(), c.handedBack) << c.what;
        EXPECT_EQ(toasts.texts(), QStringList { tr_(c.family->sampling.successToastKey) }) << c.what;
        EXPECT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, 5000)) << c.what << ": the sheet is gone";
        core.close();
    }

    // Closed while waiting: the reply that comes after changes nothing.
    {
        applyTestTheme(false);
        Screen screen;
        const QString id = QStringLiteral("D4A1000001");
        MeasuringPanelBase core(
            DCCollect::coreFamily(), DeviceModel(id, "Bench", QString()), PanelPlatform::Mobile);
        MobileSamplingSheet* sheet
            = MobileSamplingSheet::openFor(DCCollect::coreFamily().sampling, core, &screen);
        ASSERT_NE(sheet, nullptr);
        QPointer<MobileSamplingSheet> guard(sheet);
        // 4 s differs from the interval of 1 s that the panel starts with, so a late reply that
        // was wrongly applied would show.
        sheet->slider()->setValue(DCCollect::coreFamily().sampling.sliderPosition(4.0));
        sheet->confirmButton()->click();
        // The command must be out before the sheet is closed; otherwise this would test a
        // cancelled entry and not an abandoned wait.
        ASSERT_TRUE(peers.waitForCommand(id, 0x0A01));
        toasts.toasts.clear();
        sheet->close();
        ASSERT_TRUE(peers.reply(id, 0x0A02));
        // The checks below expect that nothing happened, and they would also pass if the reply had
        // not arrived yet. It is therefore waited for first.
        ASSERT_TRUE(peers.settleReplies(id));
        EXPECT_DOUBLE_EQ(core.samplingInterval(), 1.0) << "the panel keeps its interval";
        EXPECT_TRUE(toasts.texts().isEmpty());
        EXPECT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, 5000));
    }

    // Shared without control: the guard's toast, no sheet, nothing sent.
    Screen screen;
    DeviceModel shared(QStringLiteral("D4A1000001"), QStringLiteral("Bench"), QString());
    // The two flags work together: the device belongs to someone else, and its owner has not
    // granted control.
    shared.isShared = true;
    shared.allowControl = false;
    MeasuringPanelBase core(DCCollect::coreFamily(), shared, PanelPlatform::Mobile);
    toasts.toasts.clear();
    // The refusal comes before any widget is made: the result is null, one toast tells why, and
    // the screen has no sheet among its children.
    EXPECT_EQ(MobileSamplingSheet::openFor(DCCollect::coreFamily().sampling, core, &screen), nullptr);
    EXPECT_EQ(toasts.toasts.size(), 1);
    EXPECT_TRUE(screen.findChildren<BottomSheet*>().isEmpty());
}

// The phone's note dialog and zero dialog close on a tap beside them, on
// the dimmed page: the note dialog then marks nothing and the intake goes on.
TEST_F(MobilePanelSheets, ATapBesideTheNoteOrZeroDialogClosesItAndChangesNothing)
{
    applyTestTheme(false);
    Screen screen;
    // The dialog host keeps this screen as the root for its dimmed page. It is shared state, so it
    // is cleared at the end, before the screen is destroyed.
    DialogHost::setRoot(&screen);
    const QString id = QStringLiteral("D4A1000001");
    MeasuringPanelBase core(
        DCCollect::coreFamily(), DeviceModel(id, "Bench", QString()), PanelPlatform::Mobile);
    core.start();
    // Within this test the lambda hides the fixture's reading(). It stamps the current time and
    // this test's device, with 12 V as the voltage.
    const auto reading = [&] {
        return std::make_shared<DCVoltageCurrentMeasurement>(
            id, QDateTime::currentDateTime(), DCVoltageCurrentFields { .dcvValue = 12'000'000 });
    };
    core.acceptReading(reading());
    // Each entry opens its dialog and returns it. The note dialog is made inside the marking code
    // and has to be looked up on the screen; the zero dialog is built here directly.
    const struct {
        const char* name;
        std::function<QDialog*()> open;
    } dialogs[] = {
        { "note",
            [&] {
                PanelMarking::markMeasurement(core, &screen);
                return screen.findChild<MarkNoteDialog*>();
            } },
        { "zero",
            [&] {
                auto* zero = new MobileZeroConfirmDialog(id, DCCollect::kZeroCommands, &screen);
                // This dialog is made with new, so it is told to delete itself once closed.
                zero->setAttribute(Qt::WA_DeleteOnClose);
                zero->open();
                return zero;
            } },
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        // Either dialog may be deleted by its closing, and the wait below must not touch a dead
        // pointer.
        QPointer<QDialog> dialog = d.open();
        ASSERT_TRUE(dialog);
        // The tap counts only once the dimmed page is there to receive it, so both the dialog and
        // its backdrop are waited for.
        ASSERT_TRUE(
            testsupport::waitUntil([&] { return dialog->isVisible() && DialogHost::backdropOf(dialog); }));
        // The click goes to the window and not to a chosen widget, so it lands on whatever lies on
        // top at that point. (4, 4) is in the screen's corner, clear of the dialog.
        QTest::mouseClick(screen.windowHandle(), Qt::LeftButton, {}, QPoint(4, 4));
        EXPECT_TRUE(testsupport::waitUntil([&] { return !dialog || !dialog->isVisible(); }));
    }
    // The tap gives the begun mark up: the panel is no longer marking, and the reading that the
    // note was meant for stays unmarked.
    EXPECT_FALSE(core.isMarking());
    ASSERT_FALSE(core.measurements().empty());
    EXPECT_FALSE(core.measurements().back().isMarked);
    // A mark left open could hold up new readings, so one more is sent in and must raise the count
    // by exactly one.
    const size_t before = core.measurements().size();
    core.acceptReading(reading());
    EXPECT_EQ(core.measurements().size(), before + 1) << "the intake goes on";
    DialogHost::setRoot(nullptr);
    core.close();
}

// The sampling sheet's entry row and button in the screen's units: on the
// design's 375 x 812 the box 80 x 35 and the texts at 14, on a 414 x 896
// phone the box 88 x 39, the texts at 15 and the gap before the box 9.
TEST_F(MobilePanelSheets, TheSamplingSheetsEntryRowFollowsTheScreenSize)
{
    applyTestTheme(false);
    // The second row is the first scaled by 414 / 375 = 1.104 and rounded: 80 becomes 88.3 and so
    // 88, 35 becomes 38.6 and so 39, 14 becomes 15.5 cut to 15 by its value of 15.46, and 8
    // becomes 8.8 and so 9.
    struct Case {
        QSize screen;
        QSize box;
        int textPx, gap;
    } cases[] = { { QSize(375, 812), QSize(80, 35), 14, 8 }, { QSize(414, 896), QSize(88, 39), 15, 9 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.width());
        // The scale is shared by the whole process. It is set before the sheet is built, and put
        // back to 375 × 812 after the loop so that later tests measure in the design's units.
        ScreenUtil::setScreenSize(c.screen);
        Screen screen;
        // A new Screen takes 375 × 812 for itself, so the case's size has to be applied
        // afterwards.
        screen.resize(c.screen);
        MeasuringPanelBase core(DCCollect::coreFamily(),
            DeviceModel(QStringLiteral("D4A1000001"), "Bench", QString()), PanelPlatform::Mobile);
        MobileSamplingSheet* sheet
            = MobileSamplingSheet::openFor(DCCollect::coreFamily().sampling, core, &screen);
        ASSERT_NE(sheet, nullptr);
        // Sizes and positions hold only once the window is shown and its layouts have run.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
        QApplication::processEvents();
        const auto* box = sheet->findChild<QLineEdit*>(QStringLiteral("samplingText"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->size(), c.box);
        EXPECT_EQ(sheet->manualBox()->font().pixelSize(), c.textPx);
        EXPECT_EQ(sheet->unitLabel()->font().pixelSize(), c.textPx);
        // A font given by a style sheet is resolved when the widget is polished; asked earlier,
        // the button could still report its default font.
        sheet->confirmButton()->ensurePolished();
        EXPECT_EQ(sheet->confirmButton()->font().pixelSize(), c.textPx);
        // QRect::right() is the last pixel inside, one less than x plus width, hence the extra 1.
        // A label covering 0 to 99 with the box at 108 gives 108 - 99 - 1 = 8.
        EXPECT_EQ(box->x() - sheet->manualBox()->geometry().right() - 1, c.gap);
        // Outlined, not filled, its text the inner margin of 8 inside.
        const QImage shot = sheet->grab().toImage();
        // The box's place is mapped into the sheet's coordinates, as the picture is of the whole
        // sheet.
        const QRect at(box->mapTo(sheet, QPoint(0, 0)), box->size());
        const QColor ground = AppThemeExtension::current().cardBackgroundColor;
        // The outline is sampled in the leftmost column at half height, the inside 3 pixels in and
        // 4 down: past the outline, but still within the margin before the text.
        const QColor edge = shot.pixelColor(at.left(), at.center().y());
        const QColor fill = shot.pixelColor(at.left() + 3, at.top() + 4);
        EXPECT_GT(testsupport::colourDistance(edge, ground), 30) << "outlined: " << edge.name().toStdString();
        EXPECT_LE(testsupport::colourDistance(fill, ground), 8)
            << "not filled: " << fill.name().toStdString();
        // The first pixel that differs from the inside marks where the text begins. A glyph may
        // start a little to the right of its own origin, so up to 3 pixels more than the scaled
        // margin are allowed.
        const int ink = testsupport::firstInkFromLeft(shot, at, fill);
        EXPECT_GE(ink, ScreenUtil::wPx(8));
        EXPECT_LE(ink, ScreenUtil::wPx(8) + 3) << "8 inside, not more";
        sheet->close();
    }
    ScreenUtil::setScreenSize(QSize(375, 812));
}

// The slider of the DC sheet reaches every half second by a drag of its
// handle, a tap on its groove and the arrow keys, one half second a key; the
// manual box beside it shows each half second it picked.
TEST_F(MobilePanelSheets, TheSamplingSliderReachesEveryHalfSecondByDragTapAndKeys)
{
    applyTestTheme(false);
    Screen screen;
    MeasuringPanelBase core(DCCollect::coreFamily(),
        DeviceModel(QStringLiteral("D4A1000001"), "Bench", QString()), PanelPlatform::Mobile);
    const SamplingCommand& command = DCCollect::coreFamily().sampling;
    MobileSamplingSheet* sheet = MobileSamplingSheet::openFor(command, core, &screen);
    ASSERT_NE(sheet, nullptr);
    QSlider* slider = sheet->slider();
    // The handle's place is worked out from the slider's laid-out size, so the window must be on
    // the screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(slider->window()));
    // From 1 s to 10 s in half seconds there are 9 / 0.5 = 18 steps, which makes 19 positions.
    ASSERT_EQ(slider->maximum() - slider->minimum(), 18);
    const auto seconds = [&] { return command.sliderSeconds(slider->value()); };
    // The centre of the handle for a value, in the slider's coordinates.
    const auto handleAt = [&](int value) {
        // QSlider's own method for filling this option is protected, so the fields the style needs
        // are set by hand. This also allows asking for a value that the slider does not have at
        // the moment.
        QStyleOptionSlider opt;
        opt.initFrom(slider);
        opt.orientation = slider->orientation();
        opt.minimum = slider->minimum();
        opt.maximum = slider->maximum();
        opt.sliderPosition = value;
        opt.sliderValue = value;
        return slider->style()
            ->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, slider)
            .center();
    };

    const auto* box = sheet->findChild<QLineEdit*>(QStringLiteral("samplingText"));
    ASSERT_NE(box, nullptr);

    // Position 0 is 1 s. The arrow key moves one position, to 1.5 s, and Page Up moves two, from
    // 1.5 s to 2.5 s.
    slider->setValue(0);
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_DOUBLE_EQ(seconds(), 1.5);
    EXPECT_EQ(box->text(), "1.5");
    QTest::keyClick(slider, Qt::Key_PageUp);
    EXPECT_DOUBLE_EQ(seconds(), 2.5);
    EXPECT_EQ(box->text(), "2.5");

    // The drags go up twice, then to the far end and back almost to the start, each from where the
    // last one ended. A whole number is shown without a decimal: "10".
    const struct {
        int target;
        const char* shown;
    } drags[] = { { 3, "2.5" }, { 7, "4.5" }, { 18, "10" }, { 1, "1.5" } };
    for (const auto [target, shown] : drags) {
        SCOPED_TRACE(target);
        const int from = slider->value();
        // The press falls on the handle's centre, so that it takes hold of the handle and is not a
        // tap on the groove.
        QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, handleAt(from));
        const QPoint to = handleAt(target);
        // The event is built by hand to read as a drag: the left button is held throughout, and no
        // button changes with the move itself.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), slider->mapToGlobal(QPointF(to)), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(slider, &move);
        QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, to);
        EXPECT_EQ(slider->value(), target) << "dragged";
        EXPECT_EQ(box->text(), shown);
    }
    EXPECT_DOUBLE_EQ(seconds(), 1.5);

    // The last drag left the handle at position 1; the tap at the place of position 3 must bring
    // it to 2.5 s.
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, handleAt(3));
    EXPECT_DOUBLE_EQ(seconds(), 2.5) << "a tap puts the handle where it is tapped";
    sheet->close();
}

// The rows by device (the shunt entry on D6 only, firmware last), the last
// shown quantity refused with its toast and the switch left where it was, a
// change handed to the panel, and a device shared without control: the
// marking switches work, every other row refuses.
TEST_F(MobilePanelSheets, TheSettingsPageListsTheFamilysRowsAndRefusesTheLastShownQuantity)
{
    struct RowCase {
        QString device;
        QStringList first;
    };
    // Both devices use the same DC family, so the difference in the rows comes from the device's
    // own ID.
    for (const RowCase& c : QList<RowCase> { { "D4A0000001", { "measurement_zero", "set_measure_offset" } },
             { "D6A0000001", { "set_shunt", "measurement_zero", "set_measure_offset" } } }) {
        Screen screen;
        MeasuringPanelBase core(
            DCCollect::coreFamily(), DeviceModel(c.device, "Bench", QString()), PanelPlatform::Mobile);
        auto* page = new MobileOtherSettingsPage(core, PageServices {}, &screen);
        page->open();
        const QStringList keys = page->entryKeys();
        // Only the head of the list is compared, together with the last key; the rows between them
        // may change without breaking this test.
        EXPECT_EQ(keys.mid(0, c.first.size()), c.first) << c.device.toStdString();
        EXPECT_EQ(keys.last(), QStringLiteral("firmware_update"));
        for (const QString& k : keys)
            EXPECT_NE(page->rowButton(k), nullptr) << k.toStdString();
        if (c.device.startsWith("D6")) {
            for (bool dark : { false, true }) {
                applyTestTheme(dark);
                grab(screen, QStringLiteral("other_settings"));
            }
            applyTestTheme(false);
        }
        QSignalSpy chosen(page, &MobileOtherSettingsPage::entryChosen);
        // An entry row opens nothing by itself here: the page reports the row's key through
        // entryChosen and leaves the rest to its listener.
        page->rowButton(c.first.first())->click();
        ASSERT_EQ(chosen.count(), 1);
        EXPECT_EQ(chosen[0][0].toString(), c.first.first());
    }

    Screen screen;
    MeasuringPanelBase core(
        DCCollect::coreFamily(), DeviceModel(kDevice, "Bench", QString()), PanelPlatform::Mobile);
    // With both currents hidden, voltage is the last quantity shown, which is the state in which
    // hiding it must be refused.
    DeviceSettings onlyVoltage = core.settings().copyWith({ .showCurrentMa = false, .showCurrentA = false });
    core.setSettings(onlyVoltage);
    auto* page = new MobileOtherSettingsPage(core, PageServices {}, &screen);
    page->open();
    QAbstractButton* hideVoltage = page->rowButton("hide_voltage");
    ASSERT_NE(hideVoltage, nullptr);
    // The switch says "hide", so it is the reverse of the setting: showVoltage true stands as
    // unchecked.
    EXPECT_FALSE(hideVoltage->isChecked());
    hideVoltage->click();
    EXPECT_EQ(toasts.texts(), QStringList { tr_("at_least_one_display") });
    EXPECT_FALSE(hideVoltage->isChecked()) << "the refused switch stays off";
    EXPECT_TRUE(core.settings().showVoltage);
    // Showing mA is never refused, and the panel takes it.
    toasts.toasts.clear();
    page->rowButton("hide_current_ma")->click();
    EXPECT_TRUE(toasts.texts().isEmpty());
    EXPECT_FALSE(page->rowButton("hide_current_ma")->isChecked());
    // The switch changes at once, but the panel may take the new setting later, so the setting is
    // waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return core.settings().showCurrentMa; }, 5000));
    // Now voltage may go; then mA is the last one and refused on its own switch.
    hideVoltage->click();
    // The wait also matters for the next click: mA is the last quantity only once the panel has
    // really dropped voltage.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !core.settings().showVoltage; }, 5000));
    page->rowButton("hide_current_ma")->click();
    // This row refuses with a text of its own, not the one the voltage row gave for the same
    // reason.
    EXPECT_EQ(toasts.texts(), QStringList { tr_("cannot_hide_all") });
    EXPECT_FALSE(page->rowButton("hide_current_ma")->isChecked());

    // Shared without control.
    DeviceModel restricted(kDevice, QStringLiteral("Bench"), QString());
    restricted.isShared = true;
    restricted.allowControl = false;
    MeasuringPanelBase sharedCore(DCCollect::coreFamily(), restricted, PanelPlatform::Mobile);
    auto* sharedPage = new MobileOtherSettingsPage(sharedCore, PageServices {}, &screen);
    sharedPage->open();
    // This spy stays on through all the clicks below, so that one count at the end covers every
    // refused row.
    QSignalSpy chosen(sharedPage, &MobileOtherSettingsPage::entryChosen);
    toasts.toasts.clear();
    sharedPage->rowButton("mark_no_remark")->click();
    // Unlike the hide switches this one is not reversed: checked means that markWithoutNote is on.
    EXPECT_TRUE(sharedPage->rowButton("mark_no_remark")->isChecked());
    EXPECT_TRUE(QTest::qWaitFor([&] { return sharedCore.settings().markWithoutNote; }, 5000));
    EXPECT_TRUE(toasts.texts().isEmpty());
    // The keys cover both kinds of row, entries that would open something and a switch. The toasts
    // are cleared for each, so every click must bring exactly one refusal.
    for (const char* key : { "measurement_zero", "set_measure_offset", "hide_voltage", "firmware_update" }) {
        toasts.toasts.clear();
        sharedPage->rowButton(key)->click();
        EXPECT_EQ(toasts.texts(), QStringList { tr_("device_share_permission_denied") }) << key;
    }
    EXPECT_EQ(chosen.count(), 0);
    // A click turns a checkable button before its handler runs, so a refusal also has to put the
    // switch back.
    EXPECT_FALSE(sharedPage->rowButton("hide_voltage")->isChecked());
}

} // namespace mobile_panel_sheets_test
