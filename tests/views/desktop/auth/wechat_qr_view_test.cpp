// The channel between the WeChat QR view and its helper process: the helper's
// one result is taken, anything else ends the helper, and the helper ends
// with the view.
#include "support/coro.h"
#include "views/desktop/auth/wechat_qr_sign_in_view.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>

#include <csignal>
#include <memory>

namespace wechat_qr_view_test
{

using testsupport::waitUntil;

namespace
{

const QString kHelper = QStringLiteral(CORVANE_TEST_BINARY_DIR "/src/corvane_qr_view");
const QString kStandIn = QStringLiteral(CORVANE_TEST_BINARY_DIR "/tests/views/desktop/auth/qr_view_standin");
const QUrl kPage(QStringLiteral("https://127.0.0.1:9/qrconnect?state=s1"));

// A process that still runs (not ended, nor ended and left unreaped).
bool running(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && close + 2 < line.size() && line[close + 2] != 'Z';
}

class WechatQrViewTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        view.reset();
        WechatQrPageView::setHelperProgram({});
        qunsetenv("QR_VIEW_STANDIN");
    }
    void showView(const QString& helper)
    {
        WechatQrPageView::setHelperProgram(helper);
        view = std::make_unique<WechatQrPageView>(kPage, nullptr);
        view->resize(350, 500);
        shown = std::make_unique<QSignalSpy>(view.get(), &WechatQrPageView::pageShown);
        refused = std::make_unique<QSignalSpy>(view.get(), &WechatQrPageView::resultRefused);
        view->show();
    }

    std::unique_ptr<WechatQrPageView> view;
    std::unique_ptr<QSignalSpy> shown;
    std::unique_ptr<QSignalSpy> refused;
};

TEST_F(WechatQrViewTest, HelperHandsBackItsResultAndEndsWithTheView)
{
    showView(kHelper);
    QSignalSpy ended(view.get(), &WechatQrPageView::helperEnded);
    // The web engine's start is slow on a loaded machine.
    ASSERT_TRUE(
        waitUntil([&] { return shown->count() == 1 || ended.count() > 0; }, std::chrono::seconds(60)));
    ASSERT_EQ(shown->count(), 1);
    EXPECT_TRUE(view->isPageShown());
    EXPECT_EQ(refused->count(), 0);
    const qint64 pid = view->helperProcessId();
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(running(pid));
    view.reset();
    // It ends on its own, well before a hung helper would be killed (10 s).
    EXPECT_TRUE(waitUntil([&] { return !running(pid); }, std::chrono::seconds(5)));
}

TEST_F(WechatQrViewTest, AnythingButTheOneResultIsRefusedAndEndsTheHelper)
{
    for (const char* mode : { "wrong-token", "garbage", "endless", "twice", "other-process" }) {
        SCOPED_TRACE(mode);
        qputenv("QR_VIEW_STANDIN", mode);
        showView(kStandIn);
        ASSERT_TRUE(waitUntil([&] { return view->helperProcessId() > 0; }));
        const qint64 pid = view->helperProcessId();
        ASSERT_TRUE(waitUntil([&] { return refused->count() == 1; }));
        if (QByteArray(mode) != "twice") { // its first line is the right one
            EXPECT_EQ(shown->count(), 0);
        }
        EXPECT_EQ(view->helperProcessId(), 0);
        EXPECT_TRUE(waitUntil([&] { return !running(pid); }));
        view.reset();
    }
}

TEST_F(WechatQrViewTest, AHelperThatCannotStartLeavesTheViewEmpty)
{
    showView(QStringLiteral(CORVANE_TEST_BINARY_DIR "/no-such-helper"));
    QSignalSpy ended(view.get(), &WechatQrPageView::helperEnded);
    ASSERT_TRUE(waitUntil([&] { return ended.count() > 0; }));
    EXPECT_EQ(shown->count(), 0);
    EXPECT_FALSE(view->isPageShown());
}

}

}
