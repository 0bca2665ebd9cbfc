// The D8 battery pack's phone cards at 375 × 812 offscreen, as drawn: their
// colours on the page's gradient in both themes, the hint bubble's look, and
// the first block's layout at the phone's width in English and Chinese.
#include "views/mobile/panels/batt_mobile_fixture.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "support/drawn_ink.h"
#include "translations/app_translations.h"
#include "views/mobile/panels/battery_pack/batt_collect_mobile_cards.h"
#include "widgets/app_theme.h"
#include "widgets/panel/mobile_panel_view.h"
#include "widgets/speech_bubble.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>

namespace batt_collect_mobile_look_test
{

using namespace batt_mobile_fixture;

// The cards stand on the page's gradient in both themes, in the colours the
// panel fixes: a live tile on the card colour with its number in blue and its
// voltage in the text colour (orange in alarm), a tile past the count on the
// card colour at 20 % with both texts in the text colour at 20 %, the lines'
// labels and values in white (an alarm's value orange), "no_data" in white at
// 70 %. None lifted for contrast.
TEST_F(BattMobilePanel, TheCardsDrawTheirFixedColoursOnThePageGradientInBothThemes)
{
    using testsupport::colourDistance;
    using testsupport::inkOf;
    const QColor blue(0xFF2196F3), orange(0xFFF57C00);
    // The coloured pixel of `area` farthest from `ground` (glyph cores of a
    // coloured text beside grey ones).
    const auto hueInk = [](const QImage& image, const QRect& area, const QColor& ground) {
        QColor best = ground;
        int most = -1;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (std::max({ c.red(), c.green(), c.blue() }) - std::min({ c.red(), c.green(), c.blue() })
                    < 40)
                    continue;
                if (const int d = colourDistance(c, ground); d > most) {
                    most = d;
                    best = c;
                }
            }
        return best;
    };
    const auto near = [](const QColor& a, const QColor& b, int by) { return colourDistance(a, b) <= by; };
    QList<qint64> c = cells(16);
    c[2] = 3700;
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppTheme::setCurrentDark(dark);
        qApp->setPalette(AppTheme::current().palette());
        qApp->setStyleSheet(AppTheme::current().styleSheet());
        const AppThemeExtension& ext = AppThemeExtension::current();
        auto page = open(device(limits()));
        BattCollectMobileCards* cards = page->cards();
        QApplication::processEvents();

        // Before a reading: "no_data" in white at 70 % on the gradient.
        {
            auto* noData = cards->findChild<QLabel*>(QStringLiteral("battMobileNoData"));
            ASSERT_NE(noData, nullptr);
            const QImage shot = page->grab().toImage();
            const QRect box(noData->mapTo(page.get(), QPoint()), noData->size());
            const QColor under = shot.pixelColor(box.topLeft() + QPoint(1, 1));
            const QColor ink = inkOf(shot, box, under);
            EXPECT_TRUE(near(ink, composite(QColor(255, 255, 255, 179), under), 12))
                << qPrintable(ink.name()) << " on " << qPrintable(under.name());
        }

        take(*page, pack(16, c, 6123));
        QApplication::processEvents();
        const QImage shot = page->grab().toImage();
        const QPoint origin = cards->mapTo(page.get(), QPoint());
        // The ground inside the cards is the gradient beside them.
        const QWidget* line = cards->packLine(0);
        const QPoint inLine = line->mapTo(page.get(), QPoint(0, 1));
        const QColor beside = shot.pixelColor(origin.x() - 2, inLine.y());
        const QColor inside = shot.pixelColor(inLine);
        EXPECT_TRUE(near(inside, beside, 6))
            << qPrintable(inside.name()) << " beside " << qPrintable(beside.name());

