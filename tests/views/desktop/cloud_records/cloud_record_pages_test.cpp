// The desktop CAN and serial record pages against the service stand-in, under
// the offscreen platform: the query and its table or text, the filters, the
// copy of a frame, the switches, the e-mail dialog and the delete countdown.
#include "controllers/cloud_records/cloud_can_data_controller.h"
#include "controllers/cloud_records/cloud_serial_data_controller.h"
#include "models/device_settings.h"
#include "services/storage_service.h"
#include "support/app_look.h"
#include "support/drawn_ink.h"
#include "support/loop_probe.h"
#include "support/record_env.h"
#include "translations/app_translations.h"
#include "views/desktop/cloud_records/cloud_can_data_desktop_page.h"
#include "views/desktop/cloud_records/cloud_serial_data_desktop_page.h"
#include "widgets/app_theme.h"
#include "widgets/cloud_history/history_delete_dialog.h"
#include "widgets/cloud_history/history_email_dialog.h"
#include "widgets/cloud_history/history_quick_range_dialog.h"
#include "widgets/toggle_switch.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QUrl>

#include <cmath>

#include <gtest/gtest.h>

namespace cloud_record_pages_test
{

using recordtest::at;
using recordtest::Json;
using testsupport::runTask;
using testsupport::waitUntil;
using Kind = ToastUtil::Kind;

namespace
{

// The CAN page is opened with this id and the serial page with the next. Their records are stored
// under the type numbers "7" and "6".
const QString kH5 = QStringLiteral("H5A1000001");
const QString kU4 = QStringLiteral("U4A1000001");
// A fixed moment, so that expected texts can be written out: kEnd.addSecs(-60) is shown as
// 11:59:00.
const QDateTime kEnd(QDate(2026, 3, 2), QTime(12, 0));

class CloudRecordPagesTest : public ::testing::Test
{
protected:
    // The locale is set for the whole process, so texts from tr_() don't depend on the machine;
    // TearDown takes the override away again.
    void SetUp() override { AppTranslations::setLocale(QLocale(QStringLiteral("en_US"))); }
    void TearDown() override { AppTranslations::setLocale(std::nullopt); }

    // Opens a page at 1200 by 800 and hands it over once its first load has answered. The wait
    // uses EXPECT because ASSERT can't be used in a function that returns a value, so a page whose
    // load never came is still returned. The page is local to the test and so is destroyed before
    // env.
    template <class Page> std::unique_ptr<Page> open(const DeviceModel& device)
    {
        auto page = std::make_unique<Page>(device, nullptr);
        page->resize(1200, 800);
        page->show();
        // The info load of the opening has come back.
        EXPECT_TRUE(waitUntil([&] { return !page->controller().storageTerm().isEmpty(); }));
        return page;
    }

    testsupport::HistoryEnv env;
};

}

// Stores two frames oldest first, one full and one empty, and follows them through the info line,
// the table and the clipboard.
TEST_F(CloudRecordPagesTest, TheCanPageListsTheFramesNewestFirstAndCopiesOne)
{
    recordtest::store(env, kH5, "7",
        Json::array({ { at(kEnd.addSecs(-60)), "01 02", "00000123", false, false },
            { at(kEnd), "", "", true, true } }));
    auto page = open<CloudCanDataDesktopPage>(env.device(kH5, QStringLiteral("Bench H5")));
    // No query has run yet: the span comes from the info load and reaches from the oldest stored
    // record to the newest, 11:59 to 12:00.
    EXPECT_EQ(page->infoLine()->text(),
        QString::fromUtf8("保存期限：12个月    |    当前查询范围：")
            + QString::fromStdString(at(kEnd.addSecs(-60))) + " ~ " + QString::fromStdString(at(kEnd)));
    EXPECT_EQ(page->dataStack()->currentIndex(), 0); // the empty text until a query

    // Attached before the click. wait() counts only signals that arrive after it starts, so this
    // also relies on the rows coming back later and not during the click.
    QSignalSpy rows(&page->canController(), &CloudCanDataController::rowsChanged);
    page->controller().setStartTime(kEnd.addSecs(-3600));
    page->controller().setEndTime(kEnd);
    page->queryButton()->click();
    ASSERT_TRUE(rows.wait(10000));
    EXPECT_EQ(page->dataStack()->currentIndex(), 1);
    QAbstractItemModel* model = page->table()->model();
    // Both ends of the span are inclusive here: the record at exactly kEnd is listed.
    ASSERT_EQ(model->rowCount(), 2);
    const QStringList headings { "方向", "时间标识", "帧类型", "帧ID", "数据" };
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString(), headings[c]);
    EXPECT_EQ(model->index(0, 0).data().toString(), "接收");
    // One label covers both flags: true, true gives the extended remote frame, and false, false
    // the standard data frame copied below.
    EXPECT_EQ(model->index(0, 2).data().toString(), "扩展远程帧");
    // The older frame stands in row 1, and its id keeps the leading zeros as a text would.
    EXPECT_EQ(model->index(1, 3).data().toString(), "00000123");
    EXPECT_EQ(page->table()->horizontalHeader()->sectionSize(1), 160);

