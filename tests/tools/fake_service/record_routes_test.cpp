// The seed's view-only share of the H5 on the stand-in's record routes: the
// account it is shared with reads the stored frames but may not delete them;
// the owner may.
#include "controllers/cloud_records/record_history_client.h"
#include "stand_in_routes_fixture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace record_routes_test
{

using testsupport::runTask;

namespace
{

using RecordRoutes = testsupport::StandInRoutesTest;

const QString kH5 = QStringLiteral("H5A1000001");

qint64 codeOf(const ApiResult& r)
{
    EXPECT_TRUE(r.ok()) << r.error().toStdString();
    return r.ok() ? r.value().value("code", qint64(-1)) : -1;
}

}

TEST_F(RecordRoutes, TheSeedsViewOnlyShareOfTheH5ReadsItsFramesButMayNotDeleteThem)
{
    fake->signIn(QStringLiteral("13800000003"));
    for (const RecordKind kind : { RecordKind::Can, RecordKind::Serial }) {
        SCOPED_TRACE(int(kind));
        EXPECT_EQ(codeOf(runTask(RecordHistoryClient::info(kH5, kind))), 0);
        EXPECT_EQ(codeOf(runTask(RecordHistoryClient::remove(kH5, kind))), 5003);
    }
    // Not shared with this account at all.
    EXPECT_EQ(
        codeOf(runTask(RecordHistoryClient::remove(QStringLiteral("U4A1000001"), RecordKind::Serial))), 5001);

    fake->signIn(QStringLiteral("13800000001"));
    EXPECT_EQ(codeOf(runTask(RecordHistoryClient::remove(kH5, RecordKind::Can))), 0);
}

} // namespace record_routes_test
