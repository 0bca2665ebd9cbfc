/*
 * Exercises OtaController from opening a page to the end of a firmware upgrade, with a fake HTTP
 * service answering version queries and a real broker carrying the upgrade frames. Each fixture
 * case sets the firmware the service holds, opens a controller through the stubbed router's
 * arguments, runs onReady() to completion and then reads the offer, the prompt text and the
 * recorded toasts. The progress case also plays the device: it reads the start command and
 * publishes percentages back. Since frames arrive asynchronously, checks that something did not
 * change first wait for a marker behind the reports.
 */
#include "controllers/ota_controller.h"

#include "platform/registry.h"
#include "platform/router.h"
#include "services/device_frame.h"
#include "services/mqtt_message_service.h"
#include "support/broker_fixture.h"
#include "support/coro.h"
#include "support/device_client.h"
#include "support/device_marker.h"
#include "support/fake_service_fixture.h"
#include "support/temp_storage.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"

#include <QSignalSpy>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace ota_controller_test
{

using testsupport::waitUntil;

namespace
{

const QString kPhone = QStringLiteral("13800000001");
const QString kDevice = QStringLiteral("D4B1000002"); // cellular: third character "B"
// Serves as both the user name and the password of the device client, so it has to match the pair
// given to the broker fixture.
const QString kDeviceUser = QStringLiteral("device");

// Router backend whose navigation calls do nothing. The page arguments are whatever a case last
// stored in `argument`.
struct ArgumentRouter : Router::Backend {
    QVariant argument;
    void push(const QString&, const QVariant&, Router::ResultFn) override { }
    void replace(const QString&, const QVariant&) override { }
    void replaceAll(const QString&, const QVariant&) override { }
    void pop(const QVariant&) override { }
    QString currentRoute() const override { return QStringLiteral("/ota_upgrade"); }
    QVariant currentArguments() const override { return argument; }
    int depth() const override { return 2; }
};

// Holds everything a controller needs around it. The Registry owns the controllers and the
// live-link service; the fixture keeps only raw pointers to them.
class OtaControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Drops whatever an earlier case left in the process-wide Registry before this case
        // registers its own objects.
        Registry::resetInstance();
        testsupport::runTask(storage.storage().init());
        fake.signIn(kPhone);
        Router::setBackend(&router);
    }
    void TearDown() override
    {
        // The backend is a pointer to a fixture member, so it is withdrawn before that member is
        // destroyed.
        Router::setBackend(nullptr);
        // Runs while the broker, the router and the toast recorder still exist, since members are
        // destroyed only after TearDown().
        Registry::resetInstance();
    }

    // Sets the one firmware entry for a device type; a second call for the same type replaces the
    // first, which lets the loops below reuse "D4B1".
    void firmware(const std::string& type, const std::string& version, const std::string& information = "")
    {
        fake.service().withState([&](fake::FakeState& s) {
            s.firmware[type] = { { "version", version }, { "information", information } };
        });
    }
    OtaController* open(const QString& id, const QString& version)
    {
        // The arguments are stored before the controller is constructed, so it can read them as
        // early as its constructor.
        router.argument
            = QVariantMap { { "deviceId", id }, { "deviceName", "Bench" }, { "deviceVersion", version } };
        return Registry::instance().put(std::make_unique<OtaController>());
    }
    // The live link, connected to a broker on which a device client can report.
    bool connectLiveLink()
    {
        // Failure is returned rather than asserted, so the caller can print the broker's log with
        // it.
        if (!broker.start())
            return false;
        // The broker service takes its host from the environment (which an
        // earlier case of the program may have pointed elsewhere), the port
        // from here.
        qputenv("CORVANE_BROKER_HOST", "127.0.0.1");
        qputenv("CORVANE_TEST_HOST", "127.0.0.1");
        auto service = std::make_unique<MqttMessageService>();
        // The port is set before init(), so that the connection goes to this fixture's broker.
        service->setPortOverride(broker.port());
        mqtt = Registry::instance().put(std::move(service));
        testsupport::runTask(mqtt->init({ kDevice }));
        device = std::make_unique<DeviceClient>(broker.host(), broker.port(), kDeviceUser, kDeviceUser);
        // The order matters: the app's link is up first, then the device connects and subscribes.
        // Without the subscription the start command would never show up in device->received().
        return waitUntil([&] { return mqtt->isConnected(); }) && device->connect()
            && device->subscribe(QStringLiteral("device_rxd/") + kDevice);
    }
    void report(int percent)
    {
        // The payload is a single byte holding the percentage, so 35 is sent as 0x23 and 100 as
        // 0x64.
        device->publish(QStringLiteral("device_txd/") + kDevice,
            DeviceFrame::build(kDevice, 0x070A, QByteArray(1, char(percent))));
    }
    // Every report so far has reached the controller.
    bool reportsHandled() { return testsupport::markDeviceFrames(*mqtt, *device, kDevice); }

    testsupport::TempStorage storage;
    testsupport::FakeServiceFixture fake;
    testsupport::ToastRecorder toasts;
    testsupport::BrokerFixture broker { { { kPhone, kPhone }, { kDeviceUser, kDeviceUser } } };
    ArgumentRouter router;
    // Null until connectLiveLink() has run; reportsHandled() dereferences it, so it may be called
    // only after that.
    MqttMessageService* mqtt = nullptr;
    // Declared after the broker and therefore destroyed before it.
    std::unique_ptr<DeviceClient> device;
};

} // namespace

