// The live panels' measurement list as a user sees it, offscreen and without
// peers: the family's empty text in place of a bare header, and the lists that
// share their width by the columns' relative sizes, giving up the device's
// columns before any time or value is cut at the smallest window.
#include "panel_picture_ink.h"
#include "panel_test_helpers.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "models/ac_measurements.h"
#include "models/dc_measurements.h"
#include "models/device_settings.h"
#include "models/multimeter_measurement.h"
#include "platform/registry.h"
#include "support/temp_storage.h"
#include "translations/app_translations.h"
#include "views/desktop/panels/battery_pack/batt_collect_family.h"
#include "views/desktop/panels/dc/dc_collect_family.h"
#include "views/desktop/panels/multi_channel_dc/multi_channel_dc_collect_family.h"
#include "views/desktop/panels/multimeter/multimeter_family.h"
#include "views/desktop/panels/single_phase_ac/single_phase_ac_collect_family.h"
#include "views/desktop/panels/three_phase_ac/three_phase_ac_collect_family.h"
#include "widgets/app_theme.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/panel_family.h"
#include "widgets/panel/reading_table_model.h"

#include <QApplication>
#include <QFontInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

namespace measurement_list_test
{

using namespace paneltest;

namespace
{

// Adds nothing to the shared offline fixture; it only gives these tests a suite name of their own.
class MeasurementList : public paneltest::OfflinePanelTest
{
};

// The list shows the empty text, not the table.
bool showsEmptyText(const MeasuringPanelView& view, const QString& text)
{
    // Both widgets are checked, so the text and the table showing together fails. isVisible is
    // false for a child of a hidden window, so the view has to be shown first.
    return view.listEmptyText()->isVisible() && !view.listView()->isVisible()
        && view.listEmptyText()->text() == text;
}

bool showsTable(const MeasuringPanelView& view)
{
    // The exact opposite of showsEmptyText in visibility. Neither holds before the view is shown,
    // which is why the tests poll them only after show().
    return view.listView()->isVisible() && !view.listEmptyText()->isVisible();
}

MeasurementPtr dc(const QString& id)
{
    return dcReading(id, 12345678, 23456789, 3456789012);
}

MeasurementPtr singlePhase(const QString& id)
{
    // The values are matched to the fields by position, so reordering the members of
    // SinglePhaseACFields changes this reading without a compile error.
    return std::make_shared<SinglePhaseACMeasurement>(id, QDateTime::currentDateTime(),
        SinglePhaseACFields { 229800000, 1234567890, 283456, 460000, 950, 123456, 5000 });
}

MeasurementPtr twoChannel(const QString& id)
{
    // The second channel gets voltage, current and power but no energy value; whatever is not set
    // here keeps the struct's own default.
    MultiChannelDCFields f;
    f.dcv1Value = 24123;
    f.dci1Value = 1234;
    f.dcp1Value = 2977;
    f.dce1ForwardValue = 123456;
    f.dcv2Value = 12001;
    f.dci2Value = 567;
    f.dcp2Value = 680;
    return std::make_shared<MultiChannelDCMeasurement>(id, QDateTime::currentDateTime(), f);
}

MeasurementPtr batteryPack(const QString& id)
{
    BatteryVoltageFields f;
    // The cell count has to agree with the cell voltages filled in below: two cells, indexes 0 and
    // 1. The second temperature is marked as having no sensor, so only the first is a real
    // reading.
    f.cellCount = 2;
    f.totalVoltageRaw = 660;
    f.currentRaw = 150;
    f.temp1Raw = 253;
    f.temp2Raw = BatteryVoltageFields::kNoSensor;
    f.cellVoltageRaw[0] = 3300;
    f.cellVoltageRaw[1] = 3301;
    return std::make_shared<BatteryVoltageMeasurement>(id, QDateTime::currentDateTime(), f);
}

MeasurementPtr threePhase(const QString& id)
{
    ThreePhaseACFields f;
    f.acav = 2300, f.acbv = 2301, f.accv = 2299, f.acac = 2877, f.acpl = 5002;
    return std::make_shared<ThreePhaseACMeasurement>(id, QDateTime::currentDateTime(), f);
}

}

// No reading is ever accepted here, so the list is empty from the start. The text belongs to the
// family: the colour-screen multimeter words it differently from the others, which is why each
// case carries its own.
TEST_F(MeasurementList, WithNoRowToListTheFamilysEmptyTextStandsInForTheTable)
{
    struct Case {
        const char* name;
        const PanelFamily& family;
        QString id;
        QString emptyText;
    };
    const Case cases[] = {
        { "DC", DCCollect::family(), "D4A0000001", "No measurement data" },
        { "single-phase AC", SinglePhaseACCollect::family(), "A6A0000001", "No measurement data" },
        { "two-channel DC", MultiChannelDCCollect::family(), "D7A0000001", "No measurement data" },
        { "battery pack", BattCollect::family(), "D8A0000001", "No measurement data" },
        { "three-phase A8", ThreePhaseACCollect::family(ThreePhaseACCollect::Model::A8), "A8A0000001",
            "No measurement data" },
        { "no-display multimeter", Multimeter::family(Multimeter::Model::NoLcd), "H4A0000001",
            "No measurement data" },
        { "colour-screen multimeter", Multimeter::family(Multimeter::Model::ColourScreen), "H5A0000001",
            "No data" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeasuringPanelView view(
            c.family, dcDevice(c.id, QStringLiteral("Bench")), nullptr, PageServices::fromRegistry());
        view.resize(1200, 800);
        view.show();
        // Lets the pending show and layout events run before visibility is read.
        QCoreApplication::processEvents();
        EXPECT_TRUE(showsEmptyText(view, c.emptyText)) << view.listEmptyText()->text().toStdString();
        // Black at 12 %, size 14.
        QLabel* empty = view.listEmptyText();
        // Style and font settings may be applied only when a widget is polished; forcing it makes
        // the palette and font read below the final ones.
        empty->ensurePolished();
        // The top byte is the alpha: 12 % of 255 is 30.6, rounded to 31, which is 0x1F. The colour
        // bytes stay 0 for black.
        EXPECT_EQ(empty->palette().color(QPalette::WindowText).rgba(), 0x1F000000u);
        EXPECT_EQ(QFontInfo(empty->font()).pixelSize(), 14);
    }
}

// Runs one reading through the filter: listed, hidden while unmarked, listed again once marked,
// then cleared. The three ways to an empty or filled list must all switch between text and table.
TEST_F(MeasurementList, OnlyMarkedRowsWithNothingMarkedShowTheEmptyTextAndAMarkBringsTheTableBack)
{
    MeasuringPanelView view(DCCollect::family(), dcDevice(), nullptr, PageServices::fromRegistry());
    view.resize(1200, 800);
    view.show();
    view.core().acceptReading(dc(QStringLiteral("D4A0000001")));
    // Emitted by hand after each change to the core's data, so the view refreshes now and the test
    // does not depend on when the core would announce it.
    emit view.core().redraw();
    QTRY_VERIFY(showsTable(view));
    EXPECT_EQ(view.listModel()->rowCount(), 1);

    // copyWith changes this one setting and keeps the others. The reading is still held by the
    // core; it is only filtered out because it carries no mark.
    view.applySettings(view.core().settings().copyWith({ .listOnlyMarked = true }));
    QTRY_VERIFY(showsEmptyText(view, QStringLiteral("No measurement data")));

    // A mark takes two steps, begin and then complete with its note. The start is asserted because
    // completing a mark that never began would leave the filtered list empty and hide the real
    // cause.
    ASSERT_EQ(view.core().beginMark(), MeasuringPanelBase::MarkStart::Started);
    view.core().completeMark(QStringLiteral("peak"));
    emit view.core().redraw();
    QTRY_VERIFY(showsTable(view));
    // Still a single row with the filter on: the marked reading itself, with no duplicate.
    EXPECT_EQ(view.listModel()->rowCount(), 1);

    // Cleared: the empty text again, whatever the settings.
    view.applySettings(view.core().settings().copyWith({ .listOnlyMarked = false }));
    // The filter was switched off just before, so the empty text that follows can only come from
    // there being no data.
    view.core().clearLocalData();
    emit view.core().redraw();
    QTRY_VERIFY(showsEmptyText(view, QStringLiteral("No measurement data")));
}

// A list too narrow for all its columns keeps every header and cell whole and
// scrolls sideways, at the wide window as at the smallest, in the three
// languages; the device's id,
// name and the note carry their whole text as the tooltip too.
TEST_F(MeasurementList, ANarrowListKeepsEveryColumnWholeAndScrollsSideways)
{
    struct Case {
        const char* name;
        const PanelFamily& family;
        QString id;
        std::function<MeasurementPtr(const QString&)> reading;
    };
    const Case cases[] = {
        { "DC", DCCollect::family(), "D4A0000001", dc },
        { "single-phase AC", SinglePhaseACCollect::family(), "A6A0000001", singlePhase },
        { "two-channel DC", MultiChannelDCCollect::family(), "D7A0000001", twoChannel },
    };
    const QString name = QStringLiteral("Workshop bench supply number one");
    const QString note = QStringLiteral("Reading taken after the load was switched on");
    // The locale is process-wide, and a failed assertion returns from the test early. The guard
    // restores English on every way out, so later tests that compare English texts are not
    // affected.
    const auto restore = qScopeGuard([] { AppTranslations::setLocale(QLocale(QStringLiteral("en_US"))); });
    for (const char* locale : { "en_US", "zh_CN", "zh_TW" })
        for (const Case& c : cases) {
            // Set before the view is built, so its headers and texts are made in this language.
            AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
            MeasuringPanelView view(c.family, dcDevice(c.id, name), nullptr, PageServices::fromRegistry());
            view.core().acceptReading(c.reading(c.id));
            // The mark puts the long note into the row, so the remarks column is tested with a
            // text as wide as the device name's rather than an empty cell.
            ASSERT_EQ(view.core().beginMark(), MeasuringPanelBase::MarkStart::Started);
            view.core().completeMark(note);
            emit view.core().redraw();
            // The same view is resized from wide to narrow, so the columns must also come out
            // right after a resize, not only on first showing.
            for (const int width : { 1200, 800 }) {
                SCOPED_TRACE(std::string(c.name) + " " + locale + " at " + std::to_string(width));
                view.resize(width, 760); // the window less its title bar
                view.show();
                QTRY_VERIFY(showsTable(view));
                QCoreApplication::processEvents();
                QTableView* list = view.listView();
                const QHeaderView* header = list->horizontalHeader();
                const ReadingTableModel* model = view.listModel();
                const QList<PanelListColumn>& columns = model->columns();
                ASSERT_EQ(header->count(), columns.size());
                const int available = list->viewport()->width();
                // QTableView redeclares sizeHintForColumn as protected, while it is public in
                // QAbstractItemView, so the call has to go through the base class.
                const QAbstractItemView* cells = list;
                QFont headerFont = header->font();
                // Header widths are measured on a copy of the header's font set to 14 pixels, so
                // the requirement does not move with whatever size the header reports.
                headerFont.setPixelSize(14);
                const QFontMetrics headerText(headerFont);
                int sum = 0;
                int cut = 0;
                for (int i = 0; i < header->count(); ++i) {
                    const QString key = columns[i].key;
                    const int size = header->sectionSize(i);
                    sum += size;
                    const QString head = model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
                    const QString cell = model->index(0, i).data(Qt::DisplayRole).toString();
                    // A column is whole when it holds both its widest cell and its header text
                    // with 4 pixels on each side. A header text of 60 needs 68; with cells needing
                    // 75, the column needs 75.
                    const bool whole = size >= cells->sizeHintForColumn(i)
                        && size >= headerText.horizontalAdvance(head) + 2 * 4;
                    EXPECT_TRUE(whole) << key.toStdString() << " is cut to " << size;
                    cut += whole ? 0 : 1;
                    // Only these three columns promise a tooltip with the whole text; the others
                    // are done once their width is checked.
                    if (key != QLatin1String("device_id") && key != QLatin1String("device_name")
                        && key != QLatin1String("remarks"))
                        continue;
                    // The whole text on hover, the cell's and the header's.
                    EXPECT_EQ(model->index(0, i).data(Qt::ToolTipRole).toString(), cell) << key.toStdString();
                    EXPECT_EQ(model->headerData(i, Qt::Horizontal, Qt::ToolTipRole).toString(), head);
                }
                // The scroll bar's maximum is above 0 only when the columns reach past the
                // viewport.
                const bool scrolls = list->horizontalScrollBar()->maximum() > 0;
                // Columns wider than the list: the rest is reached by scrolling.
                if (sum > available) {
                    EXPECT_TRUE(scrolls);
                } else {
                    // When everything fits, the columns must fill the list exactly, with no bare
                    // strip at the right. In a viewport of 1100, columns that need 900 are widened
                    // to 1100, while columns that need 1300 stay whole and scroll.
                    EXPECT_EQ(sum, available);
                }
                EXPECT_EQ(list->textElideMode(), Qt::ElideRight);
                EXPECT_FALSE(list->wordWrap());
                std::cout << c.name << " at " << width << ": list " << available << " px, " << cut
                          << " device columns cut, " << (scrolls ? "scrolls" : "no scrolling") << std::endl;
            }
        }
}

// "Quick to Top" eases the list up over 300 ms, ahead of an even pace at
// first; it does not jump. The animation's clock is driven by hand.
TEST_F(MeasurementList, QuickToTopEasesTheListUpToItsFirstRowIn300Milliseconds)
{
    MeasuringPanelView view(DCCollect::family(),
        dcDevice(QStringLiteral("D4A0000001"), QStringLiteral("Bench")), nullptr,
        PageServices::fromRegistry());
    view.resize(1200, 760);
    view.show();
    // All the readings are accepted before one redraw, and that redraw has to bring in all 80
    // rows.
    for (int i = 0; i < 80; ++i)
        view.core().acceptReading(dc(QStringLiteral("D4A0000001")));
    emit view.core().redraw();
    QTRY_COMPARE(view.listModel()->rowCount(), 80);
    // The scroll bar gets its range from the layout, which must have run before the maximum is
    // read.
    QCoreApplication::processEvents();
    QScrollBar* bar = view.listView()->verticalScrollBar();
    // With nothing to scroll the start would be 0 and the comparisons below would say nothing
    // about the animation.
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    const int start = bar->value();

    auto* top = view.findChild<QPushButton*>(QStringLiteral("quickToTop"));
    ASSERT_NE(top, nullptr);
    top->click();
    // No events have been processed since the click, so the animation's clock has not advanced and
    // the list must still be at the bottom.
    EXPECT_EQ(bar->value(), start) << "jumped to the top";
    auto* ease = view.findChild<QVariantAnimation*>(QStringLiteral("quickToTopAnimation"));
    ASSERT_NE(ease, nullptr);
    ASSERT_EQ(ease->state(), QAbstractAnimation::Running);
    EXPECT_EQ(ease->duration(), 300);
    // Pausing stops real time from moving the list; from here each setCurrentTime alone decides
    // the position, so the result does not depend on how fast the machine is.
    ease->pause();
    ease->setCurrentTime(100);
    const int early = bar->value();
    // An even pace would stand exactly at the bound: from 900, a third of the way leaves 600. The
    // ease-out must already be below 600, yet not at the top.
    EXPECT_LT(early, start - start / 3) << "an ease-out covers more than a third in its first third";
    EXPECT_GT(early, 0);
    ease->setCurrentTime(200);
    EXPECT_LT(bar->value(), early);
    EXPECT_GT(bar->value(), 0);
    ease->setCurrentTime(300);
    // Reaching the full duration ends the animation, so it is not touched again after this.
    EXPECT_EQ(bar->value(), 0);
}

} // namespace measurement_list_test

namespace measurement_list_test
{

// Where every column's cells fit, the rest of the width goes to the headers
// that would be cut: no column holds more than its header and cells need
// while another one's header is cut short.
TEST_F(MeasurementList, ANarrowListGivesItsRoomToCutHeadersBeforeAnyColumnGetsMore)
{
    MeasuringPanelView view(DCCollect::family(),
        dcDevice(QStringLiteral("D4A0000001"), QStringLiteral("Bench")), nullptr,
        PageServices::fromRegistry());
    view.core().acceptReading(dc(QStringLiteral("D4A0000001")));
    emit view.core().redraw();
    // One view is narrowed step by step, so the room is shared out anew at each width.
    for (const int width : { 1200, 1000, 800 }) {
        SCOPED_TRACE(width);
        view.resize(width, 760);
        view.show();
        QTRY_VERIFY(showsTable(view));
        QCoreApplication::processEvents();
        QTableView* list = view.listView();
        const QHeaderView* header = list->horizontalHeader();
        const QAbstractItemView* cells = list;
        bool headerCut = false;
        int excess = 0;
        for (int i = 0; i < header->count(); ++i) {
            // The width at which nothing in the column is cut: the larger of what its header and
            // its widest cell ask for.
            const int whole = std::max(header->sectionSizeHint(i), cells->sizeHintForColumn(i));
            // One missing pixel is tolerated as rounding when the width is divided; a header
            // counts as cut from two pixels short.
            headerCut = headerCut || header->sectionSize(i) < header->sectionSizeHint(i) - 1;
            // Spare room is what a column holds beyond its need, with the need taken as at least
            // 24. A column of 90 with a header of 60 and cells of 80 has 10 to spare. Starting
            // from 0, columns short of their need do not lower the result.
            excess = std::max(excess, header->sectionSize(i) - std::max(whole, 24));
        }
        // The rule binds only while some header is cut. Once all headers fit, the columns may
        // share the remaining width freely.
        if (headerCut) {
            EXPECT_LE(excess, 1) << "a column holds spare room while a header is cut";
        }
    }
}

// Every family's list, not the three-phase ones alone: cells at 13, the
// first column's text 12 in from the table's side, each later column's 12 in
// from where its column starts, headers over their cells, at both window
// widths.
TEST_F(MeasurementList, EveryFamilysCellsAndHeadersStand12InFromTheirColumns)
{
    struct Case {
        const char* name;
        const PanelFamily& family;
        QString id;
        std::function<MeasurementPtr(const QString&)> reading;
        // Left out by the cases at the usual size; only a family with its own cell size names it,
        // so it must stay the last member.
        int cellPixels = 13;
    };
    const Case cases[] = {
        { "DC", DCCollect::family(), "D4A0000001", dc },
        { "single-phase AC", SinglePhaseACCollect::family(), "A6A0000001", singlePhase },
        { "two-channel DC", MultiChannelDCCollect::family(), "D7A0000001", twoChannel },
        { "battery pack", BattCollect::family(), "D8A0000001", batteryPack },
        // The three-phase list writes its cells at 14.
        { "three-phase A8", ThreePhaseACCollect::family(ThreePhaseACCollect::Model::A8), "A8A0000001",
            threePhase, 14 },
    };
    for (const Case& c : cases) {
        MeasuringPanelView view(
            c.family, dcDevice(c.id, QStringLiteral("Bench")), nullptr, PageServices::fromRegistry());
        view.core().acceptReading(c.reading(c.id));
        emit view.core().redraw();
        for (const int width : { 1200, 800 }) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(width));
            view.resize(width, 760);
            view.show();
            QTRY_VERIFY(showsTable(view));
            QCoreApplication::processEvents();
            QTableView* list = view.listView();
            QHeaderView* header = list->horizontalHeader();
            // Cells at 13 (the family's size where it has one) under headers of 14.
            EXPECT_EQ(QFontInfo(list->font()).pixelSize(), c.cellPixels);
            // Body and header are grabbed separately, so each picture has its own origin and is
            // measured in its own widget's coordinates.
            const QImage cells = list->viewport()->grab().toImage();
            const QImage heads = header->grab().toImage();
            // The grabbed images are in device pixels while the rectangles are in logical ones;
            // the ratio lets firstInk convert between them.
            const int dpr = int(cells.devicePixelRatio());
            // Shows that the list is not scrolled sideways, so the first column really begins at
            // the left edge of both pictures.
            EXPECT_EQ(header->sectionViewportPosition(0), 0);
            for (int col : { 0, 1, 2 }) {
                const QRect box = list->visualRect(view.listModel()->index(0, col));
                // A glyph's side bearing of a pixel at most.
                const int cellInset = paneltest::firstInk(cells, box, dpr) - box.left();
                EXPECT_TRUE(cellInset == 12 || cellInset == 13) << "cell " << col << ": " << cellInset;
                const QRect head(
                    header->sectionViewportPosition(col), 0, header->sectionSize(col), header->height());
                const int headInset = paneltest::firstInk(heads, head, dpr) - head.left();
                EXPECT_TRUE(headInset == 12 || headInset == 13) << "header " << col << ": " << headInset;
            }
        }
    }
}

