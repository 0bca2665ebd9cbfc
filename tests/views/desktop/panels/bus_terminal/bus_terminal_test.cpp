// The serial and CAN terminal pages as a user sees them. Without a broker
// (a live-link service that never connected): the receive box against the
// terminal's text through the bound, the dispatch of U4, the CAN page's table
// and guard, and sends that cannot leave. Against the simulator on a real
// broker: echo and the device's counters on both terminals, the settings
// page's four parameter commands.
#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/terminal/can_terminal.h"
#include "controllers/terminal/uart_terminal.h"
#include "platform/registry.h"
#include "services/device_frame.h"
#include "services/mqtt_message_service.h"
#include "support/app_look.h"
#include "support/broker_fixture.h"
#include "support/coro.h"
#include "support/device_client.h"
#include "support/event_count.h"
#include "support/fake_service_fixture.h"
#include "support/offline_test.h"
#include "support/simulator_process.h"
#include "translations/app_translations.h"
#include "utils/terminal_codec.h"
#include "views/desktop/desktop_page_set.h"
#include "views/desktop/panels/bus_terminal/can_panel_desktop_page.h"
#include "views/desktop/panels/bus_terminal/uart_rs485_panel_desktop_page.h"
#include "widgets/frame_coalescer.h"
#include "widgets/page_app_bar.h"
#include "widgets/panel/panel_top_bar.h"
#include "widgets/panel/sub_page_stack.h"
#include "widgets/terminal/can_frame_table_model.h"
#include "widgets/terminal/can_frame_table_view.h"
#include "widgets/terminal/can_settings_page.h"
#include "widgets/terminal/counter_label.h"
#include "widgets/terminal/send_list_dialog.h"
#include "widgets/terminal/uart_receive_view.h"
#include "widgets/terminal/uart_rs485_settings_page.h"
#include "widgets/toggle_switch.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace bus_terminal_test
{

using namespace paneltest;
using testsupport::runTask;
using testsupport::waitUntil;

namespace
{

const QString kU4 = QStringLiteral("U4A1000001");
const QString kH5 = QStringLiteral("H5A1000001");

DeviceModel busDevice(const QString& id, bool shared = false)
{
    DeviceModel d(id, QStringLiteral("Bench ") + id.left(2), id.left(2));
    d.isShared = shared;
    return d;
}

// A serial terminal whose data the test hands over itself, and its receive
// box, 600 x 300 on screen.
struct HandFedReceiveBox {
    std::function<void(const QVariantMap&)> feed;
    UartTerminal terminal { busDevice(kU4),
        { [this](const QString&, std::function<void(const QVariantMap&)> fn) {
             feed = std::move(fn);
             return Subscription([this] { feed = nullptr; });
         },
            [](const QString&, int, const QList<int>&) { return true; } } };
    UartReceiveView box { (terminal.start(), terminal) };

    HandFedReceiveBox()
    {
        box.resize(600, 300);
        box.show();
    }
};

// A widget as the window's backing store holds it once pending paints are
// done: what the screen shows, moved pixels included.
QImage shownPixels(QWidget* w)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QWidget* window = w->window();
    const QPoint at = w->mapTo(window, QPoint(0, 0));
    return window->screen()->grabWindow(window->winId(), at.x(), at.y(), w->width(), w->height()).toImage();
}

// A terminal page shown at 1200 x 800, and the counter of its received count
// (null where it has none).
CounterLabel* shownRxCounter(QWidget* page, bool serial)
{
    page->resize(1200, 800);
    page->show();
    auto* label
        = page->findChild<QLabel*>(serial ? QStringLiteral("rx_count") : QStringLiteral("canCounters"));
    return label ? qobject_cast<CounterLabel*>(label->parentWidget()) : nullptr;
}

// The pages with a live-link service that has no broker: parameter messages
// are put on its streams by hand, and no command leaves.
class BusTerminalPage : public testsupport::OfflineTest
{
protected:
    void SetUp() override
    {
        OfflineTest::SetUp();
        mqtt = Registry::instance().put(std::make_unique<MqttMessageService>());
    }

    void deliver(const QString& id, const QVariantMap& message)
    {
        int seen = 0;
        Subscription s = mqtt->getParameterStream(id)->listen([&](const QVariantMap&) { ++seen; });
        mqtt->getParameterStream(id)->add(message);
        ASSERT_TRUE(waitUntil([&] { return seen > 0; }));
    }
    // The receive text as the box holds it: each line break (CR, LF, CR LF)
    // one paragraph.
    static QString shown(QString text)
    {
        return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
            .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    static QVariantMap serialData(const QByteArray& bytes)
    {
        QVariantList data;
        for (char b : bytes)
            data << int(quint8(b));
        return { { "type", "serialRxData" }, { "data", data } };
    }

    MqttMessageService* mqtt = nullptr;
};

}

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

TEST_F(BusTerminalPage, SendsThatCannotLeaveShowWhyAndCountNothing)
{
    UartRs485PanelDesktopPage uart(busDevice(kU4), nullptr, PageServices::fromRegistry());
    uart.show();
    uart.sendField()->setPlainText(QStringLiteral("hello"));
    uart.button("send_now")->click();
    EXPECT_TRUE(toasts.texts().contains("Send failed: Not connected"));
    EXPECT_EQ(uart.txText(), "0 B");
    EXPECT_TRUE(uart.terminal().historyList().items().isEmpty());

    CanPanelDesktopPage can(busDevice(kH5), nullptr, PageServices::fromRegistry());
    can.show();
    toasts.toasts.clear();
    can.button("send_now")->click();
    EXPECT_EQ(toasts.texts(), QStringList { "Send failed: Not connected" });
    EXPECT_TRUE(can.countersText().contains("Sent: 0 frames")) << can.countersText().toStdString();
    EXPECT_EQ(can.frameModel()->rowCount(), 0);
}

TEST_F(BusTerminalPage, CanPageTableFilterAndGuard)
{
    CanPanelDesktopPage page(busDevice(kH5), nullptr, PageServices::fromRegistry());
    page.show();
    EXPECT_EQ(page.field("frameId")->text(), "000000AA");
    EXPECT_EQ(page.field("filterId")->text(), "000000CC");
    deliver(kH5,
        { { "type", "canParams" }, { "baudRate", 13 }, { "filterId", 0x7E8 }, { "maskId", 0x7FF },
            { "filterEnabled", true } });
    EXPECT_EQ(page.field("filterId")->text(), "000007E8");
    EXPECT_EQ(page.field("maskId")->text(), "000007FF");
    EXPECT_TRUE(page.filterSwitch()->isChecked());
    EXPECT_FALSE(page.field("filterId")->isEnabled());
    EXPECT_EQ(page.baudSelector()->currentText(), "1M");

    // A burst reaches the table as one change per frame tick; newest on top.
    for (int i = 0; i < 520; ++i)
        mqtt->getParameterStream(kH5)->add(
            { { "type", "canRxData" }, { "frameId", i }, { "data", QVariantList { i & 0xFF } } });
    ASSERT_TRUE(waitUntil([&] { return page.terminal().rxCount() == 520; }));
    page.frameModel()->flush();
    EXPECT_EQ(page.frameModel()->rowCount(), 500);
    EXPECT_EQ(page.frameModel()->index(0, 3).data().toString(), TerminalCodec::canIdText(519));
    EXPECT_EQ(page.frameModel()->index(499, 3).data().toString(), TerminalCodec::canIdText(20));
    EXPECT_EQ(page.frameModel()->headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(), "Data");
    page.copyRow(0);
    EXPECT_TRUE(toasts.texts().contains(tr_("copied_to_clipboard")));

    page.button("toggle_filter")->click();
    EXPECT_FALSE(page.filterRow()->isVisible());
    EXPECT_TRUE(page.button("toggle_filter")->text().contains("Show Filter"));

    // A view-only share: the switch and the rate stay, the warning shows.
    CanPanelDesktopPage shared(busDevice(kH5, true), nullptr, PageServices::fromRegistry());
    shared.show();
    toasts.toasts.clear();
    shared.filterSwitch()->click();
    EXPECT_FALSE(shared.filterSwitch()->isChecked());
    shared.baudSelector()->setCurrentIndex(9);
    emit shared.baudSelector()->activated(9);
    EXPECT_EQ(shared.baudSelector()->currentText(), "100k");
    EXPECT_EQ(toasts.texts(),
        QStringList(2,
            QStringLiteral("Shared device permissions are not controllable, this operation is not allowed")));
    shared.openOtherSettings();
    auto* settings = qobject_cast<CanSettingsPage*>(shared.stack()->currentSubPage());
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->controlDenied());
}

