// The live panels' device tools as models, without their pages: against the
// device simulator on a real broker (a plain client on the command topics
// sees the bytes), each tool's opening queries, the bytes of its set
// command, the device's acknowledgement, a refusal that keeps the wait, the
// time-out of a silent device, a late acknowledgement (ignored, except by
// the zero tools) and the input it refuses to send.
#include "controllers/panel/families/dc/dc_offset_model.h"
#include "controllers/panel/families/dc/dc_zero_model.h"
#include "controllers/panel/families/dc/shunt_model.h"
#include "controllers/panel/families/multi_channel_dc/voltage_current_range_model.h"
#include "controllers/panel/families/single_voltage/outage_model.h"
#include "controllers/panel/families/transmitter/d9_offset_model.h"
#include "controllers/panel/families/transmitter/d9_zero_model.h"
#include "platform/registry.h"
#include "services/mqtt_message_service.h"
#include "support/coro.h"
#include "support/live_peers.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"

#include <QLocale>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace device_setting_models_test
{

using testsupport::waitUntil;
using namespace std::chrono_literals;

namespace
{

// The D4 id serves three tools and the D9 id two, so a mode set on the simulator or a count of
// commands taken for one tool carries over to the next tool of the same device within a test.
const QString kD3 = QStringLiteral("D3A1000001");
const QString kD4 = QStringLiteral("D4A1000001");
const QString kD6 = QStringLiteral("D6A1000001");
const QString kD7 = QStringLiteral("D7A1000001");
const QString kD9 = QStringLiteral("D9A1000001");
// Must stay well below the 1500 ms by which the late-acknowledgement test delays the device: with
// 400 ms the time-out comes about 1.1 s before the answer.
constexpr int kShortTimeoutMs = 400;

// One tool: how it is made and edited, what it must send and which toasts
// end its wait.
struct Tool {
    const char* name;
    QString device;
    std::function<std::unique_ptr<DeviceSettingModel>(const QString&)> make;
    // Sets the values to send, then sends them.
    std::function<void(DeviceSettingModel&)> send;
    // Empty for the zero tools, which send no query on opening.
    QList<int> opening; // the commands sent on opening, with no payload
    int command;
    // The expected payload, byte for byte; empty for the zero commands, which carry nothing but
    // the command number.
    QByteArray bytes;
    // The "type" entry of the acknowledgement. The tests use it in two ways: to count the device's
    // answers, and to forge a refusal that differs from the real answer in its "success" value.
    QString replyType;
    QString successToast;
    QString timeoutToast;
    // True where an answer that comes after the time-out still counts as a success, with the
    // signal and the success toast.
    bool lateTaken;
    // A new tool opened after the write shows the written values.
    std::function<bool(DeviceSettingModel&)> readBack = {};
};

// The cast is unchecked, so the class named in a tool's send and readBack must be the one its make
// creates; a mismatch compiles and is undefined behaviour.
template <class M> M& as(DeviceSettingModel& m)
{
    return static_cast<M&>(m);
}

QList<Tool> tools()
{
    // These are the en_US texts, compared literally, so they hold only while SetUp selects that
    // locale.
    const QString saved = QStringLiteral("Settings saved successfully");
    const QString setTimeout = QStringLiteral("Set timeout, please retry");
    const QString opTimeout = QStringLiteral("Operation timeout, please retry");
    return {
        { "DC zero", kD4,
            [](const QString& id) { return std::make_unique<ZeroModel>(id, DCCollect::kZeroCommands); },
            [](DeviceSettingModel& m) { as<ZeroModel>(m).confirmZero(); }, {}, 0x0A07, {},
            "zeroConfirmResult", "Zero success", opTimeout, true },
        { "DC reset zero", kD4,
            [](const QString& id) { return std::make_unique<ZeroModel>(id, DCCollect::kZeroCommands); },
            [](DeviceSettingModel& m) { as<ZeroModel>(m).resetZero(); }, {}, 0x0A0D, {}, "zeroResetResult",
            "Reset zero success", opTimeout, true },
        { "D9 zero", kD9,
            [](const QString& id) { return std::make_unique<ZeroModel>(id, D9Transmitter::kZeroCommands); },
            [](DeviceSettingModel& m) { as<ZeroModel>(m).confirmZero(); }, {}, 0x1307, {},
            "zeroConfirmResult", "Zero success", opTimeout, true },
        { "DC offsets", kD4,
            [](const QString& id) { return std::make_unique<DcOffsetModel>(id, DeviceSettings()); },
            [](DeviceSettingModel& m) {
                // Traced into the payload: after the first byte come six bytes per channel, the
                // second of them the sign (01 negative) and the last four the magnitude in
                // millionths of a volt or thousandths of a milliampere. 1.5 V becomes 1500000,
                // which is 0016E360. 0.0025 mA becomes 2.5, is rounded to 3 and so reads back as
                // 0.003.
                auto& o = as<DcOffsetModel>(m);
                o.setChannel(0, true, QStringLiteral("1.5"));
                o.setChannel(1, false, QStringLiteral("-0.0025")); // the typed sign is dropped
                // Text that is no number goes out as magnitude 0 with its sign kept (01 00000000).
                // It is not refused, unlike "inf" and "nan" in the last test.
                o.setChannel(2, true, QStringLiteral("letters"));
                o.confirm();
            },
            { DcOffsetModel::kQuery }, 0x0A0F,
            QByteArray::fromHex("03 0101 0016E360 0300 00000003 0301 00000000"), "setMeasureOffsetResult",
            saved, setTimeout, false,
            [](DeviceSettingModel& m) {
                const auto c = as<DcOffsetModel>(m).channels();
                return c[0].negative && c[0].text == "1.5" && c[1].text == "0.003" && !c[1].negative
                    && c[2].negative && c[2].text == "0";
            } },
        { "D6 shunt", kD6, [](const QString& id) { return std::make_unique<ShuntModel>(id); },
            [](DeviceSettingModel& m) {
                // The payload is the rating itself in two bytes, high byte first: 3000 is 0BB8.
                // Had the unknown 250 been taken, 00FA would be sent instead.
                auto& s = as<ShuntModel>(m);
                s.selectRating(3000);
                s.selectRating(250); // none of the 14: the selection stays
                s.confirm();
            },
            { ShuntModel::kQuery }, 0x0A09, QByteArray::fromHex("0BB8"), "setSampRResult", saved, setTimeout,
            false, [](DeviceSettingModel& m) { return as<ShuntModel>(m).selectedRating() == 3000; } },
        { "D9 offsets", kD9, [](const QString& id) { return std::make_unique<D9OffsetModel>(id); },
            [](DeviceSettingModel& m) {
                // Five bytes per row, the sign first and then the magnitude: 0.5 V is 500000 µV
                // (0007A120) and 2.5 mA is 2500 µA (000009C4). The voltage's sign byte is 00
                // because the flag passed to setRow decides it, not the minus in the text.
                auto& o = as<D9OffsetModel>(m);
                o.setRow(D9OffsetModel::Voltage, false, QStringLiteral("-0.5"));
                o.setRow(D9OffsetModel::Current, true, QStringLiteral("2.5"));
                o.confirm();
            },
            { D9OffsetModel::kQuery }, 0x130B, QByteArray::fromHex("000007A120 01000009C4"),
            "setMeasureOffsetResult", saved, setTimeout, false,
            [](DeviceSettingModel& m) {
                auto& o = as<D9OffsetModel>(m);
                return o.text(D9OffsetModel::Voltage) == "0.5" && !o.isNegative(D9OffsetModel::Voltage)
                    && o.text(D9OffsetModel::Current) == "2.5" && o.isNegative(D9OffsetModel::Current);
            } },
        { "D7 ranges", kD7, [](const QString& id) { return std::make_unique<VoltageCurrentRangeModel>(id); },
            [](DeviceSettingModel& m) {
                // Command 0x1101 also carries the sampling interval, in its first two bytes, which
                // are FFFF here. Then each channel has its range code and its shunt in two bytes:
                // 01 0BB8 for range 1 with 3000 A, 00 02EE for range 0 with 750 A, each followed
                // by a 00.
                auto& r = as<VoltageCurrentRangeModel>(m);
                r.selectRange(0, 1);
                r.selectShunt(0, 3000);
                r.selectRange(1, 0);
                r.selectShunt(1, 750);
                r.confirm();
            },
            { VoltageCurrentRangeModel::kQuery, VoltageCurrentRangeModel::kOpen }, 0x1101,
            QByteArray::fromHex("FFFF010BB8000002EE00"), "setAcquisitionFrequencyResult",
            "Setting successful", "Setting timed out, please retry", false,
            [](DeviceSettingModel& m) {
                auto& r = as<VoltageCurrentRangeModel>(m);
                return r.channel(0).rangeCode == 1 && r.channel(0).shuntAmps == 3000
                    && r.channel(1).rangeCode == 0 && r.channel(1).shuntAmps == 750;
            } },
        { "D3 outage", kD3, [](const QString& id) { return std::make_unique<OutageModel>(id); },
            [](DeviceSettingModel& m) {
                // As with the ranges, the first two bytes are the interval's place and hold FFFF;
                // the switch (01) and the whole volts (03) follow.
                auto& o = as<OutageModel>(m);
                o.setSwitchOn(true);
                o.setVoltageText(QStringLiteral("3"));
                o.confirm();
            },
            { OutageModel::kQuery }, 0x1201, QByteArray::fromHex("FFFF0103"), "setParamResult", saved,
            opTimeout, false,
            [](DeviceSettingModel& m) {
                return as<OutageModel>(m).switchOn() && as<OutageModel>(m).voltage() == 3;
            } },
    };
}

// Each test gets its own broker, simulator and toast recorder, but loops over all tools with them.
// Whatever one tool leaves behind (toasts, recorded commands, a simulator mode) has to be cleared,
// counted from or switched off before the next.
class DeviceSettingModels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        testsupport::LivePeers::Options o;
        o.devices = { kD3, kD4, kD6, kD7, kD9 };
        o.deviceClient = true;
        o.simulatorRate = 2;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against
        // peers that did not start.
        ASSERT_TRUE(peers.start(o)) << peers.error();
    }
    // Runs before the fixture's members are destroyed, so the peers still exist while the registry
    // is reset.
    void TearDown() override { Registry::resetInstance(); }

    // listen() comes before open() because open() sends the opening queries, and their answers
    // must find the model already listening. The model keeps working with the peers' MQTT service,
    // so the caller has to destroy it before the fixture goes; the tests hold it in a local.
    std::unique_ptr<DeviceSettingModel> open(const Tool& t)
    {
        std::unique_ptr<DeviceSettingModel> m = t.make(t.device);
        m->listen(&peers.mqtt());
        m->open();
        return m;
    }
    // Builds one text line for the simulator, such as "delay D4A1000001 1500". With an empty rest
    // there is no trailing space: "hold D4A1000001".
    bool control(const QString& verb, const QString& device, const QString& rest = {})
    {
        return peers.simulator().control(
            (verb + ' ' + device + (rest.isEmpty() ? "" : " " + rest)).toLatin1());
    }
    bool toastShown(const QString& text, std::chrono::milliseconds bound = 8s)
    {
        return waitUntil([&] { return toasts.texts().contains(text); }, bound);
    }
    // Counts the tool's acknowledgements from now on; listening after the
    // tool's own wait started, it hears each one after the tool did.
    Subscription countReplies(const Tool& t, int& count)
    {
        // The count is captured by reference and must outlive the subscription, so callers declare
        // it first; the type is copied, so the tool itself need not live on. The comparison adds 1
        // for a matching message and 0 for another.
        return peers.mqtt().getParameterStream(t.device)->listen(
            [&count, type = t.replyType](
                const QVariantMap& m) { count += m.value(QStringLiteral("type")).toString() == type; });
    }

    testsupport::LivePeers peers;
    testsupport::ToastRecorder toasts;
};

}

