// Every family's phone history page against the service stand-in, offscreen
// at 375 x 812, given the answers that once held a phone's window still: a
// million readings, a thousand cells per row past the answer's columns, and
// a remark of 10 MB. The answer is read while the window's loop turns, and
// the page commits it in one step: the rows, the record list and the
// statistics follow in the turn of the commit, the family's own statistics
// card taking the figures into the cells it shows.
#include "controllers/cloud_history/cloud_history_controller.h"
#include "controllers/cloud_history/history_family.h"
#include "platform/orientation.h"
#include "platform/screen_util.h"
#include "support/history_env.h"
#include "support/loop_probe.h"
#include "translations/app_translations.h"
#include "views/mobile/cloud_history/batt_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/d9_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/dc_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/multi_channel_dc_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/multimeter_colorscreen_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/multimeter_nolcd_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/single_phase_ac_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/single_voltage_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/temp_humidity_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/three_phase_ac_a9_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/three_phase_ac_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/two_channel_temperature_cloud_data_mobile_page.h"
#include "widgets/cloud_history/history_list_section.h"
#include "widgets/cloud_history/history_mobile_statistics.h"
#include "widgets/cloud_history/history_query_card.h"
#include "widgets/cloud_history/history_table_model.h"

#include <QLabel>
#include <QPushButton>
#include <QSet>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace history_mobile_answers_test
{

namespace
{

const QDateTime kEnd(QDate(2026, 3, 2), QTime(12, 0));

// What the answer is made of: its readings, the cells past the columns on
// each row, and a remark of this many bytes on its newest and oldest row.
// A million readings go to the three families whose phone pages stalled on
// them (the read is one path for every family, which the other two answers
// walk over all of them), as far as their text stays within what the client
// accepts (64 MB; a wider row is refused unread, which the transport's own
// tests cover).
struct Answer {
    const char* name;
    int rows;
    int extraCells;
    size_t remarkBytes;
    QStringList onlyIds = {};
};

const Answer kMillionRows { "million_rows", 1000000, 0, 0, { "D4A1000001", "D9A1000001", "E6A1000001" } };
const Answer kExtraCells { "extra_cells", 2000, 1000, 0 };
const Answer kLongRemark { "long_remark", 1000, 0, 10u << 20 };
constexpr size_t kAcceptedBytes = 64u << 20;

void PrintTo(const Answer& a, std::ostream* os)
{
    *os << a.name;
}

// A family's page and one of its devices.
struct Family {
    const char* id;
    std::function<std::unique_ptr<CloudHistoryMobilePage>(const DeviceModel&)> open;
};

template <class Page> Family family(const char* id)
{
    return { id, [](const DeviceModel& d) { return std::make_unique<Page>(d); } };
}

const QList<Family>& families()
{
    static const QList<Family> all {
        family<DCCollectCloudDataMobilePage>("D4A1000001"),
        family<DCCollectCloudDataMobilePage>("D5A1000001"),
        family<DCCollectCloudDataMobilePage>("D6A1000001"),
        family<SingleVoltageCollectCloudDataMobilePage>("D3A1000001"),
        family<SingleVoltageCollectCloudDataMobilePage>("A3A1000001"),
        family<MultiChannelDCCollectCloudDataMobilePage>("D7A1000001"),
        family<SinglePhaseACCollectCloudDataMobilePage>("A6A1000001"),
        family<SinglePhaseACCollectCloudDataMobilePage>("A7A1000001"),
        family<ThreePhaseACCollectCloudDataMobilePage>("A8A1000001"),
        family<ThreePhaseACA9CloudDataMobilePage>("A9A1000001"),
        family<TempHumidityCloudDataMobilePage>("E6A1000001"),
        family<TwoChannelTemperatureCloudDataMobilePage>("E5A1000001"),
        family<MultimeterNolcdCloudDataMobilePage>("H4A1000001"),
        family<MultimeterColorscreenCloudDataMobilePage>("H5A1000001"),
        family<BattCollectCloudDataMobilePage>("D8A1000001"),
        family<D9CloudDataMobilePage>("D9A1000001"),
    };
    return all;
}

// The answer's text for the family: "time", every value column and row
// column the family reads, "sign"; readings a second apart up to kEnd, every
// 100th marked, numbers throughout (a "unit" cell null).
std::string answerText(const HistoryFamily& f, const Answer& a)
{
    QStringList columns;
    for (const HistoryValueColumn& v : f.values)
        if (!v.name.isEmpty() && !columns.contains(v.name))
            columns << v.name;
    for (const QString& c : f.rowColumns)
        if (!columns.contains(c))
            columns << c;
    std::string out = R"({"code":0,"message":"success","data":[{"Series":[{"columns":["time")";
    for (const QString& c : columns)
        out += ",\"" + c.toStdString() + "\"";
    out += R"(,"sign"],"values":[)";
    std::string extra;
    for (int k = 0; k < a.extraCells; ++k)
        extra += ",0";
    out.reserve(size_t(a.rows) * (24 + 8 * size_t(columns.size()) + extra.size()) + 2 * a.remarkBytes + 64);
    const QDateTime first = kEnd.addSecs(-(a.rows - 1));
    const qint64 firstSecond = first.time().msecsSinceStartOfDay() / 1000;
    char text[64];
    for (int i = 0; i < a.rows; ++i) {
        const qint64 second = firstSecond + i;
        const QDate day = first.date().addDays(second / 86400);
        const int s = int(second % 86400);
        out.append(text,
            size_t(std::snprintf(text, sizeof text, R"(%s["%04d-%02d-%02d %02d:%02d:%02d")", i ? "," : "",
                day.year(), day.month(), day.day(), s / 3600, s / 60 % 60, s % 60)));
        for (const QString& c : columns) {
            if (c == QLatin1String("unit"))
                out += ",null";
            else
                out.append(text, size_t(std::snprintf(text, sizeof text, ",%d", 1000 + (i * 7 + 3) % 13)));
        }
        if (a.remarkBytes > 0 && (i == 0 || i == a.rows - 1))
            out += ",\"" + std::string(a.remarkBytes, 'x') + "\"";
        else
            out += i % 100 == 0 ? ",\"note\"" : ",null";
        out += extra;
        out += ']';
    }
    return out + "]}]}]}";
}

class HistoryMobileAnswersTest : public ::testing::TestWithParam<Answer>
{
protected:
    void SetUp() override
    {
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        ScreenUtil::setScreenSize(QSize(375, 812));
        Orientation::resetForTesting();
    }
    void TearDown() override { AppTranslations::setLocale(std::nullopt); }

    testsupport::HistoryEnv env;
};

// The labels the page's own statistics card shows its table in.
QSet<QLabel*> statisticsCells(CloudHistoryMobilePage& page)
{
    QSet<QLabel*> out;
    if (HistoryMobileStatistics* own = page.ownStatistics())
        for (QLabel* l : own->findChildren<QLabel*>())
            out.insert(l);
    return out;
}

}

TEST_P(HistoryMobileAnswersTest, EveryPhonePageReadsTheAnswerWhileTheLoopTurnsAndCommitsItInOneStep)
{
    const Answer& a = GetParam();
    int queried = 0;
    for (const Family& f : families()) {
        if (!a.onlyIds.isEmpty() && !a.onlyIds.contains(QString::fromLatin1(f.id)))
            continue;
        SCOPED_TRACE(f.id);
        std::unique_ptr<CloudHistoryMobilePage> page = f.open(env.device(QString::fromLatin1(f.id)));
        std::string text = answerText(page->controller().family(), a);
        if (!a.onlyIds.isEmpty() && text.size() > kAcceptedBytes)
            continue;
        ++queried;
        page->resize(375, 812);
        page->show();
        CloudHistoryController& c = page->controller();
        env.fake.service().addFault({ .path = "/v2/history/period", .rawBody = std::move(text), .times = 1 });
        c.setStartTime(kEnd.addDays(-12));
        c.setEndTime(kEnd);
        const QSet<QLabel*> cellsBefore = statisticsCells(*page);

        // What the page shows in the turn of the commit.
        struct AtCommit {
            int commits = 0;
            int listRows = -1;
            QString count;
        } at;
        QObject::connect(
            &c, &CloudHistoryController::dataVersionChanged, page.get(), [&at] { ++at.commits; });
        QObject::connect(&c, &CloudHistoryController::updated, page.get(), [&] {
            if (at.listRows >= 0 || c.dataList().size() != size_t(a.rows))
                return;
            at.listRows = page->listSection()->model()->rowCount();
            at.count = page->ownStatistics() ? page->ownStatistics()->countText() : QString();
        });
        testsupport::LoopProbe probe;
        probe.start();
        page->queryCard()->button(QStringLiteral("query_data"))->click();
        const bool committed = testsupport::waitUntil(
            [&] { return c.dataList().size() == size_t(a.rows); }, std::chrono::minutes(2));
        probe.stop();
        ASSERT_TRUE(committed);
        // The read ran while the window's loop kept turning.
        EXPECT_GE(probe.ticks(), 3);
        EXPECT_LT(probe.longestGapMs(), 1000);
        // One commit: the list and the statistics had the rows in its turn.
        EXPECT_EQ(at.commits, 1);
        EXPECT_EQ(at.listRows, a.rows);
        if (page->ownStatistics()) {
            // A family that counts its points counts each series' reading.
            if (c.family().statCount == HistoryFamily::StatCount::PooledPoints)
                EXPECT_EQ(at.count, page->ownStatistics()->countText());
            else
                EXPECT_TRUE(at.count.contains(QString::number(a.rows))) << at.count.toStdString();
            // The card's figures went into the cells it showed, not into
            // cells built anew for each notice of the commit.
            EXPECT_EQ(statisticsCells(*page), cellsBefore);
        }
        if (a.remarkBytes > 0) {
            // The row keeps the whole remark; the list shows what a row holds.
            EXPECT_EQ(c.dataList().front().remark.size(), qsizetype(a.remarkBytes));
            const HistoryTableModel* model = page->listSection()->model();
            for (int col = 0; col < model->columnCount(); ++col)
                EXPECT_LE(model->index(0, col).data().toString().size(), HistoryTableModel::kShownCellChars);
        }
    }
    EXPECT_GE(queried, a.onlyIds.isEmpty() ? 6 : int(a.onlyIds.size()));
}

INSTANTIATE_TEST_SUITE_P(Answers, HistoryMobileAnswersTest,
    ::testing::Values(kMillionRows, kExtraCells, kLongRemark),
    [](const ::testing::TestParamInfo<Answer>& info) { return std::string(info.param.name); });

} // namespace history_mobile_answers_test
