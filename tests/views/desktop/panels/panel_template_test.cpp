// The measuring-panel template and the DC collector panel without peers:
// dispatch, the chart axis, the list model, the cards, the offset payload and the settings rules.
#include "panel_test_helpers.h"

#include "controllers/device_controller.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/redraw_throttle.h"
#include "controllers/panel/template/sampling_interval_model.h"
#include "models/dc_measurements.h"
#include "models/exceed_limit.h"
#include "platform/registry.h"
#include "services/mqtt_message_service.h"
#include "support/coro.h"
#include "support/event_count.h"
#include "support/sampling_fixtures.h"
#include "support/temp_storage.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "views/desktop/panels/dc/dc_collect_family.h"
#include "views/desktop/panels/dc/dc_collect_measure_offset_page.h"
#include "views/desktop/panels/dc/dc_collect_measurement_cards.h"
#include "views/desktop/panels/dc/dc_collect_panel_desktop_page.h"
#include "views/desktop/panels/measurement_panel_desktop_page.h"
#include "views/placeholder_page.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/panel/measurement_card.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/other_settings_page.h"
#include "widgets/panel/panel_action_row.h"
#include "widgets/panel/panel_cards_view.h"
#include "widgets/panel/panel_export.h"
#include "widgets/panel/panel_family.h"
#include "widgets/panel/panel_top_bar.h"
#include "widgets/panel/reading_table_model.h"
#include "widgets/panel/sampling_interval_sheet.h"
#include "widgets/panel/sub_page_bar.h"
#include "widgets/panel/sub_page_stack.h"

#include <QFile>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace panel_template_test
{

using namespace paneltest;

namespace
{

class PanelTemplate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    }
    void TearDown() override { Registry::resetInstance(); }

    testsupport::TempStorage storage;
    testsupport::ToastRecorder toasts;
};

}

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
        EXPECT_EQ(shownClass, panel) << id.toStdString();
    }
}

TEST_F(PanelTemplate, RouteShowsThePanelOfTheModelOrTheErrorPage)
{
    RecordingRouter router;
    {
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
        EXPECT_EQ(dc->panel()->core().device()->deviceId, "D6B0000002");
    }
    router.argument = QVariant::fromValue(dcDevice(QStringLiteral("H4C0000003")));
    {
        MeasurementPanelDesktopPage page(PageServices::fromRegistry());
        EXPECT_EQ(page.content()->objectName(), "MultimeterNolcdPanelDesktopPage");
    }
    EXPECT_TRUE(router.pushed.isEmpty());
}

TEST_F(PanelTemplate, ChartAxisStartsAMinuteBeforeOneReadingAndDistrustsTheFuture)
{
    // One reading: the axis runs from a minute before now to the reading.
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime t = now.addSecs(-5);
    const auto r = TimeSeriesChart::computeXRange(t, t, t, t, now);
    EXPECT_EQ(r.min, now.addSecs(-60));
    EXPECT_EQ(r.max, t);
    // A start two days ahead is not believed.
    const auto future
        = TimeSeriesChart::computeXRange(now.addDays(2), now.addDays(3), std::nullopt, std::nullopt, now);
    EXPECT_EQ(future.min, now.addSecs(-60));
    EXPECT_EQ(future.max, now);
}

TEST_F(PanelTemplate, PanelChartFollowsShownQuantitiesAndMarks)
{
    RecordingRouter router;
    MeasuringPanelView view(DCCollect::family(), dcDevice(), nullptr, PageServices::fromRegistry());
    EXPECT_TRUE(view.chart()->isEmpty());
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-30);
    for (int i = 0; i < 10; ++i)
        view.core().acceptReading(
            dcReading("D4A0000001", 1000000 * (i + 1), 2000000, 3000000000LL, t0.addSecs(i)));
    view.core().beginMark();
    view.core().completeMark(std::nullopt);
    view.core().setSettings(view.core().settings().copyWith({ .showVoltage = false }));
    EXPECT_EQ(view.selectedChannel(), 0);
    EXPECT_EQ(view.effectiveChannel(), 1);
    EXPECT_EQ(view.toggleKeys(), (QStringList { "current_ma", "current_a" }));
    EXPECT_EQ(view.chart()->primaryName(), "mA");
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