    // A table row and the text that copying it puts on the clipboard.
    struct Case {
        int row;
        QString text;
    };
    // An empty id or empty data leaves its label standing with nothing after it; the time is given
    // without the date.
    for (const Case& k : { Case { 0, "12:00:00,帧类型:扩展远程帧,帧ID:,数据:" },
             Case { 1, "11:59:00,帧类型:标准数据帧,帧ID:00000123,数据:01 02" } }) {
        page->copyRow(k.row);
        EXPECT_EQ(QApplication::clipboard()->text(), k.text);
        EXPECT_EQ(
            env.toasts.toasts.last(), qMakePair(Kind::Success, QString::fromUtf8("这条记录已复制到剪贴板")));
    }
}

// The frame table is 700 wide at least: in a narrow window the data column
// keeps what 700 leaves it beside the fixed columns and the table scrolls
// sideways; in a wide one the data column takes the rest of the card.
TEST_F(CloudRecordPagesTest, TheFrameTableKeepsSevenHundredAndScrollsSidewaysInANarrowWindow)
{
    recordtest::store(
        env, kH5, "7", Json::array({ { at(kEnd.addSecs(-60)), "01 02", "00000123", false, false } }));
    auto page = open<CloudCanDataDesktopPage>(env.device(kH5));
    QSignalSpy rows(&page->canController(), &CloudCanDataController::rowsChanged);
    page->controller().setStartTime(kEnd.addSecs(-3600));
    page->controller().setEndTime(kEnd);
    page->queryButton()->click();
    ASSERT_TRUE(rows.wait(10000));
    // The same page is resized, so the second round also shows that the data column gives back the
    // width it had.
    for (int width : { 1200, 800 }) {
        SCOPED_TRACE(width);
        page->resize(width, 800);
        QApplication::processEvents();
        QTableView* table = page->table();
        QHeaderView* header = table->horizontalHeader();
        // The four fixed columns take 440 together. A viewport under 700 therefore leaves the data
        // column 260, and one of 900 would leave it 460.
        const int fixed[] = { 80, 160, 100, 100 };
        int sum = 0;
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(header->sectionSize(c), fixed[c]) << c;
            sum += fixed[c];
        }
        // Measured rather than worked out from the window, since the table has only part of the
        // window's width.
        const int viewport = table->viewport()->width();
        EXPECT_EQ(sum + header->sectionSize(4), std::max(700, viewport));
        // The bar may scroll exactly when the viewport is under 700; at 700 or more nothing is
        // hidden sideways.
        EXPECT_EQ(table->horizontalScrollBar()->maximum() > 0, viewport < 700);
    }
}

// The top bar's back and delete buttons are both capsules in both themes: a
// corner pixel shows the bar behind the rounding, the left end's middle the
// button's colour.
TEST_F(CloudRecordPagesTest, TheTopBarsActionButtonsAreBothCapsules)
{
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // Declared before the page, so the page is built under this theme and is destroyed before
        // the look is.
        const testsupport::ThemedLook look(dark);
        const AppThemeExtension& ext = AppThemeExtension::current();
        // Built anew for each theme, so the colours are those of a page opened in it, not of one
        // that was switched.
        auto page = open<CloudCanDataDesktopPage>(env.device(kH5));
        QApplication::processEvents();
        const QImage shot = page->grab().toImage();
        for (const char* name : { "recordBack", "recordDelete" }) {
            SCOPED_TRACE(name);
            auto* b = page->findChild<QPushButton*>(QString::fromLatin1(name));
            ASSERT_TRUE(b);
            // The button's place in the page's coordinates, because the grab is of the whole page.
            const QRect r(b->mapTo(page.get(), QPoint(0, 0)), b->size());
            // A button with square corners would show its own colour here.
            EXPECT_LE(testsupport::colourDistance(shot.pixelColor(r.topLeft()), ext.cardBackgroundColor), 6)
                << shot.pixelColor(r.topLeft()).name().toStdString();
            // Two pixels in from the left end at mid height lies inside the fill even when the end
            // is fully round.
            EXPECT_LE(testsupport::colourDistance(
                          shot.pixelColor(r.left() + 2, r.center().y()), ext.buttonBackgroundColor),
                6);
        }
    }
}

