// The live panel's page models driven without a widget: the chart (quantity
// chosen, window, layouts, cache, fresh starts), the mark flow, the list's
// rows and the export frame, on a neutral two-quantity fixture and the gear fixture.
#include "controllers/panel/test_panel_families.h"
#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_chart_model.h"
#include "controllers/panel/template/panel_csv.h"
#include "controllers/panel/template/panel_export_flow.h"
#include "controllers/panel/template/panel_export_frame.h"
#include "controllers/panel/template/panel_list_rows.h"
#include "controllers/panel/template/panel_mark_model.h"
#include "models/dc_measurements.h"
#include "platform/registry.h"
#include "support/coro.h"
#include "support/temp_storage.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace panel_page_models_test
{

using namespace paneltest;

namespace
{

// An unchecked cast: the caller must already know that the reading is a
// DCVoltageCurrentMeasurement. Inside the family below that rests on accepts; elsewhere the
// readings are built by reading().
const DCVoltageCurrentMeasurement& dc(const MeasurementModel& m)
{
    return static_cast<const DCVoltageCurrentMeasurement&>(m);
}

// Voltage, always shown and always read, and a current that the settings may
// hide and that only readings with a current have (no point without one).
PanelCoreFamily twoQuantities()
{
    PanelCoreFamily f;
    f.name = QStringLiteral("two-quantity fixture");
    f.modelCodes = { QStringLiteral("D4") };
    // This is the type check that the unchecked casts in the value, series, dialog and CSV
    // functions below depend on.
    f.accepts = [](const MeasurementModel& m) { return as<DCVoltageCurrentMeasurement>(m) != nullptr; };
    PanelQuantity voltage;
    voltage.key = QStringLiteral("voltage");
    voltage.unit = QStringLiteral("V");
    voltage.argb = 0xFF112233;
    // The raw value is scaled by a million, so a reading of 2500000 is 2.5 V.
    voltage.value = [](const MeasurementModel& m) { return double(dc(m).dcvValue) / 1e6; };
    PanelQuantity current;
    current.key = QStringLiteral("current");
    current.unit = QStringLiteral("mA");
    // Voltage sets no such condition, so hiding the current leaves quantity 0 as the first shown
    // one.
    current.shown = [](const DeviceSettings& s) { return s.showCurrentMa; };
    // The current is given as a group of one series instead of a plain value, because a series
    // function returns an optional and can leave a reading without a point.
    current.group = { PanelSeries {
        QStringLiteral("current"), 0xFF445566, [](const MeasurementModel& m) -> std::optional<double> {
            // Zero stands for "no current in this reading": 5000000 gives a point at 5 mA, while 0
            // gives no point instead of a point at zero.
            const qint64 na = dc(m).dcmaValue;
            return na != 0 ? std::optional<double>(double(na) / 1e6) : std::nullopt;
        } } };
    f.quantities = { voltage, current };
    // The lines the mark dialog shows for a reading, with three decimals: 2500000 gives "V 2.500".
    f.markDialogLines = [](const MeasurementModel& m, const DeviceSettings&) {
        return QStringList { QStringLiteral("V %1").arg(double(dc(m).dcvValue) / 1e6, 0, 'f', 3) };
    };
    f.marking.dialogTitleKey = QStringLiteral("mark_measurement_value");
    // The order here is the order of the cells in a row, so an exported line begins with the time
    // and then the voltage, as in "2026-03-04 10:00:00,1.000,".
    f.csvColumns = { PanelCsv::time(),
        PanelCsv::number(
            QStringLiteral("voltage"), QStringLiteral("(V)"),
            [](const MeasurementModel& m) { return double(dc(m).dcvValue) / 1e6; }, 3),
        PanelCsv::marked(), PanelCsv::note() };
    return f;
}

// A fixed base time. Readings are placed whole seconds after it, so window ends and exported times
// can be compared exactly.
const QDateTime kT0 = QDateTime(QDate(2026, 3, 4), QTime(10, 0, 0));

// The current defaults to 0, which the fixture family treats as no point; pass a non-zero third
// argument to give a reading one.
MeasurementPtr reading(int second, qint64 uv, qint64 maNa = 0)
{
    return dcReading(QStringLiteral("D4A0000001"), uv, maNa, 0, kT0.addSecs(second));
}

// The storage and toast recorder are members, so they exist before SetUp resets the registry and
// are destroyed after TearDown has reset it again. No registry state passes from one test to the
// next.
class PanelPageModels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        // Expected texts are looked up with tr_ as well, but fixing the locale keeps both sides
        // independent of the machine's language.
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    }
    void TearDown() override { Registry::resetInstance(); }

    testsupport::TempStorage storage;
    testsupport::ToastRecorder toasts;
};

