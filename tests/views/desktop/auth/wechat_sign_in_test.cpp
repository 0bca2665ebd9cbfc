/*
 * Runs the WeChat sign-in of the login page from the click on its button to its outcome, with a
 * fake service answering the polls. The fixture builds the page, finds the sign-in object that
 * belongs to it and shortens the polling interval; each test scripts the answers first and then
 * opens the dialog. What came of it is read from the recorded routes, the toasts, the stored
 * tokens and the object's signals. Helper program and interval are static settings, so they are
 * put back after each test.
 */
#include "auth_pages_fixture.h"

#include "controllers/auth_controller.h"
#include "controllers/register_controller.h"
#include "controllers/retrieve_password_controller.h"
#include "platform/registry.h"
#include "services/storage_service.h"
#include "support/coro.h"
#include "translations/app_translations.h"
#include "views/desktop/auth/login_desktop_page.h"
#include "views/desktop/auth/wechat_qr_sign_in.h"
#include "views/desktop/auth/wechat_qr_sign_in_view.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QUrl>

#include <nlohmann/json.hpp>

namespace wechat_sign_in_test
{

using namespace authpages;
using testsupport::waitUntil;

namespace
{

// Both the key the scripted answers are matched by and the path under which the polls are read
// back.
const char* kPoll = "/user/wechat-qrcode/poll";

class WechatSignInTest : public AuthPagesTest
{
protected:
    void SetUp() override
    {
        AuthPagesTest::SetUp();
        // The QR page is shown by the application's own helper process.
        WechatQrPageView::setHelperProgram(QStringLiteral(CORVANE_TEST_BINARY_DIR "/src/corvane_qr_view"));
        // Short enough that a test with several polls ends quickly; TearDown sets 2 s again, as
        // the value outlives the page.
        WechatQrSignIn::setTickInterval(std::chrono::milliseconds(20));
        auto& r = Registry::instance();
        // The AuthController is already in the registry after the base SetUp, so it is looked up;
        // the other two controllers are put there now.
        page = std::make_unique<LoginDesktopPage>(r.find<AuthController>(),
            r.put(std::make_unique<RegisterController>()),
            r.put(std::make_unique<RetrievePasswordController>()));
        page->resize(1200, 760);
        page->show();
        // Must come after the page is built, since the object is looked up by it.
        qr = WechatQrSignIn::of(page.get(), r.find<AuthController>());
    }
    void TearDown() override
    {
        // The page goes before the base TearDown, as it was built on controllers taken from the
        // registry.
        page.reset();
        WechatQrPageView::setHelperProgram({});
        WechatQrSignIn::setTickInterval(std::chrono::seconds(2));
        AuthPagesTest::TearDown();
    }
    // Scripts the next poll answer (after any scripted before it).
    void answerPoll(nlohmann::ordered_json data, int delayMs = 0)
    {
        // With times = 1 an entry serves one poll and is then used up, so two calls in a row
        // script two successive answers. The delay holds back only the answer it is given with.
        fake.service().addFault({ .path = kPoll,
            .delayMs = delayMs,
            .replyBody = nlohmann::ordered_json { { "code", 0 }, { "data", std::move(data) } },
            .times = 1 });
    }
    void openQr()
    {
        // An ASSERT that fails in here leaves only this helper; the calling test goes on, so its
        // later failures may just follow from this one.
        page->wechatButton()->click();
        ASSERT_TRUE(waitUntil([&] { return qr->isPolling(); }));
        ASSERT_TRUE(qr->dialog());
        auto* view = qr->dialog()->findChild<WechatQrPageView*>();
        ASSERT_TRUE(view);
        // Copied now because the dialog, and the view in it, may be gone by the time a test has
        // its outcome.
        shownUrl = view->url();
    }