// At its bound the list moves the rows on screen and paints only the new
// ones: what the window then shows is what a full repaint draws (rows,
// stripes, grid), whatever the number of new rows; scrolled down, it draws
// the usual way.
TEST_F(BusTerminalPage, CanListAtItsBoundShowsWhatAFullRepaintShows)
{
    CanPanelDesktopPage page(busDevice(kH5), nullptr, PageServices::fromRegistry());
    page.resize(1200, 800);
    page.show();
    auto* view = qobject_cast<CanFrameTableView*>(page.frameTable());
    ASSERT_NE(view, nullptr);
    int next = 0;
    auto burst = [&](int frames) {
        const qint64 target = page.terminal().rxCount() + frames;
        for (int i = 0; i < frames; ++i, ++next)
            mqtt->getParameterStream(kH5)->add(
                { { "type", "canRxData" }, { "frameId", next }, { "data", QVariantList { next & 0xFF } } });
        ASSERT_TRUE(waitUntil([&] { return page.terminal().rxCount() == target; }));
        page.frameModel()->flush();
    };
    auto onScreen = [&] { return shownPixels(view->viewport()); };
    burst(500);
    ASSERT_EQ(page.frameModel()->rowCount(), 500);

    struct Case {
        const char* what;
        int scrolledTo;
        int frames;
        bool moved;
    };
    for (const Case& c : { Case { "three new rows", 0, 3, true }, Case { "one new row", 0, 1, true },
             Case { "scrolled down", 10, 2, false } }) {
        SCOPED_TRACE(c.what);
        view->verticalScrollBar()->setValue(c.scrolledTo);
        const QImage before = onScreen();
        const qint64 moved = view->movedShifts();
        burst(c.frames);
        const QImage shifted = onScreen();
        if (c.moved)
            EXPECT_GT(view->movedShifts(), moved);
        else
            EXPECT_EQ(view->movedShifts(), moved);
        EXPECT_NE(shifted, before);
        view->viewport()->repaint();
        EXPECT_TRUE(shifted == onScreen());
        EXPECT_EQ(page.frameModel()->index(0, 3).data().toString(), TerminalCodec::canIdText(next - 1));
    }
}

