/*
 * Pins the shared helpers in json_reader: parsing and writing ISO times, and fetching typed values
 * from a JSON object by key. The time tests go from text to QDateTime and back again, while the
 * number test runs one small object through the strict, truncating and lenient readers to show
 * where they differ.
 */
#include "models/json_reader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace json_reader_test
{

namespace jr = json_reader;
using nlohmann::json;

TEST(JsonReader, IsoTimesParseInEveryAcceptedForm)
{
    struct Case {
        const char* text;
        bool utc;
        QDateTime expected; // in the zone the text names
    };
    const QDate d(2024, 3, 5);
    // Text without a zone is local time, and text with Z or an offset is converted to UTC:
    // 14:07:09.5+08:00 becomes 06:07:09.500, and 14:07:09-0130 becomes 15:37:09. Digits past the
    // millisecond are cut, so .123456 gives 123 ms.
    const Case cases[] = {
        { "2024-03-05T14:07:09", false, QDateTime(d, QTime(14, 7, 9), Qt::LocalTime) },
        { "2024-03-05 14:07:09", false, QDateTime(d, QTime(14, 7, 9), Qt::LocalTime) },
        { "2024-03-05T14:07:09.123", false, QDateTime(d, QTime(14, 7, 9, 123), Qt::LocalTime) },
        { "2024-03-05T14:07:09.123456", false, QDateTime(d, QTime(14, 7, 9, 123), Qt::LocalTime) },
        { "2024-03-05T14:07", false, QDateTime(d, QTime(14, 7), Qt::LocalTime) },
        { "2024-03-05", false, QDateTime(d, QTime(0, 0), Qt::LocalTime) },
        { "2024-03-05T14:07:09Z", true, QDateTime(d, QTime(14, 7, 9), Qt::UTC) },
        { "2024-03-05T14:07:09.5+08:00", true, QDateTime(d, QTime(6, 7, 9, 500), Qt::UTC) },
        { "2024-03-05T14:07:09-0130", true, QDateTime(d, QTime(15, 37, 9), Qt::UTC) },
    };
    for (const auto& c : cases) {
        const auto t = jr::parseIsoTime(QString::fromUtf8(c.text));
        ASSERT_TRUE(t.has_value()) << c.text;
        EXPECT_EQ(*t, c.expected) << c.text;
        // QDateTime equality compares instants, not how they are specified, so the UTC marking
        // needs its own check.
        EXPECT_EQ(t->timeSpec() == Qt::UTC, c.utc) << c.text;
    }
    // Out-of-range dates, hours and offsets give an empty optional; nothing rolls over, so
    // 2024-02-30 does not turn into 1 March.
    for (const char* bad : { "", "yesterday", "2024-13-01T00:00:00", "2024-02-30", "2024-03-05T25:00:00",
             "2024-03-05T14:07:09+25:00", "2024-03-05X14:07" })
        EXPECT_FALSE(jr::parseIsoTime(QString::fromUtf8(bad)).has_value()) << bad;
}

TEST(JsonReader, IsoTextHasMillisecondsAndZOnlyForUtc)
{
    const QDateTime local(QDate(2024, 1, 2), QTime(3, 4, 5, 6), Qt::LocalTime);
    EXPECT_EQ(jr::isoTime(local), QStringLiteral("2024-01-02T03:04:05.006"));
    const QDateTime utc(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC);
    EXPECT_EQ(jr::isoTime(utc), QStringLiteral("2024-01-02T03:04:05.000Z"));
    // Local text carries no offset, so it names the same instant only when read under the same
    // time zone as it was written.
    EXPECT_EQ(*jr::parseIsoTime(jr::isoTime(local)), local);
    EXPECT_EQ(*jr::parseIsoTime(jr::isoTime(utc)), utc);
}

TEST(JsonReader, StrictAndLenientNumberRules)
{
    // The value of big is 2^64 - 1, which is valid JSON but does not fit a qint64, and huge lies
    // far outside the range as a float.
    const json o = json::parse(R"({"i": 7, "r": -2.9, "t": "7", "n": null, "big": 18446744073709551615,
                                   "huge": 1e300})");
    EXPECT_EQ(jr::integer(o, "i"), 7);
    EXPECT_EQ(jr::integer(o, "absent", 5), 5);
    EXPECT_EQ(jr::integer(o, "n", 5), 5); // null counts as absent
    EXPECT_THROW(jr::integer(o, "r"), JsonFormatError);
    EXPECT_THROW(jr::integer(o, "t"), JsonFormatError);
    EXPECT_THROW(jr::integer(o, "big"), JsonFormatError);
    // Truncation goes toward zero, so -2.9 gives -2 and not -3. Too large a float is clamped to
    // the qint64 maximum, while a string still throws.
    EXPECT_EQ(jr::truncated(o, "r"), -2);
    EXPECT_EQ(jr::truncated(o, "huge"), std::numeric_limits<qint64>::max());
    EXPECT_THROW(jr::truncated(o, "t"), JsonFormatError);
    // The lenient reader gives 0 for a float or a string; it does not truncate -2.9 or parse "7".
    EXPECT_EQ(jr::lenientInteger(o, "r"), 0);
    EXPECT_EQ(jr::lenientInteger(o, "t"), 0);
    EXPECT_EQ(jr::lenientInteger(o, "i"), 7);
    EXPECT_THROW(jr::text(o, "i"), JsonFormatError);
    EXPECT_THROW(jr::boolean(o, "i"), JsonFormatError);
    EXPECT_THROW(jr::integer(json::array(), "i"), JsonFormatError);
    // The lowest qint64 has no positive counterpart, so its magnitude is clamped to the maximum.
    EXPECT_EQ(jr::magnitude(std::numeric_limits<qint64>::min()), std::numeric_limits<qint64>::max());
}

} // namespace json_reader_test
