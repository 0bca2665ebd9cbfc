// The three-phase history families (A8, A9) against the stand-in: the energy
// tab, queries, exports and a deletion.
#include "three_phase_history_fixture.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "controllers/cloud_history/history_energy.h"
#include "controllers/cloud_history/history_period_read.h"
#include "controllers/cloud_history/history_query_model.h"
#include "history_test_rows.h"
#include "support/history_env.h"
#include "support/log_capture.h"
#include "translations/app_translations.h"
#include "utils/dc_format_util.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

namespace three_phase_history_query_test
{

using namespace three_phase_history_fixture;
using historytest::periodBody;
using testsupport::runTask;

// Ticking the energy box shows the active-energy tab; a query then keeps the
// tab the user is on, also one picked after the box was ticked, and a failed
// energy request keeps the columns already there.
namespace
{
void expectTheBoxNotTheQueryPicksTheTab(
    CloudHistoryController& c, testsupport::HistoryEnv& env, const std::string& path)
{
    HistoryQueryModel model(c);
    model.setEnergyByTime(true);
    EXPECT_EQ(c.selectedChannel(), 3);
    runTask(c.getCloudData());
    EXPECT_EQ(c.selectedChannel(), 3);
    ASSERT_FALSE(c.energyResult().items.empty());

    c.switchChannel(0);
    env.fake.service().clearRequests();
    runTask(c.getCloudData());
    EXPECT_EQ(env.fake.requestsTo(path).size(), 1u);
    EXPECT_EQ(c.selectedChannel(), 0);
    c.switchChannel(4);
    runTask(c.getCloudData());
    EXPECT_EQ(c.selectedChannel(), 4);

    const HistoryEnergyResult before = c.energyResult();
    c.switchChannel(1);
    env.fake.service().addFault({ .path = path, .code = 5000, .times = 1 });
    env.toasts.toasts.clear();
    runTask(c.getCloudData());
    EXPECT_EQ(c.selectedChannel(), 1);
    EXPECT_EQ(c.energyResult(), before);
    ASSERT_FALSE(env.toasts.toasts.isEmpty());
    EXPECT_EQ(env.toasts.toasts.last().first, ToastUtil::Kind::Success);

    // Ticked anew: the energy tab again.
    model.setEnergyByTime(false);
    EXPECT_EQ(c.selectedChannel(), 1);
    model.setEnergyByTime(true);
    EXPECT_EQ(c.selectedChannel(), 3);
}
}

TEST_F(A8Query, TheBoxNotTheQueryPicksTheTab)
{
    expectTheBoxNotTheQueryPicksTheTab(*controllerOf(kId), env, kPath);
}

TEST_F(A9Query, TheBoxNotTheQueryPicksTheTab)
{
    expectTheBoxNotTheQueryPicksTheTab(*controllerOf(kId), env, kPath);
}

// The stand-in's readings in their units and the energies from its counters;
// on the energy tab the count follows each query; a refused energy query
// keeps the earlier columns, the query still a success.
TEST_F(A8Query, ReadingsEnergyAndTheCountOnTheEnergyTab)
{
    auto c = controllerOf(kId);
    runTask(c->getCloudData());
    ASSERT_EQ(c->dataList().size(), 180u) << env.toasts.texts().join(" | ").toStdString();
    const HistoryRow& newest = c->dataList().front();
    const HistoryRow& oldest = c->dataList().back();
    EXPECT_NEAR(newest.values[VA], 230, 8);
    EXPECT_GT(newest.values[IB], 4);
    EXPECT_LT(newest.values[IB], 16);
    EXPECT_NEAR(newest.values[further(false, FREQ)], 50, 0.1);
    EXPECT_GE(newest.values[further(false, PFA)], 0.88);
    EXPECT_GT(newest.values[further(false, ETOT)], oldest.values[further(false, ETOT)]);
    EXPECT_EQ(c->statCount(), "180");
    EXPECT_EQ(c->tabStatistics(0).count, "180");

    c->setEnergyByTime(true);
    c->switchChannel(3);
    c->setStartTime(kEnd.addSecs(-3600));
    runTask(c->getCloudData());
    ASSERT_EQ(c->dataList().size(), 61u);
    EXPECT_EQ(c->statCount(), "61");
    const auto sent = env.fake.lastRequest(kPath);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->queryValue("EndTime"), "2026-03-02 12:00:00");
    const HistoryEnergyResult& energy = c->energyResult();
    EXPECT_EQ(energy.timeType, "hourly");
    ASSERT_FALSE(energy.items.empty());
    ASSERT_EQ(energy.items[0].further.size(), 7u);
    EXPECT_GT(energy.items[0].value(3), energy.items[0].value(0)); // the total over phase A
    const QList<CloudHistoryController::EnergyStats> e = c->energyStatistics();
    ASSERT_EQ(e.size(), 8);
    const double first = c->dataList().back().values[further(false, ETOT)];
    const double last = c->dataList().front().values[further(false, ETOT)];
    EXPECT_EQ(e[3].start, formatFixed(first, 1));
    EXPECT_EQ(e[3].accumulated, formatFixed(last - first, 1));

