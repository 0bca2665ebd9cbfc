/*
 * Pins the JSON form of ConversionRules and the text-to-number rule of parseDecimalText. Records
 * go out through toJson and come back through fromJson, once as a round trip and then from
 * hand-built JSON of the wrong shape, so the stored form and the tolerance for damaged records are
 * fixed together. The tests share no state.
 */
#include "models/conversion_rules.h"
#include "utils/decimal_text.h"

#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

namespace conversion_rules_test
{

TEST(ConversionRulesRecord, ReadsWhatItWritesWithRealsAndAllSixEntries)
{
    ConversionRules r;
    r.conversionCheck = 11;
    r.conversionList[5] = { 0, 100, QStringLiteral("°C") };
    r.conversionList[0] = { -2.5, 7, QStringLiteral("V") };
    const nlohmann::json j = r.toJson();
    // A round trip alone would still pass if writer and reader changed together, so the exact text
    // is compared as well.
    EXPECT_EQ(ConversionRules::fromJson(j), r);
    // Data1/Data2 always as reals, the six entries always there.
    EXPECT_EQ(j.dump(),
        R"({"conversionCheck":11,"conversionList":[{"Data1":-2.5,"Data2":7.0,"Unit":"V"},)"
        R"({"Data1":0.0,"Data2":0.0,"Unit":""},{"Data1":0.0,"Data2":0.0,"Unit":""},)"
        R"({"Data1":0.0,"Data2":0.0,"Unit":""},{"Data1":0.0,"Data2":0.0,"Unit":""},)"
        R"({"Data1":0.0,"Data2":100.0,"Unit":"°C"}]})");
}

TEST(ConversionRulesRecord, OddStoredRecordsReadAsTheRulesSay)
{
    const auto entry = [](double a, double b, const char* u) {
        return nlohmann::json { { "Data1", a }, { "Data2", b }, { "Unit", u } };
    };
    // A list of five is ignored as a whole, its index is still taken.
    auto five = nlohmann::json::parse(R"({"conversionCheck":7,"conversionList":[]})");
    // These entries differ from the defaults, so a partial read into slots 0 to 4 would show in
    // the list comparison.
    for (int i = 0; i < 5; ++i)
        five["conversionList"].push_back(entry(1, 2, "x"));
    const ConversionRules fromFive = ConversionRules::fromJson(five);
    EXPECT_EQ(fromFive.conversionCheck, 7);
    EXPECT_EQ(fromFive.conversionList, ConversionRules().conversionList);

    // An index outside 0-11 is kept and written back unchanged.
    const auto twelve = ConversionRules::fromJson(nlohmann::json::parse(R"({"conversionCheck":12})"));
    EXPECT_EQ(twelve.conversionCheck, 12);
    EXPECT_EQ(twelve.toJson()["conversionCheck"], 12);

    // Non-object elements keep their defaults; missing members read as defaults;
    // elements past the sixth are ignored.
    nlohmann::json mixed = { { "conversionList",
        { nullptr, entry(1, 2, "A"), 5, nlohmann::json::object(), entry(3, 4, "B"), entry(5, 6, "C"),
            entry(9, 9, "past") } } };
    const ConversionRules m = ConversionRules::fromJson(mixed);
    EXPECT_EQ(m.conversionCheck, 0);
    // A skipped element still uses up its position: with null at 0 and 5 at 2, the "C" entry at
    // index 5 lands in slot 5 and is not moved up.
    EXPECT_EQ(m.conversionList[0], ConversionLinearEntry {});
    EXPECT_EQ(m.conversionList[1], (ConversionLinearEntry { 1, 2, "A" }));
    EXPECT_EQ(m.conversionList[2], ConversionLinearEntry {});
    EXPECT_EQ(m.conversionList[3], ConversionLinearEntry {});
    EXPECT_EQ(m.conversionList[5], (ConversionLinearEntry { 5, 6, "C" }));

    // Not an object at all: the defaults.
    EXPECT_EQ(ConversionRules::fromJson(nlohmann::json::array()), ConversionRules());
    EXPECT_EQ(ConversionRules::optionKey(11), QStringLiteral("range_4_20ma"));
    // The reader keeps an index of 12, so code that looks up its key has to cope with an empty
    // string.
    EXPECT_TRUE(ConversionRules::optionKey(12).isEmpty());
}

TEST(DecimalText, OnlyPlainFiniteDecimalNumbersAreRead)
{
    struct Case {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        { "1e3", 1000 },
        { " 2.5 ", 2.5 },
        { "-2", -2 },
        { "+.5", 0.5 },
        { "5.", 5 },
        { "9999.999999", 9999.999999 },
        { "", std::nullopt },
        { "abc", std::nullopt },
        { "1,5", std::nullopt },
        { "nan", std::nullopt },
        { "inf", std::nullopt },
        { "-Infinity", std::nullopt },
        { "0x1p3", std::nullopt },
        { "1e400", std::nullopt },
        { "１２", std::nullopt },
    };
    // Comparing whole optionals tells a refusal from a zero: "1e400" does not fit a double and
    // must give nullopt, not infinity, while the blanks around " 2.5 " are accepted.
    for (const auto& c : cases)
        EXPECT_EQ(parseDecimalText(QString::fromUtf8(c.text)), c.value) << c.text;
}

} // namespace conversion_rules_test
