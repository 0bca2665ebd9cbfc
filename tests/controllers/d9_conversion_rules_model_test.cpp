// The D9 conversion rule model, headless, against a real broker with a device
// client standing in for the transmitter.
#include "controllers/d9_conversion_rules_model.h"

#include "platform/registry.h"
#include "services/mqtt_message_service.h"
#include "support/coro.h"
#include "support/live_peers.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace d9_conversion_rules_model_test
{

using testsupport::waitUntil;
using namespace D9ConversionRule;

namespace
{

const QString kDevice = QStringLiteral("D9A0000002");

QByteArray field(const char* text)
{
    QByteArray f(text);
    f.append(QByteArray(10 - f.size(), '\0'));
    return f;
}

class D9ConversionRulesModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    }
    void TearDown() override { Registry::resetInstance(); }
    void startPeers()
    {
        testsupport::LivePeers::Options o;
        o.devices = { kDevice };
        o.deviceClient = true;
        ASSERT_TRUE(peers.start(o)) << peers.error();
        // The stream is subscribed once the service has delivered something of the device.
        ASSERT_TRUE(peers.deliverToService(kDevice, 0x1304, QByteArray::fromHex("ffff02")));
    }
    int toastCount(const char* key) const { return toasts.texts().count(tr_(key)); }

    testsupport::LivePeers peers;
    testsupport::ToastRecorder toasts;
};

TEST_F(D9ConversionRulesModelTest, AnAcknowledgementEndsOnlyThePendingWriteAndAReplyOnlyTheQuery)
{
    startPeers();
    D9ConversionRulesModel model(&peers.mqtt(), kDevice);
    QSignalSpy saved(&model, &D9ConversionRulesModel::saved);
    ASSERT_TRUE(peers.waitForCommand(kDevice, 0x1303).has_value()); // the opening query
    EXPECT_FALSE(model.isQuerying()); // nothing awaits it

    // An acknowledgement while nothing is written changes nothing.
    ASSERT_TRUE(peers.reply(kDevice, 0x1302));
    ASSERT_TRUE(peers.settleReplies(kDevice));
    EXPECT_EQ(saved.size(), 0);
    EXPECT_EQ(toastCount("settings_saved"), 0);

    model.setCurrentChannel(true); // no conversion, current: 0xFF 0xFF 0x03
    model.query();
    model.confirm();
    EXPECT_TRUE(model.isQuerying());
    EXPECT_TRUE(model.isSaving());
    const auto write = peers.waitForCommand(kDevice, 0x1301);
    ASSERT_TRUE(write.has_value());
    EXPECT_EQ(write->payload, QByteArray::fromHex("ffff03"));

    ASSERT_TRUE(peers.reply(kDevice, 0x1302));
    ASSERT_TRUE(saved.wait(5000));
    EXPECT_FALSE(model.isSaving());
    EXPECT_TRUE(model.isQuerying()); // the query waits on for its own reply
    EXPECT_EQ(toastCount("settings_saved"), 1);

    ASSERT_TRUE(peers.reply(kDevice, 0x1304,
        QByteArray::fromHex("ffff01") + field("4000") + field("20000") + field("0") + field("100")
            + QByteArray::fromHex("0125")));
    ASSERT_TRUE(waitUntil([&] { return !model.isQuerying(); }));
    EXPECT_EQ(model.form().option, Range4To20mA);
    EXPECT_TRUE(model.form().isCurrent);
    EXPECT_TRUE(model.measuredReadOnly());
    EXPECT_EQ(model.form().fields.measured2, "20");
    EXPECT_EQ(saved.size(), 1);
}

TEST_F(D9ConversionRulesModelTest, ARefusedFormSendsNothingAndAPresetWritesItsBounds)
{
    startPeers();
    D9ConversionRulesModel model(&peers.mqtt(), kDevice);
    model.selectOption(Custom);
    EXPECT_FALSE(model.measuredReadOnly());
    const struct {
        Fields fields;
        const char* error;
    } cases[] = {
        { { "0x10", "5", "0", "1", "1", "" }, "invalid_measured_value" },
        { { "5", "5.0000005", "0", "1", "1", "" }, "invalid_conversion_range" },
        { { "1", "5", "1e", "1", "1", "" }, "invalid_converted_value" },
        { { "1", "5", "0", "1", "", "" }, "invalid_decimal_digits" },
        { { "10000", "5", "0", "1", "1", "" }, "value_too_long" },
    };
    for (const auto& c : cases) {
        model.setFields(c.fields);
        const int before = toastCount(c.error);
        model.confirm();
        EXPECT_EQ(toastCount(c.error), before + 1) << c.error;
        EXPECT_FALSE(model.isSaving());
    }
    const auto sent = peers.settledCommandsTo(kDevice);
    for (const auto& c : sent)
        EXPECT_NE(c.code, 0x1301);

    model.selectOption(Range1To5V);
    EXPECT_EQ(model.form().fields.measured1, "1");
    EXPECT_EQ(model.form().fields.measured2, "5");
    EXPECT_EQ(model.form().fields.converted1, "0"); // the other texts stay
}

TEST_F(D9ConversionRulesModelTest, WithoutALiveLinkAWriteAndAQueryEndAtOnceAsNotConnected)
{
    D9ConversionRulesModel model(nullptr, kDevice);
    QSignalSpy busy(&model, &D9ConversionRulesModel::busyChanged);
    model.confirm();
    model.query();
    EXPECT_FALSE(model.isSaving());
    EXPECT_FALSE(model.isQuerying());
    EXPECT_EQ(toastCount("not_connected"), 2);
    EXPECT_GE(busy.size(), 2);
}

} // namespace

} // namespace d9_conversion_rules_model_test
