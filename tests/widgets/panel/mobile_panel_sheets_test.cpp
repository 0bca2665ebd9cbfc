// The phone's panel sheets on a 375 × 812 screen, with real widgets: the file
// sheet (share, dismissed share, delete, empty and unreadable folders), the
// save dialog with its share and the CSV it writes, the sampling sheet's
// bytes through a real broker and the device's reply, and the other-settings
// page's rows and refusals.
#include "controllers/panel/families/dc/dc_collect_panel_logic.h"
#include "controllers/panel/families/multi_channel_dc/multi_channel_dc_collect_panel_logic.h"
#include "controllers/panel/families/single_voltage/single_voltage_collect_panel_logic.h"
#include "controllers/panel/families/transmitter/d9_transmitter_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_settings_model.h"
#include "controllers/panel/template/sampling_interval_model.h"
#include "models/dc_measurements.h"
#include "platform/phone_services.h"
#include "platform/registry.h"
#include "services/file_service.h"
#include "support/coro.h"
#include "support/csv_folder.h"
#include "support/live_peers.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/bottom_sheet.h"
#include "widgets/busy_ring.h"
#include "widgets/panel/mobile_file_sheet.h"
#include "widgets/panel/mobile_other_settings_page.h"
#include "widgets/panel/mobile_sampling_sheet.h"
#include "widgets/panel/mobile_save_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace mobile_panel_sheets_test
{

namespace
{

using Outcome = PhoneServices::ShareSheet::Outcome;

const QDateTime kT0(QDate(2026, 5, 1), QTime(8, 0));

void applyTestTheme(bool dark)
{
    AppTheme::setCurrentDark(dark);
    qApp->setPalette(AppTheme::current().palette());
    qApp->setStyleSheet(AppTheme::current().styleSheet());
}

// Where CORVANE_MOBILE_GRABS names a folder, the screen is saved there.
void grab(QWidget& w, const QString& name)
{
    const QString dir = qEnvironmentVariable("CORVANE_MOBILE_GRABS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QApplication::processEvents();
    w.grab().save(dir + QLatin1Char('/') + name + (AppTheme::currentIsDark() ? "_dark" : "_light") + ".png");
}

// The phone's screen.
struct Screen : QWidget {
    Screen()
    {
        setAttribute(Qt::WA_StyledBackground);
        resize(375, 812);
        show();
        QApplication::processEvents();
    }
};

// What the share sheet was handed, and what it answers.
struct ShareProbe {
    QList<PhoneServices::ShareSheet::Request> requests;
    Result<PhoneServices::ShareSheet::Answer> answer
        = Result<PhoneServices::ShareSheet::Answer>::success({ Outcome::Shared, QStringLiteral("x") });
    ShareProbe()
    {
        PhoneServices::ShareSheet::setBackend([this](const PhoneServices::ShareSheet::Request& r) {
            requests << r;
            return answer;
        });
    }
    ~ShareProbe() { PhoneServices::ShareSheet::setBackend({}); }
    void answers(Outcome o) { answer = Result<PhoneServices::ShareSheet::Answer>::success({ o, QString() }); }
    void fails(const QString& why) { answer = Result<PhoneServices::ShareSheet::Answer>::failure(why); }
};

// The spy has recorded n signals, within a bound (a signal may come at once,
// before the spy is asked to wait).
bool reached(QSignalSpy& spy, int n)
{
    return QTest::qWaitFor([&] { return spy.count() >= n; }, 5000);
}

MeasurementPtr reading(int second, qint64 microvolts)
{
    return std::make_shared<DCVoltageCurrentMeasurement>(QStringLiteral("D4A0000001"), kT0.addSecs(second),
        DCVoltageCurrentFields { microvolts, 2'500'000, 3'000'000'000 });
}

class MobilePanelSheets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        applyTestTheme(false);
        ASSERT_TRUE(docs.isValid());
    }
    void TearDown() override
    {
        applyTestTheme(false);
        Registry::resetInstance();
    }

    const QString kDevice = QStringLiteral("D4A0000001");
    QTemporaryDir docs;
    FileService files { docs.path() };
    testsupport::CsvFolder folder { kDevice, files };
    testsupport::ToastRecorder toasts;
};

}

// The list newest first with size and time; share hands the file with its
// line and keeps the sheet open; a dismissed share is no error; a share that
// fails says why; delete removes the file at once and reopens the sheet on
// the fresh list; a name that is not there fails with its toast.
TEST_F(MobilePanelSheets, TheFileSheetSharesDeletesAndReopensOnTheFreshList)
{
    ShareProbe probe;
    const QString older = folder.add(QStringLiteral("D4A0000001_20260501_080000.csv"), "a\n", kT0);
    const QString newer
        = folder.add(QStringLiteral("D4A0000001_20260501_090000.csv"), "b\n", kT0.addSecs(3600));
    ASSERT_FALSE(older.isEmpty());
    ASSERT_FALSE(newer.isEmpty());

    for (bool dark : { false, true }) {
        applyTestTheme(dark);
        Screen screen;
        MobileFileSheet sheet(kDevice, &screen, files);
        QSignalSpy loaded(&sheet, &MobileFileSheet::loaded);
        sheet.open();
        ASSERT_TRUE(reached(loaded, 1));
        ASSERT_EQ(sheet.state(), MobileFileSheet::State::Listed);
        EXPECT_EQ(sheet.listedNames(),
            (QStringList { "D4A0000001_20260501_090000.csv", "D4A0000001_20260501_080000.csv" }));
        const auto details = sheet.sheet()->findChildren<QLabel*>(QStringLiteral("fileDetail"));
        ASSERT_EQ(details.size(), 2);
        EXPECT_EQ(details[0]->text(),
            FileService::formatFileSize(QFileInfo(newer).size()) + QStringLiteral(" • ")
                + kT0.addSecs(3600).toString("yyyy-MM-dd HH:mm:ss"));
        grab(screen, QStringLiteral("file_sheet"));
    }
    applyTestTheme(false);

    Screen screen;
    MobileFileSheet sheet(kDevice, &screen, files);
    QSignalSpy loaded(&sheet, &MobileFileSheet::loaded);
    QSignalSpy shared(&sheet, &MobileFileSheet::shareFinished);
    QSignalSpy removed(&sheet, &MobileFileSheet::removeFinished);
    sheet.open();
    ASSERT_TRUE(reached(loaded, 1));

    struct ShareCase {
        const char* what;
        std::optional<Outcome> outcome; // none: the sheet fails
        QStringList toasts;
    };
    const QList<ShareCase> cases {
        { "shared", Outcome::Shared, { tr_("share_success") } },
        { "dismissed", Outcome::Dismissed, {} },
        { "failed", std::nullopt, { trParams("share_failed", { { "error", "no app" } }) } },
    };
    for (const ShareCase& c : cases) {
        toasts.toasts.clear();
        probe.requests.clear();
        if (c.outcome)
            probe.answers(*c.outcome);
        else
            probe.fails(QStringLiteral("no app"));
        const int before = shared.count();
        auto rows = sheet.sheet()->findChildren<QPushButton*>(QStringLiteral("shareButton"));
        ASSERT_EQ(rows.size(), 2);
        rows[0]->click();
        ASSERT_TRUE(reached(shared, before + 1)) << c.what;
        EXPECT_EQ(toasts.texts(), c.toasts) << c.what;
        ASSERT_EQ(probe.requests.size(), 1) << c.what;
        EXPECT_EQ(probe.requests[0].fileName, sheet.listedNames()[0]);
        EXPECT_EQ(probe.requests[0].bytes,
            QByteArray("\xEF\xBB\xBF"
                       "b\n"));
        EXPECT_EQ(probe.requests[0].text, QStringLiteral("Share file: ") + sheet.listedNames()[0]);
        EXPECT_TRUE(sheet.sheet() && sheet.sheet()->isOpen()) << c.what << ": the sheet stays";
    }

    // Delete at once: the toast, the file gone, the sheet open again on what is left.
    toasts.toasts.clear();
    BottomSheet* first = sheet.sheet();
    QPointer<BottomSheet> firstGuard(first);
    sheet.sheet()->findChildren<QPushButton*>(QStringLiteral("deleteButton"))[0]->click();
    ASSERT_TRUE(reached(removed, 1));
    EXPECT_EQ(toasts.texts(), QStringList { tr_("file_deleted") });
    EXPECT_FALSE(QFile::exists(newer));
    EXPECT_TRUE(QFile::exists(older));
    ASSERT_TRUE(reached(loaded, 2));
    EXPECT_NE(sheet.sheet(), first);
    EXPECT_TRUE(sheet.sheet()->isOpen());
    EXPECT_EQ(sheet.listedNames(), QStringList { "D4A0000001_20260501_080000.csv" });
    QApplication::processEvents();
    EXPECT_TRUE(firstGuard.isNull() || !firstGuard->isVisible());

    // A listed name whose file went meanwhile: the failure toast, the sheet stays.
    ASSERT_TRUE(QFile::remove(older));
    toasts.toasts.clear();
    const int loads = loaded.count();
    testsupport::runTask(sheet.remove(QStringLiteral("D4A0000001_20260501_080000.csv")));
    ASSERT_EQ(toasts.toasts.size(), 1);
    EXPECT_EQ(toasts.toasts[0].first, ToastUtil::Kind::Error);
    EXPECT_TRUE(toasts.texts()[0].startsWith(trParams("delete_failed", { { "error", "" } })));
    EXPECT_EQ(loaded.count(), loads);
    EXPECT_EQ(sheet.listedNames(), QStringList { "D4A0000001_20260501_080000.csv" });
}

// A folder of many files: every row keeps its name and buttons readable at
// their full height, the rows scroll inside the sheet instead of squeezing,
// and the sheet stays on the screen.
// Watches a sheet open on the screen: whether, as it shows, it holds the
// loading ring and no message.
struct LoadingProbe : QObject {
    bool shown = false, ring = false, text = false;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded) {
            // Still being made: its type is known only once it shows.
            static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
        } else if (event->type() == QEvent::Show && qobject_cast<BottomSheet*>(watched) && !shown) {
            shown = true;
            // The content is the sheet's or the screen's child.
            QObject* content = watched->parent()->findChild<QWidget*>(QStringLiteral("mobileFileSheet"));
            ring = content && content->findChild<BusyRing*>(QStringLiteral("fileSheetLoading"));
            text = content && content->findChild<QLabel*>(QStringLiteral("fileSheetMessage"));
        }
        return false;
    }
};

