// The H4's phone page at 375 × 812 against the device simulator on a real
// broker: its queries, the gear sheet's frames and the control guard; and
// an unknown code on the H4 page.
#include "multimeter_mobile_fixture.h"

#include "controllers/panel/families/multimeter/gear_model.h"
#include "controllers/panel/families/multimeter/multimeter_cards.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/redraw_throttle.h"
#include "services/mqtt_message_service.h"
#include "support/coro.h"
#include "support/temp_storage.h"
#include "translations/app_translations.h"
#include "views/mobile/mobile_page_set.h"
#include "views/mobile/panels/multimeter/multimeter_gear_mobile_sheet.h"
#include "views/mobile/panels/multimeter/multimeter_nolcd_panel_mobile_page.h"
#include "views/mobile/panels/phone_panel_fixture.h"
#include "views/placeholder_page.h"
#include "widgets/confirm_dialog.h"
#include "widgets/panel/mobile_panel_cards.h"
#include "widgets/panel/mobile_panel_chart.h"
#include "widgets/panel/mobile_panel_list.h"
#include "widgets/panel/reading_table_model.h"

#include <QAbstractButton>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>

namespace multimeter_nolcd_mobile_page_test
{

using namespace paneltest;
using namespace multimeter_mobile_fixture;
using testsupport::waitUntil;

// Drives phone pages built by the page route or directly, and judges them from two sides: the
// frames that reached the peers' side and what the widgets show. Clicks and readings take effect
// later, so a test waits for a frame, a value or a toast before it compares. The last test feeds
// readings straight into the page's core instead and reads only the list's texts.
TEST_F(MultimeterMobilePage, OpensWithItsQueriesAndTheGearSheetSendsGearAndZero)
{
    const PageFactory& row = *MobilePageSet::pages().resolve(PageKind::LivePanel, QStringLiteral("H4"));
    EXPECT_EQ(row.pageClass, QStringLiteral("MultimeterNolcdPanelMobilePage"));
    // The route returns a plain QWidget, which `made` owns; the cast below gives only a typed view
    // of it and also proves which class was built.
    std::unique_ptr<QWidget> made(row.make(limitedMeter(), PageServices::fromRegistry(), nullptr));
    auto* page = qobject_cast<MultimeterNolcdPanelMobilePage*>(made.get());
    ASSERT_NE(page, nullptr);
    showPhone(*page);
    // 0x0803 is the second of the two opening queries, so once it has arrived the list also holds
    // the 0x0806 before it, and both can be read by index.
    ASSERT_TRUE(waitUntil([&] { return sent(0x0803).size() == 1; }));
    const auto frames = peers.commandsTo(kH4);
    ASSERT_GE(frames.size(), 2);
    EXPECT_EQ(frames[0].code, 0x0806);
    EXPECT_EQ(frames[1].code, 0x0803);
    // The card turns to a value only after a reading has come in, so this also shows that the page
    // is receiving from the simulator.
    ASSERT_TRUE(waitUntil([&] { return cellOf(*page->view()).kind == PanelCardCell::Kind::Value; }));
    EXPECT_EQ(page->view()->deviceNameText(), QStringLiteral("Bench meter"));
    QAbstractButton* gear = page->view()->button(QStringLiteral("gear"));
    ASSERT_NE(gear, nullptr);
    EXPECT_EQ(gear->text(), QStringLiteral("Gear"));
    // The round button fits between the pills on the phone's width.
    EXPECT_LE(gear->mapTo(page, QPoint(gear->width(), 0)).x(), 375);
    QAbstractButton* other = page->view()->button(QStringLiteral("other_settings"));
    // Mapping the point (width, 0) gives the button's right edge in page coordinates; a right edge
    // beyond 375 would be cut off on this screen.
    EXPECT_LE(other->mapTo(page, QPoint(other->width(), 0)).x(), 375);
    EXPECT_GE(other->x(), gear->x() + gear->width());

    gear->click();
    auto* sheet = page->findChild<MultimeterGearMobileSheet*>();
    ASSERT_NE(sheet, nullptr);
    // A gear the meter lacks has no button, so the non-null lookups are counted: of the 14 numbers
    // tried 11 have a tile, and gear 3 is one of the three without.
    int tiles = 0;
    for (int g = 1; g <= 14; ++g)
        tiles += sheet->gearButton(g) != nullptr;
    EXPECT_EQ(tiles, 11);
    EXPECT_EQ(sheet->gearButton(3), nullptr);
    EXPECT_TRUE(sheet->gearButton(1)->property("selectedGear").toBool());
    // A modal dialog within the phone, at most 480 wide; tiles of 100 x 40,
    // 10 apart down a column and between the columns; the current gear's
    // filled green.
    auto* dialog = qobject_cast<QDialog*>(sheet->window());
    ASSERT_NE(dialog, nullptr);
    // Positions and sizes are settled by the layout when the dialog is shown, so the measurements
    // below have to come after this wait.
    ASSERT_TRUE(waitUntil([&] { return dialog->isVisible(); }));
    EXPECT_TRUE(dialog->isModal());
    EXPECT_LE(dialog->width(), std::min(480, 375));
    const QList<int>& left = sheet->model().leftGears();
    const QList<int>& right = sheet->model().rightGears();
    // Puts a tile's rectangle into dialog coordinates, so that tiles can be compared whichever
    // widget is their parent.
    const auto box = [&](int g) {
        QWidget* t = sheet->gearButton(g);
        return QRect(t->mapTo(dialog, QPoint()), t->size());
    };
    EXPECT_EQ(box(left[0]).size(), QSize(100, 40));
    // QRect's bottom() is top + height - 1, hence the extra 1: a tile at top 0 and 40 high has
    // bottom 39, and the next one at top 50 gives 50 - 39 - 1 = 10.
    EXPECT_EQ(box(left[1]).top() - box(left[0]).bottom() - 1, 10);
    EXPECT_EQ(box(right[0]).top(), box(left[0]).top());
    EXPECT_GE(box(right[0]).left() - box(left[0]).right() - 1, 10);
    QPushButton* chosen = sheet->gearButton(1);
    // Takes a pixel that was really painted, near the left edge at half height, rather than
    // trusting the selectedGear property, which says nothing of the colour drawn.
    const QColor fill = chosen->grab().toImage().pixelColor(4, chosen->height() / 2);
    EXPECT_EQ(fill.rgb(), QColor(0x00, 0xD4, 0xAA).rgb()) << fill.name().toStdString();
    // Every label whole inside its tile, a long one on two lines.
    for (int g : left + right) {
        auto* label = sheet->gearButton(g)->findChild<QLabel*>(QStringLiteral("gearLabel"));
        ASSERT_NE(label, nullptr) << g;
        // The 1000 high rectangle leaves the height free while the width is the label's own, so
        // the result is the height the wrapped text needs; two lines of 15 need 30, and a label
        // only 20 high would fail.
        const QRect need = label->fontMetrics().boundingRect(
            QRect(0, 0, label->width(), 1000), Qt::AlignCenter | Qt::TextWordWrap, label->text());
        EXPECT_LE(need.height(), label->height()) << label->text().toStdString();
        EXPECT_LE(label->geometry().right(), sheet->gearButton(g)->width()) << label->text().toStdString();
    }
    sheet->gearButton(8)->click();
    ASSERT_TRUE(waitUntil([&] { return sent(0x0801).size() == 1; }));
    // The chosen gear travels in the last byte: 08 for the tile of gear 8.
    EXPECT_EQ(sent(0x0801).last().toHex(), QByteArray("ffff08"));
    EXPECT_FALSE(sheet->isOpen());
    // The core's gear is waited for separately, because the frame's arrival on the other side does
    // not mean that the page has taken the new gear yet.
    ASSERT_TRUE(waitUntil([&] { return Multimeter::currentGear(*page->core()) == 8; }));

    // Zero behind its confirmation.
    MultimeterGearMobileSheet* again = page->openGearSheet();
    // The first sheet closed itself on the choice, so a second one is opened; its highlight must
    // follow the core's present gear, 8, and no longer 1.
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->gearButton(8)->property("selectedGear").toBool());
    again->askToZero();
    ASSERT_NE(again->zeroConfirmation(), nullptr);
    again->zeroConfirmation()->confirmButton()->click();
    ASSERT_TRUE(toastShown("Zero success"));
    // Comparing with a list of one empty payload checks three things at once: the command was
    // sent, it was sent once, and it carries no data.
    EXPECT_EQ(sent(0x0807), QList<QByteArray> { QByteArray() });
}

