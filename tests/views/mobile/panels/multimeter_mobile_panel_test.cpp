// The multimeters' phone panels at 375 × 812 offscreen: the phone's buffer,
// debounce and gear rules of both models on a controllable clock; the value
// card's empty and limit cases and the battery item; the H4 page against the
// device simulator on a real broker (its queries, the gear sheet's frames);
// an unknown code on the H4 page; the H5 tabs' bytes on the broker, the
// device's "currentFunction" moving them and the guard; the signal-source and
// PWM tabs at the ends of their ranges; the conversion line from stored rules;
// and the CSV the phone saves.
#include "views/desktop/panels/panel_test_helpers.h"
#include "views/desktop/panels/signal_source_live_fixture.h"
#include "views/desktop/panels/simulator_panel_fixture.h"

#include "controllers/panel/families/multimeter/gear_model.h"
#include "controllers/panel/families/multimeter/h5_tabs_model.h"
#include "controllers/panel/families/multimeter/multimeter_cards.h"
#include "controllers/panel/pwm/pwm_controller.h"
#include "controllers/panel/signal_source/signal_source_controller.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_chart_model.h"
#include "controllers/panel/template/panel_csv.h"
#include "controllers/panel/template/panel_status_model.h"
#include "controllers/panel/template/redraw_throttle.h"
#include "models/conversion_rules.h"
#include "models/exceed_limit.h"
#include "models/multimeter_measurement.h"
#include "platform/screen_util.h"
#include "services/mqtt_message_service.h"
#include "services/storage_service.h"
#include "support/coro.h"
#include "support/manual_clock.h"
#include "support/temp_storage.h"
#include "translations/app_translations.h"
#include "views/mobile/mobile_page_set.h"
#include "views/mobile/panels/multimeter/multimeter_colorscreen_panel_mobile_page.h"
#include "views/mobile/panels/multimeter/multimeter_gear_mobile_sheet.h"
#include "views/mobile/panels/multimeter/multimeter_mobile_parts.h"
#include "views/mobile/panels/multimeter/multimeter_nolcd_panel_mobile_page.h"
#include "views/mobile/panels/multimeter/multimeter_pwm_mobile_tab.h"
#include "views/mobile/panels/signal_source/signal_source_panel_mobile_page.h"
#include "views/placeholder_page.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/confirm_dialog.h"
#include "widgets/elided_label.h"
#include "widgets/panel/mobile_panel_cards.h"
#include "widgets/panel/mobile_panel_chart.h"
#include "widgets/panel/mobile_panel_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace multimeter_mobile_panel_test
{

using namespace paneltest;
using Multimeter::Model;
using testsupport::ManualClock;
using testsupport::runTask;
using testsupport::waitUntil;
using Output = PwmController::Output;
using Quantity = SignalSourceController::Quantity;

namespace
{

const QString kH4 = QStringLiteral("H4A1000001");
const QString kH5 = QStringLiteral("H5A1000001");
const QString kX1 = QStringLiteral("X1A1000001");

std::shared_ptr<MultimeterNoLcdMeasurement> reading(qint64 gear, qint64 raw, const QString& id = kH4)
{
    return std::make_shared<MultimeterNoLcdMeasurement>(
        id, QDateTime::currentDateTime(), MultimeterNoLcdFields { 0, gear, 0, raw, 0 });
}

qint64 rawOf(const MarkedMeasurement& e)
{
    return static_cast<const MultimeterNoLcdMeasurement&>(*e.measurement).rawValue;
}

// Gear 1 (DC voltage) limited to 0.5 V … 2 V, both switched on.
DeviceModel limitedMeter(const QString& id = kH4)
{
    DeviceModel d = dcDevice(id, QStringLiteral("Bench meter"));
    ExceedLimitChannel voltage;
    voltage.exceedFun = 1;
    voltage.exceedUpperB = true;
    voltage.exceedUpperValue = 2000000;
    voltage.exceedLowerB = true;
    voltage.exceedLowerValue = 500000;
    ExceedLimitV2 limits;
    limits.channels = { voltage };
    d.exceedLimitV2 = limits;
    return d;
}

void phoneScreen()
{
    ScreenUtil::setScreenSize(QSize(375, 812));
}

template <class Page> void showPhone(Page& page)
{
    page.resize(375, 812);
    page.show();
}

MultimeterMobileParts::Cards* cardsOf(MobilePanelView& view)
{
    return qobject_cast<MultimeterMobileParts::Cards*>(view.cards());
}

const PanelCardCell& cellOf(MobilePanelView& view)
{
    return cardsOf(view)->cards()->card(0, 0)->cell();
}

class MultimeterMobileCore : public OfflinePanelTest
{
protected:
    void SetUp() override
    {
        OfflinePanelTest::SetUp();
        phoneScreen();
    }
};

}

// Both models on the phone: above 2000 readings the oldest goes; a redraw
// waits 150 ms after the last of close readings, a second at most; a reading of a new gear
// empties the buffer, starts the chart afresh and redraws at once; the list
// holds the newest 200.
TEST_F(MultimeterMobileCore, PhoneRulesDropTheOldestDebounceAndRestartOnANewGear)
{
    for (Model model : { Model::NoLcd, Model::ColourScreen }) {
        SCOPED_TRACE(int(model));
        MeasuringPanelBase core(Multimeter::coreFamily(model), dcDevice(model == Model::NoLcd ? kH4 : kH5),
            PanelPlatform::Mobile);
        EXPECT_EQ(core.rules().listRowLimit, 200);
        qint64 now = 0;
        auto owner = std::make_unique<ManualClock>(&now);
        ManualClock* clock = owner.get();
        core.throttle().setClock(std::move(owner));
        QSignalSpy redraws(&core, &MeasuringPanelBase::redraw);
        QSignalSpy resets(&core, &MeasuringPanelBase::bufferReset);

        for (int i = 1; i <= 2001; ++i)
            core.acceptReading(reading(1, i));
        ASSERT_EQ(core.measurements().size(), 2000u);
        EXPECT_EQ(rawOf(core.measurements().front()), 2);
        EXPECT_EQ(rawOf(core.measurements().back()), 2001);

        // Readings 100 ms apart postpone the redraw; 150 ms after the last it comes.
        clock->advanceTo(100);
        core.acceptReading(reading(1, 1));
        clock->advanceTo(200);
        core.acceptReading(reading(1, 2));
        clock->advanceTo(349);
        EXPECT_EQ(redraws.count(), 0);
        clock->advanceTo(350);
        EXPECT_EQ(redraws.count(), 1);

        // A new gear in the middle of a burst: the buffer holds it alone, at once.
        clock->advanceTo(400);
        core.acceptReading(reading(1, 3));
        clock->advanceTo(420);
        core.acceptReading(reading(4, 7));
        EXPECT_EQ(resets.count(), 1);
        EXPECT_EQ(redraws.count(), 2);
        ASSERT_EQ(core.measurements().size(), 1u);
        EXPECT_EQ(Multimeter::currentGear(core), 4);
        clock->advanceTo(440);
        core.acceptReading(reading(4, 8));
        EXPECT_EQ(core.measurements().size(), 2u);
        EXPECT_EQ(resets.count(), 1);

        // Readings that never leave 150 ms between them (a short interval, a
        // backlog delivered at once) still redraw the page once a second.
        clock->advanceTo(600); // the trailing redraw of the reading at 440
        const int before = int(redraws.count());
        for (qint64 t = 1000; t <= 3500; t += 100) {
            clock->advanceTo(t);
            core.acceptReading(reading(4, t));
        }
        EXPECT_EQ(redraws.count() - before, 2) << "at 2000 and 3000";
        clock->advanceTo(3650);
        EXPECT_EQ(redraws.count() - before, 3) << "and 150 ms after the last";
    }
}

// The phone's value card: the empty card without a reading; with one, the
// gear's limits with two decimals ("Disabled" without a channel for the
// gear), each flagged only strictly beyond its limit.
TEST_F(MultimeterMobileCore, TheCardShowsNoDataOrTheGearsLimitsFlaggedStrictly)
{
    for (Model model : { Model::NoLcd, Model::ColourScreen }) {
        MeasuringPanelBase core(Multimeter::coreFamily(model), limitedMeter(), PanelPlatform::Mobile);
        const PanelCardArea empty = Multimeter::mobileCards(core, model);
        ASSERT_EQ(empty.rows.size(), 1);
        EXPECT_EQ(empty.rows[0][0].kind, PanelCardCell::Kind::Empty);
        EXPECT_EQ(empty.rows[0][0].label, QStringLiteral("Gear"));
    }
    struct Case {
        const char* name;
        qint64 gear, raw;
        const char* value;
        const char* upper;
        const char* lower;
        bool over, under;
    } cases[] = {
        { "0.3 V in millivolts, below 0.5 V", 1, 300000, "300.00 mV", "2.00 V", "0.50 V", false, true },
        { "exactly the lower limit", 1, 500000, nullptr, "2.00 V", "0.50 V", false, false },
        { "exactly the upper limit", 1, 2000000, nullptr, "2.00 V", "0.50 V", false, false },
        { "above 2 V", 1, 2000001, nullptr, "2.00 V", "0.50 V", true, false },
        { "a gear without limits", 4, 9000000, nullptr, "Disabled", "Disabled", false, false },
        { "an overload compares as 0", 1, MultimeterNoLcdMeasurement::kOverload, nullptr, "2.00 V", "0.50 V",
            false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeasuringPanelBase core(Multimeter::coreFamily(Model::NoLcd), limitedMeter(), PanelPlatform::Mobile);
        core.acceptReading(reading(c.gear, c.raw));
        const PanelCardArea area = Multimeter::mobileCards(core, Model::NoLcd);
        ASSERT_EQ(area.rows.size(), 1);
        const PanelCardCell& cell = area.rows[0][0];
        ASSERT_EQ(cell.kind, PanelCardCell::Kind::Value);
        if (c.value)
            EXPECT_EQ(cell.text.value, QString::fromUtf8(c.value));
        EXPECT_EQ(cell.label, reading(c.gear, c.raw)->gearDisplayName());
        EXPECT_EQ(cell.text.upper, QString::fromUtf8(c.upper));
        EXPECT_EQ(cell.text.lower, QString::fromUtf8(c.lower));
        EXPECT_EQ(cell.text.over, c.over);
        EXPECT_EQ(cell.text.under, c.under);
    }
    // An empty buffer takes the device's last multimeter record.
    DeviceModel cached = limitedMeter();
    cached.lastMeasurement = reading(1, 1500000);
    MeasuringPanelBase core(Multimeter::coreFamily(Model::NoLcd), cached, PanelPlatform::Mobile);
    const PanelCardCell cell = Multimeter::mobileCards(core, Model::NoLcd).rows[0][0];
    EXPECT_EQ(cell.kind, PanelCardCell::Kind::Value);
    EXPECT_FALSE(cell.text.exceeded());
}

// The chart's value axis reads in the unit the card shows the newest reading
// in, whatever unit the model's chart values are kept in.
TEST_F(MultimeterMobileCore, TheValueAxisReadsInTheCardsUnit)
{
    struct Case {
        const char* name;
        Model model;
        qint64 raw; // µV, gear 1
        const char* card;
        const char* labelUnit;
    } cases[] = {
        { "H5: volts kept in mV", Model::ColourScreen, 3503400, "3.5034 V", " V" },
        { "H5: millivolts", Model::ColourScreen, 300000, "300.00 mV", " mV" },
        { "H4: millivolts kept in V", Model::NoLcd, 300000, "300.00 mV", " mV" },
        { "H4: volts", Model::NoLcd, 3503400, "3.5034 V", " V" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = c.model == Model::NoLcd ? kH4 : kH5;
        MeasuringPanelBase core(Multimeter::coreFamily(c.model), dcDevice(id), PanelPlatform::Mobile);
        for (qint64 step : { 200000, 100000, 0 })
            core.acceptReading(reading(1, c.raw - step, id));
        ASSERT_EQ(reading(1, c.raw, id)->displayValueString(), QString::fromUtf8(c.card));
        MobilePanelChart chart;
        chart.resize(375, 600);
        chart.show();
        chart.draw(PanelChartModel::mobileFrame(core.family(), core.measurements(), core.settings()));
        ASSERT_EQ(chart.charts().size(), 1);
        QCoreApplication::processEvents();
        TimeSeriesChart* drawn = chart.charts()[0];
        // The labels carry the card's unit after the number.
        EXPECT_EQ(QLatin1Char(' ') + drawn->options().valueUnit, QString::fromUtf8(c.labelUnit));
        if (c.model == Model::ColourScreen && QByteArray(c.labelUnit) == " V") {
            // 3.3034 … 3.5034 V drawn: an axis in volts, not in thousands.
            EXPECT_GT(drawn->valueAxis().min, 3.0);
            EXPECT_LT(drawn->valueAxis().max, 4.0);
        }
    }
}

TEST_F(MultimeterMobileCore, TheBatteryItemByPercentageAndCharging)
{
    struct Case {
        std::optional<int> percent;
        bool charging;
        const char* icon; // null: no item
        const char* text;
    } cases[] = {
        { std::nullopt, false, nullptr, "" },
        { 100, false, "full", "100%" },
        { 99, false, "bars5", "99%" },
        { 74, false, "bars3", "74%" },
        { 25, false, "bars2", "25%" },
        { 24, false, "bars1", "24%" },
        { std::nullopt, true, "charging", "Charging" },
        { 10, true, "charging", "Charging" },
    };
    for (const Case& c : cases) {
        DeviceModel d = dcDevice(kH4);
        d.batteryPercent = c.percent;
        d.isCharging = c.charging;
        const auto battery = PanelStatusModel::battery(d);
        ASSERT_EQ(battery.has_value(), c.icon != nullptr) << c.text;
        if (!battery)
            continue;
        EXPECT_EQ(battery->icon, QString::fromLatin1(c.icon));
        EXPECT_EQ(battery->text, QString::fromUtf8(c.text));
        EXPECT_EQ(battery->low(), QLatin1String(c.icon) == QLatin1String("bars1"));
    }
    // The H4 page shows it, and its interval as "@value s".
    DeviceModel d = dcDevice(kH4);
    d.batteryPercent = 24;
    MultimeterNolcdPanelMobilePage page(d, nullptr, PageServices::fromRegistry());
    showPhone(page);
    page.core()->acceptParameter({ { "type", "multimeterParams" }, { "frequency", 25 } });
    EXPECT_TRUE(page.view()->statusText().contains(QStringLiteral("2.5 s | 24%")))
        << page.view()->statusText().toStdString();
}

// The conversion line under the card follows the stored rule: a PT100
// sensor on a resistance gear, a 4-20 mA linear range on a current gear;
// nothing for a gear the rule does not read, and a blank 8 in its place.
TEST_F(MultimeterMobileCore, TheConversionLineFollowsTheStoredRule)
{
    struct Case {
        int rule;
        qint64 gear, raw;
        const char* line;
    } cases[] = {
        { 3, 8, 138500000, "Conversion: 99.99℃" },
        { 11, 4, 12000000, "Conversion: 0.800MPa" },
        { 11, 1, 12000000, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        ConversionRules rules;
        rules.conversionCheck = c.rule;
        rules.conversionList[5] = { 0, 1.6, QStringLiteral("MPa") };
        ASSERT_TRUE(runTask(StorageService::instance().saveConversionRules(kH4, rules.toJson())));
        MultimeterNolcdPanelMobilePage page(dcDevice(kH4), nullptr, PageServices::fromRegistry());
        showPhone(page);
        QSignalSpy redrawn(page.view(), &MobilePanelView::redrawn);
        page.core()->acceptReading(reading(c.gear, c.raw));
        ASSERT_TRUE(redrawn.wait(3000));
        QLabel* line = cardsOf(*page.view())->conversionLine();
        EXPECT_EQ(line->text(), QString::fromUtf8(c.line));
        EXPECT_EQ(line->isVisibleTo(&page), *c.line != 0);
        // Right under the card area: the line in white at 16, or a blank 8
        // in its place.
        const auto* gap = cardsOf(*page.view())->findChild<QWidget*>(QStringLiteral("conversionGap"));
        ASSERT_TRUE(gap);
        EXPECT_EQ(gap->isVisibleTo(&page), *c.line == 0);
        const QWidget* place = *c.line ? static_cast<const QWidget*>(line) : gap;
        EXPECT_EQ(place->y(), cardsOf(*page.view())->cards()->geometry().bottom() + 1);
        if (*c.line)
            EXPECT_EQ(line->font().pixelSize(), 16);
        else
            EXPECT_EQ(gap->height(), 8);
    }
}

// What the phone saves: a comma, a quote and a line break in the device's
// name and in the notes stay inside their cells.
TEST_F(MultimeterMobileCore, TheSavedCsvKeepsCommasQuotesAndLineBreaksInTheirCells)
{
    const QDateTime at(QDate(2026, 3, 14), QTime(9, 26, 53));
    const std::pair<Model, const char*> models[] = {
        { Model::NoLcd, "multimeter_nolcd_mobile_export.csv" },
        { Model::ColourScreen, "multimeter_colorscreen_mobile_export.csv" },
    };
    for (const auto& [model, file] : models) {
        SCOPED_TRACE(file);
        const QString id = Multimeter::traits(model).modelCode + QStringLiteral("A1000001");
        const DeviceModel d = dcDevice(id, QStringLiteral("Bench, \"left\"\nrack"));
        auto at_ = [&](int s, qint64 gear, qint64 raw) {
            return std::make_shared<MultimeterNoLcdMeasurement>(
                id, at.addSecs(s), MultimeterNoLcdFields { 0, gear, 0, raw, 0 });
        };
        const std::vector<MarkedMeasurement> entries {
            { at_(0, 1, 1234567), false, std::nullopt },
            { at_(1, 1, 1234), true, QStringLiteral("dip, short") },
            { at_(2, 8, MultimeterNoLcdMeasurement::kOverload), true, QStringLiteral("say \"hi\"") },
            { at_(3, 4, 5000), true, QStringLiteral("two\nlines") },
        };
        const QString text
            = PanelCsv::build(Multimeter::coreFamily(model), entries, d, PanelPlatform::Mobile);
        QFile golden(
            QStringLiteral(CORVANE_TEST_SOURCE_DIR "/tests/views/mobile/panels/data/") + QLatin1String(file));
        ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
        EXPECT_EQ(text.toUtf8(), golden.readAll()) << text.toStdString();
    }
}

namespace
{

class MultimeterMobilePage : public SimulatorPanelTest
{
protected:
    // A reading every 250 ms, as a real meter at its fastest (0.2 s) or
    // slower: the phone's 150 ms debounce redraws between them.
    MultimeterMobilePage()
        : SimulatorPanelTest(kH4, 4)
    {
    }
    void SetUp() override
    {
        SimulatorPanelTest::SetUp();
        phoneScreen();
    }
};

}

TEST_F(MultimeterMobilePage, OpensWithItsQueriesAndTheGearSheetSendsGearAndZero)
{
    const PageFactory& row = *MobilePageSet::pages().resolve(PageKind::LivePanel, QStringLiteral("H4"));
    EXPECT_EQ(row.pageClass, QStringLiteral("MultimeterNolcdPanelMobilePage"));
    std::unique_ptr<QWidget> made(row.make(limitedMeter(), PageServices::fromRegistry(), nullptr));
    auto* page = qobject_cast<MultimeterNolcdPanelMobilePage*>(made.get());
    ASSERT_NE(page, nullptr);
    showPhone(*page);
    ASSERT_TRUE(waitUntil([&] { return sent(0x0803).size() == 1; }));
    const auto frames = peers.commandsTo(kH4);
    ASSERT_GE(frames.size(), 2);
    EXPECT_EQ(frames[0].code, 0x0806);
    EXPECT_EQ(frames[1].code, 0x0803);
    ASSERT_TRUE(waitUntil([&] { return cellOf(*page->view()).kind == PanelCardCell::Kind::Value; }));
    EXPECT_EQ(page->view()->deviceNameText(), QStringLiteral("Bench meter"));
    QAbstractButton* gear = page->view()->button(QStringLiteral("gear"));
    ASSERT_NE(gear, nullptr);
    EXPECT_EQ(gear->text(), QStringLiteral("Gear"));
    // The round button fits between the pills on the phone's width.
    EXPECT_LE(gear->mapTo(page, QPoint(gear->width(), 0)).x(), 375);
    QAbstractButton* other = page->view()->button(QStringLiteral("other_settings"));
    EXPECT_LE(other->mapTo(page, QPoint(other->width(), 0)).x(), 375);
    EXPECT_GE(other->x(), gear->x() + gear->width());

    gear->click();
    auto* sheet = page->findChild<MultimeterGearMobileSheet*>();
    ASSERT_NE(sheet, nullptr);
    int tiles = 0;
    for (int g = 1; g <= 14; ++g)
        tiles += sheet->gearButton(g) != nullptr;
    EXPECT_EQ(tiles, 11);
    EXPECT_EQ(sheet->gearButton(3), nullptr);
    EXPECT_TRUE(sheet->gearButton(1)->property("selectedGear").toBool());
    sheet->gearButton(8)->click();
    ASSERT_TRUE(waitUntil([&] { return sent(0x0801).size() == 1; }));
    EXPECT_EQ(sent(0x0801).last().toHex(), QByteArray("ffff08"));
    EXPECT_FALSE(sheet->isOpen());
    ASSERT_TRUE(waitUntil([&] { return Multimeter::currentGear(*page->core()) == 8; }));

    // Zero behind its confirmation.
    MultimeterGearMobileSheet* again = page->openGearSheet();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->gearButton(8)->property("selectedGear").toBool());
    again->askToZero();
    ASSERT_NE(again->zeroConfirmation(), nullptr);
    again->zeroConfirmation()->confirmButton()->click();
    ASSERT_TRUE(toastShown("Zero success"));
    EXPECT_EQ(sent(0x0807), QList<QByteArray> { QByteArray() });
}

TEST_F(MultimeterMobilePage, ADeviceSharedWithoutControlOpensNoGearSheet)
{
    DeviceModel shared = limitedMeter();
    shared.isShared = true;
    shared.allowControl = false;
    MultimeterNolcdPanelMobilePage page(shared, nullptr, PageServices::fromRegistry());
    showPhone(page);
    EXPECT_EQ(page.openGearSheet(), nullptr);
    EXPECT_TRUE(toastShown(tr_("share_permission_not_controllable")));
    ASSERT_TRUE(drained());
    EXPECT_TRUE(sent(0x0801).isEmpty());
}

namespace
{

// A device client records what reaches the unknown code's device.
class UnknownCodePage : public SignalSourceLiveTest
{
protected:
    UnknownCodePage()
        : SignalSourceLiveTest(kX1)
    {
    }
};

}

TEST_F(UnknownCodePage, OpensTheH4PageWhichAsksAndShowsNoReading)
{
    ASSERT_TRUE(startPeers());
    phoneScreen();
    const PageFactory& row = *MobilePageSet::pages().resolve(PageKind::LivePanel, QStringLiteral("X1"));
    EXPECT_EQ(row.pageClass, QStringLiteral("MultimeterNolcdPanelMobilePage"));
    DeviceModel unknown = dcDevice(kX1, QStringLiteral("Mystery"));
    std::unique_ptr<QWidget> made(row.make(unknown, PageServices::fromRegistry(), nullptr));
    auto* page = qobject_cast<MultimeterNolcdPanelMobilePage*>(made.get());
    ASSERT_NE(page, nullptr);
    showPhone(*page);
    ASSERT_TRUE(waitUntil([&] { return framesOf(0x0803).size() == 1; }));
    EXPECT_EQ(codesSent(), (QList<int> { 0x0806, 0x0803 }));
    EXPECT_EQ(cellOf(*page->view()).kind, PanelCardCell::Kind::Empty);
    // The empty card keeps the value card's 250 × 120.
    EXPECT_EQ(cardsOf(*page->view())->cards()->card(0, 0)->size(),
        QSize(ScreenUtil::wPx(250), ScreenUtil::hPx(120)));
    EXPECT_TRUE(page->core()->measurements().empty());
    EXPECT_TRUE(page->view()->statusText().contains(QStringLiteral("--")));
    // The H4's empty chart names the gear it waits for, in 14 units.
    QLabel* empty = page->view()->chart()->emptyText();
    EXPECT_EQ(empty->text(), QStringLiteral("No data (current gear)"));
    empty->ensurePolished();
    EXPECT_EQ(empty->font().pixelSize(), ScreenUtil::spPx(14));
}

namespace
{

class ColourScreenMobilePage : public SimulatorPanelTest
{
protected:
    ColourScreenMobilePage()
        : SimulatorPanelTest(kH5, 4)
    {
    }
    void SetUp() override
    {
        SimulatorPanelTest::SetUp();
        phoneScreen();
    }
    QStringList sentSinceMark()
    {
        QStringList out;
        const auto all = peers.commandsTo(kH5);
        for (qsizetype i = m_mark; i < all.size(); ++i)
            if (all[i].code != testsupport::LivePeers::kMarkerCommand)
                out << QStringLiteral("%1:%2")
                           .arg(all[i].code, 4, 16, QLatin1Char('0'))
                           .arg(QString::fromLatin1(all[i].payload.toHex()));
        return out;
    }
    bool mark()
    {
        if (!drained())
            return false;
        m_mark = peers.commandsTo(kH5).size();
        return true;
    }
    qsizetype m_mark = 0;
};

}

TEST_F(ColourScreenMobilePage, ATappedTabSwitchesTheFunctionAndTheDeviceMovesThePage)
{
    const PageFactory& row = *MobilePageSet::pages().resolve(PageKind::LivePanel, QStringLiteral("H5"));
    EXPECT_EQ(row.pageClass, QStringLiteral("MultimeterColorscreenPanelMobilePage"));
    DeviceModel grouped = dcDevice(kH5);
    grouped.groupName = QStringLiteral("Bench");
    std::unique_ptr<QWidget> made(row.make(grouped, PageServices::fromRegistry(), nullptr));
    auto* page = qobject_cast<MultimeterColorscreenPanelMobilePage*>(made.get());
    ASSERT_NE(page, nullptr);
    showPhone(*page);
    ASSERT_TRUE(waitUntil([&] { return page->core()->measurements().size() >= 3; }));
    EXPECT_EQ(page->view()->deviceNameText(), QStringLiteral("Color Screen Multimeter"));
    // The fixed title reads whole between the back and cloud buttons, over
    // two lines where one does not hold it, and in the header's type.
    auto* title = page->view()->findChild<ElidedLabel*>(QStringLiteral("deviceName"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text().split(QLatin1Char('\n')).join(QLatin1Char(' ')),
        QStringLiteral("Color Screen Multimeter"));
    EXPECT_EQ(title->font().pixelSize(), ScreenUtil::spPx(18));
    EXPECT_GE(title->height(),
        title->text().count(QLatin1Char('\n')) * title->fontMetrics().lineSpacing()
            + title->fontMetrics().height());
    ASSERT_NE(page->view()->button(QStringLiteral("shift_gear")), nullptr);
    // The group chip as wide as its name, with no address beside it.
    auto* chip = page->view()->findChild<QLabel*>(QStringLiteral("groupChip"));
    ASSERT_NE(chip, nullptr);
    EXPECT_TRUE(chip->isVisible());
    EXPECT_LE(chip->width(), chip->sizeHint().width() + 1) << chip->text().toStdString();
    EXPECT_LE(chip->x(), 2) << "at the row's start";
    // One value card, 250 × 120, centred on the page.
    MobilePanelCard* card = cardsOf(*page->view())->cards()->card(0, 0);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->size(), QSize(ScreenUtil::wPx(250), ScreenUtil::hPx(120)));
    const int cardCentre = card->mapTo(page, card->rect().center()).x();
    EXPECT_NEAR(cardCentre, page->width() / 2, 3);
    ASSERT_TRUE(mark());
    EXPECT_EQ(peers.commandsTo(kH5).size(), 1) << "opening sends nothing";

    struct Step {
        int tab;
        QStringList frames;
    } steps[] = {
        { 4, { "0801:ffff13", "0e07:" } },
        { 4, {} },
        // A bus tab's terminal asks the device itself as well, as on the desktop.
        { 2, { "0801:ffff11", "0d03:", "0d03:" } },
        { 3, { "0801:ffff12", "0907:" } },
        { 1, { "0801:ffff0f", "0c03:", "0c03:" } },
        { 0, { "0801:ffff01", "0803:", "0806:" } },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.tab);
        ASSERT_TRUE(mark());
        page->tabButton(s.tab)->click();
        EXPECT_EQ(page->tabs().current(), s.tab);
        for (int t = 0; t < H5TabsModel::kTabCount; ++t)
            EXPECT_EQ(page->tabButton(t)->property("selectedTab").toBool(), t == s.tab) << t;
        ASSERT_TRUE(drained());
        EXPECT_EQ(sentSinceMark(), s.frames) << sentSinceMark().join(' ').toStdString();
    }
    EXPECT_EQ(page->currentBody(), page->view());

    // Switched on the device: its report moves the page and sends no switch.
    ASSERT_TRUE(mark());
    ASSERT_TRUE(control("function " + kH5.toLatin1() + " 18"));
    ASSERT_TRUE(waitUntil([&] { return page->tabs().current() == 3; }));
    EXPECT_EQ(page->currentBody(), page->signalSourceTab());
    ASSERT_TRUE(control("function " + kH5.toLatin1() + " 15"));
    ASSERT_TRUE(waitUntil([&] { return page->tabs().current() == 1; }));
    QWidget* body = page->currentBody();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->objectName() == QLatin1String("UartRs485PanelMobilePage")
        || body->findChild<QWidget*>(QStringLiteral("UartRs485PanelMobilePage")));
    // Only the serial terminal the tab made asks for its settings.
    ASSERT_TRUE(drained());
    EXPECT_EQ(sentSinceMark(), QStringList { "0c03:" }) << sentSinceMark().join(' ').toStdString();
}

// The five titles run past a 375-wide phone in every language: a drag or the
// wheel brings the last one into view, and it is then a tap away; a drag
// that starts on a title switches nothing.
TEST_F(ColourScreenMobilePage, EveryTabIsReachableByDragOrWheelInEveryLanguage)
{
    const PageFactory& row = *MobilePageSet::pages().resolve(PageKind::LivePanel, QStringLiteral("H5"));
    for (const char* locale : { "en_US", "zh_CN", "zh_TW" }) {
        SCOPED_TRACE(locale);
        AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
        std::unique_ptr<QWidget> made(row.make(dcDevice(kH5), PageServices::fromRegistry(), nullptr));
        auto* page = qobject_cast<MultimeterColorscreenPanelMobilePage*>(made.get());
        ASSERT_NE(page, nullptr);
        showPhone(*page);
        QPushButton* first = page->tabButton(0);
        QPushButton* last = page->tabButton(H5TabsModel::kTabCount - 1);
        auto* strip = qobject_cast<QScrollArea*>(first->parentWidget()->parentWidget()->parentWidget());
        ASSERT_NE(strip, nullptr);
        const auto lastInView = [&] {
            const QRect at(last->mapTo(strip->viewport(), QPoint(0, 0)), last->size());
            return strip->viewport()->rect().contains(at);
        };
        if (qstrcmp(locale, "en_US") == 0)
            ASSERT_FALSE(lastInView()) << "the English titles run past the phone";
        if (lastInView())
            continue; // this language's titles fit the phone
        const int span = strip->horizontalScrollBar()->maximum();
        ASSERT_GT(span, 0);

        // A drag from the first title to the left, as far as the strip goes.
        const QPoint from = first->rect().center();
        QTest::mousePress(first, Qt::LeftButton, Qt::NoModifier, from);
        const QPoint to = from - QPoint(span + 40, 0);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), first->mapToGlobal(QPointF(to)), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(first, &move);
        QTest::mouseRelease(first, Qt::LeftButton, Qt::NoModifier, to);
        EXPECT_TRUE(lastInView());
        EXPECT_EQ(page->tabs().current(), 0) << "a drag is no tap";

        // Back by the wheel, then forth again.
        strip->horizontalScrollBar()->setValue(0);
        QWheelEvent wheel(QPointF(10, 10), strip->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
            QPoint(0, -2 * (span + 40)), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(strip->viewport(), &wheel);
        EXPECT_TRUE(lastInView());

        QTest::mouseClick(last, Qt::LeftButton);
        EXPECT_EQ(page->tabs().current(), H5TabsModel::kTabCount - 1);
    }
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
}

// The H5's phone sheet zeroes too (its desktop dialog does not): "cancel"
// keeps the sheet and sends nothing, "confirm" sends 0x0807 without payload
// and closes the sheet.
TEST_F(ColourScreenMobilePage, TheGearSheetZeroesBehindItsConfirmation)
{
    MultimeterColorscreenPanelMobilePage page(dcDevice(kH5), nullptr, PageServices::fromRegistry());
    showPhone(page);
    ASSERT_TRUE(waitUntil([&] { return !page.core()->measurements().empty(); }));
    page.view()->button(QStringLiteral("shift_gear"))->click();
    auto* sheet = page.findChild<MultimeterGearMobileSheet*>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->zeroButton(), nullptr);
    EXPECT_TRUE(sheet->zeroButton()->text().endsWith(QStringLiteral("Zero Confirm")));
    // Under a divider, a text button at the right end of its row, not a bar
    // across the sheet.
    ASSERT_TRUE(waitUntil([&] { return sheet->zeroButton()->isVisible(); }));
    QFrame* divider = sheet->findChild<QFrame*>(QStringLiteral("zeroDivider"));
    ASSERT_NE(divider, nullptr);
    EXPECT_LE(divider->height(), 2);
    const QRect zeroAt(sheet->zeroButton()->mapTo(sheet, QPoint(0, 0)), sheet->zeroButton()->size());
    EXPECT_GT(zeroAt.top(), divider->mapTo(sheet, QPoint(0, 0)).y());
    EXPECT_TRUE(sheet->zeroButton()->isFlat());
    EXPECT_LT(zeroAt.width(), sheet->width() / 2);
    EXPECT_GE(zeroAt.right(), divider->mapTo(sheet, QPoint(divider->width(), 0)).x() - 2);
    ASSERT_TRUE(mark());

    sheet->zeroButton()->click();
    ASSERT_NE(sheet->zeroConfirmation(), nullptr);
    QStringList texts;
    for (const QLabel* l : sheet->zeroConfirmation()->findChildren<QLabel*>())
        texts << l->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Confirm Zero?"))) << texts.join('|').toStdString();
    // A refresh mark over the title and the description; "cancel" a text button.
    EXPECT_NE(sheet->zeroConfirmation()->findChild<QLabel*>(QStringLiteral("zeroMark")), nullptr);
    EXPECT_TRUE(texts.contains(QStringLiteral("Please ensure probes are shorted")))
        << texts.join('|').toStdString();
    EXPECT_TRUE(sheet->zeroConfirmation()->cancelButton()->isFlat());
    sheet->zeroConfirmation()->cancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return sheet->zeroConfirmation() == nullptr; }));
    EXPECT_TRUE(sheet->isOpen());
    ASSERT_TRUE(drained());
    EXPECT_TRUE(sentSinceMark().isEmpty()) << sentSinceMark().join(' ').toStdString();

    sheet->zeroButton()->click();
    ASSERT_NE(sheet->zeroConfirmation(), nullptr);
    sheet->zeroConfirmation()->confirmButton()->click();
    ASSERT_TRUE(drained());
    EXPECT_EQ(sentSinceMark(), QStringList { "0807:" }) << sentSinceMark().join(' ').toStdString();
    EXPECT_FALSE(sheet->isOpen());

    // The head's cross closes a sheet and sends nothing.
    page.view()->button(QStringLiteral("shift_gear"))->click();
    QPointer<MultimeterGearMobileSheet> again;
    for (auto* s : page.findChildren<MultimeterGearMobileSheet*>())
        if (s->isOpen())
            again = s;
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->closeButton(), nullptr);
    ASSERT_TRUE(mark());
    again->closeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !again || !again->isOpen(); }));
    ASSERT_TRUE(drained());
    EXPECT_TRUE(sentSinceMark().isEmpty()) << sentSinceMark().join(' ').toStdString();
}

