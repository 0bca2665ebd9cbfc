// The stand-in's own control routes under hostile input: it must keep serving.
#include "fake_service.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <string>

namespace control_routes_test
{

namespace
{

TEST(FakeServiceControl, AScriptedReplyNestedBeyondTheBoundIsRefusedAndTheStandInKeepsServing)
{
    fake::FakeService service({});
    ASSERT_TRUE(service.start());
    httplib::Client client("127.0.0.1", service.port());

    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    const auto refused = client.Post(
        "/__control/faults", R"({"path":"/v2/group/list","reply":)" + deep + "}", "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);

    const auto shallow = client.Post("/__control/faults",
        R"({"path":"/v2/group/list","times":1,"reply":{"code":0,"data":[[[1]]]}})", "application/json");
    ASSERT_TRUE(shallow);
    EXPECT_EQ(shallow->status, 200);
    const auto answer = client.Get("/v2/group/list");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, R"({"code":0,"data":[[[1]]]})");
}

}

} // namespace control_routes_test
