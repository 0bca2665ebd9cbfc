// The serial record controller against the service stand-in: the strict hex
// decoding, the text of a query with and without times, switches that apply
// from the next query on, the newest 5000 records, the export's parameters
// and the deletion of the serial records alone.
#include "controllers/cloud_records/cloud_serial_data_controller.h"

#include "support/record_env.h"
#include "translations/app_translations.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace cloud_serial_data_controller_test
{

using recordtest::at;
using recordtest::Json;
using recordtest::periodAnswer;
using testsupport::runTask;
using Kind = ToastUtil::Kind;

namespace
{

const QString kU4 = QStringLiteral("U4A1000001");
const QDateTime kEnd(QDate(2026, 3, 2), QTime(12, 0));

Json record(const QDateTime& t, const std::string& data)
{
    return Json::array({ at(t), data });
}

class CloudSerialDataControllerTest : public ::testing::Test
{
protected:
    void SetUp() override { AppTranslations::setLocale(QLocale(QStringLiteral("en_US"))); }
    void TearDown() override { AppTranslations::setLocale(std::nullopt); }

    std::unique_ptr<CloudSerialDataController> controller()
    {
        auto c = std::make_unique<CloudSerialDataController>(env.device(kU4));
        c->setStartTime(kEnd.addSecs(-3600));
        c->setEndTime(kEnd);
        return c;
    }

    testsupport::HistoryEnv env;
};

}

TEST_F(CloudSerialDataControllerTest, DecodingIsStrictAndNonPrintableBytesShowAsDots)
{
    struct Case {
        QString data;
        QString text; // with the switch off
    };
    const std::vector<Case> cases {
        { "48656C6C6F", "Hello" },
        { "48656c6c6f", "Hello" },
        { "0D0A41", "..A" },
        { "7E7F201F", "~. ." },
        { "", "" },
        { "48 65", "48 65" }, // a separator: shown as stored
        { "486", "486" }, // an odd digit
        { "4G", "4G" },
        { "+1", "+1" },
        { "not hex", "not hex" },
    };
    for (const Case& k : cases) {
        const nlohmann::json values
            = nlohmann::json::array({ nlohmann::json::array({ 1, k.data.toStdString() }) });
        EXPECT_EQ(CloudSerialDataController::textOf(&values, false, false), k.text) << k.data.toStdString();
        EXPECT_EQ(CloudSerialDataController::textOf(&values, true, false), k.data) << k.data.toStdString();
    }
    EXPECT_FALSE(CloudSerialDataController::decodeHex(QStringLiteral("0x41")));
    EXPECT_EQ(CloudSerialDataController::decodeHex(QStringLiteral("00FF")), QByteArray("\x00\xff", 2));
}

TEST_F(CloudSerialDataControllerTest, EachRecordStartsALineWithItsTimeWhenTimesAreShown)
{
    const nlohmann::json values
        = nlohmann::json::array({ nlohmann::json::array({ "2024-05-01T08:30:15Z", "48656C6C6F" }),
            nlohmann::json::array({ "08:31", "0D0A41" }), nlohmann::json::array({ 5 }) });
    EXPECT_EQ(CloudSerialDataController::textOf(&values, false, true),
        QString("\r\n[08:30:15] Hello\r\n[08:31] ..A\r\n[] "));
    EXPECT_EQ(CloudSerialDataController::textOf(&values, true, true),
        QString("\r\n[08:30:15] 48656C6C6F\r\n[08:31] 0D0A41\r\n[] "));
    // Without times the records run together.
    EXPECT_EQ(CloudSerialDataController::textOf(&values, false, false), QString("Hello..A"));
}

TEST_F(CloudSerialDataControllerTest, TheSwitchesApplyFromTheNextQueryOnAndGoWithTheExport)
{
    recordtest::store(
        env, kU4, "6", Json::array({ record(kEnd.addSecs(-60), "48656C6C6F"), record(kEnd, "4F4B") }));
    auto c = controller();
    EXPECT_FALSE(c->isHex());
    EXPECT_TRUE(c->showTime());
    runTask(c->getCloudData());
    const auto sent = env.fake.lastRequest("/history/period");
    ASSERT_TRUE(sent);
    std::vector<std::string> names;
    for (const auto& [k, v] : sent->query)
        names.push_back(k);
    EXPECT_EQ(names, (std::vector<std::string> { "DeviceId", "DeviceType", "start_time", "end_time" }));
    EXPECT_EQ(sent->queryValue("DeviceType"), "6");
    const QString first = "\r\n[11:59:00] Hello\r\n[12:00:00] OK";
    EXPECT_EQ(c->displayText(), first);

    QSignalSpy text(c.get(), &CloudSerialDataController::displayTextChanged);
    c->setHex(true);
    c->setShowTime(false);
    EXPECT_EQ(c->displayText(), first);
    EXPECT_EQ(text.count(), 0);
    runTask(c->sendToMail(QStringLiteral("a@example.com")));
    const auto mail = env.fake.lastRequest("/history/email");
    ASSERT_TRUE(mail);
    names.clear();
    for (const auto& [k, v] : mail->query)
        names.push_back(k);
    EXPECT_EQ(names,
        (std::vector<std::string> {
            "DeviceId", "DeviceType", "isHEX", "show_time", "start_time", "end_time", "email" }));
    EXPECT_EQ(mail->queryValue("isHEX"), "true");
    EXPECT_EQ(mail->queryValue("show_time"), "false");
    EXPECT_EQ(env.toasts.toasts.last(), qMakePair(Kind::Success, tr_("sent_to_email_check")));

    runTask(c->getCloudData());
    EXPECT_EQ(c->displayText(), "48656C6C6F4F4B");
}

TEST_F(CloudSerialDataControllerTest, FailuresKeepTheTextAndNoRecordsEmptiesIt)
{
    recordtest::store(env, kU4, "6", Json::array({ record(kEnd, "41") }));
    struct Case {
        const char* name;
        nlohmann::json reply;
        bool kept;
    };
    const std::vector<Case> cases {
        { "refused", { { "code", 5000 } }, true },
        { "values not a list", periodAnswer(7), true },
        { "record not a list", periodAnswer(nlohmann::json::array({ "41" })), true },
        { "no series", { { "code", 0 }, { "data", { { { "statement_id", 0 } } } } }, false },
        { "no values", { { "code", 0 }, { "data", { { { "Series", { { { "columns", { "time" } } } } } } } } },
            false },
    };
    for (const Case& k : cases) {
        auto c = controller();
        runTask(c->getCloudData());
        ASSERT_EQ(c->displayText(), "\r\n[12:00:00] A") << k.name;
        env.replyOnce("/history/period", k.reply);
        runTask(c->getCloudData());
        EXPECT_EQ(c->displayText(), k.kept ? "\r\n[12:00:00] A" : "") << k.name;
    }
}

TEST_F(CloudSerialDataControllerTest, TheServiceAnswersTheNewest5000Records)
{
    Json rows = Json::array();
    for (int i = 0; i < 5003; ++i)
        rows.push_back(record(kEnd.addSecs(-5002 + i), i < 3 ? "58" : "41"));
    recordtest::store(env, kU4, "6", rows);
    auto c = controller();
    c->setStartTime(kEnd.addSecs(-6000));
    c->setShowTime(false);
    runTask(c->getCloudData());
    EXPECT_EQ(c->displayText(), QString(5000, QChar('A')));
}

TEST_F(CloudSerialDataControllerTest, DeletionEmptiesOnlyTheSerialRecordsAndKeepsTheText)
{
    recordtest::store(env, kU4, "6", Json::array({ record(kEnd, "41") }));
    auto c = controller();
    runTask(c->getCloudData());
    runTask(c->deleteCloudData());
    EXPECT_EQ(env.fake.lastRequest("/history/delete")->field("DeviceType"), "6");
    EXPECT_EQ(env.toasts.toasts.last(), qMakePair(Kind::Success, tr_("delete_success")));
    EXPECT_EQ(c->totalCount(), "0");
    EXPECT_EQ(c->displayText(), "\r\n[12:00:00] A");
    runTask(c->getCloudData());
    EXPECT_EQ(c->displayText(), "");
    EXPECT_EQ(env.toasts.toasts.last(), qMakePair(Kind::Info, tr_("no_data_found")));
}

}
