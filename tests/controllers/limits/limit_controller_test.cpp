// The limit controller against the service stand-in: load, save and the
// registry's copy of the device.
#include "limit_controller_fixture.h"

#include "controllers/device_rx.h"
#include "controllers/limits/limit_answer_read.h"
#include "platform/off_thread.h"
#include "support/before_next_turn.h"
#include "support/log_capture.h"
#include "translations/app_translations.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace limit_controller_test
{

using namespace limit_controller_fixture;

// Compares the page's rows, its texts and the registry's device after one ordinary load. Texts are
// keyed by row name plus "_upper" or "_lower", and a raw 15000000 shows as "15.0".
TEST_F(LimitControllerTest, LoadsTheStoredDcLimitsTargetsAndRegistryCopy)
{
    auto c = opened(LimitFamily::dcCollect(), QStringLiteral("D4A1000001"));
    ASSERT_EQ(c->channels().size(), 3);
    EXPECT_TRUE(c->channels()[0].upperEnabled);
    EXPECT_EQ(c->limitTexts().value(QStringLiteral("电压_upper")), QStringLiteral("15.0"));
    EXPECT_EQ(c->limitTexts().value(QStringLiteral("电压_lower")), QStringLiteral("10.0"));
    // An empty expected text also matches a key that is missing, since value() then returns a
    // default QString.
    EXPECT_EQ(c->limitTexts().value(QStringLiteral("电流mA_upper")), QString());
    EXPECT_EQ(c->dailyExceedCount(), 3);
    EXPECT_EQ(c->alertPoints(), 20);
    // The e-mail target is on the contact list, the SMS number is not.
    ASSERT_TRUE(c->selectedEmailContact());
    EXPECT_EQ(c->selectedEmailContact()->id, 1);
    ASSERT_TRUE(c->selectedSmsContact());
    // Id -1 marks a target built from the stored value alone, with no entry behind it in the
    // contact list.
    EXPECT_EQ(c->selectedSmsContact()->id, -1);
    EXPECT_EQ(c->selectedSmsContact()->value, QStringLiteral("13900000077"));
    EXPECT_FALSE(c->selectedCallContact());
    EXPECT_FALSE(c->isBusy());
    // Other kinds of toast may appear during a load; only an error fails the test.
    for (const auto& [kind, text] : toasts.toasts)
        EXPECT_NE(kind, ToastUtil::Kind::Error) << text.toStdString();

    // The registry's copy holds the record as stored, with one channel, while the page shows the
    // family's three rows whether the record names them or not.
    const DeviceModel inRegistry = deviceOf(QStringLiteral("D4A1000001"));
    ASSERT_TRUE(inRegistry.exceedLimitV2);
    EXPECT_EQ(inRegistry.exceedLimitV2->channels.size(), 1);
    EXPECT_EQ(inRegistry.exceedLimitV2->smsNotifyPhone, QStringLiteral("13900000077"));
}

TEST_F(LimitControllerTest, MatchesLoadedChannelsPerFamily)
{
    // Channels are matched to rows by name and code together: "电压" with code 1 has a DC row, "电压"
    // with code 2 has none. The two entries of code 1 carry 1000000 and 5000000, so the text shows
    // which of them was kept.
    Json record = limitRecord("D4A1000001",
        { channel("电压", 1, 1, 1000000, 0, 0), channel("电压", 1, 1, 5000000, 0, 0),
            channel("电流mA", 4, 1, 1500, 0, 0), channel("转换值", 21, 1, 9000000, 0, 0),
            channel("电压", 2, 1, 7000000, 0, 0) });
    // The stored interval of 15 is not taken over: the controller reports 60 after the load.
    record["exceed_freq"] = 15;
    // The scripted answer serves one request, so it has to be queued before the controller that
    // should read it is opened.
    serveLimit(record);
    auto dc = opened(LimitFamily::dcCollect(), QStringLiteral("D4A1000001"));
    EXPECT_EQ(dc->exceedFreq(), 60);
    EXPECT_EQ(
        dc->limitTexts().value(QStringLiteral("电压_upper")), QStringLiteral("5.0")); // later duplicate wins
    // 1500 / 1000000 = 0.0015: small raw values keep their decimals and are not rounded to zero.
    EXPECT_EQ(dc->limitTexts().value(QStringLiteral("电流mA_upper")), QStringLiteral("0.0015"));
    EXPECT_EQ(dc->channels()[2].upperValue, 0); // codes 21 and 2 have no DC row
    // The record names no e-mail, so there is neither an address nor a selected contact.
    EXPECT_FALSE(dc->hasExceedEmail());
    EXPECT_FALSE(dc->selectedEmailContact());

    // The same name and code that found no DC row do match a transmitter row, and 5000000 /
    // 1000000 gives "5.0".
    serveLimit(limitRecord("D9A1000001", Json::array({ channel("转换值", 21, 1, 5000000, 0, 0) })));
    auto d9 = opened(LimitFamily::transmitter(), QStringLiteral("D9A1000001"));
    EXPECT_EQ(d9->limitTexts().value(QStringLiteral("转换值_upper")), QStringLiteral("5.0"));

    // Code 2 is a row of this family, and its raw number is shown undivided: 5000000 becomes
    // "5000000.0", where code 1 would give "5.0".
    serveLimit(limitRecord("D3A1000001", Json::array({ channel("电压", 2, 1, 5000000, 0, 0) })));
    auto single = opened(LimitFamily::singleVoltage(), QStringLiteral("D3A1000001"));
    EXPECT_EQ(single->limitTexts().value(QStringLiteral("电压_upper")), QStringLiteral("5000000.0"));
}

TEST_F(LimitControllerTest, AContactsReloadSelectsEachTargetAgainByItsValue)
{
    auto c = opened(LimitFamily::dcCollect(), QStringLiteral("D4A1000001"));
    ASSERT_TRUE(c->selectedEmailContact());
    // Copied before the reload, which replaces the selected contact; the scripted list below
    // reuses this value under new ids.
    const QString email = c->selectedEmailContact()->value;
    // SMS: nothing chosen, the typed number with blanks round it; the call
    // target: a contact the reloaded list no longer holds.
    LimitControllerState::selectedSms(*c).reset();
    c->setSmsPhoneText(QStringLiteral("  13900000077 "));
    // The scripted list has no contact of this value, so the id 3 given here cannot survive the
    // reload.
    c->chooseTarget(LimitController::TargetMethod::Phone, { 3, QStringLiteral("13800000003") });
    // The reloaded list gives each value twice under different ids, 9 and 10 for the e-mail, 11
    // and 12 for the phone. A match by value is then ambiguous, and the order of the list decides.
    fake::Fault f;
    f.path = "/v2/alert/notification/contacts";
    f.replyBody = Json { { "code", 0 },
        { "data",
            { { "emails",
                  Json::array({ { { "id", 9 }, { "value", email.toStdString() } },
                      { { "id", 10 }, { "value", email.toStdString() } } }) },
                { "phone_numbers",
                    Json::array({ { { "id", 11 }, { "value", "13900000077" } },
                        { { "id", 12 }, { "value", "13900000077" } } }) } } } };
    f.times = 1;
    fake.service().addFault(f);
    runTask(c->loadContacts());
    // Both phone entries stay in the list; equal values are not merged, so the first match below
    // is a real choice.
    ASSERT_EQ(c->phoneContacts().size(), 2);
    // Two contacts of one value: the first; a trimmed typed target finds the
    // list's contact; a target gone from the list is kept with id -1.
    EXPECT_EQ(c->selectedEmailContact(), (NotificationContact { 9, email }));
    EXPECT_EQ(c->selectedSmsContact(), (NotificationContact { 11, QStringLiteral("13900000077") }));
    EXPECT_EQ(c->selectedCallContact(), (NotificationContact { -1, QStringLiteral("13800000003") }));
}

TEST_F(LimitControllerTest, WechatSwitchNeedsABoundAccount)
{
    // The record asks for the push in each case, so only the account's binding decides the result.
    Json record = limitRecord("D4A1000001", Json::array());
    record["wechat_push_enable"] = 1;
    // Only the number 2 counts as bound; the text "2" does not. "wechat_bind" is consulted when
    // "WchatBind" is null, but a "WchatBind" of 0 is an answer in itself and hides the 2 beside
    // it.
    const struct {
        Json info;
        bool on;
    } cases[] = {
        { { { "WchatBind", 2 } }, true },
        { { { "WchatBind", 1 } }, false },
        { { { "WchatBind", "2" } }, false },
        { { { "WchatBind", 0 }, { "wechat_bind", 2 } }, false },
        { { { "WchatBind", nullptr }, { "wechat_bind", 2 } }, true },
        { Json::object(), false },
    };
    for (const auto& k : cases) {
        serveLimit(record);
        // The account answer is scripted as well as the limit record, and both must be in place
        // before the controller starts its load.
        fake::Fault info;
        info.path = "/user/info-v2";
        info.replyBody = Json { { "code", 0 }, { "message", "ok" }, { "data", k.info } };
        info.times = 1;
        fake.service().addFault(info);
        auto c = opened(LimitFamily::dcCollect(), QStringLiteral("D4A1000001"));
        EXPECT_EQ(c->wechatPushEnable(), k.on) << k.info.dump();
    }
}

// The switch's rule lives in the controller: an unbound account's request is
// refused with the toast and the field stays off; a bound one's is taken and
// announced. The other settings' setters announce each change once.
TEST_F(LimitControllerTest, TheWechatRuleAndTheSettersLiveInTheController)
{
    const struct {
        int bind;
        bool taken;
    } cases[] = { { 2, true }, { 1, false } };
    for (const auto& k : cases) {
        serveLimit(limitRecord("D4A1000001", Json::array()));
        fake::Fault info;
        info.path = "/user/info-v2";
        info.replyBody = Json { { "code", 0 }, { "message", "ok" }, { "data", { { "WchatBind", k.bind } } } };
        info.times = 1;
        fake.service().addFault(info);
        auto c = opened(LimitFamily::dcCollect(), QStringLiteral("D4A1000001"));
        // Drops what the load may have announced, so that the toasts compared below come from the
        // setter alone.
        toasts.toasts.clear();
        // Connected after the load, so the load's own signals are not counted.
        QSignalSpy updated(c.get(), &LimitController::updated);
        c->setWechatPushEnable(true);
        EXPECT_EQ(c->wechatPushEnable(), k.taken) << k.bind;
        EXPECT_EQ(toasts.texts(), k.taken ? QStringList() : QStringList { tr_("please_bind_wechat_first") });
        // A refused request leaves the field as it was, yet it must still signal: a switch the
        // user has already flipped returns to off only when it reads the field again.
        EXPECT_GE(updated.count(), 1) << "the switch hears the field either way";
    }
    auto c = opened(LimitFamily::dcCollect(), QStringLiteral("D4A1000001"));
    QSignalSpy updated(c.get(), &LimitController::updated);
    c->setExceedFreq(30);
    c->setExceedFreq(30);
    // The switch is turned to the opposite of its present value, so the setter has a change to
    // announce whatever the record stored.
    const bool sms = c->smsNotifyEnable();
    c->setTargetEnabled(LimitController::TargetMethod::Sms, !sms);
    c->chooseTarget(
        LimitController::TargetMethod::Phone, NotificationContact { 7, QStringLiteral("13800000009") });
    // Five lines above, three signals: one for the first 30, none for the repeated 30, one for the
    // SMS switch and one for the chosen phone contact.
    EXPECT_EQ(updated.count(), 3);
    EXPECT_EQ(c->exceedFreq(), 30);
    EXPECT_EQ(c->smsNotifyEnable(), !sms);
    // Choosing a contact fills the text field too, so the field and the selection name the same
    // target.
    EXPECT_EQ(c->callPhoneText(), QStringLiteral("13800000009"));
    EXPECT_EQ(c->selectedCallContact()->id, 7);
}

// The toast follows the kind of the failure: the client's own time-out gives
// the time-out text even when the page's bound has not run out yet; a
// refusal or an unreadable answer gives the load failure text.
TEST_F(LimitControllerTest, TheLoadFailureTextFollowsTheKindOfTheFailure)
{
    const std::string path = "/v2/device/exceed";
    // Three ways to fail a load: silence, an error status and a body that does not parse. Only the
    // first is told as a time-out.
    const struct {
        const char* name;
        fake::Fault fault;
        QString toast;
    } cases[] = {
        // Past the client's 10 s receive bound, inside the page's (raised) one.
        { "no answer in time", { .path = path, .delayMs = 10500, .times = 1 },
            tr_("request_timeout_check_network") },
        { "HTTP 500", { .path = path, .status = 500, .times = 1 }, tr_("load_config_failed") },
        { "not JSON", { .path = path, .body = fake::Fault::Body::Malformed, .times = 1 },
            tr_("load_config_failed") },
    };
    for (const auto& k : cases) {
        fake.service().addFault(k.fault);
        // Each failure closes the page, so every round puts the limit page back on top of the
        // stack.
        router.stack = { QStringLiteral("/panel"), LimitController::kRoute };
        toasts.toasts.clear();
        auto c = std::make_shared<LimitController>(LimitFamily::dcCollect());
        // Set before onInit, which starts the load. With 20 s for the page and an answer after
        // 10.5 s, the client's 10 s limit is the one that runs out.
        c->setLoadTimeout(std::chrono::seconds(20));
        c->onInit(deviceOf(QStringLiteral("D4A1000001")));
        // The wait is longer than the page's 20 s bound, so even a load ended by that bound would
        // be seen here and judged by its toast.
        ASSERT_TRUE(testsupport::waitUntil([&] { return c->firstLoadEnded(); }, std::chrono::seconds(30)))
            << k.name;
        EXPECT_EQ(toasts.texts(), QStringList { k.toast }) << k.name;
    }
}

// The page's bound counts the wait for the network: an answer that came in
// time but whose reading outlasts the bound is told as unreadable; an answer
// still awaited when the bound runs out, as a time-out.
TEST_F(LimitControllerTest, TheLoadBoundTellsAReadingThatOutlastsItAsUnreadable)
{
    Json padded = limitRecord("D4A1000001", Json::array({ channel("电压", 1, 1, 15000000, 0, 0) }));
    padded["remark"] = std::string(256 * 1024, 'x'); // large enough to be read on the pool
    // Dumped once and sent as raw text, so both cases carry the same valid answer and differ only
    // in what delays it.
    const std::string body = Json { { "code", 200 }, { "data", padded } }.dump();
    QThreadPool& pool = offthread::pool();
    const int threads = pool.maxThreadCount();
    // Both cases run against a bound of 3 s. In the first the answer comes at once but no thread
    // is free to read it; in the second it comes after 4 s, when the bound has already run out.
    const struct {
        const char* name;
        int delayMs;
        bool holdThePool; // every thread of the pool busy: the answer is in, its reading waits
        QString toast;
    } cases[] = {
        { "read too long", 0, true, tr_("load_config_failed") },
        { "answered too late", 4000, false, tr_("request_timeout_check_network") },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        fake.service().addFault(
            { .path = "/v2/device/exceed", .delayMs = k.delayMs, .rawBody = body, .times = 1 });
        router.stack = { QStringLiteral("/panel"), LimitController::kRoute };
        toasts.toasts.clear();
        QSemaphore held, gate;
        if (k.holdThePool) {
            // One blocking task per pool thread: each reports through "held" that it is running,
            // then sleeps on "gate".
            for (int i = 0; i < threads; ++i)
                pool.start([&held, &gate] {
                    held.release();
                    gate.acquire();
                });
            // Returns only when every blocker is running. Without this wait the controller's
            // reading could still find a free thread and finish in time.
            held.acquire(threads);
        }
        auto c = std::make_shared<LimitController>(LimitFamily::dcCollect());
        c->setLoadTimeout(std::chrono::seconds(3));
        c->onInit(deviceOf(QStringLiteral("D4A1000001")));
        // The result is kept and asserted later, because the pool has to be let go first: the
        // blocked tasks refer to the two semaphores of this scope.
        const bool ended
            = testsupport::waitUntil([&] { return c->firstLoadEnded(); }, std::chrono::seconds(20));
        // Wakes all the blockers. In the case that holds no thread the permits are simply left
        // over.
        gate.release(threads);
        // The tasks must have left the semaphores before these are destroyed at the end of the
        // round, and the next case needs an idle pool.
        ASSERT_TRUE(pool.waitForDone(60000));
        ASSERT_TRUE(ended);
        EXPECT_EQ(toasts.texts(), QStringList { k.toast });
    }
}

TEST_F(LimitControllerTest, AFailedLoadToastsAndClosesOnlyItsOwnPage)
{
    // A refusing code, an accepted code with a field of the wrong type, and an accepted code with
    // null data all count as a failed load.
    const struct {
        Json body;
    } cases[] = { { Json { { "code", 500 }, { "message", "x" } } },
        { Json { { "code", 200 }, { "data", { { "exceed_freq", "sixty" } } } } },
        { Json { { "code", 200 }, { "data", nullptr } } } };
    for (const auto& k : cases) {
        fake::Fault f;
        f.path = "/v2/device/exceed";
        f.replyBody = k.body;
        f.times = 1;
        fake.service().addFault(f);
        router.stack = { QStringLiteral("/panel"), LimitController::kRoute };
        router.calls.clear();
        toasts.toasts.clear();
        auto c = opened(LimitFamily::transmitter(), QStringLiteral("D9A1000001"));
        EXPECT_EQ(toasts.texts(), QStringList { tr_("load_config_failed") }) << k.body.dump();
        // Exactly one pop: a failed load closes the page once, not once for each request that
        // ends.
        EXPECT_EQ(router.calls, QStringList { QStringLiteral("pop") });
        EXPECT_FALSE(c->isBusy());
    }

    // A slow failing load after the user left: the toast, and nothing closed.
    fake::Fault slow;
    slow.path = "/v2/device/exceed";
    slow.status = 500;
    // The delay leaves time to take the page off the stack and close the controller while the
    // request is still running.
    slow.delayMs = 300;
    fake.service().addFault(slow);
    router.calls.clear();
    toasts.toasts.clear();
    auto c = std::make_shared<LimitController>(LimitFamily::dcCollect());
    c->onInit(deviceOf(QStringLiteral("D4A1000001")));
    // The route is gone from the stack before the failure arrives; a pop now would close the panel
    // the user went back to.
    router.stack = { QStringLiteral("/panel") };
    c->onClose();
    c.reset(); // the running requests keep it alive
    // The controller is out of reach after the reset, so the toast is the sign that the load has
    // ended.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !toasts.texts().isEmpty(); }));
    EXPECT_EQ(toasts.texts(), QStringList { tr_("load_config_failed") });
    EXPECT_TRUE(router.calls.isEmpty());
}

TEST_F(LimitControllerTest, AnUntouchedSaveSendsTheStoredLimitsBack)
{
    // The transmitter's record stores values for all three rows, so a save without edits shows
    // whether load and save are exact inverses.
    auto c = opened(LimitFamily::transmitter(), QStringLiteral("D9A1000001"));
    runTask(c->saveSettings());
    const auto sent = fake.lastRequest("/v2/device/modifyexceed");
    ASSERT_TRUE(sent);
    // The keys are collected in the order sent, because the comparison below covers order and
    // absence as well as presence: with no phone target there is no SMS or call number field at
    // all.
    std::vector<std::string> keys;
    for (const auto& [k, v] : sent->fields)
        keys.push_back(k);
    EXPECT_EQ(keys,
        (std::vector<std::string> { "DeviceId", "ExceedFreq", "ExceedEmail", "Channels", "OnlineAlertEnable",
            "OfflineAlertEnable", "EmailPushEnable", "WechatPushEnable", "PhoneNotifyEnable",
            "SmsNotifyEnable" }));
    const auto form = lastForm();
    EXPECT_EQ(form.at("ExceedFreq"), "360");
    EXPECT_EQ(form.at("ExceedEmail"), "demo@example.com");
    EXPECT_EQ(form.at("OnlineAlertEnable"), "1");
    EXPECT_EQ(form.at("SmsNotifyEnable"), "0");
    // Compared as text, so the order of the rows, the order of the keys and the form of the
    // numbers all count. Flags go out as 1 or 0, and 60 on the page is 60000000 on the wire.
    EXPECT_EQ(form.at("Channels"),
        R"([{"channel_name":"电压","exceed_fun":1,"exceed_upper_b":1,"exceed_upper_value":10000000,)"
        R"("exceed_lower_b":0,"exceed_lower_value":0},{"channel_name":"电流mA","exceed_fun":4,"exceed_upper_b":1,)"
        R"("exceed_upper_value":20000000,"exceed_lower_b":1,"exceed_lower_value":4000000},{"channel_name":"转换值",)"
        R"("exceed_fun":21,"exceed_upper_b":1,"exceed_upper_value":60000000,"exceed_lower_b":0,"exceed_lower_value":0}])");
    EXPECT_EQ(toasts.texts().last(), tr_("settings_saved"));
    // An accepted save closes the page, once.
    EXPECT_EQ(router.calls, QStringList { QStringLiteral("pop") });
}

TEST_F(LimitControllerTest, SavesTypedLimitsExactlyAndTheSelectedContactsOverTheirFields)
{
    auto c = opened(LimitFamily::dcCollect(), QStringLiteral("D4A1000001"));
    // Texts are written straight into the controller's table, past the setter. 12.5 x 1000000 is
    // 12500000; 1.001 has no exact binary form and must still arrive as 1001000.
    LimitControllerState::texts(*c)[QStringLiteral("电压_upper")] = QStringLiteral("12.5");
    LimitControllerState::texts(*c)[QStringLiteral("电压_lower")] = QStringLiteral("1.001");
    // Amperes use a larger factor than the other rows: 0.5 x 1000000000 = 500000000, the raw
    // number that 500 mA would have.
    LimitControllerState::texts(*c)[QStringLiteral("电流A_upper")] = QStringLiteral("0.5");
    // A text that is no number does not stop the save; the value is sent as 0.
    LimitControllerState::texts(*c)[QStringLiteral("电流A_lower")] = QStringLiteral("1.2.3");
    c->setEmailText(QStringLiteral("other@example.com")); // the selected contact wins
    // With no contact selected the text field is what counts, and blanks alone are no target, so
    // the SMS number is left out of the form.
    LimitControllerState::selectedSms(*c).reset();
    c->setSmsPhoneText(QStringLiteral("   "));
    runTask(c->saveSettings());
    const auto form = lastForm();
    const auto channels = Json::parse(form.at("Channels"));
    EXPECT_EQ(channels[0]["exceed_upper_value"], 12500000);
    EXPECT_EQ(channels[0]["exceed_lower_value"], 1001000);
    EXPECT_EQ(channels[2]["exceed_upper_value"], 500000000);
    EXPECT_EQ(channels[2]["exceed_lower_value"], 0);
    // Typing a value does not switch the limit on: the flag stays 0 while the value beside it is
    // sent.
    EXPECT_EQ(channels[2]["exceed_upper_b"], 0);
    EXPECT_EQ(form.at("ExceedEmail"), "demo@example.com");
    EXPECT_EQ(form.count("SmsNotifyPhone"), 0u);
    // The reload put what was saved into the registry's copy.
    const auto saved = deviceOf(QStringLiteral("D4A1000001")).exceedLimitV2;
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->channels.value(0).exceedUpperValue, 12500000);
}