// While the folder is read a ring turns where the list will stand (no
// "Loading..." text); the list's title, folder, names and details, and the
// empty folder's text, each in its own size and shade.
TEST_F(MobilePanelSheets, TheFileSheetWaitsWithARingAndDrawsItsTextsInTheirSizes)
{
    folder.add(QStringLiteral("D4A0000001_20260501_080000.csv"), "a\n", kT0);
    folder.add(QStringLiteral("D4A0000001_20260501_090000.csv"), "b\n", kT0.addSecs(3600));
    const QColor text = AppThemeExtension::current().textColor;
    struct Case {
        const char* what;
        QString device;
        MobileFileSheet::State state;
    };
    for (const Case& c : { Case { "listed", kDevice, MobileFileSheet::State::Listed },
             Case { "empty", QStringLiteral("D4A0000002"), MobileFileSheet::State::Empty } }) {
        SCOPED_TRACE(c.what);
        Screen screen;
        MobileFileSheet sheet(c.device, &screen, files);
        QSignalSpy loaded(&sheet, &MobileFileSheet::loaded);
        // The list may be read before open() returns: what the sheet holds
        // is seen as it shows.
        LoadingProbe probe;
        screen.installEventFilter(&probe);
        sheet.open();
        EXPECT_TRUE(probe.shown);
        EXPECT_TRUE(probe.ring) << "a ring while the folder is read";
        EXPECT_FALSE(probe.text) << "no text while the folder is read";
        ASSERT_TRUE(reached(loaded, 1));
        ASSERT_EQ(sheet.state(), c.state);
        QCoreApplication::processEvents();
        const auto pixels = [&](const char* name) {
            auto* label = sheet.sheet()->findChild<QLabel*>(QString::fromLatin1(name));
            return label ? label->font().pixelSize() : -1;
        };
        if (c.state == MobileFileSheet::State::Empty) {
            EXPECT_EQ(pixels("fileSheetMessage"), 16);
            continue;
        }
        EXPECT_EQ(pixels("fileSheetTitle"), 18);
        EXPECT_EQ(pixels("fileSheetFolder"), 12);
        EXPECT_EQ(pixels("fileName"), 14);
        auto* folderLine = sheet.sheet()->findChild<QLabel*>(QStringLiteral("fileSheetFolder"));
        auto* detail = sheet.sheet()->findChild<QLabel*>(QStringLiteral("fileDetail"));
        ASSERT_NE(folderLine, nullptr);
        ASSERT_NE(detail, nullptr);
        const QColor folderColour = folderLine->palette().color(QPalette::WindowText);
        const QColor detailColour = detail->palette().color(QPalette::WindowText);
        EXPECT_EQ(folderColour.rgb(), text.rgb());
        EXPECT_NEAR(folderColour.alphaF(), 0.6, 0.01);
        EXPECT_EQ(detailColour.rgb(), text.rgb());
        EXPECT_NEAR(detailColour.alphaF(), 0.5, 0.01);
        // One divider between the two rows, none after the last.
        const auto dividers = sheet.sheet()->findChildren<QFrame*>(QStringLiteral("fileRowDivider"));
        ASSERT_EQ(dividers.size(), 1);
        EXPECT_EQ(dividers[0]->height(), 1);
    }
}

