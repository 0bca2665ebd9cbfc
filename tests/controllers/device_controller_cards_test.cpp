// Home cards (order rules, stored order), device-list filters and counts.
#include "device_registry_env.h"

#include <QSignalSpy>

namespace device_controller_cards_test
{

using namespace registrytest;
using testsupport::runTask;
using testsupport::waitUntil;

namespace
{

// Keeps the list's own order and does not sort, so a comparison shows which card holds which
// position.
QList<qint64> positionsOf(const QList<HomeCardModel>& cards)
{
    QList<qint64> out;
    for (const auto& c : cards)
        out << c.position;
    return out;
}

// All three are served online and in the order A, B, C. The add-all expectation and the
// all-offline test both rely on that.
const nlohmann::ordered_json kABC = nlohmann::ordered_json::array({ cloudDevice("D4A000000A", "A", true),
    cloudDevice("D4A000000B", "B", true), cloudDevice("D4A000000C", "C", true) });
const QString A = QStringLiteral("D4A000000A"), B = QStringLiteral("D4A000000B"),
              C = QStringLiteral("D4A000000C");

} // namespace

// One controller goes through add, add all, remove and add again. Each expectation builds on the
// positions the previous step left, so the steps cannot be reordered.
TEST_F(RegistryTest, CardPositionsFollowTheirRulesAndAreStored)
{
    auto c = loadedController(kABC);
    QSignalSpy cards(c.get(), &DeviceController::homeCardsChanged);

    auto first = runTask(c->addToHomeCards(B));
    ASSERT_TRUE(first.ok());
    EXPECT_TRUE(first.value());
    // A single add takes the highest position plus one. An empty list counts as 0, so the first
    // card gets 1.
    EXPECT_EQ(positionsOf(c->homeCards()), QList<qint64> { 1 });

    // Adding all lists the cards in registry order and numbers them from 0. B was the first card
    // and now stands second, between A and C.
    ASSERT_TRUE(runTask(c->addAllDevicesToHomeCards()).ok());
    EXPECT_EQ(idsOf(c->homeCards()), (QStringList { A, B, C }));
    EXPECT_EQ(positionsOf(c->homeCards()), (QList<qint64> { 0, 1, 2 }));

    // Removal leaves a gap and renumbers nothing: A keeps 0 and C keeps 2. B then comes back at 2
    // + 1 = 3, not at its old 1.
    ASSERT_TRUE(runTask(c->removeFromHomeCards(B)).ok());
    auto again = runTask(c->addToHomeCards(B));
    EXPECT_TRUE(again.value());
    EXPECT_EQ(positionsOf(c->homeCards()), (QList<qint64> { 0, 2, 3 }));

    auto dup = runTask(c->addToHomeCards(A));
    ASSERT_TRUE(dup.ok());
    // ok() tells that the call went through, value() whether a card was added. A duplicate is
    // therefore a success with the value false.
    EXPECT_FALSE(dup.value());
    EXPECT_EQ(c->homeCards().size(), 3);
    EXPECT_EQ(storage.storage().getHomeCardList(), c->homeCards());
    // Add, add all, remove and the second add give one notice each. The duplicate add gives none.
    EXPECT_EQ(cards.count(), 4);
}

TEST_F(RegistryTest, HomeCardDevicesComeInStoredPositionOrderAndSkipUnknownDevices)
{
    // The list order differs from the position order on purpose, and R5A0000404 is not among the
    // served devices.
    const QList<HomeCardModel> stored { { B, 5 }, { QStringLiteral("R5A0000404"), 0 }, { A, 2 } };
    ASSERT_TRUE(runTask(storage.storage().saveHomeCardList(stored)));
    serveDevices(kABC);
    auto* c = Registry::instance().put(std::make_unique<DeviceController>());
    EXPECT_EQ(c->homeCards(), stored);
    // Cards are readable as soon as the controller is registered, but they resolve to devices only
    // once the list has arrived.
    ASSERT_TRUE(waitUntil([&] { return c->totalDeviceCount() == 3; }));

    // By position the cards run R5A0000404 (0), A (2), B (5). The first has no device and is left
    // out.
    EXPECT_EQ(idsOf(c->getHomeCardDevices()), (QStringList { A, B }));
    // The card of a device the registry lacks stays stored.
    runTask(c->addToHomeCards(C));
    // The stored list keeps the order of insertion, with the new card at its end. Position order
    // is applied when the devices are asked for.
    EXPECT_EQ(
        idsOf(storage.storage().getHomeCardList()), (QStringList { B, QStringLiteral("R5A0000404"), A, C }));
    // The highest position is B's 5, although A with 2 was the last entry, so C gets 6.
    EXPECT_EQ(storage.storage().getHomeCardList().last().position, 6);
    EXPECT_EQ(idsOf(c->getHomeCardDevices()), (QStringList { A, B, C }));
}

TEST_F(RegistryTest, UpdateCardPositionsReordersTheGivenCardsOnly)
{
    auto c = loadedController(kABC);
    runTask(c->addToHomeCards(A)); // 1
    runTask(c->addToHomeCards(B)); // 2
    runTask(c->addToHomeCards(C)); // 3
    QSignalSpy cards(c.get(), &DeviceController::homeCardsChanged);
    // A named card takes its index in this list: C gets 0 and A gets 1. B is not named and keeps
    // 2, and the id without a card adds nothing.
    runTask(c->updateCardPositions({ C, A, QStringLiteral("R5A0000404") }));
    // The whole reorder is one notice, not one for each card moved.
    EXPECT_EQ(cards.count(), 1);
    EXPECT_EQ(positionsOf(c->homeCards()), (QList<qint64> { 1, 2, 0 }));
    EXPECT_EQ(idsOf(c->getHomeCardDevices()), (QStringList { C, A, B }));
    // The stored list is polled because the write may finish after the call has returned.
    EXPECT_TRUE(waitUntil([&] { return storage.storage().getHomeCardList() == c->homeCards(); }));
}

// ---- filters and counts ----

namespace
{

// Category and connection type are not among the arguments, so changing an id can change which
// filter picks the device.
const nlohmann::ordered_json kMixed = nlohmann::ordered_json::array({
    cloudDevice("H4A0000001", "Bench Meter", true, 1), // 万用表, wifi, group 1
    cloudDevice("D4B0000002", "车间 直流", false, 2), // 直流采集, 4G, group 2
    cloudDevice("E6A0000003", "meter room", false), // 温湿度采集, wifi, no group
    cloudDevice("A6X0000004", "Kitchen", true, 1), // 交流采集, unknown connection, group 1
});

struct FilterCase {
    const char* name;
    std::function<void(DeviceController&)> set;
    QStringList expected; // ids, in registry order
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FilterCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const FilterCase& c, std::ostream* os)
{
    *os << c.name;
}

// WithParamInterface adds just the parameter. TestWithParam would bring a second ::testing::Test
// base beside the one in RegistryTest.
class DeviceFilterTest : public RegistryTest, public ::testing::WithParamInterface<FilterCase>
{
};

} // namespace

TEST_P(DeviceFilterTest, FiltersPickTheirDevicesAndLeaveTheCountsAlone)
{
    auto c = loadedController(kMixed);
    runTask(c->addAllDevicesToHomeCards());
    runTask(c->updateCardPositions({ QStringLiteral("A6X0000004"), QStringLiteral("E6A0000003"),
        QStringLiteral("D4B0000002"), QStringLiteral("H4A0000001") }));
    // The spy starts after the card set-up, so it counts what the case's own setters cause.
    QSignalSpy filters(c.get(), &DeviceController::filtersChanged);
    GetParam().set(*c);
    EXPECT_EQ(idsOf(c->getFilteredDevices()), GetParam().expected);
    // The cards show the same devices, in card order (the reverse here).
    QStringList reversed = GetParam().expected;
    // Filtering keeps the relative order, so reversing the expected ids gives the card order for
    // any subset.
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(idsOf(c->getHomeCardDevices()), reversed);
    EXPECT_EQ(c->totalDeviceCount(), 4);
    EXPECT_EQ(c->onlineDeviceCount(), 2);
    EXPECT_EQ(c->offlineDeviceCount(), 2);
    EXPECT_EQ(idsOf(c->getDevicesForView()).size(), 4);
    // A case that expects all four devices may have set nothing, as "None" does, so no notice can
    // be demanded there. Other cases call several setters, hence a lower bound.
    if (GetParam().expected.size() < 4) {
        EXPECT_GE(filters.count(), 1);
    }
}

// The last argument makes each name the suffix of a test name, so names must be unique and consist
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, DeviceFilterTest,
    ::testing::Values(FilterCase { "None", [](DeviceController&) {},
                          { "H4A0000001", "D4B0000002", "E6A0000003", "A6X0000004" } },
        FilterCase { "OnlineOnly", [](DeviceController& c) { c.setFilterOnlineOnly(true); },
            { "H4A0000001", "A6X0000004" } },
        FilterCase { "Category", [](DeviceController& c) { c.setFilterType(QStringLiteral("直流采集")); },
            { "D4B0000002" } },
        FilterCase { "CategoryOffByEmptyText",
            [](DeviceController& c) {
                // The category is set first because an empty text on an unused filter would give
                // the same four devices and prove nothing.
                c.setFilterType(QStringLiteral("直流采集"));
                c.setFilterType(QString());
            },
            { "H4A0000001", "D4B0000002", "E6A0000003", "A6X0000004" } },
        FilterCase { "GroupLeavesOutDevicesWithoutGroup", [](DeviceController& c) { c.setFilterGroupId(1); },
            { "H4A0000001", "A6X0000004" } },
        FilterCase { "ConnectionWifi",
            [](DeviceController& c) { c.setFilterConnectionType(ConnectionType::wifi); },
            { "H4A0000001", "E6A0000003" } },
        FilterCase { "ConnectionUnknown",
            [](DeviceController& c) { c.setFilterConnectionType(ConnectionType::unknown); },
            { "A6X0000004" } },
        FilterCase { "KeywordMatchesNameCaseBlind",
            [](DeviceController& c) { c.setSearchKeyword(QStringLiteral("meter")); },
            { "H4A0000001", "E6A0000003" } },
        FilterCase { "KeywordMatchesId",
            [](DeviceController& c) { c.setSearchKeyword(QStringLiteral("d4b")); }, { "D4B0000002" } },
        FilterCase { "KeywordBlankIsNotTrimmed",
            [](DeviceController& c) { c.setSearchKeyword(QStringLiteral("kitchen ")); }, {} },
        FilterCase { "KeywordChinese",
            [](DeviceController& c) { c.setSearchKeyword(QStringLiteral("车间")); }, { "D4B0000002" } },
        FilterCase { "AllTogether",
            [](DeviceController& c) {
                // The filters combine with "and". Online and group 1 leave H4A0000001 and
                // A6X0000004, wifi drops the second, and BENCH matches "Bench Meter" whatever the
                // case.
                c.setFilterOnlineOnly(true);
                c.setFilterGroupId(1);
                c.setFilterConnectionType(ConnectionType::wifi);
                c.setSearchKeyword(QStringLiteral("BENCH"));
            },
            { "H4A0000001" } }),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST_F(RegistryTest, FilterTypeSwitchesOffButKeepsTheLastCategory)
{
    auto c = loadedController(kMixed);
    c->setFilterType(QStringLiteral("万用表"));
    EXPECT_TRUE(c->useTypeFilter());
    c->setFilterType(QString());
    EXPECT_FALSE(c->useTypeFilter());
    // The switch and the category are held apart: an empty text turns the filter off while
    // filterType() still returns the last category. No value at all acts the same way.
    EXPECT_EQ(c->filterType(), QStringLiteral("万用表"));
    c->setFilterType(std::nullopt);
    EXPECT_FALSE(c->useTypeFilter());
    EXPECT_EQ(c->filterType(), QStringLiteral("万用表"));
}

TEST_F(RegistryTest, OnlineOnlyWithEveryDeviceOfflineShowsNothingButCountsAll)
{
    auto c = loadedController(kABC);
    runTask(c->addAllDevicesToHomeCards());
    // The devices were loaded online, so the live status update has to move all three from the
    // online to the offline count.
    for (const auto& id : { A, B, C })
        c->updateDeviceOnlineStatus(id, false, QDateTime::currentDateTime());
    c->setFilterOnlineOnly(true);
    EXPECT_TRUE(c->getHomeCardDevices().isEmpty());
    EXPECT_TRUE(c->getFilteredDevices().isEmpty());
    EXPECT_EQ(c->totalDeviceCount(), 3);
    EXPECT_EQ(c->offlineDeviceCount(), 3);
    EXPECT_EQ(c->onlineDeviceCount(), 0);
}

} // namespace device_controller_cards_test
