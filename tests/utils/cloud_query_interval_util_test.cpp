/*
 * Checks how a time span becomes two texts, its rounded-down length and the sampling interval
 * suggested for it. The fixture fixes the locale first, because the expected texts are translated,
 * and its helper turns a number of seconds into a start and end pair for the utility. The later
 * tests cover spans that do not run forward, then call the two text functions directly in Chinese.
 */
#include "translations/app_translations.h"
#include "utils/cloud_query_interval_util.h"

#include <gtest/gtest.h>

namespace cloud_query_interval_util_test
{

namespace
{

class CloudQueryInterval : public ::testing::Test
{
protected:
    void SetUp() override { AppTranslations::setLocale(QLocale(QStringLiteral("en_US"))); }
    // The locale is set through a static call and outlives the test, so the override is dropped
    // here and later tests do not inherit it.
    void TearDown() override { AppTranslations::setLocale(std::nullopt); }

    static QMap<QString, QString> span(qint64 seconds)
    {
        // A fixed UTC start keeps daylight saving changes out of the span.
        const QDateTime start(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
        return CloudQueryIntervalUtil::getQueryTotalTimeAndInterval(start, start.addSecs(seconds));
    }
};

}

TEST_F(CloudQueryInterval, SpanTextAndIntervalAtTheBounds)
{
    struct Case {
        qint64 seconds;
        const char* time;
        const char* interval;
    };
    // Each upper bound belongs to the finer interval: 3600 s still gives 1 second, 3601 s gives 10
    // seconds. Left-over seconds are dropped from the text, so 5459 s reads 1h30min, but 30 s is
    // raised to 1min.
    const Case cases[] = {
        { 30, "1min", "1 second" },
        { 3600, "1h", "1 second" },
        { 3601, "1h", "10 seconds" },
        { 43200, "12h", "10 seconds" },
        { 43201, "12h", "1 minute" },
        { 259200, "3D", "1 minute" },
        { 259201, "3D", "10 minutes" },
        { 864000, "10D", "10 minutes" },
        { 864001, "10D", "1 hour" },
        { 86400 + 2 * 3600 + 30 * 60, "1D2h30min", "1 minute" },
        { 90 * 60 + 59, "1h30min", "10 seconds" },
    };
    for (const auto& c : cases) {
        const auto r = span(c.seconds);
        EXPECT_EQ(r.value(QStringLiteral("time")), QString::fromUtf8(c.time)) << c.seconds;
        EXPECT_EQ(r.value(QStringLiteral("interval")), QString::fromUtf8(c.interval)) << c.seconds;
    }
}

TEST_F(CloudQueryInterval, EndNotAfterStart)
{
    for (qint64 s : { 0, -10 }) {
        const auto r = span(s);
        EXPECT_EQ(
            r.value(QStringLiteral("time")), QStringLiteral("End time must be greater than start time"));
        EXPECT_TRUE(r.value(QStringLiteral("interval")).isEmpty());
    }
    // Sub-second differences count by whole seconds of each end.
    const QDateTime start(QDate(2024, 1, 1), QTime(0, 0, 0, 100), Qt::UTC);
    // Both ends fall in the same second, .100 and .900, so the span counts as zero and no interval
    // is given.
    EXPECT_TRUE(CloudQueryIntervalUtil::getQueryTotalTimeAndInterval(start, start.addMSecs(800))
                    .value(QStringLiteral("interval"))
                    .isEmpty());
}

TEST_F(CloudQueryInterval, ChineseTextsAndOtherCodes)
{
    // Replaces the fixture's English for this test; TearDown clears it again.
    AppTranslations::setLocale(QLocale(QStringLiteral("zh_CN")));
    EXPECT_EQ(CloudQueryIntervalUtil::formatTotalDuration(std::chrono::seconds(86400 + 2 * 3600 + 30 * 60)),
        QStringLiteral("1日2小时30分"));
    // Called directly, the formatter has no one-minute floor: 59 s gives zero minutes.
    EXPECT_EQ(CloudQueryIntervalUtil::formatTotalDuration(std::chrono::seconds(59)), QStringLiteral("0分"));
    EXPECT_EQ(CloudQueryIntervalUtil::getIntervalText(QStringLiteral("10m")), QStringLiteral("10分钟"));
    // A code without a text comes back unchanged.
    EXPECT_EQ(CloudQueryIntervalUtil::getIntervalText(QStringLiteral("5m")), QStringLiteral("5m"));
}

} // namespace cloud_query_interval_util_test