// Writes each series as "name:number of points", so one list comparison checks which series a
// chart has, their order and how many points each received.
QStringList namesOf(const QList<PanelChartModel::Series>& series)
{
    QStringList out;
    for (const PanelChartModel::Series& s : series)
        out << s.name + QLatin1Char(':') + QString::number(s.points.size());
    return out;
}

}

// Separates the quantity the user chose from the one that is drawn: hiding the chosen one changes
// the drawing but not the choice.
TEST_F(PanelPageModels, TheToggleDrawsTheChosenQuantityOrTheFirstShownOne)
{
    const PanelCoreFamily family = twoQuantities();
    MeasuringPanelBase core(family, dcDevice());
    core.start();
    PanelChartModel chart(core, PanelChartModel::Layout::Toggle);
    QSignalSpy chosen(&chart, &PanelChartModel::selectedChannelChanged);
    for (int i = 0; i < 3; ++i)
        core.acceptReading(reading(i, 1000000 * (i + 1), i == 1 ? 5000000 : 0));

    EXPECT_EQ(chart.toggleChannels(), (QList<int> { 0, 1 }));
    // The return value says whether the choice changed. A new model starts at quantity 0, so
    // choosing 1 is a change and emits the signal once; the repeat returns false and emits
    // nothing.
    EXPECT_TRUE(chart.selectChannel(1));
    EXPECT_FALSE(chart.selectChannel(1)); // the same quantity again: no fresh start
    EXPECT_EQ(chosen.count(), 1);
    PanelChartModel::Frame frame = chart.frame();
    ASSERT_TRUE(frame.draws);
    EXPECT_EQ(frame.channel, 1);
    ASSERT_EQ(frame.charts.size(), 1);
    // Of the three readings, just the one at second 1 carries a current (5000000), hence a single
    // point.
    EXPECT_EQ(namesOf(frame.charts[0]), QStringList { tr_("current") + QStringLiteral(":1") });
    EXPECT_EQ(frame.charts[0][0].argb, 0xFF445566u);
    // The window spans the drawn quantity's points: the one current reading.
    EXPECT_EQ(frame.start, kT0.addSecs(1));
    EXPECT_EQ(frame.end, kT0.addSecs(1));

    // Hidden by the settings: the first shown quantity is drawn, the toggle
    // offers only it and shows it chosen, and the choice is kept.
    DeviceSettings hidden = core.settings();
    // Settings are copied, changed and set back as a whole, so the other settings keep their
    // values.
    hidden.showCurrentMa = false;
    core.setSettings(hidden);
    EXPECT_EQ(chart.toggleChannels(), QList<int> { 0 });
    EXPECT_EQ(chart.highlightedToggle(), 0);
    EXPECT_EQ(chart.effectiveChannel(), 0);
    // The stored choice stays 1 while the effective and highlighted quantity is 0.
    EXPECT_EQ(chart.selectedChannel(), 1);
    frame = chart.frame();
    EXPECT_EQ(frame.channel, 0);
    EXPECT_EQ(namesOf(frame.charts[0]), QStringList { tr_("voltage") + QStringLiteral(":3") });
    // The window moves with the drawn quantity: voltage has points at seconds 0 to 2, so it widens
    // from the single instant at second 1.
    EXPECT_EQ(frame.start, kT0);
    EXPECT_EQ(frame.end, kT0.addSecs(2));
}

