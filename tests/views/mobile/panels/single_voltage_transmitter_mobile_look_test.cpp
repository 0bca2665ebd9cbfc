// The single-voltage (D3, A3) and transmitter (D9) phone panels measured on
// the page at 375 × 812, each opened by the phone's route with readings
// taken: what their pieces draw, in both themes.
#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "models/dc_measurements.h"
#include "platform/registry.h"
#include "platform/screen_util.h"
#include "support/app_look.h"
#include "support/coro.h"
#include "translations/app_translations.h"
#include "views/mobile/mobile_page_set.h"
#include "views/mobile/panels/mobile_panel_page.h"
#include "views/mobile/panels/phone_panel_fixture.h"
#include "widgets/app_theme.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/panel/mobile_panel_chart.h"
#include "widgets/panel/mobile_panel_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace single_voltage_transmitter_mobile_look_test
{

namespace
{

class SingleVoltageTransmitterPhoneLook : public phone_panel_fixture::PhonePanelTest
{
protected:
    static std::unique_ptr<MobilePanelPage> open(const QString& id)
    {
        return PhonePanelTest::open(paneltest::dcDevice(id, QStringLiteral("Bench")));
    }
};

MeasurementPtr readingFor(const QString& id, const QDateTime& at)
{
    if (id.startsWith(QLatin1String("D9")))
        return std::make_shared<TransmitterMeasurement>(
            id, at, TransmitterFields { 0, 4'000'000, 1234, 0, 2, QStringLiteral("kPa") });
    return std::make_shared<SingleVoltageMeasurement>(id, at, SingleVoltageFields { 24'400 });
}

bool near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2
        && std::abs(a.blue() - b.blue()) <= 2;
}

}

// The chart/list toggle of the view area and of the full-screen bar: each
// segment in its own fill up to its edge, the chosen one with nothing drawn
// round it (the view area's chosen segment in the header colour, the other
// in the field colour; the full-screen bar's in its fixed light blue and
// light grey).
TEST_F(SingleVoltageTransmitterPhoneLook, TheViewTogglesDrawEachSegmentInItsOwnFillToItsEdge)
{
    for (const bool dark : { false, true }) {
        testsupport::ThemedLook look(dark);
        const AppThemeExtension& ext = AppThemeExtension::current();
        for (const char* id : { "D3A1000001", "A3A1000001", "D9A1000001" }) {
            SCOPED_TRACE(std::string(id) + (dark ? " dark" : " light"));
            auto page = open(QString::fromLatin1(id));
            ASSERT_NE(page, nullptr);
            page->core()->acceptReading(readingFor(QString::fromLatin1(id), QDateTime::currentDateTime()));
            MobilePanelView* view = page->view();
            for (const bool full : { false, true }) {
                SCOPED_TRACE(full ? "full screen" : "view area");
                if (full)
                    view->showFullscreen();
                QApplication::processEvents();
                const QImage shot = page->grab().toImage();
                const QString suffix = full ? QStringLiteral("@full") : QString();
                const struct {
                    const char* key;
                    QColor fill;
                } segments[] = {
                    { "waveform_chart", full ? QColor(0xFF49A1FF) : ext.headerBackgroundColor },
                    { "list", full ? QColor(0xFFE0E0E0) : ext.inputBackgroundColor },
                };
                for (const auto& s : segments) {
                    SCOPED_TRACE(s.key);
                    QAbstractButton* b = view->button(QString::fromLatin1(s.key) + suffix);
                    ASSERT_NE(b, nullptr);
                    const QPoint at = b->mapTo(page.get(), QPoint(0, 0));
                    // Just inside the top edge, and just inside the round end.
                    for (const QPoint p :
                        { at + QPoint(b->width() / 2, 1), at + QPoint(4, b->height() / 2) }) {
                        const QColor drawn = shot.pixelColor(p);
                        EXPECT_TRUE(near(drawn, s.fill))
                            << qPrintable(drawn.name()) << " where " << qPrintable(s.fill.name());
                    }
                }
            }
            view->exitFullscreen();
        }
    }
}

// The D3 and A3 phone chart over 200 readings a second apart: the newest
// minute in view, anchored at the newest reading (the older ones a pan
// away); the value axis on multiples of 8 V in eight steps; the points the
// volts to the nearest 0.1 V, which the trackball reads with one decimal
// and no unit over the time.
TEST_F(SingleVoltageTransmitterPhoneLook, TheSingleVoltageChartScrollsOnWithTheNewestMinuteInTenthsOfAVolt)
{
    for (const char* id : { "D3A1000001", "A3A1000001" }) {
        SCOPED_TRACE(id);
        auto page = open(QString::fromLatin1(id));
        ASSERT_NE(page, nullptr);
        const QDateTime newest = QDateTime::currentDateTime().addSecs(-1);
        for (int i = 199; i >= 0; --i)
            page->core()->acceptReading(std::make_shared<SingleVoltageMeasurement>(QString::fromLatin1(id),
                newest.addSecs(-i), SingleVoltageFields { i == 0 ? 5'250 : 3'200 + (i % 7) * 1'000 }));
        page->view()->selectView(0);
        MobilePanelChart* charts = page->view()->chart();
        ASSERT_TRUE(testsupport::waitUntil([&] {
            return charts->charts().size() == 1 && charts->charts().first()->primaryPointCount() == 200
                && !charts->charts().first()->isPreparing();
        }));
        TimeSeriesChart* chart = charts->charts().first();
        EXPECT_EQ(chart->visibleMax().toMSecsSinceEpoch(), newest.toMSecsSinceEpoch());
        EXPECT_EQ(chart->visibleMin().toMSecsSinceEpoch(), newest.addSecs(-60).toMSecsSinceEpoch());
        EXPECT_EQ(chart->axisMin().toMSecsSinceEpoch(), newest.addSecs(-199).toMSecsSinceEpoch());
        // 3.2 V to 9.2 V: 0 to 16 in steps of 2.
        EXPECT_DOUBLE_EQ(chart->valueAxis().min, 0);
        EXPECT_DOUBLE_EQ(chart->valueAxis().max, 16);
        int placed = 0;
        EXPECT_TRUE(testsupport::waitUntil([&] { return !chart->shownValueLabels(&placed).isEmpty(); }));
        EXPECT_EQ(placed, 9);
        const std::optional<QPointF> last = chart->pointPosition(0, 199);
        ASSERT_TRUE(last.has_value());
        chart->showTrackballAt(last->x());
        EXPECT_EQ(chart->trackballText(),
            QStringLiteral("Voltage: 5.3\nTime: ") + newest.toString(QStringLiteral("HH:mm:ss")));
    }
}

}
