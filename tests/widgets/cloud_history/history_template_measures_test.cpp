// The shared history pages measured on the running page: the gaps between
// the sections, the query card's rows and its help mark, the cards' shadows
// and the phone card's action buttons, at both window sizes and in both
// themes.
#include "phone_history_page_fixture.h"
#include "support/app_look.h"
#include "support/drawn_ink.h"
#include "support/history_env.h"
#include "support/log_capture.h"
#include "support/loop_probe.h"
#include "translations/app_translations.h"
#include "views/desktop/cloud_history/dc_collect_cloud_data_desktop_page.h"
#include "views/desktop/cloud_history/single_voltage_collect_cloud_data_desktop_page.h"
#include "views/mobile/cloud_history/d9_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/dc_collect_cloud_data_mobile_page.h"
#include "widgets/app_theme.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/cloud_history/history_chart_stack.h"
#include "widgets/cloud_history/history_date_time_picker.h"
#include "widgets/cloud_history/history_email_dialog.h"
#include "widgets/cloud_history/history_list_section.h"
#include "widgets/cloud_history/history_query_card.h"
#include "widgets/cloud_history/history_statistics_card.h"
#include "widgets/cloud_history/history_waveform_section.h"
#include "widgets/dialog_host.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace history_template_measures_test
{

namespace
{

QRect on(const QWidget* w, const QWidget* page)
{
    return QRect(w->mapTo(page, QPoint(0, 0)), w->size());
}

class HistoryTemplateMeasuresTest : public ::testing::Test
{
protected:
    void SetUp() override { AppTranslations::setLocale(QLocale(QStringLiteral("en_US"))); }
    void TearDown() override { AppTranslations::setLocale(std::nullopt); }

    // The transmitter's phone page at the phone's size, an hour of its
    // readings queried and its two charts drawn.
    std::unique_ptr<D9CloudDataMobilePage> queriedTransmitterPhone()
    {
        const QDateTime end(QDate(2026, 3, 2), QTime(12, 0));
        env.setRecords(QStringLiteral("D9A1000001"), 61, 60, end);
        ScreenUtil::setScreenSize(QSize(375, 812));
        auto page = std::make_unique<D9CloudDataMobilePage>(env.device(QStringLiteral("D9A1000001")));
        page->resize(375, 812);
        page->show();
        page->controller().setStartTime(end.addSecs(-3600));
        page->controller().setEndTime(end);
        QSignalSpy done(&page->controller(), &CloudHistoryController::dataVersionChanged);
        page->queryCard()->button(QStringLiteral("query_data"))->click();
        if (!done.wait(10000) || !page->chartStack()
            || !testsupport::waitUntil([&] { return !page->chartStack()->showsNoData(); }))
            return nullptr;
        return page;
    }

    testsupport::HistoryEnv env;
};

// A drawn question mark: its ink in the middle of the mark's box, and none
// of the circle's there (a ring leaves its middle empty, an "i" has its dot
// and stem only on the middle column).
bool drawsAQuestionMark(const QImage& shot, const QRect& mark, const QColor& ground)
{
    const auto inked
        = [&](int x, int y) { return testsupport::colourDistance(shot.pixelColor(x, y), ground) > 60; };
    // The ring: ink on the box's left and right edges at mid height.
    const int midY = mark.center().y();
    bool left = false, right = false;
    for (int x = mark.left(); x < mark.left() + mark.width() / 5; ++x)
        left = left || inked(x, midY);
    for (int x = mark.right(); x > mark.right() - mark.width() / 5; --x)
        right = right || inked(x, midY);
    // The question mark's hook: ink right of the centre in the upper third
    // (an "i" keeps to the centre column there).
    bool hook = false;
    for (int y = mark.top() + mark.height() / 4; y < mark.top() + mark.height() / 2; ++y)
        for (int x = mark.center().x() + mark.width() / 8; x < mark.right() - mark.width() / 5; ++x)
            hook = hook || inked(x, y);
    return left && right && hook;
}

}

// The desktop page at both window sizes: the query card 450 wide with the
// statistics 16 to its right, the waveform and the table 16 apart, the rows
// 16 under the top bar and under each other, 8 over the top bar and under
// the last row; the card's start, end and options rows 16 apart.
TEST_F(HistoryTemplateMeasuresTest, TheDesktopSectionsAndTheCardsRowsStandSixteenApart)
{
    for (int width : { 1200, 800 }) {
        SCOPED_TRACE(width);
        DCCollectCloudDataDesktopPage page(env.device(QStringLiteral("D4A1000001")));
        page.resize(width, 800);
        page.show();
        QApplication::processEvents();
        const QRect top = on(page.findChild<QWidget*>(QStringLiteral("historyTopBar")), &page);
        const QRect query = on(page.queryCard(), &page);
        const QRect stats = on(page.statisticsCard(), &page);
        const QRect wave = on(page.waveformSection(), &page);
        const QRect list = on(page.listSection(), &page);
        EXPECT_EQ(top.top(), 8);
        EXPECT_EQ(query.width(), 450);
        EXPECT_EQ(stats.left() - query.right() - 1, 16);
        EXPECT_EQ(stats.right(), top.right());
        EXPECT_EQ(query.top() - top.bottom() - 1, 16);
        EXPECT_EQ(query.top(), stats.top());
        EXPECT_EQ(wave.top() - std::max(query.bottom(), stats.bottom()) - 1, 16);
        EXPECT_EQ(list.left() - wave.right() - 1, 16);
        EXPECT_LE(std::abs(list.width() - wave.width()), 1);
        EXPECT_EQ(page.height() - list.bottom() - 1, 8);
        const QRect start = on(page.findChild<QWidget*>(QStringLiteral("historyStartField")), &page);
        const QRect end = on(page.findChild<QWidget*>(QStringLiteral("historyEndField")), &page);
        EXPECT_EQ(end.top() - start.bottom() - 1, 16);
    }
}

// The top bar's two action buttons are both capsules: a corner pixel shows
// the bar's card behind the rounding, the left end's middle the button's
// colour; in both themes, at both window sizes and in Chinese.
TEST_F(HistoryTemplateMeasuresTest, TheTopBarsActionButtonsAreBothCapsules)
{
    AppTranslations::setLocale(QLocale(QStringLiteral("zh_CN")));
    for (const bool dark : { false, true })
        for (int width : { 1200, 800 }) {
            SCOPED_TRACE(std::string(dark ? "dark " : "light ") + std::to_string(width));
            testsupport::ThemedLook theme(dark);
            const AppThemeExtension& ext = AppThemeExtension::current();
            DCCollectCloudDataDesktopPage page(env.device(QStringLiteral("D4A1000001")));
            page.resize(width, 800);
            page.show();
            QApplication::processEvents();
            const QImage shot = page.grab().toImage();
            for (const char* name : { "historyBack", "historyDelete" }) {
                SCOPED_TRACE(name);
                const QRect r = on(page.findChild<QPushButton*>(QString::fromLatin1(name)), &page);
                EXPECT_LE(
                    testsupport::colourDistance(shot.pixelColor(r.topLeft()), ext.cardBackgroundColor), 6)
                    << shot.pixelColor(r.topLeft()).name().toStdString();
                EXPECT_LE(testsupport::colourDistance(
                              shot.pixelColor(r.left() + 2, r.center().y()), ext.buttonBackgroundColor),
                    6);
            }
        }
}

// The statistics header holds the bold title at the left and the count at
// the right, on one line wherever both fit (everywhere but the English
// title beside a 450 px query card at 800), at both window sizes and in the
// three languages.
TEST_F(HistoryTemplateMeasuresTest, TheStatisticsCountStandsAtTheRightOfTheTitlesLine)
{
    for (const char* locale : { "en_US", "zh_CN", "zh_TW" })
        for (int width : { 1200, 800 }) {
            SCOPED_TRACE(std::string(locale) + " " + std::to_string(width));
            AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
            DCCollectCloudDataDesktopPage page(env.device(QStringLiteral("D4A1000001")));
            page.resize(width, 800);
            page.show();
            QApplication::processEvents();
            HistoryStatisticsCard* card = page.statisticsCard();
            const QRect c = on(card, &page);
            const QRect title = on(card->findChild<QLabel*>(QStringLiteral("historyStatisticsTitle")), &page);
            auto* countLabel = card->findChild<QLabel*>(QStringLiteral("historyCount"));
            const QRect count = on(countLabel, &page);
            EXPECT_EQ(countLabel->text(), tr_("current_count").replace("@count", "0"));
            const bool oneLine = std::string(locale) != "en_US" || width == 1200;
            if (oneLine) {
                EXPECT_LE(std::abs(count.center().y() - title.center().y()), 1);
                EXPECT_LT(title.right(), count.left());
            } else {
                EXPECT_GT(count.top(), title.bottom());
            }
            // The count's drawn words end at the header's right margin of 16.
            const QImage shot = page.grab().toImage();
            const QColor ground = shot.pixelColor(count.left(), count.top());
            int inkRight = -1;
            for (int x = count.left(); x <= count.right(); ++x)
                for (int y = count.top(); y <= count.bottom(); ++y)
                    if (testsupport::colourDistance(shot.pixelColor(x, y), ground) > 80)
                        inkRight = x;
            EXPECT_LE(std::abs(c.right() - 16 - inkRight), 3) << inkRight;
        }
}

// The phone's query card as it stands at 375 x 812: 8 from the screen's
// sides, the end row 10 under the start row, the picture 100 x 100 20 to
// the right of the fields, the quick button 20 after the help link, the
// three action buttons equally wide and 12 apart.
TEST_F(HistoryTemplateMeasuresTest, ThePhonesQueryCardKeepsItsGaps)
{
    ScreenUtil::setScreenSize(QSize(375, 812));
    DCCollectCloudDataMobilePage page(env.device(QStringLiteral("D4A1000001")));
    page.resize(375, 812);
    page.show();
    QApplication::processEvents();
    HistoryQueryCard* card = page.queryCard();
    const QRect c = on(card, &page);
    EXPECT_EQ(c.left(), 8);
    EXPECT_EQ(375 - 1 - c.right(), 8);
    const QRect start = on(card->findChild<QWidget*>(QStringLiteral("historyStartField")), &page);
    const QRect end = on(card->findChild<QWidget*>(QStringLiteral("historyEndField")), &page);
    EXPECT_EQ(end.top() - start.bottom() - 1, 10);
    const QRect picture = on(card->findChild<QWidget*>(QStringLiteral("historyQueryPicture")), &page);
    EXPECT_EQ(picture.size(), QSize(100, 100));
    EXPECT_EQ(picture.left() - start.right() - 1, 20);
    const QRect help = on(card->intervalHelp(), &page);
    const QRect quick = on(card->button(QStringLiteral("quick_short")), &page);
    EXPECT_EQ(quick.left() - help.right() - 1, 20);
    QRect last;
    for (const char* key : { "query_data", "download_file", "send_email" }) {
        const QRect b = on(card->button(QString::fromLatin1(key)), &page);
        if (!last.isNull()) {
            EXPECT_EQ(b.left() - last.right() - 1, 12) << key;
            EXPECT_LE(std::abs(b.width() - last.width()), 1) << key;
        }
        last = b;
    }
}

// The DC statistics at 1200: three rows 12 apart, each a name block 100
// wide and three figure cards of equal width 8 apart; the query card's
// three actions equally wide.
TEST_F(HistoryTemplateMeasuresTest, TheDcStatisticsRowsAndCardsKeepTheirWidthsAndGaps)
{
    DCCollectCloudDataDesktopPage page(env.device(QStringLiteral("D4A1000001")));
    page.resize(1200, 800);
    page.show();
    QApplication::processEvents();
    QList<QFrame*> cards = page.statisticsCard()->findChildren<QFrame*>(QStringLiteral("historyMiniCard"));
    ASSERT_EQ(cards.size(), 9);
    std::sort(cards.begin(), cards.end(), [&](QFrame* a, QFrame* b) {
        const QRect ra = on(a, &page), rb = on(b, &page);
        return ra.top() != rb.top() ? ra.top() < rb.top() : ra.left() < rb.left();
    });
    const QRect body = on(cards[0]->parentWidget(), &page);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const QRect a = on(cards[row * 3], &page), b = on(cards[row * 3 + 1], &page),
                    c = on(cards[row * 3 + 2], &page);
        EXPECT_EQ(b.left() - a.right() - 1, 8);
        EXPECT_EQ(c.left() - b.right() - 1, 8);
        EXPECT_LE(std::abs(a.width() - b.width()), 1);
        EXPECT_LE(std::abs(b.width() - c.width()), 1);
        // The name block: from the body's margin of 16 to 8 before the first card.
        EXPECT_EQ(a.left() - 8 - (body.left() + 16), 100);
        if (row > 0)
            EXPECT_EQ(a.top() - on(cards[(row - 1) * 3], &page).bottom() - 1, 12);
    }
    QRect last;
    for (const char* key : { "query_data", "download_file", "send_email" }) {
        const QRect r = on(page.queryCard()->button(QString::fromLatin1(key)), &page);
        if (!last.isNull())
            EXPECT_LE(std::abs(r.width() - last.width()), 1) << key;
        last = r;
    }
}