    const HistoryEnergyResult before = c->energyResult();
    env.fake.service().addFault({ .path = kPath, .code = 1, .times = 1 });
    env.toasts.toasts.clear();
    runTask(c->getCloudData());
    EXPECT_EQ(c->energyResult(), before);
    ASSERT_FALSE(env.toasts.toasts.isEmpty());
    EXPECT_EQ(env.toasts.toasts.last(),
        qMakePair(ToastUtil::Kind::Success, trParams("query_success_with_count", { { "count", "61" } })));
}

// A counter that went back gives a negative accumulation; a lone record the
// same start and end.
TEST_F(A8Query, EnergyStatisticsOfTheOldestAndNewestRecord)
{
    auto c = controllerOf(kId);
    const Json columns = columnsOf(kA8Columns);
    env.replyOnce("/v2/history/period",
        periodBody(columns,
            Json::array({ rowOf(columns, "2026-03-02 11:00:00", { { "acygzdl", 10000 }, { "acwgzdl", 5 } }),
                rowOf(columns, "2026-03-02 10:00:00", { { "acygzdl", 11250 }, { "acwgzdl", 5 } }) })));
    runTask(c->getCloudData());
    ASSERT_EQ(c->dataList().size(), 2u);
    QList<CloudHistoryController::EnergyStats> e = c->energyStatistics();
    EXPECT_EQ(e[3].start, "112.5");
    EXPECT_EQ(e[3].end, "100.0");
    EXPECT_EQ(e[3].accumulated, "-12.5");
    EXPECT_EQ(e[7].accumulated, "0.0");

    env.replyOnce("/v2/history/period",
        periodBody(columns, Json::array({ rowOf(columns, "2026-03-02 11:00:00", { { "acaygdl", 4321 } }) })));
    runTask(c->getCloudData());
    e = c->energyStatistics();
    EXPECT_EQ(e[0].start, "43.2");
    EXPECT_EQ(e[0].end, "43.2");
    EXPECT_EQ(e[0].accumulated, "0.0");
}

// The A9's temperatures of the stand-in; a meter without phase B's sends no
// column for it, its pooled figures come from A and C.
TEST_F(A9Query, TemperaturesAndAMeterWithoutPhaseB)
{
    auto c = controllerOf(kId);
    runTask(c->getCloudData());
    ASSERT_EQ(c->dataList().size(), 180u);
    const HistoryRow& newest = c->dataList().front();
    for (const int t : { TA, TB, TC }) {
        EXPECT_GE(newest.values[t], 20) << t;
        EXPECT_LE(newest.values[t], 50) << t;
    }
    EXPECT_LT(newest.values[IN], 3);

    // An older meter of the same account: its id's fourth character "0".
    const QString olderId = QStringLiteral("A9A0000001");
    env.fake.service().withState([&](fake::FakeState& s) {
        nlohmann::ordered_json d = *s.ownDevice("13800000001", kId.toStdString());
        d["device_id"] = olderId.toStdString();
        s.accounts["13800000001"].devices.push_back(d);
        return true;
    });
    auto older = controllerOf(olderId);
    runTask(older->getCloudData());
    ASSERT_EQ(older->dataList().size(), 180u);
    EXPECT_TRUE(older->points(TB).isEmpty());
    EXPECT_EQ(older->points(TA).size(), 180);
    older->switchChannel(5);
    EXPECT_EQ(older->statistics(TB), HistoryStats {});
    EXPECT_EQ(older->tabStatistics(5).count, "180");
    EXPECT_NE(older->tabStatistics(5).max, "0");
    EXPECT_EQ(older->statCount(), "180");
}

