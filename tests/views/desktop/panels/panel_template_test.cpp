// The measuring-panel template and the DC collector panel without peers:
// dispatch, the chart axis and the chart, a family's frame, the list model and the cards.
#include "panel_template_fixture.h"
#include "panel_widget_helpers.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/redraw_throttle.h"
#include "controllers/panel/template/sampling_interval_model.h"
#include "models/dc_measurements.h"
#include "models/exceed_limit.h"
#include "platform/registry.h"
#include "support/coro.h"
#include "support/event_count.h"
#include "support/sampling_fixtures.h"
#include "views/desktop/panels/dc/dc_collect_family.h"
#include "views/desktop/panels/dc/dc_collect_measurement_cards.h"
#include "views/desktop/panels/dc/dc_collect_panel_desktop_page.h"
#include "views/desktop/panels/measurement_panel_desktop_page.h"
#include "views/placeholder_page.h"
#include "widgets/app_theme.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/panel/measurement_card.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/panel_cards_view.h"
#include "widgets/panel/panel_export.h"
#include "widgets/panel/panel_family.h"
#include "widgets/panel/reading_table_model.h"
#include "widgets/panel/sub_page_bar.h"

#include <QFile>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTableView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace panel_template_test
{

using namespace paneltest;
using panel_template_fixture::PanelTemplate;

// Builds one page per row. dcDevice cuts the type from the id, the recording router hands the
// device over as the route argument, and the page must have chosen its content by the time
// content() is asked, with no event loop run in between.
TEST_F(PanelTemplate, EveryModelCodeOpensItsPanelAndUnknownCodesTheFallback)
{
    // The desktop panel of each model code, as the product's dispatch table
    // lists them; codes in no row, "UNKNOWN" included, open the fallback.
    const QList<std::pair<QString, QString>> expected {
        { "H4A0000001", "MultimeterNolcdPanelDesktopPage" },
        { "H5A0000001", "MultimeterColorscreenPanelDesktopPage" },
        { "D7A0000001", "MultiChannelDCCollectPanelDesktopPage" },
        { "D3A0000001", "SingleVoltageCollectPanelDesktopPage" },
        { "A3A0000001", "SingleVoltageCollectPanelDesktopPage" },
        { "D4A0000001", "DCCollectPanelDesktopPage" }, { "D5A0000001", "DCCollectPanelDesktopPage" },
        { "D6A0000001", "DCCollectPanelDesktopPage" }, { "D9A0000001", "D9TransmitterPanelDesktopPage" },
        { "D8A0000001", "BattCollectPanelDesktopPage" },
        { "A6A0000001", "SinglePhaseACCollectPanelDesktopPage" },
        { "A7A0000001", "SinglePhaseACCollectPanelDesktopPage" },
        { "A8A0000001", "ThreePhaseACCollectPanelDesktopPage" },
        { "A9A0000001", "ThreePhaseACA9CollectPanelDesktopPage" },
        { "E5A0000001", "TwoChannelTemperaturePanelDesktopPage" },
        { "E6A0000001", "TempHumidityPanelDesktopPage" }, { "G4A0000001", "SignalSourcePanelDesktopPage" },
        { "R5A0000001", "RelayPanelDesktopPage" }, { "U4A0000001", "UartRs485PanelDesktopPage" },
        // The comparison is exact, on the upper-cased code of the id.
        { "d4x0000001", "DCCollectPanelDesktopPage" }, { "ZZA0000001", "OtherPanelDesktopPage" },
        { "D", "OtherPanelDesktopPage" }, // too short: "UNKNOWN"
    };
    // Declared before the pages because its constructor installs it as the Router backend. A page
    // reads its device from there, so the argument has to be set before the page is built.
    RecordingRouter router;
    for (const auto& [id, panel] : expected) {
        router.argument = QVariant::fromValue(dcDevice(id));
        MeasurementPanelDesktopPage page(PageServices::fromRegistry());
        QWidget* shown = page.content();
        ASSERT_NE(shown, nullptr) << id.toStdString();
        // A panel still to be built stands in as a placeholder named after it.
        const QString shownClass = qobject_cast<PlaceholderPage*>(shown)
            ? shown->objectName()
            : QString::fromLatin1(shown->metaObject()->className());
        // "d4x0000001" must open the same panel as "D4A0000001", so the third character plays no
        // part in the choice. "ZZ" has no row and ends at OtherPanelDesktopPage.
        EXPECT_EQ(shownClass, panel) << id.toStdString();
    }
}

// Three routes in turn through one router: no argument at all, a D6 device and an H4 device. A
// page lives in its own block, so it is gone before the next argument is set.
TEST_F(PanelTemplate, RouteShowsThePanelOfTheModelOrTheErrorPage)
{
    RecordingRouter router;
    {
        // The argument is still a default QVariant with no device in it, which has to lead to the
        // error page.
        MeasurementPanelDesktopPage page(PageServices::fromRegistry());
        EXPECT_EQ(page.panelName(), "DeviceArgumentErrorPage");
    }
    router.argument = QVariant::fromValue(dcDevice(QStringLiteral("D6B0000002")));
    {
        MeasurementPanelDesktopPage page(PageServices::fromRegistry());
        EXPECT_EQ(page.panelName(), "DCCollectPanelDesktopPage");
        auto* dc = qobject_cast<DCCollectPanelDesktopPage*>(page.content());
        ASSERT_NE(dc, nullptr);
        ASSERT_NE(dc->panel(), nullptr);
        // Shows that the device of the route reaches the core behind the panel. The type alone
        // would choose the right page but would not carry this id.
        EXPECT_EQ(dc->panel()->core().device()->deviceId, "D6B0000002");
    }
    router.argument = QVariant::fromValue(dcDevice(QStringLiteral("H4C0000003")));
    {
        MeasurementPanelDesktopPage page(PageServices::fromRegistry());
        EXPECT_EQ(page.content()->objectName(), "MultimeterNolcdPanelDesktopPage");
    }
    // The panel is shown as the page's own content. The router logs replace and replaceAll in
    // pushed as well, so an empty list rules those out too.
    EXPECT_TRUE(router.pushed.isEmpty());
}

TEST_F(PanelTemplate, ChartAxisStartsAMinuteBeforeOneReadingAndDistrustsTheFuture)
{
    // One reading: the axis runs from a minute before now to the reading.
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime t = now.addSecs(-5);
    // With t five seconds before now the axis runs from now - 60 s to now - 5 s, 55 seconds wide.
    // A single reading used as both ends would leave an axis of no width. Passing now in lets the
    // bounds be compared for equality.
    const auto r = TimeSeriesChart::computeXRange(t, t, t, t, now);
    EXPECT_EQ(r.min, now.addSecs(-60));
    EXPECT_EQ(r.max, t);
    // A start two days ahead is not believed.
    const auto future
        = TimeSeriesChart::computeXRange(now.addDays(2), now.addDays(3), std::nullopt, std::nullopt, now);
    // Both ends are replaced: the start goes back to a minute before now, and the end, given as
    // three days ahead, is held at now.
    EXPECT_EQ(future.min, now.addSecs(-60));
    EXPECT_EQ(future.max, now);
}

TEST_F(PanelTemplate, PanelChartFollowsShownQuantitiesAndMarks)
{
    RecordingRouter router;
    MeasuringPanelView view(DCCollect::family(), dcDevice(), nullptr, PageServices::fromRegistry());
    EXPECT_TRUE(view.chart()->isEmpty());
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-30);
    // Ten readings one second apart, the last 21 s ago, rising from 1 V to 10 V with 2 mA and 3 A
    // throughout.
    for (int i = 0; i < 10; ++i)
        view.core().acceptReading(
            dcReading("D4A0000001", 1000000 * (i + 1), 2000000, 3000000000LL, t0.addSecs(i)));
    // No reading arrives between the start and the end of the mark, so it covers no point, which
    // is the 0 expected of markedPointCount at the end.
    view.core().beginMark();
    view.core().completeMark(std::nullopt);
    view.core().setSettings(view.core().settings().copyWith({ .showVoltage = false }));
    // Hiding the voltage leaves the selection at 0 and moves just the channel in effect to 1, the
    // first one still shown. Keeping the two apart lets the chart return to the voltage below
    // without a new selection.
    EXPECT_EQ(view.selectedChannel(), 0);
    EXPECT_EQ(view.effectiveChannel(), 1);
    EXPECT_EQ(view.toggleKeys(), (QStringList { "current_ma", "current_a" }));
    EXPECT_EQ(view.chart()->primaryName(), "mA");
    // The chart is filled again from the stored readings: the ten points are there although none
    // arrived after the switch.
    EXPECT_EQ(view.chart()->primaryPointCount(), 10);
    view.core().setSettings(view.core().settings().copyWith({ .showVoltage = true }));
    EXPECT_EQ(view.effectiveChannel(), 0);
    EXPECT_EQ(view.chart()->primaryName(), "Voltage");
    EXPECT_EQ(view.chart()->markedPointCount(), 0);
}

