// The temperature collectors' panels under the offscreen platform, fed
// directly: the cards with their limits, the stacked E6 charts and the
// combined E5 chart with their axes and trackballs, the layout of the chart
// area, the other-settings page, the guard of a view-only share, the alarm
// entry and the CSV file a save writes.
#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "models/exceed_limit.h"
#include "models/temperature_measurements.h"
#include "platform/registry.h"
#include "support/coro.h"
#include "support/limit_channel.h"
#include "support/temp_storage.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "views/desktop/panels/temperature/temperature_collect_family.h"
#include "views/desktop/panels/temperature/temperature_collect_measurement_cards.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/panel/measurement_card.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/other_settings_page.h"
#include "widgets/panel/panel_export.h"
#include "widgets/panel/panel_family.h"
#include "widgets/panel/panel_top_bar.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace temperature_panel_test
{

using namespace paneltest;
using namespace TemperatureCollect;
using testsupport::limitChannel;

namespace
{

using Cards = TemperatureCollectMeasurementCards;

// Both values are raw thousandths: 21250 is 21.25 ℃ and 45249 is 45.249 %. The default time is
// evaluated at each call, so tests that check an axis or a file pass their own.
MeasurementPtr e6(qint64 temp, qint64 humidity, QDateTime at = QDateTime::currentDateTime())
{
    return std::make_shared<TemperatureHumidityMeasurement>(
        QStringLiteral("E6A0000001"), at, TemperatureHumidityFields { temp, humidity });
}

MeasurementPtr e5(qint64 t1, qint64 t2, QDateTime at = QDateTime::currentDateTime())
{
    return std::make_shared<TwoChannelTemperatureMeasurement>(
        QStringLiteral("E5A0000001"), at, TwoChannelTemperatureFields { t1, t2 });
}

// Without channels exceedLimitV2 stays an empty optional, which is not the same as limits with an
// empty channel list. The limits carry the device's own id.
DeviceModel device(const char* id, QList<ExceedLimitChannel> channels = {},
    const QString& name = QStringLiteral("Cold room"))
{
    DeviceModel d = dcDevice(QString::fromLatin1(id), name);
    if (!channels.isEmpty()) {
        ExceedLimitV2 limits;
        limits.deviceId = d.deviceId;
        limits.channels = std::move(channels);
        d.exceedLimitV2 = limits;
    }
    return d;
}

// A copy of what a card shows at one moment. It does not follow the widget, so it has to be taken
// again after each redraw.
struct CardView {
    QString value, unit, label, upper, lower, badge;
    bool over = false, under = false;
};

// mid(2) drops the arrow and the space after it, so "↑ 35.0 ℃" is compared as "35.0 ℃". The view
// must belong to a temperature family, or there are no cards to find.
CardView cardOf(const MeasuringPanelView& view, int index)
{
    const auto* cards = view.findChild<Cards*>();
    const MeasurementCard* c = cards->card(index);
    // The limit lines without their arrows.
    return { c->valueText(0), c->unitText(0), c->label(), c->upperText(0).mid(2), c->lowerText(0).mid(2),
        c->badgeText(), c->isOver(0), c->isUnder(0) };
}

// No broker or service runs here: the tests hand readings straight to the core and emit redraw()
// themselves, so the outcome does not depend on the redraw throttle.
class TemperaturePanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    }
    void TearDown() override
    {
        // One test switches to Chinese, and the locale is global to the process. Putting it back
        // keeps later tests, which compare English texts, from depending on the order of
        // execution.
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        Registry::resetInstance();
    }
    testsupport::TempStorage storage;
    testsupport::ToastRecorder toasts;
};

}

