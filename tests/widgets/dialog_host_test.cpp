// The backdrop a modal dialog dims what it stands over with, offscreen.

#include "support/coro.h"
#include "widgets/dialog_host.h"

#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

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
        column->setContentsMargins(0, 0, 0, 0);
        strip = new QPushButton(QStringLiteral("strip"), &window);
        column->addWidget(strip);
        root = new QWidget(&window);
        column->addWidget(root, 1);
        window.resize(600, 400);
        window.show();
        DialogHost::setRoot(root);
    }
    void TearDown() override { DialogHost::setRoot(nullptr); }

    // A tap as the window system gives one, at a point of the root: it
    // reaches the window only if no modality keeps it out.
    void tapRoot(QPoint at)
    {
        const QPoint inWindow = root->mapTo(&window, at);
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, inWindow);
    }

    // The dialog's gaps to the root's edges: left, top, right, bottom.
    QMargins gaps(const QDialog& dialog) const
    {
        const QRect host(root->mapToGlobal(QPoint(0, 0)), root->size());
        const QRect at = dialog.frameGeometry();
        return { at.left() - host.left(), at.top() - host.top(), host.right() - at.right(),
            host.bottom() - at.bottom() };
    }

    QWidget window;
    QPushButton* strip = nullptr;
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
    EXPECT_FALSE(backdrop->testAttribute(Qt::WA_TransparentForMouseEvents)) << "it takes the taps on it";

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

// A tap beside a dialog, on what it dims, closes it as its cancel would,
// unless it is one that only its own buttons close; either way nothing
// below the backdrop, nor the title strip beside it, takes the tap.
TEST_F(DialogHostTest, ATapOnTheBackdropClosesTheDialogUnlessItStays)
{
    const struct {
        bool closes;
        bool exec; // opened in a loop of its own rather than awaited
    } cases[] = { { true, false }, { false, false }, { true, true }, { false, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "closes " << c.closes << ", exec " << c.exec);
        auto* below = new QPushButton(QStringLiteral("below"), root);
        below->setGeometry(0, 0, 80, 40);
        below->show();
        QSignalSpy belowClicked(below, &QPushButton::clicked);
        QSignalSpy stripClicked(strip, &QPushButton::clicked);
        QDialog dialog(&window);
        dialog.resize(200, 100);
        auto* own = new QPushButton(QStringLiteral("own"), &dialog);
        QSignalSpy ownClicked(own, &QPushButton::clicked);
        if (!c.closes)
            DialogHost::setClosesOnOutsideTap(&dialog, false);
        QSignalSpy finished(&dialog, &QDialog::finished);
        int result = -1;
        bool stillShown = false;
        auto act = [&] {
            ASSERT_NE(DialogHost::backdropOf(&dialog), nullptr);
            QTest::mouseClick(own, Qt::LeftButton);
            EXPECT_EQ(ownClicked.count(), 1) << "the dialog's own controls take their taps";
            QTest::mouseClick(
                strip->window()->windowHandle(), Qt::LeftButton, {}, strip->geometry().center());
            tapRoot(QPoint(10, 10));
            stillShown = dialog.isVisible();
            if (stillShown)
                dialog.done(QDialog::Accepted);
        };
        if (c.exec) {
            QTimer::singleShot(0, &dialog, act);
            result = dialog.exec();
        } else {
            dialog.open();
            act();
            result = dialog.result();
        }
        EXPECT_EQ(stillShown, !c.closes);
        EXPECT_EQ(result, c.closes ? QDialog::Rejected : QDialog::Accepted);
        EXPECT_EQ(finished.count(), 1);
        EXPECT_EQ(belowClicked.count(), 0) << "the page under the backdrop";
        EXPECT_EQ(stripClicked.count(), 0) << "the title strip beside it";
        // Once it is gone the page takes its taps again.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, below->mapTo(&window, QPoint(5, 5)));
        EXPECT_EQ(belowClicked.count(), 1);
        delete below;
    }
}

