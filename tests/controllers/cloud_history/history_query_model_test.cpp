// The history query card's state without its widgets: the fields' texts and
// range check, what a query of now asks, and the busy state of a query that
// awaits the stand-in's answer.
#include "controllers/cloud_history/cloud_history_controller.h"
#include "controllers/cloud_history/history_query_model.h"
#include "support/history_env.h"
#include "translations/app_translations.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace history_query_model_test
{

using testsupport::runTask;
using Kind = ToastUtil::Kind;

namespace
{

const QString kDc = QStringLiteral("D4A1000001");
const QDateTime kEnd(QDate(2026, 3, 2), QTime(12, 0));

class HistoryQueryModelTest : public ::testing::Test
{
protected:
    void SetUp() override { AppTranslations::setLocale(QLocale(QStringLiteral("en_US"))); }
    void TearDown() override { AppTranslations::setLocale(std::nullopt); }

    testsupport::HistoryEnv env;
};

}

TEST_F(HistoryQueryModelTest, FieldsShowTheControllersRangeAndCheckItsOrder)
{
    struct Case {
        QDateTime start, end;
        const char *startText, *endText;
        bool valid;
    };
    const Case cases[] = {
        { kEnd.addSecs(-3600), kEnd, "2026-03-02 11:00:00", "2026-03-02 12:00:00", true },
        { kEnd.addSecs(-1), kEnd, "2026-03-02 11:59:59", "2026-03-02 12:00:00", true },
        { kEnd, kEnd, "2026-03-02 12:00:00", "2026-03-02 12:00:00", false },
        { kEnd, kEnd.addDays(-1), "2026-03-02 12:00:00", "2026-03-01 12:00:00", false },
    };
    DCCollectCloudDataController c(env.device(kDc));
    HistoryQueryModel model(c);
    QSignalSpy changed(&model, &HistoryQueryModel::rangeChanged);
    for (const Case& k : cases) {
        changed.clear();
        // Set from outside the model (a quick range does so): the model follows.
        c.setStartTime(k.start);
        c.setEndTime(k.end);
        EXPECT_GE(changed.count(), 1);
        EXPECT_EQ(model.startText(), k.startText);
        EXPECT_EQ(model.endText(), k.endText);
        EXPECT_EQ(model.isRangeValid(), k.valid) << k.startText << " " << k.endText;
    }
    model.pickStart(kEnd.addSecs(-600));
    model.pickEnd(kEnd.addSecs(60));
    EXPECT_EQ(c.startTime(), kEnd.addSecs(-600));
    EXPECT_EQ(c.endTime(), kEnd.addSecs(60));

    QSignalSpy options(&model, &HistoryQueryModel::optionsChanged);
    model.setOnlyMarked(true);
    EXPECT_TRUE(c.onlyMarked());
    c.setOnlyMarked(false);
    EXPECT_FALSE(model.onlyMarked());
    EXPECT_EQ(options.count(), 2);
}

// What the model says a query asks is what reaches the stand-in, and the
// busy state spans exactly the wait for the answer.
TEST_F(HistoryQueryModelTest, AQueryAsksWhatTheModelSaysAndIsBusyUntilItsAnswer)
{
    env.setRecords(kDc, 120, 60, kEnd);
    DCCollectCloudDataController c(env.device(kDc));
    HistoryQueryModel model(c);
    model.pickStart(kEnd.addSecs(-7200));
    model.pickEnd(kEnd);
    model.setOnlyMarked(true);
    const ApiService::Params asked = model.queryParams();
    std::vector<std::pair<std::string, std::string>> expected;
    for (const auto& [name, value] : asked)
        expected.emplace_back(name.toStdString(), value.toString().toStdString());
    EXPECT_EQ(expected,
        (std::vector<std::pair<std::string, std::string>> { { "DeviceId", "D4A1000001" },
            { "start_time", "2026-03-02 10:00:00" }, { "end_time", "2026-03-02 12:00:00" },
            { "accuracy", "10s" }, { "only_sign", "true" } }));

    env.fake.service().addFault({ .path = "/v2/history/period", .delayMs = 300, .times = 1 });
    QSignalSpy busy(&model, &HistoryQueryModel::busyChanged);
    QSignalSpy committed(&c, &CloudHistoryController::dataVersionChanged);
    EXPECT_FALSE(model.isBusy());
    model.query();
    EXPECT_TRUE(model.isBusy());
    ASSERT_TRUE(committed.wait(10000));
    EXPECT_FALSE(model.isBusy());
    EXPECT_EQ(busy.count(), 2);
    const auto sent = env.fake.lastRequest("/v2/history/period");
    ASSERT_TRUE(sent);
    std::vector<std::pair<std::string, std::string>> got(sent->query.begin(), sent->query.end());
    EXPECT_EQ(got, expected);
}

// A reversed range is still passed on (nothing is disabled): the controller
// refuses it, sends nothing and the model never turns busy.
TEST_F(HistoryQueryModelTest, AReversedRangeIsRefusedWithoutTurningBusy)
{
    DCCollectCloudDataController c(env.device(kDc));
    HistoryQueryModel model(c);
    model.pickStart(kEnd);
    model.pickEnd(kEnd.addSecs(-60));
    EXPECT_FALSE(model.isRangeValid());
    QSignalSpy busy(&model, &HistoryQueryModel::busyChanged);
    env.fake.service().clearRequests();
    model.query();
    EXPECT_EQ(busy.count(), 0);
    EXPECT_TRUE(env.fake.requestsTo("/v2/history/period").empty());
    EXPECT_EQ(env.toasts.toasts, (QList { qMakePair(Kind::Error, tr_("end_time_must_be_greater")) }));
}

}
