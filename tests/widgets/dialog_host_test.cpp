// The backdrop a modal dialog dims what it stands over with, offscreen.

#include "support/coro.h"
#include "widgets/dialog_host.h"

#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QDialog>
#include <QPointer>
#include <QTest>

namespace dialog_host_test
{

namespace
{

using testsupport::waitUntil;

// A window with a title strip above the root, as the application's frame
// puts its title bar above the navigator.
class DialogHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* column = new QVBoxLayout(&window);
        column->addWidget(new QWidget(&window));
        root = new QWidget(&window);
        column->addWidget(root, 1);
        window.resize(600, 400);
        window.show();
        DialogHost::setRoot(root);
    }
    void TearDown() override { DialogHost::setRoot(nullptr); }

    QWidget window;
    QWidget* root = nullptr;
};

TEST_F(DialogHostTest, AModalDialogDimsTheRootWhileShownAndNotAfter)
{
    QDialog dialog(&window);
    dialog.open();
    QPointer<QWidget> backdrop = DialogHost::backdropOf(&dialog);
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(backdrop->parentWidget(), root) << "the page dimmed, not the title strip";
    EXPECT_TRUE(backdrop->isVisible());
    EXPECT_EQ(backdrop->geometry(), root->rect());
    window.resize(700, 500);
    EXPECT_TRUE(waitUntil([&] { return backdrop->geometry() == root->rect(); }));
    EXPECT_TRUE(backdrop->testAttribute(Qt::WA_TransparentForMouseEvents));

    dialog.reject();
    EXPECT_EQ(DialogHost::backdropOf(&dialog), nullptr);
    EXPECT_TRUE(!backdrop || !backdrop->isVisible()) << "gone from the screen at once";
    EXPECT_TRUE(waitUntil([&] { return !backdrop; }));

    dialog.open(); // shown again, dimmed again
    EXPECT_NE(DialogHost::backdropOf(&dialog), nullptr);
}

TEST_F(DialogHostTest, ADialogOverADialogDimsTheFirstAndADeletedOneTakesItsBackdrop)
{
    QDialog first(&window);
    first.open();
    auto* second = new QDialog(&first);
    second->open();
    QPointer<QWidget> over = DialogHost::backdropOf(second);
    ASSERT_TRUE(over);
    EXPECT_EQ(over->parentWidget(), &first);
    EXPECT_EQ(DialogHost::backdropOf(&first)->parentWidget(), root);
    delete second;
    EXPECT_TRUE(waitUntil([&] { return !over; }));
    EXPECT_NE(DialogHost::backdropOf(&first), nullptr);
}

TEST_F(DialogHostTest, NoBackdropForAModelessDialogNorWithoutARoot)
{
    QDialog modeless(&window);
    modeless.show();
    EXPECT_EQ(DialogHost::backdropOf(&modeless), nullptr);

    QDialog modal(&window);
    modal.open();
    ASSERT_NE(DialogHost::backdropOf(&modal), nullptr);
    DialogHost::setRoot(nullptr);
    modal.reject();
    EXPECT_EQ(DialogHost::backdropOf(&modal), nullptr) << "a backdrop shown before the root went still goes";
    modal.open();
    EXPECT_EQ(DialogHost::backdropOf(&modal), nullptr);
}

}

}
