// The signal-source controller against a real broker: a device client in the
// test records every frame that reaches the device. Payloads, the value
// buttons at the ends of their ranges, one command per slider release, the
// step, the stored history (limit, clearing, unreadable text), the read-only
// guard, the broker being down, and the options the multimeter's tab uses.
#include "support/live_link_helpers.h"

#include "controllers/panel/pwm/pwm_controller.h"
#include "controllers/panel/signal_source/signal_source_controller.h"
#include "models/dc_measurements.h"
#include "platform/registry.h"
#include "services/storage_service.h"
#include "support/live_peers.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace signal_source_controller_test
{

using namespace livelink;
using testsupport::runTask;
using testsupport::waitUntil;
using Quantity = SignalSourceController::Quantity;
using Options = SignalSourceController::Options;

namespace
{

const QString kG4 = QStringLiteral("G4A0000001");
// Built from kG4, so it must stay below it: constants in one file are initialised from top to
// bottom. The tests read and write storage under this key directly, so it has to match the key the
// controller uses.
const QString kHistoryKey = QStringLiteral("device_signal_history_") + kG4;

// The two flags give the three cases the tests need: an own device, one shared without control
// (read-only), and one shared with control, which may send again.
DeviceModel g4(bool shared = false, bool allowControl = false)
{
    DeviceModel d(kG4, QStringLiteral("Bench source"), QStringLiteral("G4"));
    d.isShared = shared;
    d.allowControl = allowControl;
    return d;
}

// Raw values are in tenths: report(120, 45) stands for 12.0 V and 4.5 mA.
MeasurementPtr report(qint64 voltageRaw, qint64 currentRaw)
{
    return std::make_shared<DCSignalSourceMeasurement>(
        kG4, QDateTime::currentDateTime(), DCSignalSourceFields { voltageRaw, currentRaw });
}

// Keeps the low byte of each value, so 0xFF compares equal to the FF of a hex string even where
// char is signed.
QByteArray bytes(const QList<int>& values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

// Controllers are locals of the test bodies, so they are destroyed before TearDown resets the
// registry they work with.
class SignalSource : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        testsupport::LivePeers::Options o;
        o.devices = { kG4 };
        o.deviceClient = true;
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against a
        // broker that did not start.
        ASSERT_TRUE(peers.start(o)) << peers.error();
    }
    void TearDown() override { Registry::resetInstance(); }

    // Starts the controller before handing it over, so the opening query and the loading of the
    // history belong to this call. Anything a test wants found in storage must be stored first.
    std::unique_ptr<SignalSourceController> open(DeviceModel device = g4(), Options options = {})
    {
        auto c = std::make_unique<SignalSourceController>(std::move(device), options);
        c->start();
        return c;
    }
    // The frames of this command that reached the device, everything sent so far included.
    QList<QByteArray> framesAfterBarrier(int command)
    {
        QList<QByteArray> out;
        // Waits for what is still on its way. Without that, a check that nothing was sent could
        // pass just because the frame had not arrived yet.
        for (const auto& c : peers.settledCommandsTo(kG4))
            if (c.code == command)
                out << c.payload;
        return out;
    }
    // Counts what has arrived so far without waiting, so call it after framesAfterBarrier when the
    // number must be final.
    int count(int command) const
    {
        int n = 0;
        for (const auto& c : peers.commandsTo(kG4))
            n += c.code == command;
        return n;
    }
    nlohmann::ordered_json stored() const
    {
        // With nothing stored this gives a null value, whose size is 0. The ordered type keeps the
        // members as written; plain nlohmann::json would sort them by name and hide a changed
        // order.
        const auto text = StorageService::instance().getString(kHistoryKey);
        return text ? nlohmann::ordered_json::parse(text->toStdString()) : nlohmann::ordered_json();
    }
    void store(const QString& text)
    {
        // A failed ASSERT leaves this helper but not the test that called it; the test goes on,
        // marked as failed.
        ASSERT_TRUE(runTask(StorageService::instance().saveString(kHistoryKey, text)));
    }

    testsupport::LivePeers peers;
    testsupport::ToastRecorder toasts;
};

}