TEST_F(DeviceSettingModels, EachToolSendsItsBytesAndTheAcknowledgementEndsItsWait)
{
    for (const Tool& t : tools()) {
        SCOPED_TRACE(t.name);
        // Several tools share a success text, for example both "Zero success" tools, so a toast
        // left from an earlier one would satisfy the check below.
        toasts.toasts.clear();
        const qsizetype before = peers.payloadsTo(t.device, t.command).size();
        std::unique_ptr<DeviceSettingModel> m = open(t);
        for (int query : t.opening) {
            const auto sent = peers.waitForCommand(t.device, query);
            ASSERT_TRUE(sent) << query;
            EXPECT_TRUE(sent->payload.isEmpty());
        }
        // The spy has to exist before the send. wait() reports a signal emitted after it is
        // called, so nothing between the send and the wait may run the event loop, or an early
        // answer would be missed.
        QSignalSpy succeeded(m.get(), &DeviceSettingModel::succeeded);
        t.send(*m);
        EXPECT_TRUE(m->isSaving());
        ASSERT_TRUE(succeeded.wait(8000));
        EXPECT_TRUE(toasts.texts().contains(t.successToast));
        EXPECT_FALSE(m->isSaving());
        // Lets the traffic to the device come to rest before counting, so that a command sent
        // twice shows as before + 2 rather than slipping in after the check.
        ASSERT_TRUE(peers.settle(t.device));
        const QList<QByteArray> sent = peers.payloadsTo(t.device, t.command);
        ASSERT_EQ(sent.size(), before + 1);
        // Compared as hex text so that a failure prints readable bytes.
        EXPECT_EQ(QString::fromLatin1(sent.last().toHex()), QString::fromLatin1(t.bytes.toHex()));
        if (t.readBack) {
            // A second model starts without the values edited in the first, so a match proves that
            // they came back from the device. The answer to its opening query arrives later, hence
            // the wait.
            std::unique_ptr<DeviceSettingModel> again = open(t);
            EXPECT_TRUE(waitUntil([&] { return t.readBack(*again); })) << "read back";
        }
    }
}