// This prefix is the key of the version query: kDevice "D4B1000002" gives "D4B1", the type under
// which the cases below store their firmware.
TEST(OtaDeviceType, TheFirstFourCharactersOrTheWholeShortId)
{
    EXPECT_EQ(OtaController::deviceTypeOf(QStringLiteral("D4A")), QStringLiteral("D4A"));
    EXPECT_EQ(OtaController::deviceTypeOf(QStringLiteral("D4A1000001")), QStringLiteral("D4A1"));
}

TEST_F(OtaControllerTest, TheDecisionFollowsTheTwoVersionTexts)
{
    struct Case {
        const char* current;
        const char* latest;
        bool offered;
        const char* promptKey; // empty: no status line
    } cases[] = {
        { "", "13", false, "device_version_not_obtained_cannot_update" },
        { nullptr, "13", false,
            "device_version_not_obtained_cannot_update" }, // the language's "not obtained"
        { "13", "13", false, "device_already_latest_version" }, { "12", "13", true, "" },
        { "12", "", true, "" }, // an empty latest version is a difference too
    };
    for (const auto& c : cases) {
        firmware("D4B1", c.latest);
        // A null `current` stands for the translated placeholder text, which is a different input
        // from the empty string of the first case.
        const QString current = c.current ? QString::fromUtf8(c.current) : tr_("device_version_not_obtained");
        OtaController* ota = open(kDevice, current);
        testsupport::runTask(ota->onReady());
        EXPECT_FALSE(ota->isLoading());
        // The latest version is kept even where no upgrade is offered.
        EXPECT_EQ(ota->latestVersion(), QString::fromUtf8(c.latest)) << current.toStdString();
        EXPECT_EQ(ota->canUpgrade(), c.offered) << current.toStdString() << " / " << c.latest;
        // Reads the first character of the key: an empty key means that the prompt must be empty,
        // so no translation is looked up.
        EXPECT_EQ(ota->promptText(), *c.promptKey ? tr_(c.promptKey) : QString()) << current.toStdString();
    }
    // The query named the device type.
    const auto query = fake.lastRequest("/device/version")->query;
    EXPECT_EQ(query, (fake::Fields { { "DeviceType", "D4B1" } }));
    // The toasts are not cleared between the cases, so this covers the whole table.
    EXPECT_TRUE(toasts.toasts.isEmpty());
}