TEST_F(PanelTemplate, AFamilyFrameTakesThePlaceOfTheTemplatesAroundABareChartAndList)
{
    PanelFamily family = DCCollect::family();
    CountingFrame* frame = nullptr;
    family.makeFrame = [&frame](MeasuringPanelView&, QWidget* chartAndList) {
        return frame = new CountingFrame(chartAndList);
    };
    family.chartListHeaders = false;
    MeasuringPanelView view(family, dcDevice(), nullptr, PageServices::fromRegistry());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->attached, &view.core());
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
    EXPECT_GT(frame->refreshes, before);
    view.core().togglePause();
    EXPECT_GT(frame->refreshes, before + 1);
    EXPECT_EQ(view.chart()->primaryPointCount(), 1);
}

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
    EXPECT_EQ(model.columnKeys(),
        (QStringList { "time", "voltage", "current_ma", "current_a", "power_ma_mw", "power_a_w", "device_id",
            "device_name", "remarks" }));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    for (int i = 10; i < 150; ++i)
        buffer.push_back({ dcReading("D4A0000001", i * 1000000, 0, 0), false, std::nullopt });
    model.refresh(buffer, all, dcDevice());
    EXPECT_EQ(model.rowCount(), 100);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(inserted.size(), 1);
    EXPECT_EQ(reset.size(), 0);
    EXPECT_EQ(model.data(model.index(0, 1), Qt::DisplayRole).toString(), "149.0"); // newest first
    EXPECT_EQ(model.data(model.index(99, 1), Qt::DisplayRole).toString(), "50.00");

    buffer.push_back({ dcReading("D4A0000001", 150000000, 0, 0), false, std::nullopt });
    changed.clear();
    inserted.clear();
    model.refresh(buffer, all, dcDevice());
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(inserted.size(), 0);

    // Hiding the voltage drops its column and both powers; marked-only filters.
    buffer[140] = { buffer[140].measurement, true, QStringLiteral("peak") };
    model.refresh(buffer, all.copyWith({ .showVoltage = false, .listOnlyMarked = true }), dcDevice());
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(model.columnKeys(),
        (QStringList { "time", "current_ma", "current_a", "device_id", "device_name", "remarks" }));
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.data(model.index(0, 5), Qt::DisplayRole).toString(), "peak");
    EXPECT_TRUE(model.data(model.index(0, 0), ReadingTableModel::MarkedRole).toBool());
    const QString copied = model.copyText(0);
    EXPECT_TRUE(copied.endsWith(",0.000,0.000,备注:peak")) << copied.toStdString();
    EXPECT_TRUE(copied.contains("Bench DC[D4A0000001],")) << copied.toStdString();
}