// The control panel's colours as the pages fix them, read from a grab at
// both window sizes and in both themes: the footer in the highlight
// background, the help in the text colour, the quick button in the header
// foreground on the button colour, the query white on the accent, the mail
// white on the button colour, the times in the accent on the input colour.
TEST_F(CloudRecordPagesTest, TheControlPanelDrawsTheColoursItsPagesFix)
{
    // Each pass opens both pages and checks them at two sizes, eight grabs in all; the traces name
    // theme, page and width of a failure.
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const testsupport::ThemedLook look(dark);
        const AppThemeExtension& ext = AppThemeExtension::current();
        auto can = open<CloudCanDataDesktopPage>(env.device(kH5));
        auto serial = open<CloudSerialDataDesktopPage>(env.device(kU4));
        // The casts bring both pages to their common base, as the elements of the list must share
        // one type.
        for (CloudRecordDesktopPage* page : { static_cast<CloudRecordDesktopPage*>(can.get()),
                 static_cast<CloudRecordDesktopPage*>(serial.get()) })
            for (const QSize size : { QSize(1200, 800), QSize(800, 800) }) {
                SCOPED_TRACE(page->metaObject()->className());
                SCOPED_TRACE(size.width());
                page->resize(size);
                QApplication::processEvents();
                const QImage shot = page->grab().toImage();
                // Maps a widget's rectangle into the page, to which the pixels of the grab belong.
                const auto area
                    = [&](const QWidget* w) { return QRect(w->mapTo(page, QPoint()), w->size()); };
                const auto pixel
                    = [&](const QWidget* w, QPoint at) { return shot.pixelColor(w->mapTo(page, at)); };
                // Compares by likeness, not equality, and reports both colours by name.
                const auto expectLike = [](const QColor& drawn, const QColor& wanted, const char* what) {
                    EXPECT_TRUE(testsupport::alike(drawn, wanted))
                        << what << ": " << qPrintable(drawn.name()) << " for " << qPrintable(wanted.name());
                };
                // The corner pixel of the help button shows the footer behind it. It then serves
                // as the ground the button's text is told apart from.
                const QColor footer = pixel(page->helpButton(), QPoint(1, 1));
                expectLike(footer, ext.highlightBackgroundColor, "footer");
                expectLike(
                    testsupport::inkOf(shot, area(page->helpButton()), footer, true), ext.textColor, "help");
                // What a button must look like, and the half of it in which its ink is looked for.
                struct Button {
                    QPushButton* button;
                    QColor fill, ink;
                    bool leftHalf;
                };
                // The time box is searched in its left half, where the time stands; its right end
                // holds the calendar, whose colours would mix in. The other three are searched in
                // their right half.
                for (const Button& b : { Button { page->quickButton(), ext.buttonBackgroundColor,
                                             ext.headerForegroundColor, false },
                         Button { page->queryButton(), ext.accentColor, Qt::white, false },
                         Button { page->mailButton(), ext.buttonBackgroundColor, Qt::white, false },
                         Button { page->startBox(), ext.inputBackgroundColor, ext.accentColor, true } }) {
                    // Read from the grab and not taken from the theme, so the ink below is
                    // measured against what was really drawn.
                    const QColor fill = pixel(b.button, QPoint(4, b.button->height() / 2));
                    expectLike(fill, b.fill, qPrintable(b.button->objectName()));
                    QRect r = area(b.button);
                    // Cuts the rectangle to one half: of a button 100 wide, the left half drops 50
                    // at the right, the right half 50 at the left.
                    r = b.leftHalf ? r.adjusted(0, 0, -r.width() / 2, 0) : r.adjusted(r.width() / 2, 0, 0, 0);
                    expectLike(testsupport::inkOf(shot, r, fill), b.ink, qPrintable(b.button->text()));
                }
            }
    }
}

// Each time box shows its time at the left and the calendar icon at the right
// end, 12 in from the border, at both window sizes and in both themes.
TEST_F(CloudRecordPagesTest, TheSerialTimeBoxesCarryTheirCalendarAtTheRightEnd)
{
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const testsupport::ThemedLook look(dark);
        auto page = open<CloudSerialDataDesktopPage>(env.device(kU4));
        for (const QSize size : { QSize(1200, 800), QSize(800, 800) }) {
            SCOPED_TRACE(size.width());
            page->resize(size);
            QApplication::processEvents();
            for (QPushButton* box : { page->startBox(), page->endBox() }) {
                SCOPED_TRACE(box->objectName().toStdString());
                // A grab of the box alone, so x counts from the box's own left border.
                const QImage shot = box->grab().toImage();
                // Column 4 is past the border and still short of the time, which starts near 12.
                const QColor fill = shot.pixelColor(4, box->height() / 2);
                // The columns holding ink, clear of the 1-px border and its
                // rounded corners.
                int left = shot.width(), right = -1;
                // Leaves out two columns at either side and eight rows at top and bottom. All the
                // ink is taken together, so left ends up on the time's first column and right on
                // the icon's last.
                for (int x = 2; x < shot.width() - 2; ++x)
                    for (int y = 8; y < shot.height() - 8; ++y) {
                        const QColor c = shot.pixelColor(x, y);
                        // The three channel differences are added: 30 in each makes 90 and still
                        // counts as background, 31 in one of them makes 91 and is ink.
                        if (std::abs(c.red() - fill.red()) + std::abs(c.green() - fill.green())
                                + std::abs(c.blue() - fill.blue())
                            > 90) {
                            left = std::min(left, x);
                            right = std::max(right, x);
                        }
                    }
                // right is still -1 when no ink was found, and the two positions would then mean
                // nothing.
                ASSERT_GE(right, 0);
                EXPECT_NEAR(left, 12, 3) << "the time starts at the left";
                // For a box 200 wide, the last ink may lie anywhere from column 184 to 192.
                EXPECT_NEAR(right, box->width() - 12, 4)
                    << "the icon ends at the right, box " << box->width();
                // The calendar has to be drawn as an icon, not written into the box's text.
                EXPECT_FALSE(box->text().contains(QString::fromUtf8("📅")));
            }
        }
    }
}