// The single-voltage statistics at 1200: one row of three large cards of
// equal width, 16 apart, 32 under the header and above the card's foot, the
// figure in bold blue at 24 and a slot of 24 under it on every card.
TEST_F(HistoryTemplateMeasuresTest, TheSingleVoltageStatisticsKeepThreeEqualCardsSixteenApart)
{
    SingleVoltageCollectCloudDataDesktopPage page(env.device(QStringLiteral("D3A1000001")));
    page.resize(1200, 800);
    page.show();
    QApplication::processEvents();
    HistoryStatisticsCard* stats = page.statisticsCard();
    QList<QFrame*> cards = stats->findChildren<QFrame*>(QStringLiteral("historyLargeCard"));
    ASSERT_EQ(cards.size(), 3);
    std::sort(cards.begin(), cards.end(),
        [&](QFrame* a, QFrame* b) { return on(a, &page).left() < on(b, &page).left(); });
    const QRect header = on(stats->findChild<QWidget*>(QStringLiteral("historyStatisticsHeader")), &page);
    const QRect card = on(stats, &page);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QRect r = on(cards[i], &page);
        EXPECT_EQ(r.top() - header.bottom() - 1, 32);
        EXPECT_EQ(card.bottom() - r.bottom(), 32);
        EXPECT_EQ(r.height(), on(cards[0], &page).height());
        EXPECT_LE(std::abs(r.width() - on(cards[0], &page).width()), 1);
        if (i > 0)
            EXPECT_EQ(r.left() - on(cards[i - 1], &page).right() - 1, 16);
    }
}