TEST_F(PanelTemplate, AFamilyThatKeepsItsListColumnsKeepsThoseOfItsFirstRows)
{
    PanelCoreFamily kept = DCCollect::family();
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
    MeasuringPanelBase core(DCCollect::family(), device);
    core.start();
    DCCollectMeasurementCards cards;
    cards.refresh(core);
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
    EXPECT_EQ(cards.powerLines(), (QStringList { "1 600.0 mW", "2 0.000 W" }));

    core.acceptReading(dcReading("D4A0000001", 12000001, 5000000, 0));
    core.setSettings(core.settings().copyWith({ .showCurrentA = false }));
    cards.refresh(core);
    EXPECT_TRUE(cards.isExceeded(DCCollectMeasurementCards::Voltage));
    EXPECT_TRUE(cards.isExceeded(DCCollectMeasurementCards::CurrentMa)); // 5 mA under 10 mA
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

TEST_F(PanelTemplate, CardsTakeEveryReadingWithoutStyleWorkAndRepolishOnlyAnExceededChange)
{
    DeviceModel device = dcDevice();
    ExceedLimitV2 limits;
    limits.channels = { ExceedLimitChannel { "voltage", 1, true, 12000000, false, 0 } };
    device.exceedLimitV2 = limits;
    MeasuringPanelBase core(DCCollect::family(), device);
    core.start();
    DCCollectMeasurementCards cards;
    cards.refresh(core);
    testsupport::EventCount styleChanges(
        &cards, QEvent::StyleChange, testsupport::EventCount::Watch::AndChildren);
    auto restyles = [&] {
        int n = cards.powerCard()->restyleCount();
        for (auto q : { DCCollectMeasurementCards::Voltage, DCCollectMeasurementCards::CurrentMa,
                 DCCollectMeasurementCards::CurrentA })
            n += cards.card(q)->restyleCount();
        return n;
    };
    const int before = restyles();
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
    EXPECT_EQ(styleChanges.count, 0);
}

TEST_F(PanelTemplate, OffsetPayloadScalesRoundsAndRefusesWhatDoesNotFit)
{
    using Ch = DCCollectMeasureOffsetPage::Channel;
    auto bytes = [](const QList<Ch>& c) { return DCCollectMeasureOffsetPage::buildOffsetData(c); };
    {
        const auto p
            = bytes({ Ch { true, false, "-0.5" }, Ch { true, true, "0.0025" }, Ch { false, true, "9" } });
        ASSERT_TRUE(p.ok());
        EXPECT_EQ(
            p.value(), (QList<int> { 3, 1, 0, 0x00, 0x07, 0xA1, 0x20, 3, 1, 0, 0, 0, 3, 3, 0, 0, 0, 0, 0 }));
    }
    {
        const auto p
            = bytes({ Ch { true, true, " 1.5 " }, Ch { true, false, "abc" }, Ch { true, false, "" } });
        ASSERT_TRUE(p.ok());
        EXPECT_EQ(p.value().mid(0, 7), (QList<int> { 3, 1, 1, 0x00, 0x16, 0xE3, 0x60 }));
        EXPECT_EQ(p.value().mid(7, 6), (QList<int> { 3, 0, 0, 0, 0, 0 }));
        EXPECT_EQ(p.value().size(), 19);
    }
    for (const QString& bad : { QStringLiteral("4295"), QStringLiteral("inf"), QStringLiteral("1e300") })
        EXPECT_FALSE(bytes({ Ch { true, false, bad }, Ch {}, Ch {} }).ok()) << bad.toStdString();
    EXPECT_TRUE(bytes({ Ch { true, false, "4294.967295" }, Ch {}, Ch {} }).ok());

    EXPECT_EQ(DCCollectMeasureOffsetPage::formatValue(6, 1.5), "1.5");
    EXPECT_EQ(DCCollectMeasureOffsetPage::formatValue(6, 0.000001), "0.000001");
    EXPECT_EQ(DCCollectMeasureOffsetPage::formatValue(3, 12.0), "12");
    EXPECT_EQ(DCCollectMeasureOffsetPage::formatValue(3, 0), "0");
}

TEST_F(PanelTemplate, OffsetPageRefusesAnOversizedOffsetAndSendsNothing)
{
    DCCollectMeasureOffsetPage page(
        QStringLiteral("D4A0000001"), DeviceSettings(), nullptr, PageServices::fromRegistry());
    page.setChannel(0, false, QStringLiteral("5000"));
    page.onConfirm();
    EXPECT_FALSE(page.isSaving());
    ASSERT_FALSE(toasts.toasts.isEmpty());
    EXPECT_EQ(toasts.toasts.last().first, ToastUtil::Kind::Error);
    EXPECT_EQ(toasts.toasts.last().second, "Out of range: Voltage Offset");
}

TEST_F(PanelTemplate, OtherSettingsKeepsOneQuantityAndGuardsSharedDevices)
{
    const PanelFamily& family = DCCollect::family();
    QList<DeviceSettings> notified;
    auto make = [&](const QString& id, bool restricted, DeviceSettings s) {
        OtherSettingsPage::Args a;
        a.settings = s;
        a.device = dcDevice(id);
        a.isControlRestricted = restricted;
        a.services = PageServices::fromRegistry();
        a.onSettingsChanged = [&](const DeviceSettings& n) { notified << n; };
        return std::make_unique<OtherSettingsPage>(family, a);
    };
    EXPECT_EQ(make("D6A0000001", false, {})->entryKeys().first(), "set_shunt");
    EXPECT_EQ(make("D4A0000001", false, {})->entryKeys().first(), "measurement_zero");
    EXPECT_EQ(make("D4A0000001", false, {})->entryKeys().last(), "firmware_update");

    auto onlyVoltage = DeviceSettings().copyWith({ .showCurrentMa = false, .showCurrentA = false });
    auto page = make("D4A0000001", false, onlyVoltage);
    page->toggle("hide_voltage", true);
    EXPECT_EQ(toasts.texts().last(), "Voltage, Current mA, Current A must display at least one");
    EXPECT_TRUE(page->settings().showVoltage);
    page->toggle("hide_current_ma", false);
    EXPECT_TRUE(page->settings().showCurrentMa);
    EXPECT_TRUE(testsupport::waitUntil([&] { return !notified.isEmpty(); }, std::chrono::seconds(5)));
    page->toggle("hide_voltage", true); // mA still shown: accepted
    EXPECT_FALSE(page->settings().showVoltage);
    page->toggle("hide_current_ma", true);
    EXPECT_EQ(toasts.texts().last(), "Voltage, Current mA, Current A cannot be hidden at the same time");
    EXPECT_TRUE(page->settings().showCurrentMa);

    auto shared = make("D4A0000001", true, {});
    shared->toggle("mark_no_remark", true);
    EXPECT_TRUE(shared->settings().markWithoutNote);
    for (const QString& key : { QStringLiteral("hide_current_a"), QStringLiteral("measurement_zero"),
             QStringLiteral("firmware_update") }) {
        toasts.toasts.clear();
        shared->activate(key);
        ASSERT_EQ(toasts.toasts.size(), 1) << key.toStdString();
        EXPECT_EQ(toasts.toasts[0].first, ToastUtil::Kind::Warning);
    }
    EXPECT_TRUE(shared->settings().showCurrentA);
}

TEST_F(PanelTemplate, AGuardedEntryWarnsWithItsOwnTextAndTheOthersWithTheFamilys)
{
    PanelFamily family = DCCollect::family();
    family.settingsItems[1].guardToastKey = QStringLiteral("share_permission_not_controllable");
    ASSERT_EQ(family.settingsEntries[1].textKey, "measurement_zero");
    OtherSettingsPage::Args a;
    a.device = dcDevice();
    a.isControlRestricted = true;
    a.services = PageServices::fromRegistry();
    OtherSettingsPage page(family, a);
    EXPECT_EQ(page.device().deviceName, "Bench DC");
    page.activate("measurement_zero");
    page.activate("set_measure_offset");
    EXPECT_EQ(toasts.texts(),
        (QStringList { tr_("share_permission_not_controllable"), tr_("device_share_permission_denied") }));
}

TEST_F(PanelTemplate, LeavingTheOtherSettingsRunsTheFamilysHookOnTheOpenPanel)
{
    RecordingRouter router;
    PanelFamily family = DCCollect::family();
    int closed = 0;
    family.onOtherSettingsClosed = [&](MeasuringPanelBase& core) {
        EXPECT_FALSE(core.isClosed());
        ++closed;
    };
    MeasuringPanelView view(family, dcDevice(), nullptr, PageServices::fromRegistry());
    view.openOtherSettings();
    auto* page = qobject_cast<OtherSettingsPage*>(view.currentSubPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->device().deviceId, "D4A0000001");
    EXPECT_EQ(closed, 0);
    auto* back = page->findChild<QToolButton*>(QStringLiteral("subPageBack"));
    ASSERT_NE(back, nullptr);
    back->click();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(view.currentSubPage(), nullptr);
}

TEST_F(PanelTemplate, SamplingSetupsSetTheSliderStepsTypedEntryPayloadAndRangeToast)
{
    // The DC sheet: an interval above the slider's range starts it at its first position.
    EXPECT_EQ(DCCollect::family().sampling.sliderPosition(60.0), 0);
    EXPECT_EQ(DCCollect::family().sampling.payload(25), (QList<int> { 0x00, 0x19 }));

    // The sheet's editors write its model and follow it: the slider over the
    // command's steps, the typed field the model's text.
    // A multimeter-like sheet: 0.2-10 s in 98 steps, tenths typed up to 60 s,
    // the gear after the interval, a range toast of three parts.
    const SamplingCommand gear = testsupport::gearSamplingCommand();
    SamplingIntervalSheet sheet(gear, 0.5, QStringLiteral("H4A0000001"), {});
    EXPECT_EQ(sheet.slider()->maximum(), 98);
    EXPECT_EQ(sheet.slider()->value(), 3);
    sheet.slider()->setValue(1);
    EXPECT_NEAR(sheet.frequency(), 0.3, 1e-9);
    EXPECT_NEAR(sheet.model()->frequency(), 0.3, 1e-9);
    sheet.setManualInput(true);
    EXPECT_EQ(sheet.typedText(), "0.3");
    sheet.textField()->setText("0.2");
    EXPECT_NEAR(sheet.model()->frequency(), 0.2, 1e-9);
    EXPECT_EQ(sheet.model()->typedText(), "0.2");
    sheet.model()->setManualInput(false);
    EXPECT_EQ(sheet.typedText(), "0.2");
    EXPECT_FALSE(sheet.textField()->isEnabled());
    sheet.model()->setSliderPosition(98);
    EXPECT_EQ(sheet.slider()->value(), 98);
    EXPECT_EQ(sheet.typedText(), "10");
}

TEST_F(PanelTemplate, TheTopBarShowsTheFamilysStatusAndOnlyTheEntriesGivenADestination)
{
    PanelTopBar bar(QStringLiteral("dc_collection"), nullptr);
    EXPECT_TRUE(bar.cloudDataButton()->isHidden());
    EXPECT_TRUE(bar.alarmLimitsButton()->isHidden());
    int cloud = 0;
    int alarms = 0;
    bar.setCloudDataAction([&] { ++cloud; });
    bar.setAlarmLimitsAction([&] { ++alarms; });
    bar.cloudDataButton()->click();
    bar.alarmLimitsButton()->click();
    EXPECT_EQ(cloud, 1);
    EXPECT_EQ(alarms, 1);
    EXPECT_FALSE(bar.cloudDataButton()->isHidden());

    DeviceModel device = dcDevice(QStringLiteral("D4B0000001"));
    device.groupName = QStringLiteral("Lab");
    device.address = QStringLiteral("Room 2");
    bar.setDevice(device);
    EXPECT_EQ(bar.connectionText(), "▣ IMEI ICCID");
    EXPECT_EQ(bar.groupAddressText(), "[Lab] Room 2");
    bar.setDevice(DeviceModel(QStringLiteral("D4X0000001"), QStringLiteral("?"), QStringLiteral("D4")));
    EXPECT_EQ(bar.connectionText(), ""); // an unknown link has no connection block

    bar.setStatus({ .connection = ConnectionType::lte4g,
        .online = true,
        .alertPoints = 3,
        .intervalText = PanelTopBar::defaultIntervalText(2.5, true),
        .readingTime = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)) });
    EXPECT_EQ(bar.statusText(),
        QStringLiteral("📶 ") + tr_("online") + "   ⛁ " + tr_("dc_collection") + "   ✉ 3   ⏱ 2.5"
            + tr_("seconds_unit") + "   2026-01-02 03:04:05");
    EXPECT_EQ(PanelTopBar::defaultIntervalText(2.5, false), tr_("unknown"));
}