// Picks each entry of both lists and reads back the number the controller keeps for the query.
TEST_F(CloudRecordPagesTest, TheFilterListsHandTheirNumbersToTheQuery)
{
    auto page = open<CloudCanDataDesktopPage>(env.device(kH5));
    struct Case {
        QComboBox* list;
        QString item;
        int value;
    };
    // Each list ends with its 255 entry, after 1 has been stored, so that the last case has a
    // change to make even if 255 is the starting value.
    const std::vector<Case> cases {
        { page->frameFormatList(), "标准帧", 0 },
        { page->frameFormatList(), "扩展帧", 1 },
        { page->frameFormatList(), "全部", 255 },
        { page->frameTypeList(), "数据帧", 0 },
        { page->frameTypeList(), "远程帧", 1 },
        { page->frameTypeList(), "全部", 255 },
    };
    for (const Case& k : cases) {
        const int index = k.list->findText(k.item);
        ASSERT_GE(index, 0) << k.item.toStdString();
        k.list->setCurrentIndex(index);
        // setCurrentIndex() doesn't emit activated(), which Qt keeps for a choice made by the
        // user, so the test sends it itself.
        emit k.list->activated(index);
        // The list decides which of the two numbers is read, so a list wired to the other's setter
        // would be found out.
        const int stored = k.list == page->frameFormatList() ? page->canController().frameFormat()
                                                             : page->canController().frameType();
        EXPECT_EQ(stored, k.value) << k.item.toStdString();
    }
    EXPECT_TRUE(env.fake.requestsTo("/history/period").empty()); // a filter queries nothing
}

// Runs one countdown nearly down, cancels it and opens the dialog again, to show that neither the
// count nor the timer is carried over.
TEST_F(CloudRecordPagesTest, AReopenedDeleteDialogCountsFromFiveAgain)
{
    recordtest::store(env, kH5, "7", Json::array({ { at(kEnd), "01", "1", 0, 0 } }));
    auto page = open<CloudCanDataDesktopPage>(env.device(kH5));
    // A QPointer, because the dialog may be deleted once it is closed.
    QPointer<HistoryDeleteDialog> first = page->showDeleteDialog();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->countdownText(), QString::fromUtf8("（5秒钟后可按确认键删除数据）"));
    // Takes the count from 5 to 1 by hand; a count carried over would then show 1, not 5, in the
    // second dialog.
    for (int i = 0; i < 4; ++i)
        first->tick();
    // Timer and model are fetched while the first dialog is still open, before cancelling it.
    QTimer* firstTimer = first->countdownTimer();
    QSignalSpy firstTicks(first->model(), &HistoryDeleteModel::countdownChanged);
    first->cancelButton()->click();
    EXPECT_FALSE(firstTimer->isActive()); // closing stops its countdown

    HistoryDeleteDialog* second = page->showDeleteDialog();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->remainingSeconds(), 5);
    EXPECT_FALSE(second->isReady());
    // Pressed too early, the confirm button only shows a notice: the dialog stays open and the
    // countdown goes on.
    second->confirmButton()->click();
    EXPECT_EQ(env.toasts.toasts.last(), qMakePair(Kind::Info, QString::fromUtf8("请等待倒计时结束")));
    EXPECT_TRUE(second->isVisible());
    // The second opening's own five seconds, none borrowed from the first.
    ASSERT_TRUE(waitUntil([&] { return second->isReady(); }, std::chrono::seconds(8)));
    // Checked after the second countdown has run its full length, so a first timer still ticking
    // would have had seconds to show itself.
    EXPECT_EQ(firstTicks.count(), 0);
    EXPECT_EQ(second->countdownText(), QString::fromUtf8("（现在可以删除了）"));
    second->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return env.toasts.toasts.last().second == tr_("delete_success"); }));
    // The delete request names the same type number the record was stored under.
    EXPECT_EQ(env.fake.lastRequest("/history/delete")->field("DeviceType"), "7");
}

// The serial page's delete dialog as laid out: 24 inside, 16 under the title
// row, the id at 16, 16 to the question at 15 and 16 to the countdown at 14,
// 24 over the buttons, which stand at the right 16 apart.
TEST_F(CloudRecordPagesTest, TheSerialDeleteDialogKeepsItsSpacing)
{
    auto page = open<CloudSerialDataDesktopPage>(env.device(kU4));
    HistoryDeleteDialog* dialog = page->showDeleteDialog();
    ASSERT_TRUE(dialog);
    QApplication::processEvents();
    // Rectangles in the dialog's coordinates. QRect::bottom() and right() name the last pixel
    // inside, hence the -1 in every gap: a label at 24 with height 20 ends at 43, and one starting
    // at 60 stands 60 - 43 - 1 = 16 below it.
    const auto at = [&](const QWidget* w) { return QRect(w->mapTo(dialog, QPoint()), w->size()); };
    // Finds a label by its exact text and gives null when there is none, which the ASSERT below
    // catches before any rectangle is read.
    const auto labelOf = [&](const QString& text) -> QLabel* {
        for (QLabel* l : dialog->findChildren<QLabel*>())
            if (l->text() == text)
                return l;
        return nullptr;
    };
    auto* title = dialog->findChild<QLabel*>(QStringLiteral("deleteTitle"));
    auto* close = dialog->findChild<QWidget*>(QStringLiteral("deleteClose"));
    QLabel* id = labelOf(QString::fromUtf8("设备ID: ") + kU4);
    QLabel* question = labelOf(QString::fromUtf8("确定删除该设备的云端数据吗？"));
    auto* countdown = dialog->findChild<QLabel*>(QStringLiteral("deleteCountdown"));
    ASSERT_TRUE(title && close && id && question && countdown);
    // The row ends with the lower of title and close button, whichever is taller.
    const int titleRow = std::max(at(title).bottom(), at(close).bottom());
    EXPECT_EQ(at(id).top() - titleRow - 1, 16);
    // QFontInfo gives the size of the font really used, also when it was set in points.
    EXPECT_EQ(QFontInfo(id->font()).pixelSize(), 16);
    EXPECT_EQ(at(question).top() - at(id).bottom() - 1, 16);
    EXPECT_EQ(QFontInfo(question->font()).pixelSize(), 15);
    EXPECT_EQ(at(countdown).top() - at(question).bottom() - 1, 16);
    EXPECT_EQ(QFontInfo(countdown->font()).pixelSize(), 14);
    QPushButton* cancel = dialog->cancelButton();
    QPushButton* confirm = dialog->confirmButton();
    // The upper edge of the higher button, so the gap holds for both; the bottom margin below uses
    // the lower one in the same way.
    const int buttonsTop = std::min(at(cancel).top(), at(confirm).top());
    EXPECT_EQ(buttonsTop - at(countdown).bottom() - 1, 24);
    EXPECT_EQ(at(confirm).left() - at(cancel).right() - 1, 16);
    // Column width - 1 is the dialog's last, so the difference is the free space to the right of
    // the button.
    EXPECT_EQ(dialog->width() - 1 - at(confirm).right(), 24);
    EXPECT_EQ(dialog->height() - 1 - std::max(at(cancel).bottom(), at(confirm).bottom()), 24);
    EXPECT_EQ(at(title).top(), 24);
    // Ticks the rest away by hand instead of waiting. The text at zero must turn bold and keep its
    // size.
    for (int s = dialog->remainingSeconds(); s > 0; --s)
        dialog->tick();
    EXPECT_EQ(QFontInfo(countdown->font()).pixelSize(), 14);
    EXPECT_TRUE(countdown->font().bold());
}