TEST_F(MobilePanelSheets, ManyFilesScrollInTheSheetAndNoRowIsSqueezed)
{
    ASSERT_EQ(folder.fill(12, kT0).size(), 12);
    Screen screen;
    MobileFileSheet sheet(kDevice, &screen, files);
    QSignalSpy loaded(&sheet, &MobileFileSheet::loaded);
    sheet.open();
    ASSERT_TRUE(reached(loaded, 1));
    ASSERT_EQ(sheet.listedNames().size(), 12);
    QCoreApplication::processEvents();
    EXPECT_LE(sheet.sheet()->contentGeometry().height(), screen.height());
    for (QPushButton* b : sheet.sheet()->findChildren<QPushButton*>()) {
        EXPECT_GE(b->height(), b->minimumSizeHint().height()) << b->text().toStdString();
        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text())) << b->text().toStdString();
    }
    for (QLabel* name : sheet.sheet()->findChildren<QLabel*>(QStringLiteral("fileName")))
        EXPECT_GE(name->height(), name->fontMetrics().height()) << name->text().toStdString();
    auto* rows = sheet.sheet()->findChild<QScrollArea*>(QStringLiteral("fileSheetRows"));
    ASSERT_NE(rows, nullptr);
    EXPECT_GT(rows->verticalScrollBar()->maximum(), 0) << "twelve rows are more than the sheet shows";
    // The column rests inside the sheet, its rows too.
    EXPECT_EQ(sheet.sheet()->content()->geometry(), sheet.sheet()->contentGeometry());
    EXPECT_LE(rows->geometry().bottom(), sheet.sheet()->content()->height());
    grab(screen, QStringLiteral("file_sheet_many"));
}

