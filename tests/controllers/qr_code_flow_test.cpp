// The scanned-code flow against the service stand-in and a real device
// registry, with scripted dialogs in place of the view.

#include "controllers/device_registry_env.h"
#include "controllers/qr_code_handler.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"
#include "utils/qr_code_prompts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QtGlobal>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace qr_code_flow_test
{

namespace
{

using testsupport::runTask;

// One ordered trace of everything the user would see: dialogs, the progress
// ring and toasts.
QStringList* g_trace = nullptr;

// Plays the view: a call is traced and answered at once, without waiting for input, so the flow
// runs through in one go.
class ScriptedPrompts : public QrCodePrompts
{
public:
    // Serves both dialogs; a test that wants a cancel sets it to false before calling handle().
    bool answer = true;
    QCoro::Task<bool> confirmAddDevice(QString deviceId) override
    {
        *g_trace << "add-dialog:" + deviceId;
        co_return answer;
    }
    QCoro::Task<bool> confirmShare(QString deviceId) override
    {
        *g_trace << "share-dialog:" + deviceId;
        co_return answer;
    }
    void showProgress() override { *g_trace << "progress"; }
    void closeProgress() override { *g_trace << "progress-closed"; }
};

// Takes over the toast output for as long as the object lives, by registering in the constructor
// and withdrawing in the destructor.
class TraceSink : public ToastUtil::Sink
{
public:
    TraceSink()
    {
        ToastUtil::setSink(this);
        ToastUtil::init();
    }
    ~TraceSink() override
    {
        // ToastUtil was given a plain pointer to this object, so it must be taken back before the
        // object is gone.
        ToastUtil::setSink(nullptr);
        ToastUtil::resetForTesting();
    }
    bool hasContext() const override { return true; }
    bool bind(QString*) override { return true; }
    void showToast(ToastUtil::Kind kind, const QString& message) override
    {
        // Indexed by the enum's value without a check: the names must stand in the order of
        // ToastUtil::Kind, and a new kind needs a name here. The two-argument arg() fills both
        // places in one pass, so a "%1" inside a message stays as it is.
        static const char* names[] = { "success", "error", "warning", "info" };
        *g_trace << QString("toast-%1:%2").arg(names[int(kind)], message);
    }
    // Traced as a toast, so the expected lists do not tell a snackbar from a toast.
    void showSnackbar(ToastUtil::Kind kind, const QString& message) override { showToast(kind, message); }
    void cancelToasts() override { }
    void closeSnackbars() override { }
};

// Every debug line of the flow, to check what never reaches the console.
QStringList* g_log = nullptr;
// Qt takes a plain function as message handler, which cannot capture the fixture; hence the global
// list. It records messages of every type, and drops them while no list is set.
void captureLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (g_log)
        *g_log << message;
}

const QString kBindable = "D4A1000099"; // the seed's bindable device, verification "123456"
const QString kVerification = "123456";

// Uses the handler's own maker, so the tests need not know how the last field is encrypted. The
// text reads prefix:id:date:field, and section(':', 3) elsewhere cuts out that field.
QString label(const QString& deviceId, const QString& verification = kVerification)
{
    return QRCodeHandler::makeAddDeviceQRCode(deviceId, "2024-01-31", verification).value();
}

// A share text is the device id, a comma and the token, here 88 characters long. A distinct fill
// character makes the token easy to find in the log.
QString tokenOf(const QString& deviceId, QChar fill = 'k')
{
    return deviceId + "," + QString(88, fill);
}

nlohmann::ordered_json parse(const char* text)
{
    return nlohmann::ordered_json::parse(text);
}

// The controller is created after the base class's set-up and destroyed before its tear-down, so
// it lives wholly within the registry environment.
class QrCodeFlowTest : public registrytest::RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        g_trace = &trace;
        g_log = &logLines;
        // The earlier handler is kept and put back in TearDown; otherwise later tests would go on
        // logging through captureLog.
        previousHandler = qInstallMessageHandler(captureLog);
        devices = std::make_unique<DeviceController>();
    }
    void TearDown() override
    {
        qInstallMessageHandler(previousHandler);
        g_trace = nullptr;
        g_log = nullptr;
        devices.reset();
        RegistryTest::TearDown();
    }
    // Runs the coroutine to its end. True means the device was added or the share accepted;
    // refusal, failure and cancel all give false.
    bool handle(const QString& text)
    {
        return runTask(QRCodeHandler::handleQRCode(&prompts, text, devices.get()));
    }
    void answer(const std::string& path, nlohmann::ordered_json body)
    {
        fake::Fault f;
        f.path = path;
        f.replyBody = std::move(body);
        f.times = 1;
        fake.service().addFault(f);
    }
    // What the flow showed, up to its own toast; the registry's reload may add toasts of its own.
    QStringList shown(int count) const { return trace.mid(0, count); }
    bool hasCard(const QString& id) const { return registrytest::idsOf(devices->homeCards()).contains(id); }

    TraceSink sink;
    ScriptedPrompts prompts;
    std::unique_ptr<DeviceController> devices;
    QStringList trace;
    QStringList logLines;
    QtMessageHandler previousHandler = nullptr;
};

