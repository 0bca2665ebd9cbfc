// The D8 battery-pack panel's own views under the offscreen platform, without
// peers: the page by model code, the card area (values, limit lines, alarms,
// tiles, statistics, the compact sizes), the list's fixed cell columns, the
// temperature chart with absent points, the other settings with the guarded
// series-count entry and the series page's reading of reports.
#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/panel/families/battery_pack/batt_collect_panel_logic.h"
#include "controllers/panel/families/battery_pack/series_count_model.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "models/exceed_limit.h"
#include "platform/registry.h"
#include "services/mqtt_message_service.h"
#include "support/app_look.h"
#include "support/batt_pack_fixture.h"
#include "support/coro.h"
#include "support/limit_channel.h"
#include "support/temp_storage.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "views/desktop/desktop_page_set.h"
#include "views/desktop/panels/battery_pack/batt_collect_family.h"
#include "views/desktop/panels/battery_pack/batt_collect_measurement_cards.h"
#include "views/desktop/panels/battery_pack/batt_collect_panel_desktop_page.h"
#include "views/desktop/panels/battery_pack/batt_series_settings_page.h"
#include "widgets/app_theme.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/panel/mark_note_dialog.h"
#include "widgets/panel/measurement_card.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/other_settings_page.h"
#include "widgets/panel/panel_family.h"
#include "widgets/panel/panel_top_bar.h"
#include "widgets/panel/reading_table_model.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTableView>

#include <gtest/gtest.h>