// A model can take its time window from a quantity other than the one it draws. The window then
// depends on that quantity's points alone, with the last minute as the fallback when there are
// none.
TEST_F(PanelPageModels, TheWindowFollowsTheNamedQuantityAndIsTheLastMinuteWithoutPoints)
{
    const PanelCoreFamily family = twoQuantities();
    MeasuringPanelBase core(family, dcDevice());
    core.start();
    // The third argument names the quantity whose points set the window; it does not choose what
    // is drawn.
    PanelChartModel named(core, PanelChartModel::Layout::Toggle, 1);
    PanelChartModel drawn(core, PanelChartModel::Layout::Toggle);

    // No reading: nothing to draw, every chart empty.
    PanelChartModel::Frame frame = drawn.frame();
    EXPECT_FALSE(frame.hasReadings);
    EXPECT_TRUE(frame.charts.isEmpty());

    core.acceptReading(reading(0, 1000000));
    core.acceptReading(reading(5, 2000000, 3000000));
    core.acceptReading(reading(9, 3000000));
    frame = named.frame();
    EXPECT_EQ(frame.channel, 0); // voltage is drawn, the current spans the window
    // Voltage has points at seconds 0, 5 and 9, but the only current point is at second 5, so the
    // window starts and ends there.
    EXPECT_EQ(frame.start, kT0.addSecs(5));
    EXPECT_EQ(frame.end, kT0.addSecs(5));

    // The current quantity without a single point: the minute before now.
    core.clearLocalData();
    // This reading has no current, so the buffer is not empty yet the named quantity has nothing
    // to span a window with.
    core.acceptReading(reading(0, 1000000));
    // The model reads the clock itself, so its end time is checked against one time taken before
    // the call and one taken after it.
    const QDateTime before = QDateTime::currentDateTime();
    frame = named.frame();
    const QDateTime after = QDateTime::currentDateTime();
    ASSERT_TRUE(frame.draws);
    EXPECT_GE(frame.end, before);
    EXPECT_LE(frame.end, after);
    // The length is exact even though the end moves with the clock, so both ends must come from
    // one reading of the time.
    EXPECT_EQ(frame.start.msecsTo(frame.end), 60000);
}

// Both layouts draw the same series over the same window and differ in grouping: Stacked gives two
// charts of one series, Combined gives one chart of two series.
TEST_F(PanelPageModels, StackedAndCombinedLayoutsDrawEveryQuantityInOneWindow)
{
    const PanelCoreFamily family = twoQuantities();
    MeasuringPanelBase core(family, dcDevice());
    core.start();
    core.acceptReading(reading(0, 1000000));
    core.acceptReading(reading(4, 2000000, 1000000));
    struct Case {
        PanelChartModel::Layout layout;
        QList<QStringList> charts;
    };
    const QString v = tr_("voltage");
    const QString c = tr_("current");
    for (const Case& k :
        { Case { PanelChartModel::Layout::Stacked,
              { QStringList { v + QStringLiteral(":2") }, QStringList { c + QStringLiteral(":1") } } },
            Case { PanelChartModel::Layout::Combined,
                { QStringList { v + QStringLiteral(":2"), c + QStringLiteral(":1") } } } }) {
        PanelChartModel chart(core, k.layout);
        // The choice is made on purpose before the frame is taken, so that the channel of 0 below
        // shows it has no effect in these layouts.
        chart.selectChannel(1); // no toggle: the choice changes nothing drawn
        const PanelChartModel::Frame frame = chart.frame();
        QList<QStringList> names;
        for (const auto& one : frame.charts)
            names << namesOf(one);
        EXPECT_EQ(names, k.charts) << int(k.layout);
        EXPECT_EQ(frame.channel, 0);
        // The start comes from voltage. The current has a point at second 4 alone, so a window
        // taken from it would start there.
        EXPECT_EQ(frame.start, kT0);
        EXPECT_EQ(frame.end, kT0.addSecs(4));
    }
}

