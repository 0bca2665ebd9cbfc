// The phone's serial and CAN terminal pages at 375 x 812 offscreen. Without
// a broker (a live-link service that never connected): the CAN filter
// fields, the guard of a view-only share, the serial settings' five parities,
// the send lists at their 512-byte bound, sends that cannot leave, the
// network item and a stored period below the minimum. Against the device
// simulator on a real broker: a frame and serial bytes sent from the phone
// come back and are counted.
#include "controllers/terminal/can_terminal.h"
#include "controllers/terminal/uart_terminal.h"
#include "platform/registry.h"
#include "platform/screen_util.h"
#include "services/mqtt_message_service.h"
#include "support/app_look.h"
#include "support/coro.h"
#include "support/live_peers.h"
#include "support/offline_test.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "utils/terminal_codec.h"
#include "views/mobile/panels/bus_terminal/can_panel_mobile_page.h"
#include "views/mobile/panels/bus_terminal/uart_rs485_panel_mobile_page.h"
#include "widgets/app_theme.h"
#include "widgets/bottom_sheet.h"
#include "widgets/icons.h"
#include "widgets/panel/sub_page_stack.h"
#include "widgets/terminal/can_frame_table_model.h"
#include "widgets/terminal/can_settings_page.h"
#include "widgets/terminal/send_list_dialog.h"
#include "widgets/terminal/uart_rs485_settings_page.h"
#include "widgets/toggle_switch.h"

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace bus_terminal_mobile_test
{

using testsupport::waitUntil;

namespace
{

const QString kU4 = QStringLiteral("U4A1000001");
const QString kH5 = QStringLiteral("H5A1000001");
const QString kGuardCan
    = QStringLiteral("Shared device permissions are not controllable, this operation is not allowed");

DeviceModel busDevice(const QString& id, bool shared = false)
{
    DeviceModel d(id, QStringLiteral("Phone ") + id.left(2), id.left(2));
    d.isShared = shared;
    return d;
}

template <class Page> void showOnPhone(Page& page)
{
    page.resize(375, 812);
    page.show();
}

// The pages with a live-link service that has no broker: nothing leaves.
class BusTerminalMobile : public testsupport::OfflineTest
{
protected:
    void SetUp() override
    {
        OfflineTest::SetUp();
        ScreenUtil::setScreenSize(QSize(375, 812));
        mqtt = Registry::instance().put(std::make_unique<MqttMessageService>());
    }
    QSettings& prefs() { return *storage.storage().preferences(); }

    MqttMessageService* mqtt = nullptr;
};

}

TEST_F(BusTerminalMobile, CanFilterFieldsTakeHexOnlyAndLockWhileTheFilterIsOn)
{
    CanPanelMobilePage page(busDevice(kH5), nullptr, PageServices::fromRegistry());
    showOnPhone(page);
    EXPECT_EQ(page.field("filterId")->text(), "000000CC");
    struct Case {
        const char* field;
        const char* typed;
        quint32 filterId;
        quint32 maskId;
    } cases[] = {
        { "maskId", "FFFFFFFF", 0, 0xFFFFFFFFu }, // eight F: every bit of the mask
        { "filterId", "7e8", 0x7E8, 0xFFFFFFFFu }, { "filterId", "", 0x7E8, 0xFFFFFFFFu }, // empty: unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QLineEdit* e = page.field(QString::fromLatin1(c.field));
        e->clear();
        // The validator keeps what it takes; the rule holds for the text it passes on too.
        emit e->textEdited(QString::fromLatin1(c.typed));
        EXPECT_EQ(page.terminal().filterId(), c.filterId);
        EXPECT_EQ(page.terminal().maskId(), c.maskId);
    }
    // A text that is not hex leaves the value as it is, without a message.
    page.terminal().editMaskId(QStringLiteral("7G"));
    EXPECT_EQ(page.terminal().maskId(), 0xFFFFFFFFu);
    EXPECT_TRUE(toasts.texts().isEmpty());
    // The field takes hex digits only, eight at most.
    QLineEdit* mask = page.field("maskId");
    mask->clear();
    QTest::keyClicks(mask, QStringLiteral("12g3456789"));
    EXPECT_EQ(mask->text().toUpper(), "12345678");

    page.filterSwitch()->click();
    EXPECT_TRUE(page.terminal().filterEnabled());
    for (const char* key : { "filterId", "maskId" })
        EXPECT_FALSE(page.field(QString::fromLatin1(key))->isEnabled()) << key;
    EXPECT_FALSE(page.selector("rxFormat")->isEnabled());
    EXPECT_TRUE(page.emptyText()->isVisible());
    EXPECT_EQ(page.emptyText()->text(), "No data");
}

// The headers' way back as each page names it (the serial page's "back" has
// no text and reads as the key), and the CAN control panel closed by a line
// under its buttons.
TEST_F(BusTerminalMobile, HeadersNameTheirWayBackAndTheCanPanelEndsInALine)
{
    UartRs485PanelMobilePage uart(busDevice(kU4), nullptr, PageServices::fromRegistry());
    CanPanelMobilePage can(busDevice(kH5), nullptr, PageServices::fromRegistry());
    showOnPhone(uart);
    showOnPhone(can);
    QCoreApplication::processEvents();
    EXPECT_EQ(uart.findChild<QToolButton*>(QStringLiteral("backToHome"))->text(), "back");
    EXPECT_EQ(can.findChild<QToolButton*>(QStringLiteral("backToHome"))->text(), "Back to Home");
    auto* line = can.controlPanel()->findChild<QFrame*>(QStringLiteral("controlPanelDivider"));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    const auto bottomOf = [&](QWidget* w) { return w->mapTo(&can, QPoint(0, w->height())).y(); };
    EXPECT_GE(line->mapTo(&can, QPoint(0, 0)).y(), bottomOf(can.button("other_settings")));
    EXPECT_GE(line->mapTo(&can, QPoint(0, 0)).y(), bottomOf(can.button("send_list")));
    EXPECT_EQ(line->frameShape(), QFrame::HLine);

    // The settings page's entries end in their arrow, the rate just before it.
    can.openOtherSettings();
    auto* settings = qobject_cast<TerminalSettingsPage*>(can.stack()->currentSubPage());
    ASSERT_NE(settings, nullptr);
    QCoreApplication::processEvents();
    QWidget* row = settings->entry(QStringLiteral("set_can_baud_rate"));
    auto* arrow = row->findChild<QLabel*>(QStringLiteral("arrow"));
    auto* value = row->findChild<QLabel*>(QStringLiteral("value"));
    EXPECT_EQ(value->text(), "100k");
    EXPECT_GE(arrow->mapTo(row, QPoint(arrow->width(), 0)).x(), row->width() - 8);
    EXPECT_GT(value->mapTo(row, QPoint(0, 0)).x(), row->width() / 2);
}

// A share without the control right watches: the baud drop-down, the filter
// switch, "clear_receive" and the sends warn and change nothing; the filter
// fields and the send lists stay open to it.
TEST_F(BusTerminalMobile, ViewOnlyShareCannotCommandTheCanBus)
{
    CanPanelMobilePage page(busDevice(kH5, true), nullptr, PageServices::fromRegistry());
    showOnPhone(page);
    mqtt->getParameterStream(kH5)->add(
        { { "type", "canRxData" }, { "frameId", 1 }, { "data", QVariantList { 1 } } });
    ASSERT_TRUE(waitUntil([&] { return page.terminal().rxCount() == 1; }));

    page.filterSwitch()->click();
    EXPECT_FALSE(page.filterSwitch()->isChecked());
    page.button("clear_receive")->click();
    EXPECT_EQ(page.terminal().rxCount(), 1);
    EXPECT_EQ(page.terminal().frames().size(), 1u);
    page.baudSelector()->setCurrentIndex(0);
    emit page.baudSelector()->activated(0);
    EXPECT_EQ(page.baudSelector()->currentText(), TerminalCodec::canBaudName(8));
    page.button("send_now")->click();
    page.cycleSwitch()->click();
    EXPECT_FALSE(page.cycleSwitch()->isChecked());
    EXPECT_EQ(toasts.texts(), QStringList(5, kGuardCan));
    EXPECT_EQ(page.terminal().txCount(), 0);

    emit page.field("filterId")->textEdited(QStringLiteral("123"));
    EXPECT_EQ(page.terminal().filterId(), 0x123u);
    BottomSheet* sheet = page.showSendListBottomSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isOpen());
    EXPECT_EQ(toasts.texts().size(), 5);
}