// The serial page's quick and mail dialogs as laid out: 500 wide, 24
// inside; the quick title bold 18, 24 to two rows of four equal buttons 8
// apart and 12 between the rows, 24 to the hint at 13; the mail title bold
// 18, 20 to the 40 high address row with the pencil 12 after it, 16 to the
// text at 14, 8 to the note at 13, 24 to the buttons at the right 16 apart.
TEST_F(CloudRecordPagesTest, TheSerialQuickAndMailDialogsKeepTheirSpacing)
{
    auto page = open<CloudSerialDataDesktopPage>(env.device(kU4));
    HistoryQuickRangeDialog* quick = page->showQuickDateTimeDialog();
    ASSERT_TRUE(quick);
    QApplication::processEvents();
    // Makes a mapper for one dialog. The pointer is captured by value, so the mapper stays valid
    // after this call returns, and both dialogs can use it.
    const auto in = [](const QWidget* dialog) {
        return [dialog](const QWidget* w) { return QRect(w->mapTo(dialog, QPoint()), w->size()); };
    };
    // Hidden labels are passed over, since one with the same text would give a rectangle that
    // isn't laid out.
    const auto labelOf = [](const QWidget* dialog, const QString& text) -> QLabel* {
        for (QLabel* l : dialog->findChildren<QLabel*>())
            if (l->text() == text && l->isVisible())
                return l;
        return nullptr;
    };
    {
        const auto at = in(quick);
        EXPECT_EQ(quick->width(), 500);
        QLabel* title = labelOf(quick, tr_("quick_select_datetime"));
        // Nothing has been queried for this device, so the hint is the text for no earlier query.
        QLabel* hint = labelOf(quick, tr_("last_query_no_record"));
        ASSERT_TRUE(title && hint);
        EXPECT_EQ(QFontInfo(title->font()).pixelSize(), 18);
        EXPECT_TRUE(title->font().bold());
        // The first three names are the first, second and fourth button of the upper row; the
        // other two are the ends of the lower row.
        QPushButton* first = quick->entryButton(HistoryQuickRange::Hour1);
        QPushButton* second = quick->entryButton(HistoryQuickRange::Hours24);
        QPushButton* fourth = quick->entryButton(HistoryQuickRange::Days30);
        QPushButton* below = quick->entryButton(HistoryQuickRange::Last);
        QPushButton* last = quick->entryButton(HistoryQuickRange::ThisMonth);
        EXPECT_EQ(at(first).left(), 24);
        EXPECT_EQ(500 - 1 - at(fourth).right(), 24);
        EXPECT_EQ(at(second).left() - at(first).right() - 1, 8);
        // 500 less two margins of 24 and three gaps of 8 leaves 428, or 107 for each of the four
        // buttons.
        EXPECT_NEAR(first->width(), fourth->width(), 1);
        EXPECT_EQ(at(first).top() - at(title).bottom() - 1, 24);
        EXPECT_EQ(at(below).top() - at(first).bottom() - 1, 12);
        EXPECT_EQ(at(hint).top() - at(last).bottom() - 1, 24);
        EXPECT_EQ(QFontInfo(hint->font()).pixelSize(), 13);
        EXPECT_EQ(at(title).top(), 24);
        EXPECT_EQ(quick->height() - 1 - at(hint).bottom(), 24);
        // Closed before the mail dialog is opened, so that only one of them is up at a time.
        quick->reject();
    }
    HistoryEmailDialog* mail = page->showSendToMailDialog();
    ASSERT_TRUE(mail);
    QApplication::processEvents();
    const auto at = in(mail);
    EXPECT_EQ(mail->width(), 500);
    QLabel* title = mail->title();
    ASSERT_TRUE(title);
    EXPECT_EQ(QFontInfo(title->font()).pixelSize(), 18);
    EXPECT_TRUE(title->font().bold());
    EXPECT_EQ(at(title).top(), 24);
    // Climbs from the list to the outermost parent inside the dialog that is no more than 40 high.
    // That is the framed address row, whose edges the gaps are measured from, not the list inside
    // it.
    QWidget* box = mail->selector();
    while (box->parentWidget() != mail && box->parentWidget()->height() <= 40)
        box = box->parentWidget();
    EXPECT_EQ(box->height(), 40);
    EXPECT_EQ(at(box).top() - at(title).bottom() - 1, 20);
    EXPECT_EQ(at(mail->editButton()).left() - at(box).right() - 1, 12);
    QLabel* text = labelOf(mail, QString::fromUtf8("云端数据将导出到文件，发送到邮箱中"));
    ASSERT_TRUE(text);
    EXPECT_EQ(at(text).top() - at(box).bottom() - 1, 16);
    EXPECT_EQ(QFontInfo(text->font()).pixelSize(), 14);
    QLabel* note = mail->warning();
    ASSERT_TRUE(note);
    EXPECT_EQ(at(note).top() - at(text).bottom() - 1, 8);
    EXPECT_EQ(QFontInfo(note->font()).pixelSize(), 13);
    QPushButton* confirm = mail->confirmButton();
    QPushButton* cancel = nullptr;
    // The cancel button is found by its caption; should several carry it, the last one is taken.
    for (QPushButton* b : mail->findChildren<QPushButton*>())
        if (b->text() == QString::fromUtf8("取消"))
            cancel = b;
    ASSERT_TRUE(cancel);
    EXPECT_EQ(std::min(at(cancel).top(), at(confirm).top()) - at(note).bottom() - 1, 24);
    EXPECT_EQ(at(confirm).left() - at(cancel).right() - 1, 16);
    EXPECT_EQ(500 - 1 - at(confirm).right(), 24);
    EXPECT_EQ(mail->height() - 1 - std::max(at(cancel).bottom(), at(confirm).bottom()), 24);
}