// A save is checked row by row before anything is posted, and the first row that fails supplies
// the only toast.
TEST_F(LimitControllerTest, RefusedRowsSendNothing)
{
    // Equal limits of 10 and 10 are refused, so lower must be strictly below upper. The
    // transmitter case has two bad rows, and only the current row, which comes first, is reported.
    // 1e30 does parse as a number, but no 64-bit raw value can hold it.
    const struct {
        const LimitFamily* family;
        const char* device;
        QList<std::pair<QString, QString>> texts;
        QString toast;
    } cases[] = {
        { &LimitFamily::dcCollect(), "D4A1000001",
            { { QStringLiteral("电压_upper"), QStringLiteral("10") },
                { QStringLiteral("电压_lower"), QStringLiteral("10") } },
            QStringLiteral("电压: Lower limit must be less than upper limit") },
        { &LimitFamily::transmitter(), "D9A1000001",
            { { QStringLiteral("电流mA_lower"), QStringLiteral("30") },
                { QStringLiteral("转换值_upper"), QString(400, QLatin1Char('9')) } },
            QStringLiteral("电流mA: Lower limit must be less than upper limit") },
        { &LimitFamily::singleVoltage(), "D3A1000001",
            { { QStringLiteral("电压_lower"), QStringLiteral("250") } },
            QStringLiteral("Voltage: Lower limit must be less than upper limit") },
        { &LimitFamily::dcCollect(), "D4A1000001",
            { { QStringLiteral("电压_upper"), QStringLiteral("1e30") } },
            QStringLiteral("Save failed: 电压: 1e30 is out of range") },
    };
    // The expected toasts are written out in English, so the language is set before any message is
    // built.
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    for (const auto& k : cases) {
        auto c = opened(*k.family, QString::fromUtf8(k.device));
        // Both sides of each row are switched on, so the flags stored in the record play no part
        // in the outcome.
        for (auto& ch : LimitControllerState::rows(*c))
            ch.upperEnabled = ch.lowerEnabled = true;
        for (const auto& [key, text] : k.texts)
            LimitControllerState::texts(*c)[key] = text;
        toasts.toasts.clear();
        // Counted before the save and compared after it, so earlier requests to the same path do
        // not matter.
        const auto before = fake.requestsTo("/v2/device/modifyexceed").size();
        runTask(c->saveSettings());
        EXPECT_EQ(toasts.texts(), QStringList { k.toast });
        EXPECT_EQ(fake.requestsTo("/v2/device/modifyexceed").size(), before);
        // A refused save must also end the busy state, or the page would stay locked with the bad
        // text in it.
        EXPECT_FALSE(c->isBusy());
    }
    AppTranslations::setLocale(std::nullopt);
}

