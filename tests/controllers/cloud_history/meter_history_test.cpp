// The multimeter and transmitter history families: the measuring functions'
// texts and overloads per model, the multimeter's row rule, the result that
// keeps the function its query sent, both multimeter CSV layouts, the
// transmitter's rows by channel; then queries of the stand-in.
#include "family_history_query_fixture.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "controllers/cloud_history/history_csv.h"
#include "controllers/cloud_history/history_family.h"
#include "controllers/cloud_history/history_parse.h"
#include "controllers/cloud_history/history_period_read.h"
#include "history_test_rows.h"
#include "models/device_model.h"
#include "support/history_env.h"
#include "translations/app_translations.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace meter_history_test
{

using historytest::Json;
using historytest::periodBody;
using testsupport::runTask;
using Kind = HistoryPeriodParse::Kind;

namespace
{

const HistoryFamily& h5()
{
    return multimeterHistoryFamily(true);
}
const HistoryFamily& h4()
{
    return multimeterHistoryFamily(false);
}
const HistoryFamily& d9()
{
    return transmitterHistoryFamily();
}

Json meterColumns()
{
    return Json::array({ "time", "value", "sign" });
}

// The first row of an answer under a function, as the table shows it.
QString tableText(const HistoryFamily& f, int function, double raw)
{
    const auto p = parseHistoryPeriod(f,
        periodBody(meterColumns(), Json::array({ Json::array({ "2026-03-01 10:00:00", raw, nullptr }) })),
        function);
    if (p.rows.size() != 1)
        return QStringLiteral("no row");
    return f.tableColumns[1].resultCell(p.rows[0], { function, 0 });
}

Json d9Columns()
{
    return Json::array({ "time", "channel", "meas_value", "convert_value", "decimals", "unit", "sign" });
}

Json d9Row(
    const char* time, Json channel, Json meas, Json convert, Json decimals, Json unit, Json sign = nullptr)
{
    return Json::array({ time, std::move(channel), std::move(meas), std::move(convert), std::move(decimals),
        std::move(unit), std::move(sign) });
}

QByteArray goldenFile(const QString& name)
{
    QFile f(qEnvironmentVariable("CORVANE_HISTORY_TEST_DATA") + QLatin1Char('/') + name);
    if (!f.open(QIODevice::ReadOnly))
        return "missing golden file " + name.toUtf8();
    return f.readAll();
}

}

// Every function's rule on the model that has it; the codes a model lacks
// read with 2 decimals and no unit, and an overload only where the function
// is an over-range one of that model.
TEST(MeterHistoryTexts, FunctionTextsAndOverloadsPerModel)
{
    struct Case {
        const char* model;
        int function;
        double raw;
        const char* text;
    };
    const std::vector<Case> cases {
        { "H5", 1, 4294967295, "4295.0 V" },
        { "H4", 1, 4294967295, "4295.0 V" },
        { "H5", 1, 12345678, "12.35 V" },
        { "H5", 3, 1500, "1.500 uA" },
        { "H4", 3, 1500, "1500.00" },
        { "H5", 5, 1500000000, "1.500 A" },
        { "H5", 8, 999999, "1000.00 Ω" },
        { "H5", 8, 1000000, "1.00 kΩ" },
        { "H5", 8, 99999999999, "100.00 MΩ" },
        { "H5", 8, 100000000000, "----" },
        { "H5", 8, -5000, "-5.00 Ω" },
        { "H5", 8, 4294967295, "O.L" },
        { "H4", 8, 4294967295, "O.L" },
        { "H5", 9, 4294967295, "O.L" },
        { "H4", 9, 4294967295, "4294967295.00" },
        { "H5", 11, 12340, "12.34 Ω" },
        { "H5", 11, 4294967295.6, "O.L" },
        { "H4", 11, 4294967295, "O.L" },
        { "H5", 14, 25500, "25.50 ℃" },
        { "H4", 14, 25500, "25500.00" },
        { "H5", 99, 12.345, "12.35" },
        { "H4", 0, 4294967295, "4294967295.00" },
    };
    for (const Case& k : cases) {
        const HistoryFamily& f = QLatin1String(k.model) == QLatin1String("H5") ? h5() : h4();
        EXPECT_EQ(tableText(f, k.function, k.raw), QString::fromUtf8(k.text)) << k.model << " " << k.function;
    }
    // The selectors list the catalogue's functions in code order.
    QList<int> codes;
    for (const auto& e : h4().queryOption->entries)
        codes << e.code;
    EXPECT_EQ(codes, (QList<int> { 1, 2, 4, 5, 6, 7, 8, 10, 11, 12, 13 }));
    EXPECT_EQ(h5().queryOption->entries.size(), 14);
    EXPECT_EQ(h5().queryOption->entries[7].label, QStringLiteral("两线电阻"));
    EXPECT_EQ(h4().queryOption->labelKey, QStringLiteral("gear_colon"));
}

// "measured_value" stands in for a missing "value"; without a time or value
// column nothing is found; a missing sign column marks nothing, an empty
// sign marks; rows of one cell, a null value and a bad time are skipped; a
// row of two cells that ends before its value fails the answer.
TEST(MeterHistoryParse, ColumnsSignsAndTheRowRule)
{
    const auto fallback = parseHistoryPeriod(h5(),
        periodBody(Json::array({ "time", "measured_value" }),
            Json::array({ Json::array({ "2026-03-01 10:00:00", 7000000 }) })),
        1);
    ASSERT_EQ(fallback.kind, Kind::Rows);
    ASSERT_EQ(fallback.rows.size(), 1u);
    EXPECT_DOUBLE_EQ(fallback.rows[0].values[0], 7000000);
    EXPECT_FALSE(fallback.rows[0].isMarked);
    for (const Json& columns : { Json::array({ "value", "sign" }), Json::array({ "time", "sign" }) })
        EXPECT_EQ(
            parseHistoryPeriod(h4(), periodBody(columns, Json::array({ Json::array({ 1, 2 }) })), 1).kind,
            Kind::NoData)
            << columns.dump();

    const auto p = parseHistoryPeriod(h5(),
        periodBody(meterColumns(),
            Json::array({
                Json::array({ "2026-03-01 10:00:04", 1000, "" }),
                Json::array({ "2026-03-01 10:00:03" }),
                Json::array({ "2026-03-01 10:00:02", nullptr, "x" }),
                Json::array({ "bad", 1000 }),
                Json::array({ "2026-03-01 10:00:00", 2000 }),
            })),
        1);
    ASSERT_EQ(p.kind, Kind::Rows);
    ASSERT_EQ(p.rows.size(), 2u);
    EXPECT_TRUE(p.rows[0].isMarked);
    EXPECT_EQ(p.rows[0].remark, "");
    EXPECT_FALSE(p.rows[1].isMarked); // the row ends before its sign

    const auto shortRow = parseHistoryPeriod(h5(),
        periodBody(Json::array({ "time", "sign", "value" }),
            Json::array({ Json::array({ "2026-03-01 10:00:00", nullptr }) })),
        1);
    EXPECT_EQ(shortRow.kind, Kind::Failed);
    const auto wrongKind = parseHistoryPeriod(
        h5(), periodBody(meterColumns(), Json::array({ Json::array({ "2026-03-01 10:00:00", "12" }) })), 1);
    EXPECT_EQ(wrongKind.kind, Kind::Failed);
}

// Overloads keep their rows but give no point and no statistic; an answer of
// overloads alone has no point, and its statistics keep their initial texts.
TEST(MeterHistoryParse, OverloadsStayRowsWithoutPointsOrStatistics)
{
    const Json values = Json::array({
        Json::array({ "2026-03-01 10:00:03", 4294967295LL, "note" }),
        Json::array({ "2026-03-01 10:00:02", 1500000, nullptr }),
        Json::array({ "2026-03-01 10:00:01", 4294967295LL, nullptr }),
        Json::array({ "2026-03-01 10:00:00", 1500000, nullptr }),
    });
    const auto p = parseHistoryPeriod(h5(), periodBody(meterColumns(), values), 8);
    ASSERT_EQ(p.rows.size(), 4u);
    EXPECT_TRUE(p.rows[0].overRange);
    EXPECT_FALSE(p.rows[1].overRange);
    const QList<CloudDataPoint> points = CloudHistoryController::pointsOf(h5(), p.rows, 0, { 8, 0 });
    ASSERT_EQ(points.size(), 2);
    EXPECT_EQ(points[0].seriesLabel, "两线电阻");
    const auto stats = historyStatisticsOf(h5(), p.rows, { 8, 0 });
    EXPECT_EQ(stats[0].count, "2");
    EXPECT_EQ(stats[0].max, "1.50 kΩ");
    EXPECT_EQ(stats[0].maxTime, "2026-03-01 10:00:02"); // the newer of equal maxima

    Json overloads = Json::array();
    for (int i = 0; i < 3; ++i)
        overloads.push_back(Json::array({ "2026-03-01 10:00:0" + std::to_string(i), 4294967295LL }));
    const auto all = parseHistoryPeriod(h4(), periodBody(meterColumns(), overloads), 11);
    ASSERT_EQ(all.rows.size(), 3u);
    EXPECT_TRUE(CloudHistoryController::pointsOf(h4(), all.rows, 0, { 11, 0 }).isEmpty());
    EXPECT_EQ(historyStatisticsOf(h4(), all.rows, { 11, 0 })[0], HistoryStats {});
    // Under a function without overloads the same readings are plotted.
    EXPECT_EQ(CloudHistoryController::pointsOf(
                  h4(), parseHistoryPeriod(h4(), periodBody(meterColumns(), overloads), 1).rows, 0, { 1, 0 })
                  .size(),
        3);
}

// The colour screen's fixed Chinese header in any language, "是"/"否"; the
// other's translated header naming the function; both with one byte-order
// mark, oldest first, the device's texts and the note quoted where they
// must be.
TEST(MeterHistoryCsv, GoldenFilesOfBothModelsInTwoLanguages)
{
    const Json values = Json::array({
        Json::array({ "2026-03-01 10:00:02", 4294967295LL, "a,b" }),
        Json::array({ "2026-03-01 10:00:01", 1000000, "" }),
        Json::array({ "2026-03-01 10:00:00", 999999, nullptr }),
    });
    for (const bool colour : { true, false }) {
        const HistoryFamily& f = colour ? h5() : h4();
        const auto parsed = parseHistoryPeriod(f, periodBody(meterColumns(), values), 8);
        ASSERT_EQ(parsed.rows.size(), 3u);
        for (const char* locale : { "en_US", "zh_CN" }) {
            AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
            const QString code = f.modelCodes.first();
            const DeviceModel device(
                code + QStringLiteral("A1000001"), QStringLiteral("Lab, \"north\""), code);
            const QByteArray text = buildHistoryCsv(f, parsed.rows, device, { 8, 0 });
            EXPECT_TRUE(text.startsWith("\xEF\xBB\xBF") && !text.mid(3).startsWith("\xEF\xBB\xBF"));
            const QString golden
                = QStringLiteral("%1_%2.csv").arg(code.toLower(), QString::fromLatin1(locale));
            EXPECT_EQ(text.toStdString(), goldenFile(golden).toStdString()) << golden.toStdString();
        }
    }
    AppTranslations::setLocale(std::nullopt);
}

// The transmitter's rows: the divisor by channel, the converted value only on
// channels 0 and 1 with its record's decimals (clamped where written) and
// cleaned unit, a null channel or decimals as 0; a missing column fails.
TEST(TransmitterHistoryParse, RowsByChannel)
{
    const Json values = Json::array({
        d9Row("2026-03-01 10:00:06", 0, 2500000, 3456, 2, " kPa", ""),
        d9Row("2026-03-01 10:00:05", 3, 4000, 77, 1, "kPa"),
        d9Row("2026-03-01 10:00:04", nullptr, 9999600, 5, nullptr, nullptr),
        d9Row("2026-03-01 10:00:03", 1, 12500, 12345, -1, "\x01m\xEF\xBF\xBD"),
        d9Row("2026-03-01 10:00:02", 1, 12500, 12345, 25, "m"),
        d9Row("2026-03-01 10:00:01", 2, 250000000, nullptr, 0, "x"),
    });
    const auto p = parseHistoryPeriod(d9(), periodBody(d9Columns(), values));
    ASSERT_EQ(p.kind, Kind::Rows);
    ASSERT_EQ(p.rows.size(), 5u); // the last lacks its converted value
    const auto cell = [&](size_t row, int column) { return d9().tableColumns[column].cell(p.rows[row], {}); };
    EXPECT_EQ(cell(0, 1), "2.500 V");
    EXPECT_EQ(cell(0, 2), "34.56 kPa");
    EXPECT_TRUE(p.rows[0].isMarked);
    EXPECT_EQ(cell(1, 1), "4.000 mA");
    EXPECT_EQ(cell(1, 2), "--");
    EXPECT_EQ(cell(2, 1), "10.000 V"); // no channel: 0; the decimals chosen before rounding
    EXPECT_EQ(cell(2, 2), "5");
    EXPECT_EQ(cell(3, 1), "12.50 mA");
    EXPECT_EQ(cell(3, 2), "12345 m");
    EXPECT_EQ(cell(4, 2), QStringLiteral("0.") + QString(20, QLatin1Char('0')) + QStringLiteral(" m"));

    const QList<CloudDataPoint> measured = CloudHistoryController::pointsOf(d9(), p.rows, 0);
    ASSERT_EQ(measured.size(), 5);
    EXPECT_EQ(measured[0].seriesLabel, "电压");
    EXPECT_EQ(measured[1].seriesLabel, "电流mA");
    const QList<CloudDataPoint> converted = CloudHistoryController::pointsOf(d9(), p.rows, 1);
    ASSERT_EQ(converted.size(), 4);
    EXPECT_EQ(converted[0].seriesLabel, "转换值");
    EXPECT_DOUBLE_EQ(converted[0].value, 34.56);

    Json columns = d9Columns();
    columns.erase(4);
    EXPECT_EQ(parseHistoryPeriod(d9(), periodBody(columns, values)).kind, Kind::Failed);
    EXPECT_EQ(parseHistoryPeriod(d9(),
                  periodBody(d9Columns(), Json::array({ d9Row("2026-03-01 10:00:00", "0", 1, 1, 0, "") })))
                  .kind,
        Kind::Failed);
}

// Each record keeps its own units whatever the records before it named: more
// distinct unit texts than the reader keeps at once, in turn on volt and
// milliampere channels, each read twice, and a channel without a converted
// value between them.
TEST(TransmitterHistoryParse, EveryRecordKeepsItsOwnUnits)
{
    Json values = Json::array();
    for (int pass = 0; pass < 2; ++pass)
        for (int u = 0; u < 12; ++u) {
            const int channel = u % 2;
            values.push_back(
                d9Row("2026-03-01 10:00:00", channel, 1000, 5, 0, " u" + std::to_string(u) + " "));
            values.push_back(d9Row("2026-03-01 10:00:00", 3, 1000, 5, 0, "ignored"));
        }
    const auto p = parseHistoryPeriod(d9(), periodBody(d9Columns(), values));
    ASSERT_EQ(p.kind, Kind::Rows);
    ASSERT_EQ(p.rows.size(), 48u);
    for (size_t i = 0; i < p.rows.size(); ++i) {
        const int u = int(i / 2) % 12;
        const QStringList want = i % 2 == 0
            ? QStringList { u % 2 == 0 ? "V" : "mA", QStringLiteral("u%1").arg(u) }
            : QStringList { "mA", "" };
        EXPECT_EQ(p.rows[i].seriesUnits, want) << "record " << i;
    }
}

// The converted statistics take the decimals of the answer's last record
// that converts, not of its last record of any channel.
TEST(TransmitterHistoryParse, ConvertedStatisticsTakeTheLastConvertingRecordsDecimals)
{
    const Json values = Json::array({
        d9Row("2026-03-01 10:00:00", 0, 1000000, 3456, 2, "kPa"),
        d9Row("2026-03-01 10:00:01", 1, 4000, 1234, 1, "kPa"),
        d9Row("2026-03-01 10:00:02", 2, 1000000, 0, 0, nullptr),
    });
    HistoryPeriodRead read;
    const std::string text = periodBody(d9Columns(), values).dump();
    readHistoryPeriodAnswer(d9(), text, read);
    EXPECT_EQ(read.result.decimals, 1);
    ASSERT_EQ(read.stats.size(), 2u);
    EXPECT_EQ(read.stats[1].max, "123.4");
    EXPECT_EQ(read.stats[1].min, "34.6");
    EXPECT_EQ(read.stats[0].count, "3");
}

class MeterQuery
    : public family_history_query_fixture::FamilyHistoryQueryTest<MultimeterColorscreenCloudDataController>
{
protected:
    const QString kId = QStringLiteral("H5A1000001");
};

// The function travels after the device, in the query and the e-mail; a pick
// after a query sends nothing and leaves the result as its query made it.
TEST_F(MeterQuery, TheFunctionTravelsAndAResultKeepsItsOwn)
{
    auto c = controllerOf(kId);
    c->setQueryOption(8);
    runTask(c->getCloudData());
    const auto sent = env.fake.lastRequest("/v2/history/period");
    ASSERT_TRUE(sent);
    std::vector<std::string> names;
    for (const auto& [k, v] : sent->query)
        names.push_back(k);
    EXPECT_EQ(names,
        (std::vector<std::string> {
            "DeviceId", "measured_fun", "start_time", "end_time", "accuracy", "only_sign" }));
    EXPECT_EQ(sent->queryValue("measured_fun"), std::optional<std::string>("8"));
    const auto& rows = c->dataList();
    ASSERT_EQ(rows.size(), 180u);
    const auto overloads
        = std::count_if(rows.begin(), rows.end(), [](const HistoryRow& r) { return r.overRange; });
    EXPECT_GT(overloads, 0);
    EXPECT_EQ(c->statistics(0).count, QString::number(180 - overloads));
    EXPECT_EQ(env.toasts.toasts.last().second, trParams("query_success_with_count", { { "count", "180" } }));
    EXPECT_TRUE(c->statistics(0).max.endsWith(QStringLiteral("kΩ")));

    const size_t requests = env.fake.service().requestsTo("/v2/history/period").size();
    QSignalSpy version(c.get(), &CloudHistoryController::dataVersionChanged);
    c->setQueryOption(1);
    EXPECT_EQ(env.fake.service().requestsTo("/v2/history/period").size(), requests);
    EXPECT_EQ(version.count(), 0);
    EXPECT_EQ(c->resultContext().option, 8);
    EXPECT_EQ(c->headerContext().option, 8);
    EXPECT_TRUE(c->statistics(0).max.endsWith(QStringLiteral("kΩ")));
    EXPECT_EQ(c->points(0).front().seriesLabel, "两线电阻");
    const QByteArray csv = buildHistoryCsv(c->family(), c->dataList(), c->deviceModel(), c->resultContext());
    EXPECT_TRUE(csv.contains("测量值(Ω/kΩ/MΩ)"));
    EXPECT_TRUE(csv.contains("O.L"));

    runTask(c->sendToMail(QStringLiteral("a@b.cn")));
    const auto mail = env.fake.lastRequest("/v2/history/email");
    ASSERT_TRUE(mail);
    names.clear();
    for (const auto& [k, v] : mail->query)
        names.push_back(k);
    EXPECT_EQ(names,
        (std::vector<std::string> { "DeviceId", "DeviceName", "measured_fun", "start_time", "end_time",
            "accuracy", "only_sign", "email", "translations" }));
    EXPECT_EQ(mail->queryValue("measured_fun"), std::optional<std::string>("1"));

    runTask(c->getCloudData());
    EXPECT_EQ(env.fake.lastRequest("/v2/history/period")->queryValue("measured_fun"),
        std::optional<std::string>("1"));
    EXPECT_EQ(c->resultContext().option, 1);
    EXPECT_TRUE(std::none_of(
        c->dataList().begin(), c->dataList().end(), [](const HistoryRow& r) { return r.overRange; }));
    EXPECT_TRUE(c->statistics(0).max.endsWith(QStringLiteral(" V")));

    // Deleted: no rows, so the headers name the function picked.
    c->setQueryOption(14);
    runTask(c->deleteCloudData());
    EXPECT_TRUE(c->dataList().empty());
    EXPECT_EQ(c->headerContext().option, 14);
}

// A deletion on either multimeter stamps the result as a query does, with
// the lists already empty, so whatever follows the results empties at once.
template <class Controller> void expectDeletionStamp(Controller& c)
{
    runTask(c.getCloudData());
    ASSERT_FALSE(c.dataList().empty());
    std::vector<size_t> rowsAtStamp;
    QObject::connect(
        &c, &CloudHistoryController::dataVersionChanged, [&] { rowsAtStamp.push_back(c.dataList().size()); });
    runTask(c.deleteCloudData());
    EXPECT_EQ(rowsAtStamp, std::vector<size_t> { 0 }) << c.family().name.toStdString();
    EXPECT_EQ(c.statistics(0), HistoryStats {});
}

TEST_F(MeterQuery, ADeletionStampsTheResultLikeAQuery)
{
    expectDeletionStamp(*controllerOf(kId));
    auto h4 = std::make_unique<MultimeterNolcdCloudDataController>(env.device(QStringLiteral("H4A1000001")));
    env.setRecords(QStringLiteral("H4A1000001"), 60, 60, kEnd);
    h4->setStartTime(kEnd.addSecs(-3600));
    h4->setEndTime(kEnd);
    expectDeletionStamp(*h4);
}

class TransmitterQuery : public family_history_query_fixture::FamilyHistoryQueryTest<D9CloudDataController>
{
protected:
    const QString kId = QStringLiteral("D9A1000001");
};

// A transmitter measures the one input it is set to: every record of the
// stand-in's is of the device's channel (the seeded one's last reading is
// channel 1), in that channel's unit, kPa with two decimals where it converts,
// "--" where it does not.
TEST_F(TransmitterQuery, EachTransmittersRecordsAreOfItsOneChannel)
{
    const struct {
        int channel;
        const char* measuredUnit;
        bool converts;
    } cases[] = { { -1, " mA", true }, { 0, " V", true }, { 2, " V", false }, { 3, " mA", false } };
    for (const auto& k : cases) {
        QString id = kId;
        if (k.channel >= 0) {
            id = QStringLiteral("D9A100000%1").arg(k.channel + 2);
            env.fake.service().withState([&](fake::FakeState& s) {
                nlohmann::ordered_json d = *s.ownDevice("13800000001", kId.toStdString());
                d["device_id"] = id.toStdString();
                d["last_data"]["channel"] = k.channel;
                s.accounts["13800000001"].devices.push_back(d);
                return true;
            });
        }
        auto c = controllerOf(id);
        runTask(c->getCloudData());
        const auto& rows = c->dataList();
        ASSERT_EQ(rows.size(), 180u) << k.channel;
        EXPECT_FALSE(env.fake.lastRequest("/v2/history/period")->queryValue("measured_fun"));
        for (const HistoryRow& r : rows) {
            EXPECT_TRUE(c->family().tableColumns[1].cell(r, c->deviceModel()).endsWith(k.measuredUnit))
                << k.channel;
            const QString converted = c->family().tableColumns[2].cell(r, c->deviceModel());
            EXPECT_EQ(converted.endsWith(QStringLiteral(" kPa")), k.converts) << converted.toStdString();
            EXPECT_EQ(converted == QLatin1String("--"), !k.converts) << converted.toStdString();
        }
        EXPECT_EQ(c->points(0).size(), 180) << k.channel;
        EXPECT_EQ(c->points(1).size(), k.converts ? 180 : 0) << k.channel;
        if (k.converts) {
            EXPECT_EQ(c->statistics(1).max.indexOf(QLatin1Char('.')), c->statistics(1).max.size() - 3);
        }
    }
}

}
