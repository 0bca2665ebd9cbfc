// The bus terminals' pictures: the serial collector's terminal with data
// sent and echoed, its settings page and send-list dialog, and the seeded
// multimeter's CAN terminal as its CAN tab shows it, with frames sent and
// background traffic.
#include "demo_stack.h"
#include "shot_plan.h"
#include "shot_taker.h"

#include "app/app.h"
#include "app/navigator.h"
#include "controllers/terminal/can_terminal.h"
#include "controllers/terminal/uart_terminal.h"
#include "platform/registry.h"
#include "support/coro.h"
#include "views/desktop/panels/bus_terminal/can_panel_desktop_page.h"
#include "views/desktop/panels/bus_terminal/uart_rs485_panel_desktop_page.h"
#include "views/desktop/panels/measurement_panel_desktop_page.h"
#include "widgets/panel/sub_page_stack.h"
#include "widgets/terminal/send_list_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using testsupport::waitUntil;
using namespace std::chrono_literals;

// Takes the serial terminal as its route opens it, then a CAN terminal built here and placed into
// the multimeter's host page. Both fill the fields, press the page's own send button and poll the
// received count, so the pictures show traffic. If the serial terminal does not open, the method
// returns and the CAN pictures are not tried; missing traffic is only noted.
void ShotPlan::captureBusTerminals(const QString& theme)
{
    if (!open(QStringLiteral("/measurement_panel"), deviceArgument(QString::fromLatin1(kSerialDevice))))
        return;
    Navigator* nav = App::globalNavigatorKey();
    auto* host = qobject_cast<MeasurementPanelDesktopPage*>(nav->currentPage());
    auto* uart = host ? qobject_cast<UartRs485PanelDesktopPage*>(host->content()) : nullptr;
    if (!uart) {
        problem(QStringLiteral("the U4 terminal did not open"));
        return;
    }
    uart->sendField()->setPlainText(QStringLiteral("Hello Corvane"));
    uart->button(QStringLiteral("send_now"))->click();
    // Set after the click, so this text stays unsent and the picture shows a filled send field.
    uart->sendField()->setPlainText(QStringLiteral("48 65 6C 6C 6F"));
    // "Hello Corvane" is 5 + 1 + 7 = 13 characters, so a count of 13 means the whole text came
    // back.
    if (!waitUntil([&] { return uart->terminal().rxCount() >= 13; }, 10s))
        problem(QStringLiteral("the U4 terminal got no echo"));
    m_shots.take(QStringLiteral("uart_panel-") + theme);
    SendListDialog* list = uart->showSendListDialog();
    m_shots.take(QStringLiteral("uart_send_list-") + theme);
    list->close();
    uart->openOtherSettings();
    m_shots.take(QStringLiteral("uart_settings-") + theme);

    // The multimeter's CAN tab: the terminal built with the device, over the
    // multimeter's page.
    if (!open(QStringLiteral("/measurement_panel"), deviceArgument(QString::fromLatin1(kMultimeterDevice))))
        return;
    // open() replaced the page, so the earlier host and uart pointers are no longer valid and host
    // is fetched again.
    host = qobject_cast<MeasurementPanelDesktopPage*>(nav->currentPage());
    const QVariant device = deviceArgument(QString::fromLatin1(kMultimeterDevice));
    if (!host || !device.isValid()) {
        problem(QStringLiteral("the H5 page did not open"));
        return;
    }
    // Hidden, not deleted, because the content still belongs to the host page; left visible, it
    // would share the layout with the terminal.
    host->content()->hide();
    auto* can = new CanPanelDesktopPage(device.value<DeviceModel>(), host, PageServices::fromRegistry());
    host->layout()->addWidget(can);
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    can->show();
    // 7FF is the highest 11-bit CAN identifier, and the sixteen hex digits below make eight bytes,
    // a full classic CAN frame.
    can->field(QStringLiteral("frameId"))->setText(QStringLiteral("7FF"));
    can->field(QStringLiteral("data"))->setText(QStringLiteral("1122334455667788"));
    can->button(QStringLiteral("send_now"))->click();
    m_stack.simulatorControl(QStringLiteral("can-stream ") + QString::fromLatin1(kMultimeterDevice) + " 20");
    if (!waitUntil([&] { return can->terminal().rxCount() >= 12; }, 10s))
        problem(QStringLiteral("the H5 CAN terminal got no frames"));
    // Stopped even when the wait failed, because the simulator outlives this page and would go on
    // sending during later pictures.
    m_stack.simulatorControl(QStringLiteral("can-stream ") + QString::fromLatin1(kMultimeterDevice) + " 0");
    m_shots.take(QStringLiteral("can_panel-") + theme);
    can->openOtherSettings();
    m_shots.take(QStringLiteral("can_settings-") + theme);
}