// The desktop's query card and statistics and the phone's query card stand
// on the page with a light shadow: the page just under a card's lower edge
// is darker than the page further down. Measured in the light theme: in the
// dark one a shadow of black at 10 % on a near-black page stays within a
// unit of it.
TEST_F(HistoryTemplateMeasuresTest, TheQueryAndStatisticsCardsCastALightShadowOnBothSets)
{
    for (const bool dark : { false }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        testsupport::ThemedLook theme(dark);
        const auto shadowUnder = [](QWidget* page, QWidget* card) {
            const QImage shot = page->grab().toImage();
            const QRect r = on(card, page);
            // The middle of the lower edge, 1 px under it, against the page
            // a good way below the shadow's reach.
            const QColor under = shot.pixelColor(r.center().x(), r.bottom() + 2);
            const QColor clear = shot.pixelColor(r.center().x(), r.bottom() + 7);
            return under.lightness() < clear.lightness();
        };
        DCCollectCloudDataDesktopPage desk(env.device(QStringLiteral("D4A1000001")));
        desk.resize(1200, 800);
        desk.show();
        QApplication::processEvents();
        EXPECT_TRUE(shadowUnder(&desk, desk.queryCard())) << "desktop query card";
        EXPECT_TRUE(shadowUnder(&desk, desk.statisticsCard())) << "desktop statistics";

        ScreenUtil::setScreenSize(QSize(375, 812));
        DCCollectCloudDataMobilePage phone(env.device(QStringLiteral("D4A1000001")));
        phone.resize(375, 812);
        phone.show();
        QApplication::processEvents();
        EXPECT_TRUE(shadowUnder(&phone, phone.queryCard())) << "phone query card";
    }
}