TEST_F(PanelTemplate, TheRegistrysLinkAndAlertsShowAtOnceAndItsOtherChangesAtTheRedrawPace)
{
    // The registry's device copies, with a broker service that never connects.
    Registry::instance().put(std::make_unique<MqttMessageService>());
    auto* devices = Registry::instance().put(std::make_unique<DeviceController>());
    DeviceModel device = dcDevice();
    device.deviceOnline = true;
    devices->getDeviceRx(device.deviceId)->setValue(device);
    MeasuringPanelView view(DCCollect::family(), device, nullptr, PageServices::fromRegistry());
    auto* bar = view.findChild<PanelTopBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->statusText().contains(tr_("online")));

    // A reading of the registry's copy (a paused panel takes none from its
    // stream) goes through the throttle: the first redraws, the next waits its turn.
    view.core().togglePause();
    QSignalSpy redrawn(&view, &MeasuringPanelView::redrawn);
    auto rx = devices->getDeviceRx(device.deviceId);
    rx->setLastMeasurement(dcReading(device.deviceId, 1000000, 0, 0, QDateTime::currentDateTime()));
    EXPECT_EQ(redrawn.count(), 1);
    rx->setLastMeasurement(dcReading(device.deviceId, 2000000, 0, 0, QDateTime::currentDateTime()));
    EXPECT_EQ(redrawn.count(), 1);
    EXPECT_TRUE(view.core().throttle().hasPending());

    // Offline and new alert points show without waiting for it.
    device.deviceOnline = false;
    device.alertPoints = 7;
    rx->setValue(device, DeviceChange::Link | DeviceChange::Alert);
    EXPECT_TRUE(bar->statusText().contains(tr_("offline"))) << bar->statusText().toStdString();
    EXPECT_TRUE(bar->statusText().contains(QStringLiteral("✉ 7"))) << bar->statusText().toStdString();
}