TEST_F(TemperaturePanel, CardsShowOneDecimalDashesOffSensorsAndTheirLimits)
{
    // The seed's E6 limits: temperature 5-35 ℃, humidity 20-80 %.
    MeasuringPanelView th(tempHumidityFamily(),
        device("E6A0000001",
            { limitChannel("温度", true, 35000, true, 5000), limitChannel("湿度", true, 80000, false, 0) }),
        nullptr, PageServices::fromRegistry());
    // The channels are matched by their Chinese names although the interface is English, and a
    // switched-off side reads "Disabled" whatever number it carries. Limits show before the first
    // reading, but with no value neither side can be exceeded.
    ASSERT_EQ(th.findChild<Cards*>()->count(), 2);
    CardView t = cardOf(th, 0);
    EXPECT_EQ(t.value, "--") << "no reading yet";
    EXPECT_EQ(t.label, "Temp");
    EXPECT_EQ(t.unit, "℃");
    EXPECT_EQ(t.upper, "35.0 ℃");
    EXPECT_EQ(t.lower, "5.0 ℃");
    EXPECT_EQ(t.badge, "1");
    EXPECT_FALSE(t.over || t.under);
    CardView h = cardOf(th, 1);
    EXPECT_EQ(h.label, "Humidity");
    EXPECT_EQ(h.unit, "%");
    EXPECT_EQ(h.upper, "80.0 %");
    EXPECT_EQ(h.lower, "Disabled");
    EXPECT_EQ(h.badge, "2");

    struct Case {
        qint64 temp, humidity;
        const char *tValue, *hValue;
        bool tOver, tUnder, hOver, hUnder;
    };
    // Display and limit check are separate: the check uses the raw value, also when that is off
    // the sensor's range and the card shows dashes. In the last row 2000.001 ℃ has no value to
    // show yet is over 35 ℃, and 100 % is the highest humidity still shown.
    const Case cases[] {
        // A value equal to its limit is not beyond it; ties round away from zero.
        { 35000, 80000, "35.0", "80.0", false, false, false, false },
        { 21250, 45249, "21.3", "45.2", false, false, false, false },
        // Humidity 150 %: no value to show, but still above its 80 % limit.
        { -21250, 150000, "-21.3", "--", false, true, true, false },
        { 2000001, 100000, "--", "100.0", true, false, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.temp);
        // acceptReading() stores the reading, and the emitted signal makes the cards take it up.
        // The snapshots are taken only after both.
        th.core().acceptReading(e6(c.temp, c.humidity));
        emit th.core().redraw();
        t = cardOf(th, 0);
        h = cardOf(th, 1);
        EXPECT_EQ(t.value, c.tValue);
        EXPECT_EQ(h.value, c.hValue);
        EXPECT_EQ(t.over, c.tOver);
        EXPECT_EQ(t.under, c.tUnder);
        EXPECT_EQ(h.over, c.hOver);
        EXPECT_EQ(h.under, c.hUnder);
    }

    // E5: the fixed "关闭" for a limit that is off, "℃" in every language, the
    // channels' own names.
    MeasuringPanelView two(twoChannelFamily(),
        device("E5A0000001", { limitChannel("温度2", false, 0, true, 30000) }), nullptr,
        PageServices::fromRegistry());
    // 29.999 would be shown as 30.0, the same as its lower limit, yet it counts as under because
    // the raw 29999 is compared with 30000. T1 has no channel in the limits at all and is treated
    // like one whose limits are off.
    two.core().acceptReading(e5(24500, 29999));
    emit two.core().redraw();
    t = cardOf(two, 0);
    h = cardOf(two, 1);
    EXPECT_EQ(t.label, "T1");
    EXPECT_EQ(t.value, "24.5");
    EXPECT_EQ(t.unit, "℃");
    EXPECT_EQ(t.upper, "关闭");
    EXPECT_EQ(h.label, "T2");
    EXPECT_EQ(h.lower, "30.0 ℃");
    EXPECT_TRUE(h.under);
}

