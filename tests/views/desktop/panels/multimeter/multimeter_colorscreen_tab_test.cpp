// The colour-screen multimeter's tab without a live link: the value card's
// limit lines, the status strip, the hideable button panel and its place in
// the stored settings, the waveform and the value axis.
#include "multimeter_panel_fixture.h"
#include "views/desktop/panels/panel_picture_ink.h"

#include "controllers/device_controller.h"
#include "controllers/panel/signal_source/signal_source_controller.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "models/conversion_rules.h"
#include "models/dc_measurements.h"
#include "platform/registry.h"
#include "services/mqtt_message_service.h"
#include "services/storage_service.h"
#include "support/app_look.h"
#include "support/coro.h"
#include "support/temp_storage.h"
#include "support/toast_recorder.h"
#include "support/ui_chart_probe.h"
#include "translations/app_translations.h"
#include "views/desktop/panels/multimeter/multimeter_colorscreen_tab.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/reading_table_model.h"

#include <QChartView>
#include <QGraphicsLineItem>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWheelEvent>

namespace multimeter_colorscreen_tab_test
{

using namespace paneltest;
using namespace multimeter_panel_fixture;
using testsupport::waitUntil;

TEST_F(ColourScreenTab, TheValueCardShowsTheGearsLimitsAndTurnsYellowOnlyPastThem)
{
    DeviceModel d = dcDevice(kH5);
    ExceedLimitV2 limits;
    ExceedLimitChannel voltage;
    voltage.exceedFun = 1;
    voltage.exceedUpperB = true;
    voltage.exceedUpperValue = 5000000;
    voltage.exceedLowerB = false; // off, whatever its value
    voltage.exceedLowerValue = 1000000;
    limits.channels = { voltage };
    d.exceedLimitV2 = limits;
    MeasuringPanelView view(
        Multimeter::family(Multimeter::Model::ColourScreen), d, nullptr, PageServices::fromRegistry());
    auto* tab = view.findChild<MultimeterColorscreenTab*>();
    ASSERT_NE(tab, nullptr);
    EXPECT_TRUE(tab->showsEmptyCard());
    EXPECT_EQ(tab->upperText(), QStringLiteral("Disabled"));

    struct Case {
        qint64 gear;
        qint64 raw;
        bool above;
        const char* upper;
    } cases[] = {
        { 1, 5000000, false, "5.00 V" }, // equal crosses nothing
        { 1, 5000001, true, "5.00 V" }, { 4, 9000000, false, "Disabled" }, // no channel for this gear
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        d.lastMeasurement = h5Reading(c.gear, c.raw);
        view.core().setDevice(d);
        EXPECT_FALSE(tab->showsEmptyCard());
        EXPECT_EQ(tab->isAbove(), c.above);
        EXPECT_FALSE(tab->isBelow());
        EXPECT_EQ(tab->upperText(), QString::fromLatin1(c.upper));
        EXPECT_EQ(tab->lowerText(), QStringLiteral("Disabled"));
        EXPECT_EQ(tab->gearText(), MultimeterNoLcdMeasurement::gearDisplayName(c.gear));
    }
    // The chart and list stand without headers; the list shows four columns
    // at fixed widths and copies no row.
    EXPECT_EQ(view.findChild<QWidget*>(QStringLiteral("chartHeader")), nullptr);
    EXPECT_EQ(view.findChild<QPushButton*>(QStringLiteral("quickToTop")), nullptr);
    view.core().acceptReading(h5Reading(1, 1000));
    ASSERT_EQ(view.listModel()->rowCount(), 1);
    EXPECT_EQ(view.listModel()->columnKeys(), (QStringList { "time", "gear", "measured_value", "remarks" }));
    int width = 0;
    for (const PanelListColumn& c : view.listModel()->columns())
        width += c.fixedWidth;
    EXPECT_EQ(width, 600);
    EXPECT_TRUE(view.listModel()->copyText(0).isEmpty());
}

TEST_F(ColourScreenTab, TheStatusStripFollowsTheRegistrysCopyAtOnce)
{
    // The registry's device copies, with a broker service that never connects.
    Registry::instance().put(std::make_unique<MqttMessageService>());
    auto* devices = Registry::instance().put(std::make_unique<DeviceController>());
    DeviceModel d = dcDevice(kH5);
    d.deviceOnline = true;
    d.connectionType = ConnectionType::wifi;
    devices->getDeviceRx(kH5)->setValue(d);
    MeasuringPanelView view(
        Multimeter::family(Multimeter::Model::ColourScreen), d, nullptr, PageServices::fromRegistry());
    auto* tab = view.findChild<MultimeterColorscreenTab*>();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->statusText(), QStringLiteral("Online | -- | 0 | Unknown | MAC IP"));
    EXPECT_EQ(tab->batteryIcon(), QString()) << "no battery item without a percentage or charging";
    // The link item's icon is a drawn picture (no word in its place), white
    // online and grey offline.
    auto* linkIcon = tab->findChild<QLabel*>(QStringLiteral("linkIcon"));
    ASSERT_NE(linkIcon, nullptr);
    const auto ink = [&] { return paneltest::pictureInk(*linkIcon); };
    EXPECT_TRUE(linkIcon->text().isEmpty()) << linkIcon->text().toStdString();
    EXPECT_EQ(ink(), QColor(Qt::white).rgb());

