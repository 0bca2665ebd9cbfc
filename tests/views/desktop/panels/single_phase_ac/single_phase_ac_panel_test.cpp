// The single-phase AC panel's own views under the offscreen platform, without
// peers: the page from the dispatch, the five cards with their limits and
// exceeded colouring, and the other-settings entries with the view-only guard.
#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "models/ac_measurements.h"
#include "models/exceed_limit.h"
#include "platform/registry.h"
#include "support/coro.h"
#include "support/limit_channel.h"
#include "support/temp_storage.h"
#include "support/toast_recorder.h"
#include "support/ui_paint_record.h"
#include "translations/app_translations.h"
#include "views/desktop/desktop_page_set.h"
#include "views/desktop/panels/ac_shared/current_transformer_page.h"
#include "views/desktop/panels/ac_shared/energy_zero_confirm_dialog.h"
#include "views/desktop/panels/single_phase_ac/single_phase_ac_collect_family.h"
#include "views/desktop/panels/single_phase_ac/single_phase_ac_collect_measurement_cards.h"
#include "views/desktop/panels/single_phase_ac/single_phase_ac_collect_panel_desktop_page.h"
#include "widgets/app_theme.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/page_app_bar.h"
#include "widgets/panel/measurement_card.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/other_settings_page.h"
#include "widgets/panel/panel_family.h"
#include "widgets/panel/panel_top_bar.h"
#include "widgets/panel/reading_table_model.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace single_phase_ac_panel_test
{

using namespace paneltest;

namespace
{

const QString kA6 = QStringLiteral("A6A1000001");
const QString kA7 = QStringLiteral("A7B1000001");

// The defaults suit tests that look only at voltage, current and power. The values are integers in
// small units: microvolts, nanoamperes, milliwatts, hundredths of a hertz (5000 is 50.00 Hz),
// millivolt-amperes and watt-hours. The frequency is the fourth argument here but the last field
// of the record, and nullopt stands for a meter that reports none. The power factor is fixed at
// 950, shown as 0.950.
MeasurementPtr reading(
    qint64 uv, qint64 na, qint64 mw, std::optional<qint64> freq = 5000, qint64 mva = 460000, qint64 wh = 1500)
{
    return std::make_shared<SinglePhaseACMeasurement>(
        kA6, QDateTime::currentDateTime(), SinglePhaseACFields { uv, na, mw, mva, 950, wh, freq });
}

// A side left out is switched off but still carries 999. A card that ignored the switch would show
// that number instead of 关闭.
ExceedLimitChannel channel(const char* name, std::optional<qint64> upper, std::optional<qint64> lower = {})
{
    return testsupport::limitChannel(
        name, upper.has_value(), upper.value_or(999), lower.has_value(), lower.value_or(999), 2);
}

// Without channels the device has no limits at all, which is a different state from limits with an
// empty list.
DeviceModel device(const QString& id, QList<ExceedLimitChannel> channels = {})
{
    DeviceModel d = dcDevice(id, QStringLiteral("Kitchen"));
    if (!channels.isEmpty()) {
        ExceedLimitV2 limits;
        limits.deviceId = id;
        limits.channels = std::move(channels);
        d.exceedLimitV2 = limits;
    }
    return d;
}

// Callers use the result without a check, so this is for views of the single-phase family, which
// have these cards.
SinglePhaseACCollectMeasurementCards* cardsOf(MeasuringPanelView& view)
{
    return view.findChild<SinglePhaseACCollectMeasurementCards*>();
}

// Adds nothing of its own; it gives these tests a suite name on top of the shared offline fixture,
// which also records the toasts.
class SinglePhasePanel : public paneltest::OfflinePanelTest
{
};

}

TEST_F(SinglePhasePanel, DispatchOpensOnePageForA6AndA7)
{
    for (const QString& id : { kA6, kA7 }) {
        SCOPED_TRACE(id.toStdString());
        // The first two characters of the id choose the row, so "A6" and "A7" are looked up
        // separately and must lead to the same page.
        const PageFactory& row = *DesktopPageSet::resolve(PageKind::LivePanel, id.left(2));
        // The addresses are compared: both rows must point to the one family object, not to equal
        // copies.
        EXPECT_EQ(row.panelFamily, &SinglePhaseACCollect::family());
        // The page is made without a parent, so the test owns it.
        std::unique_ptr<QWidget> page(row.make(device(id), PageServices::fromRegistry(), nullptr));
        auto* panel = qobject_cast<SinglePhaseACCollectPanelDesktopPage*>(page.get());
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->objectName(), "SinglePhaseACCollectPanelDesktopPage");
        MeasuringPanelView* view = panel->panel();
        EXPECT_EQ(view->toggleKeys(), (QStringList { "voltage", "current", "power" }));
        EXPECT_TRUE(view->statusText().contains("AC Collection")) << view->statusText().toStdString();
        EXPECT_TRUE(view->statusText().contains("Unknown"));
        // The interval stands as "Unknown" until a parameter message arrives. The frequency field
        // counts tenths of a second, so 15 is shown as 1.5s.
        view->core().acceptParameter({ { "type", "acquisitionFrequency" }, { "frequency", 15 } });
        EXPECT_TRUE(view->statusText().contains("1.5s")) << view->statusText().toStdString();
        // The click opens the cloud data as a sub-page inside the same view, where
        // currentSubPage() finds it.
        view->topBar()->cloudDataButton()->click();
        ASSERT_NE(view->currentSubPage(), nullptr);
        EXPECT_EQ(view->currentSubPage()->objectName(), "SinglePhaseACCollectCloudDataDesktopPage");
    }
}