namespace batt_collect_panel_test
{

using namespace paneltest;
using testsupport::limitChannel;

namespace
{

const QString kId = testsupport::kBattPackId;

// Arguments are raw device units: cells in millivolts, total and current in hundredths,
// temperatures in tenths. The defaults therefore read 52.80 V, 1.50 A and 25.3 °C, with the second
// sensor absent. The time is taken anew at each call.
MeasurementPtr pack(qint64 cellCount, QList<qint64> cells, qint64 total = 5280, qint64 current = 150,
    qint64 temp1 = 253, qint64 temp2 = BatteryVoltageFields::kNoSensor,
    QDateTime at = QDateTime::currentDateTime())
{
    return testsupport::battPackReading(cellCount, cells, total, current, temp1, temp2, at);
}

DeviceModel device(bool online = true, QList<ExceedLimitChannel> channels = {})
{
    return testsupport::battPackDevice(online, std::move(channels));
}

// Searches the view's widget tree by type and gives null if the family built no such card area.
BattCollectMeasurementCards* cardsOf(MeasuringPanelView& view)
{
    return view.findChild<BattCollectMeasurementCards*>();
}

// With no broker, the tests hand readings to the core through acceptReading() and emit redraw()
// themselves where the views must catch up at once, instead of waiting for the panel's own
// refresh.
class BattPanel : public paneltest::OfflinePanelTest
{
};

}

// One page goes through four states in turn: no reading, a reading with alarms, the same reading
// with the device offline, and a pack without live cells. The card and grid pointers are taken
// once and must stay valid throughout.
TEST_F(BattPanel, CardsShowValuesLimitLinesAlarmsTilesAndStatistics)
{
    const PageFactory& row = *DesktopPageSet::resolve(PageKind::LivePanel, QStringLiteral("D8"));
    EXPECT_EQ(row.pageClass, "BattCollectPanelDesktopPage");
    EXPECT_EQ(row.panelFamily, &BattCollect::family());
    // limitChannel takes the name, then switch and value of the upper limit, then of the lower
    // one. Voltages are in millionths, so 52000000 is 52.0 V. The current has another scale: read
    // as millionths its limit would be -2000 A, and -2.01 A would not fall below it.
    const DeviceModel d = device(true,
        { limitChannel("总电压", true, 52000000, false, 0),
            limitChannel("单串电压", true, 3650000, true, 3000000),
            limitChannel("Current", false, 0, true, -2000000000) });
    // make() returns a bare pointer and gets no parent here, so the unique_ptr owns the page and,
    // through it, the view and cards used below.
    std::unique_ptr<QWidget> page(row.make(d, PageServices::fromRegistry(), nullptr));
    auto* batt = qobject_cast<BattCollectPanelDesktopPage*>(page.get());
    ASSERT_NE(batt, nullptr);
    MeasuringPanelView& view = *batt->panel();
    BattCollectMeasurementCards* cards = cardsOf(view);
    ASSERT_NE(cards, nullptr);
    EXPECT_TRUE(cards->showsNoData()) << "no reading yet";
    EXPECT_TRUE(view.statusText().contains("Battery Collection")) << view.statusText().toStdString();

    // The list is filled to 32 values while the reading declares 16, to show that the declared
    // count decides which cells are live.
    QList<qint64> cells(16, 3300);
    cells[2] = 3700; // cell 3 over 3.65 V
    cells[7] = 3700; // cell 8 ties with it
    cells += QList<qint64>(16, 5000); // cells 17-32: not live, never alarm
    // The total is 52.01 V, one hundredth above its limit, and the current -2.01 A, one hundredth
    // below its own.
    view.core().acceptReading(pack(16, cells, 5201, -201, 253));
    EXPECT_FALSE(cards->showsNoData());

    const MeasurementCard* total = cards->card(BattCollectMeasurementCards::TotalVoltage);
    EXPECT_EQ(total->valueText(0), "52.01");
    EXPECT_EQ(total->unitText(0), "V");
    // mid(2) skips the two characters ahead of the text, the arrow and what parts it from the
    // value. A limit that is switched off reads "关闭".
    EXPECT_EQ(total->upperText(0).mid(2), "52.0 V");
    EXPECT_EQ(total->lowerText(0).mid(2), "关闭");
    EXPECT_TRUE(total->isExceeded());
    const MeasurementCard* current = cards->card(BattCollectMeasurementCards::Current);
    EXPECT_EQ(current->valueText(0), "-2.01");
    EXPECT_TRUE(current->isExceeded()) << "the normalised English name alarms";
    EXPECT_EQ(current->lowerText(0).mid(2), "关闭") << "but is no limit line";
    EXPECT_EQ(cards->card(BattCollectMeasurementCards::Temperature1)->valueText(0), "25.3");
    // pack() was given no second temperature, so this card holds the no-sensor value. It must show
    // as dashes and never be compared with a limit as if it were a number.
    const MeasurementCard* t2 = cards->card(BattCollectMeasurementCards::Temperature2);
    EXPECT_EQ(t2->valueText(0), "--");
    EXPECT_EQ(t2->upperText(0).mid(2), "关闭");
    EXPECT_FALSE(t2->isExceeded());

    const BattCellGrid* grid = cards->grid();
    EXPECT_EQ(grid->tileText(2), "03 3.700V");
    EXPECT_TRUE(grid->tile(2).alarm);
    EXPECT_FALSE(grid->tile(0).alarm);
    // Tile 16 is cell 17, the first one past the count: its 5000 mV is neither shown nor compared
    // with the 3.65 V limit.
    EXPECT_EQ(grid->tileText(16), "17 --");
    EXPECT_FALSE(grid->tile(16).live);
    EXPECT_FALSE(grid->tile(16).alarm);
    // In order: live count, highest voltage and its cell, lowest voltage and its cell, and the
    // spread. On a tie the lower number wins: cells 3 and 8 share 3.700 V and 3 is named; of the
    // cells at 3.300 V it is cell 1. The spread is 3.700 - 3.300 = 0.400 V. Had the unused cells
    // counted, the maximum would be 5.000 V.
    EXPECT_EQ(cards->statisticsTexts(), (QStringList { "16", "3.700V", "3", "3.300V", "1", "0.400V" }));

    // Offline: no alarm anywhere, the limits still shown.
    view.core().setDevice(device(false, d.exceedLimitV2->channels));
    EXPECT_FALSE(total->isExceeded());
    EXPECT_FALSE(grid->tile(2).alarm);
    EXPECT_EQ(total->upperText(0).mid(2), "52.0 V");

    // No live cells: every tile "--", statistics 0.
    view.core().acceptReading(pack(0, cells));
    emit view.core().redraw();
    EXPECT_EQ(grid->tileText(0), "01 --");
    EXPECT_EQ(cards->statisticsTexts(), (QStringList { "0", "0.000V", "0", "0.000V", "0", "0.000V" }));
}

// The value cards' limit lines as drawn, in both themes: each arrow blue
// before its text (the text itself in the text colour at half opacity), on
// the total-voltage and current cards as on the temperature cards.
TEST_F(BattPanel, TheValueCardsLimitArrowsAreBlueInBothThemes)
{
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // Set before the view is built and, being declared first, undone after the view is
        // destroyed, so each pass draws entirely in one theme.
        testsupport::ThemedLook look(dark);
        // The default total of 52.80 V lies between 48 V and 60 V, so no alarm has a part in the
        // colours examined.
        MeasuringPanelView view(BattCollect::family(),
            device(true, { limitChannel("总电压", true, 60000000, true, 48000000) }), nullptr,
            PageServices::fromRegistry());
        view.resize(1200, 800);
        view.show();
        view.core().acceptReading(pack(16, QList<qint64>(16, 3300)));
        emit view.core().redraw();
        QCoreApplication::processEvents();
        BattCollectMeasurementCards* cards = cardsOf(view);
        ASSERT_NE(cards, nullptr);
        int lines = 0;
        for (QLabel* l : cards->findChildren<QLabel*>()) {
            // The limit labels are known by a dynamic property, not by type or name. Hidden ones
            // are left out, which works only because the view has been shown.
            if (l->property("cardRole").toString() != QLatin1String("limit") || !l->isVisible())
                continue;
            ++lines;
            const QImage shot = l->grab().toImage();
            // One pixel is enough, and both loops stop at it. Only the leftmost 14 columns are
            // searched, where the arrow stands, so nothing further right in the label can pass for
            // it. The bounds are a range, not one colour, because smoothing at the arrow's edges
            // mixes in the background.
            bool blue = false;
            for (int y = 0; y < shot.height() && !blue; ++y)
                for (int x = 0; x < std::min(shot.width(), 14) && !blue; ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    blue = c.blue() > 200 && c.red() < 90 && c.green() > 110 && c.green() < 190;
                }
            EXPECT_TRUE(blue) << l->text().toStdString();
        }
        // Four value cards with an upper and a lower line each. Without this count the loop would
        // also pass if it found no label at all.
        EXPECT_EQ(lines, 8);
    }
}