TEST(SignalSourcePayload, OutputAndStepBytesRoundHalvesAwayAndStayInRange)
{
    // Voltage and current each travel as tenths in two bytes, high byte first: 2.5 V is 25, or 00
    // 19, and 30.0 mA is 300, or 01 2C. The seventh byte is 01 when saving and FF otherwise.
    const struct {
        double volts, milliamps;
        bool save;
        const char* expected;
    } outputs[] = {
        { 2.5, 12.3, false, "00 19 FF FF 00 7B FF FF FF" },
        { 2.5, 12.3, true, "00 19 FF FF 00 7B 01 FF FF" },
        { 10.0, 30.0, false, "00 64 FF FF 01 2C FF FF FF" },
        { 5.0, 12.5, true, "00 32 FF FF 00 7D 01 FF FF" },
        { 12.0, 45.6, false, "00 64 FF FF 01 2C FF FF FF" }, // limited to 10 V, 30 mA
        { 0.25, 0.05, false, "00 03 FF FF 00 01 FF FF FF" }, // halves away from zero
        { -0.5, -1.0, false, "00 00 FF FF 00 00 FF FF FF" },
    };
    for (const auto& c : outputs) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(
            bytes(SignalSourceController::outputPayload(c.volts, c.milliamps, c.save)), hex(c.expected));
    }
    // One byte of tenths, held between 1 and 50: 0.04 rounds to 0 and is raised to 01, 0.25 is 2.5
    // tenths and becomes 03, and 7.0 is cut to 32 hex.
    const struct {
        double step;
        int byte;
    } steps[]
        = { { 0.1, 0x01 }, { 2.5, 0x19 }, { 5.0, 0x32 }, { 0.04, 0x01 }, { 0.25, 0x03 }, { 7.0, 0x32 } };
    for (const auto& c : steps)
        EXPECT_EQ(SignalSourceController::stepPayload(c.step), QList<int> { c.byte }) << c.step;
}

// The multimeter's PWM output shares the signal source's tab pattern: only
// the parts given are sent, each limited to its range; replies are limited too.
TEST(PwmPayload, OnlyTheGivenPartsAreSentLimitedAndRepliesAreLimited)
{
    // A part left out is filled with FF. Frequency takes two bytes, high byte first, and stops at
    // 9000 (23 28); each duty takes one byte and stops at 100 (64 hex).
    const struct {
        std::optional<int> frequency, pwm1, pwm2;
        bool save;
        const char* expected;
    } cases[] = {
        { 1234, {}, {}, false, "04 D2 FF FF FF" },
        { 9000, {}, {}, false, "23 28 FF FF FF" },
        { 12000, {}, {}, false, "23 28 FF FF FF" },
        { -5, {}, {}, false, "00 00 FF FF FF" },
        { {}, 100, 100, false, "FF FF 64 64 FF" },
        { {}, 150, -1, false, "FF FF 64 00 FF" },
        { {}, {}, 0, false, "FF FF FF 00 FF" },
        { {}, {}, {}, true, "FF FF FF FF 01" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(bytes(PwmController::setPayload(c.frequency, c.pwm1, c.pwm2, c.save)), hex(c.expected));
    }
    PwmController pwm(std::nullopt);
    // One value below and one above the range, with pwm2 left out. duty() counts from 1, so
    // duty(1) reads pwm1.
    pwm.applyParams({ { QStringLiteral("frequency"), -3 }, { QStringLiteral("pwm1"), 101 } });
    EXPECT_EQ(pwm.frequency(), 0);
    EXPECT_EQ(pwm.duty(1), 100);
    EXPECT_EQ(pwm.duty(2), 0); // absent
}

TEST_F(SignalSource, OpeningQueriesAndOutputsGoOutWithAnEntryEach)
{
    auto c = open();
    ASSERT_TRUE(peers.waitForCommand(kG4, SignalSourceController::kCmdQuery));
    EXPECT_EQ(c->step(), 0.1);

    // Three sends that can be told apart on the wire: both values at maximum, the same values with
    // the save byte, then zeros. Just the save adds a toast.
    c->setAll(true);
    c->saveParams();
    c->setAll(false);
    const QList<QByteArray> sent = framesAfterBarrier(SignalSourceController::kCmdSetOutput);
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0], hex("00 64 FF FF 01 2C FF FF FF"));
    EXPECT_EQ(sent[1], hex("00 64 FF FF 01 2C 01 FF FF"));
    EXPECT_EQ(sent[2], hex("00 00 FF FF 00 00 FF FF FF"));
    EXPECT_EQ(toasts.texts(), QStringList { tr_("params_saved") });

    // Stored whole, oldest first, members in their order.
    const nlohmann::ordered_json list = stored();
    // Storage runs from oldest to newest while historyRow counts from the newest, so row 0 below
    // is list[2] and row 2 is list[0].
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].size(), 3u);
    EXPECT_EQ(list[0].begin().key(), "dateTime");
    EXPECT_EQ((++list[0].begin()).key(), "voltage");
    EXPECT_EQ(list[0]["voltage"], 10.0);
    EXPECT_EQ(list[0]["current_ma"], 30.0);
    EXPECT_EQ(list[2]["voltage"], 0.0);
    // The time comes from the clock, so the format is checked and not the value.
    EXPECT_TRUE(QDateTime::fromString(
        QString::fromStdString(list[0]["dateTime"].get<std::string>()), QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                    .isValid());
    EXPECT_EQ(c->historyRow(0).voltage, 0.0);
    EXPECT_EQ(c->historyRow(2).currentMa, 30.0);
}

