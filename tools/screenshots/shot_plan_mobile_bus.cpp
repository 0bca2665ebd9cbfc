// The phone's bus terminals: the serial collector's terminal by the route,
// with data sent and echoed, its controls folded, its receive area, the
// send-list sheet, the settings page and its parameter dialog; the seeded
// multimeter's CAN terminal as its CAN tab holds it, with frames sent and
// background traffic, folded, its sheet, settings page and filter dialog.
#include "demo_stack.h"
#include "shot_plan.h"
#include "shot_taker.h"

#include "app/app.h"
#include "app/navigator.h"
#include "controllers/terminal/can_terminal.h"
#include "controllers/terminal/uart_terminal.h"
#include "support/coro.h"
#include "views/mobile/panels/bus_terminal/can_panel_mobile_page.h"
#include "views/mobile/panels/bus_terminal/uart_rs485_panel_mobile_page.h"
#include "views/mobile/panels/measurement_panel_mobile_page.h"
#include "widgets/bottom_sheet.h"
#include "widgets/panel/sub_page_stack.h"
#include "widgets/terminal/can_settings_page.h"
#include "widgets/terminal/uart_rs485_settings_page.h"

#include <QDialog>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

using testsupport::waitUntil;
using namespace std::chrono_literals;

namespace
{

// The sheet open and risen, shot, closed.
template <class Take> void shootSheet(BottomSheet* sheet, Take take)
{
    if (!sheet)
        return;
    waitUntil([&] { return sheet->isVisible(); }, 3s);
    take();
    sheet->close();
}

void scrollTo(QScrollArea* scroll, bool end)
{
    QScrollBar* bar = scroll->verticalScrollBar();
    bar->setValue(end ? bar->maximum() : 0);
}

}

void ShotPlan::captureMobileBusTerminals(const QString& theme)
{
    // The CAN tab follows a serial terminal that opened.
    if (captureMobileSerialTerminal(theme))
        captureMobileCanTerminal(theme);
}

// The U4's serial terminal: an echo, the receive box, the control panel
// collapsed, the send list, the settings and the serial parameters; false
// when its page did not open.
bool ShotPlan::captureMobileSerialTerminal(const QString& theme)
{
    const QString uartName = QStringLiteral("mobile_panel_uart");
    if (!open(QStringLiteral("/measurement_panel"), deviceArgument(QString::fromLatin1(kSerialDevice))))
        return false;
    Navigator* nav = App::globalNavigatorKey();
    auto* route = qobject_cast<MeasurementPanelMobilePage*>(nav->currentPage());
    auto* uart = route ? qobject_cast<UartRs485PanelMobilePage*>(route->content()) : nullptr;
    if (!uart) {
        problem(uartName + QStringLiteral(": the route showed no UartRs485PanelMobilePage"));
        return false;
    }
    uart->sendField()->setPlainText(QStringLiteral("Hello Corvane"));
    uart->button(QStringLiteral("send_now"))->click();
    if (!waitUntil([&] { return uart->terminal().rxCount() >= 13; }, 10s))
        problem(uartName + QStringLiteral(": no echo"));
    m_shots.take(uartName + QLatin1Char('-') + theme);
    scrollTo(uart->scrollArea(), true);
    m_shots.take(uartName + QStringLiteral("_receive-") + theme);
    scrollTo(uart->scrollArea(), false);
    uart->button(QStringLiteral("toggle_control_panel"))->click();
    m_shots.take(uartName + QStringLiteral("_collapsed-") + theme);
    uart->button(QStringLiteral("toggle_control_panel"))->click();
    shootSheet(uart->showSendListBottomSheet(),
        [&] { m_shots.take(uartName + QStringLiteral("_send_list-") + theme); });
    uart->openOtherSettings();
    if (auto* settings = qobject_cast<UartRs485SettingsPage*>(uart->stack()->currentSubPage())) {
        m_shots.take(uartName + QStringLiteral("_settings-") + theme);
        QDialog* dialog = settings->showSerialParamDialog();
        m_shots.take(uartName + QStringLiteral("_serial_params-") + theme);
        dialog->close();
    } else {
        problem(uartName + QStringLiteral(": the settings page did not open"));
    }
    return true;
}

// The multimeter's CAN tab: the terminal built with the device, over the
// multimeter's page; a frame sent, the device's stream, the send list, the
// settings, the filter and the baud rate.
void ShotPlan::captureMobileCanTerminal(const QString& theme)
{
    const QString canName = QStringLiteral("mobile_panel_can");
    const QVariant device = deviceArgument(QString::fromLatin1(kMultimeterDevice));
    if (!open(QStringLiteral("/measurement_panel"), device))
        return;
    auto* route = qobject_cast<MeasurementPanelMobilePage*>(App::globalNavigatorKey()->currentPage());
    if (!route || !route->content() || !device.isValid()) {
        problem(canName + QStringLiteral(": the H5 page did not open"));
        return;
    }
    route->content()->hide();
    auto* can = new CanPanelMobilePage(device.value<DeviceModel>(), route, PageServices::fromRegistry());
    route->layout()->addWidget(can);
    can->show();
    if (!waitUntil([&] { return can->terminal().paramsReceived(); }, 10s))
        problem(canName + QStringLiteral(": no report of the device"));
    can->field(QStringLiteral("frameId"))->setText(QStringLiteral("7FF"));
    can->field(QStringLiteral("data"))->setText(QStringLiteral("1122334455667788"));
    can->button(QStringLiteral("send_now"))->click();
    m_stack.simulatorControl(QStringLiteral("can-stream ") + QString::fromLatin1(kMultimeterDevice) + " 20");
    if (!waitUntil([&] { return can->terminal().rxCount() >= 12; }, 10s))
        problem(canName + QStringLiteral(": no frames"));
    m_stack.simulatorControl(QStringLiteral("can-stream ") + QString::fromLatin1(kMultimeterDevice) + " 0");
    m_shots.take(canName + QLatin1Char('-') + theme);
    scrollTo(can->scrollArea(), true);
    m_shots.take(canName + QStringLiteral("_receive-") + theme);
    scrollTo(can->scrollArea(), false);
    can->button(QStringLiteral("toggle_control_panel"))->click();
    m_shots.take(canName + QStringLiteral("_collapsed-") + theme);
    can->button(QStringLiteral("toggle_control_panel"))->click();
    shootSheet(can->showSendListBottomSheet(),
        [&] { m_shots.take(canName + QStringLiteral("_send_list-") + theme); });
    can->openOtherSettings();
    if (auto* settings = qobject_cast<CanSettingsPage*>(can->stack()->currentSubPage())) {
        m_shots.take(canName + QStringLiteral("_settings-") + theme);
        QDialog* dialog = settings->showFilterDialog();
        m_shots.take(canName + QStringLiteral("_filter-") + theme);
        dialog->close();
        dialog = settings->showBaudRateDialog();
        m_shots.take(canName + QStringLiteral("_baud-") + theme);
        dialog->close();
    } else {
        problem(canName + QStringLiteral(": the settings page did not open"));
    }
}
