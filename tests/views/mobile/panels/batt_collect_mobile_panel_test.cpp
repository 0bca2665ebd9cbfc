// The D8 battery pack's phone panel at 375 × 812 offscreen: the buffer's
// bound and the debounced redraw on an injectable clock, the cell tiles, the
// pack's lines and statistics, "--" cells in the 32-cell list, the hint
// bubble (above the touch, replaced by a second touch, gone after its time),
// three straight-line charts, full screen left in portrait; and the series-count page against the device
// simulator on a real broker: the count it reports, the bytes of a confirmed count, the refusal, the
// acknowledgement, the time-out and a late acknowledgement.
#include "views/mobile/panels/batt_mobile_fixture.h"

#include "controllers/panel/families/battery_pack/batt_collect_panel_logic.h"
#include "controllers/panel/families/battery_pack/series_count_model.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_chart_model.h"
#include "controllers/panel/template/redraw_throttle.h"
#include "models/dc_measurements.h"
#include "models/exceed_limit.h"
#include "platform/orientation.h"
#include "platform/registry.h"
#include "platform/screen_util.h"
#include "services/mqtt_message_service.h"
#include "support/limit_channel.h"
#include "support/live_peers.h"
#include "views/mobile/panels/battery_pack/batt_collect_mobile_cards.h"
#include "views/mobile/panels/battery_pack/batt_collect_panel_mobile_page.h"
#include "views/mobile/panels/battery_pack/batt_series_settings_mobile_page.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/panel/mobile_other_settings_page.h"
#include "widgets/panel/mobile_panel_chart.h"
#include "widgets/panel/mobile_panel_list.h"
#include "widgets/panel/mobile_panel_view.h"
#include "widgets/panel/reading_table_model.h"
#include "widgets/panel/sub_page_stack.h"
#include "widgets/speech_bubble.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace batt_collect_mobile_panel_test
{

using namespace batt_mobile_fixture;
using testsupport::waitUntil;

namespace
{

// The time a test sets, and the one timer the redraw pace arms.
class ManualClock : public RedrawThrottle::Clock
{
public:
    // The test keeps ownership of the time and the clock only points at it, so the variable must
    // be alive whenever the throttle asks for the time.
    explicit ManualClock(qint64* now)
        : m_now(now)
    {
    }
    qint64 nowMs() override { return *m_now; }
    void arm(int delayMs, std::function<void()> fire) override
    {
        // Arming again replaces the callback and the due time together, so a burst leaves one
        // pending call counted from its last arm.
        m_fire = std::move(fire);
        m_due = *m_now + delayMs;
    }
    void cancel() override { m_fire = nullptr; }
    bool armed() const override { return bool(m_fire); }
    void advanceTo(qint64 t)
    {
        // One call runs at most one pending callback. If that callback arms again, the new one
        // waits for the next advanceTo, even when it falls due before t.
        if (m_fire && m_due <= t) {
            *m_now = m_due;
            // The time is set to the due moment first, so the callback reads when it was due and
            // not t. The exchange empties m_fire before the call, so armed() is false inside it
            // and a callback armed there is not wiped afterwards.
            std::exchange(m_fire, nullptr)();
        }
        *m_now = t;
    }

private:
    qint64* m_now;
    std::function<void()> m_fire;
    // Has a meaning only while m_fire is set; cancel() leaves the old value standing.
    qint64 m_due = -1;
};

}

// Feeds 1001 readings, 50 ms apart, into a buffer that holds 1000, then steps the clock to either
// side of the 100 ms pause that releases the redraw. The last part inspects what that single
// redraw put on the page.
TEST_F(BattMobilePanel, The1001stReadingDropsTheOldestAndABurstRedrawsOnce100msAfterItsLast)
{
    auto page = open();
    MeasuringPanelBase& core = *page->core();
    qint64 now = 100000;
    auto owner = std::make_unique<ManualClock>(&now);
    // setClock takes the clock over, so this plain pointer is kept to move the time on afterwards.
    ManualClock* clock = owner.get();
    core.throttle().setClock(std::move(owner));
    QList<qint64> redraws;
    // Redraws are noted as offsets from the start at 100000, so the expected values read as
    // milliseconds into the burst.
    QObject::connect(&core, &MeasuringPanelBase::redraw, [&] { redraws << now - 100000; });
    for (int i = 0; i <= 1000; ++i) {
        // The time moves before the reading goes in, so a redraw already due would fire first and
        // be recorded. With 50 ms steps each reading arrives before the 100 ms are up.
        clock->advanceTo(100000 + i * 50);
        core.acceptReading(pack(16, cells(16), 5000 + i));
    }
    ASSERT_EQ(core.measurements().size(), 1000u);
    // The downcast holds because each reading in this buffer came from pack(). Totals run from
    // 5000 to 6000, so the total tells which reading stands at either end.
    const auto total = [](const MarkedMeasurement& e) {
        return static_cast<const BatteryVoltageMeasurement&>(*e.measurement).totalVoltageRaw;
    };
    EXPECT_EQ(total(core.measurements().front()), 5001) << "only the oldest went";
    EXPECT_EQ(total(core.measurements().back()), 6000);
    EXPECT_TRUE(redraws.isEmpty()) << "readings 50 ms apart postpone the redraw";
    // The last reading came at offset 50000. At 50099 nothing may have fired; one millisecond
    // later the redraw is due, hence the single entry 50100.
    clock->advanceTo(100000 + 1000 * 50 + 99);
    EXPECT_TRUE(redraws.isEmpty());
    clock->advanceTo(100000 + 1000 * 50 + 100);
    EXPECT_EQ(redraws, QList<qint64> { 50100 });
    // Another 49.9 s without a reading must add no redraw: the pace is armed by readings and does
    // not repeat by itself.
    clock->advanceTo(200000);
    EXPECT_EQ(redraws.size(), 1);

    // What that redraw drew: three charts of straight segments, the current
    // in red, the temperature chart with its one connected sensor; the list
    // of the newest 200 in 40 columns.
    MobilePanelView* view = page->view();
    const QList<TimeSeriesChart*>& charts = view->chart()->charts();
    ASSERT_EQ(charts.size(), 3);
    for (TimeSeriesChart* c : charts) {
        EXPECT_EQ(c->options().curve, ChartOptions::Curve::Straight);
        EXPECT_TRUE(c->options().thinToWidth) << "per pixel column its extremes and marks";
    }
    // pack() leaves the second temperature at kNoSensor by default, so the temperature chart has
    // one series here.
    EXPECT_EQ(charts[2]->seriesCount(), 1) << "a sensor that is not connected draws no series";
    // The frame is computed again from the same family, readings and settings, which lets colours,
    // decimals and range be checked as plain data.
    const PanelChartModel::MobileFrame frame
        = PanelChartModel::mobileFrame(core.family(), core.measurements(), core.settings());
    ASSERT_EQ(frame.charts.size(), 3);
    EXPECT_EQ(frame.charts[0].series.value(0).argb, 0xFF2196F3u);
    EXPECT_EQ(frame.charts[1].series.value(0).argb, 0xFFF44336u) << "the current in red";
    EXPECT_EQ(frame.charts[1].values.decimals, 1);
    EXPECT_FALSE(frame.charts[1].valueRange.has_value()) << "the chart's own range";
    view->selectView(1);
    // 1000 readings are held but the list stops at 200 rows. Its 40 columns are the 32 cells and 8
    // others.
    EXPECT_EQ(view->list()->model()->rowCount(), 200);
    EXPECT_EQ(view->list()->model()->columnCount(), 40);
}

TEST_F(BattMobilePanel, TilesLinesAndStatisticsShowEachReadingAndCellsPastTheCountReadDashes)
{
    // One reading with the texts expected from it in three places: the tiles, the pack and
    // statistics lines, and the list. They format the same raw value differently, for example
    // 10000 as 10.00V on a tile and 10.000 in the list.
    struct Case {
        const char* name;
        MeasurementPtr reading;
        QString tile1; // tile 1, then tile 17
        QString tile17;
        bool tile17Live;
        QStringList pack;
        QStringList statistics;
        QString listCell16; // the newest row's cell 16 in the list
    };
    // All 32 values are filled although the case counts 16 cells, so cell 17 has a voltage that
    // must be left out. Indexes start at 0 and cell numbers at 1: mixed[2] is cell 3.
    QList<qint64> mixed = cells(32);
    mixed[2] = 3700; // over its 3.65 V limit
    mixed[10] = 3100;
    mixed[16] = 4000; // past the 16 cells: never an alarm
    // In the first case the highest counted cell is 3.700 V and the lowest 3.100 V, a difference
    // of 0.600 V; the 4.000 V of cell 17 does not enter. With no live cell the statistics are
    // zeros while the tiles still show the voltages. With equal cells the first one is named for
    // both extremes.
    const QList<Case> cases {
        { "16 cells, one over its limit, one sensor", pack(16, mixed, 5123, -250, 253), "01: 3.300V",
            "17: 4.000V", false,
            { "Cell Count: 16", "Total Voltage: 51.23 V", "Current: -2.500 A", "Temp 1: 25.3 °C",
                "Temp 2: Disconnected" },
            { "Max Voltage: 3.700 V", "Max Voltage Cell: 3", "Min Voltage: 3.100 V", "Min Voltage Cell: 11",
                "Voltage Diff: 0.600 V" },
            "3.300" },
        { "no live cell", pack(0, cells(32, 3000)), "01: 3.000V", "17: 3.000V", false,
            { "Cell Count: 0", "Total Voltage: 52.80 V", "Current: 1.500 A", "Temp 1: 25.3 °C",
                "Temp 2: Disconnected" },
            { "Max Voltage: 0.000 V", "Max Voltage Cell: 0", "Min Voltage: 0.000 V", "Min Voltage Cell: 0",
                "Voltage Diff: 0.000 V" },
            "--" },
        { "32 cells, a 10 V cell with 2 decimals", pack(32, cells(32, 10000), 5280, 150, 5000, -1000),
            "01: 10.00V", "17: 10.00V", true,
            { "Cell Count: 32", "Total Voltage: 52.80 V", "Current: 1.500 A", "Temp 1: 500.0 °C",
                "Temp 2: -100.0 °C" },
            { "Max Voltage: 10.00 V", "Max Voltage Cell: 1", "Min Voltage: 10.00 V", "Min Voltage Cell: 1",
                "Voltage Diff: 0.000 V" },
            "10.000" },
    };
    // The limits must be on the device, since the tile alarms below are judged against them.
    auto page = open(device(limits()));
    BattCollectMobileCards* cards = page->cards();
    EXPECT_TRUE(cards->showsNoData()) << "no reading yet";
    page->view()->selectView(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the buffer makes row 0 the reading of this case and not a leftover of the one
        // before.
        page->core()->clearLocalData();
        take(*page, c.reading);
        EXPECT_FALSE(cards->showsNoData());
        EXPECT_EQ(cards->grid()->tileText(0), c.tile1);
        EXPECT_EQ(cards->grid()->tileText(16), c.tile17);
        EXPECT_EQ(cards->grid()->tile(16).live, c.tile17Live);
        // Tile 17 is over 3.65 V in the first and third cases, but it is live only in the third,
        // so the alarm has to follow the live flag too.
        EXPECT_EQ(cards->grid()->tile(16).alarm, c.tile17Live) << "over 3.65 V only when live";
        EXPECT_EQ(cards->packTexts(), c.pack);
        EXPECT_EQ(cards->statisticsTexts(), c.statistics);
        ReadingTableModel* list = page->view()->list()->model();
        ASSERT_EQ(list->columnCount(), 40) << "32 cell columns whatever the count";
        // The column is looked up by its key because the list also has columns that are not cells;
        // the one after it is cell 17.
        const int cell16 = int(list->columnKeys().indexOf(QStringLiteral("cell_16")));
        EXPECT_EQ(list->data(list->index(0, cell16), Qt::DisplayRole).toString(), c.listCell16);
        EXPECT_EQ(list->data(list->index(0, cell16 + 1), Qt::DisplayRole).toString(),
            c.tile17Live ? "10.000" : "--");
    }
    // The first case's alarms: cell 3 and nothing else (the total within its
    // limits, the current below its only limit).
    page->core()->clearLocalData();
    take(*page, cases[0].reading);
    EXPECT_TRUE(cards->grid()->tile(2).alarm);
    EXPECT_EQ(cards->shown().tiles[2].hint, "Cell 3: 3.70V Above upper limit 3.65V");
    EXPECT_FALSE(cards->shown().packLines[1].alarm);
    // A row's copied line carries the phone's three decimals.
    page->view()->list()->refresh(
        page->core()->measurements(), page->core()->settings(), page->core()->device(), page->core());
    const QString copied = page->view()->list()->model()->copyText(0);
    // In the copied line a sensor that is not connected reads "--°C", where the pack line says
    // "Disconnected".
    EXPECT_TRUE(copied.contains(
        QStringLiteral(",总电压:51.230V,电流:-2.500A,温度1:25.3°C,温度2:--°C,单串电压:3.300,3.300,3.700,")))
        << copied.toStdString();
    EXPECT_EQ(copied.count(QStringLiteral("总电压:")), 1) << "the phone's values only";
}

namespace
{

// Where a touch's bubble stands: its body 220 wide, centred over the touch
// but 8 from either side of the window at least, its top 36 + 2 × 8 + 8
// above the touch.
void expectAboveTheTouch(const SpeechBubble* bubble, QPoint tap, int windowWidth)
{
    // The widget's geometry is larger than the drawn body, so the body is cut out before it is
    // measured.
    const QRect body = SpeechBubble::paintedPart(bubble->geometry());
    EXPECT_EQ(body.width(), 220);
    // In a 375 wide window the left edge stays within 8 and 147. A touch at x = 60 would give -50
    // and so 8; one at x = 300 would give 190 and so 147, which leaves 8 on the right.
    EXPECT_EQ(body.left(), std::clamp(tap.x() - 110, 8, windowWidth - 228)) << tap.x();
    EXPECT_EQ(body.top(), tap.y() - 60) << tap.y();
    EXPECT_FALSE(bubble->hasPointer());
}

}

// Follows one hint bubble at a time through its whole life: shown by a touch on an alarm, replaced
// by another touch, ended by its timer, and removed with the page. The count of hintShown signals
// runs through the steps, so adding a touch shifts the later expected sizes.
TEST_F(BattMobilePanel, ATouchShowsItsHintAboveTheTouchAndASecondTouchReplacesIt)
{
    QList<qint64> c = cells(16);
    // Cells 1, 3 and 4 go over 3.65 V and cell 2 stays at 3.3 V, which gives the touches below
    // both kinds of tile.
    c[0] = 3700;
    c[2] = 3700;
    c[3] = 3700;
    auto page = open(device(limits()));
    take(*page, pack(16, c, 6123)); // the total above its 60 V limit
    BattCollectMobileCards* cards = page->cards();
    // Lets pending layout and paint events run, so the tile rectangles read below are the final
    // ones.
    QApplication::processEvents();
    QWidget* host = page->window();

    // A tile without an alarm shows nothing.
    BattMobileCellGrid* grid = cards->grid();
    touch(grid, grid->tileRect(1).center());
    EXPECT_EQ(cards->hintBubble(), nullptr);

    // Tiles of the first, third and last column: the bubble over the touch,
    // kept 8 inside the window's sides.
    QSignalSpy hints(cards, &BattCollectMobileCards::hintShown);
    for (int tile : { 0, 2, 3 }) {
        SCOPED_TRACE(tile + 1);
        // The touch lies off the tile's centre, 3 down and for the third tile also 9 to the right,
        // so a bubble placed by the tile and not by the touch would fail the check.
        const QPoint at = grid->tileRect(tile).center() + QPoint(tile == 2 ? 9 : 0, 3);
        touch(grid, at);
        ASSERT_NE(cards->hintBubble(), nullptr);
        expectAboveTheTouch(cards->hintBubble(), grid->mapTo(host, at), host->width());
    }
    ASSERT_EQ(hints.size(), 3);
    touch(grid, grid->tileRect(2).center());
    // A guarded pointer, because replacing the bubble may delete it; it then reads null instead of
    // dangling.
    QPointer<SpeechBubble> first = cards->hintBubble();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(), "Cell 3: 3.70V Above upper limit 3.65V");
    EXPECT_EQ(cards->hintTimer()->interval(), 5000);
    EXPECT_TRUE(cards->hintTimer()->isActive());

    // The total-voltage line, touched late in the cell's bubble's time: its
    // own bubble replaces the cell's, over the touch, and the time starts
    // again. (The time shortened to 400 ms here, the wait on the timer itself.)
    cards->hintTimer()->setInterval(400);
    // Touched again so that this bubble runs on the shortened interval.
    touch(grid, grid->tileRect(2).center());
    first = cards->hintBubble();
    // Waiting until under 150 ms are left separates the two outcomes: a timer that simply ran on
    // would stay below 150, while one started again is near 400 and passes the check for more than
    // 250.
    ASSERT_TRUE(waitUntil([&] { return cards->hintTimer()->remainingTime() < 150; }));
    QWidget* line = cards->packLine(1);
    const QPoint onLine(4, line->height() / 2);
    touch(line, onLine);
    // Three touches in the loop, two on cell 3 and this one on the line make six.
    ASSERT_EQ(hints.size(), 6);
    SpeechBubble* second = cards->hintBubble();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.data());
    EXPECT_TRUE(first.isNull() || !first->isVisible()) << "the first bubble went";
    EXPECT_EQ(second->text(), "Above upper limit 60.00V");
    EXPECT_GT(cards->hintTimer()->remainingTime(), 250) << "started again";
    expectAboveTheTouch(second, line->mapTo(host, onLine), host->width());
    cards->hideHint();

    // A line without an alarm leaves the bubble as it is; its time ends it.
    touch(grid, grid->tileRect(2).center());
    QWidget* count = cards->packLine(0);
    touch(count, QPoint(4, count->height() / 2));
    // The tile touch was the seventh hint. The count line has no alarm and adds none, so the
    // number stays at 7.
    EXPECT_EQ(hints.size(), 7);
    // Created only now, so that the hiding of earlier bubbles is not taken for this one's end.
    QSignalSpy hidden(cards, &BattCollectMobileCards::hintHidden);
    ASSERT_TRUE(hidden.wait(3000));
    EXPECT_EQ(cards->hintBubble(), nullptr);

    // Closing the page while a bubble shows takes it away.
    touch(grid, grid->tileRect(2).center());
    QPointer<SpeechBubble> last = cards->hintBubble();
    ASSERT_NE(last, nullptr);
    // The cards, grid and line pointers were taken from this page and must not be used after it is
    // destroyed.
    page.reset();
    EXPECT_TRUE(last.isNull());
}