TEST_F(SignalSource, ValueButtonsActOnlyInsideTheRangeAndTenthsDoNotDrift)
{
    auto c = open();
    // At 0 nothing subtracts.
    for (Quantity q : { Quantity::Voltage, Quantity::Current })
        for (int delta : { -10, -1 })
            EXPECT_FALSE(c->nudge(q, delta));
    EXPECT_EQ(c->historyCount(), 0);
    // Thirty steps of +0.1 are exactly 3.0 V.
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(c->nudge(Quantity::Voltage, 1));
    // The value is held as a whole number of tenths; adding 0.1 thirty times as a double need not
    // land on exactly 3.0.
    EXPECT_EQ(c->voltageTenths(), 30);
    EXPECT_EQ(c->historyRow(0).voltage, 3.0);
    // At the maximum nothing adds; +1 from 29.5 mA stops at 30.
    c->setAll(true);
    // The thirty nudges and setAll have been recorded by now; the refused nudges below must not
    // add to that.
    const int entries = c->historyCount();
    for (Quantity q : { Quantity::Voltage, Quantity::Current })
        for (int delta : { 10, 1 })
            EXPECT_FALSE(c->nudge(q, delta));
    EXPECT_EQ(c->historyCount(), entries);
    ASSERT_TRUE(c->nudge(Quantity::Current, -5));
    // 295 + 10 would be 305 and is cut to 300. The call still succeeds because the value moved,
    // unlike a nudge made at the maximum.
    ASSERT_TRUE(c->nudge(Quantity::Current, 10));
    EXPECT_EQ(c->currentTenths(), 300);

    const QList<QByteArray> sent = framesAfterBarrier(SignalSourceController::kCmdSetOutput);
    // Thirty nudges, one setAll and two current nudges. Index 29 is the thirtieth nudge: 30
    // tenths, or 1E hex.
    ASSERT_EQ(sent.size(), 33);
    EXPECT_EQ(sent[29], hex("00 1E FF FF 00 00 FF FF FF"));
    EXPECT_EQ(sent.last(), hex("00 64 FF FF 01 2C FF FF FF"));
}

