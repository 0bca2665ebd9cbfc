// A large answer parsed in parts side by side gives what the plain parse
// gives: the same value, or a failure where the plain parse fails.
#include "platform/json_split.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <span>
#include <string>

namespace json_split_test
{

namespace
{
using Json = nlohmann::json;

// An answer whose "data" holds `count` entries, over a MB of text.
std::string longList(
    int count, const std::string& before = R"({"code":0,"msg":"ok","data":)", const std::string& after = "}")
{
    std::string out = before + "[";
    for (int i = 0; i < count; ++i) {
        out += i ? ", " : "";
        out += R"({"Id":)" + std::to_string(i) + R"(,"Text":"a, [b] {c} \"d\" \\",)"
            + R"("More":[1,[2,{"x":"]"}]],"Read":)" + (i % 2 ? "true" : "false") + "}";
    }
    return out + "]" + after;
}

// The plain parse's value, or "failed" when it throws.
std::string plain(const std::string& text)
{
    try {
        return jsondepth::parse<Json>(text).dump();
    } catch (const std::exception&) {
        return "failed";
    }
}

std::string split(const std::string& text)
{
    try {
        return jsonsplit::parse<Json>(text).dump();
    } catch (const std::exception&) {
        return "failed";
    }
}

// A text, and whether the plain parse reads it.
struct SplitCase {
    const char* name;
    std::string text;
    bool parses;
};

// Each text parsed in parts gives what the plain parse gives, which parses
// or fails as the case says.
void expectEachReadsAsThePlainParse(std::span<const SplitCase> cases)
{
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string expected = plain(c.text);
        EXPECT_EQ(expected != "failed", c.parses);
        EXPECT_EQ(split(c.text), expected);
    }
}
}

TEST(JsonSplit, ALongListReadsAsThePlainParseReadsItAndEveryOtherTextAsWell)
{
    const int n = 20000;
    const std::string list = longList(n);
    ASSERT_GT(list.size(), jsonsplit::kMinSplitBytes);
    const auto found = jsonsplit::findLongList(list);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->key, "data");
    EXPECT_EQ(found->commas.size(), size_t(n - 1));

    std::string badElement = list;
    badElement.replace(badElement.find(R"({"Id":12345,)"), 7, R"({"Id":,)");
    const SplitCase cases[] = {
        { "an answer of a long list", list, true },
        { "the list before other keys, a short list among them",
            longList(n, R"({"a":[1,2],"data":)", R"(,"z":{"k":[3]},"msg":"x"})"), true },
        { "the list's key twice: the later value wins", longList(n, R"({"data":)", R"(,"data":[7]})"), true },
        { "a key written with an escape", longList(n, R"({"d\u0061ta":)"), true },
        { "the list closed by a brace", list.substr(0, list.size() - 2) + "}}", false },
        { "an element that does not parse", badElement, false },
        { "text after the answer", list + " [1]", false },
        { "the answer cut short", list.substr(0, list.size() - 1), false },
        { "a list nested beyond the bound",
            longList(n, R"({"deep":)" + std::string(300, '[') + std::string(300, ']') + R"(,"data":)"),
            false },
    };
    expectEachReadsAsThePlainParse(cases);
}

// A list one object further in (the contacts' "data": {"emails": [...],
// "phone_numbers": [...]}) is found and parsed in parts beside the rest.
TEST(JsonSplit, AListInAnObjectUnderTheAnswerReadsAsThePlainParseReadsIt)
{
    const int n = 20000;
    const std::string inner
        = longList(n, R"({"code":0,"data":{"phones":[1,2],"emails":)", R"(,"more":{"k":[3]}}})");
    const auto found = jsonsplit::findLongList(inner);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->outer, "data");
    EXPECT_EQ(found->key, "emails");
    EXPECT_EQ(found->commas.size(), size_t(n - 1));

    const std::string twoLists
        = longList(n, R"({"data":{"emails":)", "," + longList(n, R"("phones":)", "}}"));
    std::string badSecond = twoLists;
    badSecond.replace(badSecond.rfind(R"({"Id":12345,)"), 7, R"({"Id":,)");
    const SplitCase cases[] = {
        { "a long list beside a short one", inner, true },
        { "two long lists side by side", twoLists, true },
        { "an element of the second long list that does not parse", badSecond, false },
        { "the inner key twice", longList(n, R"({"data":{"emails":)", R"(,"emails":[7]}})"), true },
        { "the outer key twice", longList(n, R"({"data":{"emails":)", R"(},"data":{"emails":[]}})"), true },
        { "an inner key written with an escape", longList(n, R"({"data":{"em\u0061ils":)", "}}"), true },
        { "the inner object closed by a bracket", longList(n, R"({"data":{"emails":)", "]}"), false },
    };
    expectEachReadsAsThePlainParse(cases);
}

}
