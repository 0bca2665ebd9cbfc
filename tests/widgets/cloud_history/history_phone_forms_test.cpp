// The phone's forms of the history pieces, offscreen at 375 x 812: every
// family's record list after a query (no header line of its own, the
// phone's column widths with the 8 units between columns and at the edges,
// its stripes, its least width and the last column's header; a text too
// long for its column wrapped, never cut with an ellipsis), and the query
// card's picture in both themes, its placeholder and the quick button's
// place after the interval help.
#include "../../controllers/cloud_history/history_test_rows.h"
#include "controllers/cloud_history/cloud_history_controller.h"
#include "controllers/page_services.h"
#include "phone_history_page_fixture.h"
#include "platform/orientation.h"
#include "platform/screen_util.h"
#include "support/history_env.h"
#include "translations/app_translations.h"
#include "utils/families/family_pages.h"
#include "views/desktop/desktop_page_set.h"
#include "views/mobile/mobile_page_set.h"
#include "widgets/app_theme.h"
#include "widgets/cloud_history/cloud_history_mobile_page.h"
#include "widgets/cloud_history/cloud_history_page_base.h"
#include "widgets/cloud_history/history_list_section.h"
#include "widgets/cloud_history/history_mobile_statistics.h"
#include "widgets/cloud_history/history_query_card.h"
#include "widgets/cloud_history/history_table_model.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <gtest/gtest.h>

#include <vector>