// The serial panel's note as laid out: orange at 12, its wrapped lines 1.5
// times as far apart as the same text set plainly.
TEST_F(CloudRecordPagesTest, TheSerialNoteSetsItsLinesOneAndAHalfApart)
{
    auto page = open<CloudSerialDataDesktopPage>(env.device(kU4));
    QLabel* note = nullptr;
    // Found by its opening words only, so the search doesn't hang on the full sentence.
    for (QLabel* l : page->findChildren<QLabel*>())
        if (l->text().contains(QString::fromUtf8("注意：当查询的数据量")))
            note = l;
    ASSERT_TRUE(note);
    EXPECT_EQ(QFontInfo(note->font()).pixelSize(), 12);
    // The measure to compare with: the same sentence in the same font, wrapped but without any
    // line height of its own. It is never shown, only asked for its height.
    QLabel plain;
    plain.setFont(note->font());
    plain.setWordWrap(true);
    plain.setTextFormat(Qt::PlainText);
    plain.setText(
        QString::fromUtf8("注意：当查询的数据量大于5000条时，为保证性能，系统将只返回最新的5000条数据。"));
    // The width inside the note's margins, so that both labels break their lines at about the same
    // places.
    const int width = note->contentsRect().width();
    const int single = plain.heightForWidth(width);
    // More than two line heights means at least three lines; with a single line there would be no
    // line distance to compare.
    ASSERT_GT(single, 2 * plain.fontMetrics().height()) << "the note wraps";
    EXPECT_NEAR(double(note->heightForWidth(width)) / single, 1.5, 0.12)
        << note->heightForWidth(width) << " against " << single;
}

// Both pages refuse to open the delete dialog for a device that is shared without control.
TEST_F(CloudRecordPagesTest, AViewOnlyShareGetsTheRefusalAndNoDialog)
{
    // A changed copy: the refusal is tested with the device shared and control not allowed.
    DeviceModel viewOnly = env.device(kU4);
    viewOnly.isShared = true;
    viewOnly.allowControl = false;
    auto serial = open<CloudSerialDataDesktopPage>(viewOnly);
    EXPECT_FALSE(serial->showDeleteDialog());
    // The two pages word the refusal differently: the serial page uses the translated text, the
    // CAN page a fixed one.
    EXPECT_EQ(env.toasts.toasts.last(), qMakePair(Kind::Warning, tr_("device_share_permission_denied")));
    // Copied from the view-only device, so both share flags come along and only the id differs.
    DeviceModel h5 = viewOnly;
    h5.deviceId = kH5;
    auto can = open<CloudCanDataDesktopPage>(h5);
    EXPECT_FALSE(can->showDeleteDialog());
    EXPECT_EQ(env.toasts.toasts.last(),
        qMakePair(Kind::Warning, QString::fromUtf8("该设备分享权限不可控，不能执行这个操作")));
}