namespace
{

// A family frame that only lays out the row it is handed and counts its refreshes.
class CountingFrame : public PanelCardsView
{
public:
    // Takes the row into its own column. The frame becomes the row's Qt parent, which the
    // isAncestorOf checks below rest on and which ties the row's lifetime to the frame's.
    explicit CountingFrame(QWidget* chartAndList)
    {
        auto* column = new QVBoxLayout(this);
        chartAndList->setParent(this);
        column->addWidget(chartAndList);
    }
    void attach(MeasuringPanelBase& core) override { attached = &core; }
    void refresh(const MeasuringPanelBase&) override { ++refreshes; }
    MeasuringPanelBase* attached = nullptr;
    int refreshes = 0;
};

}

// The view calls makeFrame and then attach while it is being constructed; later changes of the
// core reach the frame through refresh. The checks follow that order.
TEST_F(PanelTemplate, AFamilyFrameTakesThePlaceOfTheTemplatesAroundABareChartAndList)
{
    // A copy, so that the factory and the header flag set below do not reach the family other
    // tests use.
    PanelFamily family = DCCollect::family();
    CountingFrame* frame = nullptr;
    family.makeFrame = [&frame](MeasuringPanelView&, QWidget* chartAndList) {
        return frame = new CountingFrame(chartAndList);
    };
    family.chartListHeaders = false;
    MeasuringPanelView view(family, dcDevice(), nullptr, PageServices::fromRegistry());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->attached, &view.core());
    // With a family's frame the template's own surroundings are not built, and these getters
    // answer null or an empty text.
    EXPECT_EQ(view.topBar(), nullptr);
    EXPECT_EQ(view.actionButton(QStringLiteral("save_to_file")), nullptr);
    EXPECT_TRUE(view.statusText().isEmpty());
    EXPECT_TRUE(frame->isAncestorOf(view.chart()));
    EXPECT_TRUE(frame->isAncestorOf(view.listView()));
    EXPECT_EQ(view.findChild<QWidget*>(QStringLiteral("chartHeader")), nullptr);
    EXPECT_EQ(view.findChild<QPushButton*>(QStringLiteral("quickToTop")), nullptr);
    // Refreshed as the cards are, and the chart still draws the readings.
    const int before = frame->refreshes;
    view.core().acceptReading(
        dcReading("D4A0000001", 1000000, 2000000, 3000000000LL, QDateTime::currentDateTime()));
    // Compared with a count taken beforehand, because the frame may already have been refreshed
    // during construction. The reading must add at least one, and after the pause the count has to
    // stand at before + 2 or more.
    EXPECT_GT(frame->refreshes, before);
    view.core().togglePause();
    EXPECT_GT(frame->refreshes, before + 1);
    EXPECT_EQ(view.chart()->primaryPointCount(), 1);
}