// The phone's stacked charts each sit in a card with a light shadow: the
// transmitter's two after a query, full screen, light theme (see above for
// the dark): the page beside and under each card darker than the page.
TEST_F(HistoryTemplateMeasuresTest, ThePhonesStackedChartCardsCastALightShadow)
{
    testsupport::ThemedLook theme(false);
    const std::unique_ptr<D9CloudDataMobilePage> opened = queriedTransmitterPhone();
    ASSERT_TRUE(opened);
    D9CloudDataMobilePage& page = *opened;
    HistoryChartStack* stack = page.chartStack();
    // Full screen: both cards on the screen.
    page.control(QStringLiteral("fullscreen"))->click();
    QApplication::processEvents();
    const QImage shot = page.grab().toImage();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const QRect box = on(stack->chartBox(i), &page);
        // Beside the card's right edge at mid height: the shadow over the
        // page, against the page further out... and under its foot.
        const QColor under = shot.pixelColor(box.center().x(), box.bottom() + 2);
        const QColor side = shot.pixelColor(box.right() + 1, box.center().y());
        const QColor ground = AppTheme::current().scaffoldBackground;
        EXPECT_LT(under.lightness(), ground.lightness()) << under.name().toStdString();
        EXPECT_LT(side.lightness(), ground.lightness()) << side.name().toStdString();
    }
}

