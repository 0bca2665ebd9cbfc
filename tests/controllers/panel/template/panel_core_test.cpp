// The live core of the measuring-panel template without widgets or peers:
// the redraw rule, the buffer policies, the reading and parameter rules,
// marking, thinning and the series cache, and the CSV text, on the DC
// collector's logic and on the fixture descriptors.
#include "controllers/panel/test_panel_families.h"
#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/panel/families/dc/dc_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_csv.h"
#include "controllers/panel/template/panel_limits.h"
#include "controllers/panel/template/panel_series_cache.h"
#include "controllers/panel/template/panel_sign.h"
#include "controllers/panel/template/panel_thinning.h"
#include "controllers/panel/template/redraw_throttle.h"
#include "models/dc_measurements.h"
#include "models/exceed_limit.h"
#include "platform/registry.h"
#include "support/limit_channel.h"
#include "support/manual_clock.h"
#include "support/temp_storage.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "utils/families/family_catalogue.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace panel_core_test
{

using namespace paneltest;

namespace
{

using testsupport::ManualClock;

// Works without a broker: the tests hand readings and parameters straight to the core. The
// registry is reset on both sides of a test so that services made in one do not reach another.
class PanelCore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        // Toasts, CSV headers and the translated limit name "Voltage" are looked up in the current
        // language, so the texts expected below need this one.
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    }
    void TearDown() override { Registry::resetInstance(); }

    testsupport::TempStorage storage;
    testsupport::ToastRecorder toasts;
};

// The cast is unchecked: valid only for entries made by gearReading, as is the one in valueOf.
qint64 gearOf(const MarkedMeasurement& e)
{
    return static_cast<const MultimeterNoLcdMeasurement&>(*e.measurement).gear;
}
qint64 valueOf(const MarkedMeasurement& e)
{
    return static_cast<const MultimeterNoLcdMeasurement&>(*e.measurement).rawValue;
}

}

TEST_F(PanelCore, ThrottleRedrawsAtOnceThenOncePerSecondWithATrailingRedraw)
{
    // The time starts at 100000 and the lambda subtracts it, so the lists below hold milliseconds
    // since the test began. The variable is declared before the throttle because the clock inside
    // the throttle reads it through a pointer.
    qint64 now = 100000;
    RedrawThrottle throttle(1000);
    // The throttle owns the clock after setClock; the raw pointer stays usable to move time on as
    // long as the throttle lives.
    auto clockOwner = std::make_unique<ManualClock>(&now);
    ManualClock* clock = clockOwner.get();
    throttle.setClock(std::move(clockOwner));
    QList<qint64> redraws;
    QObject::connect(&throttle, &RedrawThrottle::redraw, [&] { redraws << now - 100000; });

    // A burst of readings 100 ms apart for 2.5 s.
    for (qint64 t = 0; t <= 2500; t += 100) {
        clock->advanceTo(100000 + t);
        throttle.request();
    }
    // The requests in between collapse into one pending redraw, due 1000 ms after the last one
    // drawn. At 1000 and 2000 that redraw falls due at the very moment another reading arrives,
    // and there is still one redraw, not two.
    EXPECT_EQ(redraws, (QList<qint64> { 0, 1000, 2000 }));
    // After the burst the last reading is drawn one second after the previous redraw.
    ASSERT_TRUE(throttle.hasPending());
    // The last redraw was at 2000, so the reading of 2500 is drawn at 3000, counted from the
    // redraw and not from the reading.
    EXPECT_EQ(clock->due() - 100000, 3000);
    // One long step across the due time: the redraw is recorded at 3000, not 5000, so the manual
    // clock stops at the due time while it fires.
    clock->advanceTo(100000 + 5000);
    EXPECT_EQ(redraws, (QList<qint64> { 0, 1000, 2000, 3000 }));
    EXPECT_FALSE(throttle.hasPending());
    // A reading a second or more after the last redraw redraws at once.
    throttle.request();
    // 5000 lies 2000 ms after the redraw at 3000, which is more than the gap, so nothing is left
    // pending.
    EXPECT_EQ(redraws.last(), 5000);
    throttle.stop();
    EXPECT_FALSE(throttle.hasPending());
}

