// The serial and CAN terminal pages as a user sees them, without a broker (a
// live-link service that never connected): the dispatch of U4, and the
// receive box against the terminal's text through the bound, its selection,
// copy and line layouts.
#include "bus_terminal_fixture.h"

#include "services/device_frame.h"
#include "support/broker_fixture.h"
#include "support/coro.h"
#include "support/device_client.h"
#include "support/fake_service_fixture.h"
#include "support/simulator_process.h"
#include "translations/app_translations.h"
#include "views/desktop/desktop_page_set.h"
#include "views/desktop/panels/bus_terminal/uart_rs485_panel_desktop_page.h"
#include "widgets/panel/panel_top_bar.h"
#include "widgets/panel/sub_page_stack.h"
#include "widgets/terminal/uart_rs485_settings_page.h"
#include "widgets/toggle_switch.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

namespace bus_terminal_test
{

using namespace paneltest;
using namespace bus_terminal_fixture;
using testsupport::waitUntil;

TEST_F(BusTerminalPage, U4OpensTheSerialTerminalWithoutFunctionSelector)
{
    const PageFactory& row = *DesktopPageSet::resolve(PageKind::LivePanel, QStringLiteral("U4"));
    EXPECT_EQ(row.pageClass, "UartRs485PanelDesktopPage");
    std::unique_ptr<QWidget> page(row.make(busDevice(kU4), PageServices::fromRegistry(), nullptr));
    auto* uart = qobject_cast<UartRs485PanelDesktopPage*>(page.get());
    ASSERT_NE(uart, nullptr);
    page->show();
    EXPECT_FALSE(uart->functionSelector()->isVisible());
    EXPECT_EQ(uart->baudSelector()->currentText(), "9600 bps");

    // The multimeter's serial tab has it, on "UART" whenever it opens.
    UartRs485PanelDesktopPage tab(busDevice(kH5), nullptr, PageServices::fromRegistry());
    tab.show();
    EXPECT_TRUE(tab.functionSelector()->isVisible());
    EXPECT_EQ(tab.functionSelector()->currentText(), "UART");
    // The cloud button opens the serial records over the terminal.
    tab.openCloudData();
    ASSERT_NE(tab.stack()->currentSubPage(), nullptr);
    EXPECT_EQ(tab.stack()->currentSubPage()->objectName(), "CloudSerialDataDesktopPage");
}

TEST_F(BusTerminalPage, ReceiveBoxFollowsTheTextThroughOptionsAndTheBound)
{
    UartRs485PanelDesktopPage page(busDevice(kU4), nullptr, PageServices::fromRegistry());
    page.show();
    UartReceiveView* box = page.receiveView();
    deliver(kU4, serialData("Hi"));
    deliver(kU4, serialData("a\r\nb\rc"));
    ASSERT_TRUE(waitUntil([&] { return !box->hasPending(); }));
    EXPECT_EQ(box->toPlainText(), shown(page.terminal().displayText()));
    EXPECT_EQ(page.rxText(), "8 B");
    const int redraws = box->redraws();
    page.optionSwitch("hex_receive")->click();
    page.optionSwitch("hex_space")->click();
    EXPECT_EQ(box->toPlainText(), "48 69\n61 0d 0a 62 0d 63\n");
    EXPECT_EQ(box->redraws(), redraws + 2);

    // Past the bound the oldest chunks leave the box as they leave the cache,
    // without drawing the rest again.
    page.optionSwitch("hex_receive")->click();
    const int before = box->redraws();
    QByteArray chunk(400, 'x');
    chunk[0] = '\r';
    chunk[1] = '\n';
    for (int i = 0; i < 2700; ++i)
        mqtt->getParameterStream(kU4)->add(serialData(chunk));
    ASSERT_TRUE(waitUntil([&] { return page.terminal().rxCount() == 8 + 2700 * 400; }));
    ASSERT_TRUE(waitUntil([&] { return !box->hasPending(); }));
    EXPECT_EQ(box->redraws(), before);
    EXPECT_LE(page.terminal().cache().bytes(), UartRxCache::kMaxBytes);
    EXPECT_EQ(box->toPlainText(), shown(page.terminal().displayText()));

    page.button("clear_receive")->click();
    EXPECT_TRUE(box->toPlainText().isEmpty());
    EXPECT_EQ(page.rxText(), "0 B");
}

// What the user selected in the box stays selected while chunks arrive at
// its end, and the box keeps showing the newest line.
TEST_F(BusTerminalPage, ReceiveBoxKeepsASelectionWhileDataArrives)
{
    UartRs485PanelDesktopPage page(busDevice(kU4), nullptr, PageServices::fromRegistry());
    page.show();
    UartReceiveView* box = page.receiveView();
    deliver(kU4, serialData("Hello"));
    ASSERT_TRUE(waitUntil([&] { return !box->hasPending(); }));
    box->select(1, 4);
    for (const char* chunk : { "world", "again" })
        deliver(kU4, serialData(chunk));
    ASSERT_TRUE(waitUntil([&] { return !box->hasPending(); }));
    EXPECT_EQ(box->selectedText(), "ell");
    EXPECT_EQ(box->toPlainText(), "Hello\nworld\nagain\n");
    EXPECT_EQ(box->verticalScrollBar()->value(), box->verticalScrollBar()->maximum());
}

// Chunks that arrive within one frame reach the box together at the next
// frame tick, shown as a redraw would show them (line breaks in the data
// included), and chunks the bound pushed out before they were ever shown
// never appear.
TEST_F(BusTerminalPage, ReceiveBoxTakesAFramesChunksAtOneTick)
{
    HandFedReceiveBox fed;
    auto& feed = fed.feed;
    UartTerminal& terminal = fed.terminal;
    UartReceiveView& box = fed.box;
    ASSERT_TRUE(feed);

    const int flushes = box.flushes();
    feed(serialData("one\r"));
    feed(serialData("\ntwo"));
    EXPECT_TRUE(box.toPlainText().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !box.hasPending(); }));
    EXPECT_EQ(box.flushes(), flushes + 1);
    EXPECT_EQ(box.toPlainText(), "one\n\ntwo\n");

    // More than the bound within one frame: the shown chunks and the oldest
    // new ones leave; the box holds what the cache holds, without a redraw.
    const int redraws = box.redraws();
    QByteArray chunk(400, 'y');
    chunk[399] = '\n';
    const int chunks = int(UartRxCache::kMaxBytes / chunk.size()) + 300;
    for (int i = 0; i < chunks; ++i) {
        chunk[0] = char('a' + i % 26);
        feed(serialData(chunk));
    }
    ASSERT_TRUE(waitUntil([&] { return !box.hasPending(); }));
    EXPECT_EQ(box.flushes(), flushes + 2);
    EXPECT_EQ(box.redraws(), redraws);
    EXPECT_LE(terminal.cache().bytes(), UartRxCache::kMaxBytes);
    EXPECT_EQ(box.toPlainText(), shown(terminal.displayText()));
    EXPECT_EQ(box.verticalScrollBar()->value(), box.verticalScrollBar()->maximum());
}

