// The phone's live chart and list views on a 375 × 812 harness page: the
// charts the model's mobile frame makes (one reading, equal values, the D7
// grid, 2001 readings, the zoom of a new build), the list's rows (150, 250,
// only marked, nothing to list), its fixed widths and the copied lines.
#include "controllers/panel/families/dc/dc_collect_panel_logic.h"
#include "controllers/panel/families/multi_channel_dc/multi_channel_dc_collect_panel_logic.h"
#include "controllers/panel/families/temperature/temperature_collect_panel_logic.h"
#include "controllers/panel/families/transmitter/d9_transmitter_panel_logic.h"
#include "controllers/panel/template/panel_chart_model.h"
#include "models/dc_measurements.h"
#include "models/temperature_measurements.h"
#include "platform/screen_util.h"
#include "support/app_look.h"
#include "support/drawn_ink.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/panel/mobile_panel_chart.h"
#include "widgets/panel/mobile_panel_list.h"
#include "widgets/panel/reading_table_model.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace mobile_panel_views_test
{

namespace
{

const QDateTime kT0(QDate(2026, 5, 1), QTime(8, 0));

MarkedMeasurement dcEntry(int i, qint64 microvolts, bool marked = false, std::optional<QString> note = {})
{
    return { std::make_shared<DCVoltageCurrentMeasurement>(QStringLiteral("D4A0000001"), kT0.addSecs(i),
                 DCVoltageCurrentFields { microvolts, 2'500'000, 3'000'000'000 }),
        marked, std::move(note) };
}

std::vector<MarkedMeasurement> dcBuffer(int n, int markEvery = 0)
{
    std::vector<MarkedMeasurement> out;
    for (int i = 0; i < n; ++i)
        out.push_back(dcEntry(i, 12'000'000 + 1000LL * i, markEvery > 0 && i % markEvery == 0));
    return out;
}

std::vector<MarkedMeasurement> d7Buffer(int n)
{
    std::vector<MarkedMeasurement> out;
    for (int i = 0; i < n; ++i)
        out.push_back(
            { std::make_shared<MultiChannelDCMeasurement>(QStringLiteral("D7A0000001"), kT0.addSecs(i),
                  MultiChannelDCFields { .dcv1Value = 12000 + i,
                      .dci1Value = 1500000,
                      .dcp1Value = 1800,
                      .dcv2Value = -5000,
                      .dci2Value = 250,
                      .dcp2Value = 1200000 }),
                i == 0, i == 0 ? std::optional<QString>(QStringLiteral("n")) : std::nullopt });
    return out;
}

DeviceModel device(const QString& id, const QString& name)
{
    return DeviceModel(id, name, QString());
}

// The theme switched as the application switches it.
void applyTestTheme(bool dark)
{
    AppTheme::setCurrentDark(dark);
    qApp->setPalette(AppTheme::current().palette());
    qApp->setStyleSheet(AppTheme::current().styleSheet());
}

// The phone's screen holding one view, laid out and shown offscreen.
class Harness : public QWidget
{
public:
    explicit Harness(QWidget* view)
    {
        setObjectName(QStringLiteral("mobileHarness"));
        setAttribute(Qt::WA_StyledBackground);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(view);
        resize(375, 812);
        show();
        QApplication::processEvents();
    }
};

// Where CORVANE_MOBILE_GRABS names a folder, the harness is saved there as a
// picture to look at (both themes).
void grab(QWidget& w, const QString& name)
{
    const QString dir = qEnvironmentVariable("CORVANE_MOBILE_GRABS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QApplication::processEvents();
    w.grab().save(dir + QLatin1Char('/') + name + (AppTheme::currentIsDark() ? "_dark" : "_light") + ".png");
}

class MobilePanelViews : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        applyTestTheme(false);
    }
    void TearDown() override { applyTestTheme(false); }
};

}

// No reading: one "no_data" for the whole area. One reading: a chart per
// shown quantity, a straight line through its one point, the value axis a
// window of 0.5 around the value, no trackball.
TEST_F(MobilePanelViews, ChartsOfOneReading)
{
    auto* view = new MobilePanelChart;
    Harness page(view);
    const PanelCoreFamily& f = DCCollect::coreFamily();
    view->draw(PanelChartModel::mobileFrame(f, {}, DeviceSettings {}));
    EXPECT_TRUE(view->emptyText()->isVisible());
    EXPECT_EQ(view->emptyText()->text(), QStringLiteral("No data"));
    EXPECT_TRUE(view->charts().isEmpty());

    // A reading of a moment ago: the time axis runs from a minute before now to it.
    const QDateTime at = QDateTime::currentDateTime().addSecs(-10);
    const std::vector<MarkedMeasurement> one {
        { std::make_shared<DCVoltageCurrentMeasurement>(QStringLiteral("D4A0000001"), at,
              DCVoltageCurrentFields { 12'000'000, 2'500'000, 3'000'000'000 }),
            true, std::nullopt }
    };
    view->draw(PanelChartModel::mobileFrame(f, one, DeviceSettings {}));
    QApplication::processEvents();
    EXPECT_FALSE(view->emptyText()->isVisible());
    ASSERT_EQ(view->charts().size(), 3);
    const double values[] = { 12, 2.5, 3 };
    for (int q = 0; q < 3; ++q) {
        TimeSeriesChart* chart = view->charts()[q];
        EXPECT_EQ(chart->options().curve, ChartOptions::Curve::Straight);
        EXPECT_EQ(chart->pointCount(0), 1);
        EXPECT_EQ(chart->markedPointCount(), 1);
        EXPECT_EQ(chart->axisMax(), at);
        EXPECT_NEAR(double(chart->axisMin().secsTo(at)), 50, 2);
        EXPECT_NEAR(chart->valueAxis().min, values[q] - 0.25, 1e-9);
        EXPECT_NEAR(chart->valueAxis().max, values[q] + 0.25, 1e-9);
        chart->showTrackballAt(chart->width() / 2.0);
        EXPECT_FALSE(chart->trackballVisible());
        // Three charts share 0.95 of the height, nothing cut at the bottom.
        EXPECT_LE(chart->geometry().bottom(), page.height());
    }
    EXPECT_EQ(view->charts()[0]->options().valueUnit, QStringLiteral("V"));
    EXPECT_EQ(view->charts()[1]->options().valueUnit, QStringLiteral("mA"));
    grab(page, QStringLiteral("chart_one_reading"));
}

// Equal values: the axis centred on them, max(0.5, 2 % of |value|) high,
// whatever round numbers the labels fall on; a monotonic curve from two
// points on, with the trackball.
TEST_F(MobilePanelViews, ChartsOfEqualValues)
{
    auto* view = new MobilePanelChart;
    Harness page(view);
    std::vector<MarkedMeasurement> buffer;
    for (int i = 0; i < 4; ++i)
        buffer.push_back(dcEntry(i, 230'000'000));
    DeviceSettings voltageOnly;
    voltageOnly.showCurrentMa = false;
    voltageOnly.showCurrentA = false;
    view->draw(PanelChartModel::mobileFrame(DCCollect::coreFamily(), buffer, voltageOnly));
    QApplication::processEvents();
    ASSERT_EQ(view->charts().size(), 1);
    TimeSeriesChart* chart = view->charts()[0];
    EXPECT_EQ(chart->options().curve, ChartOptions::Curve::MonotonicSpline);
    EXPECT_NEAR(chart->valueAxis().min, 227.7, 1e-9);
    EXPECT_NEAR(chart->valueAxis().max, 232.3, 1e-9);
    // One chart: its box (the chart 2 inside it) 0.95 of the area.
    EXPECT_NEAR(chart->height() + 4, 0.95 * view->height(), 2);
    chart->showTrackballAt(chart->width() / 2.0);
    EXPECT_TRUE(chart->trackballVisible());
    EXPECT_TRUE(chart->trackballText().contains(QStringLiteral("230.0")))
        << chart->trackballText().toStdString();
}

// The D7: three charts of both channels with a legend, on the automatic
// value range; the trackball names kA.
// Every phone chart names its time: a few readings a second apart, or many
// over minutes, give each chart at least two time labels, inside its width.
TEST_F(MobilePanelViews, EveryChartLabelsItsTimeAxis)
{
    struct Case {
        const char* name;
        const PanelCoreFamily& family;
        std::function<MeasurementPtr(const QDateTime&, int)> make;
    };
    const Case families[] = {
        { "D9", D9Transmitter::coreFamily(),
            [](const QDateTime& at, int i) {
                TransmitterFields f;
                f.channel = 1;
                f.measuredValue = 12'000'000 - 10'000LL * i;
                f.convertedRawValue = 6000 - 10 * i;
                f.decimals = 2;
                f.unit = QStringLiteral("MPa");
                return std::make_shared<TransmitterMeasurement>(QStringLiteral("D9A0000001"), at, f);
            } },
        { "E5", TemperatureCollect::twoChannelCoreFamily(PanelPlatform::Mobile),
            [](const QDateTime& at, int i) {
                return std::make_shared<TwoChannelTemperatureMeasurement>(QStringLiteral("E5A0000001"), at,
                    TwoChannelTemperatureFields { 24'000 + 10 * i, 32'000 });
            } },
    };
    const QDateTime now = QDateTime::currentDateTime();
    for (const Case& f : families) {
        for (const auto& [count, apart] : { std::pair { 3, 1 }, std::pair { 8, 1 }, std::pair { 120, 2 } }) {
            SCOPED_TRACE(
                QStringLiteral("%1: %2 readings %3 s apart").arg(f.name).arg(count).arg(apart).toStdString());
            std::vector<MarkedMeasurement> buffer;
            for (int i = 0; i < count; ++i)
                buffer.push_back({ f.make(now.addSecs(apart * (i - count + 1)), i), false, std::nullopt });
            auto* chart = new MobilePanelChart;
            Harness screen(chart);
            chart->draw(PanelChartModel::mobileFrame(f.family, buffer, DeviceSettings()));
            QApplication::processEvents();
            ASSERT_FALSE(chart->charts().isEmpty());
            for (TimeSeriesChart* c : chart->charts())
                EXPECT_GE(c->timeAxisLabels().size(), 2) << c->timeAxisLabels().join('|').toStdString() << " "
                                                         << c->timeLabelFormat().toStdString();
        }
    }
}

namespace
{
// The time axis's labels as drawn: each shown text item under the plot, in
// scene coordinates.
QList<std::pair<QString, QRectF>> drawnTimeLabels(TimeSeriesChart* c)
{
    QList<std::pair<QString, QRectF>> out;
    auto* view = c->findChild<QGraphicsView*>();
    if (!view)
        return out;
    const QRectF plot = c->plotArea();
    for (QGraphicsItem* item : view->scene()->items()) {
        auto* text = dynamic_cast<QGraphicsTextItem*>(item);
        if (!text || !text->isVisible() || text->toPlainText().isEmpty() || !text->parentItem()
            || !text->parentItem()->isVisible() || text->rotation() != 0)
            continue;
        const QRectF r = text->sceneBoundingRect();
        static const QRegularExpression time(QStringLiteral("^[0-9:.\\- \u200B]+$"));
        if (r.top() < plot.bottom() - 1 || r.top() > plot.bottom() + 40
            || !time.match(text->toPlainText()).hasMatch())
            continue;
        out.append({ text->toPlainText(), r });
    }
    std::sort(out.begin(), out.end(),
        [](const auto& a, const auto& b) { return a.second.left() < b.second.left(); });
    return out;
}

// A label over the next one or cut short, or nothing.
QString labelFault(const QList<std::pair<QString, QRectF>>& labels)
{
    for (qsizetype i = 0; i + 1 < labels.size(); ++i)
        if (labels[i].second.right() > labels[i + 1].second.left() + 0.5)
            return labels[i].first + QStringLiteral(" over ") + labels[i + 1].first;
    for (const auto& l : labels)
        if (l.first.contains(QStringLiteral("...")) || l.first.contains(QChar(0x2026)))
            return QStringLiteral("cut ") + l.first;
    return {};
}
}

// The E6's live charts streamed at its sampling intervals, from two readings
// to the buffer's whole length, on a phone of 320 and of 375 in the
// application's face: every time label drawn whole (the chart library cuts a
// label it gives too little room to "08:00:..."), and none over another, the
// two end labels of a short axis included.
TEST_F(MobilePanelViews, TheLiveChartsTimeLabelsStandWholeAndApart)
{
    const PanelCoreFamily& family = TemperatureCollect::tempHumidityCoreFamily(PanelPlatform::Mobile);
    const PanelPlatformRules rules = family.rules(PanelPlatform::Mobile);
    const testsupport::AppLook look;
    for (const int width : { 320, 375 })
        for (const int tenths : { 2, 5, 10, 50, 100 }) {
            auto* chart = new MobilePanelChart;
            chart->setLook(
                rules.chartEmptyKey, rules.chartMinHeight, rules.chartMaxHeight, rules.chartEmptyTextSize);
            Harness screen(chart);
            screen.resize(width, 812);
            QApplication::processEvents();
            std::vector<MarkedMeasurement> buffer;
            for (int n = 1; n <= 2000; ++n) {
                // A reading arrives and the axis scrolls on.
                buffer.push_back({ std::make_shared<TemperatureHumidityMeasurement>(
                                       QStringLiteral("E6A0000001"), kT0.addMSecs(qint64(tenths) * 100 * n),
                                       TemperatureHumidityFields { 9'000 + 997 * (n % 13) - 12'000 * (n % 3),
                                           9'500 + 9'100 * (n % 11) }),
                    false, std::nullopt });
                if (!(n <= 30 || n == 120 || n == 2000))
                    continue;
                chart->draw(PanelChartModel::mobileFrame(family, buffer, DeviceSettings()));
                QApplication::processEvents();
                for (TimeSeriesChart* c : chart->charts()) {
                    const QString fault = labelFault(drawnTimeLabels(c));
                    EXPECT_TRUE(fault.isEmpty()) << width << " wide, " << tenths << " ds apart, " << n
                                                 << " readings: " << fault.toStdString();
                }
            }
        }
}

TEST_F(MobilePanelViews, D7ChartGrid)
{
    auto* view = new MobilePanelChart;
    Harness page(view);
    view->draw(
        PanelChartModel::mobileFrame(MultiChannelDCCollect::coreFamily(), d7Buffer(5), DeviceSettings {}));
    QApplication::processEvents();
    ASSERT_EQ(view->charts().size(), 3);
    for (TimeSeriesChart* chart : view->charts()) {
        EXPECT_EQ(chart->seriesCount(), 2);
        EXPECT_EQ(chart->pointCount(0), 5);
        EXPECT_EQ(chart->pointCount(1), 5);
        EXPECT_TRUE(chart->options().legend);
        EXPECT_FALSE(chart->options().valueRange);
    }
    EXPECT_EQ(view->charts()[0]->seriesName(0), tr_("channel1_voltage_label"));
    EXPECT_EQ(view->charts()[2]->seriesName(1), tr_("channel2_power_label"));
    TimeSeriesChart* current = view->charts()[1];
    current->showTrackballAt(current->width() / 2.0);
    EXPECT_TRUE(current->trackballText().contains(QStringLiteral("1.500 kA")))
        << current->trackballText().toStdString();
    grab(page, QStringLiteral("chart_d7"));
}

// 2001 readings: the newest 2000 drawn, every one (no thinning to the
// width); a new build forgets the zoom, startAfresh() makes new charts.
TEST_F(MobilePanelViews, ChartsKeepTheNewest2000AndRenewTheirZoom)
{
    auto* view = new MobilePanelChart;
    Harness page(view);
    const std::vector<MarkedMeasurement> buffer = dcBuffer(2001, 500);
    view->draw(PanelChartModel::mobileFrame(DCCollect::coreFamily(), buffer, DeviceSettings {}));
    QApplication::processEvents();
    ASSERT_EQ(view->charts().size(), 3);
    TimeSeriesChart* chart = view->charts()[0];
    EXPECT_EQ(chart->pointCount(0), 2000);
    EXPECT_EQ(chart->drawnPointCount(0), 2000);
    EXPECT_EQ(chart->axisMin(), kT0.addSecs(1));
    EXPECT_EQ(chart->axisMax(), kT0.addSecs(2000));
    EXPECT_EQ(chart->markedPointCount(), 4); // 500, 1000, 1500, 2000; 0 is left out

    chart->zoomBy(0.5);
    ASSERT_LT(chart->zoomFactor(), 1.0);
    view->draw(PanelChartModel::mobileFrame(DCCollect::coreFamily(), buffer, DeviceSettings {}));
    EXPECT_EQ(view->charts()[0], chart); // the same chart, its zoom renewed
    EXPECT_DOUBLE_EQ(chart->zoomFactor(), 1.0);

    view->startAfresh();
    EXPECT_TRUE(view->charts().isEmpty());
    view->draw(PanelChartModel::mobileFrame(DCCollect::coreFamily(), buffer, DeviceSettings {}));
    ASSERT_EQ(view->charts().size(), 3);
    grab(page, QStringLiteral("chart_2000"));
}

// The list: the newest 200 at most, newest first; only the marked ones when
// the settings say so; "no_data" (the D7's "no_data_ellipsis") without rows.
TEST_F(MobilePanelViews, ListRows)
{
    auto* view = new MobilePanelList(DCCollect::coreFamily());
    Harness page(view);
    struct Row {
        int buffered;
        int markEvery;
        bool onlyMarked;
        int rows;
        int newestSeconds; // of the first row
    } rows[] = {
        { 150, 0, false, 150, 149 },
        { 250, 0, false, 200, 249 },
        { 250, 10, true, 25, 240 },
        { 1000, 2, true, 200, 998 },
        { 150, 0, true, 0, -1 },
        { 0, 0, false, 0, -1 },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.buffered << " buffered, marked every " << r.markEvery);
        DeviceSettings s;
        s.listOnlyMarked = r.onlyMarked;
        view->refresh(dcBuffer(r.buffered, r.markEvery), s,
            device(QStringLiteral("D4A0000001"), QStringLiteral("Bench")));
        QApplication::processEvents();
        EXPECT_EQ(view->model()->rowCount(), r.rows);
        EXPECT_EQ(view->table()->isVisible(), r.rows > 0);
        EXPECT_EQ(view->emptyText()->isVisible(), r.rows == 0);
        if (r.rows == 0) {
            EXPECT_EQ(view->emptyText()->text(), QStringLiteral("No data"));
            continue;
        }
        EXPECT_EQ(view->model()->entry(0).measurement->timestamp, kT0.addSecs(r.newestSeconds));
        for (int i = 0; r.onlyMarked && i < view->model()->rowCount(); ++i)
            ASSERT_TRUE(view->model()->entry(i).isMarked) << i;
    }

    // To the newest row, eased.
    view->refresh(dcBuffer(250), DeviceSettings {}, std::nullopt);
    QApplication::processEvents();
    QScrollBar* bar = view->table()->verticalScrollBar();
    bar->setValue(bar->maximum());
    ASSERT_GT(bar->value(), 0);
    view->scrollToLatest();
    QTRY_COMPARE_WITH_TIMEOUT(bar->value(), 0, 2000);

    auto* d7 = new MobilePanelList(MultiChannelDCCollect::coreFamily());
    Harness d7Page(d7);
    DeviceSettings onlyMarked;
    onlyMarked.listOnlyMarked = true;
    d7->refresh({}, onlyMarked, std::nullopt);
    EXPECT_EQ(d7->emptyText()->text(), QStringLiteral("No data..."));
}

// The fixed widths of the phone, the rows banded at 10 and 20 %, marked rows
// green; the header's note column named as on the phone.
TEST_F(MobilePanelViews, ListWidthsAndHeaders)
{
    auto* view = new MobilePanelList(DCCollect::coreFamily());
    Harness page(view);
    view->refresh(
        dcBuffer(30, 3), DeviceSettings {}, device(QStringLiteral("D4A0000001"), QStringLiteral("Bench")));
    QApplication::processEvents();
    QHeaderView* header = view->table()->horizontalHeader();
    ASSERT_EQ(header->count(), 9);
    // Each column its content's width and the 12-unit gap before it.
    const int fixed[] = { 60, 70, 70, 70, 120, 110, 85 };
    const int gap = ScreenUtil::wPx(12);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(header->sectionSize(i),
            std::max({ fixed[i] + gap, header->sectionSizeHint(i),
                static_cast<QAbstractItemView*>(view->table())->sizeHintForColumn(i) }))
            << i;
    // The phone's voltage header is the plain "Voltage".
    EXPECT_EQ(
        view->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Voltage"));
    // Wider than the phone: the list scrolls sideways.
    EXPECT_GT(header->length(), view->table()->viewport()->width());
    // Rows 0 and 1 are readings 29 and 28, row 2 the marked 27.
    auto background = [&](int row) {
        return view->model()->data(view->model()->index(row, 0), Qt::BackgroundRole).value<QBrush>().color();
    };
    EXPECT_NEAR(background(0).alphaF(), 0.10, 0.01);
    EXPECT_NEAR(background(1).alphaF(), 0.20, 0.01);
    EXPECT_EQ(background(2), QColor(0xFFB2FF59));
    grab(page, QStringLiteral("list_dc"));

    auto* d7 = new MobilePanelList(MultiChannelDCCollect::coreFamily());
    Harness d7Page(d7);
    d7->refresh(d7Buffer(3), DeviceSettings {}, device(QStringLiteral("D7A0000001"), QStringLiteral("Two")));
    QApplication::processEvents();
    ReadingTableModel* m = d7->model();
    EXPECT_EQ(m->headerData(9, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Remark"));
    EXPECT_EQ(m->data(m->index(2, 1), Qt::DisplayRole).toString(), QStringLiteral("12.00 V"));
    EXPECT_EQ(m->data(m->index(2, 4), Qt::DisplayRole).toString(), QStringLiteral("-5.000 V"));
    EXPECT_EQ(m->data(m->index(2, 2), Qt::DisplayRole).toString(), QStringLiteral("1.500 kA"));
    // Every column fixed (1000 in all), a 12-unit gap before each and after
    // the last: the note takes what the least width of 1200 leaves.
    const int d7Widths[] = { 65, 80, 80, 90, 80, 80, 90, 95, 140, 200 + 200 - 11 * gap };
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(d7->table()->horizontalHeader()->sectionSize(i),
            std::max({ d7Widths[i] + gap, d7->table()->horizontalHeader()->sectionSizeHint(i),
                static_cast<QAbstractItemView*>(d7->table())->sizeHintForColumn(i) })
                + (i == 9 ? gap : 0))
            << i;
    EXPECT_GE(d7->table()->horizontalHeader()->length(), 1200);
    grab(d7Page, QStringLiteral("list_d7"));
}

// A tapped row goes to the clipboard as one line, with the family's phone
// toast.
TEST_F(MobilePanelViews, ListCopyGoldens)
{
    testsupport::ToastRecorder toasts;
    struct Row {
        const char* name;
        const PanelCoreFamily& family;
        std::vector<MarkedMeasurement> buffer;
        DeviceModel device;
        DeviceSettings settings;
        QString line;
        QString toast;
    };
    DeviceSettings noA;
    noA.showCurrentA = false;
    std::vector<MarkedMeasurement> dc { dcEntry(0, 12'345'678, true, QStringLiteral("spike")) };
    const QList<Row> rows {
        { "DC all shown", DCCollect::coreFamily(), dc,
            device(QStringLiteral("D4A0000001"), QStringLiteral("Bench")), DeviceSettings {},
            QStringLiteral("08:00:00,Bench[D4A0000001],12.35,2.500,3.000,30.86 mW,37.04 W,备注:spike"),
            QStringLiteral("This record has been copied to clipboard") },
        { "DC without A", DCCollect::coreFamily(), dc,
            device(QStringLiteral("D4A0000001"), QStringLiteral("Bench")), noA,
            QStringLiteral("08:00:00,Bench[D4A0000001],12.35,2.500,30.86 mW,备注:spike"),
            QStringLiteral("This record has been copied to clipboard") },
        { "D7", MultiChannelDCCollect::coreFamily(), d7Buffer(1),
            device(QStringLiteral("D7A0000001"), QStringLiteral("Two")), DeviceSettings {},
            QStringLiteral("08:00:00,Two[D7A0000001],V1:12.00V,I1:1.500kA,P1:18.00W,V2:-5.000V,I2:0.250A,"
                           "P2:12.00kW,Remark:n"),
            QStringLiteral("Copied to clipboard") },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto* view = new MobilePanelList(r.family);
        Harness page(view);
        view->refresh(r.buffer, r.settings, r.device);
        QApplication::processEvents();
        QApplication::clipboard()->clear();
        toasts.toasts.clear();
        const QRect cell = view->table()->visualRect(view->model()->index(0, 0));
        QTest::mouseClick(view->table()->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), r.line.toStdString());
        QTRY_COMPARE_WITH_TIMEOUT(toasts.texts(), QStringList { r.toast }, 2000);
    }
}

// Both themes at the phone's width, for looking at (CORVANE_MOBILE_GRABS).
// The readings' cells in the theme's text colour on both stripes, in both
// themes, as the list fixes it: not lightened on the dark theme's stronger one.
TEST_F(MobilePanelViews, TheListsCellsAreInTheTextColourOnEveryStripe)
{
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        applyTestTheme(dark);
        auto* list = new MobilePanelList(DCCollect::coreFamily());
        Harness page(list);
        list->refresh(dcBuffer(40, 0), DeviceSettings {},
            device(QStringLiteral("D4A0000001"), QStringLiteral("Bench")));
        QApplication::processEvents();
        QAbstractItemView* table = list->table();
        const QImage image = table->viewport()->grab().toImage();
        for (const int row : { 0, 1 }) {
            const QRect cell = table->visualRect(table->model()->index(row, 0));
            const QColor stripe = image.pixelColor(cell.left() + 1, cell.top() + 1);
            const QColor ink = testsupport::inkOf(image, cell.adjusted(2, 1, -2, -1), stripe);
            EXPECT_TRUE(testsupport::alike(ink, AppThemeExtension::current().textColor))
                << "row " << row << ": " << ink.name().toStdString() << " on " << stripe.name().toStdString();
        }
    }
}

TEST_F(MobilePanelViews, BothThemesAtThePhonesWidth)
{
    for (const bool dark : { false, true }) {
        applyTestTheme(dark);
        auto* chart = new MobilePanelChart;
        Harness chartPage(chart);
        chart->draw(
            PanelChartModel::mobileFrame(DCCollect::coreFamily(), dcBuffer(120, 40), DeviceSettings {}));
        grab(chartPage, QStringLiteral("chart_dc"));
        for (TimeSeriesChart* c : chart->charts())
            EXPECT_LE(c->geometry().right(), 375);
        auto* list = new MobilePanelList(DCCollect::coreFamily());
        Harness listPage(list);
        list->refresh(dcBuffer(40, 7), DeviceSettings {},
            device(QStringLiteral("D4A0000001"), QStringLiteral("Bench")));
        grab(listPage, QStringLiteral("list_dc"));
        list->refresh({}, DeviceSettings {}, std::nullopt);
        grab(listPage, QStringLiteral("list_empty"));
    }
}

}