TEST_F(BusTerminalMobile, SendsTheLinkDoesNotTakeShowWhyAndCountNothing)
{
    CanPanelMobilePage can(busDevice(kH5), nullptr, PageServices::fromRegistry());
    showOnPhone(can);
    can.button("send_now")->click();
    EXPECT_EQ(toasts.texts(), QStringList { "Send failed: Not connected" });
    EXPECT_TRUE(can.countersText().contains("Sent: 0 frames")) << can.countersText().toStdString();
    can.frameModel()->flush();
    EXPECT_EQ(can.frameModel()->rowCount(), 0);
    EXPECT_TRUE(can.terminal().historyList().items().isEmpty());

    UartRs485PanelMobilePage uart(busDevice(kU4), nullptr, PageServices::fromRegistry());
    showOnPhone(uart);
    toasts.toasts.clear();
    uart.sendField()->setPlainText(QStringLiteral("hello"));
    uart.button("send_now")->click();
    EXPECT_EQ(toasts.texts(), QStringList { "Send failed: Not connected" });
    EXPECT_TRUE(uart.countersText().startsWith("TX: 0 B")) << uart.countersText().toStdString();
    EXPECT_TRUE(uart.terminal().historyList().items().isEmpty());
}

// The desktop's serial settings keep their three parities: a code they lack
// shows no choice.
TEST_F(BusTerminalMobile, DesktopSerialSettingsKeepThreeParities)
{
    UartRs485SettingsPage desktop(busDevice(kU4), false, { QStringLiteral("9600"), 4, 0, 3 }, {});
    QDialog* dialog = desktop.showSerialParamDialog();
    auto* box = dialog->findChild<QComboBox*>(QStringLiteral("parity"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->count(), 3);
    EXPECT_EQ(box->currentIndex(), -1);
    dialog->close();
}

TEST_F(BusTerminalMobile, SerialSendListSheetSendsUpTo512Bytes)
{
    UartRs485PanelMobilePage page(busDevice(kU4), nullptr, PageServices::fromRegistry());
    showOnPhone(page);
    // 510 characters and CR LF make 512 bytes: the bound itself is sent; 511 are refused.
    page.terminal().setAddNewline(true);
    const struct {
        int chars;
        const char* toast;
    } cases[] = { { 510, "Send failed: Not connected" }, { 511, "Data length cannot exceed 512 bytes" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chars);
        toasts.toasts.clear();
        page.terminal().commonList().add({ false, QString(c.chars, QLatin1Char('x')) });
        BottomSheet* sheet = page.showSendListBottomSheet();
        auto* lists = sheet->findChild<SendListPanel*>();
        ASSERT_NE(lists, nullptr);
        const int row = int(page.terminal().commonList().items().size()) - 1;
        lists->activateRow(false, row);
        EXPECT_FALSE(sheet->isOpen());
        EXPECT_EQ(page.sendField()->toPlainText().size(), c.chars);
        EXPECT_EQ(toasts.texts(), QStringList { QString::fromLatin1(c.toast) });
    }
    // A hex entry of 512 bytes gets past every rule of the field.
    EXPECT_EQ(TerminalCodec::uartSendBytes(QString(1024, QLatin1Char('A')), true, false).bytes.size(), 512);
    EXPECT_EQ(TerminalCodec::uartSendBytes(QString(1026, QLatin1Char('A')), true, false).errorKey,
        "data_length_exceeds_512");
}

TEST_F(BusTerminalMobile, NetworkItemFollowsTheConnectionAndTheControlsFold)
{
    struct Case {
        const char* id;
        const char* text;
    } cases[] = {
        { "U4A1000001", "MAC IP" }, // a connection the id does not tell
        { "U4B1000001", "IMEI ICCID" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        DeviceModel d = busDevice(QString::fromLatin1(c.id));
        if (QString::fromLatin1(c.text) == "IMEI ICCID")
            d.connectionType = ConnectionType::lte4g;
        else
            d.connectionType = ConnectionType::unknown;
        UartRs485PanelMobilePage page(d, nullptr, PageServices::fromRegistry());
        showOnPhone(page);
        EXPECT_TRUE(page.networkItem()->isVisible());
        EXPECT_EQ(page.networkItem()->text(), QString::fromLatin1(c.text));
        EXPECT_FALSE(page.functionSelector()->isVisible());
    }
    UartRs485PanelMobilePage page(busDevice(kH5), nullptr, PageServices::fromRegistry());
    showOnPhone(page);
    EXPECT_TRUE(page.functionSelector()->isVisible());
    EXPECT_TRUE(page.controlPanel()->isVisible());
    page.button("toggle_control_panel")->click();
    EXPECT_FALSE(page.controlPanel()->isVisible());
    EXPECT_TRUE(page.button("toggle_control_panel")->text().contains("Show Control Panel"));
    page.button("toggle_control_panel")->click();
    EXPECT_TRUE(page.button("toggle_control_panel")->text().contains("Hide Control Panel"));
    EXPECT_NE(page.findChild<QToolButton*>(QStringLiteral("backToHome")), nullptr);
}

// The phone terminals draw every labelled switch at 0.8 scale, in a box
// 40 x 20, the serial page's seven and the CAN page's filter and cycle.
TEST_F(BusTerminalMobile, TerminalSwitchesAreDrawnAtFourFifths)
{
    UartRs485PanelMobilePage uart(busDevice(kH5), nullptr, PageServices::fromRegistry());
    CanPanelMobilePage can(busDevice(kH5), nullptr, PageServices::fromRegistry());
    const std::pair<QWidget*, int> pages[] = { { &uart, 7 }, { &can, 2 } };
    for (const auto& [page, least] : pages) {
        SCOPED_TRACE(page->objectName().toStdString());
        showOnPhone(*page);
        const QList<ToggleSwitch*> switches = page->findChildren<ToggleSwitch*>();
        EXPECT_GE(switches.size(), least);
        for (const ToggleSwitch* sw : switches) {
            SCOPED_TRACE(sw->objectName().toStdString());
            EXPECT_EQ(sw->form(), ToggleSwitch::Form::Compact);
            EXPECT_EQ(sw->size(), QSize(40, 20));
        }
    }
}

// The serial receive area's "Clear Receive" stands in the theme's header
// colour with white letters, in both themes.
TEST_F(BusTerminalMobile, SerialClearReceiveIsInTheHeaderColourWithWhiteText)
{
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const testsupport::ThemedLook look(dark);
        UartRs485PanelMobilePage uart(busDevice(kU4), nullptr, PageServices::fromRegistry());
        showOnPhone(uart);
        QCoreApplication::processEvents();
        auto* clear = uart.findChild<QPushButton*>(QStringLiteral("clear_receive"));
        ASSERT_NE(clear, nullptr);
        const QImage shot = uart.grab().toImage();
        const QRect box(clear->mapTo(&uart, QPoint(0, 0)), clear->size());
        EXPECT_EQ(QColor(shot.pixel(box.left() + 3, box.center().y())),
            AppThemeExtension::current().headerBackgroundColor);
        int brightest = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                brightest = std::max(brightest, QColor(shot.pixel(x, y)).lightness());
        EXPECT_GE(brightest, 250) << "the label is white";
    }
}

// Both phone receive areas clear with the desktop's broom, drawn white on the
// button, beside "Clear Receive": no cross, which reads as "close".
TEST_F(BusTerminalMobile, ClearReceiveShowsAWhiteSweepBesideItsName)
{
    UartRs485PanelMobilePage uart(busDevice(kU4), nullptr, PageServices::fromRegistry());
    CanPanelMobilePage can(busDevice(kH5), nullptr, PageServices::fromRegistry());
    const QImage sweep = Icons::icon(Icons::Kind::Sweep, Qt::white).pixmap(16, 16).toImage();
    for (QWidget* page : { static_cast<QWidget*>(&uart), static_cast<QWidget*>(&can) }) {
        showOnPhone(*page);
        QCoreApplication::processEvents();
        auto* clear = page->findChild<QPushButton*>(QStringLiteral("clear_receive"));
        ASSERT_NE(clear, nullptr);
        EXPECT_EQ(clear->text(), "Clear Receive");
        EXPECT_EQ(clear->icon().pixmap(16, 16).toImage(), sweep);
    }
}

// The CAN receive area's settings card: on the left four rows, the filter
// ID, the mask, the frame format and the frame type, one under the other;
// on the right the filter switch over "Clear Receive". The selectors' texts
// stay whole.
TEST_F(BusTerminalMobile, TheCanReceiveCardStacksItsFourRowsLeftOfTheSwitchAndClear)
{
    CanPanelMobilePage can(busDevice(kH5), nullptr, PageServices::fromRegistry());
    showOnPhone(can);
    QCoreApplication::processEvents();
    const auto box = [&can](QWidget* w) { return QRect(w->mapTo(&can, QPoint()), w->size()); };
    QWidget* rows[] = { can.findChild<QLineEdit*>(QStringLiteral("filterId")),
        can.findChild<QLineEdit*>(QStringLiteral("maskId")),
        can.findChild<QComboBox*>(QStringLiteral("rxFormat")),
        can.findChild<QComboBox*>(QStringLiteral("rxType")) };
    auto* clear = can.findChild<QPushButton*>(QStringLiteral("clear_receive"));
    ASSERT_NE(clear, nullptr);
    for (QWidget* w : rows)
        ASSERT_NE(w, nullptr);
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(box(rows[i]).top(), box(rows[i - 1]).bottom()) << "under the row before";
        EXPECT_LT(box(rows[i]).right(), box(clear).left()) << "left of the switch and the button";
    }
    EXPECT_EQ(box(rows[2]).left(), box(rows[3]).left());
    for (QComboBox* c : { static_cast<QComboBox*>(rows[2]), static_cast<QComboBox*>(rows[3]) })
        for (int i = 0; i < c->count(); ++i)
            EXPECT_GE(c->width(), c->fontMetrics().horizontalAdvance(c->itemText(i)) + 24)
                << c->itemText(i).toStdString();
}

