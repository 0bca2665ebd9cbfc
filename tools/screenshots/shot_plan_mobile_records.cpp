// The phone's stored-record pictures: the serial collector's record page
// after a query, with its panel open and folded, and its e-mail and delete
// dialogs; the multimeter's CAN record page after a query, open and folded.
#include "shot_plan.h"
#include "shot_taker.h"

#include "app/app.h"
#include "app/navigator.h"
#include "controllers/cloud_records/cloud_can_data_controller.h"
#include "controllers/cloud_records/cloud_serial_data_controller.h"
#include "platform/toast_util.h"
#include "support/coro.h"
#include "views/mobile/cloud_records/cloud_can_data_mobile_page.h"
#include "views/mobile/cloud_records/cloud_serial_data_mobile_page.h"
#include "views/mobile/panels/bus_terminal/can_panel_mobile_page.h"
#include "views/mobile/panels/bus_terminal/uart_rs485_panel_mobile_page.h"
#include "views/mobile/panels/measurement_panel_mobile_page.h"
#include "widgets/cloud_records/mobile_record_frame.h"
#include "widgets/panel/sub_page_stack.h"

#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

using testsupport::waitUntil;
using namespace std::chrono_literals;

namespace
{

// Waits for the summary, then queries the last two hours; true once the
// answer has come.
template <class Sender, class Signal>
bool fillPhoneRecordPage(MobileRecordFrame& frame, Sender* sender, Signal changed)
{
    CloudRecordController& c = frame.controller();
    // A missing summary does not stop the query, but it makes the result false. The && below then
    // also skips the second wait, so a page without a summary costs 15 s and not 30.
    const bool info = waitUntil([&] { return !c.storageTerm().isEmpty(); }, 15s);
    // The range ends now and starts 7200 seconds earlier: at 14:00 it runs from 12:00 to 14:00.
    c.setStartTime(QDateTime::currentDateTime().addSecs(-2 * 3600));
    c.setEndTime(QDateTime::currentDateTime());
    // QSignalSpy::wait() returns true only for a signal that arrives while it is waiting, so the
    // answer has to come through the event loop after the click, not during it.
    QSignalSpy done(sender, changed);
    frame.queryButton()->click();
    const bool filled = info && done.wait(15000);
    // Runs whether or not the query was answered, so that toasts are cancelled before the caller
    // takes its picture.
    testsupport::runTask(ToastUtil::cancelAllToasts());
    return filled;
}

// The terminal's cloud button, and the page it opened.
template <class Page> Page* openFromCloudButton(QWidget* terminal, SubPageStack* stack)
{
    // A missing button is not reported here; the cast below then judges whatever sub-page is
    // current.
    if (auto* cloud = terminal->findChild<QToolButton*>(QStringLiteral("cloudData")))
        cloud->click();
    // Read straight after the click with no wait, so the button has to put its page on the stack
    // within the click itself. Null means the current sub-page is of another class.
    return qobject_cast<Page*>(stack->currentSubPage());
}

}

// Two parts in a fixed order, the serial collector and then the CAN terminal. If the serial page
// cannot be reached the method returns, and the CAN pictures are skipped too. A page that opens
// but does not fill is only noted, and its pictures are still taken.
void ShotPlan::captureMobileRecords(const QString& theme)
{
    if (!open(QStringLiteral("/measurement_panel"), deviceArgument(QString::fromLatin1(kSerialDevice))))
        return;
    Navigator* nav = App::globalNavigatorKey();
    auto* route = qobject_cast<MeasurementPanelMobilePage*>(nav->currentPage());
    auto* uart = route ? qobject_cast<UartRs485PanelMobilePage*>(route->content()) : nullptr;
    auto* serial = uart ? openFromCloudButton<CloudSerialDataMobilePage>(uart, uart->stack()) : nullptr;
    const QString serialName = QStringLiteral("mobile_serial_records");
    if (!serial) {
        problem(serialName + QStringLiteral(": the cloud button opened no record page"));
        return;
    }
    // Each record page names its own controller and the signal that marks its answer: the display
    // text here, the rows for CAN below.
    if (!fillPhoneRecordPage(
            *serial->frame(), &serial->serialController(), &CloudSerialDataController::displayTextChanged))
        problem(serialName + QStringLiteral(": the page did not fill"));
    m_shots.take(serialName + QLatin1Char('-') + theme);
    serial->frame()->setPanelExpanded(false);
    m_shots.take(serialName + QStringLiteral("_folded-") + theme);
    // Unfolded again so that the dialogs below are pictured over the full page.
    serial->frame()->setPanelExpanded(true);
    serial->frame()->showSendToMailDialog();
    // The dialog is already open while its contacts load. If none come within 5 s it is pictured
    // as it is, without a problem noted.
    waitUntil([&] { return !serial->frame()->controller().contacts().isEmpty(); }, 5s);
    m_shots.take(QStringLiteral("mobile_records_email-") + theme);
    closeDialogs();
    serial->frame()->showDeleteDialog();
    m_shots.take(QStringLiteral("mobile_records_delete-") + theme);
    closeDialogs();
    serial->frame()->showQuickDateTimeDialog();
    m_shots.take(QStringLiteral("mobile_records_quick-") + theme);
    closeDialogs();

    // The multimeter's CAN tab, the terminal built with the device, and its record page.
    const QString canName = QStringLiteral("mobile_can_records");
    // Kept in a variable because it is used twice: as the route's argument, and unpacked below as
    // the DeviceModel the terminal is built with.
    const QVariant device = deviceArgument(QString::fromLatin1(kMultimeterDevice));
    if (!open(QStringLiteral("/measurement_panel"), device))
        return;
    route = qobject_cast<MeasurementPanelMobilePage*>(nav->currentPage());
    // The validity check matters because value<DeviceModel>() on an invalid variant would quietly
    // give a default-constructed device.
    if (!route || !route->content() || !device.isValid()) {
        problem(canName + QStringLiteral(": the H5 page did not open"));
        return;
    }
    // A hidden widget takes no room in a layout, so the terminal added below gets the space of the
    // H5 page.
    route->content()->hide();
    auto* can = new CanPanelMobilePage(device.value<DeviceModel>(), route, PageServices::fromRegistry());
    // Adding it to the route's layout makes the terminal a child of the route, which deletes it
    // along with itself; nothing here has to.
    route->layout()->addWidget(can);
    can->show();
    auto* frames = openFromCloudButton<CloudCanDataMobilePage>(can, can->stack());
    if (!frames) {
        problem(canName + QStringLiteral(": the cloud button opened no record page"));
        return;
    }
    if (!fillPhoneRecordPage(
            *frames->frame(), &frames->canController(), &CloudCanDataController::rowsChanged))
        problem(canName + QStringLiteral(": the page did not fill"));
    m_shots.take(canName + QLatin1Char('-') + theme);
    frames->frame()->setPanelExpanded(false);
    m_shots.take(canName + QStringLiteral("_folded-") + theme);
}