    struct Case {
        std::optional<int> percent;
        bool charging;
        const char* icon;
        const char* text;
    } cases[] = {
        { 100, false, "full", "100%" },
        { 99, false, "bars5", "99%" },
        { 75, false, "bars5", "75%" },
        { 74, false, "bars3", "74%" },
        { 50, false, "bars3", "50%" },
        { 49, false, "bars2", "49%" },
        { 25, false, "bars2", "25%" },
        { 24, false, "bars1", "24%" },
        { std::nullopt, true, "charging", "Charging" },
        { 80, true, "charging", "Charging" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        d.batteryPercent = c.percent;
        d.isCharging = c.charging;
        devices->getDeviceRx(kH5)->setValue(d);
        EXPECT_EQ(tab->batteryIcon(), QString::fromLatin1(c.icon));
        EXPECT_EQ(tab->statusText().section(QStringLiteral(" | "), 4, 4), QString::fromLatin1(c.text));
    }
    // Offline, a 4G link and new alert points, at once.
    d.deviceOnline = false;
    d.connectionType = ConnectionType::lte4g;
    d.alertPoints = 3;
    devices->getDeviceRx(kH5)->setValue(d);
    EXPECT_EQ(tab->statusText(), QStringLiteral("Offline | -- | 3 | Unknown | Charging | IMEI ICCID"));
    EXPECT_TRUE(linkIcon->text().isEmpty()) << linkIcon->text().toStdString();
    EXPECT_EQ(ink(), QColor(0xFF9E9E9E).rgb());
}

TEST_F(ColourScreenTab, TheHiddenButtonPanelIsStoredPerDeviceAndKeptOnReopening)
{
    auto open = [](const QString& id) {
        return std::make_unique<MeasuringPanelView>(Multimeter::family(Multimeter::Model::ColourScreen),
            dcDevice(id), nullptr, PageServices::fromRegistry());
    };
    {
        auto view = open(kH5);
        auto* tab = view->findChild<MultimeterColorscreenTab*>();
        EXPECT_TRUE(tab->buttonPanelShown());
        // The pause button reads "Resume" on dark grey while paused.
        tab->button(QStringLiteral("pause_measurement"))->click();
        EXPECT_EQ(tab->button(QStringLiteral("pause_measurement"))->text(), tr_("resume_measurement"));
        EXPECT_TRUE(tab->button(QStringLiteral("pause_measurement"))->property("active").toBool());
        tab->button(QStringLiteral("hide_button_panel"))->click();
        EXPECT_FALSE(tab->buttonPanelShown());
        ASSERT_TRUE(waitUntil(
            [&] { return StorageService::instance().getDeviceSettingsOrDefault(kH5).hideButtonPanel; }));
    }
    auto view = open(kH5);
    auto* tab = view->findChild<MultimeterColorscreenTab*>();
    EXPECT_FALSE(tab->buttonPanelShown());
    EXPECT_TRUE(
        open(QStringLiteral("H5A1000002"))->findChild<MultimeterColorscreenTab*>()->buttonPanelShown());
    tab->button(QStringLiteral("show_button_panel"))->click();
    EXPECT_TRUE(tab->buttonPanelShown());
    ASSERT_TRUE(waitUntil(
        [&] { return !StorageService::instance().getDeviceSettingsOrDefault(kH5).hideButtonPanel; }));
}

// The round gear button in every language: its whole name, each of its
// lines within the room the button's style leaves for text.
TEST_F(ColourScreenTab, TheGearButtonShowsItsWholeNameInEveryLanguage)
{
    const testsupport::AppLook look;
    for (const char* language : { "zh_CN", "zh_TW", "en_US" }) {
        SCOPED_TRACE(language);
        AppTranslations::setLocale(QLocale(QString::fromLatin1(language)));
        MeasuringPanelView view(Multimeter::family(Multimeter::Model::ColourScreen), dcDevice(kH5), nullptr,
            PageServices::fromRegistry());
        view.resize(1200, 800);
        view.show();
        QPushButton* gear = view.findChild<MultimeterColorscreenTab*>()->button(QStringLiteral("shift_gear"));
        ASSERT_NE(gear, nullptr);
        gear->ensurePolished();
        EXPECT_EQ(gear->size(), QSize(60, 60));
        EXPECT_EQ(QString(gear->text()).remove(QLatin1Char('\n')).remove(QLatin1Char(' ')),
            tr_("shift_gear").remove(QLatin1Char(' ')));
        QStyleOptionButton option;
        option.initFrom(gear);
        option.text = gear->text();
        const QRect room = gear->style()->subElementRect(QStyle::SE_PushButtonContents, &option, gear);
        const QStringList lines = gear->text().split(QLatin1Char('\n'));
        EXPECT_LE(lines.size(), 2);
        for (const QString& line : lines)
            EXPECT_LE(gear->fontMetrics().horizontalAdvance(line), room.width()) << line.toStdString();
        EXPECT_LE(lines.size() * gear->fontMetrics().height(), room.height());
    }
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
}

// Readings at uneven times, each a step after a long flat run: the waveform
// keeps to the span and the values of its readings (a natural spline through
// them loops back in time and overshoots beyond the newest one).
TEST_F(ColourScreenTab, TheWaveformThroughUnevenReadingsStaysWithinThemInTimeAndValue)
{
    const QDateTime now = QDateTime::currentDateTime();
    const std::pair<double, qint64> shape[]
        = { { -20, 1 }, { -19.95, 3 }, { -10, 3 }, { -9.95, 1 }, { -1, 1 }, { -0.95, 3 } };
    for (Multimeter::Model model : { Multimeter::Model::NoLcd, Multimeter::Model::ColourScreen }) {
        const bool h5 = model == Multimeter::Model::ColourScreen;
        SCOPED_TRACE(h5 ? "H5" : "H4");
        const QString id = h5 ? kH5 : kDevice;
        MeasuringPanelView view(
            Multimeter::family(model), dcDevice(id), nullptr, PageServices::fromRegistry());
        view.resize(1200, 800);
        view.show();
        for (const auto& [seconds, volts] : shape)
            view.core().acceptReading(std::make_shared<MultimeterNoLcdMeasurement>(id,
                now.addMSecs(qint64(seconds * 1000)), MultimeterNoLcdFields { 0, 1, 0, volts * 1000000, 0 }));
        TimeSeriesChart* chart = view.chart();
        ASSERT_TRUE(waitUntil([&] { return chart->primaryPointCount() == 6; }));
        QXYSeries* line = testsupport::chartLine(*chart);
        ASSERT_NE(line, nullptr);
        const double unit = 1; // in V on both, as their cards show the readings
        QChart* c = testsupport::chartViewOf(*chart)->chart();
        const QPointF oldestLow
            = c->mapToPosition(QPointF(double(now.addSecs(-20).toMSecsSinceEpoch()), unit), line);
        const QPointF newestHigh
            = c->mapToPosition(QPointF(double(now.addMSecs(-950).toMSecsSinceEpoch()), 3 * unit), line);
        const QRectF readings = QRectF(oldestLow, newestHigh).normalized().adjusted(-3, -3, 3, 3);
        EXPECT_EQ(
            testsupport::pixelsOutside(testsupport::chartImage(*chart), line->pen().color(), readings), 0)
            << "the curve leaves " << readings.left() << "," << readings.top() << " " << readings.right()
            << "," << readings.bottom();
    }
}

// The value axis reads in the unit the value card beside it shows the newest
// reading in (3.4 V, never 3400 mV beside "3.4027 V"), whatever unit the
// gear's chart values are kept in, and the readings lie inside its labels.
TEST_F(ColourScreenTab, TheValueAxisLabelsReadInTheCardsUnit)
{
    const struct {
        qint64 gear;
        qint64 raw; // the first of four readings, 200000 apart
        const char* unit; // the card's
    } cases[] = { { 1, 2802700, "V" }, { 1, 100000, "mV" }, { 4, 2802700, nullptr }, { 8, 2802700, nullptr },
        { 14, 2802700, nullptr } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "gear " << c.gear << ", " << c.raw);
        MeasuringPanelView view(Multimeter::family(Multimeter::Model::ColourScreen), dcDevice(kH5), nullptr,
            PageServices::fromRegistry());
        view.resize(1200, 800);
        view.show();
        const QDateTime now = QDateTime::currentDateTime();
        std::vector<std::shared_ptr<MultimeterNoLcdMeasurement>> readings;
        for (int i = 0; i < 4; ++i)
            readings.push_back(std::make_shared<MultimeterNoLcdMeasurement>(kH5, now.addMSecs(i * 500 - 2000),
                MultimeterNoLcdFields { 0, c.gear, 0, c.raw + i * 200000, 0 }));
        const QString card = readings.back()->displayValueString();
        const QString unit = card.section(QLatin1Char(' '), -1);
        if (c.unit)
            ASSERT_EQ(unit, QString::fromUtf8(c.unit)) << card.toStdString();
        for (const auto& r : readings)
            view.core().acceptReading(r);
        TimeSeriesChart* chart = view.chart();
        ASSERT_TRUE(waitUntil([&] {
            const auto labels = testsupport::chartAxisLabels(*chart, Qt::Vertical);
            return chart->primaryPointCount() == 4 && !labels.isEmpty() && labels.first().text.endsWith(unit);
        })) << card.toStdString();
        const auto labels = testsupport::chartAxisLabels(*chart, Qt::Vertical);
        ASSERT_GE(labels.size(), 2);
        for (const testsupport::ChartLabel& l : labels) {
            EXPECT_TRUE(l.text.endsWith(QLatin1Char(' ') + unit)) << l.text.toStdString();
            bool number = false;
            l.text.section(QLatin1Char(' '), 0, 0).toDouble(&number);
            EXPECT_TRUE(number) << l.text.toStdString();
        }
        // The first and newest readings, in the card's unit, inside the labelled range.
        const double top = labels.first().text.section(QLatin1Char(' '), 0, 0).toDouble();
        const double bottom = labels.last().text.section(QLatin1Char(' '), 0, 0).toDouble();
        const double first
            = readings.front()->displayValueString().section(QLatin1Char(' '), 0, 0).toDouble();
        const double newest = card.section(QLatin1Char(' '), 0, 0).toDouble();
        if (readings.front()->displayValueString().section(QLatin1Char(' '), -1) == unit)
            EXPECT_LE(bottom, first);
        EXPECT_GE(top, newest);
    }
}