// The mask's label is padded to the filter ID's: both inputs start on one
// line, their labels whole, in every language.
TEST_F(BusTerminalMobile, TheCanFilterIdAndMaskInputsStartOnOneLine)
{
    for (const char* lang : { "en_US", "zh_CN", "zh_TW" }) {
        SCOPED_TRACE(lang);
        AppTranslations::setLocale(QLocale(QString::fromLatin1(lang)));
        CanPanelMobilePage can(busDevice(kH5), nullptr, PageServices::fromRegistry());
        showOnPhone(can);
        QCoreApplication::processEvents();
        auto* id = can.findChild<QLineEdit*>(QStringLiteral("filterId"));
        auto* mask = can.findChild<QLineEdit*>(QStringLiteral("maskId"));
        ASSERT_TRUE(id && mask);
        EXPECT_EQ(id->mapTo(&can, QPoint()).x(), mask->mapTo(&can, QPoint()).x());
        for (QLineEdit* e : { id, mask }) {
            QLabel* label = e->parentWidget()->findChild<QLabel*>();
            ASSERT_NE(label, nullptr);
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
                << label->text().toStdString();
        }
    }
    AppTranslations::setLocale(std::nullopt);
}

// The CAN settings' filter dialog keeps its switch at the switch's own size
// on the phone's narrow screen; the form does not stretch its track.
TEST_F(BusTerminalMobile, TheFilterDialogsSwitchKeepsItsOwnSize)
{
    CanSettingsPage settings(busDevice(kH5), false, {}, {});
    showOnPhone(settings);
    QDialog* dialog = settings.showFilterDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitUntil([&] { return dialog->isVisible(); }));
    auto* sw = dialog->findChild<ToggleSwitch*>(QStringLiteral("enableFilter"));
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(sw->size(), sw->sizeHint());
    dialog->reject();
}