// Follows the point cache through its life: built on a redraw, kept while nothing arrives, rebuilt
// after a reading, made stale by a trim and dropped with the data.
TEST_F(PanelPageModels, TheCacheIsRebuiltAfterAReadingOrATrimOnly)
{
    const PanelCoreFamily family = twoQuantities();
    MeasuringPanelBase core(family, dcDevice());
    core.start();
    PanelChartModel chart(core, PanelChartModel::Layout::Toggle);
    core.acceptReading(reading(0, 1000000));
    chart.noteRedraw();
    ASSERT_TRUE(chart.cache().valid);
    EXPECT_EQ(chart.cache().length, 1);
    // A redraw with no reading since keeps the cache it made.
    const QList<int> positions = chart.cache().positions;
    chart.noteRedraw();
    // Equal data pointers show that the list was not rebuilt. The local copy shares the old
    // storage and keeps it alive, so a new list could not turn up at the same address by chance.
    EXPECT_EQ(chart.cache().positions.constData(), positions.constData());
    core.acceptReading(reading(1, 1000000));
    chart.noteRedraw();
    EXPECT_EQ(chart.cache().length, 2);

    // Past the buffer's bound the trim makes the cache stale at once.
    for (int i = 2; i <= family.buffer.max; ++i)
        core.acceptReading(reading(i, 1000000));
    ASSERT_TRUE(core.trimmedSinceLastRedraw());
    // Positions found before the trim no longer match the shortened buffer, so the cache must
    // become invalid here, without waiting for the next redraw.
    chart.noteStateChanged();
    EXPECT_FALSE(chart.cache().valid);
    // Asking for a frame rebuilds an invalid cache by itself; no noteRedraw is needed first.
    chart.frame();
    EXPECT_TRUE(chart.cache().valid);
    EXPECT_EQ(chart.cache().length, family.buffer.keep);

    // A clear: the cache goes with the data.
    core.clearLocalData();
    // The frame is requested before the cache is checked, which shows that an empty buffer does
    // not cause a new cache to be built.
    EXPECT_FALSE(chart.frame().hasReadings);
    EXPECT_FALSE(chart.cache().valid);
}

// Counts the reset signal: none for readings in the same gear, one when the gear changes from 3 to
// 4, and one more for an explicit request.
TEST_F(PanelPageModels, TheWindowStartsAfreshOnANewGearAndOnRequest)
{
    const PanelCoreFamily family = gearFixture();
    MeasuringPanelBase core(family, dcDevice(QStringLiteral("H4A0000001")));
    core.start();
    PanelChartModel chart(core, PanelChartModel::Layout::Toggle);
    QSignalSpy resets(&chart, &PanelChartModel::windowReset);
    core.acceptReading(gearReading("H4A0000001", 3, 1));
    core.acceptReading(gearReading("H4A0000001", 3, 2));
    EXPECT_EQ(resets.count(), 0);
    core.acceptReading(gearReading("H4A0000001", 4, 3)); // another gear empties the buffer
    EXPECT_EQ(resets.count(), 1);
    chart.startAfresh();
    EXPECT_EQ(resets.count(), 2);
    // One entry is left because the gear change dropped the first two; startAfresh resets the view
    // and leaves the data alone.
    EXPECT_EQ(core.measurements().size(), 1u); // the buffer stays
}