TEST_F(PanelTemplate, AReadingWakesAnOpenPanelOnce)
{
    auto* mqtt = Registry::instance().put(std::make_unique<MqttMessageService>());
    auto* devices = Registry::instance().put(std::make_unique<DeviceController>());
    const DeviceModel device = dcDevice();
    auto rx = devices->getDeviceRx(device.deviceId);
    rx->setValue(device);
    // The registry's own subscription, made before any panel opens: each
    // reading becomes the copy's last measurement first.
    Subscription registry = mqtt->getDeviceStream(device.deviceId)->listen([&](const MeasurementPtr& r) {
        rx->setLastMeasurement(r);
    });
    MeasuringPanelView view(DCCollect::family(), device, nullptr, PageServices::fromRegistry());
    QSignalSpy redrawn(&view, &MeasuringPanelView::redrawn);

    // The stream wakes the panel; the registry's notice of the same reading
    // does not wake it again (a redraw before the reading is taken, then one more).
    mqtt->getDeviceStream(device.deviceId)->add(dcReading(device.deviceId, 1000000, 0, 0));
    ASSERT_TRUE(testsupport::waitUntil([&] { return view.core().receivedCount() == 1; }));
    EXPECT_EQ(rx->value().lastMeasurement, view.core().measurements().back().measurement);
    EXPECT_EQ(redrawn.count(), 1);
    EXPECT_FALSE(view.core().throttle().hasPending());
}

