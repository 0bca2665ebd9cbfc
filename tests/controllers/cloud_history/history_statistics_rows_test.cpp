// The statistics' texts without their widgets, from controllers that queried
// the service stand-in: the count rule, units after the figures, energy rows
// and the "--" of a figure without a second line.
#include "controllers/cloud_history/history_statistics_rows.h"

#include "controllers/cloud_history/history_family.h"
#include "history_test_rows.h"
#include "support/coro.h"
#include "support/history_env.h"
#include "translations/app_translations.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>

namespace history_statistics_rows_test
{

using historytest::Json;
using historytest::periodBody;
using testsupport::runTask;
using Texts = std::array<QString, 3>;

namespace
{

const QDateTime kEnd(QDate(2026, 3, 2), QTime(12, 0));
const QString kNone = QStringLiteral("--");

class HistoryStatisticsRowsTest : public ::testing::Test
{
protected:
    void SetUp() override { AppTranslations::setLocale(QLocale(QStringLiteral("en_US"))); }
    void TearDown() override { AppTranslations::setLocale(std::nullopt); }

    template <class Controller>
    std::unique_ptr<Controller> queried(const QString& id, const Json& columns, const Json& values)
    {
        env.replyOnce(
            "/v2/history/period", Json { { "code", 0 }, { "data", periodBody(columns, values)["data"] } });
        auto c = std::make_unique<Controller>(env.device(id));
        c->setStartTime(kEnd.addSecs(-3600));
        c->setEndTime(kEnd);
        runTask(c->getCloudData());
        return c;
    }

    testsupport::HistoryEnv env;
};

}

// E6: one row by tab, its unit after every figure, the average without a
// time; the count is every valid reading of both channels.
TEST_F(HistoryStatisticsRowsTest, ByTabRowCarriesTheTabsUnitAndPooledCount)
{
    const Json values = Json::array({ Json::array({ "2026-03-02 11:50:00", 23000, 51000, nullptr }),
        Json::array({ "2026-03-02 11:40:00", 22000, 50000, nullptr }),
        Json::array({ "2026-03-02 11:30:00", 25000, 4000000, nullptr }) }); // humidity out of range
    auto c = queried<TempHumidityCloudDataController>(QStringLiteral("E6A1000001"),
        Json::array({ "time", "tandh1_value", "tandh2_value", "sign" }), values);
    ASSERT_EQ(c->dataList().size(), 3u);
    EXPECT_EQ(HistoryStatisticsRows::count(*c), "5");
    EXPECT_EQ(HistoryStatisticsRows::countText(*c), tr_("current_count").replace("@count", "5"));

    QList<HistoryStatisticsRow> rows = HistoryStatisticsRows::rows(*c);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].series, 0);
    EXPECT_EQ(rows[0].values,
        (Texts { QString::fromUtf8("22.0 ℃"), QString::fromUtf8("23.3 ℃"), QString::fromUtf8("25.0 ℃") }));
    EXPECT_EQ(rows[0].times, (Texts { "2026-03-02 11:40:00", kNone, "2026-03-02 11:30:00" }));

    c->switchChannel(1);
    rows = HistoryStatisticsRows::rows(*c);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].series, 1);
    EXPECT_EQ(rows[0].values, (Texts { "50.0 %RH", "50.5 %RH", "51.0 %RH" }));
    EXPECT_EQ(rows[0].argb, tempHumidityHistoryFamily().values[1].argb);
}