namespace history_phone_forms_test
{

using testsupport::waitUntil;

namespace
{

const QDateTime kEnd(QDate(2026, 3, 2), QTime(12, 0));

class HistoryPhoneFormsTest : public phone_history_page_fixture::PhoneHistoryPageTest
{
protected:
    // The family's phone page of the device, shown at the phone's size.
    std::unique_ptr<CloudHistoryMobilePage> open(const QString& id, const QString& name)
    {
        const PageFactory* f = MobilePageSet::pages().resolve(PageKind::History, id.left(2));
        if (!f)
            return nullptr;
        std::unique_ptr<QWidget> widget(f->make(env.device(id, name), PageServices::fromRegistry(), nullptr));
        auto* page = qobject_cast<CloudHistoryMobilePage*>(widget.get());
        if (!page)
            return nullptr;
        widget.release();
        std::unique_ptr<CloudHistoryMobilePage> owned(page);
        owned->resize(375, 812);
        owned->show();
        return owned;
    }
};

std::vector<int> repeated(int width, int count)
{
    return std::vector<int>(size_t(count), width);
}

std::vector<int> joined(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

}

TEST_F(HistoryPhoneFormsTest, EachFamilysListHasThePhonesWidthsStripesAndLeastWidth)
{
    const std::vector<int> a8 = joined({ { 100 }, repeated(70, 6), repeated(75, 3), { 80 }, repeated(75, 3),
        { 80 }, repeated(75, 4), repeated(140, 4), { 120 }, repeated(140, 3), { 95, 120, 150 } });
    const std::vector<int> a9 = joined(
        { { 100 }, repeated(70, 6), { 85 }, repeated(75, 3), { 80 }, repeated(75, 3), { 80, 75, 85, 85, 85 },
            repeated(75, 3), repeated(140, 4), { 120 }, repeated(140, 3), { 95, 120, 150 } });
    const std::vector<int> d8 = joined({ { 120, 80, 80, 80, 80 }, repeated(52, 32), { 95, 120, 160 } });
    const struct {
        const char* id;
        std::vector<int> widths; // of every column, shown or not
        int least;
        const char* lastKey;
    } cases[] = {
        { "D4A1000001", { 120, 75, 85, 75, 120, 110, 95, 150, 200 }, 1100, "remarks" },
        { "D3A1000001", { 120, 90, 95, 150, 200 }, 703, "remarks" },
        { "D7A1000001", { 100, 80, 80, 90, 95, 95, 80, 80, 90, 95, 95, 95, 140, 200 }, 2120, "remarks" },
        { "A6A1000001", { 100, 80, 80, 100, 100, 90, 70, 90, 95, 140, 200 }, 1800, "remarks" },
        { "A8A1000001", a8, 3000, "device_remarks" },
        { "A9A1000001", a9, 3400, "device_remarks" },
        { "E6A1000001", { 120, 85, 85, 95, 150, 200 }, 900, "remarks" },
        { "E5A1000001", { 120, 85, 85, 95, 150, 200 }, 900, "remarks" },
        { "H5A1000001", { 120, 100, 95, 150, 200 }, 713, "remarks" },
        { "H4A1000001", { 120, 100, 95, 150, 200 }, 713, "remarks" },
        { "D8B1000001", d8, 2871, "remarks" },
        { "D9A1000001", { 110, 90, 90, 90, 130, 160 }, 700, "remarks" },
    };
    const QString longName = QStringLiteral("The bench by the north window of the lab");
    for (const auto& c : cases) {
        const QString id = QString::fromLatin1(c.id);
        SCOPED_TRACE(c.id);
        env.setRecords(id, 6, 60, kEnd);
        auto page = open(id, longName);
        ASSERT_TRUE(page);
        ASSERT_TRUE(query(*page));
        page->setDisplayMode(1);
        HistoryListSection* list = page->listSection();
        QTableView* table = list->table();
        ASSERT_TRUE(waitUntil([&] { return table->isVisible() && table->model()->rowCount() == 6; }));

        // No header line: the control bar carries its actions.
        EXPECT_EQ(list->form(), HistoryListSection::Form::Phone);
        EXPECT_FALSE(list->findChild<QWidget*>(QStringLiteral("historyListHeader")));
        EXPECT_FALSE(list->button(QStringLiteral("save_to_file")));

        // Each shown column its width and the space after it; the last also
        // the two edges, or what the least width leaves it.
        QHeaderView* head = table->horizontalHeader();
        ASSERT_EQ(size_t(head->count()), c.widths.size());
        std::vector<int> shown;
        for (int i = 0; i < head->count(); ++i)
            if (!head->isSectionHidden(i))
                shown.push_back(i);
        int natural = 8;
        for (int i : shown) {
            natural += c.widths[size_t(i)] + 8;
            if (i != shown.back())
                EXPECT_EQ(head->sectionSize(i), c.widths[size_t(i)] + 8) << "column " << i;
        }
        EXPECT_EQ(list->tableWidth(), std::max(natural, c.least));
        EXPECT_GE(head->sectionSize(shown.back()), c.widths.back() + 16);
        EXPECT_EQ(table->model()->headerData(shown.back(), Qt::Horizontal).toString(),
            tr_(QString::fromLatin1(c.lastKey)));

        // Unmarked rows: the text colour at 10 % on even positions, 20 % on odd.
        const QAbstractItemModel* model = list->model();
        for (int row = 0; row < 6; ++row) {
            if (model->index(row, 0).data(HistoryTableModel::MarkedRole).toBool())
                continue;
            const auto colour = model->index(row, 0).data(Qt::BackgroundRole).value<QColor>();
            EXPECT_NEAR(colour.alphaF(), row % 2 == 0 ? 0.10 : 0.20, 0.01) << "row " << row;
        }
        // The name is not cut short.
        EXPECT_EQ(table->textElideMode(), Qt::ElideNone);
        EXPECT_TRUE(table->wordWrap());
        // The query card and its picture stay on the screen.
        HistoryQueryCard* card = page->queryCard();
        ASSERT_TRUE(card->picture());
        EXPECT_LE(card->picture()->mapTo(page.get(), QPoint(card->picture()->width(), 0)).x(), 375);
        EXPECT_LE(card->mapTo(page.get(), QPoint(card->width(), 0)).x(), 375);
    }
}

// The single-voltage list's panel has no margin: as wide as its table's
// least width (703) at the phone's 375, at the left, and scrolled sideways as
// a whole; the DC's stands 16 in, its table scrolling inside it.
TEST_F(HistoryPhoneFormsTest, TheSingleVoltageListPanelScrollsSidewaysWithoutAMargin)
{
    for (const char* id : { "D3A1000001", "D4A1000001" }) {
        SCOPED_TRACE(id);
        const bool bare = QByteArray(id) == "D3A1000001";
        env.setRecords(QString::fromLatin1(id), 4, 60, kEnd);
        auto page = open(QString::fromLatin1(id), QStringLiteral("Bench"));
        ASSERT_TRUE(page);
        ASSERT_TRUE(query(*page));
        page->setDisplayMode(1);
        HistoryListSection* list = page->listSection();
        ASSERT_TRUE(waitUntil([&] { return list->table()->isVisible(); }));
        QWidget* body = list->body();
        const QPoint at = body->mapTo(list, QPoint());
        auto* sideways = list->findChild<QScrollArea*>(QStringLiteral("historyListSideways"));
        if (bare) {
            ASSERT_TRUE(sideways);
            EXPECT_EQ(at, QPoint(0, 0));
            EXPECT_EQ(body->width(), ScreenUtil::wPx(703));
            EXPECT_GT(sideways->horizontalScrollBar()->maximum(), 0);
            // The table fits its panel but for its own upright scroll bar.
            EXPECT_LE(
                list->table()->horizontalScrollBar()->maximum(), list->table()->verticalScrollBar()->width());
            EXPECT_GE(body->height(), list->height() - sideways->horizontalScrollBar()->height());
        } else {
            EXPECT_FALSE(sideways);
            EXPECT_EQ(at, QPoint(ScreenUtil::wPx(16), ScreenUtil::wPx(16)));
            EXPECT_EQ(body->width(), list->width() - 2 * ScreenUtil::wPx(16));
        }
    }
}

// The phone's rows hold a text wider than its column on a second line: the
// time stamp (120 units) and a long name read whole, where the desktop's
// table would cut them.
TEST_F(HistoryPhoneFormsTest, ATextWiderThanItsColumnGoesOnInItsRowsSecondLine)
{
    const QString id = QStringLiteral("D4A1000001");
    env.setRecords(id, 2, 60, kEnd);
    auto page = open(id, QStringLiteral("Bench north window"));
    ASSERT_TRUE(page);
    ASSERT_TRUE(query(*page));
    page->setDisplayMode(1);
    QTableView* table = page->listSection()->table();
    ASSERT_TRUE(waitUntil([&] { return table->isVisible() && table->model()->rowCount() == 2; }));
    const QFontMetrics metrics(table->font());
    const QString time = table->model()->index(0, 0).data().toString();
    ASSERT_GT(metrics.horizontalAdvance(time), table->columnWidth(0));
    // Two lines of text fit the row.
    EXPECT_GE(table->rowHeight(0), 2 * metrics.height());
    // Drawn, the cell has ink in its top third and in its bottom third: two
    // lines (one centred line reaches neither).
    const QRect cell = table->visualRect(table->model()->index(0, 0));
    QImage image(table->viewport()->size(), QImage::Format_ARGB32);
    table->viewport()->render(&image);
    const QRgb background = image.pixel(cell.right() - 2, cell.top() + 2);
    const auto inked = [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = cell.left(); x < cell.right() - 2; ++x)
                if (image.pixel(x, y) != background)
                    return true;
        return false;
    };
    const int third = cell.height() / 3;
    EXPECT_TRUE(inked(cell.top(), cell.top() + third));
    EXPECT_TRUE(inked(cell.bottom() - third, cell.bottom()));
}

// A cell's text breaks at its spaces; a word wider than its column is set
// smaller (to 70 %) rather than broken inside it, and only a word still too
// wide is broken.
TEST_F(HistoryPhoneFormsTest, AWordWiderThanItsColumnIsSetSmallerRatherThanBroken)
{
    QFont font;
    font.setPixelSize(14);
    const auto px = [](const QFont& f) { return f.pixelSize(); };
    const struct {
        const char* text;
        int width;
        QStringList lines;
        bool smaller;
    } cases[] = {
        { "Disconnected", 80, { "Disconnected" }, true },
        { "2026-03-02 12:00:00", 112, { "2026-03-02", "12:00:00" }, false },
        { "Bench north window", 100, { "Bench north", "window" }, false },
        { "20.5", 80, { "20.5" }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto shaped = HistoryListSection::phoneCellText(QString::fromLatin1(c.text), font, c.width);
        EXPECT_EQ(shaped.lines, c.lines);
        EXPECT_EQ(px(shaped.font) < 14, c.smaller);
        EXPECT_GE(px(shaped.font), 10);
        for (const QString& line : shaped.lines)
            EXPECT_LE(QFontMetricsF(shaped.font).horizontalAdvance(line), c.width);
    }
    // A word too wide even at 70 %: broken, at that size.
    const auto url
        = HistoryListSection::phoneCellText(QStringLiteral("https://example.com/a/b/c/d"), font, 60);
    EXPECT_GT(url.lines.size(), 1);
    EXPECT_EQ(px(url.font), 10);

    // The E5 list's unplugged probe in its 85-unit column reads on one line.
    const QString id = QStringLiteral("E5A1000001");
    env.replyOnce("/v2/history/period",
        historytest::periodBody(historytest::Json::array({ "time", "temp1_value", "temp2_value", "sign" }),
            historytest::Json::array(
                { historytest::Json::array({ "2026-03-02 11:30:00", 3000000000LL, 20040, nullptr }) })));
    auto page = open(id, QStringLiteral("Bench"));
    ASSERT_TRUE(page);
    ASSERT_TRUE(query(*page));
    page->setDisplayMode(1);
    QTableView* table = page->listSection()->table();
    ASSERT_TRUE(waitUntil([&] { return table->isVisible() && table->model()->rowCount() == 1; }));
    const QModelIndex cell = table->model()->index(0, 1);
    ASSERT_EQ(cell.data().toString(), tr_("disconnected"));
    QStyleOptionViewItem option;
    option.initFrom(table->viewport());
    option.font = table->font();
    option.rect = table->visualRect(cell);
    option.text = cell.data().toString();
    option.features |= QStyleOptionViewItem::HasDisplay;
    const QRect place = table->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, table);
    ASSERT_GT(place.width(), table->columnWidth(1) / 2) << place.width() << " of " << option.rect.width();
    EXPECT_EQ(HistoryListSection::phoneCellText(cell.data().toString(), table->font(), place.width()).lines,
        QStringList { tr_("disconnected") });
}

// The phone's box of the table and its statistics card have a light
// shadow: black at about 10 %, 2 down, fading out over 4 px; the page shows
// through further out.
TEST_F(HistoryPhoneFormsTest, ThePhonesListBoxAndStatisticsCardCastALightShadow)
{
    const QString id = QStringLiteral("D4A1000001");
    env.setRecords(id, 3, 60, kEnd);
    auto page = open(id, QStringLiteral("Bench"));
    ASSERT_TRUE(page);
    ASSERT_TRUE(query(*page));
    page->setDisplayMode(1);
    HistoryListSection* list = page->listSection();
    ASSERT_TRUE(waitUntil([&] { return list->table()->isVisible(); }));
    const QImage image = list->grab().toImage();
    const QRect box = list->body()->geometry();
    const int x = box.center().x();
    const QColor under(image.pixel(x, box.bottom() + 2));
    const QColor page_(image.pixel(x, box.bottom() + 10));
    // Darker just under the box, by a few per cent of black.
    EXPECT_LT(under.lightness(), page_.lightness() - 8);
    EXPECT_GT(under.lightness(), page_.lightness() - 60);
    // Above the box less of it shows than under it (it falls 2 down).
    const QColor over(image.pixel(x, box.top() - 3));
    EXPECT_GT(over.lightness(), under.lightness());

    // The statistics card, on the page's rows.
    QWidget* rows = page->pageScroll()->widget();
    QWidget* card = page->ownStatistics();
    ASSERT_TRUE(card && card->isVisible());
    const QImage onRows = rows->grab().toImage();
    const QRect c = card->geometry();
    const QColor belowCard(onRows.pixel(c.center().x(), c.bottom() + 2));
    const QColor clear(onRows.pixel(c.center().x(), c.bottom() + 7));
    EXPECT_LT(belowCard.lightness(), clear.lightness() - 8);
}

// Drawn, the rows show their stripes (the phone's: the text colour at 10 %
// on even rows and 20 % on odd ones) and a marked row its light green, on
// the phone's list and on the desktop's alike.
TEST_F(HistoryPhoneFormsTest, TheRowsAreDrawnStripedAndAMarkedRowGreen)
{
    const QString id = QStringLiteral("D4A1000001");
    env.setRecords(id, 8, 60, kEnd);
    for (const bool phone : { true, false }) {
        SCOPED_TRACE(phone ? "phone" : "desktop");
        std::unique_ptr<CloudHistoryPageBase> page;
        if (phone) {
            page = open(id, QStringLiteral("Bench"));
        } else {
            const PageFactory* f = DesktopPageSet::pages().resolve(PageKind::History, id.left(2));
            ASSERT_TRUE(f);
            page.reset(qobject_cast<CloudHistoryPageBase*>(
                f->make(env.device(id, QStringLiteral("Bench")), PageServices::fromRegistry(), nullptr)));
            ASSERT_TRUE(page);
            page->resize(1400, 900);
            page->show();
        }
        ASSERT_TRUE(page);
        page->controller().setStartTime(kEnd.addSecs(-3600));
        page->controller().setEndTime(kEnd);
        QSignalSpy done(&page->controller(), &CloudHistoryController::dataVersionChanged);
        page->queryCard()->button(QStringLiteral("query_data"))->click();
        ASSERT_TRUE(done.wait(10000));
        if (auto* mobile = qobject_cast<CloudHistoryMobilePage*>(page.get()))
            mobile->setDisplayMode(1);
        QTableView* table = page->listSection()->table();
        ASSERT_TRUE(waitUntil([&] { return table->isVisible() && table->model()->rowCount() == 8; }));
        const QColor ground = Qt::white;
        QImage image(table->viewport()->size(), QImage::Format_ARGB32);
        image.fill(ground);
        table->viewport()->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const auto at = [&](int row) {
            // The end of the first column: no text there.
            const QRect cell = table->visualRect(table->model()->index(row, 0));
            return QColor(image.pixel(cell.right() - 2, cell.top() + 2));
        };
        int marked = 0;
        QColor stripes[2];
        for (int row = 0; row < 8; ++row) {
            if (table->model()->index(row, 0).data(HistoryTableModel::MarkedRole).toBool()) {
                EXPECT_EQ(at(row), QColor(0xFFB2FF59)) << row;
                ++marked;
                continue;
            }
            const QColor c = at(row);
            EXPECT_LT(c.lightness(), ground.lightness()) << row;
            if (stripes[row % 2].isValid())
                EXPECT_EQ(c, stripes[row % 2]) << row;
            stripes[row % 2] = c;
        }
        EXPECT_GT(marked, 0);
        ASSERT_TRUE(stripes[0].isValid() && stripes[1].isValid());
        // The odd rows the darker.
        EXPECT_LT(stripes[1].lightness(), stripes[0].lightness());
    }
}

// The phone's card: the marked-only line, then (where the family has it)
// the energy line, then the interval help and the quick button; each box
// after its label.
TEST_F(HistoryPhoneFormsTest, TheCardsBoxesFollowTheirLabelsTheEnergyLineAboveTheHelp)
{
    for (const char* id : { "D4A1000001", "D7A1000001", "A6A1000001", "A8A1000001", "A9A1000001" }) {
        SCOPED_TRACE(id);
        auto page = open(QString::fromLatin1(id), QStringLiteral("Bench"));
        ASSERT_TRUE(page);
        HistoryQueryCard* card = page->queryCard();
        QList<QCheckBox*> boxes { card->markedOnly() };
        if (QCheckBox* energy = card->energyByTime())
            boxes << energy;
        EXPECT_EQ(boxes.size() == 2, QByteArray(id).left(2) != "D4");
        int below = 0;
        for (QCheckBox* box : boxes) {
            QStyleOptionButton option;
            option.initFrom(box);
            option.text = box->text();
            const QRect mark = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
            const QRect text = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
            EXPECT_GT(mark.left(), text.left()) << box->text().toStdString();
            // Each line under the one before it, all above the help, and
            // each from the fields' edge.
            EXPECT_LE(box->mapTo(card, QPoint(0, 0)).x(), card->startField()->mapTo(card, QPoint(0, 0)).x());
            const int top = box->mapTo(card, QPoint(0, 0)).y();
            EXPECT_GT(top, below);
            below = top;
        }
        EXPECT_GT(card->intervalHelp()->mapTo(card, QPoint(0, 0)).y(), below);
    }
}

// The picture: the packaged image fitted into its square, at 70 % in the
// dark theme; an image that cannot be read, the same grey box in either.
TEST_F(HistoryPhoneFormsTest, TheQueryCardsPictureFadesInTheDarkAndHasAPlaceholder)
{
    const QImage light = HistoryQueryCard::pictureOf(HistoryQueryCard::kPicturePath, false, 100).toImage();
    const QImage dark = HistoryQueryCard::pictureOf(HistoryQueryCard::kPicturePath, true, 100).toImage();
    ASSERT_EQ(light.size(), QSize(100, 100));
    // Inside the cloud: opaque in the light theme, 70 % of that in the dark.
    const QPoint inside(60, 45);
    EXPECT_EQ(qAlpha(light.pixel(inside)), 255);
    EXPECT_NEAR(qAlpha(dark.pixel(inside)), 0.7 * 255, 2);
    // Outside it the image is clear: no box behind it.
    EXPECT_EQ(qAlpha(light.pixel(2, 2)), 0);
    for (bool isDark : { false, true }) {
        const QImage missing
            = HistoryQueryCard::pictureOf(QStringLiteral(":/no/such.png"), isDark, 100).toImage();
        EXPECT_EQ(QColor(missing.pixel(50, 4)), QColor(0xFFE0E0E0)) << isDark;
        EXPECT_NE(missing.pixel(50, 50), missing.pixel(50, 4)) << isDark; // the mark
    }

    // The phone's card shows it at the right of its fields, and its quick
    // button stands 20 after the interval help rather than at the row's end.
    const QString id = QStringLiteral("D4A1000001");
    auto page = open(id, QStringLiteral("Bench"));
    ASSERT_TRUE(page);
    HistoryQueryCard* card = page->queryCard();
    QLabel* picture = card->picture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), QSize(ScreenUtil::wPx(100), ScreenUtil::wPx(100)));
    EXPECT_EQ(picture->pixmap().toImage(),
        HistoryQueryCard::pictureOf(HistoryQueryCard::kPicturePath, false, ScreenUtil::wPx(100)).toImage());
    EXPECT_GE(picture->mapTo(card, QPoint(0, 0)).x(),
        card->startField()->mapTo(card, QPoint(card->startField()->width(), 0)).x() + ScreenUtil::wPx(20));
    EXPECT_LE(picture->mapTo(page.get(), QPoint(picture->width(), 0)).x(), 375);
    // The two range fields start at one edge.
    EXPECT_EQ(
        card->startField()->mapTo(card, QPoint(0, 0)).x(), card->endField()->mapTo(card, QPoint(0, 0)).x());
    QPushButton* help = card->intervalHelp();
    QPushButton* quick = card->button(QStringLiteral("quick_short"));
    ASSERT_TRUE(help && quick);
    EXPECT_EQ(quick->mapTo(card, QPoint(0, 0)).x() - help->mapTo(card, QPoint(help->width(), 0)).x(),
        ScreenUtil::wPx(20));
}

}