TEST_F(SinglePhasePanel, CardsWithoutAReadingShowPlaceholdersAndTheirOwnUnits)
{
    // One limit is set so that the test can show that limits appear without a reading: the value
    // stays "--" while the upper limit already reads 230.0 V.
    DeviceModel other = device(kA6, { channel("电压", 230000000) });
    other.lastMeasurement = dcReading(kA6, 1, 2, 3); // another family's record: no reading
    MeasuringPanelView view(SinglePhaseACCollect::family(), other, nullptr, PageServices::fromRegistry());
    SinglePhaseACCollectMeasurementCards* cards = cardsOf(view);
    const char* units[3] = { "V", "A", "W" };
    // The cast relies on the three quantities being numbered 0 to 2 in the order voltage, current,
    // power, the order of the units above.
    for (int q = 0; q < 3; ++q) {
        const MeasurementCard* c = cards->card(SinglePhaseACCollectMeasurementCards::Quantity(q));
        EXPECT_EQ(c->valueText(0), "--");
        EXPECT_EQ(c->unitText(0), units[q]);
        EXPECT_FALSE(c->isExceeded());
    }
    EXPECT_EQ(cards->card(SinglePhaseACCollectMeasurementCards::Voltage)->upperText(0), "↑ 230.0 V");
    // The frequency line is empty rather than a placeholder, because some readings carry no
    // frequency.
    EXPECT_EQ(cards->otherLines(), (QStringList { "S: --", "PF: --", "" }));
    EXPECT_EQ(cards->energyLines(), (QStringList { "Today: --", "Yesterday: --", "Total: --" }));
}

// The value cards as drawn at 1200 × 800: each value 30 and bold, its unit
// 15, the title 18 and heavy.
TEST_F(SinglePhasePanel, TheValueCardsDrawTheirValueUnitAndTitleInTheirSizes)
{
    MeasuringPanelView view(
        SinglePhaseACCollect::family(), device(kA6), nullptr, PageServices::fromRegistry());
    view.resize(1200, 800);
    view.show();
    // The painting is recorded further down, so the window has to be on screen with its layout
    // done.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.core().acceptReading(reading(230100000, 1500000000, 320200));
    SinglePhaseACCollectMeasurementCards* cards = cardsOf(view);
    // No signal is emitted by hand here. The view brings the reading to the cards itself, a little
    // later, hence the wait.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return cards->card(SinglePhaseACCollectMeasurementCards::Voltage)->valueText(0) == "230.1"; }));
    struct Drawn {
        int px;
        int weight;
    };
    // Keyed by the text drawn, so a text painted twice keeps its last font. The values, units and
    // titles looked up below are all different strings.
    QHash<QString, Drawn> drawn;
    // Just the texts painted by a direct child of a measurement card count. The same "V" or
    // "Voltage" drawn elsewhere in the view, for instance in the chart, would otherwise replace
    // the card's font.
    for (const testsupport::PaintRecord::Text& t : testsupport::PaintRecord::of(&view).texts)
        if (t.painter && cards->isAncestorOf(t.painter)
            && qobject_cast<MeasurementCard*>(t.painter->parent()))
            drawn.insert(t.text.trimmed(), { t.font.pixelSize(), t.font.weight() });
    for (const char* value : { "230.1", "1.500", "320.2" }) {
        ASSERT_TRUE(drawn.contains(value)) << value;
        EXPECT_EQ(drawn[value].px, 30) << value;
        // The weight is a lower bound, so a heavier face passes, while the pixel size must match
        // exactly.
        EXPECT_GE(drawn[value].weight, int(QFont::Bold)) << value;
    }
    for (const char* unit : { "V", "A", "W" }) {
        ASSERT_TRUE(drawn.contains(unit)) << unit;
        EXPECT_EQ(drawn[unit].px, 15) << unit;
    }
    for (const char* title : { "Voltage", "Current", "Active" }) {
        ASSERT_TRUE(drawn.contains(title)) << title;
        EXPECT_EQ(drawn[title].px, 18) << title;
        EXPECT_GE(drawn[title].weight, int(QFont::ExtraBold)) << title;
    }
}