// The lock starts at None, which the fixture's reset ensures, and goes to Portrait on entering.
// Leaving must keep Portrait and not go back to the None it started from.
TEST_F(BattMobilePanel, LeavingFullScreenKeepsPortrait)
{
    auto page = open();
    MobilePanelView* view = page->view();
    ASSERT_EQ(Orientation::current(), Orientation::Lock::None);
    view->button("fullscreen")->click();
    EXPECT_EQ(Orientation::current(), Orientation::Lock::Portrait);
    view->button("exit_fullscreen@full")->click();
    EXPECT_FALSE(view->isFullscreen());
    EXPECT_EQ(Orientation::current(), Orientation::Lock::Portrait);
}

namespace
{

// Runs the series page against live peers: a confirmed count travels through the broker to the
// simulated device and its answer comes back the same way. Results therefore arrive later, and the
// tests wait for them instead of checking at once.
class BattMobileSeriesPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The registry is shared by the whole process, so it is emptied before the peers start and
        // again at the end; otherwise services of one test could reach the next.
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        ScreenUtil::setScreenSize(QSize(375, 812));
        testsupport::LivePeers::Options o;
        o.devices = { kId };
        o.deviceClient = true;
        o.simulatorRate = 2;
        // A fatal failure here keeps the test body from running without its peers.
        ASSERT_TRUE(peers.start(o)) << peers.error();
    }
    void TearDown() override { Registry::resetInstance(); }

    // The series page as the panel opens it: other settings, then its entry.
    BattSeriesSettingsMobilePage* openSeries(BattCollectPanelMobilePage& page)
    {
        page.view()->button(QStringLiteral("other_settings"))->click();
        auto* stack = page.findChild<SubPageStack*>();
        auto* settings = stack ? qobject_cast<MobileOtherSettingsPage*>(stack->currentSubPage()) : nullptr;
        // ASSERT_NE needs a function returning void, so the failure is recorded with EXPECT and
        // null is returned; callers assert on the result.
        EXPECT_NE(settings, nullptr);
        if (!settings)
            return nullptr;
        settings->activate(QStringLiteral("set_series_count"));
        return qobject_cast<BattSeriesSettingsMobilePage*>(stack->currentSubPage());
    }
    bool control(const QString& line) { return peers.simulator().control(line.toLatin1()); }
    QList<QByteArray> sent() const { return peers.payloadsTo(kId, SeriesCountModel::kWrite); }
    bool toastShown(const QString& text)
    {
        // The toast follows a reply from the device, so its text is polled for.
        return waitUntil([&] { return toasts.texts().contains(text); });
    }

    testsupport::LivePeers peers;
    testsupport::ToastRecorder toasts;
    RecordingRouter router;
};

}

