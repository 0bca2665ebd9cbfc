/*
 * Checks a Registry that keeps one object per type and runs the object's onInit and onClose where
 * the type has them. The probe types append their calls to the shared g_log, and the tests compare
 * the whole list, so order counts as much as presence. The fixture empties the log before a test
 * and gives it a registry of its own.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace registry_test
{

namespace
{

QStringList g_log;

struct Alpha {
    void onInit() { g_log << "Alpha.onInit"; }
    void onClose() { g_log << "Alpha.onClose"; }
    ~Alpha() { g_log << "~Alpha"; }
};
struct Beta {
    // Asks while Beta is still being built, so sawAlpha is true only if Alpha was registered
    // before this constructor ran.
    explicit Beta(Registry& r)
        : sawAlpha(r.isRegistered<Alpha>())
    {
    }
    void onInit() { g_log << "Beta.onInit"; }
    bool sawAlpha;
};
struct Plain {
    int value = 7;
};

class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override { g_log.clear(); }
    Registry reg;
};

TEST_F(RegistryTest, PutRunsOnInitBeforeReturningInRegistrationOrder)
{
    reg.put(std::make_unique<Alpha>());
    g_log << "after Alpha";
    auto* b = reg.put(std::make_unique<Beta>(reg));
    EXPECT_EQ(g_log, (QStringList { "Alpha.onInit", "after Alpha", "Beta.onInit" }));
    EXPECT_TRUE(b->sawAlpha);
    EXPECT_EQ(reg.find<Beta>(), b);
}

TEST_F(RegistryTest, FindRemoveAndHooklessTypes)
{
    EXPECT_FALSE(reg.isRegistered<Plain>());
    EXPECT_EQ(reg.find<Plain>(), nullptr);
    reg.put(std::make_unique<Plain>());
    ASSERT_TRUE(reg.isRegistered<Plain>());
    EXPECT_EQ(reg.find<Plain>()->value, 7);
    EXPECT_TRUE(reg.remove<Plain>());
    EXPECT_FALSE(reg.remove<Plain>());
}

TEST_F(RegistryTest, RemoveRunsOnCloseThenDestroys)
{
    reg.put(std::make_unique<Alpha>());
    // Drops the onInit entry so the list below holds just what remove adds.
    g_log.clear();
    reg.remove<Alpha>();
    EXPECT_EQ(g_log, (QStringList { "Alpha.onClose", "~Alpha" }));
}

TEST_F(RegistryTest, PuttingTheSameTypeAgainReplacesTheOldInstance)
{
    reg.put(std::make_unique<Alpha>());
    reg.put(std::make_unique<Alpha>());
    EXPECT_EQ(reg.size(), 1);
    // The old object is closed and destroyed before the new one's onInit. The second Alpha still
    // lives in reg here, so "~Alpha" stands once.
    EXPECT_EQ(g_log, (QStringList { "Alpha.onInit", "Alpha.onClose", "~Alpha", "Alpha.onInit" }));
}

TEST_F(RegistryTest, ResetInstanceGivesAnEmptyProcessRegistry)
{
    Registry::instance().put(std::make_unique<Plain>());
    Registry::resetInstance();
    EXPECT_FALSE(Registry::instance().isRegistered<Plain>());
}

}

} // namespace registry_test
