// The colours the histories' shared parts draw, read from their pixels.
#include "platform/screen_util.h"
#include "support/app_look.h"
#include "support/drawn_ink.h"
#include "widgets/app_theme.h"
#include "widgets/cloud_history/history_daily_chart.h"
#include "widgets/cloud_history/history_energy_chart.h"

#include <QApplication>
#include <QDate>
#include <QFontMetrics>
#include <QImage>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace history_drawn_colours_test
{

namespace
{

// The phone's columns stand within the chart's 10 free at its sides and the
// plot's 10 on every side: three equal days in a strip of 150 leave their
// white from 20 + a tenth of a 110 / 3 slot to as far from the right, and
// the tallest reaches no higher than 10 + 0.3 / 1.3 of the plot.
TEST(HistoryDrawnColours, ThePhonesDailyColumnsStandTwentyInAndTenFromTheTop)
{
    ScreenUtil::setScreenSize(QSize(375, 812));
    QWidget host;
    host.resize(375, 200);
    auto* chart = new HistoryDailyChart(&host);
    chart->setPhoneForm(100, 15);
    chart->setGeometry(0, 0, 375, ScreenUtil::hPx(100));
    host.show();
    std::vector<DailyStat> stats;
    for (int i = 0; i < 3; ++i)
        stats.push_back({ QDate(2026, 3, 1).addDays(i).toString(Qt::ISODate), 10 });
    chart->setStats(stats);
    QApplication::processEvents();
    ASSERT_EQ(chart->contentWidth(), 150);
    // The columns' white over the strip, in the band the counts and the
    // days stay out of; measured from where the days begin.
    const QImage shot = chart->grab().toImage();
    const int x0 = chart->viewport()->x();
    const int h = chart->height();
    const int strip = shot.pixelColor(2, h / 2).red();
    const auto lit = [&](int x, int y) { return shot.pixelColor(x0 + x, y).red() > strip + 30; };
    const int plotTop = 10, plotBottom = h - 10 - 12;
    int left = 150, right = -1, top = h;
    for (int x = 0; x < 150; ++x)
        for (int y = h / 2; y < plotBottom - 1; ++y)
            if (lit(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, 0);
    // The top along a column's edge, clear of its count centred above it.
    for (int y = 0; y < plotBottom - 1 && top == h; ++y)
        if (lit(left + 1, y))
            top = y;
    const double slot = (150.0 - 40) / 3;
    EXPECT_NEAR(left, 20 + slot * 0.1, 1.5);
    EXPECT_NEAR(right, 150 - 20 - slot * 0.1, 1.5);
    EXPECT_NEAR(top, plotTop + (plotBottom - plotTop) * 0.3 / 1.3, 1.5);
}

// A lone day's column stands in a plot of 10 (50 less the chart's and the
// plot's 10 at each side), narrower than its date: the date under it is
// drawn whole, centred on the column, not cut to the column's slot.
TEST(HistoryDrawnColours, ThePhonesLoneDayNamesItsDateWhole)
{
    ScreenUtil::setScreenSize(QSize(375, 812));
    QWidget host;
    host.resize(375, 200);
    auto* chart = new HistoryDailyChart(&host);
    chart->setPhoneForm(100, 15);
    chart->setGeometry(0, 0, 375, ScreenUtil::hPx(100));
    host.show();
    chart->setStats({ { QStringLiteral("2026-03-02"), 0 } });
    QApplication::processEvents();
    ASSERT_EQ(chart->contentWidth(), 50);
    const QImage shot = chart->grab().toImage();
    const int x0 = chart->viewport()->x();
    const int h = chart->height();
    const int strip = shot.pixelColor(x0 + 150, h - 14).red();
    // The date's ink in the band under the plot, across the whole strip.
    int left = shot.width(), right = -1;
    for (int y = h - 22; y < h; ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixelColor(x, y).red() > strip + 25) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, 0) << "the date is drawn";
    QFont font = chart->font();
    font.setPixelSize(ScreenUtil::spPx(10));
    const int text = QFontMetrics(font).horizontalAdvance(QStringLiteral("03-02"));
    EXPECT_GE(right - left + 1, text - 3) << "drawn " << right - left + 1 << " of " << text << " px";
    EXPECT_NEAR((left + right) / 2.0, x0 + 25, 2.5) << "centred under the column";
}

// The desktop energy columns, on the card, in both themes: the hours under
// them in the theme's text colour at 70 %, the figures over them in the text
// colour itself, neither darkened.
TEST(HistoryDrawnColours, TheEnergyColumnsNameTheirHoursAtSeventyPercentAndTheirFiguresInTheTextColour)
{
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        testsupport::ThemedLook theme(dark);
        const AppThemeExtension& ext = AppThemeExtension::current();
        QWidget host;
        host.setAutoFillBackground(true);
        QPalette pal = host.palette();
        pal.setColor(QPalette::Window, ext.cardBackgroundColor);
        host.setPalette(pal);
        auto* column = new QVBoxLayout(&host);
        auto* chart = new HistoryEnergyChart(&host);
        column->addWidget(chart);
        host.resize(1200, 320);
        host.show();
        HistoryEnergyResult r { QStringLiteral("hourly"), {} };
        for (int i = 0; i < 3; ++i)
            r.items.push_back({ QDateTime(QDate(2026, 3, 1), QTime(13 + i, 0)), 1.5 + i });
        chart->setResult(r);
        QCoreApplication::processEvents();
        const QImage image = host.grab().toImage();
        // The columns' canvas, where the chart's texts are placed.
        const QRect canvas(chart->widget()->mapTo(&host, QPoint(0, 0)), chart->widget()->size());

        const QRectF label = chart->labelRects().value(0).value(0);
        ASSERT_FALSE(label.isEmpty());
        const QColor figure = testsupport::inkOf(
            image, label.toAlignedRect().translated(canvas.topLeft()), ext.cardBackgroundColor, true);
        EXPECT_TRUE(testsupport::alike(figure, ext.textColor)) << figure.name().toStdString();
        // The figure stands on its column's own colour, with nothing laid
        // under it: beside its glyphs, inside the column's top, no card.
        const QPoint beside = QPoint(int(label.left()) + 1, int(label.center().y())) + canvas.topLeft();
        EXPECT_FALSE(testsupport::alike(image.pixelColor(beside), ext.cardBackgroundColor))
            << image.pixelColor(beside).name().toStdString();

        QColor hours = ext.textColor;
        hours.setAlphaF(0.7f);
        hours = composite(hours, ext.cardBackgroundColor);
        const QColor drawn = testsupport::inkOf(image,
            QRect(canvas.left(), canvas.bottom() - 16, canvas.width(), 17) & chart->geometry(),
            ext.cardBackgroundColor, true);
        EXPECT_TRUE(testsupport::alike(drawn, hours))
            << drawn.name().toStdString() << " for " << hours.name().toStdString();
    }
}

} // namespace

} // namespace history_drawn_colours_test
