// The phone's CAN and serial record pages at 375 x 812 offscreen against the
// service stand-in: the data box's height with the panel open and folded, a
// tap on a frame's cell copying its row, the serial text, the phone's delete
// wait, and the bus terminals' cloud button opening each page.
#include "controllers/cloud_records/cloud_can_data_controller.h"
#include "controllers/cloud_records/cloud_serial_data_controller.h"
#include "controllers/page_services.h"
#include "platform/screen_util.h"
#include "support/app_look.h"
#include "support/drawn_ink.h"
#include "support/loop_probe.h"
#include "support/record_env.h"
#include "translations/app_translations.h"
#include "views/mobile/cloud_records/cloud_can_data_mobile_page.h"
#include "views/mobile/cloud_records/cloud_serial_data_mobile_page.h"
#include "views/mobile/panels/bus_terminal/can_panel_mobile_page.h"
#include "views/mobile/panels/bus_terminal/uart_rs485_panel_mobile_page.h"
#include "widgets/app_theme.h"
#include "widgets/cloud_history/history_delete_dialog.h"
#include "widgets/cloud_history/history_email_dialog.h"
#include "widgets/cloud_records/mobile_record_frame.h"
#include "widgets/panel/sub_page_stack.h"
#include "widgets/toggle_switch.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace cloud_record_mobile_pages_test
{

using recordtest::at;
using recordtest::Json;
using testsupport::waitUntil;
using Kind = ToastUtil::Kind;

namespace
{

const QString kH5 = QStringLiteral("H5A1000001");
const QString kU4 = QStringLiteral("U4A1000001");
const QDateTime kEnd(QDate(2026, 3, 2), QTime(12, 0));

class CloudRecordMobilePagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        ScreenUtil::setScreenSize(QSize(375, 812));
    }
    void TearDown() override { AppTranslations::setLocale(std::nullopt); }

    template <class Page> std::unique_ptr<Page> open(const DeviceModel& device)
    {
        auto page = std::make_unique<Page>(device, nullptr);
        page->resize(375, 812);
        page->show();
        // The info load of the opening has come back.
        EXPECT_TRUE(waitUntil([&] { return !page->frame()->controller().storageTerm().isEmpty(); }));
        return page;
    }

    void query(MobileRecordFrame* frame, QObject* sender, const char* signal)
    {
        QSignalSpy changed(sender, signal);
        frame->controller().setStartTime(kEnd.addSecs(-3600));
        frame->controller().setEndTime(kEnd);
        frame->queryButton()->click();
        ASSERT_TRUE(changed.wait(10000));
    }

    testsupport::HistoryEnv env;
};

}

TEST_F(CloudRecordMobilePagesTest, TheDataBoxFollowsTheScreenAndGrowsBy140WhenThePanelFolds)
{
    auto can = open<CloudCanDataMobilePage>(env.device(kH5, QStringLiteral("Bench H5")));
    auto serial = open<CloudSerialDataMobilePage>(env.device(kU4));
    for (MobileRecordFrame* frame : { can->frame(), serial->frame() }) {
        EXPECT_TRUE(frame->isPanelExpanded());
        EXPECT_EQ(frame->panelToggle()->text(), QString::fromUtf8("▲ 隐藏控制面板"));
        EXPECT_EQ(frame->dataBox()->height(), 812 - 277);
        frame->panelToggle()->click();
        EXPECT_FALSE(frame->panelContent()->isVisible());
        EXPECT_EQ(frame->panelToggle()->text(), QString::fromUtf8("▼ 打开控制面板"));
        EXPECT_EQ(frame->dataBox()->height(), 812 - 137);
        frame->panelToggle()->click();
        EXPECT_TRUE(frame->panelContent()->isVisible());
        EXPECT_EQ(frame->dataBox()->height(), 812 - 277);
    }
    // From the screen alone, not from what the header and panel take.
    ScreenUtil::setScreenSize(QSize(375, 700));
    can->resize(375, 700);
    EXPECT_TRUE(waitUntil([&] { return can->frame()->dataBox()->height() == 700 - 277; }));
    ScreenUtil::setScreenSize(QSize(375, 812));

    MobileRecordFrame* f = can->frame();
    EXPECT_EQ(f->idLine()->text(), QString::fromUtf8("设备ID：") + kH5);
    EXPECT_EQ(f->termLine()->text(), QString::fromUtf8("保存期限：12个月"));
    EXPECT_TRUE(f->periodLine()->text().startsWith(QString::fromUtf8("时间范围：")));
    // The header's lines in white, the time range under them dimmer.
    const auto colourOf = [](const QLabel* l) { return l->palette().color(l->foregroundRole()); };
    for (const auto& [line, alpha] :
        { std::pair { f->idLine(), 255 }, { f->termLine(), 255 }, { f->periodLine(), 179 } }) {
        EXPECT_EQ(colourOf(line).rgb(), QColor(Qt::white).rgb()) << line->text().toStdString();
        EXPECT_EQ(colourOf(line).alpha(), alpha) << line->text().toStdString();
    }
    EXPECT_EQ(f->startLabel()->text(), f->controller().startTimeText());
}