// An e-mail request whose answer cannot be read: the toasts cleared, then
// "send_failed" with the failure, and nothing written to the debug console.
TEST_F(A8Query, AFailedEmailRequestLogsNothing)
{
    auto c = controllerOf(kId);
    for (const auto body : { fake::Fault::Body::Malformed, fake::Fault::Body::NotObject }) {
        env.fake.service().addFault({ .path = "/v2/history/email", .body = body, .times = 1 });
        env.toasts.toasts.clear();
        env.toasts.cancelledAt.clear();
        LogCapture log;
        runTask(c->sendToMail(QStringLiteral("ops@example.com")));
        EXPECT_FALSE(log.containsPart(QString::fromUtf8("请求错误"))) << log.lines().join('\n').toStdString();
        ASSERT_FALSE(env.toasts.toasts.isEmpty());
        EXPECT_EQ(env.toasts.toasts.last().first, ToastUtil::Kind::Error);
        EXPECT_TRUE(env.toasts.toasts.last().second.startsWith(
            tr_("send_failed").section(QStringLiteral("@error"), 0, 0)))
            << env.toasts.toasts.last().second.toStdString();
        ASSERT_FALSE(env.toasts.cancelledAt.isEmpty());
        EXPECT_EQ(env.toasts.cancelledAt.last(), env.toasts.toasts.size() - 1);
    }
}

// Save, e-mail and deletion clear the toasts before their result; the
// deletion empties the rows, the statistics and the energy columns.
TEST_F(A9Query, ExportsAndDeletionClearTheToastsFirst)
{
    auto c = controllerOf(kId);
    c->setEnergyByTime(true);
    runTask(c->getCloudData());
    ASSERT_FALSE(c->energyResult().items.empty());

    const auto resultClearedFirst = [this](const char* what) {
        ASSERT_FALSE(env.toasts.cancelledAt.isEmpty()) << what;
        EXPECT_EQ(env.toasts.cancelledAt.last(), env.toasts.toasts.size() - 1) << what;
    };
    env.toasts.toasts.clear();
    const auto file = runTask(c->saveToFile());
    ASSERT_TRUE(file);
    EXPECT_EQ(env.toasts.toasts.first().second, tr_("saving"));
    EXPECT_EQ(env.toasts.cancelledAt.last(), 1);
    QFile saved(file->absoluteFilePath());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll().count('\n'), 181);

    env.toasts.toasts.clear();
    runTask(c->sendToMail(QStringLiteral("ops@example.com")));
    EXPECT_EQ(env.toasts.toasts.last(), qMakePair(ToastUtil::Kind::Success, tr_("sent_to_email_check")));
    resultClearedFirst("mail");
    env.toasts.toasts.clear();
    runTask(c->sendToMail(QStringLiteral("no address")));
    EXPECT_EQ(env.toasts.toasts.last().first, ToastUtil::Kind::Error);
    resultClearedFirst("mail refused");

    env.toasts.toasts.clear();
    int updates = 0;
    QObject::connect(c.get(), &CloudHistoryController::updated, [&updates] { ++updates; });
    runTask(c->deleteCloudData());
    EXPECT_EQ(env.toasts.toasts.last(), qMakePair(ToastUtil::Kind::Success, tr_("delete_success")));
    resultClearedFirst("delete");
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(c->dataList().empty());
    EXPECT_TRUE(c->energyResult().items.empty());
    EXPECT_EQ(c->energyStatistics().value(0).end, "0");
    EXPECT_EQ(c->tabStatistics(0), HistoryStats {});
    EXPECT_EQ(c->totalRecords(), "0");
}

} // namespace three_phase_history_query_test