    std::unique_ptr<LoginDesktopPage> page;
    // Not owned by the fixture; use it only while the page is alive.
    WechatQrSignIn* qr = nullptr;
    QUrl shownUrl;
};

// The waiting answer keeps the run going, so the sign-in can come with the second poll at the
// earliest; hence the check for two polls below.
TEST_F(WechatSignInTest, LoginSuccessStoresTheSignInAndOpensHome)
{
    const auto tokens = fake.service().issueTokens("13800000001");
    answerPoll({ { "status", "waiting" } });
    answerPoll({ { "status", "login_success" }, { "phoneNumber", "13800000001" },
        { "tokenString", tokens.access }, { "tokenString2", tokens.refresh } });
    openQr();
    EXPECT_EQ(shownUrl.scheme(), "https");
    EXPECT_FALSE(qr->sceneId().isEmpty());
    // The route to home is the last thing awaited; the toasts and the stored values are read only
    // after it.
    ASSERT_TRUE(waitUntil([&] { return router.calls.contains("replaceAll /home"); }));
    EXPECT_FALSE(qr->isPolling());
    EXPECT_EQ(qr->dialog(), nullptr);
    // The follow-up may add its own info toast between the two.
    ASSERT_GE(toasts.shown.size(), 2);
    EXPECT_EQ(toasts.shown.first(), "success: 登录成功");
    EXPECT_EQ(toasts.shown.last(), "success: " + tr_("login_success"));
    // The reply carries bare tokens; the stored values have "Bearer " in front.
    EXPECT_EQ(StorageService::instance().getToken().value_or(""),
        "Bearer " + QString::fromStdString(tokens.access));
    EXPECT_EQ(StorageService::instance().getToken2().value_or(""),
        "Bearer " + QString::fromStdString(tokens.refresh));
    EXPECT_EQ(StorageService::instance().getUserPhone().value_or(""), "13800000001");
    EXPECT_FALSE(StorageService::instance().getUserPassword().has_value());
    EXPECT_TRUE(Registry::instance().find<AuthController>()->isLoggedIn());
    const auto polls = fake.requestsTo(kPoll);
    ASSERT_GE(polls.size(), 2u);
    // The scene id stays readable after polling has ended, so it can still be compared with the
    // one the first poll sent.
    EXPECT_EQ(polls.front().queryValue("sceneId").value_or(""), qr->sceneId().toStdString());
}

TEST_F(WechatSignInTest, TheQrDialogIsTitledBesideWechatsTwoGreenBubbles)
{
    openQr();
    QDialog* dialog = qr->dialog();
    // Lets pending layout work run before sizes are read and the dialog is grabbed.
    QCoreApplication::processEvents();
    auto* mark = dialog->findChild<QLabel*>("wechatMark");
    ASSERT_TRUE(mark);
    ASSERT_EQ(mark->size(), QSize(20, 20));
    const QImage shot = dialog->grab().toImage();
    const QPoint at = mark->mapTo(dialog, QPoint(0, 0));
    // Takes a point in the mark's own coordinates and cuts it to whole pixels: (17.5, 13) reads
    // column 17, row 13. Each channel may be off by up to 39, which leaves room for softened
    // edges.
    auto green = [&](double x, double y) {
        const QColor c = shot.pixelColor(at + QPoint(int(x), int(y)));
        return std::abs(c.red() - 0x07) < 40 && std::abs(c.green() - 0xC1) < 40
            && std::abs(c.blue() - 0x60) < 40;
    };
    EXPECT_TRUE(green(2.5, 7)) << "the upper bubble's left";
    EXPECT_TRUE(green(17.5, 13)) << "the lower bubble's right";
    EXPECT_FALSE(green(4.5, 6)) << "an eye of the upper bubble";
    EXPECT_FALSE(green(18, 2)) << "beside the bubbles";
    auto* view = dialog->findChild<WechatQrPageView*>();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->size(), QSize(350, 500));
}

TEST_F(WechatSignInTest, NeedBindPhoneHandsTheWechatDataToTheBindingPage)
{
    auto* auth = Registry::instance().find<AuthController>();
    // A leftover name from before: the answer has no nickName, so the empty name below shows that
    // it was cleared, not merely never set.
    auth->setWechatNickName("old");
    answerPoll({ { "status", "need_bind_phone" }, { "wechatTempToken", "temp-1" } });
    openQr();
    ASSERT_TRUE(waitUntil([&] { return router.calls.contains("push /wechat_bind_phone"); }));
    // Compares the whole list, so a second navigation would fail as well.
    EXPECT_EQ(router.calls, QStringList({ "push /wechat_bind_phone" }));
    EXPECT_EQ(auth->wechatTempToken(), "temp-1");
    EXPECT_EQ(auth->wechatNickName(), "");
    EXPECT_EQ(auth->wechatAvatarUrl(), "");
    EXPECT_FALSE(qr->isPolling());
    EXPECT_EQ(qr->dialog(), nullptr);
    EXPECT_TRUE(toasts.shown.isEmpty());
}

TEST_F(WechatSignInTest, RunEndsSilentlyOnTheLastTickWithTheDialogOpen)
{
    // The run goes through every tick up to the last, so the interval is cut to 2 ms.
    WechatQrSignIn::setTickInterval(std::chrono::milliseconds(2));
    // Both spies are attached before the click, so that the first poll is counted too.
    QSignalSpy sent(qr, &WechatQrSignIn::pollSent);
    QSignalSpy stopped(qr, &WechatQrSignIn::pollingStopped);
    page->wechatButton()->click();
    ASSERT_TRUE(waitUntil([&] { return stopped.count() > 0; }, std::chrono::seconds(30)));
    // The last tick ends the run without sending a poll, which makes the polls one fewer than the
    // ticks.
    EXPECT_EQ(sent.count(), WechatQrSignIn::kLastTick - 1);
    EXPECT_EQ(qr->tickCount(), WechatQrSignIn::kLastTick);
    ASSERT_TRUE(qr->dialog());
    EXPECT_TRUE(qr->dialog()->isVisible());
    EXPECT_TRUE(toasts.shown.isEmpty());
    EXPECT_TRUE(router.calls.isEmpty());
    // The dialog that stays open shows the page through the helper process.
    auto* view = qr->dialog()->findChild<WechatQrPageView*>();
    ASSERT_TRUE(view);
    EXPECT_TRUE(waitUntil([&] { return view->isPageShown(); }, std::chrono::seconds(60)));
}

TEST_F(WechatSignInTest, LateAnswerAfterADecisionIsIgnored)
{
    // The second poll goes out some 50 ms after the first and is answered without delay, while the
    // first answer takes 600 ms. The decision thus falls about half a second before the late
    // sign-in arrives.
    WechatQrSignIn::setTickInterval(std::chrono::milliseconds(50));
    const auto tokens = fake.service().issueTokens("13800000001");
    // The first poll answers slowly with a sign-in; the second decides first.
    answerPoll({ { "status", "login_success" }, { "phoneNumber", "13800000001" },
                   { "tokenString", tokens.access }, { "tokenString2", tokens.refresh } },
        600);
    answerPoll({ { "status", "need_bind_phone" }, { "wechatTempToken", "temp-2" }, { "nickName", "Wei" } });
    QSignalSpy dropped(qr, &WechatQrSignIn::staleReplyDropped);
    openQr();
    ASSERT_TRUE(waitUntil([&] { return router.calls.contains("push /wechat_bind_phone"); }));
    // Without this wait the checks below would pass simply because the late answer had not come
    // yet.
    ASSERT_TRUE(waitUntil([&] { return dropped.count() > 0; }));
    EXPECT_EQ(router.calls, QStringList({ "push /wechat_bind_phone" }));
    EXPECT_TRUE(toasts.shown.isEmpty());
    EXPECT_FALSE(StorageService::instance().getToken().has_value());
    EXPECT_EQ(Registry::instance().find<AuthController>()->wechatTempToken(), "temp-2");
}

TEST_F(WechatSignInTest, CancelStopsPollingAndALateSignInIsIgnored)
{
    const auto tokens = fake.service().issueTokens("13800000001");
    answerPoll({ { "status", "login_success" }, { "phoneNumber", "13800000001" },
                   { "tokenString", tokens.access }, { "tokenString2", tokens.refresh } },
        400);
    QSignalSpy sent(qr, &WechatQrSignIn::pollSent);
    QSignalSpy dropped(qr, &WechatQrSignIn::staleReplyDropped);
    openQr();
    // Cancelling only after a poll is out guarantees an answer under way, here held back 400 ms.
    ASSERT_TRUE(waitUntil([&] { return sent.count() > 0; }));
    qr->dialog()->findChild<QPushButton*>("wechatCancel")->click();
    EXPECT_FALSE(qr->isPolling());
    const int sentAtCancel = sent.count();
    ASSERT_TRUE(waitUntil([&] { return dropped.count() > 0; }));
    // Waiting for the held answer spans up to twenty ticks of 20 ms, so a timer still running
    // would have raised the count.
    EXPECT_EQ(sent.count(), sentAtCancel);
    EXPECT_TRUE(router.calls.isEmpty());
    EXPECT_TRUE(toasts.shown.isEmpty());
    EXPECT_FALSE(StorageService::instance().getToken().has_value());
}

TEST_F(WechatSignInTest, SignInThatCannotBeStoredShowsAnError)
{
    answerPoll({ { "status", "login_success" }, { "phoneNumber", "13800000001" } }); // no tokens
    openQr();
    // The success toast comes before the tokens are looked at, so a failed sign-in shows two
    // toasts, in this order.
    ASSERT_TRUE(waitUntil([&] { return toasts.shown.size() == 2; }));
    EXPECT_EQ(toasts.shown[0], "success: 登录成功");
    EXPECT_TRUE(toasts.shown[1].startsWith("error: " + tr_("login_failed") + ": "))
        << toasts.shown[1].toStdString();
    EXPECT_TRUE(router.calls.isEmpty());
    EXPECT_FALSE(StorageService::instance().getToken().has_value());
}

TEST_F(WechatSignInTest, AFailedFollowUpKeepsTheSignInFormWithItsReason)
{
    const auto tokens = fake.service().issueTokens("13800000001");
    answerPoll({ { "status", "login_success" }, { "phoneNumber", "13800000001" },
        { "tokenString", tokens.access }, { "tokenString2", tokens.refresh } });
    // The preference store can no longer be written (its file is now a
    // folder): the follow-up cannot keep the new account's home cards.
    const QString settings = storage.options().settingsFile;
    // The file has to go first: no folder can be made under a name a file still holds.
    QFile::remove(settings);
    ASSERT_TRUE(QDir().mkpath(settings));
    openQr();
    // True for either outcome, so a sign-in that wrongly succeeds fails at the route check at once
    // instead of running out the wait.
    auto decided = [&] {
        return router.calls.contains("replaceAll /home")
            || (!toasts.shown.isEmpty() && toasts.shown.last().startsWith("error: "));
    };
    ASSERT_TRUE(waitUntil(decided));
    EXPECT_TRUE(router.calls.isEmpty());
    EXPECT_EQ(toasts.shown.first(), "success: 登录成功");
    EXPECT_EQ(toasts.shown.last(), "error: " + tr_("login_failed") + ": 首页卡片未能保存");
    EXPECT_FALSE(toasts.shown.contains("success: " + tr_("login_success")));
    EXPECT_EQ(qr->dialog(), nullptr);
}

TEST_F(WechatSignInTest, RefusedOrUnsafeQrRequestOpensNoDialog)
{
    // A reply to the request for the code and how the toast must begin. The cases are a refusal
    // with its own message, a refusal without one, a success lacking the address, and addresses
    // whose scheme is http or file. Only the prefix is compared, as a reason may follow.
    struct Case {
        nlohmann::ordered_json reply;
        QString toast;
    } cases[] = {
        { { { "code", 5000 }, { "msg", "二维码服务不可用" } }, "error: 二维码服务不可用" },
        { { { "code", 5000 } }, "error: 获取登录链接失败" },
        { { { "code", 0 }, { "data", { { "sceneId", "s" } } } }, "error: 获取登录链接失败: " },
        { { { "code", 0 }, { "data", { { "qrcodeUrl", "http://example.com/qr" }, { "sceneId", "s" } } } },
            "error: 获取登录链接失败: " },
        { { { "code", 0 }, { "data", { { "qrcodeUrl", "file:///etc/passwd" }, { "sceneId", "s" } } } },
            "error: 获取登录链接失败: " },
    };
    for (const auto& c : cases) {
        // Emptied per case, or the wait below would be met by the previous case's toast.
        toasts.shown.clear();
        fake.service().addFault({ .path = "/user/wechat-qrcode", .replyBody = c.reply, .times = 1 });
        page->wechatButton()->click();
        ASSERT_TRUE(waitUntil([&] { return !toasts.shown.isEmpty(); })) << c.reply.dump();
        EXPECT_TRUE(toasts.shown[0].startsWith(c.toast)) << toasts.shown[0].toStdString();
        EXPECT_EQ(qr->dialog(), nullptr);
        EXPECT_FALSE(qr->isPolling());
    }
    // Looks over the whole page after all the cases, so a view left behind by any of them is
    // found.
    EXPECT_TRUE(page->findChildren<WechatQrPageView*>().isEmpty());
}

}

} // namespace wechat_sign_in_test
