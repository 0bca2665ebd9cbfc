// The terminals against the device simulator on a real broker: what is sent
// comes back as received data, the device counts what it took and a clear
// resets its count; the serial settings page's confirm sends its four
// parameter commands. A second broker client records what reaches the device.
#include "controllers/terminal/can_terminal.h"
#include "controllers/terminal/uart_terminal.h"
#include "platform/registry.h"
#include "services/mqtt_message_service.h"
#include "support/coro.h"
#include "support/live_peers.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "utils/terminal_codec.h"
#include "views/desktop/panels/bus_terminal/can_panel_desktop_page.h"
#include "views/desktop/panels/bus_terminal/uart_rs485_panel_desktop_page.h"
#include "widgets/panel/sub_page_stack.h"
#include "widgets/terminal/can_frame_table_model.h"
#include "widgets/terminal/uart_receive_view.h"
#include "widgets/terminal/uart_rs485_settings_page.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace bus_terminal_live_test
{

using testsupport::waitUntil;

namespace
{

const QString kLivePhone = QStringLiteral("13800000001");
const QString kLiveU4 = QStringLiteral("U4A1000001");
const QString kLiveH5 = QStringLiteral("H5A1000001");

// Each test gets its own peers and a fresh registry. GoogleTest runs TearDown before it destroys
// the fixture, so the registry is emptied while the peers still exist.
class BusTerminalLive : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The registry is emptied before the peers start, so whatever the start registers is still
        // there when a page calls PageServices::fromRegistry().
        Registry::resetInstance();
        // The tests compare English texts such as "Set Success" and "Extended Data Frame", so the
        // locale is fixed.
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        testsupport::LivePeers::Options o;
        o.phone = kLivePhone;
        o.devices = { kLiveU4, kLiveH5 };
        o.deviceClient = true;
        o.simulatorRate = 1;
        // A fatal failure here makes GoogleTest skip the test body, while TearDown still runs.
        ASSERT_TRUE(peers.start(o)) << peers.error();
    }
    void TearDown() override { Registry::resetInstance(); }

    // The device's own count of what it took ("serial" bytes or "can" frames).
    qint64 deviceCount(const QString& id, const char* port)
    {
        // A refused request gives -1, which no real count can equal, so a caller polling for 0
        // keeps waiting.
        if (!simulator.control("counters " + id.toLatin1()))
            return -1;
        const QRegularExpression line(QStringLiteral("COUNTERS %1 serial (\\d+) can (\\d+)").arg(id));
        // The last matching line wins, as earlier answers may still be in the output: "serial 5
        // can 0" followed by "serial 0 can 0" gives 0 for "serial". With no match the result stays
        // -1.
        qint64 value = -1;
        auto it = line.globalMatch(simulator.output());
        while (it.hasNext()) {
            const auto m = it.next();
            // Group 1 is the serial count; any port name other than "serial" reads group 2.
            value = m.captured(qstrcmp(port, "serial") == 0 ? 1 : 2).toLongLong();
        }
        return value;
    }
    QList<QByteArray> payloadsTo(const QString& id, int code) const { return peers.payloadsTo(id, code); }
    // Counts the device's port reports from now on; listening after the page
    // did, it hears each one after the page took it.
    Subscription countSerialReports(const QString& id, int& count)
    {
        // The count is captured by reference and must outlive the subscription. The tests declare
        // it first, so it is destroyed last.
        return peers.mqtt().getParameterStream(id)->listen([&count](const QVariantMap& m) {
            count += m.value(QStringLiteral("type")).toString() == QLatin1String("serialParams");
        });
    }

    testsupport::ToastRecorder toasts;
    testsupport::LivePeers peers;
    // Bound to a part of peers, so it must stay declared below it: members are initialised in
    // order of declaration.
    testsupport::SimulatorProcess& simulator = peers.simulator();
};

DeviceModel liveDevice(const QString& id)
{
    return DeviceModel(id, QStringLiteral("Live ") + id.left(2), id.left(2));
}

}

TEST_F(BusTerminalLive, SerialEchoCountersAndClear)
{
    UartRs485PanelDesktopPage page(liveDevice(kLiveU4), nullptr, PageServices::fromRegistry());
    int reports = 0;
    Subscription heard = countSerialReports(kLiveU4, reports);
    page.show();
    // The opening query is answered with the device's port parameters:
    // 9600 baud, no parity, one stop bit, eight data bits.
    ASSERT_TRUE(waitUntil([&] { return reports == 1; }));
    EXPECT_EQ(page.baudSelector()->currentText(), "9600 bps");
    // The getters give codes, not quantities: stop bits 0 means one stop bit and data bits 3 means
    // eight.
    EXPECT_EQ(page.terminal().parity(), 0);
    EXPECT_EQ(page.terminal().stopBits(), 0);
    EXPECT_EQ(page.terminal().dataBits(), 3);
    page.sendField()->setPlainText(QStringLiteral("Hello"));
    page.button("send_now")->click();
    // The box ends the echo with a line break that is not traffic: six characters shown, yet both
    // counters read 5 B.
    ASSERT_TRUE(waitUntil([&] { return page.receiveView()->toPlainText() == "Hello\n"; }))
        << page.receiveView()->toPlainText().toStdString();
    EXPECT_EQ(page.txText(), "5 B");
    EXPECT_EQ(page.rxText(), "5 B");
    // One query is enough, since the echo proves that the device has already taken the bytes.
    EXPECT_EQ(deviceCount(kLiveU4, "serial"), 5);

    page.button("clear_receive")->click();
    EXPECT_EQ(page.txText(), "0 B");
    EXPECT_TRUE(page.receiveView()->toPlainText().isEmpty());
    // The page empties at once, but the device resets its own count only when the clear reaches it
    // through the broker, hence the polling.
    EXPECT_TRUE(waitUntil([&] { return deviceCount(kLiveU4, "serial") == 0; }));

    // Background traffic is shown and counted as it comes.
    ASSERT_TRUE(simulator.control("serial-stream " + kLiveU4.toLatin1() + " 2000"));
    EXPECT_TRUE(waitUntil([&] { return page.terminal().rxCount() >= 1000; }));
    ASSERT_TRUE(simulator.control("serial-stream " + kLiveU4.toLatin1() + " 0"));
    // Only the start is compared, as bytes may still arrive after the stop. The stream begins at
    // the space character and climbs through ASCII.
    EXPECT_TRUE(page.receiveView()->toPlainText().startsWith(QStringLiteral(" !\"#$%")));
}

