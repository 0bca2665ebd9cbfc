/*
 * Pins CSV quoting: a field holding a comma, a double quote, a line feed or a carriage return is
 * wrapped in quotes with inner quotes doubled, and other text passes unchanged.
 */
#include "utils/csv_util.h"

#include <gtest/gtest.h>

namespace csv_util_test
{

TEST(CsvUtil, QuotesOnlyFieldsThatNeedIt)
{
    const std::pair<QString, QString> cases[] = {
        { "12.5", "12.5" },
        { "", "" },
        { "a,b", "\"a,b\"" },
        { "say \"hi\"", "\"say \"\"hi\"\"\"" },
        { "two\nlines", "\"two\nlines\"" },
        { "cr\r", "\"cr\r\"" },
        { QString::fromUtf8("电压 V"), QString::fromUtf8("电压 V") },
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(CsvUtil::field(in), out) << in.toStdString();
        // The leading x shows that appendField adds UTF-8 bytes after existing content.
        QByteArray bytes("x");
        CsvUtil::appendField(bytes, in);
        EXPECT_EQ(bytes, "x" + out.toUtf8()) << in.toStdString();
    }
    EXPECT_EQ(CsvUtil::row({ "t", "1,5", "x\"y" }), QString("t,\"1,5\",\"x\"\"y\""));
}

} // namespace csv_util_test
