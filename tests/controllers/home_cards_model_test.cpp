// The home pages' shared model and the one share acceptance, against the
// service stand-in and a real device registry.
#include "controllers/device_registry_env.h"
#include "controllers/home_cards_model.h"
#include "controllers/share_accept_flow.h"
#include "services/api_service.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace home_cards_model_test
{

using namespace registrytest;
using testsupport::runTask;
using testsupport::waitUntil;

namespace
{

const QString A = QStringLiteral("D4A000000A"), B = QStringLiteral("D4A000000B"),
              C = QStringLiteral("D4A000000C");
const nlohmann::ordered_json kABC = nlohmann::ordered_json::array({ cloudDevice("D4A000000A", "A", true),
    cloudDevice("D4A000000B", "B", false), cloudDevice("D4A000000C", "C", true) });

class HomeCardsModelTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        devices = loadedController(kABC);
        for (const QString& id : { A, B, C })
            runTask(devices->addToHomeCards(id));
    }
    void TearDown() override
    {
        devices.reset();
        RegistryTest::TearDown();
    }
    std::unique_ptr<DeviceController> devices;
    testsupport::ToastRecorder toasts;
};

TEST_F(HomeCardsModelTest, ListNoticesOfOneTurnReadTheCardsOnce)
{
    HomeCardsModel model(devices.get());
    EXPECT_EQ(model.ids(), (QStringList { A, B, C })); // read at once, for the first grid
    QSignalSpy changed(&model, &HomeCardsModel::cardsChanged);
    QSignalSpy counts(&model, &HomeCardsModel::countsChanged);
    devices->setSearchKeyword(QStringLiteral("C"));
    devices->setFilterOnlineOnly(true);
    devices->setSearchKeyword(QString());
    EXPECT_TRUE(model.rebuildPending());
    EXPECT_EQ(model.ids(), (QStringList { A, B, C })) << "nothing read before the turn ends";
    ASSERT_TRUE(changed.wait(3000));
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.ids(), (QStringList { A, C })); // the online ones
    EXPECT_EQ(model.devices().size(), 2);
    // A reload raises the version: the counts, and one more read.
    changed.clear();
    runTask(devices->refreshDevices());
    EXPECT_GT(counts.count(), 0);
    ASSERT_TRUE(changed.count() > 0 || changed.wait(3000));
}

TEST_F(HomeCardsModelTest, AMoveSavesTheNewOrderAndOutOfRangeSendsNothing)
{
    HomeCardsModel model(devices.get());
    QSignalSpy cards(devices.get(), &DeviceController::homeCardsChanged);
    for (const auto& [from, to] : { std::pair { -1, 0 }, { 0, 3 }, { 3, 0 }, { 0, -1 } })
        EXPECT_FALSE(model.move(from, to)) << from << "→" << to;
    EXPECT_EQ(cards.count(), 0);
    EXPECT_TRUE(model.move(2, 0));
    ASSERT_TRUE(waitUntil([&] { return idsOf(devices->getHomeCardDevices()) == QStringList { C, A, B }; }));
    ASSERT_TRUE(waitUntil([&] { return model.ids() == QStringList { C, A, B }; }));
    EXPECT_TRUE(model.move(0, 2));
    ASSERT_TRUE(waitUntil([&] { return idsOf(devices->getHomeCardDevices()) == QStringList { A, B, C }; }));
}

TEST_F(HomeCardsModelTest, ACardOpensItsDevicesPanelAndNoRegistryOpensNothing)
{
    HomeCardsModel model(devices.get());
    EXPECT_EQ(model.panelArgument(B).value<DeviceModel>().deviceId, B);
    HomeCardsModel none(nullptr);
    EXPECT_TRUE(none.ids().isEmpty());
    EXPECT_FALSE(none.panelArgument(B).isValid());
    EXPECT_FALSE(none.move(0, 0));
    EXPECT_FALSE(runTask(none.refreshAskedByUser()));
}

TEST_F(HomeCardsModelTest, AFailedRefreshTheUserAskedForIsToldAndTheCardsStay)
{
    HomeCardsModel model(devices.get());
    using Body = fake::Fault::Body;
    const fake::Fault faults[] = {
        { .path = "/v2/bind/query", .status = 500, .times = 1 },
        { .path = "/v2/bind/query", .body = Body::Malformed, .times = 1 },
    };
    for (const auto& fault : faults) {
        toasts.toasts.clear();
        fake.service().clearFaults(); // the served list would answer first
        fake.service().addFault(fault);
        EXPECT_FALSE(runTask(model.refreshAskedByUser()));
        ASSERT_EQ(toasts.toasts.size(), 1);
        EXPECT_EQ(toasts.toasts[0], qMakePair(ToastUtil::Kind::Error, tr_("request_error")));
        EXPECT_EQ(idsOf(devices->getHomeCardDevices()), (QStringList { A, B, C }));
    }
    fake.service().clearFaults();
    toasts.toasts.clear();
    serveDevices(kABC);
    EXPECT_TRUE(runTask(model.refreshAskedByUser()));
    EXPECT_FALSE(toasts.texts().contains(tr_("request_error")));
}

