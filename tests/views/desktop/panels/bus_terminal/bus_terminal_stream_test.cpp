// The serial pages under a fast stream of long chunks. Hand-fed, a burst of
// chunks within one frame costs the receive box no more than the terminal's
// 1 MiB bound, however long the burst. Through the live link's frame dispatch
// (the broker client's batches, with the event loop turning between them) the
// U4's page and the H5's serial tab count every byte, show what the cache
// holds, and have nothing left to do once the device's next report is shown.
#include "controllers/terminal/uart_terminal.h"
#include "platform/registry.h"
#include "services/device_frame.h"
#include "services/mqtt_message_service.h"
#include "support/coro.h"
#include "support/offline_test.h"
#include "views/desktop/panels/bus_terminal/uart_rs485_panel_desktop_page.h"
#include "views/desktop/panels/multimeter/multimeter_colorscreen_panel_desktop_page.h"
#include "widgets/frame_coalescer.h"
#include "widgets/terminal/uart_receive_view.h"

#include <QCoreApplication>
#include <QScreen>
#include <QScrollBar>

#include <gtest/gtest.h>
#include <malloc.h>

#include <memory>
#include <string>
#include <vector>

namespace bus_terminal_stream_test
{

using testsupport::waitUntil;

namespace
{

// Bytes the heap hands out now (small blocks and mapped large ones).
qint64 heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
}

// The receive text as the box holds it: each line break one line.
QString shown(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

QVariantMap serialData(const QByteArray& bytes)
{
    QVariantList data;
    data.reserve(bytes.size());
    for (char b : bytes)
        data << int(quint8(b));
    return { { "type", "serialRxData" }, { "data", data } };
}

// A serial terminal fed by hand and its receive box, 600 x 300 on screen.
struct FedBox {
    std::function<void(const QVariantMap&)> feed;
    UartTerminal terminal { DeviceModel(
                                QStringLiteral("U4A1000001"), QStringLiteral("U4"), QStringLiteral("U4")),
        { [this](const QString&, std::function<void(const QVariantMap&)> fn) {
             feed = std::move(fn);
             return Subscription([this] { feed = nullptr; });
         },
            [](const QString&, int, const QList<int>&) { return true; } } };
    UartReceiveView box { (terminal.start(), terminal) };

    FedBox()
    {
        box.resize(600, 300);
        box.show();
    }
    void send(const QVariantMap& message, int times)
    {
        for (int i = 0; i < times; ++i)
            feed(message);
    }
};

// What the screen shows of a widget once pending paints are done.
QImage shownPixels(QWidget* w)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QWidget* window = w->window();
    const QPoint at = w->mapTo(window, QPoint(0, 0));
    return window->screen()->grabWindow(window->winId(), at.x(), at.y(), w->width(), w->height()).toImage();
}

QVariantMap longLine(int n)
{
    QByteArray text(1024, Qt::Uninitialized);
    for (int i = 0; i < text.size(); ++i)
        text[i] = i % 9 == 8 ? ' ' : char('a' + (n + i) % 26);
    return serialData(text);
}

class BusTerminalStream : public testsupport::OfflineTest
{
protected:
    void SetUp() override
    {
        OfflineTest::SetUp();
        mqtt = Registry::instance().put(std::make_unique<MqttMessageService>());
    }

    MqttMessageService* mqtt = nullptr;
};

}

// 20 MB in 20,000 chunks of 1 KiB within one frame: until the tick the box
// holds nothing for them beyond the terminal's bounded cache, and at the tick
// it shows the newest 1 MiB as a full redraw would. The counter counts all.
TEST_F(BusTerminalStream, ABurstCostsTheReceiveBoxNoMoreThanTheBound)
{
    std::function<void(const QVariantMap&)> feed;
    UartTerminal terminal(
        DeviceModel(QStringLiteral("U4A1000001"), QStringLiteral("U4"), QStringLiteral("U4")),
        { [&feed](const QString&, std::function<void(const QVariantMap&)> fn) {
             feed = std::move(fn);
             return Subscription([&feed] { feed = nullptr; });
         },
            [](const QString&, int, const QList<int>&) { return true; } });
    terminal.start();
    UartReceiveView box(terminal);
    box.resize(600, 300);
    box.show();
    ASSERT_TRUE(feed);
    const QByteArray chunk(1024, 'k');
    const QVariantMap message = serialData(chunk);
    const int chunks = 20000;
    const qint64 before = heapInUse();
    for (int i = 0; i < chunks; ++i)
        feed(message);
    const qint64 held = heapInUse() - before;
    ASSERT_TRUE(box.hasPending());
    EXPECT_EQ(terminal.rxCount(), qint64(chunks) * chunk.size());
    // The cache's 1 MiB and its records; a text per chunk would be 40 MB.
    EXPECT_LT(held, 4 * UartRxCache::kMaxBytes) << held;
    ASSERT_TRUE(waitUntil([&] { return !box.hasPending(); }));
    EXPECT_EQ(box.toPlainText(), shown(terminal.displayText()));
    EXPECT_EQ(box.lineCount(), int(terminal.cache().chunks().size()) + 1);
}