// A new count repaints the counter alone, not the card or bar beneath it,
// and its pixels are those of a see-through label on them, in both themes.
TEST_F(BusTerminalPage, CountersRepaintAloneWithTheLookOfASeeThroughLabel)
{
    struct Case {
        const char* page;
        bool dark;
    };
    for (const Case& c :
        { Case { "serial", false }, Case { "serial", true }, Case { "can", false }, Case { "can", true } }) {
        SCOPED_TRACE(std::string(c.page) + (c.dark ? " dark" : " light"));
        const testsupport::ThemedLook look(c.dark);
        const bool serial = std::string(c.page) == "serial";
        std::unique_ptr<QWidget> page;
        std::function<void()> newCount;
        if (serial) {
            auto* p = new UartRs485PanelDesktopPage(busDevice(kU4), nullptr, PageServices::fromRegistry());
            page.reset(p);
            newCount = [this, p] {
                const qint64 target = p->terminal().rxCount() + 3;
                deliver(kU4, serialData("ab\n"));
                ASSERT_TRUE(waitUntil([&] { return p->terminal().rxCount() == target; }));
            };
        } else {
            auto* p = new CanPanelDesktopPage(busDevice(kH5), nullptr, PageServices::fromRegistry());
            page.reset(p);
            newCount = [this, p] {
                const qint64 target = p->terminal().rxCount() + 1;
                deliver(kH5, { { "type", "canRxData" }, { "frameId", 7 }, { "data", QVariantList { 1 } } });
                ASSERT_TRUE(waitUntil([&] { return p->terminal().rxCount() == target; }));
            };
        }
        CounterLabel* counter = shownRxCounter(page.get(), serial);
        ASSERT_NE(counter, nullptr);
        QLabel* label = counter->label();
        ASSERT_TRUE(counter->backdrop().isValid());
        shownPixels(page.get());
        const testsupport::EventCount beneath(counter->parentWidget(), QEvent::Paint);
        const testsupport::EventCount own(label, QEvent::Paint);
        for (int i = 0; i < 2; ++i) {
            const QString before = counter->text();
            newCount();
            FrameCoalescer::shared().flush();
            EXPECT_NE(counter->text(), before);
            shownPixels(page.get());
        }
        EXPECT_GE(own.count, 2);
        EXPECT_EQ(beneath.count, 0) << "the widgets beneath were painted again";
        const QColor backdrop = counter->backdrop();
        // As it stands, then with a look of another background: what lies
        // beneath the text follows the new look.
        for (const char* sheet : { "", "background: rgba(255,0,0,60); border-radius: 5px;" }) {
            SCOPED_TRACE(sheet);
            if (*sheet)
                label->setStyleSheet(label->styleSheet() + QString::fromLatin1(sheet));
            shownPixels(page.get());
            const QRect at(counter->mapTo(page.get(), QPoint(0, 0)), counter->size());
            page->repaint();
            const QImage opaque = shownPixels(page.get()).copy(at);
            counter->setBackdrop(QColor());
            page->repaint();
            EXPECT_TRUE(opaque == shownPixels(page.get()).copy(at))
                << "it looks other than a see-through label";
            counter->setBackdrop(backdrop);
            shownPixels(page.get());
        }
    }
}

