// The AC collectors' current-transformer tool as a model, without a page,
// over its three set-ups (A7: 0x0A0B/0x0A09, A8: 0x0F03/0x0F01 one ratio,
// A9: the phase and the neutral ratio): against the device simulator on a
// real broker, the opening query, the ratios the device reports (one no
// rating lists included), the bytes of the set command, the acknowledgement,
// the time-out of a silent device and a late acknowledgement that changes
// nothing.
#include "controllers/panel/families/ac_shared/current_transformer_model.h"
#include "platform/registry.h"
#include "services/mqtt_message_service.h"
#include "support/coro.h"
#include "support/live_peers.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"

#include <QLocale>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace current_transformer_model_test
{

using testsupport::waitUntil;
using namespace std::chrono_literals;

namespace
{

const QString kA7 = QStringLiteral("A7B1000001");
const QString kA8 = QStringLiteral("A8A1000001");
const QString kA9 = QStringLiteral("A9A1000001");
constexpr int kShortTimeoutMs = 400;

struct SetUpCase {
    const char* name;
    QString device;
    CurrentTransformerSetup (*setup)();
    int query;
    int command;
    int selectors;
    // The device's ratios before the tool opens (phase, neutral), and what
    // the selectors then show.
    QString held;
    QList<int> reported;
    QStringList shown;
    // Picks and what they send.
    QList<int> picks;
    QByteArray bytes;
    QString successToast;
    QString timeoutToast;
};

QList<SetUpCase> cases()
{
    return {
        { "A7", kA7, &CurrentTransformerSetup::singlePhase, 0x0A0B, 0x0A09, 1, QStringLiteral("250"), { 250 },
            { "50A/5A" }, { 2000 }, QByteArray::fromHex("07D0"),
            QStringLiteral("Settings saved successfully"),
            QStringLiteral("Operation timeout, please retry") },
        { "A8", kA8, &CurrentTransformerSetup::threePhase, 0x0F03, 0x0F01, 1, QStringLiteral("300"), { 300 },
            { "1500A/5A" }, { 10 }, QByteArray::fromHex("FFFF000AFF"), QStringLiteral("Set Success"),
            QStringLiteral("Set timeout, please retry") },
        { "A9 phase and neutral", kA9, &CurrentTransformerSetup::threePhaseWithNeutral, 0x0F03, 0x0F01, 2,
            QStringLiteral("160 250"), { 160, 250 }, { "800A/5A", "50A/5A" }, { 300, 40 },
            QByteArray::fromHex("FFFF012CFF0028"), QStringLiteral("Set Success"),
            QStringLiteral("Set timeout, please retry") },
    };
}

class CurrentTransformerModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        testsupport::LivePeers::Options o;
        o.devices = { kA7, kA8, kA9 };
        o.deviceClient = true;
        o.simulatorRate = 2;
        ASSERT_TRUE(peers.start(o)) << peers.error();
    }
    void TearDown() override { Registry::resetInstance(); }

    std::unique_ptr<CurrentTransformerModel> open(const SetUpCase& c)
    {
        auto m = std::make_unique<CurrentTransformerModel>(c.device, c.setup());
        m->listen(&peers.mqtt());
        m->open();
        return m;
    }
    bool control(const QString& verb, const QString& device, const QString& rest = {})
    {
        return peers.simulator().control(
            (verb + ' ' + device + (rest.isEmpty() ? "" : " " + rest)).toLatin1());
    }
    static QStringList shown(const CurrentTransformerModel& m)
    {
        QStringList out;
        for (int i = 0; i < m.selectorCount(); ++i)
            out << CurrentTransformerModel::ratings()[CurrentTransformerModel::ratingIndex(m.ratio(i))].label;
        return out;
    }
    static QList<int> ratios(const CurrentTransformerModel& m)
    {
        QList<int> out;
        for (int i = 0; i < m.selectorCount(); ++i)
            out << m.ratio(i);
        return out;
    }

    testsupport::LivePeers peers;
    testsupport::ToastRecorder toasts;
};

}

TEST_F(CurrentTransformerModelTest, TheNineteenRatingsAndWhatAnUnlistedRatioShows)
{
    const QList<CurrentTransformerModel::Rating>& r = CurrentTransformerModel::ratings();
    ASSERT_EQ(r.size(), 19);
    EXPECT_EQ(r.first().label, "50A/5A");
    EXPECT_EQ(r.first().ratio, 10);
    EXPECT_EQ(r[10].label, "1500A/5A");
    EXPECT_EQ(r[10].ratio, 300);
    EXPECT_EQ(r.last().label, "10000A/5A");
    EXPECT_EQ(r.last().ratio, 2000);
    EXPECT_EQ(CurrentTransformerModel::ratingIndex(2000), 18);
    EXPECT_EQ(CurrentTransformerModel::ratingIndex(250), 0);
    EXPECT_EQ(CurrentTransformerModel::ratingIndex(0), 0);
}

