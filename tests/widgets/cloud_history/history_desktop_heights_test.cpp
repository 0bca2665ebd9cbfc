// Every family's desktop history page at the smallest window: the chart keeps
// a plot that reads, the page scrolling to reach it, and the table under the
// same rows keeps showing records.
#include "controllers/cloud_history/cloud_history_controller.h"
#include "controllers/page_services.h"
#include "support/app_look.h"
#include "support/history_env.h"
#include "support/ui_chart_probe.h"
#include "translations/app_translations.h"
#include "utils/families/family_catalogue.h"
#include "views/desktop/cloud_history/dc_collect_cloud_data_desktop_page.h"
#include "views/desktop/cloud_history/single_voltage_collect_cloud_data_desktop_page.h"
#include "views/desktop/desktop_page_set.h"
#include "widgets/app_theme.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/cloud_history/cloud_history_desktop_page.h"
#include "widgets/cloud_history/history_list_section.h"
#include "widgets/cloud_history/history_query_card.h"
#include "widgets/cloud_history/history_waveform_section.h"
#include "widgets/elided_label.h"
#include "widgets/panel/panel_export.h"

#include <QChartView>
#include <QCoreApplication>
#include <QGraphicsLineItem>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace history_desktop_heights_test
{

namespace
{

const QDateTime kEnd(QDate(2026, 3, 2), QTime(12, 0));

class HistoryDesktopHeightsTest : public ::testing::Test
{
protected:
    void SetUp() override { AppTranslations::setLocale(QLocale(QStringLiteral("en_US"))); }
    void TearDown() override { AppTranslations::setLocale(std::nullopt); }

    // Each desktop history page once (one model code of each: the others of a
    // page share its layout), at the 800 x 800 window less its title bar, an
    // hour of readings queried and its layouts settled; returns how many pages
    // were measured.
    int forEachPageQueried(const std::function<void(CloudHistoryDesktopPage*)>& measure)
    {
        QSet<QString> pages;
        for (const QString& code : FamilyCatalogue::modelCodes()) {
            const PageFactory* f = DesktopPageSet::resolve(PageKind::History, code);
            if (!f || pages.contains(f->pageClass))
                continue;
            pages.insert(f->pageClass);
            SCOPED_TRACE(code.toStdString());
            // The stand-in holds its battery collector under a serial of its own.
            const QString id = code
                + (code == QLatin1String("D8") ? QStringLiteral("B1000001") : QStringLiteral("A1000001"));
            env.setRecords(id, 61, 60, kEnd);
            std::unique_ptr<QWidget> widget(f->make(env.device(id), PageServices::fromRegistry(), nullptr));
            auto* page = qobject_cast<CloudHistoryDesktopPage*>(widget.get());
            EXPECT_NE(page, nullptr);
            if (!page)
                continue;
            page->resize(800, 760);
            page->show();
            page->controller().setStartTime(kEnd.addSecs(-3600));
            page->controller().setEndTime(kEnd);
            QSignalSpy done(&page->controller(), &CloudHistoryController::dataVersionChanged);
            page->queryCard()->button(QStringLiteral("query_data"))->click();
            EXPECT_TRUE(done.wait(10000));
            for (int pass = 0; pass < 3; ++pass)
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
            measure(page);
        }
        return pages.size();
    }

    testsupport::HistoryEnv env;
};

}

TEST_F(HistoryDesktopHeightsTest, AtTheSmallestWindowEveryChartKeepsAReadablePlotAndThePageScrolls)
{
    const int pages = forEachPageQueried([](CloudHistoryDesktopPage* page) {
        ASSERT_FALSE(page->waveformSection()->showsNoData());

        TimeSeriesChart* chart = page->waveformSection()->chart();
        ASSERT_TRUE(chart->isVisible());
        EXPECT_GE(chart->height(), HistoryWaveformSection::kDesktopChartLeastHeight);
        EXPECT_GE(chart->plotArea().height(), 140) << "the plot between its axes and its legend";
        // The rows are taller than the window leaves them: they scroll, and
        // the chart's foot is within reach.
        auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("historyPageScroll"));
        EXPECT_NE(scroll, nullptr);
        if (scroll) {
            // Nothing cut at the side: the rows keep to the viewport, as wide
            // as the top bar above them.
            EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width());
            // Squeezed sideways, the cards still stand apart.
            QList<QWidget*> cards;
            for (QWidget* w : scroll->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (w->isVisible())
                    cards << w;
            for (int a = 0; a < cards.size(); ++a)
                for (int b = a + 1; b < cards.size(); ++b)
                    EXPECT_FALSE(cards[a]->geometry().intersects(cards[b]->geometry()))
                        << cards[a]->objectName().toStdString() << " over "
                        << cards[b]->objectName().toStdString();
            QWidget* bar = page->findChild<QWidget*>(QStringLiteral("historyTopBar"));
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(page->queryCard()->mapTo(page, QPoint()).x(), bar->mapTo(page, QPoint()).x());
            EXPECT_EQ(scroll->widget()->mapTo(page, QPoint(scroll->widget()->width(), 0)).x()
                    - scroll->widget()->layout()->contentsMargins().right(),
                bar->mapTo(page, QPoint(bar->width(), 0)).x());
            const int foot = chart->mapTo(scroll->widget(), QPoint(0, chart->height())).y();
            EXPECT_LE(foot, scroll->widget()->height());
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            QCoreApplication::processEvents();
            EXPECT_LE(chart->mapTo(scroll->viewport(), QPoint(0, chart->height())).y(),
                scroll->viewport()->height());
        }
        EXPECT_FALSE(page->listSection()->showsNoData());
    });
    EXPECT_GE(pages, 10);
}