// Follows the serial text through three queries: as text with times, as hex without them, and over
// a span that holds nothing.
TEST_F(CloudRecordPagesTest, TheSerialTextIsReadOnlyAndTheSwitchesApplyAtTheNextQuery)
{
    // Serial records are a time and the bytes in hex. 48656C6C6F reads "Hello"; in 0D0A41 the
    // first two bytes are control characters and are shown as dots, giving "..A".
    recordtest::store(env, kU4, "6",
        Json::array(
            { Json::array({ at(kEnd.addSecs(-60)), "48656C6C6F" }), Json::array({ at(kEnd), "0D0A41" }) }));
    auto page = open<CloudSerialDataDesktopPage>(env.device(kU4));
    EXPECT_EQ(page->dataStack()->currentWidget(), page->emptyHint());
    EXPECT_TRUE(page->textView()->isReadOnly());

    QSignalSpy text(&page->serialController(), &CloudSerialDataController::displayTextChanged);
    page->controller().setStartTime(kEnd.addSecs(-3600));
    page->controller().setEndTime(kEnd);
    page->queryButton()->click();
    ASSERT_TRUE(text.wait(10000));
    EXPECT_EQ(page->dataStack()->currentWidget(), page->textView());
    // With times on, each record is put on a new line, the first one too, so the text starts with
    // a line break.
    EXPECT_EQ(page->textView()->toPlainText(), "\n[11:59:00] Hello\n[12:00:00] ..A");

    page->hexSwitch()->click();
    page->timeSwitch()->click();
    EXPECT_TRUE(page->serialController().isHex());
    EXPECT_FALSE(page->serialController().showTime());
    // The switches have already changed the flags, but the text on show is still the one built by
    // the last query.
    EXPECT_EQ(page->textView()->toPlainText(), "\n[11:59:00] Hello\n[12:00:00] ..A");
    page->queryButton()->click();
    ASSERT_TRUE(text.wait(10000));
    // Without times there is nothing between the records: the bytes of both run on in one line.
    EXPECT_EQ(page->textView()->toPlainText(), "48656C6C6F0D0A41");
    page->serialController().setHex(false); // the switch follows the flag
    EXPECT_FALSE(page->hexSwitch()->isChecked());

    // A span without records brings the hint back.
    page->controller().setStartTime(kEnd.addDays(-9));
    // A day that ended eight days before the records. The change signal must come for an empty
    // result as well, or the wait below would fail.
    page->controller().setEndTime(kEnd.addDays(-8));
    page->queryButton()->click();
    ASSERT_TRUE(text.wait(10000));
    EXPECT_EQ(page->dataStack()->currentWidget(), page->emptyHint());
}

// The record text as laid out: monospace at 13, each line 1.5 times the
// type's size below the one before, and a hex run with no spaces broken at the
// view's edge rather than scrolled sideways.
TEST_F(CloudRecordPagesTest, TheSerialTextSetsItsLinesOneAndAHalfApartAndWrapsLongRuns)
{
    // 600 bytes of AA, which in hex make a run of 1200 characters without one place to break at.
    const std::string run(1200, 'A');
    recordtest::store(env, kU4, "6",
        Json::array({ Json::array({ at(kEnd.addSecs(-120)), "48656C6C6F" }),
            Json::array({ at(kEnd.addSecs(-60)), "0D0A41" }), Json::array({ at(kEnd), run }) }));
    auto page = open<CloudSerialDataDesktopPage>(env.device(kU4));
    QSignalSpy text(&page->serialController(), &CloudSerialDataController::displayTextChanged);
    page->controller().setStartTime(kEnd.addSecs(-3600));
    page->controller().setEndTime(kEnd);
    page->queryButton()->click();
    ASSERT_TRUE(text.wait(10000));
    auto* view = page->textView();
    EXPECT_EQ(QFontInfo(view->font()).pixelSize(), 13);
    const QFontMetrics drawn(view->font());
    // The narrowest and the widest letters take the same advance only in a monospace font.
    EXPECT_EQ(drawn.horizontalAdvance(QLatin1Char('i')), drawn.horizontalAdvance(QLatin1Char('W')));
    QTextDocument* doc = view->document();
    // Block 0 is the empty line before the first record, so the records begin at block 1.
    ASSERT_GE(doc->blockCount(), 3) << view->toPlainText().toStdString();
    // The y of a block's first cursor position, in viewport coordinates; only differences between
    // two blocks are used.
    const auto top
        = [&](int block) { return view->cursorRect(QTextCursor(doc->findBlockByNumber(block))).top(); };
    const int line = QFontMetrics(view->font()).lineSpacing();
    // The text 16 in from the box's inner edges (inside its 1-px border).
    const QRect first = view->cursorRect(QTextCursor(doc->findBlockByNumber(1)));
    // Mapped to the stack around the view, so that the view's own border and margins are included
    // in the distance.
    const QPoint corner = view->viewport()->mapTo(page->dataStack(), first.topLeft());
    EXPECT_EQ(corner.x(), 1 + 16);
    // The first line's top 16 in, its glyphs lower by the leading the taller
    // line adds above them.
    const int firstTop
        = view->viewport()->mapTo(page->dataStack(), view->cursorRect(QTextCursor(doc)).topLeft()).y();
    EXPECT_GE(firstTop, 1 + 16);
    // The upper limit adds what the 19.5 px line has over the font's natural one: for a natural
    // spacing of 15 that is 4.5, rounded up to 5, so the top may lie between 17 and 22.
    EXPECT_LE(firstTop, 1 + 16 + int(std::ceil(1.5 * 13 - line)));
    // Starts at block 1 and compares each block with the next, leaving out the step from the empty
    // first line.
    for (int b = 1; b + 1 < doc->blockCount(); ++b) {
        SCOPED_TRACE(b);
        // 1.5 times the type's 13 px: 19.5, drawn 19 or 20 apart.
        EXPECT_NEAR(double(top(b + 1) - top(b)), 1.5 * 13, 0.6) << top(b + 1) - top(b) << " for " << line;
    }

    // In hex without times the records run together into one line that
    // breaks at the edge.
    page->hexSwitch()->click();
    page->timeSwitch()->click();
    page->queryButton()->click();
    ASSERT_TRUE(text.wait(10000));
    // A single block proves that no line break is left between the records, so the lines counted
    // next come from wrapping alone.
    ASSERT_EQ(doc->blockCount(), 1);
    // 10, 6 and 1200 characters make one line of 1216, far wider than the view; it has to wrap
    // with nothing left to scroll to.
    EXPECT_GT(doc->firstBlock().layout()->lineCount(), 1);
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
}