TEST_F(ColourScreenMobilePage, AReadOnlyDeviceRefusesATapAndSendsNothing)
{
    DeviceModel shared = dcDevice(kH5);
    shared.isShared = true;
    shared.allowControl = false;
    MultimeterColorscreenPanelMobilePage page(shared, nullptr, PageServices::fromRegistry());
    showPhone(page);
    ASSERT_TRUE(mark());
    page.tabButton(4)->click();
    EXPECT_EQ(page.tabs().current(), 0);
    EXPECT_TRUE(page.tabButton(0)->property("selectedTab").toBool());
    EXPECT_TRUE(toastShown(tr_("device_share_permission_denied")));
    ASSERT_TRUE(drained());
    EXPECT_TRUE(sentSinceMark().isEmpty()) << sentSinceMark().join(' ').toStdString();
}

namespace
{

class ColourScreenMobileTabs : public SignalSourceLiveTest
{
protected:
    ColourScreenMobileTabs()
        : SignalSourceLiveTest(kH5)
    {
    }
};

}

// The PWM and signal-source tabs at the ends of their ranges: a ±1 or ±0.1
// step that would leave the range does nothing; a slider's release sends
// only what it set.
TEST_F(ColourScreenMobileTabs, PwmAndSignalSourceStayInsideTheirRanges)
{
    ASSERT_TRUE(startPeers());
    phoneScreen();
    MultimeterColorscreenPanelMobilePage page(dcDevice(kH5), nullptr, PageServices::fromRegistry());
    showPhone(page);
    MultimeterPwmMobileTab& pwm = *page.pwmTab();
    EXPECT_EQ(pwm.headingText(Output::Frequency), QStringLiteral("Frequency: 0 Hz"));
    EXPECT_EQ(pwm.slider(Output::Frequency)->maximum(), 9000);
    EXPECT_EQ(pwm.slider(Output::Duty1)->maximum(), 100);

    struct Case {
        const char* button;
        const char* frame; // null: nothing sent
    } cases[] = {
        { "frequency-", nullptr },
        { "duty1-", nullptr },
        { "frequency+", "0001ffffff" },
        { "duty2+", "ffffff01ff" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const int before = framesOf(PwmController::kCmdSet).size();
        pwm.button(QString::fromLatin1(c.button))->click();
        ASSERT_TRUE(peers.settle(kH5));
        const auto frames = framesOf(PwmController::kCmdSet);
        if (!c.frame) {
            EXPECT_EQ(frames.size(), before);
            continue;
        }
        ASSERT_EQ(frames.size(), before + 1);
        EXPECT_EQ(frames.last().toHex(), QByteArray(c.frame));
    }
    // A release at the top, then a step above it: nothing more.
    QSlider* frequency = pwm.slider(Output::Frequency);
    frequency->setSliderDown(true);
    frequency->setValue(9000);
    frequency->setSliderDown(false);
    ASSERT_TRUE(peers.settle(kH5));
    EXPECT_EQ(framesOf(PwmController::kCmdSet).last().toHex(), QByteArray("2328ffffff"));
    EXPECT_EQ(pwm.headingText(Output::Frequency), QStringLiteral("Frequency: 9000 Hz"));
    const int atTop = framesOf(PwmController::kCmdSet).size();
    pwm.button(QStringLiteral("frequency+"))->click();
    ASSERT_TRUE(peers.settle(kH5));
    EXPECT_EQ(framesOf(PwmController::kCmdSet).size(), atTop);

    // The signal-source tab over the page's controller: "voltage-0.1" at 0
    // sends nothing, "+0.1" sends the tenth.
    SignalSourcePanelMobilePage& signal = *page.signalSourceTab();
    EXPECT_EQ(signal.button(QStringLiteral("other_settings")), nullptr);
    const int sets = framesOf(SignalSourceController::kCmdSetOutput).size();
    signal.button(QStringLiteral("voltage-0.1"))->click();
    ASSERT_TRUE(peers.settle(kH5));
    EXPECT_EQ(framesOf(SignalSourceController::kCmdSetOutput).size(), sets);
    signal.button(QStringLiteral("voltage+0.1"))->click();
    ASSERT_TRUE(peers.settle(kH5));
    ASSERT_EQ(framesOf(SignalSourceController::kCmdSetOutput).size(), sets + 1);
    EXPECT_DOUBLE_EQ(page.tabs().signalSource().voltage(), 0.1);
    EXPECT_EQ(framesOf(SignalSourceController::kCmdSetOutput).last().left(2).toHex(), QByteArray("0001"));
}

// The PWM tab's status line: the link's icon beside its text, struck
// through while the meter is offline (the middle of the Wi-Fi picture is
// empty unless the stroke crosses it).
TEST_F(ColourScreenMobileTabs, ThePwmStatusIconStandsBesideItsTextStruckThroughOffline)
{
    ASSERT_TRUE(startPeers());
    phoneScreen();
    MultimeterColorscreenPanelMobilePage page(dcDevice(kH5), nullptr, PageServices::fromRegistry());
    showPhone(page);
    MultimeterPwmMobileTab& pwm = *page.pwmTab();
    auto* glyph = pwm.findChild<QLabel*>(QStringLiteral("statusGlyph0"));
    auto* text = pwm.findChild<QLabel*>(QStringLiteral("statusItem0"));
    ASSERT_NE(glyph, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), tr_("pwm_signal_source"));
    // The tab is not the one shown, so its row is read from its layout.
    auto* row = qobject_cast<QHBoxLayout*>(glyph->parentWidget()->layout());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(text->parentWidget(), glyph->parentWidget());
    EXPECT_LT(row->indexOf(glyph), row->indexOf(text));
    const QPixmap pm = glyph->pixmap();
    ASSERT_FALSE(pm.isNull());
    const QImage image = pm.toImage();
    EXPECT_GT(image.pixelColor(image.width() / 2, image.height() / 2).alpha(), 0);
}

// The signal-source tab's header is the top bar, the group line, the
// controls and the status band (no share line, even for a shared meter), and
// its history's first column is "time" where the G4's page says "datetime".
TEST_F(ColourScreenMobileTabs, TheSignalSourceTabHasNoShareLineAndATimeColumn)
{
    ASSERT_TRUE(startPeers());
    phoneScreen();
    DeviceModel meter = dcDevice(kH5);
    meter.isShared = true;
    meter.allowControl = true;
    meter.expireDate = QDateTime(QDate(2027, 1, 2), QTime(8, 0));
    MultimeterColorscreenPanelMobilePage page(meter, nullptr, PageServices::fromRegistry());
    showPhone(page);
    SignalSourcePanelMobilePage& signal = *page.signalSourceTab();
    EXPECT_EQ(signal.expiryText(), QString());
    signal.button(QStringLiteral("voltage+0.1"))->click();
    ASSERT_TRUE(peers.settle(kH5));
    ASSERT_FALSE(signal.showsNoHistory());
    EXPECT_EQ(signal.historyTable()->model()->headerData(0, Qt::Horizontal).toString(), tr_("time"));
}

}