// The serial page's sizes as laid out at 375 x 812: the header's 16 x 12
// inside, 12 round its line and 8 above the time range; the panel's 16 x 12
// inside, its left column 8, 16 and 8 apart with each switch 4 from its
// label; the three buttons 130 x 36, 8 apart, and the note 8 under them, 130
// wide at 9; the text box 8 in from the page and its monospace text at 12.
TEST_F(CloudRecordMobilePagesTest, TheSerialPageKeepsItsSizes)
{
    auto page = open<CloudSerialDataMobilePage>(env.device(kU4));
    MobileRecordFrame* f = page->frame();
    QApplication::processEvents();
    const auto at = [&](const QWidget* w) { return QRect(w->mapTo(page.get(), QPoint()), w->size()); };
    QWidget* header = page->findChild<QWidget*>(QStringLiteral("recordHeader"));
    QWidget* line = page->findChild<QWidget*>(QStringLiteral("recordHeaderLine"));
    ASSERT_TRUE(header && line);
    EXPECT_EQ(at(f->backButton()).left() - at(header).left(), 16);
    EXPECT_EQ(at(f->backButton()).top() - at(header).top(), 12);
    EXPECT_EQ(at(header).right() - at(f->deleteButton()).right(), 16);
    const int topRow = std::max(at(f->backButton()).bottom(), at(f->deleteButton()).bottom());
    EXPECT_EQ(at(line).top() - topRow - 1, 12);
    EXPECT_EQ(at(f->idLine()).top() - at(line).bottom() - 1, 12);
    EXPECT_EQ(at(f->periodLine()).top() - at(f->termLine()).bottom() - 1, 8);
    EXPECT_EQ(at(header).bottom() - at(f->periodLine()).bottom(), 12);

    QWidget* content = f->panelContent();
    // The buttons' column is the taller: the labels' column stands centred beside it.
    EXPECT_EQ(at(f->quickButton()).top() - at(content).top(), 12);
    EXPECT_EQ(at(content).right() - at(f->quickButton()).right(), 16);
    auto* hex = page->findChild<QWidget*>(QStringLiteral("recordHexSwitch"));
    auto* time = page->findChild<QWidget*>(QStringLiteral("recordTimeSwitch"));
    ASSERT_TRUE(hex && time);
    // Each row's top and bottom: its label's and field's together.
    const auto row = [&](const QWidget* field) {
        QRect r = at(field);
        for (const QLabel* l : content->findChildren<QLabel*>())
            if (l->property("recordLabel").toBool() && std::abs(at(l).center().y() - r.center().y()) < 4)
                r |= at(l);
        return r;
    };
    EXPECT_EQ(row(f->startLabel()).left() - at(content).left(), 16);
    EXPECT_EQ(row(f->endLabel()).top() - row(f->startLabel()).bottom() - 1, 8);
    EXPECT_EQ(row(hex).top() - row(f->endLabel()).bottom() - 1, 16);
    EXPECT_EQ(row(time).top() - row(hex).bottom() - 1, 8);
    for (const QLabel* l : content->findChildren<QLabel*>())
        if (l->property("recordLabel").toBool()
            && (l->text().startsWith("HEX") || l->text().endsWith(QString::fromUtf8("时间"))))
            for (QWidget* s : { hex, time })
                if (std::abs(at(l).center().y() - at(s).center().y()) < 4)
                    EXPECT_EQ(at(s).left() - at(l).right() - 1, 4) << l->text().toStdString();

    QPushButton* buttons[] = { f->quickButton(), f->mailButton(), f->queryButton() };
    for (QPushButton* b : buttons)
        EXPECT_EQ(b->size(), QSize(130, 36)) << b->objectName().toStdString();
    EXPECT_EQ(at(buttons[1]).top() - at(buttons[0]).bottom() - 1, 8);
    EXPECT_EQ(at(buttons[2]).top() - at(buttons[1]).bottom() - 1, 8);
    auto* note = page->findChild<QLabel*>(QStringLiteral("recordNote"));
    ASSERT_TRUE(note);
    EXPECT_EQ(at(note).top() - at(buttons[2]).bottom() - 1, 8);
    EXPECT_EQ(note->width(), 130);
    EXPECT_EQ(at(note).left(), at(buttons[2]).left());
    EXPECT_EQ(QFontInfo(note->font()).pixelSize(), 9);

    EXPECT_EQ(at(f->dataBox()).left(), 8);
    EXPECT_EQ(375 - 1 - at(f->dataBox()).right(), 8);
    auto* text = page->findChild<QPlainTextEdit*>(QStringLiteral("recordText"));
    ASSERT_TRUE(text);
    // 8 inside the box's thin border.
    EXPECT_EQ(at(text).left() - at(f->dataBox()).left(), 1 + 8);
    EXPECT_EQ(at(text).top() - at(f->dataBox()).top(), 1 + 8);
    EXPECT_EQ(QFontInfo(text->font()).pixelSize(), 12);
    const QFontMetrics mono(text->font());
    EXPECT_EQ(mono.horizontalAdvance(QLatin1Char('i')), mono.horizontalAdvance(QLatin1Char('W')));
}