TEST_F(BattPanel, CardAreaIsCompactBelow900AndAsHighAsTheGridsEightRows)
{
    BattCollectMeasurementCards cards;
    cards.show();
    // An empty core without a device is enough, since only the sizes are examined.
    cards.refresh(MeasuringPanelBase(BattCollect::coreFamily(), std::nullopt));
    struct Case {
        int width; // of the card area; its content is 56 narrower
        // The limit of 900 applies to the content, not to the card area: 956 - 56 = 900 is still
        // the wide layout, 955 - 56 = 899 the compact one.
        bool compact;
        // The result is rounded to whole pixels. For 1224: the content is 1168, (1168 - 32) × 0.5
        // - 34 = 534, a quarter is 133.5, divided by 5.3 is 25.19, and eight rows plus 40 give
        // 241.5, so 242. Crossing the limit makes the area higher although it is narrower, 191 at
        // 956 and 221 at 955, because compact tiles are less flat (4.5 instead of 5.3) and the
        // margins smaller.
        int contentHeight;
    } cases[] = {
        // ((W − 2·16) × 0.5 − 34) / 4 / 5.3 × 8 + 40
        { 1224, false, 242 },
        // ((W − 2·8) × 0.5 − 34) / 4 / 4.5 × 8 + 40
        { 824, true, 192 },
        { 956, false, 191 },
        { 955, true, 221 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        cards.resize(c.width, 400);
        EXPECT_EQ(cards.isCompact(), c.compact);
        // A static function of the content width alone, so it must pick the compact or wide
        // formula itself and agree with isCompact() above.
        EXPECT_EQ(BattCollectMeasurementCards::contentHeightFor(c.width - 56), c.contentHeight);
    }
}

// The button row at 1200 × 800: eight pills of equal width, 10 apart in one
// row, each an icon of 20 before its label of 12 at medium weight on the
// button colour; the pause button dark grey 0xFF494949 while paused.
TEST_F(BattPanel, TheButtonRowIsEightPillsTenApartWithAnIconOf20AndALabelOf12)
{
    MeasuringPanelView view(BattCollect::family(), device(), nullptr, PageServices::fromRegistry());
    view.resize(1200, 800);
    view.show();
    QApplication::processEvents();
    const QStringList keys { "open_local_file", "save_to_file", "clear_local_data",
        "device_notification_settings", "set_sampling_rate", "pause_measurement", "mark_measurement",
        "other_settings" };
    // Takes a fresh picture of the whole view at each call, so a state changed by a click is seen,
    // and maps the button's points into it. The point at the top centre lies above icon and label,
    // where only the fill can show.
    const auto pill = [&](QAbstractButton* b, const QColor& fill) {
        const QImage shot = view.grab().toImage();
        const auto at = [&](int x, int y) { return shot.pixelColor(b->mapTo(&view, QPoint(x, y))); };
        EXPECT_EQ(at(b->width() / 2, 2).rgb(), fill.rgb()) << qPrintable(at(b->width() / 2, 2).name());
        // Ends rounded by half the height: a point 4 in from a corner lies outside.
        EXPECT_NE(at(4, 4).rgb(), fill.rgb());
        // Half the height in from the left is where the rounded end meets the straight top edge,
        // so the fill must begin to reach the top there. A larger radius would miss this point, a
        // much smaller one would fill the corner point before it.
        EXPECT_EQ(at(b->height() / 2, 3).rgb(), fill.rgb());
    };
    const AppThemeExtension& ext = AppThemeExtension::current();
    QAbstractButton* previous = nullptr;
    for (const QString& key : keys) {
        SCOPED_TRACE(key.toStdString());
        QAbstractButton* b = view.actionButton(key);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), tr_(key));
        EXPECT_FALSE(b->icon().isNull());
        EXPECT_EQ(b->iconSize(), QSize(20, 20));
        EXPECT_EQ(b->font().pixelSize(), 12);
        EXPECT_EQ(b->font().weight(), QFont::Medium);
        pill(b, ext.buttonBackgroundColor);
        if (previous) {
            EXPECT_EQ(b->y(), previous->y()) << "one row";
            // QRect::right() is the last pixel inside, x + width - 1, hence the extra 1. A button
            // at 0 with width 100 has right() 99; the next at 110 gives 110 - 99 - 1 = 10.
            EXPECT_EQ(b->x() - previous->geometry().right() - 1, 10);
            // The row's width need not divide evenly by eight, so neighbours may differ by the
            // pixel left over.
            EXPECT_LE(std::abs(b->width() - previous->width()), 1);
        }
        previous = b;
    }
    // The button keeps the key "pause_measurement" in both states; only its label and colour
    // change, so the same pointer is examined again after the click.
    QAbstractButton* pause = view.actionButton(QStringLiteral("pause_measurement"));
    pause->click();
    QApplication::processEvents();
    EXPECT_EQ(pause->text(), tr_("resume_measurement"));
    EXPECT_EQ(pause->font().pixelSize(), 12);
    pill(pause, QColor(0xFF494949));
}