// A folder's path has no spaces to break at: it runs over two lines at most,
// whole when it fits them, cut with "…" at the end of the second otherwise.
TEST_F(MobilePanelSheets, TheFolderLineTakesTwoLinesBeforeItIsCut)
{
    struct Case {
        const char* what;
        int segments; // folders of 20 letters under the documents' root
        bool cut;
    };
    const Case cases[] = { { "two lines", 1, false }, { "past two lines", 12, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString root = docs.path();
        for (int i = 0; i < c.segments; ++i)
            root += QStringLiteral("/folder%1abcdefghijklm").arg(i, 2, 10, QLatin1Char('0'));
        ASSERT_TRUE(QDir().mkpath(root));
        FileService deep(root);
        testsupport::CsvFolder csv { kDevice, deep };
        const QString file = csv.add(QStringLiteral("D4A0000001_20260501_080000.csv"), "a\n", kT0);
        ASSERT_FALSE(file.isEmpty());
        Screen screen;
        MobileFileSheet sheet(kDevice, &screen, deep);
        QSignalSpy loaded(&sheet, &MobileFileSheet::loaded);
        sheet.open();
        ASSERT_TRUE(reached(loaded, 1));
        QCoreApplication::processEvents();
        auto* line = sheet.sheet()->findChild<QLabel*>(QStringLiteral("fileSheetFolder"));
        ASSERT_NE(line, nullptr);
        const QString path = QFileInfo(file).absolutePath();
        ASSERT_GT(line->fontMetrics().horizontalAdvance(path), line->width()) << "longer than one line";
        const QStringList lines = line->text().split(QLatin1Char('\n'));
        EXPECT_EQ(lines.size(), 2) << line->text().toStdString();
        EXPECT_GE(line->height(), 2 * line->fontMetrics().height() - 1);
        QString shown = lines.join(QString());
        EXPECT_EQ(shown.endsWith(QChar(0x2026)), c.cut) << shown.toStdString();
        if (c.cut)
            shown.chop(1);
        EXPECT_TRUE(path.startsWith(shown)) << shown.toStdString();
        if (!c.cut)
            EXPECT_EQ(shown, path);
    }
}

// A device folder without files says "no_files"; a folder that cannot be
// read says why; neither lists a row.
TEST_F(MobilePanelSheets, TheFileSheetTellsAnEmptyAndAnUnreadableFolder)
{
    QFile blocker(docs.filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    struct Case {
        const char* what;
        FileService files;
        MobileFileSheet::State state;
        QString textStart;
    };
    const QList<Case> cases {
        { "empty", files, MobileFileSheet::State::Empty, tr_("no_files") },
        { "unreadable", FileService(blocker.fileName()), MobileFileSheet::State::Failed,
            trParams("failed_to_load_file_list", { { "error", "" } }) },
    };
    for (bool dark : { false, true }) {
        applyTestTheme(dark);
        for (const Case& c : cases) {
            Screen screen;
            MobileFileSheet sheet(kDevice, &screen, c.files);
            QSignalSpy loaded(&sheet, &MobileFileSheet::loaded);
            sheet.open();
            ASSERT_TRUE(reached(loaded, 1)) << c.what;
            EXPECT_EQ(sheet.state(), c.state) << c.what;
            EXPECT_TRUE(sheet.listedNames().isEmpty()) << c.what;
            EXPECT_TRUE(sheet.messageText().startsWith(c.textStart))
                << c.what << ": " << sheet.messageText().toStdString();
            if (c.state == MobileFileSheet::State::Failed) {
                EXPECT_GT(sheet.messageText().size(), c.textStart.size()) << "the error is told";
            }
            EXPECT_TRUE(sheet.sheet()->findChildren<QPushButton*>().isEmpty()) << c.what;
            grab(screen, QStringLiteral("file_sheet_") + c.what);
        }
    }
}

// While the folder is read the sheet shows a turning ring in a box 200 high,
// no text; the ring goes once the list is there.
TEST_F(MobilePanelSheets, TheFileSheetTurnsARingWhileItReadsTheFolder)
{
    Screen screen;
    MobileFileSheet sheet(kDevice, &screen, files);
    QSignalSpy loaded(&sheet, &MobileFileSheet::loaded);
    // The folder is read off this thread, and a fast read can be done before
    // open() returns: the ring is looked at as it shows.
    struct RingProbe : QObject {
        bool seen = false, loadingText = false;
        int boxHeight = 0, offCentre = 0;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* ring = qobject_cast<BusyRing*>(watched);
            if (ring && event->type() == QEvent::Show && !seen) {
                seen = true;
                const QWidget* box = ring->parentWidget();
                if (QLayout* l = box->layout())
                    l->activate();
                boxHeight = box->height();
                offCentre = std::abs(ring->geometry().center().y() - box->rect().center().y());
                for (const QLabel* label : ring->window()->findChildren<QLabel*>())
                    loadingText = loadingText || label->text() == tr_("loading");
            }
            return false;
        }
    } probe;
    qApp->installEventFilter(&probe);
    sheet.open();
    qApp->removeEventFilter(&probe);
    ASSERT_TRUE(reached(loaded, 1));
    ASSERT_TRUE(probe.seen) << "a ring showed while the folder was read";
    EXPECT_EQ(probe.boxHeight, 200);
    EXPECT_LE(probe.offCentre, 1);
    EXPECT_FALSE(probe.loadingText);

    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet.sheet()->findChild<BusyRing*>() == nullptr; }, 5000));
}