// The panel's colours as the pages fix them, read from a grab in both
// themes: the tint under it, the toggle and the times in the accent, the
// labels in the text colour, the quick button in the header foreground on
// the button colour, mail and query white on the accent, the note orange,
// the frame table's box white and the serial text's the card colour at 30 %.
// None is lifted for contrast.
TEST_F(CloudRecordMobilePagesTest, ThePanelDrawsTheColoursItsPagesFix)
{
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const testsupport::ThemedLook look(dark);
        const AppThemeExtension& ext = AppThemeExtension::current();
        const AppTheme& theme = AppTheme::current();
        const QColor panel = composite(withAlpha(ext.headerBackgroundColor, 0.10), theme.scaffoldBackground);
        auto can = open<CloudCanDataMobilePage>(env.device(kH5));
        auto serial = open<CloudSerialDataMobilePage>(env.device(kU4));
        for (QWidget* page : { static_cast<QWidget*>(can.get()), static_cast<QWidget*>(serial.get()) }) {
            SCOPED_TRACE(page->metaObject()->className());
            auto* frame = page->findChild<MobileRecordFrame*>();
            ASSERT_TRUE(frame);
            QApplication::processEvents();
            const QImage shot = page->grab().toImage();
            const auto area = [&](const QWidget* w) { return QRect(w->mapTo(page, QPoint()), w->size()); };
            // The text half of a control (its sign stands at the left).
            const auto words = [&](const QWidget* w) {
                const QRect r = area(w);
                return r.adjusted(r.width() / 2, 0, 0, 0);
            };
            const auto pixel
                = [&](const QWidget* w, QPoint at) { return shot.pixelColor(w->mapTo(page, at)); };
            const auto expectLike = [](const QColor& drawn, const QColor& wanted, const char* what) {
                EXPECT_TRUE(testsupport::alike(drawn, wanted))
                    << what << ": " << qPrintable(drawn.name()) << " for " << qPrintable(wanted.name());
            };
            const QColor ground = pixel(frame->panelToggle(), QPoint(2, 2));
            expectLike(ground, panel, "panel");
            expectLike(
                testsupport::inkOf(shot, words(frame->panelToggle()), ground), ext.accentColor, "toggle");
            expectLike(testsupport::inkOf(shot, area(frame->startLabel()), ground), ext.accentColor, "start");
            for (const QLabel* l : frame->panelContent()->findChildren<QLabel*>())
                if (l->property("recordLabel").toBool())
                    expectLike(testsupport::inkOf(shot, area(l), ground, true), ext.textColor,
                        qPrintable(l->text()));
            struct Button {
                QPushButton* button;
                QColor fill, ink;
            };
            for (const Button& b :
                { Button { frame->quickButton(), ext.buttonBackgroundColor, ext.headerForegroundColor },
                    Button { frame->mailButton(), ext.accentColor, Qt::white },
                    Button { frame->queryButton(), ext.accentColor, Qt::white } }) {
                const QColor fill = pixel(b.button, QPoint(4, b.button->height() / 2));
                expectLike(fill, b.fill, qPrintable(b.button->objectName()));
                expectLike(
                    testsupport::inkOf(shot, words(b.button), fill), b.ink, qPrintable(b.button->text()));
            }
            if (const auto* note = page->findChild<QLabel*>(QStringLiteral("recordNote")))
                expectLike(testsupport::inkOf(shot, area(note), ground), QColor(0xFF, 0x98, 0x00), "note");
            // The frame table's box white, the serial text's the card colour at 30 %.
            const QColor box = page == can.get()
                ? QColor(Qt::white)
                : composite(withAlpha(theme.cardColor, 0.3), theme.scaffoldBackground);
            expectLike(pixel(frame->dataBox(), QPoint(4, frame->dataBox()->height() / 2)), box, "data box");
        }
    }
}