// The refusal has to come from the page before a sheet exists: openGearSheet gives null and a
// toast says why. That no gear frame was sent can only be claimed after drained(), since a frame
// still on its way would otherwise go unseen.
TEST_F(MultimeterMobilePage, ADeviceSharedWithoutControlOpensNoGearSheet)
{
    DeviceModel shared = limitedMeter();
    shared.isShared = true;
    shared.allowControl = false;
    MultimeterNolcdPanelMobilePage page(shared, nullptr, PageServices::fromRegistry());
    showPhone(page);
    EXPECT_EQ(page.openGearSheet(), nullptr);
    EXPECT_TRUE(toastShown(tr_("share_permission_not_controllable")));
    ASSERT_TRUE(drained());
    EXPECT_TRUE(sent(0x0801).isEmpty());
}

// A code the route does not know by name gets the same page class as the H4. The page still asks
// its two queries, in the same order, but no measurement results, so the card, the status text and
// the chart stay in their empty form.
TEST_F(UnknownCodePage, OpensTheH4PageWhichAsksAndShowsNoReading)
{
    ASSERT_TRUE(startPeers());
    phoneScreen();
    const PageFactory& row = *MobilePageSet::pages().resolve(PageKind::LivePanel, QStringLiteral("X1"));
    EXPECT_EQ(row.pageClass, QStringLiteral("MultimeterNolcdPanelMobilePage"));
    DeviceModel unknown = dcDevice(kX1, QStringLiteral("Mystery"));
    std::unique_ptr<QWidget> made(row.make(unknown, PageServices::fromRegistry(), nullptr));
    auto* page = qobject_cast<MultimeterNolcdPanelMobilePage*>(made.get());
    ASSERT_NE(page, nullptr);
    showPhone(*page);
    ASSERT_TRUE(waitUntil([&] { return framesOf(0x0803).size() == 1; }));
    // The whole list is compared, so a third frame or a swapped order fails here.
    EXPECT_EQ(codesSent(), (QList<int> { 0x0806, 0x0803 }));
    EXPECT_EQ(cellOf(*page->view()).kind, PanelCardCell::Kind::Empty);
    // The empty card keeps the value card's 250 × 120.
    EXPECT_EQ(cardsOf(*page->view())->cards()->card(0, 0)->size(),
        QSize(ScreenUtil::wPx(250), ScreenUtil::hPx(120)));
    EXPECT_TRUE(page->core()->measurements().empty());
    EXPECT_TRUE(page->view()->statusText().contains(QStringLiteral("--")));
    // The H4's empty chart names the gear it waits for, in 14 units.
    QLabel* empty = page->view()->chart()->emptyText();
    EXPECT_EQ(empty->text(), QStringLiteral("No data (current gear)"));
    // A font set through a style sheet reaches the widget only when it is polished; read earlier,
    // font() could still give the inherited size.
    empty->ensurePolished();
    EXPECT_EQ(empty->font().pixelSize(), ScreenUtil::spPx(14));
}

} // namespace multimeter_nolcd_mobile_page_test

