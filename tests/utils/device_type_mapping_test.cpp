/*
 * Pins the mapping from two-character model codes to Chinese category names, and the list of those
 * names offered for filtering. The first test looks up each code and some strings that are not
 * codes; the second checks the order of the names and that callers cannot disturb it.
 */
#include "utils/device_type_mapping.h"

#include <gtest/gtest.h>

namespace device_type_mapping_test
{

TEST(DeviceTypeMapping, EveryCodeOfTheTableHasItsCategory)
{
    const std::pair<const char*, const char*> table[] = {
        { "H4", "万用表" },
        { "H5", "万用表" },
        { "G4", "信号源" },
        { "D3", "直流采集" },
        { "D4", "直流采集" },
        { "D5", "直流采集" },
        { "D6", "直流采集" },
        { "D7", "直流采集" },
        { "D8", "直流采集" },
        { "D9", "直流采集" },
        { "A3", "交流采集" },
        { "A6", "交流采集" },
        { "A7", "交流采集" },
        { "A8", "交流采集" },
        { "A9", "交流采集" },
        { "E5", "温湿度采集" },
        { "E6", "温湿度采集" },
        { "R5", "远程开关" },
        { "U4", "串口采集" },
    };
    // Matches the 19 rows above, so a code added to the mapping fails here until it gets a row.
    EXPECT_EQ(DeviceTypeMapping::modelCodes().size(), 19);
    for (const auto& [code, category] : table)
        EXPECT_EQ(DeviceTypeMapping::getCategoryName(QString::fromUtf8(code)), QString::fromUtf8(category))
            << code;
    // Exact and case-sensitive: anything else is its own category.
    for (const char* other : { "h4", "D1", "UNKNOWN", "", "H" })
        EXPECT_EQ(DeviceTypeMapping::getCategoryName(QString::fromUtf8(other)), QString::fromUtf8(other));
}

TEST(DeviceTypeMapping, FilterNamesInFixedOrderOnEveryCall)
{
    const QStringList expected = { QStringLiteral("万用表"), QStringLiteral("信号源"),
        QStringLiteral("直流采集"), QStringLiteral("交流采集"), QStringLiteral("温湿度采集"),
        QStringLiteral("远程开关"), QStringLiteral("串口采集") };
    QStringList first = DeviceTypeMapping::getCategoryNamesForFilter();
    EXPECT_EQ(first, expected);
    // Emptying the returned list must not affect the next call, which still has to give all seven
    // names.
    first.clear();
    EXPECT_EQ(DeviceTypeMapping::getCategoryNamesForFilter(), expected);
}

} // namespace device_type_mapping_test
