// The colours the histories' shared parts draw, read from their pixels.
#include "support/app_look.h"
#include "support/drawn_ink.h"
#include "widgets/app_theme.h"
#include "widgets/cloud_history/history_energy_chart.h"

#include <QApplication>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace history_drawn_colours_test
{

namespace
{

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