// A text of neither kind gets an info toast, while one that has the add-device shape but cannot be
// decoded gets an error toast. The whole trace must be that one toast, which also rules out a
// dialog.
TEST_F(QrCodeFlowTest, CodesRefusedBeforeAnyDialog)
{
    // The last case puts this valid field under a longer id, so the id alone causes the failure.
    const QString goodField = label(kBindable).section(':', 3);
    struct Case {
        const char* name;
        QString text;
        QString toast;
    };
    const Case cases[] = {
        // Too few fields: no add-device code, and a text beginning with the
        // prefix is never a share code, even with a well-formed token.
        { "two fields", "TARNADD:" + kBindable + ":2024-01-31", "toast-info:" + tr_("qr_not_share_code") },
        { "prefix and token", "TARNADD:" + kBindable + "," + QString(80, 'a'),
            "toast-info:" + tr_("qr_not_share_code") },
        { "neither kind", "hello world", "toast-info:" + tr_("qr_not_share_code") },
        { "share token too short", kBindable + "," + QString(79, 'a'),
            "toast-info:" + tr_("qr_not_share_code") },
        { "field not base64", "TARNADD:" + kBindable + ":2024-01-31:%%not-base64%%",
            "toast-error:" + tr_("qr_parse_failed") },
        { "17-byte key", "TARNADD:" + kBindable + "9:2024-01-31:" + goodField,
            "toast-error:" + tr_("qr_parse_failed") },
    };
    for (const Case& c : cases) {
        trace.clear();
        EXPECT_FALSE(handle(c.text)) << c.name;
        EXPECT_EQ(trace, QStringList { c.toast }) << c.name;
    }
    EXPECT_TRUE(fake.requests().empty());
}

// The date "2024-01" lacks its day. The code still counts as an add-device label, so the failure
// comes later than in the cases above and has its own message, but still before a dialog opens.
TEST_F(QrCodeFlowTest, ShortLabelDateIsAHandlingFailureWithItsError)
{
    const QString text = "TARNADD:" + kBindable + ":2024-01:" + label(kBindable).section(':', 3);
    EXPECT_FALSE(handle(text));
    ASSERT_EQ(trace.size(), 1) << trace.join(" | ").toStdString();
    const QString prefix = "toast-error:" + tr_("qr_handle_failed") + ": ";
    EXPECT_TRUE(trace[0].startsWith(prefix)) << trace[0].toStdString();
    // The error's wording is left open; the test asks only that something follows the prefix.
    EXPECT_GT(trace[0].size(), prefix.size()) << "the error's text follows";
    // The date line is logged although handling fails, so it must be written before the failing
    // step.
    EXPECT_TRUE(logLines.contains("设备条码日期: 2024-01"));
}

// One label and one share text are cancelled in turn; the trace runs on over both calls and holds
// nothing but the two dialogs.
TEST_F(QrCodeFlowTest, CancelledDialogsSendNothing)
{
    prompts.answer = false;
    EXPECT_FALSE(handle(label(kBindable)));
    EXPECT_FALSE(handle(tokenOf("E6A1000002")));
    EXPECT_EQ(trace, (QStringList { "add-dialog:" + kBindable, "share-dialog:E6A1000002" }))
        << "no toast either";
    EXPECT_TRUE(fake.requestsTo("/bind/add").empty());
    EXPECT_TRUE(fake.requestsTo("/v2/bind/share/accept").empty());
}