// D7: the selected tab's two channels by name, then on the energy tab a row per
// counter: oldest, newest and accumulated with "kWh", none with a second line.
TEST_F(HistoryStatisticsRowsTest, TabRowsNameTheirChannelsAndEnergyRowsHaveNoSecondLine)
{
    const auto row = [](const char* time, double f1, double r1, double f2, double r2) {
        return Json::array({ time, 24000, 1000, 2400, f1 * 1000, r1 * 1000, 12000, 500, 600, f2 * 1000,
            r2 * 1000, nullptr });
    };
    const Json columns = Json::array({ "time", "dcv1", "dca1", "dcp1", "forward1", "reverse1", "dcv2", "dca2",
        "dcp2", "forward2", "reverse2", "sign" });
    auto c = queried<MultiChannelDCCollectCloudDataController>(QStringLiteral("D7A1000001"), columns,
        Json::array(
            { row("2026-03-02 11:50:00", 3.5, 0.25, 10, 2), row("2026-03-02 11:40:00", 1, 0, 7.5, 2) }));
    ASSERT_EQ(c->dataList().size(), 2u);
    EXPECT_EQ(HistoryStatisticsRows::count(*c), "2");

    c->switchChannel(0);
    QList<HistoryStatisticsRow> rows = HistoryStatisticsRows::rows(*c);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].name, tr_("channel_1_short"));
    EXPECT_EQ(rows[1].name, tr_("channel_2_short"));
    EXPECT_EQ(rows[0].times[1], kNone);
    EXPECT_EQ(rows[0].times[0], "2026-03-02 11:50:00");
    EXPECT_NE(rows[0].values, rows[1].values);

    c->switchChannel(multiChannelDCHistoryFamily().energyTabIndex());
    rows = HistoryStatisticsRows::rows(*c);
    ASSERT_EQ(rows.size(), 4);
    // The desktop's blocks write the kilowatt-hours bare.
    const Texts expected[4] = {
        { "1.000", "3.500", "2.500" },
        { "0.000", "0.250", "0.250" },
        { "7.500", "10.000", "2.500" },
        { "2.000", "2.000", "0.000" },
    };
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(rows[k].values, expected[k]) << k;
        EXPECT_EQ(rows[k].times, (Texts { kNone, kNone, kNone })) << k;
    }
    EXPECT_EQ(HistoryStatisticsRows::count(*c), "2"); // the count follows the query on the energy tab too

    // The phone's table of the same tab: the counters by their series' names
    // on chips of their colours, the figures bare (the tab names the unit).
    using HistoryStatisticsRows::TableForm;
    HistoryStatisticsTable table = HistoryStatisticsRows::table(*c, TableForm::Phone);
    EXPECT_TRUE(table.energy);
    EXPECT_DOUBLE_EQ(table.labelShare, 0.8);
    EXPECT_EQ(table.headers, (QStringList { tr_("start_energy"), tr_("end_energy"), tr_("accumulated") }));
    ASSERT_EQ(table.rows.size(), 4);
    const QList<HistoryEnergySeries> series = multiChannelDCHistoryFamily().energyQuery->series;
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(table.rows[k].label, tr_(series[k].legendKey)) << k;
        EXPECT_EQ(table.rows[k].argb, series[k].argb) << k;
        EXPECT_TRUE(table.rows[k].chip);
        const auto bare = [](const QString& figure) { return figure.section(QLatin1Char(' '), 0, 0); };
        EXPECT_EQ(table.rows[k].cells[0], HistoryTableCell { bare(expected[k][0]) }) << k;
        EXPECT_EQ(table.rows[k].cells[2], HistoryTableCell { bare(expected[k][2]) }) << k;
    }

    // The voltage tab: the channels by number, plain; minimum and maximum
    // over their times, then the average alone.
    c->switchChannel(0);
    table = HistoryStatisticsRows::table(*c, TableForm::Phone);
    EXPECT_FALSE(table.energy);
    EXPECT_DOUBLE_EQ(table.labelShare, 0.35);
    ASSERT_EQ(table.rows.size(), 2);
    EXPECT_EQ(table.rows[1].label, "2");
    EXPECT_FALSE(table.rows[1].chip);
    const HistoryStats v2 = c->statistics(1);
    EXPECT_EQ(table.rows[1].cells[0], (HistoryTableCell { v2.min, v2.minTime }));
    EXPECT_EQ(table.rows[1].cells[1], (HistoryTableCell { v2.max, v2.maxTime }));
    EXPECT_EQ(table.rows[1].cells[2], HistoryTableCell { v2.average });
    EXPECT_TRUE(v2.min.endsWith(" V"));
}