// Save, then share from the dialog: the CSV as the phone writes it (the note
// with a comma, a quote and a line break enclosed), the dialog's folder, name
// and size, a dismissed share that leaves it open and a finished one that
// closes it. Two saves in one second share a name: the later replaces the
// earlier.
TEST_F(MobilePanelSheets, TheSaveDialogSharesTheSavedFileAndTwoSavesInOneSecondShareAName)
{
    ShareProbe probe;
    Screen screen;
    DeviceModel device(kDevice, QStringLiteral("Bench 1"), QString());
    MeasuringPanelBase core(DCCollect::coreFamily(), device, PanelPlatform::Mobile);
    core.start();
    const QDateTime at(QDate(2026, 5, 1), QTime(9, 30, 15));

    EXPECT_EQ(testsupport::runTask(MobileSaveDialog::save(core, &screen, at, files)), nullptr);
    EXPECT_EQ(toasts.texts(), QStringList { tr_("no_data_to_save") });

    core.acceptReading(reading(0, 12'345'600));
    ASSERT_EQ(core.beginMark(), MeasuringPanelBase::MarkStart::Started);
    core.completeMark(QStringLiteral("a, \"b\"\nc"));
    core.acceptReading(reading(1, 1'000'000));
    ASSERT_EQ(core.beginMark(), MeasuringPanelBase::MarkStart::Started);
    core.completeMark(QStringLiteral("plain"));

    toasts.toasts.clear();
    MobileSaveDialog* dialog = testsupport::runTask(MobileSaveDialog::save(core, &screen, at, files));
    ASSERT_NE(dialog, nullptr);
    QPointer<MobileSaveDialog> guard(dialog);
    const QString name = QStringLiteral("D4A0000001_20260501_093015.csv");
    EXPECT_EQ(dialog->file().fileName(), name);
    EXPECT_EQ(dialog->directoryText(), docs.path() + QStringLiteral("/csv_files/D4A0000001"));
    QFile written(dialog->file().absoluteFilePath());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    written.close();
    const QString t0 = kT0.toString("yyyy-MM-dd HH:mm:ss");
    const QString t1 = kT0.addSecs(1).toString("yyyy-MM-dd HH:mm:ss");
    const QString lines
        = QStringLiteral("Time,Device ID,Device Name,Voltage(V),Current mA (mA),Current A (A),"
                         "mA Power (mW),A Power (W),Is marked,Remarks\n")
        + t0
        + QStringLiteral(",D4A0000001,Bench 1,12.346,2.500,3.000,30.864,37.037,Yes,\"a, \"\"b\"\"\nc\"\n")
        + t1 + QStringLiteral(",D4A0000001,Bench 1,1.000,2.500,3.000,2.500,3.000,Yes,plain\n");
    EXPECT_EQ(bytes, QByteArray("\xEF\xBB\xBF") + lines.toUtf8());
    for (const char* label : { "fileNameLabel", "fileSizeLabel", "directoryLabel" }) {
        auto* l = dialog->findChild<QLabel*>(QString::fromLatin1(label));
        ASSERT_NE(l, nullptr) << label;
        EXPECT_FALSE(l->text().isEmpty()) << label;
    }
    EXPECT_EQ(dialog->findChild<QLabel*>("fileSizeLabel")->text(),
        trParams("file_size", { { "size", FileService::getFileSize(dialog->file()) } }));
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
        const QColor drawn = l->palette().color(QPalette::WindowText);
        EXPECT_EQ(drawn.rgb(), text.rgb()) << label;
        EXPECT_NEAR(drawn.alphaF(), QByteArray(label).endsWith("Key") ? 0.7 : 1.0, 0.01) << label;
    }
    const QImage button = dialog->shareButton()->grab().toImage();
    EXPECT_EQ(button.pixelColor(button.width() / 2, 3).rgb(), QColor(0x49, 0xA1, 0xFF).rgb());
    grab(*dialog, QStringLiteral("save_dialog"));
    applyTestTheme(true);
    grab(*dialog, QStringLiteral("save_dialog"));
    applyTestTheme(false);

    QSignalSpy shared(dialog, &MobileSaveDialog::shareFinished);
    probe.answers(Outcome::Dismissed);
    dialog->shareButton()->click();
    ASSERT_TRUE(reached(shared, 1));
    EXPECT_TRUE(dialog->isVisible()) << "a dismissed share leaves the dialog open";
    EXPECT_TRUE(toasts.texts().isEmpty());
    probe.answers(Outcome::Shared);
    dialog->shareButton()->click();
    ASSERT_TRUE(reached(shared, 2));
    ASSERT_EQ(probe.requests.size(), 2);
    EXPECT_EQ(probe.requests[1].fileName, name);
    EXPECT_EQ(probe.requests[1].bytes, bytes);
    EXPECT_EQ(probe.requests[1].text, QStringLiteral("Share file: ") + name);
    EXPECT_EQ(toasts.texts(), QStringList { tr_("share_success") });
    EXPECT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, 5000))
        << "a finished share closes the dialog";

    // The same second again, with one reading more: one file, the later one.
    core.acceptReading(reading(2, 2'000'000));
    MobileSaveDialog* again = testsupport::runTask(MobileSaveDialog::save(core, &screen, at, files));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->file().fileName(), name);
    EXPECT_EQ(QDir(again->file().absolutePath()).entryList(QDir::Files), QStringList { name });
    QFile replaced(again->file().absoluteFilePath());
    ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
    EXPECT_EQ(replaced.readAll().count('\n'), bytes.count('\n') + 1);
    again->close();
    core.close();
}

