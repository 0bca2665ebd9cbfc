// The two-channel DC panel's daily energy against the service stand-in: asked
// once when the panel opens, only for a D7 id of 10 characters, parsed from
// the seed's stored days, and dropped when it comes after the panel closed.
#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/panel/families/multi_channel_dc/multi_channel_dc_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_core_family.h"
#include "platform/registry.h"
#include "support/api_reply_watch.h"
#include "support/coro.h"
#include "support/fake_service_fixture.h"
#include "support/temp_storage.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace multi_channel_dc_daily_energy_test
{

using namespace paneltest;
using testsupport::waitUntil;

namespace
{

const char* kPath = "/v2/dccj-multi/daily-energy";

class MultiChannelDailyEnergy : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        testsupport::runTask(storage.storage().init());
        fake = std::make_unique<testsupport::FakeServiceFixture>();
        fake->signIn(QStringLiteral("13800000001"));
    }
    void TearDown() override
    {
        fake.reset();
        Registry::resetInstance();
    }
    std::unique_ptr<MeasuringPanelBase> open(const QString& id)
    {
        auto core = std::make_unique<MeasuringPanelBase>(
            MultiChannelDCCollect::coreFamily(), dcDevice(id, QStringLiteral("D7")));
        core->start();
        return core;
    }

    testsupport::TempStorage storage;
    std::unique_ptr<testsupport::FakeServiceFixture> fake;
};

}

TEST_F(MultiChannelDailyEnergy, AskedOnceAndTheLaterEntryOfADateWins)
{
    auto core = open(QStringLiteral("D7A1000001"));
    ASSERT_TRUE(waitUntil([&] { return core->dailyEnergy().today.has_value(); }));
    const auto sent = fake->requestsTo(kPath);
    ASSERT_EQ(sent.size(), 1u);
    // The seed: today twice (the second without reverse2), yesterday, an older day.
    EXPECT_EQ(*core->dailyEnergy().today, (QList<double> { 1.65, 0.025, 0.9, 0.0 }));
    EXPECT_EQ(*core->dailyEnergy().yesterday, (QList<double> { 3.2, 0.04, 1.75, 0.012 }));
}

TEST_F(MultiChannelDailyEnergy, OnlyATenCharacterD7IdAsks)
{
    auto shortId = open(QStringLiteral("D7A100000"));
    auto otherModel = open(QStringLiteral("D4A1000001"));
    auto d7 = open(QStringLiteral("D7A1000001")); // asks: the two before had their turn
    ASSERT_TRUE(waitUntil([&] { return d7->dailyEnergy().today.has_value(); }));
    EXPECT_EQ(fake->requestsTo(kPath).size(), 1u);
    EXPECT_FALSE(shortId->dailyEnergy().today.has_value());
}

TEST_F(MultiChannelDailyEnergy, AnAnswerAfterThePanelClosedChangesNothing)
{
    fake->service().addFault({ .path = kPath, .delayMs = 400, .times = 1 });
    testsupport::ApiReplyWatch replies;
    auto core = open(QStringLiteral("D7A1000001"));
    QSignalSpy changed(core.get(), &MeasuringPanelBase::stateChanged);
    core->close();
    ASSERT_TRUE(waitUntil([&] { return fake->requestsTo(kPath).size() == 1; }));
    // The stand-in answers after its delay, which the client takes in.
    ASSERT_TRUE(replies.waitFor(kPath));
    EXPECT_FALSE(core->dailyEnergy().today.has_value());
    EXPECT_EQ(changed.count(), 0);
}

} // namespace multi_channel_dc_daily_energy_test