// DC: a row per channel under the toggle, each figure with its channel's
// unit; the count is the query's rows. A single-voltage collector: one row in
// volts, its series' own count.
TEST_F(HistoryStatisticsRowsTest, ToggleRowsPerChannelAndOneSeriesCount)
{
    auto dc = queried<DCCollectCloudDataController>(QStringLiteral("D4A1000001"), historytest::dcColumns(),
        Json::array({ Json::array({ "2026-03-02 11:50:00", 12000000, 150000, 1500000000, nullptr }) }));
    EXPECT_EQ(HistoryStatisticsRows::count(*dc), "1");
    const QList<HistoryStatisticsRow> rows = HistoryStatisticsRows::rows(*dc);
    ASSERT_EQ(rows.size(), 3);
    const char* const units[3] = { " V", " mA", " A" };
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(rows[s].series, s);
        for (const QString& figure : rows[s].values)
            EXPECT_TRUE(figure.endsWith(QLatin1String(units[s])) && figure.size() > 3)
                << figure.toStdString();
        EXPECT_EQ(rows[s].argb, dcCollectHistoryFamily().values[s].argb);
        EXPECT_EQ(rows[s].times, (Texts { "2026-03-02 11:50:00", kNone, "2026-03-02 11:50:00" }));
    }

    auto sv = queried<SingleVoltageCollectCloudDataController>(QStringLiteral("D3A1000001"),
        historytest::svColumns(),
        Json::array({ Json::array({ "2026-03-02 11:50:00", 5000, nullptr }),
            Json::array({ "2026-03-02 11:49:00", 6000, nullptr }) }));
    EXPECT_EQ(HistoryStatisticsRows::count(*sv), sv->statistics(0).count);
    EXPECT_EQ(HistoryStatisticsRows::count(*sv), "2");
    ASSERT_EQ(HistoryStatisticsRows::rows(*sv).size(), 1);
    for (const QString& figure : HistoryStatisticsRows::rows(*sv)[0].values)
        EXPECT_TRUE(figure.endsWith(QLatin1String(" V"))) << figure.toStdString();
}

// The transmitter mixes volts and milliamperes in one measured series: its
// figures are bare numbers, never the newest row's unit. The desktop counts
// the query's rows; the phone the points of the selected tab's series.
TEST_F(HistoryStatisticsRowsTest, TheTransmittersFiguresStayBareAndThePhoneCountsTheSelectedSeries)
{
    const Json columns
        = Json::array({ "time", "channel", "meas_value", "convert_value", "decimals", "unit", "sign" });
    auto c = queried<D9CloudDataController>(QStringLiteral("D9A1000001"), columns,
        Json::array({ Json::array({ "2026-03-02 11:50:00", 0, 2500000, 3456, 2, "kPa", nullptr }),
            Json::array({ "2026-03-02 11:49:00", 1, 4000, 1234, 2, "kPa", nullptr }),
            Json::array({ "2026-03-02 11:48:00", 3, 3000, 0, 0, nullptr, nullptr }) }));
    ASSERT_EQ(c->dataList().size(), 3u);
    const HistoryStatisticsRow measured = HistoryStatisticsRows::seriesRow(*c, 0);
    EXPECT_EQ(measured.values[2], "4.000") << "the 4 mA maximum, no unit";
    EXPECT_EQ(measured.values[0], "2.500");
    EXPECT_EQ(HistoryStatisticsRows::seriesRow(*c, 1).values[2], "34.56");
    EXPECT_EQ(HistoryStatisticsRows::count(*c), "3");
    EXPECT_EQ(HistoryStatisticsRows::count(*c, true), "3");
    c->switchChannel(1);
    EXPECT_EQ(HistoryStatisticsRows::count(*c, true), "2") << "two records convert";
    EXPECT_EQ(HistoryStatisticsRows::count(*c), "3");
}

// A fixed suffix; none where the rows name their own units (a transmitter
// mixes volts and milliamperes in one series: its figures stay bare), nor
// past the plotted series.
TEST(HistoryStatisticsSuffixTest, FixedSuffixOrBareWhereTheRowsNameTheirUnits)
{
    const HistoryFamily& d9 = transmitterHistoryFamily();
    EXPECT_EQ(HistoryStatisticsRows::suffixOf(d9, 0), "");
    EXPECT_EQ(HistoryStatisticsRows::suffixOf(d9, 1), "");
    EXPECT_EQ(HistoryStatisticsRows::suffixOf(d9, 7), "");
    EXPECT_EQ(HistoryStatisticsRows::suffixOf(tempHumidityHistoryFamily(), 0), QString::fromUtf8(" ℃"));
}

}