TEST_F(DeviceSettingModels, ARefusalKeepsTheWaitAndASilentDeviceTimesOut)
{
    for (const Tool& t : tools()) {
        SCOPED_TRACE(t.name);
        std::unique_ptr<DeviceSettingModel> m = open(t);
        QSignalSpy succeeded(m.get(), &DeviceSettingModel::succeeded);
        QSignalSpy failed(m.get(), &DeviceSettingModel::failed);

        // Held by the device: a refusal comes first and is passed over. The
        // wait is the device's, not the time-out's, however slow the machine.
        m->setTimeoutMs(60000);
        // The hold has to be in force before the send, or the device could acknowledge before the
        // refusal is fed in.
        ASSERT_TRUE(control("hold", t.device));
        const qsizetype before = peers.payloadsTo(t.device, t.command).size();
        t.send(*m);
        // Waits until the command has really reached the broker's other side, so the refusal below
        // falls inside the wait and not ahead of the command.
        ASSERT_TRUE(waitUntil([&] { return peers.payloadsTo(t.device, t.command).size() == before + 1; }));
        int replies = 0;
        Subscription heard = countReplies(t, replies);
        // The refusal does not come from the device: it is put straight into the stream the model
        // listens to, with the type of the real acknowledgement and success false.
        peers.mqtt().getParameterStream(t.device)->add({ { "type", t.replyType }, { "success", false } });
        ASSERT_TRUE(waitUntil([&] { return replies == 1; }));
        // The counter subscribed after the tool did, so once it has counted the refusal the tool
        // has already seen it, and the state can be checked at once.
        EXPECT_TRUE(m->isSaving());
        EXPECT_EQ(succeeded.size() + failed.size(), 0);
        // The answer may be taken while the release line is still being
        // acknowledged: counted, not waited for as a signal still to come.
        ASSERT_TRUE(control("release", t.device));
        ASSERT_TRUE(waitUntil([&] { return succeeded.size() == 1; }, 8s));

        // Silent: the time-out, its toast, and the tool ready again.
        ASSERT_TRUE(control("silent", t.device, QStringLiteral("on")));
        // Drops the success toast of the first half; the list is compared as a whole further down.
        toasts.toasts.clear();
        m->setTimeoutMs(kShortTimeoutMs);
        t.send(*m);
        EXPECT_TRUE(m->isSaving());
        ASSERT_TRUE(failed.wait(8000));
        // The spy has been empty so far, so entry 0 is this time-out; the signal's first argument
        // is the verdict.
        EXPECT_EQ(failed.at(0).at(0).value<DeviceCommandRequest::Verdict>(),
            DeviceCommandRequest::Verdict::TimedOut);
        EXPECT_EQ(toasts.texts(), QStringList { t.timeoutToast });
        EXPECT_FALSE(m->isSaving());
        // Later tools in the list use the same device, and with the silence left on their held
        // command would never be answered.
        ASSERT_TRUE(control("silent", t.device, QStringLiteral("off")));
    }
}