// Takes one model through four refreshes: 10 rows, past the limit of 100, at the limit, and with
// other columns. How a change is announced matters as much as the rows, since a reset makes an
// attached view lose its selection.
TEST_F(PanelTemplate, ListShowsTheNewest100InOneNoticePerBatch)
{
    const PanelFamily& family = DCCollect::family();
    ReadingTableModel model(family);
    std::vector<MarkedMeasurement> buffer;
    for (int i = 0; i < 10; ++i)
        buffer.push_back({ dcReading("D4A0000001", i * 1000000, 0, 0), false, std::nullopt });
    const DeviceSettings all;
    model.refresh(buffer, all, dcDevice());
    EXPECT_EQ(model.rowCount(), 10);
    // The order fixes the indexes read below: column 1 is the voltage here, and once the columns
    // have shrunk to six, column 5 is the remarks.
    EXPECT_EQ(model.columnKeys(),
        (QStringList { "time", "voltage", "current_ma", "current_a", "power_ma_mw", "power_a_w", "device_id",
            "device_name", "remarks" }));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    for (int i = 10; i < 150; ++i)
        buffer.push_back({ dcReading("D4A0000001", i * 1000000, 0, 0), false, std::nullopt });
    model.refresh(buffer, all, dcDevice());
    // 150 readings are buffered and 100 listed. The 10 rows already there are rewritten in one
    // notice and the other 90 arrive in one insertion, not in a signal per reading.
    EXPECT_EQ(model.rowCount(), 100);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(inserted.size(), 1);
    EXPECT_EQ(reset.size(), 0);
    EXPECT_EQ(model.data(model.index(0, 1), Qt::DisplayRole).toString(), "149.0"); // newest first
    // Row r shows buffer[149 - r], so row 99 is reading 50 and readings 0 to 49 are left out.
    // Values have four significant digits, hence "149.0" but "50.00".
    EXPECT_EQ(model.data(model.index(99, 1), Qt::DisplayRole).toString(), "50.00");

    buffer.push_back({ dcReading("D4A0000001", 150000000, 0, 0), false, std::nullopt });
    changed.clear();
    inserted.clear();
    model.refresh(buffer, all, dcDevice());
    // The list is full, so one more reading shifts the contents of the same 100 rows: a change
    // notice and no insertion.
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(inserted.size(), 0);

    // Hiding the voltage drops its column and both powers; marked-only filters.
    buffer[140] = { buffer[140].measurement, true, QStringLiteral("peak") };
    model.refresh(buffer, all.copyWith({ .showVoltage = false, .listOnlyMarked = true }), dcDevice());
    // A changed set of columns is announced by a reset, the first since the spy was attached.
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(model.columnKeys(),
        (QStringList { "time", "current_ma", "current_a", "device_id", "device_name", "remarks" }));
    // buffer[140] alone carries a mark, so one row is left of 151 readings. The cell reads below
    // need that row to exist.
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.data(model.index(0, 5), Qt::DisplayRole).toString(), "peak");
    EXPECT_TRUE(model.data(model.index(0, 0), ReadingTableModel::MarkedRole).toBool());
    // The copied line leaves out the hidden voltage and powers: it ends in the two currents, both
    // zero here, and the remark.
    const QString copied = model.copyText(0);
    EXPECT_TRUE(copied.endsWith(",0.000,0.000,备注:peak")) << copied.toStdString();
    EXPECT_TRUE(copied.contains("Bench DC[D4A0000001],")) << copied.toStdString();
}

