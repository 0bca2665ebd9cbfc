// Every family's phone charts on its running page at 375 × 812: each chart
// 2 inside a box in the page's colour that keeps 4 from the chart area's
// sides, the box on a soft shadow that shows just under it, and between two
// charts the room of their frames (5 under one, 5 over the next) plus the
// family's gap: none on the D4, A6 and H4 pages, 8 on the D7, A8 and A9.
#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "models/ac_measurements.h"
#include "models/dc_measurements.h"
#include "models/multimeter_measurement.h"
#include "support/app_look.h"
#include "support/coro.h"
#include "views/mobile/panels/mobile_panel_page.h"
#include "views/mobile/panels/phone_panel_fixture.h"
#include "widgets/app_theme.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/panel/mobile_panel_chart.h"
#include "widgets/panel/mobile_panel_view.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <functional>

namespace mobile_panel_chart_frames_test
{

using testsupport::waitUntil;

namespace
{

class ChartFrames : public phone_panel_fixture::PhonePanelTest
{
};

// Runs from 0 for white to 255 for black, so a grey of 230 gives 25. A larger result means a
// darker pixel, which lets the shadow be compared with the page by one number.
int darkness(const QColor& c)
{
    return 255 - qGray(c.rgb());
}

}

// Positions are checked on the widgets' geometry and colours on a picture of the whole area, so a
// chart scrolled out of the picture still has its place checked.
TEST_F(ChartFrames, EachFamilysChartsStandInShadowedFramesTheirGapApart)
{
    // Ten seconds back, so the readings at t0, t0 + 1 s and t0 + 2 s all lie in the past. The
    // lambdas below hold t0 by reference and are called only while it is in scope.
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-10);
    struct Case {
        const char* id;
        std::function<MeasurementPtr(const QString&, int)> reading;
        int gap;
    } cases[] = {
        { "D4A1000001",
            [&](const QString& id, int i) {
                return std::make_shared<DCVoltageCurrentMeasurement>(id, t0.addSecs(i),
                    DCVoltageCurrentFields { 12000000 + 50000LL * i, 2500000, 3000000000 });
            },
            0 },
        { "A6A1000001",
            [&](const QString& id, int i) {
                return std::make_shared<SinglePhaseACMeasurement>(
                    id, t0.addSecs(i), SinglePhaseACFields { 230000000 + 100000LL * i });
            },
            0 },
        { "H4A1000001",
            [&](const QString& id, int i) {
                return std::make_shared<MultimeterNoLcdMeasurement>(
                    id, t0.addSecs(i), MultimeterNoLcdFields { 0, 1, 0, 1500000 + 1000 * i, 0 });
            },
            0 },
        { "D7A1000001",
            [&](const QString& id, int i) {
                return std::make_shared<MultiChannelDCMeasurement>(id, t0.addSecs(i),
                    MultiChannelDCFields { .dcv1Value = 12000 + 10 * i,
                        .dci1Value = 1500000,
                        .dcp1Value = 1800,
                        .dcv2Value = 5000,
                        .dci2Value = 250,
                        .dcp2Value = 1200000 });
            },
            8 },
        { "A8A1000001",
            [&](const QString& id, int i) {
                ThreePhaseACFields f;
                f.acav = 2301 + i;
                return std::make_shared<ThreePhaseACMeasurement>(id, t0.addSecs(i), f);
            },
            8 },
        { "A9A1000001",
            [&](const QString& id, int i) {
                ThreePhaseACFields f;
                f.acav = 2301 + i;
                return std::make_shared<ThreePhaseACMeasurement>(id, t0.addSecs(i), f);
            },
            8 },
    };
    // Set before the first page opens, since pageColour is read from the current theme in every
    // pass. A light page also leaves room for a shadow more than 8 darker.
    const testsupport::ThemedLook light(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const QString id = QString::fromLatin1(c.id);
        auto page = open(paneltest::dcDevice(id, QStringLiteral("Bench")));
        ASSERT_NE(page, nullptr);
        MobilePanelChart* area = page->view()->chart();
        for (int i = 0; i < 3; ++i)
            page->core()->acceptReading(c.reading(id, i));
        // The charts may appear only after the readings are taken. The isEmpty() test comes first
        // because first() needs a non-empty list.
        ASSERT_TRUE(
            waitUntil([&] { return !area->charts().isEmpty() && area->charts().first()->isVisible(); }));
        // Lets pending layout and paint events run, so that the picture and the geometry read
        // below agree.
        QApplication::processEvents();
        const QImage shot = area->grab().toImage();
        const QColor pageColour = AppTheme::current().scaffoldBackground;
        // -1 means no chart came before, so the first one skips the gap check.
        int lastBottom = -1;
        for (TimeSeriesChart* chart : area->charts()) {
            // Grown by the 2 of margin: a chart 363 wide at x = 6 in an area 375 wide gives a box
            // from 4 to 370, and 375 - 1 - 370 = 4. The -1 is there because QRect's right() and
            // bottom() are the last pixel inside.
            const QRect box = QRect(chart->mapTo(area, QPoint(0, 0)), chart->size()).adjusted(-2, -2, 2, 2);
            EXPECT_EQ(box.left(), 4);
            EXPECT_EQ(area->width() - 1 - box.right(), 4);
            // With a gap of 8, a box ending at 300 is followed by one starting at 319: 319 - 300 -
            // 1 = 18.
            if (lastBottom >= 0)
                EXPECT_EQ(box.top() - lastBottom - 1, 5 + c.gap + 5) << "between two boxes";
            // Kept before the skip below, so the next chart is still measured against this one.
            lastBottom = box.bottom();
            if (box.bottom() + 2 >= shot.height())
                continue; // below the area's fold
            const int x = box.center().x();
            // One row below the box's top is still in the 2 of margin, so the chart's own drawing
            // is not sampled.
            EXPECT_EQ(shot.pixelColor(x, box.top() + 1), pageColour) << "the box in the page's colour";
            EXPECT_GT(darkness(shot.pixelColor(x, box.bottom() + 1)), darkness(pageColour) + 8)
                << "the shadow just under the box";
        }
    }
}

}