// At the bound each frame cuts the oldest lines and appends the new ones:
// the box then shows what a full repaint draws, scrolled to the newest line.
TEST_F(BusTerminalPage, ReceiveBoxAtTheBoundShowsWhatAFullRepaintShows)
{
    HandFedReceiveBox fed;
    auto& feed = fed.feed;
    UartTerminal& terminal = fed.terminal;
    UartReceiveView& box = fed.box;
    ASSERT_TRUE(feed);
    QByteArray line(120, '.');
    int next = 0;
    auto send = [&](int chunks) {
        for (int i = 0; i < chunks; ++i, ++next) {
            const QByteArray n = QByteArray::number(next);
            line.replace(0, n.size(), n);
            feed(serialData(line));
        }
        box.flush();
    };
    send(int(UartRxCache::kMaxBytes / line.size()) + 10);
    for (int chunks : { 1, 3, 1 }) {
        SCOPED_TRACE(chunks);
        const QImage before = shownPixels(box.viewport());
        send(chunks);
        const QImage after = shownPixels(box.viewport());
        EXPECT_NE(after, before);
        box.viewport()->repaint();
        EXPECT_TRUE(after == shownPixels(box.viewport()));
        EXPECT_EQ(box.verticalScrollBar()->value(), box.verticalScrollBar()->maximum());
        const int bottom = box.lineAt(QPoint(2, box.viewport()->height() - 4));
        EXPECT_GE(bottom, box.lineCount() - 2);
        EXPECT_TRUE(box.lineText(box.lineCount() - 2).startsWith(QString::number(next - 1)));
    }
    EXPECT_EQ(box.toPlainText(), shown(terminal.displayText()));
}