TEST_F(LimitControllerTest, OnlyCodesZeroAndTwoHundredAreAccepted)
{
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    // The code is compared as a number without rounding: 200.0 is accepted, 200.5 is not, and the
    // text "0" is no number. On a refusal the service's own message is shown when it is a text,
    // and a general one when it is missing.
    const struct {
        Json body;
        QString toast;
        bool closes;
    } cases[] = {
        { Json { { "code", 0 } }, QStringLiteral("Settings saved successfully"), true },
        // The number, however the service writes it.
        { Json { { "code", 200.0 } }, QStringLiteral("Settings saved successfully"), true },
        { Json { { "code", 0.0 } }, QStringLiteral("Settings saved successfully"), true },
        { Json { { "code", 200.5 } }, QStringLiteral("Failed to save settings"), false },
        { Json { { "code", "0" } }, QStringLiteral("Failed to save settings"), false },
        { Json { { "code", 1 } }, QStringLiteral("Failed to save settings"), false },
        { Json { { "code", 1 }, { "message", "额度不足" } }, QStringLiteral("额度不足"), false },
        { Json { { "code", 1 }, { "message", 7 } }, QStringLiteral("Save failed: message is not a text"),
            false },
    };
    for (const auto& k : cases) {
        // The page loads normally first; the scripted answer is for the save's path and cannot be
        // used up by the load.
        auto c = opened(LimitFamily::dcCollect(), QStringLiteral("D4A1000001"));
        fake::Fault f;
        f.path = "/v2/device/modifyexceed";
        f.replyBody = k.body;
        f.times = 1;
        fake.service().addFault(f);
        // Cleared after the load, so a recorded pop can only come from the save.
        router.calls.clear();
        toasts.toasts.clear();
        runTask(c->saveSettings());
        // Only the last toast is compared. If there were none, index -1 makes value() return an
        // empty text, and the case fails instead of reading out of range.
        EXPECT_EQ(toasts.texts().value(toasts.texts().size() - 1), k.toast) << k.body.dump();
        EXPECT_EQ(router.calls.contains(QStringLiteral("pop")), k.closes) << k.body.dump();
        EXPECT_FALSE(c->isBusy());
    }
    AppTranslations::setLocale(std::nullopt);
}