// Through a real broker: each family's bytes for a slider or a typed value,
// the device's reply closing the sheet with the interval handed to the
// panel, and a device shared without control getting no sheet at all.
TEST_F(MobilePanelSheets, TheSamplingSheetSendsTheFamilysBytesAndHandsTheIntervalBack)
{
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
        ASSERT_TRUE(peers.settle(c.device));
        const int sentBefore = int(peers.payloadsTo(c.device, c.command).size());
        MobileSamplingSheet* sheet = MobileSamplingSheet::openFor(c.family->sampling, core, &screen);
        ASSERT_NE(sheet, nullptr) << c.what;
        QPointer<MobileSamplingSheet> guard(sheet);
        EXPECT_EQ(sheet->unitLabel()->text(), tr_("seconds")) << c.what;
        if (c.typed) {
            sheet->manualBox()->click();
            EXPECT_FALSE(sheet->slider()->isVisible());
            sheet->textField()->clear();
            QTest::keyClicks(sheet->textField(), c.value);
        } else {
            sheet->slider()->setValue(c.family->sampling.sliderPosition(c.value.toDouble()));
        }
        toasts.toasts.clear();
        grab(screen, QStringLiteral("sampling_sheet_") + QString::fromLatin1(c.what).replace(' ', '_'));
        sheet->confirmButton()->click();
        EXPECT_FALSE(sheet->confirmButton()->isEnabled()) << c.what << ": waiting";
        ASSERT_TRUE(peers.waitForCommand(c.device, c.command)) << c.what;
        ASSERT_TRUE(peers.settle(c.device));
        const QList<QByteArray> sent = peers.payloadsTo(c.device, c.command);
        ASSERT_EQ(sent.size(), sentBefore + 1) << c.what;
        EXPECT_EQ(sent.last().toHex(), c.payload.toHex()) << c.what;
        QSignalSpy closed(sheet, &MobileSamplingSheet::closed);
        ASSERT_TRUE(peers.reply(c.device, c.replyCode));
        ASSERT_TRUE(reached(closed, 1)) << c.what;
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
        sheet->slider()->setValue(DCCollect::coreFamily().sampling.sliderPosition(4.0));
        sheet->confirmButton()->click();
        ASSERT_TRUE(peers.waitForCommand(id, 0x0A01));
        toasts.toasts.clear();
        sheet->close();
        ASSERT_TRUE(peers.reply(id, 0x0A02));
        ASSERT_TRUE(peers.settleReplies(id));
        EXPECT_DOUBLE_EQ(core.samplingInterval(), 1.0) << "the panel keeps its interval";
        EXPECT_TRUE(toasts.texts().isEmpty());
        EXPECT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, 5000));
    }

    // Shared without control: the guard's toast, no sheet, nothing sent.
    Screen screen;
    DeviceModel shared(QStringLiteral("D4A1000001"), QStringLiteral("Bench"), QString());
    shared.isShared = true;
    shared.allowControl = false;
    MeasuringPanelBase core(DCCollect::coreFamily(), shared, PanelPlatform::Mobile);
    toasts.toasts.clear();
    EXPECT_EQ(MobileSamplingSheet::openFor(DCCollect::coreFamily().sampling, core, &screen), nullptr);
    EXPECT_EQ(toasts.toasts.size(), 1);
    EXPECT_TRUE(screen.findChildren<BottomSheet*>().isEmpty());
}

