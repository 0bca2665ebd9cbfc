/*
 * Checks what is derived from a device id alone: the model code, the connection type, the category
 * name and whether the id may be used in a path. The code taken from an id is fed on into the
 * category lookup, so the first test covers that chain as well as its single steps.
 */
#include "models/device_identity.h"
#include "models/device_model.h"
#include "utils/device_type_mapping.h"

#include <gtest/gtest.h>

namespace device_identity_test
{

TEST(DeviceIdentity, ModelCodeConnectionTypeAndCategoryFromId)
{
    // For "a6b1000001" the code is upper-cased to A6 and the b in third place gives lte4g; an a
    // there gives wifi, and a C, a digit, a blank or nothing gives unknown.
    struct Case {
        const char* id;
        const char* code;
        ConnectionType connection;
        const char* category;
    };
    const Case cases[] = {
        { "D4A1000001", "D4", ConnectionType::wifi, "直流采集" },
        { "a6b1000001", "A6", ConnectionType::lte4g, "交流采集" },
        { "h4a1000001", "H4", ConnectionType::wifi, "万用表" },
        { "E6C1000001", "E6", ConnectionType::unknown, "温湿度采集" },
        { "R51", "R5", ConnectionType::unknown, "远程开关" },
        { "U4 x", "U4", ConnectionType::unknown, "串口采集" },
        { "G4", "G4", ConnectionType::unknown, "信号源" },
        { "Z9A0000000", "Z9", ConnectionType::wifi, "Z9" },
        { "X", "UNKNOWN", ConnectionType::unknown, "UNKNOWN" },
        { "", "UNKNOWN", ConnectionType::unknown, "UNKNOWN" },
    };
    for (const auto& c : cases) {
        const QString id = QString::fromUtf8(c.id);
        const QString code = DeviceModel::_extractDeviceTypeFromId(id);
        EXPECT_EQ(code, QString::fromUtf8(c.code)) << c.id;
        EXPECT_EQ(ConnectionTypeUtil::fromDeviceId(id), c.connection) << c.id;
        // A code with no category of its own, such as Z9, comes back as its own name.
        EXPECT_EQ(DeviceTypeMapping::getCategoryName(code), QString::fromUtf8(c.category)) << c.id;
    }
}

TEST(DeviceIdentity, ConnectionTypeNames)
{
    EXPECT_EQ(ConnectionTypeUtil::name(ConnectionType::lte4g), QStringLiteral("lte4g"));
    EXPECT_EQ(ConnectionTypeUtil::printed(ConnectionType::wifi), QStringLiteral("ConnectionType.wifi"));
    // Starts at a value other than the expected one, so the write through the pointer is visible.
    ConnectionType t = ConnectionType::wifi;
    EXPECT_TRUE(ConnectionTypeUtil::fromName(QStringLiteral("unknown"), &t));
    EXPECT_EQ(t, ConnectionType::unknown);
    EXPECT_FALSE(ConnectionTypeUtil::fromName(QStringLiteral("WIFI"), &t));
}

TEST(DeviceIdentity, OnlyShortAlphanumericIdsAreSafeForPaths)
{
    // The longest accepted id has 32 characters; its counterpart in the refused list has 33.
    for (const char* ok : { "D4A1000001", "a", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345" })
        EXPECT_TRUE(DeviceId::isSafeForPath(QString::fromUtf8(ok))) << ok;
    for (const char* bad : { "", "../etc/passwd", "D4A1/00001", "D4A1\\0001", "D4 A1", "D4A1.0001",
             "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456", "D4设备", "D4A1%2F" })
        EXPECT_FALSE(DeviceId::isSafeForPath(QString::fromUtf8(bad))) << bad;
    // The null character is joined in as a QChar because a C string would end there and leave the
    // valid id "D4A1".
    EXPECT_FALSE(DeviceId::isSafeForPath(QStringLiteral("D4A1") + QChar(0) + QStringLiteral("1")));
}

} // namespace device_identity_test