TEST_F(PanelCore, DebounceRedrawsOnlyAGapAfterTheLastOfCloseReadings)
{
    qint64 now = 100000;
    RedrawThrottle debounce(100, RedrawThrottle::Mode::Debounce);
    auto clockOwner = std::make_unique<ManualClock>(&now);
    ManualClock* clock = clockOwner.get();
    debounce.setClock(std::move(clockOwner));
    QList<qint64> redraws;
    QObject::connect(&debounce, &RedrawThrottle::redraw, [&] { redraws << now - 100000; });

    // Even the first reading waits; readings 50 ms apart for a second
    // (99 ms apart at the end) postpone the redraw.
    debounce.request();
    EXPECT_TRUE(redraws.isEmpty());
    for (qint64 t = 50; t <= 1000; t += 50) {
        clock->advanceTo(100000 + t);
        debounce.request();
    }
    // The request at 1000 would have been drawn at 1100. This one arrives 1 ms before that and
    // moves the due time to 1199, so 1198 below must still be silent.
    clock->advanceTo(100000 + 1099);
    debounce.request();
    EXPECT_TRUE(redraws.isEmpty());
    // One redraw 100 ms after the last, none after it.
    clock->advanceTo(100000 + 1198);
    EXPECT_TRUE(redraws.isEmpty());
    clock->advanceTo(100000 + 5000);
    EXPECT_EQ(redraws, (QList<qint64> { 1199 }));
    EXPECT_FALSE(debounce.hasPending());
    // A reading after a pause waits its 100 ms too; stop() drops it.
    debounce.request();
    EXPECT_TRUE(debounce.hasPending());
    // The dropped redraw was due at 5100; moving on to 6000 shows that it does not come after all.
    debounce.stop();
    clock->advanceTo(100000 + 6000);
    EXPECT_EQ(redraws.size(), 1);
}