TEST_F(LimitControllerTest, TheStandInRefusesMalformedChannels)
{
    // Posts through the API service directly, without a controller, so channels that a page would
    // not build can be sent.
    auto post = [&](const Json& channels) {
        return runTask(
            ApiService::instance().modifyDeviceExceedLimitV2(channels, QStringLiteral("D4A1000001"), false,
                std::nullopt, 60, false, false, false, std::nullopt, false, std::nullopt, false));
    };
    // The well-formed channel is accepted; each bad one below differs from it in a single point,
    // so that point is what gets it refused.
    EXPECT_EQ(post(Json::array({ channel("电压", 1, 1, 1, 0, 0) })).value()["code"], 200);
    Json boolFlag = channel("电压", 1, 1, 1, 0, 0);
    boolFlag["exceed_upper_b"] = true;
    Json realValue = channel("电压", 1, 1, 1, 0, 0);
    realValue["exceed_upper_value"] = 1.5;
    Json missing = channel("电压", 1, 1, 1, 0, 0);
    missing.erase("exceed_lower_b");
    // Refused are a flag sent as a boolean, a fractional value, a missing key, an array element
    // that is no object, and an object in place of the array.
    for (const Json& bad : { Json::array({ boolFlag }), Json::array({ realValue }), Json::array({ missing }),
             Json::array({ 1 }), Json::object() })
        EXPECT_EQ(post(bad).value()["code"], 5000) << bad.dump();
}