// The list's card as drawn, in both themes at both window widths, over its
// soft shadow: under the
// header strip (its bottom edge the text colour at 10 %, the to-top icon 20)
// the table stands 8 in from the card's sides and bottom, on the page's
// colour with rounded corners.
TEST_F(MeasurementList, TheTableStandsInARoundedBoxOnThePageColour8InFromItsCard)
{
    // The theme is shared by the whole process, so light is restored even when an assertion ends
    // the test early.
    const auto restore = qScopeGuard([] { AppTheme::setCurrentDark(false); });
    struct Case {
        const char* name;
        const PanelFamily& family;
        QString id;
        std::function<MeasurementPtr(const QString&)> reading;
        // The inset at the left and right only; the bottom is 8 for all families. The battery
        // pack's 32 less in width, centred, leaves 16 on each side.
        int side = 8;
    };
    const Case cases[] = {
        { "DC", DCCollect::family(), "D4A0000001", dc },
        { "single-phase AC", SinglePhaseACCollect::family(), "A6A0000001", singlePhase },
        { "two-channel DC", MultiChannelDCCollect::family(), "D7A0000001", twoChannel },
        // The battery pack's table is its card's width less 32, centred.
        { "battery pack", BattCollect::family(), "D8A0000001", batteryPack, 16 },
        { "three-phase A8", ThreePhaseACCollect::family(ThreePhaseACCollect::Model::A8), "A8A0000001",
            threePhase },
    };
    for (const Case& c : cases)
        for (const bool dark : { false, true })
            for (const int width : { 1200, 800 }) {
                SCOPED_TRACE(std::string(c.name) + (dark ? " dark " : " light ") + std::to_string(width));
                AppTheme::setCurrentDark(dark);
                // Taken after the theme is switched and before the view is built, so that the
                // expected colours and the drawn ones belong to the same theme.
                const AppThemeExtension& ext = AppThemeExtension::current();
                const QColor page = AppTheme::current().scaffoldBackground;
                MeasuringPanelView view(
                    c.family, dcDevice(c.id, QStringLiteral("Bench")), nullptr, PageServices::fromRegistry());
                view.core().acceptReading(c.reading(c.id));
                emit view.core().redraw();
                view.resize(width, 760);
                view.show();
                QTRY_VERIFY(showsTable(view));
                QCoreApplication::processEvents();
                QTableView* list = view.listView();
                // The card is found by its place, three parents above the table. Adding or
                // removing a wrapper widget between them makes every measurement below refer to
                // the wrong widget.
                QWidget* card = list->parentWidget()->parentWidget()->parentWidget();
                ASSERT_NE(card, nullptr);
                const QRect t(list->mapTo(card, QPoint(0, 0)), list->size());
                EXPECT_EQ(t.left(), c.side);
                // QRect's right edge is the last pixel inside, hence the 1: in a card 400 wide, a
                // table covering 8 to 391 leaves 400 - 1 - 391 = 8. The bottom is measured the
                // same way.
                EXPECT_EQ(card->width() - 1 - t.right(), c.side);
                EXPECT_EQ(card->height() - 1 - t.bottom(), 8);
                const QImage shot = card->grab().toImage();
                const int dpr = int(shot.devicePixelRatio());
                // Takes logical coordinates and reads the matching device pixel; rgb() gives an
                // opaque value that can be compared directly with the theme's colour.
                const auto at = [&](int x, int y) { return shot.pixelColor(x * dpr, y * dpr).rgb(); };
                // Below the one row: the page's colour; the bottom corner rounded off.
                EXPECT_EQ(at(t.center().x(), t.bottom() - 30), page.rgb());
                // The table's corner pixel lies outside the rounding, so something other than the
                // page colour must show there; a square corner would fail.
                EXPECT_NE(at(t.left(), t.bottom()), page.rgb());
                auto* rule = card->findChild<QWidget*>(QStringLiteral("listHeaderRule"));
                ASSERT_NE(rule, nullptr);
                EXPECT_EQ(rule->height(), 1);
                EXPECT_EQ(rule->width(), card->width());
                const QColor drawn = QColor(at(rule->x() + rule->width() / 2, rule->y()));
                // Starts as the card's background and becomes the blend: 10 % text colour over 90
                // % background, per channel. Text 0 over background 200 gives 180. All three
                // arguments are computed from the old value before setRgb replaces it.
                QColor want = ext.cardBackgroundColor;
                const double a = 0.1;
                want.setRgb(int(std::lround(ext.textColor.red() * a + want.red() * (1 - a))),
                    int(std::lround(ext.textColor.green() * a + want.green() * (1 - a))),
                    int(std::lround(ext.textColor.blue() * a + want.blue() * (1 - a))));
                // The differences of the three channels are added up, so a drawing that is off by
                // 2 in each still passes.
                EXPECT_LE(std::abs(drawn.red() - want.red()) + std::abs(drawn.green() - want.green())
                        + std::abs(drawn.blue() - want.blue()),
                    6)
                    << drawn.name().toStdString() << " for " << want.name().toStdString();
                // The card's soft shadow: just under its bottom edge the row is
                // darker than at its far edge, clear of the shadow.
                QWidget* row = card->parentWidget();
                const QImage rowShot = row->grab().toImage();
                // Halfway along the card and two pixels below its last line. The comparison pixel
                // shares this x and differs only in height, so the darker value comes from being
                // near the card.
                const QPoint under = card->geometry().bottomLeft() + QPoint(card->width() / 2, 2);
                const QColor clear(rowShot.pixel(under.x() * dpr, (row->height() - 1) * dpr));
                EXPECT_LT(QColor(rowShot.pixel(under * dpr)).lightness(), clear.lightness()) << "a shadow";
                auto* top = view.findChild<QPushButton*>(QStringLiteral("quickToTop"));
                ASSERT_NE(top, nullptr);
                EXPECT_EQ(top->iconSize(), QSize(20, 20));
            }
}

} // namespace measurement_list_test