TEST_F(QrCodeFlowTest, ConfirmedLabelBindsReloadsAndAddsACard)
{
    EXPECT_TRUE(handle(label(kBindable)));
    // Compares the first four entries only, because the reload after a success may append toasts.
    // The ring must close before the result is shown.
    EXPECT_EQ(shown(4),
        (QStringList { "add-dialog:" + kBindable, "progress", "progress-closed",
            "toast-success:" + tr_("qr_add_device_success") }));
    const auto sent = fake.lastRequest("/bind/add");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->field("DeviceId"), kBindable.toStdString());
    EXPECT_EQ(sent->field("Verification"), kVerification.toStdString())
        << "the decrypted code is what is sent";
    // Two separate effects: the device list shows that the reload took place, the home cards that
    // the new device got its card.
    EXPECT_TRUE(registrytest::idsOf(devices->getDevicesForView()).contains(kBindable)) << "registry reloaded";
    EXPECT_TRUE(hasCard(kBindable));

    // Logging rule: the id and the label date, never the field or the code.
    const QString field = label(kBindable).section(':', 3);
    EXPECT_TRUE(logLines.contains("设备ID: " + kBindable));
    // Covers all lines captured since SetUp, those of the reload included.
    for (const QString& line : logLines) {
        EXPECT_FALSE(line.contains(field)) << line.toStdString();
        EXPECT_FALSE(line.contains(kVerification)) << line.toStdString();
    }
}

// Code 5009 has a text of its own. For other refusals the service's reason is shown, from
// "message" or "msg"; without one the retry text appears, and a reason that is not text, such as
// 42, turns the info toast into an error.
TEST_F(QrCodeFlowTest, RefusedAndFailedBinds)
{
    struct Case {
        const char* name;
        QString text;
        std::function<void()> arrange;
        QString toast;
    };
    const Case cases[] = {
        { "already bound (5009)", label("D4A1000001"), [] {},
            "toast-info:" + tr_("qr_add_failed_duplicate") },
        { "service reason", label(kBindable, "000000"), [] {}, "toast-info:验证码错误或设备不存在" },
        { "reason in msg", label(kBindable),
            [this] { answer("/bind/add", parse(R"({"code":5010,"msg":"设备离线"})")); },
            "toast-info:设备离线" },
        { "no reason", label(kBindable), [this] { answer("/bind/add", parse(R"({"code":5010})")); },
            "toast-info:" + tr_("qr_add_failed_retry") },
        { "reason not text", label(kBindable),
            [this] { answer("/bind/add", parse(R"({"code":5010,"message":42})")); },
            "toast-error:" + tr_("qr_bind_device_failed") + ": \"message\" of the answer is not text" },
    };
    for (const Case& c : cases) {
        trace.clear();
        fake.service().clearRequests();
        c.arrange();
        EXPECT_FALSE(handle(c.text)) << c.name;
        // The first entry is compared with itself, as the dialog's id differs between cases; the
        // check is on the three entries after it and on the total of four.
        EXPECT_EQ(trace, (QStringList { trace.value(0), "progress", "progress-closed", c.toast })) << c.name;
        EXPECT_TRUE(fake.requestsTo("/v2/bind/query").empty()) << c.name << ": no reload after a refusal";
    }
    EXPECT_FALSE(hasCard(kBindable));

    // A request that fails: the ring closes, then the error with its text.
    trace.clear();
    fake.service().addFault({ .path = "/bind/add", .status = 500, .times = 1 });
    EXPECT_FALSE(handle(label(kBindable)));
    // Stops the test here if entries are missing, since the lines below index into the trace.
    ASSERT_EQ(trace.size(), 4);
    EXPECT_EQ(trace[2], "progress-closed");
    EXPECT_TRUE(trace[3].startsWith("toast-error:" + tr_("qr_bind_device_failed") + ": "))
        << trace[3].toStdString();
}

TEST_F(QrCodeFlowTest, ShareAcceptedForRealJoinsTheRegistry)
{
    const QString shareText = tokenOf("E6A1000002", 'Q');
    fake.service().withState([&](fake::FakeState& s) {
        fake::Share share;
        share.deviceId = "E6A1000002";
        share.owner = "13800000002";
        share.expireDate = "2099-12-31";
        share.shareToken = shareText.toStdString();
        s.shares.push_back(share);
        return 0;
    });
    EXPECT_TRUE(handle(shareText));
    EXPECT_EQ(shown(4),
        (QStringList { "share-dialog:E6A1000002", "progress", "progress-closed",
            "toast-success:" + tr_("qr_accept_share_success") }));
    const auto sent = fake.lastRequest("/v2/bind/share/accept");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->field("ShareToken"), shareText.toStdString()) << "the whole text is the token";
    EXPECT_FALSE(sent->field("ShareCode"));
    EXPECT_TRUE(registrytest::idsOf(devices->getDevicesForView()).contains("E6A1000002"));
    EXPECT_TRUE(hasCard("E6A1000002"));
    for (const QString& line : logLines)
        EXPECT_FALSE(line.contains(QString(88, 'Q')))
            << "a share token is never logged: " << line.toStdString();

    // The same share again: the service's refusal and its message.
    trace.clear();
    // The first call used the share up, so the same text is now refused without further set-up.
    EXPECT_FALSE(handle(shareText));
    // value(3) gives an empty string when the trace is shorter, so a missing toast fails the
    // comparison instead of indexing out of range.
    EXPECT_EQ(trace.value(3), "toast-info:" + tr_("share_accept_error_5009"));
}