TEST_F(CurrentTransformerModelTest, EachSetUpReadsTheDevicesRatiosSendsItsBytesAndCloses)
{
    for (const SetUpCase& c : cases()) {
        SCOPED_TRACE(c.name);
        toasts.toasts.clear();
        ASSERT_TRUE(control("ratio", c.device, c.held)) << peers.simulator().output().toStdString();
        std::unique_ptr<CurrentTransformerModel> m = open(c);
        EXPECT_EQ(m->selectorCount(), c.selectors);
        const auto query = peers.waitForCommand(c.device, c.query);
        ASSERT_TRUE(query);
        EXPECT_TRUE(query->payload.isEmpty());
        ASSERT_TRUE(waitUntil([&] { return ratios(*m) == c.reported; }));
        EXPECT_EQ(shown(*m), c.shown);
        // One "received_device_response" a report; the neutral's shows none.
        EXPECT_EQ(toasts.texts().count("Received device response"), 1);

        // An unlisted ratio goes back as it is until a pick replaces it.
        if (c.reported.first() == 250) {
            m->confirm();
            ASSERT_TRUE(waitUntil([&] { return !m->isSaving(); }, 8s));
            ASSERT_TRUE(peers.settle(c.device));
            EXPECT_EQ(peers.payloadsTo(c.device, c.command).last(), QByteArray::fromHex("00FA"));
        }
        for (int i = 0; i < c.picks.size(); ++i)
            m->setRatio(i, c.picks[i]);
        m->setRatio(c.selectors, 40); // no such selector: nothing changes
        EXPECT_EQ(ratios(*m), c.picks);
        const qsizetype before = peers.payloadsTo(c.device, c.command).size();
        QSignalSpy succeeded(m.get(), &DeviceSettingModel::succeeded);
        m->confirm();
        m->confirm(); // one command while waiting
        EXPECT_TRUE(m->isSaving());
        ASSERT_TRUE(succeeded.wait(8000));
        EXPECT_TRUE(toasts.texts().contains(c.successToast));
        ASSERT_TRUE(peers.settle(c.device));
        const QList<QByteArray> sent = peers.payloadsTo(c.device, c.command);
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(QString::fromLatin1(sent.last().toHex()), QString::fromLatin1(c.bytes.toHex()));

        // A tool opened afterwards reads the ratios the device now holds.
        std::unique_ptr<CurrentTransformerModel> again = open(c);
        EXPECT_TRUE(waitUntil([&] { return ratios(*again) == c.picks; }));
    }
}

TEST_F(CurrentTransformerModelTest, ASilentDeviceTimesOutAndALateAcknowledgementChangesNothing)
{
    for (const SetUpCase& c : cases()) {
        SCOPED_TRACE(c.name);
        toasts.toasts.clear();
        std::unique_ptr<CurrentTransformerModel> m = open(c);
        // The answer to the opening query first.
        ASSERT_TRUE(waitUntil([&] { return toasts.texts().contains("Received device response"); }));
        m->setTimeoutMs(kShortTimeoutMs);
        QSignalSpy succeeded(m.get(), &DeviceSettingModel::succeeded);
        QSignalSpy failed(m.get(), &DeviceSettingModel::failed);

        ASSERT_TRUE(control("silent", c.device, QStringLiteral("on")));
        toasts.toasts.clear();
        m->confirm();
        ASSERT_TRUE(failed.wait(8000));
        EXPECT_EQ(failed.at(0).at(0).value<DeviceCommandRequest::Verdict>(),
            DeviceCommandRequest::Verdict::TimedOut);
        EXPECT_EQ(toasts.texts(), QStringList { c.timeoutToast });
        EXPECT_FALSE(m->isSaving());
        ASSERT_TRUE(control("silent", c.device, QStringLiteral("off")));

        // Answered after the time-out: the acknowledgement is heard and
        // passed over; the tool stays ready for another try.
        ASSERT_TRUE(control("delay", c.device, QStringLiteral("1500")));
        int acknowledgements = 0;
        Subscription heard = peers.mqtt().getParameterStream(c.device)->listen([&](const QVariantMap& msg) {
            acknowledgements += msg.value(QStringLiteral("type")).toString() == "setTurnsRatioResult";
        });
        toasts.toasts.clear();
        m->confirm();
        ASSERT_TRUE(waitUntil([&] { return failed.size() == 2; }, 8s));
        EXPECT_EQ(acknowledgements, 0);
        ASSERT_TRUE(waitUntil([&] { return acknowledgements == 1; }, 8s));
        EXPECT_EQ(succeeded.size(), 0);
        EXPECT_FALSE(toasts.texts().contains(c.successToast));
        EXPECT_FALSE(m->isSaving());
        ASSERT_TRUE(control("delay", c.device, QStringLiteral("0")));
    }
}

} // namespace current_transformer_model_test