// Both terminals' settings pages centre their title "other_settings" in the
// bar, across the back arrow.
TEST_F(BusTerminalMobile, TheSettingsPagesCentreTheirTitle)
{
    CanSettingsPage can(busDevice(kH5), false, {}, {});
    UartRs485SettingsPage uart(busDevice(kU4), false, { QStringLiteral("9600") }, {}, nullptr,
        UartRs485SettingsPage::Parities::Five);
    for (QWidget* page : { static_cast<QWidget*>(&can), static_cast<QWidget*>(&uart) }) {
        showOnPhone(*page);
        auto* title = page->findChild<QLabel*>(QStringLiteral("pageTitle"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), tr_("other_settings"));
        const QWidget* bar = title->parentWidget();
        const QRect drawn
            = title->fontMetrics().boundingRect(title->rect(), int(title->alignment()), title->text());
        const int centre = title->mapTo(bar, drawn.center()).x();
        EXPECT_NEAR(centre, bar->width() / 2, 3);
    }
}

// A period below the minimum can come only from the store: the cycle switch
// then falls back to off with the message, on both terminals.
TEST_F(BusTerminalMobile, AStoredPeriodBelowTheMinimumTurnsTheCycleSwitchOff)
{
    prefs().setValue("serial_cycle_period", 50);
    prefs().setValue("can_cycle_period", 99);
    UartRs485PanelMobilePage uart(busDevice(kU4), nullptr, PageServices::fromRegistry());
    showOnPhone(uart);
    EXPECT_EQ(uart.periodField()->text(), "50");
    uart.optionSwitch("cycle_send")->click();
    EXPECT_FALSE(uart.optionSwitch("cycle_send")->isChecked());
    EXPECT_FALSE(uart.terminal().isCycleSending());
    // The serial page's key has no text of its own: the key shows.
    EXPECT_EQ(toasts.texts(), QStringList { "min_cycle_100ms" });

    CanPanelMobilePage can(busDevice(kH5), nullptr, PageServices::fromRegistry());
    showOnPhone(can);
    toasts.toasts.clear();
    can.cycleSwitch()->click();
    EXPECT_FALSE(can.cycleSwitch()->isChecked());
    EXPECT_EQ(toasts.texts(), QStringList { "Minimum cycle is 100ms" });
}