// A version is dotted numbers: any other latest version makes the answer
// unreadable (one toast, nothing offered), any other device version offers
// nothing and says why; notes are kept to their bound.
TEST_F(OtaControllerTest, OnlyDottedNumbersAreVersions)
{
    // Joins `parts` copies of `part` with dots: dotted(3) gives "1.1.1".
    const auto dotted = [](int parts, const std::string& part = "1") {
        std::string text = part;
        for (int i = 1; i < parts; ++i)
            text += "." + part;
        return text;
    };
    const std::string tenMegabytes(10u * 1024 * 1024, '1');
    // The rows sit on both sides of the limits: 16 parts of nine digits are accepted, while 17
    // parts, or one part of ten digits, are refused. The huge texts check that long input is
    // refused like any other.
    struct Case {
        std::string current;
        std::string latest;
        bool latestReadable;
        const char* promptKey; // after a readable answer; empty: offered
    } cases[] = {
        { "1.0.11", "1.0.12", true, "" },
        { "12", dotted(16, "123456789"), true, "" },
        { "12", dotted(17), false, "" },
        { "12", dotted(1000000), false, "" },
        { "12", tenMegabytes, false, "" },
        { "12", "1234567890", false, "" },
        { "12", "<b>13</b>", false, "" },
        { "12", "v13", false, "" },
        { "12", " 13", false, "" },
        { "12", "1..3", false, "" },
        { "12", "13.", false, "" },
        { "12", "\xef\xbc\x91\xef\xbc\x93", false, "" }, // full-width digits
        { "<b>12</b>", "13", true, "device_version_unreadable_cannot_update" },
        { dotted(1000000), "13", true, "device_version_unreadable_cannot_update" },
        { "1.0.12", "1.0.12", true, "device_already_latest_version" },
    };
    for (const auto& c : cases) {
        // Cut to 40 characters, as some of these texts run to millions.
        SCOPED_TRACE(c.current.substr(0, 40) + " / " + c.latest.substr(0, 40));
        firmware("D4B1", c.latest);
        OtaController* ota = open(kDevice, QString::fromStdString(c.current));
        toasts.toasts.clear();
        testsupport::runTask(ota->onReady(), std::chrono::seconds(60));
        EXPECT_FALSE(ota->isLoading());
        if (c.latestReadable) {
            EXPECT_TRUE(toasts.toasts.isEmpty());
            EXPECT_EQ(ota->latestVersion(), QString::fromStdString(c.latest));
            // After a readable answer, an upgrade is offered exactly when there is no prompt to
            // explain why not.
            EXPECT_EQ(ota->canUpgrade(), !*c.promptKey);
            EXPECT_EQ(ota->promptText(), *c.promptKey ? tr_(c.promptKey) : QString());
        } else {
            // An assertion, not an expectation, because the next line indexes the first toast.
            ASSERT_EQ(toasts.toasts.size(), 1);
            EXPECT_EQ(toasts.toasts[0].second,
                tr_("fetch_version_info_failed") + QStringLiteral(": ") + tr_("firmware_version_unreadable"));
            EXPECT_TRUE(ota->latestVersion().isEmpty());
            EXPECT_FALSE(ota->canUpgrade());
            EXPECT_TRUE(ota->promptText().isEmpty());
        }
    }
    // Notes beyond their bound are kept cut, an ellipsis last.
    firmware("D4B1", "13", std::string(10u * 1024 * 1024, 'x'));
    OtaController* ota = open(kDevice, QStringLiteral("12"));
    testsupport::runTask(ota->onReady(), std::chrono::seconds(60));
    EXPECT_TRUE(ota->canUpgrade());
    // The bound includes the ellipsis: 3999 characters of the notes and then U+2026.
    EXPECT_EQ(ota->updateInformation().size(), 4000);
    EXPECT_EQ(ota->updateInformation().back(), QChar(0x2026));
    EXPECT_TRUE(ota->updateInformation().startsWith(QStringLiteral("xxxx")));
}