TEST_F(SignalSource, AReportBeyondTheRangeIsShownAsIsAndLimitedOnlyOnTheWire)
{
    auto c = open();
    peers.mqtt().getDeviceStream(kG4)->add(report(120, 45));
    // The stream delivers through the event loop, so the value has to be waited for.
    ASSERT_TRUE(waitUntil([&] { return c->voltageTenths() == 120; }));
    EXPECT_EQ(c->currentMa(), 4.5);
    // From above the maximum an upward nudge is refused outright; it does not pull the value back
    // to 10.0.
    EXPECT_FALSE(c->nudge(Quantity::Voltage, 10));
    EXPECT_FALSE(c->nudge(Quantity::Voltage, 1));
    c->saveParams();
    EXPECT_EQ(c->historyRow(0).voltage, 12.0); // the page's value, not the 10.0 sent
    // 120 - 10 is 110 tenths, still above the range, so the result is cut to 100.
    ASSERT_TRUE(c->nudge(Quantity::Voltage, -10));
    EXPECT_EQ(c->voltage(), 10.0);
    const QList<QByteArray> sent = framesAfterBarrier(SignalSourceController::kCmdSetOutput);
    // The save and the downward nudge; the two refused nudges sent nothing. Both frames carry 64
    // hex for the voltage, though the page showed 12.0 at the first.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0], hex("00 64 FF FF 00 2D 01 FF FF"));
    EXPECT_EQ(sent[1], hex("00 64 FF FF 00 2D FF FF FF"));
    // Other records do not move the values.
    peers.mqtt().getDeviceStream(kG4)->add(std::make_shared<DCVoltageCurrentMeasurement>(
        kG4, QDateTime::currentDateTime(), DCVoltageCurrentFields { 1, 2, 3 }));
    // No change is expected, so there is no condition to wait for; the record is given its chance
    // to be handled instead.
    drainEvents();
    EXPECT_EQ(c->voltageTenths(), 100);
}

TEST_F(SignalSource, ADragSendsOnceOnRelease)
{
    auto c = open();
    // Each drag step is accepted but leaves no history entry.
    for (int t = 1; t <= 55; ++t)
        ASSERT_TRUE(c->drag(Quantity::Voltage, t));
    EXPECT_EQ(c->historyCount(), 0);
    ASSERT_TRUE(c->release(Quantity::Voltage, 56));
    EXPECT_EQ(c->historyCount(), 1);
    const QList<QByteArray> sent = framesAfterBarrier(SignalSourceController::kCmdSetOutput);
    // Comparing the whole list makes a frame sent during the drag fail the test too. 56 tenths is
    // 38 hex.
    EXPECT_EQ(sent, QList<QByteArray> { hex("00 38 FF FF 00 00 FF FF FF") });
}

TEST_F(SignalSource, StepsGoOutInTenthsAndOutOfRangeStepsDoNot)
{
    auto c = open();
    for (double step : { 0.1, 2.5, 5.0 })
        EXPECT_EQ(c->setStep(step), SignalSourceController::StepResult::Sent);
    EXPECT_EQ(c->step(), 5.0);
    // The range is checked on the step as given: 0.05 would round up to a valid 01 in stepPayload,
    // yet it is refused here.
    for (double step : { 0.05, 5.1 })
        EXPECT_EQ(c->setStep(step), SignalSourceController::StepResult::OutOfRange);
    EXPECT_EQ(c->step(), 5.0);
    const QList<QByteArray> sent = framesAfterBarrier(SignalSourceController::kCmdStep);
    EXPECT_EQ(sent, (QList<QByteArray> { hex("01"), hex("19"), hex("32") }));
    EXPECT_EQ(toasts.texts(),
        (QStringList { tr_("step_set"), tr_("step_set"), tr_("step_set"), tr_("out_of_range_0.1_5"),
            tr_("out_of_range_0.1_5") }));
}