// The limit editors write one field each: a change emits that side's key
// once, an unchanged write or a key without a text emits nothing, and no write
// refreshes every row.
TEST_F(LimitControllerTest, EachLimitEditorWritesItsOwnFieldAndHearsOnlyItsChange)
{
    auto c = opened(LimitFamily::dcCollect(), QStringLiteral("D4A1000001"));
    ASSERT_EQ(c->channels().size(), 3);
    // The spies are connected after the load, which fills the rows and would otherwise add to the
    // counts.
    QSignalSpy changed(c.get(), &LimitController::limitChanged);
    QSignalSpy rows(c.get(), &LimitController::channelsChanged);

    // The first flag picks the side, true for upper; the second is the new state.
    c->setLimitEnabled(QStringLiteral("电压"), true, true); // stored on already
    EXPECT_EQ(changed.count(), 0);
    c->setLimitEnabled(QStringLiteral("电压"), true, false);
    EXPECT_FALSE(c->channels()[0].upperEnabled);
    c->setLimitText(QStringLiteral("电压_lower"), QStringLiteral("9.5"));
    c->setLimitText(QStringLiteral("电压_lower"), QStringLiteral("9.5"));
    // No row has this name, so the write is dropped and no new entry appears in the table.
    c->setLimitText(QStringLiteral("电压x_upper"), QStringLiteral("1"));
    EXPECT_EQ(c->limitTexts().value(QStringLiteral("电压_lower")), QStringLiteral("9.5"));
    EXPECT_FALSE(c->limitTexts().contains(QStringLiteral("电压x_upper")));
    // Two signals from five writes: the upper side switched off and the first "9.5". The repeated
    // switch, the repeated text and the unknown key are silent.
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[0][0].toString(), QStringLiteral("电压_upper"));
    EXPECT_EQ(changed[1][0].toString(), QStringLiteral("电压_lower"));
    EXPECT_EQ(rows.count(), 0);
    // A name no row has is the first row's.
    EXPECT_EQ(c->channelRow(QStringLiteral("?")), &c->channels().first());

    // The shared settings are properties over the same fields.
    QSignalSpy updated(c.get(), &LimitController::updated);
    // setProperty returns true only for a declared property; a misspelt name would create a
    // dynamic one and return false.
    EXPECT_TRUE(c->setProperty("exceedFreq", 30));
    EXPECT_EQ(c->exceedFreq(), 30);
    // Written straight to the field, so there is no signal: the property still reads the new
    // value, and the count of 1 below comes from exceedFreq alone.
    LimitControllerState::offlineAlert(*c) = true;
    EXPECT_EQ(c->property("offlineAlertEnable"), QVariant(true));
    EXPECT_EQ(updated.count(), 1);
}