TEST_F(DeviceSettingModels, ALateAcknowledgementCountsOnlyForTheZeroTools)
{
    for (const Tool& t : tools()) {
        SCOPED_TRACE(t.name);
        ASSERT_TRUE(control("delay", t.device, QStringLiteral("1500")));
        std::unique_ptr<DeviceSettingModel> m = open(t);
        m->setTimeoutMs(kShortTimeoutMs);
        QSignalSpy succeeded(m.get(), &DeviceSettingModel::succeeded);
        QSignalSpy failed(m.get(), &DeviceSettingModel::failed);
        toasts.toasts.clear();
        t.send(*m);
        int replies = 0;
        Subscription heard = countReplies(t, replies);
        ASSERT_TRUE(failed.wait(8000));
        // Other toasts are tolerated here; what counts is that the time-out is announced once and
        // not again when the late answer comes.
        EXPECT_EQ(toasts.texts().filter(t.timeoutToast).size(), 1);
        EXPECT_EQ(replies, 0); // the time-out came first
        ASSERT_TRUE(waitUntil([&] { return replies == 1; }));
        // The tool heard this answer before the counter did, so an accepted one has already raised
        // its signal and toast, and an ignored one can be told apart without waiting any longer.
        EXPECT_EQ(succeeded.size(), t.lateTaken ? 1 : 0);
        EXPECT_EQ(toasts.texts().contains(t.successToast), t.lateTaken);
        EXPECT_FALSE(m->isSaving());
        // Puts prompt answers back for the next tool of the same device.
        ASSERT_TRUE(control("delay", t.device, QStringLiteral("0")));
    }
}

