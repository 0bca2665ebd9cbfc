/*
 * Drives the update dialogs over a real parent window: the offer, forced or optional, then the
 * download progress and the failure snackbar. The offer tests pass a sample offer to
 * showUpdateDialog(), wait until its dialog is visible and click a button found by its shown text.
 * Where the answer matters, it arrives through the returned task: true for updating now, false for
 * later.
 */
#include "controllers/exe_update.h"
#include "support/coro.h"
#include "widgets/exe_update_dialogs.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace exe_update_dialogs_test
{

using testsupport::waitUntil;

namespace
{

// Matches the whole text and gives null when no button carries it, so the tests can also check
// that a choice is absent.
QPushButton* button(QWidget* root, const QString& text)
{
    for (QPushButton* b : root->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Status 2 gives the forced offer and 1 the optional one.
ExeUpdateInfo info(int status)
{
    ExeUpdateInfo i;
    i.versionName = "2.1.0";
    i.versionCode = 210;
    i.updateStatus = status;
    // 5.5 * 1024 * 1024 bytes, which the optional offer must show as "5.5 MB".
    i.exeSize = 5767168;
    // The CRLF is deliberate: the label must show a bare "\n" in its place.
    i.modifyContent = "修复问题\r\n新增功能";
    return i;
}

TEST(ExeUpdateDialogs, AForcedOfferHasNoLaterButtonAndCannotBeDismissed)
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    ExeUpdateDialogs dialogs(&window);
    // Stays empty until the task finishes, which tells "no answer yet" from an answer of false.
    std::optional<bool> answer;
    auto task = dialogs.showUpdateDialog(info(2));
    task.then([&](bool a) { answer = a; });
    ASSERT_TRUE(waitUntil([&] { return dialogs.updateDialog() && dialogs.updateDialog()->isVisible(); }));
    QDialog* d = dialogs.updateDialog();
    EXPECT_EQ(button(d, "稍后更新"), nullptr);
    EXPECT_NE(d->findChild<QWidget*>("forcedBox"), nullptr);
    EXPECT_EQ(d->findChild<QLabel*>("modifyContent")->text(), QString("修复问题\n新增功能"));
    QTest::keyClick(d, Qt::Key_Escape);
    d->reject();
    // Lets queued events run first, so a late close or answer would be caught by the two checks
    // below.
    QCoreApplication::processEvents();
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(answer.has_value());
    QTest::mouseClick(button(d, "立即更新"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(*answer);
}

TEST(ExeUpdateDialogs, AnOptionalOfferCanBePutOffAndShowsTheSize)
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    ExeUpdateDialogs dialogs(&window);
    std::optional<bool> answer;
    auto task = dialogs.showUpdateDialog(info(1));
    task.then([&](bool a) { answer = a; });
    ASSERT_TRUE(waitUntil([&] { return dialogs.updateDialog() && dialogs.updateDialog()->isVisible(); }));
    QDialog* d = dialogs.updateDialog();
    EXPECT_EQ(d->findChild<QWidget*>("forcedBox"), nullptr);
    bool sawSize = false;
    // The size is looked for in every label, by its exact text.
    for (QLabel* l : d->findChildren<QLabel*>())
        sawSize |= l->text() == "文件大小：5.5 MB";
    EXPECT_TRUE(sawSize);
    ASSERT_NE(button(d, "稍后更新"), nullptr);
    QTest::mouseClick(button(d, "稍后更新"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_FALSE(*answer);
}

TEST(ExeUpdateDialogs, TheOfferFitsThePhoneFrame)
{
    QWidget window;
    window.resize(375, 812);
    window.show();
    ExeUpdateDialogs dialogs(&window);
    for (int status : { 1, 2 }) {
        SCOPED_TRACE(status);
        auto task = dialogs.showUpdateDialog(info(status));
        ASSERT_TRUE(waitUntil([&] { return dialogs.updateDialog() && dialogs.updateDialog()->isVisible(); }));
        QDialog* d = dialogs.updateDialog();
        // At most 343 pixels, so 32 of the phone's width stay free.
        EXPECT_LE(d->width(), 375 - 32);
        for (QPushButton* b : d->findChildren<QPushButton*>())
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text())) << b->text().toStdString();
        QTest::mouseClick(button(d, "立即更新"), Qt::LeftButton);
        // The next round reuses the same ExeUpdateDialogs; without this wait its check for a
        // visible dialog could be met by the old offer.
        ASSERT_TRUE(
            waitUntil([&] { return !dialogs.updateDialog() || !dialogs.updateDialog()->isVisible(); }));
    }
}

TEST(ExeUpdateDialogs, ProgressFollowsTheControllerAndTheFailureSnackbarShowsItsTexts)
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    ExeUpdateDialogs dialogs(&window);
    ExeUpdateProgressController controller;
    dialogs.showProgressDialog(&controller);
    ASSERT_NE(dialogs.progressDialog(), nullptr);
    // The text shown before the controller has reported anything.
    EXPECT_EQ(dialogs.progressDialog()->findChild<QLabel*>("status")->text(), QString("准备下载..."));
    controller.updateProgress("已下载 1.0 MB / 2.0 MB", 0.5);
    EXPECT_EQ(
        dialogs.progressDialog()->findChild<QLabel*>("status")->text(), QString("已下载 1.0 MB / 2.0 MB"));
    // Only closeProgressDialog() ends the progress here; after it the pointer must be null at
    // once, with no turn of the event loop.
    dialogs.progressDialog()->reject();
    EXPECT_TRUE(dialogs.progressDialog()->isVisible());
    dialogs.closeProgressDialog();
    EXPECT_EQ(dialogs.progressDialog(), nullptr);

    dialogs.showFailure("校验失败", "文件 MD5 不匹配，请重新下载");
    ASSERT_NE(dialogs.failureSnackbar(), nullptr);
    EXPECT_EQ(dialogs.failureSnackbar()->findChild<QLabel*>("title")->text(), QString("校验失败"));
    EXPECT_EQ(dialogs.failureSnackbar()->findChild<QLabel*>("message")->text(),
        QString("文件 MD5 不匹配，请重新下载"));
}

}

} // namespace exe_update_dialogs_test
