// The multimeters' phone panels at 375 × 812 offscreen: the phone's buffer,
// debounce and gear rules of both models on a controllable clock; the value
// card's empty and limit cases, its value axis and the battery item; the
// conversion line from stored rules; and the CSV the phone saves.
#include "multimeter_mobile_fixture.h"

#include "controllers/panel/families/multimeter/gear_model.h"
#include "controllers/panel/families/multimeter/multimeter_cards.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_chart_model.h"
#include "controllers/panel/template/panel_csv.h"
#include "controllers/panel/template/panel_status_model.h"
#include "controllers/panel/template/redraw_throttle.h"
#include "models/conversion_rules.h"
#include "services/file_service.h"
#include "services/mqtt_message_service.h"
#include "services/storage_service.h"
#include "support/coro.h"
#include "support/manual_clock.h"
#include "support/temp_storage.h"
#include "support/ui_paint_record.h"
#include "views/mobile/panels/multimeter/multimeter_colorscreen_panel_mobile_page.h"
#include "views/mobile/panels/multimeter/multimeter_nolcd_panel_mobile_page.h"
#include "views/placeholder_page.h"
#include "widgets/bottom_sheet.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/confirm_dialog.h"
#include "widgets/panel/mobile_file_sheet.h"
#include "widgets/panel/mobile_panel_cards.h"
#include "widgets/panel/mobile_panel_chart.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChartView>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