TEST_F(TemperaturePanel, TheEnglishChannelNameCountsOnlyWhileTheInterfaceIsEnglish)
{
    // One device is used for both views, so the only difference between them is the interface
    // language. At 25 ℃ the reading is above the 20 ℃ limit whenever the channel is recognised.
    const DeviceModel d = device("E6A0000001", { limitChannel("Temp", true, 20000, false, 0) });
    MeasuringPanelView english(tempHumidityFamily(), d, nullptr, PageServices::fromRegistry());
    english.core().acceptReading(e6(25000, 50000));
    emit english.core().redraw();
    EXPECT_EQ(cardOf(english, 0).upper, "20.0 ℃");
    EXPECT_TRUE(cardOf(english, 0).over);

    // The language is switched before the second view is built. The name "Temp" then matches no
    // channel, so the card shows no limit and raises no alarm for the same reading.
    AppTranslations::setLocale(QLocale(QStringLiteral("zh_CN")));
    MeasuringPanelView chinese(tempHumidityFamily(), d, nullptr, PageServices::fromRegistry());
    chinese.core().acceptReading(e6(25000, 50000));
    emit chinese.core().redraw();
    EXPECT_EQ(cardOf(chinese, 0).upper, tr_("disabled"));
    EXPECT_FALSE(cardOf(chinese, 0).over);
}

TEST_F(TemperaturePanel, E6StacksOneChartPerQuantityWithOneDecimalLabelsAndNoUnit)
{
    MeasuringPanelView view(
        tempHumidityFamily(), device("E6A0000001"), nullptr, PageServices::fromRegistry());
    // The view has to be shown and sized: isVisible() is false for children of a hidden window,
    // and the trackball further down is placed by the chart's width.
    view.resize(1200, 800);
    view.show();
    ASSERT_EQ(view.charts().size(), 2);
    EXPECT_EQ(view.findChildren<QPushButton*>(QStringLiteral("toggle_temperature")).size(), 0)
        << "a static legend, no quantity toggle";
    EXPECT_NE(view.findChild<QWidget*>(QStringLiteral("legend_temperature")), nullptr);
    EXPECT_NE(view.findChild<QWidget*>(QStringLiteral("legend_humidity")), nullptr);
    // No readings: one "no_data" for the chart area.
    EXPECT_TRUE(view.charts()[0]->isVisible() && view.charts()[0]->isEmpty());
    EXPECT_FALSE(view.charts()[1]->isVisible());

    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-10);
    // The first temperature is off its range: both charts still span from
    // the first drawn temperature; humidity 100.001 is no point.
    view.core().acceptReading(e6(2000001, 45200, t0.addSecs(-1)));
    // Six readings in all, and each chart ends up with five points: the temperature loses the
    // early one at 2000.001 ℃, the humidity the one at i = 2. The humidity point at t0 − 1 s is
    // kept, but it lies before the shared axis, which starts at t0.
    for (int i = 0; i < 5; ++i)
        view.core().acceptReading(e6(21250 + 1000 * i, i == 2 ? 100001 : 45249, t0.addSecs(i)));
    emit view.core().redraw();
    EXPECT_TRUE(view.charts()[1]->isVisible());
    TimeSeriesChart* temperature = view.charts()[0];
    TimeSeriesChart* humidity = view.charts()[1];
    ASSERT_EQ(temperature->seriesCount(), 1);
    EXPECT_EQ(temperature->seriesName(0), "Temp");
    EXPECT_EQ(temperature->pointCount(0), 5);
    ASSERT_EQ(humidity->seriesCount(), 1);
    EXPECT_EQ(humidity->seriesName(0), "Humidity");
    EXPECT_EQ(humidity->pointCount(0), 5);
    for (TimeSeriesChart* chart : view.charts()) {
        EXPECT_EQ(chart->axisMin(), t0);
        EXPECT_EQ(chart->axisMax(), t0.addSecs(4));
        EXPECT_EQ(chart->options().valueAxis, ChartOptions::ValueAxis::Automatic);
        EXPECT_EQ(chart->options().valueLabelFormat, "%.1f");
        EXPECT_TRUE(chart->options().legend);
    }
    // Half the width is the middle of the time span and so well inside the drawn points. The
    // pattern ends right after the decimal, which proves that no unit follows on this panel.
    temperature->showTrackballAt(temperature->width() / 2.0);
    ASSERT_TRUE(temperature->trackballVisible());
    const QString text = temperature->trackballText();
    EXPECT_TRUE(text.startsWith("Time: ")) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("\nTemp: -?\\d+\\.\\d$"))) << text.toStdString();

    // Humidity out of range everywhere: its chart says so, the other draws on.
    view.core().clearLocalData();
    // Both temperatures are in range and both humidities are at 150 %. Whether a chart is empty is
    // thus decided by the chart's own points and not by the presence of readings.
    view.core().acceptReading(e6(25000, 150000, t0));
    view.core().acceptReading(e6(25100, 150000, t0.addSecs(1)));
    emit view.core().redraw();
    EXPECT_FALSE(temperature->isEmpty());
    EXPECT_TRUE(humidity->isEmpty());
}