// At the bound a frame of short chunks cuts more rows than it brings (a long
// wrapped line goes for each short one) and a frame of long ones the other
// way: in either display mode the box keeps what the cache keeps and shows
// what a full repaint draws, at the newest line.
TEST_F(BusTerminalPage, ReceiveBoxAtTheBoundFollowsFramesOfUnevenHeight)
{
    for (const bool hex : { false, true }) {
        SCOPED_TRACE(hex ? "hex" : "text");
        HandFedReceiveBox fed;
        ASSERT_TRUE(fed.feed);
        fed.terminal.setHexReceive(hex);
        UartReceiveView& box = fed.box;
        int next = 0;
        auto send = [&](int chunks, int size) {
            for (int i = 0; i < chunks; ++i, ++next) {
                QByteArray line(size, 'w');
                const QByteArray n = QByteArray::number(next);
                line.replace(0, n.size(), n);
                line.append('\n');
                fed.feed(serialData(line));
            }
            box.flush();
        };
        send(int(UartRxCache::kMaxBytes / 300) + 10, 299);
        struct Frame {
            int chunks;
            int size;
        };
        for (const Frame f : { Frame { 1, 9 }, Frame { 4, 9 }, Frame { 1, 299 }, Frame { 3, 599 } }) {
            SCOPED_TRACE(f.size);
            send(f.chunks, f.size);
            const QImage after = shownPixels(box.viewport());
            box.viewport()->repaint();
            EXPECT_TRUE(after == shownPixels(box.viewport()));
            EXPECT_EQ(box.verticalScrollBar()->value(), box.verticalScrollBar()->maximum());
            EXPECT_EQ(box.toPlainText(), shown(fed.terminal.displayText()));
            EXPECT_LE(fed.terminal.cache().bytes(), UartRxCache::kMaxBytes);
        }
    }
}

// The mouse selects across lines and the copy key puts the selection on the
// clipboard, each line break a line feed; select-all takes every line. A cut
// at the bound that takes the selected lines leaves nothing selected, and the
// new lines are laid out once each: a paint draws them without laying them
// out again.
TEST_F(BusTerminalPage, ReceiveBoxSelectsCopiesAndLaysOutEachLineOnce)
{
    HandFedReceiveBox fed;
    auto& feed = fed.feed;
    UartTerminal& terminal = fed.terminal;
    UartReceiveView& box = fed.box;
    ASSERT_TRUE(feed);
    box.setFocus();
    feed(serialData("alpha beta"));
    feed(serialData("gamma"));
    box.flush();
    ASSERT_EQ(box.toPlainText(), "alpha beta\ngamma\n");

    // From the middle of "al|pha" to "gam|ma" (a monospace face: columns by width).
    const QFontMetrics fm(box.font());
    const int column = fm.horizontalAdvance(QLatin1Char('m'));
    const QPoint from(4 + 2 * column + column / 4, 4 + fm.lineSpacing() / 2);
    const QPoint to(4 + 3 * column + column / 4, 4 + fm.lineSpacing() + fm.lineSpacing() / 2);
    QTest::mousePress(box.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(box.viewport(), to);
    QTest::mouseRelease(box.viewport(), Qt::LeftButton, {}, to);
    EXPECT_EQ(box.selectedText(), "pha beta\ngam");
    QApplication::clipboard()->clear();
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "pha beta\ngam");
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "alpha beta\ngamma\n");

    // At the bound the selected lines leave with their chunks.
    box.select(2, 14);
    ASSERT_EQ(box.selectedText(), "pha beta\ngam");
    QByteArray line(120, '.');
    const int chunks = int(UartRxCache::kMaxBytes / line.size()) + 10;
    for (int i = 0; i < chunks; ++i)
        feed(serialData(line));
    box.flush();
    EXPECT_FALSE(box.toPlainText().contains(QStringLiteral("gamma")));
    EXPECT_FALSE(box.hasSelection());
    EXPECT_TRUE(box.selectedText().isEmpty());
    EXPECT_EQ(box.toPlainText(), shown(terminal.displayText()));

    const qint64 laidOut = box.layouts();
    for (int i = 0; i < 3; ++i)
        feed(serialData(line));
    box.flush();
    box.viewport()->repaint();
    EXPECT_EQ(box.layouts(), laidOut + 3);
    EXPECT_EQ(box.verticalScrollBar()->value(), box.verticalScrollBar()->maximum());
}

// Data of line breaks alone, more than the bound in one frame: every kept
// break is a line of the box, and the box never holds the layouts of more
// than a few hundred lines, not one per line until the tick ends.
TEST_F(BusTerminalPage, ReceiveBoxKeepsAFewLayoutsWhateverItsLines)
{
    HandFedReceiveBox fed;
    ASSERT_TRUE(fed.feed);
    const QByteArray breaks = QByteArray("\r\n").repeated(512);
    const int chunks = int(UartRxCache::kMaxBytes / breaks.size()) + 4;
    for (int i = 0; i < chunks; ++i)
        fed.feed(serialData(breaks));
    fed.box.flush();
    EXPECT_EQ(fed.box.toPlainText(), shown(fed.terminal.displayText()));
    EXPECT_GT(fed.box.lineCount(), 500000);
    EXPECT_LE(fed.box.mostLayoutsKept(), 2000);
    EXPECT_EQ(fed.box.verticalScrollBar()->value(), fed.box.verticalScrollBar()->maximum());
}

} // namespace bus_terminal_test