TEST_F(SignalSource, TheHistoryKeepsTheNewest500AndClearsToAnEmptyArray)
{
    nlohmann::ordered_json old = nlohmann::ordered_json::array();
    // Voltages run from 0.0 to 49.9 in steps of 0.1, so each entry can be recognised by its
    // voltage.
    for (int i = 0; i < 500; ++i)
        old.push_back(
            { { "dateTime", "2026-01-01 00:00:00" }, { "voltage", i / 10.0 }, { "current_ma", 1.0 } });
    store(QString::fromStdString(old.dump()));
    auto c = open();
    EXPECT_EQ(c->historyCount(), 500);
    EXPECT_EQ(c->historyRow(499).voltage, 0.0);
    // The 501st entry pushes out the 0.0 one, which leaves 0.1 at the front and the new 10.0 at
    // the end.
    c->setAll(true);
    EXPECT_EQ(c->historyCount(), 500);
    const nlohmann::ordered_json list = stored();
    ASSERT_EQ(list.size(), 500u);
    EXPECT_EQ(list[0]["voltage"], 0.1); // the oldest went
    EXPECT_EQ(list[499]["voltage"], 10.0);

    c->clearHistory();
    // Compares the text itself, since a missing key and an empty array would both have size 0
    // through stored().
    EXPECT_EQ(StorageService::instance().getString(kHistoryKey), QStringLiteral("[]"));
    EXPECT_EQ(c->historyCount(), 0);
    EXPECT_EQ(toasts.texts().last(), tr_("history_cleared"));
    // A second controller reads storage afresh, which shows that the clearing lasts beyond the
    // first one's memory.
    EXPECT_EQ(open()->historyCount(), 0);
}

TEST_F(SignalSource, AnUnreadableStoredHistoryOpensEmptyAndOddValuesShowAsZero)
{
    // Text that is not JSON, an object in place of the array, and an array with one entry that is
    // not an object. The last drops the whole list, its good first entry included.
    for (const char* text : { "not json", R"({"dateTime":"x"})", R"([{"voltage":1}, 2])" }) {
        SCOPED_TRACE(text);
        store(QString::fromLatin1(text));
        auto c = open();
        EXPECT_EQ(c->historyCount(), 0);
        c->setAll(false);
        // The next entry replaces the unreadable text and is not added to it.
        EXPECT_EQ(stored().size(), 1u);
    }
    EXPECT_TRUE(toasts.texts().isEmpty());

    // Entries that are not as written show "" and 0.0, and are kept as they were.
    store(QStringLiteral(R"([{"voltage":"high","current_ma":null},{"dateTime":7,"voltage":2.5}])"));
    auto c = open();
    ASSERT_EQ(c->historyCount(), 2);
    EXPECT_EQ(c->historyRow(0).dateTime, QString());
    // Row 0 is the second stored entry: its numeric dateTime shows as empty, its voltage is good
    // and its current is absent.
    EXPECT_EQ(c->historyRow(0).voltage, 2.5);
    EXPECT_EQ(c->historyRow(0).currentMa, 0.0);
    EXPECT_EQ(c->historyRow(1).voltage, 0.0);
    c->setAll(false);
    // Writing the list back must keep the original "high", not the 0.0 that is shown for it.
    EXPECT_EQ(stored()[0]["voltage"], "high");
}

TEST_F(SignalSource, AReadOnlyDeviceRefusesOutputsButStillQueries)
{
    auto c = open(g4(true, false));
    // The values move on the page; nothing leaves and nothing is recorded.
    EXPECT_TRUE(c->nudge(Quantity::Voltage, 10));
    EXPECT_EQ(c->voltageTenths(), 10);
    c->setAll(true);
    c->saveParams();
    EXPECT_TRUE(c->beginStepEdit());
    EXPECT_EQ(c->setStep(1.0), SignalSourceController::StepResult::Refused);
    EXPECT_EQ(c->historyCount(), 0);
    const QString denied = tr_("device_share_permission_denied");
    // One each for the nudge, setAll, saveParams and setStep; beginStepEdit is allowed here and
    // says nothing.
    EXPECT_EQ(toasts.texts(), QStringList(4, denied));
    EXPECT_TRUE(c->queryParams());
    // Has to come before the two counts below, which do not wait for frames themselves.
    EXPECT_TRUE(framesAfterBarrier(SignalSourceController::kCmdSetOutput).isEmpty());
    EXPECT_EQ(count(SignalSourceController::kCmdStep), 0);
    EXPECT_EQ(count(SignalSourceController::kCmdQuery), 2); // opening, the button
    EXPECT_FALSE(StorageService::instance().getString(kHistoryKey));
    // Shared with the control right: commands go.
    EXPECT_TRUE(open(g4(true, true))->sendOutput());
}