// The tick after a burst that filled the cache with 1,000 long lines lays
// out the lines it shows and a small share of the rest, not all of them, and
// shows what a box that laid out everything shows. The next ticks lay out
// the others, the view staying at the end, until the scroll range is that
// of the box laid out at once; the same after a change of width.
TEST_F(BusTerminalStream, ATickLaysOutWhatItShowsAndTheNextTicksTheRest)
{
    FedBox ticked;
    FedBox whole;
    ASSERT_TRUE(ticked.feed && whole.feed);
    auto fill = [](FedBox& f) {
        for (int i = 0; i < 1000; ++i)
            f.feed(longLine(i));
    };
    fill(whole);
    whole.box.flush();
    fill(ticked);
    const qint64 before = ticked.box.layouts();
    FrameCoalescer::shared().flush();
    ASSERT_FALSE(ticked.box.hasPending());
    EXPECT_LT(ticked.box.layouts() - before, 100);
    QScrollBar* bar = ticked.box.verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(ticked.box.toPlainText(), whole.box.toPlainText());
    EXPECT_TRUE(shownPixels(ticked.box.viewport()) == shownPixels(whole.box.viewport()));
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() == whole.box.verticalScrollBar()->maximum(); }));
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_TRUE(shownPixels(ticked.box.viewport()) == shownPixels(whole.box.viewport()));

    for (FedBox* f : { &ticked, &whole })
        f->box.resize(450, 300);
    whole.box.flush();
    EXPECT_TRUE(shownPixels(ticked.box.viewport()) == shownPixels(whole.box.viewport()));
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() == whole.box.verticalScrollBar()->maximum(); }));
    EXPECT_EQ(bar->value(), bar->maximum());
}

// A user who scrolled up keeps the line they read at the top of the view
// while the lines above it get their real heights.
TEST_F(BusTerminalStream, AScrolledViewKeepsItsLineWhileTheRestIsLaidOut)
{
    FedBox fed;
    ASSERT_TRUE(fed.feed);
    for (int i = 0; i < 1000; ++i)
        fed.feed(longLine(i));
    FrameCoalescer::shared().flush();
    QScrollBar* bar = fed.box.verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    const int line = fed.box.lineAt(QPoint(2, 2));
    const QString text = fed.box.lineText(line);
    ASSERT_GT(line, 100);
    ASSERT_TRUE(waitUntil([&] { return fed.box.estimatedLines() == 0; }));
    EXPECT_EQ(fed.box.lineAt(QPoint(2, 2)), line);
    EXPECT_EQ(fed.box.lineText(line), text);
    const QImage shown = shownPixels(fed.box.viewport());
    fed.box.viewport()->repaint();
    EXPECT_TRUE(shown == shownPixels(fed.box.viewport()));
}

// A device streaming through the live link's frame dispatch, 512 frames a
// turn as the broker client hands them over, then a port report: once the
// page shows the report, every chunk before it is counted, the box holds what
// the cache holds and nothing waits for a tick; on the U4's page and on the
// H5's serial tab alike.
TEST_F(BusTerminalStream, TheSerialPagesKeepUpWithTheLiveLinksBatches)
{
    for (const QString& id : { QStringLiteral("U4A1000001"), QStringLiteral("H5A1000001") }) {
        SCOPED_TRACE(id.toStdString());
        const DeviceModel device(id, id.left(2), id.left(2));
        std::unique_ptr<QWidget> window;
        UartRs485PanelDesktopPage* page = nullptr;
        if (id.startsWith(QLatin1String("H5"))) {
            auto panel = std::make_unique<MultimeterColorscreenPanelDesktopPage>(
                device, nullptr, PageServices::fromRegistry());
            panel->selectTab(1);
            page = panel->findChild<UartRs485PanelDesktopPage*>();
            window = std::move(panel);
        } else {
            auto own
                = std::make_unique<UartRs485PanelDesktopPage>(device, nullptr, PageServices::fromRegistry());
            page = own.get();
            window = std::move(own);
        }
        ASSERT_TRUE(page);
        window->resize(1200, 800);
        window->show();
        std::vector<QByteArray> frames;
        qint64 sent = 0;
        for (int i = 0; i < 2000; ++i) {
            const QByteArray data(1000 + i % 83, char(0x21 + i % 94));
            sent += data.size();
            frames.push_back(DeviceFrame::build(id, 0x0C05, data));
        }
        // 115200 baud.
        frames.push_back(DeviceFrame::build(id, 0x0C04, QByteArray::fromHex("0c000003")));
        const std::string topic = "device_txd/" + id.toStdString();
        std::vector<MqttIncoming> batch;
        for (size_t at = 0; at < frames.size();) {
            batch.clear();
            for (; at < frames.size() && batch.size() < 512; ++at)
                batch.push_back(
                    { nullptr, topic, std::string_view(frames[at].constData(), frames[at].size()) });
            mqtt->_receive(batch.data(), batch.size());
            QCoreApplication::processEvents();
        }
        UartTerminal& terminal = page->terminal();
        ASSERT_TRUE(waitUntil([&] { return terminal.baudRate() == QLatin1String("115200"); }));
        EXPECT_EQ(terminal.rxCount(), sent);
        EXPECT_EQ(page->rxText(), QString::number(sent) + QStringLiteral(" B"));
        ASSERT_TRUE(waitUntil([&] { return !page->receiveView()->hasPending(); }));
        EXPECT_EQ(page->receiveView()->toPlainText(), shown(terminal.displayText()));
        EXPECT_LE(terminal.cache().bytes(), UartRxCache::kMaxBytes);
    }
}

}