// Covers a confirmed count from start to end: the count reported by the device fills the page,
// counts outside the range send nothing, and an accepted one sends a single payload and closes the
// page once the device acknowledges it.
TEST_F(BattMobileSeriesPage, TheCountTheDeviceReportsIsSentBackAsSetAndTheReplyClosesThePage)
{
    DeviceModel d = dcDevice(kId, QStringLiteral("Pack A"));
    d.allowControl = true;
    BattCollectPanelMobilePage page(d, nullptr, PageServices::fromRegistry());
    page.resize(375, 812);
    page.show();
    // The page may be deleted when it closes on success, so the pointer is guarded and the closing
    // check accepts either deleted or hidden.
    QPointer<BattSeriesSettingsMobilePage> series = openSeries(page);
    ASSERT_NE(series, nullptr);
    ASSERT_TRUE(waitUntil([&] { return series->model()->count() == 16; })) << "the simulator's pack";
    EXPECT_EQ(series->titleText(), "Current series count: 16");
    EXPECT_EQ(series->slider()->value(), 16);
    EXPECT_LE(series->confirmButton()->geometry().right(), 375);

    // Counts the page refuses: nothing leaves.
    ASSERT_TRUE(peers.settle(kId));
    const qsizetype before = sent().size();
    // The two values just outside 1 to 32, set on the model directly. The toasts are cleared in
    // each round so that the list must hold exactly one text.
    for (int refused : { 0, 33 }) {
        toasts.toasts.clear();
        series->model()->setCount(refused);
        series->confirmButton()->click();
        EXPECT_EQ(toasts.texts(), QStringList { "Series count range: 1-32" });
        EXPECT_FALSE(series->model()->isSaving());
    }
    // Without settling again, a payload sent by mistake might not have arrived yet and the count
    // would look unchanged.
    ASSERT_TRUE(peers.settle(kId));
    EXPECT_EQ(sent().size(), before);

    series->slider()->setValue(12);
    EXPECT_EQ(series->sliderText(), "12 cells");
    toasts.toasts.clear();
    series->confirmButton()->click();
    // Checked directly after the click, before events are processed, so the page is still waiting
    // for the answer.
    EXPECT_FALSE(series->confirmButton()->isEnabled());
    EXPECT_EQ(series->confirmButton()->text(), "Setting...");
    ASSERT_TRUE(toastShown(QStringLiteral("设置成功")));
    EXPECT_TRUE(waitUntil([&] { return series.isNull() || !series->isVisible(); })) << "the page closed";
    ASSERT_TRUE(peers.settle(kId));
    ASSERT_EQ(sent().size(), before + 1);
    // The last byte is the count: 12 cells is 0c in hexadecimal.
    EXPECT_EQ(sent().last().toHex(), "ffff0c");
}