TEST_F(SignalSource, TheMultimeterTabHoldsValuesOfAReadOnlyDeviceAndKeepsItsHistoryInMemory)
{
    const Options tab = SignalSourceController::h5TabOptions();
    auto readOnly = open(g4(true, false), tab);
    EXPECT_FALSE(readOnly->nudge(Quantity::Voltage, 1));
    EXPECT_FALSE(readOnly->drag(Quantity::Voltage, 40));
    EXPECT_FALSE(readOnly->release(Quantity::Voltage, 40));
    readOnly->setAll(true);
    EXPECT_FALSE(readOnly->beginStepEdit());
    EXPECT_EQ(readOnly->voltageTenths(), 0);
    EXPECT_EQ(readOnly->currentTenths(), 0);
    // Five calls were refused but four toasts appeared, so not every refusal is announced.
    EXPECT_EQ(toasts.texts().size(), 4);
    // Queries and reports still work.
    EXPECT_TRUE(readOnly->queryParams());
    // Handed over directly and not through the stream, so the value can be read at once.
    readOnly->acceptReport(report(55, 10));
    EXPECT_EQ(readOnly->voltageTenths(), 55);

    auto c = open(g4(), tab);
    // The host feeds reports: the stream is not the controller's, and a pause drops them.
    peers.mqtt().getDeviceStream(kG4)->add(report(80, 80));
    drainEvents();
    EXPECT_EQ(c->voltageTenths(), 0);
    c->setPaused(true);
    c->acceptReport(report(80, 80));
    EXPECT_EQ(c->voltageTenths(), 0);
    c->setPaused(false);
    c->acceptReport(report(80, 80));
    EXPECT_EQ(c->voltageTenths(), 80);
    ASSERT_TRUE(c->nudge(Quantity::Current, 1));
    EXPECT_EQ(c->historyCount(), 1);
    EXPECT_FALSE(StorageService::instance().getString(kHistoryKey));
    // The tab queries when the host says so, not at start.
    EXPECT_EQ(framesAfterBarrier(SignalSourceController::kCmdQuery).size(), 1); // the button
}

TEST_F(SignalSource, WithTheBrokerDownNothingIsRecordedOrReportedAsDone)
{
    // Done before open(), so the controller starts without a link as well.
    peers.mqtt().disconnect();
    auto c = open();
    c->saveParams();
    EXPECT_TRUE(c->nudge(Quantity::Voltage, 10)); // the value moves, the command does not leave
    EXPECT_EQ(c->setStep(1.0), SignalSourceController::StepResult::NotSent);
    EXPECT_FALSE(c->queryParams());
    EXPECT_EQ(c->historyCount(), 0);
    // A step is taken over once it has been sent, unlike the voltage, which moves even when its
    // command does not leave.
    EXPECT_EQ(c->step(), 0.1);
    const QString failed
        = trParams(QStringLiteral("send_failed"), { { QStringLiteral("error"), tr_("not_connected") } });
    // Four calls after open() and four toasts: opening without a link adds none of its own.
    EXPECT_EQ(toasts.texts(), QStringList(4, failed));
    // Fatal on purpose, because the next line indexes the list.
    ASSERT_EQ(toasts.toasts.size(), 4);
    EXPECT_EQ(toasts.toasts[0].first, ToastUtil::Kind::Error);
    EXPECT_FALSE(StorageService::instance().getString(kHistoryKey));
}

} // namespace signal_source_controller_test