TEST_F(TemperaturePanel, E5DrawsBothProbesInOneChartOnMultiplesOfEight)
{
    MeasuringPanelView view(twoChannelFamily(), device("E5A0000001"), nullptr, PageServices::fromRegistry());
    view.resize(1200, 800);
    view.show();
    ASSERT_EQ(view.charts().size(), 1);
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-10);
    // 21.3 … 26.9 ℃; −2000.04 rounds to −2000.0 and is drawn, −2000.06 is not.
    const qint64 ones[] { 21300, 23000, 26900 };
    // The middle value of the second probe is off the range and leaves a gap in that series only:
    // T1 keeps three points, T2 has two.
    const qint64 twos[] { 22000, -2000060, 24000 };
    for (int i = 0; i < 3; ++i)
        view.core().acceptReading(e5(ones[i], twos[i], t0.addSecs(i)));
    emit view.core().redraw();
    TimeSeriesChart* chart = view.chart();
    ASSERT_EQ(chart->seriesCount(), 2);
    EXPECT_EQ(chart->seriesName(0), "T1");
    EXPECT_EQ(chart->seriesName(1), "T2");
    EXPECT_EQ(chart->pointCount(0), 3);
    EXPECT_EQ(chart->pointCount(1), 2);
    EXPECT_EQ(chart->options().curve, ChartOptions::Curve::MonotonicSpline);
    const TimeSeriesChart::YRange y = chart->valueAxis();
    // The drawn values run from 21.3 to 26.9, and the axis widens to the next multiples of eight:
    // 21.3 goes down to 16 and 26.9 up to 32. The dropped −2000.06 must not count, or the axis
    // would reach far below zero.
    EXPECT_EQ(y.min, 16);
    EXPECT_EQ(y.max, 32);
    // The middle falls on the reading where T2 has no point. The trackball must still give a line
    // for each probe, and the pattern has no minus sign, so the dropped value cannot appear there.
    chart->showTrackballAt(chart->width() / 2.0);
    ASSERT_TRUE(chart->trackballVisible());
    const QStringList lines = chart->trackballText().split('\n');
    ASSERT_EQ(lines.size(), 3) << chart->trackballText().toStdString();
    EXPECT_TRUE(lines[1].contains(QRegularExpression("^T1: \\d+\\.\\d℃$"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains(QRegularExpression("^T2: \\d+\\.\\d℃$"))) << lines[2].toStdString();

    view.core().clearLocalData();
    // This family rounds to one decimal before it tests the range, unlike the E6 panel, where
    // 100.001 % is left out although it would round to 100.0.
    view.core().acceptReading(e5(-2000040, -3500, t0));
    view.core().acceptReading(e5(-2000040, 4000, t0.addSecs(1)));
    emit view.core().redraw();
    EXPECT_EQ(chart->pointCount(0), 2) << "−2000.04 is −2000.0 once rounded";
}

TEST_F(TemperaturePanel, ChartsAreAFractionOfTheAreaTheyScrollIn)
{
    // B = 1.1 × the height, or 420 before there is one.
    EXPECT_EQ(MeasuringPanelView::chartHeightFor(600, 0.45), 297);
    EXPECT_EQ(MeasuringPanelView::chartHeightFor(600, 0.9), 594);
    // NaN, zero and infinity are heights that no layout has settled yet, and they fall back to 420
    // instead of giving a useless size: 420 × 0.45 = 189 and 420 × 0.9 = 378.
    EXPECT_EQ(MeasuringPanelView::chartHeightFor(qQNaN(), 0.45), 189);
    EXPECT_EQ(MeasuringPanelView::chartHeightFor(0, 0.9), 378);
    EXPECT_EQ(MeasuringPanelView::chartHeightFor(qInf(), 0.9), 378);

    for (const PanelFamily* family : { &tempHumidityFamily(), &twoChannelFamily() }) {
        MeasuringPanelView view(*family, device(family == &twoChannelFamily() ? "E5A0000001" : "E6A0000001"),
            nullptr, PageServices::fromRegistry());
        view.resize(1200, 800);
        view.show();
        // Showing a window only queues part of the layout work. Without this the viewport could
        // still have a provisional height and the charts another.
        QApplication::processEvents();
        auto* scroll = view.findChild<QScrollArea*>(QStringLiteral("chartScroll"));
        ASSERT_NE(scroll, nullptr);
        // The expected height comes from the real viewport and the family's own factor, so the
        // test holds for both layouts without fixed pixel numbers.
        const int expected = MeasuringPanelView::chartHeightFor(
            scroll->viewport()->height(), family->chartLayout.heightFactor);
        for (TimeSeriesChart* chart : view.charts())
            EXPECT_EQ(chart->height(), expected) << family->name.toStdString();
    }
}

TEST_F(TemperaturePanel, OtherSettingsHoldOnlyTheSwitchesAndFirmwareAndAViewOnlyShareIsGuarded)
{
    for (const PanelFamily* family : { &tempHumidityFamily(), &twoChannelFamily() }) {
        SCOPED_TRACE(family->name.toStdString());
        const char* id = family == &twoChannelFamily() ? "E5A0000001" : "E6A0000001";
        EXPECT_EQ(family->sampling.sliderSteps, 9) << "1-10 s by whole seconds";
        EXPECT_EQ(family->sampling.sliderSeconds(1), 2.0);

        RecordingRouter router;
        DeviceModel shared = device(id);
        // allowControl is left at its default here, which makes this a view-only share; it is set
        // further down to show the same actions going through.
        shared.isShared = true;
        MeasuringPanelView view(*family, shared, nullptr, PageServices::fromRegistry());
        toasts.toasts.clear();
        // Three actions are refused: the interval and the limits here, and the firmware entry
        // below. That is why the toast is counted three times, while opening the settings page
        // itself must not add a fourth.
        view.showAcquisitionFrequencySettings();
        view.actionButton(QStringLiteral("device_notification_settings"))->click();
        view.openOtherSettings();
        auto* settings = qobject_cast<OtherSettingsPage*>(view.currentSubPage());
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->entryKeys(),
            (QStringList { "mark_no_remark", "list_show_marked_only", "firmware_update" }));
        settings->activate(QStringLiteral("firmware_update"));
        EXPECT_EQ(toasts.texts().count(tr_("device_share_permission_denied")), 3);
        // A toast alone would not prove the guard. The router must have received nothing, and the
        // settings page must still be the current one.
        EXPECT_TRUE(router.pushed.isEmpty());
        EXPECT_EQ(view.currentSubPage(), settings);
        settings->toggle(QStringLiteral("mark_no_remark"), true);
        settings->toggle(QStringLiteral("list_show_marked_only"), true);
        EXPECT_TRUE(view.core().settings().markWithoutNote) << "the switches stay usable";
        EXPECT_TRUE(view.core().settings().listOnlyMarked);

        // With the control right: the family's limit page with the device, and
        // the cloud button's page over the panel.
        shared.allowControl = true;
        // A second view is built with the changed device. The router has recorded nothing up to
        // here, so the single route expected next can only come from this view.
        MeasuringPanelView allowed(*family, shared, nullptr, PageServices::fromRegistry());
        allowed.actionButton(QStringLiteral("device_notification_settings"))->click();
        ASSERT_EQ(router.pushed, QStringList { "/set_exceed_limits" });
        EXPECT_EQ(router.pushedArguments[0].value<DeviceModel>().deviceId, QString::fromLatin1(id));
        allowed.topBar()->findChild<QPushButton*>(QStringLiteral("cloudData"))->click();
        ASSERT_NE(allowed.currentSubPage(), nullptr);
        EXPECT_EQ(allowed.currentSubPage()->objectName(),
            family == &twoChannelFamily() ? "TwoChannelTemperatureCloudDataDesktopPage"
                                          : "TempHumidityCloudDataDesktopPage");
    }
}