        BattMobileCellGrid* grid = cards->grid();
        const auto tileBox = [&](int i) {
            const QRect r = grid->tileRect(i);
            return QRect(grid->mapTo(page.get(), r.topLeft()), r.size()).adjusted(2, 2, -2, -2);
        };
        // A live tile: the card colour, its number blue, its voltage the text colour.
        const QRect live = tileBox(0);
        EXPECT_EQ(shot.pixelColor(live.topLeft()).rgb(), ext.cardBackgroundColor.rgb());
        EXPECT_TRUE(near(hueInk(shot, live, ext.cardBackgroundColor), blue, 6))
            << qPrintable(hueInk(shot, live, ext.cardBackgroundColor).name());
        EXPECT_TRUE(near(inkOf(shot, live, ext.cardBackgroundColor, true), ext.textColor, 6))
            << qPrintable(inkOf(shot, live, ext.cardBackgroundColor, true).name());
        // The tile in alarm: its voltage orange.
        const QRect alarm = tileBox(2);
        QColor alarmInk = ext.cardBackgroundColor;
        for (int y = alarm.top(); y <= alarm.bottom(); ++y)
            for (int x = alarm.left(); x <= alarm.right(); ++x)
                if (const QColor p = shot.pixelColor(x, y);
                    colourDistance(p, orange) < colourDistance(alarmInk, orange))
                    alarmInk = p;
        EXPECT_TRUE(near(alarmInk, orange, 6)) << qPrintable(alarmInk.name());
        // A tile past the count: the card colour at 20 % over the gradient,
        // its texts in the text colour at 20 % over that.
        const QRect faint = tileBox(20);
        const QColor under
            = shot.pixelColor(grid->mapTo(page.get(), grid->tileRect(20).topLeft()) - QPoint(1, 0));
        const QColor back = composite(withAlpha(ext.cardBackgroundColor, 0.2), under);
        EXPECT_TRUE(near(shot.pixelColor(faint.topLeft()), back, 8))
            << qPrintable(shot.pixelColor(faint.topLeft()).name()) << " for " << qPrintable(back.name());
        const QColor dim = composite(withAlpha(ext.textColor, 0.2), back);
        const QColor faintInk = inkOf(shot, faint, shot.pixelColor(faint.topLeft()));
        EXPECT_TRUE(near(faintInk, dim, 10))
            << qPrintable(faintInk.name()) << " for " << qPrintable(dim.name());

        // The lines: labels and values white, the total's value (over its
        // limit) orange.
        for (int i : { 0, 1 }) {
            const auto labels = cards->packLine(i)->findChildren<QLabel*>();
            ASSERT_EQ(labels.size(), 2);
            for (QLabel* l : labels) {
                const QRect box(l->mapTo(page.get(), QPoint()), l->size());
                const QColor ground = shot.pixelColor(box.topLeft());
                const bool isAlarm = i == 1 && l->objectName() == QLatin1String("battMobileValue");
                const QColor ink = isAlarm ? hueInk(shot, box, ground) : inkOf(shot, box, ground, true);
                EXPECT_TRUE(near(ink, isAlarm ? orange : QColor(Qt::white), 8))
                    << i << " " << qPrintable(l->text()) << ": " << qPrintable(ink.name());
            }
        }
        page.reset();
    }
    AppTheme::setCurrentDark(false);
    qApp->setPalette(AppTheme::current().palette());
    qApp->setStyleSheet(AppTheme::current().styleSheet());
}

