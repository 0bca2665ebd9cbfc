// The terminal pages' fixture without a broker: a live-link service that
// never connects, whose parameter streams the test feeds by hand, a serial
// terminal's receive box fed by the test, and what the screen shows.
#pragma once

#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/terminal/uart_terminal.h"
#include "models/device_model.h"
#include "platform/registry.h"
#include "services/mqtt_message_service.h"
#include "support/offline_test.h"
#include "widgets/terminal/counter_label.h"
#include "widgets/terminal/uart_receive_view.h"

#include <QImage>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace bus_terminal_fixture
{

using namespace paneltest;
using testsupport::waitUntil;

inline const QString kU4 = QStringLiteral("U4A1000001");
inline const QString kH5 = QStringLiteral("H5A1000001");

inline DeviceModel busDevice(const QString& id, bool shared = false)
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
inline QImage shownPixels(QWidget* w)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QWidget* window = w->window();
    const QPoint at = w->mapTo(window, QPoint(0, 0));
    return window->screen()->grabWindow(window->winId(), at.x(), at.y(), w->width(), w->height()).toImage();
}

// A terminal page shown at 1200 x 800, and the counter of its received count
// (null where it has none).
inline CounterLabel* shownRxCounter(QWidget* page, bool serial)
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

} // namespace bus_terminal_fixture