namespace
{

class BusTerminalMobileLive : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        ScreenUtil::setScreenSize(QSize(375, 812));
        testsupport::LivePeers::Options o;
        o.phone = QStringLiteral("13800000001");
        o.devices = { kU4, kH5 };
        o.deviceClient = true;
        o.simulatorRate = 1;
        ASSERT_TRUE(peers.start(o)) << peers.error();
    }
    void TearDown() override { Registry::resetInstance(); }

    testsupport::ToastRecorder toasts;
    testsupport::LivePeers peers;
};

}

TEST_F(BusTerminalMobileLive, AFrameAndSerialBytesFromThePhoneComeBack)
{
    CanPanelMobilePage can(busDevice(kH5), nullptr, PageServices::fromRegistry());
    showOnPhone(can);
    ASSERT_TRUE(waitUntil([&] { return can.terminal().paramsReceived(); }));
    can.field("frameId")->setText(QStringLiteral("123"));
    can.field("data")->setText(QStringLiteral("AABB"));
    can.button("send_now")->click();
    ASSERT_TRUE(waitUntil([&] { return can.terminal().rxCount() == 1; }));
    can.frameModel()->flush();
    ASSERT_EQ(can.frameModel()->rowCount(), 2);
    EXPECT_EQ(can.frameModel()->index(0, 3).data().toString(), "00000123");
    EXPECT_EQ(can.frameModel()->index(0, 4).data().toString(), "AA BB 00 00 00 00 00 00");
    EXPECT_FALSE(can.emptyText()->isVisible());
    // One frame each way: the word in the singular.
    EXPECT_EQ(can.countersText(), "Sent: 1 frames\nReceived: 1 frames");
    const QList<QByteArray> frames = peers.payloadsTo(kH5, 0x0D07);
    ASSERT_FALSE(frames.isEmpty());

    UartRs485PanelMobilePage uart(busDevice(kU4), nullptr, PageServices::fromRegistry());
    showOnPhone(uart);
    uart.sendField()->setPlainText(QStringLiteral("ping"));
    uart.button("send_now")->click();
    ASSERT_TRUE(waitUntil([&] { return uart.terminal().rxCount() >= 4; }));
    EXPECT_TRUE(uart.countersText().startsWith("TX: 4 B")) << uart.countersText().toStdString();
    uart.button("clear_receive")->click();
    EXPECT_TRUE(uart.countersText().startsWith("TX: 0 B"));
}