TEST_F(DeviceSettingModels, InputThatCannotBeSentIsRefusedWithItsToast)
{
    struct Case {
        const char* name;
        QString device;
        std::function<std::unique_ptr<DeviceSettingModel>(const QString&)> make;
        std::function<void(DeviceSettingModel&)> send;
        int command;
        QString toast;
    };
    // The lambda keeps the bare pointer, so the text must be a string literal or otherwise outlive
    // the case list. The same holds for the three helpers that follow.
    auto dcVoltage = [](const char* text) {
        return [text](DeviceSettingModel& m) {
            as<DcOffsetModel>(m).setChannel(0, false, QString::fromLatin1(text));
            m.confirm();
        };
    };
    auto dcMa = [](const char* text) {
        return [text](DeviceSettingModel& m) {
            as<DcOffsetModel>(m).setChannel(1, false, QString::fromLatin1(text));
            m.confirm();
        };
    };
    auto d9 = [](D9OffsetModel::Row row, const char* text) {
        return [row, text](DeviceSettingModel& m) {
            as<D9OffsetModel>(m).setRow(row, false, QString::fromLatin1(text));
            m.confirm();
        };
    };
    auto outage = [](const char* text) {
        return [text](DeviceSettingModel& m) {
            as<OutageModel>(m).setVoltageText(QString::fromLatin1(text));
            m.confirm();
        };
    };
    auto dc = [](const QString& id) { return std::make_unique<DcOffsetModel>(id, DeviceSettings()); };
    auto d9Make = [](const QString& id) { return std::make_unique<D9OffsetModel>(id); };
    auto outageMake = [](const QString& id) { return std::make_unique<OutageModel>(id); };
    const QString dcV = QStringLiteral("Out of range: Voltage Offset");
    const QString mA = QStringLiteral("Out of range: Current mA Offset");
    const QString volts = QStringLiteral("Outage voltage range: 1-5V");
    // The magnitude has four bytes, so the bound is 4294967295. 4294.967296 V is 4294967296 µV,
    // one too many; 1e300 is finite but far beyond it; infinities and nan have no magnitude to
    // send. For the outage voltage, 0 and 6 lie just outside 1 to 5 on either side.
    const QList<Case> cases {
        { "DC infinity", kD4, dc, dcVoltage("inf"), DcOffsetModel::kWrite, dcV },
        { "DC not a number", kD4, dc, dcVoltage("nan"), DcOffsetModel::kWrite, dcV },
        { "DC 2^32 µV (4294.967296 V)", kD4, dc, dcVoltage("4294.967296"), DcOffsetModel::kWrite, dcV },
        { "DC 1e300 mA", kD4, dc, dcMa("1e300"), DcOffsetModel::kWrite, mA },
        { "D9 -infinity", kD9, d9Make, d9(D9OffsetModel::Voltage, "-inf"), D9OffsetModel::kWrite, dcV },
        { "D9 2^32 µA (4294967.296 mA)", kD9, d9Make, d9(D9OffsetModel::Current, "4294967.296"),
            D9OffsetModel::kWrite, mA },
        { "outage empty", kD3, outageMake, outage(""), OutageModel::kWrite, volts },
        { "outage 6", kD3, outageMake, outage("6"), OutageModel::kWrite, volts },
        { "outage 0", kD3, outageMake, outage("0"), OutageModel::kWrite, volts },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<DeviceSettingModel> m = c.make(c.device);
        // The model listens but is not opened, so no query goes out and the refused write is the
        // one thing that could reach the device.
        m->listen(&peers.mqtt());
        const qsizetype before = peers.payloadsTo(c.device, c.command).size();
        toasts.toasts.clear();
        c.send(*m);
        // The refusal is decided inside confirm(): no event loop has run since, yet the tool is
        // not waiting and its toast is already there.
        EXPECT_FALSE(m->isSaving());
        EXPECT_EQ(toasts.texts(), QStringList { c.toast });
        // Without settling first, a command sent by mistake might still be on its way and the
        // unchanged count would prove nothing.
        ASSERT_TRUE(peers.settle(c.device));
        EXPECT_EQ(peers.payloadsTo(c.device, c.command).size(), before);
    }
    // The largest magnitude that fits still goes: 2^32 - 1 µV.
    std::unique_ptr<DeviceSettingModel> m = dc(kD4);
    m->listen(&peers.mqtt());
    QSignalSpy succeeded(m.get(), &DeviceSettingModel::succeeded);
    dcVoltage("4294.967295")(*m);
    ASSERT_TRUE(succeeded.wait(8000));
    ASSERT_TRUE(peers.settle(kD4));
    // Skips the first byte and takes the six of channel 0: 01, the sign 00 for positive, then the
    // magnitude FFFFFFFF, which is 4294967295.
    EXPECT_EQ(QString::fromLatin1(peers.payloadsTo(kD4, DcOffsetModel::kWrite).last().mid(1, 6).toHex()),
        "0100ffffffff");
}

} // namespace device_setting_models_test