// Answers of many megabytes: a clear result, the rows the page knows, and log
// lines that tell sizes and codes instead of copying the answer. A channel
// list longer than any real one is refused as a load failure.
TEST_F(LimitControllerTest, HugeAnswersGiveAClearResultAndShortLogLines)
{
    // The answers are dumped with a short stand-in for the 10 MB text, which
    // then takes its place: a run of 'x' dumps as itself, at any nesting, so
    // the text is the one the whole value would dump to, without the
    // serializer walking 10 MB a character at a time (twice for the nested one).
    const std::string tenMegabytes(10u * 1024 * 1024, 'x');
    const std::string standIn = "@ten-megabytes@";
    const Json stored = Json::array({ channel("电压", 1, 1, 15000000, 0, 0) });
    Json padded = limitRecord("D4A1000001", stored);
    padded["remark"] = standIn; // a member the record does not know
    // The long name sits on a second channel that no DC row would take, and the answer is refused
    // all the same, as the expected results below show.
    Json longName = limitRecord("D4A1000001", stored);
    longName["channels"].push_back(channel("电压", 21, 1, 1, 0, 0));
    longName["channels"][1]["channel_name"] = standIn; // of a code the family has no row for
    Json many = limitRecord("D4A1000001", stored);
    // With the stored channel already in the list this makes kMaxChannels + 1 entries, the
    // smallest count over the limit.
    for (size_t i = 0; i < LimitAnswerRead::kMaxChannels; ++i)
        many["channels"].push_back(channel("转换值", 21, 0, 0, 0, 0));
    // Swaps the short marker for the long text in an already dumped body, and checks that the
    // marker occurs only once, since a second one would stay in the answer unnoticed.
    const auto withTheText = [&](std::string text) {
        const size_t at = text.find(standIn);
        if (at == std::string::npos)
            return text;
        EXPECT_EQ(text.find(standIn, at + 1), std::string::npos);
        return text.replace(at, standIn.size(), tenMegabytes);
    };
    // "data" may be an object or the JSON text of one, and each form is tried with a long unknown
    // member, which is ignored, and with a long channel name, which is refused.
    const struct {
        const char* name;
        std::string body;
        bool loads;
    } cases[] = {
        { "data as a text that is no JSON", withTheText(Json { { "code", 200 }, { "data", standIn } }.dump()),
            false },
        { "data as the JSON text of a record",
            withTheText(Json { { "code", 200 }, { "data", padded.dump() } }.dump()), true },
        { "a record with a member of 10 MB", withTheText(Json { { "code", 200 }, { "data", padded } }.dump()),
            true },
        { "a channel name of 10 MB", withTheText(Json { { "code", 200 }, { "data", longName } }.dump()),
            false },
        { "a channel name of 10 MB in a JSON text",
            withTheText(Json { { "code", 200 }, { "data", longName.dump() } }.dump()), false },
        { "more channels than any page has", Json { { "code", 200 }, { "data", many } }.dump(), false },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Sent as raw text, so the prepared body reaches the client unchanged and is not parsed
        // and dumped again.
        fake.service().addFault({ .path = "/v2/device/exceed", .rawBody = k.body, .times = 1 });
        router.stack = { QStringLiteral("/panel"), LimitController::kRoute };
        toasts.toasts.clear();
        // Created before the load and anew for each case, so it holds the lines of this load only.
        LogCapture log;
        // The 60 s bound also stretches the fixture's wait to 120 s, twice the bound and above its
        // usual 10 s.
        auto c = opened(LimitFamily::dcCollect(), QStringLiteral("D4A1000001"), std::chrono::seconds(60));
        if (k.loads) {
            EXPECT_TRUE(toasts.texts().isEmpty());
            ASSERT_EQ(c->channels().size(), 3);
            EXPECT_EQ(c->limitTexts().value(QStringLiteral("电压_upper")), QStringLiteral("15.0"));
        } else {
            // The registry's copy has one channel at sign-in and after each of the cases that
            // load, so a count of one here means the refused answer changed nothing.
            EXPECT_EQ(toasts.texts(), QStringList { tr_("load_config_failed") });
            // Nothing stored is wiped: the registry keeps what it had.
            const DeviceModel kept = deviceOf(QStringLiteral("D4A1000001"));
            ASSERT_TRUE(kept.exceedLimitV2);
            EXPECT_EQ(kept.exceedLimitV2->channels.size(), 1);
        }
        // The line about the answer has to be there; with an empty log the length check below
        // would pass without testing anything.
        EXPECT_TRUE(log.containsPart(QStringLiteral("获取设备上下限配置response: ")));
        for (const QString& line : log.lines())
            EXPECT_LT(line.size(), 1000) << line.left(80).toStdString();
    }
}