// The slider of the DC sheet reaches every half second by a drag of its
// handle, a tap on its groove and the arrow keys, one half second a key.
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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(slider->window()));
    ASSERT_EQ(slider->maximum() - slider->minimum(), 18);
    const auto seconds = [&] { return command.sliderSeconds(slider->value()); };
    // The centre of the handle for a value, in the slider's coordinates.
    const auto handleAt = [&](int value) {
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

    slider->setValue(0);
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_DOUBLE_EQ(seconds(), 1.5);
    QTest::keyClick(slider, Qt::Key_PageUp);
    EXPECT_DOUBLE_EQ(seconds(), 2.5);

    for (int target : { 3, 7, 18, 1 }) {
        SCOPED_TRACE(target);
        const int from = slider->value();
        QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, handleAt(from));
        const QPoint to = handleAt(target);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), slider->mapToGlobal(QPointF(to)), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(slider, &move);
        QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, to);
        EXPECT_EQ(slider->value(), target) << "dragged";
    }
    EXPECT_DOUBLE_EQ(seconds(), 1.5);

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
    for (const RowCase& c : QList<RowCase> { { "D4A0000001", { "measurement_zero", "set_measure_offset" } },
             { "D6A0000001", { "set_shunt", "measurement_zero", "set_measure_offset" } } }) {
        Screen screen;
        MeasuringPanelBase core(
            DCCollect::coreFamily(), DeviceModel(c.device, "Bench", QString()), PanelPlatform::Mobile);
        auto* page = new MobileOtherSettingsPage(core, PageServices {}, &screen);
        page->open();
        const QStringList keys = page->entryKeys();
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
        page->rowButton(c.first.first())->click();
        ASSERT_EQ(chosen.count(), 1);
        EXPECT_EQ(chosen[0][0].toString(), c.first.first());
    }

    Screen screen;
    MeasuringPanelBase core(
        DCCollect::coreFamily(), DeviceModel(kDevice, "Bench", QString()), PanelPlatform::Mobile);
    DeviceSettings onlyVoltage = core.settings().copyWith({ .showCurrentMa = false, .showCurrentA = false });
    core.setSettings(onlyVoltage);
    auto* page = new MobileOtherSettingsPage(core, PageServices {}, &screen);
    page->open();
    QAbstractButton* hideVoltage = page->rowButton("hide_voltage");
    ASSERT_NE(hideVoltage, nullptr);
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
    EXPECT_TRUE(QTest::qWaitFor([&] { return core.settings().showCurrentMa; }, 5000));
    // Now voltage may go; then mA is the last one and refused on its own switch.
    hideVoltage->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !core.settings().showVoltage; }, 5000));
    page->rowButton("hide_current_ma")->click();
    EXPECT_EQ(toasts.texts(), QStringList { tr_("cannot_hide_all") });
    EXPECT_FALSE(page->rowButton("hide_current_ma")->isChecked());

    // Shared without control.
    DeviceModel restricted(kDevice, QStringLiteral("Bench"), QString());
    restricted.isShared = true;
    restricted.allowControl = false;
    MeasuringPanelBase sharedCore(DCCollect::coreFamily(), restricted, PanelPlatform::Mobile);
    auto* sharedPage = new MobileOtherSettingsPage(sharedCore, PageServices {}, &screen);
    sharedPage->open();
    QSignalSpy chosen(sharedPage, &MobileOtherSettingsPage::entryChosen);
    toasts.toasts.clear();
    sharedPage->rowButton("mark_no_remark")->click();
    EXPECT_TRUE(sharedPage->rowButton("mark_no_remark")->isChecked());
    EXPECT_TRUE(QTest::qWaitFor([&] { return sharedCore.settings().markWithoutNote; }, 5000));
    EXPECT_TRUE(toasts.texts().isEmpty());
    for (const char* key : { "measurement_zero", "set_measure_offset", "hide_voltage", "firmware_update" }) {
        toasts.toasts.clear();
        sharedPage->rowButton(key)->click();
        EXPECT_EQ(toasts.texts(), QStringList { tr_("device_share_permission_denied") }) << key;
    }
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_FALSE(sharedPage->rowButton("hide_voltage")->isChecked());
}

}