// Notes cut to their bound keep whole characters: one outside the basic
// plane (two code units) is never split by the cut.
TEST_F(OtaControllerTest, CutNotesKeepWholeCharacters)
{
    std::string emoji;
    for (int i = 0; i < 20000; ++i)
        emoji += "\xf0\x9f\x98\x80"; // U+1F600
    // The two rows put the cut at different places within a pair. With 4000 units and one taken by
    // the ellipsis, 3999 remain: wide characters alone fill 3998 of them (1999 pairs), while a
    // leading "x" plus 1999 pairs fills all 3999. Hence the accepted length of either the bound or
    // one less.
    struct Case {
        const char* name;
        std::string notes;
    } cases[] = { { "wide characters only", emoji }, { "one narrow character first", "x" + emoji } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        firmware("D4B1", "13", c.notes);
        OtaController* ota = open(kDevice, QStringLiteral("12"));
        testsupport::runTask(ota->onReady(), std::chrono::seconds(60));
        const QString shown = ota->updateInformation();
        EXPECT_LE(shown.size(), OtaController::kMaxInformationChars);
        EXPECT_GE(shown.size(), OtaController::kMaxInformationChars - 1);
        EXPECT_EQ(shown.back(), QChar(0x2026));
        // Fails on a lone surrogate, which is what half a pair would leave behind.
        EXPECT_TRUE(shown.isValidUtf16());
    }
}

TEST_F(OtaControllerTest, RefusedAndFailedQueriesToastAndOfferNothing)
{
    // A refusal with a message shows that message alone, one without shows the general text, and
    // an HTTP failure adds a detail after the colon. Only the start is compared, so the wording of
    // the detail is left open.
    struct Case {
        fake::Fault fault;
        QString toast;
    } cases[] = {
        { { .path = "/device/version",
              .replyBody = nlohmann::ordered_json { { "code", 5004 }, { "message", "没有固件" } } },
            QStringLiteral("没有固件") },
        { { .path = "/device/version", .replyBody = nlohmann::ordered_json { { "code", 5004 } } },
            tr_("fetch_version_info_failed") },
        { { .path = "/device/version", .status = 500 },
            tr_("fetch_version_info_failed") + QStringLiteral(": ") },
    };
    for (const auto& c : cases) {
        fake.service().addFault(fake::Fault(c.fault));
        OtaController* ota = open(kDevice, QStringLiteral("12"));
        toasts.toasts.clear();
        testsupport::runTask(ota->onReady());
        // Leaves the next case with its own fault only.
        fake.service().clearFaults();
        ASSERT_EQ(toasts.toasts.size(), 1);
        EXPECT_EQ(toasts.toasts[0].first, ToastUtil::Kind::Error);
        EXPECT_TRUE(toasts.toasts[0].second.startsWith(c.toast)) << toasts.toasts[0].second.toStdString();
        EXPECT_TRUE(ota->latestVersion().isEmpty());
        EXPECT_FALSE(ota->canUpgrade());
        EXPECT_FALSE(ota->isLoading());
    }
    // No device id: a toast and no query at all.
    const auto before = fake.requestsTo("/device/version").size();
    OtaController* none = open(QString(), QString());
    toasts.toasts.clear();
    testsupport::runTask(none->onReady());
    // Compared with the earlier count, since the log still holds the queries of the loop above.
    EXPECT_EQ(fake.requestsTo("/device/version").size(), before);
    ASSERT_EQ(toasts.toasts.size(), 1);
    EXPECT_EQ(toasts.toasts[0].second, tr_("device_id_empty"));
}