// In Chinese at the smallest window, in the application's own type: every
// figure of the statistics' small cards is whole, on its card, never broken
// inside its number.
TEST_F(HistoryDesktopHeightsTest, AtTheSmallestWindowInChineseEveryStatisticsFigureStandsWholeOnItsCard)
{
    const testsupport::AppLook look;
    AppTranslations::setLocale(QLocale(QStringLiteral("zh_CN")));
    const QRegularExpression brokenNumber(QStringLiteral("[0-9.]\\n[0-9.]"));
    int cards = 0;
    forEachPageQueried([&](CloudHistoryDesktopPage* page) {
        for (QFrame* card : page->findChildren<QFrame*>(QStringLiteral("historyMiniCard"))) {
            if (!card->isVisible())
                continue;
            ++cards;
            for (QLabel* l : card->findChildren<QLabel*>()) {
                if (!l->isVisible() || l->text().isEmpty())
                    continue;
                const std::string text = l->text().toStdString();
                // A time's date stands above its clock; a figure is never broken.
                if (!l->text().contains(QLatin1Char(':')))
                    EXPECT_FALSE(l->text().contains(brokenNumber)) << text;
                // A time cut with an ellipsis where short of room: here whole.
                if (const auto* time = qobject_cast<const ElidedLabel*>(l))
                    EXPECT_LE(time->wholeTextWidth(), l->width()) << text;
                else
                    EXPECT_GE(l->width(), l->sizeHint().width()) << text;
                const QRect inCard(l->mapTo(card, QPoint()), l->size());
                EXPECT_TRUE(card->rect().contains(inCard)) << text;
                if (l->wordWrap())
                    EXPECT_LE(l->heightForWidth(l->width()), l->sizeHint().height()) << text;
            }
        }
    });
    EXPECT_GT(cards, 0);
}

// Under its header the chart takes 0.95 of the card's remaining height, 8
// in from the top, on the DC and single-voltage pages at both window sizes.
TEST_F(HistoryDesktopHeightsTest, TheChartTakesNineteenTwentiethsOfTheHeightUnderItsHeader)
{
    for (const QString& id : { QStringLiteral("D4A1000001"), QStringLiteral("D3A1000001") })
        for (const int width : { 1200, 800 }) {
            SCOPED_TRACE(id.toStdString() + " at " + std::to_string(width));
            env.setRecords(id, 60, 60, kEnd);
            std::unique_ptr<CloudHistoryDesktopPage> page;
            if (id.startsWith(QLatin1String("D4")))
                page = std::make_unique<DCCollectCloudDataDesktopPage>(env.device(id));
            else
                page = std::make_unique<SingleVoltageCollectCloudDataDesktopPage>(env.device(id));
            page->resize(width, 800);
            page->show();
            page->controller().setStartTime(kEnd.addSecs(-3600));
            page->controller().setEndTime(kEnd);
            QSignalSpy done(&page->controller(), &CloudHistoryController::dataVersionChanged);
            page->queryCard()->button(QStringLiteral("query_data"))->click();
            ASSERT_TRUE(done.wait(10000));
            QCoreApplication::processEvents();
            HistoryWaveformSection* section = page->waveformSection();
            const QWidget* header = section->findChild<QWidget*>(QStringLiteral("historyWaveformHeader"));
            ASSERT_TRUE(header);
            const TimeSeriesChart* chart = section->chart();
            const int under = header->mapTo(section, QPoint(0, header->height())).y();
            const int room = section->height() - under;
            // Where the window leaves less, the chart keeps its least height
            // and the page scrolls.
            const double wanted = std::max(
                double(HistoryWaveformSection::kDesktopChartLeastHeight), std::min(0.95 * room, room - 16.0));
            EXPECT_NEAR(chart->height(), wanted, 1.0) << "of " << room;
            EXPECT_EQ(chart->mapTo(section, QPoint(0, 0)).y(), under + 8);
        }
}