// The phone's serial settings offer the parity bit always 1 and always 0:
// each reaches the device as its code in the parameter command.
TEST_F(BusTerminalMobileLive, SerialSettingsSendParityThreeAndFour)
{
    UartRs485PanelMobilePage page(busDevice(kU4), nullptr, PageServices::fromRegistry());
    showOnPhone(page);
    ASSERT_TRUE(waitUntil([&] { return page.terminal().dataBits() == 3; }));
    page.openOtherSettings();
    auto* settings = qobject_cast<UartRs485SettingsPage*>(page.stack()->currentSubPage());
    ASSERT_NE(settings, nullptr);
    int sent = 0;
    for (int parity : { 3, 4 }) {
        SCOPED_TRACE(parity);
        QDialog* dialog = settings->showSerialParamDialog();
        auto* box = dialog->findChild<QComboBox*>(QStringLiteral("parity"));
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->count(), 5);
        // Keys without a text of their own: the list shows the keys.
        EXPECT_EQ(box->itemText(parity), parity == 3 ? "parity_always1" : "parity_always0");
        box->setCurrentIndex(parity);
        emit box->activated(parity);
        dialog->findChild<QPushButton*>(QStringLiteral("confirm"))->click();
        sent += 4;
        ASSERT_TRUE(waitUntil([&] { return peers.payloadsTo(kU4, 0x0C01).size() == sent; }));
        // The parity goes out from the second of the four commands on.
        QByteArray expected = QByteArray::fromHex("07000003");
        expected[1] = char(parity);
        EXPECT_EQ(peers.payloadsTo(kU4, 0x0C01).constLast(), expected);
    }
    QDialog* dialog = settings->showSerialParamDialog();
    EXPECT_EQ(dialog->findChild<QComboBox*>(QStringLiteral("stop_bits"))->itemText(1), "stop_bits_1_5");
    dialog->reject();
}

} // namespace bus_terminal_mobile_test