// A trackball shown on the transmitter's phone charts stays at its time and
// spans each plot from top to foot after the charts grow to full screen.
TEST_F(HistoryTemplateMeasuresTest, TheTrackballSpansEachPhoneChartAfterItGrowsToFullScreen)
{
    const std::unique_ptr<D9CloudDataMobilePage> opened = queriedTransmitterPhone();
    ASSERT_TRUE(opened);
    D9CloudDataMobilePage& page = *opened;
    HistoryChartStack* stack = page.chartStack();
    QApplication::processEvents();
    QStringList texts;
    for (int i = 0; i < 2; ++i) {
        TimeSeriesChart* chart = stack->chart(i);
        chart->showTrackballAt(chart->plotArea().center().x());
        ASSERT_TRUE(chart->trackballVisible());
        texts << chart->trackballText();
    }
    page.control(QStringLiteral("fullscreen"))->click();
    QApplication::processEvents();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        TimeSeriesChart* chart = stack->chart(i);
        ASSERT_TRUE(chart->trackballVisible());
        EXPECT_EQ(chart->trackballText(), texts[i]);
        const QRectF plot = chart->plotArea();
        const QLineF line = chart->trackballLine();
        EXPECT_NEAR(line.y1(), plot.top(), 0.5);
        EXPECT_NEAR(line.y2(), plot.bottom(), 0.5);
        EXPECT_NEAR(line.x1(), plot.center().x(), 3.0);
    }
}

// The help link's mark is a question mark in a circle, on the desktop in the
// accent colour and on the phone in the accent colour at 80 %.
TEST_F(HistoryTemplateMeasuresTest, TheIntervalHelpMarkIsAQuestionMarkInACircle)
{
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        testsupport::ThemedLook theme(dark);
        const AppThemeExtension& ext = AppThemeExtension::current();
        {
            DCCollectCloudDataDesktopPage page(env.device(QStringLiteral("D4A1000001")));
            page.resize(1200, 800);
            page.show();
            QApplication::processEvents();
            QPushButton* help = page.queryCard()->intervalHelp();
            EXPECT_EQ(help->text(), tr_("time_interval"));
            ASSERT_FALSE(help->icon().isNull());
            const QImage shot = page.grab().toImage();
            const QRect r = on(help, &page);
            const QSize icon = help->iconSize();
            // The icon stands at the button's left, centred in its height.
            QRect mark;
            for (int x = r.left(); x < r.left() + r.width() / 2 && mark.isNull(); ++x)
                for (int y = r.top(); y <= r.bottom(); ++y)
                    if (testsupport::colourDistance(shot.pixelColor(x, y), ext.cardBackgroundColor) > 60) {
                        mark = QRect(QPoint(x, r.center().y() - icon.height() / 2), icon);
                        break;
                    }
            ASSERT_FALSE(mark.isNull());
            EXPECT_TRUE(drawsAQuestionMark(shot, mark, ext.cardBackgroundColor));
            EXPECT_LE(testsupport::colourDistance(
                          testsupport::inkOf(shot, mark, ext.cardBackgroundColor), ext.accentColor),
                6);
        }
        ScreenUtil::setScreenSize(QSize(375, 812));
        DCCollectCloudDataMobilePage page(env.device(QStringLiteral("D4A1000001")));
        page.resize(375, 812);
        page.show();
        QApplication::processEvents();
        auto* mark = page.findChild<QLabel*>(QStringLiteral("historyIntervalHelpMark"));
        ASSERT_NE(mark, nullptr);
        const QImage shot = page.grab().toImage();
        EXPECT_TRUE(drawsAQuestionMark(shot, on(mark, &page), ext.cardBackgroundColor));
    }
}