// The answer is read off the window's thread and committed in a turn of its
// own, whole: just before that turn the page still shows its starting values.
TEST_F(LimitControllerTest, TheLoadedRecordIsCommittedInATurnOfItsOwn)
{
    // Built by hand, because opened() returns only after the load has ended and the hook must be
    // in place before onInit.
    auto c = std::make_shared<LimitController>(LimitFamily::dcCollect());
    // Starts as a text the page never shows, so an empty text afterwards proves that the hook has
    // read the page.
    QString textBefore = QStringLiteral("unset");
    std::optional<ExceedLimitV2> registryBefore;
    // The hook looks at the page and the registry while the controller is still busy, that is,
    // before the record is committed.
    testsupport::BeforeNextTurn between(
        [&] {
            textBefore = c->limitTexts().value(QStringLiteral("电压_upper"));
            registryBefore = deviceOf(QStringLiteral("D4A1000001")).exceedLimitV2;
        },
        [&] { return c->isBusy(); });
    // The registry took its copy at sign-in with 15000000. Raising the stored value to 16000000
    // now makes the old copy and the newly loaded one tell apart.
    fake.service().withState([](fake::FakeState& s) {
        s.accounts["13800000001"].limits["D4A1000001"]["channels"][0]["exceed_upper_value"] = 16000000;
    });
    c->onInit(deviceOf(QStringLiteral("D4A1000001")));
    ASSERT_TRUE(testsupport::waitUntil([&] { return c->firstLoadEnded(); }));
    // Without this check a hook that never ran would leave the captured values to fail with a
    // misleading message.
    ASSERT_TRUE(between.ran());
    // The page's text and the registry's old value are seen together here, and both change after
    // this point: neither is updated ahead of the other's turn.
    EXPECT_EQ(textBefore, QString());
    ASSERT_TRUE(registryBefore);
    EXPECT_EQ(registryBefore->channels.value(0).exceedUpperValue, 15000000);
    EXPECT_EQ(c->limitTexts().value(QStringLiteral("电压_upper")), QStringLiteral("16.0"));
    EXPECT_EQ(
        deviceOf(QStringLiteral("D4A1000001")).exceedLimitV2->channels.value(0).exceedUpperValue, 16000000);
}