TEST_F(CloudRecordMobilePagesTest, ATapOnAnyCellOfAFrameCopiesItsRow)
{
    recordtest::store(env, kH5, "7",
        Json::array({ { at(kEnd.addSecs(-60)), "01 02", "00000123", false, false },
            { at(kEnd), "", "", true, true } }));
    auto page = open<CloudCanDataMobilePage>(env.device(kH5));
    EXPECT_EQ(page->dataStack()->currentIndex(), 0);
    ASSERT_NO_FATAL_FAILURE(query(page->frame(), &page->canController(), SIGNAL(rowsChanged())));
    ASSERT_EQ(page->dataStack()->currentIndex(), 1);
    QTableView* table = page->table();
    ASSERT_EQ(table->model()->rowCount(), 2);
    const int widths[] = { 40, 65, 85, 75, 140 };
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(table->horizontalHeader()->sectionSize(c), widths[c]);
    // The phone's cells are plain: no font of their own.
    EXPECT_FALSE(table->model()->index(0, 3).data(Qt::FontRole).isValid());

    struct Case {
        int row;
        int column;
        QString text;
    };
    for (const Case& k : { Case { 0, 4, "12:00:00,帧类型:扩展远程帧,帧ID:,数据:" },
             Case { 1, 0, "11:59:00,帧类型:标准数据帧,帧ID:00000123,数据:01 02" },
             Case { 1, 3, "11:59:00,帧类型:标准数据帧,帧ID:00000123,数据:01 02" } }) {
        QApplication::clipboard()->clear();
        table->scrollTo(table->model()->index(k.row, k.column));
        const QRect cell = table->visualRect(table->model()->index(k.row, k.column));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_EQ(QApplication::clipboard()->text(), k.text) << k.row << "," << k.column;
        EXPECT_EQ(
            env.toasts.toasts.last(), qMakePair(Kind::Success, QString::fromUtf8("这条记录已复制到剪贴板")));
    }
    // The heading copies nothing.
    QApplication::clipboard()->clear();
    const int toasts = int(env.toasts.toasts.size());
    QTest::mouseClick(table->horizontalHeader()->viewport(), Qt::LeftButton, {},
        QPoint(table->horizontalHeader()->sectionViewportPosition(2) + 10, 5));
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
    EXPECT_EQ(int(env.toasts.toasts.size()), toasts);
}