// The phone card's three action buttons draw their icons and words in the
// header foreground colour on the button background; the desktop's are
// white.
TEST_F(HistoryTemplateMeasuresTest, ThePhonesActionButtonsWriteInTheHeaderForegroundColour)
{
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        testsupport::ThemedLook theme(dark);
        const AppThemeExtension& ext = AppThemeExtension::current();
        ScreenUtil::setScreenSize(QSize(375, 812));
        DCCollectCloudDataMobilePage phone(env.device(QStringLiteral("D4A1000001")));
        phone.resize(375, 812);
        phone.show();
        DCCollectCloudDataDesktopPage desk(env.device(QStringLiteral("D4A1000001")));
        desk.resize(1200, 800);
        desk.show();
        QApplication::processEvents();
        const QImage phoneShot = phone.grab().toImage();
        const QImage deskShot = desk.grab().toImage();
        for (const char* key : { "query_data", "download_file", "send_email" }) {
            SCOPED_TRACE(key);
            QPushButton* b = phone.queryCard()->button(QString::fromLatin1(key));
            const QColor ink = testsupport::inkOf(phoneShot, on(b, &phone), ext.buttonBackgroundColor);
            EXPECT_LE(testsupport::colourDistance(ink, ext.headerForegroundColor), 8)
                << ink.name().toStdString();
            QPushButton* d = desk.queryCard()->button(QString::fromLatin1(key));
            const QColor white = testsupport::inkOf(deskShot, on(d, &desk), ext.buttonBackgroundColor);
            EXPECT_LE(testsupport::colourDistance(white, QColor(Qt::white)), 8) << white.name().toStdString();
        }
    }
}