// Over a dialog over a dialog, a tap on the first one closes the second
// only; a tap on the page beside the first closes nothing while the second
// stands over it.
TEST_F(DialogHostTest, ATapClosesOnlyTheTopmostDialog)
{
    QDialog first(&window);
    first.resize(300, 200);
    first.open();
    QDialog second(&first);
    second.resize(100, 50);
    second.open();
    tapRoot(QPoint(5, 5));
    EXPECT_TRUE(first.isVisible());
    EXPECT_TRUE(second.isVisible());
    QTest::mouseClick(first.windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(second.isVisible());
    EXPECT_TRUE(first.isVisible());
    tapRoot(QPoint(5, 5));
    EXPECT_FALSE(first.isVisible());
}

// A dialog stands centred over what it dims, also when it grows once shown,
// and never wider or taller than that, whatever it asks for; one whose text
// asks for more than its own minimum keeps 40 clear at each side.
TEST_F(DialogHostTest, ADialogStandsCentredOverTheRootAndWithinIt)
{
    window.resize(375, 812);
    ASSERT_TRUE(waitUntil([&] { return root->width() == 375; }));
    const struct {
        const char* name;
        QSize first; // as it opens
        QSize then; // asked for once shown (empty: none)
    } cases[] = {
        { "fits", { 280, 120 }, {} },
        { "grows once shown", { 240, 100 }, { 300, 160 } },
        { "asks for more than the root", { 505, 200 }, {} },
        { "grows past the root", { 300, 200 }, { 520, 900 } },
        { "a long text", { 0, 0 }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog dialog(&window);
        auto* column = new QVBoxLayout(&dialog);
        const QString line = QStringLiteral("A line of text that wraps when the dialog is narrow. ");
        auto* text = new QLabel(c.first.isEmpty() ? line.repeated(12) : line, &dialog);
        text->setWordWrap(true);
        column->addWidget(text);
        dialog.setMinimumSize(c.first);
        dialog.open();
        if (!c.then.isEmpty())
            dialog.setMinimumSize(c.then);
        ASSERT_TRUE(waitUntil([&] {
            const QMargins g = gaps(dialog);
            return std::abs(g.left() - g.right()) <= 1 && std::abs(g.top() - g.bottom()) <= 1;
        })) << "gaps "
            << gaps(dialog).left() << "/" << gaps(dialog).right() << ", " << gaps(dialog).top() << "/"
            << gaps(dialog).bottom();
        EXPECT_LE(dialog.frameGeometry().width(), root->width());
        if (c.first.isEmpty())
            EXPECT_LE(dialog.frameGeometry().width(), root->width() - 2 * 40);
        EXPECT_LE(dialog.frameGeometry().height(), root->height());
        EXPECT_GE(gaps(dialog).left(), 0);
        EXPECT_GE(gaps(dialog).top(), 0);
        dialog.reject();
    }
}

// A dialog given round corners is cut to them: the page shows in its
// corners, and no window frame stands round it.
TEST_F(DialogHostTest, ARoundedDialogIsCutToItsCorners)
{
    QDialog dialog(&window);
    dialog.resize(300, 200);
    DialogHost::setCornerRadius(&dialog, 16);
    dialog.open();
    ASSERT_TRUE(waitUntil([&] { return dialog.size() == QSize(300, 200) && !dialog.mask().isEmpty(); }));
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    const QRegion cut = dialog.mask();
    for (const QPoint corner : { QPoint(1, 1), QPoint(298, 1), QPoint(1, 198), QPoint(298, 198) })
        EXPECT_FALSE(cut.contains(corner)) << corner.x() << "," << corner.y();
    for (const QPoint inside : { QPoint(150, 1), QPoint(1, 100), QPoint(16, 16), QPoint(150, 100) })
        EXPECT_TRUE(cut.contains(inside)) << inside.x() << "," << inside.y();
    dialog.resize(320, 240);
    EXPECT_TRUE(dialog.mask().contains(QPoint(310, 120))) << "the cut follows the size";
    EXPECT_FALSE(dialog.mask().contains(QPoint(318, 238)));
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