// The conversion line of both desktop pages from a stored 0-5 V rule
// (0 … 100 %): the H4's in the text colour at 14 under its cards, shown
// only with a text; the H5's in white at 16 in its gradient header, a blank
// 8 high in its place while it has none. Both themes.
TEST_F(ColourScreenTab, TheConversionLineOfEachModelTakesItsLook)
{
    ConversionRules rules;
    rules.conversionCheck = 6;
    rules.conversionList[0] = { 0, 100, QStringLiteral("%") };
    const struct {
        Multimeter::Model model;
        QString id;
        qint64 gear;
        const char* line;
    } cases[] = {
        { Multimeter::Model::NoLcd, kDevice, 1, "Conversion: 50.000%" },
        { Multimeter::Model::NoLcd, kDevice, 4, "" },
        { Multimeter::Model::ColourScreen, kH5, 1, "转换值：50.000%" },
        { Multimeter::Model::ColourScreen, kH5, 4, "" },
    };
    for (bool dark : { false, true })
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.id.toStdString() << " gear " << c.gear << " dark " << dark);
            testsupport::ThemedLook look(dark);
            ASSERT_TRUE(
                testsupport::runTask(StorageService::instance().saveConversionRules(c.id, rules.toJson())));
            MeasuringPanelView view(
                Multimeter::family(c.model), dcDevice(c.id), nullptr, PageServices::fromRegistry());
            view.resize(1200, 800);
            view.show();
            view.core().acceptReading(std::make_shared<MultimeterNoLcdMeasurement>(
                c.id, QDateTime::currentDateTime(), MultimeterNoLcdFields { 0, c.gear, 0, 2500000, 0 }));
            QCoreApplication::processEvents();
            auto* line = view.findChild<QLabel*>(QStringLiteral("transformLine"));
            ASSERT_TRUE(line);
            const bool shown = *c.line != 0;
            EXPECT_EQ(line->isVisibleTo(&view), shown);
            if (shown) {
                EXPECT_EQ(line->text(), QString::fromUtf8(c.line));
                const bool h5 = c.model == Multimeter::Model::ColourScreen;
                EXPECT_EQ(QFontInfo(line->font()).pixelSize(), h5 ? 16 : 14);
                EXPECT_EQ(line->palette().color(QPalette::WindowText).rgba(),
                    h5 ? QColor(Qt::white).rgba() : AppThemeExtension::current().textColor.rgba());
            }
            if (c.model == Multimeter::Model::ColourScreen) {
                auto* gap = view.findChild<QWidget*>(QStringLiteral("transformGap"));
                ASSERT_TRUE(gap);
                EXPECT_EQ(gap->isVisibleTo(&view), !shown);
                EXPECT_EQ(gap->height(), 8);
            }
        }
}