// The page set's rules run the core: the phone's drops its oldest entry at
// the 1001st reading and redraws only 100 ms after readings that came closer
// together; the desktop's keeps all 1001 and redraws once a second from the
// first reading on, with a trailing redraw.
TEST_F(PanelCore, EachPageSetsCoreBoundsItsBufferAndPacesItsRedrawByItsRules)
{
    struct Case {
        PanelPlatform platform;
        size_t length;
        qint64 oldest;
        QList<qint64> redrawsDuring; // while readings come every 50 ms
        QList<qint64> redrawsAfter;
    };
    // The 1001 readings arrive at 0, 50, ... 50000 ms, so a redraw a second gives 51 entries, from
    // 0 to 50000.
    QList<qint64> everySecond;
    for (qint64 t = 0; t <= 50000; t += 1000)
        everySecond << t;
    // On the desktop the redraw pending for 50000 fires as the clock moves there, before the last
    // reading is handed in; that reading therefore needs its own at 51000. On the phone the 50 ms
    // spacing keeps pushing the 100 ms gap ahead, so nothing is drawn until 50000 + 100.
    const QList<Case> cases {
        // The last reading's trailing redraw a second after the previous one.
        { PanelPlatform::Desktop, 1001, 0, everySecond, everySecond + QList<qint64> { 51000 } },
        { PanelPlatform::Mobile, 1000, 1, {}, { 50100 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platform == PanelPlatform::Mobile ? "mobile" : "desktop");
        qint64 now = 100000;
        MeasuringPanelBase core(DCCollect::coreFamily(), dcDevice(), c.platform);
        EXPECT_TRUE(core.rules() == DCCollect::coreFamily().rules(c.platform));
        auto clockOwner = std::make_unique<ManualClock>(&now);
        ManualClock* clock = clockOwner.get();
        // The manual clock has to be in place before the first reading, or the pace would be
        // measured on another clock.
        core.throttle().setClock(std::move(clockOwner));
        QList<qint64> redraws;
        QObject::connect(&core, &MeasuringPanelBase::redraw, [&] { redraws << now - 100000; });
        core.start();
        // The raw voltage equals the reading's index, so the front and back values tell which
        // readings the buffer has kept.
        for (int i = 0; i <= 1000; ++i) {
            clock->advanceTo(100000 + i * 50);
            core.acceptReading(dcReading("D4A0000001", i, 0, 0));
        }
        ASSERT_EQ(core.measurements().size(), c.length);
        const auto volts = [](const MarkedMeasurement& e) {
            return static_cast<const DCVoltageCurrentMeasurement&>(*e.measurement).dcvValue;
        };
        EXPECT_EQ(volts(core.measurements().front()), c.oldest);
        EXPECT_EQ(volts(core.measurements().back()), 1000);
        EXPECT_EQ(redraws, c.redrawsDuring);
        // Far enough past the last due time for a surplus redraw to show up in the list.
        clock->advanceTo(100000 + 60000);
        EXPECT_EQ(redraws, c.redrawsAfter);
        EXPECT_FALSE(core.throttle().hasPending());
    }
}

TEST_F(PanelCore, BufferKeepsTheNewest1500AfterThe2001stReading)
{
    MeasuringPanelBase core(DCCollect::coreFamily(), dcDevice());
    core.start();
    for (int i = 0; i < 2001; ++i)
        core.acceptReading(dcReading("D4A0000001", i, 0, 0));
    // On overflow the buffer is not cut back by one entry but down to 1500, so the oldest left is
    // number 2001 - 1500 = 501.
    ASSERT_EQ(core.measurements().size(), 1500u);
    EXPECT_EQ(
        static_cast<const DCVoltageCurrentMeasurement&>(*core.measurements().front().measurement).dcvValue,
        501);
    EXPECT_EQ(
        static_cast<const DCVoltageCurrentMeasurement&>(*core.measurements().back().measurement).dcvValue,
        2000);
    // The trim came with the very last reading and no redraw has followed it, so the flag is still
    // set.
    EXPECT_TRUE(core.trimmedSinceLastRedraw());
    // Counts the readings taken, not those held: the 501 trimmed away are included, and clearing
    // the buffer leaves the number alone.
    EXPECT_EQ(core.receivedCount(), 2001);
    core.clearLocalData();
    EXPECT_TRUE(core.measurements().empty());
    core.acceptReading(dcReading("D4A0000001", 7, 0, 0));
    EXPECT_EQ(core.measurements().size(), 1u);
    EXPECT_EQ(core.receivedCount(), 2002); // never reset
}

// A reading counts as received only once it has passed all the filters, so the total at the end
// also shows which ones were turned away.
TEST_F(PanelCore, ReadingsAreDroppedWhilePausedOrMarkingOrOfAnotherFamily)
{
    MeasuringPanelBase core(DCCollect::coreFamily(), dcDevice());
    core.start();
    core.acceptReading(dcReading("D4A0000001", 1, 0, 0));
    core.togglePause();
    core.acceptReading(dcReading("D4A0000001", 2, 0, 0));
    EXPECT_EQ(core.measurements().size(), 1u);
    core.togglePause();
    core.acceptReading(dcReading("D4A0000001", 3, 0, 0));
    EXPECT_EQ(core.measurements().size(), 2u);

    // This family stops its intake while a mark is being made, so the entry to be marked stays the
    // newest. The gear fixture further down keeps taking readings and needs another way to find
    // its entry.
    ASSERT_EQ(core.beginMark(), MeasuringPanelBase::MarkStart::Started);
    EXPECT_TRUE(core.isMarking());
    core.acceptReading(dcReading("D4A0000001", 4, 0, 0));
    EXPECT_EQ(core.measurements().size(), 2u);
    core.completeMark(std::nullopt); // the dialog was cancelled: nothing marked
    EXPECT_FALSE(core.isMarking());
    EXPECT_FALSE(core.measurements().back().isMarked);
    core.acceptReading(dcReading("D4A0000001", 5, 0, 0));
    EXPECT_EQ(core.measurements().size(), 3u);

    // Same device id but another measurement class: the class decides, so a later cast to the DC
    // type stays valid for whatever is in the buffer.
    core.acceptReading(std::make_shared<SingleVoltageMeasurement>(
        "D4A0000001", QDateTime::currentDateTime(), SingleVoltageFields { 5 }));
    EXPECT_EQ(core.measurements().size(), 3u);
    // Readings 1, 3 and 5; the one during the pause, the one during marking and the foreign one
    // are not counted.
    EXPECT_EQ(core.receivedCount(), 3);

    core.clearLocalData();
    // With nothing to mark the core shows the toast itself and does not enter the marking state,
    // so no completeMark is needed to leave it.
    EXPECT_EQ(core.beginMark(), MeasuringPanelBase::MarkStart::EmptyBuffer);
    EXPECT_TRUE(toasts.texts().contains("No measurement data"));
    EXPECT_FALSE(core.isMarking());
}

TEST_F(PanelCore, IntervalReportsInTenthsAndOnlyWholeNumbers)
{
    MeasuringPanelBase core(DCCollect::coreFamily(), dcDevice());
    core.start();
    EXPECT_FALSE(core.samplingIntervalReceived());
    // The device reports tenths of a second: 10 is 1.0 s and 5 is 0.5 s.
    core.acceptParameter({ { "type", "acquisitionFrequency" }, { "frequency", 10 } });
    EXPECT_DOUBLE_EQ(core.samplingInterval(), 1.0);
    EXPECT_TRUE(core.samplingIntervalReceived());
    core.acceptParameter({ { "type", "acquisitionFrequency" }, { "frequency", 5 } });
    EXPECT_DOUBLE_EQ(core.samplingInterval(), 0.5);
    // Three messages that must change nothing: a fractional number, a number given as text, and a
    // whole number in the answer to the set command, which is not a report. The interval stays at
    // the 0.5 of the last valid one.
    core.acceptParameter({ { "type", "acquisitionFrequency" }, { "frequency", 2.5 } });
    core.acceptParameter({ { "type", "acquisitionFrequency" }, { "frequency", "30" } });
    core.acceptParameter({ { "type", "setAcquisitionFrequencyResult" }, { "frequency", 30 } });
    EXPECT_DOUBLE_EQ(core.samplingInterval(), 0.5);
    // The sheet's confirmed value leaves the "received" flag as it is.
    MeasuringPanelBase fresh(DCCollect::coreFamily(), dcDevice());
    fresh.start();
    fresh.setSamplingInterval(3.0);
    EXPECT_DOUBLE_EQ(fresh.samplingInterval(), 3.0);
    EXPECT_FALSE(fresh.samplingIntervalReceived());
}

TEST_F(PanelCore, ChartThinningTakesExactly500SamplesPaddedWithTheNewest)
{
    struct Case {
        int n, step, distinct;
    };
    const PanelThinning padded500 { 500, true };
    // The step is n / 500 rounded up, and the samples are 0, step, 2 * step and so on below n. For
    // 1001 the step is 3, giving 334 samples up to 999; the remaining 166 places repeat index
    // 1000. For 501 the step is 2, with 251 samples and 249 repeats of 500.
    for (const Case c : { Case { 501, 2, 251 }, Case { 1001, 3, 334 }, Case { 2000, 4, 500 } }) {
        const QList<int> idx = thinIndices(c.n, padded500);
        ASSERT_EQ(idx.size(), 500) << c.n;
        for (int i = 0; i < c.distinct; ++i)
            ASSERT_EQ(idx[i], i * c.step) << c.n;
        for (int i = c.distinct; i < 500; ++i)
            ASSERT_EQ(idx[i], c.n - 1) << c.n;
    }
    EXPECT_EQ(thinIndices(2000, padded500).last(), 1996); // the three newest stay undrawn
    // A buffer no longer than the limit is returned whole and is not padded to 500.
    EXPECT_EQ(thinIndices(3, padded500), (QList<int> { 0, 1, 2 }));
    // Without padding the list ends after the distinct samples, here 0 to 500 in steps of 2.
    EXPECT_EQ(thinIndices(501, PanelThinning { 500, false }).size(), 251);
}

TEST_F(PanelCore, CsvTextMatchesTheGoldenFile)
{
    // The name and the notes hold what CSV has to quote: a comma, double quotes and a line break.
    // The values cover a negative number, zeros, the smallest raw step and one just below a full
    // ampere.
    DeviceModel device = dcDevice(QStringLiteral("D5A0000009"), QStringLiteral("Line 3, \"south\""));
    // A fixed time, since the timestamps are part of the compared text.
    const QDateTime t(QDate(2026, 3, 14), QTime(9, 26, 53));
    std::vector<MarkedMeasurement> entries {
        { dcReading("D5A0000009", 12345600, 50000000, 1500000000, t), false, std::nullopt },
        { dcReading("D5A0000009", -1000, 1, 999999999, t.addSecs(1)), true, QStringLiteral("a,b") },
        { dcReading("D5A0000009", 0, 0, 0, t.addSecs(2)), true, QStringLiteral("say \"hi\"\nthen go") },
        { dcReading("D5A0000009", 5000000, 2000000, 0, t.addSecs(3)), true, QStringLiteral("plain") },
    };
    const QString text = PanelCsv::build(DCCollect::coreFamily(), entries, device);
    QFile golden(
        QStringLiteral(CORVANE_TEST_SOURCE_DIR "/tests/views/desktop/panels/data/dc_panel_export.csv"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << golden.fileName().toStdString();
    // Compared as bytes, with the file opened without text translation: its encoding, byte order
    // mark and line ends all count, so an editor that changes them breaks the test.
    EXPECT_EQ(text.toUtf8(), golden.readAll());
}

TEST_F(PanelCore, BufferTrimsToTheNewestOrDropsTheOldestByPolicy)
{
    struct Case {
        PanelBufferPolicy::Overflow overflow;
        size_t length;
        qint64 oldest;
    };
    for (const Case c : { Case { PanelBufferPolicy::Overflow::Trim, 1500, 501 },
             Case { PanelBufferPolicy::Overflow::DropOldest, 2000, 1 } }) {
        // A copy of the fixture with just the overflow rule changed. It is declared before the
        // core, so it outlives it.
        PanelCoreFamily family = gearFixture();
        family.buffer.overflow = c.overflow;
        MeasuringPanelBase core(family, dcDevice(QStringLiteral("H4A0000001")));
        core.start();
        // The gear stays at 3 throughout, because a new gear would empty the buffer and hide the
        // overflow. The raw value is the index: trimming leaves 501 to 2000, dropping the oldest
        // leaves 1 to 2000.
        for (int i = 0; i < 2001; ++i)
            core.acceptReading(gearReading("H4A0000001", 3, i));
        ASSERT_EQ(core.measurements().size(), c.length);
        EXPECT_EQ(valueOf(core.measurements().front()), c.oldest);
        EXPECT_EQ(valueOf(core.measurements().back()), 2000);
        EXPECT_EQ(core.receivedCount(), 2001);
    }
}

TEST_F(PanelCore, ANewGearEmptiesTheBufferAndRedrawsAtOnce)
{
    const PanelCoreFamily family = gearFixture();
    MeasuringPanelBase core(family, dcDevice(QStringLiteral("H4A0000001")));
    core.start();
    QSignalSpy resets(&core, &MeasuringPanelBase::bufferReset);
    QSignalSpy redraws(&core, &MeasuringPanelBase::redraw);
    for (int i = 0; i < 5; ++i)
        core.acceptReading(gearReading("H4A0000001", 3, i));
    // The first gear seen is not a change, so the first reading raises no reset.
    EXPECT_EQ(resets.count(), 0);
    // This core runs on the real clock, so how many redraws the five readings cause is not fixed;
    // the check below compares against the count so far.
    const int throttled = int(redraws.count());
    core.acceptReading(gearReading("H4A0000001", 5, 100));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(redraws.count(), throttled + 1); // not held back by the throttle
    ASSERT_EQ(core.measurements().size(), 1u);
    EXPECT_EQ(gearOf(core.measurements().front()), 5);
    core.acceptReading(gearReading("H4A0000001", 5, 101));
    EXPECT_EQ(core.measurements().size(), 2u);
    EXPECT_EQ(resets.count(), 1);
    // After a clear the next gear starts a buffer without a reset.
    core.clearLocalData();
    // Gear 7 follows gear 5, but with an empty buffer there is no old gear to compare with and
    // nothing to discard.
    core.acceptReading(gearReading("H4A0000001", 7, 1));
    EXPECT_EQ(resets.count(), 1);
    // Five of gear 3, two of gear 5 and one of gear 7; neither the reset nor the clear takes any
    // off.
    EXPECT_EQ(core.receivedCount(), 8);
}

TEST_F(PanelCore, TheRedrawPaceStartsAgainWithTheNewGear)
{
    const PanelCoreFamily family = gearFixture();
    MeasuringPanelBase core(family, dcDevice(QStringLiteral("H4A0000001")));
    qint64 now = 100000;
    auto owner = std::make_unique<ManualClock>(&now);
    ManualClock* clock = owner.get();
    core.throttle().setClock(std::move(owner));
    QList<qint64> redraws;
    QObject::connect(&core, &MeasuringPanelBase::redraw, [&] { redraws << now - 100000; });
    core.acceptReading(gearReading("H4A0000001", 3, 1));
    clock->advanceTo(101200);
    core.acceptReading(gearReading("H4A0000001", 3, 2));
    clock->advanceTo(101500);
    core.acceptReading(gearReading("H4A0000001", 5, 3)); // at once, and counted as the last redraw
    EXPECT_EQ(redraws, (QList<qint64> { 0, 1200, 1500 }));
    clock->advanceTo(102300);
    // This is what tells the two rules apart: counted from the ordinary redraw at 1200 the gap
    // would be 1100 ms and the redraw immediate, but counted from the reset at 1500 it is 800 ms,
    // so it waits until 2500.
    core.acceptReading(gearReading("H4A0000001", 5, 4)); // 800 ms after the reset: trailing
    EXPECT_EQ(redraws.size(), 3);
    ASSERT_TRUE(core.throttle().hasPending());
    EXPECT_EQ(clock->due(), 102500);
}

TEST_F(PanelCore, MarkingWithIntakeMarksTheEntryShownInItsDialog)
{
    const PanelCoreFamily family = gearFixture();
    MeasuringPanelBase core(family, dcDevice(QStringLiteral("H4A0000001")));
    core.start();
    core.acceptReading(gearReading("H4A0000001", 3, 1));
    ASSERT_EQ(core.beginMark(), MeasuringPanelBase::MarkStart::Started);
    // The target is kept as the measurement itself, not as a position or as "the newest", since
    // entries may come and go while the dialog is open.
    const MeasurementPtr shown = core.markTarget();
    core.acceptReading(gearReading("H4A0000001", 3, 2)); // taken while the dialog is open
    ASSERT_EQ(core.measurements().size(), 2u);
    core.completeMark(QStringLiteral("peak"));
    // The note goes to the entry found by that measurement, the older of the two, although a newer
    // one has arrived meanwhile.
    EXPECT_TRUE(core.measurements().front().isMarked);
    EXPECT_EQ(core.measurements().front().measurement, shown);
    EXPECT_EQ(core.measurements().front().note, QStringLiteral("peak"));
    EXPECT_FALSE(core.measurements().back().isMarked);

    // The shown entry left the buffer (a new gear) before the note came: nothing is marked.
    ASSERT_EQ(core.beginMark(), MeasuringPanelBase::MarkStart::Started);
    // Gear 4 empties the buffer, and the new entry now stands at the front. Marking by position
    // would put the note on it.
    core.acceptReading(gearReading("H4A0000001", 4, 3));
    core.completeMark(QStringLiteral("late"));
    ASSERT_EQ(core.measurements().size(), 1u);
    EXPECT_FALSE(core.measurements().front().isMarked);
    // Finishing a mark lets go of the target even when nothing was marked.
    EXPECT_EQ(core.markTarget(), nullptr);
}

TEST_F(PanelCore, ThreeSeriesKeepTheirAbsentValuesAsEmptyFixedSlots)
{
    const PanelCoreFamily family = threePhaseFixture();
    std::vector<MarkedMeasurement> buffer;
    // Odd readings carry one temperature of 25.0, even ones none, and entry 10 is marked. Ten is a
    // multiple of the step 5, so the marked entry is among the sampled ones.
    for (int i = 0; i < 1000; ++i)
        buffer.push_back(
            { threePhaseReading("A8A0000001", 2300 + i, i % 2 ? std::optional<qint64>(250) : std::nullopt),
                i == 10, std::nullopt });
    PanelSeriesCache cache;
    cache.rebuild(family, buffer);
    ASSERT_EQ(cache.positions.size(), 200);
    EXPECT_EQ(cache.positions[1], 5); // step ceil(1000 / 200)
    // Two groups of three in one flat list: series 0 to 2 are the voltages and 3 to 5 the
    // temperatures, which is what the start indexes 0 and 3 say.
    ASSERT_EQ(cache.series.size(), 6);
    EXPECT_EQ(cache.groupStart, (QList<int> { 0, 3 }));
    const auto temperatures = cache.group(1);
    ASSERT_EQ(temperatures.size(), 3);
    for (const auto& list : cache.series)
        ASSERT_EQ(list.size(), 200); // one slot per position, present or not
    // Phase A has no sensor: every slot empty. Phase B: only odd readings have
    // one, and every sampled position (multiples of 5) alternates.
    EXPECT_TRUE(
        std::all_of(temperatures[0].begin(), temperatures[0].end(), [](auto& p) { return p.absent; }));
    // Slot 0 is reading 0, even and so without a temperature; slot 1 is reading 5, odd, with the
    // raw 250 shown as 25.0.
    EXPECT_TRUE(temperatures[1][0].absent);
    EXPECT_FALSE(temperatures[1][1].absent);
    EXPECT_DOUBLE_EQ(temperatures[1][1].value, 25.0);
    // Slot 2 is reading 10: the raw value 2310, plus the 1 that sets the second series apart, in
    // tenths gives 231.1.
    EXPECT_EQ(cache.series[1][2].value, (2300 + 10 + 1) / 10.0);
    EXPECT_TRUE(cache.series[0][2].isMarked);
    EXPECT_EQ(cache.series[0][2].seriesName, tr_("phase_a")); // translated once per rebuild

    // Without fixed slots an absent value leaves no point; the positions stay shared.
    PanelCoreFamily growable = family;
    growable.thinning.fixedSlots = false;
    cache.rebuild(growable, buffer);
    EXPECT_EQ(cache.series[0].size(), 200);
    EXPECT_EQ(cache.group(1)[0].size(), 0);
    // The odd multiples of 5 below 1000 are 5, 15, ... 995, a hundred of them. In this mode the
    // nth point of a series no longer belongs to the nth position, as it does with fixed slots.
    EXPECT_EQ(cache.group(1)[1].size(), 100);
}

TEST_F(PanelCore, ParameterHandlersFillThePageStateAndHooksRunAtOpenClearAndClose)
{
    PanelCoreFamily family = gearFixture();
    // Captured by reference and also written when the core closes, so the list is declared outside
    // the block that ends the core's life.
    QStringList hooks;
    family.afterOpen
        = [&](MeasuringPanelBase& core) { hooks << QStringLiteral("open %1").arg(core.generation()); };
    family.onClear
        = [&](MeasuringPanelBase& core) { hooks << QStringLiteral("clear %1").arg(core.generation()); };
    family.onClose
        = [&](MeasuringPanelBase& core) { hooks << QStringLiteral("close %1").arg(core.generation()); };
    {
        MeasuringPanelBase core(family, dcDevice(QStringLiteral("H4A0000001")));
        QSignalSpy changed(&core, &MeasuringPanelBase::stateChanged);
        // Parameters are taken before start() as well, and one message of the family's type gives
        // one stateChanged.
        core.acceptParameter({ { "type", "multimeterParams" }, { "gear", 4 } });
        EXPECT_EQ(core.familyState().value("gear").toInt(), 4);
        EXPECT_EQ(changed.count(), 1);
        // It carries the same key "gear", so it is the message type that keeps it out, and with no
        // change there is no signal either.
        core.acceptParameter({ { "type", "d9Params" }, { "gear", 9 } }); // not this family's
        EXPECT_EQ(core.familyState().value("gear").toInt(), 4);
        EXPECT_EQ(changed.count(), 1);
        // The interval rule stays the template's.
        core.acceptParameter({ { "type", "acquisitionFrequency" }, { "frequency", 25 } });
        EXPECT_DOUBLE_EQ(core.samplingInterval(), 2.5);
        core.start();
        // The clear raises the generation before its hook runs, which therefore sees 1; the end of
        // the block closes the core and raises it to 2. An answer asked for under generation 0 can
        // be recognised as outdated from then on.
        core.clearLocalData();
    }
    // Generations let a hook drop an answer that comes after a clear or the close.
    EXPECT_EQ(hooks, (QStringList { "open 0", "clear 1", "close 2" }));
    // Without a device nothing starts, so nothing closes either.
    hooks.clear();
    {
        MeasuringPanelBase core(family, std::nullopt);
        core.start();
    }
    EXPECT_TRUE(hooks.isEmpty());
}

// The template's frame around a family's columns, fields and copied values:
// quoting by column, a column the entries pick leaving header and rows
// alike, the sign body's id and nulls, the copy line's options.
TEST_F(PanelCore, TheTemplateFramesTheFamilysColumnsSignFieldsAndCopiedValues)
{
    PanelCoreFamily f;
    auto volts
        = [](const MeasurementModel& m) { return double(as<SinglePhaseACMeasurement>(m)->acvValue) / 1e6; };
    auto hz
        = [](const MarkedMeasurement& e) { return as<SinglePhaseACMeasurement>(*e.measurement)->freqValue; };
    // The cell reads the frequency without checking that there is one. It relies on the column's
    // condition below, which drops the column when the first entry has none.
    PanelCsvColumn frequency = PanelCsv::plain("frequency",
        [hz](const MarkedMeasurement& e, const DeviceModel&) { return QString::number(*hz(e)); });
    frequency.when
        = [hz](const std::vector<MarkedMeasurement>& entries) { return hz(entries.front()).has_value(); };
    f.csvColumns = { PanelCsv::number("voltage", QStringLiteral("(V)"), volts, 2), frequency,
        PanelCsv::deviceName(), PanelCsv::readingId(false), PanelCsv::marked(), PanelCsv::note() };
    f.signIdFromReading = true;
    f.signFields = { PanelSign::member<SinglePhaseACMeasurement>("freq", &SinglePhaseACFields::freqValue) };
    // Each field has its text, a condition on the settings, a condition on the entry, and a key. A
    // field with a key appears only if the caller names that key, as the calls to copyText below
    // show.
    f.copyLine.fields = {
        { [volts](const MarkedMeasurement& e) { return QString::number(volts(*e.measurement)); },
            [](const DeviceSettings& s) { return s.showVoltage; } },
        { [hz](const MarkedMeasurement& e) { return QString::number(*hz(e)) + QStringLiteral("Hz"); }, {},
            [hz](const MarkedMeasurement& e) { return hz(e).has_value(); }, QStringLiteral("frequency") }
    };

    const DeviceModel device = dcDevice(QStringLiteral("A6A0000001"), QStringLiteral("Hall, \"east\""));
    // The readings' id ends in 2 and the device's in 1, so the expected texts show which of the
    // two is used where.
    const MarkedMeasurement plain { singlePhaseReading("A6A0000002", 230125000, std::nullopt), false,
        QStringLiteral("a,b") };
    const MarkedMeasurement withHz { singlePhaseReading("A6A0000002", 231000000, 5000), true, std::nullopt };
    const QString header = tr_("voltage") + "(V)," + tr_("device_name") + "," + tr_("device_id") + ","
        + tr_("is_marked") + "," + tr_("device_remarks");
    // The first entry has no frequency, so the column is missing from the header and from both
    // rows, although the second entry has one. 230.125 V is written with two decimals as 230.13,
    // and the quotes inside the device name are doubled.
    EXPECT_EQ(PanelCsv::build(f, { plain, withHz }, device),
        QString(QChar(0xFEFF)) + header + "\n230.13,\"Hall, \"\"east\"\"\",A6A0000002," + tr_("no")
            + ",\"a,b\"\n231.00,\"Hall, \"\"east\"\"\",A6A0000002," + tr_("yes") + ",\n");
    // Given a list whose first entry has a frequency, the same reading gets its frequency cell
    // back.
    EXPECT_EQ(f.csvRow(withHz, device, { withHz }).left(11), QStringLiteral("231.00,5000"));

    // The id comes from the reading and not from the device id passed in, and the missing
    // frequency is written as null rather than left out.
    EXPECT_EQ(QString::fromStdString(f.signBody(device.deviceId, *plain.measurement, "n").dump()),
        R"({"device_id":"A6A0000002","freq":null,"sign":"n"})");

    DeviceSettings hidden;
    hidden.showVoltage = false;
    const QString time = withHz.measurement->timestamp.toString("HH:mm:ss");
    EXPECT_EQ(f.copyText(withHz, &device, DeviceSettings(), { "frequency" }),
        time + ",Hall, \"east\"[A6A0000002],231,5000Hz,备注:");
    // Both fields go, the voltage by the setting and the frequency because its key is not named.
    // Without a device the name is empty but the reading's id still stands in its brackets.
    EXPECT_EQ(f.copyText(withHz, nullptr, hidden, {}), time + ",[A6A0000002],备注:");
    f.copyLine.deviceLast = true;
    f.copyLine.noteKey = QStringLiteral("remarks");
    // The frequency's key is named, but this reading has none, so the field is skipped without
    // leaving an empty place. The id and the name now follow the values, under translated labels.
    EXPECT_EQ(f.copyText(plain, &device, DeviceSettings(), { "frequency" }),
        plain.measurement->timestamp.toString("HH:mm:ss") + ",230.125," + tr_("device_id") + ":A6A0000002,"
            + tr_("device_name") + ":Hall, \"east\"," + tr_("remarks") + ":a,b");
    // A family without copy fields yields no text at all, not a line of just time, device and
    // note.
    f.copyLine.fields.clear();
    EXPECT_TRUE(f.copyText(plain, &device, DeviceSettings()).isEmpty());
}

TEST_F(PanelCore, CsvHeaderFollowsTheOldestExportedEntry)
{
    const PanelCoreFamily family = singlePhaseFixture();
    const DeviceModel device = dcDevice(QStringLiteral("A6A0000001"));
    std::vector<MarkedMeasurement> entries { { singlePhaseReading("A6A0000001", 230000000, std::nullopt),
                                                 false, std::nullopt },
        { singlePhaseReading("A6A0000001", 231000000, 5000), false, std::nullopt } };
    // In this fixture the oldest entry decides the header alone: the rows keep their second cell,
    // with "--" where the frequency is missing.
    EXPECT_EQ(PanelCsv::build(family, entries, device),
        QString(QChar(0xFEFF)) + "V\n230000000,--\n231000000,5000\n");
    // With that entry gone, the one carrying a frequency is the oldest and the header gains its
    // "Hz".
    entries.erase(entries.begin());
    EXPECT_EQ(PanelCsv::build(family, entries, device), QString(QChar(0xFEFF)) + "V,Hz\n231000000,5000\n");
}

TEST_F(PanelCore, PanelLimitsPairByTheNormaliserAndTheLaterChannelWins)
{
    const DeviceFamily& family = DCCollect::catalogueFamily();
    // The results come back in the order of these keys, one state per key, whatever the order or
    // number of the limit channels.
    const QStringList keys { "voltage", "current_ma", "current_a" };
    auto channel
        = [](const char* name, qint64 fun, std::optional<qint64> upper, std::optional<qint64> lower) {
              // A missing limit becomes a channel side that is switched off, with 0 as its number;
              // the checks below show that such a side reads as no limit and not as a limit of
              // zero.
              return testsupport::limitChannel(
                  name, upper.has_value(), upper.value_or(0), lower.has_value(), lower.value_or(0), fun);
          };
    ExceedLimitV2 limits;
    limits.channels = {
        channel("电压", 1, 20000000, std::nullopt), // 20 V, replaced below
        channel("current_ma", 4, std::nullopt, 60000000), // 60 mA, by its key
        channel("Voltage", 1, 12000000, 5000000), // the translated label: 12 V / 5 V
        channel("温度", 12, 1, 1), // not a DC quantity
    };
    // 12 V exactly breaks nothing (strict); 50 mA is below 60 mA; 3 A has no limit.
    const MeasurementPtr reading = dcReading("D4A0000001", 12000000, 50000000, 3000000000LL);
    const QList<PanelLimitState> s = PanelLimits::evaluate(family, keys, limits, reading.get());
    ASSERT_EQ(s.size(), 3);
    // Both voltage names lead to the same key, and the later channel replaces the earlier one
    // whole: its 12 V stands, not the 20 V.
    EXPECT_EQ(s[0].upper, 12.0);
    EXPECT_EQ(s[0].lower, 5.0);
    EXPECT_FALSE(s[0].exceeded());
    EXPECT_FALSE(s[1].upper.has_value());
    EXPECT_EQ(s[1].lower, 60.0);
    EXPECT_TRUE(s[1].under);
    EXPECT_FALSE(s[2].upper || s[2].lower || s[2].exceeded());

    // One raw step above 12 V, a millionth of a volt, is enough to break the upper limit, while 60
    // mA against a lower limit of 60 mA is not below it.
    const MeasurementPtr above = dcReading("D4A0000001", 12000001, 60000000, 0);
    const QList<PanelLimitState> t = PanelLimits::evaluate(family, keys, limits, above.get());
    EXPECT_TRUE(t[0].over);
    EXPECT_FALSE(t[1].under); // equal to the limit
    // Limits show without a reading, but nothing is exceeded; no limits, all off.
    EXPECT_FALSE(PanelLimits::evaluate(family, keys, limits, nullptr)[1].under);
    EXPECT_EQ(PanelLimits::evaluate(family, keys, limits, nullptr)[1].lower, 60.0);
    EXPECT_FALSE(PanelLimits::evaluate(family, keys, std::nullopt, reading.get())[0].upper.has_value());
}

} // namespace panel_core_test