TEST_F(OtaControllerTest, ProgressRunsToCompletionOrFailureAndIgnoresStrayValues)
{
    ASSERT_TRUE(connectLiveLink()) << broker.log().toStdString();
    firmware("D4B1", "13");
    OtaController* ota = open(kDevice, QStringLiteral("12"));
    testsupport::runTask(ota->onReady());
    ASSERT_TRUE(ota->canUpgrade());
    QSignalSpy progress(ota, &OtaController::progressChanged);
    // Attached before the first attempt, so the count of one further down also shows that the
    // failed attempt asked for no dialog.
    QSignalSpy dialog(ota, &OtaController::upgradeCompleteDialogRequested);

    // Before the start: nothing changes.
    report(35);
    report(0);
    // Without this wait the next check could pass merely because the reports had not arrived yet.
    ASSERT_TRUE(reportsHandled());
    ASSERT_EQ(ota->progress(), 0);

    // 35, 0: the device gave up; a later 40 is ignored.
    ota->startUpgrade();
    EXPECT_EQ(ota->promptText(), tr_("upgrade_command_sent"));
    EXPECT_FALSE(ota->canUpgrade());
    // The start command is a frame 0x0709 with no payload. Waiting for it ensures that the device
    // has been told to start before it reports.
    ASSERT_TRUE(waitUntil([&] {
        const auto got = device->received();
        DeviceFrame::View frame;
        return !got.isEmpty() && DeviceFrame::parse(got.last().second, frame) == DeviceFrame::Check::Ok
            && frame.command == 0x0709 && frame.payloadLength == 0;
    }));
    report(35);
    ASSERT_TRUE(waitUntil([&] { return ota->progress() == 35; }));
    EXPECT_EQ(ota->promptText(), tr_("upgrade_progress").replace("@progress", "35"));
    // Zero means failure only once progress has been above zero; the second attempt below begins
    // with two zeros and still completes.
    report(0);
    ASSERT_TRUE(waitUntil([&] { return ota->promptText() == tr_("upgrade_failed"); }));
    EXPECT_EQ(ota->progress(), 0);
    // A failed attempt can be started again without another version query.
    EXPECT_TRUE(ota->canUpgrade());
    report(40);
    ASSERT_TRUE(reportsHandled());
    ASSERT_EQ(ota->progress(), 0);

    // A new attempt: 0, 0, 35, 100 completes, with the dialog of a cellular device.
    ota->startUpgrade();
    for (int v : { 0, 0, 35, 100 })
        report(v);
    ASSERT_TRUE(waitUntil([&] { return ota->promptText() == tr_("upgrade_complete"); }));
    EXPECT_EQ(ota->progress(), 100);
    // kDevice has "B" as its third character, so completion asks for the dialog, and only once.
    EXPECT_EQ(dialog.count(), 1);
    report(0); // after completion: ignored
    ASSERT_TRUE(reportsHandled());
    ASSERT_EQ(ota->progress(), 100);
    // Covers both attempts: the failure is told through the prompt text, not by a toast.
    EXPECT_TRUE(toasts.toasts.isEmpty());
}

TEST_F(OtaControllerTest, AStartTheLiveLinkCannotSendGivesTheButtonBack)
{
    // Registered but never connected: the frame is not taken.
    Registry::instance().put(std::make_unique<MqttMessageService>());
    firmware("D4B1", "13");
    OtaController* ota = open(kDevice, QStringLiteral("12"));
    testsupport::runTask(ota->onReady());
    ota->startUpgrade();
    ASSERT_EQ(toasts.toasts.size(), 1);
    EXPECT_EQ(toasts.toasts[0].second, tr_("mqtt_not_ready_or_send_failed") + ": " + tr_("not_connected"));
    // The offer survives the failed send, so the user can try again, while the prompt stays at the
    // text of the preparing step.
    EXPECT_TRUE(ota->canUpgrade());
    EXPECT_EQ(ota->promptText(), tr_("preparing_upgrade"));
}

TEST(OtaCompletionDialog, OnlyForACapitalBAsTheThirdCharacter)
{
    EXPECT_TRUE(OtaController::showsCompletionDialog(QStringLiteral("D4B1000001")));
    EXPECT_FALSE(OtaController::showsCompletionDialog(QStringLiteral("D4A1000001")));
    EXPECT_FALSE(OtaController::showsCompletionDialog(QStringLiteral("D4b1000001")));
    // An id too short to have a third character counts as not cellular.
    EXPECT_FALSE(OtaController::showsCompletionDialog(QStringLiteral("D4")));
}

} // namespace ota_controller_test