// English names are longer than the Chinese ones the sizes were chosen for:
// in the smallest window no statistics label, chart toggle or list header
// loses part of its text.
TEST_F(BattPanel, LongerNamesAreNotCutInTheSmallestWindow)
{
    // Limits play no part here: the width of 800 alone puts the text under pressure.
    MeasuringPanelView view(BattCollect::family(), device(), nullptr, PageServices::fromRegistry());
    view.resize(800, 800);
    view.show();
    view.core().acceptReading(pack(16, QList<qint64>(16, 3300)));
    emit view.core().redraw();
    // Delivers the layout requests posted by the redraw; before that the widths could still be
    // those of the former texts.
    QCoreApplication::sendPostedEvents();
    int labels = 0;
    for (const QLabel* l : cardsOf(view)->findChildren<QLabel*>()) {
        // The statistics' captions are recognised by their closing full-width colon, so a changed
        // colon in a translation shows up as a wrong count below. Comparing width with sizeHint
        // asks whether the whole text fits.
        if (!l->text().endsWith(QStringLiteral("：")))
            continue;
        ++labels;
        EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
    }
    EXPECT_EQ(labels, 6);
    int toggles = 0;
    for (const QPushButton* b : view.findChildren<QPushButton*>()) {
        if (!b->objectName().startsWith(QStringLiteral("toggle_")))
            continue;
        ++toggles;
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
    }
    // One toggle each for total voltage, current and temperature; like the six captions, counted
    // so that an empty search cannot pass.
    EXPECT_EQ(toggles, 3);
    QHeaderView* header = view.listView()->horizontalHeader();
    for (int i = 0; i < header->count(); ++i)
        EXPECT_GE(header->sectionSize(i), header->sectionSizeHint(i)) << i;
}