TEST_F(PanelTemplate, AFamilyThatKeepsItsListColumnsKeepsThoseOfItsFirstRows)
{
    PanelCoreFamily kept = DCCollect::family();
    // The flag fixes the columns at the first refresh that brings rows. The order of the calls
    // matters: an empty refresh with fewer columns, a row with the full set, then two changes that
    // must be ignored.
    kept.listColumnsKept = true;
    ReadingTableModel model(kept);
    const DeviceSettings all;
    const DeviceSettings noVoltage = all.copyWith({ .showVoltage = false });
    // No rows yet: the columns follow the settings and are not kept.
    model.refresh({}, noVoltage, dcDevice());
    EXPECT_FALSE(model.columnKeys().contains("voltage"));
    const std::vector<MarkedMeasurement> buffer { { dcReading("D4A0000001", 1000000, 0, 0), false,
        std::nullopt } };
    model.refresh(buffer, all, dcDevice());
    const QStringList first = model.columnKeys();
    EXPECT_TRUE(first.contains("voltage"));
    // Settings that would drop columns, or no rows at all, change nothing now.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.refresh(buffer, noVoltage, dcDevice());
    model.refresh({}, noVoltage, dcDevice());
    EXPECT_EQ(model.columnKeys(), first);
    EXPECT_EQ(reset.size(), 0);
    // The rows still follow the buffer, down to none; what is kept is the set of columns.
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(PanelTemplate, CardsShowLimitsBadgesPowerAndTheExceededState)
{
    DeviceModel device = dcDevice();
    ExceedLimitV2 limits;
    limits.channels = {
        ExceedLimitChannel { "电流mA", 4, true, 1000000, false, 0 },
        ExceedLimitChannel { "voltage", 1, true, 12000000, true, 1000000 },
        ExceedLimitChannel { "current_ma", 4, true, 60000000, true, 10000000 }, // the later mA channel wins
    };
    device.exceedLimitV2 = limits;
    // Built after the limits are on the device, since the core has no other source for them. They
    // are in the readings' scale: 12000000 is 12 V and 60000000 is 60 mA.
    MeasuringPanelBase core(DCCollect::family(), device);
    core.start();
    DCCollectMeasurementCards cards;
    cards.refresh(core);
    // Without a reading the value has no figure and the power shrinks to one line. The A range has
    // no channel in the limits, so its upper limit reads as off.
    EXPECT_EQ(cards.valueText(DCCollectMeasurementCards::Voltage), "--");
    EXPECT_EQ(cards.powerLines(), QStringList { "-- W" });
    EXPECT_EQ(cards.upperText(DCCollectMeasurementCards::CurrentA), "↑ 关闭");

    core.acceptReading(dcReading("D4A0000001", 12000000, 50000000, 0));
    cards.refresh(core);
    EXPECT_EQ(cards.valueText(DCCollectMeasurementCards::Voltage), "12.00");
    EXPECT_FALSE(cards.isExceeded(DCCollectMeasurementCards::Voltage)); // equal to the upper limit is inside
    EXPECT_EQ(cards.upperText(DCCollectMeasurementCards::CurrentMa), "↑ 60.00 mA");
    EXPECT_EQ(cards.lowerText(DCCollectMeasurementCards::CurrentMa), "↓ 10.00 mA");
    EXPECT_EQ(cards.badgeText(DCCollectMeasurementCards::CurrentMa), "1");
    EXPECT_EQ(cards.badgeText(DCCollectMeasurementCards::CurrentA), "2");
    // 12 V times 50 mA is 600 mW, and 12 V times 0 A is 0 W. The numbers in front are the badges
    // of the two current cards.
    EXPECT_EQ(cards.powerLines(), (QStringList { "1 600.0 mW", "2 0.000 W" }));

    // One microvolt over the limit. As a text this would still round to 12.00, so the comparison
    // has to run on the raw value.
    core.acceptReading(dcReading("D4A0000001", 12000001, 5000000, 0));
    core.setSettings(core.settings().copyWith({ .showCurrentA = false }));
    cards.refresh(core);
    EXPECT_TRUE(cards.isExceeded(DCCollectMeasurementCards::Voltage));
    EXPECT_TRUE(cards.isExceeded(DCCollectMeasurementCards::CurrentMa)); // 5 mA under 10 mA
    // With one current left there is one power line and nothing to tell apart, so the badge is
    // empty.
    EXPECT_EQ(cards.badgeText(DCCollectMeasurementCards::CurrentMa), "");
    EXPECT_FALSE(cards.isShown(DCCollectMeasurementCards::CurrentA));
    EXPECT_EQ(cards.powerLines().size(), 1);

    // All three flags off: the voltage card alone.
    core.setSettings(
        core.settings().copyWith({ .showVoltage = false, .showCurrentMa = false, .showCurrentA = false }));
    cards.refresh(core);
    EXPECT_TRUE(cards.isShown(DCCollectMeasurementCards::Voltage));
    EXPECT_FALSE(cards.isShown(DCCollectMeasurementCards::CurrentMa));
    EXPECT_FALSE(cards.powerShown());
}

// Drawn as the window draws them, in both themes: a limit's arrow blue until
// its limit is crossed, then the line all orange; "-- W" at half the text colour.
TEST_F(PanelTemplate, CardsDrawTheirArrowsBlueTillALimitIsCrossedAndNoPowerDimmed)
{
    const QColor blue(0x21, 0x96, 0xF3), orange(0xFF, 0x98, 0x00);
    DeviceModel device = dcDevice();
    ExceedLimitV2 limits;
    limits.channels = { ExceedLimitChannel { "voltage", 1, true, 12000000, true, 1000000 } };
    device.exceedLimitV2 = limits;
    for (bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // Set before the cards are built and the text colour is read, so that both belong to the
        // same theme. The setting is shared by the process and goes back to light at the end.
        AppTheme::setCurrentDark(dark);
        const QColor text = AppThemeExtension::current().textColor;
        MeasuringPanelBase core(DCCollect::family(), device);
        core.start();
        DCCollectMeasurementCards cards;
        // The pixel counts below need labels that have been laid out and can be drawn, hence a
        // real size and a shown widget.
        cards.resize(800, 140);
        cards.show();
        cards.refresh(core);
        // Looked up once and read again after the reading, so the test also relies on refresh
        // updating these labels in place.
        const QList<QLabel*> power = cardLabels(cards.powerCard(), "lineValue");
        ASSERT_EQ(power.size(), 4); // value and unit of the mW line, then of the W line
        EXPECT_EQ(cards.powerLines(), QStringList { "-- W" });
        for (QLabel* l : power.mid(2)) {
            // A style sheet's colour reaches the label's palette when the label is polished;
            // before that the palette could still hold the default colour.
            l->ensurePolished();
            const QColor drawn = l->palette().color(QPalette::WindowText);
            EXPECT_EQ(drawn.rgb(), text.rgb());
            EXPECT_EQ(drawn.alpha(), 128);
        }

        const QList<QLabel*> lines = cardLabels(cards.card(DCCollectMeasurementCards::Voltage), "limit");
        ASSERT_EQ(lines.size(), 2);
        EXPECT_GT(pixelsNear(lines[0], blue), 0);
        EXPECT_GT(pixelsNear(lines[1], blue), 0);
        EXPECT_EQ(pixelsNear(lines[0], orange), 0);

        // 12.5 V is over the upper limit of 12 V and well above the lower one of 1 V, so just the
        // first line may change colour. Its text goes on naming the limit, not the reading.
        core.acceptReading(dcReading("D4A0000001", 12500000, 50000000, 0));
        cards.refresh(core);
        EXPECT_EQ(cards.upperText(DCCollectMeasurementCards::Voltage), "↑ 12.00 V");
        EXPECT_EQ(pixelsNear(lines[0], blue), 0);
        EXPECT_GT(pixelsNear(lines[0], orange), 0);
        EXPECT_GT(pixelsNear(lines[1], blue), 0); // the lower limit is not crossed
        // A reading has come, so the W line shows a figure, even if it is 0 W, and returns to full
        // opacity.
        for (QLabel* l : power.mid(2)) {
            l->ensurePolished();
            EXPECT_EQ(l->palette().color(QPalette::WindowText).alpha(), 255);
        }
    }
    AppTheme::setCurrentDark(false);
}

TEST_F(PanelTemplate, CardsTakeEveryReadingWithoutStyleWorkAndRepolishOnlyAnExceededChange)
{
    DeviceModel device = dcDevice();
    ExceedLimitV2 limits;
    limits.channels = { ExceedLimitChannel { "voltage", 1, true, 12000000, false, 0 } };
    device.exceedLimitV2 = limits;
    MeasuringPanelBase core(DCCollect::family(), device);
    core.start();
    DCCollectMeasurementCards cards;
    core.acceptReading(dcReading("D4A0000001", 11000000, 50000000, 0));
    // Done before the counting starts, so that giving the cards their first look is not counted.
    cards.refresh(core);
    testsupport::EventCount styleChanges(
        &cards, QEvent::StyleChange, testsupport::EventCount::Watch::AndChildren);
    // Sums the three quantity cards and the power card, so a restyle of a card whose state did not
    // change would show as well.
    auto restyles = [&] {
        int n = cards.powerCard()->restyleCount();
        for (auto q : { DCCollectMeasurementCards::Voltage, DCCollectMeasurementCards::CurrentMa,
                 DCCollectMeasurementCards::CurrentA })
            n += cards.card(q)->restyleCount();
        return n;
    };
    const int before = restyles();
    // The voltage climbs in steps of 1 mV from 11.000 V to 11.049 V and stays under the limit of
    // 12 V. The last value shows as 11.05, so the texts did keep up.
    for (int i = 0; i < 50; ++i) {
        core.acceptReading(dcReading("D4A0000001", 11000000 + i * 1000, 50000000 + i, i));
        cards.refresh(core);
    }
    EXPECT_EQ(restyles(), before);
    EXPECT_EQ(styleChanges.count, 0);
    EXPECT_EQ(cards.valueText(DCCollectMeasurementCards::Voltage), "11.05");

    core.acceptReading(dcReading("D4A0000001", 12500000, 50000000, 0));
    cards.refresh(core);
    EXPECT_TRUE(cards.card(DCCollectMeasurementCards::Voltage)->property("exceeded").toBool());
    EXPECT_FALSE(cards.card(DCCollectMeasurementCards::CurrentMa)->property("exceeded").toBool());
    EXPECT_GT(restyles(), before);
    // The restyle count has risen, yet no StyleChange event was seen: the new look must not come
    // about in a way that sends one, as setting a style sheet does.
    EXPECT_EQ(styleChanges.count, 0);
}

} // namespace panel_template_test