// A theme chosen while a page is open: its counters take their card's colour
// in the new theme, and the old one back again.
TEST_F(BusTerminalPage, CountersTakeTheirCardsColourInEachTheme)
{
    const testsupport::ThemedLook light(false);
    const QColor lightCard = AppThemeExtension::current().cardBackgroundColor;
    for (const char* which : { "serial", "can" }) {
        SCOPED_TRACE(which);
        const bool serial = std::string(which) == "serial";
        std::unique_ptr<QWidget> page;
        if (serial)
            page.reset(new UartRs485PanelDesktopPage(busDevice(kU4), nullptr, PageServices::fromRegistry()));
        else
            page.reset(new CanPanelDesktopPage(busDevice(kH5), nullptr, PageServices::fromRegistry()));
        CounterLabel* counter = shownRxCounter(page.get(), serial);
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(counter->backdrop(), lightCard);
        {
            const testsupport::ThemedLook dark(true);
            const QColor darkCard = AppThemeExtension::current().cardBackgroundColor;
            ASSERT_NE(darkCard, lightCard);
            EXPECT_EQ(counter->backdrop(), darkCard);
        }
        const testsupport::ThemedLook back(false);
        EXPECT_EQ(counter->backdrop(), lightCard);
    }
}

// Shifts that come faster than paints: each moves the rows on screen, the
// earlier shifts' unpainted rows with them, and one paint then shows what a
// full repaint shows.
TEST_F(BusTerminalPage, CanListShiftsTwiceBeforeAPaintAndShowsTheSame)
{
    std::function<void(const QVariantMap&)> feed;
    CanTerminal terminal(busDevice(kH5),
        { [&](const QString&, std::function<void(const QVariantMap&)> fn) {
             feed = std::move(fn);
             return Subscription([&] { feed = nullptr; });
         },
            [](const QString&, int, const QList<int>&) { return true; } });
    terminal.start();
    ASSERT_TRUE(feed);
    CanFrameTableModel model(terminal);
    CanFrameTableView view;
    view.setModel(&model);
    view.verticalHeader()->hide();
    view.verticalHeader()->setDefaultSectionSize(24);
    view.resize(500, 400);
    view.show();
    int next = 0;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i, ++next)
            feed({ { "type", "canRxData" }, { "frameId", next }, { "data", QVariantList { next & 0xFF } } });
        model.flush();
    };
    frames(500);
    shownPixels(view.viewport());
    const qint64 moved = view.movedShifts();
    frames(3);
    frames(1);
    EXPECT_EQ(view.movedShifts(), moved + 2);
    const QImage shifted = shownPixels(view.viewport());
    view.viewport()->repaint();
    EXPECT_TRUE(shifted == shownPixels(view.viewport()));
    EXPECT_EQ(model.index(0, 3).data().toString(), TerminalCodec::canIdText(next - 1));
}