// Limits pair by the quantity's names (Chinese, key, current language's
// text), the later of two wins, and a value breaks a limit only beyond it.
TEST_F(SinglePhasePanel, CardsPairLimitsByNameAndColourOnlyBeyondThem)
{
    using Cards = SinglePhaseACCollectMeasurementCards;
    // The display is rounded but the comparison is not. A reading of 230000001 against a limit of
    // 230000000 shows 230.0 V on both sides and is still over; at exactly 230000000 it is not.
    struct Case {
        const char* name;
        // In the case with two channels, the first would put 230 V over its 100 V limit. The
        // second replaces it with 250 V and 240 V, so the same reading is under the lower limit
        // instead.
        QList<ExceedLimitChannel> channels;
        MeasurementPtr reading;
        Cards::Quantity quantity;
        const char* value;
        // The unit is chosen from the unrounded value. 999960 mW is below a kilowatt and stays in
        // W, although it rounds to 1000.0.
        const char* unit;
        // A limit picks its unit independently of the value: 12.00 A stands beside a limit of
        // 1.500 kA.
        const char* upper;
        const char* lower;
        bool over;
        // Signed values are compared, not magnitudes: -1.500 kW is under a lower limit of -1.000
        // kW.
        bool under;
    } cases[] = {
        { "equal to the upper limit", { channel("电压", 230000000) }, reading(230000000, 2000000000, 400000),
            Cards::Voltage, "230.0", "V", "↑ 230.0 V", "↓ 关闭", false, false },
        { "a microvolt above", { channel("voltage", 230000000) }, reading(230000001, 2000000000, 400000),
            Cards::Voltage, "230.0", "V", "↑ 230.0 V", "↓ 关闭", true, false },
        { "the language's text, the later channel wins",
            { channel("Voltage", 100000000), channel("电压", 250000000, 240000000) },
            reading(230000000, 2000000000, 400000), Cards::Voltage, "230.0", "V", "↑ 250.0 V", "↓ 240.0 V",
            false, true },
        { "another name is no limit", { channel("电压1", 1) }, reading(230000000, 2000000000, 400000),
            Cards::Voltage, "230.0", "V", "↑ 关闭", "↓ 关闭", false, false },
        { "a kilo limit beside a plain value", { channel("电流", 1500000000000) },
            reading(230000000, 12000000000, 400000), Cards::Current, "12.00", "A", "↑ 1.500 kA", "↓ 关闭",
            false, false },
        { "kilo current", { channel("current", 1000000000000) }, reading(230000000, 1500000000000, 400000),
            Cards::Current, "1.500", "kA", "↑ 1.000 kA", "↓ 关闭", true, false },
        { "power just under a kilowatt stays in W", { channel("功率", {}, 1000000) },
            reading(230000000, 2000000000, 999960), Cards::Power, "1000.0", "W", "↑ 关闭", "↓ 1.000 kW",
            false, true },
        { "negative power", { channel("power", {}, -1000000) }, reading(230000000, 2000000000, -1500000),
            Cards::Power, "-1.500", "kW", "↑ 关闭", "↓ -1.000 kW", false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a new view, so no reading or limit is carried over from the case before.
        MeasuringPanelView view(
            SinglePhaseACCollect::family(), device(kA6, c.channels), nullptr, PageServices::fromRegistry());
        view.core().acceptReading(c.reading);
        // The cards are read at once, so the state change is announced by hand instead of waited
        // for.
        emit view.core().stateChanged();
        const MeasurementCard* card = cardsOf(view)->card(c.quantity);
        EXPECT_EQ(card->valueText(0), c.value);
        EXPECT_EQ(card->unitText(0), c.unit);
        EXPECT_EQ(card->upperText(0), c.upper);
        EXPECT_EQ(card->lowerText(0), c.lower);
        EXPECT_EQ(card->isOver(0), c.over);
        EXPECT_EQ(card->isUnder(0), c.under);
        // The other two cards must stay plain. This catches a limit that was paired with the wrong
        // quantity, which the checks on the card itself could miss.
        for (int q = 0; q < 3; ++q)
            if (q != c.quantity) {
                EXPECT_FALSE(cardsOf(view)->card(Cards::Quantity(q))->isExceeded()) << q;
            }
    }
}

TEST_F(SinglePhasePanel, OtherAndEnergyCardsFollowTheNewestReading)
{
    MeasuringPanelView view(
        SinglePhaseACCollect::family(), device(kA6), nullptr, PageServices::fromRegistry());
    // 1200000 mVA is shown as 1.200 kVA, 5001 as 50.01 Hz and 12345 Wh as 12.345.
    view.core().acceptReading(reading(230000000, 2000000000, 440000, 5001, 1200000, 12345));
    emit view.core().stateChanged();
    EXPECT_EQ(cardsOf(view)->otherLines(), (QStringList { "S: 1.200 kVA", "PF: 0.950", "Freq: 50.01 Hz" }));
    // A reading fills in the total alone. Today's and yesterday's figures come from the service,
    // so they stay as placeholders.
    EXPECT_EQ(cardsOf(view)->energyLines(), (QStringList { "Today: --", "Yesterday: --", "Total: 12.345" }));
    // The second reading has to replace the lines completely: without a frequency the third line
    // is emptied and does not keep 50.01 Hz. 999000 mVA stays below the kilo step as 999.0 VA, and
    // 7 Wh keeps its leading zeros as 0.007.
    view.core().acceptReading(reading(230000000, 2000000000, 440000, std::nullopt, 999000, 7));
    emit view.core().stateChanged();
    EXPECT_EQ(cardsOf(view)->otherLines(), (QStringList { "S: 999.0 VA", "PF: 0.950", "" }));
    EXPECT_EQ(cardsOf(view)->energyLines().last(), "Total: 0.007");
}

// The trackball names the quantity with its value, then the reading's date
// and time.
TEST_F(SinglePhasePanel, TheTrackballListsTheValueThenTheFullDateAndTime)
{
    MeasuringPanelView view(
        SinglePhaseACCollect::family(), device(kA6), nullptr, PageServices::fromRegistry());
    view.resize(1200, 800);
    view.show();
    // Starting four seconds back puts the readings at -4, -2 and 0 seconds, so none lies in the
    // future.
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-4);
    QStringList times;
    for (int i = 0; i < 3; ++i) {
        view.core().acceptReading(std::make_shared<SinglePhaseACMeasurement>(kA6, t0.addSecs(2 * i),
            SinglePhaseACFields { 229871000, 1500000000, 440000, 460000, 950, 1500, 5000 }));
        times << t0.addSecs(2 * i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    TimeSeriesChart* chart = view.chart();
    // The points reach the chart with a delay, and the trackball has nothing to show before that.
    ASSERT_TRUE(testsupport::waitUntil([&] { return chart->primaryPointCount() == 3; }));
    // The middle of the widget is not tied to a particular reading, since the plot area and its
    // time range decide which one is nearest. For that reason the three readings share one
    // voltage, and the time is checked against the list of all three.
    chart->showTrackballAt(chart->width() / 2.0);
    ASSERT_TRUE(chart->trackballVisible());
    const QStringList lines = chart->trackballText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2) << chart->trackballText().toStdString();
    // 229871000 microvolts is 229.871 V, rounded to one decimal.
    EXPECT_EQ(lines[0], chart->seriesName(0) + QStringLiteral(": 229.9 V"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Time: "))) << lines[1].toStdString();
    // Taking the text from position 6 removes "Time: " and leaves the date and time.
    EXPECT_TRUE(times.contains(lines[1].mid(6))) << lines[1].toStdString();
}

// The list's frequency column comes and goes with the newest row, and the
// clipboard line names a frequency only while the column is there.
TEST_F(SinglePhasePanel, ListAndClipboardFollowTheNewestRowsFrequency)
{
    MeasuringPanelView view(
        SinglePhaseACCollect::family(), device(kA6), nullptr, PageServices::fromRegistry());
    view.core().acceptReading(reading(230000000, 2000000000, 440000, 5001));
    // The list brings its columns and rows up to date on this signal, so it follows each reading
    // before the model is looked at.
    emit view.core().redraw();
    EXPECT_TRUE(view.listModel()->columnKeys().contains("frequency"));
    view.core().acceptReading(reading(230000000, 2000000000, 440000, std::nullopt));
    emit view.core().redraw();
    EXPECT_FALSE(view.listModel()->columnKeys().contains("frequency"));
    ASSERT_EQ(view.listModel()->rowCount(), 2);
    // Row 0 is the newest, so row 1 is the first reading, which does have 50.01 Hz. The column is
    // gone because the newest row has none, and the copied text leaves the frequency out with it.
    EXPECT_FALSE(view.listModel()->copyText(1).contains("Hz")) << view.listModel()->copyText(1).toStdString();
    view.core().acceptReading(reading(230000000, 2000000000, 440000, 4999));
    emit view.core().redraw();
    EXPECT_TRUE(view.listModel()->copyText(0).contains(",49.99Hz,"));
    // With the column back, the middle reading, now row 1, has to fill its cell with a
    // placeholder. Column 6 is the frequency.
    EXPECT_EQ(view.listModel()->data(view.listModel()->index(1, 6), Qt::DisplayRole).toString(), "--");
}

TEST_F(SinglePhasePanel, OtherSettingsOfferTheTransformerOnA7AndGuardAViewOnlyShare)
{
    // Two different texts: the first is the translated one, shown for most of the blocked actions,
    // and the second belongs to the energy reset.
    const QString guard = "This device share permission is uncontrollable, cannot perform this operation";
    const QString resetGuard = QStringLiteral("该设备分享权限不可控，不能执行这个操作");
    const QStringList a6Keys { "reset_total_energy", "mark_no_remark", "list_show_marked_only",
        "firmware_update" };
    {
        MeasuringPanelView a6(
            SinglePhaseACCollect::family(), device(kA6), nullptr, PageServices::fromRegistry());
        a6.openOtherSettings();
        EXPECT_EQ(qobject_cast<OtherSettingsPage*>(a6.currentSubPage())->entryKeys(), a6Keys);
    }
    RecordingRouter router;
    DeviceModel shared = device(kA7);
    // Shared without the control right, which makes the device view-only.
    shared.isShared = true;
    MeasuringPanelView view(SinglePhaseACCollect::family(), shared, nullptr, PageServices::fromRegistry());
    view.showAcquisitionFrequencySettings();
    view.core().openNotificationSettings();
    // Neither the sampling interval nor the notification settings may open, and each attempt shows
    // its own toast.
    EXPECT_EQ(toasts.texts().count(guard), 2);
    view.openOtherSettings();
    auto* settings = qobject_cast<OtherSettingsPage*>(view.currentSubPage());
    ASSERT_NE(settings, nullptr);
    // The A7 has the transformer entry in front of the entries it shares with the A6.
    EXPECT_EQ(settings->entryKeys(), QStringList { "set_current_transformer" } + a6Keys);
    settings->activate(QStringLiteral("set_current_transformer"));
    settings->activate(QStringLiteral("firmware_update"));
    settings->activate(QStringLiteral("reset_total_energy"));
    // Two more than before: the transformer and the firmware entry. The reset is not counted here,
    // because it uses the other text.
    EXPECT_EQ(toasts.texts().count(guard), 4);
    EXPECT_EQ(toasts.texts().last(), resetGuard) << "one fixed text in every language";
    // A blocked entry must leave no trace: the same sub-page stays, no route is pushed and no
    // modal dialog is open.
    EXPECT_EQ(view.currentSubPage(), settings);
    EXPECT_TRUE(router.pushed.isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // This concerns the list on this side, not the device, so it works without the control right.
    settings->toggle(QStringLiteral("list_show_marked_only"), true);
    EXPECT_TRUE(testsupport::waitUntil([&] { return view.core().settings().listOnlyMarked; }));

    // With the control right the entries open their page and dialog.
    shared.allowControl = true;
    // A new view is built for the changed right; the first one keeps showing the view-only share.
    MeasuringPanelView allowed(SinglePhaseACCollect::family(), shared, nullptr, PageServices::fromRegistry());
    allowed.openOtherSettings();
    auto* page = qobject_cast<OtherSettingsPage*>(allowed.currentSubPage());
    page->activate(QStringLiteral("reset_total_energy"));
    // The activation returns while the dialog is open, so it can be picked up from the window's
    // children and dismissed before the next entry is tried.
    auto* dialog = page->window()->findChild<EnergyZeroConfirmDialog*>();
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
    page->activate(QStringLiteral("set_current_transformer"));
    auto* ct = qobject_cast<CurrentTransformerPage*>(allowed.currentSubPage());
    ASSERT_NE(ct, nullptr);
    EXPECT_EQ(ct->selectorCount(), 1);
    // No device has answered, so this is the starting ratio: 10, which is 50A/5A.
    EXPECT_EQ(ct->ratio(0), 10);
}

// The desktop transformer page of the A7 as drawn: the bar in the header's
// colours (title 18, arrow 25), the description 13, the box across the width
// in the header's colours with its label 14 and a drop-down 36 high, the two
// buttons 120 × 36 on the accent with the header's text at 14.
TEST_F(SinglePhasePanel, TheTransformerPageStandsInTheHeadersColoursAndItsSizes)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    CurrentTransformerPage page(
        kA7, CurrentTransformerSetup::singlePhase(), nullptr, PageServices::fromRegistry());
    page.resize(1200, 800);
    page.show();
    // Sizes and colours are final only once the window has been laid out and shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    auto* bar = page.findChild<PageAppBar*>();
    ASSERT_NE(bar, nullptr);
    // The sample is taken near the top edge in the middle of the bar, where neither the arrow nor
    // the title should be drawn over the background.
    EXPECT_EQ(bar->grab().toImage().pixelColor(bar->width() / 2, 2).rgb(), ext.headerBackgroundColor.rgb());
    auto* title = bar->findChild<QLabel*>(QStringLiteral("pageTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->font().pixelSize(), 18);
    // The colour is read from the palette, because pixels of drawn text are blended with the
    // background at their edges.
    EXPECT_EQ(title->palette().color(QPalette::WindowText).rgb(), ext.headerForegroundColor.rgb());
    auto* back = bar->findChild<QToolButton*>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->iconSize(), QSize(25, 25));
    auto* description = page.findChild<QLabel*>(QStringLiteral("settingPageDescription"));
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->font().pixelSize(), 13);
    QComboBox* list = page.selector(0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->height(), 36);
    // The box has no accessor of its own; it is reached as the parent of the drop-down.
    auto* box = list->parentWidget();
    EXPECT_EQ(box->grab().toImage().pixelColor(box->width() / 2, 2).rgb(), ext.headerBackgroundColor.rgb());
    EXPECT_GE(box->width(), description->width());
    auto* label = box->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->font().pixelSize(), 14);
    EXPECT_EQ(label->palette().color(QPalette::WindowText).rgb(), ext.headerForegroundColor.rgb());
    for (const char* key : { "query_params", "complete_settings" }) {
        QPushButton* b = nullptr;
        // The buttons are found by their translated text, so a missing or renamed key leaves the
        // pointer null and the failure names it.
        for (QPushButton* c : page.findChildren<QPushButton*>())
            if (c->text() == tr_(key))
                b = c;
        ASSERT_NE(b, nullptr) << key;
        EXPECT_EQ(b->size(), QSize(120, 36)) << key;
        EXPECT_EQ(b->font().pixelSize(), 14) << key;
        EXPECT_EQ(b->palette().color(QPalette::ButtonText).rgb(), ext.headerForegroundColor.rgb()) << key;
        // The point lies eight pixels in from the left edge at half height, clear of the corners
        // and of the text in the middle.
        EXPECT_EQ(b->grab().toImage().pixelColor(8, b->height() / 2).rgb(), ext.accentColor.rgb()) << key;
    }
}

} // namespace single_phase_ac_panel_test