// The desktop chart of each model before its first reading: "No data" at
// 16 with room round it (32 on the H4, 16 on the H5); readings that give no
// point (overloads of a resistance gear) say it at 14 with none.
TEST_F(ColourScreenTab, TheChartsNoDataTakesEachModelsSizeAndRoom)
{
    const struct {
        Multimeter::Model model;
        QString id;
        int room;
    } cases[] = { { Multimeter::Model::NoLcd, kDevice, 32 }, { Multimeter::Model::ColourScreen, kH5, 16 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        MeasuringPanelView view(
            Multimeter::family(c.model), dcDevice(c.id), nullptr, PageServices::fromRegistry());
        view.resize(1200, 800);
        view.show();
        QCoreApplication::processEvents();
        QLabel* empty = nullptr; // the chart's own text, where its plot would stand
        for (QLabel* l : view.chart()->findChildren<QLabel*>())
            if (l->isVisibleTo(&view) && l->text() == QStringLiteral("No data"))
                empty = l;
        ASSERT_TRUE(empty);
        ASSERT_TRUE(empty->isVisibleTo(&view));
        EXPECT_EQ(empty->text(), QStringLiteral("No data"));
        EXPECT_EQ(QFontInfo(empty->font()).pixelSize(), 16);
        EXPECT_EQ(empty->contentsRect(), empty->rect().adjusted(c.room, c.room, -c.room, -c.room));
        view.core().acceptReading(
            std::make_shared<MultimeterNoLcdMeasurement>(c.id, QDateTime::currentDateTime(),
                MultimeterNoLcdFields { 0, 8, 0, MultimeterNoLcdMeasurement::kOverload, 0 }));
        QCoreApplication::processEvents();
        ASSERT_TRUE(empty->isVisibleTo(&view));
        EXPECT_EQ(empty->text(), QStringLiteral("No data"));
        EXPECT_EQ(QFontInfo(empty->font()).pixelSize(), 14);
        EXPECT_EQ(empty->contentsRect(), empty->rect());
    }
}

// The colour screen's bare chart fills its round card with 8 on every side,
// at the widest and the narrowest window.
TEST_F(ColourScreenTab, TheChartFillsItsCardWithAMarginOf8)
{
    for (QSize size : { QSize(1200, 800), QSize(800, 800) }) {
        SCOPED_TRACE(size.width());
        MeasuringPanelView view(Multimeter::family(Multimeter::Model::ColourScreen), dcDevice(kH5), nullptr,
            PageServices::fromRegistry());
        view.resize(size);
        view.show();
        view.core().acceptReading(h5Reading(1, 2500000));
        QCoreApplication::processEvents();
        QWidget* chart = view.chart();
        auto* card = qobject_cast<QFrame*>(chart->parentWidget());
        ASSERT_TRUE(card);
        EXPECT_EQ(card->objectName(), QStringLiteral("panelCard"));
        EXPECT_EQ(chart->geometry(), card->rect().adjusted(8, 8, -8, -8));
    }
}

// Both multimeters' desktop charts leave 10 round their axes on every side.
TEST_F(ColourScreenTab, TheChartsLeave10RoundTheirAxes)
{
    for (auto model : { Multimeter::Model::NoLcd, Multimeter::Model::ColourScreen }) {
        const QString id = model == Multimeter::Model::ColourScreen ? kH5 : kDevice;
        SCOPED_TRACE(id.toStdString());
        MeasuringPanelView view(
            Multimeter::family(model), dcDevice(id), nullptr, PageServices::fromRegistry());
        view.resize(1200, 800);
        view.show();
        view.core().acceptReading(std::make_shared<MultimeterNoLcdMeasurement>(
            id, QDateTime::currentDateTime(), MultimeterNoLcdFields { 0, 1, 0, 2500000, 0 }));
        QCoreApplication::processEvents();
        auto* plot = view.chart()->findChild<QChartView*>();
        ASSERT_TRUE(plot);
        EXPECT_EQ(plot->chart()->margins(), QMargins(10, 10, 10, 10));
    }
}

// Both multimeters' desktop charts in the dark theme at the smallest window:
// the wheel zooms down to a tenth of the axis and no further; a click pins
// the trackball. The no-display meter's blue line at 60 %, 1.5 px, stays
// when the pointer leaves and its plot has no frame; the colour screen's,
// from its one reading, is the chart's plain 1 px line and goes, and its
// plot is framed 0.7 wide.
TEST_F(ColourScreenTab, TheDesktopChartsZoomToATenthAndPinTheirTrackballs)
{
    const testsupport::ThemedLook dark(true);
    for (auto model : { Multimeter::Model::NoLcd, Multimeter::Model::ColourScreen }) {
        const bool h5 = model == Multimeter::Model::ColourScreen;
        const QString id = h5 ? kH5 : kDevice;
        SCOPED_TRACE(id.toStdString());
        MeasuringPanelView view(
            Multimeter::family(model), dcDevice(id), nullptr, PageServices::fromRegistry());
        view.resize(800, 800);
        view.show();
        const QDateTime t0 = QDateTime::currentDateTime().addSecs(-30);
        for (int i = 0; i < (h5 ? 1 : 20); ++i)
            view.core().acceptReading(std::make_shared<MultimeterNoLcdMeasurement>(
                id, t0.addSecs(i), MultimeterNoLcdFields { 0, 1, 0, 1250000 + i * 100000, 0 }));
        emit view.core().redraw();
        QCoreApplication::processEvents();
        TimeSeriesChart* chart = view.chart();
        QChartView* plotView = testsupport::chartViewOf(*chart);
        ASSERT_TRUE(plotView);
        QWidget* port = plotView->viewport();
        const QPoint at = plotView->mapFromScene(chart->plotArea().center());
        const QPointF global(port->mapToGlobal(at));
        for (int i = 0; i < 30; ++i) {
            QWheelEvent wheel(QPointF(at), global, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(port, &wheel);
        }
        EXPECT_NEAR(chart->zoomFactor(), 0.1, 1e-9);
        EXPECT_NEAR(double(chart->visibleMin().msecsTo(chart->visibleMax())),
            chart->axisMin().msecsTo(chart->axisMax()) / 10.0, 2.0);
        chart->resetZoom();

        const QPen frame = plotView->chart()->plotAreaBackgroundPen();
        EXPECT_EQ(plotView->chart()->isPlotAreaBackgroundVisible() && frame.style() != Qt::NoPen, h5);
        if (h5)
            EXPECT_DOUBLE_EQ(frame.widthF(), 0.7);

        for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
            QMouseEvent click(type, QPointF(at), global, Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(port, &click);
        }
        ASSERT_TRUE(chart->trackballVisible());
        const QGraphicsLineItem* line = nullptr;
        for (QGraphicsItem* item : plotView->scene()->items())
            if (auto* l = dynamic_cast<QGraphicsLineItem*>(item); l && l->isVisible() && l->zValue() == 20)
                line = l;
        ASSERT_TRUE(line);
        const QColor colour = h5 ? AppThemeExtension::current().textColor : QColor(33, 150, 243, 153);
        EXPECT_EQ(line->pen().color().rgba(), colour.rgba());
        EXPECT_DOUBLE_EQ(line->pen().widthF(), h5 ? 1.0 : 1.5);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(port, &leave);
        EXPECT_EQ(chart->trackballVisible(), !h5);
    }
}

} // namespace multimeter_colorscreen_tab_test