TEST_F(CloudRecordMobilePagesTest, TheFilterListsAndSerialSwitchesSetTheControllerAlone)
{
    auto can = open<CloudCanDataMobilePage>(env.device(kH5));
    struct Case {
        QComboBox* list;
        QString item;
        int value;
    };
    for (const Case& k : { Case { can->frameFormatList(), "扩展帧", 1 },
             Case { can->frameTypeList(), "数据帧", 0 }, Case { can->frameFormatList(), "全部", 255 } }) {
        const int index = k.list->findText(k.item);
        ASSERT_GE(index, 0);
        k.list->setCurrentIndex(index);
        emit k.list->activated(index);
        const int stored = k.list == can->frameFormatList() ? can->canController().frameFormat()
                                                            : can->canController().frameType();
        EXPECT_EQ(stored, k.value) << k.item.toStdString();
    }

    recordtest::store(env, kU4, "6",
        Json::array(
            { Json::array({ at(kEnd.addSecs(-60)), "48656C6C6F" }), Json::array({ at(kEnd), "0D0A41" }) }));
    auto serial = open<CloudSerialDataMobilePage>(env.device(kU4));
    EXPECT_TRUE(serial->text()->toPlainText().isEmpty()); // no hint on the phone
    ASSERT_NO_FATAL_FAILURE(
        query(serial->frame(), &serial->serialController(), SIGNAL(displayTextChanged())));
    EXPECT_EQ(serial->text()->toPlainText(), "\n[11:59:00] Hello\n[12:00:00] ..A");
    serial->hexSwitch()->click();
    serial->timeSwitch()->click();
    EXPECT_TRUE(serial->serialController().isHex());
    EXPECT_FALSE(serial->serialController().showTime());
    EXPECT_EQ(serial->text()->toPlainText(), "\n[11:59:00] Hello\n[12:00:00] ..A");
    ASSERT_NO_FATAL_FAILURE(
        query(serial->frame(), &serial->serialController(), SIGNAL(displayTextChanged())));
    EXPECT_EQ(serial->text()->toPlainText(), "48656C6C6F0D0A41");
    EXPECT_TRUE(env.fake.requestsTo("/history/period").size() == 2); // the filters queried nothing
}

