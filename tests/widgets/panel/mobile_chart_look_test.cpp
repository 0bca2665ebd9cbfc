// The phone's live charts as drawn on a 375 × 812 screen: a pinch zooms and
// the plain wheel is the page's; each chart an equal share of 0.95 of the
// area in a shadowed box, its room and the family's gaps besides; the read-out a rounded box with
// its time line at medium weight; the empty text in its grey at 16 units.
#include "controllers/panel/families/dc/dc_collect_panel_logic.h"
#include "controllers/panel/families/multi_channel_dc/multi_channel_dc_collect_panel_logic.h"
#include "controllers/panel/template/panel_chart_model.h"
#include "models/dc_measurements.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/panel/mobile_panel_chart.h"

#include <QApplication>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QLabel>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace mobile_chart_look_test
{

namespace
{

const QDateTime kT0(QDate(2026, 5, 1), QTime(8, 0));

std::vector<MarkedMeasurement> dcBuffer(int n)
{
    std::vector<MarkedMeasurement> out;
    for (int i = 0; i < n; ++i)
        out.push_back(
            { std::make_shared<DCVoltageCurrentMeasurement>(QStringLiteral("D4A0000001"), kT0.addSecs(i),
                  DCVoltageCurrentFields { 12'000'000 + 50'000LL * (i % 7), 2'500'000, 3'000'000'000 }),
                false, std::nullopt });
    return out;
}

// Two channels a chart: one read-out for both, its time line first.
std::vector<MarkedMeasurement> d7Buffer(int n)
{
    std::vector<MarkedMeasurement> out;
    for (int i = 0; i < n; ++i)
        out.push_back(
            { std::make_shared<MultiChannelDCMeasurement>(QStringLiteral("D7A0000001"), kT0.addSecs(i),
                  MultiChannelDCFields { .dcv1Value = 12000 + 10 * (i % 5),
                      .dci1Value = 1500000,
                      .dcp1Value = 1800,
                      .dcv2Value = 5000 + 10 * (i % 3),
                      .dci2Value = 250,
                      .dcp2Value = 1200000 }),
                false, std::nullopt });
    return out;
}

void applyTestTheme(bool dark)
{
    AppTheme::setCurrentDark(dark);
    qApp->setPalette(AppTheme::current().palette());
    qApp->setStyleSheet(AppTheme::current().styleSheet());
}

// The phone's screen holding the charts, on the page's background.
class Screen : public QWidget
{
public:
    explicit Screen(MobilePanelChart* chart)
        : chart(chart)
    {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, AppTheme::current().scaffoldBackground);
        setPalette(p);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(chart);
        resize(375, 812);
        show();
        QApplication::processEvents();
    }
    MobilePanelChart* chart;
};

QGraphicsView* viewOf(TimeSeriesChart* chart)
{
    return chart->findChild<QGraphicsView*>();
}

int darkness(const QColor& c)
{
    return 255 - qGray(c.rgb());
}

class MobileChartLook : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        ScreenUtil::setScreenSize(QSize(375, 812));
        applyTestTheme(false);
    }
    void TearDown() override { applyTestTheme(false); }
};

}

// A wheel turned over a phone's chart leaves its zoom alone and goes on to
// the page; a pinch (its gesture, spreading the fingers) zooms the time axis.
TEST_F(MobileChartLook, APinchZoomsAndThePlainWheelIsThePages)
{
    auto* view = new MobilePanelChart;
    Screen screen(view);
    view->draw(PanelChartModel::mobileFrame(DCCollect::coreFamily(), dcBuffer(60), DeviceSettings {}));
    QApplication::processEvents();
    ASSERT_FALSE(view->charts().isEmpty());
    TimeSeriesChart* chart = view->charts()[0];
    QWidget* port = viewOf(chart)->viewport();
    const QPointF at = chart->plotArea().center();

    QWheelEvent wheel(at, port->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(port, &wheel);
    EXPECT_FALSE(wheel.isAccepted()) << "the wheel is left to the page";
    EXPECT_DOUBLE_EQ(chart->zoomFactor(), 1.0);

    QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, at, at,
        port->mapToGlobal(at), 0.5, QPointF());
    QApplication::sendEvent(port, &pinch);
    EXPECT_LT(chart->zoomFactor(), 1.0) << "the pinch zooms";
}

