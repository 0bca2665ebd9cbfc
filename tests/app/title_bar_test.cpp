/*
 * Drives the custom title bar with synthetic mouse, hover and style events and checks the window
 * commands, colours and hover flags that result. Commands go through WindowManagerWrapper to a
 * recording backend, so no real window is moved or closed. The fixture installs that backend
 * before building the frame and removes it after deleting the frame.
 */
#include "widgets/desktop_title_bar_frame.h"

#include "platform/window_manager_wrapper.h"
#include "support/coro.h"
#include "widgets/app_theme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QTest>

namespace title_bar_test
{

namespace
{

// Logs each command in call order and keeps just enough state for maximise and restore to
// alternate. isMaximized is a query and leaves no entry, so expected lists hold commands alone.
struct RecordingWindow : WindowManagerWrapper::Backend {
    QStringList calls;
    bool maximized = false;
    void apply(const WindowOptions&) override { calls << "apply"; }
    void show() override { calls << "show"; }
    void focus() override { calls << "focus"; }
    void startDragging() override { calls << "startDragging"; }
    void minimize() override { calls << "minimize"; }
    void maximize() override
    {
        calls << "maximize";
        maximized = true;
    }
    void restore() override
    {
        calls << "restore";
        maximized = false;
    }
    bool isMaximized() const override { return maximized; }
    void close() override { calls << "close"; }
};

class TitleBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WindowManagerWrapper::setBackend(&window);
        frame = new DesktopTitleBarFrame(new QWidget());
        frame->resize(1200, 800);
        frame->show();
    }
    void TearDown() override
    {
        // The frame goes first, while its backend is still installed. The theme is reset because
        // it is static and a test here switches it to dark.
        delete frame;
        WindowManagerWrapper::setBackend(nullptr);
        AppTheme::setCurrentDark(false);
    }
    // sendEvent delivers at once, so the checks after it need no event loop and no real pointer
    // movement.
    void hover(WindowButton* b, bool in)
    {
        if (in) {
            QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QApplication::sendEvent(b, &e);
        } else {
            QEvent e(QEvent::Leave);
            QApplication::sendEvent(b, &e);
        }
    }
    RecordingWindow window;
    DesktopTitleBarFrame* frame = nullptr;
};

TEST_F(TitleBarTest, BarIsFortyPixelsWithBrand)
{
    EXPECT_EQ(frame->bar()->height(), 40);
    EXPECT_EQ(frame->minimizeButton()->size(), QSize(40, 32));
}

TEST_F(TitleBarTest, ButtonsMinimiseToggleMaximiseAndClose)
{
    QTest::mouseClick(frame->minimizeButton(), Qt::LeftButton);
    QTest::mouseClick(frame->maximizeButton(), Qt::LeftButton);
    QTest::mouseClick(frame->maximizeButton(), Qt::LeftButton);
    QTest::mouseClick(frame->closeButton(), Qt::LeftButton);
    // The same button gives two commands: the first click finds the window not maximised, the
    // second finds the flag set by the first.
    EXPECT_EQ(window.calls, (QStringList { "minimize", "maximize", "restore", "close" }));
}

TEST_F(TitleBarTest, DoubleClickOnTheBarTogglesMaximiseAndPressDrags)
{
    QTest::mouseDClick(frame->bar(), Qt::LeftButton, {}, QPoint(400, 20));
    EXPECT_TRUE(window.maximized);
    QTest::mouseDClick(frame->bar(), Qt::LeftButton, {}, QPoint(400, 20));
    EXPECT_FALSE(window.maximized);
    // A simulated double click contains presses too, which may be logged as drags. The steps above
    // therefore check the flag, and the log is emptied before the single press.
    window.calls.clear();
    QTest::mousePress(frame->bar(), Qt::LeftButton, {}, QPoint(300, 20));
    EXPECT_EQ(window.calls, QStringList { "startDragging" });
}

TEST_F(TitleBarTest, CloseTurnsRedWithWhiteCrossOnlyWhileHovered)
{
    auto* close = frame->closeButton();
    auto* min = frame->minimizeButton();
    EXPECT_EQ(close->targetBackground().alpha(), 0);
    hover(close, true);
    EXPECT_TRUE(frame->hoverState(2));
    EXPECT_EQ(close->targetBackground().rgba(), 0xFFF44336u);
    EXPECT_EQ(close->iconColor(), QColor(Qt::white));
    hover(close, false);
    EXPECT_FALSE(frame->hoverState(2));
    EXPECT_EQ(close->iconColor(), AppThemeExtension::current().textColor);

    hover(min, true);
    QColor tint = AppThemeExtension::light().textColor;
    // QColor stores 16 bits per channel and compares them exactly, so 0.1 does not equal an 8-bit
    // alpha such as 26 of 255.
    tint.setAlphaF(0.1);
    EXPECT_EQ(min->targetBackground(), tint);
    EXPECT_EQ(min->iconColor(), AppThemeExtension::light().textColor);
}

TEST_F(TitleBarTest, ThemeSwitchRecoloursTheBarAndButtons)
{
    AppTheme::setCurrentDark(true);
    // The frame was built under the light theme, so the checks pass only if its colours are taken
    // afresh by the time this event has been handled.
    QEvent e(QEvent::StyleChange);
    QApplication::sendEvent(frame, &e);
    EXPECT_TRUE(frame->bar()->styleSheet().contains(cssColor(AppTheme::darkTheme().scaffoldBackground)));
    EXPECT_EQ(frame->minimizeButton()->iconColor(), AppThemeExtension::dark().textColor);
}

}

} // namespace title_bar_test
