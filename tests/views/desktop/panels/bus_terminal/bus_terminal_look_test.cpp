// The terminal pages as they stand on screen at 1200 x 800 and 800 x 800:
// the top bar's identity line (the name on one line, no group line, the CAN
// page without a network item and its rate and counts under the name), the
// CAN page's status items and send pane, the serial page's clear icon, and
// the send lists' headers, and the settings pages' entries with their value
// and arrow at the right end.
#include "views/desktop/panels/bus_terminal/bus_terminal_fixture.h"

#include "controllers/terminal/can_terminal.h"
#include "views/desktop/panels/bus_terminal/can_panel_desktop_page.h"
#include "views/desktop/panels/bus_terminal/uart_rs485_panel_desktop_page.h"
#include "widgets/app_theme.h"
#include "widgets/elided_label.h"
#include "widgets/icons.h"
#include "widgets/panel/panel_top_bar.h"
#include "widgets/panel/sub_page_stack.h"
#include "widgets/terminal/can_settings_page.h"
#include "widgets/terminal/send_list_dialog.h"
#include "widgets/terminal/uart_rs485_settings_page.h"
#include "widgets/toggle_switch.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>

namespace bus_terminal_look_test
{

using namespace bus_terminal_fixture;

namespace
{

DeviceModel namedDevice(const QString& id, ConnectionType type)
{
    DeviceModel d = busDevice(id);
    d.deviceName
        = QStringLiteral("A rather long bench device name that no bar of an eight hundred wide window holds");
    d.connectionType = type;
    d.groupName = QStringLiteral("Bench group");
    return d;
}

QRect onPage(QWidget* w, QWidget* page)
{
    return QRect(w->mapTo(page, QPoint(0, 0)), w->size());
}

}

TEST_F(BusTerminalPage, TopBarsShowTheNameOnOneLineWithoutTheGroupLine)
{
    for (const QSize size : { QSize(1200, 800), QSize(800, 800) }) {
        SCOPED_TRACE(size.width());
        UartRs485PanelDesktopPage uart(
            namedDevice(kU4, ConnectionType::wifi), nullptr, PageServices::fromRegistry());
        CanPanelDesktopPage can(
            namedDevice(kH5, ConnectionType::wifi), nullptr, PageServices::fromRegistry());
        for (QWidget* page : { static_cast<QWidget*>(&uart), static_cast<QWidget*>(&can) }) {
            page->resize(size);
            page->show();
            QCoreApplication::processEvents();
            auto* name = page->findChild<ElidedLabel*>(QStringLiteral("deviceName"));
            ASSERT_NE(name, nullptr);
            // One line, cut with an ellipsis where the bar is short of room.
            EXPECT_FALSE(name->text().contains(QLatin1Char('\n'))) << page->objectName().toStdString();
            if (size.width() == 800)
                EXPECT_TRUE(name->text().endsWith(QChar(0x2026))) << name->text().toStdString();
            EXPECT_FALSE(page->findChild<QLabel*>(QStringLiteral("groupAddress"))->isVisible());
        }
        // Wi-Fi: the serial page has its network item, the CAN page none.
        EXPECT_TRUE(uart.findChild<QPushButton*>(QStringLiteral("connectionBlock"))->isVisible());
        EXPECT_FALSE(can.findChild<QPushButton*>(QStringLiteral("connectionBlock"))->isVisible());
        // The serial page's network item: its router over "MAC IP".
        EXPECT_EQ(uart.topBar()->connectionText(), QString::fromUtf8("⌂\nMAC IP"));
        // The rate and the counts in a box under the id and the name.
        auto* counters = can.findChild<QLabel*>(QStringLiteral("canCounters"));
        auto* name = can.findChild<ElidedLabel*>(QStringLiteral("deviceName"));
        EXPECT_GE(onPage(counters, &can).top(), onPage(name, &can).bottom());
        EXPECT_LE(onPage(counters, &can).left(), onPage(name, &can).left());
        EXPECT_TRUE(counters->text().startsWith(QStringLiteral("Baud Rate: 100k\nSent: 0 frames")))
            << counters->text().toStdString();
        // Each status item an icon above its text: two lines.
        auto* status = can.findChild<QWidget*>(QStringLiteral("statusItemColumns"));
        EXPECT_GE(status->height(), 2 * status->fontMetrics().lineSpacing());
        EXPECT_EQ(can.topBar()->statusText(), QString::fromUtf8("▣ CAN   ⇌ 100k"));
    }
}

// A short name leaves room: the network item follows it, not the bar's end.
TEST_F(BusTerminalPage, SerialNetworkItemFollowsAShortName)
{
    DeviceModel d = busDevice(kU4);
    d.connectionType = ConnectionType::wifi;
    UartRs485PanelDesktopPage uart(d, nullptr, PageServices::fromRegistry());
    uart.resize(1200, 800);
    uart.show();
    QCoreApplication::processEvents();
    auto* link = uart.findChild<QPushButton*>(QStringLiteral("connectionBlock"));
    auto* name = uart.findChild<ElidedLabel*>(QStringLiteral("deviceName"));
    const int nameEnd = onPage(name, &uart).left() + name->contentsMargins().left()
        + name->fontMetrics().horizontalAdvance(name->text());
    EXPECT_LE(onPage(link, &uart).left() - nameEnd, 24);
}

// The pane's widths at each window are CanPanesAndListKeepTheirWidths's.
TEST_F(BusTerminalPage, CanSendPanePutsThePeriodBesideTheCycleSwitch)
{
    for (const QSize size : { QSize(1200, 800), QSize(800, 800) }) {
        SCOPED_TRACE(size.width());
        CanPanelDesktopPage page(busDevice(kH5), nullptr, PageServices::fromRegistry());
        page.resize(size);
        page.show();
        QCoreApplication::processEvents();
        QLineEdit* period = page.field(QStringLiteral("period"));
        const QRect sw = onPage(page.cycleSwitch(), &page);
        const QRect field = onPage(period, &page);
        EXPECT_LE(std::abs(sw.center().y() - field.center().y()), 4);
        EXPECT_GT(field.left(), sw.right());
        EXPECT_EQ(field.width(), 80);
    }
}

// Both receive headers clear with a broom, never a cross (a cross reads as
// "close"): the serial one an icon alone with its name as tooltip, the CAN
// one the icon beside its name.
TEST_F(BusTerminalPage, ClearReceiveShowsASweepIcon)
{
    UartRs485PanelDesktopPage uart(busDevice(kU4), nullptr, PageServices::fromRegistry());
    CanPanelDesktopPage can(busDevice(kH5), nullptr, PageServices::fromRegistry());
    struct Case {
        QWidget* page;
        QPushButton* clear;
        QString text;
    };
    for (const Case& c : { Case { &uart, uart.button(QStringLiteral("clear_receive")), QString() },
             Case { &can, can.button(QStringLiteral("clear_receive")), QStringLiteral("Clear Receive") } }) {
        c.page->resize(1200, 800);
        c.page->show();
        QCoreApplication::processEvents();
        ASSERT_NE(c.clear, nullptr);
        EXPECT_EQ(c.clear->text(), c.text);
        EXPECT_FALSE(c.clear->icon().isNull()) << "the sweep is drawn";
        const QImage drawn = c.clear->icon().pixmap(16, 16).toImage();
        const QImage sweep = Icons::icon(Icons::Kind::Sweep, AppThemeExtension::current().textColor)
                                 .pixmap(16, 16)
                                 .toImage();
        EXPECT_EQ(drawn, sweep);
    }
    EXPECT_EQ(uart.button(QStringLiteral("clear_receive"))->toolTip(), "Clear Receive");
}

// The send-list dialogs' headers: the serial one its centred title and a
// close icon, the CAN one "add_common", the title and "clear_history" alone.
TEST_F(BusTerminalPage, SendListHeadersHoldWhatEachTerminalNames)
{
    UartRs485PanelDesktopPage uart(busDevice(kU4), nullptr, PageServices::fromRegistry());
    CanPanelDesktopPage can(busDevice(kH5), nullptr, PageServices::fromRegistry());
    for (QWidget* page : { static_cast<QWidget*>(&uart), static_cast<QWidget*>(&can) }) {
        page->resize(1200, 800);
        page->show();
    }
    SendListDialog* serial = uart.showSendListDialog();
    SendListDialog* frames = can.showSendListDialog();
    QCoreApplication::processEvents();
    auto* title = serial->findChild<QLabel*>(QStringLiteral("sendListTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_NE(serial->findChild<QToolButton*>(QStringLiteral("closeSendList")), nullptr);
    const int centre = title->mapTo(serial, QPoint(title->width() / 2, 0)).x();
    EXPECT_LE(std::abs(centre - serial->width() / 2), 2);

    EXPECT_EQ(frames->findChild<QToolButton*>(QStringLiteral("closeSendList")), nullptr);
    const auto left = [&](const char* name) {
        QWidget* w = frames->findChild<QWidget*>(QString::fromLatin1(name));
        return w ? w->mapTo(frames, QPoint(0, 0)).x() : -1;
    };
    EXPECT_LT(left("addCommon"), left("sendListTitle"));
    EXPECT_LT(left("sendListTitle"), left("clearHistory"));
    serial->reject();
    frames->reject();
}

// The settings entries: the name at the left, the value and the arrow at the
// right end of the row.
TEST_F(BusTerminalPage, SettingsEntriesEndInTheirArrowWithTheValueBeforeIt)
{
    CanPanelDesktopPage can(busDevice(kH5), nullptr, PageServices::fromRegistry());
    UartRs485PanelDesktopPage uart(busDevice(kU4), nullptr, PageServices::fromRegistry());
    for (QWidget* page : { static_cast<QWidget*>(&can), static_cast<QWidget*>(&uart) }) {
        page->resize(800, 800);
        page->show();
    }
    can.terminal().selectBaudRate(3); // not in the table
    can.openOtherSettings();
    uart.openOtherSettings();
    struct Case {
        QWidget* page;
        TerminalSettingsPage* settings;
        QStringList keys;
        QString firstValue;
    } cases[] = {
        { &can, qobject_cast<TerminalSettingsPage*>(can.stack()->currentSubPage()),
            { "set_can_baud_rate", "set_filter", "firmware_update" }, "100k" },
        { &uart, qobject_cast<TerminalSettingsPage*>(uart.stack()->currentSubPage()),
            { "set_serial_params", "firmware_update" }, "" },
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.settings, nullptr);
        QCoreApplication::processEvents();
        EXPECT_EQ(c.settings->entryKeys(), c.keys);
        for (const QString& key : c.keys) {
            SCOPED_TRACE(key.toStdString());
            QWidget* row = c.settings->entry(key);
            auto* name = row->findChild<QLabel*>(QStringLiteral("name"));
            auto* value = row->findChild<QLabel*>(QStringLiteral("value"));
            auto* arrow = row->findChild<QLabel*>(QStringLiteral("arrow"));
            ASSERT_TRUE(name && value && arrow);
            EXPECT_EQ(name->text(), tr_(key));
            const QRect r = onPage(row, c.page);
            EXPECT_GE(onPage(arrow, c.page).right(), r.right() - 8);
            EXPECT_FALSE(arrow->pixmap().isNull());
            if (key == c.keys.first() && !c.firstValue.isEmpty()) {
                EXPECT_EQ(value->text(), c.firstValue);
                EXPECT_GT(onPage(value, c.page).left(), r.center().x());
                EXPECT_LT(onPage(value, c.page).right(), onPage(arrow, c.page).left());
            }
        }
    }
}

// The CAN rate dialog's ten entries stand in a scrolling column.
TEST_F(BusTerminalPage, CanRateDialogScrollsItsTenEntries)
{
    CanPanelDesktopPage can(busDevice(kH5), nullptr, PageServices::fromRegistry());
    can.resize(800, 800);
    can.show();
    can.openOtherSettings();
    auto* settings = qobject_cast<CanSettingsPage*>(can.stack()->currentSubPage());
    ASSERT_NE(settings, nullptr);
    QDialog* dialog = settings->showBaudRateDialog();
    auto* scroll = dialog->findChild<QScrollArea*>(QStringLiteral("baudEntries"));
    ASSERT_NE(scroll, nullptr);
    const QList<QRadioButton*> radios = scroll->widget()->findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 10);
    EXPECT_EQ(radios.first()->text(), "16K");
    EXPECT_EQ(radios.last()->text(), "1M");
    dialog->reject();
}

} // namespace bus_terminal_look_test
