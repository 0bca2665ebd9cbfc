// The phone's file sheet on a 375 × 812 screen, with real widgets: its list
// newest first, share, dismissed share, delete, the waiting ring, the texts'
// sizes and shades, many files, a long folder line, and empty and
// unreadable folders.
#include "mobile_panel_sheets_fixture.h"

#include "controllers/panel/families/multimeter/multimeter_panel_logic.h"
#include "services/file_service.h"
#include "support/coro.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/bottom_sheet.h"
#include "widgets/busy_ring.h"
#include "widgets/panel/mobile_file_sheet.h"

#include <QApplication>
#include <QChildEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace mobile_file_sheet_test
{

using namespace mobile_panel_sheets_fixture;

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

// In both themes the sheet shows one thing at a time: while the folder is
// read the ring alone; once read ("No files", the list or why it failed) the
// ring is gone at once, even when the folder was read before the sheet first
// showed, and never stands over or beside what replaced it.
TEST_F(MobilePanelSheets, TheRingGoesTheMomentTheFolderIsRead)
{
    folder.add(QStringLiteral("D4A0000001_20260501_080000.csv"), "a\n", kT0);
    for (const bool dark : { false, true }) {
        AppTheme::setCurrentDark(dark);
        for (const QString& device : { QStringLiteral("D4A0000002"), kDevice }) {
            SCOPED_TRACE(std::string(dark ? "dark " : "light ") + device.toStdString());
            Screen screen;
            MobileFileSheet sheet(device, &screen, files);
            const auto shown = [&](const char* type) {
                QStringList out;
                for (QWidget* w : screen.findChildren<QWidget*>())
                    if (w->inherits(type) && w->isVisibleTo(&screen))
                        out << w->objectName();
                return out;
            };
            QStringList ringsWhenRead { QStringLiteral("not read") };
            QStringList textsWhileReading;
            QObject::connect(
                &sheet, &MobileFileSheet::loaded, &screen, [&] { ringsWhenRead = shown("BusyRing"); });
            QSignalSpy loaded(&sheet, &MobileFileSheet::loaded);
            sheet.open();
            if (sheet.state() == MobileFileSheet::State::Loading)
                textsWhileReading = shown("QLabel");
            ASSERT_TRUE(reached(loaded, 1));
            EXPECT_TRUE(ringsWhenRead.isEmpty()) << ringsWhenRead.join(", ").toStdString();
            EXPECT_TRUE(textsWhileReading.isEmpty()) << textsWhileReading.join(", ").toStdString();
            EXPECT_TRUE(shown("BusyRing").isEmpty());
        }
    }
    AppTheme::setCurrentDark(false);
}

// A folder of many files: every row keeps its name and buttons readable at
// their full height, the rows scroll inside the sheet instead of squeezing,
// and the sheet stays on the screen.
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
            // The text stands centred in a box 200 high, as the waiting ring did.
            QApplication::processEvents();
            auto* message = sheet.sheet()->findChild<QLabel*>(QStringLiteral("fileSheetMessage"));
            ASSERT_TRUE(message) << c.what;
            EXPECT_EQ(message->height(), 200) << c.what;
            EXPECT_TRUE(message->alignment() & Qt::AlignVCenter) << c.what;
            EXPECT_TRUE(message->alignment() & Qt::AlignHCenter) << c.what;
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

// The no-display multimeter's sheet names its failures in words of its own
// before the error, in every language: an unreadable folder, a share and a
// deletion that fail. Never the bare key.
TEST_F(MobilePanelSheets, TheNoDisplayMetersFailuresReadInWordsInEveryLanguage)
{
    QFile blocker(docs.filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString name = QStringLiteral("D4A0000001_20260501_080000.csv");
    const QString path = folder.add(name, "a\n", kT0);
    ASSERT_FALSE(path.isEmpty());
    const struct {
        const char* locale;
        const char* load;
        const char* share;
        const char* remove;
    } cases[] = {
        { "en_US", "Failed to load file list: ", "Failed to share file: no app", "Failed to delete file: " },
        { "zh_CN", "加载文件列表失败: ", "分享文件失败: no app", "删除文件失败: " },
        { "zh_TW", "加載文件列表失敗: ", "分享文件失敗: no app", "刪除文件失敗: " },
    };
    const PanelFileTexts texts = Multimeter::traits(Multimeter::Model::NoLcd).mobile.fileTexts;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        AppTranslations::setLocale(QLocale(QString::fromLatin1(c.locale)));
        {
            Screen screen;
            MobileFileSheet sheet(kDevice, &screen, FileService(blocker.fileName()));
            sheet.setTexts(texts);
            QSignalSpy loaded(&sheet, &MobileFileSheet::loaded);
            sheet.open();
            ASSERT_TRUE(reached(loaded, 1));
            EXPECT_TRUE(sheet.messageText().startsWith(QString::fromUtf8(c.load)))
                << sheet.messageText().toStdString();
        }
        Screen screen;
        MobileFileSheet sheet(kDevice, &screen, files);
        sheet.setTexts(texts);
        QSignalSpy loaded(&sheet, &MobileFileSheet::loaded);
        sheet.open();
        ASSERT_TRUE(reached(loaded, 1));
        ShareProbe probe;
        probe.fails(QStringLiteral("no app"));
        toasts.toasts.clear();
        testsupport::runTask(sheet.share(name));
        EXPECT_EQ(toasts.texts(), QStringList { QString::fromUtf8(c.share) });
        // The listed file went meanwhile: its deletion fails.
        ASSERT_TRUE(QFile::remove(path));
        toasts.toasts.clear();
        testsupport::runTask(sheet.remove(name));
        ASSERT_EQ(toasts.texts().size(), 1);
        EXPECT_TRUE(toasts.texts()[0].startsWith(QString::fromUtf8(c.remove)))
            << toasts.texts()[0].toStdString();
        ASSERT_FALSE(folder.add(name, "a\n", kT0).isEmpty());
    }
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
}

} // namespace mobile_file_sheet_test
