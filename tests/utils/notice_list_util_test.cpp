// The notice-list reader and the notice time rule.
#include "utils/notice_list_util.h"

#include "models/json_format_error.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace notice_list_util_test
{

using Json = nlohmann::json;

TEST(NoticeListUtilTest, DateRuleKeepsClockDigitsAndShortOrUnreadableTexts)
{
    const struct {
        const char* in;
        const char* shown;
    } rows[] = {
        { "2024-05-06T07:08:09.123Z", "2024-05-06 07:08:09" },
        { "2024-05-06T23:59:59+08:00", "2024-05-06 23:59:59" }, // zone dropped, not converted
        { "2024-05-06 07:08:09", "2024-05-06 07:08:09" },
        { "2024-05-06T07:08:0", "2024-05-06T07:08:0" }, // 18 characters: unchanged
        { "", "" }, { "yesterday at nine o'clock", "yesterday at nine o'clock" },
        { "2024-13-06T07:08:09Z", "2024-13-06T07:08:09Z" },
        { "2026-03-29T02:30:00", "2026-03-29 02:30:00" }, // a daylight-saving gap in some zones
    };
    for (const auto& r : rows)
        EXPECT_EQ(NoticeListUtil::noticeDateText(QString::fromUtf8(r.in)), QString::fromUtf8(r.shown))
            << r.in;
}

TEST(NoticeListUtilTest, ReaderTakesListsOrListTextAndGivesEmptyForAnythingElse)
{
    const Json list = Json::array({ { { "Id", 1 }, { "Read", false } }, { { "Id", 2 }, { "Title", "t" } } });
    auto direct = NoticeListUtil::readNoticeList(list);
    ASSERT_EQ(direct.size(), 2);
    EXPECT_EQ(direct[0]->value("Id").toLongLong(), 1);
    EXPECT_EQ(direct[0]->value("Read").typeId(), QMetaType::Bool);
    EXPECT_EQ(NoticeListUtil::readNoticeList(Json(list.dump())).size(), 2);
    for (const Json& nothing : { Json(), Json(3), Json::object(), Json(true) })
        EXPECT_TRUE(NoticeListUtil::readNoticeList(nothing).isEmpty()) << nothing.dump();
    for (const Json& bad : { Json("{\"a\":1}"), Json("not json"), Json::array({ 1 }), Json("[1]") })
        EXPECT_THROW(NoticeListUtil::readNoticeList(bad), JsonFormatError) << bad.dump();
}

TEST(NoticeListUtilTest, IdsGoBackAsTheyCame)
{
    const Json back = NoticeListUtil::toJson(NoticeListUtil::toVariant(Json(1234567890123LL)));
    EXPECT_TRUE(back.is_number_integer());
    EXPECT_EQ(back.get<long long>(), 1234567890123LL);
    EXPECT_EQ(NoticeListUtil::toJson(NoticeListUtil::toVariant(Json("a7"))), Json("a7"));
}

} // namespace notice_list_util_test