// Each chart in its frame, measured on the screen: room of 4 at the sides
// and 5 above and below, the box an equal share of 0.95 of the area with
// the chart 2 inside it, and the box's soft shadow (2 down, blurred): the
// page darkest just under the box, fading below it and fainter beside and
// above it. Between two frames the family's gap (the DC's none, the two
// channels' 8): the charts 2 + 5 + gap + 5 + 2 apart.
TEST_F(MobileChartLook, EachChartInAShadowedFrameTheFamilysGapBetween)
{
    struct Case {
        const char* name;
        const PanelCoreFamily& family;
        std::vector<MarkedMeasurement> buffer;
        int gap;
    };
    const Case cases[] = { { "D4", DCCollect::coreFamily(), dcBuffer(60), 0 },
        { "D7", MultiChannelDCCollect::coreFamily(), d7Buffer(60), 8 } };
    for (const Case& c : cases)
        for (const bool dark : { false, true }) {
            SCOPED_TRACE(std::string(c.name) + (dark ? " dark" : " light"));
            applyTestTheme(dark);
            auto* view = new MobilePanelChart;
            view->setGap(c.family.mobile.chartGap);
            Screen screen(view);
            view->draw(PanelChartModel::mobileFrame(c.family, c.buffer, DeviceSettings {}));
            QApplication::processEvents();
            ASSERT_EQ(view->charts().size(), 3);
            const int share = int(0.95 * view->height() / 3);
            const QImage shot = screen.grab().toImage();
            const QColor page = AppTheme::current().scaffoldBackground;
            const auto dark_at = [&](int x, int y) { return darkness(shot.pixelColor(x, y)); };
            int lastBottom = -1;
            for (TimeSeriesChart* chart : view->charts()) {
                const QRect drawn(chart->mapTo(&screen, QPoint(0, 0)), chart->size());
                const QRect box = drawn.adjusted(-2, -2, 2, 2);
                EXPECT_EQ(box.left(), 4);
                EXPECT_EQ(box.right(), screen.width() - 1 - 4);
                EXPECT_EQ(box.height(), share);
                if (lastBottom >= 0)
                    EXPECT_EQ(drawn.top() - lastBottom - 1, 2 + 5 + c.gap + 5 + 2) << "between two charts";
                lastBottom = drawn.bottom();
                if (dark)
                    continue; // the dark page is near black: no shadow shows
                const int x = box.center().x();
                if (box.bottom() + 5 >= shot.height())
                    continue; // scrolled out of sight
                const int under = dark_at(x, box.bottom() + 1);
                EXPECT_GT(under, darkness(page) + 8) << "just under the box";
                EXPECT_GT(under, dark_at(x, box.bottom() + 4) + 4) << "the shadow fades";
                EXPECT_GT(dark_at(box.left() - 1, box.center().y()), darkness(page)) << "beside the box";
                EXPECT_LT(dark_at(box.left() - 1, box.center().y()), under) << "fainter beside than under";
                EXPECT_LT(dark_at(x, box.top() - 1), under) << "fainter above than under";
                EXPECT_EQ(shot.pixelColor(x, box.top() + 1), page) << "the box in the page's colour";
            }
        }
}