TEST_F(CloudRecordMobilePagesTest, AnEarlyConfirmWarnsAndTheDialogsFitThePhone)
{
    auto page = open<CloudSerialDataMobilePage>(env.device(kU4));
    auto* dialog = qobject_cast<HistoryDeleteDialog*>(page->frame()->showDeleteDialog());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->countdownText(), QString::fromUtf8("（5秒钟后可按确认键删除数据）"));
    dialog->confirmButton()->click();
    EXPECT_EQ(env.toasts.toasts.last(), qMakePair(Kind::Warning, QString::fromUtf8("请仔细阅读提示信息")));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_LE(dialog->width(), 375);
    // The phone's alert: the device id its title, the question and both
    // countdown texts red, a raised confirm.
    const auto* title = dialog->findChild<QLabel*>(QStringLiteral("deleteTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), QStringLiteral("设备ID: ") + kU4);
    const QColor red(0xF4, 0x43, 0x36);
    const auto colourOf = [](const QLabel* l) { return l->palette().color(l->foregroundRole()).rgb(); };
    for (const QLabel* l : dialog->findChildren<QLabel*>())
        if (l->text() == QString::fromUtf8("确定删除该设备的云端数据吗？"))
            EXPECT_EQ(colourOf(l), red.rgb());
    const auto* countdown = dialog->findChild<QLabel*>(QStringLiteral("deleteCountdown"));
    ASSERT_TRUE(countdown);
    EXPECT_EQ(colourOf(countdown), red.rgb());
    EXPECT_FALSE(dialog->confirmButton()->isFlat());
    // Its sizes as laid out: the title in the text colour, the question at
    // 17 and, 8 under it, the countdown at 15.
    EXPECT_EQ(colourOf(title), AppThemeExtension::current().textColor.rgb());
    const QLabel* question = nullptr;
    for (const QLabel* l : dialog->findChildren<QLabel*>())
        if (l->text() == QString::fromUtf8("确定删除该设备的云端数据吗？"))
            question = l;
    ASSERT_TRUE(question);
    EXPECT_EQ(QFontInfo(question->font()).pixelSize(), 17);
    EXPECT_EQ(QFontInfo(countdown->font()).pixelSize(), 15);
    EXPECT_EQ(
        countdown->mapTo(dialog, QPoint()).y() - question->mapTo(dialog, QPoint(0, question->height())).y(),
        8);
    for (int s = dialog->remainingSeconds(); s > 0; --s)
        dialog->tick();
    EXPECT_EQ(dialog->countdownText(), QString::fromUtf8("（现在可以删除了）"));
    EXPECT_EQ(colourOf(countdown), red.rgb()) << "red on the phone once it may delete";
    EXPECT_EQ(QFontInfo(countdown->font()).pixelSize(), 15);
    QWidget* mail = page->frame()->showSendToMailDialog();
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->width(), int(375 * 0.9));
    auto* email = qobject_cast<HistoryEmailDialog*>(mail);
    ASSERT_TRUE(email);
    EXPECT_TRUE(email->title()->alignment() & Qt::AlignHCenter);
    QWidget* quick = page->frame()->showQuickDateTimeDialog();
    ASSERT_TRUE(quick);
    EXPECT_LE(quick->width(), 375);

    DeviceModel viewOnly = env.device(kH5);
    viewOnly.isShared = true;
    viewOnly.allowControl = false;
    auto can = open<CloudCanDataMobilePage>(viewOnly);
    EXPECT_FALSE(can->frame()->showDeleteDialog());
    EXPECT_EQ(env.toasts.toasts.last(),
        qMakePair(Kind::Warning, QString::fromUtf8("该设备分享权限不可控，不能执行这个操作")));
}

TEST_F(CloudRecordMobilePagesTest, EachTerminalsCloudButtonOpensItsRecordPageAndBackReturns)
{
    CanPanelMobilePage can(env.device(kH5), nullptr, PageServices {});
    can.resize(375, 812);
    can.show();
    UartRs485PanelMobilePage uart(env.device(kU4), nullptr, PageServices {});
    uart.resize(375, 812);
    uart.show();
    struct Case {
        QWidget* panel;
        SubPageStack* stack;
        const char* pageClass;
    };
    for (const Case& k : { Case { &can, can.stack(), "CloudCanDataMobilePage" },
             Case { &uart, uart.stack(), "CloudSerialDataMobilePage" } }) {
        auto* cloud = k.panel->findChild<QToolButton*>(QStringLiteral("cloudData"));
        ASSERT_TRUE(cloud) << k.pageClass;
        cloud->click();
        QWidget* opened = k.stack->currentSubPage();
        ASSERT_TRUE(opened) << k.pageClass;
        EXPECT_STREQ(opened->metaObject()->className(), k.pageClass);
        auto* frame = opened->findChild<MobileRecordFrame*>();
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->controller().device().deviceId, k.panel == &can ? kH5 : kU4);
        QPointer<QWidget> page(opened);
        frame->backButton()->click();
        EXPECT_EQ(k.stack->currentSubPage(), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(page.isNull()); // the page goes, and its controller with it
    }
}

}