// A query that is refused still leaves its span behind, and the quick dialog then names that span.
TEST_F(CloudRecordPagesTest, TheQueryStoresTheSpanFirstAndTheQuickDialogOffersIt)
{
    // Writes the device's settings back, or the default ones if it has none, so that a stored
    // entry exists before the page opens.
    runTask(StorageService::instance().saveDeviceSettings(
        kU4, StorageService::instance().getDeviceSettingsOrDefault(kU4)));
    auto page = open<CloudSerialDataDesktopPage>(env.device(kU4));
    // A reversed span: refused, but stored as the last one queried.
    page->controller().setStartTime(kEnd);
    page->controller().setEndTime(kEnd.addSecs(-60));
    page->queryButton()->click();
    // Read straight after the click, without waiting: the check of the span answers at once.
    EXPECT_EQ(env.toasts.toasts.last(), qMakePair(Kind::Error, tr_("end_time_must_be_greater")));
    HistoryQuickRangeDialog* dialog = page->showQuickDateTimeDialog();
    ASSERT_TRUE(dialog);
    // The start stands after the end here, so the line shows the span as entered, neither swapped
    // nor corrected.
    EXPECT_EQ(dialog->bottomLine(),
        trParams(
            "last_query_range", { { "start", "2026-03-02 12:00:00" }, { "end", "2026-03-02 11:59:00" } }));
    // A quick choice sets both times, one hour or 3600 s apart, and leaves the query to the user.
    dialog->choose(HistoryQuickRange::Hour1);
    EXPECT_EQ(page->controller().startTime().secsTo(page->controller().endTime()), 3600);
    // Covers the refused query and the quick choice together: neither of them asked the service
    // for records.
    EXPECT_TRUE(env.fake.requestsTo("/history/period").empty());
}

// Confirms once without an address and once with one, then reads the request that was sent.
TEST_F(CloudRecordPagesTest, TheMailDialogNeedsAnAddressAndSendsTheSwitches)
{
    recordtest::store(env, kU4, "6", Json::array({ Json::array({ at(kEnd), "41" }) }));
    auto page = open<CloudSerialDataDesktopPage>(env.device(kU4));
    // open() waits only for the storage term, so the contacts need a wait of their own before one
    // can be picked.
    ASSERT_TRUE(waitUntil([&] { return !page->controller().contacts().isEmpty(); }));
    page->controller().setStartTime(kEnd.addSecs(-3600));
    page->controller().setEndTime(kEnd);
    HistoryEmailDialog* dialog = page->showSendToMailDialog();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->summary()->isVisible());
    // Without an address only the warning appears; the dialog stays open so that one can still be
    // chosen.
    dialog->confirm();
    EXPECT_EQ(env.toasts.toasts.last(), qMakePair(Kind::Warning, QString::fromUtf8("请选择邮箱")));
    EXPECT_TRUE(dialog->isVisible());
    const QString address = page->controller().contacts().first().value;
    // The signal of a user's choice is sent by hand, with the index looked up from the address.
    emit dialog->selector()->activated(dialog->selector()->findText(address));
    EXPECT_EQ(page->controller().selectedContact()->value, address);
    dialog->confirm();
    ASSERT_TRUE(waitUntil([&] { return env.fake.lastRequest("/history/email").has_value(); }));
    const auto sent = env.fake.lastRequest("/history/email");
    EXPECT_EQ(sent->queryValue("email"), address.toStdString());
    // Neither switch was touched, so these are the page's starting values: no hex, times shown.
    EXPECT_EQ(sent->queryValue("isHEX"), "false");
    EXPECT_EQ(sent->queryValue("show_time"), "true");
}

TEST_F(CloudRecordPagesTest, TheHelpLinkOpensTheCloudHelpPage)
{
    // The address of the help page is taken from this variable, so the test can name one of its
    // own.
    qputenv("CORVANE_CLOUD_HELP_URL", "https://help.example.com/cloud");
    QList<QUrl> opened;
    // Takes the place of the real opener and only notes the address, so no browser is started.
    CloudRecordDesktopPage::setUrlOpener([&](const QUrl& url) {
        opened << url;
        return false;
    });
    auto page = open<CloudCanDataDesktopPage>(env.device(kH5));
    page->helpButton()->click();
    // The opener is static and holds a reference to the local list; it has to be taken out before
    // the test returns. The variable belongs to the whole process and is removed as well.
    CloudRecordDesktopPage::setUrlOpener({});
    qunsetenv("CORVANE_CLOUD_HELP_URL");
    // Comparing the whole list also shows that one click opens the page once.
    EXPECT_EQ(opened, QList<QUrl> { QUrl("https://help.example.com/cloud") });
    EXPECT_EQ(page->helpButton()->text(), QString::fromUtf8("ⓘ ") + tr_("use_help"));
}

}