TEST_F(BusTerminalLive, SettingsConfirmSendsOneCommandPerParameter)
{
    UartRs485PanelDesktopPage page(liveDevice(kLiveH5), nullptr, PageServices::fromRegistry());
    int reports = 0;
    Subscription heard = countSerialReports(kLiveH5, reports);
    page.show();
    ASSERT_TRUE(waitUntil([&] { return reports == 1; }));
    // 115200 baud, no parity, one stop bit, eight data bits.
    page.terminal().setBaudRate(QStringLiteral("115200"));
    page.terminal().setStopBits(0);
    page.terminal().setDataBits(3);
    // All three setter commands must have arrived before the dialog opens, or mid(3) below would
    // cut in the wrong place.
    ASSERT_TRUE(waitUntil([&] { return payloadsTo(kLiveH5, 0x0C01).size() == 3; }));
    page.openOtherSettings();
    auto* settings = qobject_cast<UartRs485SettingsPage*>(page.stack()->currentSubPage());
    ASSERT_NE(settings, nullptr);
    QDialog* dialog = settings->showSerialParamDialog();
    auto* dataBits = dialog->findChild<QComboBox*>("data_bits");
    dataBits->setCurrentIndex(2);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test emits it
    // itself.
    emit dataBits->activated(2);
    dialog->findChild<QPushButton*>("confirm")->click();
    // Three commands from the setters and four from the confirm make seven.
    ASSERT_TRUE(waitUntil([&] { return payloadsTo(kLiveH5, 0x0C01).size() == 7; }));
    const QList<QByteArray> sent = payloadsTo(kLiveH5, 0x0C01).mid(3);
    // The payloads differ only in the last byte, which matches the data bits code: the first three
    // still leave with the old 3, and only the fourth carries the new 2.
    const QList<QByteArray> expected { QByteArray::fromHex("0c000003"), QByteArray::fromHex("0c000003"),
        QByteArray::fromHex("0c000003"), QByteArray::fromHex("0c000002") };
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(page.terminal().dataBits(), 2);
    // Each command's reply shows its toast.
    EXPECT_TRUE(waitUntil([&] { return toasts.texts().count("Set Success") >= 7; }));
}

TEST_F(BusTerminalLive, CanEchoCountersAndClear)
{
    CanPanelDesktopPage page(liveDevice(kLiveH5), nullptr, PageServices::fromRegistry());
    page.show();
    // The first report of the device: its rate (the simulator starts at 20K).
    ASSERT_TRUE(waitUntil([&] { return page.terminal().paramsReceived(); }));
    EXPECT_EQ(page.baudSelector()->currentText(), "20K");
    page.field("frameId")->setText(QStringLiteral("7ff"));
    page.field("data")->setText(QStringLiteral("1122"));
    page.button("send_now")->click();
    ASSERT_TRUE(waitUntil([&] { return page.terminal().rxCount() == 1; }));
    // The model gathers changes until a frame tick; the flush applies them now, so the rows can be
    // read without waiting.
    page.frameModel()->flush();
    ASSERT_EQ(page.frameModel()->rowCount(), 2);
    // Newest on top: the echo lies above the frame that caused it.
    EXPECT_EQ(page.frameModel()->index(0, 0).data().toString(), "Receive");
    EXPECT_EQ(page.frameModel()->index(1, 0).data().toString(), "Send");
    EXPECT_EQ(page.frameModel()->index(0, 3).data().toString(), "000007FF");
    // The two bytes typed come back as a full eight, filled up with zeros, just as the ID 7ff is
    // shown with eight digits.
    EXPECT_EQ(page.frameModel()->index(0, 4).data().toString(), "11 22 00 00 00 00 00 00");
    EXPECT_EQ(deviceCount(kLiveH5, "can"), 1);

    page.button("clear_receive")->click();
    EXPECT_TRUE(page.terminal().frames().empty());
    EXPECT_TRUE(waitUntil([&] { return deviceCount(kLiveH5, "can") == 0; }));

    ASSERT_TRUE(simulator.control("can-stream " + kLiveH5.toLatin1() + " 500"));
    // The list is bounded at 500 frames, so its size stays there while the stream runs on. An
    // exact wait on rxCount() could be overshot between two polls.
    EXPECT_TRUE(waitUntil([&] { return page.terminal().frames().size() == 500; }));
    ASSERT_TRUE(simulator.control("can-stream " + kLiveH5.toLatin1() + " 0"));
    page.frameModel()->flush();
    EXPECT_EQ(page.frameModel()->rowCount(), 500);
    EXPECT_EQ(page.frameModel()->index(0, 2).data().toString(), "Extended Data Frame");
}

} // namespace bus_terminal_live_test