// Success is code 0, as number or as text. The card's id is taken from data.deviceId, else from
// data if that is text, else from the scanned code: {"code":"0"} gives a card for E6A1000003,
// while data "H1W0000008" gives one for that id.
TEST_F(QrCodeFlowTest, ShareAnswersDecideTheMessageAndTheCard)
{
    struct Case {
        const char* name;
        const char* body; // the stand-in's answer
        bool result;
        QString toast;
        QString card; // empty: no card
    };
    const Case cases[] = {
        { "5025 as text", R"({"code":"5025","message":"过期"})", false,
            "toast-info:" + tr_("share_accept_error_5025"), "" },
        { "code no integer", R"({"code":"x","message":"原因"})", false, "toast-info:原因", "" },
        { "no code, no reason", R"({"message":null})", false,
            "toast-info:" + tr_("share_accept_error_default"), "" },
        { "other code, msg", R"({"code":6001,"msg":"服务繁忙"})", false, "toast-info:服务繁忙", "" },
        { "reason not text", R"({"code":6001,"message":[1]})", false,
            "toast-error:" + tr_("qr_accept_share_failed") + ": \"message\" of the answer is not text", "" },
        { "data deviceId", R"({"code":0,"data":{"deviceId":"H1W0000007"}})", true,
            "toast-success:" + tr_("qr_accept_share_success"), "H1W0000007" },
        { "data text", R"({"code":0,"data":"H1W0000008"})", true,
            "toast-success:" + tr_("qr_accept_share_success"), "H1W0000008" },
        { "data without id", R"({"code":0,"data":{"other":1}})", true,
            "toast-success:" + tr_("qr_accept_share_success"), "E6A1000003" },
        { "no data", R"({"code":"0"})", true, "toast-success:" + tr_("qr_accept_share_success"),
            "E6A1000003" },
    };
    for (const Case& c : cases) {
        // A new controller for each case, so a card added by an earlier one is not counted.
        devices = std::make_unique<DeviceController>();
        trace.clear();
        fake.service().clearRequests();
        answer("/v2/bind/share/accept", parse(c.body));
        EXPECT_EQ(handle(tokenOf("E6A1000003")), c.result) << c.name;
        // A refusal does not reload, so its whole trace must match; a success is compared up to
        // its own toast.
        EXPECT_EQ(c.result ? shown(4) : trace,
            (QStringList { "share-dialog:E6A1000003", "progress", "progress-closed", c.toast }))
            << c.name;
        EXPECT_EQ(fake.requestsTo("/v2/bind/query").empty(), !c.result)
            << c.name << ": reload only on success";
        if (c.card.isEmpty())
            EXPECT_TRUE(devices->homeCards().isEmpty()) << c.name;
        else
            EXPECT_EQ(registrytest::idsOf(devices->homeCards()), QStringList { c.card }) << c.name;
        // Removes a reply that was not used, so it cannot answer the next case's request.
        fake.service().clearFaults();
    }

    trace.clear();
    fake.service().addFault({ .path = "/v2/bind/share/accept", .status = 500, .times = 1 });
    EXPECT_FALSE(handle(tokenOf("E6A1000003")));
    ASSERT_EQ(trace.size(), 4);
    EXPECT_EQ(trace[2], "progress-closed");
    EXPECT_TRUE(trace[3].startsWith("toast-error:" + tr_("qr_accept_share_failed") + ": "))
        << trace[3].toStdString();
}

TEST_F(QrCodeFlowTest, ViewGoneDuringTheDialogCountsAsCancelled)
{
    class VanishingPrompts : public ScriptedPrompts
    {
    public:
        // The page closes while its dialog is open (the dialog answers "confirm" as it goes).
        QCoro::Task<bool> confirmAddDevice(QString) override
        {
            // Allowed because the coroutine's frame is separate from the object; after this line
            // no member may be touched.
            delete this;
            co_return true;
        }
    };
    // On the heap because the object deletes itself during the dialog; the test must neither use
    // nor delete it afterwards. The handler is called directly, as handle() would pass the
    // fixture's own prompts.
    auto* view = new VanishingPrompts;
    // The dialog answers true, yet the result is false and no bind request goes out: the vanished
    // view outweighs the answer.
    EXPECT_FALSE(runTask(QRCodeHandler::handleQRCode(view, label(kBindable), devices.get())));
    EXPECT_TRUE(fake.requestsTo("/bind/add").empty());
}

}

} // namespace qr_code_flow_test