// Every desktop history page's save result: 400 wide, its one button white
// on the theme's accent, in either theme.
TEST_F(HistoryDesktopHeightsTest, TheSaveResultsButtonIsWhiteOnTheAccent)
{
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        testsupport::ThemedLook theme(dark);
        forEachPageQueried([](CloudHistoryDesktopPage* page) {
            QSignalSpy saved(page, &CloudHistoryDesktopPage::fileSaved);
            page->listSection()->button(QStringLiteral("save_to_file"))->click();
            ASSERT_TRUE(saved.size() == 1 || saved.wait(10000));
            auto* dialog = page->window()->findChild<SaveSuccessDialog*>();
            ASSERT_TRUE(dialog);
            QCoreApplication::processEvents();
            EXPECT_EQ(dialog->width(), 400);
            auto* open = dialog->findChild<QPushButton*>(QStringLiteral("openFolderButton"));
            ASSERT_TRUE(open);
            const QImage drawn = open->grab().toImage();
            EXPECT_EQ(drawn.pixelColor(8, open->height() / 2).rgb(),
                AppThemeExtension::current().accentColor.rgb());
            delete dialog;
        });
    }
}

// A click on every desktop history chart, in either theme, pins the chart's
// own plain trackball line: 1 px in the theme's text colour, as drawn, and
// it goes once the pointer leaves the plot.
TEST_F(HistoryDesktopHeightsTest, AClickPinsAPlainOnePixelTrackballLineInTheTextColourThatGoesOnLeaving)
{
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        testsupport::ThemedLook theme(dark);
        forEachPageQueried([](CloudHistoryDesktopPage* page) {
            TimeSeriesChart* chart = page->waveformSection()->chart();
            QChartView* view = testsupport::chartViewOf(*chart);
            ASSERT_TRUE(view);
            const QRectF plot = chart->plotArea();
            const QPoint at = view->mapFromScene(plot.center());
            for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
                QMouseEvent click(type, QPointF(at), QPointF(view->viewport()->mapToGlobal(at)),
                    Qt::LeftButton, type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                    Qt::NoModifier);
                QCoreApplication::sendEvent(view->viewport(), &click);
            }
            ASSERT_TRUE(chart->trackballVisible());
            const QGraphicsLineItem* line = nullptr;
            for (QGraphicsItem* item : view->scene()->items())
                if (auto* l = dynamic_cast<QGraphicsLineItem*>(item);
                    l && l->isVisible() && l->zValue() == 20)
                    line = l;
            ASSERT_TRUE(line);
            const QColor text = AppThemeExtension::current().textColor;
            EXPECT_EQ(line->pen().widthF(), 1.0);
            EXPECT_EQ(line->pen().color().rgba(), text.rgba());

            // As drawn: across the line, the ink of each colour channel
            // against the plot's ground adds up to one pixel of the text colour.
            const QImage drawn = view->grab().toImage();
            const int x = int(std::lround(view->mapFromScene(line->mapToScene(line->line().p1())).x()));
            int oneTextPixel = 0, rows = 0;
            for (int y = int(plot.top()) + 10; y < int(plot.bottom()) - 10; y += 10, ++rows) {
                const QColor ground = drawn.pixelColor(x - 5, y);
                const auto ink = [&](int (QColor::*channel)() const) {
                    const double whole = (text.*channel)() - (ground.*channel)();
                    double sum = 0;
                    for (int dx = -3; dx <= 3; ++dx)
                        sum += ((drawn.pixelColor(x + dx, y).*channel)() - (ground.*channel)()) / whole;
                    return std::abs(whole) > 64 ? sum : -1.0;
                };
                bool one = true;
                for (const auto channel : { &QColor::red, &QColor::green, &QColor::blue })
                    one = one && std::abs(ink(channel) - 1.0) < 0.2;
                oneTextPixel += one;
            }
            EXPECT_GE(oneTextPixel * 2, rows) << oneTextPixel << " of " << rows;

            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(view->viewport(), &leave);
            EXPECT_FALSE(chart->trackballVisible());
        });
    }
}

}