namespace multimeter_mobile_panel_test
{

using namespace paneltest;
using namespace multimeter_mobile_fixture;
using Multimeter::Model;
using testsupport::ManualClock;
using testsupport::runTask;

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

// Both meters' pages as drawn: the six pills 130 x 35 with their labels at
// 13 beside the round 55 x 55 button, the group chip and the address at 12.
TEST_F(MultimeterMobileCore, ThePillsTheRoundButtonAndTheGroupLineTakeTheMetersSizes)
{
    for (const QString& id : { kH4, kH5 }) {
        SCOPED_TRACE(id.toStdString());
        DeviceModel device = dcDevice(id, QStringLiteral("Bench meter"));
        device.groupName = QStringLiteral("Lab");
        device.address = QStringLiteral("Room 4");
        std::unique_ptr<MobilePanelPage> page;
        if (id == kH4)
            page = std::make_unique<MultimeterNolcdPanelMobilePage>(
                device, nullptr, PageServices::fromRegistry());
        else
            page = std::make_unique<MultimeterColorscreenPanelMobilePage>(
                device, nullptr, PageServices::fromRegistry());
        showPhone(*page);
        QApplication::processEvents();
        MobilePanelView* view = page->view();
        for (const char* key : { "clear_local_data", "device_notification_settings", "set_sampling_rate",
                 "pause_measurement", "mark_measurement", "other_settings" }) {
            QAbstractButton* pill = view->button(QLatin1String(key));
            ASSERT_NE(pill, nullptr) << key;
            EXPECT_EQ(pill->size(), QSize(130, 35)) << key;
            EXPECT_EQ(pill->font().pixelSize(), 13) << key;
        }
        view->button(QStringLiteral("pause_measurement"))->click();
        EXPECT_EQ(view->button(QStringLiteral("pause_measurement"))->font().pixelSize(), 13) << "paused";
        QAbstractButton* round
            = view->button(id == kH4 ? QStringLiteral("gear") : QStringLiteral("shift_gear"));
        ASSERT_NE(round, nullptr);
        EXPECT_EQ(round->size(), QSize(55, 55));
        for (const char* name : { "groupChip", "address" }) {
            auto* label = view->findChild<QLabel*>(QLatin1String(name));
            ASSERT_NE(label, nullptr) << name;
            EXPECT_TRUE(label->isVisibleTo(view)) << name;
            EXPECT_EQ(label->font().pixelSize(), 12) << name;
        }
    }
}

// Both meters' value cards as drawn: the limit lines' arrows at 15 beside
// their texts at 12.
TEST_F(MultimeterMobileCore, TheLimitArrowsAreDrawnAt15BesideTheirTextsAt12)
{
    for (const QString& id : { kH4, kH5 }) {
        SCOPED_TRACE(id.toStdString());
        std::unique_ptr<MobilePanelPage> page;
        if (id == kH4)
            page = std::make_unique<MultimeterNolcdPanelMobilePage>(
                limitedMeter(id), nullptr, PageServices::fromRegistry());
        else
            page = std::make_unique<MultimeterColorscreenPanelMobilePage>(
                limitedMeter(id), nullptr, PageServices::fromRegistry());
        showPhone(*page);
        page->core()->acceptReading(reading(1, 300000, id));
        auto* card = page->view()->findChild<MobilePanelCard*>();
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(testsupport::waitUntil([&] { return card->upperText() == QStringLiteral("2.00 V"); }));
        QList<int> arrows, texts;
        for (const testsupport::PaintRecord::Text& t : testsupport::PaintRecord::of(page.get()).texts) {
            if (!t.painter || !card->isAncestorOf(t.painter))
                continue;
            if (t.text.trimmed() == QStringLiteral("↑") || t.text.trimmed() == QStringLiteral("↓"))
                arrows << t.font.pixelSize();
            if (t.text.contains(QLatin1String("2.00 V")) || t.text.contains(QLatin1String("0.50 V")))
                texts << t.font.pixelSize();
        }
        EXPECT_EQ(arrows, (QList<int> { 15, 15 }));
        EXPECT_EQ(texts, (QList<int> { 12, 12 }));
    }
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

// The H4's phone chart when the buffer holds only overloads of a
// resistance gear (no point to draw): the chart's own "no_data_gear" in place
// of the lines, the whole area's empty text hidden.
TEST_F(MultimeterMobileCore, OnlyOverloadsOfAResistanceGearShowNoDataGear)
{
    MultimeterNolcdPanelMobilePage page(dcDevice(kH4), nullptr, PageServices::fromRegistry());
    showPhone(page);
    QSignalSpy redrawn(page.view(), &MobilePanelView::redrawn);
    for (int i = 0; i < 3; ++i)
        page.core()->acceptReading(reading(8, 0xFFFFFFFF));
    ASSERT_TRUE(redrawn.wait(3000));
    MobilePanelChart* area = page.view()->chart();
    EXPECT_FALSE(area->emptyText()->isVisibleTo(&page));
    ASSERT_EQ(area->charts().size(), 1);
    TimeSeriesChart* chart = area->charts()[0];
    EXPECT_TRUE(chart->isEmpty());
    EXPECT_EQ(chart->options().emptyKey, QStringLiteral("no_data_gear"));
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

// The file list of both phone pages: each row ends in two small icon
// buttons, share then delete, their words as tooltips.
TEST_F(MultimeterMobileCore, TheFileListsRowsEndInShareAndDeleteIcons)
{
    QTemporaryDir documents;
    qputenv("CORVANE_DOCUMENTS_DIR", documents.path().toUtf8());
    const auto reset = qScopeGuard([] { qunsetenv("CORVANE_DOCUMENTS_DIR"); });
    for (Model model : { Model::NoLcd, Model::ColourScreen }) {
        const QString id = Multimeter::traits(model).modelCode + QStringLiteral("A1000001");
        SCOPED_TRACE(id.toStdString());
        ASSERT_TRUE(runTask(FileService().saveDeviceCsvFile(
            id, id + QStringLiteral("_20260314_092653.csv"), QStringLiteral("Time\n"))));
        std::unique_ptr<MobilePanelPage> page;
        if (model == Model::NoLcd)
            page = std::make_unique<MultimeterNolcdPanelMobilePage>(
                dcDevice(id), nullptr, PageServices::fromRegistry());
        else
            page = std::make_unique<MultimeterColorscreenPanelMobilePage>(
                dcDevice(id), nullptr, PageServices::fromRegistry());
        showPhone(*page);
        emit page->view()->filesAsked();
        auto* sheet = page->findChild<MobileFileSheet*>();
        ASSERT_TRUE(sheet);
        ASSERT_TRUE(testsupport::waitUntil([&] { return sheet->state() == MobileFileSheet::State::Listed; }));
        auto* row = sheet->sheet()->findChild<QWidget*>(QStringLiteral("fileRow"));
        ASSERT_TRUE(row);
        auto* share = row->findChild<QPushButton*>(QStringLiteral("shareButton"));
        auto* remove = row->findChild<QPushButton*>(QStringLiteral("deleteButton"));
        ASSERT_TRUE(share && remove);
        for (auto [button, key] : { std::pair { share, "share" }, std::pair { remove, "delete" } }) {
            EXPECT_NE(button->text(), tr_(key)) << key;
            EXPECT_EQ(button->toolTip(), tr_(key));
            EXPECT_LE(button->width(), 32) << key;
            EXPECT_LE(button->height(), 32) << key;
        }
        // At the row's end, share before delete.
        EXPECT_LT(share->geometry().right(), remove->geometry().left());
        EXPECT_GE(remove->geometry().right(), row->width() - 1 - row->layout()->contentsMargins().right());
        sheet->close();
    }
}

// Both phone pages' charts leave 10 round their axes on every side.
TEST_F(MultimeterMobileCore, TheChartsLeave10RoundTheirAxes)
{
    for (Model model : { Model::NoLcd, Model::ColourScreen }) {
        const QString id = Multimeter::traits(model).modelCode + QStringLiteral("A1000001");
        SCOPED_TRACE(id.toStdString());
        std::unique_ptr<MobilePanelPage> page;
        if (model == Model::NoLcd)
            page = std::make_unique<MultimeterNolcdPanelMobilePage>(
                dcDevice(id), nullptr, PageServices::fromRegistry());
        else
            page = std::make_unique<MultimeterColorscreenPanelMobilePage>(
                dcDevice(id), nullptr, PageServices::fromRegistry());
        showPhone(*page);
        QSignalSpy redrawn(page->view(), &MobilePanelView::redrawn);
        page->core()->acceptReading(reading(1, 1250000, id));
        ASSERT_TRUE(redrawn.wait(3000));
        ASSERT_FALSE(page->view()->chart()->charts().isEmpty());
        auto* plot = page->view()->chart()->charts().first()->findChild<QChartView*>();
        ASSERT_TRUE(plot);
        EXPECT_EQ(plot->chart()->margins(), QMargins(10, 10, 10, 10));
    }
}

} // namespace multimeter_mobile_panel_test