// Runs the flow from start() to answer() for each case. start() either refuses, marks at once or
// asks for a note, and the marking state must be over at the end whichever way it went.
TEST_F(PanelPageModels, TheMarkFlowAsksForANoteUnlessTheSettingsMarkWithoutOne)
{
    const PanelCoreFamily family = twoQuantities();
    struct Case {
        const char* name;
        bool readings;
        bool withoutNote;
        // No value means the dialog was cancelled and nothing is marked; an empty text still marks
        // the entry, but stores no note.
        std::optional<QString> answer;
        PanelMarkModel::Step step;
        bool marked;
        std::optional<QString> note;
    };
    const QList<Case> cases {
        { "empty buffer", false, false, std::nullopt, PanelMarkModel::Step::Refused, false, std::nullopt },
        { "without a note", true, true, std::nullopt, PanelMarkModel::Step::Marked, true, std::nullopt },
        { "note given", true, false, QStringLiteral("peak"), PanelMarkModel::Step::AskNote, true,
            QStringLiteral("peak") },
        { "empty note", true, false, QString(), PanelMarkModel::Step::AskNote, true, std::nullopt },
        { "cancelled", true, false, std::nullopt, PanelMarkModel::Step::AskNote, false, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own core, so marks, settings and readings do not carry over.
        MeasuringPanelBase core(family, dcDevice());
        core.start();
        DeviceSettings s = core.settings();
        s.markWithoutNote = c.withoutNote;
        core.setSettings(s);
        if (c.readings) {
            core.acceptReading(reading(0, 1000000));
            // The second reading is the one to be marked; the first is there to show that older
            // entries are left alone.
            core.acceptReading(reading(1, 2500000));
        }
        PanelMarkModel mark(core);
        QSignalSpy asking(&mark, &PanelMarkModel::askingChanged);
        ASSERT_EQ(mark.start(), c.step);
        if (c.step == PanelMarkModel::Step::AskNote) {
            EXPECT_TRUE(mark.isAsking());
            EXPECT_TRUE(core.isMarking()); // readings wait while the note is asked
            EXPECT_EQ(mark.noteLines(), QStringList { QStringLiteral("V 2.500") });
            EXPECT_EQ(mark.titleKey(), QStringLiteral("mark_measurement_value"));
            EXPECT_FALSE(mark.multiLineNote());
            mark.answer(c.answer);
            mark.answer(QStringLiteral("twice")); // a second answer is not taken
            // One signal when asking begins and one when the first answer ends it. The second
            // answer adds none, and the note checked below is still the first one.
            EXPECT_EQ(asking.count(), 2);
        }
        EXPECT_FALSE(mark.isAsking());
        EXPECT_FALSE(core.isMarking());
        if (!c.readings) {
            EXPECT_TRUE(toasts.texts().contains(tr_("no_measurement_data")));
            continue;
        }
        EXPECT_EQ(core.measurements().back().isMarked, c.marked);
        EXPECT_EQ(core.measurements().back().note, c.note);
        EXPECT_FALSE(core.measurements().front().isMarked);
    }
}

// Takes the export frame through its outcomes in turn: no device, no data, ready with all rows,
// ready with marked rows alone, and failed.
TEST_F(PanelPageModels, TheExportFrameWritesTheRowsTheSettingsListOldestFirst)
{
    // Not const, because a column is added later while the core exists. The core must see that
    // change, so it works on this object, which has to outlive it.
    PanelCoreFamily family = twoQuantities();
    const QDateTime at(QDate(2026, 3, 4), QTime(10, 20, 30));

    // This core has no readings either, so the NoDevice outcome shows that the device is checked
    // before the data.
    MeasuringPanelBase nobody(family, std::nullopt);
    EXPECT_EQ(PanelExportFrame::of(nobody, at).outcome, PanelExportFrame::Outcome::NoDevice);

    MeasuringPanelBase core(family, dcDevice());
    core.start();
    EXPECT_EQ(PanelExportFrame::of(core, at).outcome, PanelExportFrame::Outcome::NoData);
    core.acceptReading(reading(0, 1000000));
    core.acceptReading(reading(1, 2000000));
    core.acceptReading(reading(2, 3000000));

    PanelExportFrame frame = PanelExportFrame::of(core, at);
    ASSERT_EQ(frame.outcome, PanelExportFrame::Outcome::Ready);
    EXPECT_EQ(frame.deviceId, QStringLiteral("D4A0000001"));
    // The name is the device id and the time passed in: 10:20:30 on 4 March 2026 becomes
    // 20260304_102030.
    EXPECT_EQ(frame.fileName, QStringLiteral("D4A0000001_20260304_102030.csv"));
    ASSERT_EQ(frame.rows.size(), 3u);
    QStringList lines = frame.text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 5); // header, three rows, the empty tail after the last line feed
    // The text starts with a byte order mark ahead of the first header cell, so a comparison of
    // the header has to allow for it.
    EXPECT_TRUE(lines[0].startsWith(QChar(0xFEFF)));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("2026-03-04 10:00:00,1.000,")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("2026-03-04 10:00:02,3.000,")));
    EXPECT_TRUE(lines[4].isEmpty());

    // Only marked entries listed: only they are written.
    core.beginMark();
    // Completing the mark applies it to the newest entry, the one at second 2, which is then the
    // single row exported.
    core.completeMark(QStringLiteral("top"));
    DeviceSettings s = core.settings();
    s.listOnlyMarked = true;
    core.setSettings(s);
    frame = PanelExportFrame::of(core, at);
    ASSERT_EQ(frame.outcome, PanelExportFrame::Outcome::Ready);
    ASSERT_EQ(frame.rows.size(), 1u);
    EXPECT_EQ(frame.rows.front().note, QStringLiteral("top"));
    // One line feed ends the header and one ends the single row.
    EXPECT_EQ(frame.text.count(QLatin1Char('\n')), 2);
    s.listOnlyMarked = false;
    core.setSettings(s);

    // A column that cannot be written: the family's failure text and the reason.
    family.csvColumns.append(PanelCsvColumn {
        QStringLiteral("broken"), {}, {}, [](const MarkedMeasurement&, const DeviceModel&) -> QString {
            // The exception does not leave PanelExportFrame::of: it becomes the Failed outcome,
            // its message is appended to the family's failure text, and no partly written text is
            // returned.
            throw std::runtime_error("bad cell");
        } });
    family.exportFailKey = QStringLiteral("update_failed");
    frame = PanelExportFrame::of(core, at);
    EXPECT_EQ(frame.outcome, PanelExportFrame::Outcome::Failed);
    EXPECT_EQ(frame.error, tr_("update_failed") + QStringLiteral(": bad cell"));
    EXPECT_TRUE(frame.text.isEmpty());
}