TEST_F(PanelTemplate, TheSubPageStackKeepsItsRootAndClosesPagesFromTheirOwnHandlers)
{
    SubPageStack stack;
    auto* root = new QWidget;
    stack.setRootPage(root);
    EXPECT_EQ(stack.currentSubPage(), nullptr);
    stack.popPage(); // the root stays
    EXPECT_EQ(stack.count(), 1);
    QPointer<QWidget> first = new QWidget;
    QPointer<QWidget> second = new QWidget;
    stack.pushPage(first);
    stack.pushPage(second);
    EXPECT_EQ(stack.currentSubPage(), second.data());
    closeSubPage(second); // as a page's own back arrow does
    EXPECT_EQ(stack.currentSubPage(), first.data());
    stack.popPage();
    EXPECT_EQ(stack.currentSubPage(), nullptr);
    EXPECT_EQ(stack.currentWidget(), root);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
}

TEST_F(PanelTemplate, SamplingSheetChecksTheRangeBeforeSending)
{
    SamplingIntervalSheet sheet(DCCollect::family().sampling, 30.0, QStringLiteral("D4A0000001"), {});
    EXPECT_EQ(sheet.titleText(), "Set Acquisition Rate: 30.0 seconds");
    EXPECT_EQ(sheet.typedText(), "30");
    sheet.setManualInput(true);
    for (const QString& typed :
        { QStringLiteral("0"), QString(), QStringLiteral("6001"), QStringLiteral("99999999999999999999") }) {
        sheet.onTextChanged(typed);
        toasts.toasts.clear();
        sheet.onConfirm();
        EXPECT_FALSE(sheet.isWaiting()) << typed.toStdString();
        ASSERT_EQ(toasts.texts(), QStringList { "Out of range: 1-6000 seconds" }) << typed.toStdString();
    }
    EXPECT_DOUBLE_EQ(sheet.frequency(), 30.0); // out-of-range text keeps the last accepted value
    sheet.setManualInput(false);
    EXPECT_EQ(sheet.typedText(), "30");
}

TEST_F(PanelTemplate, TheActionRowWrapsIntoTwoRowsBeforeALabelWouldBeCut)
{
    PanelActionRow row;
    int clicked = -1;
    for (int i = 0; i < 7; ++i)
        row.addAction(QStringLiteral("action%1").arg(i), QStringLiteral("⚙"),
            QStringLiteral("Firmware Update"), [&clicked, i] { clicked = i; });
    row.resize(1400, 80);
    row.show();
    EXPECT_EQ(row.columns(), 7);
    row.resize(700, 120);
    EXPECT_EQ(row.columns(), 4);
    row.layout()->activate();
    QPushButton* last = row.button(QStringLiteral("action6"));
    ASSERT_NE(last, nullptr);
    EXPECT_GE(last->width(), last->sizeHint().width());
    EXPECT_GT(last->y(), row.button(QStringLiteral("action0"))->y());
    last->click();
    EXPECT_EQ(clicked, 6);
}

} // namespace panel_template_test