// Two time-outs in a row: first a device that does not answer at all, then one whose answer comes
// after the wait has ended. In both cases the page must stay open, and the late answer must not
// count as a success.
TEST_F(BattMobileSeriesPage, ASilentDeviceTimesOutAndALateReplyLeavesThePageOpen)
{
    BattCollectPanelMobilePage page(
        dcDevice(kId, QStringLiteral("Pack A")), nullptr, PageServices::fromRegistry());
    page.resize(375, 812);
    page.show();
    BattSeriesSettingsMobilePage* series = openSeries(page);
    ASSERT_NE(series, nullptr);
    SeriesCountModel* model = series->model();
    model->setTimeoutMs(400);
    QSignalSpy failed(model, &DeviceSettingModel::failed);
    QSignalSpy succeeded(model, &DeviceSettingModel::succeeded);

    ASSERT_TRUE(control("silent " + kId + " on"));
    toasts.toasts.clear();
    series->confirmButton()->click();
    EXPECT_TRUE(model->isSaving());
    ASSERT_TRUE(failed.wait(8000));
    EXPECT_EQ(toasts.texts(), QStringList { "Set timeout, please retry" });
    EXPECT_TRUE(series->isVisible());
    EXPECT_TRUE(series->confirmButton()->isEnabled()) << "ready for another attempt";
    ASSERT_TRUE(control("silent " + kId + " off"));

    // The device answers after the wait ended: the answer changes nothing.
    ASSERT_TRUE(control("delay " + kId + " 1500"));
    int replies = 0;
    Subscription heard = peers.mqtt().getParameterStream(kId)->listen([&](const QVariantMap& m) {
        // Adds 1 for a message of this type and 0 for others, so the device's regular readings do
        // not count.
        replies
            += m.value(QStringLiteral("type")).toString() == QLatin1String("setAcquisitionFrequencyResult");
    });
    series->confirmButton()->click();
    ASSERT_TRUE(failed.wait(8000));
    EXPECT_EQ(replies, 0) << "the time-out came first";
    // Seeing the late reply arrive is what gives the next checks their meaning; without it, no
    // success could simply mean no answer yet.
    ASSERT_TRUE(waitUntil([&] { return replies == 1; }));
    // Gives handlers still queued for the reply a chance to run before the page is found
    // unchanged.
    QCoreApplication::processEvents();
    EXPECT_EQ(succeeded.size(), 0);
    EXPECT_FALSE(toasts.texts().contains(QStringLiteral("设置成功")));
    EXPECT_TRUE(series->isVisible());
    ASSERT_TRUE(control("delay " + kId + " 0"));
}

} // namespace batt_collect_mobile_panel_test