TEST_F(BusTerminalPage, CanListKeepsItsDataColumnInViewAtEveryWindowWidth)
{
    const testsupport::AppLook look;
    // On the window's page area, as the navigator places it.
    QWidget window;
    auto* page_ = new CanPanelDesktopPage(busDevice(kH5), &window, PageServices::fromRegistry());
    CanPanelDesktopPage& page = *page_;
    // The frames come in while the list is shown.
    window.resize(800, 760);
    page.setGeometry(0, 0, 800, 760);
    window.show();
    QCoreApplication::processEvents();
    for (int i = 0; i < 3; ++i)
        mqtt->getParameterStream(kH5)->add(
            { { "type", "canRxData" }, { "frameId", 0x1ABC + i }, { "frameFormat", 1 },
                { "data", QVariantList { 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88 } } });
    ASSERT_TRUE(waitUntil([&] { return page.terminal().rxCount() == 3; }));
    page.frameModel()->flush();
    auto* table = page.findChild<QTableView*>(QStringLiteral("frameTable"));
    ASSERT_NE(table, nullptr);
    const QAbstractItemView* cells = table; // what a column's cells need
    // The page below the title bar of the smallest and of the usual window.
    for (const QSize size : { QSize(800, 760), QSize(1200, 760) }) {
        SCOPED_TRACE(size.width());
        window.resize(size);
        page.setGeometry(QRect(QPoint(0, 0), size));
        window.show();
        QCoreApplication::processEvents();
        const QHeaderView* h = table->horizontalHeader();
        const int width = table->viewport()->width();
        EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
        EXPECT_LE(h->sectionViewportPosition(4) + h->sectionSize(4), width) << "the data column ends in view";
        EXPECT_GE(h->sectionSize(4), 60) << "and shows some of the data";
        for (int c : { 0, 1, 3 })
            EXPECT_GE(h->sectionSize(c), cells->sizeHintForColumn(c)) << "column " << c << " whole";
    }
    // With room, the data reads whole.
    EXPECT_GE(table->horizontalHeader()->sectionSize(4), cells->sizeHintForColumn(4));
}

// The terminals' top bar and their settings page's bar run from edge to edge
// of the page, as on every live panel of the measuring template.
TEST_F(BusTerminalPage, TheTopBarAndTheSettingsBarSpanThePage)
{
    CanPanelDesktopPage can(busDevice(kH5), nullptr, PageServices::fromRegistry());
    UartRs485PanelDesktopPage uart(busDevice(kU4), nullptr, PageServices::fromRegistry());
    const struct {
        QWidget* page;
        QWidget* topBar;
        SubPageStack* stack;
        std::function<void()> openSettings;
    } cases[] = {
        { &can, can.topBar(), can.stack(), [&] { can.openOtherSettings(); } },
        { &uart, uart.topBar(), uart.stack(), [&] { uart.openOtherSettings(); } },
    };
    auto spans = [](const QWidget* bar, const QWidget* page) {
        return QRect(bar->mapTo(page, QPoint(0, 0)), bar->size())
            == QRect(0, 0, page->width(), bar->height());
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page->objectName().toStdString());
        c.page->resize(1000, 700);
        c.page->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(spans(c.topBar, c.page));
        c.openSettings();
        QWidget* settings = c.stack->currentSubPage();
        ASSERT_NE(settings, nullptr);
        QCoreApplication::processEvents();
        auto* bar = settings->findChild<PageAppBar*>();
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(spans(bar, c.page));
    }
}

TEST_F(BusTerminalPage, SendListDialogSendsAddsAndDeletes)
{
    CanPanelDesktopPage page(busDevice(kH5), nullptr, PageServices::fromRegistry());
    page.show();
    SendListDialog* dialog = page.showSendListDialog();
    EXPECT_EQ(dialog->rowTexts(false).size(), 2);
    EXPECT_TRUE(dialog->rowTexts(true).isEmpty());
    // "add_common" takes the fields as they stand; twice is one entry.
    page.field("frameId")->setText(QStringLiteral("7ff"));
    page.field("data")->setText(QStringLiteral("abc"));
    dialog->findChild<QPushButton*>("addCommon")->click();
    dialog->findChild<QPushButton*>("addCommon")->click();
    EXPECT_EQ(dialog->rowTexts(false).last(), "ID: 000007FF\nData: AB C");
    EXPECT_TRUE(toasts.texts().contains("Record already exists"));
    EXPECT_EQ(storage.storage().preferences()->value("can_common_list_H5A1000001").toStringList().size(), 3);
    page.terminal().commonList().removeAt(2);
    EXPECT_EQ(dialog->rowTexts(false).size(), 2);
    dialog->activateRow(false, 0);
    EXPECT_EQ(page.field("frameId")->text(), "00000011");
    EXPECT_EQ(page.field("data")->text(), "354587895A1B25DE");
}

} // namespace bus_terminal_test
