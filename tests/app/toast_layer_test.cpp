#include "widgets/toast_layer.h"

#include "platform/toast_util.h"
#include "support/coro.h"
#include "widgets/app_theme.h"

#include <gtest/gtest.h>

#include "widgets/bottom_sheet.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>

namespace toast_layer_test
{

using testsupport::waitUntil;

namespace
{

class ToastLayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        layer = new ToastLayer(new QWidget());
        layer->resize(1200, 760);
        layer->show();
        ToastUtil::setSink(layer);
    }
    void TearDown() override
    {
        ToastUtil::setSink(nullptr);
        delete layer;
        AppTheme::setCurrentDark(false);
    }
    ToastLayer* layer = nullptr;
};

TEST_F(ToastLayerTest, BeforeTheFirstFrameASnackbarAfterItAToast)
{
    ToastUtil::showError("early");
    EXPECT_FALSE(ToastUtil::isInitialized());
    EXPECT_EQ(layer->snackbarTexts(), QStringList { "early" });
    EXPECT_TRUE(layer->currentToastText().isEmpty());

    layer->setHasContext(true); // the first frame is built
    ToastUtil::showError("late");
    EXPECT_TRUE(ToastUtil::isInitialized());
    EXPECT_EQ(layer->currentToastText(), "late");
    EXPECT_EQ(layer->snackbarTexts(), QStringList { "early" });
    // The toast sits at the bottom, the snackbar at the top.
    EXPECT_GT(layer->currentToastWidget()->y(), layer->height() / 2);
}

TEST_F(ToastLayerTest, ToastsRaisedTogetherFollowOneAnotherInOrder)
{
    layer->setHasContext(true);
    ToastUtil::showError("one");
    ToastUtil::showError("two");
    ToastUtil::showError("three");
    EXPECT_EQ(layer->currentToastText(), "one");
    EXPECT_EQ(layer->queuedToastCount(), 2);
    QStringList seen { "one" };
    ASSERT_TRUE(waitUntil(
        [&] {
            const QString t = layer->currentToastText();
            if (!t.isEmpty() && seen.last() != t)
                seen << t;
            return seen.size() == 3;
        },
        std::chrono::seconds(12)));
    EXPECT_EQ(seen, (QStringList { "one", "two", "three" }));
}

TEST_F(ToastLayerTest, CancelAllLeavesNothingAndNoQueuedToastFollows)
{
    layer->setHasContext(true);
    ToastUtil::showInfo("a");
    ToastUtil::showInfo("b");
    ToastUtil::showInfo("c");
    layer->setHasContext(false);
    ToastUtil::showWarning("snack"); // still bound: goes to the toast queue
    layer->setHasContext(true);
    const QPointer<QWidget> shown = layer->currentToastWidget();
    ASSERT_TRUE(shown && shown->isVisible());
    testsupport::runTask(ToastUtil::cancelAllToasts());
    EXPECT_TRUE(layer->currentToastText().isEmpty());
    EXPECT_EQ(layer->queuedToastCount(), 0);
    EXPECT_TRUE(layer->snackbarTexts().isEmpty());
    // Out of sight at once, also where nothing returns to the event loop to
    // delete it (a nested loop, a modal dialog).
    EXPECT_TRUE(!shown || !shown->isVisible());
    // A toast shown now is the next and only one: had anything of the
    // cancelled queue stayed, it would come before this one or after it.
    ToastUtil::showInfo("marker");
    EXPECT_EQ(layer->currentToastText(), "marker");
    QStringList seen { "marker" };
    ASSERT_TRUE(waitUntil(
        [&] {
            const QString t = layer->currentToastText();
            if (!t.isEmpty() && seen.last() != t)
                seen << t;
            return t.isEmpty() && layer->queuedToastCount() == 0;
        },
        std::chrono::seconds(12)));
    EXPECT_EQ(seen, QStringList { "marker" });
}

TEST_F(ToastLayerTest, KindColoursAndTheInfoColourOfTheDarkTheme)
{
    EXPECT_EQ(ToastLayer::colorOf(ToastUtil::Kind::Success).rgba(), 0xFF4CAF50u);
    EXPECT_EQ(ToastLayer::colorOf(ToastUtil::Kind::Error).rgba(), 0xFFF44336u);
    EXPECT_EQ(ToastLayer::colorOf(ToastUtil::Kind::Warning).rgba(), 0xFFFF9800u);
    EXPECT_EQ(ToastLayer::colorOf(ToastUtil::Kind::Info).rgba(), 0xFF329EF4u);
    AppTheme::setCurrentDark(true);
    EXPECT_EQ(ToastLayer::colorOf(ToastUtil::Kind::Info).rgba(), 0xFF0982E6u);
}

TEST_F(ToastLayerTest, ALongMessageWrapsInsteadOfWideningBeyondTheWindow)
{
    layer->setHasContext(true);
    ToastUtil::showSuccess(QString("很长的消息 ").repeated(200));
    QWidget* toast = layer->currentToastWidget();
    ASSERT_NE(toast, nullptr);
    EXPECT_LE(toast->width(), layer->width());
    EXPECT_GE(toast->x(), 0);
    EXPECT_GT(toast->height(), 60) << "wrapped onto several lines";
}

// A waiting toast ("Saving...", "Sending...") never lies over what opens over
// the page at the phone's size: an open sheet's panel, a dialog shown while
// it is up; it stands just above them, and back at its place once they go.
TEST_F(ToastLayerTest, AToastStandsClearOfAnOpenSheetAndAShownDialog)
{
    layer->resize(375, 812);
    layer->setHasContext(true);
    QWidget* page = layer->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(page, nullptr);
    const auto toastRect = [&] {
        QWidget* t = layer->currentToastWidget();
        return t ? QRect(t->pos(), t->size()) : QRect();
    };
    const auto inLayer
        = [&](const QRect& global) { return QRect(layer->mapFromGlobal(global.topLeft()), global.size()); };

    auto* content = new QWidget;
    content->setMinimumHeight(300);
    auto* sheet = new BottomSheet(page, content);
    sheet->open();
    ToastUtil::showInfo(QStringLiteral("Sending..."));
    ASSERT_FALSE(toastRect().isEmpty());
    const QRect panel(
        sheet->mapTo(layer, sheet->contentGeometry().topLeft()), sheet->contentGeometry().size());
    EXPECT_FALSE(toastRect().intersects(panel)) << "over the sheet's panel at " << toastRect().y();
    EXPECT_GE(toastRect().top(), 0);
    sheet->close();
    ASSERT_TRUE(waitUntil([&] { return toastRect().bottom() >= layer->height() - 40; }))
        << "back at the foot";

    ToastUtil::cancelAllToasts();
    ToastUtil::showInfo(QStringLiteral("Saving..."));
    ASSERT_FALSE(toastRect().isEmpty());
    QDialog dialog(layer);
    dialog.setModal(true);
    dialog.setGeometry(QRect(layer->mapToGlobal(QPoint(20, 500)), QSize(335, 300)));
    dialog.show();
    EXPECT_TRUE(waitUntil([&] { return !toastRect().intersects(inLayer(dialog.frameGeometry())); }))
        << "the toast at " << toastRect().y() << " under the dialog from "
        << inLayer(dialog.frameGeometry()).y();
    dialog.hide();
}

}

} // namespace toast_layer_test