// The save as a value: each outcome with the error a view shows, the file
// written byte for byte under the frame's name in the device's folder, and
// a folder that cannot be made reported rather than taken for a save.
TEST_F(PanelPageModels, TheExportFlowSavesTheFrameAndReportsEachOutcome)
{
    using Outcome = PanelExportResult::Outcome;
    PanelCoreFamily family = twoQuantities();
    const QDateTime at(QDate(2026, 3, 4), QTime(10, 20, 30));
    QTemporaryDir docs;
    ASSERT_TRUE(docs.isValid());
    const FileService files(docs.path());

    MeasuringPanelBase nobody(family, std::nullopt);
    EXPECT_EQ(testsupport::runTask(PanelExportFlow::save(nobody, at, files)).outcome, Outcome::NoDevice);

    MeasuringPanelBase core(family, dcDevice());
    core.start();
    // The same folder is used for the empty save and the later good one, so the check that it is
    // still empty has to come before any reading is accepted.
    PanelExportResult r = testsupport::runTask(PanelExportFlow::save(core, at, files));
    EXPECT_EQ(r.outcome, Outcome::NoData);
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_TRUE(QDir(docs.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty())
        << "nothing to save makes no folder";

    core.acceptReading(reading(0, 1000000));
    core.acceptReading(reading(1, 2000000));
    r = testsupport::runTask(PanelExportFlow::save(core, at, files));
    ASSERT_EQ(r.outcome, Outcome::Saved);
    EXPECT_EQ(r.deviceId, QStringLiteral("D4A0000001"));
    EXPECT_EQ(r.file.fileName(), QStringLiteral("D4A0000001_20260304_102030.csv"));
    // The file lies in a folder named after the device id, which the save creates under the
    // documents folder.
    EXPECT_EQ(QFileInfo(r.file.absolutePath()).fileName(), QStringLiteral("D4A0000001"));
    QFile written(r.file.absoluteFilePath());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The buffer and the time are unchanged since the save, so building the frame again gives the
    // same text to compare with the bytes on disk.
    EXPECT_EQ(written.readAll(), PanelExportFrame::of(core, at).text.toUtf8());

    // The documents folder is a file: no device folder can be made.
    QFile blocker(docs.filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    // Opening and closing leaves an empty file at this path, and no folder can be made beneath a
    // file.
    blocker.close();
    // The temporary FileService lives until the whole statement ends, which is after runTask has
    // returned the result.
    r = testsupport::runTask(PanelExportFlow::save(core, at, FileService(blocker.fileName())));
    EXPECT_EQ(r.outcome, Outcome::SaveFailed);
    EXPECT_EQ(r.error, tr_("save_failed"));

    family.csvColumns.append(PanelCsvColumn {
        QStringLiteral("broken"), {}, {}, [](const MarkedMeasurement&, const DeviceModel&) -> QString {
            throw std::runtime_error("bad cell");
        } });
    // The usable folder is passed again, so this failure comes from building the text: Failed, as
    // opposed to SaveFailed, which is for writing it.
    r = testsupport::runTask(PanelExportFlow::save(core, at, files));
    EXPECT_EQ(r.outcome, Outcome::Failed);
    // The family sets no exportFailKey here, so the default text is used, and unlike the folder
    // failure it carries the reason.
    EXPECT_EQ(r.error, tr_("save_failed") + QStringLiteral(": bad cell"));
}

// Needs no fixture: the selection works on a plain buffer, the settings and a limit.
TEST(PanelListRowsTest, TheListShowsTheNewestRowsUpToItsLengthAndOnlyMarkedOnesWhenAsked)
{
    std::vector<MarkedMeasurement> buffer;
    // Each reading's raw value is its number, 1 for the oldest to 5 for the newest, so the values
    // returned identify the rows; 2 and 4 are marked.
    for (int i = 1; i <= 5; ++i)
        buffer.push_back(MarkedMeasurement { reading(i, i), i == 2 || i == 4, std::nullopt });
    struct Case {
        int limit;
        bool onlyMarked;
        QList<qint64> values; // newest first
    };
    // The limit counts rows after the marked filter. With a limit of 1 and marked rows only, the
    // result is 4, although the newest row, 5, is unmarked; limiting first would leave nothing. A
    // limit of 0 gives an empty list.
    for (const Case& c : { Case { 100, false, { 5, 4, 3, 2, 1 } }, Case { 3, false, { 5, 4, 3 } },
             Case { 100, true, { 4, 2 } }, Case { 1, true, { 4 } }, Case { 0, false, {} } }) {
        DeviceSettings settings;
        settings.listOnlyMarked = c.onlyMarked;
        QList<qint64> values;
        for (const MarkedMeasurement& e : PanelListRows::select(buffer, settings, c.limit))
            values << dc(*e.measurement).dcvValue;
        EXPECT_EQ(values, c.values) << c.limit << ' ' << c.onlyMarked;
    }
}

}