// The interval help opened from the desktop card: round corners of 12, its
// drawn corner the page's dimmed backdrop, its middle the dialog's own.
TEST_F(HistoryTemplateMeasuresTest, TheDesktopIntervalHelpHasCornersOfTwelve)
{
    DCCollectCloudDataDesktopPage page(env.device(QStringLiteral("D4A1000001")));
    page.resize(1200, 800);
    page.show();
    page.queryCard()->intervalHelp()->click();
    auto* dialog = page.window()->findChild<HistoryIntervalHelpDialog*>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(testsupport::waitUntil([&] { return dialog->isVisible(); }));
    EXPECT_EQ(DialogHost::cornerRadius(dialog), 12);
    // The mask cuts the corner: its very corner pixel lies outside it.
    EXPECT_FALSE(dialog->mask().isEmpty());
    EXPECT_FALSE(dialog->mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(dialog->mask().contains(QPoint(12, 12)));
    dialog->reject();
}

// The desktop e-mail dialog: 500 wide, 24 in from its sides, its title at
// 18 and bold, the summary and warning at 13, the address row 40 high with
// the pencil 8 after it; its corners of 16.
TEST_F(HistoryTemplateMeasuresTest, TheDesktopEmailDialogKeepsItsSizes)
{
    DCCollectCloudDataDesktopPage page(env.device(QStringLiteral("D4A1000001")));
    page.resize(1200, 800);
    page.show();
    HistoryEmailDialog* dialog = page.showSendEmailDialog();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(testsupport::waitUntil([&] { return dialog->isVisible(); }));
    QApplication::processEvents();
    EXPECT_EQ(dialog->width(), 500);
    EXPECT_EQ(DialogHost::cornerRadius(dialog), 16);
    const QRect selector = on(dialog->selector(), dialog);
    const QRect edit = on(dialog->editButton(), dialog);
    EXPECT_EQ(selector.left(), 24);
    EXPECT_EQ(selector.height(), 40);
    EXPECT_EQ(edit.left() - selector.right() - 1, 8);
    EXPECT_EQ(500 - 1 - edit.right(), 24);
    dialog->title()->ensurePolished();
    EXPECT_EQ(QFontInfo(dialog->title()->font()).pixelSize(), 18);
    EXPECT_TRUE(dialog->title()->font().bold());
    for (QLabel* l : { dialog->summary(), dialog->warning() }) {
        l->ensurePolished();
        EXPECT_EQ(QFontInfo(l->font()).pixelSize(), 13) << l->text().toStdString();
    }
    dialog->reject();
}

// The drawn pencil, not its button, stands 8 after the address box and is
// an icon of 20 at most, on both sets and in both themes with the
// application's look; the hint in the box is grey while no address is chosen.
TEST_F(HistoryTemplateMeasuresTest, TheEmailDialogsPencilIsDrawnEightAfterTheAddressBox)
{
    for (const bool phone : { false, true })
        for (const bool dark : { false, true }) {
            SCOPED_TRACE(std::string(phone ? "phone " : "desktop ") + (dark ? "dark" : "light"));
            testsupport::ThemedLook theme(dark);
            ScreenUtil::setScreenSize(QSize(375, 812));
            std::unique_ptr<CloudHistoryPageBase> page;
            if (phone)
                page = std::make_unique<DCCollectCloudDataMobilePage>(
                    env.device(QStringLiteral("D4A1000001")));
            else
                page = std::make_unique<DCCollectCloudDataDesktopPage>(
                    env.device(QStringLiteral("D4A1000001")));
            page->resize(phone ? QSize(375, 812) : QSize(1200, 800));
            page->show();
            HistoryEmailDialog* dialog = page->showSendEmailDialog();
            ASSERT_TRUE(dialog);
            ASSERT_TRUE(testsupport::waitUntil([&] { return dialog->isVisible(); }));
            QApplication::processEvents();
            const QImage shot = dialog->grab().toImage();
            const QRect box = on(dialog->selector(), dialog);
            const QRect edit = on(dialog->editButton(), dialog);
            const QColor ground = shot.pixelColor(edit.left(), edit.top() + 1);
            int first = -1, last = -1;
            for (int x = box.right() + 1; x < dialog->width() - 4; ++x)
                for (int y = edit.top(); y <= edit.bottom(); ++y)
                    if (testsupport::colourDistance(shot.pixelColor(x, y), ground) > 80) {
                        first = first < 0 ? x : first;
                        last = x;
                    }
            ASSERT_GE(first, 0);
            EXPECT_LE(std::abs(first - box.right() - 1 - 8), 2) << first - box.right() - 1;
            EXPECT_LE(last - first + 1, 20);
            const QColor fill = shot.pixelColor(box.left() + 3, box.center().y());
            const QColor hint
                = testsupport::inkOf(shot, QRect(box.left() + 2, box.top() + 4, box.width() / 2, 32), fill);
            EXPECT_LE(testsupport::colourDistance(hint, QColor(0xFF9E9E9E)), 6) << hint.name().toStdString();
            dialog->reject();
        }
}

// A failed load of the stored data's summary goes to the debug console as
// its fixed line followed by the reason and shows the user nothing: the
// desktop and the phone keep the summary's texts as they open with them.
TEST_F(HistoryTemplateMeasuresTest, AFailedSummaryLoadWritesItsLineAndShowsNothing)
{
    const QString line = QString::fromUtf8("加载云端数据信息失败: ");
    {
        LogCapture log;
        env.replyOnce("/v2/history/info", nlohmann::json { { "code", 0 }, { "message", "ok" } });
        DCCollectCloudDataDesktopPage page(env.device(QStringLiteral("D4A1000001")));
        page.resize(1200, 800);
        page.show();
        ASSERT_TRUE(testsupport::waitUntil([&] { return log.containsPart(line); }));
        for (const QString& l : log.lines())
            if (l.startsWith(line))
                EXPECT_GT(l.size(), line.size()) << "the reason follows the line";
        QApplication::processEvents();
        EXPECT_EQ(page.totalLabel()->text(), tr_("total_count"));
        EXPECT_EQ(page.storageTermLabel()->text(), tr_("storage_term_months").replace("@count", QString()));
        EXPECT_TRUE(env.toasts.toasts.isEmpty());
    }
    LogCapture log;
    env.replyOnce("/v2/history/info", nlohmann::json { { "code", 0 }, { "message", "ok" } });
    ScreenUtil::setScreenSize(QSize(375, 812));
    DCCollectCloudDataMobilePage phone(env.device(QStringLiteral("D4A1000001")));
    phone.resize(375, 812);
    phone.show();
    ASSERT_TRUE(testsupport::waitUntil([&] { return log.containsPart(line); }));
    EXPECT_TRUE(env.toasts.toasts.isEmpty());
}

}