namespace multimeter_nolcd_mobile_page_test
{

// Adds nothing to its base and exists to give the tests a suite name; the base's SetUp and
// TearDown put the locale back to English, whatever language a case ended in.
class MultimeterPhoneList : public phone_panel_fixture::PhonePanelTest
{
};

// The multimeters' phone lists when "list only marked" leaves no row: the
// H4's says "No data...", the H5's "No data", in each language.
TEST_F(MultimeterPhoneList, WithNoMarkedRowItSaysItsOwnWords)
{
    struct Case {
        const char* lang;
        const char* id;
        const char* text;
    } cases[] = {
        { "en_US", "H4A1000001", "No data..." },
        { "en_US", "H5A1000001", "No data" },
        { "zh_CN", "H4A1000001", "没有数据..." },
        { "zh_CN", "H5A1000001", "暂无数据" },
        { "zh_TW", "H4A1000001", "沒有數據..." },
        { "zh_TW", "H5A1000001", "暫無數據" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.id);
        // Set before the page is opened, so that texts fetched while the page is being built are
        // in this language too.
        AppTranslations::setLocale(QLocale(QString::fromLatin1(c.lang)));
        const QString id = QString::fromLatin1(c.id);
        auto page = open(dcDevice(id, QStringLiteral("Bench")));
        ASSERT_NE(page, nullptr);
        DeviceSettings onlyMarked;
        onlyMarked.listOnlyMarked = true;
        page->core()->setSettings(onlyMarked);
        // A reading is put in so that the emptiness comes from the filter; with no reading at all
        // the list would be empty whatever the setting.
        page->core()->acceptReading(std::make_shared<MultimeterNoLcdMeasurement>(
            id, QDateTime::currentDateTime(), MultimeterNoLcdFields { 0, 1, 0, 1500000, 0 }));
        // isVisible() is true only if the widget's parents are shown as well, so the list has to
        // be the selected view before the wait can succeed.
        page->view()->selectView(1);
        MobilePanelList* list = page->view()->list();
        ASSERT_TRUE(waitUntil([&] { return list->emptyText()->isVisible(); }));
        EXPECT_EQ(list->emptyText()->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(list->model()->rowCount(), 0);
    }
}

} // namespace multimeter_nolcd_mobile_page_test