TEST_F(TemperaturePanel, SavingWritesTheGoldenFileAndMarkedOnlyKeepsTheMarkedRows)
{
    QTemporaryDir documents;
    // Sends the saved files into the temporary directory. It is set before the first save and
    // cleared at the end, since an environment variable belongs to the whole process.
    qputenv("CORVANE_DOCUMENTS_DIR", documents.path().toUtf8());
    // A fixed time is needed because the rows are compared with a stored file. The comma and
    // quotes in the device name and in the notes exercise the CSV quoting.
    const QDateTime at(QDate(2026, 3, 14), QTime(9, 26, 53));
    MeasuringPanelView view(tempHumidityFamily(),
        device("E6A0000001", {}, QStringLiteral("Cold room, \"north\"")), nullptr,
        PageServices::fromRegistry());
    // A mark goes to the newest reading, so each call has to follow directly on the reading it is
    // meant for. Here the second and third readings are marked, the first and fourth are not.
    auto mark = [&](const QString& note) {
        ASSERT_EQ(view.core().beginMark(), MeasuringPanelBase::MarkStart::Started);
        view.core().completeMark(note);
    };
    // The readings sit on and next to the edges: 2000001 and 100001 are one thousandth beyond the
    // range, 100000 is the last valid humidity and −1 lies below zero. 25049 and 25051 fall on
    // either side of a rounding step and become 25.0 and 25.1.
    view.core().acceptReading(e6(-2000000, 0, at));
    view.core().acceptReading(e6(2000001, 100001, at));
    mark(QStringLiteral("a,b"));
    view.core().acceptReading(e6(25049, 100000, at.addSecs(2)));
    mark(QStringLiteral("say \"hi\""));
    view.core().acceptReading(e6(25051, -1, at.addSecs(3)));

    // Runs one save to its end and returns the bytes of the file, or nothing if no dialog or file
    // turned up, which then fails the comparison. The folder is taken from the success dialog, so
    // the path shown to the user is checked too.
    auto saved = [&]() -> QByteArray {
        testsupport::runTask(PanelExport::saveToFile(&view, view.core()));
        // The dialog may be the active modal widget or merely a child of the window, so both are
        // tried. With several children the last one found is taken.
        auto* dialog = qobject_cast<SaveSuccessDialog*>(QApplication::activeModalWidget());
        const QList<SaveSuccessDialog*> dialogs = view.window()->findChildren<SaveSuccessDialog*>();
        SaveSuccessDialog* shown = dialog ? dialog : (dialogs.isEmpty() ? nullptr : dialogs.last());
        if (!shown)
            return {};
        // The folder is read before the dialog is closed, because closing may delete it.
        const QDir dir(shown->directoryText());
        shown->close();
        const QStringList files
            = dir.entryList({ QStringLiteral("E6A0000001_*.csv") }, QDir::Files, QDir::Time);
        if (files.isEmpty())
            return {};
        QFile f(dir.filePath(files.first()));
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        f.close();
        // The file is removed so that the next save cannot be confused with this one; two saves
        // within a short time might not be told apart by their modification time.
        f.remove();
        return bytes;
    };
    QFile golden(
        QStringLiteral(CORVANE_TEST_SOURCE_DIR "/tests/controllers/panel/data/temp_humidity_export.csv"));
    // Opened without text mode, as is the saved file, so line endings and the byte order mark are
    // compared exactly.
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QByteArray expected = golden.readAll();
    const QByteArray all = saved();
    EXPECT_EQ(all, expected);
    EXPECT_TRUE(all.startsWith("\xEF\xBB\xBF") && !all.mid(3).startsWith("\xEF\xBB\xBF")) << "one BOM";

    view.core().setSettings(view.core().settings().copyWith({ .listOnlyMarked = true }));
    QList<QByteArray> lines = expected.split('\n');
    const QByteArray markedOnly = lines[0] + '\n' + lines[2] + '\n' + lines[3] + '\n';
    EXPECT_EQ(saved(), markedOnly);
    qunsetenv("CORVANE_DOCUMENTS_DIR");
}

} // namespace temperature_panel_test