// The hint's bubble as the panel fixes it: 220 wide, amber 0xFFFFA000 with
// corners of 8, its text white at 12 and medium weight, 12 beside it and 8
// above and below, at most three lines (the rest cut).
TEST_F(BattMobilePanel, TheHintBubbleIsAmber220WideWithWhiteTextInThreeLinesAtMost)
{
    QList<qint64> c = cells(16);
    c[2] = 3700;
    auto page = open(device(limits()));
    take(*page, pack(16, c));
    BattCollectMobileCards* cards = page->cards();
    QApplication::processEvents();
    BattMobileCellGrid* grid = cards->grid();
    const QRect tile = grid->tileRect(2);
    const QString longText = QStringLiteral("Cell 3: 3.70V Above upper limit 3.65V and a good deal more words"
                                            " than three lines of the bubble could ever hold at all, so cut");
    for (const QString& text : { cards->shown().tiles[2].hint, longText }) {
        SCOPED_TRACE(text.toStdString());
        cards->showHint(text, grid, grid->mapToGlobal(tile.center()));
        SpeechBubble* bubble = cards->hintBubble();
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(bubble->font().pixelSize(), 12);
        EXPECT_EQ(bubble->font().weight(), QFont::Medium);
        const QImage shot = bubble->grab().toImage();
        // The body: the rows amber over most of their width (not the
        // pointer's), and their widest amber run.
        const QColor amber(0xFFFFA000);
        const auto amberIn = [&](int y) {
            int n = 0;
            for (int x = 0; x < shot.width(); ++x)
                n += shot.pixelColor(x, y) == amber;
            return n;
        };
        int top = 0, bottom = shot.height() - 1;
        while (top < bottom && amberIn(top) < 100)
            ++top;
        while (bottom > top && amberIn(bottom) < 100)
            --bottom;
        int left = 0, right = shot.width() - 1;
        const int midY = (top + bottom) / 2;
        while (left < right && shot.pixelColor(left, midY) != amber)
            ++left;
        while (right > left && shot.pixelColor(right, midY) != amber)
            --right;
        EXPECT_EQ(right - left + 1, 220) << "the body's width";
        // Corners of 8: two in from the corner lies outside them.
        EXPECT_NE(shot.pixelColor(left + 2, top + 2), amber);
        EXPECT_EQ(shot.pixelColor(left + 5, top + 5), amber);
        // The text's ink: white, 12 from the sides at least, 8 from the top.
        int inkLeft = right, inkRight = left, inkTop = bottom, inkBottom = top;
        QColor whitest = amber;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) {
                const QColor p = shot.pixelColor(x, y);
                const bool corner = (x < left + 8 || x > right - 8) && (y < top + 8 || y > bottom - 8);
                if (corner || x == left || x == right || std::min({ p.red(), p.green(), p.blue() }) < 200)
                    continue;
                whitest = std::min(p.blue(), 255) > whitest.blue() ? p : whitest;
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
            }
        EXPECT_TRUE(testsupport::alike(whitest, Qt::white)) << qPrintable(whitest.name());
        EXPECT_GE(inkLeft - left, 12);
        EXPECT_GE(right - inkRight, 12);
        EXPECT_GE(inkTop - top, 8);
        const int lines = (bottom - top + 1 - 16) / QFontMetrics(bubble->font()).lineSpacing();
        EXPECT_LE(lines, 3);
        if (text == longText)
            EXPECT_EQ(lines, 3);
        cards->hideHint();
    }
}

// The first block at 375 wide, in English and in Chinese: the page keeps the
// phone's width (the status band's family name breaks rather than push the
// top bar's cloud button out), the cell grid stands in an area 260 high with
// tiles three times as wide as high, 2 apart, and the pack's lines and the
// statistics stand side by side, spaced evenly.
TEST_F(BattMobilePanel, TheFirstBlockKeepsThePhonesWidthWithTheGridAreaAndTheColumnsSpacedEvenly)
{
    for (const char* locale : { "en_US", "zh_CN" }) {
        SCOPED_TRACE(locale);
        AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
        auto page = open(device(limits()));
        take(*page, pack(16, cells(16), 5280));
        QApplication::processEvents();
        QWidget* host = page.get();
        const auto box = [&](const QWidget* w) { return QRect(w->mapTo(host, QPoint()), w->size()); };
        const auto* content = page->findChild<QWidget*>(QStringLiteral("mobilePanelContent"));
        ASSERT_NE(content, nullptr);
        EXPECT_LE(content->width(), 375);
        EXPECT_LE(box(page->view()->button(QStringLiteral("cloud_data"))).right(), 374);

        BattCollectMobileCards* cards = page->cards();
        const auto* area = cards->findChild<QWidget*>(QStringLiteral("battMobileGridArea"));
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->height(), 260);
        BattMobileCellGrid* grid = cards->grid();
        const QRect t0 = grid->tileRect(0), t1 = grid->tileRect(1), t4 = grid->tileRect(4);
        EXPECT_NEAR(double(t0.width()) / t0.height(), 3.0, 0.1);
        EXPECT_EQ(t1.left() - t0.right() - 1, 2);
        EXPECT_EQ(t4.top() - t0.bottom() - 1, 2);
        EXPECT_LE(box(grid).bottom(), box(area).bottom()) << "the whole grid shows";

        // Each column's extent: its lines' texts.
        const auto extent = [&](bool statistics) {
            QRect r;
            for (int i = 0; i < 5; ++i) {
                QWidget* line = statistics ? cards->statisticsLine(i) : cards->packLine(i);
                for (QLabel* l : line->findChildren<QLabel*>())
                    r |= QRect(box(l).topLeft(), l->sizeHint());
            }
            return r;
        };
        const QRect left = extent(false), right = extent(true);
        const QRect all = box(cards);
        const int before = left.left() - all.left(), between = right.left() - left.right() - 1,
                  after = all.right() - right.right();
        EXPECT_LE(std::abs(before - between), 2) << before << " " << between << " " << after;
        EXPECT_LE(std::abs(between - after), 2) << before << " " << between << " " << after;
    }
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
}

} // namespace batt_collect_mobile_look_test