// The read-out of two channels: a box with rounded corners (its corners
// not filled, its edges straight); the time line at weight 500, each value
// row bold.
TEST_F(MobileChartLook, TheReadOutIsARoundedBoxWithItsTimeAtMediumWeight)
{
    auto* view = new MobilePanelChart;
    Screen screen(view);
    view->draw(
        PanelChartModel::mobileFrame(MultiChannelDCCollect::coreFamily(), d7Buffer(60), DeviceSettings {}));
    QApplication::processEvents();
    TimeSeriesChart* chart = view->charts()[0];
    chart->showTrackballAt(chart->plotArea().center().x());
    ASSERT_TRUE(chart->trackballVisible());
    QApplication::processEvents();

    // The box's inside, black at 87 %, is the darkest of the picture: the
    // longest dark run of a row, and the dark run of a column near its left.
    const QImage shot = chart->grab().toImage();
    const auto isDark = [&shot](int x, int y) {
        return x >= 0 && y >= 0 && x < shot.width() && y < shot.height()
            && darkness(shot.pixelColor(x, y)) > 200;
    };
    QRect dark;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width();) {
            int end = x;
            while (isDark(end, y))
                ++end;
            if (end - x > dark.width())
                dark = QRect(x, y, end - x, 1);
            x = end + 1;
        }
    // Down the padding at its left, clear of the text.
    const int down = dark.left() + 2;
    int top = dark.top(), bottom = dark.top();
    while (isDark(down, top - 1))
        --top;
    while (isDark(down, bottom + 1))
        ++bottom;
    dark.setTop(top);
    dark.setBottom(bottom);
    ASSERT_TRUE(dark.width() > 20 && dark.height() > 10) << dark.width() << "x" << dark.height();
    for (const QPoint corner : { dark.topLeft(), dark.topRight(), dark.bottomLeft(), dark.bottomRight() })
        EXPECT_LT(darkness(shot.pixelColor(corner)), 200)
            << "a corner at " << corner.x() << "," << corner.y();
    EXPECT_GT(darkness(shot.pixelColor(dark.center().x(), dark.top())), 200) << "the top edge";
    EXPECT_GT(darkness(shot.pixelColor(dark.left(), dark.center().y())), 200) << "the left edge";
    EXPECT_GT(darkness(shot.pixelColor(dark.center().x(), dark.bottom())), 200) << "the bottom edge";

    // The time line over the values: the first block at 500, the others bold.
    QGraphicsTextItem* text = nullptr;
    for (QGraphicsItem* item : viewOf(chart)->scene()->items())
        if (auto* t = dynamic_cast<QGraphicsTextItem*>(item);
            t && t->isVisible() && t->parentItem() && t->toPlainText().startsWith(tr_("time")))
            text = t;
    ASSERT_NE(text, nullptr) << chart->trackballText().toStdString();
    const QTextDocument* doc = text->document();
    ASSERT_GE(doc->blockCount(), 1);
    QStringList weights;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (!it.fragment().text().trimmed().isEmpty() && it.fragment().text() != QChar::LineSeparator)
                weights << QString::number(it.fragment().charFormat().fontWeight());
    ASSERT_GE(weights.size(), 2) << weights.join(',').toStdString();
    EXPECT_EQ(weights.first(), QStringLiteral("500"));
    for (qsizetype i = 1; i < weights.size(); ++i)
        EXPECT_EQ(weights[i], QStringLiteral("700"));
}

// Without readings: "no_data" in its grey 0xFF9E9E9E as it is, at 16 units,
// in both themes.
TEST_F(MobileChartLook, TheEmptyTextInItsGreyAtSixteenUnits)
{
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        applyTestTheme(dark);
        auto* view = new MobilePanelChart;
        Screen screen(view);
        view->draw(PanelChartModel::mobileFrame(DCCollect::coreFamily(), {}, DeviceSettings {}));
        QApplication::processEvents();
        QLabel* empty = view->emptyText();
        ASSERT_TRUE(empty->isVisible());
        EXPECT_EQ(empty->text(), QStringLiteral("No data"));
        EXPECT_EQ(empty->font().pixelSize(), ScreenUtil::spPx(16));
        EXPECT_EQ(empty->palette().color(QPalette::WindowText), QColor(0xFF9E9E9E));
    }
}

}