// The first rows decide how many cell columns the list gets. Later readings and settings must
// leave that number alone, or older rows would lose cells or shift their columns.
TEST_F(BattPanel, ListKeepsTheCellColumnsOfItsFirstRowsAtFixedWidths)
{
    MeasuringPanelView view(BattCollect::family(), device(), nullptr, PageServices::fromRegistry());
    view.resize(1200, 800);
    view.show();
    ReadingTableModel* list = view.listModel();
    view.core().acceptReading(pack(16, QList<qint64>(16, 3300)));
    emit view.core().redraw();
    // Five columns before the cells, then one for each cell, then three after them. Cell n is
    // therefore column 5 + n - 1: C01 is 5 and C16 is 20.
    ASSERT_EQ(list->columnCount(), 5 + 16 + 3);
    EXPECT_EQ(list->headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(), "C01");
    EXPECT_EQ(list->headerData(20, Qt::Horizontal, Qt::DisplayRole).toString(), "C16");
    QHeaderView* header = view.listView()->horizontalHeader();
    // The family's widths, widened only where a header would be cut.
    const int widths[] = { 70, 85, 85, 85, 85, 55 };
    // The sixth width, 55, is that of the first cell column. For it the expected size is 55 + 12 =
    // 67, or the header's own size hint if that is larger.
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(header->sectionSize(i), std::max(widths[i] + 12, header->sectionSizeHint(i)));
    }
    // Each width and the 12 before its content.
    EXPECT_EQ(header->sectionSize(0), 70 + 12);
    EXPECT_EQ(view.listView()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(view.listView()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    // Eight cells from now on, and new settings from the other-settings page:
    // the 16 columns stay, cells 9-16 of the new rows read "--".
    view.core().acceptReading(pack(8, QList<qint64>(8, 3250), 2600, -250));
    // New settings reach the list through the view here, as from the settings page, and are a
    // second occasion on which the columns could wrongly be rebuilt for 8 cells.
    view.applySettings(view.core().settings().copyWith({ .markWithoutNote = true }));
    emit view.core().redraw();
    ASSERT_EQ(list->columnCount(), 24);
    // Row 0 is the newest reading. Column 5 + 7 is cell 8, its last live one, and column 5 + 8 is
    // cell 9, which this reading no longer has.
    EXPECT_EQ(list->data(list->index(0, 5 + 7), Qt::DisplayRole).toString(), "3.25");
    EXPECT_EQ(list->data(list->index(0, 5 + 8), Qt::DisplayRole).toString(), "--");
    EXPECT_EQ(list->data(list->index(0, 2), Qt::DisplayRole).toString(), "-2.50");
    EXPECT_EQ(list->data(list->index(0, 4), Qt::DisplayRole).toString(), "--");
    // The copied text follows the reading's own count, not the columns: eight voltages and no
    // dashes for cells 9 to 16. An absent sensor does appear as dashes, with its unit.
    EXPECT_TRUE(
        list->copyText(0).endsWith(",Pack A[D8B1000001],总电压:26.00V,电流:-2.50A,温度1:25.3°C,温度2:--°C,"
                                   "单串电压:3.25,3.25,3.25,3.25,3.25,3.25,3.25,3.25V,备注:"))
        << list->copyText(0).toStdString();

    // A list made while only marked rows show and none is marked builds no
    // columns yet; its first rows then take the newest entry's count, and a
    // count of 0 gives all 32 cell columns.
    DeviceModel d = device();
    MeasuringPanelView marked(BattCollect::family(), d, nullptr, PageServices::fromRegistry());
    // Set before the first reading, so the list never sees a row it may show and its columns stay
    // undecided.
    marked.core().setSettings(
        marked.core().settings().copyWith({ .markWithoutNote = true, .listOnlyMarked = true }));
    marked.core().acceptReading(pack(4, QList<qint64>(4, 3300)));
    emit marked.core().redraw();
    EXPECT_EQ(marked.listModel()->rowCount(), 0);
    // This reading becomes the newest and is the one marked. The 4-cell reading before it stays
    // unmarked, so had the columns been fixed by it, there would be 12 and not 40.
    marked.core().acceptReading(pack(0, {}));
    // Marking takes two steps, begin and then complete with the note; an empty note is accepted
    // and the row counts as marked.
    ASSERT_EQ(marked.core().beginMark(), MeasuringPanelBase::MarkStart::Started);
    marked.core().completeMark(QString());
    emit marked.core().redraw();
    ASSERT_EQ(marked.listModel()->rowCount(), 1);
    EXPECT_EQ(marked.listModel()->columnCount(), 5 + 32 + 3);
    EXPECT_EQ(marked.listModel()->data(marked.listModel()->index(0, 5), Qt::DisplayRole).toString(), "--");
    // With no live cell the voltage field is empty between its name and its unit, though the table
    // shows dashes in all 32 columns.
    EXPECT_TRUE(marked.listModel()->copyText(0).contains("°C,单串电压:V,备注:"));
}

// The many cell columns are in a smaller type than the rest of the row, and
// the mark dialog sets its cell-count line, the heading of the cells, in bold.
TEST_F(BattPanel, CellColumnsAreInASmallerTypeAndTheMarkDialogsCellCountLineIsBold)
{
    MeasuringPanelView view(BattCollect::family(), device(), nullptr, PageServices::fromRegistry());
    view.resize(1200, 800);
    view.show();
    view.core().acceptReading(pack(4, QList<qint64>(4, 3300)));
    emit view.core().redraw();
    ReadingTableModel* list = view.listModel();
    ASSERT_EQ(list->columnCount(), 5 + 4 + 3);
    // QFontInfo gives the size really used. A font set in points reports -1 for its own
    // pixelSize(), which would make the comparison below meaningless.
    const int rowPixels = QFontInfo(view.listView()->font()).pixelSize();
    for (int c = 0; c < list->columnCount(); ++c) {
        SCOPED_TRACE(list->columns()[c].key.toStdString());
        // The model gives a font only for the cell columns, here 5 to 8. Elsewhere the value must
        // be invalid, so that the view's own font stays in force.
        const QVariant font = list->index(0, c).data(Qt::FontRole);
        if (c >= 5 && c < 9) {
            ASSERT_TRUE(font.canConvert<QFont>());
            EXPECT_LT(QFontInfo(font.value<QFont>()).pixelSize(), rowPixels);
        } else {
            EXPECT_FALSE(font.isValid());
        }
    }

    view.markMeasurement();
    MarkNoteDialog* dialog = nullptr;
    // The dialog is looked for below the window, and repeatedly, so the test does not depend on
    // its being there as soon as the call returns.
    QTRY_VERIFY((dialog = view.window()->findChild<MarkNoteDialog*>()) != nullptr);
    auto* count = dialog->findChild<QLabel*>(QStringLiteral("markLine4"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text(), "Cell Voltages (4)");
    EXPECT_TRUE(count->font().bold());
    // Lines on either side of the heading, to show that bold is not simply set for the whole
    // dialog.
    for (const char* other : { "markLine0", "markLine5" }) {
        auto* line = dialog->findChild<QLabel*>(QString::fromLatin1(other));
        ASSERT_NE(line, nullptr) << other;
        EXPECT_FALSE(line->font().bold()) << other;
    }
    // Closes the dialog without a mark, so it is not left open when the view goes out of scope.
    dialog->reject();
}

TEST_F(BattPanel, TemperatureChartDrawsOnlyConnectedSensorsWithOneDecimal)
{
    MeasuringPanelView view(BattCollect::family(), device(), nullptr, PageServices::fromRegistry());
    view.resize(1200, 800);
    view.show();
    EXPECT_EQ(view.toggleKeys(), (QStringList { "total_voltage", "current", "temperature" }));
    // Ten seconds back, so the four readings, one second apart, all lie in the past.
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-10);
    // The first sensor is absent throughout, while the second rises from 25.1 to 25.4 °C. The
    // cells are left empty, as the chart does not draw them.
    for (int i = 0; i < 4; ++i)
        view.core().acceptReading(
            pack(16, {}, 5280 + i, 150, BatteryVoltageFields::kNoSensor, 251 + i, t0.addSecs(i)));
    emit view.core().redraw();
    TimeSeriesChart* chart = view.chart();
    // Zoomed on purpose before the switch; otherwise the factor of 1.0 afterwards would prove
    // nothing.
    chart->zoomBy(0.5);
    view.selectChannel(BattCollect::Temperatures);
    EXPECT_DOUBLE_EQ(chart->zoomFactor(), 1.0) << "another quantity starts unzoomed";
    // The absent sensor keeps its series, only without points, so index 1 is the second sensor
    // whether or not the first is connected. Drawing the no-sensor value as a temperature would
    // distort the scale.
    ASSERT_EQ(chart->seriesCount(), 2);
    EXPECT_EQ(chart->pointCount(0), 0) << "temperature 1 not connected";
    EXPECT_EQ(chart->pointCount(1), 4);
    EXPECT_EQ(chart->seriesName(1), "Temp 2");
    EXPECT_EQ(chart->axisMin(), t0) << "the total voltage's span";
    // Close to the right edge, so the newest points are picked. The pattern ends after one digit,
    // so a second decimal would fail it.
    chart->showTrackballAt(chart->width() * 0.99);
    ASSERT_TRUE(chart->trackballVisible());
    EXPECT_TRUE(chart->trackballText().contains(QRegularExpression("\nTemp 2: 25\\.\\d$")))
        << chart->trackballText().toStdString();

    // Both sensors off: "no_data" for the temperatures, the voltage drawn.
    view.core().clearLocalData();
    view.core().acceptReading(
        pack(16, {}, 5280, 150, BatteryVoltageFields::kNoSensor, BatteryVoltageFields::kNoSensor));
    emit view.core().redraw();
    EXPECT_TRUE(chart->isEmpty());
    view.selectChannel(BattCollect::TotalVoltage);
    EXPECT_FALSE(chart->isEmpty());
}

TEST_F(BattPanel, OtherSettingsGuardTheSeriesPageWhichShowsFourUntilTheDeviceReports)
{
    // Put in place before any view is built, since PageServices::fromRegistry() reads the registry
    // when called. The registry owns the service; the bare pointer is kept to feed in reports.
    auto* mqtt = Registry::instance().put(std::make_unique<MqttMessageService>());
    RecordingRouter router;
    DeviceModel shared = device();
    // Shared without allowControl: the entry is listed all the same, and the refusal comes only on
    // activation, as a toast with the settings page left in place.
    shared.isShared = true;
    MeasuringPanelView view(BattCollect::family(), shared, nullptr, PageServices::fromRegistry());
    view.openOtherSettings();
    auto* settings = qobject_cast<OtherSettingsPage*>(view.currentSubPage());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->entryKeys(),
        (QStringList {
            "set_series_count", "mark_without_remark", "list_show_marked_only", "firmware_update" }));
    settings->activate(QStringLiteral("set_series_count"));
    EXPECT_EQ(view.currentSubPage(), settings);
    EXPECT_EQ(toasts.texts(), QStringList { tr_("device_share_permission_denied") });
    settings->toggle(QStringLiteral("mark_without_remark"), true);
    EXPECT_TRUE(view.core().settings().markWithoutNote) << "a view option, not guarded";

    shared.allowControl = true;
    // A second view, because the first was built with the device as it was before control was
    // allowed.
    MeasuringPanelView allowed(BattCollect::family(), shared, nullptr, PageServices::fromRegistry());
    allowed.openOtherSettings();
    qobject_cast<OtherSettingsPage*>(allowed.currentSubPage())->activate(QStringLiteral("set_series_count"));
    auto* series = qobject_cast<BattSeriesSettingsPage*>(allowed.currentSubPage());
    ASSERT_NE(series, nullptr);
    // 4 is the page's start value, shown until a valid report arrives.
    EXPECT_EQ(series->seriesCount(), 4);
    EXPECT_EQ(series->titleText(), "Current series count: 4");
    EXPECT_EQ(series->confirmButton()->text(), "Confirm");

    // An invalid QVariant leaves the "series" key out altogether, which gives a report of the
    // right type but without a count.
    auto report = [&](QVariant n) {
        QVariantMap m { { QStringLiteral("type"), QStringLiteral("seriesCount") } };
        if (n.isValid())
            m.insert(QStringLiteral("series"), n);
        mqtt->getParameterStream(kId)->add(m);
    };
    // Counts outside 1 to 32 and a report without one are to be passed over. The valid 12 comes
    // last, so waiting for it also waits until the others have been handled.
    report(0);
    report(40);
    report(QVariant());
    report(12);
    ASSERT_TRUE(testsupport::waitUntil([&] { return series->seriesCount() == 12; }));
    EXPECT_EQ(series->slider()->value(), 12);
    // 33 is one past the upper bound and 1 is the lower bound itself, so both edges are met
    // exactly.
    report(33);
    report(1);
    ASSERT_TRUE(testsupport::waitUntil([&] { return series->seriesCount() == 1; })) << "33 ignored, 1 taken";
    // The slider's value is rounded to a whole count, 7.6 to 8. Unlike a report, which is ignored
    // when out of range, a slider value is clamped, so 99 becomes 32.
    series->onSeriesChanged(7.6);
    EXPECT_EQ(series->seriesCount(), 8);
    series->onSeriesChanged(99);
    EXPECT_EQ(series->seriesCount(), 32);

    // The broker down: nothing leaves, and the page waits as for a silent
    // device, ending in the time-out's toast.
    toasts.toasts.clear();
    // Shortened before the confirm, so that this wait already runs with it; the 5000 ms allowed
    // below leave ample room on a slow machine.
    series->model()->setTimeoutMs(300);
    series->onConfirm();
    EXPECT_TRUE(series->isWaiting());
    // The failed sending must not show as an error of its own: until the time-out the user sees
    // only the waiting page.
    EXPECT_TRUE(toasts.texts().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!series->isWaiting(), 5000);
    EXPECT_EQ(toasts.texts(), QStringList { tr_("set_timeout") });

    // The top bar is used while the series page is open; the cloud page must still become the
    // current one.
    allowed.topBar()->findChild<QPushButton*>(QStringLiteral("cloudData"))->click();
    ASSERT_NE(allowed.currentSubPage(), nullptr);
    EXPECT_EQ(allowed.currentSubPage()->objectName(), "BattCollectCloudDataDesktopPage");
}

} // namespace batt_collect_panel_test