// ---- accepting a share ----

class ShareAcceptFlowTest : public HomeCardsModelTest
{
protected:
    void answer(const char* body)
    {
        fake::Fault f;
        f.path = "/v2/bind/share/accept";
        f.replyBody = nlohmann::ordered_json::parse(body);
        fake.service().addFault(f);
    }
    ShareAcceptVerdict accept(
        const QString& text, ShareAcceptFlow::Sent sent = ShareAcceptFlow::Sent::AsShareCode)
    {
        return runTask(ShareAcceptFlow(ApiService::instance(), devices.get()).accept(text, sent));
    }
};

TEST_F(ShareAcceptFlowTest, TheAnswerDecidesTheVerdict)
{
    using Kind = ShareAcceptVerdict::Kind;
    struct Case {
        const char* name;
        const char* body;
        Kind kind;
        std::optional<int> code;
        std::optional<QString> reason;
        QString cardId; // Accepted
        QString error; // Failed
    };
    const Case cases[] = {
        { "accepted, data deviceId", R"({"code":0,"data":{"deviceId":"H1W0000007"}})", Kind::Accepted, 0, {},
            "H1W0000007", "" },
        { "accepted, data text", R"({"code":0,"data":"H1W0000008"})", Kind::Accepted, 0, {}, "H1W0000008",
            "" },
        { "accepted, empty data text", R"({"code":0,"data":""})", Kind::Accepted, 0, {}, "E6A1000003", "" },
        { "accepted as text, no data", R"({"code":" 0 "})", Kind::Accepted, 0, {}, "E6A1000003", "" },
        { "refused with message", R"({"code":5025,"message":"过期"})", Kind::Refused, 5025, "过期", "", "" },
        { "refused, empty message, msg", R"({"code":"6001","message":"","msg":"忙"})", Kind::Refused, 6001,
            "忙", "", "" },
        { "no code", R"({"message":null})", Kind::Refused, {}, {}, "", "" },
        { "code out of range", R"({"code":99999999999})", Kind::Refused, {}, {}, "", "" },
        { "reason not text", R"({"code":6001,"message":[1]})", Kind::Failed, 6001, {}, "",
            "\"message\" of the answer is not text" },
    };
    for (const Case& c : cases) {
        answer(c.body);
        const ShareAcceptVerdict v = accept("E6A1000003,TARN-abc");
        EXPECT_EQ(v.kind, c.kind) << c.name;
        EXPECT_EQ(v.code, c.code) << c.name;
        EXPECT_EQ(v.reason, c.reason) << c.name;
        EXPECT_EQ(v.cardId, c.cardId) << c.name;
        EXPECT_EQ(v.error, c.error) << c.name;
        fake.service().clearFaults();
    }
    fake.service().addFault({ .path = "/v2/bind/share/accept", .status = 500, .times = 1 });
    const ShareAcceptVerdict down = accept("E6A1000003,TARN-abc");
    EXPECT_EQ(down.kind, Kind::Failed);
    EXPECT_FALSE(down.error.isEmpty());
}

TEST_F(ShareAcceptFlowTest, TheTextGoesAsCodeOrTokenAndSettlingGivesTheCard)
{
    const QString text = QStringLiteral("E6A1000003,TARN-abc");
    for (const auto sent : { ShareAcceptFlow::Sent::AsShareCode, ShareAcceptFlow::Sent::AsShareToken }) {
        answer(R"({"code":0})");
        const ShareAcceptVerdict v = accept(text, sent);
        fake.service().clearFaults();
        const auto request = fake.lastRequest("/v2/bind/share/accept");
        ASSERT_TRUE(request);
        const bool asCode = sent == ShareAcceptFlow::Sent::AsShareCode;
        EXPECT_EQ(request->field(asCode ? "ShareCode" : "ShareToken"), text.toStdString());
        EXPECT_FALSE(request->field(asCode ? "ShareToken" : "ShareCode"));
        // Without the card: only the reload.
        const ShareAcceptFlow flow(ApiService::instance(), devices.get());
        const auto reloads = fake.requestsTo("/v2/bind/query").size();
        runTask(flow.settle(v, !asCode));
        EXPECT_EQ(fake.requestsTo("/v2/bind/query").size(), reloads + 1);
        EXPECT_EQ(idsOf(devices->homeCards()).contains("E6A1000003"), !asCode);
    }
    // A refusal settles nothing.
    answer(R"({"code":5025})");
    const ShareAcceptVerdict refused = accept(text);
    const auto reloads = fake.requestsTo("/v2/bind/query").size();
    runTask(ShareAcceptFlow(ApiService::instance(), devices.get()).settle(refused, true));
    EXPECT_EQ(fake.requestsTo("/v2/bind/query").size(), reloads);
}

} // namespace

} // namespace home_cards_model_test