// After an accepted save the device's reactive copy (cards, bubbles, panels)
// and a limit page opened again show the saved limits, also when the reload
// after the save fails.
TEST_F(LimitControllerTest, ASavedLimitIsWhatEveryViewOfTheDeviceShows)
{
    const QString id = QStringLiteral("D4A1000001");
    // The second round starts from what the first one saved, 16.5, so it needs a different value
    // to show that its own save got through.
    for (const bool reloadFails : { false, true }) {
        SCOPED_TRACE(reloadFails ? "the reload fails" : "the reload succeeds");
        const std::shared_ptr<DeviceRx> rx = registry->getDeviceRx(id);
        int changed = 0;
        QObject context;
        // Only changes flagged as Alert are counted. The context object is declared after the
        // counter and so destroyed first, which ends the connection before the counter goes.
        QObject::connect(rx.get(), &DeviceRx::changed, &context,
            [&](DeviceChanges what) { changed += what.testFlag(DeviceChange::Alert) ? 1 : 0; });
        // The save in each round closes the page, so the stack is set again before opening one.
        router.stack = { QStringLiteral("/panel"), LimitController::kRoute };
        auto c = opened(LimitFamily::dcCollect(), id);
        const QString upper = reloadFails ? QStringLiteral("17.25") : QStringLiteral("16.5");
        c->setLimitText(QStringLiteral("电压_upper"), upper);
        c->setLimitText(QStringLiteral("电流mA_upper"), QStringLiteral("20"));
        c->setLimitEnabled(QStringLiteral("电流mA"), true, true);
        // Queued after the page has loaded, so the reload that follows the save is the request it
        // hits. It serves once and is used up before the page is opened again below.
        if (reloadFails)
            fake.service().addFault({ .path = "/v2/device/exceed", .status = 500, .times = 1 });
        runTask(c->saveSettings());
        ASSERT_TRUE(toasts.texts().contains(tr_("settings_saved")));
        // The typed values times 1000000: 17.25 gives 17250000 and 16.5 gives 16500000.
        const qint64 raw = reloadFails ? 17250000 : 16500000;

        // The reactive copy and the registry's list are read separately, since a save could reach
        // one and miss the other.
        for (const DeviceModel& seen : { rx->value(), deviceOf(id) }) {
            ASSERT_TRUE(seen.exceedLimitV2);
            // Three channels where the record began with one: a save posts every row of the page,
            // and the registry takes them all over.
            ASSERT_EQ(seen.exceedLimitV2->channels.size(), 3);
            EXPECT_EQ(seen.exceedLimitV2->channels[0].exceedUpperValue, raw);
            // The lower limit was not edited; the "10.0" that was loaded goes back as 10000000.
            EXPECT_EQ(seen.exceedLimitV2->channels[0].exceedLowerValue, 10000000);
            EXPECT_TRUE(seen.exceedLimitV2->channels[1].exceedUpperB);
            EXPECT_EQ(seen.exceedLimitV2->channels[1].exceedUpperValue, 20000000);
            EXPECT_EQ(seen.exceedLimitV2->smsNotifyPhone, QStringLiteral("13900000077"));
        }
        // At least one, because both the save itself and a reload that succeeds may announce the
        // change.
        EXPECT_GE(changed, 1);

        // A panel opened now takes the same copy; a limit page opened again
        // reads the stand-in, which holds what was saved.
        EXPECT_EQ(registry->getDeviceRx(id), rx);
        router.stack = { QStringLiteral("/panel"), LimitController::kRoute };
        auto again = opened(LimitFamily::dcCollect(), id);
        // A whole number would come back with ".0" added, while a text with decimals comes back as
        // typed: 17.25 stays "17.25".
        EXPECT_EQ(again->limitTexts().value(QStringLiteral("电压_upper")),
            upper.contains('.') ? upper : upper + ".0");
        // Otherwise the message of the first save would still be in the list and satisfy the
        // second round's check.
        toasts.toasts.clear();
    }
}

} // namespace limit_controller_test
