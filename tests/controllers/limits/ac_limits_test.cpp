// The AC collectors' limit pages (single-phase A6/A7, three-phase A8 and
// A9) on both page sets: what a load does when it has no device to read.
#include "limit_controller_fixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace ac_limits_test
{

using namespace limit_controller_fixture;

namespace
{

using AcLimitsTest = LimitControllerTest;

}

// The three-phase pages load as the phone pages do on either set: a load
// without a device ends the wait (busy, overlay) it would otherwise leave
// standing. The single-phase desktop page keeps the plain desktop rule.
TEST_F(AcLimitsTest, ALoadWithoutADeviceEndsTheWaitOnTheThreePhasePages)
{
    using Set = LimitPageSet;
    const struct {
        const LimitFamily& family;
        bool ends;
    } cases[] = {
        { LimitFamily::threePhase(Set::Desktop), true },
        { LimitFamily::threePhase(Set::Mobile), true },
        { LimitFamily::threePhaseA9(Set::Desktop), true },
        { LimitFamily::threePhaseA9(Set::Mobile), true },
        { LimitFamily::singlePhaseAc(Set::Mobile), true },
        { LimitFamily::singlePhaseAc(Set::Desktop), false },
    };
    for (const auto& k : cases) {
        const std::string label = k.family.id.toStdString() + (k.family.isMobile() ? " phone" : " desktop");
        auto c = std::make_shared<LimitController>(k.family);
        LimitControllerState::busy(*c) = true;
        LimitControllerState::overlay(*c) = true;
        QSignalSpy updated(c.get(), &LimitController::updated);
        fake.service().clearRequests();
        runTask(c->loadExceedLimit());
        EXPECT_EQ(c->isBusy(), !k.ends) << label;
        EXPECT_EQ(c->showLoadingOverlay(), !k.ends) << label;
        EXPECT_EQ(updated.count(), k.ends ? 1 : 0) << label;
        EXPECT_TRUE(fake.requestsTo("/v2/device/exceed").empty()) << label;
    }
}

}
